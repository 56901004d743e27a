// Hostile font files made from a sound one: each damages one structure that
// FreeType or the reader relies on (units per em, line metrics, advances,
// glyph counts, glyph locations, character maps, composite glyphs, hinting
// bytecode), or leaves out a table one of them cannot do without.
#pragma once

#include "SfntWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace hostile {

struct HostileFont {
    std::string name; // what it damages; also its file name, with ".ttf"
    sfnt::Bytes bytes;
    bool readerValid = true;           // whether our reader reads its naming table
    std::optional<bool> freeTypeOpens; // set where the case is about FreeType's verdict
};

// The cases made from `base`, a whole TrueType font with 'head', 'hhea',
// 'OS/2', 'hmtx', 'maxp', 'loca', 'glyf', 'cmap', 'post' and 'name' tables
// (a real font, or one of glyphfont's); a table the base lacks is added where
// a case needs it.
std::vector<HostileFont> MakeHostileFonts(const sfnt::Bytes& base);

} // namespace hostile
