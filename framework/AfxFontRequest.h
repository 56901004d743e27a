// How the library turns a LOGFONT into the platform's font request: shared by
// the fonts it makes (CFont) and the measures it makes ahead of them
// (AfxMeasureAhead), so that both ask for the same font. The library's own.
#pragma once

#include "AfxTypes.h"
#include "LOGFONT.h"

#include "platform/FontFace.h"

// Logical pixels per inch of the screen; 96 where there is none.
int AfxScreenDpiY();
// Tenths of a point to the em height in pixels on a device of dpiY dots per
// inch, bounded by the largest em the font table makes.
int AfxPixelsFromTenths(LONG tenths, int dpiY);
// The font a LOGFONT asks for on a device of dpiY dots per inch, for the
// file named (null: interface text).
platform::FontRequest AfxFontRequest(const LOGFONT& logFont, int dpiY, const char* pszFontFile);
