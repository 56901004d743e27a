// What a file may make drawing cost is bounded before the work starts: a
// colour glyph whose image would be far larger than its em, or drawn from
// too many layers, is never decoded and draws as the file's missing-glyph
// shape; a line's shaping stops where its lookups times its characters
// reach a bound, and the rest keeps the character map's glyphs.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "tests/support/DrawingFonts.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

using platform::FontFace;
using platform::FontRequest;

std::shared_ptr<const FontFace> FontFor(const std::string& name, const sfnt::Bytes& bytes,
                                        int px = 21) {
    const auto path = TestRoot() / "fonts" / name;
    std::filesystem::create_directories(path.parent_path());
    sfnt::WriteFile(path, bytes);
    AddFontResourceA(path.c_str(), "Drawing Bounds");
    FontRequest request;
    request.faceName = "Drawing Bounds";
    request.pixelHeight = px;
    request.file = path.string();
    return FontFace::Create(request);
}

QImage Drawn(const FontFace& font, const std::string& text) {
    QImage image = fixtures::WhiteImage(200, 60);
    QPainter painter(&image);
    font.Draw(painter, 5, 5, text, Qt::black);
    return image;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DrawingBoundsTest, ColourImagesFarLargerThanTheEmDrawAsTheMissingGlyph) {
    // Strikes at every em from 8 to 96 px; the missing-glyph shape is a
    // 16 x 16 red square (drawn whole at 21 px); "A" claims 32767 x 32767 pixels in its PNG header,
    // or is a real PNG of 2000 x 2000 (16 MB decoded) that deflates to 16 KB.
    glyphfont::GlyphFontDesc letters = fixtures::BasicFont("Drawing Bounds");
    letters.advances = glyphfont::PrintableAscii(1000); // 21 px apart
    const sfnt::Bytes base = glyphfont::MakeGlyphFont(letters);
    std::vector<std::uint16_t> ppems;
    for (std::uint16_t p = 8; p <= 96; ++p)
        ppems.push_back(p);
    const sfnt::Bytes missing = drawingfonts::SolidPng(16, 16, drawingfonts::kMissingRed);
    const std::uint16_t a = drawingfonts::GlyphOf('A');
    const struct {
        const char* name;
        sfnt::Bytes png;
    } cases[] = {
        {"claims-32767.ttf", drawingfonts::PngClaiming(32767, 32767)},
        {"real-2000.ttf", drawingfonts::SolidPng(2000, 2000, 0x00FF00FF)},
    };
    for (const auto& c : cases) {
        const long before = PeakKilobytes();
        const auto font =
            FontFor(c.name, drawingfonts::WithSbix(base, ppems, {{0, missing}, {a, c.png}}));
        const QImage image = Drawn(*font, "AAA");
        int red = 0;
        int green = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                red += p == QColor(255, 0, 0) ? 1 : 0;
                green += p == QColor(0, 255, 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(red, 3 * 16 * 16) << c.name << ": three missing-glyph squares";
        EXPECT_EQ(green, 0) << c.name;
        EXPECT_LT(PeakKilobytes() - before, 64L << 10) << c.name << ": nothing large decoded";
    }
}

TEST(DrawingBoundsTest, ColourGlyphOfTooManyLayersDrawsAsTheMissingGlyph) {
    glyphfont::GlyphFontDesc desc = fixtures::BasicFont("Drawing Bounds");
    desc.advances = glyphfont::PrintableAscii(500);
    const auto font =
        FontFor("layers.ttf", drawingfonts::WithColorLayers(glyphfont::MakeGlyphFont(desc), 65535,
                                                            drawingfonts::GlyphOf('A')));
    // U+4E00 is not in the file: its missing-glyph shape.
    EXPECT_EQ(Drawn(*font, "A"), Drawn(*font, "\xE4\xB8\x80"));
}

TEST(DrawingBoundsTest, ALineOfManyLargeGlyphsPaintsThemInParts) {
    // 300 different glyphs of 5.6 x 7 ems (560 x 700 px at 100 px, 390 KB
    // of coverage each) that advance by nothing: all of them on screen at
    // once (reaching up far past the top), 117 MB if the line held them all
    // until it paints.
    glyphfont::GlyphFontDesc desc = fixtures::BasicFont("Drawing Bounds");
    desc.advances.clear();
    std::string line;
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
        desc.advances[c] = 7000;
        line += "\xE4";
        line += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        line += static_cast<char>(0x80 | (c & 0x3F));
    }
    desc.glyphTop = 7000;
    auto tables = sfnt::ReadTables(glyphfont::MakeGlyphFont(desc));
    ASSERT_TRUE(tables);
    for (sfnt::Table& t : *tables) {
        if (t.tag != "hmtx")
            continue;
        for (std::size_t at = 0; at + 4 <= t.bytes.size(); at += 4)
            t.bytes[at] = t.bytes[at + 1] = 0;
    }
    const auto font = FontFor("large-glyphs.ttf", sfnt::BuildSfnt(*tables), 100);
    const long before = PeakKilobytes();
    QImage image = fixtures::WhiteImage(800, 800);
    {
        QPainter painter(&image);
        font->Draw(painter, 5, 5, line, Qt::black);
    }
    EXPECT_LT(PeakKilobytes() - before, 48L << 10);
    EXPECT_EQ(image.pixelColor(300, 50), QColor(Qt::black)) << "the glyphs are drawn";
}

TEST(DrawingBoundsTest, ShapingBeyondALinesWorkKeepsTheCharacterMapsGlyphs) {
    // 5,001 lookups; the first turns every glyph into "W" (10 px at 20 px),
    // the Arabic letters are 12 px unshaped.
    const auto font =
        FontFor("lookups.ttf",
                drawingfonts::WithSelfSubstitutions(drawingfonts::ManyScriptsFont("Drawing Bounds"),
                                                    5000, drawingfonts::GlyphOf('W')),
                20);
    const struct {
        int letters;
        int advance;
    } cases[] = {
        {100, 10},  // shaped
        {2000, 12}, // past what one line may cost
    };
    for (const auto& c : cases) {
        std::string line;
        for (int i = 0; i < c.letters; ++i)
            line += "\xD8\xA8"; // beh
        EXPECT_EQ(font->Measure(line).cx, c.letters * c.advance) << c.letters;
    }
}

} // namespace
