// Command routing by command number. Each class that handles commands keeps a
// static message map (a table of command number and member function) and
// overrides OnCmdMsg: its own table first, then where the command goes next.
#pragma once

#include "AfxTypes.h"

#include <cstddef>

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler for command nID; FALSE when no target on the route has one.
    virtual BOOL OnCmdMsg(UINT nID) { return (void)nID, FALSE; }
};

template <class T> struct CommandEntry {
    UINT nID;
    void (T::*pfn)();
};

// Looks nID up in a class's message map and runs the handler it names.
template <class T, std::size_t N>
BOOL DispatchCommand(T* target, const CommandEntry<T> (&map)[N], UINT nID) {
    for (const CommandEntry<T>& entry : map) {
        if (entry.nID == nID) {
            (target->*entry.pfn)();
            return TRUE;
        }
    }
    return FALSE;
}
