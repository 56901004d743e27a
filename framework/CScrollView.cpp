#include "CScrollView.h"

#include "AfxWidgets.h"
#include "CDC.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

CScrollView::~CScrollView() = default;

// A page or line size of 0 stands for the scroll view's own step: a tenth of
// the total for a page, a tenth of the page for a line.
void CScrollView::SetScrollSizes(int nMapMode, CSize sizeTotal, const CSize& sizePage,
                                 const CSize& sizeLine) {
    (void)nMapMode; // one unit is one pixel
    m_totalDev = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_pPaintPainter != nullptr) {
        m_bBarsPending = true;
        return;
    }
    ShowBars();
}

void CScrollView::OnPaint() {
    CView::OnPaint();
    if (m_bBarsPending) {
        m_bBarsPending = false;
        ShowBars();
    }
}

// The bars stay off until the first sizes come.
void CScrollView::ShowBars() {
    auto* pArea = qobject_cast<QAbstractScrollArea*>(m_pWidget);
    if (pArea == nullptr)
        return;
    // Setting a policy lays the window out even when it stays the same.
    if (pArea->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) {
        pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (!m_bWatchingRelease) {
        m_bWatchingRelease = true;
        for (QScrollBar* pBar : {pArea->horizontalScrollBar(), pArea->verticalScrollBar()})
            QObject::connect(pBar, &QAbstractSlider::sliderReleased, pArea, [this, pArea] {
                // A view that went before its window has nothing to apply.
                if (AfxOwnerOf(pArea) == this)
                    UpdateBars();
            });
    }
    UpdateBars();
}

void CScrollView::KeepHorizontalPosition(bool bKeep) {
    if (m_bKeepHorizontal == bKeep)
        return;
    m_bKeepHorizontal = bKeep;
    if (m_pPaintPainter != nullptr)
        m_bBarsPending = true;
    else
        UpdateBars();
}

// Each bar ranges over the part of the total that does not fit in the client
// area. Showing or hiding a bar resizes the client area, which comes back here
// through OnSize.
void CScrollView::UpdateBars() {
    auto* pArea = qobject_cast<QAbstractScrollArea*>(m_pWidget);
    if (pArea == nullptr)
        return;
    const QSize client = pArea->viewport()->size();
    const auto update = [](QScrollBar* pBar, int nMax, LONG page, LONG line) {
        // A held thumb stays as it is under the pointer; its release comes back here.
        if (pBar->isSliderDown())
            return;
        pBar->setRange(0, nMax);
        pBar->setPageStep(std::max(0, static_cast<int>(page)));
        pBar->setSingleStep(std::max(0, static_cast<int>(line)));
    };
    QScrollBar* pHorz = pArea->horizontalScrollBar();
    int nMaxX = std::max(0, static_cast<int>(m_totalDev.cx) - client.width());
    if (m_bKeepHorizontal)
        nMaxX = std::max(nMaxX, pHorz->value());
    update(pHorz, nMaxX, m_pageDev.cx, m_lineDev.cx);
    update(pArea->verticalScrollBar(),
           std::max(0, static_cast<int>(m_totalDev.cy) - client.height()), m_pageDev.cy,
           m_lineDev.cy);
}

CPoint CScrollView::GetScrollPosition() const {
    auto* pArea = qobject_cast<QAbstractScrollArea*>(m_pWidget);
    if (pArea == nullptr)
        return CPoint();
    return CPoint(pArea->horizontalScrollBar()->value(), pArea->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(CPoint pt) {
    auto* pArea = qobject_cast<QAbstractScrollArea*>(m_pWidget);
    if (pArea == nullptr)
        return;
    // The bars clamp to their ranges; a changed value repaints the viewport.
    pArea->horizontalScrollBar()->setValue(pt.x);
    pArea->verticalScrollBar()->setValue(pt.y);
}

void CScrollView::OnPrepareDC(CDC* pDC) {
    const CPoint pos = GetScrollPosition();
    pDC->SetViewportOrg(-pos.x, -pos.y);
}

namespace {

// The new position along one bar for a scroll code; false for codes that do not move.
bool NewPosition(UINT nSBCode, LONG current, LONG page, LONG line, LONG* pNew) {
    switch (nSBCode) {
    case SB_LINEUP:
        *pNew = current - line;
        return true;
    case SB_LINEDOWN:
        *pNew = current + line;
        return true;
    case SB_PAGEUP:
        *pNew = current - page;
        return true;
    case SB_PAGEDOWN:
        *pNew = current + page;
        return true;
    default:
        return false;
    }
}

} // namespace

// The bars clamp the position to their ranges.
void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    (void)nPos, (void)pScrollBar;
    const CPoint pos = GetScrollPosition();
    LONG y = 0;
    if (NewPosition(nSBCode, pos.y, m_pageDev.cy, m_lineDev.cy, &y))
        ScrollToPosition(CPoint(pos.x, y));
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    (void)nPos, (void)pScrollBar;
    const CPoint pos = GetScrollPosition();
    LONG x = 0;
    if (NewPosition(nSBCode, pos.x, m_pageDev.cx, m_lineDev.cx, &x))
        ScrollToPosition(CPoint(x, pos.y));
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}
