#include "CDC.h"

#include "CWnd.h"

#include "platform/FontFace.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The one-pixel frame just inside the rectangle, each pixel covered once
// (the mix modes used here are not idempotent).
void FillFrame(QPainter& p, int left, int top, int right, int bottom, const QBrush& brush) {
    p.fillRect(ToQRect(left, top, right, top + 1), brush);
    if (bottom - 1 > top)
        p.fillRect(ToQRect(left, bottom - 1, right, bottom), brush);
    if (bottom - 2 > top) {
        p.fillRect(ToQRect(left, top + 1, left + 1, bottom - 1), brush);
        if (right - 1 > left)
            p.fillRect(ToQRect(right - 1, top + 1, right, bottom - 1), brush);
    }
}

// What a measure reports, bounded so that sums of many lines stay far inside
// 32-bit coordinates whatever a font file claims. A line is at most 8 ems
// tall (the tallest genuine fonts, mathematical ones, reach about 4.5): at
// the largest em, 2048 pixels, that is 16,384 pixels, so more than 130,000
// lines sum to less than 2^31. A line is at most 2^24 pixels wide (thousands
// of screens), so its right edge plus a view's margins, a highlight and a
// scrolled mouse point stay in range too.
constexpr long long kTallestLineEms = 8;
constexpr int kWidestLine = 1 << 24;

CSize BoundedExtent(const platform::FontFace& font, const platform::TextSize& size) {
    return AfxBoundTextExtent(font.PixelHeight(), size.cx, size.cy);
}

} // namespace

CSize AfxBoundTextExtent(int nEmPixels, int cx, int cy) {
    const long long tallest = kTallestLineEms * nEmPixels;
    return CSize(std::clamp(cx, 0, kWidestLine),
                 static_cast<LONG>(std::clamp<long long>(cy, 0, tallest)));
}

CClientDC::CClientDC(const CWnd* pWnd) : CDC(nullptr) {
    const QWidget* client = pWnd != nullptr ? pWnd->ClientWidget() : nullptr;
    if (client != nullptr && client->logicalDpiY() > 0)
        SetLogPixelsY(client->logicalDpiY());
}

CDC::CDC(QPainter* pPainter) : m_pPainter(pPainter) {
    if (m_pPainter != nullptr)
        m_pBaseTransform = std::make_unique<QTransform>(m_pPainter->worldTransform());
    // The defaults of a fresh device context; the font is made by Font().
    m_stockBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_pFont = &m_stockFont;
    m_pBrush = &m_stockBrush;
    m_crBrush = m_stockBrush.GetColor();
}

CDC::~CDC() {
    if (m_pPainter != nullptr && m_pBaseTransform && m_pPainter->isActive())
        m_pPainter->setWorldTransform(*m_pBaseTransform);
}

CFont* CDC::SelectObject(CFont* pFont) {
    // The default font counts as created, though Font() may not have made it yet.
    if (pFont == nullptr || (pFont != &m_stockFont && !pFont->GetFace()))
        return nullptr;
    CFont* previous = m_pFont;
    m_pFont = pFont;
    m_font = pFont->GetFace();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (pBrush == nullptr || !pBrush->IsCreated())
        return nullptr;
    CBrush* previous = m_pBrush;
    m_pBrush = pBrush;
    m_crBrush = pBrush->GetColor();
    return previous;
}

int CDC::SetROP2(int nDrawMode) {
    if (nDrawMode < 1 || nDrawMode > 16)
        return 0;
    const int previous = m_nDrawMode;
    m_nDrawMode = nDrawMode;
    return previous;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    if (m_pPainter == nullptr || !m_pPainter->isActive())
        return FALSE;
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    if (right <= left || bottom <= top)
        return TRUE;
    QPainter& p = *m_pPainter;
    p.save();
    p.setCompositionMode(m_nDrawMode == R2_MERGEPENNOT ? QPainter::RasterOp_SourceOrNotDestination
                                                       : QPainter::CompositionMode_SourceOver);
    // The pen outline, then the inside, so that no pixel is mixed twice.
    FillFrame(p, left, top, right, bottom, QBrush(QColor(0, 0, 0)));
    if (right - 2 > left && bottom - 2 > top)
        p.fillRect(ToQRect(left + 1, top + 1, right - 1, bottom - 1), ToQColor(m_crBrush));
    p.restore();
    return TRUE;
}

