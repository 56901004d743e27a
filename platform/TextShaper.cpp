#include "TextShaper.h"

#include "BudgetCache.h"
#include "CharacterClasses.h"
#include "OpenFace.h"
#include "Utf8.h"

#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {
namespace {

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

// The shaping a line may cost, in lookups times characters shaped: a run
// whose lookups would take the line past it keeps the character map's
// glyphs. Real fonts of a few hundred lookups shape lines of thousands of
// characters within it; a file of 5,000 lookups cannot hold a thread for
// seconds.
constexpr long long kShapingWork = 1'000'000;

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
        if (IsDefaultIgnorable(cp))
            continue; // draws nothing and takes no room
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

// Whether a run holds a character the direct path cannot draw right.
bool HoldsSequence(const Item& item, const std::vector<char32_t>& text) {
    for (std::size_t i = item.start; i < item.end; ++i) {
        if (IsSequencePart(text[i]) || IsDefaultIgnorable(text[i]))
            return true;
    }
    return false;
}

// The look of plain text output in a script drawn unshaped, kept where a
// sequence in it is shaped: no kerning, no ligatures.
constexpr hb_feature_t kPlainFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

// A run shaped by HarfBuzz, with the whole line as context so joining
// continues across runs, its cost taken from what is left of the line's
// `work`; `plain` turns off kerning and ligatures. A face it cannot shape
// with, or a run that would cost more than is left, draws the unshaped run.
void AppendShaped(const ShapeRequest& request, const Item& item, const std::vector<char32_t>& text,
                  const std::vector<unsigned>& offsets, bool plain, long long& work,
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
    hb_shape(font, buffer, plain ? kPlainFeatures : nullptr,
             plain ? static_cast<unsigned>(std::size(kPlainFeatures)) : 0);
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

// How many characters of a cluster a lookup asks for at most.
constexpr std::size_t kLongestLookup = 32;

// The face of each character of interface text, cluster by cluster (a mark
// goes where its base goes): its own face when that has the whole cluster
// (and the cluster is no emoji), else a face found for it, preferring a
// colour face for an emoji. A run of missing clusters of one script is
// looked for once, as long as the face found has them; faces found earlier in
// the line are tried first; after kFallbackLookupsPerLine lookups the rest
// keeps the own face's missing-glyph shapes.
void ChooseLinkedFaces(const ShapeRequest& request, const std::vector<char32_t>& text,
                       std::vector<std::shared_ptr<OpenFace>>& faces) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::u32string_view line(text.data(), text.size());
    struct Found {
        std::shared_ptr<OpenFace> face;
        bool colour = false;
    };
    std::vector<Found> found; // in this line, at most one per lookup
    int lookups = 0;
    const auto lookUp = [&](std::u32string_view cluster, bool colour) {
        for (const Found& f : found) {
            if (f.colour == colour && HasCluster(*f.face, cluster))
                return f.face;
        }
        if (lookups >= kFallbackLookupsPerLine)
            return std::shared_ptr<OpenFace>();
        ++lookups;
        std::shared_ptr<OpenFace> face = request.linked(cluster, colour);
        if (face)
            found.push_back({face, colour});
        return face;
    };
    // The run of missing clusters being laid: its script, kind and face.
    bool inRun = false;
    hb_script_t runScript = HB_SCRIPT_INVALID;
    bool runColour = false;
    std::shared_ptr<OpenFace> runFace;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = ClusterEnd(line, i);
        const std::u32string_view cluster = line.substr(i, end - i);
        const bool emoji = IsEmojiCluster(cluster);
        const bool ownHas = HasCluster(*request.face, cluster);
        std::shared_ptr<OpenFace> face;
        if (emoji || !ownHas) {
            const hb_script_t script = hb_unicode_script(unicode, text[i]);
            if (inRun && runScript == script && runColour == emoji &&
                (!runFace || HasCluster(*runFace, cluster))) {
                face = runFace; // the run's one lookup serves it
            } else {
                // A cluster of a hostile length is looked for by its start:
                // the answers are remembered by the characters asked for.
                const std::u32string_view asked = cluster.substr(0, kLongestLookup);
                face = lookUp(asked, emoji);
                if (!face && emoji && !ownHas)
                    face = lookUp(asked, false);
                inRun = true;
                runScript = script;
                runColour = emoji;
                runFace = face;
            }
        } else {
            inRun = false;
        }
        if (!face || !HasCluster(*face, cluster))
            face = request.face;
        std::fill(faces.begin() + static_cast<std::ptrdiff_t>(i),
                  faces.begin() + static_cast<std::ptrdiff_t>(end), face);
        i = end;
    }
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

