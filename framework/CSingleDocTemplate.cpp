/*
 * Keeps at most one document, owned through m_pOnlyDoc, and opens each later file or new document
 * into that same one. OpenDocumentFile checks the file, then reuses the document if SaveModified
 * agrees or makes a document and frame; after that it fills in the title and updates the frame.
 * CloseAllDocuments destroys the frames before the document, because their views still point to
 * it.
 */
#include "CSingleDocTemplate.h"

#include "AfxMessageBox.h"
#include "CFrameWnd.h"
#include "CView.h"
#include "CWinApp.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <vector>

namespace {

// The text after the last '/'.
CString FileTitle(const CString& strPath) {
    const std::size_t slash = strPath.rfind('/');
    return slash == CString::npos ? strPath : strPath.substr(slash + 1);
}

} // namespace

CSingleDocTemplate::~CSingleDocTemplate() {
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc != nullptr ? 1 : 0;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    // Position 1 stands for the one document; rPos becomes 0 on every call, so a walk ends after
    // one step.
    CDocument* pDoc = rPos == 1 ? m_pOnlyDoc : nullptr;
    rPos = 0;
    return pDoc;
}

// A file to open must be readable; the document keeps nothing of it. The check
// comes before anything is made, so a refused file leaves no trace.
CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    if (lpszPathName != nullptr) {
        ReadOnlyFile file(lpszPathName);
        if (!file.IsOpen()) {
            AfxMessageBox((CString("Cannot open the file: ") + lpszPathName).c_str());
            return nullptr;
        }
    }

    CDocument* pDoc = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (pDoc != nullptr) {
        // The one document is reused for the next file.
        if (!pDoc->SaveModified())
            return nullptr;
        // The frame is found through the first view; with no view pFrame stays null, and the title
        // and frame update are skipped.
        POSITION pos = pDoc->GetFirstViewPosition();
        if (CView* pView = pDoc->GetNextView(pos))
            pFrame = pView->GetParentFrame();
    } else {
        pDoc = CreateNewDocument();
        if (pDoc == nullptr)
            return nullptr;
        // Stored before the frame is made, so that CloseAllDocuments can find the document if
        // OnNewDocument fails below.
        m_pOnlyDoc = pDoc;
        bCreated = TRUE;
        pFrame = CreateNewFrame(pDoc);
        if (pFrame == nullptr) {
            delete pDoc;
            m_pOnlyDoc = nullptr;
            return nullptr;
        }
    }

    if (lpszPathName == nullptr) {
        if (!pDoc->OnNewDocument()) {
            // Only a document made by this call is torn down; a reused one stays open with its
            // frame.
            if (bCreated)
                CloseAllDocuments(FALSE);
            return nullptr;
        }
    } else {
        pDoc->DeleteContents();
        pDoc->SetModifiedFlag(FALSE);
    }
    if (pFrame != nullptr)
        pFrame->SetDocTitle(lpszPathName != nullptr ? FileTitle(lpszPathName) : "Untitled");

    CWinApp* pApp = AfxGetApp();
    // The first frame becomes the main window, which the application's Run needs before it enters
    // the message loop.
    if (bCreated && pApp != nullptr && pApp->m_pMainWnd == nullptr)
        pApp->m_pMainWnd = pFrame;
    if (pFrame != nullptr)
        InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

// Every frame showing the document goes first, then the document itself.
void CSingleDocTemplate::CloseAllDocuments(BOOL bEndSession) {
    (void)bEndSession;
    CDocument* pDoc = m_pOnlyDoc;
    if (pDoc == nullptr)
        return;
    // Frames are collected first, each once, because a deleted view removes itself from the
    // document's list and would upset the walk.
    std::vector<CFrameWnd*> frames;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != 0) {
        CView* pView = pDoc->GetNextView(pos);
        CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        if (pFrame != nullptr && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    for (CFrameWnd* pFrame : frames)
        pFrame->DestroyWindow();
    // Cleared before the delete, so the destructor cannot delete the document a second time.
    m_pOnlyDoc = nullptr;
    pDoc->DeleteContents();
    delete pDoc;
}
