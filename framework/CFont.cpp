#include "CFont.h"

#include "AfxDialogFont.h"
#include "CDC.h"
#include "CWnd.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "platform/MeasureAhead.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

static_assert(kLargestFontPixels == platform::kLargestPixelHeight);

namespace {

// Logical pixels per inch of the screen; 96 where there is none.
int ScreenDpiY() {
    if (qGuiApp != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = qRound(screen->logicalDotsPerInchY());
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

// Tenths of a point to the em height in pixels, LOGPIXELSY x tenths / 720
// truncated, as the class library converts them (16 points at 96 dpi are 21
// pixels, not 21.33 rounded); a height of 0 asks for 9 points. Whatever the
// size (a typed one, a corrupt profile's), the font table is asked for no
// more than its largest em, worked out in 64 bits so nothing wraps first.
int PixelsFromTenths(LONG tenths, int dpiY) {
    const long long t = tenths == 0 ? 90 : std::llabs(static_cast<long long>(tenths));
    return static_cast<int>(std::min<long long>(t * dpiY / 720, platform::kLargestPixelHeight));
}

// The font a LOGFONT asks for on a device of dpiY dots per inch.
platform::FontRequest RequestFromLogFont(const LOGFONT& logFont, int dpiY,
                                         const char* pszFontFile) {
    AfxNameInterfaceFace();
    platform::FontRequest request;
    // The face name is read up to its terminator or the end of the field.
    const char* face = logFont.lfFaceName;
    std::size_t n = 0;
    while (n < LF_FACESIZE && face[n] != '\0')
        ++n;
    request.faceName.assign(face, n);
    request.pixelHeight = PixelsFromTenths(logFont.lfHeight, dpiY > 0 ? dpiY : 96);
    request.bold = logFont.lfWeight >= 600;
    request.italic = logFont.lfItalic != 0;
    request.underline = logFont.lfUnderline != 0;
    request.strikeOut = logFont.lfStrikeOut != 0;
    if (pszFontFile != nullptr)
        request.file = pszFontFile;
    return request;
}

// The em a font of the request is made at (FontFace::PixelHeight).
int EmPixels(const platform::FontRequest& request) {
    return std::clamp(request.pixelHeight, 1, platform::kLargestPixelHeight);
}

} // namespace

CFont::~CFont() = default;

BOOL CFont::CreatePointFont(int nPointSize, const char* lpszFaceName, const CDC* pDC) {
    LOGFONT logFont;
    logFont.lfHeight = nPointSize;
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName != nullptr)
        CopyFaceName(logFont.lfFaceName, lpszFaceName);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, const CDC* pDC,
                                    const char* pszFontFile) {
    if (lpLogFont == nullptr)
        return FALSE;
    const int dpiY = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : ScreenDpiY();
    m_face = platform::FontFace::Create(RequestFromLogFont(*lpLogFont, dpiY, pszFontFile));
    return TRUE;
}

void CFont::PrepareTextExtent(const LOGFONT* lpLogFont, const CWnd* pWnd, const char* pszFontFile,
                              const CString& text) {
    if (lpLogFont == nullptr || pszFontFile == nullptr)
        return;
    // A paint's device is the client widget, whose dots per inch these are.
    const QWidget* client = pWnd != nullptr ? pWnd->ClientWidget() : nullptr;
    const int dpiY = client != nullptr ? client->logicalDpiY() : ScreenDpiY();
    platform::MeasureAhead::Prepare(RequestFromLogFont(*lpLogFont, dpiY, pszFontFile), text);
}

BOOL CFont::GetLineHeightAhead(const LOGFONT* lpLogFont, const CDC* pDC, const char* pszFontFile,
                               LONG* pHeight) {
    if (lpLogFont == nullptr || pszFontFile == nullptr || pHeight == nullptr)
        return FALSE;
    TEXTCELL cell;
    if (!GetTextCellAhead(lpLogFont, pszFontFile, &cell))
        return FALSE;
    *pHeight = GetLineHeightOfCell(cell, lpLogFont, pDC);
    return TRUE;
}

BOOL CFont::GetTextCellAhead(const LOGFONT* lpLogFont, const char* pszFontFile, TEXTCELL* pCell) {
    if (lpLogFont == nullptr || pszFontFile == nullptr || pCell == nullptr)
        return FALSE;
    // The cell does not depend on the size: any dots per inch serve.
    const std::optional<platform::LineCell> cell =
        platform::FontFace::LineCellAhead(RequestFromLogFont(*lpLogFont, 96, pszFontFile));
    if (!cell)
        return FALSE;
    *pCell = TEXTCELL{cell->unitsPerEm, cell->ascent, cell->descent};
    return TRUE;
}

LONG CFont::GetLineHeightOfCell(const TEXTCELL& cell, const LOGFONT* lpLogFont, const CDC* pDC) {
    if (lpLogFont == nullptr)
        return 0;
    const int dpiY = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : ScreenDpiY();
    const int em = std::clamp(PixelsFromTenths(lpLogFont->lfHeight, dpiY > 0 ? dpiY : 96), 1,
                              platform::kLargestPixelHeight);
    const int height = platform::FontFace::LineHeightOfCell(
        platform::LineCell{cell.unitsPerEm, cell.ascent, cell.descent}, em);
    return AfxBoundTextExtent(em, 0, height).cy;
}

int CFont::PeekTextExtent(const LOGFONT* lpLogFont, const CDC* pDC, const char* pszFontFile,
                          const CString& text, CSize* pSize) {
    if (lpLogFont == nullptr || pszFontFile == nullptr || pSize == nullptr)
        return TEXT_NOT_AHEAD;
    const int dpiY = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : ScreenDpiY();
    const platform::FontRequest request = RequestFromLogFont(*lpLogFont, dpiY, pszFontFile);
    platform::TextSize size;
    switch (platform::MeasureAhead::Peek(request, text, &size)) {
    case platform::MeasureAhead::Peeked::kDone:
        *pSize = AfxBoundTextExtent(EmPixels(request), size.cx, size.cy);
        return TEXT_MEASURED;
    case platform::MeasureAhead::Peeked::kMeasuring:
        return TEXT_PENDING;
    case platform::MeasureAhead::Peeked::kQueued:
        return TEXT_QUEUED;
    case platform::MeasureAhead::Peeked::kNone:
        break;
    }
    return TEXT_NOT_AHEAD;
}

BOOL CFont::DeleteObject() {
    if (!m_face)
        return FALSE;
    m_face.reset();
    return TRUE;
}
