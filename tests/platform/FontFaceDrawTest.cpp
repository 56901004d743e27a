// Glyph pixels: the file's own boxes at exact places, its own missing-glyph
// shape, synthesised bold and italic, underline and strike-out, and nothing
// outside the painter's area.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::FontFace;
using platform::FontRequest;

class DrawTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Two files of one family, told apart by the height of their boxes;
        // only the tall one has "Z".
        auto tall = fixtures::BasicFont("Draw Twin");
        tall.advances[U'Z'] = 500;
        s_tall = fixtures::WriteFont("draw-tall.ttf", tall);
        auto low = fixtures::BasicFont("Draw Twin");
        low.glyphTop = 400;
        s_low = fixtures::WriteFont("draw-low.ttf", low);
        AddFontResourceA(s_tall.c_str(), "Draw Twin");
        AddFontResourceA(s_low.c_str(), "Draw Twin");
    }
    static void TearDownTestSuite() {
        RemoveFontResourceA(s_tall.c_str());
        RemoveFontResourceA(s_low.c_str());
    }

    static QImage Draw(const std::string& text, const std::string& file, FontRequest request = {},
                       int x = 5, int y = 5) {
        request.faceName = "Draw Twin";
        request.pixelHeight = 20;
        request.file = file;
        QImage image = fixtures::WhiteImage();
        QPainter painter(&image);
        FontFace::Create(request)->Draw(painter, x, y, text, Qt::black);
        painter.end();
        return image;
    }

    static inline std::string s_tall;
    static inline std::string s_low;
};

TEST_F(DrawTest, GlyphBoxesLandOnExactPixels) {
    // At 20 px: baseline at y + 16; "A" is a box from 1 px to 9 px across and
    // 14 px (700 units) up from the baseline.
    EXPECT_EQ(fixtures::DarkBounds(Draw("A", s_tall)), QRect(6, 7, 8, 14));
    EXPECT_EQ(fixtures::DarkBounds(Draw("AB", s_tall)), QRect(6, 7, 18, 14));
}

TEST_F(DrawTest, EachFileOfAFamilyDrawsItsOwnGlyphs) {
    EXPECT_EQ(fixtures::DarkBounds(Draw("A", s_tall)).height(), 14);
    EXPECT_EQ(fixtures::DarkBounds(Draw("A", s_low)).height(), 8);
    EXPECT_EQ(fixtures::DarkBounds(Draw("A", fixtures::kElsewhere)).height(), 14)
        << "no hint: the earliest file";
}

TEST_F(DrawTest, MissingCharacterDrawsTheFilesOwnMissingGlyph) {
    // The low file lacks "Z": its hollow missing-glyph box (1 to 13 px across,
    // 12 px up, 1 px walls) is drawn, not the tall file's filled "Z".
    const QImage image = Draw("Z", s_low);
    EXPECT_EQ(fixtures::DarkBounds(image), QRect(6, 9, 12, 12));
    EXPECT_TRUE(fixtures::IsDark(image, 6, 15)) << "left wall";
    EXPECT_FALSE(fixtures::IsDark(image, 11, 15)) << "hollow inside";
    EXPECT_TRUE(fixtures::IsDark(Draw("Z", s_tall), 11, 15)) << "the tall file has Z";
}

TEST_F(DrawTest, BoldAndItalicAreSynthesised) {
    FontRequest bold;
    bold.bold = true;
    const QRect plain = fixtures::DarkBounds(Draw("A", s_tall));
    const QRect emboldened = fixtures::DarkBounds(Draw("A", s_tall, bold));
    EXPECT_EQ(emboldened.left(), plain.left());
    EXPECT_EQ(emboldened.width(), plain.width() + 1);
    EXPECT_EQ(emboldened.height(), plain.height());

    FontRequest italic;
    italic.italic = true;
    const QImage slanted = Draw("A", s_tall, italic);
    EXPECT_NE(slanted, Draw("A", s_tall));
    // Slanted to the right: the top row starts further right than the bottom row.
    auto firstDark = [&](int y) {
        for (int x = 0; x < slanted.width(); ++x) {
            if (fixtures::IsDark(slanted, x, y))
                return x;
        }
        return -1;
    };
    EXPECT_GT(firstDark(8), firstDark(20));
}

TEST_F(DrawTest, UnderlineAndStrikeOutAreLinesAcrossTheText) {
    // Baseline at 21. Underline from 2 px below it, 1 px thick; strike-out
    // top 6 px above it. Column 14 lies in the gap between the two boxes.
    FontRequest underline;
    underline.underline = true;
    FontRequest strike;
    strike.strikeOut = true;
    const QImage plain = Draw("AB", s_tall);
    const QImage under = Draw("AB", s_tall, underline);
    const QImage struck = Draw("AB", s_tall, strike);
    for (int x = 5; x < 25; ++x) {
        EXPECT_FALSE(fixtures::IsDark(plain, x, 23));
        EXPECT_TRUE(fixtures::IsDark(under, x, 23)) << x;
    }
    EXPECT_FALSE(fixtures::IsDark(under, 25, 23)) << "the line ends with the text";
    EXPECT_FALSE(fixtures::IsDark(plain, 14, 15));
    EXPECT_TRUE(fixtures::IsDark(struck, 14, 15));
    EXPECT_FALSE(fixtures::IsDark(struck, 14, 14));
    EXPECT_FALSE(fixtures::IsDark(struck, 14, 16));
}

TEST_F(DrawTest, DrawsOnlyInsideThePaintersAreaAndFollowsItsTransform) {
    EXPECT_EQ(Draw("AB", s_tall, {}, -1000, 5), fixtures::WhiteImage());
    EXPECT_EQ(Draw("AB", s_tall, {}, 5, 10000), fixtures::WhiteImage());

    FontRequest request;
    request.faceName = "Draw Twin";
    request.pixelHeight = 20;
    request.file = fixtures::kElsewhere;
    const auto font = FontFace::Create(request);
    QImage clipped = fixtures::WhiteImage();
    {
        QPainter painter(&clipped);
        painter.setClipRect(QRect(0, 0, 15, 60));
        font->Draw(painter, 5, 5, "AB", Qt::black);
    }
    EXPECT_EQ(fixtures::DarkBounds(clipped), QRect(6, 7, 8, 14)) << "B lies outside the clip";

    QImage moved = fixtures::WhiteImage();
    {
        QPainter painter(&moved);
        painter.translate(-50, -20);
        font->Draw(painter, 55, 25, "AB", Qt::black);
    }
    EXPECT_EQ(moved, Draw("AB", fixtures::kElsewhere));
}

TEST_F(DrawTest, DrawsInTheColourGiven) {
    FontRequest request;
    request.faceName = "Draw Twin";
    request.pixelHeight = 20;
    request.file = fixtures::kElsewhere;
    QImage image = fixtures::WhiteImage();
    {
        QPainter painter(&image);
        platform::FontFace::Create(request)->Draw(painter, 5, 5, "A", QColor(200, 0, 0));
    }
    EXPECT_EQ(QColor(image.pixel(10, 15)), QColor(200, 0, 0));
}

} // namespace
