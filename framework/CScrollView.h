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
    virtual void OnPrepareDC(CDC* pDC);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;

protected:
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
};
