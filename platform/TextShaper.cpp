#include "TextShaper.h"

#include "OpenFace.h"
#include "Utf8.h"

#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {
namespace {

// Scripts drawn as the platform's plain text output draws them: one glyph
// per character from the character map. Every other script is shaped.
bool NeedsShaping(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_YI:
        return false;
    default:
        return true;
    }
}

// Control characters are drawn by no face: they are not looked for elsewhere.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// Whether the face has a glyph for any character of [start, end).
bool HasAny(OpenFace& face, const std::vector<char32_t>& text, std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) {
        if (face.GlyphIndex(text[i]) != 0)
            return true;
    }
    return false;
}

// Characters that belong to the one before them: they stay in its face.
bool JoinsPrevious(char32_t cp, hb_script_t script) {
    return script == HB_SCRIPT_INHERITED || cp == 0x200C || cp == 0x200D ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// The shaping a line may cost, in lookups times characters shaped: a run
// whose lookups would take the line past it keeps the character map's
// glyphs. Real fonts of a few hundred lookups shape lines of thousands of
// characters within it; a file of 5,000 lookups cannot hold a thread for
// seconds.
constexpr long long kShapingWork = 2'000'000;

// What shaping `characters` characters with the face's lookups costs.
long long ShapingWork(hb_font_t* font, std::size_t characters) {
    hb_face_t* face = hb_font_get_face(font);
    const long long lookups =
        static_cast<long long>(hb_ot_layout_table_get_lookup_count(face, HB_OT_TAG_GSUB)) +
        hb_ot_layout_table_get_lookup_count(face, HB_OT_TAG_GPOS);
    return std::max(1LL, lookups) * static_cast<long long>(characters);
}

int RoundPixels(hb_position_t v) {
    return v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6);
}

// One run of the logical text: characters [start, end) of one level, script
// and face.
struct Item {
    std::size_t start = 0;
    std::size_t end = 0;
    FriBidiLevel level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    std::shared_ptr<OpenFace> face;
};

// A run in a script that is not shaped: the character map's glyphs, laid
// from right to left when its level is odd (brackets mirrored).
void AppendUnshaped(const ShapeRequest& request, const Item& item,
                    const std::vector<char32_t>& text, const std::vector<unsigned>& offsets,
                    std::vector<ShapedGlyph>& out) {
    const std::size_t first = out.size();
    const bool rtl = (item.level & 1) != 0;
    for (std::size_t i = item.start; i < item.end; ++i) {
        FriBidiChar cp = text[i];
        FriBidiChar mirrored = 0;
        if (rtl && fribidi_get_mirror_char(cp, &mirrored))
            cp = mirrored;
        const unsigned glyph = item.face->GlyphIndex(cp);
        out.push_back(
            {glyph, item.face->Advance(request.ppem, glyph, request.embolden), 0, 0, offsets[i]});
    }
    if (rtl)
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// A run shaped by HarfBuzz, with the whole line as context so joining
// continues across runs, its cost taken from what is left of the line's
// `work`. A face it cannot shape with, or a run that would cost more than is
// left, draws the unshaped run.
void AppendShaped(const ShapeRequest& request, const Item& item, const std::vector<char32_t>& text,
                  const std::vector<unsigned>& offsets, long long& work,
                  std::vector<ShapedGlyph>& out) {
    hb_font_t* font = item.face->Shaper(request.ppem);
    if (font != nullptr) {
        const long long cost = ShapingWork(font, item.end - item.start);
        if (cost > work) {
            AppendUnshaped(request, item, text, offsets, out);
            return;
        }
        work -= cost;
    }
    hb_buffer_t* buffer = font != nullptr ? hb_buffer_create() : nullptr;
    if (buffer == nullptr || !hb_buffer_allocation_successful(buffer)) {
        hb_buffer_destroy(buffer);
        AppendUnshaped(request, item, text, offsets, out);
        return;
    }
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(item.start),
                        static_cast<int>(item.end - item.start));
    hb_buffer_set_direction(buffer, (item.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, item.script);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    out.reserve(out.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        int advance = RoundPixels(positions[i].x_advance);
        if (request.embolden && advance > 0)
            ++advance;
        const std::size_t cluster = std::min<std::size_t>(infos[i].cluster, text.size() - 1);
        out.push_back({infos[i].codepoint, advance, RoundPixels(positions[i].x_offset),
                       RoundPixels(positions[i].y_offset), offsets[cluster]});
    }
    hb_buffer_destroy(buffer);
}

// The logical runs: levels from the bidi algorithm (paragraph left to right),
// scripts with Common and Inherited characters taking their neighbours', and
// the face of each character.
std::vector<Item> Itemise(const ShapeRequest& request, const std::vector<char32_t>& text) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);

    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < text.size(); ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED)
            s = last;
        scripts[i] = s;
        last = s;
    }
    // A line that starts with Common characters takes the first real script.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_COMMON)
            scripts[i] = next;
        else
            next = scripts[i];
    }

    std::vector<Item> items;
    std::shared_ptr<OpenFace> previousFace = request.face;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::shared_ptr<OpenFace> face = request.face;
        const hb_script_t own = hb_unicode_script(unicode, text[i]);
        if (request.linked) {
            if (i > 0 && JoinsPrevious(text[i], own))
                face = previousFace;
            else if (request.face->GlyphIndex(text[i]) == 0 && !IsControl(text[i]))
                face = request.linked(text[i]);
            if (!face)
                face = request.face;
        }
        previousFace = face;
        if (!items.empty() && items.back().level == levels[i] &&
            items.back().script == scripts[i] && items.back().face == face) {
            items.back().end = i + 1;
        } else {
            items.push_back({i, i + 1, levels[i], scripts[i], std::move(face)});
        }
    }
    return items;
}

