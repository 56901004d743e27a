#include "OpenFace.h"

#include "BudgetCache.h"
#include "LineCell.h"

#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_COLOR_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_DRIVER_H
#include FT_FONT_FORMATS_H
#include FT_MODULE_H

#include <hb-ft.h>
#include <hb.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kOpenFaces = 16;         // files kept open
constexpr std::size_t kImageBudget = 4u << 20; // glyph image bytes per file
constexpr std::size_t kGlyphEntries = 16384;   // cached glyph images per file
constexpr std::size_t kAdvanceSizes = 4;       // sizes whose advances a file keeps
constexpr std::uint32_t kUnknownGlyph = 0xFFFFFFFF;
constexpr unsigned kNoGlyph = 0xFFFFFFFF;
// The block of small reads: FreeType reads a glyph's outline, a table's header
// or a record at a time, scattered over the file.
constexpr unsigned long kReadBlock = 4096;
// A file up to this size is read whole, in one read, when its face opens.
// A larger one goes by blocks: a face reads its tables and a few glyphs,
// a small part of most files, and a relayout opens every file again.
constexpr unsigned long kWholeFile = 32u << 10;
// A glyph image larger than this is not made: its outline reaches far beyond
// any line (a hostile file's coordinates at a large size would cost seconds
// and hundreds of megabytes per glyph). Genuine swashes stay within a few ems.
constexpr long kGlyphReachEms = 8;
constexpr std::size_t kLargestGlyphImage = kImageBudget;
// A colour or bitmap glyph is decoded only when its image, at its strike's
// em, reaches at most this many ems each way and holds at most
// kLargestDecodedBytes: a PNG inside the file may claim 32767 x 32767
// pixels, and FreeType allocates what the header says before it decodes.
constexpr long kBitmapReachEms = 4;
constexpr std::size_t kLargestDecodedBytes = 4u << 20;
// A colour glyph drawn from layers is drawn when it has at most this many,
// and its layers' images together cover at most kLayerPixels pixels.
constexpr int kMostColorLayers = 256;
constexpr std::size_t kLayerPixels = 16u << 20;

FT_Library Library() {
    // Lives as long as the process: faces may be released from static objects.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

// FreeType's stream callbacks over a descriptor: a count of 0 is a seek
// (0 means success); a read returns the bytes read, and fewer than asked is a
// read error for FreeType. Reads smaller than a block go through the blocks.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                         unsigned long count) {
    if (count == 0)
        return offset <= stream->size ? 0 : 1;
    if (offset >= stream->size)
        return 0;
    count = std::min(count, stream->size - offset);
    auto* source = static_cast<StreamSource*>(stream->descriptor.pointer);
    if (source == nullptr || !source->file)
        return 0;
    if (count >= source->blockSize)
        return source->Read(offset, buffer, count);
    // A block that holds the read; else the one used longest ago is read anew.
    std::size_t k = 0;
    std::size_t oldest = 0;
    for (; k < source->blockCount; ++k) {
        if (offset >= source->blockStart[k] &&
            offset + count <= source->blockStart[k] + source->blockLength[k])
            break;
        if (source->blockUsed[k] < source->blockUsed[oldest])
            oldest = k;
    }
    unsigned char* const data = source->block.data();
    if (k == source->blockCount) {
        k = oldest;
        unsigned char* const into = data + k * source->blockSize;
        // A block as large as the file holds all of it.
        const unsigned long start = source->blockSize >= stream->size ? 0 : offset;
        const unsigned long want = std::min<unsigned long>(source->blockSize, stream->size - start);
        source->blockStart[k] = start;
        source->blockLength[k] = source->Read(start, into, want);
        if (offset + count > start + source->blockLength[k]) {
            // The file ended early (it shrank): a short read.
            const unsigned long have = offset - start < source->blockLength[k]
                                           ? source->blockLength[k] - (offset - start)
                                           : 0;
            const unsigned long got = std::min(have, count);
            std::memcpy(buffer, into + (offset - start), got);
            source->blockLength[k] = 0;
            return got;
        }
    }
    source->blockUsed[k] = ++source->uses;
    std::memcpy(buffer, data + k * source->blockSize + (offset - source->blockStart[k]), count);
    return count;
}

