/*
 * Ties a view to its window and document: Create makes the widget and joins the document, and the
 * view deletes itself after its window has gone. Commands try the document first, then the frame,
 * or the application when there is no frame.
 */
#include "CView.h"

#include "AfxWidgets.h"
#include "CDC.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CWinApp.h"

CView::~CView() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(CWnd* pParent, CCreateContext* pContext) {
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_VISIBLE;
    cs.hwndParent = pParent;
    cs.lpCreateParams = pContext;
    // A refusal here comes before any widget is made or document joined.
    if (!PreCreateWindow(cs))
        return FALSE;
    QWidget* pParentWidget = pParent != nullptr ? pParent->m_pWidget : nullptr;
    auto* pWidget = new AfxViewWidget(this, pParentWidget);
    if (auto* pFrameWidget = dynamic_cast<AfxFrameWidget*>(pParentWidget))
        pFrameWidget->SetViewWidget(pWidget);
    // The view belongs to its document from its creation on.
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    return CreateWidget(pWidget, pWidget->viewport(), cs);
}

void CView::OnPrepareDC(CDC* pDC) {
    (void)pDC;
}

void CView::OnPaint() {
    if (m_pPaintPainter == nullptr)
        return;
    CDC dc(m_pPaintPainter);
    // The origin must be set before drawing: scrolled down by 100, a scroll view sets it to -100,
    // so y = 100 lands at the top.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    (void)pSender;
    (void)lHint;
    (void)pHint;
    Invalidate(TRUE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode) {
    return m_pDocument != nullptr ? m_pDocument->OnCmdMsg(nID, nCode) : FALSE;
}

BOOL CView::OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    // The low word is the command and the high word its code: 0x0001E100 gives command 57600, code
    // 1.
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (OnCmdMsg(nID, nCode))
        return TRUE;
    if (CFrameWnd* pFrame = GetParentFrame())
        return pFrame->OnCmdMsgFrameAndApp(nID, nCode);
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->OnCmdMsg(nID, nCode) : FALSE;
}

void CView::OnDestroy() {
    if (CFrameWnd* pFrame = GetParentFrame()) {
        // The view is deleted soon after, so the frame must not keep a pointer to it.
        if (pFrame->GetActiveView() == this)
            pFrame->SetActiveView(nullptr);
    }
}

// Views are made with new by their frame, and go with their window.
void CView::PostNcDestroy() {
    // No member may be touched after this; the destructor also takes the view off its document.
    delete this;
}