// Visual order of the runs: from the highest level down to the lowest odd
// one, each sequence of runs at that level or above is reversed.
void ReorderRuns(std::vector<Item>& items) {
    // Levels run from 0 to 125 (FriBidi's deepest embedding and one more).
    int highest = 0;
    int lowestOdd = 255;
    for (const Item& item : items) {
        const int level = static_cast<unsigned char>(item.level);
        highest = std::max(highest, level);
        if ((level & 1) != 0)
            lowestOdd = std::min(lowestOdd, level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < items.size();) {
            if (static_cast<unsigned char>(items[i].level) < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < items.size() && static_cast<unsigned char>(items[j].level) >= level)
                ++j;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i),
                         items.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

// Characters that need neither the bidi algorithm nor shaping, whatever
// surrounds them: left-to-right or neutral, in the scripts drawn unshaped
// (Latin, Greek, Cyrillic, Armenian, CJK, Hangul) and the common blocks of
// punctuation and symbols. Format characters (joiners, marks of direction,
// embeddings, isolates) are not.
bool IsDirectCharacter(char32_t cp) {
    if (cp < 0x0590)
        return true;
    return (cp >= 0x1E00 && cp <= 0x1FFF) || (cp >= 0x2000 && cp <= 0x200A) ||
           (cp >= 0x2010 && cp <= 0x2027) || (cp >= 0x2030 && cp <= 0x205F) ||
           (cp >= 0x2070 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || cp == kReplacementCharacter;
}

// The direct path, today's text output: one character-map glyph per
// character with its hinted advance, no itemising. Taken when every
// character is a direct one and in the face (or there is no other face to
// complete it from); false otherwise, with `out` as it was. `out` may be
// null when only the width is wanted; an ASCII line stops once its pen
// passes `stopAt` (when not negative).
bool TryDirect(const ShapeRequest& request, std::string_view utf8, long long stopAt,
               std::vector<ShapedGlyph>* out, long long* width) {
    OpenFace& face = *request.face;
    const std::size_t kept = out != nullptr ? out->size() : 0;
    long long pen = 0;
    for (std::size_t pos = 0; pos < utf8.size() && (stopAt < 0 || pen <= stopAt);) {
        const auto cluster = static_cast<unsigned>(pos);
        const char32_t cp = DecodeUtf8(utf8, pos);
        const unsigned glyph = face.GlyphIndex(cp);
        if (!IsDirectCharacter(cp) || (glyph == 0 && request.linked != nullptr && !IsControl(cp))) {
            if (out != nullptr)
                out->resize(kept);
            return false;
        }
        const int advance = face.Advance(request.ppem, glyph, request.embolden);
        if (out != nullptr)
            out->push_back({glyph, advance, 0, 0, cluster});
        pen += advance;
    }
    *width = pen;
    return true;
}

// The itemised lines shaped last on this thread: a paint measures each line
// and then draws it, and the next paint does it again. Faces are held
// weakly, so a file that leaves the table is not kept open by a line.
struct ShapedLine {
    std::weak_ptr<OpenFace> face;
    int ppem = 0;
    bool embolden = false;
    bool linked = false;
    std::string text;
    std::vector<std::weak_ptr<OpenFace>> faces; // of the runs
    std::vector<std::vector<ShapedGlyph>> glyphs;
};
constexpr std::size_t kShapedLines = 32;

std::vector<ShapedLine>& ShapedLines() {
    thread_local std::vector<ShapedLine> lines; // latest first
    return lines;
}

bool FindShaped(const ShapeRequest& request, std::string_view utf8, std::vector<GlyphRun>& runs) {
    std::vector<ShapedLine>& lines = ShapedLines();
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->ppem != request.ppem || it->embolden != request.embolden ||
            it->linked != (request.linked != nullptr) || it->text != utf8 ||
            it->face.lock() != request.face)
            continue;
        runs.clear();
        for (std::size_t i = 0; i < it->faces.size(); ++i) {
            std::shared_ptr<OpenFace> face = it->faces[i].lock();
            if (!face) {
                lines.erase(it);
                runs.clear();
                return false;
            }
            runs.push_back({std::move(face), it->glyphs[i]});
        }
        std::rotate(lines.begin(), it, it + 1);
        return true;
    }
    return false;
}

void RememberShaped(const ShapeRequest& request, std::string_view utf8,
                    const std::vector<GlyphRun>& runs) {
    std::vector<ShapedLine>& lines = ShapedLines();
    if (lines.size() >= kShapedLines)
        lines.pop_back();
    ShapedLine line{request.face,
                    request.ppem,
                    request.embolden,
                    request.linked != nullptr,
                    std::string(utf8),
                    {},
                    {}};
    for (const GlyphRun& run : runs) {
        line.faces.emplace_back(run.face);
        line.glyphs.push_back(run.glyphs);
    }
    lines.insert(lines.begin(), std::move(line));
}

} // namespace

