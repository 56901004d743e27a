// Block layout and scroll sizes of a layout pass, as numbers.
#include "ViewFixture.h"

#include "platform/MeasureAhead.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "tests/support/LoadSet.h"
#include "tests/support/ShowView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UINT kAllLines = PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_VERSION | PREF_TRADEMARK;

FontSpec Alpha() {
    return {"alpha.ttf", "Alpha", "C", "1.0", "", true};
}

// A file whose family is the information face's own name, with glyphs three
// times as wide as the information font's, draws its sample line only: the
// information lines keep the information font ("Copyright : C" is 13).
TEST_F(ViewTest, FileNamedAsTheInformationFaceDoesNotTakeOverItsLines) {
    FontSpec usurper{"usurper.ttf",
                     "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                     "\xE3\x83\x83\xE3\x82\xAF",
                     "C",
                     "1.0",
                     "",
                     true};
    usurper.advance = 2000; // four times the usual sample advance
    ResizeClient(400, 300);
    App().m_nPreferences = PREF_COPYRIGHT;
    Load({usurper, Alpha()});
    Paint();
    EXPECT_EQ(m_pDoc->m_pRects[0], CRect(0, 0, 13 * kInfoAdvance, kInfoHeight + 10));
    EXPECT_EQ(m_pDoc->m_pRects[1],
              CRect(0, kInfoHeight + 10, 13 * kInfoAdvance, 2 * (kInfoHeight + 10)));
    App().m_nPreferences = PREF_EXAMPLE;
    Load({usurper});
    Paint();
    EXPECT_EQ(m_pDoc->m_pRects[0].right, 3 * 4 * kSampleAdvance) << "its sample is its own";
}

// The widths below count characters: "Alpha (alpha.ttf)" is 17, "Copyright : C"
// 13, "Version : 1.0" 13, "Trademark : " 12, the sample "ABC" 3.
TEST_F(ViewTest, BlockRectangleFollowsTheChosenLines) {
    const FontSpec bad{"bad.ttf", "", "", "", "", false};
    struct Case {
        const char* label;
        FontSpec font;
        UINT prefs;
        CRect expected;
    } cases[] = {
        {"no line: the gap alone", Alpha(), 0, {0, 0, 0, 10}},
        {"sample only", Alpha(), PREF_EXAMPLE, {0, 0, 3 * kSampleAdvance, kSampleHeight + 10}},
        {"family only", Alpha(), PREF_FAMILY_NAME, {0, 0, 17 * kInfoAdvance, kInfoHeight + 10}},
        // An empty trademark still takes its line.
        {"trademark only", Alpha(), PREF_TRADEMARK, {0, 0, 12 * kInfoAdvance, kInfoHeight + 10}},
        {"every line",
         Alpha(),
         kAllLines | PREF_EXAMPLE,
         {0, 0, 17 * kInfoAdvance, 4 * kInfoHeight + kSampleHeight + 10}},
        // An invalid file: " (bad.ttf)" is 10 wide, "Copyright : " 12.
        {"invalid, information lines",
         bad,
         PREF_FAMILY_NAME | PREF_COPYRIGHT,
         {0, 0, 12 * kInfoAdvance, 2 * kInfoHeight + 10}},
        // Its sample is the 50 characters of the invalid-file text in the
        // default face, not the sample text.
        {"invalid, sample", bad, PREF_EXAMPLE, {0, 0, 50 * kFallbackAdvance, kSampleHeight + 10}},
    };
    ResizeClient(400, 300);
    for (const Case& c : cases) {
        App().m_nPreferences = c.prefs;
        Load({c.font});
        Paint();
        EXPECT_EQ(m_pDoc->m_pRects[0], c.expected) << c.label;
        EXPECT_EQ(m_pView->GetTotalSize(), CSize(c.expected.right + 20, c.expected.bottom + 20))
            << c.label;
    }
}

