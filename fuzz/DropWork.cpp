#include "DropWork.h"

#include "fontfile/CTTFInfo.h"
#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/LOGFONT.h"
#include "platform/FontTable.h"

#include <QImage>
#include <QPainter>

namespace {

// The sample text of a first start, and a line that reaches into other
// parts of the character map (Latin-1 for symbol fonts, Greek, Cyrillic,
// CJK, a character beyond the BMP, a byte that is no UTF-8).
const char* const kSampleText = "Copyright (C) 1998 Marlith products";
const char* const kWideText = "AZaz09 \xC3\x80\xC3\xBF\xCE\xA9\xD0\x96\xE2\x82\xAC\xE3\x81\x82"
                              "\xE6\xBC\xA2\xF0\x9F\x98\x80\xFF";
const char* const kInvalidText = "This file seems invalid or non-supported TTF file.";
// A line the shaping path takes: Latin, Arabic with digits, Hebrew with
// marks, a Devanagari conjunct, Thai, Tibetan, an override to right to left,
// joiners, an emoji.
const char* const kShapedText =
    "abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 123 \xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C "
    "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF \xE0\xB8\x9B\xE0\xB9\x88 "
    "\xE0\xBD\x80\xE0\xBE\xB5 \xE2\x80\xAEOverride (1)\xE2\x80\xAC "
    "\xE0\xA4\x95\xE2\x80\x8D\xE0\xA5\x8D \xF0\x9F\x98\x80";

// Tenths of a point: 8 and 72 points.
constexpr int kSizes[] = {80, 720};

struct Decoration {
    LONG weight;
    BYTE italic, underline, strikeOut;
};
constexpr Decoration kDecorations[] = {{0, 0, 0, 0}, {FW_BOLD, 1, 1, 1}};

void DrawSample(const CTTFInfo& info, const CString& family, int size, const Decoration& deco,
                const std::function<void(const CSize&, int)>& onExtent) {
    LOGFONT lf{};
    lf.lfHeight = size;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = deco.weight;
    lf.lfItalic = deco.italic;
    lf.lfUnderline = deco.underline;
    lf.lfStrikeOut = deco.strikeOut;
    CopyFaceName(lf.lfFaceName, family);

    QImage image(320, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    CFont font;
    font.CreatePointFontIndirect(&lf, &dc, info.m_strPath.c_str());
    CFont* kept = dc.SelectObject(&font);
    LONG y = 0;
    for (const char* text : {info.m_bValid ? kSampleText : kInvalidText, kWideText, kShapedText}) {
        const CSize extent = dc.GetTextExtent(text);
        if (onExtent)
            onExtent(extent, size * dc.GetDeviceCaps(LOGPIXELSY) / 720);
        dc.TextOut(7, y, text);
        // Also a line that starts left of and above the image, as a
        // scrolled view draws it.
        dc.TextOut(-extent.cx / 2, y - extent.cy / 2, text);
        y += extent.cy;
    }
    dc.SelectObject(kept);
    font.DeleteObject();
    // The family name as an information line draws it, completed from other
    // faces where the information font lacks its characters.
    dc.TextOut(7, y, family);
}

} // namespace

void DropOneFile(const char* path, const std::function<void(const CSize&, int)>& onExtent) {
    const CTTFInfo info(path);
    const CString family = info.m_aNames.size() > 1 ? info.m_aNames[1] : CString();
    AddFontResourceA(info.m_strPath.c_str(), family.c_str());
    for (int pointTenths : kSizes) {
        for (const Decoration& deco : kDecorations)
            DrawSample(info, family, pointTenths, deco, onExtent);
    }
    RemoveFontResourceA(info.m_strPath.c_str());
}
