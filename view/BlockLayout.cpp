/*
 * Keeps a height and width per block and turns them into stacked rectangles and scroll sizes. A
 * pass runs Begin, then for each block Predict or Learn followed by Place, and EndPass closes it.
 * Blocks left without a width queue in m_aPending, which TakeSlice works through under a time
 * budget, while SettleRows measures a range of rows at once. Both store results through Learn,
 * which only raises change flags; rectangles already given stay as they are until Apply rewrites
 * them.
 */
#include "view/BlockLayout.h"

#include <algorithm>
#include <chrono>
#include <iterator>

void BlockLayout::Begin(int nBlocks, CSize client) {
    Drop();
    m_aBlocks.assign(static_cast<std::size_t>(std::max(nBlocks, 0)), Measure{});
    m_nWidthsPending = std::max(nBlocks, 0);
    m_client = client;
    // Four fifths of the client, so a page scroll keeps some of the old view: a client 400 high
    // pages by 320.
    m_sizePage = CSize(client.cx * 8 / 10, client.cy * 8 / 10);
    m_nWidest = 0;
    m_nBottom = 0;
    m_nLastTop = 0;
}

void BlockLayout::Drop() {
    m_aBlocks.clear();
    m_aPending.clear();
    m_nPrepared = 0;
    m_nPendingCursor = 0;
    m_nWidthsPending = 0;
    m_bHeightsChanged = false;
    m_bWidthsChanged = false;
}

bool BlockLayout::IsMeasured(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < m_aBlocks.size() &&
           m_aBlocks[static_cast<std::size_t>(i)].width >= 0;
}

void BlockLayout::Predict(int i, LONG height, LONG atLeast, bool bFinal) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_aBlocks.size())
        return;
    Measure& block = m_aBlocks[static_cast<std::size_t>(i)];
    block.height = height;
    block.atLeast = atLeast;
    // A final width never enters m_aPending, so no slice visits the block. The count drops only on
    // the change from -1, which keeps it equal to the number of blocks without a width.
    if (bFinal && block.width < 0) {
        block.width = atLeast;
        --m_nWidthsPending;
    } else if (block.width < 0) {
        m_aPending.push_back(i);
    }
}

void BlockLayout::Learn(int i, const Measure& measure) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_aBlocks.size())
        return;
    Measure& block = m_aBlocks[static_cast<std::size_t>(i)];
    // A block may be learned again, for instance when it is redrawn; only its first width lowers
    // the count.
    if (block.width < 0)
        --m_nWidthsPending;
    // A line whose measure differs from its predicted height (a file FreeType
    // reads otherwise than our reader) moves every block below it.
    if (block.height != measure.height)
        m_bHeightsChanged = true;
    block = measure;
    m_bWidthsChanged = true;
}

CRect BlockLayout::Place(int i, LONG top, LONG widestAbove) {
    const Measure block = static_cast<std::size_t>(i) < m_aBlocks.size() && i >= 0
                              ? m_aBlocks[static_cast<std::size_t>(i)]
                              : Measure{};
    // The right edge includes widestAbove, so right edges never shrink down the list when the
    // caller passes the widest so far.
    const CRect rc(0, top, std::max({widestAbove, block.width, block.atLeast}), top + block.height);
    m_nWidest = std::max(m_nWidest, rc.right);
    m_nBottom = rc.bottom;
    m_nLastTop = top;
    return rc;
}

void BlockLayout::EndPass() {
    // The sizes the last block of a pass that measured every block would set.
    const auto n = static_cast<LONG>(m_aBlocks.size());
    // The line step is the average height of the blocks above the last: three blocks with the last
    // at 200 give 200 / 2 = 100. Fewer than two blocks would divide by zero or less, hence the
    // client's tenth.
    m_sizeLine = n >= 2 ? CSize(m_client.cx / 10, m_nLastTop / (n - 1))
                        : CSize(m_client.cx / 10, m_client.cy / 10);
    m_bHeightsChanged = false;
    m_bWidthsChanged = false;
}

