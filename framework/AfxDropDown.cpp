#include "AfxDropDown.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The frame, the arrow button and the text's margin, in pixels.
constexpr int kDropDownFrame = 1;
constexpr int kDropDownArrow = 14;
constexpr int kDropDownTextMargin = 1;
// The toolkit's line edit keeps 2 px of its own inside each side of its rect.
constexpr int kLineEditInnerMargin = 2;

// The toolkit style with the drop-down's arrow button and edit field at the
// platform's places: its own arrow button (19 px) and edge would leave a
// narrow field room for far fewer characters than the platform's.
class DropDownStyle : public QProxyStyle {
public:
    explicit DropDownStyle(QObject* pOwner) : QProxyStyle(nullptr) { setParent(pOwner); }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            const QRect inner = option->rect.adjusted(kDropDownFrame, kDropDownFrame,
                                                      -kDropDownFrame, -kDropDownFrame);
            const QRect arrow(inner.right() + 1 - kDropDownArrow, inner.top(), kDropDownArrow,
                              inner.height());
            const QRect edit(inner.left(), inner.top(), inner.width() - kDropDownArrow,
                             inner.height());
            return visualRect(option->direction, option->rect,
                              sub == SC_ComboBoxArrow ? arrow : edit);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

// A combo box's edit field that knows how wide its visible text may be and
// when the user, not the program, changes its text.
class FieldEdit : public QLineEdit {
public:
    explicit FieldEdit(QWidget* pParent) : QLineEdit(pParent) {
        // The text 1 px in from the frame, not the toolkit's 2; on the right
        // the caret after the last letter may stand in the margin.
        setTextMargins(kDropDownTextMargin - kLineEditInnerMargin, 0, -kLineEditInnerMargin, 0);
    }

    // The width text may take and still be drawn whole: the line the field
    // draws on, less the caret.
    int VisibleTextWidth() const {
        const QMargins margins = textMargins();
        return contentsRect().width() - margins.left() - margins.right() -
               2 * kLineEditInnerMargin - 1;
    }
    // While the user's own input is handled (typing, an input method, a
    // drop, a middle-click paste, the context menu): the text before it.
    const QString* UserEditBase() const { return m_nUserEdits > 0 ? &m_strBase : nullptr; }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu: {
            if (m_nUserEdits++ == 0)
                m_strBase = text();
            const bool bResult = QLineEdit::event(event);
            --m_nUserEdits;
            return bResult;
        }
        default:
            return QLineEdit::event(event);
        }
    }
    // The menu runs here and now, so that its paste counts as the user's.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const std::unique_ptr<QMenu> pMenu(createStandardContextMenu());
        pMenu->exec(event->globalPos());
    }

private:
    int m_nUserEdits = 0;
    QString m_strBase;
};

// A field that does not scroll sideways takes only what fits its visible
// width: of what the user types or pastes, the characters that fit are kept,
// from its start, and the rest is cut. Text the program sets is kept whole,
// and taking letters away always works.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(FieldEdit* pEdit) : QValidator(pEdit), m_pEdit(pEdit) {}

    State validate(QString& input, int& pos) const override {
        const QString* pBase = m_pEdit->UserEditBase();
        if (pBase == nullptr)
            return Acceptable;
        // A field that already holds a wider text may keep that width.
        const int nLimit = std::max(m_pEdit->VisibleTextWidth(), Width(*pBase));
        if (Width(input) <= nLimit)
            return Acceptable;
        const auto [nStart, nEnd] = Inserted(*pBase, input, pos);
        const QString before = input.left(nStart);
        const QString after = input.mid(nEnd);
        const QString inserted = input.mid(nStart, nEnd - nStart);
        // The longest start of the insertion that fits, cut between whole
        // characters, found in a bounded number of measures however long
        // the paste: widths grow with every character kept.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, inserted);
        std::vector<int> cuts;
        for (int at = 0; at >= 0; at = static_cast<int>(finder.toNextBoundary()))
            cuts.push_back(at);
        std::size_t lo = 0; // fits (keeping nothing always does, or was allowed before)
        std::size_t hi = cuts.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (Width(before + inserted.left(cuts[mid]) + after) <= nLimit)
                lo = mid;
            else
                hi = mid - 1;
        }
        input = before + inserted.left(cuts[lo]) + after;
        pos = nStart + cuts[lo];
        return Acceptable;
    }

private:
    // Rounded as the field rounds where its caret goes.
    int Width(const QString& text) const {
        return qRound(QFontMetricsF(m_pEdit->font()).horizontalAdvance(text));
    }
    // Where the new text of an edit lies in it: it ends at the caret, and
    // what follows the caret is the old text's end; failing that, the part
    // between what both texts begin and end with.
    static std::pair<int, int> Inserted(const QString& base, const QString& input, int pos) {
        const int nInput = static_cast<int>(input.size());
        const int nBase = static_cast<int>(base.size());
        int nTail = nInput - std::clamp(pos, 0, nInput);
        if (nTail > nBase || QStringView(input).right(nTail) != QStringView(base).right(nTail))
            nTail = 0;
        int nHead = 0;
        while (nHead < nInput - nTail && nHead < nBase - nTail && input[nHead] == base[nHead])
            ++nHead;
        if (nTail == 0) {
            while (nTail < nInput - nHead && nTail < nBase - nHead &&
                   input[nInput - 1 - nTail] == base[nBase - 1 - nTail])
                ++nTail;
        }
        return {nHead, nInput - nTail};
    }

    FieldEdit* m_pEdit;
};

} // namespace

QComboBox* AfxCreateDropDown(bool bEditable, bool bFitsWidth, QWidget* pHost) {
    auto* pCombo = new QComboBox(pHost);
    pCombo->setEditable(bEditable);
    if (bEditable) {
        pCombo->setStyle(new DropDownStyle(pCombo));
        auto* pEdit = new FieldEdit(pCombo);
        pCombo->setLineEdit(pEdit);
        if (bFitsWidth)
            pEdit->setValidator(new FitsWidthValidator(pEdit));
    }
    pCombo->setInsertPolicy(QComboBox::NoInsert);
    // The field keeps what is typed: no completion from the list. The list
    // keeps the order the items are added in.
    pCombo->setCompleter(nullptr);
    return pCombo;
}

void AfxPlaceDropDown(QComboBox* pCombo, const CRect& rect) {
    const int nClosed = std::min(pCombo->sizeHint().height(), rect.Height());
    pCombo->setGeometry(rect.left, rect.top, rect.Width(), nClosed);
    const int nItem = std::max(1, QFontMetrics(pCombo->font()).height());
    pCombo->setMaxVisibleItems(std::max(1, (rect.Height() - nClosed) / nItem));
}
