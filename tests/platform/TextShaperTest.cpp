// Text of every writing system: shaped runs in visual order with the glyphs
// the fonts' own substitutions give, unshaped scripts exactly as the
// character map and hinted advances lay them out, colour glyphs (bitmaps and
// palette layers) in colour at the em asked.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "platform/OpenFace.h"
#include "platform/TextShaper.h"
#include "platform/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::FontFace;
using platform::FontRequest;
using platform::OpenFace;

// The fixtures join a folder and file name to this by plain concatenation, so the trailing slash
// has to stay.
const std::string kFonts = "/usr/share/fonts/truetype/";

// The glyph names of a line as ShapeLine lays it out, left to right.
std::vector<std::string> GlyphNames(const std::string& path, const std::string& text, int ppem,
                                    std::vector<platform::ShapedGlyph>* glyphs = nullptr) {
    // The face that shapes the text and the FreeType face opened below must both be face 0 of the
    // same file. The glyph numbers from one are looked up by name in the other.
    auto face = OpenFace::Get(path, 0);
    // A failure comes back as a single name no font has, so the caller's comparison fails and
    // prints the cause. The glyph list the caller passed stays empty.
    if (!face)
        return {"(no face)"};
    FT_Library library = nullptr;
    FT_Face named = nullptr;
    std::vector<std::string> names;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &named) != 0)
        return {"(no FreeType face)"};
    platform::ShapeRequest request;
    request.face = face;
    request.ppem = ppem;
    // Runs arrive in visual order, so appending their glyphs one run after another gives the whole
    // line from left to right, even when it mixes directions.
    for (const platform::GlyphRun& run : platform::ShapeLine(request, text)) {
        for (const platform::ShapedGlyph& g : run.glyphs) {
            // The buffer starts empty for each glyph, so a glyph without a name is seen as such
            // and does not inherit the previous one. Glyph 1087 without a name becomes "gid1087".
            char name[64] = "";
            FT_Get_Glyph_Name(named, g.glyph, name, sizeof name);
            // Named as hb-shape names a glyph the file gives no name.
            names.emplace_back(name[0] != 0 ? std::string(name) : "gid" + std::to_string(g.glyph));
            if (glyphs != nullptr)
                glyphs->push_back(g);
        }
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(named);
    FT_Done_FreeType(library);
    return names;
}