std::vector<GlyphRun> ShapeLine(const ShapeRequest& request, std::string_view utf8,
                                long long stopAt) {
    std::vector<GlyphRun> runs;
    ShapeLine(request, utf8, stopAt, runs);
    return runs;
}

void ShapeLine(const ShapeRequest& request, std::string_view utf8, long long stopAt,
               std::vector<GlyphRun>& runs) {
    if (!request.face || utf8.empty()) {
        runs.clear();
        return;
    }
    // The first run's glyphs keep their room from the last line.
    runs.resize(1);
    runs[0].face = request.face;
    runs[0].glyphs.clear();
    long long width = 0;
    if (TryDirect(request, utf8, stopAt, &runs[0].glyphs, &width) ||
        FindShaped(request, utf8, runs))
        return;
    runs.clear();

    std::vector<char32_t> text;
    std::vector<unsigned> offsets;
    text.reserve(utf8.size());
    offsets.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        offsets.push_back(static_cast<unsigned>(pos));
        text.push_back(DecodeUtf8(utf8, pos));
    }
    std::vector<Item> items = Itemise(request, text);
    ReorderRuns(items);
    long long work = kShapingWork;
    for (const Item& item : items) {
        if (runs.empty() || runs.back().face != item.face)
            runs.push_back({item.face, {}});
        // A run the face has no glyph for draws its missing-glyph shapes.
        if (NeedsShaping(item.script) && HasAny(*item.face, text, item.start, item.end))
            AppendShaped(request, item, text, offsets, work, runs.back().glyphs);
        else
            AppendUnshaped(request, item, text, offsets, runs.back().glyphs);
    }
    RememberShaped(request, utf8, runs);
}

long long LineAdvance(const ShapeRequest& request, std::string_view utf8) {
    if (!request.face)
        return 0;
    long long width = 0;
    if (TryDirect(request, utf8, -1, nullptr, &width))
        return width;
    for (const GlyphRun& run : ShapeLine(request, utf8))
        for (const ShapedGlyph& g : run.glyphs)
            width += g.xAdvance;
    return width;
}

} // namespace platform
