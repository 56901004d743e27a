// A view of a document: drawn by OnDraw, told of document changes by OnUpdate.
#pragma once

#include "AfxTypes.h"
#include "CWnd.h"

class CDC;
class CDocument;
class CObject;

class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    // A command the view does not handle goes on to its document.
    BOOL OnCmdMsg(UINT nID) override;

    CDocument* m_pDocument = nullptr;
};
