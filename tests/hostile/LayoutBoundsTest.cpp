// The layout's sums stay inside 32-bit coordinates: 100,000 blocks of a font
// whose lines claim 4,096 ems and whose advances 4,096 ems each, at the
// largest sample size, lay out top to bottom without a wrap, and the scroll
// sizes and the hit test agree with the stored rectangles.
#include "HostileFixture.h"

#include "tests/support/HostileFonts.h"
#include "tests/support/TestEnvironment.h"

#include <climits>
#include <filesystem>

namespace {

using LayoutBoundsTest = HostileViewTest;

std::string WriteCase(const std::string& name) {
    for (hostile::HostileFont& font : hostile::MakeHostileFonts(BaseFonts().back().bytes)) {
        if (font.name == name) {
            const auto path = TestRoot() / ("bounds-" + name + ".ttf");
            sfnt::WriteFile(path, font.bytes);
            return path.string();
        }
    }
    return {};
}

TEST_F(LayoutBoundsTest, HundredThousandTallWideBlocksStayInThirtyTwoBits) {
    const std::string tall = WriteCase("line-metrics-highest-at-16-units");
    const std::string wide = WriteCase("hmtx-advances-65535-at-16-units");
    ASSERT_FALSE(tall.empty());
    ASSERT_FALSE(wide.empty());
    constexpr int kBlocks = 100000;
    std::vector<std::string> paths;
    for (int i = 0; i < kBlocks; ++i)
        paths.push_back(i % 2 == 0 ? tall : wide);
    App().m_nFontSize = kLargestSampleTenths;
    App().m_strText = std::string(300, 'A');
    Load(paths);
    Paint();
    ASSERT_TRUE(m_pView->m_bLayoutDone);

    long long sum = 0;
    LONG right = 0;
    for (int i = 0; i < kBlocks; ++i) {
        const CRect& rc = m_pDoc->m_pRects[i];
        ASSERT_EQ(rc.top, sum) << "block " << i;
        ASSERT_GT(rc.Height(), 10) << "block " << i;
        sum += rc.Height();
        right = std::max(right, rc.right);
    }
    ASSERT_LT(sum + 20, INT_MAX);
    EXPECT_EQ(right, 1 << 24);
    EXPECT_EQ(m_pView->GetTotalSize(), CSize(right + 20, static_cast<LONG>(sum) + 20));
    const CRect& last = m_pDoc->m_pRects[kBlocks - 1];
    EXPECT_EQ(m_pView->GetLineStep().cy, last.top / (kBlocks - 1));

    // Hit at the top of a block in the middle and of the last one; below the
    // last block nothing is hit.
    for (int i : {kBlocks / 2, kBlocks - 1}) {
        const CRect& rc = m_pDoc->m_pRects[i];
        ScrollTo(rc.right / 2, rc.top);
        const CPoint pos = m_pView->GetScrollPosition();
        EXPECT_EQ(pos.y, rc.top) << "block " << i;
        EXPECT_EQ(m_pView->HitTest(CPoint(1, rc.top + 1 - pos.y)), i);
        Paint();
    }
    EXPECT_EQ(m_pView->HitTest(CPoint(1, last.bottom + 1 - m_pView->GetScrollPosition().y)), -1);
}

} // namespace
