// What a paint draws: the hint, the x positions of the lines, the highlight of
// marked blocks, which blocks a drawing pass visits, and paints that come
// while the set changes under the view.
#include "ViewFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPixmap>

namespace {

constexpr int kNone = -1;

// The first column from `x0` on, in rows [y0, y1), that holds a dark pixel.
int FirstDarkColumn(const QImage& image, int y0, int y1, int x0 = 0) {
    for (int x = x0; x < image.width(); ++x) {
        for (int y = y0; y < y1; ++y) {
            if (IsDark(image.pixel(x, y)))
                return x;
        }
    }
    return kNone;
}

int LastDarkColumn(const QImage& image, int y0, int y1) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = y0; y < y1; ++y) {
            if (IsDark(image.pixel(x, y)))
                return x;
        }
    }
    return kNone;
}

int FirstDarkRow(const QImage& image, int x0, int x1) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (IsDark(image.pixel(x, y)))
                return y;
        }
    }
    return kNone;
}

// Glyphs are boxes from a tenth of the advance in, and from the baseline
// (10 px below a line's top) up to 7 px above it: a character drawn at x
// darkens columns from x + 1 on (its first 0.8 px column stays light), and
// rows from the line's top + 3.
TEST_F(ViewTest, HintIsCentredWithTruncatingDivision) {
    ResizeClient(151, 101);
    ASSERT_EQ(Client(), CRect(0, 0, 151, 101));
    // Drawn 200 px right of the client's origin, so lines that start left of
    // the window can be seen.
    const QImage image = Paint(QPoint(200, 0), QSize(600, 101));
    // "Drop TTF files here!": 20 × 8 = 160, (151 − 160) / 2 = −4 (not −5);
    // y = (101 − 12) / 2 = 44.
    EXPECT_EQ(FirstDarkColumn(image, 44, 56), 200 - 4 + 1);
    EXPECT_EQ(FirstDarkRow(image, 0, 600), 44 + 3);
    // The second line names the test's fonts folder, "(Don't drop files from
    // ~/.local/share/fonts/)", 45 characters: (151 − 360) / 2 = −104 (not
    // −105), at y = 44 + 12 + 2.
    EXPECT_EQ(FirstDarkColumn(image, 58, 70), 200 - 104 + 1);
    EXPECT_EQ(FirstDarkRow(image, 200 - 104, 200 - 8), 58 + 3);
    // The hint leaves the start-up scroll sizes alone.
    EXPECT_EQ(m_pView->GetTotalSize(), CSize(640, 400));
    EXPECT_TRUE(m_pView->m_calls.empty());
}

TEST_F(ViewTest, LinesStartAtTheirOffsetsAndPassTheRightEdge) {
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    ResizeClient(400, 300);
    Load({{"alpha.ttf", "Alpha", "", "", "", true}});
    const QImage image = Paint();
    // The family line at x = 12, the sample at x = 7 (its 1 px inset is whole).
    EXPECT_EQ(FirstDarkColumn(image, 0, kInfoHeight), 12 + 1);
    EXPECT_EQ(FirstDarkColumn(image, kInfoHeight, kInfoHeight + kSampleHeight), 7 + 1);
    // The rectangle's right edge is the text width alone: the family line
    // "Alpha (alpha.ttf)" (17 × 8 = 136) ends beyond it.
    EXPECT_EQ(m_pDoc->m_pRects[0].right, 136);
    EXPECT_EQ(LastDarkColumn(image, 0, kInfoHeight), 12 + 136 - 2);
}

