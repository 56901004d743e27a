/*
 * Puts a document and its view on an offscreen window for each test and checks the layout they
 * produce against bounds that hold whatever the font claims. One environment sets up the font
 * world, the application and the app object in that order, and App() hands the same app object to
 * each test, so SetUp writes its settings anew. Load fills the document, Paint runs the view's
 * drawing code into a throwaway image, and CheckLayout paints before it reads the rectangles,
 * since it expects the layout to be done by then.
 */
#include "HostileFixture.h"

#include "framework/CDC.h"
#include "framework/CFrameWnd.h"
#include "platform/FontTable.h"
#include "tests/support/FallbackFontWorld.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/LoadSet.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/ShowView.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// fontconfig knows one font only, the interface face's stand-in: DejaVu Sans
// (or a glyph font) under that name, which draws the information lines.
// Every sample face comes from the font table. Made once, before the
// application.
class HostileEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // BaseFonts() puts DejaVu first when it is installed and the generated glyph font last in
        // every case, so front() tells whether the file can be read and back() is a fallback that
        // needs nothing installed.
        const sfnt::Bytes info = BaseFonts().front().name == "dejavu" ? sfnt::ReadFile(kDejaVu)
                                                                      : BaseFonts().back().bytes;
        UseFontWorld({{"info.ttf", glyphfont::WithFamilyName(info, kInterfaceStandIn)}});
        TestApp();
        m_pApp = new CQoltApp;
    }
    void TearDown() override { delete m_pApp; }

    CQoltApp* m_pApp = nullptr;
};

// googletest owns the environment and deletes it; this pointer only lets App() reach it.
HostileEnvironment* const g_pEnvironment =
    static_cast<HostileEnvironment*>(testing::AddGlobalTestEnvironment(new HostileEnvironment));

} // namespace

std::vector<BaseFont> BaseFonts() {
    std::vector<BaseFont> bases;
    if (fs::exists(kDejaVu))
        bases.push_back({"dejavu", sfnt::ReadFile(kDejaVu)});
    if (fs::exists(kLiberation))
        bases.push_back({"liberation", sfnt::ReadFile(kLiberation)});
    glyphfont::GlyphFontDesc desc;
    desc.family = "Hostile Glyphs";
    desc.advances = glyphfont::SameAdvance(U"ABC Copyright(C)1998Marlithproducts", 500);
    bases.push_back({"glyphs", glyphfont::MakeGlyphFont(desc)});
    return bases;
}

CQoltApp& HostileViewTest::App() {
    return *g_pEnvironment->m_pApp;
}

void HostileViewTest::SetUp() {
    CQoltApp& app = App();
    app.m_strText = "Copyright (C) 1998 Marlith products";
    app.m_nFontSize = 160;
    app.m_nPreferences = 0x1F;
    app.m_nDecoration = 0;
    app.m_nMiscellaneous = MISC_COPY_TO_FONT_FOLDER;
    m_pDoc = new CQoltDoc;
    m_pView = new CQoltView;
    ASSERT_TRUE(ShowView(m_pView, m_pDoc));
}

void HostileViewTest::TearDown() {
    // Cleared marks keep this reset from installing what a test left marked. The window then goes
    // before the document it draws from.
    std::fill(m_pDoc->m_aInstall.begin(), m_pDoc->m_aInstall.end(), BYTE{0});
    m_pDoc->ResetFonts(0);
    m_pView->DestroyWindow();
    ProcessEvents();
    delete m_pDoc;
}

void HostileViewTest::Load(const std::vector<std::string>& paths) {
    LoadSet(m_pDoc, m_pView, paths);
}

void HostileViewTest::Paint() {
    CRect rc;
    m_pView->GetClientRect(&rc);
    // A client area of zero width or height would give a null image, on which no painter can
    // begin.
    QImage image = WhiteScreenImage(QSize(std::max(1, rc.Width()), std::max(1, rc.Height())));
    QPainter painter(&image);
    CDC dc(&painter);
    m_pView->OnPrepareDC(&dc);
    m_pView->OnDraw(&dc);
}

void HostileViewTest::ScrollTo(int x, int y) {
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    pArea->horizontalScrollBar()->setValue(x);
    pArea->verticalScrollBar()->setValue(y);
}

void HostileViewTest::CheckLayout() {
    m_pDoc->UpdateAllViews(nullptr);
    ScrollTo(0, 0);
    Paint();
    ASSERT_TRUE(m_pView->m_bLayoutDone);
    // Four information lines of at most 8 ems of 12 pixels, the sample line
    // of at most 8 sample ems, the gap.
    const long long em =
        std::min<long long>(platform::kLargestPixelHeight,
                            std::llabs(static_cast<long long>(App().m_nFontSize)) * 96 / 720);
    // At size 160 the sample em is 160 * 96 / 720 = 21 pixels, so a block may be 384 + 168 + 10 =
    // 562 high. The size is widened before llabs because INT_MIN has no positive int.
    const long long tallest = 4LL * 8 * 12 + 8 * std::max(em, 1LL) + 10;
    LONG bottom = 0;
    LONG right = 0;
    for (int i = 0; i < m_pView->m_nItems; ++i) {
        const CRect& rc = m_pDoc->m_pRects[i];
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_EQ(rc.left, 0);
        // Blocks stack without gaps, and each right edge is at least the one before, so the last
        // block carries the full width. Heights of 60 and 90 give tops 0 and 60 and a total height
        // of 170.
        EXPECT_EQ(rc.top, bottom);
        EXPECT_GE(rc.Height(), 10);
        EXPECT_LE(rc.Height(), tallest);
        EXPECT_GE(rc.right, right);
        EXPECT_LE(rc.right, 1 << 24);
        bottom = rc.bottom;
        right = rc.right;
    }
    EXPECT_EQ(m_pView->GetTotalSize(), CSize(right + 20, bottom + 20));

    // Each block scrolled to the top of the client area is hit at its top
    // left corner (the scroll position stops short near the end).
    for (int i = 0; i < m_pView->m_nItems; ++i) {
        const CRect& rc = m_pDoc->m_pRects[i];
        ScrollTo(0, rc.top);
        Paint();
        const CPoint pos = m_pView->GetScrollPosition();
        // Turns a document position into a client one. If the scrolling stops at 450 and the block
        // starts at 500, the point lies at y = 51; a point below the client area is not tested.
        const CPoint point(1, rc.top + 1 - pos.y);
        CRect client;
        m_pView->GetClientRect(&client);
        if (point.y < client.bottom) {
            EXPECT_EQ(m_pView->HitTest(point), i) << "block " << i;
        }
    }
}
