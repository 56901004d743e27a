// A rectangle of four signed 32-bit edges; right and bottom lie outside it.
#pragma once

#include "CPoint.h"

struct CRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
    // Left and top edges inside, right and bottom edges outside.
    constexpr bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool operator==(const CRect&) const = default;
};

// TRUE and the common part in *dst when a and b overlap; an empty *dst otherwise.
constexpr BOOL IntersectRect(CRect* dst, const CRect& a, const CRect& b) {
    CRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.IsRectEmpty() || a.IsRectEmpty() || b.IsRectEmpty()) {
        dst->SetRectEmpty();
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
