/*
 * Gives view tests a document and a shown view in a font world of known sizes, and turns one paint
 * into an image whose pixels can be checked. One application object is made before the first test
 * and shared by them, so each test sets its fields again and makes its own document and view. A
 * test loads fonts written to disk on the spot, then may resize, scroll or take in widths before
 * it paints. The view's recorded calls are emptied after set-up and after each load, so what they
 * hold stems from the test's own steps.
 */
#include "ViewFixture.h"

#include "framework/CFrameWnd.h"
#include "platform/FontTable.h"
#include "platform/MeasureAhead.h"
#include "tests/support/FallbackFontWorld.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/LoadSet.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/ShowView.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Widens byte by byte, which is right for ASCII only: a UTF-8 character of two bytes would become
// two wrong units.
std::u16string Utf16(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// The application, the settings object and the information font, made once:
// fontconfig is pointed at an empty configuration before anything uses it.
class ViewEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The information font, the interface face's stand-in in fontconfig's
        // world: 12 px em of 1200 units: 800 units advance 8 px, 1000 + 200
        // make 12 px. Every other face outside the font table falls to the
        // fallback font: 20 px em of 1000 units, 600 units advance 12 px.
        glyphfont::GlyphFontDesc info;
        info.family = kInterfaceStandIn;
        info.unitsPerEm = 1200;
        info.ascender = 1000;
        info.descender = -200;
        info.glyphTop = 700;
        info.advances = glyphfont::PrintableAscii(800);
        UseFallbackFontWorld({{"info.ttf", glyphfont::MakeGlyphFont(info)}});
        TestApp();
        m_pApp = new CQoltApp;
    }
    void TearDown() override { delete m_pApp; }

    CQoltApp* m_pApp = nullptr;
};

// Registered during static initialisation, before the tests run. googletest owns the object and
// deletes it; this pointer only gives App() access, and m_pApp is null until the environment's
// SetUp has run.
ViewEnvironment* const g_pEnvironment =
    static_cast<ViewEnvironment*>(testing::AddGlobalTestEnvironment(new ViewEnvironment));

int g_nSet = 0; // every set goes into a folder of its own

} // namespace

std::vector<FontSpec> Fonts(int n) {
    std::vector<FontSpec> v;
    v.reserve(n);
    for (int i = 0; i < n; ++i)
        v.push_back({"f" + std::to_string(i) + ".ttf", "F" + std::to_string(i), "", "", "", true});
    return v;
}

// qGray weighs the channels, so strong colours count too: pure red gives 87 and is dark, while
// grey 128 is not.
bool IsDark(QRgb pixel) {
    return qGray(pixel) < 128;
}

CQoltApp& ViewTest::App() {
    return *g_pEnvironment->m_pApp;
}

void ViewTest::SetUp() {
    CQoltApp& app = App();
    app.m_strText = "ABC";
    app.m_nFontSize = kSampleTenths;
    app.m_nPreferences =
        PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_VERSION | PREF_TRADEMARK | PREF_EXAMPLE;
    app.m_nDecoration = 0;
    app.m_nMiscellaneous = 0;

    m_pDoc = NewDocument();
    m_pView = new CountingView;
    // A failure here ends SetUp and skips the test body, but googletest still runs TearDown, which
    // uses both pointers.
    ASSERT_TRUE(ShowView(m_pView, m_pDoc));
    m_pView->m_calls.clear();
}

void ViewTest::TearDown() {
    // No question at the end: nothing is left marked.
    std::fill(m_pDoc->m_aInstall.begin(), m_pDoc->m_aInstall.end(), BYTE{0});
    m_pDoc->ResetFonts(0);
    m_pView->DestroyWindow();
    // Events left by the closing window are handled while the document still exists.
    QApplication::processEvents();
    delete m_pDoc;
}