void CloseStream(FT_Stream stream) {
    if (auto* source = static_cast<StreamSource*>(stream->descriptor.pointer))
        source->Close();
}

int RoundPixels(FT_Pos v) {
    return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6));
}

// Whether the outline's image, at most kGlyphReachEms ems (and a margin) on
// each side, stays within kLargestGlyphImage pixels.
bool FitsGlyphImage(const FT_Outline& outline, int ppem) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const long reach = (kGlyphReachEms * ppem + 64) * 64;
    const long width = (box.xMax - box.xMin) / 64 + 2;
    const long rows = (box.yMax - box.yMin) / 64 + 2;
    return box.xMax - box.xMin <= reach && box.yMax - box.yMin <= reach &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) <= kLargestGlyphImage;
}

// The OS/2 table; null when the file has none (FreeType marks a missing one
// with version 0xFFFF).
const TT_OS2* Os2Table(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2 : nullptr;
}

// Whether the hinted whole-pixel advances of a face are those of its
// unhinted outlines, rounded, so that they can be had without running its
// instructions: a plain TrueType file (not a collection, no variations, no
// bitmap strikes, whose widths are the strike's, not one FreeType always
// hints) whose 'head' flags leave bit 4 clear ("instructions may alter
// advance widths"), hinted by its own instructions under the interpreter
// that keeps the outline's advance. Over every glyph of 1,763 such files at
// every sample and information size, at 96 and 192 dpi, the two ways gave
// the same width. (The 'hmtx' advance scaled alone does not: where a
// glyph's left side bearing is not its outline's, the loader scales the two
// ends of the advance apart.)
bool AdvancesAreUnhinted(FT_Library library, FT_Face face, const ReadOnlyFile& file) {
    const char* format = FT_Get_Font_Format(face);
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || FT_HAS_MULTIPLE_MASTERS(face) ||
        FT_HAS_FIXED_SIZES(face) || FT_IS_TRICKY(face) || format == nullptr ||
        std::strcmp(format, "TrueType") != 0)
        return false;
    unsigned char version[4] = {};
    if (file.ReadAt(0, version, sizeof version) != sizeof version || version[0] != 0 ||
        version[1] != 1 || version[2] != 0 || version[3] != 0)
        return false;
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (head == nullptr || (head->Flags & 0x10) != 0)
        return false;
    FT_UInt interpreter = 0;
    if (FT_Property_Get(library, "truetype", "interpreter-version", &interpreter) != 0 ||
        interpreter != TT_INTERPRETER_VERSION_40)
        return false;
    // A file without instructions is hinted by FreeType's automatic hinter,
    // which moves advances.
    const auto has = [face](FT_ULong tag) {
        FT_ULong length = 0;
        return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
    };
    const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
    return has(TTAG_fpgm) || has(TTAG_prep) ||
           (maxp != nullptr && maxp->maxSizeOfInstructions != 0);
}

std::uint64_t GlyphKey(int ppem, unsigned flags, unsigned glyph) {
    return (std::uint64_t(ppem) << 40) | (std::uint64_t(flags) << 32) | glyph;
}

// Glyphs load with their colour layers or bitmaps where the file has them;
// outlines, hinting and advances are those of the default load.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_COLOR;
// A bitmap glyph's size and advance without its image: what measuring needs,
// and what is checked before an image is decoded.
constexpr FT_Int32 kMetricsFlags = kLoadFlags | FT_LOAD_BITMAP_METRICS_ONLY;

// What HarfBuzz asks of a face beyond its tables: the character map and the
// advances the plain text path uses, so shaped and unshaped text agree.
hb_bool_t ShaperGlyph(hb_font_t* /*font*/, void* data, hb_codepoint_t cp, hb_codepoint_t* glyph,
                      void* /*user*/) {
    *glyph = static_cast<OpenFace*>(data)->GlyphIndex(cp);
    return *glyph != 0;
}

hb_position_t ShaperAdvance(hb_font_t* font, void* data, hb_codepoint_t glyph, void* /*user*/) {
    unsigned ppem = 0;
    hb_font_get_ppem(font, &ppem, nullptr);
    return static_cast<OpenFace*>(data)->Advance(static_cast<int>(ppem), glyph, false) * 64;
}

