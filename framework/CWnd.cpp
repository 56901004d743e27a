#include "CWnd.h"

#include "AfxWidgets.h"
#include "CFrameWnd.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QWidget>

CWnd::~CWnd() {
    *m_pAlive = false;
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

void CWnd::ScreenToClient(CPoint* pPoint) const {
    if (QWidget* pClient = ClientWidget()) {
        const QPoint p = pClient->mapFromGlobal(QPoint(pPoint->x, pPoint->y));
        *pPoint = CPoint(p.x(), p.y());
    }
}

void CWnd::UpdateWindow() {
    if (QWidget* pClient = ClientWidget())
        pClient->repaint();
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (m_pWidget == nullptr)
        return FALSE;
    const BOOL bWasVisible = m_pWidget->isVisible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        m_pWidget->hide();
        break;
    case SW_SHOWMINIMIZED:
        m_pWidget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        m_pWidget->showMaximized();
        break;
    default:
        m_pWidget->show();
        break;
    }
    return bWasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_pWidget != nullptr && m_pWidget->isVisible() ? TRUE : FALSE;
}

// Returns non-zero when the window was disabled before.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (m_pWidget == nullptr)
        return FALSE;
    const BOOL bWasDisabled = m_pWidget->isEnabled() ? FALSE : TRUE;
    m_pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_pWidget != nullptr && m_pWidget->isEnabled() ? TRUE : FALSE;
}

void CWnd::SetWindowText(const CString& text) {
    if (m_pWidget != nullptr)
        m_pWidget->setWindowTitle(QString::fromStdString(text));
}

CString CWnd::GetWindowText() const {
    return m_pWidget != nullptr ? m_pWidget->windowTitle().toStdString() : CString();
}

void CWnd::SetFocus() {
    if (m_pWidget != nullptr)
        m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_pWidget != nullptr)
        m_pWidget->setAcceptDrops(bAccept != FALSE);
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
    pWidget->hide();
    pWidget->deleteLater();
    AfxDetachWidgetTree(pWidget, true);
    return TRUE;
}

void CWnd::OnWidgetDestroyed() {
    m_pWidget = nullptr;
    m_pClientWidget = nullptr;
    PostNcDestroy();
}

void CWnd::DispatchWithDefault(const std::function<void()>& fn,
                               const std::function<void()>& fnDefault) {
    const std::function<void()>* pSaved = m_pfnDefault;
    std::shared_ptr<bool> pAlive = m_pAlive;
    m_pfnDefault = &fnDefault;
    fn();
    if (*pAlive)
        m_pfnDefault = pSaved;
}

void CWnd::Default() {
    if (m_pfnDefault != nullptr && *m_pfnDefault) {
        const std::function<void()>* pfn = m_pfnDefault;
        m_pfnDefault = nullptr; // the default handling runs once per message
        (*pfn)();
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message sent here has no default handling beyond the handler's own.
    const std::function<void()>* pSaved = m_pfnDefault;
    std::shared_ptr<bool> pAlive = m_pAlive;
    m_pfnDefault = nullptr;
    LRESULT lResult = 0;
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
        break;
    }
    if (*pAlive)
        m_pfnDefault = pSaved;
    return lResult;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    return OnCmdMsg(LOWORD(wParam));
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

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    (void)nSBCode;
    (void)nPos;
    (void)pScrollBar;
    Default();
}
