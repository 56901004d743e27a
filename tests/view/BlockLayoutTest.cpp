// The layout's numbers without a window: a pass placed from predicted
// heights, measures that widen and move the blocks, and the slices that take
// the measures other threads make.
#include "view/BlockLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Taking = BlockLayout::Taking;
using Slice = BlockLayout::Slice;

// Lays out blocks of these predicted heights in a 500 x 400 client, none of
// them measured; the rectangles are returned.
std::vector<CRect> Pass(BlockLayout& layout, const std::vector<LONG>& heights, LONG atLeast = 30) {
    layout.Begin(static_cast<int>(heights.size()), CSize(500, 400));
    std::vector<CRect> rects;
    LONG y = 0;
    LONG widest = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        layout.Predict(static_cast<int>(i), heights[i], atLeast, false);
        rects.push_back(layout.Place(static_cast<int>(i), y, widest));
        widest = rects.back().right;
        y = rects.back().bottom;
    }
    layout.EndPass();
    return rects;
}

// How another thread stands with each block: the measure it finished, or
// one it is making; a block absent from both is queued, measured by whoever
// takes it.
struct Workers {
    std::map<int, BlockLayout::Measure> finished;
    std::vector<int> measuring;
    std::vector<std::pair<int, Taking>> asked;
    BlockLayout::Measure Own(int i) const { return {20, 100 + i, 0}; }

    BlockLayout::Measurer Measurer() {
        BlockLayout::Measurer m;
        m.prepare = [](int i) { return LONG{40 + i}; };
        m.measure = [this](int i, Taking taking, BlockLayout::Measure* p) {
            asked.emplace_back(i, taking);
            if (auto it = finished.find(i); it != finished.end()) {
                *p = it->second;
                return true;
            }
            const bool bBusy = std::find(measuring.begin(), measuring.end(), i) != measuring.end();
            if (taking == Taking::kFinished || (bBusy && taking != Taking::kAll))
                return false;
            *p = Own(i);
            return true;
        };
        return m;
    }
};

} // namespace

TEST(BlockLayout, PassPlacesBlocksFromPredictedHeights) {
    BlockLayout layout;
    const std::vector<CRect> rects = Pass(layout, {20, 30, 25});
    EXPECT_EQ(rects[0], CRect(0, 0, 30, 20));
    EXPECT_EQ(rects[1], CRect(0, 20, 30, 50));
    EXPECT_EQ(rects[2], CRect(0, 50, 30, 75));
    EXPECT_EQ(layout.Pending(), 3);
    EXPECT_EQ(layout.TotalSize(), CSize(50, 95));
    EXPECT_EQ(layout.PageSize(), CSize(400, 320));
    EXPECT_EQ(layout.LineSize(), CSize(50, 25)); // the average step between tops
    EXPECT_FALSE(layout.HasChanges());

    // One block: the line is a tenth of the client.
    (void)Pass(layout, {20});
    EXPECT_EQ(layout.LineSize(), CSize(50, 40));
    // A block whose width is known already waits for nothing.
    layout.Begin(1, CSize(500, 400));
    layout.Predict(0, 20, 70, true);
    EXPECT_EQ(layout.Pending(), 0);
    EXPECT_EQ(layout.Place(0, 0, 0), CRect(0, 0, 70, 20));
}

TEST(BlockLayout, MeasuresWidenAndMoveOnlyWhenAHeightChanged) {
    BlockLayout layout;
    std::vector<CRect> rects = Pass(layout, {20, 30, 25});
    // A width alone: the rectangles widen from that block down, none moves.
    layout.Learn(1, {30, 90, 0});
    ASSERT_TRUE(layout.HasChanges());
    BlockLayout::Applied applied = layout.Apply(rects.data(), 3);
    EXPECT_FALSE(applied.bMoved);
    EXPECT_FALSE(applied.bLineChanged);
    EXPECT_EQ(rects[0], CRect(0, 0, 30, 20));
    EXPECT_EQ(rects[2], CRect(0, 50, 90, 75));
    EXPECT_EQ(layout.Pending(), 2);
    EXPECT_EQ(layout.TotalSize(), CSize(110, 95));
    // A corrected height moves every block below it, and the line with them.
    layout.Learn(0, {40, 10, 0});
    applied = layout.Apply(rects.data(), 3);
    EXPECT_TRUE(applied.bMoved);
    EXPECT_TRUE(applied.bLineChanged);
    EXPECT_EQ(rects[1], CRect(0, 40, 90, 70));
    EXPECT_EQ(rects[2], CRect(0, 70, 90, 95));
    EXPECT_EQ(layout.LineSize(), CSize(50, 35));
    EXPECT_FALSE(layout.HasChanges());
    // Learning a block twice counts it once.
    layout.Learn(0, {40, 10, 0});
    EXPECT_EQ(layout.Pending(), 1);
}

TEST(BlockLayout, SlicesHandBlocksOverThenTakeWhatTheWorkersLeave) {
    BlockLayout layout;
    std::vector<CRect> rects = Pass(layout, {20, 20, 20, 20});
    Workers workers;
    // No time at all: nothing is handed over, and the work is still here.
    EXPECT_EQ(layout.TakeSlice(0, workers.Measurer()), Slice::kAgain);
    EXPECT_TRUE(workers.asked.empty());

    // Block 1 is finished elsewhere, block 2 being made: every block is
    // handed over (the known widths widen the layout), then this thread
    // takes the queued ones itself and leaves block 2 to its worker.
    workers.finished[1] = {20, 300, 0};
    workers.measuring = {2};
    EXPECT_EQ(layout.TakeSlice(60000, workers.Measurer()), Slice::kAgain);
    for (const auto& [i, taking] : workers.asked)
        EXPECT_EQ(taking, Taking::kQueued) << i;
    EXPECT_EQ(layout.Pending(), 1);
    EXPECT_FALSE(layout.IsMeasured(2));
    (void)layout.Apply(rects.data(), 4);
    EXPECT_EQ(rects[3].right, 300);

    // Only another thread's work is left: worth a wait, then done.
    EXPECT_EQ(layout.TakeSlice(60000, workers.Measurer()), Slice::kWait);
    workers.finished[2] = {20, 50, 0};
    EXPECT_EQ(layout.TakeSlice(60000, workers.Measurer()), Slice::kDone);
    EXPECT_EQ(layout.Pending(), 0);
}

TEST(BlockLayout, SettlingMeasuresOnlyTheRowsAsked) {
    BlockLayout layout;
    std::vector<CRect> rects = Pass(layout, {20, 20, 20, 20});
    Workers workers;
    workers.measuring = {1, 2}; // a settle waits for them
    layout.SettleRows(rects.data(), 25, 45, workers.Measurer());
    ASSERT_EQ(workers.asked.size(), 2U);
    EXPECT_EQ(workers.asked[0], std::make_pair(1, Taking::kAll));
    EXPECT_EQ(workers.asked[1], std::make_pair(2, Taking::kAll));
    EXPECT_FALSE(layout.IsMeasured(0));
    EXPECT_TRUE(layout.IsMeasured(2));
    EXPECT_FALSE(layout.IsMeasured(3));

    // The set changed: nothing is laid out any more.
    layout.Drop();
    EXPECT_FALSE(layout.IsFor(4));
    EXPECT_EQ(layout.Pending(), 0);
}
