// A line of text as the glyphs it draws, in three steps: itemise (bidi
// levels with the paragraph left to right, then script, then the face that
// has each character), shape each run, place the runs in visual order.
// Runs in scripts that need shaping go through HarfBuzz with the script's
// default features; the others keep the character map's glyphs and the
// hinted advances, with no kerning and no ligatures, as the platform's plain
// text output draws them.
#pragma once

#include <functional>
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

// The face that stands in for a character the line's own face lacks; null
// for none (the own face's missing-glyph shape is drawn).
using LinkedFace = std::function<std::shared_ptr<OpenFace>(char32_t)>;

struct ShapeRequest {
    std::shared_ptr<OpenFace> face;
    int ppem = 0;
    bool embolden = false; // synthetic bold: each glyph one pixel wider
    LinkedFace linked;     // empty: the face's own glyphs only
};

// Whether a line can take the direct path: ASCII only, no bidi, no shaping.
bool IsAscii(std::string_view utf8);

// The line's glyph runs in visual order. `stopAt` ends an ASCII line once its
// pen passes it (a line drawn into a narrow area); the full line otherwise.
std::vector<GlyphRun> ShapeLine(const ShapeRequest& request, std::string_view utf8,
                                long long stopAt = -1);

// The sum of the advances ShapeLine gives, without building ASCII runs.
long long LineAdvance(const ShapeRequest& request, std::string_view utf8);

} // namespace platform