// Compares glyph names, which show both the substitution and the order. The Arabic word has four
// letters but three names: lam and alef share "uniFEFC", and the last letter, meem, comes first
// because the list runs from left to right.
TEST(ScriptsTest, ComplexScriptsAreShapedInVisualOrder) {
    struct Case {
        const char* label;
        const char* font;
        const char* text;
        std::vector<std::string> names; // left to right
    } cases[] = {
        {"Arabic joins, lam-alef ligates, right to left",
         "dejavu/DejaVuSans.ttf",
         "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", // سلام
         {"uni0645", "uniFEFC", "uniFEB3"}},
        {"Devanagari conjunct with the i-matra before it",
         "freefont/FreeSerif.ttf",
         "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF", // क्षि
         {"isigndeva", "dev_ka__ssa.akhn"}},
        {"Hebrew with its marks, right to left",
         "noto/NotoSansHebrew-Regular.ttf",
         "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D", // שָׁלוֹם
         {"uni05DD", "uni05B9", "uni05D5", "uni05DC", "uni05B8", "uni05C1", "uni05E9"}},
        {"Thai tone mark over a tall consonant",
         "noto/NotoSansThai-Regular.ttf",
         "\xE0\xB8\x9B\xE0\xB9\x88\xE0\xB8\xB2", // ป่า
         {"uni0E1B", "uni0E48.narrow", "uni0E32"}},
        {"mixed: Latin, then the digits left of the Arabic word",
         "dejavu/DejaVuSans.ttf",
         "abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 123",
         {"a", "b", "c", "space", "one", "two", "three", "space", "uni0645", "uniFEFC", "uniFEB3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = kFonts + c.font;
        // An absent font fails the test and does not skip it, so a machine without the font
        // packages cannot pass by testing nothing.
        ASSERT_TRUE(std::filesystem::exists(path)) << path << ": run tools/setup.sh";
        EXPECT_EQ(GlyphNames(path, c.text, 48), c.names);
    }
}

// Uses the same Hebrew word as the table above, whose expected names show which positions hold
// marks. It first checks the shaped glyphs themselves, then that FontFace reports the same width.
TEST(ScriptsTest, MarksArePlacedByTheirOffsetsAndTheExtentIsTheAdvances) {
    std::vector<platform::ShapedGlyph> glyphs;
    GlyphNames(kFonts + "noto/NotoSansHebrew-Regular.ttf",
               "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D", 48, &glyphs);
    // The fixed positions read below need all seven glyphs. This also stops the test when
    // GlyphNames could not open the font and left the list empty.
    ASSERT_EQ(glyphs.size(), 7u);
    long long width = 0;
    for (const auto& g : glyphs)
        width += g.xAdvance;
    // From left to right these are the holam (1), the qamats (4) and the shin dot (5). Each takes
    // no room of its own and reaches its letter only through its offset, so a zero offset would
    // leave it beside the letter.
    for (int mark : {1, 4, 5}) {
        EXPECT_EQ(glyphs[mark].xAdvance, 0) << mark;
        EXPECT_NE(glyphs[mark].xOffset, 0) << mark;
    }

    // The measure of a font is the sum of the advances it draws.
    const std::string path = kFonts + "noto/NotoSansHebrew-Regular.ttf";
    AddFontResourceA(path.c_str(), "Noto Sans Hebrew");
    FontRequest request;
    request.faceName = "Noto Sans Hebrew";
    // Has to equal the 48 passed to GlyphNames above, as advances depend on the pixel size and the
    // two widths are compared exactly.
    request.pixelHeight = 48;
    request.file = path;
    EXPECT_EQ(FontFace::Create(request)
                  ->Measure("\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D")
                  .cx,
              width);
    RemoveFontResourceA(path.c_str());
}

// Latin, Greek, Cyrillic and CJK lines keep the layout of one character-map
// glyph per character with its hinted advance, in every size and style.
TEST(ScriptsTest, UnshapedScriptsKeepTheCharacterMapLayout) {
    auto fixture = fixtures::BasicFont("Scripts Boxes");
    // The second text contains this letter, so the fixture needs a glyph for it. Its advance of
    // 600 differs from the 500 of "A", which makes a mix-up show in the width.
    fixture.advances[U'\u00E9'] = 600;
    std::vector<std::string> files = {fixtures::WriteFont("scripts-boxes.ttf", fixture)};
    // Every file of the set-up's Latin and Japanese font packages, and Noto Sans.
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
          "/usr/share/fonts/truetype/freefont", "/usr/share/fonts/opentype/ipafont-gothic"}) {
        // With an error code the iterator of an absent folder is simply empty and does not throw.
        // The count of files checked below then tells whether enough were found.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().string();
            if (name.ends_with(".ttf") || name.ends_with(".otf"))
                files.push_back(name);
        }
    }
    if (std::filesystem::exists(kFonts + "noto/NotoSans-Regular.ttf"))
        files.push_back(kFonts + "noto/NotoSans-Regular.ttf");
    // Without this floor the loops could run over the fixture alone and still pass.
    ASSERT_GE(files.size(), 20u) << "run tools/setup.sh";
    // Each text must come out of ShapeLine as a single run, because only the first run is
    // compared. A line that is split into several runs does not belong here.
    const char* texts[] = {
        "Copyright (C) 1998 Marlith products",
        "fi ffl AV To Wa \xC3\xA9t\xC3\xA9 na\xC3\xAFve",       // ligature and kerning pairs
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",             // Αθήνα
        "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 (1)", // Москва (1)
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\x8B\xE3\x81\xAA "
        "\xE3\x82\xAB\xE3\x83\x8A",
        "\xEA\xB0\x80 \xE2\x80\x94 \xC2\xAB\xE2\x80\xA6\xC2\xBB", // 가 — «…»
        "\xE1\x83\xA5\xE1\x83\x90\xE1\x83\xA0\xE1\x83\x97\xE1\x83\xA3\xE1\x83\x9A\xE1\x83"
        "\x98", // ქართული
    };
    for (const std::string& file : files) {
        // Every file is registered under the same family and removed at the end of its turn, so
        // the name stands for one of these files at a time.
        AddFontResourceA(file.c_str(), "Scripts Identity");
        auto face = OpenFace::Get(file, 0);
        ASSERT_TRUE(face) << file;
        for (const char* text : texts) {
            for (int px : {9, 12, 21, 48}) {
                for (bool bold : {false, true}) {
                    SCOPED_TRACE(file + " " + text + " " + std::to_string(px) +
                                 (bold ? " bold" : ""));
                    FontRequest request;
                    request.faceName = "Scripts Identity";
                    request.pixelHeight = px;
                    request.bold = bold;
                    request.file = file;
                    const auto font = FontFace::Create(request);
                    // Bold is synthesised only for a file that is not bold already. For a bold
                    // file both turns of the loop therefore expect the plain advances; for a
                    // regular one the second turn expects the emboldened ones.
                    const bool embolden = bold && !face->IsBold();
                    long long before = 0;
                    std::vector<unsigned> glyphs;
                    const std::string_view line(text);
                    // The loop has no step of its own: DecodeUtf8 moves the position past the
                    // character it reads. The five bytes of "été" thus give three glyphs.
                    for (std::size_t pos = 0; pos < line.size();) {
                        glyphs.push_back(face->GlyphIndex(platform::DecodeUtf8(line, pos)));
                        // Advances are taken one glyph at a time at this pixel size and then
                        // added. Scaling the total once could round to another width, and any
                        // kerning would show as a difference.
                        before += face->Advance(px, glyphs.back(), embolden);
                    }
                    EXPECT_EQ(font->Measure(text).cx, before);
                    platform::ShapeRequest shaping;
                    shaping.face = face;
                    shaping.ppem = px;
                    shaping.embolden = embolden;
                    const auto runs = platform::ShapeLine(shaping, text);
                    // Must hold before the first run is read below, and is itself part of the
                    // claim: the text is not broken up.
                    ASSERT_EQ(runs.size(), 1u);
                    std::vector<unsigned> after;
                    for (const auto& g : runs[0].glyphs)
                        after.push_back(g.glyph);
                    // Equal widths could still hide a swapped glyph, so the glyph numbers are
                    // compared too. An "fi" ligature would make this list one shorter than the
                    // expected one.
                    EXPECT_EQ(after, glyphs);
                }
            }
        }
        RemoveFontResourceA(file.c_str());
    }
}

