/*
 * A pair of coordinates, zero by default, with memberwise addition and comparison usable in
 * constant expressions.
 */
#pragma once

#include "AfxTypes.h"

struct CPoint {
    LONG x = 0;
    LONG y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(LONG initX, LONG initY) : x(initX), y(initY) {}
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr bool operator==(const CPoint&) const = default;
};
