#include "CFrameWnd.h"

#include "AfxIcons.h"
#include "AfxMessageBox.h"
#include "AfxStrings.h"
#include "AfxWidgets.h"
#include "CDocument.h"
#include "CView.h"
#include "CWinApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <algorithm>
#include <climits>

namespace {

// The window system chooses this coordinate.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000U);

// What the screens together can show; a frame is never made larger: a stored
// size of two billion pixels would otherwise make a 32767-pixel window that
// costs gigabytes and seconds at every paint.
QSize ScreensSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualSize().expandedTo(QSize(0, 0)) : QSize(0, 0);
}

QSize BoundedToScreens(int cx, int cy) {
    const QSize screens = ScreensSize();
    return QSize(std::clamp(cx, 0, screens.width()), std::clamp(cy, 0, screens.height()));
}

// A position off the screens is used as asked, unless a window there (as
// large as the screens, with a frame's margin) would end beyond the largest
// coordinate: the toolkit's rectangles would overflow. Such a position moves
// back just that far.
QPoint BoundedPosition(int x, int y) {
    constexpr int kFrameMargin = 1 << 16;
    const QSize screens = ScreensSize();
    return QPoint(std::min(x, INT_MAX - kFrameMargin - screens.width()),
                  std::min(y, INT_MAX - kFrameMargin - screens.height()));
}

#ifndef QT_NO_SESSIONMANAGER
class QtSessionManager final : public CSessionManager {
public:
    explicit QtSessionManager(QSessionManager& manager) : m_manager(manager) {}
    bool AllowsInteraction() override { return m_manager.allowsInteraction(); }
    void Release() override { m_manager.release(); }
    void Cancel() override { m_manager.cancel(); }

private:
    QSessionManager& m_manager;
};
#endif

// A session end that nobody may answer.
class NoInteractionSession final : public CSessionManager {
public:
    bool AllowsInteraction() override { return false; }
    void Release() override {}
    void Cancel() override {}
};

} // namespace

BOOL AfxFramePositionKnown() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? FALSE : TRUE;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // The caption is the first field of the template string.
    const CString strFull = AfxLoadString(nIDResource);
    m_strTitle = strFull.substr(0, strFull.find('\n'));

    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.lpszName = m_strTitle;
    cs.hwndParent = pParentWnd;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_dwFrameStyle = cs.style;

    auto* pWidget =
        new AfxFrameWidget(this, pParentWnd != nullptr ? pParentWnd->m_pWidget : nullptr);
    pWidget->setWindowTitle(QString::fromStdString(cs.lpszName));
    if (const QIcon icon = AfxLoadIcon(nIDResource); !icon.isNull())
        pWidget->setWindowIcon(icon);
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT) {
        const QSize size = BoundedToScreens(cs.cx, cs.cy);
        pWidget->resize(size);
        pWidget->SetWantedOuterSize(size);
    }
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        pWidget->move(BoundedPosition(cs.x, cs.y));

    if (m_menu.LoadMenu(nIDResource)) {
        for (const CMenu::Item& item : m_menu.Items()) {
            if (!item.pPopup)
                continue;
            QMenu* pPopup = pWidget->menuBar()->addMenu(QString::fromStdString(item.strText));
            item.pPopup->BuildQMenu(pPopup, this);
            QObject::connect(pPopup, &QMenu::aboutToShow, pPopup, [this, pPopup] {
                for (QAction* pAction : pPopup->actions()) {
                    const UINT nID = pAction->data().toUInt();
                    if (nID != ID_VIEW_TOOLBAR)
                        continue;
                    // The bar's item is checked while the bar shows; with no
                    // such bar there is nothing to show or hide.
                    CWnd* pBar = GetControlBar(nID);
                    pAction->setEnabled(pBar != nullptr);
                    pAction->setCheckable(pBar != nullptr);
                    pAction->setChecked(pBar != nullptr && pBar->IsWindowVisible());
                }
            });
        }
    }

#ifndef QT_NO_SESSIONMANAGER
    if (auto* pGuiApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(pGuiApp, &QGuiApplication::commitDataRequest, pWidget,
                         [this, pWidget](QSessionManager& manager) {
                             // A destroyed frame's widget may outlive the frame a little.
                             if (AfxOwnerOf(pWidget) == this) {
                                 QtSessionManager session(manager);
                                 OnCommitDataRequest(session);
                             }
                         });
    }
