#include "CWnd.h"

#include "AfxControls.h"
#include "AfxDropTarget.h"
#include "AfxWidgets.h"
#include "CFrameWnd.h"
#include "CWinApp.h"

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// Handlers of any window now on the stack, and the widgets of windows
// destroyed meanwhile: Qt would delete a widget from a nested loop while one
// of its own event handlers still runs below it, so they wait for the last one.
int g_nHandlersRunning = 0;
std::vector<QPointer<QWidget>> g_widgetsToDelete;

void DeleteLater(QWidget* pWidget) {
    if (g_nHandlersRunning > 0) {
        g_widgetsToDelete.emplace_back(pWidget);
        return;
    }
    pWidget->deleteLater();
}

void DeleteWaitingWidgets() {
    std::vector<QPointer<QWidget>> widgets;
    widgets.swap(g_widgetsToDelete);
    for (const QPointer<QWidget>& pWidget : widgets) {
        if (pWidget != nullptr)
            pWidget->deleteLater();
    }
}

} // namespace

struct CWnd::Timers {
    std::map<UINT, std::unique_ptr<QTimer>> byId;
};

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse) {
    if (!m_pTimers)
        m_pTimers = std::make_shared<Timers>();
    std::unique_ptr<QTimer>& timer = m_pTimers->byId[nIDEvent];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, nIDEvent] {
            // A window whose widget went has no messages.
            if (m_pWidget != nullptr)
                RunHandler([this, nIDEvent] { OnTimer(nIDEvent); }, nullptr);
        });
    }
    timer->start(static_cast<int>(std::min<UINT>(nElapse, 0x7FFFFFFF)));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT nIDEvent) {
    if (!m_pTimers)
        return FALSE;
    auto it = m_pTimers->byId.find(nIDEvent);
    if (it == m_pTimers->byId.end() || !it->second->isActive())
        return FALSE;
    it->second->stop();
    return TRUE;
}

void CWnd::OnTimer(UINT nIDEvent) {
    (void)nIDEvent;
}

CWnd::~CWnd() {
    *m_pAlive = false;
    m_pTimers.reset();
    // A window object that goes before its window takes the window with it,
    // without the PostNcDestroy of an object that no longer exists.
    if (m_pWidget != nullptr) {
        QWidget* pWidget = m_pWidget;
        AfxDetachWidgetTree(pWidget, false);
        m_pWidget = nullptr;
        m_pClientWidget = nullptr;
        delete pWidget;
    }
}

QWidget* CWnd::ClientWidget() const {
    return m_pClientWidget != nullptr ? m_pClientWidget : m_pWidget;
}

void CWnd::InvalidateRect(const CRect* pRect, BOOL bErase) {
    // The client area is always repainted on its background before the
    // window paints, so bErase holds whatever it asks.
    (void)bErase;
    QWidget* pClient = ClientWidget();
    if (pClient == nullptr)
        return;
    if (pRect == nullptr)
        pClient->update();
    else
        pClient->update(QRect(pRect->left, pRect->top, pRect->Width(), pRect->Height()));
}

void CWnd::GetClientRect(CRect* pRect) const {
    QWidget* pClient = ClientWidget();
    if (pClient == nullptr) {
        pRect->SetRectEmpty();
        return;
    }
    *pRect = CRect(0, 0, pClient->width(), pClient->height());
}

// A top-level window's rectangle is its outer one, decoration included, as
// the window system reports it; without a window manager (Xvfb) that is the
// same as the client area's.
void CWnd::GetWindowRect(CRect* pRect) const {
    if (m_pWidget == nullptr) {
        pRect->SetRectEmpty();
        return;
    }
    QRect r;
    if (m_pWidget->isWindow())
        r = m_pWidget->frameGeometry();
    else
        r = QRect(m_pWidget->mapToGlobal(QPoint(0, 0)), m_pWidget->size());
    *pRect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CWnd::ClientToScreen(CPoint* pPoint) const {
    if (QWidget* pClient = ClientWidget()) {
        const QPoint p = pClient->mapToGlobal(QPoint(pPoint->x, pPoint->y));
        *pPoint = CPoint(p.x(), p.y());
    }
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (m_pWidget == nullptr)
        return FALSE;
    const BOOL bWasVisible = m_pWidget->isVisible() ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE)
        m_pWidget->hide();
    else
        m_pWidget->show();
    return bWasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_pWidget != nullptr && m_pWidget->isVisible() ? TRUE : FALSE;
}

