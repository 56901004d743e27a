// Font files that are hostile to drawing rather than to reading: colour
// glyphs whose images claim or decode to far more than a line needs, layout
// tables that make shaping slow, and naming tables that reach for the
// program's own interface face. Each is made from one of glyphfont's fonts.
#pragma once

#include "SfntWriter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drawingfonts {

// A PNG file whose header claims `width` x `height` RGBA pixels; its image
// data holds a few rows only (a decoder that trusts the header allocates it
// all before it finds out).
sfnt::Bytes PngClaiming(std::uint32_t width, std::uint32_t height);
// A whole, valid PNG of `width` x `height` pixels of one colour (0xRRGGBBAA);
// it compresses to about a thousandth of what it decodes to.
sfnt::Bytes SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgba);
// The colour of the sbix cases' missing-glyph shape.
inline constexpr std::uint32_t kMissingRed = 0xFF0000FF;

// `font` with an 'sbix' table of one strike per em size of `ppems`, in
// which the glyphs of `images` are drawn by their PNG images.
sfnt::Bytes WithSbix(const sfnt::Bytes& font, const std::vector<std::uint16_t>& ppems,
                     const std::map<std::uint16_t, sfnt::Bytes>& images);
// `font` with 'COLR' and 'CPAL' tables that draw every glyph but the
// missing-glyph shape from `layers` layers, each of them `layerGlyph`.
sfnt::Bytes WithColorLayers(const sfnt::Bytes& font, unsigned layers, std::uint16_t layerGlyph);
// `font` with a 'GSUB' table of `lookups` lookups, all applied to every
// glyph for every script, each substituting each glyph by itself; with
// `into`, a first lookup before them substitutes every glyph by that one.
sfnt::Bytes WithSelfSubstitutions(const sfnt::Bytes& font, unsigned lookups,
                                  std::optional<std::uint16_t> into = std::nullopt);
// `font` with a naming table of `family` and a copyright notice `copyright`.
sfnt::Bytes WithNames(const sfnt::Bytes& font, const std::string& family,
                      const std::u16string& copyright);

// The glyph of a printable ASCII character in a font of PrintableAscii's.
inline std::uint16_t GlyphOf(char c) {
    return static_cast<std::uint16_t>(c - 0x20 + 1);
}

// A glyph font that maps printable ASCII and the letters of Arabic, Hebrew,
// Devanagari and Thai, so that lines of those scripts are shaped with it.
sfnt::Bytes ManyScriptsFont(const std::string& family);
// A text of `characters` characters mixing words of Latin, Arabic, Hebrew,
// Devanagari, Thai and CJK, as UTF-8.
std::string MixedText(std::size_t characters);
// A text of at most `bytes` bytes of UTF-8 that steps through the Basic
// Multilingual Plane 13 code points at a time: a hundred scripts and more,
// many of which no installed font has.
std::string WideText(std::size_t bytes);

// The files each of which once froze the window or took gigabytes, by file
// name, with the sample text each is shown with.
struct DrawingCase {
    std::string name; // file name, ".ttf" included
    sfnt::Bytes bytes;
    std::string sample; // UTF-8
};
// `bigPngSide`: the side of the real PNG of the second case (8000 in the
// whole program; smaller where a test only needs it to be too large).
std::vector<DrawingCase> MakeDrawingCases(std::uint32_t bigPngSide = 8000);

} // namespace drawingfonts
