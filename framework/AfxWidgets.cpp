#include "AfxWidgets.h"

#include "AfxDialogTemplate.h"
#include "AfxMessageBox.h"
#include "CWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

namespace {

const char kOwnerProperty[] = "qoltWnd";
const char kRefusesInputProperty[] = "qoltRefusesInput";

// Takes the user's input away from the widgets of windows that refuse it,
// before any widget or shortcut sees it.
class InputGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override {
        if (!IsInput(event->type()) || !pWatched->isWidgetType() ||
            !AfxRefusesInput(static_cast<QWidget*>(pWatched)))
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        // An accepted override keeps the key from every shortcut; the key
        // itself then comes here and goes no further.
        event->setAccepted(type == QEvent::ShortcutOverride);
        return true;
    }

private:
    // Leaving is not refused, so that nothing stays drawn as hovered.
    static bool IsInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::NativeGesture:
        // The close box: the program itself ends a window by destroying it.
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

UINT MouseFlags(const QMouseEvent* e) {
    UINT nFlags = 0;
    const Qt::MouseButtons buttons = e->buttons();
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    return nFlags;
}

// The virtual-key code of a Qt key: the cursor and page keys the view acts on,
// letters and digits as their own codes; 0 for every other key.
UINT VirtualKey(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key); // Qt numbers them as their ASCII codes
    switch (key) {
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return 0;
    }
}

// Runs a handler of the widget's window; without a window only the default runs.
void Forward(const QWidget* pWidget, const std::function<void(CWnd*)>& fn,
             const std::function<void()>& fnDefault) {
    CWnd* pWnd = AfxOwnerOf(pWidget);
    if (pWnd == nullptr) {
        fnDefault();
        return;
    }
    pWnd->RunHandler([&] { fn(pWnd); }, &fnDefault);
}

} // namespace

CWnd* AfxOwnerOf(const QWidget* pWidget) {
    if (pWidget == nullptr)
        return nullptr;
    return static_cast<CWnd*>(pWidget->property(kOwnerProperty).value<void*>());
}

void AfxSetOwner(QWidget* pWidget, CWnd* pOwner) {
    pWidget->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(pOwner)));
}

void AfxRefuseInput(QWidget* pWindow, bool bRefuse) {
    static InputGate* pGate = nullptr;
    if (pGate == nullptr && bRefuse) {
        pGate = new InputGate(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(pGate);
    }
    pWindow->setProperty(kRefusesInputProperty, bRefuse ? QVariant(true) : QVariant());
}

bool AfxRefusesInput(const QWidget* pWidget) {
    const QWidget* pWindow = pWidget->window();
    return pWindow != nullptr && pWindow->property(kRefusesInputProperty).isValid();
}

void AfxDetachWidgetTree(QWidget* pWidget, bool bNotify) {
    QList<QWidget*> widgets = pWidget->findChildren<QWidget*>();
    widgets.prepend(pWidget);
    // findChildren lists parents before their children: walk it backwards.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        CWnd* pOwner = AfxOwnerOf(*it);
        if (pOwner == nullptr)
            continue;
        AfxSetOwner(*it, nullptr);
        if (bNotify)
            pOwner->OnWidgetDestroyed();
    }
}

AfxViewWidget::AfxViewWidget(CWnd* pOwner, QWidget* pParent) : QAbstractScrollArea(pParent) {
    AfxSetOwner(this, pOwner);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view paints on the white window background.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

AfxViewWidget::~AfxViewWidget() {
    AfxDetachWidgetTree(this, true);
}

void AfxViewWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(viewport());
    Forward(
        this,
        [&](CWnd* pWnd) {
            pWnd->m_pPaintPainter = &painter;
            pWnd->OnPaint();
            pWnd->m_pPaintPainter = nullptr;
        },
        [] {});
}

void AfxViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    Forward(
        this, [&](CWnd* pWnd) { pWnd->OnSize(0, size.width(), size.height()); }, [] {});
}

void AfxViewWidget::mousePressEvent(QMouseEvent* event) {
    const CPoint point(event->position().toPoint().x(), event->position().toPoint().y());
    const UINT nFlags = MouseFlags(event);
    // The plain widget's handling: the scroll area's own would act on the press.
    auto fnDefault = [&] {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QWidget::mousePressEvent(event);
    };
    if (event->button() == Qt::RightButton)
        Forward(
            this, [&](CWnd* pWnd) { pWnd->OnRButtonDown(nFlags, point); }, fnDefault);
    else if (event->button() == Qt::LeftButton)
        Forward(
            this, [&](CWnd* pWnd) { pWnd->OnLButtonDown(nFlags, point); }, fnDefault);
    else
        fnDefault();
}

