// The text cell of a TrueType font as Windows' text metrics give it: ascent
// and descent in font units, from OS/2 usWinAscent and usWinDescent, or from
// 'hhea' in a file without an OS/2 table. Line heights follow it at every
// size. The file's own tables are read here, by the load (from the bytes it
// holds for the naming table) and by an opened face alike, so a line height
// known at load is the one a face measures.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The bytes of one font file, as the cell is read from them.
class CellFileBytes {
public:
    virtual ~CellFileBytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to `count` bytes at `offset` into `out`, fewer where the file
    // ends; returns how many it copied.
    virtual std::size_t Read(std::uint64_t offset, void* out, std::size_t count) = 0;
    // Says the range (at most 1 MiB) the next reads lie in, the directory's
    // or the tables', so that a reader keeping windows of the file fills it
    // in one read.
    virtual void ReadAhead(std::uint64_t offset, std::size_t count);
};

// The cell of a plain TrueType file (one face, outlines in 'glyf', the em in
// 'head', the cell in OS/2 or else 'hhea') as a FreeType face opened on it
// has it. Nullopt where FreeType might judge the file otherwise (a table cut
// short or beyond the end, an em outside 16..16384, an OS/2 table FreeType
// may refuse): the line is then measured on the face. At most the directory
// and about 130 bytes of tables are read.
std::optional<LineCell> ReadLineCell(CellFileBytes& bytes);

struct CellPixels {
    int ascent = 0;
    int descent = 0;
};

// The cell at an em of `ppem` pixels: each side scaled and rounded half away
// from zero, never below 0.
CellPixels ScaleLineCell(const LineCell& cell, int ppem);

} // namespace platform
