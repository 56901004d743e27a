// The application object: start and end of the run, the per-user profile,
// the wait cursor and the last stop of command routing.
#pragma once

#include "AfxTypes.h"
#include "CCmdTarget.h"
#include "CString.h"

#include <memory>
#include <vector>

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CWnd;
class QSettings;

// Standard command numbers the application object handles.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;

// The string that names the application (and its profile).
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;

class CWinApp : public CCmdTarget {
public:
    // With no name the application is named by string AFX_IDS_APP_TITLE.
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    // Start-up: TRUE runs the message loop, FALSE ends the program.
    virtual BOOL InitInstance();
    // The last work of the run; the result is the program's exit code.
    virtual int ExitInstance();

    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override;

    // Icon resource nIDResource; null when the program has no such icon.
    HICON LoadIcon(UINT nIDResource) const;

    // Kept for the start-up sequence; the toolkit draws its own controls and
    // there is no list of recently used files.
    BOOL Enable3dControls() { return TRUE; }
    void LoadStdProfileSettings(UINT nMaxMRU = 4) { (void)nMaxMRU; }

    // From here on the profile is "<XDG_CONFIG_HOME>/<registry key>/<app name>.conf".
    // Before it is called there is no profile: reads give the default, writes fail.
    void SetRegistryKey(const char* pszRegistryKey);
    CString GetProfileString(const char* pszSection, const char* pszEntry,
                             const char* pszDefault = nullptr);
    // A value that is missing or does not read as a 32-bit integer gives nDefault.
    // Unsigned values up to 0xFFFFFFFF keep their bits.
    UINT GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault);
    BOOL WriteProfileString(const char* pszSection, const char* pszEntry, const char* pszValue);
    // The same for a text that may hold NUL characters: it is written whole,
    // as GetProfileString reads it.
    BOOL WriteProfileString(const char* pszSection, const char* pszEntry, const CString& strValue);
    BOOL WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue);
    // Writes between these two stay in memory and reach the file in one
    // replace at the end, whose result EndProfileWrites gives; each write in
    // between reports only whether there is a profile.
    void BeginProfileWrites();
    BOOL EndProfileWrites();

    // Nested: each begin is matched by one end.
    void BeginWaitCursor();
    void EndWaitCursor();

    // Default handlers of the standard file commands.
    void OnFileNew();
    void OnFileOpen();
    // ID_APP_EXIT: asks the main window to close.
    void OnAppExit();

    // Start-up and the message loop.
    // The application keeps the template from here on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Every argument after the program's name, each given to ParseParam;
    // an argument that begins with '-' is a switch.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Makes the document, frame and view (opening the named file, if any) and
    // shows the frame; FALSE when that could not be done.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Opens a file (or a new document for null) through the first template.
    CDocument* OpenDocumentFile(const char* lpszFileName);
    // Destroys every document and its frames.
    void CloseAllDocuments(BOOL bEndSession);
    // Runs the message loop until the main window goes, then ExitInstance.
    virtual int Run();
    std::vector<std::shared_ptr<CDocTemplate>> m_templateList;

    CString m_strAppName;
    CString m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;

private:
    // The profile, opened on its first use after SetRegistryKey; null while
    // there is no key or it has not been used yet.
    QSettings* Profile();
    // Writes the profile back now unless writes are being held.
    BOOL CommitProfile();

    std::unique_ptr<QSettings> m_pProfile;
    bool m_bHoldProfileWrites = false;
    int m_nWaitCursorCount = 0;
};

// The one application object of the program; null when there is none.
CWinApp* AfxGetApp();

// Holds the application's wait cursor for the life of the object, so it ends
// on every way out of an operation.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CWinApp* m_pApp;
};
