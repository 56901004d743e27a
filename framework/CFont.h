// A font handle: a cheap reference into the platform's font table, measured
// and drawn through a device context. Measures made ahead of a font are
// AfxMeasureAhead's.
#pragma once

#include "AfxTypes.h"
#include "CObject.h"
#include "CSize.h"
#include "CString.h"
#include "LOGFONT.h"

#include <memory>

class CDC;
namespace platform {
class FontFace;
struct FontRequest;
} // namespace platform

// The largest em a font is made at, in pixels: a larger size asked for is
// made at this one.
inline constexpr int kLargestFontPixels = 2048;

class CFont : public CObject {
public:
    CFont() = default;
    ~CFont() override;

    // Heights are in tenths of a point, converted with the logical DPI of
    // pDC's device (the screen's when pDC is null). A weight of 600 or more is
    // bold. `pszFontFile` names the font file the font is for, so that file's
    // own glyphs are used when its family is the face name.
    BOOL CreatePointFont(int nPointSize, const char* lpszFaceName, const CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, const CDC* pDC = nullptr,
                                 const char* pszFontFile = nullptr);
    BOOL DeleteObject();

    // The font that measures and draws; null before creation.
    const std::shared_ptr<const platform::FontFace>& GetFace() const { return m_face; }

private:
    std::shared_ptr<const platform::FontFace> m_face;
};
