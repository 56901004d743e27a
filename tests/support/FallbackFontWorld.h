// Hermetic font worlds: fontconfig is pointed at a folder of the run's own
// that holds only the fonts given. Call before anything asks fontconfig.
#pragma once

#include "SfntWriter.h"

#include <string>
#include <utility>
#include <vector>

// A font of the world: its file name and bytes.
using WorldFont = std::pair<std::string, sfnt::Bytes>;

// fontconfig knows these fonts and no other.
void UseFontWorld(const std::vector<WorldFont>& fonts);
// "Fallback Glyphs" (1000 units em, every printable ASCII character 600
// units wide), which every face that no font of the world has falls to,
// beside `more`.
void UseFallbackFontWorld(const std::vector<WorldFont>& more = {});

// The family that fontconfig is asked for in place of the program's
// interface face ("ＭＳ Ｐゴシック"): a font of this family in the world
// draws the information lines and the dialogs.
inline constexpr const char* kInterfaceStandIn = "IPAPGothic";
