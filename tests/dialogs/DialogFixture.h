// The dialogs' font world: fontconfig knows one fallback font, and the
// dialog face "ＭＳ Ｐゴシック" is a fixture font in the font table whose
// letters advance kDialogAdvance at 9 points (12 px) with a character height
// of kDialogHeight, so dialog base units are (kDialogAdvance, kDialogHeight).
#pragma once

#include "app/CQoltApp.h"

inline constexpr int kDialogAdvance = 6;
inline constexpr int kDialogHeight = 16;

// The one application object of the test program.
CQoltApp& App();
