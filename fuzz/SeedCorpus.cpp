// Writes the fuzzers' seed corpus: small fixture fonts for the reader's main
// path and its edges, every sfnt flavour and collections, small whole fonts
// with outlines for the drawing path, plus, for each real font named on the
// command line, a font holding only that font's naming table under its
// flavour.
#include "tests/support/DrawingFonts.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/SfntWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using sfnt::Bytes;
using sfnt::NameEntry;
using sfnt::Table;

Table Filler(const char* tag, std::size_t size) {
    return {tag, Bytes(size, 0xA5), 0};
}

Bytes NameFont(const std::vector<NameEntry>& records, const Bytes& extra = {}) {
    return sfnt::BuildSfnt({{"name", sfnt::BuildNameTable(records, extra), 0}});
}

std::vector<std::pair<std::string, Bytes>> Fixtures() {
    using sfnt::MacName;
    using sfnt::MsName;
    std::vector<std::pair<std::string, Bytes>> out;

    const std::vector<NameEntry> usual = {
        MacName(1, "Foo"),       MacName(2, "Regular"),   MsName(0, u"(c) Somebody"),
        MsName(1, u"Foo Bar"),   MsName(2, u"Regular"),   MsName(4, u"Foo Bar Regular"),
        MsName(5, u"Version 1"), MsName(7, u"Trademark"),
    };
    out.emplace_back("usual", NameFont(usual));

    // 'name' listed last, after tables that come before it in the data.
    out.emplace_back("name-last", sfnt::BuildSfnt({Filler("head", 54),
                                                   Filler("cmap", 40),
                                                   {"name", sfnt::BuildNameTable(usual), 0}}));
    out.emplace_back("no-tables", sfnt::BuildSfnt({}));
    out.emplace_back("upper-case-tag", sfnt::BuildSfnt({{"NAME", sfnt::BuildNameTable(usual), 0}}));
    out.emplace_back("cff-flavour", sfnt::BuildSfnt({{"name", sfnt::BuildNameTable(usual), 0}},
                                                    sfnt::kVersionCff));
    out.emplace_back("collection", sfnt::BuildSfnt({}, sfnt::kVersionCollection));
    out.emplace_back("apple-flavour", sfnt::BuildSfnt({{"name", sfnt::BuildNameTable(usual), 0}},
                                                      sfnt::kVersionAppleTrue));

    // Collections: two faces of two flavours; a list that points back at the
    // collection's own header and past the end of the file; the most faces
    // a list may name, all of them one face.
    const Bytes plainFace = NameFont(usual);
    const Bytes cffFace = sfnt::BuildSfnt(
        {Filler("CFF ", 64), {"name", sfnt::BuildNameTable(usual), 0}}, sfnt::kVersionCff);
    out.emplace_back("collection-two", sfnt::BuildCollection({plainFace, cffFace}));
    const std::uint32_t afterList3 = 12 + 4 * 3;
    out.emplace_back("collection-self", sfnt::BuildCollection({plainFace}, {0, afterList3, 12}));
    out.emplace_back("collection-past-end",
                     sfnt::BuildCollection({cffFace}, {0xFFFFFFF0, 0x7FFFFFFF, afterList3}));
    constexpr std::size_t kMostFaces = 65535;
    out.emplace_back("collection-65535",
                     sfnt::BuildCollection(
                         {cffFace}, std::vector<std::uint32_t>(kMostFaces, 12 + 4 * kMostFaces)));

    // Surrogates paired and not, an odd length, an empty string that wins,
    // an ID beyond 7 and other platforms.
    NameEntry odd = MsName(3, u"abcd");
    odd.length = 7;
    NameEntry unicode = MsName(1, u"Unicode platform");
    unicode.platformID = sfnt::kPlatformUnicode;
    out.emplace_back("strings", NameFont({MsName(1, u"A\xD83D\xDE00Z"), MsName(2, u"\xDC00x\xD800"),
                                          odd, MsName(4, u"gone"), MsName(4, u""), unicode,
                                          MsName(300, u"high"), MacName(6, "PS\xA9Name")}));

    // A string that lies beyond the end of the file, and strings stored after
    // the table proper.
    NameEntry beyond = MsName(1, u"");
    beyond.offset = 0xFFF0;
    beyond.length = 64;
    NameEntry outside = MsName(2, u"");
    outside.offset = 0;
    outside.length = 16;
    out.emplace_back("beyond-end", NameFont({beyond, outside}, sfnt::Utf16BE(u"Extra storage!!!")));

    // A count that promises more records than the file holds.
    Bytes cut = NameFont(usual);
    cut.resize(cut.size() - 40);
    out.emplace_back("records-cut", cut);

    // Whole fonts with outlines, metrics and a character map.
    glyphfont::GlyphFontDesc glyphs;
    glyphs.family = "Seed Glyphs";
    glyphs.advances = glyphfont::SameAdvance(U"Copyright (C) 1998 Marlith products", 550);
    glyphs.advances[U'\u00C0'] = 600;
    glyphs.advances[U'\u0416'] = 700;
    out.emplace_back("glyphs", glyphfont::MakeGlyphFont(glyphs));
    glyphs.bold = glyphs.italic = true;
    glyphs.unitsPerEm = 2048;
    glyphs.ascender = 1900;
    glyphs.descender = -500;
    out.emplace_back("glyphs-bold-italic", glyphfont::MakeGlyphFont(glyphs));

    // Fonts hostile to drawing: colour images that claim or decode to far
    // more than a line needs, layers and lookups by the thousand.
    for (drawingfonts::DrawingCase& c : drawingfonts::MakeDrawingCases(1200))
        out.emplace_back("drawing-" + std::filesystem::path(c.name).stem().string(),
                         std::move(c.bytes));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER [FONT...]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        std::size_t count = 0;
        for (const auto& [name, bytes] : Fixtures()) {
            sfnt::WriteFile(dir / (name + ".ttf"), bytes);
            ++count;
        }
        for (int i = 2; i < argc; ++i) {
            const std::filesystem::path font(argv[i]);
            const Bytes bytes = sfnt::ReadFile(font);
            const auto tables = sfnt::ReadTables(bytes);
            if (!tables)
                continue;
            for (const Table& t : *tables) {
                if (t.tag == "name") {
                    sfnt::WriteFile(
                        dir / ("real-" + font.stem().string() + ".ttf"),
                        sfnt::BuildSfnt({{"name", t.bytes, 0}}, sfnt::ReadVersion(bytes)));
                    ++count;
                }
            }
        }
        std::printf("%zu seed(s) in %s\n", count, dir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