// Sequences in the scripts drawn unshaped (marks, jamo, emoji, ignorable
// characters) are shaped as hb-shape shapes them with kerning and ligatures
// off: the glyphs of the fonts' own substitutions.
TEST(ScriptsTest, SequencesInUnshapedScriptsTakeTheFontsSubstitutions) {
    // A hidden character keeps its place in the expected names as "space". In "fi Wa", U+2060,
    // "To", U+FE0F, nine characters give nine names: the second "space" is the word joiner and the
    // last one the selector. Only names are compared here, not widths.
    struct Case {
        const char* label;
        const char* font;
        const char* text;
        // A name such as "gid2105" is just the glyph's index in the installed file, so a font
        // release that orders its glyphs differently needs new numbers here.
        std::vector<std::string> names;
    } cases[] = {
        {"a with dot below and circumflex, composed",
         "noto/NotoSans-Regular.ttf",
         "a\xCC\xA3\xCC\x82",
         {"uni1EAD"}},
        {"decomposed Greek",
         "noto/NotoSans-Regular.ttf",
         "\xCE\xB1\xCC\x81\xCE\xB9\xCC\x88",
         {"alphatonos", "iotadieresis"}},
        {"conjoining jamo as one syllable",
         "nanum/NanumGothic.ttf",
         "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",
         {"gid1087"}},
        {"family joined by zero width joiners",
         "noto/NotoColorEmoji.ttf",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "\xE2\x80\x8D\xF0\x9F\x91\xA6",
         {"gid2105"}},
        {"two flags",
         "noto/NotoColorEmoji.ttf",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
         {"gid1600", "gid1639"}},
        {"skin tone and keycap",
         "noto/NotoColorEmoji.ttf",
         "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
         "1\xEF\xB8\x8F\xE2\x83\xA3",
         {"gid2051", "gid1471"}},
        {"no ligature, no kerning, a word joiner and a selector hidden",
         "noto/NotoSans-Regular.ttf",
         "fi Wa\xE2\x81\xA0To\xEF\xB8\x8F",
         {"f", "i", "space", "W", "a", "space", "T", "o", "space"}},
        {"isolates hidden",
         "dejavu/DejaVuSans.ttf",
         "A\xE2\x81\xA7"
         "B\xE2\x81\xA9"
         "C",
         {"A", "space", "B", "space", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = kFonts + c.font;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << ": run tools/setup.sh";
        EXPECT_EQ(GlyphNames(path, c.text, 48), c.names);
    }
}

TEST(ScriptsTest, ColourGlyphsAreInColourAtTheEmAsked) {
    const std::string path = kFonts + "noto/NotoColorEmoji.ttf";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << ": run tools/setup.sh";
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    // The table pointers belong to the face, so the line height has to be worked out before the
    // face is released.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    const int em = 26;
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    ASSERT_NE(head, nullptr);
    const int upem = head->Units_Per_EM; // FreeType gives a bitmap-only face none
    ASSERT_GT(upem, 0);
    // Ascent and descent are each rounded to whole pixels before they are added. With 1000 units
    // per em, an ascent of 950 and a descent of 250 would give 25 + 7 = 32 at 26 px, while
    // rounding their sum would give 31.
    const int line =
        (os2->usWinAscent * em + upem / 2) / upem + (os2->usWinDescent * em + upem / 2) / upem;
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    AddFontResourceA(path.c_str(), "Noto Color Emoji");
    FontRequest request;
    request.faceName = "Noto Color Emoji";
    request.pixelHeight = em;
    request.file = path;
    const auto font = FontFace::Create(request);
    const char* grin = "\xF0\x9F\x98\x80"; // 😀
    EXPECT_EQ(font->Measure(grin).cy, line);
    EXPECT_LT(font->Measure(grin).cx, 2 * em);

    QImage image = fixtures::WhiteImage(200, 200);
    QPainter painter(&image);
    font->Draw(painter, 10, 10, grin, Qt::black);
    // Drawing has to be finished before the pixels are read.
    painter.end();
    QRect ink;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grows the box around everything that is not white. The rectangle starts out null,
            // and uniting a null rectangle with a pixel gives just that pixel.
            if (c != Qt::white)
                ink |= QRect(x, y, 1, 1);
            // Greys have no saturation and dark pixels a low value, so a glyph drawn as a grey or
            // black shape would count nothing here.
            if (c.hsvSaturation() > 100 && c.value() > 100)
                ++coloured;
        }
    }
    EXPECT_GT(coloured, 50) << "drawn in colour, not grey";
    // At an em of 26 the ink must be 19 to 30 px high. That leaves room for the margins of the
    // picture, but not for a bitmap drawn at another size.
    EXPECT_GE(ink.height(), em * 3 / 4);
    EXPECT_LE(ink.height(), em + 4) << "the strike is scaled to the em";
    RemoveFontResourceA(path.c_str());
}

} // namespace

