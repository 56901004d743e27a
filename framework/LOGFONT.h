// The description of a font that the system fills in before creating it.
#pragma once

#include "AfxTypes.h"

#include <string_view>

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE DEFAULT_CHARSET = 1;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {}; // UTF-8 bytes with a terminating zero
};

// Copies a face name into a face-name field: whole when it fits, else cut to
// 31 bytes, before a UTF-8 character that would be split. Bytes that are not
// UTF-8 are cut where they stand. The field always ends with its terminator.
void CopyFaceName(char (&field)[LF_FACESIZE], std::string_view name);
