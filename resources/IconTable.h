// The program's icons as image files compiled into the program (one Qt
// resource file per size), so each size is drawn for its size, not scaled.
#pragma once

#include "framework/AfxTypes.h"

#include <span>

// The resource paths (":/icons/...") of icon nID's images, one per size;
// empty when the program has no such icon.
std::span<const char* const> FindIconImages(UINT nID);
