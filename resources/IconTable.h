// The program's icons as XPM images (small enough to keep in the source).
#pragma once

#include "framework/AfxTypes.h"

// The XPM rows of icon nID; null when the program has none.
const char* const* FindIconResource(UINT nID);
