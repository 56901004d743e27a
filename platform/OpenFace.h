// One font file opened with FreeType, read through a ReadOnlyFile of its own
// (never memory-mapped: a file that shrinks under us gives read
// errors, not a crash), with the advances and glyph images it has made.
// A few recently used files stay open.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/CompositeGuard.h"
#include "platform/ReadOnlyFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct GlyphImage {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage; // rows x width, 0 (none) to 255 (full)
};

struct LineMetrics {
    int ascent = 0;          // pixels above the baseline
    int descent = 0;         // pixels below it
    int underlineOffset = 0; // top of the underline, below the baseline
    int underlineThickness = 0;
    int strikeOutOffset = 0; // top of the strike-out line, above the baseline
    int strikeOutThickness = 0;
};

// The file a face reads from, with one block read ahead: FreeType asks for
// many small records near each other, which then cost one read between them.
struct StreamSource {
    std::unique_ptr<const ReadOnlyFile> file;
    unsigned long blockSize = 0;
    std::vector<unsigned char> block;
    unsigned long blockStart = 0;
    unsigned long blockLength = 0;

    // Reads until `count` bytes or the end of the file; returns the bytes read.
    unsigned long Read(unsigned long offset, unsigned char* out, unsigned long count);
    void Close();
};

class OpenFace {
public:
    // The open face of (path, index), from the cache or opened now; null when
    // the file is not a font FreeType can read.
    static std::shared_ptr<OpenFace> Get(const std::string& path, int index);
    // A face outside the cache on a FreeType library of the caller's, for a
    // thread of its own (a library and its faces serve one thread at a time).
    static std::shared_ptr<OpenFace> OpenWith(FT_Library library, const std::string& path,
                                              int index);
    // Closes the cached faces of a path (the file left the font table).
    static void Forget(const std::string& path);

    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;
    ~OpenFace();

    bool IsBold() const;
    bool IsItalic() const;
    // The line at an em of `ppem` pixels. An outline sfnt font has the cell
    // of Windows' text metrics (OS/2 win ascent and descent, else 'hhea'),
    // not FreeType's size metrics.
    LineMetrics Metrics(int ppem);
    // The glyph for a character; 0, the file's own missing-glyph shape, when
    // the file lacks it.
    unsigned GlyphIndex(char32_t cp) const;
    // The hinted whole-pixel advance; synthetic bold adds one pixel.
    int Advance(int ppem, unsigned glyph, bool embolden);
    // The anti-aliased image of a glyph, its outline widened by `emboldenPixels`
    // (0 for none); null when it cannot be loaded.
    std::shared_ptr<const GlyphImage> Image(int ppem, unsigned glyph, int emboldenPixels,
                                            bool slant);

private:
    explicit OpenFace(FT_Library library) : m_library(library) {}
    bool Open(const std::string& path, int index);
    bool SetSize(int ppem);
    bool Load(int ppem, unsigned glyph);

    struct Glyph {
        std::shared_ptr<const GlyphImage> image;
        bool imageTried = false;
    };
    // The advances of one size by glyph index, -1 for one not loaded yet: a
    // line is measured with an array lookup per character.
    struct SizeAdvances {
        int ppem = 0;
        std::vector<std::int32_t> advance;
    };

    FT_Library m_library;
    std::string m_path;
    int m_index = 0;
    StreamSource m_source;
    FT_StreamRec m_stream{};
    FT_Face m_face = nullptr;
    int m_ppem = 0; // the size FreeType is set to; 0 for none
    // The glyph the slot holds as FT_Load_Glyph left it, at m_loadedPpem.
    unsigned m_loadedGlyph = 0xFFFFFFFF;
    int m_loadedPpem = 0;
    bool m_symbolMap = false; // characters U+0020..U+00FF live at U+F020..U+F0FF
    CompositeGuard m_composites;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs; // images
    std::size_t m_imageBytes = 0;
    std::vector<SizeAdvances> m_advances; // the sizes measured lately, latest first
    // Glyph indices of U+0000..U+00FF, filled as they are asked for.
    mutable std::array<std::uint32_t, 256> m_latinGlyphs;

    friend struct FaceCache;
};

} // namespace platform
