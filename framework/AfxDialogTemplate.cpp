#include "AfxDialogTemplate.h"

#include "AfxIcons.h"
#include "AfxMessageBox.h"
#include "AfxStyles.h"
#include "AfxWidgets.h"
#include "CFont.h"
#include "CWnd.h"

#include "platform/FontFace.h"
#include "platform/FontMatch.h"
#include "resources/DialogTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyleOption>
#include <QValidator>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

const char kIdProperty[] = "qoltCtrlId";
const char kStyleProperty[] = "qoltCtrlStyle";
// The list item a drop-down's user chose (none: no property).
const char kSelectionProperty[] = "qoltCurSel";

// The size of an icon on a dialog.
constexpr int kIconSize = 32;

// The window object of a control that no class member has taken (through
// DDX_Control); it goes with its window.
class CTempControlWnd : public CWnd {
public:
    explicit CTempControlWnd(QWidget* pWidget, CWnd* pParent) {
        m_pWidget = pWidget;
        m_pParentWnd = pParent;
    }
    void PostNcDestroy() override { delete this; }
};

const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The horizontal base unit of a font: the average width of the 52 letters,
// rounded.
int AverageLetter(const platform::FontFace& face) {
    return (face.Measure(kLetters).cx / 26 + 1) / 2;
}

int MulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long half = p >= 0 ? c : -c;
    return static_cast<int>((2 * p + half) / (2LL * c));
}

QString Text(const char* psz) {
    return psz != nullptr ? QString::fromUtf8(psz) : QString();
}

// The icon nID at the dialog's icon size; a smaller image is scaled up
// pixel by pixel.
QPixmap IconPixmap(UINT nID) {
    QPixmap pixmap = AfxLoadIcon(nID).pixmap(QSize(kIconSize, kIconSize));
    if (!pixmap.isNull() && pixmap.width() < kIconSize)
        pixmap = pixmap.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    return pixmap;
}

// A push-like check box as the platform draws a pushed-in button while it
// is checked: a sunken two-line edge around a darker face, its content one
// pixel down and right, so that the state shows at a glance.
class PushLikeStyle : public QProxyStyle {
public:
    explicit PushLikeStyle(QObject* pOwner) : QProxyStyle(nullptr) { setParent(pOwner); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelButtonCommand || (option->state & State_On) == 0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette& palette = option->palette;
        const QRect r = option->rect;
        painter->fillRect(r, palette.color(QPalette::Mid));
        // Outer edge, then inner: shadows along the top and left, lights
        // along the bottom and right.
        const QColor topLeft[] = {palette.color(QPalette::Dark), palette.color(QPalette::Shadow)};
        const QColor bottomRight[] = {palette.color(QPalette::Light),
                                      palette.color(QPalette::Midlight)};
        for (int i = 0; i < 2; ++i) {
            const QRect edge = r.adjusted(i, i, -i, -i);
            painter->fillRect(edge.left(), edge.bottom(), edge.width(), 1, bottomRight[i]);
            painter->fillRect(edge.right(), edge.top(), 1, edge.height(), bottomRight[i]);
            painter->fillRect(edge.left(), edge.top(), edge.width() - 1, 1, topLeft[i]);
            painter->fillRect(edge.left(), edge.top(), 1, edge.height() - 1, topLeft[i]);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QWidget* CreateButton(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    const DWORD kind = item.dwStyle & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) {
        // The title sits on the frame's top line, which runs through the
        // middle of the title's text.
        auto* pGroupBox = new QGroupBox(Text(item.pszText), pHost);
        const int nHalf = QFontMetrics(font).height() / 2;
        pGroupBox->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: %2px;"
                           " top: 0px; padding: 0px 2px; background-color: palette(window); }")
                .arg(nHalf)
                .arg(nHalf));
        return pGroupBox;
    }
    if ((kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) && (item.dwStyle & BS_PUSHLIKE) != 0) {
        // A check box drawn as a button that stays down while it is checked.
        auto* pButton = new QPushButton(Text(item.pszText), pHost);
        pButton->setCheckable(true);
        pButton->setAutoDefault(false);
        pButton->setStyle(new PushLikeStyle(pButton));
        return pButton;
    }
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)
        return new QCheckBox(Text(item.pszText), pHost);
    auto* pButton = new QPushButton(Text(item.pszText), pHost);
    pButton->setDefault(kind == BS_DEFPUSHBUTTON);
    return pButton;
}

