// Text measures from fonts whose metrics are known: whole-pixel advances and
// the line height, with bad UTF-8 read as the replacement character.
#include "FontFixtures.h"

#include "fontfile/CTTFInfo.h"
#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::FontFace;
using platform::FontRequest;

class MeasureTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_regular = fixtures::WriteFont("measure.ttf", fixtures::BasicFont("Measure"));
        auto bold = fixtures::BasicFont("Measure Bold");
        bold.bold = true;
        s_bold = fixtures::WriteFont("measure-bold.ttf", bold);
        AddFontResourceA(s_regular.c_str(), "Measure");
        AddFontResourceA(s_bold.c_str(), "Measure Bold");
    }
    static void TearDownTestSuite() {
        RemoveFontResourceA(s_regular.c_str());
        RemoveFontResourceA(s_bold.c_str());
    }
    static std::shared_ptr<const FontFace> Font(const std::string& face, int px, bool bold = false,
                                                bool italic = false) {
        FontRequest request;
        request.faceName = face;
        request.pixelHeight = px;
        request.bold = bold;
        request.italic = italic;
        request.file = fixtures::kElsewhere;
        return FontFace::Create(request);
    }
    static inline std::string s_regular;
    static inline std::string s_bold;
};

TEST_F(MeasureTest, WidthIsSumOfAdvancesAndHeightIsTheLine) {
    struct Case {
        const char* label;
        int px;
        std::string text;
        int cx;
        int cy;
    } cases[] = {
        {"two half-em glyphs", 20, "AB", 20, 20},
        {"empty text keeps the line height", 20, "", 0, 20},
        {"whole em", 20, "AWB", 40, 20},
        {"space", 20, "A B", 30, 20},
        {"unmapped character: the missing glyph's advance", 20, "A?", 24, 20},
        {"unmapped two-byte character", 20, "\xC3\xA9", 14, 20},
        {"invalid byte reads as U+FFFD", 20, "A\xFF", 24, 20},
        {"truncated sequence at the end is one U+FFFD", 20, "A\xE3\x81", 24, 20},
        {"surrogate encoded in UTF-8 is invalid", 20, "\xED\xA0\x80", 14 * 3, 20},
        {"smaller size", 10, "AB", 10, 10},
        {"larger size", 40, "W", 40, 40},
    };
    for (const Case& c : cases) {
        const platform::TextSize size = Font("Measure", c.px)->Measure(c.text);
        EXPECT_EQ(size.cx, c.cx) << c.label;
        EXPECT_EQ(size.cy, c.cy) << c.label;
    }
    EXPECT_EQ(Font("Measure", 20)->Ascent(), 16);
}

TEST_F(MeasureTest, SyntheticBoldWidensEachGlyphByOnePixel) {
    EXPECT_EQ(Font("Measure", 20, true)->Measure("AB").cx, 22);
    EXPECT_EQ(Font("Measure", 20, false, true)->Measure("AB").cx, 20) << "italic keeps advances";
    EXPECT_EQ(Font("Measure Bold", 20, true)->Measure("AB").cx, 20)
        << "a bold file is not emboldened";
}

// The line is the OS/2 win cell scaled to the em and rounded, not 'hhea'
// (which FreeType's size metrics follow); 'hhea' only without an OS/2 table.
TEST_F(MeasureTest, LineIsTheWinCellOfOs2) {
    auto tall = fixtures::BasicFont("Measure Win Cell"); // 'hhea' 800 / -200
    tall.winAscent = 1150;
    tall.winDescent = 250;
    auto noOs2 = fixtures::BasicFont("Measure No OS2");
    noOs2.ascender = 900;
    noOs2.descender = -300;
    noOs2.os2 = false;
    const std::string tallPath = fixtures::WriteFont("measure-win.ttf", tall);
    const std::string noOs2Path = fixtures::WriteFont("measure-no-os2.ttf", noOs2);
    AddFontResourceA(tallPath.c_str(), "Measure Win Cell");
    AddFontResourceA(noOs2Path.c_str(), "Measure No OS2");
    struct Case {
        const char* face;
        int px;
        int ascent;
        int height;
    } cases[] = {
        {"Measure Win Cell", 20, 23, 23 + 5},
        {"Measure Win Cell", 10, 12, 12 + 3}, // 11.5 and 2.5 round up
        {"Measure Win Cell", 21, 24, 24 + 5}, // 24.15 and 5.25
        {"Measure No OS2", 20, 18, 18 + 6},
        {"Measure No OS2", 21, 19, 19 + 6}, // 18.9 and 6.3
    };
    // Our reader's three numbers, kept in the table, give the same line
    // height with no file opened.
    for (const std::string& path : {tallPath, noOs2Path}) {
        const CTTFInfo info(path.c_str());
        ASSERT_TRUE(info.m_lineCell.has_value()) << path;
        platform::KeepTableLineCell(path, *info.m_lineCell);
    }
    for (const Case& c : cases) {
        const auto font = Font(c.face, c.px);
        EXPECT_EQ(font->Ascent(), c.ascent) << c.face << " " << c.px;
        EXPECT_EQ(font->Measure("AB").cy, c.height) << c.face << " " << c.px;
        FontRequest own;
        own.faceName = c.face;
        own.pixelHeight = c.px;
        own.file = std::string(c.face) == "Measure Win Cell" ? tallPath : noOs2Path;
        EXPECT_EQ(FontFace::LineHeightAhead(own), c.height) << c.face << " " << c.px;
        // Not the file the face name draws: only a measure tells.
        own.faceName = "Measure";
        EXPECT_EQ(FontFace::LineHeightAhead(own), std::nullopt) << c.face;
    }

    // The text's top is at y and its baseline `ascent` below: the 700-unit
    // box of "A" ends there.
    QImage image = fixtures::WhiteImage();
    QPainter painter(&image);
    Font("Measure Win Cell", 20)->Draw(painter, 5, 5, "A", Qt::black);
    painter.end();
    EXPECT_EQ(fixtures::DarkBounds(image), QRect(6, 5 + 23 - 14, 8, 14));

    RemoveFontResourceA(tallPath.c_str());
    RemoveFontResourceA(noOs2Path.c_str());
}

} // namespace
