#include "CQoltDoc.h"

#include "app/CQoltApp.h"
#include "dialogs/CPreferenceDlg.h"
#include "dialogs/CPropertyDlg.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxMessages.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/FileCopy.h"
#include "platform/FontTable.h"
#include "platform/FontsFolder.h"
#include "platform/FontsKey.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

IMPLEMENT_DYNCREATE(CQoltDoc, CDocument)

namespace {

// Name IDs of the naming table.
constexpr int NAME_COPYRIGHT = 0;
constexpr int NAME_FAMILY = 1;
constexpr int NAME_VERSION = 5;
constexpr int NAME_TRADEMARK = 7;

// The installation mode, read afresh for every marked file from the settings
// record of the program's one application object, a CQoltApp; without it the
// first-start mode applies.
bool CopyToFontFolder() {
    const auto* pApp = static_cast<const CQoltApp*>(AfxGetApp());
    return pApp == nullptr || (pApp->m_nMiscellaneous & MISC_COPY_TO_FONT_FOLDER) != 0;
}

} // namespace

CQoltDoc::CQoltDoc() = default;

// Normally SaveModified has emptied the set by now. A set still here (a
// document closed without being asked) is given back to the font table,
// installing nothing.
CQoltDoc::~CQoltDoc() {
    for (const auto& pInfo : m_aFonts)
        RemoveFontResourceA(pInfo->m_strPath.c_str());
}

BOOL CQoltDoc::OnCmdMsg(UINT nID, int nCode) {
    static const CommandEntry<CQoltDoc> messageMap[] = {
        {ID_PREFERENCE, &CQoltDoc::OnPreference},
        {ID_INSTALL, &CQoltDoc::OnInstall},
        {ID_PROPERTY, &CQoltDoc::OnProperty},
    };
    return DispatchCommand(this, messageMap, nID, nCode) || CDocument::OnCmdMsg(nID, nCode);
}

BOOL CQoltDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CQoltDoc::ResetFonts(int count) {
    // The one question comes first, with the normal cursor, before any record is touched.
    const BOOL bInstall = ConfirmInstall();
    CString strFontsFolder = SHGetFontsFolderPath();
    if (strFontsFolder.empty() || strFontsFolder.back() != '/')
        strFontsFolder += '/';
    CWaitCursor wait;
    CommitInstall(bInstall, strFontsFolder);

    m_aFonts.clear();
    m_aInstall.clear();
    m_pRects.reset();
    count = std::max(count, 0);
    m_aInstall.assign(static_cast<std::size_t>(count), 0);
    if (count > 0)
        m_pRects = std::make_unique<CRect[]>(static_cast<std::size_t>(count));
    m_nFonts = count;
}

// Installs each marked file when the answer was yes, and gives every file back
// to the font table. Every record is deleted, also one a loader added past the
// slots. An install first clears what copies cut short in an earlier run left.
void CQoltDoc::CommitInstall(BOOL bInstall, const CString& strFontsFolder) {
    if (bInstall)
        platform::RemoveCopyLeftovers(strFontsFolder.c_str());
    for (std::size_t i = 0; i < m_aFonts.size(); ++i) {
        const CString strPath = m_aFonts[i]->m_strPath;
        const CString strFileTitle = m_aFonts[i]->m_strFileTitle;
        if (bInstall && IsMarked(static_cast<int>(i))) {
            if (CopyToFontFolder())
                CopyFileA(strPath.c_str(), (strFontsFolder + strFileTitle).c_str(), TRUE);
            else
                RegisterFontInPlace(NameString(static_cast<int>(i), NAME_FAMILY).c_str(),
                                    strPath.c_str());
        } else {
            PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
        }
        RemoveFontResourceA(strPath.c_str());
        m_aFonts[i].reset();
    }
}

void CQoltDoc::AddFontFile(const char* path) {
    auto pInfo = std::make_unique<CTTFInfo>(path);
    const CString strPath = pInfo->m_strPath;
    const CString strFamily =
        pInfo->m_aNames.size() > NAME_FAMILY ? pInfo->m_aNames[NAME_FAMILY] : CString();
    const std::optional<platform::LineCell> cell = pInfo->m_lineCell;
    m_aFonts.push_back(std::move(pInfo));
    AddFontResourceA(strPath.c_str(), strFamily.c_str());
    // Its sample line's height is then known without opening the file.
    if (cell)
        platform::KeepTableLineCell(strPath, *cell);
}

const CTTFInfo* CQoltDoc::Record(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_aFonts.size())
        return nullptr;
    return m_aFonts[static_cast<std::size_t>(i)].get();
}

CString CQoltDoc::NameString(int i, int nameID) const {
    const CTTFInfo* pInfo = Record(i);
    if (pInfo == nullptr || static_cast<std::size_t>(nameID) >= pInfo->m_aNames.size())
        return CString();
    return pInfo->m_aNames[static_cast<std::size_t>(nameID)];
}

CString CQoltDoc::GetFamilyName(int i) const {
    return NameString(i, NAME_FAMILY);
}

CString CQoltDoc::GetFileTitle(int i) const {
    const CTTFInfo* pInfo = Record(i);
    return pInfo != nullptr ? pInfo->m_strFileTitle : CString();
}

CString CQoltDoc::GetCopyright(int i) const {
    return NameString(i, NAME_COPYRIGHT);
}

CString CQoltDoc::GetVersionString(int i) const {
    return NameString(i, NAME_VERSION);
}