TEST_F(ViewTest, ExtentIsCarriedFromBlockToBlock) {
    // A wide first block, a narrower second, an invalid third.
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    App().m_strText = "AB";
    ResizeClient(400, 300);
    Load({{"w.ttf", "Widest Family", "", "", "", true},
          {"n.ttf", "N", "", "", "", true},
          {"bad.ttf", "", "", "", "", false}});
    const CRect client = Client();
    const LONG W = client.Width();
    const LONG H = client.Height();
    Paint();

    // "Widest Family (w.ttf)" is 21 characters; "N (n.ttf)" only 9, yet the
    // second block reaches as far as the first.
    const LONG wide = 21 * kInfoAdvance;
    const LONG h = kInfoHeight + kSampleHeight + 10;
    EXPECT_EQ(m_pDoc->m_pRects[0], CRect(0, 0, wide, h));
    EXPECT_EQ(m_pDoc->m_pRects[1], CRect(0, h, wide, 2 * h));
    // The invalid file's sample line, the invalid-file text in the default
    // face, is the widest of all.
    const CRect rcBad = m_pDoc->m_pRects[2];
    EXPECT_EQ(rcBad, CRect(0, 2 * h, 50 * kFallbackAdvance, 3 * h));

    EXPECT_EQ(m_pView->GetTotalSize(), CSize(rcBad.right + 20, rcBad.bottom + 20));
    EXPECT_EQ(m_pView->GetPageStep(), CSize(W * 8 / 10, H * 8 / 10));
    // The last line height averages all blocks but the last.
    EXPECT_EQ(m_pView->GetLineStep(), CSize(W / 10, 2 * h / 2));
}

TEST_F(ViewTest, OneItemLineSizeComesFromTheClient) {
    ResizeClient(333, 257);
    Load({Alpha()});
    Paint();
    EXPECT_EQ(m_pView->GetPageStep(), CSize(333 * 8 / 10, 257 * 8 / 10));
    EXPECT_EQ(m_pView->GetLineStep(), CSize(33, 25));
}

TEST_F(ViewTest, ZeroSizedClientPassesZeroSteps) {
    ResizeClient(0, 0);
    ASSERT_EQ(Client().Width(), 0);
    Load({Alpha(), Alpha()});
    Paint();
    // Page and line sizes of 0 fall to the scroll view's own steps.
    const CSize total = m_pView->GetTotalSize();
    EXPECT_EQ(m_pView->GetPageStep(), CSize(total.cx / 10, total.cy / 10));
    EXPECT_EQ(m_pView->GetLineStep().cx, total.cx / 10 / 10);
}

// A relayout while scrolled down keeps the scroll position, clamped to the new
// range: the sizes of a layout pass reach the bars once, when the window's
// paint ends, rather than block by block from one block's height (which would
// send the view back to the top).
TEST_F(ViewTest, RelayoutKeepsTheScrollPositionClampedToTheNewRange) {
    App().m_nPreferences = PREF_EXAMPLE;
    ResizeClient(400, 300);
    Load(Fonts(40));
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    auto repaint = [&] {
        pArea->viewport()->repaint();
        QApplication::processEvents();
    };
    repaint();
    const LONG H = Client().Height();
    // Blocks of a 20 px sample and the gap: 40 x 30 + 20.
    ASSERT_EQ(m_pView->GetTotalSize().cy, 1220);
    ScrollTo(0, 460);
    ASSERT_EQ(m_pView->GetScrollPosition(), CPoint(0, 460));

    struct Step {
        int tenths;
        LONG total;
        LONG position;
    } steps[] = {
        {75, 40 * 20 + 20, 460},              // 10 px: 460 is still in range
        {38, 40 * 15 + 20, 40 * 15 + 20 - H}, // 5 px: clamped to the new end
    };
    for (const Step& s : steps) {
        App().m_nFontSize = s.tenths;
        m_pDoc->UpdateAllViews(nullptr);
        repaint();
        EXPECT_EQ(m_pView->GetTotalSize().cy, s.total) << s.tenths;
        EXPECT_EQ(m_pView->GetScrollPosition(), CPoint(0, s.position)) << s.tenths;
    }
}

