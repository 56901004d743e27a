// Every hostile file goes the whole way a dropped file goes: the drop with its
// progress dialog, the reader, the font table, layout and paint of the whole
// set at a small and a large size with every decoration, the Property dialog,
// and installation in both forms. Each gives a block;
// nothing crashes (the sanitizer build turns any report into a failure).
#include "HostileFixture.h"

#include "fontfile/CTTFInfo.h"
#include "framework/AfxDragDrop.h"
#include "framework/AfxMessageBox.h"
#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/HostileFonts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QTimer>

#include <climits>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Written {
    std::string path;
    hostile::HostileFont font;
};

// Every case of every base font, written under its own name.
const std::vector<Written>& HostileFiles() {
    static const std::vector<Written> files = [] {
        std::vector<Written> out;
        const fs::path dir = TestRoot() / "hostile";
        fs::create_directories(dir);
        for (const BaseFont& base : BaseFonts()) {
            for (hostile::HostileFont& font : hostile::MakeHostileFonts(base.bytes)) {
                const fs::path path = dir / (base.name + "-" + font.name + ".ttf");
                sfnt::WriteFile(path, font.bytes);
                out.push_back({path.string(), std::move(font)});
            }
        }
        return out;
    }();
    return files;
}

std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const Written& w : HostileFiles())
        paths.push_back(w.path);
    for (const auto& entry : fs::directory_iterator(QOLT_DRAW_REGRESSIONS_DIR)) {
        if (entry.path().extension() == ".ttf")
            paths.push_back(entry.path().string());
    }
    return paths;
}

// Answers the install question with Yes and counts it.
class YesToAll {
public:
    YesToAll() {
        AfxSetMessageBoxHandler([this](const char*, UINT) {
            ++m_nQuestions;
            return IDYES;
        });
    }
    ~YesToAll() { AfxSetMessageBoxHandler(nullptr); }
    int m_nQuestions = 0;
};

TEST(HostileFontCases, EachIsWhatItsNameSays) {
    ASSERT_GE(HostileFiles().size(), 18u);
    for (const Written& w : HostileFiles()) {
        SCOPED_TRACE(w.path);
        EXPECT_EQ(CTTFInfo(w.path.c_str()).m_bValid, w.font.readerValid);
        if (w.font.freeTypeOpens) {
            // fontconfig knows no font here: only a file FreeType opens draws.
            AddFontResourceA(w.path.c_str(), "Probe");
            platform::FontRequest request;
            request.faceName = "Probe";
            request.pixelHeight = 20;
            request.file = w.path;
            EXPECT_EQ(platform::FontFace::Create(request)->FilePath() == w.path,
                      *w.font.freeTypeOpens);
            RemoveFontResourceA(w.path.c_str());
        }
    }
}

using HostileFontTest = HostileViewTest;

TEST_F(HostileFontTest, TheWholeSetLaysOutPaintsAndHitsAtEverySize) {
    const std::vector<std::string> paths = Paths();
    Load(paths);
    ASSERT_EQ(m_pView->m_nItems, static_cast<int>(paths.size()));
    struct Setting {
        int fontSize;
        UINT decoration;
    };
    for (const Setting s :
         {Setting{80, 0u}, Setting{720, 0xFu}, Setting{kLargestSampleTenths, 0xFu}}) {
        SCOPED_TRACE("size " + std::to_string(s.fontSize));
        App().m_nFontSize = s.fontSize;
        App().m_nDecoration = s.decoration;
        CheckLayout();
    }
    // Sizes past the largest, as the style bar takes them typed (99999 and
    // -99999 points) and as a corrupt setting could hold them, lay out as the
    // largest does.
    const auto rects = [this] {
        return std::vector<CRect>(m_pDoc->m_pRects.get(),
                                  m_pDoc->m_pRects.get() + m_pView->m_nItems);
    };
    const std::vector<CRect> largest = rects();
    for (const int fontSize : {999990, -999990, INT_MAX, INT_MIN}) {
        SCOPED_TRACE("size " + std::to_string(fontSize));
        App().m_nFontSize = fontSize;
        CheckLayout();
        EXPECT_EQ(rects(), largest);
    }
}

TEST_F(HostileFontTest, TheWholeSetDropsAndEachBlockShowsItsNamesInTheProperties) {
    const std::vector<std::string> paths = Paths();
    // The view's window stands for the main window the progress dialog disables.
    App().m_pMainWnd = m_pView;
    App().m_nDecoration = 0xF;
    {
        // A paint asked for at every pass of the progress dialog's pump draws
        // the records read so far.
        QTimer paint;
        int nPumps = 0;
        QObject::connect(&paint, &QTimer::timeout, [&] {
            ++nPumps;
            m_pView->InvalidateRect(nullptr);
        });
        paint.start(0);
        AfxDropFiles drop;
        drop.m_aPaths.assign(paths.begin(), paths.end());
        m_pView->OnDropFiles(&drop);
        EXPECT_GT(nPumps, 0);
    }
    App().m_pMainWnd = nullptr;
    ASSERT_EQ(m_pView->m_nItems, static_cast<int>(paths.size()));
    CheckLayout();

    for (int i = 0; i < m_pView->m_nItems; ++i) {
        SCOPED_TRACE(paths[static_cast<std::size_t>(i)]);
        ASSERT_EQ(m_pDoc->m_aFonts[i]->m_strPath, paths[static_cast<std::size_t>(i)]);
        std::vector<std::string> expected(m_pDoc->m_aFonts[i]->m_aNames.begin(),
                                          m_pDoc->m_aFonts[i]->m_aNames.end());
        expected.resize(kPropertyFields.size());
        std::vector<std::string> shown;
        DialogDriver driver([&](CDialog& d) {
            shown = PropertyFieldTexts(d);
            PressButton(d, IDOK);
        });
        m_pDoc->SetCurrent(i);
        m_pDoc->OnProperty();
        EXPECT_EQ(driver.m_nRuns, 1);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(HostileFontTest, TheWholeSetInstallsInBothFormsAfterOneQuestion) {
    const std::vector<std::string> paths = Paths();
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copied" : "registered in place");
        App().m_nMiscellaneous = copy ? MISC_COPY_TO_FONT_FOLDER : 0;
        Load(paths);
        Paint();
        std::fill(m_pDoc->m_aInstall.begin(), m_pDoc->m_aInstall.end(), BYTE{1});
        YesToAll answer;
        m_pDoc->ResetFonts(0);
        EXPECT_EQ(answer.m_nQuestions, 1);
        std::set<std::string> families;
        for (const std::string& path : paths) {
            const CTTFInfo info(path.c_str());
            if (copy) {
                const fs::path copied = FontsDir() / info.m_strFileTitle;
                EXPECT_EQ(ReadText(copied), ReadText(path)) << copied;
            } else if (info.m_bValid && !info.m_aNames[1].empty()) {
                families.insert(info.m_aNames[1]);
            }
        }
        if (!copy) {
            // One link per family (the later file of a family wins), each to
            // one of the set's files.
            std::set<std::string> targets(paths.begin(), paths.end());
            std::size_t links = 0;
            for (const auto& entry : fs::directory_iterator(FontsDir() / "registered")) {
                ++links;
                EXPECT_TRUE(targets.count(fs::read_symlink(entry.path()).string())) << entry.path();
            }
            EXPECT_EQ(links, families.size());
        }
        // Nothing half-written stays in the fonts folder.
        for (const std::string& name : Listing(FontsDir()))
            EXPECT_TRUE(name == "registered" || name.starts_with("registered/") ||
                        name.ends_with(".ttf"))
                << name;
    }
}

} // namespace