// Ink boxes for marks that the font's tables do not place, from FreeType's
// load: HarfBuzz would otherwise read the whole outline table of the file.
hb_bool_t ShaperExtents(hb_font_t* font, void* data, hb_codepoint_t glyph,
                        hb_glyph_extents_t* extents, void* /*user*/) {
    unsigned ppem = 0;
    hb_font_get_ppem(font, &ppem, nullptr);
    GlyphBox box;
    if (!static_cast<OpenFace*>(data)->Box(static_cast<int>(ppem), glyph, &box))
        return false;
    extents->x_bearing = static_cast<hb_position_t>(box.left);
    extents->y_bearing = static_cast<hb_position_t>(box.top);
    extents->width = static_cast<hb_position_t>(box.width);
    extents->height = static_cast<hb_position_t>(-box.height);
    return true;
}

hb_font_funcs_t* ShaperFuncs() {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(f, ShaperGlyph, nullptr, nullptr);
        hb_font_funcs_set_glyph_h_advance_func(f, ShaperAdvance, nullptr, nullptr);
        hb_font_funcs_set_glyph_extents_func(f, ShaperExtents, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

// A bitmap of `width` x `rows` pixels of type T scaled to `newWidth` x
// `newRows`, smoothly, through a QImage of `format`.
template <typename T>
std::vector<T> ScaleBitmap(const std::vector<T>& pixels, int width, int rows, int newWidth,
                           int newRows, QImage::Format format) {
    QImage source(reinterpret_cast<const uchar*>(pixels.data()), width, rows,
                  static_cast<qsizetype>(width * sizeof(T)), format);
    const QImage scaled =
        source.scaled(newWidth, newRows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(format);
    std::vector<T> out(std::size_t(newWidth) * newRows);
    for (int r = 0; r < newRows && r < scaled.height(); ++r)
        std::memcpy(out.data() + std::size_t(r) * newWidth, scaled.constScanLine(r),
                    std::size_t(std::min(newWidth, scaled.width())) * sizeof(T));
    return out;
}

} // namespace

unsigned long StreamSource::Read(unsigned long offset, unsigned char* out, unsigned long count) {
    return file ? static_cast<unsigned long>(file->ReadAt(offset, out, count)) : 0;
}

void StreamSource::Close() {
    file.reset();
    block.clear();
    block.shrink_to_fit();
    blockLength.fill(0);
}

// The file's bytes through the face's stream and its blocks, for the reader
// of the text cell.
class StreamBytes final : public CellFileBytes {
public:
    explicit StreamBytes(FT_Stream stream) : m_stream(stream) {}

    std::uint64_t Size() const override { return m_stream->size; }
    std::size_t Read(std::uint64_t offset, void* out, std::size_t count) override {
        if (count == 0 || offset >= m_stream->size)
            return 0;
        return ReadStream(m_stream, static_cast<unsigned long>(offset),
                          static_cast<unsigned char*>(out), static_cast<unsigned long>(count));
    }

private:
    FT_Stream m_stream;
};

struct FaceKey {
    std::string path;
    int index = 0;
    auto Fields() const { return std::tie(path, index); }
};
struct FaceKeyView {
    std::string_view path;
    int index = 0;
    auto Fields() const { return std::tie(path, index); }
};

// The files kept open, failed opens too. The user-interface thread's alone:
// worker threads open faces of their own (OpenWith).
struct FaceCache {
    BudgetCache<FaceKey, std::shared_ptr<OpenFace>> faces{kOpenFaces};

    static FaceCache& Instance() {
        static auto* cache = new FaceCache;
        return *cache;
    }
};

std::shared_ptr<OpenFace> OpenFace::Get(const std::string& path, int index) {
    auto& faces = FaceCache::Instance().faces;
    if (const std::shared_ptr<OpenFace>* held = faces.Find(FaceKeyView{path, index}))
        return (*held)->m_face != nullptr ? *held : nullptr;
    // A file that fails to open is remembered too, so it is not retried at
    // every paint.
    std::shared_ptr<OpenFace> face(new OpenFace(Library()));
    face->m_path = path;
    face->m_index = index;
    face->Open(path, index);
    faces.Put(FaceKey{path, index}, face);
    return face->m_face != nullptr ? face : nullptr;
}

std::shared_ptr<OpenFace> OpenFace::OpenWith(FT_Library library, const std::string& path,
                                             int index) {
    std::shared_ptr<OpenFace> face(new OpenFace(library));
    face->m_path = path;
    face->m_index = index;
    return face->Open(path, index) ? face : nullptr;
}

void OpenFace::Forget(const std::string& path) {
    FaceCache::Instance().faces.EraseIf(
        [&](const FaceKey& key, const std::shared_ptr<OpenFace>&) { return key.path == path; });
}

OpenFace::OpenFace(FT_Library library)
    : m_library(library), m_glyphs(kGlyphEntries, kImageBudget), m_advances(kAdvanceSizes) {}

OpenFace::~OpenFace() {
    hb_font_destroy(m_shaper);
    hb_font_destroy(m_shaperFace);
    if (m_face != nullptr)
        FT_Done_Face(m_face); // closes the stream
    m_source.Close();
}

bool OpenFace::Open(const std::string& path, int index) {
    if (m_library == nullptr)
        return false;
    // Only a non-empty regular file is read; the open never blocks on a FIFO.
    auto file = std::make_unique<const ReadOnlyFile>(path.c_str());
    if (!file->IsOpen() || file->Size() == 0)
        return false;
    m_stream.size = static_cast<unsigned long>(file->Size());
    m_source.file = std::move(file);
    // A file read whole serves every later read from its one block.
    const bool whole = m_stream.size <= kWholeFile;
    m_source.blockSize = whole ? m_stream.size : std::min(kReadBlock, m_stream.size);
    m_source.blockCount = whole ? 1 : StreamSource::kBlocks;
    m_source.block.resize(m_source.blockSize * m_source.blockCount);
    m_stream.descriptor.pointer = &m_source;
    m_stream.pos = 0;
    m_stream.base = nullptr;
    m_stream.read = ReadStream;
    m_stream.close = CloseStream;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &m_stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(m_library, &args, index, &face) != 0) {
        m_source.Close();
        return false;
    }
    m_face = face;
    m_composites.Attach(m_face);
    // Symbol fonts map their characters into U+F020..U+F0FF.
    if (m_face->charmap == nullptr) {
        for (int i = 0; i < m_face->num_charmaps; ++i) {
            if (m_face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
                FT_Set_Charmap(m_face, m_face->charmaps[i]);
                break;
            }
        }
    }
    m_symbolMap = m_face->charmap != nullptr && m_face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    m_latinGlyphs.fill(kUnknownGlyph);
    m_unhintedAdvances = AdvancesAreUnhinted(m_library, m_face, *m_source.file);
    if (index == 0 && FT_IS_SFNT(m_face)) {
        StreamBytes bytes(&m_stream);
        m_fileCell = ReadLineCell(bytes);
    }
    return true;
}

bool OpenFace::IsBold() const {
    if ((m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        return true;
    const TT_OS2* os2 = Os2Table(m_face);
    return os2 != nullptr && os2->usWeightClass >= 600;
}

bool OpenFace::IsItalic() const {
    return (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

bool OpenFace::SetSize(int ppem) {
    if (ppem == m_ppem)
        return true;
    m_loadedGlyph = kNoGlyph;
    m_bitmapScale = 1;
    FT_Error error = 1;
    if (FT_IS_SCALABLE(m_face)) {
        error = FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(ppem));
    } else if (m_face->num_fixed_sizes > 0) {
        // A bitmap-only font: the smallest strike at least as large as the
        // size asked (scaled down, it stays sharp), else the largest; its
        // glyphs are scaled to the em asked.
        const FT_Pos want = FT_Pos{ppem} << 6;
        int best = 0;
        for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
            const FT_Pos have = m_face->available_sizes[i].y_ppem;
            const FT_Pos kept = m_face->available_sizes[best].y_ppem;
            if (kept < want ? have > kept : (have >= want && have < kept))
                best = i;
        }
        error = FT_Select_Size(m_face, best);
        const FT_Pos strike = m_face->available_sizes[best].y_ppem;
        if (error == 0 && strike > 0)
            m_bitmapScale = double(want) / double(strike);
    }
    m_ppem = error == 0 ? ppem : 0;
    return error == 0;
}

LineMetrics OpenFace::Metrics(int ppem) {
    LineMetrics m;
    if (!SetSize(ppem))
        return m;
    const FT_Size_Metrics& sm = m_face->size->metrics;
    const TT_OS2* os2 = Os2Table(m_face);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
    // FreeType gives a bitmap-only face no em; its 'head' table has one.
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HEAD));
    const int unitsPerEm = m_face->units_per_EM > 0 ? m_face->units_per_EM
                           : head != nullptr        ? head->Units_Per_EM
                                                    : 0;
    // The cell that Windows' text metrics give a TrueType font, which line
    // heights and baselines follow (LineCell: usWinAscent and usWinDescent,
    // else 'hhea'): read from the file as the load reads it, else from
    // FreeType's tables (a bitmap-only sfnt file, colour emoji, has them too).
    std::optional<LineCell> cell = m_fileCell;
    if (!cell && FT_IS_SFNT(m_face) && unitsPerEm > 0) {
        unsigned short win[2] = {};
        short hheaLine[2] = {};
        CellSources sources;
        sources.unitsPerEm = unitsPerEm;
        if (os2 != nullptr) {
            win[0] = os2->usWinAscent;
            win[1] = os2->usWinDescent;
            sources.winAscentDescent = win;
        }
        if (hhea != nullptr) {
            hheaLine[0] = hhea->Ascender;
            hheaLine[1] = hhea->Descender;
            sources.hheaAscenderDescender = hheaLine;
        }
        cell = ChooseLineCell(sources);
    }
    if (cell) {
        const CellPixels pixels = ScaleLineCell(*cell, ppem);
        m.ascent = pixels.ascent;
        m.descent = pixels.descent;
    } else {
        // Fonts that are not sfnt: FreeType's line, a strike's scaled to the em.
        m.ascent = std::max(0, RoundPixels(std::lround(double(sm.ascender) * m_bitmapScale)));
        m.descent = std::max(0, RoundPixels(std::lround(double(-sm.descender) * m_bitmapScale)));
    }
    if (FT_IS_SCALABLE(m_face)) {
        m.underlineThickness =
            std::max(1, RoundPixels(FT_MulFix(m_face->underline_thickness, sm.y_scale)));
        // FreeType gives the centre of the line; its top lies half a thickness above.
        const FT_Pos centre = FT_MulFix(-m_face->underline_position, sm.y_scale);
        m.underlineOffset = std::max(0, RoundPixels(centre - FT_Pos{m.underlineThickness} * 32));
        if (os2 != nullptr && os2->yStrikeoutSize > 0) {
            m.strikeOutThickness =
                std::max(1, RoundPixels(FT_MulFix(os2->yStrikeoutSize, sm.y_scale)));
            m.strikeOutOffset = RoundPixels(FT_MulFix(os2->yStrikeoutPosition, sm.y_scale));
        }
    }
    if (m.underlineThickness == 0) {
        m.underlineThickness = 1;
        m.underlineOffset = 1;
    }
    if (m.strikeOutThickness == 0) {
        m.strikeOutThickness = m.underlineThickness;
        m.strikeOutOffset = m.ascent / 3 + m.strikeOutThickness;
    }
    // Keep the underline inside the text's cell where the descent allows.
    if (m.underlineOffset + m.underlineThickness > m.descent)
        m.underlineOffset = std::max(0, m.descent - m.underlineThickness);
    return m;
}

unsigned OpenFace::GlyphIndex(char32_t cp) const {
    if (cp < m_latinGlyphs.size() && m_latinGlyphs[cp] != kUnknownGlyph)
        return m_latinGlyphs[cp];
    FT_UInt g = 0;
    if (m_symbolMap && cp >= 0x20 && cp <= 0xFF)
        g = FT_Get_Char_Index(m_face, 0xF000 + cp);
    if (g == 0)
        g = FT_Get_Char_Index(m_face, cp);
    if (cp < m_latinGlyphs.size())
        m_latinGlyphs[cp] = g;
    return g;
}

bool OpenFace::Load(int ppem, unsigned glyph) {
    // The slot may still hold this glyph as the last load left it: a line
    // drawn for the first time loads each glyph for its advance, then for
    // its image.
    if (m_loadedGlyph == glyph && m_loadedPpem == ppem)
        return true;
    m_loadedGlyph = kNoGlyph;
    if (!m_composites.Allows(glyph) || !SetSize(ppem) ||
        FT_Load_Glyph(m_face, glyph, kMetricsFlags) != 0)
        return false;
    m_loadedGlyph = glyph;
    m_loadedPpem = ppem;
    return true;
}

int OpenFace::Advance(int ppem, unsigned glyph, bool embolden) {
    std::vector<std::int32_t>* sized = m_advances.Find(SizeKey{ppem});
    if (sized == nullptr)
        sized = &m_advances.Put(
            SizeKey{ppem},
            std::vector<std::int32_t>(
                static_cast<std::size_t>(std::max<FT_Long>(m_face->num_glyphs, 1)), -1));
    std::vector<std::int32_t>& advances = *sized;
    // A glyph index beyond the face's count loads nothing: its advance is 0.
    std::int32_t advance = 0;
    if (glyph < advances.size()) {
        advance = advances[glyph];
        if (advance < 0) {
            advance = m_unhintedAdvances  ? UnhintedAdvance(ppem, glyph)
                      : Load(ppem, glyph) ? LoadedAdvance()
                                          : 0;
            advances[glyph] = advance;
        }
    } else if (Load(ppem, glyph)) {
        advance = LoadedAdvance();
    }
    // Like a synthetic bold on screen: each glyph one pixel wider.
    return advance + (embolden ? 1 : 0);
}

std::shared_ptr<const GlyphImage> OpenFace::Image(int ppem, unsigned glyph, int emboldenPixels,
                                                  bool slant) {
    emboldenPixels = std::clamp(emboldenPixels, 0, 64);
    const ImageKey key{GlyphKey(ppem, (slant ? 1u : 0u) | unsigned(emboldenPixels) << 1, glyph)};
    if (const std::shared_ptr<const GlyphImage>* held = m_glyphs.Find(key))
        return *held;
    const ImageLoad loaded = LoadImage(ppem, glyph);
    if (loaded == ImageLoad::kRefused && glyph != 0) {
        // Drawn as the file's missing-glyph shape, whose bytes its own entry
        // counts.
        return m_glyphs.Put(key, Image(ppem, 0, emboldenPixels, slant));
    }
    std::shared_ptr<const GlyphImage> image =
        loaded == ImageLoad::kLoaded ? RenderLoaded(ppem, emboldenPixels, slant) : nullptr;
    const std::size_t bytes = image ? sizeof(GlyphImage) + image->coverage.size() +
                                          image->color.size() * sizeof(std::uint32_t)
                                    : 0;
    return m_glyphs.Put(key, std::move(image), bytes);
}

std::shared_ptr<const GlyphImage> OpenFace::RenderLoaded(int ppem, int emboldenPixels, bool slant) {
    const bool embolden = emboldenPixels > 0;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (embolden)
            FT_Outline_EmboldenXY(&slot->outline, FT_Pos{emboldenPixels} * 64, 0);
        if (slant)
            FT_GlyphSlot_Oblique(slot);
        if (!FitsGlyphImage(slot->outline, ppem))
            return nullptr;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return nullptr;
    } else if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (embolden && slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
            FT_GlyphSlot_Embolden(slot);
    } else {
        return nullptr;
    }

    const FT_Bitmap& source = slot->bitmap;
    auto image = std::make_shared<GlyphImage>();
    image->left = slot->bitmap_left;
    image->top = slot->bitmap_top;
    if (source.pixel_mode == FT_PIXEL_MODE_BGRA) {
        // Colour: premultiplied blue, green, red, alpha bytes.
        image->width = static_cast<int>(source.width);
        image->rows = static_cast<int>(source.rows);
        image->color.resize(std::size_t(source.width) * source.rows);
        const unsigned pitch = static_cast<unsigned>(std::abs(source.pitch));
        for (unsigned r = 0; r < source.rows; ++r) {
            const unsigned row = source.pitch >= 0 ? r : source.rows - 1 - r;
            const unsigned char* in = source.buffer + std::size_t(row) * pitch;
            std::uint32_t* out = image->color.data() + std::size_t(r) * source.width;
            for (unsigned c = 0; c < source.width; ++c, in += 4)
                out[c] = std::uint32_t(in[3]) << 24 | std::uint32_t(in[2]) << 16 |
                         std::uint32_t(in[1]) << 8 | in[0];
        }
        ScaleImage(*image);
        return image;
    }
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* bitmap = &source;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (FT_Bitmap_Convert(m_library, &source, &gray, 1) != 0) {
            FT_Bitmap_Done(m_library, &gray);
            return nullptr;
        }
        bitmap = &gray;
    }
    const unsigned levels = bitmap->num_grays > 1 ? bitmap->num_grays - 1 : 1;
    image->width = static_cast<int>(bitmap->width);
    image->rows = static_cast<int>(bitmap->rows);
    image->coverage.resize(std::size_t(bitmap->width) * bitmap->rows);
    const unsigned pitch = static_cast<unsigned>(std::abs(bitmap->pitch));
    for (unsigned r = 0; r < bitmap->rows; ++r) {
        const unsigned row = bitmap->pitch >= 0 ? r : bitmap->rows - 1 - r;
        const unsigned char* in = bitmap->buffer + std::size_t(row) * pitch;
        std::uint8_t* out = image->coverage.data() + std::size_t(r) * bitmap->width;
        for (unsigned c = 0; c < bitmap->width; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(255u, in[c] * 255u / levels));
    }
    FT_Bitmap_Done(m_library, &gray);
    if (slot->format == FT_GLYPH_FORMAT_BITMAP)
        ScaleImage(*image);
    return image;
}

