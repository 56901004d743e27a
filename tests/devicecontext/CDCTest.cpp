// The device context on an image: font and brush selection, point sizes at a
// device's DPI, text output, rectangles through the mix mode, focus frames,
// the viewport origin and the clip box.
#include "framework/CDC.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kFamily = "Device Glyphs";

// "A" and "B" advance half an em, "W" a whole em; the line is one em.
class CDCTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        glyphfont::GlyphFontDesc desc;
        desc.family = kFamily;
        // Advances are in font units, so 500 for "A" and "B" is half an em and 1000 for "W" is a
        // whole one. At a 20 px em that makes 10, 10 and 20 px.
        desc.advances = glyphfont::SameAdvance(U"AB", 500);
        desc.advances[U'W'] = 1000;
        // The directory has to exist before the font file is written into it.
        std::filesystem::create_directories(TestRoot() / "fonts");
        s_path = (TestRoot() / "fonts" / "device.ttf").string();
        sfnt::WriteFile(s_path, glyphfont::MakeGlyphFont(desc));
        // The path is the key of the registration. Every test's font names the same path, and
        // TearDownTestSuite removes the font by it, so s_path must not change while the suite
        // runs.
        AddFontResourceA(s_path.c_str(), kFamily);
    }
    static void TearDownTestSuite() { RemoveFontResourceA(s_path.c_str()); }

    // QImage keeps its resolution in whole dots per metre, so the DPI is rounded on the way in: 96
    // / 0.0254 is 3779.5 and becomes 3780, which is 96.01 dots per inch and reads back as 96.
    static QImage Image(int dpi = 96, QColor fill = Qt::white) {
        QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(fill);
        return image;
    }

    // The fixture's font at `tenths` of a point, for its file, as a sample
    // line's font is made.
    static BOOL CreateDeviceFont(CFont& font, int tenths, CDC* pDC = nullptr) {
        // Value initialization leaves the weight and the other fields at zero, so the height and
        // the face name are all that is chosen here. A null pDC means no device sets the size.
        LOGFONT lf{};
        lf.lfHeight = tenths;
        CopyFaceName(lf.lfFaceName, kFamily);
        return font.CreatePointFontIndirect(&lf, pDC, s_path.c_str());
    }

    static inline std::string s_path;
};

// The em is LOGPIXELSY x tenths / 720, truncated: the sizes of the style
// bar's list at 96 dpi, then other devices and fractions; a size beyond the
// font table's largest em, at any device, gets that largest em.
TEST_F(CDCTest, PointSizesFollowTheDevicesDpi) {
    // At 96 dpi, 100 tenths give 9600 / 720 = 13.3, so 13, and 95 tenths give 12.7, so 12: nothing
    // is rounded up. A negative height counts by its magnitude, as -150 gives the same 20 as 150.
    // 15360 tenths are the first to reach 2048. INT_MIN has no positive counterpart in an int, and
    // 2400 x INT_MAX needs more than 32 bits, so the arithmetic must be wider than int.
    struct Case {
        int dpi;
        int tenths;
        int pixels;
    } cases[] = {
        {96, 80, 10},         {96, 90, 12},        {96, 100, 13},       {96, 110, 14},
        {96, 120, 16},        {96, 140, 18},       {96, 160, 21},       {96, 180, 24},
        {96, 200, 26},        {96, 220, 29},       {96, 240, 32},       {96, 260, 34},
        {96, 280, 37},        {96, 360, 48},       {96, 480, 64},       {96, 720, 96},
        {96, 150, 20},        {120, 90, 15},       {96, 95, 12},        {72, 105, 10},
        {96, -150, 20},       {96, 15360, 2048},   {96, 15367, 2048},   {96, 999990, 2048},
        {96, -999990, 2048},  {96, INT_MAX, 2048}, {96, INT_MIN, 2048}, {2400, INT_MAX, 2048},
        {2400, INT_MIN, 2048}};
    for (const Case& c : cases) {
        QImage image = Image(c.dpi);
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), c.dpi);
        CFont font;
        EXPECT_TRUE(CreateDeviceFont(font, c.tenths, &dc));
        dc.SelectObject(&font);
        // "W" advances exactly one em, so its width in pixels is the em size the font was given.
        EXPECT_EQ(dc.GetTextExtent("W").cx, c.pixels) << c.dpi << " " << c.tenths;
    }
    // Without a device context: the screen's logical DPI, 96 offscreen.
    QImage image = Image(200);
    QPainter painter(&image);
    CDC dc(&painter);
    CFont font;
    // No device context is passed, although the font is then selected into one at 200 dpi. Had the
    // image's DPI been used, the width would be 200 x 90 / 720 = 25 instead of 12.
    CreateDeviceFont(font, 90);
    dc.SelectObject(&font);
    EXPECT_EQ(dc.GetTextExtent("W").cx, 12);
}