// Sample lines measured ahead on other threads lay out and paint exactly as
// lines measured in the paint, at every sample size and decoration, with the
// workers done or still at work.
TEST_F(ViewTest, MeasuresMadeAheadLayOutAsMeasuresMadeInThePaint) {
    ResizeClient(300, 200);
    std::vector<FontSpec> fonts = Fonts(12);
    fonts.push_back({"bad.ttf", "", "", "", "", false});
    fonts[3].glyphTop = 950;
    struct Layout {
        std::vector<CRect> rects;
        CSize total;
        QImage image;
    };
    auto layOut = [&](unsigned workers, int tenths, UINT deco, bool wait) {
        platform::MeasureAhead::SetWorkerCount(workers);
        App().m_nFontSize = tenths;
        App().m_nDecoration = deco;
        Load(fonts); // adds the files, then updates the view: measures queued
        if (wait)
            platform::MeasureAhead::WaitUntilIdle();
        Layout l;
        l.image = Paint();
        FinishWidths();
        l.rects.assign(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + fonts.size());
        l.total = m_pView->GetTotalSize();
        return l;
    };
    for (int tenths : {80, 160, 720}) {
        for (UINT deco : {0u, DECO_BOLD | DECO_UNDERLINE, DECO_ITALIC | DECO_STRIKEOUT}) {
            const Layout serial = layOut(0, tenths, deco, false);
            for (bool wait : {false, true}) {
                const Layout ahead = layOut(4, tenths, deco, wait);
                EXPECT_EQ(ahead.rects, serial.rects) << tenths << " " << deco << " " << wait;
                EXPECT_EQ(ahead.total, serial.total) << tenths << " " << deco;
                EXPECT_EQ(ahead.image, serial.image) << tenths << " " << deco << " " << wait;
            }
        }
    }
}

} // namespace

namespace {

// The layout of a pass that measures and draws every block: each from the
// running extent, the scroll sizes those of the last block.
struct FullLayout {
    std::vector<CRect> rects;
    CSize total;
    CSize line;
};

FullLayout MeasureEveryBlock(CQoltView* pView, int nItems, LONG W, LONG H) {
    QImage image = WhiteScreenImage(QSize(std::max<LONG>(W, 1), std::max<LONG>(H, 1)));
    QPainter painter(&image);
    CDC dc(&painter);
    CFont fontInfo;
    fontInfo.CreatePointFont(90, "ＭＳ Ｐゴシック");
    CFont* pKept = dc.SelectObject(&fontInfo);
    FullLayout layout;
    LONG widest = 0;
    LONG y = 0;
    LONG lastTop = 0;
    for (int i = 0; i < nItems; ++i) {
        CSize extent(widest, y);
        const CRect rc = pView->DrawFontBlock(&dc, extent, i);
        layout.rects.push_back(rc);
        widest = extent.cx;
        lastTop = y;
        y = rc.bottom;
    }
    layout.total = CSize(widest + 20, y + 20);
    layout.line = nItems >= 2 ? CSize(W / 10, lastTop / (nItems - 1)) : CSize(W / 10, H / 10);
    dc.SelectObject(pKept);
    return layout;
}

} // namespace

