/*
 * A pair of extents, zero by default, that compares by value.
 */
#pragma once

#include "AfxTypes.h"

struct CSize {
    LONG cx = 0;
    LONG cy = 0;

    constexpr CSize() = default;
    constexpr CSize(LONG initCx, LONG initCy) : cx(initCx), cy(initCy) {}
    constexpr bool operator==(const CSize&) const = default;
};
