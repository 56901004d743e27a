// libFuzzer entry for what a drop does with one file: the naming table read
// into a record, the file lent to the font table under its family name, the
// sample font made from the record's LOGFONT, the sample line measured and
// drawn offscreen at a small and a large size with no and with every
// decoration, and the file given back. Fonts come only from the table:
// fontconfig is given a configuration without fonts.
#include "ScratchFile.h"

#include "fontfile/CTTFInfo.h"
#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/LOGFONT.h"
#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using fuzz::Require;

namespace {

// The sample text of a first start, and a line that reaches into other
// parts of the character map (Latin-1 for symbol fonts, Greek, Cyrillic,
// CJK, a character beyond the BMP, a byte that is no UTF-8).
const char* const kSampleText = "Copyright (C) 1998 Marlith products";
const char* const kWideText = "AZaz09 \xC3\x80\xC3\xBF\xCE\xA9\xD0\x96\xE2\x82\xAC\xE3\x81\x82"
                              "\xE6\xBC\xA2\xF0\x9F\x98\x80\xFF";
const char* const kInvalidText = "This file seems invalid or non-supported TTF file.";

// Sizes in tenths of a point: the smallest of the style bar's list and its
// largest, at the screen's 96 dots per inch.
constexpr int kSizes[] = {80, 720};

struct Decoration {
    LONG weight;
    BYTE italic, underline, strikeOut;
};
constexpr Decoration kDecorations[] = {{0, 0, 0, 0}, {FW_BOLD, 1, 1, 1}};

void DrawSample(const CTTFInfo& info, const CString& family, int size, const Decoration& deco) {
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
    for (const char* text : {info.m_bValid ? kSampleText : kInvalidText, kWideText}) {
        const CSize extent = dc.GetTextExtent(text);
        Require(extent.cx >= 0 && extent.cy >= 0, "a text measures no less than nothing");
        dc.TextOut(7, y, text);
        // Also a line that starts left of and above the visible area, as a
        // scrolled view draws it.
        dc.TextOut(-extent.cx / 2, y - extent.cy / 2, text);
        y += extent.cy;
    }
    dc.SelectObject(kept);
    font.DeleteObject();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Scratch("input.ttf");
    const std::string conf =
        fuzz::WriteBeside("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ScratchFile& s = fuzz::Scratch("input.ttf");
    fuzz::WriteInput(s, data, size);

    const CTTFInfo info(s.path.c_str());
    const CString family = info.m_aNames.size() > 1 ? info.m_aNames[1] : CString();
    AddFontResourceA(info.m_strPath.c_str(), family.c_str());
    for (int pointTenths : kSizes) {
        for (const Decoration& deco : kDecorations)
            DrawSample(info, family, pointTenths, deco);
    }
    RemoveFontResourceA(info.m_strPath.c_str());
    Require(platform::FindTableFont(family, info.m_strPath).empty(),
            "a file given back is no longer in the table");
    return 0;
}
