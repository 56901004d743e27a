// A font handle: a cheap reference into the platform's font table, measured
// and drawn through a device context.
#pragma once

#include "AfxTypes.h"
#include "CObject.h"
#include "CSize.h"
#include "CString.h"
#include "LOGFONT.h"

#include <memory>

class CDC;
class CWnd;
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

    // Starts measuring `text` in the font that CreatePointFontIndirect makes
    // from these arguments for pWnd's client area, on other threads, so that
    // measuring it later in that font takes the result instead of loading
    // glyphs. The result is the same either way.
    static void PrepareTextExtent(const LOGFONT* lpLogFont, const CWnd* pWnd,
                                  const char* pszFontFile, const CString& text);

    // The height of every line measured in the font that
    // CreatePointFontIndirect makes from these arguments, known without
    // opening a file: from the text cell that pszFontFile's reader kept, when
    // the font is that file's own. FALSE when only a measure can tell.
    static BOOL GetLineHeightAhead(const LOGFONT* lpLogFont, const CDC* pDC,
                                   const char* pszFontFile, LONG* pHeight);
    // What GetLineHeightAhead works from: the text cell of the font's face
    // name and file, the same at every size and decoration. A caller laying
    // out many lines keeps it, and works each size's height out of it.
    struct TEXTCELL {
        int unitsPerEm = 0;
        int ascent = 0;
        int descent = 0;
    };
    static BOOL GetTextCellAhead(const LOGFONT* lpLogFont, const char* pszFontFile,
                                 TEXTCELL* pCell);
    // The height GetLineHeightAhead gives for these arguments when their
    // file's cell is this one.
    static LONG GetLineHeightOfCell(const TEXTCELL& cell, const LOGFONT* lpLogFont, const CDC* pDC);
    // What measuring `text` in that font gives, if it was made ahead and is
    // finished: TEXT_MEASURED with *pSize; TEXT_PENDING while another thread
    // is making it; TEXT_QUEUED while it waits for one (measuring it here
    // then takes it from them); TEXT_NOT_AHEAD when nobody will make it (the
    // caller measures it itself). Never waits.
    enum { TEXT_MEASURED = 1, TEXT_PENDING = 0, TEXT_QUEUED = 2, TEXT_NOT_AHEAD = -1 };
    static int PeekTextExtent(const LOGFONT* lpLogFont, const CDC* pDC, const char* pszFontFile,
                              const CString& text, CSize* pSize);

    // The font that measures and draws; null before creation.
    const std::shared_ptr<const platform::FontFace>& GetFace() const { return m_face; }

private:
    std::shared_ptr<const platform::FontFace> m_face;
};
