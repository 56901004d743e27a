// Which glyphs of a TrueType face may be loaded: a composite glyph whose
// components nest too deep or fan out too far (a hostile file can make each
// glyph twice the next, all the way round) would keep FreeType busy for
// seconds per glyph. Genuine composites (accents, Vietnamese stacks) nest a
// few levels and name a few components.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace platform {

class CompositeGuard {
public:
    // Reads the face's glyph locations; a face without them ('glyf'-less, CFF,
    // bitmap-only) allows every glyph.
    void Attach(FT_Face face);
    // Whether loading `glyph` stays within the limits; remembered per glyph.
    bool Allows(unsigned glyph);

private:
    bool Walk(unsigned glyph, int depth, int& budget);

    FT_Face m_face = nullptr;
    std::vector<std::uint32_t> m_locations; // numGlyphs + 1 offsets into 'glyf'
    std::vector<std::int8_t> m_verdict;     // 0 unknown, 1 allowed, -1 refused
};

} // namespace platform