CString CQoltDoc::GetTrademark(int i) const {
    return NameString(i, NAME_TRADEMARK);
}

BOOL CQoltDoc::IsValidFont(int i) const {
    const CTTFInfo* pInfo = Record(i);
    return pInfo != nullptr && pInfo->m_bValid ? TRUE : FALSE;
}

BOOL CQoltDoc::IsMarked(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_aInstall.size())
        return FALSE;
    return m_aInstall[static_cast<std::size_t>(i)] != 0 ? TRUE : FALSE;
}

void CQoltDoc::SetCurrent(int i) {
    m_nCurrent = i;
}

int CQoltDoc::GetRecordCount() const {
    return std::min(static_cast<int>(m_aFonts.size()), m_nFonts);
}

BOOL CQoltDoc::AnyMarked() const {
    return std::any_of(m_aInstall.begin(), m_aInstall.end(), [](BYTE mark) { return mark != 0; })
               ? TRUE
               : FALSE;
}

BOOL CQoltDoc::ConfirmInstall() {
    if (!AnyMarked())
        return FALSE;
    return AfxMessageBox("Are you sure to install the TTF checked files?", MB_YESNO) == IDYES
               ? TRUE
               : FALSE;
}

void CQoltDoc::RegisterFontInPlace(const char* valueName, const char* path) {
    // A record whose naming table was not read has no family name to register under.
    if (valueName == nullptr || valueName[0] == '\0')
        return;
    std::unique_ptr<FontsKey> key = FontsKey::Open();
    if (!key)
        return;
    key->SetValue(valueName, path);
}

void CQoltDoc::OnInstall() {
    if (m_nCurrent < 0 || m_nCurrent >= m_nFonts)
        return;
    BYTE& mark = m_aInstall[static_cast<std::size_t>(m_nCurrent)];
    mark = mark != 0 ? 0 : 1;
    SetModifiedFlag(mark != 0 ? TRUE : AnyMarked());

    POSITION pos = GetFirstViewPosition();
    if (CView* pView = GetNextView(pos))
        pView->InvalidateRect(nullptr, TRUE);
}

namespace {

// The Preference dialog's boxes: member, the settings word and its bit.
struct PreferenceBox {
    BOOL CPreferenceDlg::*pMember;
    UINT CQoltApp::*pWord;
    UINT nBit;
};
const PreferenceBox g_preferenceBoxes[] = {
    {&CPreferenceDlg::m_bShowCopyright, &CQoltApp::m_nPreferences, PREF_COPYRIGHT},
    {&CPreferenceDlg::m_bLeftButton, &CQoltApp::m_nMiscellaneous, MISC_LEFT_BUTTON},
    {&CPreferenceDlg::m_bShowExample, &CQoltApp::m_nPreferences, PREF_EXAMPLE},
    {&CPreferenceDlg::m_bShowFamilyName, &CQoltApp::m_nPreferences, PREF_FAMILY_NAME},
    {&CPreferenceDlg::m_bShowTrademark, &CQoltApp::m_nPreferences, PREF_TRADEMARK},
    {&CPreferenceDlg::m_bV010Compatible, &CQoltApp::m_nMiscellaneous, MISC_V010_COMPATIBLE},
    {&CPreferenceDlg::m_bShowVersion, &CQoltApp::m_nPreferences, PREF_VERSION},
    {&CPreferenceDlg::m_bCopyToFontFolder, &CQoltApp::m_nMiscellaneous, MISC_COPY_TO_FONT_FOLDER},
};

} // namespace

// The eight boxes from both words; on OK both words are rebuilt from the
// boxes alone, so any other bit in them is cleared, and every view refreshes.
void CQoltDoc::OnPreference() {
    auto* pApp = static_cast<CQoltApp*>(AfxGetApp());
    CPreferenceDlg dlg;
    for (const PreferenceBox& box : g_preferenceBoxes)
        dlg.*box.pMember = (pApp->*box.pWord & box.nBit) != 0 ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    pApp->m_nPreferences = 0;
    pApp->m_nMiscellaneous = 0;
    for (const PreferenceBox& box : g_preferenceBoxes) {
        if (dlg.*box.pMember != 0)
            pApp->*box.pWord |= box.nBit;
    }
    UpdateAllViews(nullptr, 0, nullptr);
}

// The eight standard name strings of the current item; the dialog changes
// nothing. A current item outside the set has no record to show: nothing opens.
void CQoltDoc::OnProperty() {
    const CTTFInfo* pInfo = Record(m_nCurrent);
    if (pInfo == nullptr)
        return;
    CPropertyDlg dlg;
    CString* const members[] = {
        &dlg.m_strCopyright, &dlg.m_strFamilyName, &dlg.m_strSubfamilyName,  &dlg.m_strUniqueID,
        &dlg.m_strFullName,  &dlg.m_strVersion,    &dlg.m_strPostScriptName, &dlg.m_strTrademark,
    };
    const std::size_t n = std::min(pInfo->m_aNames.size(), std::size(members));
    for (std::size_t i = 0; i < n; ++i)
        *members[i] = pInfo->m_aNames[i];
    dlg.DoModal();
}

BOOL CQoltDoc::SaveModified() {
    ResetFonts(0);
    SetModifiedFlag(FALSE);
    // When the window stays open after all (the session did not end), its
    // views must stop showing records that are gone.
    UpdateAllViews(nullptr, HINT_SET_EMPTIED);
    return CDocument::SaveModified();
}