// The second press of a double click comes as a double-click message instead
// of a press, as for a window class that asks for double clicks.
void AfxViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const CPoint point(event->position().toPoint().x(), event->position().toPoint().y());
    const UINT nFlags = MouseFlags(event);
    // Not QWidget's own handling: that would take the double click for a press.
    auto fnDefault = [&] { event->ignore(); };
    if (event->button() == Qt::LeftButton)
        Forward(
            this, [&](CWnd* pWnd) { pWnd->OnLButtonDblClk(nFlags, point); }, fnDefault);
    else
        fnDefault();
}

// Every key press, auto-repeated ones included, is one key-down message.
void AfxViewWidget::keyPressEvent(QKeyEvent* event) {
    const UINT nChar = VirtualKey(event->key());
    const UINT nFlags = (event->nativeScanCode() & 0xFF) | (event->isAutoRepeat() ? 0x4000 : 0);
    Forward(
        this, [&](CWnd* pWnd) { pWnd->OnKeyDown(nChar, 1, nFlags); },
        // Not the scroll area's handling, which would scroll by itself.
        [&] { QWidget::keyPressEvent(event); }); // NOLINT(bugprone-parent-virtual-call)
}

// The view's own right-button handler is its context menu; nothing else shows one.
void AfxViewWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void AfxViewWidget::scrollContentsBy(int dx, int dy) {
    (void)dx;
    (void)dy;
    viewport()->update();
}

AfxFrameWidget::AfxFrameWidget(CWnd* pOwner, QWidget* pParent) : QMainWindow(pParent) {
    AfxSetOwner(this, pOwner);
    auto* pClient = new QWidget(this);
    m_pClientLayout = new QVBoxLayout(pClient);
    m_pClientLayout->setContentsMargins(0, 0, 0, 0);
    m_pClientLayout->setSpacing(0);
    setCentralWidget(pClient);
}

void AfxFrameWidget::SetViewWidget(QWidget* pView) {
    m_pClientLayout->addWidget(pView, 1);
}

void AfxFrameWidget::DockTopBar(QWidget* pBar) {
    m_pClientLayout->insertWidget(m_nTopBars++, pBar, 0);
}

AfxFrameWidget::~AfxFrameWidget() {
    AfxDetachWidgetTree(this, true);
}

void AfxFrameWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (CWnd* pWnd = AfxOwnerOf(this))
        pWnd->SendMessage(WM_CLOSE);
}

bool AfxFrameWidget::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Anything else may end with the widget deleted (a deferred delete).
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
        return QMainWindow::event(event);
    const bool bResult = QMainWindow::event(event);
    if (m_sizeWanted.isValid() && isVisible() && windowHandle() != nullptr) {
        // A decoration puts the window inside another one, which shows as a
        // left or top margin. A right or bottom margin alone is a size the
        // window system already has and Qt has not heard of yet: no frame.
        const QMargins margins = windowHandle()->frameMargins();
        if (size() != m_sizeWanted) {
            // Someone else sized the window first: theirs stands.
            m_sizeWanted = QSize();
        } else if (margins.left() > 0 || margins.top() > 0) {
            const QSize wanted = m_sizeWanted;
            m_sizeWanted = QSize();
            resize(wanted -
                   QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
        }
    }
    return bResult;
}

AfxDialogBarWidget::AfxDialogBarWidget(CWnd* pOwner, QWidget* pParent) : QWidget(pParent) {
    AfxSetOwner(this, pOwner);
    // A dialog's face colour behind the controls.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

AfxDialogBarWidget::~AfxDialogBarWidget() {
    AfxDetachWidgetTree(this, true);
}

void AfxDialogBarWidget::keyPressEvent(QKeyEvent* event) {
    if (!AfxHandleDialogKey(AfxOwnerOf(this), this, event))
        QWidget::keyPressEvent(event);
}

bool AfxDialogBarWidget::focusNextPrevChild(bool next) {
    return AfxFocusNextTabStop(this, next);
}

void AfxDialogBarWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // Filled rows rather than lines: a line is centred on its row, which on a
    // screen of twice the density puts it half a pixel above the row.
    const int y = height() - kBorderBottom;
    painter.fillRect(0, y, width(), 1, palette().color(QPalette::Dark));
    painter.fillRect(0, y + 1, width(), 1, palette().color(QPalette::Light));
}

AfxDialogWidget::AfxDialogWidget(CWnd* pOwner, Qt::WindowFlags flags) : QDialog(nullptr, flags) {
    AfxSetOwner(this, pOwner);
}

AfxDialogWidget::~AfxDialogWidget() {
    AfxDetachWidgetTree(this, true);
}

void AfxDialogWidget::reject() {
    if (CWnd* pWnd = AfxOwnerOf(this))
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

void AfxDialogWidget::keyPressEvent(QKeyEvent* event) {
    if (!AfxHandleDialogKey(AfxOwnerOf(this), this, event))
        QDialog::keyPressEvent(event);
}

// The close request becomes IDCANCEL; the dialog itself decides whether it ends.
void AfxDialogWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void AfxDialogWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bInitialFocus) {
        m_bInitialFocus = false;
        AfxFocusFirstTabStop(this);
    }
}