// Blocks off screen are placed from their files' stored cells and measured
// on other threads, or here with no other thread; the finished layout is the
// one that measuring every block gives, whatever the cells say.
TEST_F(ViewTest, FinishedLayoutIsTheSameWithAnyWorkersAsMeasuringEveryBlock) {
    constexpr int kInvalid = 17;
    constexpr int kRefused = 25; // FreeType refuses it: the default face draws its sample
    constexpr int kWidest = 33;
    std::vector<FontSpec> fonts;
    for (int i = 0; i < 40; ++i) {
        FontSpec f{"m" + std::to_string(i) + ".ttf",
                   "Family " + std::string(static_cast<std::size_t>(i % 7), 'x') +
                       std::to_string(i),
                   std::string(static_cast<std::size_t>(i % 11), 'c'),
                   "",
                   "",
                   true};
        switch (i % 5) {
        case 1: // a taller cell: 22 + 8 px at 20 px
            f.winAscent = 1100;
            f.winDescent = 400;
            break;
        case 2: // no OS/2 table: the 'hhea' line
            f.os2 = false;
            break;
        case 3: // a cell far taller than any line may be
            f.winAscent = 60000;
            f.winDescent = 0;
            break;
        case 4:
            f.advance = 900;
            break;
        default:
            break;
        }
        fonts.push_back(f);
    }
    fonts[kInvalid].valid = false;
    fonts[kRefused].withoutHmtx = true;
    fonts[kRefused].winAscent = 1200; // 24 + 6 px stored, the default face's 20 drawn
    fonts[kRefused].winDescent = 300;
    fonts[kWidest].advance = 3000;
    const int n = static_cast<int>(fonts.size());

    App().m_nPreferences = PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_EXAMPLE;
    ResizeClient(300, 200);
    Load(fonts);
    const CRect client = Client();
    const FullLayout expected = MeasureEveryBlock(m_pView, n, client.Width(), client.Height());
    ASSERT_EQ(expected.rects[kRefused].Height(), 2 * kInfoHeight + kSampleHeight + 10);

    const unsigned wasWorkers = platform::MeasureAhead::WorkerCount();
    for (const unsigned workers : {0u, 1u, 4u}) {
        platform::MeasureAhead::SetWorkerCount(workers);
        m_pDoc->UpdateAllViews(nullptr);
        m_pView->m_calls.clear();
        Paint();
        // Only the blocks on screen, and the invalid file's, were measured.
        EXPECT_LT(m_pView->m_calls.size(), 8u) << workers;
        EXPECT_GT(m_pView->WidthsPending(), 0) << workers;
        // Placed from its stored cell until its measure says otherwise.
        EXPECT_EQ(m_pDoc->m_pRects[kRefused].Height(), 2 * kInfoHeight + 30 + 10) << workers;

        FinishWidths();
        EXPECT_EQ(std::vector<CRect>(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + n),
                  expected.rects)
            << workers;
        EXPECT_EQ(m_pView->GetTotalSize(), expected.total) << workers;
        EXPECT_EQ(m_pView->GetLineStep(), expected.line) << workers;
        EXPECT_EQ(m_pView->GetPageStep(), CSize(client.Width() * 8 / 10, client.Height() * 8 / 10))
            << workers;
    }
    platform::MeasureAhead::SetWorkerCount(wasWorkers);
}

namespace {

// 40 blocks of the sample line alone, 30 high; block 30, far below a
// 300 x 200 client, draws its sample 6 times as wide as the others.
std::vector<FontSpec> OneWideSampleFarDown() {
    std::vector<FontSpec> fonts = Fonts(40);
    fonts[30].advance = 3000;
    return fonts;
}

} // namespace

// The widest line of a block is nearly always an information line, known
// from the information font alone: the first paint, a relayout's too, sets
// the range its finished layout has, before any sample off screen is measured.
TEST_F(ViewTest, InformationLinesGiveTheRangeAtTheFirstPaint) {
    std::vector<FontSpec> fonts = Fonts(40);
    fonts[33].copyright = std::string(100, 'c'); // "Copyright : " and 100: 112 wide
    App().m_nPreferences = PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_EXAMPLE;
    ResizeClient(300, 200);
    Load(fonts);
    Paint();
    ASSERT_GT(m_pView->WidthsPending(), 0);
    const CSize total(112 * kInfoAdvance + 20, m_pView->GetTotalSize().cy);
    EXPECT_EQ(m_pView->GetTotalSize(), total);
    EXPECT_EQ(m_pDoc->m_pRects[39].right, 112 * kInfoAdvance);

    App().m_strText = "ABCDE";
    m_pDoc->UpdateAllViews(nullptr);
    Paint();
    ASSERT_GT(m_pView->WidthsPending(), 0);
    EXPECT_EQ(m_pView->GetTotalSize(), total);
    FinishWidths();
    EXPECT_EQ(m_pView->GetTotalSize(), total);
}