TEST_F(CDCTest, LogFontFieldsShapeTheFont) {
    QImage image = Image();
    QPainter painter(&image);
    CDC dc(&painter);
    auto widthOf = [&](LONG weight) {
        LOGFONT lf;
        // 15 points at 96 dpi are a 20 px em, so "A" and "B" take 10 px each.
        lf.lfHeight = 150;
        lf.lfWeight = weight;
        std::strncpy(lf.lfFaceName, kFamily, LF_FACESIZE - 1);
        CFont font;
        font.CreatePointFontIndirect(&lf, &dc, s_path.c_str());
        CFont* old = dc.SelectObject(&font);
        CSize size;
        // The count of 2 leaves out the "W" that follows in the string; with it the regular width
        // would be 40, not 20.
        EXPECT_TRUE(GetTextExtentPointA(&dc, "ABW", 2, &size)) << "only the first two bytes";
        // The font is local to the lambda, so the previous one goes back into the DC before it is
        // destroyed.
        dc.SelectObject(old);
        return size.cx;
    };
    EXPECT_EQ(widthOf(0), 20);
    // 599 still measures as regular, so the step to bold lies above it and no higher than FW_BOLD.
    EXPECT_EQ(widthOf(599), 20);
    EXPECT_EQ(widthOf(FW_BOLD), 22) << "synthetic bold: a pixel per glyph";
    CFont font;
    EXPECT_FALSE(font.CreatePointFontIndirect(nullptr, &dc));
}

TEST_F(CDCTest, SelectionReturnsThePreviousObject) {
    QImage image = Image();
    QPainter painter(&image);
    CDC dc(&painter);
    CFont info;
    CreateDeviceFont(info, 150, &dc);
    CFont* stock = dc.SelectObject(&info);
    ASSERT_NE(stock, nullptr) << "a fresh DC has a default font";
    CFont never;
    EXPECT_EQ(dc.SelectObject(&never), nullptr) << "an uncreated font is not selected";
    // The refused selection must leave the earlier font in place: the size is still that of info,
    // two advances of 10 px and a line of 20 px.
    EXPECT_EQ(dc.GetTextExtent("AB"), CSize(20, 20));
    {
        // A font deleted while selected still measures: the DC keeps it alive.
        CFont sample;
        // 300 tenths are a 40 px em, so "AB" measures 40 and cannot be mistaken for the 20 of
        // info.
        CreateDeviceFont(sample, 300, &dc);
        EXPECT_EQ(dc.SelectObject(&sample), &info);
        sample.DeleteObject();
        EXPECT_EQ(dc.GetTextExtent("AB").cx, 40);
        dc.SelectObject(&info);
    }
    // The returned pointer is the very object that was selected, which lets callers restore a DC
    // by handing back what they got.
    EXPECT_EQ(dc.SelectObject(stock), &info);

    CBrush brush;
    CBrush uncreated;
    EXPECT_EQ(dc.SelectObject(&uncreated), nullptr);
    brush.CreateSolidBrush(RGB(1, 2, 3));
    CBrush* stockBrush = dc.SelectObject(&brush);
    ASSERT_NE(stockBrush, nullptr);
    EXPECT_EQ(dc.SelectObject(stockBrush), &brush);
    // SetROP2 returns the mode it replaces, so the first call also shows that a fresh DC starts
    // with R2_COPYPEN.
    EXPECT_EQ(dc.SetROP2(R2_MERGEPENNOT), R2_COPYPEN);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_MERGEPENNOT);
}

TEST_F(CDCTest, TextOutFillsTheCellWhiteAndDrawsBlack) {
    // The gray ground tells the white that TextOut paints apart from pixels it never touched.
    QImage image = Image(96, Qt::gray);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        CFont font;
        CreateDeviceFont(font, 150, &dc);
        CFont* old = dc.SelectObject(&font);
        EXPECT_TRUE(dc.TextOut(5, 5, "A"));
        dc.SelectObject(old);
    }
    // The cell is 10 x 20 at (5, 5); the box of "A" covers columns 6 to 13,
    // rows 7 to 20 (baseline at 21).
    EXPECT_EQ(QColor(image.pixel(10, 15)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::white));
    // The last pixel of the cell: 5 + 10 - 1 = 14 and 5 + 20 - 1 = 24.
    EXPECT_EQ(QColor(image.pixel(14, 24)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(15, 15)), QColor(Qt::gray)) << "right of the cell";
    EXPECT_EQ(QColor(image.pixel(10, 25)), QColor(Qt::gray)) << "below the cell";
}

TEST_F(CDCTest, ViewportOriginMovesLogicalPoints) {
    // Draws the same text and rectangle at (x, y) under a given origin. The rectangle starts 22 px
    // down, just below the 20 px line, so both can be compared in one image.
    auto draw = [&](int orgX, int orgY, int x, int y) {
        QImage image = Image();
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_EQ(dc.SetViewportOrg(orgX, orgY), CPoint(0, 0));
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(orgX, orgY));
        CFont font;
        CreateDeviceFont(font, 150, &dc);
        dc.SelectObject(&font);
        dc.TextOut(x, y, "AB");
        dc.Rectangle(x, y + 22, x + 10, y + 30);
        return image;
    };
    // The origin is added to each logical point: 105 - 100 = 5 and 205 - 200 = 5, so both images
    // must match in every pixel.
    EXPECT_EQ(draw(-100, -200, 105, 205), draw(0, 0, 5, 5));

    QImage image = Image();
    QPainter painter(&image);
    {
        // The inner block ends the DC while the painter lives on, so that the transform can be
        // checked after the DC's destructor has run.
        CDC dc(&painter);
        dc.SetViewportOrg(-10, -20);
    }
    EXPECT_TRUE(painter.worldTransform().isIdentity()) << "the painter's transform is given back";
}

