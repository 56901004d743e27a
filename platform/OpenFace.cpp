#include "OpenFace.h"

#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kOpenFaces = 16;         // files kept open
constexpr std::size_t kImageBudget = 4u << 20; // glyph image bytes per file
constexpr std::size_t kGlyphEntries = 16384;   // cached glyphs per file
// A glyph image larger than this is not made: its outline reaches far beyond
// any line (a hostile file's coordinates at a large size would cost seconds
// and hundreds of megabytes per glyph). Genuine swashes stay within a few ems.
constexpr long kGlyphReachEms = 8;
constexpr std::size_t kLargestGlyphImage = kImageBudget;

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
// read error for FreeType. FreeType reads many small records near each other,
// so small reads go through one block read ahead.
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
    if (count >= StreamSource::kBlock)
        return source->Read(offset, buffer, count);
    if (offset < source->blockStart || offset + count > source->blockStart + source->blockLength) {
        const unsigned long want =
            std::min<unsigned long>(StreamSource::kBlock, stream->size - offset);
        source->blockStart = offset;
        source->blockLength = source->Read(offset, source->block.data(), want);
        if (source->blockLength < count) {
            // The file ended early (it shrank): a short read.
            const unsigned long got = std::exchange(source->blockLength, 0);
            std::memcpy(buffer, source->block.data(), got);
            return got;
        }
    }
    std::memcpy(buffer, source->block.data() + (offset - source->blockStart), count);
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

// Font units scaled to an em of `ppem` pixels, rounded half away from zero.
int ScaleUnits(long units, int ppem, int unitsPerEm) {
    const long long scaled = static_cast<long long>(units) * ppem;
    const long long half = unitsPerEm / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / unitsPerEm
                                        : -((-scaled + half) / unitsPerEm));
}

std::uint64_t GlyphKey(int ppem, unsigned flags, unsigned glyph) {
    return (std::uint64_t(ppem) << 40) | (std::uint64_t(flags) << 32) | glyph;
}

} // namespace

unsigned long StreamSource::Read(unsigned long offset, unsigned char* out, unsigned long count) {
    return file ? static_cast<unsigned long>(file->ReadAt(offset, out, count)) : 0;
}

void StreamSource::Close() {
    file.reset();
    block.clear();
    block.shrink_to_fit();
    blockLength = 0;
}

struct FaceCache {
    std::list<std::shared_ptr<OpenFace>> faces; // most recently used first

    static FaceCache& Instance() {
        static auto* cache = new FaceCache;
        return *cache;
    }
};

std::shared_ptr<OpenFace> OpenFace::Get(const std::string& path, int index) {
    auto& faces = FaceCache::Instance().faces;
    for (auto it = faces.begin(); it != faces.end(); ++it) {
        if ((*it)->m_path == path && (*it)->m_index == index) {
            faces.splice(faces.begin(), faces, it);
            return faces.front()->m_face != nullptr ? faces.front() : nullptr;
        }
    }
    // A file that fails to open is remembered too, so it is not retried at
    // every paint.
    std::shared_ptr<OpenFace> face(new OpenFace);
    face->m_path = path;
    face->m_index = index;
    face->Open(path, index);
    faces.push_front(face);
    if (faces.size() > kOpenFaces)
        faces.pop_back();
    return face->m_face != nullptr ? face : nullptr;
}

void OpenFace::Forget(const std::string& path) {
    FaceCache::Instance().faces.remove_if(
        [&](const std::shared_ptr<OpenFace>& f) { return f->m_path == path; });
}

OpenFace::~OpenFace() {
    if (m_face != nullptr)
        FT_Done_Face(m_face); // closes the stream
    m_source.Close();
}

