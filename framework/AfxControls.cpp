#include "AfxControls.h"

#include "AfxDropDown.h"
#include "AfxIcons.h"
#include "AfxStyles.h"
#include "AfxWidgets.h"
#include "CWnd.h"

#include "resources/DialogTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyleOption>
#include <QVariant>

#include <iterator>
#include <set>

namespace {

const char kIdProperty[] = "qoltCtrlId";
const char kStyleProperty[] = "qoltCtrlStyle";
// The index of the control's kind in kKinds.
const char kKindProperty[] = "qoltCtrlKind";
// The list item a drop-down's user chose (none: no property).
const char kSelectionProperty[] = "qoltCurSel";

// A line edit lays its whole text out, and for each script in it the toolkit
// looks for a face among the installed families (up to seconds for a script
// that no installed font has). A text the program sets is held whole, but the
// field is given only its start: as far as kShownScripts scripts besides
// Latin and kShownCharacters characters reach, far more than the field
// shows. The rest stays with the field, after what it holds, unseen.
constexpr std::size_t kShownScripts = 6;
constexpr qsizetype kShownCharacters = 2000;
const char kUnseenTailProperty[] = "qoltUnseenTail";
// The last characters the field was given: while the user's edits leave
// them at its end, the unseen rest still follows them.
const char kSeamProperty[] = "qoltUnseenSeam";
constexpr qsizetype kSeamLength = 16;

// Where the part of `text` that a field is given ends.
qsizetype ShownLength(const QString& text) {
    std::set<int> scripts;
    qsizetype i = 0;
    for (qsizetype characters = 0; i < text.size() && characters < kShownCharacters; ++characters) {
        const qsizetype start = i;
        char32_t cp = text.at(i++).unicode();
        if (QChar::isHighSurrogate(cp) && i < text.size() && text.at(i).isLowSurrogate())
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), text.at(i++).unicode());
        const int script = QChar::script(cp);
        if (script <= QChar::Script_Latin)
            continue;
        if (scripts.insert(script).second && scripts.size() > kShownScripts)
            return start;
    }
    return i;
}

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

QString Text(const char* psz) {
    return psz != nullptr ? QString::fromUtf8(psz) : QString();
}

QString Text(const CString& text) {
    return QString::fromStdString(text);
}

// The icon nID at the dialog's icon size; a smaller image is scaled up
// pixel by pixel.
QPixmap IconPixmap(UINT nID) {
    QPixmap pixmap = AfxLoadIcon(nID).pixmap(QSize(kIconSize, kIconSize));
    if (!pixmap.isNull() && pixmap.width() < kIconSize)
        pixmap = pixmap.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    return pixmap;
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
    // pList: the combo box whose list the control opens (null: none).
    NotificationFilter(QWidget* pControl, WORD nKillFocus, QComboBox* pList)
        : QObject(pControl), m_pControl(pControl), m_pList(pList), m_nKillFocus(nKillFocus) {}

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
    bool ListIsOpen() const { return m_pList != nullptr && m_pList->view()->window()->isVisible(); }

    QWidget* m_pControl;
    QComboBox* m_pList;
    WORD m_nKillFocus;
    bool m_bHeldByList = false; // the focus went to the control's open list
    bool m_bListShown = false;  // from the list's showing to its closing up
};

// Creation, one function per kind.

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

