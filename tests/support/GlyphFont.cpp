/*
 * Builds small TrueType fonts in memory, appending big-endian fields table by table from the
 * metrics in a GlyphFontDesc. MakeGlyphFont first fixes the glyph order, which the outlines,
 * advances and character map all follow. Outlines come before 'head' and 'hhea', because those
 * need the bounds and widest advance gathered while glyphs are added. sfnt::BuildSfnt then joins
 * the tables, and the file checksum is patched into the finished bytes.
 */
#include "GlyphFont.h"

#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace glyphfont {
namespace {

using sfnt::Bytes;

using sfnt::Put16;
using sfnt::Put32;

// Negative values go out as two's complement: -200 becomes FF 38. Bits above the sixteenth are
// dropped.
void PutS16(Bytes& out, int v) {
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
}

struct Box {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// One contour of four on-curve points, clockwise (outer) or not (a hole).
using Contour = std::array<std::pair<int, int>, 4>;

// Filling goes by winding number, so the two directions cancel inside the inner box and leave it
// blank. If both ran the same way, the hollow shape would be solid.
Contour BoxContour(const Box& b, bool outer) {
    if (outer)
        return {{{b.xMin, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}, {b.xMax, b.yMin}}};
    return {{{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}}};
}

// A simple glyph: header, contour ends, no instructions, flags, then x and y
// as 16-bit deltas.
Bytes SimpleGlyph(const std::vector<Contour>& contours, const Box& bounds) {
    Bytes g;
    PutS16(g, static_cast<int>(contours.size()));
    PutS16(g, bounds.xMin);
    PutS16(g, bounds.yMin);
    PutS16(g, bounds.xMax);
    PutS16(g, bounds.yMax);
    // Each entry is the index of the contour's last point, counted through the whole glyph: 3,
    // then 7.
    for (std::size_t i = 0; i < contours.size(); ++i)
        Put16(g, static_cast<std::uint32_t>(4 * i + 3));
    Put16(g, 0); // instruction length
    for (std::size_t i = 0; i < 4 * contours.size(); ++i)
        g.push_back(0x01); // on curve, long x, long y
    // The running position is not reset between contours, so a hole's first point is relative to
    // the outer box's last. A box from x 60 to 540 gives the deltas 60, 0, 480, 0.
    int last = 0;
    for (const Contour& c : contours) {
        for (const auto& p : c) {
            PutS16(g, p.first - last);
            last = p.first;
        }
    }
    last = 0;
    for (const Contour& c : contours) {
        for (const auto& p : c) {
            PutS16(g, p.second - last);
            last = p.second;
        }
    }
    if (g.size() % 2 != 0)
        g.push_back(0);
    return g;
}

std::u16string ToUtf16(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

} // namespace

// Ends at 0x7E, since 0x7F is a control character: 95 entries.
std::map<char32_t, std::uint16_t> PrintableAscii(std::uint16_t advance) {
    std::map<char32_t, std::uint16_t> advances;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        advances[c] = advance;
    return advances;
}

// A repeated character counts once, and the result is ordered by code point, not by position in
// `chars`.
std::map<char32_t, std::uint16_t> SameAdvance(std::u32string_view chars, std::uint16_t advance) {
    std::map<char32_t, std::uint16_t> out;
    for (const char32_t c : chars)
        out[c] = advance;
    return out;
}

// The full name leaves out "Regular" but keeps other styles: "Qolt Glyphs", but "Qolt Glyphs
// Bold". The PostScript name takes the style in both cases and must hold no spaces:
// "QoltGlyphs-Regular".
sfnt::Bytes NameTableFor(const std::string& family, const std::string& subfamily) {
    const std::u16string f = ToUtf16(family);
    const std::u16string s = ToUtf16(subfamily);
    std::u16string full = f;
    full += u"-";
    full += s;
    std::u16string ps;
    for (const char16_t c : full) {
        if (c != u' ')
            ps += c;
    }
    return sfnt::BuildNameTable({
        sfnt::MsName(0, u"Copyright (c) Qolt tests"),
        sfnt::MsName(1, f),
        sfnt::MsName(2, s),
        sfnt::MsName(3, f + u" " + s + u" test"),
        sfnt::MsName(4, s == u"Regular" ? f : f + u" " + s),
        sfnt::MsName(5, u"Version 1.000"),
        sfnt::MsName(6, ps),
    });
}

// The style becomes "Regular" whatever the font had before. Throws std::invalid_argument when the
// font's tables cannot be read.
sfnt::Bytes WithFamilyName(const sfnt::Bytes& font, const std::string& family) {
    return sfnt::ReplaceNameTable(font, NameTableFor(family));
}

sfnt::Bytes MakeGlyphFont(const GlyphFontDesc& desc) {
    // Glyph 0 is the missing-glyph shape, then the mapped characters in order.
    std::vector<std::pair<char32_t, std::uint16_t>> mapped;
    // A format 4 map has 16-bit codes and keeps 0xFFFF for its closing segment, so characters from
    // there up are left out without notice. The std::map yields ascending codes, the order that
    // the segments need.
    for (const auto& [c, advance] : desc.advances) {
        if (c < 0xFFFF)
            mapped.emplace_back(c, advance);
    }
    const auto numGlyphs = static_cast<std::uint16_t>(mapped.size() + 1);

    Bytes glyf;
    Bytes loca;
    Bytes hmtx;
    Box all{0, 0, 0, 0};
    int maxAdvance = desc.notdefAdvance;
    // Calls must come in glyph order, as each appends the next entry of 'loca' and 'hmtx'. The
    // offset is taken before the outline is added, so a blank glyph shares its offset with the
    // next one, which is how TrueType marks an empty outline.
    auto addGlyph = [&](const std::vector<Contour>& contours, const Box& b, int advance) {
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!contours.empty()) {
            const Bytes g = SimpleGlyph(contours, b);
            glyf.insert(glyf.end(), g.begin(), g.end());
            all.xMin = std::min(all.xMin, b.xMin);
            all.yMin = std::min(all.yMin, b.yMin);
            all.xMax = std::max(all.xMax, b.xMax);
            all.yMax = std::max(all.yMax, b.yMax);
        }
        Put16(hmtx, static_cast<std::uint32_t>(advance));
        PutS16(hmtx, contours.empty() ? 0 : b.xMin);
        maxAdvance = std::max(maxAdvance, advance);
    };
    {
        // With the default sizes the wall is 50, the outer box spans 50 to 450 by 0 to 600, and
        // the inner one 100 to 400 by 50 to 550.
        const int a = desc.notdefAdvance;
        const int wall = std::max(1, desc.unitsPerEm / 20);
        const Box outer{wall, 0, a - wall, desc.ascender * 3 / 4};
        const Box inner{outer.xMin + wall, wall, outer.xMax - wall, outer.yMax - wall};
        addGlyph({BoxContour(outer, true), BoxContour(inner, false)}, outer, a);
    }
    for (const auto& [c, advance] : mapped) {
        // An advance of 600 gives a box from 60 to 540. An advance of 0 leaves no width, so that
        // glyph is blank but stays mapped.
        const Box b{advance / 10, 0, advance - advance / 10, desc.glyphTop};
        if (c == U' ' || b.xMax <= b.xMin)
            addGlyph({}, {}, advance);
        else
            addGlyph({BoxContour(b, true)}, b, advance);
    }
    // 'loca' has one entry more than there are glyphs, since a glyph's length is the distance to
    // the next offset.
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));

    Bytes head;
    Put32(head, 0x00010000); // version
    Put32(head, 0x00010000); // font revision
    Put32(head, 0);          // checksum adjustment, patched below
    Put32(head, 0x5F0F3CF5); // magic
    Put16(head, 0x000B);     // baseline at 0, lsb at 0, integer ppem
    Put16(head, desc.unitsPerEm);
    for (int i = 0; i < 4; ++i)
        Put32(head, 0); // created, modified
    PutS16(head, all.xMin);
    PutS16(head, all.yMin);
    PutS16(head, all.xMax);
    PutS16(head, all.yMax);
    Put16(head, (desc.bold ? 1u : 0u) | (desc.italic ? 2u : 0u)); // mac style
    Put16(head, 8);                                               // lowest readable size
    PutS16(head, 2);                                              // font direction hint
    // Must agree with the 32-bit offsets that addGlyph writes; 0 would have them read as halved
    // 16-bit ones.
    PutS16(head, 1);                                              // long loca offsets
    PutS16(head, 0);                                              // glyph data format

    Bytes hhea;
    Put32(hhea, 0x00010000);
    PutS16(hhea, desc.ascender);
    PutS16(hhea, desc.descender);
    PutS16(hhea, 0); // line gap
    Put16(hhea, static_cast<std::uint32_t>(maxAdvance));
    PutS16(hhea, 0);        // min left side bearing
    PutS16(hhea, 0);        // min right side bearing
    // The extent is the left side bearing plus the outline's width, which equals xMax here because
    // each bearing is the box's xMin.
    PutS16(hhea, all.xMax); // x max extent
    PutS16(hhea, 1);        // caret slope rise
    PutS16(hhea, 0);        // caret slope run
    PutS16(hhea, 0);        // caret offset
    for (int i = 0; i < 4; ++i)
        PutS16(hhea, 0);
    PutS16(hhea, 0); // metric data format
    // Counts the full advance and bearing pairs in 'hmtx'; every glyph has one.
    Put16(hhea, numGlyphs);

    Bytes maxp;
    Put32(maxp, 0x00010000);
    Put16(maxp, numGlyphs);
    // The missing-glyph shape sets both limits: two contours of four points.
    Put16(maxp, 8); // max points
    Put16(maxp, 2); // max contours
    Put16(maxp, 0);
    Put16(maxp, 0);
    Put16(maxp, 2); // max zones
    for (int i = 0; i < 7; ++i)
        Put16(maxp, 0);
    Put16(maxp, 0); // max component depth

    const char32_t first = mapped.empty() ? 0x20 : mapped.front().first;
    const char32_t last = mapped.empty() ? 0x20 : mapped.back().first;
    Bytes os2;
    Put16(os2, 4);                   // version
    PutS16(os2, desc.notdefAdvance); // average width
    Put16(os2, desc.bold ? 700 : 400);
    Put16(os2, 5); // normal width
    Put16(os2, 0); // embedding: installable
    for (int i = 0; i < 8; ++i)
        PutS16(os2, desc.unitsPerEm / 2); // sub- and superscript sizes and offsets
    PutS16(os2, desc.strikeoutSize);
    PutS16(os2, desc.strikeoutPosition);
    PutS16(os2, 0); // family class
    for (int i = 0; i < 10; ++i)
        os2.push_back(0); // panose
    Put32(os2, 1);        // Basic Latin
    Put32(os2, 0);
    Put32(os2, 0);
    Put32(os2, 0);
    for (const char c : std::string("QOLT"))
        os2.push_back(static_cast<std::uint8_t>(c));
    // Bold and italic together give 0x21, and the regular bit is set only when neither is. The
    // subfamily name is not derived from these flags, so the caller sets it to match.
    Put16(os2, desc.bold || desc.italic ? ((desc.bold ? 0x20u : 0u) | (desc.italic ? 0x01u : 0u))
                                        : 0x40u);
    Put16(os2, static_cast<std::uint32_t>(first));
    Put16(os2, static_cast<std::uint32_t>(last));
    PutS16(os2, desc.ascender);
    PutS16(os2, desc.descender);
    PutS16(os2, 0); // typo line gap
    Put16(os2, desc.winAscent.value_or(static_cast<std::uint16_t>(desc.ascender)));
    // The win descent counts downwards as a positive number, so a descender of -200 becomes 200.
    Put16(os2, desc.winDescent.value_or(static_cast<std::uint16_t>(-desc.descender)));
    Put32(os2, 1); // code page Latin 1
    Put32(os2, 0);
    PutS16(os2, desc.glyphTop * 2 / 3); // x height
    PutS16(os2, desc.glyphTop);         // cap height
    Put16(os2, 0);                      // default char
    Put16(os2, 0x20);                   // break char
    Put16(os2, 1);                      // max context

    // cmap: one format 4 subtable for Windows Unicode, one segment per character.
    Bytes cmap;
    // The extra segment is the closing one at 0xFFFF. For 95 characters there are 96 segments,
    // which gives a search range of 128, an entry selector of 6 and a range shift of 64.
    const auto segCount = static_cast<std::uint32_t>(mapped.size() + 1);
    std::uint32_t searchRange = 2;
    std::uint32_t entrySelector = 0;
    while (searchRange * 2 <= segCount * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    Put16(cmap, 0); // version
    Put16(cmap, 1); // one subtable
    Put16(cmap, 3);
    Put16(cmap, 1);
    Put32(cmap, 12);
    Put16(cmap, 4);
    // Sixteen bytes of fixed fields and four 16-bit arrays: 784 for 96 segments.
    Put16(cmap, 16 + 8 * segCount); // length
    Put16(cmap, 0);                 // language
    Put16(cmap, segCount * 2);
    Put16(cmap, searchRange);
    Put16(cmap, entrySelector);
    Put16(cmap, segCount * 2 - searchRange);
    for (const auto& m : mapped)
        Put16(cmap, static_cast<std::uint32_t>(m.first)); // end codes
    Put16(cmap, 0xFFFF);
    Put16(cmap, 0); // reserved pad
    for (const auto& m : mapped)
        Put16(cmap, static_cast<std::uint32_t>(m.first)); // start codes
    Put16(cmap, 0xFFFF);
    // A reader adds the delta to the code modulo 65536 to get the glyph. If 'A' (65) is the first
    // mapped character, its delta is 0xFFC0, and 65 + 0xFFC0 wraps to glyph 1.
    for (std::size_t i = 0; i < mapped.size(); ++i)
        Put16(cmap, static_cast<std::uint32_t>(i + 1 - mapped[i].first) & 0xFFFF); // deltas
    // Sends 0xFFFF to glyph 0 by the same wrap.
    Put16(cmap, 1);
    for (std::uint32_t i = 0; i < segCount; ++i)
        Put16(cmap, 0); // range offsets

    Bytes post;
    Put32(post, 0x00030000);
    // A 16.16 fixed-point angle, -12 degrees being FFF40000. Only the tables say italic; the boxes
    // stay upright.
    Put32(post, desc.italic ? static_cast<std::uint32_t>(-12 << 16) : 0); // italic angle
    PutS16(post, desc.underlinePosition);
    PutS16(post, desc.underlineThickness);
    for (int i = 0; i < 5; ++i)
        Put32(post, 0);

    // Kept in ascending tag order, which the sfnt directory calls for and BuildSfnt does not
    // establish by itself.
    std::vector<sfnt::Table> tables({
        {"OS/2", os2},
        {"cmap", cmap},
        {"glyf", glyf},
        {"head", head},
        {"hhea", hhea},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", maxp},
        {"name", NameTableFor(desc.family, desc.subfamily)},
        {"post", post},
    });
    // Relies on 'OS/2' being first in the list.
    if (!desc.os2)
        tables.erase(tables.begin());
    Bytes font = sfnt::BuildSfnt(tables);
    // The whole file sums to the magic number once the adjustment is in.
    std::uint32_t sum = 0;
    // BuildSfnt pads to whole words, so no bytes are left over. The adjustment field must still be
    // zero here, or its value would enter the sum.
    for (std::size_t i = 0; i + 3 < font.size(); i += 4)
        sum += (std::uint32_t{font[i]} << 24) | (std::uint32_t{font[i + 1]} << 16) |
               (std::uint32_t{font[i + 2]} << 8) | font[i + 3];
    if (auto tables = sfnt::ReadTables(font)) {
        for (const auto& t : *tables) {
            if (t.tag == "head") {
                // The field lies 8 bytes into 'head'. The directory's checksum for 'head' was
                // taken with this field at zero, as the format defines it, so it needs no update.
                const std::uint32_t adjust = 0xB1B0AFBA - sum;
                for (int k = 0; k < 4; ++k)
                    font[t.offset + 8 + k] = static_cast<std::uint8_t>(adjust >> (24 - 8 * k));
            }
        }
    }
    return font;
}

// No characters are mapped, so only glyph 0 exists and the line metrics are what counts: a win
// cell of 1400 units against 1000 in 'hhea'.
sfnt::Bytes WinCellFont() {
    GlyphFontDesc desc;
    desc.winAscent = 1150;
    desc.winDescent = 250;
    return MakeGlyphFont(desc);
}

sfnt::Bytes HheaCellFont() {
    GlyphFontDesc desc;
    desc.ascender = 900;
    desc.descender = -300;
    desc.os2 = false;
    return MakeGlyphFont(desc);
}

} // namespace glyphfont
