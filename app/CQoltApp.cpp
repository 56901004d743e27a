#include "CQoltApp.h"

#include "CMainFrame.h"
#include "dialogs/CAboutDlg.h"
#include "document/CQoltDoc.h"
#include "framework/AfxStrings.h"
#include "framework/AfxWinMain.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CSingleDocTemplate.h"
#include "resources/ResourceIds.h"
#include "view/CQoltView.h"

namespace {

const char szSettings[] = "Settings";
const char szWindow[] = "Window";

} // namespace

// No name: the framework names the application from its string table.
CQoltApp::CQoltApp() = default;

BOOL CQoltApp::OnCmdMsg(UINT nID, int nCode) {
    static const CommandEntry<CQoltApp> messageMap[] = {
        {ID_APP_ABOUT, &CQoltApp::OnAppAbout},
    };
    return DispatchCommand(this, messageMap, nID, nCode) || CWinApp::OnCmdMsg(nID, nCode);
}

BOOL CQoltApp::InitInstance() {
    LoadSettings();

    // The document, its frame and its view, made by the framework from their classes.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQoltDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQoltView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Creates and shows the window; with a file named, that file must be readable.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    // Every argument is a font file, switches included, in the order given.
    const int n = AfxGetArgc() - 1;
    CSingleDocTemplate* pTemplate = static_cast<CSingleDocTemplate*>(m_templateList.front().get());
    POSITION pos = pTemplate->GetFirstDocPosition();
    auto* pDoc = static_cast<CQoltDoc*>(pTemplate->GetNextDoc(pos));
    pos = pDoc->GetFirstViewPosition();
    auto* pView = static_cast<CQoltView*>(pDoc->GetNextView(pos));

    pDoc->ResetFonts(n);
    for (int i = 1; i <= n; ++i) {
        pDoc->AddFontFile(AfxGetArgv()[i]);
        pView->m_nItems++;
        // Measured on other threads while the next files are read.
        pView->MeasureAhead(i - 1);
    }
    // Nothing has been painted yet: the first paint, after this returns, lays
    // out every file added above.
    return TRUE;
}

int CQoltApp::ExitInstance() {
    SaveSettings();
    return CWinApp::ExitInstance();
}

void CQoltApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

void CQoltApp::LoadSettings() {
    Enable3dControls();
    LoadStdProfileSettings(0);
    SetRegistryKey("Marlith products");

    // The sample text starts as the maker's copyright line, the same line the
    // program shows as its idle prompt.
    const CString strDefaultText = AfxLoadString(AFX_IDS_IDLEMESSAGE);
    m_strText = GetProfileString(szSettings, "Text", strDefaultText.c_str());
    // Any size, however large: the font is bounded where it is made.
    m_nFontSize = static_cast<int>(GetProfileInt(szSettings, "FontSize", 160));
    m_nPreferences =
        GetProfileInt(szSettings, "Preferences", PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_EXAMPLE);
    m_nDecoration = GetProfileInt(szSettings, "Decoration", 0);
    m_nMiscellaneous = GetProfileInt(szSettings, "Miscellaneous", MISC_COPY_TO_FONT_FOLDER);
    m_nPosX = static_cast<int>(GetProfileInt(szWindow, "PosX", 100));
    m_nPosY = static_cast<int>(GetProfileInt(szWindow, "PosY", 100));
    m_nSizeX = static_cast<int>(GetProfileInt(szWindow, "SizeX", 480));
    m_nSizeY = static_cast<int>(GetProfileInt(szWindow, "SizeY", 360));
}

// The nine values go to the profile file together, in one write.
void CQoltApp::SaveSettings() {
    BeginProfileWrites();
    // Whole: a text read with a NUL in it goes back as it was read.
    WriteProfileString(szSettings, "Text", m_strText);
    WriteProfileInt(szSettings, "FontSize", m_nFontSize);
    WriteProfileInt(szSettings, "Preferences", static_cast<int>(m_nPreferences));
    WriteProfileInt(szSettings, "Decoration", static_cast<int>(m_nDecoration));
    WriteProfileInt(szSettings, "Miscellaneous", static_cast<int>(m_nMiscellaneous));
    WriteProfileInt(szWindow, "PosX", m_nPosX);
    WriteProfileInt(szWindow, "PosY", m_nPosY);
    WriteProfileInt(szWindow, "SizeX", m_nSizeX);
    WriteProfileInt(szWindow, "SizeY", m_nSizeY);
    EndProfileWrites();
}