QWidget* CreateStatic(const DialogItemResource& item, QWidget* pHost) {
    auto* pLabel = new QLabel(pHost);
    const DWORD kind = item.dwStyle & SS_TYPEMASK;
    if (kind == SS_ICON) {
        pLabel->setPixmap(IconPixmap(item.nImageID));
        return pLabel;
    }
    pLabel->setText(Text(item.pszText));
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setWordWrap(true);
    const Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                                     : kind == SS_RIGHT ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    pLabel->setAlignment(horizontal | Qt::AlignTop);
    return pLabel;
}

QWidget* CreateEdit(const DialogItemResource& item, QWidget* pHost) {
    auto* pEdit = new QLineEdit(Text(item.pszText), pHost);
    pEdit->setReadOnly((item.dwStyle & ES_READONLY) != 0);
    pEdit->setFrame((item.dwStyle & WS_BORDER) != 0);
    pEdit->setCursorPosition(0);
    return pEdit;
}

// A drop-down combo box as the platform draws one: a 1-px frame, the arrow
// button inside its right edge, and the edit field in what they leave, its
// text 1 px in from the frame on each side.
constexpr int kDropDownFrame = 1;
constexpr int kDropDownArrow = 14;
constexpr int kDropDownTextMargin = 1;
// The toolkit's line edit keeps 2 px of its own inside each side of its rect.
constexpr int kLineEditInnerMargin = 2;

// The toolkit style with the drop-down's arrow button and edit field at the
// platform's places: its own arrow button (19 px) and edge would leave a
// 29-unit size field room for two digits.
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

QWidget* CreateComboBox(const DialogItemResource& item, QWidget* pHost) {
    auto* pCombo = new QComboBox(pHost);
    pCombo->setEditable((item.dwStyle & 0x3) != CBS_DROPDOWNLIST);
    if (pCombo->isEditable()) {
        pCombo->setStyle(new DropDownStyle(pCombo));
        auto* pEdit = new FieldEdit(pCombo);
        pCombo->setLineEdit(pEdit);
        if ((item.dwStyle & CBS_AUTOHSCROLL) == 0)
            pEdit->setValidator(new FitsWidthValidator(pEdit));
    }
    pCombo->setInsertPolicy(QComboBox::NoInsert);
    // The field keeps what is typed: no completion from the list. The list
    // keeps the order the items are added in.
    pCombo->setCompleter(nullptr);
    return pCombo;
}

// A drop-down's height in the template is the field's with its list open:
// closed, it is as tall as its font makes it, and the list takes the rest.
void PlaceComboBox(QComboBox* pCombo, const CRect& rect) {
    const int nClosed = std::min(pCombo->sizeHint().height(), rect.Height());
    pCombo->setGeometry(rect.left, rect.top, rect.Width(), nClosed);
    const int nItem = std::max(1, QFontMetrics(pCombo->font()).height());
    pCombo->setMaxVisibleItems(std::max(1, (rect.Height() - nClosed) / nItem));
}

QWidget* CreateProgressBar(QWidget* pHost) {
    auto* pBar = new QProgressBar(pHost);
    pBar->setTextVisible(false);
    pBar->setRange(0, 100);
    pBar->setValue(0);
    return pBar;
}

QWidget* CreateControl(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    switch (item.controlClass) {
    case DialogControlClass::Button:
        return CreateButton(item, font, pHost);
    case DialogControlClass::Edit:
        return CreateEdit(item, pHost);
    case DialogControlClass::Static:
        return CreateStatic(item, pHost);
    case DialogControlClass::ComboBox:
        return CreateComboBox(item, pHost);
    case DialogControlClass::ProgressBar:
        return CreateProgressBar(pHost);
    }
    return nullptr;
}

