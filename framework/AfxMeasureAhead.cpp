/*
 * Turns a LOGFONT into a platform font request and passes it to the platform's measuring ahead.
 * Preparing and peeking build the request the same way, so equal arguments ask for the same
 * measure. Line heights can instead be worked out from a file's cell, with no text measured.
 * Nothing is stored here.
 */
#include "AfxMeasureAhead.h"

#include "AfxFontRequest.h"
#include "CDC.h"
#include "CFont.h"

#include "platform/MeasureAhead.h"

#include <algorithm>
#include <optional>

// AfxPeekTextAhead casts one enum straight to the other, so a state renumbered on one side alone
// must stop the build.
static_assert(static_cast<int>(AheadState::kQueued) ==
                  static_cast<int>(platform::MeasureAhead::Ahead::kQueued) &&
              static_cast<int>(AheadState::kMeasuring) ==
                  static_cast<int>(platform::MeasureAhead::Ahead::kMeasuring) &&
              static_cast<int>(AheadState::kMeasured) ==
                  static_cast<int>(platform::MeasureAhead::Ahead::kMeasured) &&
              static_cast<int>(AheadState::kNotAhead) ==
                  static_cast<int>(platform::MeasureAhead::Ahead::kNotAhead));

namespace {

// The em a font of the request is made at (FontFace::PixelHeight).
int EmPixels(const platform::FontRequest& request) {
    return std::clamp(request.pixelHeight, 1, kLargestFontPixels);
}

} // namespace

void AfxPrepareTextAhead(const LOGFONT& logFont, int dpiY, const char* pszFontFile,
                         const CString& text) {
    // Without a named file nothing is queued, and AfxPeekTextAhead answers kNotAhead for the same
    // arguments.
    if (pszFontFile == nullptr)
        return;
    platform::MeasureAhead::Prepare(AfxFontRequest(logFont, dpiY, pszFontFile), text);
}

AheadState AfxPeekTextAhead(const LOGFONT& logFont, int dpiY, const char* pszFontFile,
                            const CString& text, CSize* pSize) {
    if (pszFontFile == nullptr || pSize == nullptr)
        return AheadState::kNotAhead;
    const platform::FontRequest request = AfxFontRequest(logFont, dpiY, pszFontFile);
    platform::TextSize size;
    const platform::MeasureAhead::Ahead ahead = platform::MeasureAhead::Peek(request, text, &size);
    // In every other state *pSize keeps what the caller had in it.
    if (ahead == platform::MeasureAhead::Ahead::kMeasured)
        *pSize = AfxBoundTextExtent(EmPixels(request), size.cx, size.cy);
    return static_cast<AheadState>(ahead);
}

BOOL AfxGetTextCellAhead(const LOGFONT& logFont, const char* pszFontFile, AfxTextCell* pCell) {
    if (pszFontFile == nullptr || pCell == nullptr)
        return FALSE;
    // The cell does not depend on the size: any dots per inch serve.
    const std::optional<platform::LineCell> cell =
        platform::FontFace::LineCellAhead(AfxFontRequest(logFont, 96, pszFontFile));
    if (!cell)
        return FALSE;
    *pCell = AfxTextCell{cell->unitsPerEm, cell->ascent, cell->descent};
    return TRUE;
}

LONG AfxLineHeightOfCell(const AfxTextCell& cell, LONG lfHeight, int dpiY) {
    // A dpiY of zero or less counts as 96. For example, lfHeight 120 is 12 points, an em of 16
    // pixels at 96.
    const int em =
        std::clamp(AfxPixelsFromTenths(lfHeight, dpiY > 0 ? dpiY : 96), 1, kLargestFontPixels);
    const int height = platform::FontFace::LineHeightOfCell(
        platform::LineCell{cell.unitsPerEm, cell.ascent, cell.descent}, em);
    // Bounded as in AfxPeekTextAhead; the width is 0 because only the height is used.
    return AfxBoundTextExtent(em, 0, height).cy;
}
