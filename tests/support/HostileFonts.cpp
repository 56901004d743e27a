#include "HostileFonts.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace hostile {
namespace {

using sfnt::Bytes;
using sfnt::Put16;
using sfnt::Put32;
using sfnt::Table;
using Tables = std::vector<Table>;

std::uint32_t Get16(const Bytes& b, std::size_t at) {
    return at + 2 <= b.size() ? (std::uint32_t{b[at]} << 8) | b[at + 1] : 0;
}

std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return (Get16(b, at) << 16) | Get16(b, at + 2);
}

void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
    if (at + 2 > b.size())
        b.resize(at + 2, 0);
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    Set16(b, at, v >> 16);
    Set16(b, at + 2, v & 0xFFFF);
}

// The table's bytes, added empty when the font has none.
Bytes& TableOf(Tables& tables, const char* tag) {
    for (Table& t : tables) {
        if (t.tag == tag)
            return t.bytes;
    }
    tables.push_back({tag, {}, 0});
    return tables.back().bytes;
}

Tables Without(Tables tables, const char* tag) {
    std::erase_if(tables, [&](const Table& t) { return t.tag == tag; });
    return tables;
}

std::uint32_t GlyphCount(Tables& tables) {
    return Get16(TableOf(tables, "maxp"), 4);
}

// Every glyph's location in 'glyf', from 'loca' in the format 'head' gives.
std::vector<std::uint32_t> Locations(Tables& tables) {
    const bool longFormat = Get16(TableOf(tables, "head"), 50) != 0;
    const Bytes& loca = TableOf(tables, "loca");
    std::vector<std::uint32_t> at;
    for (std::uint32_t i = 0; i <= GlyphCount(tables); ++i)
        at.push_back(longFormat ? Get32(loca, 4 * i) : 2 * Get16(loca, 2 * i));
    return at;
}

// Writes 'loca' in the long format.
void SetLocations(Tables& tables, const std::vector<std::uint32_t>& at) {
    Set16(TableOf(tables, "head"), 50, 1);
    Bytes loca;
    for (std::uint32_t v : at)
        Put32(loca, v);
    TableOf(tables, "loca") = loca;
}

// Every glyph a composite of one or more glyphs that `parts` names.
void MakeComposites(Tables& tables,
                    const std::function<std::vector<std::uint32_t>(std::uint32_t)>& parts) {
    const std::uint32_t n = GlyphCount(tables);
    Bytes glyf;
    std::vector<std::uint32_t> at;
    for (std::uint32_t g = 0; g < n; ++g) {
        at.push_back(static_cast<std::uint32_t>(glyf.size()));
        Put16(glyf, 0xFFFF); // numberOfContours -1: a composite
        for (int i = 0; i < 4; ++i)
            Put16(glyf, i < 2 ? 0 : 500); // xMin, yMin, xMax, yMax
        const std::vector<std::uint32_t> components = parts(g);
        for (std::size_t c = 0; c < components.size(); ++c) {
            // Word arguments, x/y offsets, more components after all but the last.
            Put16(glyf, 0x0003 | (c + 1 < components.size() ? 0x0020 : 0));
            Put16(glyf, components[c] % n);
            Put16(glyf, 10);
            Put16(glyf, 0);
        }
    }
    at.push_back(static_cast<std::uint32_t>(glyf.size()));
    TableOf(tables, "glyf") = glyf;
    SetLocations(tables, at);
}

// hhea, OS/2 and post line metrics pushed to the ends of their ranges.
void ExtremeLines(Tables& tables, std::int16_t ascent, std::int16_t descent, std::uint16_t win) {
    Bytes& hhea = TableOf(tables, "hhea");
    Set16(hhea, 4, static_cast<std::uint16_t>(ascent));
    Set16(hhea, 6, static_cast<std::uint16_t>(descent));
    Set16(hhea, 8, static_cast<std::uint16_t>(ascent)); // line gap
    Bytes& os2 = TableOf(tables, "OS/2");
    Set16(os2, 26, static_cast<std::uint16_t>(ascent)); // strike-out size
    Set16(os2, 28, static_cast<std::uint16_t>(descent));
    Set16(os2, 68, static_cast<std::uint16_t>(ascent)); // typo ascender
    Set16(os2, 70, static_cast<std::uint16_t>(descent));
    Set16(os2, 72, static_cast<std::uint16_t>(ascent));
    Set16(os2, 74, win); // win ascent and descent
    Set16(os2, 76, win);
    Bytes& post = TableOf(tables, "post");
    Set16(post, 8, static_cast<std::uint16_t>(descent)); // underline position
    Set16(post, 10, static_cast<std::uint16_t>(ascent)); // and thickness
}