#endif

    return CreateWidget(pWidget, nullptr, cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    (void)lpcs;
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(pContext) != nullptr ? TRUE : FALSE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext) {
    CCmdTarget* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CView*>(pObject);
    if (pView == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (!pView->Create(this, pContext)) {
        delete pView;
        return nullptr;
    }
    return pView;
}

// Frames are made with new by their template and go with their window; the
// main window takes the message loop with it.
void CFrameWnd::PostNcDestroy() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        QCoreApplication::quit();
    }
    delete this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    if (m_pViewActive == nullptr && pDoc != nullptr) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != 0) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView != nullptr && pView->GetParentFrame() == this) {
                SetActiveView(pView);
                break;
            }
        }
    }
    if (bMakeVisible) {
        if (pDoc != nullptr) {
            POSITION pos = pDoc->GetFirstViewPosition();
            while (pos != 0) {
                CView* pView = pDoc->GetNextView(pos);
                if (pView != nullptr && pView->GetParentFrame() == this)
                    pView->OnInitialUpdate();
            }
        }
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

// Shows the frame; nothing is painted until the message loop runs.
void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (m_pWidget == nullptr)
        return;
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    m_pWidget->raise();
    m_pWidget->activateWindow();
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode) {
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode))
        return TRUE;
    return OnCmdMsgFrameAndApp(nID, nCode);
}

BOOL CFrameWnd::OnCmdMsgFrameAndApp(UINT nID, int nCode) {
    if (OnFrameCmdMsg(nID, nCode))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->OnCmdMsg(nID, nCode) : FALSE;
}

BOOL CFrameWnd::OnFrameCmdMsg(UINT nID, int nCode) {
    if (nID == ID_VIEW_TOOLBAR && nCode == CN_COMMAND)
        return OnBarCheck(nID);
    return FALSE;
}

void CFrameWnd::OnClose() {
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr && !pDoc->SaveModified())
        return;
    CloseFrame(FALSE);
}

void CFrameWnd::CloseFrame(BOOL bEndSession) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // Closing every document destroys its frames, this one among them.
        pApp->CloseAllDocuments(bEndSession);
        if (pApp->m_pMainWnd != this || m_pWidget == nullptr)
            return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pMainWnd != this)
        return TRUE;
    CDocument* pDoc = GetActiveDocument();
    return pDoc != nullptr ? pDoc->SaveModified() : TRUE;
}

// A window may be shown here only after the session manager allowed
// interaction (Qt's rule for commitData), and it is asked only when a question
// comes. Refused, the question is not shown and counts as No: the document
// then does what it does after a No.
void CFrameWnd::OnCommitDataRequest(CSessionManager& manager) {
    CInteractionGate gate([&manager] { return manager.AllowsInteraction(); });
    const BOOL bMayEnd = OnQueryEndSession();
    if (gate.WasAllowed())
        manager.Release();
    if (!bMayEnd)
        manager.Cancel();
}

void CFrameWnd::OnEndSessionWithoutInteraction() {
    NoInteractionSession session;
    OnCommitDataRequest(session);
    CloseFrame(TRUE);
}

void CFrameWnd::AddControlBar(UINT nID, CWnd* pBar) {
    m_controlBars.push_back({nID, pBar});
}

void CFrameWnd::RemoveControlBar(const CWnd* pBar) {
    std::erase_if(m_controlBars, [pBar](const ControlBar& bar) { return bar.pBar == pBar; });
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const CRect* lpRect) {
    (void)nDockBarID;
    (void)lpRect;
    auto* pFrameWidget = dynamic_cast<AfxFrameWidget*>(m_pWidget);
    if (pBar == nullptr || pBar->m_pWidget == nullptr || pFrameWidget == nullptr ||
        (pBar->GetDockStyle() & m_dwDockStyle & CBRS_ALIGN_TOP) == 0)
        return;
    pFrameWidget->DockTopBar(pBar->m_pWidget);
    pBar->ShowWindow(SW_SHOW);
}

CWnd* CFrameWnd::GetControlBar(UINT nID) const {
    for (const ControlBar& bar : m_controlBars) {
        if (bar.nID == nID)
            return bar.pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CWnd* pBar, BOOL bShow, BOOL bDelay) {
    (void)bDelay;
    if (pBar != nullptr)
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CWnd* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (bAddToTitle && (m_dwFrameStyle & FWS_ADDTOTITLE) && GetActiveDocument() != nullptr)
        SetWindowText(m_strDocTitle + " - " + m_strTitle);
    else
        SetWindowText(m_strTitle);
}
