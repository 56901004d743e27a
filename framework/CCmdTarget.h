// Command routing by command number and notification code, the two halves of
// a WM_COMMAND: a menu command or a button's click has code CN_COMMAND (0); a
// control's other notifications (EN_KILLFOCUS, CBN_CLOSEUP, ...) carry the
// control's id and their own code. Each class that handles commands keeps a
// static message map (a table of command number, member function and code)
// and overrides OnCmdMsg: its own table first, then where the command goes next.
#pragma once

#include "AfxTypes.h"

#include <cstddef>

// The code of a menu command, an accelerator and a button's click.
inline constexpr int CN_COMMAND = 0;

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler for notification nCode of command or control nID;
    // FALSE when no target on the route has one.
    virtual BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) {
        return (void)nID, (void)nCode, FALSE;
    }
};

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a few static entries
template <class T> struct CommandEntry {
    UINT nID;
    void (T::*pfn)();
    int nCode = CN_COMMAND; // the notification the entry answers
};

// Looks (nID, nCode) up in a class's message map and runs the handler it names.
template <class T, std::size_t N>
BOOL DispatchCommand(T* target, const CommandEntry<T> (&map)[N], UINT nID, int nCode = CN_COMMAND) {
    for (const CommandEntry<T>& entry : map) {
        if (entry.nID == nID && entry.nCode == nCode) {
            (target->*entry.pfn)();
            return TRUE;
        }
    }
    return FALSE;
}