QWidget* CreatePushButton(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    auto* pButton = new QPushButton(Text(item.pszText), pHost);
    pButton->setDefault((item.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    return pButton;
}

// A check box drawn as a button that stays down while it is checked.
QWidget* CreatePushLikeCheck(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    auto* pButton = new QPushButton(Text(item.pszText), pHost);
    pButton->setCheckable(true);
    pButton->setAutoDefault(false);
    pButton->setStyle(new PushLikeStyle(pButton));
    return pButton;
}

QWidget* CreateCheckBox(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    return new QCheckBox(Text(item.pszText), pHost);
}

// The title sits on the frame's top line, which runs through the middle of
// the title's text.
QWidget* CreateGroupBox(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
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

QWidget* CreateStaticText(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    auto* pLabel = new QLabel(pHost);
    pLabel->setText(Text(item.pszText));
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setWordWrap(true);
    const DWORD kind = item.dwStyle & SS_TYPEMASK;
    const Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                                     : kind == SS_RIGHT ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    pLabel->setAlignment(horizontal | Qt::AlignTop);
    return pLabel;
}

QWidget* CreateStaticIcon(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    auto* pLabel = new QLabel(pHost);
    pLabel->setPixmap(IconPixmap(item.nImageID));
    return pLabel;
}

QWidget* CreateEdit(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    auto* pEdit = new QLineEdit(Text(item.pszText), pHost);
    pEdit->setReadOnly((item.dwStyle & ES_READONLY) != 0);
    pEdit->setFrame((item.dwStyle & WS_BORDER) != 0);
    pEdit->setCursorPosition(0);
    // An edit that takes away the end of what the field was given (select
    // all and type, clear) replaces the unseen rest too.
    QObject::connect(pEdit, &QLineEdit::textEdited, pEdit, [pEdit](const QString& text) {
        const QVariant seam = pEdit->property(kSeamProperty);
        if (seam.isValid() && !text.endsWith(seam.toString())) {
            pEdit->setProperty(kUnseenTailProperty, QVariant());
            pEdit->setProperty(kSeamProperty, QVariant());
        }
    });
    return pEdit;
}

QWidget* CreateComboBox(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)font;
    return AfxCreateDropDown((item.dwStyle & 0x3) != CBS_DROPDOWNLIST,
                             (item.dwStyle & CBS_AUTOHSCROLL) == 0, pHost);
}

QWidget* CreateProgressBar(const DialogItemResource& item, const QFont& font, QWidget* pHost) {
    (void)item;
    (void)font;
    auto* pBar = new QProgressBar(pHost);
    pBar->setTextVisible(false);
    pBar->setRange(0, 100);
    pBar->setValue(0);
    return pBar;
}

// Placing.

void PlaceAtRect(QWidget* pControl, const CRect& rect) {
    pControl->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

// An icon is drawn at its own size from the rectangle's top left.
void PlaceIcon(QWidget* pControl, const CRect& rect) {
    pControl->setGeometry(rect.left, rect.top, kIconSize, kIconSize);
}

void PlaceComboBox(QWidget* pControl, const CRect& rect) {
    AfxPlaceDropDown(static_cast<QComboBox*>(pControl), rect);
}

// Texts.

CString ButtonText(const QWidget* pControl) {
    return static_cast<const QAbstractButton*>(pControl)->text().toStdString();
}
void SetButtonText(QWidget* pControl, const CString& text) {
    static_cast<QAbstractButton*>(pControl)->setText(Text(text));
}

CString GroupBoxText(const QWidget* pControl) {
    return static_cast<const QGroupBox*>(pControl)->title().toStdString();
}
void SetGroupBoxText(QWidget* pControl, const CString& text) {
    static_cast<QGroupBox*>(pControl)->setTitle(Text(text));
}

CString LabelText(const QWidget* pControl) {
    return static_cast<const QLabel*>(pControl)->text().toStdString();
}
void SetLabelText(QWidget* pControl, const CString& text) {
    static_cast<QLabel*>(pControl)->setText(Text(text));
}

CString EditText(const QWidget* pControl) {
    const auto* pEdit = static_cast<const QLineEdit*>(pControl);
    return (pEdit->text() + pEdit->property(kUnseenTailProperty).toString()).toStdString();
}
void SetEditText(QWidget* pControl, const CString& text) {
    auto* pEdit = static_cast<QLineEdit*>(pControl);
    const QString whole = Text(text);
    const qsizetype shown = ShownLength(whole);
    const QString start = whole.left(shown);
    const bool cut = shown < whole.size();
    pEdit->setProperty(kUnseenTailProperty, cut ? QVariant(whole.mid(shown)) : QVariant());
    pEdit->setProperty(kSeamProperty, cut ? QVariant(start.right(kSeamLength)) : QVariant());
    pEdit->setText(start);
    pEdit->setCursorPosition(0); // a new text shows from its start
}

CString ComboBoxText(const QWidget* pControl) {
    return static_cast<const QComboBox*>(pControl)->currentText().toStdString();
}
// A drop-down list shows only its list's items: it has no text to set.
void SetComboBoxText(QWidget* pControl, const CString& text) {
    auto* pCombo = static_cast<QComboBox*>(pControl);
    if (pCombo->isEditable())
        pCombo->setEditText(Text(text));
}

// A control that shows no text keeps the text it is given.
CString TitleText(const QWidget* pControl) {
    return pControl->windowTitle().toStdString();
}
void SetTitleText(QWidget* pControl, const CString& text) {
    pControl->setWindowTitle(Text(text));
}

// Messages.

LRESULT NoMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)pControl;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

LRESULT ButtonMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pButton = static_cast<QAbstractButton*>(pControl);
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

// A check box has a third state, shown as neither ticked nor clear.
LRESULT CheckBoxMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pCheckBox = static_cast<QCheckBox*>(pControl);
    if (message == BM_GETCHECK) {
        const Qt::CheckState state = pCheckBox->checkState();
        return state == Qt::Checked            ? BST_CHECKED
               : state == Qt::PartiallyChecked ? BST_INDETERMINATE
                                               : BST_UNCHECKED;
    }
    if (message == BM_SETCHECK && wParam == BST_INDETERMINATE) {
        pCheckBox->setTristate(true);
        pCheckBox->setCheckState(Qt::PartiallyChecked);
        return 0;
    }
    return ButtonMessage(pControl, message, wParam, lParam);
}

LRESULT ComboBoxMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pCombo = static_cast<QComboBox*>(pControl);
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

// Notifications.

void ConnectNone(QWidget* pControl, int nID, CWnd* pNotify) {
    (void)pControl;
    (void)nID;
    (void)pNotify;
}

void ConnectButton(QWidget* pControl, int nID, CWnd* pNotify) {
    auto* pButton = static_cast<QAbstractButton*>(pControl);
    pButton->installEventFilter(new MnemonicClick(pButton));
    QObject::connect(pButton, &QAbstractButton::clicked, pButton, [pNotify, nID] {
        pNotify->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED));
    });
}