// Tab stops take the focus by Tab and by click; other controls that can
// have the focus only by click; statics and group boxes never.
Qt::FocusPolicy FocusPolicy(const DialogItemResource& item) {
    if (item.controlClass == DialogControlClass::Static ||
        item.controlClass == DialogControlClass::ProgressBar ||
        (item.controlClass == DialogControlClass::Button &&
         (item.dwStyle & BS_TYPEMASK) == BS_GROUPBOX))
        return Qt::NoFocus;
    return (item.dwStyle & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

// A button's mnemonic clicks it at once, as the dialog manager does (the
// toolkit's own click comes a moment later, after an Enter typed right after
// it could have ended the dialog). An ambiguous mnemonic only moves the focus.
class MnemonicClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::Shortcut)
            return false;
        auto* pButton = static_cast<QAbstractButton*>(pObject);
        if (static_cast<QShortcutEvent*>(pEvent)->isAmbiguous() || !pButton->isEnabled())
            return false;
        pButton->setFocus(Qt::ShortcutFocusReason);
        pButton->click();
        return true;
    }
};

// Sends notification nCode of pControl to the window its notifications go
// to, if the control still has its window object (not while it goes).
void Notify(const QWidget* pControl, WORD nCode) {
    const CWnd* pControlWnd = AfxOwnerOf(pControl);
    CWnd* pNotify = pControlWnd != nullptr ? pControlWnd->GetParent() : nullptr;
    if (pNotify != nullptr)
        pNotify->SendMessage(WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(AfxDlgControlID(pControl)), nCode));
}

QEvent::Type CloseUpEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The notifications that come from events rather than signals: a field
// losing the focus, a combo box's list closing. A field does not lose the
// focus to its own list or to a menu it opens, whatever order the toolkit's
// focus events come in; when its list closes with the focus elsewhere, it
// has lost it then.
class NotificationFilter : public QObject {
public:
    NotificationFilter(QWidget* pControl, WORD nKillFocus)
        : QObject(pControl), m_pControl(pControl), m_nKillFocus(nKillFocus) {}

    bool eventFilter(QObject* pWatched, QEvent* event) override {
        if (pWatched == m_pControl && event->type() == QEvent::FocusIn) {
            m_bHeldByList = false;
        } else if (pWatched == m_pControl && event->type() == QEvent::FocusOut) {
            if (ListIsOpen())
                m_bHeldByList = true;
            else if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                Notify(m_pControl, m_nKillFocus);
        } else if (pWatched != m_pControl && event->type() == QEvent::Show) {
            m_bListShown = true;
        } else if (pWatched != m_pControl && event->type() == QEvent::Hide) {
            // The list's choice becomes the selection after the list hides:
            // the notification comes once that is done.
            QCoreApplication::postEvent(m_pControl, new QEvent(CloseUpEventType()));
        } else if (pWatched == m_pControl && event->type() == CloseUpEventType()) {
            m_bListShown = false;
            Notify(m_pControl, CBN_CLOSEUP);
            const QWidget* pFocus = QApplication::focusWidget();
            if (m_bHeldByList && pFocus != m_pControl && !m_pControl->isAncestorOf(pFocus)) {
                m_bHeldByList = false;
                Notify(m_pControl, m_nKillFocus);
            }
            return true;
        }
        return false;
    }

    // The selection of a drop-down is the item chosen in its list, not one
    // the toolkit finds by the field's text (Enter there "activates" it);
    // typing clears it.
    void TrackSelection(QComboBox* pCombo) {
        QObject::connect(pCombo, &QComboBox::activated, this, [this, pCombo](int nIndex) {
            if (m_bListShown)
                pCombo->setProperty(kSelectionProperty, nIndex);
        });
        if (QLineEdit* pEdit = pCombo->lineEdit())
            QObject::connect(pEdit, &QLineEdit::textEdited, this,
                             [pCombo] { pCombo->setProperty(kSelectionProperty, QVariant()); });
    }

private:
    bool ListIsOpen() const {
        const auto* pCombo = qobject_cast<const QComboBox*>(m_pControl);
        return pCombo != nullptr && pCombo->view()->window()->isVisible();
    }

