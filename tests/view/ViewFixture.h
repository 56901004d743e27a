// A view on a document of fixture fonts, in a hermetic font world where the
// information font and every sample font have known advances and line
// heights, so layouts and pixels can be asserted as numbers.
//
// Information font ("ＭＳ Ｐゴシック", 9 pt = 12 px): every printable ASCII
// character advances kInfoAdvance, a line is kInfoHeight.
// Sample fonts (m_nFontSize 150 = 20 px): kSampleAdvance per character, a line
// is kSampleHeight. The one font fontconfig knows, which a face outside the
// font table gets, advances kFallbackAdvance at 20 px, a line kSampleHeight.
#pragma once

#include "app/CQoltApp.h"
#include "document/CQoltDoc.h"
#include "framework/CDC.h"
#include "view/CQoltView.h"

#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kInfoAdvance = 8;
inline constexpr int kInfoHeight = 12;
inline constexpr int kSampleAdvance = 10;
inline constexpr int kSampleHeight = 20;
inline constexpr int kSampleTenths = 150;
inline constexpr int kFallbackAdvance = 12;

// Records every block a paint draws, with the scroll sizes in force and the
// number of records when the block began.
class CountingView : public CQoltView {
public:
    struct Call {
        int nIndex;
        CSize totalBefore;
        CSize lineBefore;
        int nRecords; // the records the document held then
    };
    CRect DrawFontBlock(CDC* pDC, CSize& extent, int nIndex) override {
        m_calls.push_back({nIndex, GetTotalSize(), GetLineStep(), GetDocument()->GetRecordCount()});
        return CQoltView::DrawFontBlock(pDC, extent, nIndex);
    }
    std::vector<int> Indices() const {
        std::vector<int> v;
        v.reserve(m_calls.size());
        for (const Call& c : m_calls)
            v.push_back(c.nIndex);
        return v;
    }
    std::vector<Call> m_calls;
};

struct FontSpec {
    std::string file;            // file name inside the test's folder
    std::string family;          // name ID 1
    std::string copyright;       // name ID 0
    std::string version;         // name ID 5
    std::string trademark;       // name ID 7
    bool valid = true;           // false writes a text file instead of a font
    std::int16_t glyphTop = 700; // in units of 1000 a line: 14 px of the 20
    // The sample font's cell and advance, when not the usual ones.
    std::optional<std::uint16_t> winAscent{};
    std::optional<std::uint16_t> winDescent{};
    bool os2 = true;
    std::uint16_t advance = 500;
    // Written without its 'hmtx' table: our reader finds its cell, FreeType
    // refuses the file.
    bool withoutHmtx = false;
};

// n valid fonts "F0" ... in files "f0.ttf" ...
std::vector<FontSpec> Fonts(int n);

class ViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh set of these files, counted into the view and updated. No event
    // is handled afterwards, so the next paint is the caller's.
    void Load(const std::vector<FontSpec>& fonts);
    // Writes these files into a folder of their own; their paths, in order.
    static std::vector<std::string> WriteSet(const std::vector<FontSpec>& fonts);
    // Client size of the view's window.
    void ResizeClient(int cx, int cy);
    CRect Client() const;
    // One paint as the window would do it, onto an image of the client size
    // (or of `size`, with `origin` added to the viewport origin).
    QImage Paint(QPoint origin = {}, QSize size = {});
    void ScrollTo(int x, int y);
    // Waits for the widths measured ahead and takes them all into the layout.
    void FinishWidths();

    static CQoltApp& App();
    // The document the view is made on; a test may give one of its own.
    virtual CQoltDoc* NewDocument() { return new CQoltDoc; }

    CQoltDoc* m_pDoc = nullptr;
    CountingView* m_pView = nullptr;
};

// Whether a pixel is darker than mid-grey.
bool IsDark(QRgb pixel);