void ConnectEdit(QWidget* pControl, int nID, CWnd* pNotify) {
    (void)nID;
    (void)pNotify;
    pControl->installEventFilter(new NotificationFilter(pControl, EN_KILLFOCUS, nullptr));
}

void ConnectComboBox(QWidget* pControl, int nID, CWnd* pNotify) {
    (void)nID;
    (void)pNotify;
    auto* pCombo = static_cast<QComboBox*>(pControl);
    auto* pFilter = new NotificationFilter(pControl, CBN_KILLFOCUS, pCombo);
    pControl->installEventFilter(pFilter);
    pCombo->view()->window()->installEventFilter(pFilter);
    pFilter->TrackSelection(pCombo);
}

enum Kind {
    kPushButton,
    kPushLikeCheck,
    kCheckBox,
    kGroupBox,
    kStaticText,
    kStaticIcon,
    kEdit,
    kComboBox,
    kProgressBar
};

// Indexed by Kind.
const AfxControlKind kKinds[] = {
    {CreatePushButton, PlaceAtRect, ButtonText, SetButtonText, ButtonMessage, ConnectButton, true,
     true, false},
    {CreatePushLikeCheck, PlaceAtRect, ButtonText, SetButtonText, ButtonMessage, ConnectButton,
     true, false, false},
    {CreateCheckBox, PlaceAtRect, ButtonText, SetButtonText, CheckBoxMessage, ConnectButton, true,
     false, false},
    {CreateGroupBox, PlaceAtRect, GroupBoxText, SetGroupBoxText, NoMessage, ConnectNone, false,
     false, true},
    {CreateStaticText, PlaceAtRect, LabelText, SetLabelText, NoMessage, ConnectNone, false, false,
     false},
    {CreateStaticIcon, PlaceIcon, LabelText, SetLabelText, NoMessage, ConnectNone, false, false,
     false},
    {CreateEdit, PlaceAtRect, EditText, SetEditText, NoMessage, ConnectEdit, true, false, false},
    {CreateComboBox, PlaceComboBox, ComboBoxText, SetComboBoxText, ComboBoxMessage, ConnectComboBox,
     true, false, false},
    {CreateProgressBar, PlaceAtRect, TitleText, SetTitleText, NoMessage, ConnectNone, false, false,
     false},
};

