#include "CFont.h"

#include "AfxDialogFont.h"
#include "AfxFontRequest.h"
#include "CDC.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

static_assert(kLargestFontPixels == platform::kLargestPixelHeight);

int AfxScreenDpiY() {
    if (qGuiApp != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = qRound(screen->logicalDotsPerInchY());
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

// LOGPIXELSY x tenths / 720 truncated, as the class library converts them (16
// points at 96 dpi are 21 pixels, not 21.33 rounded); a height of 0 asks for 9
// points. Whatever the size (a typed one, a corrupt profile's), the font table
// is asked for no more than its largest em, worked out in 64 bits so nothing
// wraps first.
int AfxPixelsFromTenths(LONG tenths, int dpiY) {
    const long long t = tenths == 0 ? 90 : std::llabs(static_cast<long long>(tenths));
    return static_cast<int>(std::min<long long>(t * dpiY / 720, platform::kLargestPixelHeight));
}

platform::FontRequest AfxFontRequest(const LOGFONT& logFont, int dpiY, const char* pszFontFile) {
    AfxNameInterfaceFace();
    platform::FontRequest request;
    // The face name is read up to its terminator or the end of the field.
    const char* face = logFont.lfFaceName;
    std::size_t n = 0;
    while (n < LF_FACESIZE && face[n] != '\0')
        ++n;
    request.faceName.assign(face, n);
    request.pixelHeight = AfxPixelsFromTenths(logFont.lfHeight, dpiY > 0 ? dpiY : 96);
    request.bold = logFont.lfWeight >= 600;
    request.italic = logFont.lfItalic != 0;
    request.underline = logFont.lfUnderline != 0;
    request.strikeOut = logFont.lfStrikeOut != 0;
    if (pszFontFile != nullptr)
        request.file = pszFontFile;
    return request;
}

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
    const int dpiY = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : AfxScreenDpiY();
    m_face = platform::FontFace::Create(AfxFontRequest(*lpLogFont, dpiY, pszFontFile));
    return TRUE;
}

BOOL CFont::DeleteObject() {
    if (!m_face)
        return FALSE;
    m_face.reset();
    return TRUE;
}
