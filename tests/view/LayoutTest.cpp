// Block layout and scroll sizes of a layout pass, as numbers.
#include "ViewFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>

namespace {

constexpr UINT kAllLines = PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_VERSION | PREF_TRADEMARK;

FontSpec Alpha() {
    return {"alpha.ttf", "Alpha", "C", "1.0", "", true};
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

    // The scroll sizes are set after every block: block i starts with those of
    // block i - 1 in force.
    ASSERT_EQ(m_pView->m_calls.size(), 3u);
    EXPECT_EQ(m_pView->m_calls[1].totalBefore, CSize(wide + 20, h + 20));
    EXPECT_EQ(m_pView->m_calls[1].lineBefore, CSize(W / 10, H / 10));
    EXPECT_EQ(m_pView->m_calls[2].totalBefore, CSize(wide + 20, 2 * h + 20));
    EXPECT_EQ(m_pView->m_calls[2].lineBefore, CSize(W / 10, h / 1));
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

} // namespace
