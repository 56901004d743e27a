// The program's icons: the application's as image files compiled into the
// program (one Qt resource file per size, so each size is drawn for its size),
// the style bar's small letters as XPM images kept in the source.
#pragma once

#include "framework/AfxTypes.h"

#include <span>

// The resource paths (":/icons/...") of icon nID's images, one per size;
// empty when the icon has no image files.
std::span<const char* const> FindIconImages(UINT nID);
// The XPM rows of icon nID; null when it has none.
const char* const* FindIconResource(UINT nID);
