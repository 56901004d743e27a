// A document template: the resource number and the three runtime classes from
// which the framework makes a document, its frame and its view.
#pragma once

#include "AfxTypes.h"
#include "CCmdTarget.h"
#include "CDocument.h"
#include "CRuntimeClass.h"
#include "CString.h"

class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    // The fields of the template string (resource nIDResource), in order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override = default;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    // With a path: that file is opened as the document; without: a new document.
    // Null when the document, its frame or its view could not be made.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Destroys every document's frames, then the documents.
    virtual void CloseAllDocuments(BOOL bEndSession) = 0;

    BOOL GetDocString(CString& rString, DocStringIndex index) const;

    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};
