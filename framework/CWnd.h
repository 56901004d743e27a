// A window of the system, standing on a Qt widget (m_pWidget). Window
// messages reach the virtual On... handlers; each handler passes its message on
// to Default() when it is done.
#pragma once

#include "AfxDragDrop.h"
#include "AfxStyles.h"
#include "AfxTypes.h"
#include "CCmdTarget.h"
#include "CPoint.h"
#include "CRect.h"
#include "CString.h"

#include <functional>
#include <memory>

class CFrameWnd;
class CWnd;
class QPainter;
class QWidget;

// Window messages that the system sends to its own windows.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_CLOSE = 0x0010;

// Notification codes of WM_COMMAND (its HIWORD), from a control to its dialog.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_KILLFOCUS = 0x0200; // an edit lost the keyboard focus
inline constexpr WORD CBN_KILLFOCUS = 4;     // a combo box lost the keyboard focus
inline constexpr WORD CBN_CLOSEUP = 8;       // a combo box's list closed

// Messages to controls, through CWnd::SendMessage on the control's window.
// Texts are UTF-8.
inline constexpr UINT BM_GETCHECK = 0x00F0;  // the check state
inline constexpr UINT BM_SETCHECK = 0x00F1;  // wParam: the check state
inline constexpr UINT BM_SETIMAGE = 0x00F7;  // wParam IMAGE_ICON, lParam an HICON
inline constexpr UINT CB_ADDSTRING = 0x0143; // lParam: a const char*; the new item's index
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147; // the selected item's index, or CB_ERR
inline constexpr UINT CB_GETLBTEXT = 0x0148; // wParam the index, lParam a CString* to fill
inline constexpr LRESULT CB_ERR = -1;
inline constexpr WPARAM IMAGE_ICON = 1;

// States of a check box.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;

// Scroll codes of WM_VSCROLL / WM_HSCROLL.
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;

// Mouse-message key-state flags.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

constexpr WORD LOWORD(WPARAM w) {
    return static_cast<WORD>(w & 0xFFFF);
}
constexpr WORD HIWORD(WPARAM w) {
    return static_cast<WORD>((w >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}

// Virtual-key codes.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;

// What a window is created from; PreCreateWindow may change any of it. x, y,
// cx and cy are the outer rectangle in screen pixels for a top-level window.
struct CREATESTRUCT {
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    CString lpszName;
    CWnd* hwndParent = nullptr;
    void* lpCreateParams = nullptr; // a frame's CCreateContext
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // Marks the whole client area (pRect null) or a part of it for repainting.
    void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE);
    void GetClientRect(CRect* pRect) const;
    void GetWindowRect(CRect* pRect) const;
    void ClientToScreen(CPoint* pPoint) const;
    void Invalidate(BOOL bErase = TRUE) { InvalidateRect(nullptr, bErase); }
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // The window's text: a control's own text, a top-level window's caption.
    // Texts are UTF-8.
    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    void SetFocus();

    // Controls of a window built from a dialog template, by id.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int nID, const CString& text);
    int GetDlgItemText(int nID, CString& rString) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    // Makes this object the window object of control nID of pParent.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The top-level window that a dialog of pParent belongs to: pParent's own
    // top-level window, or for null the main window, or the modal window
    // running over it. Null when there is none.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);
    CWnd* GetParent() const { return m_pParentWnd; }
    // Lets files from a file manager be dropped on this window (OnDropFiles);
    // no other window takes a drop.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // Raises the window's top-level window and makes it the active one.
    BOOL SetForegroundWindow();
    // The frame window this window lies in (null for a top-level frame itself).
    CFrameWnd* GetParentFrame() const;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // After the window exists; -1 refuses the creation.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Destroys the widget (and the windows inside it); OnDestroy and
    // PostNcDestroy follow for each of them.
    virtual BOOL DestroyWindow();
    // The window is going: links to other windows are cut here.
    virtual void OnDestroy() {}
    // Called once the window is gone and none of its handlers runs any more;
    // windows the framework owns delete themselves here.
    virtual void PostNcDestroy() {}
    // Delivers a message to this window's handlers before returning.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The default handling of the message being handled now.
    void Default();

    // A WM_COMMAND: routes command or control LOWORD(wParam) with notification
    // code HIWORD(wParam) through OnCmdMsg; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The window is asked to close; the default destroys it.
    virtual void OnClose();
    // The window's client area needs painting; the painter is valid only during the call.
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);

    // From the message loop, OnTimer(nIDEvent) every nElapse milliseconds
    // (0: whenever the loop has nothing else to do) until KillTimer; setting
    // a running timer again restarts it. Returns nIDEvent.
    UINT SetTimer(UINT nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT nIDEvent);
    virtual void OnTimer(UINT nIDEvent);

    // Window-message handlers; the base versions do the default handling.
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    // Local files were dropped on the window; the handle is valid during the
    // call only, and the base does the default handling.
    virtual void OnDropFiles(HDROP hDropInfo);

    // The Qt widget that stands for this window; null before it is created.
    QWidget* m_pWidget = nullptr;

    // Framework internals: the widget's event glue.
    // The widget whose rectangle is the client area (a scroll view's viewport).
    QWidget* ClientWidget() const;
    // Runs fn as the handling of one message; Default() inside it runs
    // *pfnDefault, if any. A window destroyed meanwhile (in a nested loop: a
    // context menu, a message box) keeps its object until fn has returned.
    void RunHandler(const std::function<void()>& fn, const std::function<void()>* pfnDefault);
    // The widget has been destroyed: OnDestroy, forget it, then PostNcDestroy
    // (at once, or when the last running handler of this window returns).
    void OnWidgetDestroyed();
    // Takes a template control as this window (see SubclassDlgItem).
    void AttachDlgControl(QWidget* pControl, CWnd* pParent) {
        m_pWidget = pControl;
        m_pParentWnd = pParent;
    }
    // The painter of the paint in progress (during OnPaint only).
    QPainter* m_pPaintPainter = nullptr;

protected:
    // Takes pWidget as this window (pClient as its client area, null for the
    // whole widget) and runs OnCreate; a refused creation takes the widget away again.
    BOOL CreateWidget(QWidget* pWidget, QWidget* pClient, CREATESTRUCT& cs);

    CWnd* m_pParentWnd = nullptr;
    QWidget* m_pClientWidget = nullptr;

private:
    struct Timers;
    std::shared_ptr<Timers> m_pTimers; // made at the first SetTimer
    const std::function<void()>* m_pfnDefault = nullptr;
    int m_nHandlersRunning = 0;
    bool m_bNcDestroyPending = false;
    // Cleared when the object goes, so a handler that deleted its window is noticed.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
