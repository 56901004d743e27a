// A view whose client area shows a window onto a larger scrolled space; the
// scroll bars follow the total, page and line sizes given to SetScrollSizes.
#pragma once

#include "CPoint.h"
#include "CSize.h"
#include "CView.h"

inline constexpr int MM_TEXT = 1;

class CScrollView : public CView {
public:
    // Page and line sizes of (0, 0) mean "the scroll view's own default".
    static constexpr CSize sizeDefault{0, 0};

    CScrollView() = default;
    ~CScrollView() override;

    void SetScrollSizes(int nMapMode, CSize sizeTotal, const CSize& sizePage = sizeDefault,
                        const CSize& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CSize GetTotalSize() const { return m_totalDev; }

    // Moves the viewport origin so that scrolled-space points land on screen.
    void OnPrepareDC(CDC* pDC) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;

    void OnSize(UINT nType, int cx, int cy) override;
    // The paint, then the bars take the sizes the paint set.
    void OnPaint() override;

    // While kept, the horizontal range never drops below the position, so a
    // total that is still growing toward its final value does not move the
    // view; let go, the position is clamped to the range of the sizes set.
    void KeepHorizontalPosition(bool bKeep);

    // The scroll steps in use: the page and line sizes after the zero fallback.
    CSize GetPageStep() const { return m_pageDev; }
    CSize GetLineStep() const { return m_lineDev; }

protected:
    // Scrolls to pt, clamped to the bars' ranges.
    void ScrollToPosition(CPoint pt);
    // Sets the bars' ranges and steps from the sizes and the client size.
    void UpdateBars();

    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    // Sizes set during a paint wait for its end: a view that lays itself out
    // while it paints may set them many times, and each change of a bar lays
    // the window out anew. So a relayout keeps the scroll position, clamped
    // to the final range, where the first sizes set would have sent the view
    // to the top.
    bool m_bBarsPending = false;
    bool m_bKeepHorizontal = false;
    // A bar whose thumb is held keeps its range and steps until it is let go.
    bool m_bWatchingRelease = false;
    void ShowBars();
};
