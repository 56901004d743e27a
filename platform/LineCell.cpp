/*
 * Picks a font's ascent and descent in font units from a single table, then scales them to pixels
 * in a separate, stateless step.
 */
#include "LineCell.h"

#include <algorithm>

namespace platform {
namespace {

// Font units scaled to an em of `ppem` pixels, rounded half away from zero.
int ScaleUnits(long units, int ppem, int unitsPerEm) {
    const long long scaled = static_cast<long long>(units) * ppem;
    const long long half = unitsPerEm / 2;
    // Division truncates toward zero, so a negative value is rounded by its magnitude: -192 units
    // at 16 pixels over 2048 give -(4096 / 2048) = -2.
    return static_cast<int>(scaled >= 0 ? (scaled + half) / unitsPerEm
                                        : -((-scaled + half) / unitsPerEm));
}

} // namespace

std::optional<LineCell> ChooseLineCell(const CellSources& sources) {
    if (sources.unitsPerEm <= 0)
        return std::nullopt;
    LineCell cell;
    cell.unitsPerEm = sources.unitsPerEm;
    if (sources.winAscentDescent != nullptr) {
        cell.ascent = sources.winAscentDescent[0];
        cell.descent = sources.winAscentDescent[1];
    } else if (sources.hheaAscenderDescender != nullptr) {
        cell.ascent = sources.hheaAscenderDescender[0];
        // 'hhea' descenders are normally negative below the baseline, while the cell counts
        // downwards as positive.
        cell.descent = -sources.hheaAscenderDescender[1];
    } else {
        return std::nullopt;
    }
    return cell;
}

CellPixels ScaleLineCell(const LineCell& cell, int ppem) {
    // A default LineCell has an em of 0, which would divide by zero.
    if (cell.unitsPerEm <= 0)
        return {};
    return {std::max(0, ScaleUnits(cell.ascent, ppem, cell.unitsPerEm)),
            std::max(0, ScaleUnits(cell.descent, ppem, cell.unitsPerEm))};
}

} // namespace platform
