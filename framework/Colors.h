// Colours as the system spells them: 0x00bbggrr.
#pragma once

#include "AfxTypes.h"

using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>(c >> 16);
}

inline constexpr int COLOR_HIGHLIGHT = 13;

// The colour of a user-interface element, from the application's palette.
COLORREF GetSysColor(int nIndex);
