// The application object's start-up, message loop and the program's entry.
#include "AfxEndSignals.h"
#include "AfxWinMain.h"
#include "CCommandLineInfo.h"
#include "CDocTemplate.h"
#include "CFrameWnd.h"
#include "CWinApp.h"
#include "CWnd.h"

#include <QApplication>
#include <QEvent>

namespace {

int g_argc = 0;
char** g_argv = nullptr;

} // namespace

int AfxGetArgc() {
    return g_argc;
}
char** AfxGetArgv() {
    return g_argv;
}

void AfxSetCommandLine(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate != nullptr)
        m_templateList.emplace_back(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (int i = 1; i < g_argc; ++i) {
        const char* pszParam = g_argv[i];
        const BOOL bFlag = pszParam[0] == '-' ? TRUE : FALSE;
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i + 1 == g_argc);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW))
            OnFileNew();
        return m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr ? TRUE : FALSE;
    default:
        return TRUE;
    }
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    if (m_templateList.empty())
        return nullptr;
    return m_templateList.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (const std::shared_ptr<CDocTemplate>& pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

int CWinApp::Run() {
    // A signal that came during the start-up ends the run before the loop.
    if (m_pMainWnd != nullptr && !AfxEndSignalArrived())
        QApplication::exec();
    // The loop returned for a signal: the session ends with the window still there.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
        pFrame != nullptr && AfxEndSignalArrived())
        pFrame->OnEndSessionWithoutInteraction();
    // Windows destroyed in the last round of the loop are deleted now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ExitInstance();
}

int AfxWinMain(int argc, char** argv) {
    AfxSetCommandLine(argc, argv);
    // Qt keeps a reference to its argument count for the life of the application.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    static char szName[] = "qolt";
    if (qtArgv[0] == nullptr)
        qtArgv[0] = szName;
    QApplication application(qtArgc, qtArgv);
    // The loop ends when the main window is destroyed, not when it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    AfxCatchEndSignals();

    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return 1;
    int nResult = 0;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        nResult = pApp->ExitInstance();
        // A start-up that failed never ends the program with success.
        if (nResult == 0)
            nResult = 1;
    } else {
        nResult = pApp->Run();
    }
    // Whatever is left goes while the toolkit is still there.
    pApp->CloseAllDocuments(TRUE);
    pApp->m_templateList.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}
