#include "AfxDialogFont.h"

#include "CFont.h"

#include "platform/FontFace.h"
#include "platform/FontMatch.h"
#include "resources/DialogTable.h"
#include "resources/InterfaceFace.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <memory>

namespace {

const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The horizontal base unit of a font: the average width of the 52 letters,
// rounded.
int AverageLetter(const platform::FontFace& face) {
    return (face.Measure(kLetters).cx / 26 + 1) / 2;
}

int MulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long half = p >= 0 ? c : -c;
    return static_cast<int>((2 * p + half) / (2LL * c));
}

} // namespace

void AfxNameInterfaceFace() {
    static const bool bNamed = [] {
        platform::SetInterfaceFace(kInterfaceFace);
        return true;
    }();
    (void)bNamed;
}

AfxDialogFont AfxGetDialogFont(const DialogResource& dlg) {
    AfxNameInterfaceFace();
    AfxDialogFont result;
    LOGFONT logFont;
    logFont.lfHeight = static_cast<LONG>(dlg.wPointSize) * 10;
    logFont.lfWeight = dlg.wWeight;
    logFont.lfItalic = dlg.bItalic;
    logFont.lfCharSet = dlg.bCharSet;
    const CString strFace = dlg.pszFaceName != nullptr ? dlg.pszFaceName : "";
    CopyFaceName(logFont.lfFaceName, strFace);
    result.strFamily = platform::StandInFamily(strFace);
    auto make = [&logFont] {
        CFont font;
        font.CreatePointFontIndirect(&logFont);
        return font.GetFace();
    };
    std::shared_ptr<const platform::FontFace> pFace = make();
    // The templates were laid out for an average letter of half the em (6 px
    // at 9 points and 96 dpi), and a window sized for that must keep its
    // width. So a stand-in face keeps that horizontal base unit, whatever its
    // own letters are, and is drawn at the largest em up to the template's
    // at which they are no wider, for a wider letter leaves a text too long
    // for its control (IPAPGothic's letters are 7 px at 12 and 11 px, 6 at
    // 10). The vertical unit is the drawn face's character height.
    const bool bStandIn = result.strFamily != strFace && !pFace->IsNull();
    const int nDesignLetter = pFace->PixelHeight() / 2;
    if (bStandIn) {
        const LONG nTenths = logFont.lfHeight;
        for (LONG t = nTenths - 1; AverageLetter(*pFace) > nDesignLetter && t >= nTenths * 2 / 3;
             --t) {
            logFont.lfHeight = t;
            if (auto pSmaller = make(); pSmaller->PixelHeight() < pFace->PixelHeight())
                pFace = std::move(pSmaller);
        }
    }
    result.nPixelHeight = pFace->PixelHeight();
    if (!pFace->IsNull()) {
        const int nLetter = bStandIn ? nDesignLetter : AverageLetter(*pFace);
        result.baseUnits = CSize(nLetter, pFace->Measure(kLetters).cy);
    } else {
        // No font file at all: the toolkit's own measure of its font.
        const QFontMetrics metrics(AfxDialogQFont(result));
        result.baseUnits =
            CSize((metrics.horizontalAdvance(QString::fromLatin1(kLetters)) / 26 + 1) / 2,
                  metrics.height());
    }
    return result;
}

QFont AfxDialogQFont(const AfxDialogFont& font) {
    QFont qfont = QApplication::font();
    if (!font.strFamily.empty())
        qfont.setFamilies({QString::fromStdString(font.strFamily)});
    if (font.nPixelHeight > 0)
        qfont.setPixelSize(font.nPixelHeight);
    return qfont;
}

CRect AfxMapDialogRect(const CSize& baseUnits, const CRect& rect) {
    return {MulDiv(rect.left, baseUnits.cx, 4), MulDiv(rect.top, baseUnits.cy, 8),
            MulDiv(rect.right, baseUnits.cx, 4), MulDiv(rect.bottom, baseUnits.cy, 8)};
}