OpenFace::ImageLoad OpenFace::LoadImage(int ppem, unsigned glyph) {
    if (!Load(ppem, glyph))
        return ImageLoad::kFailed;
    // What follows changes the slot.
    m_loadedGlyph = kNoGlyph;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        // Only the size was read: the image is decoded if it is one a line
        // can need.
        const long em = m_face->size->metrics.y_ppem > 0 ? m_face->size->metrics.y_ppem : ppem;
        const long reach = kBitmapReachEms * em;
        const std::size_t width = slot->bitmap.width;
        const std::size_t rows = slot->bitmap.rows;
        if (long(width) > reach || long(rows) > reach ||
            width * rows * sizeof(std::uint32_t) > kLargestDecodedBytes)
            return ImageLoad::kRefused;
    } else if (slot->format != FT_GLYPH_FORMAT_OUTLINE || !HasColorLayers(glyph)) {
        // An outline as the load left it is the whole glyph.
        return ImageLoad::kLoaded;
    } else if (!ColorLayersFit(ppem, glyph)) {
        return ImageLoad::kRefused;
    }
    return FT_Load_Glyph(m_face, glyph, kLoadFlags) == 0 ? ImageLoad::kLoaded : ImageLoad::kFailed;
}

bool OpenFace::HasColorLayers(unsigned glyph) const {
    if (!FT_HAS_COLOR(m_face))
        return false;
    FT_LayerIterator layers{};
    FT_UInt layerGlyph = 0;
    FT_UInt colorIndex = 0;
    return FT_Get_Color_Glyph_Layer(m_face, glyph, &layerGlyph, &colorIndex, &layers) != 0;
}