// Returns non-zero when the window was disabled before.
// A disabled top-level window refuses input and keeps its look; a disabled
// control is drawn grey.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (m_pWidget == nullptr)
        return FALSE;
    const BOOL bWasDisabled = IsWindowEnabled() ? FALSE : TRUE;
    if (m_pWidget->isWindow())
        AfxRefuseInput(m_pWidget, bEnable == FALSE);
    else
        m_pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    if (m_pWidget == nullptr || !m_pWidget->isEnabled())
        return FALSE;
    return m_pWidget->isWindow() && AfxRefusesInput(m_pWidget) ? FALSE : TRUE;
}

// A control's text is its kind's; any other window's is its caption.
void CWnd::SetWindowText(const CString& text) {
    if (m_pWidget == nullptr)
        return;
    if (const AfxControlKind* pKind = AfxControlKindOf(m_pWidget))
        pKind->pfnSetText(m_pWidget, text);
    else
        m_pWidget->setWindowTitle(QString::fromStdString(text)); // bad bytes show as U+FFFD
}

CString CWnd::GetWindowText() const {
    if (m_pWidget == nullptr)
        return {};
    if (const AfxControlKind* pKind = AfxControlKindOf(m_pWidget))
        return pKind->pfnGetText(m_pWidget);
    return m_pWidget->windowTitle().toStdString();
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return AfxOwnerOf(AfxFindDlgControl(m_pWidget, nID));
}

int CWnd::GetDlgCtrlID() const {
    return AfxDlgControlID(m_pWidget);
}

void CWnd::SetDlgItemText(int nID, const CString& text) {
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->SetWindowText(text);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    const CWnd* pControl = GetDlgItem(nID);
    rString = pControl != nullptr ? pControl->GetWindowText() : CString();
    return static_cast<int>(rString.size());
}

void CWnd::CheckDlgButton(int nID, UINT nCheck) {
    if (const CWnd* pControl = GetDlgItem(nID))
        AfxSendControlMessage(pControl->m_pWidget, BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nID) const {
    const CWnd* pControl = GetDlgItem(nID);
    return pControl != nullptr
               ? static_cast<UINT>(AfxSendControlMessage(pControl->m_pWidget, BM_GETCHECK, 0, 0))
               : BST_UNCHECKED;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (m_pWidget != nullptr || pParent == nullptr)
        return FALSE;
    return AfxTakeDlgControl(pParent->m_pWidget, static_cast<int>(nID), this, pParent);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent) {
    CWnd* pWnd = pParent;
    if (pWnd == nullptr) {
        CWinApp* pApp = AfxGetApp();
        pWnd = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
        // A modal window over the main window owns what opens now.
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            if (CWnd* pModalWnd = AfxOwnerOf(pModal))
                pWnd = pModalWnd;
        }
    }
    while (pWnd != nullptr && pWnd->m_pWidget != nullptr && !pWnd->m_pWidget->isWindow() &&
           pWnd->m_pParentWnd != nullptr)
        pWnd = pWnd->m_pParentWnd;
    return pWnd;
}

void CWnd::SetFocus() {
    if (m_pWidget != nullptr)
        m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_pWidget != nullptr)
        AfxSetDropTarget(m_pWidget, bAccept != FALSE);
}

BOOL CWnd::SetForegroundWindow() {
    if (m_pWidget == nullptr)
        return FALSE;
    QWidget* pWindow = m_pWidget->window();
    pWindow->raise();
    pWindow->activateWindow();
    return TRUE;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* pWnd = m_pParentWnd; pWnd != nullptr; pWnd = pWnd->m_pParentWnd) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pWnd))
            return pFrame;
    }
    return nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    (void)cs;
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    (void)lpCreateStruct;
    return 0;
}

