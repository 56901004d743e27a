// A window of the system, standing on a Qt widget (m_pWidget). Window
// messages reach the virtual On... handlers; each handler passes its message on
// to Default() when it is done.
#pragma once

#include "AfxTypes.h"
#include "CCmdTarget.h"
#include "CPoint.h"
#include "CRect.h"

class QWidget;

// Window messages that the system sends to its own windows.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_FONTCHANGE = 0x001D;

// Scroll codes of WM_VSCROLL / WM_HSCROLL.
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;

// Virtual-key codes.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // Marks the whole client area (pRect null) or a part of it for repainting.
    void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE);
    void GetClientRect(CRect* pRect) const;
    void GetWindowRect(CRect* pRect) const;
    void ClientToScreen(CPoint* pPoint) const;
    // Delivers a message to this window's handlers before returning.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The default handling of the message being handled now.
    void Default();

    // Window-message handlers; the base versions do the default handling.
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    // The Qt widget that stands for this window; null before it is created.
    QWidget* m_pWidget = nullptr;
};