TEST_F(CDCTest, RectangleOutlinesInsideAndFillsWithTheBrush) {
    QImage image = Image();
    {
        QPainter painter(&image);
        CDC dc(&painter);
        CBrush brush;
        brush.CreateSolidBrush(RGB(0, 0, 255));
        dc.SelectObject(&brush);
        // The rectangle covers columns 10 to 19 and rows 10 to 15.
        dc.Rectangle(CRect(10, 10, 20, 16));
    }
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(19, 15)), QColor(Qt::black)) << "last pixel inside";
    EXPECT_EQ(QColor(image.pixel(20, 12)), QColor(Qt::white)) << "right edge excluded";
    EXPECT_EQ(QColor(image.pixel(15, 16)), QColor(Qt::white)) << "bottom edge excluded";
    EXPECT_EQ(QColor(image.pixel(15, 12)), QColor(0, 0, 255));
    // One pixel in from the last corner is already brush, so the outline is one pixel thick.
    EXPECT_EQ(QColor(image.pixel(18, 14)), QColor(0, 0, 255));
}

TEST_F(CDCTest, MergePenNotTurnsWhiteIntoTheBrushAndBlackIntoWhite) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const QColor palette = QGuiApplication::palette().color(QPalette::Highlight);
    EXPECT_EQ(highlight, RGB(palette.red(), palette.green(), palette.blue()));

    QImage image = Image();
    image.setPixel(15, 12, qRgb(0, 0, 0)); // a pixel of black text
    image.setPixel(10, 10, qRgb(0, 0, 0)); // black under the outline
    {
        QPainter painter(&image);
        CDC dc(&painter);
        CBrush brush;
        brush.CreateSolidBrush(highlight);
        CBrush* old = dc.SelectObject(&brush);
        // The mode computes pen OR NOT destination. White inverts to 0, so the brush colour
        // remains; black inverts to all ones and gives white whatever the brush. The outline is
        // drawn with black, which is 0, so it simply inverts what lies beneath.
        dc.SetROP2(R2_MERGEPENNOT);
        dc.Rectangle(CRect(10, 10, 30, 20));
        dc.SelectObject(old);
    }
    const QColor h(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight));
    EXPECT_EQ(QColor(image.pixel(20, 15)), h) << "white under the brush";
    EXPECT_EQ(QColor(image.pixel(15, 12)), QColor(Qt::white)) << "black text turns white";
    EXPECT_EQ(QColor(image.pixel(12, 10)), QColor(Qt::black)) << "outline inverts white";
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white)) << "outline inverts black";
    EXPECT_EQ(QColor(image.pixel(30, 15)), QColor(Qt::white)) << "outside untouched";
}

TEST_F(CDCTest, FocusRectIsDottedAndDrawingItTwiceRestores) {
    QImage image = Image();
    image.setPixel(11, 10, qRgb(0, 0, 0));
    // Taken after the black pixel is set, so restoring has to bring back that pixel as well as the
    // white ones.
    const QImage before = image;
    QPainter painter(&image);
    CDC dc(&painter);
    const CRect frame(10, 10, 30, 20);
    dc.DrawFocusRect(&frame);
    // An image takes one active painter at a time, so this one ends before the second is opened
    // below.
    painter.end();
    int changedTop = 0;
    auto changed = [&](int x, int y) { return image.pixel(x, y) != before.pixel(x, y); };
    for (int x = 10; x < 30; ++x) {
        changedTop += changed(x, 10) ? 1 : 0;
        if (x + 1 < 30) {
            EXPECT_NE(changed(x, 10), changed(x + 1, 10)) << x;
        }
    }
    // Comparing each pixel with the next, down to row 19, checks that the dots alternate along the
    // left edge too.
    for (int y = 11; y < 19; ++y)
        EXPECT_NE(changed(10, y), changed(10, y + 1)) << y;
    EXPECT_EQ(changedTop, 10) << "every other pixel of the top edge";
    EXPECT_FALSE(changed(20, 15)) << "inside untouched";
    EXPECT_FALSE(changed(30, 15)) << "right edge excluded";
    EXPECT_FALSE(changed(20, 20)) << "bottom edge excluded";

    QPainter again(&image);
    CDC dc2(&again);
    dc2.DrawFocusRect(&frame);
    again.end();
    // The dots invert the pixels beneath them, so a second pass over the same frame cancels the
    // first.
    EXPECT_EQ(image, before);
}

} // namespace
