// The list's layout without a window: a pass places every block from the
// height its lines predict, then the blocks' measures come in (made here or on
// other threads), widening the rectangles and moving the blocks below one
// whose height was corrected. The measures still missing are taken a slice
// at a time, so that the window keeps answering meanwhile.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CRect.h"
#include "framework/CSize.h"

#include <cstddef>
#include <functional>
#include <vector>

class BlockLayout {
public:
    // What the layout knows of one block: its height (gap included), its own
    // widest line (-1 until measured) and, until then, the widest of its
    // lines known, which it is at least.
    struct Measure {
        LONG height = 0;
        LONG width = -1;
        LONG atLeast = 0;
    };
    // How much of the work a measure may do where it is asked for.
    enum class Taking {
        kFinished, // only take what another thread has finished
        kQueued,   // that, and measure what no other thread has started
        kAll,      // everything, waiting for another thread's measure
    };
    // What a slice leaves: every block measured; work for this thread; or
    // only other threads' work, worth a short wait.
    enum class Slice { kDone, kAgain, kWait };
    // What a slice asks of its caller. `prepare` hands block i to the other
    // threads and gives the width its lines are known to have at least;
    // `measure` measures it as `taking` allows, false when it leaves the block
    // to another thread.
    struct Measurer {
        std::function<LONG(int)> prepare;
        std::function<bool(int, Taking, Measure*)> measure;
    };

    // Starts a pass over nBlocks blocks in a client of this size, nothing known.
    void Begin(int nBlocks, CSize client);
    // Forgets every block: nothing is laid out, nothing waits.
    void Drop();
    // Whether the blocks known are those of a set of nBlocks.
    bool IsFor(int nBlocks) const {
        return nBlocks >= 0 && m_aBlocks.size() == static_cast<std::size_t>(nBlocks);
    }
    int Count() const { return static_cast<int>(m_aBlocks.size()); }
    // The number of blocks whose width is not known yet.
    int Pending() const { return m_nWidthsPending; }
    bool IsMeasured(int i) const;

    // Block i of the pass takes the height its lines predict, and the width
    // they are known to have at least; bFinal when that width is its own and
    // nothing is left to measure. Otherwise it waits for a slice.
    void Predict(int i, LONG height, LONG atLeast, bool bFinal);
    // Block i was measured: its width (and height) go into the layout.
    void Learn(int i, const Measure& measure);
    // The rectangle of block i of the pass, placed at top below blocks at most
    // widestAbove wide; it counts towards the sizes.
    CRect Place(int i, LONG top, LONG widestAbove);
    // Ends the pass: the sizes are those of the blocks placed.
    void EndPass();

    // Whether a measure changed a width or height since the rectangles were
    // last given.
    bool HasChanges() const { return m_bWidthsChanged || m_bHeightsChanged; }
    // Gives the first nBlocks rectangles from the measures known, moving
    // them only when a height changed, and the sizes with them.
    struct Applied {
        bool bMoved = false;
        bool bLineChanged = false;
    };
    Applied Apply(CRect* pRects, int nBlocks);

    // Takes the measures of at most about nBudgetMs milliseconds: first hands
    // the blocks waiting to the other threads, in order, then goes round those
    // handed, from where the last slice stopped.
    Slice TakeSlice(int nBudgetMs, const Measurer& measurer);
    // Measures every block not measured yet whose rows meet top..bottom.
    void SettleRows(const CRect* pRects, LONG top, LONG bottom, const Measurer& measurer);

    // The scroll sizes: the whole laid-out space, a page and a line.
    CSize TotalSize() const { return CSize(m_nWidest + 20, m_nBottom + 20); }
    CSize PageSize() const { return m_sizePage; }
    CSize LineSize() const { return m_sizeLine; }

private:
    std::vector<Measure> m_aBlocks;
    std::vector<int> m_aPending;      // blocks whose width is not known yet
    std::size_t m_nPrepared = 0;      // m_aPending's first ones, handed to other threads
    std::size_t m_nPendingCursor = 0; // where the next slice's round starts
    int m_nWidthsPending = 0;         // blocks of m_aBlocks with width -1
    bool m_bHeightsChanged = false;   // a measure corrected a predicted height
    bool m_bWidthsChanged = false;
    CSize m_client;
    CSize m_sizePage;
    CSize m_sizeLine;
    LONG m_nWidest = 0; // of the blocks placed or applied
    LONG m_nBottom = 0;
    LONG m_nLastTop = 0;
};