bool AnyDark(const QImage& image, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (IsDark(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

// The sample "A A" at x = 7: boxes over columns 8 to 16 and 28 to 36, rows 2
// to 15 (the baseline is row 16); the space between them stays blank unless
// struck out (row 10), and nothing lies below the baseline unless underlined
// (row 18).
TEST_F(ViewTest, DecorationsShapeTheSampleFont) {
    App().m_nPreferences = PREF_EXAMPLE;
    App().m_strText = "A A";
    ResizeClient(400, 300);
    Load({{"alpha.ttf", "Alpha", "", "", "", true}});
    const QImage plain = Paint();
    const auto underlined = [](const QImage& i) { return AnyDark(i, 7, 37, 17, 20); };
    const auto struck = [](const QImage& i) { return AnyDark(i, 19, 26, 2, 16); };
    ASSERT_FALSE(underlined(plain));
    ASSERT_FALSE(struck(plain));
    ASSERT_TRUE(AnyDark(plain, 8, 17, 2, 16));

    const struct {
        UINT deco;
        bool underline;
        bool strikeOut;
    } cases[] = {
        {DECO_UNDERLINE, true, false},
        {DECO_STRIKEOUT, false, true},
        {DECO_BOLD, false, false},
        {DECO_ITALIC, false, false},
        {DECO_BOLD | DECO_ITALIC | DECO_UNDERLINE | DECO_STRIKEOUT, true, true},
    };
    for (const auto& c : cases) {
        App().m_nDecoration = c.deco;
        m_pDoc->UpdateAllViews(nullptr);
        const QImage image = Paint();
        EXPECT_EQ(underlined(image), c.underline) << c.deco;
        EXPECT_EQ(struck(image), c.strikeOut) << c.deco;
        // Bold and italic reshape the boxes.
        EXPECT_NE(image.copy(0, 0, 60, kSampleHeight), plain.copy(0, 0, 60, kSampleHeight))
            << c.deco;
    }
}

TEST_F(ViewTest, MarkedBlockShowsHighlightWithInvertedText) {
    App().m_nPreferences = PREF_FAMILY_NAME;
    ResizeClient(400, 300);
    Load({{"a.ttf", "A", "", "", "", true}, {"b.ttf", "B", "", "", "", true}});
    m_pDoc->SetCurrent(1);
    m_pDoc->OnInstall();
    ASSERT_TRUE(m_pDoc->IsMarked(1));
    // Through the window's own paint.
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    const QImage image = pArea->viewport()->grab().toImage();
    // The pixel at logical (x, y), also on a high-density screen.
    const int scale = qRound(image.devicePixelRatio());
    const auto at = [&](int x, int y) { return image.pixel(x * scale, y * scale); };
    const int width = image.width() / scale;
    const COLORREF cr = GetSysColor(COLOR_HIGHLIGHT);
    const QRgb highlight = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
    ASSERT_NE(highlight, qRgb(255, 255, 255));
    const int h = kInfoHeight + 10;
    ASSERT_EQ(m_pDoc->m_pRects[1], CRect(0, h, 9 * kInfoAdvance, 2 * h)); // "B (b.ttf)"

    // Block 0, unmarked: black box of "A" on white.
    EXPECT_EQ(at(12 + 4, 6), qRgb(0, 0, 0));
    EXPECT_EQ(at(200, 6), qRgb(255, 255, 255));
    // Block 1, marked: the box turns white, the background takes the
    // highlight, across the whole client width and over the gap.
    EXPECT_EQ(at(12 + 4, h + 6), qRgb(255, 255, 255));
    EXPECT_EQ(at(200, h + 6), highlight);
    EXPECT_EQ(at(width - 3, h + 6), highlight);
    EXPECT_EQ(at(200, 2 * h - 3), highlight);
    // Below the last block nothing is highlighted.
    EXPECT_EQ(at(200, 2 * h + 3), qRgb(255, 255, 255));
}

TEST_F(ViewTest, DrawingPassDrawsOnlyVisibleBlocks) {
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    ResizeClient(400, 300);
    Load(Fonts(5));
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    const std::vector<CRect> layout(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + 5);

    // Blocks of a family line and the sample are 12 + 20 + 10 = 42 high: those
    // at 0, 42, 84 meet the client's 100 rows; 126 and 168 do not.
    ResizeClient(400, 100);
    ASSERT_EQ(Client().Height(), 100);
    m_pView->m_calls.clear();
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{0, 1, 2}));

    // Scrolled down to 130: rows 130 to 229 show blocks 3 and 4.
    ScrollTo(0, 130);
    ASSERT_EQ(m_pView->GetScrollPosition(), CPoint(0, 130));
    m_pView->m_calls.clear();
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{3, 4}));

    // A mark toggled repaints over the stored layout, with no layout pass.
    m_pDoc->SetCurrent(3);
    m_pDoc->OnInstall();
    m_pView->m_calls.clear();
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{3, 4}));
    EXPECT_EQ(std::vector<CRect>(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + 5), layout);

    // An update brings the layout pass back: it places every block but
    // measures and draws only those on screen; the others' widths follow,
    // and the layout ends as it was.
    m_pDoc->UpdateAllViews(nullptr);
    m_pView->m_calls.clear();
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{3, 4}));
    FinishWidths();
    EXPECT_EQ(std::vector<CRect>(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + 5), layout);
}

TEST_F(ViewTest, PaintDuringLoadReachesOnlyAddedRecords) {
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    ResizeClient(400, 300);
    Load(Fonts(5));
    Paint();

    // A new load counts up from 0 and pumps messages: the layout flag is still
    // set, the new rectangles are empty, so nothing is drawn for them.
    const std::string path = m_pDoc->m_aFonts[0]->m_strPath;
    m_pView->m_nItems = 0;
    m_pDoc->ResetFonts(2);
    m_pDoc->AddFontFile(path.c_str());
    ++m_pView->m_nItems;
    m_pView->m_calls.clear();
    Paint();
    EXPECT_TRUE(m_pView->m_calls.empty());
    EXPECT_EQ(m_pView->HitTest(CPoint(5, 5)), -1);

    // An item count ahead of the records draws only what exists.
    m_pView->m_nItems = 5;
    m_pDoc->UpdateAllViews(nullptr);
    m_pView->m_calls.clear();
    Paint();
    EXPECT_EQ(m_pView->Indices(), (std::vector<int>{0}));
    EXPECT_EQ(m_pView->HitTest(CPoint(5, 5)), 0);
}

TEST_F(ViewTest, SetEmptiedBehindTheViewShowsTheHint) {
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    ResizeClient(400, 300);
    Load(Fonts(5));
    Paint();
    // Closing was asked (the session may end) but the window stays.
    m_pDoc->SaveModified();
    EXPECT_EQ(m_pView->m_nItems, 0);
    m_pView->m_calls.clear();
    const QImage image = Paint();
    EXPECT_TRUE(m_pView->m_calls.empty());
    EXPECT_EQ(m_pView->HitTest(CPoint(5, 5)), -1);
    // The first hint line, 160 wide, centred.
    const CRect client = Client();
    const int y1 = (client.Height() - kInfoHeight) / 2;
    EXPECT_EQ(FirstDarkColumn(image, y1, y1 + kInfoHeight), (client.Width() - 160) / 2 + 1);
}

} // namespace