namespace {

// 'COLR' version 0 drawing "A" (glyph 1) as one layer, the box of "B"
// (glyph 2, wider than "A"'s) in palette colour 0; 'CPAL' with that one colour.
std::vector<sfnt::Table> ColourLayerTables(std::uint8_t red, std::uint8_t green,
                                           std::uint8_t blue) {
    sfnt::Bytes colr;
    sfnt::Put16(colr, 0);  // version
    sfnt::Put16(colr, 1);  // base glyph records
    // The header fills 2 + 2 + 4 + 4 + 2 = 14 bytes and the one base record 6, which puts the
    // layer at 20. Adding a record means moving these offsets.
    sfnt::Put32(colr, 14); // at 14
    sfnt::Put32(colr, 20); // layer records at 20
    sfnt::Put16(colr, 1);  // one layer record
    sfnt::Put16(colr, 1);  // 14: glyph 1, first layer 0, one layer
    sfnt::Put16(colr, 0);
    sfnt::Put16(colr, 1);
    sfnt::Put16(colr, 2); // 20: glyph 2 in palette entry 0
    sfnt::Put16(colr, 0);
    sfnt::Bytes cpal;
    sfnt::Put16(cpal, 0);  // version
    sfnt::Put16(cpal, 1);  // entries per palette
    sfnt::Put16(cpal, 1);  // palettes
    sfnt::Put16(cpal, 1);  // colour records
    // Twelve bytes of header and one two-byte palette index come before the colours.
    sfnt::Put32(cpal, 14); // at 14
    sfnt::Put16(cpal, 0);  // palette 0 starts at record 0
    // Colours are stored blue first with alpha last, so the call with 220, 20, 20 writes 20, 20,
    // 220, 255.
    cpal.insert(cpal.end(), {blue, green, red, 255});
    return {{"COLR", colr}, {"CPAL", cpal}};
}

} // namespace

