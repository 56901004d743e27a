// The text cell of a TrueType font as Windows' text metrics give it: ascent
// and descent in font units, from OS/2 usWinAscent and usWinDescent, or from
// 'hhea' in a file without an OS/2 table. Line heights follow it at every
// size. FreeType's faces and our own naming-table reader both work it out
// here, so a line height known from the reader's three numbers is the one a
// face measures.
#pragma once

#include <optional>

namespace platform {

struct LineCell {
    int unitsPerEm = 0;
    int ascent = 0;  // font units above the baseline
    int descent = 0; // font units below it
};

// The raw fields the cell is chosen from; a table the file lacks is null.
struct CellSources {
    int unitsPerEm = 0;
    const unsigned short* winAscentDescent = nullptr; // OS/2 usWinAscent, usWinDescent
    const short* hheaAscenderDescender = nullptr;     // 'hhea' ascender, descender
};

// The cell of an outline sfnt font; nullopt when neither table is there or
// the em is not positive (the line then comes from elsewhere).
std::optional<LineCell> ChooseLineCell(const CellSources& sources);

struct CellPixels {
    int ascent = 0;
    int descent = 0;
};

// The cell at an em of `ppem` pixels: each side scaled and rounded half away
// from zero, never below 0.
CellPixels ScaleLineCell(const LineCell& cell, int ppem);

} // namespace platform