    std::vector<std::shared_ptr<OpenFace>> faces(text.size(), request.face);
    if (request.linked)
        ChooseLinkedFaces(request, text, faces);
    std::vector<Item> items;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::shared_ptr<OpenFace>& face = faces[i];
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
        // Interface text looks elsewhere for what its face lacks, and for a
        // colour face for emoji.
        if (!IsDirectCharacter(cp) ||
            (request.linked != nullptr &&
             ((glyph == 0 && !IsControl(cp)) || IsEmojiPresentation(cp)))) {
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
// weakly, so a file that leaves the table is not kept open by a line; the
// key's face is compared by address and the line's own weak hold confirms
// it is still that face.
struct ShapedKey {
    const OpenFace* face = nullptr;
    int ppem = 0;
    bool embolden = false;
    bool linked = false;
    std::string text;
    auto Fields() const { return std::tie(face, ppem, embolden, linked, text); }
};
struct ShapedKeyView {
    const OpenFace* face = nullptr;
    int ppem = 0;
    bool embolden = false;
    bool linked = false;
    std::string_view text;
    auto Fields() const { return std::tie(face, ppem, embolden, linked, text); }
};
struct ShapedLine {
    std::weak_ptr<OpenFace> face;
    std::vector<std::weak_ptr<OpenFace>> faces; // of the runs
    std::vector<std::vector<ShapedGlyph>> glyphs;
};
constexpr std::size_t kShapedLines = 32;

// Each thread's own: a worker measuring ahead keeps lines apart from the
// user-interface thread's.
BudgetCache<ShapedKey, ShapedLine>& ShapedLines() {
    thread_local BudgetCache<ShapedKey, ShapedLine> lines(kShapedLines);
    return lines;
}

bool FindShaped(const ShapeRequest& request, std::string_view utf8, std::vector<GlyphRun>& runs) {
    BudgetCache<ShapedKey, ShapedLine>& lines = ShapedLines();
    const ShapedKeyView key{request.face.get(), request.ppem, request.embolden,
                            request.linked != nullptr, utf8};
    const ShapedLine* line = lines.Find(key);
    if (line == nullptr)
        return false;
    runs.clear();
    bool whole = line->face.lock() == request.face;
    for (std::size_t i = 0; whole && i < line->faces.size(); ++i) {
        std::shared_ptr<OpenFace> face = line->faces[i].lock();
        whole = face != nullptr;
        if (whole)
            runs.push_back({std::move(face), line->glyphs[i]});
    }
    if (!whole) {
        lines.Erase(key);
        runs.clear();
    }
    return whole;
}

void RememberShaped(const ShapeRequest& request, std::string_view utf8,
                    const std::vector<GlyphRun>& runs) {
    ShapedLine line{request.face, {}, {}};
    for (const GlyphRun& run : runs) {
        line.faces.emplace_back(run.face);
        line.glyphs.push_back(run.glyphs);
    }
    ShapedLines().Put(ShapedKey{request.face.get(), request.ppem, request.embolden,
                                request.linked != nullptr, std::string(utf8)},
                      std::move(line));
}

} // namespace

bool HasCluster(const OpenFace& face, std::u32string_view cluster) {
    for (const char32_t cp : cluster) {
        if (!IsDefaultIgnorable(cp) && !IsControl(cp) && face.GlyphIndex(cp) == 0)
            return false;
    }
    return true;
}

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
        const bool complex = !IsDirectScript(item.script);
        if ((complex || HoldsSequence(item, text)) &&
            HasAny(*item.face, text, item.start, item.end))
            AppendShaped(request, item, text, offsets, !complex, work, runs.back().glyphs);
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