void CDC::DrawFocusRect(const CRect* lpRect) {
    if (m_pPainter == nullptr || !m_pPainter->isActive() || lpRect == nullptr)
        return;
    const int left = std::min(lpRect->left, lpRect->right);
    const int right = std::max(lpRect->left, lpRect->right);
    const int top = std::min(lpRect->top, lpRect->bottom);
    const int bottom = std::max(lpRect->top, lpRect->bottom);
    if (right <= left || bottom <= top)
        return;
    QPainter& p = *m_pPainter;
    p.save();
    // Every other pixel: a checkerboard inverts the pixels it sets and leaves
    // the others, so the second drawing undoes the first.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setBrushOrigin(0, 0);
    FillFrame(p, left, top, right, bottom, QBrush(Qt::white, Qt::Dense4Pattern));
    p.restore();
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    if (m_pPainter == nullptr || !m_pPainter->isActive())
        return FALSE;
    const platform::FontFace& font = Font();
    const CSize size = BoundedExtent(font, font.Measure(str));
    QPainter& p = *m_pPainter;
    if (!m_bVisibleKnown) {
        m_rcVisible = platform::VisibleRect(p);
        m_bVisibleKnown = true;
    }
    // Built from its corners in 64 bits: a cell far off to the right ends
    // beyond what an int holds.
    const auto clampInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    const QRect cell(QPoint(x, y), QPoint(clampInt(static_cast<long long>(x) + size.cx - 1),
                                          clampInt(static_cast<long long>(y) + size.cy - 1)));
    // Opaque background in the default white, then the text in black; a line
    // outside the painter's area is only measured.
    if (cell.intersects(m_rcVisible)) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(cell, Qt::white);
        p.restore();
    }
    font.Draw(p, m_rcVisible, x, y, str, Qt::black);
    return TRUE;
}

BOOL CDC::GetTextExtentPoint(const char* lpszString, int nCount, CSize* lpSize) const {
    if (lpSize == nullptr || nCount < 0 || (lpszString == nullptr && nCount > 0))
        return FALSE;
    const platform::FontFace& font = Font();
    *lpSize = BoundedExtent(
        font, font.Measure(std::string_view(lpszString == nullptr ? "" : lpszString, nCount)));
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& str) const {
    const platform::FontFace& font = Font();
    return BoundedExtent(font, font.Measure(str));
}

const platform::FontFace& CDC::Font() const {
    if (!m_font) {
        if (!m_stockFont.GetFace())
            m_stockFont.CreatePointFont(90, "", this);
        m_font = m_stockFont.GetFace();
    }
    return *m_font;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = m_ptViewportOrg;
    m_ptViewportOrg = CPoint(x, y);
    ApplyViewportOrg();
    return previous;
}

void CDC::ApplyViewportOrg() {
    m_bVisibleKnown = false;
    if (m_pPainter == nullptr || !m_pBaseTransform)
        return;
    m_pPainter->setWorldTransform(QTransform::fromTranslate(m_ptViewportOrg.x, m_ptViewportOrg.y) *
                                  *m_pBaseTransform);
}

int CDC::GetDeviceCaps(int nIndex) const {
    if (nIndex != LOGPIXELSY)
        return 0;
    if (m_nLogPixelsY == 0) {
        const QPaintDevice* device = m_pPainter != nullptr ? m_pPainter->device() : nullptr;
        m_nLogPixelsY = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    }
    return m_nLogPixelsY;
}