    QWidget* m_pControl;
    WORD m_nKillFocus;
    bool m_bHeldByList = false; // the focus went to the control's open list
    bool m_bListShown = false;  // from the list's showing to its closing up
};

void ConnectNotifications(QWidget* pControl, int nID, CWnd* pNotify) {
    if (pNotify == nullptr)
        return;
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
        pButton->installEventFilter(new MnemonicClick(pButton));
        QObject::connect(pButton, &QAbstractButton::clicked, pButton, [pNotify, nID] {
            pNotify->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED));
        });
    } else if (qobject_cast<QLineEdit*>(pControl) != nullptr) {
        pControl->installEventFilter(new NotificationFilter(pControl, EN_KILLFOCUS));
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        auto* pFilter = new NotificationFilter(pControl, CBN_KILLFOCUS);
        pControl->installEventFilter(pFilter);
        pCombo->view()->window()->installEventFilter(pFilter);
        pFilter->TrackSelection(pCombo);
    }
}

DWORD StyleOf(const QWidget* pControl) {
    return pControl->property(kStyleProperty).toUInt();
}

// The host's controls in template order.
QList<QWidget*> Controls(const QWidget* pHost) {
    QList<QWidget*> controls;
    for (QObject* pChild : pHost->children()) {
        auto* pWidget = qobject_cast<QWidget*>(pChild);
        if (pWidget != nullptr && pWidget->property(kIdProperty).isValid())
            controls.append(pWidget);
    }
    return controls;
}

} // namespace

AfxDialogFont AfxGetDialogFont(const DialogResource& dlg) {
    AfxDialogFont result;
    LOGFONT logFont;
    logFont.lfHeight = static_cast<LONG>(dlg.wPointSize) * 10;
    logFont.lfWeight = dlg.wWeight;
    logFont.lfItalic = dlg.bItalic;
    logFont.lfCharSet = dlg.bCharSet;
    const CString strFace = dlg.pszFaceName != nullptr ? dlg.pszFaceName : "";
    CopyFaceName(logFont.lfFaceName, strFace);
    result.strFamily = platform::StandInFamily(strFace);
    auto make = [&logFont] {
        CFont font;
        font.CreatePointFontIndirect(&logFont);
        return font.GetFace();
    };
    std::shared_ptr<const platform::FontFace> pFace = make();
    // The templates were laid out for an average letter of half the em: 6 px
    // at 9 points and 96 dpi, at which the 296-unit style bar fits the 480-px
    // first-start frame. A wider stand-in (IPAPGothic: 7 px) would widen
    // every window by a sixth and put the bar's buttons out of view; it is
    // drawn at the largest em up to the template's at which its letters are
    // that wide again, and each text still fits the control given for it.
    if (result.strFamily != strFace && !pFace->IsNull()) {
        const int nWanted = pFace->PixelHeight() / 2;
        const LONG nTenths = logFont.lfHeight;
        for (LONG t = nTenths - 1; AverageLetter(*pFace) > nWanted && t >= nTenths * 2 / 3; --t) {
            logFont.lfHeight = t;
            if (auto pSmaller = make(); pSmaller->PixelHeight() < pFace->PixelHeight())
                pFace = std::move(pSmaller);
        }
    }
    result.nPixelHeight = pFace->PixelHeight();
    if (!pFace->IsNull()) {
        result.baseUnits = CSize(AverageLetter(*pFace), pFace->Measure(kLetters).cy);
    } else {
        // No font file at all: the toolkit's own measure of its font.
        const QFontMetrics metrics(AfxDialogQFont(result));
        result.baseUnits =
            CSize((metrics.horizontalAdvance(QString::fromLatin1(kLetters)) / 26 + 1) / 2,
                  metrics.height());
    }
    return result;
}

QFont AfxDialogQFont(const AfxDialogFont& font) {
    QFont qfont = QApplication::font();
    if (!font.strFamily.empty())
        qfont.setFamilies({QString::fromStdString(font.strFamily)});
    if (font.nPixelHeight > 0)
        qfont.setPixelSize(font.nPixelHeight);
    return qfont;
}