bool OpenFace::ColorLayersFit(int ppem, unsigned glyph) {
    FT_LayerIterator layers{};
    FT_UInt layerGlyph = 0;
    FT_UInt colorIndex = 0;
    int count = 0;
    FT_BBox all{0, 0, 0, 0};
    while (FT_Get_Color_Glyph_Layer(m_face, glyph, &layerGlyph, &colorIndex, &layers)) {
        if (++count > kMostColorLayers || !m_composites.Allows(layerGlyph) ||
            FT_Load_Glyph(m_face, layerGlyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
            m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
            !FitsGlyphImage(m_face->glyph->outline, ppem))
            return false;
        FT_BBox box;
        FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
        if (count == 1) {
            all = box;
        } else {
            all.xMin = std::min(all.xMin, box.xMin);
            all.yMin = std::min(all.yMin, box.yMin);
            all.xMax = std::max(all.xMax, box.xMax);
            all.yMax = std::max(all.yMax, box.yMax);
        }
    }
    if (count == 0)
        return true;
    // Each layer is drawn over the image of them all.
    const auto pixels = static_cast<std::size_t>((all.xMax - all.xMin) / 64 + 2) *
                        static_cast<std::size_t>((all.yMax - all.yMin) / 64 + 2);
    return pixels <= kLargestGlyphImage && pixels * static_cast<std::size_t>(count) <= kLayerPixels;
}

int OpenFace::UnhintedAdvance(int ppem, unsigned glyph) {
    // The load changes the slot; a glyph the hinted load would refuse keeps
    // the width it has there.
    m_loadedGlyph = kNoGlyph;
    if (!m_composites.Allows(glyph) || !SetSize(ppem) ||
        FT_Load_Glyph(m_face, glyph, kLoadFlags | FT_LOAD_NO_HINTING) != 0)
        return 0;
    return LoadedAdvance();
}

int OpenFace::LoadedAdvance() const {
    if (m_bitmapScale == 1)
        return std::max(0, RoundPixels(m_face->glyph->advance.x));
    // A strike scaled far up must not carry a hostile advance past an int.
    const double advance = double(m_face->glyph->advance.x) * m_bitmapScale;
    return std::max(0, RoundPixels(std::lround(std::clamp(advance, 0.0, double(1 << 30)))));
}

void OpenFace::ScaleImage(GlyphImage& image) const {
    if (m_bitmapScale == 1 || image.width <= 0 || image.rows <= 0)
        return;
    const int width = std::max(1, static_cast<int>(std::lround(image.width * m_bitmapScale)));
    const int rows = std::max(1, static_cast<int>(std::lround(image.rows * m_bitmapScale)));
    if (std::size_t(width) * std::size_t(rows) > kLargestGlyphImage) {
        image = GlyphImage{};
        return;
    }
    if (!image.color.empty())
        image.color = ScaleBitmap(image.color, image.width, image.rows, width, rows,
                                  QImage::Format_ARGB32_Premultiplied);
    else
        image.coverage = ScaleBitmap(image.coverage, image.width, image.rows, width, rows,
                                     QImage::Format_Alpha8);
    image.left = static_cast<int>(std::lround(image.left * m_bitmapScale));
    image.top = static_cast<int>(std::lround(image.top * m_bitmapScale));
    image.width = width;
    image.rows = rows;
}

bool OpenFace::Box(int ppem, unsigned glyph, GlyphBox* box) {
    if (!Load(ppem, glyph))
        return false;
    const FT_Glyph_Metrics& m = m_face->glyph->metrics;
    const auto scaled = [this](FT_Pos v) {
        return static_cast<long>(std::clamp(double(v) * m_bitmapScale, -1e9, 1e9));
    };
    *box =
        GlyphBox{scaled(m.horiBearingX), scaled(m.horiBearingY), scaled(m.width), scaled(m.height)};
    return true;
}

hb_font_t* OpenFace::Shaper(int ppem) {
    if (m_shaperFace == nullptr) {
        // The tables come through FreeType's stream, bounded by the file.
        hb_face_t* face = hb_ft_face_create_referenced(m_face);
        m_shaperFace = hb_font_create(face);
        hb_face_destroy(face);
        hb_font_make_immutable(m_shaperFace);
    }
    if (m_shaper == nullptr || m_shaperPpem != ppem) {
        hb_font_destroy(m_shaper);
        m_shaper = hb_font_create_sub_font(m_shaperFace);
        hb_font_set_funcs(m_shaper, ShaperFuncs(), this, nullptr);
        const int scale = ppem * 64;
        hb_font_set_scale(m_shaper, scale, scale);
        hb_font_set_ppem(m_shaper, static_cast<unsigned>(ppem), static_cast<unsigned>(ppem));
        m_shaperPpem = ppem;
    }
    return m_shaper;
}

} // namespace platform
