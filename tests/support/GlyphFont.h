// Tiny valid TrueType fonts with known metrics, so tests can assert exact
// pixel widths, heights and glyph shapes. Every mapped character is a filled
// box (a space is blank) inset a tenth of its advance; glyph 0, the
// missing-glyph shape, is a hollow box with walls and inset of 1/20 em.
#pragma once

#include "SfntWriter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace glyphfont {

struct GlyphFontDesc {
    std::string family = "Qolt Glyphs"; // UTF-8
    std::string subfamily = "Regular";
    std::uint16_t unitsPerEm = 1000;
    std::int16_t ascender = 800; // hhea, OS/2 typo and win metrics
    std::int16_t descender = -200;
    // OS/2 usWinAscent and usWinDescent when they differ from the above.
    std::optional<std::uint16_t> winAscent;
    std::optional<std::uint16_t> winDescent;
    bool os2 = true;                            // false leaves the OS/2 table out
    std::map<char32_t, std::uint16_t> advances; // mapped characters (BMP) -> advance
    std::uint16_t notdefAdvance = 500;
    std::int16_t glyphTop = 700; // the boxes reach from the baseline up to here
    bool bold = false;
    bool italic = false;
    std::int16_t underlinePosition = -100; // top of the line, post table
    std::int16_t underlineThickness = 50;
    std::int16_t strikeoutPosition = 300; // top of the line, OS/2 table
    std::int16_t strikeoutSize = 50;
};

// The same advance for every character of `chars`.
std::map<char32_t, std::uint16_t> SameAdvance(std::u32string_view chars, std::uint16_t advance);
// The same advance for every printable ASCII character, space included.
std::map<char32_t, std::uint16_t> PrintableAscii(std::uint16_t advance);

sfnt::Bytes MakeGlyphFont(const GlyphFontDesc& desc);

// Faces whose text cell is known: the OS/2 win cell 1150 / 250 ('hhea'
// 800 / -200), and, with no OS/2 table, 'hhea' 900 / -300; both of 1000 units.
sfnt::Bytes WinCellFont();
sfnt::Bytes HheaCellFont();

// A naming table of the usual records (IDs 0 to 6) for a family and style.
sfnt::Bytes NameTableFor(const std::string& family, const std::string& subfamily = "Regular");

// Any sfnt font (a real one too) with its naming table replaced by one that
// gives it `family`.
sfnt::Bytes WithFamilyName(const sfnt::Bytes& font, const std::string& family);

} // namespace glyphfont