CRect AfxMapDialogRect(const CSize& baseUnits, const CRect& rect) {
    return {MulDiv(rect.left, baseUnits.cx, 4), MulDiv(rect.top, baseUnits.cy, 8),
            MulDiv(rect.right, baseUnits.cx, 4), MulDiv(rect.bottom, baseUnits.cy, 8)};
}

void AfxCreateDlgControls(const DialogResource& dlg, const AfxDialogFont& font, QWidget* pHost,
                          CWnd* pNotify) {
    const QFont qfont = AfxDialogQFont(font);
    QList<QWidget*> groupBoxes;
    for (std::size_t i = 0; i < dlg.nItems; ++i) {
        const DialogItemResource& item = dlg.pItems[i];
        QWidget* pControl = CreateControl(item, qfont, pHost);
        if (pControl == nullptr)
            continue;
        pControl->setFont(qfont);
        pControl->setProperty(kIdProperty, item.nID);
        pControl->setProperty(kStyleProperty, static_cast<uint>(item.dwStyle));
        const CRect rect = AfxMapDialogRect(
            font.baseUnits, CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
        if (item.controlClass == DialogControlClass::Static &&
            (item.dwStyle & SS_TYPEMASK) == SS_ICON)
            pControl->setGeometry(rect.left, rect.top, kIconSize, kIconSize);
        else if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
            PlaceComboBox(pCombo, rect);
        else
            pControl->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        pControl->setFocusPolicy(FocusPolicy(item));
        pControl->setEnabled((item.dwStyle & WS_DISABLED) == 0);
        pControl->setVisible((item.dwStyle & WS_VISIBLE) != 0);
        if (qobject_cast<QGroupBox*>(pControl) != nullptr)
            groupBoxes.append(pControl);
        AfxSetOwner(pControl, new CTempControlWnd(pControl, pNotify));
        ConnectNotifications(pControl, item.nID, pNotify);
    }
    // A group box only frames the controls it lies around: beneath them, so
    // that every click reaches them.
    for (QWidget* pGroupBox : groupBoxes)
        pGroupBox->lower();
    AfxApplyDialogInit(pHost, dlg.nID);
}

QWidget* AfxFindDlgControl(const QWidget* pHost, int nID) {
    if (pHost == nullptr)
        return nullptr;
    for (QWidget* pControl : Controls(pHost)) {
        if (pControl->property(kIdProperty).toInt() == nID)
            return pControl;
    }
    return nullptr;
}

int AfxDlgControlID(const QWidget* pControl) {
    const QVariant id = pControl != nullptr ? pControl->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

BOOL AfxTakeDlgControl(QWidget* pHost, int nID, CWnd* pWnd, CWnd* pParent) {
    QWidget* pControl = AfxFindDlgControl(pHost, nID);
    if (pControl == nullptr)
        return FALSE;
    auto* pTemp = dynamic_cast<CTempControlWnd*>(AfxOwnerOf(pControl));
    if (pTemp == nullptr)
        return FALSE;
    pTemp->m_pWidget = nullptr;
    delete pTemp;
    AfxSetOwner(pControl, pWnd);
    pWnd->AttachDlgControl(pControl, pParent);
    return TRUE;
}

void AfxReleaseDlgControls(QWidget* pHost) {
    for (QWidget* pControl : Controls(pHost))
        AfxDetachWidgetTree(pControl, true);
}

void AfxFocusFirstTabStop(QWidget* pHost) {
    for (QWidget* pControl : Controls(pHost)) {
        if ((StyleOf(pControl) & WS_TABSTOP) != 0 && pControl->isEnabled() &&
            pControl->isVisible()) {
            pControl->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool AfxFocusNextTabStop(QWidget* pHost, bool bNext) {
    QList<QWidget*> stops;
    int nCurrent = -1;
    const QWidget* pFocus = pHost->focusWidget();
    for (QWidget* pControl : Controls(pHost)) {
        if ((StyleOf(pControl) & WS_TABSTOP) == 0 || !pControl->isEnabled() ||
            !pControl->isVisible())
            continue;
        if (pFocus != nullptr && (pControl == pFocus || pControl->isAncestorOf(pFocus)))
            nCurrent = static_cast<int>(stops.size());
        stops.append(pControl);
    }
    if (stops.isEmpty())
        return false;
    const auto n = static_cast<int>(stops.size());
    const int nNext = nCurrent < 0 ? (bNext ? 0 : n - 1) : (nCurrent + (bNext ? 1 : n - 1)) % n;
    stops[nNext]->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void AfxApplyDialogInit(QWidget* pHost, UINT nID) {
    // The list's messages are numbered as 16-bit windows numbered them.
    constexpr UINT kAddString16 = 0x0403;
    const DialogInitResource* pInit = FindDialogInitResource(nID);
    if (pInit == nullptr)
        return;
    for (std::size_t i = 0; i < pInit->nCount; ++i) {
        const DialogInitEntry& entry = pInit->pEntries[i];
        QWidget* pControl = AfxFindDlgControl(pHost, entry.nControlID);
        if (entry.nMessage == kAddString16)
            AfxSendControlMessage(pControl, CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(entry.pszData));
    }
}

LRESULT AfxSendControlMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        switch (message) {
        case CB_ADDSTRING: {
            // Adding an item selects none and leaves the field's text alone.
            const int nSelected = pCombo->currentIndex();
            const QString strField = pCombo->currentText();
            // NOLINTNEXTLINE(performance-no-int-to-ptr): lParam carries the text
            pCombo->addItem(Text(reinterpret_cast<const char*>(lParam)));
            if (nSelected < 0) {
                pCombo->setCurrentIndex(-1);
                if (pCombo->isEditable())
                    pCombo->setEditText(strField);
            }
            return pCombo->count() - 1;
        }
        case CB_GETCOUNT:
            return pCombo->count();
        case CB_GETCURSEL: {
            if (!pCombo->isEditable())
                return pCombo->currentIndex() >= 0 ? pCombo->currentIndex() : CB_ERR;
            const QVariant selection = pCombo->property(kSelectionProperty);
            return selection.isValid() && selection.toInt() >= 0 ? selection.toInt() : CB_ERR;
        }
        case CB_GETLBTEXT: {
            if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= pCombo->count())
                return CB_ERR;
            // NOLINTNEXTLINE(performance-no-int-to-ptr): lParam carries the string to fill
            auto* pText = reinterpret_cast<CString*>(lParam);
            *pText = pCombo->itemText(static_cast<int>(wParam)).toStdString();
            return static_cast<LRESULT>(pText->size());
        }
        default:
            return 0;
        }
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
        switch (message) {
        case BM_GETCHECK:
            return pButton->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (pButton->isCheckable())
                pButton->setChecked(wParam != BST_UNCHECKED);
            return 0;
        case BM_SETIMAGE:
            if (wParam == IMAGE_ICON) {
                // Drawn at its own size in the middle of the button, whatever
                // lies outside the button cut off.
                pButton->setIcon(AfxLoadIcon(static_cast<UINT>(lParam)));
                pButton->setIconSize(QSize(kIconSize, kIconSize));
            }
            return 0;
        default:
            return 0;
        }
    }
    return 0;
}

bool AfxHandleDialogKey(CWnd* pDlg, QWidget* pHost, QKeyEvent* event) {
    if (pDlg == nullptr || event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    int nID = IDOK;
    QWidget* pFocus = pHost->focusWidget();
    auto* pFocusButton = qobject_cast<QPushButton*>(pFocus);
    if (pFocusButton != nullptr && !pFocusButton->isCheckable() && pFocus->parent() == pHost) {
        nID = AfxDlgControlID(pFocus);
    } else {
        for (QWidget* pControl : Controls(pHost)) {
            if (qobject_cast<QPushButton*>(pControl) != nullptr &&
                (StyleOf(pControl) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                nID = AfxDlgControlID(pControl);
                break;
            }
        }
    }
    if (const QWidget* pButton = AfxFindDlgControl(pHost, nID);
        pButton != nullptr && !pButton->isEnabled())
        return true;
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED));
    return true;
}
