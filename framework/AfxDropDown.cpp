#include "AfxDropDown.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QValidator>

#include <algorithm>
#include <memory>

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
// width: the user's typing or pasting that would reach past it is refused.
// Text the program sets is kept whole, and taking letters away always works.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(FieldEdit* pEdit) : QValidator(pEdit), m_pEdit(pEdit) {}

    State validate(QString& input, int& pos) const override {
        (void)pos;
        const QString* pBase = m_pEdit->UserEditBase();
        if (pBase == nullptr)
            return Acceptable;
        // Rounded as the field rounds where its caret goes.
        const QFontMetricsF metrics(m_pEdit->font());
        const int nWidth = qRound(metrics.horizontalAdvance(input));
        if (nWidth <= m_pEdit->VisibleTextWidth() ||
            nWidth <= qRound(metrics.horizontalAdvance(*pBase)))
            return Acceptable;
        return Invalid;
    }

private:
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