Kind KindOf(const DialogItemResource& item) {
    switch (item.controlClass) {
    case DialogControlClass::Button: {
        const DWORD kind = item.dwStyle & BS_TYPEMASK;
        if (kind == BS_GROUPBOX)
            return kGroupBox;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)
            return (item.dwStyle & BS_PUSHLIKE) != 0 ? kPushLikeCheck : kCheckBox;
        return kPushButton;
    }
    case DialogControlClass::Edit:
        return kEdit;
    case DialogControlClass::Static:
        return (item.dwStyle & SS_TYPEMASK) == SS_ICON ? kStaticIcon : kStaticText;
    case DialogControlClass::ComboBox:
        return kComboBox;
    case DialogControlClass::ProgressBar:
        return kProgressBar;
    }
    return kStaticText;
}

} // namespace

const AfxControlKind& AfxControlKindOf(const DialogItemResource& item) {
    return kKinds[KindOf(item)];
}

const AfxControlKind* AfxControlKindOf(const QWidget* pWidget) {
    const QVariant kind = pWidget != nullptr ? pWidget->property(kKindProperty) : QVariant();
    if (!kind.isValid() || kind.toUInt() >= std::size(kKinds))
        return nullptr;
    return &kKinds[kind.toUInt()];
}

QWidget* AfxCreateDlgControl(const DialogItemResource& item, const QFont& font, const CRect& rect,
                             QWidget* pHost, CWnd* pNotify) {
    const Kind kind = KindOf(item);
    const AfxControlKind& record = kKinds[kind];
    QWidget* pControl = record.pfnCreate(item, font, pHost);
    pControl->setFont(font);
    pControl->setProperty(kIdProperty, item.nID);
    pControl->setProperty(kStyleProperty, static_cast<uint>(item.dwStyle));
    pControl->setProperty(kKindProperty, static_cast<uint>(kind));
    record.pfnPlace(pControl, rect);
    // Tab stops take the focus by Tab and by click, other controls that can
    // have it only by click.
    pControl->setFocusPolicy(!record.bTakesFocus                ? Qt::NoFocus
                             : (item.dwStyle & WS_TABSTOP) != 0 ? Qt::StrongFocus
                                                                : Qt::ClickFocus);
    pControl->setEnabled((item.dwStyle & WS_DISABLED) == 0);
    pControl->setVisible((item.dwStyle & WS_VISIBLE) != 0);
    AfxSetOwner(pControl, new CTempControlWnd(pControl, pNotify));
    if (pNotify != nullptr)
        record.pfnConnect(pControl, item.nID, pNotify);
    return pControl;
}

std::vector<QWidget*> AfxDlgControls(const QWidget* pHost) {
    std::vector<QWidget*> controls;
    if (pHost == nullptr)
        return controls;
    for (QObject* pChild : pHost->children()) {
        if (pChild->isWidgetType() && pChild->property(kIdProperty).isValid())
            controls.push_back(static_cast<QWidget*>(pChild));
    }
    return controls;
}

QWidget* AfxFindDlgControl(const QWidget* pHost, int nID) {
    for (QWidget* pControl : AfxDlgControls(pHost)) {
        if (pControl->property(kIdProperty).toInt() == nID)
            return pControl;
    }
    return nullptr;
}

int AfxDlgControlID(const QWidget* pControl) {
    const QVariant id = pControl != nullptr ? pControl->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

DWORD AfxDlgControlStyle(const QWidget* pControl) {
    return pControl != nullptr ? pControl->property(kStyleProperty).toUInt() : 0;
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

LRESULT AfxSendControlMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam) {
    const AfxControlKind* pKind = AfxControlKindOf(pControl);
    return pKind != nullptr ? pKind->pfnMessage(pControl, message, wParam, lParam) : 0;
}
