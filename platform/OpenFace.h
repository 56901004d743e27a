// One font file opened with FreeType, read through a ReadOnlyFile of its own
// (never memory-mapped: a file that shrinks under us gives read
// errors, not a crash), with the advances and glyph images it has made.
// A few recently used files stay open.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/BudgetCache.h"
#include "platform/CompositeGuard.h"
#include "platform/LineCell.h"
#include "platform/ReadOnlyFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct hb_font_t;

namespace platform {

struct GlyphImage {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage; // rows x width, 0 (none) to 255 (full)
    // A colour glyph's pixels instead, rows x width premultiplied 0xAARRGGBB;
    // empty for a glyph drawn in the text's colour.
    std::vector<std::uint32_t> color;
};

// A glyph's ink box in 1/64 pixel: from the pen right to its left edge, from
// the baseline up to its top, and its size.
struct GlyphBox {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
};

struct LineMetrics {
    int ascent = 0;          // pixels above the baseline
    int descent = 0;         // pixels below it
    int underlineOffset = 0; // top of the underline, below the baseline
    int underlineThickness = 0;
    int strikeOutOffset = 0; // top of the strike-out line, above the baseline
    int strikeOutThickness = 0;
};

// The file a face reads from, with a few blocks read ahead: FreeType asks for
// many small records near each other, which then cost one read between them,
// and a glyph's load reads its outline and its metrics from tables far
// apart, each of which keeps a block of its own.
struct StreamSource {
    static constexpr std::size_t kBlocks = 4;
    std::unique_ptr<const ReadOnlyFile> file;
    unsigned long blockSize = 0;
    std::size_t blockCount = 0;       // 1 for a file read whole
    std::vector<unsigned char> block; // blockCount blocks of blockSize bytes
    std::array<unsigned long, kBlocks> blockStart{};
    std::array<unsigned long, kBlocks> blockLength{};
    std::array<unsigned long, kBlocks> blockUsed{}; // when each was used last
    unsigned long uses = 0;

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
    // The line at an em of `ppem` pixels. An sfnt font, outline or bitmap
    // only, has the cell of Windows' text metrics (OS/2 win ascent and
    // descent, else 'hhea') scaled to that em, not FreeType's size metrics.
    LineMetrics Metrics(int ppem);
    // The glyph for a character; 0, the file's own missing-glyph shape, when
    // the file lacks it.
    unsigned GlyphIndex(char32_t cp) const;
    // The hinted whole-pixel advance; synthetic bold adds one pixel. A
    // bitmap-only font's strike is scaled to the em asked. Where the file
    // declares that its instructions leave advances alone, they come from
    // the unhinted outline, without running the instructions.
    int Advance(int ppem, unsigned glyph, bool embolden);
    // Whether Advance takes unhinted advances instead of hinted loads.
    bool TakesUnhintedAdvances() const { return m_unhintedAdvances; }
    // The anti-aliased image of a glyph, its outline widened by `emboldenPixels`
    // (0 for none), in colour where the file has colour glyphs, a bitmap
    // strike scaled to the em; null when it cannot be loaded. A colour or
    // bitmap glyph whose image would be far larger than the em needs is
    // never decoded: the missing-glyph shape's image stands for it.
    std::shared_ptr<const GlyphImage> Image(int ppem, unsigned glyph, int emboldenPixels,
                                            bool slant);

    // The ink box of a glyph as FreeType loads it; false when it cannot be loaded.
    bool Box(int ppem, unsigned glyph, GlyphBox* box);
    // HarfBuzz's font over this face at an em of `ppem` pixels, positions in
    // 1/64 pixel, advances the hinted ones of Advance; null when it cannot be
    // made. Valid until the next call with another size.
    hb_font_t* Shaper(int ppem);

private:
    explicit OpenFace(FT_Library library);
    bool Open(const std::string& path, int index);
    bool SetSize(int ppem);
    // Loads a glyph's outline, or a bitmap glyph's size and advance only.
    bool Load(int ppem, unsigned glyph);
    // Loads a glyph whole, for its image; a glyph whose image would be far
    // larger than a line needs is refused before anything is decoded.
    enum class ImageLoad { kLoaded, kFailed, kRefused };
    ImageLoad LoadImage(int ppem, unsigned glyph);
    // Whether a glyph is drawn from colour layers.
    bool HasColorLayers(unsigned glyph) const;
    // Whether a glyph drawn from colour layers has few enough of them, small
    // enough (it loads them into the slot); true for a glyph without layers.
    bool ColorLayersFit(int ppem, unsigned glyph);
    // The advance of the glyph in the slot, in whole pixels of the em asked.
    int LoadedAdvance() const;
    // The advance of a glyph's unhinted outline, rounded: the hinted load's
    // for a face whose instructions leave advances alone.
    int UnhintedAdvance(int ppem, unsigned glyph);
    // A bitmap strike's image scaled to the em asked.
    void ScaleImage(GlyphImage& image) const;

    // Makes the image of the glyph the slot holds, loaded for an image.
    std::shared_ptr<const GlyphImage> RenderLoaded(int ppem, int emboldenPixels, bool slant);

    // A glyph image by size, glyph and synthesis (GlyphKey).
    struct ImageKey {
        std::uint64_t key = 0;
        auto Fields() const { return std::tie(key); }
    };
    struct SizeKey {
        int ppem = 0;
        auto Fields() const { return std::tie(ppem); }
    };

    FT_Library m_library;
    std::string m_path;
    int m_index = 0;
    StreamSource m_source;
    FT_StreamRec m_stream{};
    FT_Face m_face = nullptr;
    int m_ppem = 0; // the size FreeType is set to; 0 for none
    // A bitmap-only face's em asked over its strike's (1 for outlines).
    double m_bitmapScale = 1;
    // The glyph the slot holds as FT_Load_Glyph left it, at m_loadedPpem.
    unsigned m_loadedGlyph = 0xFFFFFFFF;
    int m_loadedPpem = 0;
    bool m_symbolMap = false; // characters U+0020..U+00FF live at U+F020..U+F0FF
    // The hinted advances are the unhinted outlines', rounded: no
    // instruction runs to learn them.
    bool m_unhintedAdvances = false;
    // The text cell read from the file's own tables as the load reads it;
    // nullopt where that reader leaves it to FreeType's tables.
    std::optional<LineCell> m_fileCell;
    CompositeGuard m_composites;
    // The caches below belong to the thread that holds the face: the
    // user-interface thread for the faces of Get, a worker for its own.
    // Glyph images tried, null for one that could not be made.
    BudgetCache<ImageKey, std::shared_ptr<const GlyphImage>> m_glyphs;
    // The advances of the sizes measured lately, by glyph index, -1 for one
    // not loaded yet: a line is measured with an array lookup per character.
    BudgetCache<SizeKey, std::vector<std::int32_t>> m_advances;
    // Glyph indices of U+0000..U+00FF, filled as they are asked for.
    mutable std::array<std::uint32_t, 256> m_latinGlyphs;

    hb_font_t* m_shaperFace = nullptr; // HarfBuzz's font in font units of the file's tables
    hb_font_t* m_shaper = nullptr;     // over it, with our advances, at m_shaperPpem
    int m_shaperPpem = 0;

    friend struct FaceCache;
};

} // namespace platform
