#include "CMainFrame.h"

#include "CQoltApp.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// The caption stays the template's title: no document name is added. The
// rectangle is the outer one, in screen pixels.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~FWS_ADDTOTITLE;
    auto* pApp = static_cast<CQoltApp*>(AfxGetApp());
    cs.x = pApp->m_nPosX;
    cs.y = pApp->m_nPosY;
    cs.cx = pApp->m_nSizeX;
    cs.cy = pApp->m_nSizeY;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The frame has no style bar yet: the view is all it holds.
    return 0;
}

// The rectangle the window has now, whatever its state, goes into the
// settings; the application writes them when it exits.
BOOL CMainFrame::DestroyWindow() {
    CRect rect;
    GetWindowRect(&rect);
    auto* pApp = static_cast<CQoltApp*>(AfxGetApp());
    pApp->m_nSizeX = rect.right - rect.left;
    pApp->m_nSizeY = rect.bottom - rect.top;
    pApp->m_nPosX = rect.left;
    pApp->m_nPosY = rect.top;
    return CFrameWnd::DestroyWindow();
}