// A format 4 subtable of overlapping, unsorted segments whose range offsets
// point beyond the subtable, with its closing segment.
Bytes OverlappingFormat4() {
    const std::uint16_t start[] = {0x0041, 0x0020, 0x0030, 0xFFFF};
    const std::uint16_t end[] = {0x00FF, 0x007A, 0x0020, 0xFFFF};
    const std::uint16_t rangeOffset[] = {0xFFF0, 0, 2, 0};
    Bytes t;
    Put16(t, 4);
    Put16(t, 0); // length, set below
    Put16(t, 0);
    Put16(t, 2 * 4); // segCountX2
    Put16(t, 8);
    Put16(t, 2);
    Put16(t, 0);
    for (auto v : end)
        Put16(t, v);
    Put16(t, 0);
    for (auto v : start)
        Put16(t, v);
    for (int i = 0; i < 4; ++i)
        Put16(t, 0xFFFF - 30 * i); // idDelta
    for (auto v : rangeOffset)
        Put16(t, v);
    Set16(t, 2, static_cast<std::uint32_t>(t.size()));
    return t;
}

// A format 12 subtable that claims far more groups than it holds; the groups
// it does hold overlap and run backwards.
Bytes EndlessFormat12() {
    Bytes t;
    Put16(t, 12);
    Put16(t, 0);
    Put32(t, 0xFFFFFFF0); // length
    Put32(t, 0);
    Put32(t, 0x7FFFFFFF); // numGroups
    const std::uint32_t groups[][3] = {
        {0x20, 0x10FFFF, 1}, {0x41, 0x40, 2}, {0x30, 0xFFFFFFFF, 0xFFFFFFF0}};
    for (const auto& g : groups) {
        for (std::uint32_t v : g)
            Put32(t, v);
    }
    return t;
}

// A character map whose encoding records share one subtable, point at the
// map's own header and past its end.
Bytes LoopingCmap(const Bytes& subtable, std::uint16_t encoding) {
    Bytes t;
    Put16(t, 0);
    Put16(t, 4);
    const std::uint32_t first = 4 + 4 * 8;
    const std::uint32_t records[][3] = {
        {3, encoding, first}, {0, 3, first}, {3, 0, 0}, {1, 0, 0x7FFFFFF0}};
    for (const auto& r : records) {
        Put16(t, r[0]);
        Put16(t, r[1]);
        Put32(t, r[2]);
    }
    t.insert(t.end(), subtable.begin(), subtable.end());
    return t;
}

// TrueType instructions.
constexpr std::uint8_t PUSHB_1 = 0xB0, PUSHB_2 = 0xB1, PUSHW_1 = 0xB8, FDEF = 0x2C, ENDF = 0x2D,
                       CALL = 0x2B, LOOPCALL = 0x2A, JMPR = 0x1C;

} // namespace

