// A bar of controls docked along an edge of its frame. It passes its
// controls' notifications on to the frame that owns it, so the frame's
// message map handles them; a menu command shows and hides it by its child
// window id.
#pragma once

#include "AfxTypes.h"
#include "CWnd.h"

// Control bar styles: the edges a bar lies or may dock along, and its borders.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;

class CControlBar : public CWnd {
public:
    // The edges the bar may dock along (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

    // A control's notification goes on to the owning frame's command route.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The frame forgets a bar that goes.
    void OnDestroy() override;

protected:
    DWORD m_dwDockStyle = 0;
};
