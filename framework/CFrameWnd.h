// The top-level frame: its menu bar from a menu resource, its caption from the
// document template's string, the view in its client area, and the close
// protocol (document asked first, frame destroyed, loop ended).
#pragma once

#include "AfxTypes.h"
#include "CControlBar.h"
#include "CMenu.h"
#include "CRuntimeClass.h"
#include "CWnd.h"

#include <vector>

class CControlBar;
class CDocument;
class CView;

// The frame adds the document's name to its caption.
inline constexpr DWORD FWS_ADDTOTITLE = 0x8000;

// The View menu's command that shows and hides the bar AFX_IDW_TOOLBAR
// (the application's own standard commands are in CWinApp.h).
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800; // 59392
// The child window id of the bar that ID_VIEW_TOOLBAR shows and hides.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

// Whether the windowing system tells a program where its frames are and lets
// it place them. Wayland does neither: a position read there is no place.
BOOL AfxFramePositionKnown();

// The session manager as the frame sees it when the session may end: Qt's
// QSessionManager in the program, a fake in tests.
class CSessionManager {
public:
    virtual ~CSessionManager() = default;
    // Whether the program may show windows now; a yes is held until Release.
    virtual bool AllowsInteraction() = 0;
    virtual void Release() = 0;
    // The session must not end.
    virtual void Cancel() = 0;
};

// What the template hands the frame so that it can make its view.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame: PreCreateWindow, the window with menu, icon and
    // caption of resource nIDResource, then OnCreate (which makes the view).
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void PostNcDestroy() override;

    // Gives the views their initial update, then shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView) { m_pViewActive = pView; }
    CDocument* GetActiveDocument() const;

    // Route of a command: the active view (then its document), the frame, the application.
    // Notifications that the frame's control bars pass on take the same route.
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override;
    // The part of that route after the view: the frame's own map, then the application.
    BOOL OnCmdMsgFrameAndApp(UINT nID, int nCode = CN_COMMAND);
    // The frame's own message map; a derived frame looks in its map, then its base's.
    virtual BOOL OnFrameCmdMsg(UINT nID, int nCode = CN_COMMAND);
    // Close protocol: the document may save, then the frame goes and with it the loop.
    void OnClose() override;
    // The session asks whether it may end: the document may save; the frame stays.
    virtual BOOL OnQueryEndSession();
    // The session manager's request to commit data: OnQueryEndSession with
    // windows shown only by the manager's leave.
    void OnCommitDataRequest(CSessionManager& manager);
    // The session ends and allows no interaction (a signal from outside):
    // OnQueryEndSession with every question answered unseen, then the
    // documents and this frame go, whatever the answer.
    void OnEndSessionWithoutInteraction();

    // Control bars that the View menu can show and hide by id.
    void AddControlBar(UINT nID, CWnd* pBar);
    void RemoveControlBar(const CWnd* pBar);
    // The edges (CBRS_ALIGN_ bits) along which bars may dock in this frame.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    // Docks pBar along the top edge, below the bars docked there before, and
    // shows it; the view keeps the rest of the client area. The top edge is
    // the only one the frame lays bars along: a bar that, or this frame, does
    // not allow it stays undocked and hidden. nDockBarID 0 and no rectangle
    // are the only choice offered.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const CRect* lpRect = nullptr);
    CWnd* GetControlBar(UINT nID) const;
    void ShowControlBar(CWnd* pBar, BOOL bShow, BOOL bDelay);
    // ID_VIEW_TOOLBAR and friends: toggles the bar with the command's id.
    BOOL OnBarCheck(UINT nID);

    // The caption: the template's title, with the document's name in front
    // while FWS_ADDTOTITLE is set.
    void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetDocTitle(const CString& strDocTitle) { m_strDocTitle = strDocTitle; }
    DWORD GetFrameStyle() const { return m_dwFrameStyle; }

protected:
    // The frame goes, after every document when it is the main window.
    void CloseFrame(BOOL bEndSession);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext);

    CString m_strTitle;
    CString m_strDocTitle = "Untitled";
    DWORD m_dwFrameStyle = 0;
    CMenu m_menu;
    CView* m_pViewActive = nullptr;
    struct ControlBar {
        UINT nID;
        CWnd* pBar;
    };
    std::vector<ControlBar> m_controlBars;
    DWORD m_dwDockStyle = 0;
};
