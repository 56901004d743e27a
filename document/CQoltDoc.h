// The one document: the current set of font files, one record, install mark
// and block rectangle per file, and the item the context commands act on.
#pragma once

#include "fontfile/CTTFInfo.h"
#include "framework/AfxTypes.h"
#include "framework/CDocument.h"
#include "framework/CRect.h"
#include "framework/CRuntimeClass.h"
#include "framework/CString.h"
#include "resources/ResourceIds.h"

#include <memory>

// The hint UpdateAllViews carries when the set was emptied behind the views'
// backs (closing the document was asked but the window stayed): a view must
// then show no more items than GetRecordCount().
inline constexpr LPARAM HINT_SET_EMPTIED = 1;

class CQoltDoc : public CDocument {
    DECLARE_DYNCREATE(CQoltDoc)

public:
    CQoltDoc();
    ~CQoltDoc() override;

    // Commits the marks of the current set, drops it, and prepares count empty slots.
    void ResetFonts(int count);
    // Reads one file into a new record at the end of the set and lends its font
    // to this program's drawing. Virtual so that a test can make it fail as an
    // allocation would.
    virtual void AddFontFile(const char* path);

    // Item i's strings; an item without a record reads as empty.
    CString GetFamilyName(int i) const;
    CString GetFileTitle(int i) const;
    CString GetCopyright(int i) const;
    CString GetVersionString(int i) const;
    CString GetTrademark(int i) const;
    BOOL IsValidFont(int i) const;
    BOOL IsMarked(int i) const;
    void SetCurrent(int i);
    // The number of items a view may show: records that exist and have a slot.
    int GetRecordCount() const;

    BOOL ConfirmInstall();
    void RegisterFontInPlace(const char* valueName, const char* path);

    BOOL OnNewDocument() override;
    BOOL SaveModified() override;
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override;

    void OnPreference();
    void OnInstall();
    void OnProperty();

    std::unique_ptr<CRect[]> m_pRects; // null when the set is empty
    int m_nFonts = 0;
    CByteArray m_aInstall;
    CObArrayOf<CTTFInfo> m_aFonts;
    int m_nCurrent = 0;

private:
    const CTTFInfo* Record(int i) const;
    CString NameString(int i, int nameID) const;
    BOOL AnyMarked() const;
    void CommitInstall(BOOL bInstall, const CString& strFontsFolder);
};