// A relayout while scrolled right keeps the horizontal position while the
// widths come in, and clamps it only to the range of the finished layout.
TEST_F(ViewTest, RelayoutKeepsTheHorizontalPositionUntilTheLastWidth) {
    App().m_nPreferences = PREF_EXAMPLE;
    App().m_strText = "ABCDEFGHIJ"; // 100 wide, the wide block's 600
    ResizeClient(300, 200);
    Load(OneWideSampleFarDown());
    Paint();
    FinishWidths();
    const LONG W = Client().Width();
    ASSERT_EQ(m_pView->GetTotalSize().cx, 620);
    ScrollTo(250, 0);
    ASSERT_EQ(m_pView->GetScrollPosition().x, 250);

    struct Step {
        const char* text;
        LONG finished; // the position once the last width is in
    } steps[] = {
        {"ABCDEFGHIJKL", 250},     // 720 wide: 250 is in range
        {"ABCDEFG", 420 + 20 - W}, // 420 wide: clamped to the new end
    };
    for (const Step& s : steps) {
        App().m_strText = s.text;
        m_pDoc->UpdateAllViews(nullptr);
        Paint();
        ASSERT_GT(m_pView->WidthsPending(), 0) << s.text;
        EXPECT_EQ(m_pView->GetScrollPosition().x, 250) << s.text;
        FinishWidths();
        EXPECT_EQ(m_pView->GetScrollPosition().x, s.finished) << s.text;
        ScrollTo(250, 0);
    }
}

// A held thumb keeps the range it was pressed with, whatever widths come in;
// at its release the range is the finished layout's.
TEST_F(ViewTest, AHeldThumbKeepsItsRangeUntilItIsLetGo) {
    App().m_nPreferences = PREF_EXAMPLE;
    App().m_strText = "ABCDEFGHIJ";
    ResizeClient(300, 200);
    Load(OneWideSampleFarDown());
    Paint();
    ASSERT_GT(m_pView->WidthsPending(), 0);
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    QScrollBar* pBar = pArea->horizontalScrollBar();
    const int pressed = pBar->maximum();
    pBar->setSliderDown(true);
    FinishWidths();
    EXPECT_EQ(pBar->maximum(), pressed);
    pBar->setSliderDown(false);
    EXPECT_EQ(pBar->maximum(), 620 - Client().Width());
}

// Over the TrueType files installed on this machine, whatever they are, the
// finished layout (information lines' widths kept from the load, sample
// heights from the stored cells) is the one measuring every block gives.
TEST_F(ViewTest, FinishedLayoutOfTheInstalledFilesIsTheOneMeasuringEveryBlock) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/share/fonts", std::filesystem::directory_options::follow_directory_symlink, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".ttf" && it->is_regular_file(ec))
            paths.push_back(it->path().string());
    }
    if (paths.empty())
        GTEST_SKIP() << "no TrueType file installed";
    std::sort(paths.begin(), paths.end());
    App().m_nPreferences =
        PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_VERSION | PREF_TRADEMARK | PREF_EXAMPLE;
    App().m_strText = "Quick zephyrs 0123";
    ResizeClient(300, 200);
    LoadSet(m_pDoc, m_pView, paths);
    const int n = static_cast<int>(paths.size());
    const CRect client = Client();
    for (const auto& [tenths, deco] :
         {std::pair{150, 0u}, std::pair{240, DECO_BOLD | DECO_ITALIC}}) {
        App().m_nFontSize = tenths;
        App().m_nDecoration = deco;
        m_pDoc->UpdateAllViews(nullptr);
        Paint();
        FinishWidths();
        const FullLayout expected = MeasureEveryBlock(m_pView, n, client.Width(), client.Height());
        EXPECT_EQ(std::vector<CRect>(m_pDoc->m_pRects.get(), m_pDoc->m_pRects.get() + n),
                  expected.rects)
            << tenths;
        EXPECT_EQ(m_pView->GetTotalSize(), expected.total) << tenths;
        EXPECT_EQ(m_pView->GetLineStep(), expected.line) << tenths;
    }
}
