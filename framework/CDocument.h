// A document with its views, the modified flag and the close protocol.
#pragma once

#include "AfxTypes.h"
#include "CCmdTarget.h"

#include <vector>

class CObject;
class CView;

// An iterator position over a document's views, as GetFirstViewPosition gives it.
using POSITION = std::size_t;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Tells every view but pSender that the document changed.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);
    // Asked before the document closes; TRUE lets it close.
    virtual BOOL SaveModified();
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}

private:
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
};