std::vector<std::string> ViewTest::WriteSet(const std::vector<FontSpec>& fonts) {
    const fs::path dir = TestRoot() / ("set" + std::to_string(++g_nSet));
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (const FontSpec& f : fonts) {
        const fs::path path = dir / f.file;
        if (f.valid) {
            // 20 px em of 1000 units: 500 units advance 10 px, 800 + 200 make 20 px.
            glyphfont::GlyphFontDesc desc;
            desc.family = f.family;
            desc.advances = glyphfont::PrintableAscii(f.advance);
            desc.glyphTop = f.glyphTop;
            desc.winAscent = f.winAscent;
            desc.winDescent = f.winDescent;
            desc.os2 = f.os2;
            std::vector<sfnt::NameEntry> names;
            // An empty string means no record at all, not an empty one. Records are added in
            // ascending name ID order.
            if (!f.copyright.empty())
                names.push_back(sfnt::MsName(0, Utf16(f.copyright)));
            names.push_back(sfnt::MsName(1, Utf16(f.family)));
            names.push_back(sfnt::MsName(2, u"Regular"));
            if (!f.version.empty())
                names.push_back(sfnt::MsName(5, Utf16(f.version)));
            if (!f.trademark.empty())
                names.push_back(sfnt::MsName(7, Utf16(f.trademark)));
            sfnt::Bytes bytes =
                sfnt::ReplaceNameTable(glyphfont::MakeGlyphFont(desc), sfnt::BuildNameTable(names));
            if (f.withoutHmtx) {
                std::vector<sfnt::Table> tables = sfnt::ReadTables(bytes).value();
                std::erase_if(tables, [](const sfnt::Table& t) { return t.tag == "hmtx"; });
                bytes = sfnt::BuildSfnt(tables);
            }
            sfnt::WriteFile(path, bytes);
        } else {
            // The path is returned like the others, so a loader meets this file under its font
            // name.
            std::ofstream(path) << "not a font\n";
        }
        paths.push_back(path.string());
    }
    return paths;
}

void ViewTest::Load(const std::vector<FontSpec>& fonts) {
    const std::vector<std::string> paths = WriteSet(fonts);
    std::fill(m_pDoc->m_aInstall.begin(), m_pDoc->m_aInstall.end(), BYTE{0});
    LoadSet(m_pDoc, m_pView, paths);
    m_pView->m_calls.clear();
}

void ViewTest::ResizeClient(int cx, int cy) {
    // The bars that the last scroll sizes show or hide come first.
    QApplication::processEvents();
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    // Frame and visible bars make up the difference: an area of 320 x 240 with a viewport of 300 x
    // 236 has margins 20 x 4, so a client of 200 x 100 needs an area of 220 x 104.
    const QSize margins = pArea->size() - pArea->viewport()->size();
    pArea->resize(QSize(cx, cy) + margins);
    QApplication::processEvents();
}

CRect ViewTest::Client() const {
    CRect rc;
    m_pView->GetClientRect(&rc);
    return rc;
}

QImage ViewTest::Paint(QPoint origin, QSize size) {
    const CRect rc = Client();
    // The default QSize is -1 x -1, thus invalid, and selects the client size. At least 1 x 1 is
    // used, since a QImage with no pixels cannot be painted on.
    if (!size.isValid())
        size = QSize(std::max(1, rc.Width()), std::max(1, rc.Height()));
    QImage image = WhiteScreenImage(size);
    QPainter painter(&image);
    CDC dc(&painter);
    m_pView->OnPrepareDC(&dc);
    // Read after OnPrepareDC, so that origin adds to the view's own offset: with (0, -40) left
    // there, an origin of (0, 5) gives (0, -35) and everything lands 5 px lower.
    const CPoint org = dc.GetViewportOrg();
    dc.SetViewportOrg(org.x + origin.x(), org.y + origin.y());
    m_pView->OnDraw(&dc);
    return image;
}

// A scroll bar clamps to its range, so a value past the end stops at the last position.
void ViewTest::ScrollTo(int x, int y) {
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    pArea->horizontalScrollBar()->setValue(x);
    pArea->verticalScrollBar()->setValue(y);
}

// Repeats because one round may leave widths pending; returns at once when there are none.
void ViewTest::FinishWidths() {
    while (m_pView->WidthsPending() > 0) {
        platform::MeasureAhead::WaitUntilIdle();
        m_pView->TakeWidths(1000);
    }
}