std::vector<HostileFont> MakeHostileFonts(const sfnt::Bytes& base) {
    const auto parsed = sfnt::ReadTables(base);
    if (!parsed)
        return {};
    std::vector<HostileFont> out;
    auto add = [&](std::string name, const std::function<void(Tables&)>& damage,
                   bool readerValid = true, std::optional<bool> freeTypeOpens = std::nullopt) {
        Tables tables = *parsed;
        damage(tables);
        out.push_back({std::move(name), sfnt::BuildSfnt(tables), readerValid, freeTypeOpens});
    };
    auto unitsPerEm = [](std::uint16_t upem) {
        return [upem](Tables& t) { Set16(TableOf(t, "head"), 18, upem); };
    };

    add("head-units-per-em-0", unitsPerEm(0));
    add("head-units-per-em-1", unitsPerEm(1));
    add("head-units-per-em-65535", unitsPerEm(65535));
    // At 16 units per em the base's outlines reach a hundred ems.
    add("line-metrics-highest-at-16-units", [&](Tables& t) {
        unitsPerEm(16)(t);
        ExtremeLines(t, 32767, -32768, 65535);
    });
    add("line-metrics-inverted-at-16-units", [&](Tables& t) {
        unitsPerEm(16)(t);
        ExtremeLines(t, -32768, 32767, 0);
    });
    add("hmtx-advances-65535-at-16-units", [&](Tables& t) {
        unitsPerEm(16)(t);
        Bytes& hmtx = TableOf(t, "hmtx");
        for (std::size_t at = 0; at + 4 <= hmtx.size(); at += 4)
            Set16(hmtx, at, 0xFFFF);
        Set16(TableOf(t, "hhea"), 10, 0xFFFF); // advanceWidthMax
    });
    add("maxp-counts-65535-short-tables", [](Tables& t) {
        Bytes& maxp = TableOf(t, "maxp");
        Set32(maxp, 0, 0x00010000);
        for (std::size_t at = 4; at < 32; at += 2)
            Set16(maxp, at, 0xFFFF);
    });
    add("loca-past-glyf", [](Tables& t) {
        std::vector<std::uint32_t> at = Locations(t);
        const auto glyfSize = static_cast<std::uint32_t>(TableOf(t, "glyf").size());
        for (std::size_t i = 1; i < at.size(); ++i)
            at[i] = glyfSize + static_cast<std::uint32_t>(i) * 4000;
        SetLocations(t, at);
    });
    add("loca-backwards", [](Tables& t) {
        std::vector<std::uint32_t> at = Locations(t);
        std::reverse(at.begin(), at.end());
        SetLocations(t, at);
    });
    add("cmap-overlapping-looping-format-4",
        [](Tables& t) { TableOf(t, "cmap") = LoopingCmap(OverlappingFormat4(), 1); });
    add("cmap-endless-format-12",
        [](Tables& t) { TableOf(t, "cmap") = LoopingCmap(EndlessFormat12(), 10); });
    add("composite-refers-to-itself",
        [](Tables& t) { MakeComposites(t, [](std::uint32_t g) { return std::vector{g}; }); });
    // Each glyph twice the next, all the way round: 2^n loads without a
    // depth limit, which the maxp counts do not give.
    add("composite-fan-out-cycle", [](Tables& t) {
        MakeComposites(t, [](std::uint32_t g) { return std::vector{g + 1, g + 1}; });
        Bytes& maxp = TableOf(t, "maxp");
        Set16(maxp, 28, 0xFFFF); // maxComponentElements
        Set16(maxp, 30, 0xFFFF); // maxComponentDepth
    });
    add("bytecode-jumps-back-forever", [](Tables& t) {
        // prep: PUSHW -3, JMPR: back to the push.
        TableOf(t, "prep") = {PUSHW_1, 0xFF, 0xFD, JMPR};
        TableOf(t, "fpgm") = {};
    });
    add("bytecode-calls-itself", [](Tables& t) {
        // fpgm defines function 0 as a call of function 0; prep calls it.
        TableOf(t, "fpgm") = {PUSHB_1, 0, FDEF, PUSHB_1, 0, CALL, ENDF};
        TableOf(t, "prep") = {PUSHB_1, 0, CALL};
        Set16(TableOf(t, "maxp"), 20, 1); // maxFunctionDefs
    });
    add("bytecode-loopcall-without-end", [](Tables& t) {
        // Function 0 loop-calls function 1, function 1 loops back on itself
        // 32767 times; prep loop-calls function 0 32767 times.
        TableOf(t, "fpgm") = {PUSHB_2,  1,    0,    FDEF,    PUSHW_1, 0x7F, 0xFF, PUSHB_1, 1,
                              LOOPCALL, ENDF, FDEF, PUSHW_1, 0xFF,    0xFD, JMPR, ENDF};
        TableOf(t, "prep") = {PUSHW_1, 0x7F, 0xFF, PUSHB_1, 0, LOOPCALL};
        Set16(TableOf(t, "maxp"), 20, 2);
    });
    add(
        "freetype-refuses-reader-reads",
        [&](Tables& t) { t = Without(Without(t, "head"), "maxp"); }, true, false);
    add(
        "reader-refuses-freetype-reads", [&](Tables& t) { t = Without(t, "name"); }, false, true);
    return out;
}

} // namespace hostile
