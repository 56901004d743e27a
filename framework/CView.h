// A view of a document: drawn by OnDraw, told of document changes by OnUpdate.
#pragma once

#include "AfxTypes.h"
#include "CWnd.h"

class CDC;
class CDocument;
class CObject;
struct CCreateContext;

class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Creates the view's window inside pParent and attaches it to the context's document.
    BOOL Create(CWnd* pParent, CCreateContext* pContext);

    virtual void OnDraw(CDC* pDC) = 0;
    // Prepares the paint device context before OnDraw (a scroll view moves its origin).
    virtual void OnPrepareDC(CDC* pDC);
    // Paint handling: a device context over the paint, OnPrepareDC, then OnDraw.
    void OnPaint() override;
    // A command the view and its document leave goes on to the frame and the application.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The frame forgets a view that goes.
    void OnDestroy() override;
    void PostNcDestroy() override;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    // A command the view does not handle goes on to its document.
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override;

    CDocument* m_pDocument = nullptr;
};
