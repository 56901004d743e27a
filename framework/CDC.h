// A device context on a QPainter: the selected font and brush, the mix mode
// of rectangles, the viewport origin, text measurement and output. Like a
// fresh device context it starts with a default font, a white brush and a
// one-pixel black pen, and draws black text on an opaque white background.
#pragma once

#include "AfxTypes.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPoint.h"
#include "CRect.h"
#include "CSize.h"
#include "CString.h"
#include "Colors.h"

#include <QRect>

#include <memory>

class CWnd;
class QPainter;
class QTransform;

// Mix modes of SetROP2.
inline constexpr int R2_COPYPEN = 13;     // the pen (and brush) colour
inline constexpr int R2_MERGEPENNOT = 14; // colour OR the inverse of what is there

// Index of GetDeviceCaps.
inline constexpr int LOGPIXELSY = 90;

class CDC {
public:
    // The painter stays the caller's; its transform is given back as found.
    explicit CDC(QPainter* pPainter);
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Each returns the object selected before; a font or brush that was never
    // created is not selected and gives null.
    CFont* SelectObject(CFont* pFont);
    CBrush* SelectObject(CBrush* pBrush);

    // Sets the mix mode of Rectangle; returns the previous one.
    int SetROP2(int nDrawMode);

    // Outline in the one-pixel black pen inside the rectangle (right and
    // bottom edges excluded), inside filled with the selected brush, both
    // through the mix mode.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(const CRect& rect) {
        return Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    }
    // A one-pixel dotted frame drawn by exclusive-or: drawing it twice restores.
    void DrawFocusRect(const CRect* lpRect);

    // Text with its top-left corner at (x, y), in the selected font.
    BOOL TextOut(int x, int y, const CString& str);
    // Measures are bounded: at most 8 ems tall, 2^24 pixels wide.
    BOOL GetTextExtentPoint(const char* lpszString, int nCount, CSize* lpSize) const;
    CSize GetTextExtent(const CString& str) const;

    // Logical point p is shown at p + origin. Returns the previous origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return m_ptViewportOrg; }

    int GetDeviceCaps(int nIndex) const;

protected:
    // The dots per inch of the device, for a context without a painter.
    void SetLogPixelsY(int nDpi) { m_nLogPixelsY = nDpi; }

private:
    void ApplyViewportOrg();
    // The selected font; the default one is made at its first use, as most
    // DCs have another selected before any text.
    const platform::FontFace& Font() const;

    QPainter* m_pPainter;
    std::unique_ptr<QTransform> m_pBaseTransform; // the painter's own, given back at the end
    mutable CFont m_stockFont;                    // created by Font() when first needed
    CBrush m_stockBrush;
    CFont* m_pFont = nullptr;
    CBrush* m_pBrush = nullptr;
    // Kept while selected; null while the default font is selected but not made.
    mutable std::shared_ptr<const platform::FontFace> m_font;
    // The painter's visible area, found at the first text output after the
    // origin was set; and the device's dots per inch, found once.
    mutable QRect m_rcVisible;
    mutable bool m_bVisibleKnown = false;
    mutable int m_nLogPixelsY = 0;
    COLORREF m_crBrush = RGB(255, 255, 255);
    int m_nDrawMode = R2_COPYPEN;
    CPoint m_ptViewportOrg;
};

// A device context of a window's client area outside its paint: it measures
// as the paint's would (the same dots per inch) and draws nothing.
class CClientDC : public CDC {
public:
    explicit CClientDC(const CWnd* pWnd);
};

// A measure bounded as every measure of a device context is, for a font of
// an em of nEmPixels pixels.
CSize AfxBoundTextExtent(int nEmPixels, int cx, int cy);

// The measure of the first nCount bytes of a string in the DC's selected font.
inline BOOL GetTextExtentPointA(CDC* pDC, const char* lpszString, int nCount, CSize* lpSize) {
    return pDC->GetTextExtentPoint(lpszString, nCount, lpSize);
}
