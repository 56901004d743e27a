// A hermetic font world with one font: fontconfig is pointed at a folder
// holding only "Fallback Glyphs" (1000 units em, every printable ASCII
// character 600 units wide), which every face outside the font table falls
// to. Call before anything asks fontconfig.
#pragma once

void UseFallbackFontWorld();