bool OpenFace::Open(const std::string& path, int index) {
    if (Library() == nullptr)
        return false;
    // Only a non-empty regular file is read; the open never blocks on a FIFO.
    auto file = std::make_unique<const ReadOnlyFile>(path.c_str());
    if (!file->IsOpen() || file->Size() == 0)
        return false;
    m_stream.size = static_cast<unsigned long>(file->Size());
    m_source.file = std::move(file);
    m_source.block.resize(StreamSource::kBlock);
    m_stream.descriptor.pointer = &m_source;
    m_stream.pos = 0;
    m_stream.base = nullptr;
    m_stream.read = ReadStream;
    m_stream.close = CloseStream;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &m_stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(Library(), &args, index, &face) != 0) {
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
    FT_Error error = 1;
    if (FT_IS_SCALABLE(m_face)) {
        error = FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(ppem));
    } else if (m_face->num_fixed_sizes > 0) {
        // A bitmap-only font: the strike nearest to the size asked.
        int best = 0;
        for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
            if (std::abs(m_face->available_sizes[i].y_ppem - (FT_Pos{ppem} << 6)) <
                std::abs(m_face->available_sizes[best].y_ppem - (FT_Pos{ppem} << 6)))
                best = i;
        }
        error = FT_Select_Size(m_face, best);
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
    const int unitsPerEm = m_face->units_per_EM;
    const bool outlineSfnt = FT_IS_SFNT(m_face) && FT_IS_SCALABLE(m_face) && unitsPerEm > 0;
    if (outlineSfnt && os2 != nullptr) {
        // The cell that Windows' text metrics give a TrueType font, which line
        // heights and baselines follow: ascent usWinAscent and descent
        // usWinDescent, each scaled to the em and rounded.
        m.ascent = ScaleUnits(os2->usWinAscent, ppem, unitsPerEm);
        m.descent = ScaleUnits(os2->usWinDescent, ppem, unitsPerEm);
    } else if (outlineSfnt && hhea != nullptr) {
        // Without an OS/2 table the same rule takes the 'hhea' values.
        m.ascent = std::max(0, ScaleUnits(hhea->Ascender, ppem, unitsPerEm));
        m.descent = std::max(0, ScaleUnits(-hhea->Descender, ppem, unitsPerEm));
    } else {
        // Bitmap strikes and fonts that are not sfnt: FreeType's line.
        m.ascent = std::max(0, RoundPixels(sm.ascender));
        m.descent = std::max(0, RoundPixels(-sm.descender));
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
    if (m_symbolMap && cp >= 0x20 && cp <= 0xFF) {
        if (const FT_UInt g = FT_Get_Char_Index(m_face, 0xF000 + cp))
            return g;
    }
    return FT_Get_Char_Index(m_face, cp);
}

bool OpenFace::Load(int ppem, unsigned glyph) {
    return m_composites.Allows(glyph) && SetSize(ppem) &&
           FT_Load_Glyph(m_face, glyph, FT_LOAD_DEFAULT) == 0;
}

int OpenFace::Advance(int ppem, unsigned glyph, bool embolden) {
    if (m_glyphs.size() >= kGlyphEntries) {
        m_glyphs.clear();
        m_imageBytes = 0;
    }
    Glyph& g = m_glyphs[GlyphKey(ppem, 0, glyph)];
    if (!g.hasAdvance) {
        g.hasAdvance = true;
        g.advance = Load(ppem, glyph) ? std::max(0, RoundPixels(m_face->glyph->advance.x)) : 0;
    }
    // Like a synthetic bold on screen: each glyph one pixel wider.
    return g.advance + (embolden ? 1 : 0);
}

std::shared_ptr<const GlyphImage> OpenFace::Image(int ppem, unsigned glyph, int emboldenPixels,
                                                  bool slant) {
    if (m_imageBytes > kImageBudget || m_glyphs.size() >= kGlyphEntries) {
        m_glyphs.clear();
        m_imageBytes = 0;
    }
    emboldenPixels = std::clamp(emboldenPixels, 0, 64);
    const bool embolden = emboldenPixels > 0;
    Glyph& g = m_glyphs[GlyphKey(ppem, (slant ? 1u : 0u) | unsigned(emboldenPixels) << 1, glyph)];
    if (g.imageTried)
        return g.image;
    g.imageTried = true;
    if (!Load(ppem, glyph))
        return nullptr;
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
        if (embolden)
            FT_GlyphSlot_Embolden(slot);
    } else {
        return nullptr;
    }

    const FT_Bitmap& source = slot->bitmap;
    auto image = std::make_shared<GlyphImage>();
    image->left = slot->bitmap_left;
    image->top = slot->bitmap_top;
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* bitmap = &source;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (FT_Bitmap_Convert(Library(), &source, &gray, 1) != 0) {
            FT_Bitmap_Done(Library(), &gray);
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
    FT_Bitmap_Done(Library(), &gray);
    m_imageBytes += image->coverage.size() + sizeof(GlyphImage);
    g.image = std::move(image);
    return g.image;
}

} // namespace platform