BOOL CWnd::CreateWidget(QWidget* pWidget, QWidget* pClient, CREATESTRUCT& cs) {
    m_pParentWnd = cs.hwndParent;
    m_pWidget = pWidget;
    m_pClientWidget = pClient;
    if (OnCreate(&cs) == -1) {
        // Refused: the window goes again, and the object stays the caller's.
        AfxDetachWidgetTree(pWidget, false);
        m_pWidget = nullptr;
        m_pClientWidget = nullptr;
        pWidget->hide();
        pWidget->deleteLater();
        return FALSE;
    }
    return TRUE;
}

// The widgets themselves are deleted from the event loop, so that a window
// can be destroyed from inside one of its own event handlers (a menu command,
// the close button); the window objects are told at once.
BOOL CWnd::DestroyWindow() {
    QWidget* pWidget = m_pWidget;
    if (pWidget == nullptr)
        return FALSE;
    // A popup shown for this window (a context menu being tracked) closes with it.
    for (QWidget* pChild : pWidget->findChildren<QWidget*>()) {
        if (pChild->windowType() == Qt::Popup && pChild->isVisible())
            pChild->close();
    }
    // The focus leaves a window that goes while its windows are still there,
    // so that a field which commits on losing the focus still does.
    if (QWidget* pFocus = QApplication::focusWidget();
        pFocus != nullptr && pWidget->isAncestorOf(pFocus)) {
        const std::shared_ptr<bool> pAlive = m_pAlive;
        pFocus->clearFocus();
        if (!*pAlive || m_pWidget != pWidget)
            return TRUE; // destroyed meanwhile by the field's own handler
    }
    pWidget->hide();
    DeleteLater(pWidget);
    AfxDetachWidgetTree(pWidget, true);
    return TRUE;
}

void CWnd::OnWidgetDestroyed() {
    OnDestroy();
    m_pWidget = nullptr;
    m_pClientWidget = nullptr;
    m_pParentWnd = nullptr;
    if (m_nHandlersRunning > 0)
        m_bNcDestroyPending = true;
    else
        PostNcDestroy();
}

void CWnd::RunHandler(const std::function<void()>& fn, const std::function<void()>* pfnDefault) {
    const std::function<void()>* pSaved = m_pfnDefault;
    const std::shared_ptr<bool> pAlive = m_pAlive;
    m_pfnDefault = pfnDefault;
    ++m_nHandlersRunning;
    ++g_nHandlersRunning;
    fn();
    --g_nHandlersRunning;
    if (*pAlive) {
        m_pfnDefault = pSaved;
        if (--m_nHandlersRunning == 0 && m_bNcDestroyPending) {
            m_bNcDestroyPending = false;
            PostNcDestroy(); // may delete this
        }
    }
    if (g_nHandlersRunning == 0)
        DeleteWaitingWidgets();
}

// A window that is gone has no default handling left.
void CWnd::Default() {
    if (m_pWidget == nullptr)
        return;
    if (m_pfnDefault != nullptr && *m_pfnDefault) {
        const std::function<void()>* pfn = m_pfnDefault;
        m_pfnDefault = nullptr; // the default handling runs once per message
        (*pfn)();
    }
}

// A message sent here has no default handling beyond the handler's own.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    RunHandler(
        [&] {
            switch (message) {
            case WM_COMMAND:
                lResult = OnCommand(wParam, lParam);
                break;
            case WM_VSCROLL:
                OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
                break;
            case WM_HSCROLL:
                OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
                break;
            case WM_CLOSE:
                OnClose();
                break;
            default:
                lResult = AfxSendControlMessage(m_pWidget, message, wParam, lParam);
                break;
            }
        },
        nullptr);
    return lResult;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

void CWnd::OnClose() {
    DestroyWindow();
}

void CWnd::OnPaint() {}

void CWnd::OnSize(UINT nType, int cx, int cy) {
    (void)nType;
    (void)cx;
    (void)cy;
}

void CWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    Default();
}

void CWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    Default();
}

void CWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    Default();
}

void CWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    (void)nSBCode;
    (void)nPos;
    (void)pScrollBar;
    Default();
}

void CWnd::OnDropFiles(HDROP hDropInfo) {
    (void)hDropInfo;
    Default();
}

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    (void)nSBCode;
    (void)nPos;
    (void)pScrollBar;
    Default();
}