BlockLayout::Applied BlockLayout::Apply(CRect* pRects, int nBlocks) {
    Applied applied;
    // Read before the flag is cleared, since it decides below whether tops and bottoms are
    // rewritten.
    applied.bMoved = m_bHeightsChanged;
    m_bHeightsChanged = false;
    m_bWidthsChanged = false;
    const int n = std::min(nBlocks, static_cast<int>(m_aBlocks.size()));
    if (n <= 0 || pRects == nullptr)
        return Applied{};
    LONG widest = 0;
    LONG y = 0;
    LONG lastTop = 0;
    for (int i = 0; i < n; ++i) {
        const Measure& block = m_aBlocks[static_cast<std::size_t>(i)];
        widest = std::max({widest, block.width, block.atLeast});
        CRect& rc = pRects[i];
        // Heights of 30 and 20 give 0..30 and 30..50; if the first is corrected to 40, the second
        // moves to 40..60. Without a correction only the right edges change.
        if (applied.bMoved) {
            rc.top = y;
            rc.bottom = y + block.height;
        }
        rc.left = 0;
        rc.right = widest;
        lastTop = rc.top;
        y = rc.bottom;
    }
    m_nWidest = widest;
    m_nBottom = y;
    m_nLastTop = lastTop;
    const CSize sizeLine = n >= 2 ? CSize(m_sizeLine.cx, lastTop / (n - 1)) : m_sizeLine;
    applied.bLineChanged = sizeLine != m_sizeLine;
    m_sizeLine = sizeLine;
    return applied;
}

BlockLayout::Slice BlockLayout::TakeSlice(int nBudgetMs, const Measurer& measurer) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto budget = std::chrono::milliseconds(nBudgetMs);
    bool bMeasuredHere = false;
    bool bOutOfTime = false;
    // Lines whose widths the handing over learns widen the layout at once.
    while (m_nPrepared < m_aPending.size() && Clock::now() - start < budget) {
        const int i = m_aPending[m_nPrepared++];
        const LONG atLeast = measurer.prepare(i);
        Measure& block = m_aBlocks[static_cast<std::size_t>(i)];
        if (atLeast > block.atLeast) {
            block.atLeast = atLeast;
            m_bWidthsChanged = true;
        }
    }
    const bool bAllHanded = m_nPrepared == m_aPending.size();
    // Bounds the round to one visit per handed block, so blocks other threads still hold cannot
    // keep the loop spinning until the budget ends.
    for (std::size_t visited = 0; visited < m_nPrepared; ++visited) {
        if (Clock::now() - start >= budget) {
            bOutOfTime = true;
            break;
        }
        if (m_nPendingCursor >= m_nPrepared)
            m_nPendingCursor = 0;
        const int i = m_aPending[m_nPendingCursor++];
        // Painting or SettleRows may have measured it since it was queued; it stays listed until
        // the erase below.
        if (IsMeasured(i))
            continue;
        // Once every block is handed over, this thread takes its share of
        // those still queued, from the front (the workers start at the back).
        Measure measure;
        if (measurer.measure(i, bAllHanded ? Taking::kQueued : Taking::kFinished, &measure)) {
            Learn(i, measure);
            bMeasuredHere = true;
        }
    }
    // Those measured leave the list; the ones handed over stay in front.
    const auto measured = [&](int i) { return IsMeasured(i); };
    // Counted before the erase shifts the list: with 3 of 5 handed and one of those measured,
    // m_nPrepared must become 2 to still mark the boundary.
    const auto handed = m_aPending.begin() + static_cast<std::ptrdiff_t>(m_nPrepared);
    const auto nHandedMeasured =
        static_cast<std::size_t>(std::count_if(m_aPending.begin(), handed, measured));
    std::erase_if(m_aPending, measured);
    m_nPrepared -= nHandedMeasured;
    if (m_nPendingCursor >= m_nPrepared)
        m_nPendingCursor = 0;
    if (m_aPending.empty())
        return Slice::kDone;
    // More to measure here: again at once; otherwise the other threads are
    // given time.
    return bOutOfTime || bMeasuredHere || m_nPrepared < m_aPending.size() ? Slice::kAgain
                                                                          : Slice::kWait;
}

void BlockLayout::SettleRows(const CRect* pRects, LONG top, LONG bottom, const Measurer& measurer) {
    const auto n = static_cast<int>(m_aBlocks.size());
    // The blocks lie in order down the scrolled space.
    for (int i = 0; i < n && pRects[i].top < bottom; ++i) {
        Measure measure;
        // Learn leaves pRects untouched, so the loop tests the old positions throughout; the
        // caller has to Apply afterwards.
        if (pRects[i].bottom > top && !IsMeasured(i) && measurer.measure(i, Taking::kAll, &measure))
            Learn(i, measure);
    }
}
