// A line of text as the glyphs it draws, in three steps: itemise (bidi
// levels with the paragraph left to right, then script, then the face that
// has each character), shape each run, place the runs in visual order.
// Runs in scripts that need shaping go through HarfBuzz with the script's
// default features; the others keep the character map's glyphs and the
// hinted advances, with no kerning and no ligatures, as the platform's plain
// text output draws them, unless they hold a sequence (a combining mark, a
// variation selector, a joiner, an emoji sequence, Hangul jamo) or an
// ignorable character: then HarfBuzz shapes them too, kerning and ligatures
// off. Ignorable characters draw nothing and take no room on every path.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class OpenFace;

struct ShapedGlyph {
    unsigned glyph = 0;
    int xAdvance = 0;     // pixels
    int xOffset = 0;      // pixels right of the pen
    int yOffset = 0;      // pixels up from the baseline
    unsigned cluster = 0; // byte offset in the line of the characters it stands for
};

// Glyphs of one face, left to right as they are drawn.
struct GlyphRun {
    std::shared_ptr<OpenFace> face;
    std::vector<ShapedGlyph> glyphs;
};

// The face that stands in for a cluster of characters (a base and its marks,
// an emoji sequence) the line's own face lacks, a colour face when `colour`
// asks for one; null for none (the own face's missing-glyph shape is drawn).
using LinkedFace = std::shared_ptr<OpenFace> (*)(std::u32string_view cluster, bool colour);

// How many faces a line of interface text looks for at most; the rest of its
// missing characters draw as its own face's missing-glyph shape.
inline constexpr int kFallbackLookupsPerLine = 8;

struct ShapeRequest {
    std::shared_ptr<OpenFace> face;
    int ppem = 0;
    bool embolden = false;       // synthetic bold: each glyph one pixel wider
    LinkedFace linked = nullptr; // null: the face's own glyphs only
};

// The line's glyph runs in visual order. A line of Latin, Greek, Cyrillic,
// CJK text (and their punctuation) takes the direct path without
// itemising; `stopAt` ends such a line once its pen passes it (a line drawn
// into a narrow area), other lines are laid out whole.
std::vector<GlyphRun> ShapeLine(const ShapeRequest& request, std::string_view utf8,
                                long long stopAt = -1);
// The same into `runs`, whose room is used again (a caller drawing many lines).
void ShapeLine(const ShapeRequest& request, std::string_view utf8, long long stopAt,
               std::vector<GlyphRun>& runs);

// The sum of the advances ShapeLine gives; a line on the direct path is
// summed as it goes.
long long LineAdvance(const ShapeRequest& request, std::string_view utf8);

// Whether the face has every character of a cluster that draws something
// (controls and ignorable characters draw nothing).
bool HasCluster(const OpenFace& face, std::u32string_view cluster);

} // namespace platform
