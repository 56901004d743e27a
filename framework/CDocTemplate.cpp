/*
 * Makes a document and its frame window from the runtime classes the template holds, and cuts
 * single fields out of its newline-separated resource string, loaded once at construction. The
 * document comes first, since the frame's creation context carries it along with the view class;
 * the initial update then runs on the finished frame. New objects are handed to the caller and not
 * kept here.
 */
#include "CDocTemplate.h"

#include "AfxStrings.h"
#include "CFrameWnd.h"

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_strDocStrings(AfxLoadString(nIDResource)) {}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.clear();
    std::size_t start = 0;
    // Skips one newline per index: in "A\nB\nC", index 2 moves start to 2, then 4, giving "C";
    // index 3 returns FALSE with rString empty. A present but empty field still returns TRUE.
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        if (start == CString::npos)
            return FALSE;
        ++start;
    }
    const std::size_t end = m_strDocStrings.find('\n', start);
    rString = m_strDocStrings.substr(start, end == CString::npos ? CString::npos : end - start);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr)
        return nullptr;
    CCmdTarget* pObject = m_pDocClass->CreateObject();
    auto* pDoc = dynamic_cast<CDocument*>(pObject);
    // The cast also gives null for an object of another class, which must be deleted here or it
    // would leak.
    if (pDoc == nullptr)
        delete pObject;
    return pDoc;
}

// The frame is the caller's on failure only when its window never came to be;
// LoadFrame leaves it so in every failing path.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc) {
    if (m_pFrameClass == nullptr)
        return nullptr;
    CCmdTarget* pObject = m_pFrameClass->CreateObject();
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (pFrame == nullptr) {
        delete pObject;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                           &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}