TEST(ScriptsTest, ColourLayersDrawInTheirPaletteColours) {
    glyphfont::GlyphFontDesc desc = fixtures::BasicFont("Colour Layers");
    // Replaces the whole map and does not add to it. Glyphs are numbered in character order after
    // the missing-glyph shape, so "A" is 1 and "B" is 2, as the colour tables assume. With the
    // fixture's space kept, "A" would be glyph 2.
    desc.advances = {{U'A', 500}, {U'B', 900}};
    auto tables = sfnt::ReadTables(glyphfont::MakeGlyphFont(desc));
    ASSERT_TRUE(tables);
    for (auto& t : ColourLayerTables(220, 20, 20))
        tables->push_back(std::move(t));
    const auto path = TestRoot() / "fonts" / "colour-layers.ttf";
    std::filesystem::create_directories(path.parent_path());
    sfnt::WriteFile(path, sfnt::BuildSfnt(*tables));

    AddFontResourceA(path.c_str(), "Colour Layers");
    FontRequest request;
    request.faceName = "Colour Layers";
    request.pixelHeight = 20;
    request.file = path.string();
    const auto font = FontFace::Create(request);
    QImage image = fixtures::WhiteImage();
    QPainter painter(&image);
    font->Draw(painter, 5, 5, "A", Qt::black);
    painter.end();
    RemoveFontResourceA(path.c_str());
    // The layer is "B"'s box, 0.9 em less a tenth on each side: 14 px wide.
    const QColor middle = image.pixelColor(13, 18);
    // White has a high green and black a low red, so the two checks together accept neither the
    // background nor the text colour.
    EXPECT_GT(middle.red(), 180) << "in the palette's red, not the text's black";
    EXPECT_LT(middle.green(), 80);
    int reddish = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts along a single row, so the number is the width of the layer in pixels.
            reddish += y == 18 && c.red() > 180 && c.green() < 80;
            black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    }
    // One pixel less than the 14 px of "B" allows for a soft edge. The box of "A" would be 10 px
    // less 2 on each side, only 6 px, and cannot reach this.
    EXPECT_GE(reddish, 13) << "the layer is the wider box";
    // Looks at the whole image, so it also catches the plain outline of "A" drawn under or beside
    // the layer.
    EXPECT_EQ(black, 0) << "nothing in the text's black";
}
