#include "CDocument.h"

#include "CView.h"

#include <algorithm>

CDocument::~CDocument() {
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView) {
    if (pView == nullptr ||
        std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
}

// A position is the index of the next view plus one; 0 is the end of the list.
POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.empty() ? 0 : 1;
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    if (rPosition == 0 || rPosition > m_viewList.size()) {
        rPosition = 0;
        return nullptr;
    }
    CView* pView = m_viewList[rPosition - 1];
    rPosition = rPosition < m_viewList.size() ? rPosition + 1 : 0;
    return pView;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // By index: a view may leave the list while it is told.
    for (std::size_t i = 0; i < m_viewList.size(); ++i) {
        if (m_viewList[i] != pSender)
            m_viewList[i]->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::IsModified() {
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified ? TRUE : FALSE;
}

// The program's documents hold no file contents, so there is never anything to
// save: closing is always allowed.
BOOL CDocument::SaveModified() {
    return TRUE;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}
