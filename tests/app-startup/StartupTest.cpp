// InitInstance and ExitInstance of the real application object with a given
// command line: the files it loads before the first paint, the frame placed
// at the remembered rectangle and storing it back, and the failure path.
#include "app/CMainFrame.h"
#include "app/CQoltApp.h"
#include "document/CQoltDoc.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxWinMain.h"
#include "framework/CDocTemplate.h"
#include "tests/support/FakeSessionManager.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "view/CQoltView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QRect>
#include <QSettings>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A small valid font whose family names the file.
fs::path MakeFont(const std::string& name) {
    glyphfont::GlyphFontDesc desc;
    desc.family = "Startup " + name;
    desc.advances =
        glyphfont::SameAdvance(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ", 500);
    fs::path path = TestRoot() / "fonts" / (name + ".ttf");
    fs::create_directories(path.parent_path());
    sfnt::WriteFile(path, glyphfont::MakeGlyphFont(desc));
    return path;
}

class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        std::error_code ec;
        fs::remove(ProfileFile(), ec);
    }
    void TearDown() override {
        m_app.CloseAllDocuments(TRUE);
        ProcessEvents();
        AfxSetCommandLine(0, nullptr);
    }

    // InitInstance with the arguments after the program's name.
    BOOL Start(const std::vector<std::string>& args) {
        m_args = {"qolt"};
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        for (std::string& s : m_args)
            m_argv.push_back(s.data());
        m_argv.push_back(nullptr);
        AfxSetCommandLine(static_cast<int>(m_args.size()), m_argv.data());
        return m_app.InitInstance();
    }
    CQoltDoc* Doc() {
        if (m_app.m_templateList.empty())
            return nullptr;
        CDocTemplate& tmpl = *m_app.m_templateList.front();
        POSITION pos = tmpl.GetFirstDocPosition();
        return static_cast<CQoltDoc*>(tmpl.GetNextDoc(pos));
    }
    CQoltView* View() {
        POSITION pos = Doc()->GetFirstViewPosition();
        return static_cast<CQoltView*>(Doc()->GetNextView(pos));
    }
    CMainFrame* Frame() { return static_cast<CMainFrame*>(m_app.m_pMainWnd); }
    // Closes the main window as the close button does, then ends the run.
    void CloseAndExit() {
        if (m_app.m_pMainWnd != nullptr)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        ProcessEvents();
        m_app.ExitInstance();
    }

    // Starts with one file, marks it, and has the session manager ask for a
    // commit; questions are answered Yes and logged with the manager's calls.
    void EndSessionWithAMarkedFile(bool bAllow) {
        std::error_code ec;
        fs::remove(FontsDir() / "a.ttf", ec);
        AfxSetMessageBoxHandler([this](const char* pszText, UINT) {
            m_log.emplace_back(pszText);
            return IDYES;
        });
        ASSERT_TRUE(Start({MakeFont("a").string()}));
        Doc()->SetCurrent(0);
        Doc()->OnInstall();
        ASSERT_TRUE(Doc()->IsMarked(0));
        FakeSessionManager manager(bAllow, m_log);
        Frame()->OnCommitDataRequest(manager);
        EXPECT_EQ(Doc()->GetRecordCount(), 0);
        EXPECT_TRUE(Frame()->IsWindowVisible());
    }

    CQoltApp m_app;
    std::vector<std::string> m_log;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    MessageRecorder m_recorder;
};

TEST_F(StartupTest, ThreeFilesAreThreeItemsInArgumentOrderBeforeTheFirstPaint) {
    const fs::path a = MakeFont("a"), b = MakeFont("b"), c = MakeFont("c");
    ASSERT_TRUE(Start({b.string(), a.string(), c.string()}));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(View()->m_nItems, 3);
    EXPECT_EQ(Doc()->GetRecordCount(), 3);
    EXPECT_EQ(Doc()->GetFileTitle(0), "b.ttf");
    EXPECT_EQ(Doc()->GetFileTitle(1), "a.ttf");
    EXPECT_EQ(Doc()->GetFileTitle(2), "c.ttf");
    // Shown but not painted: no layout has happened yet.
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_FALSE(View()->m_bLayoutDone);
    ProcessEvents();
    EXPECT_TRUE(View()->m_bLayoutDone); // the first paint laid out all three
    EXPECT_TRUE(m_recorder.m_messages.empty());
}

TEST_F(StartupTest, NoArgumentGivesAnEmptySet) {
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(View()->m_nItems, 0);
    EXPECT_EQ(Doc()->GetRecordCount(), 0);
    EXPECT_EQ(Frame()->GetWindowText(), "Qolt");
}

TEST_F(StartupTest, SwitchesAndUnreadableLaterArgumentsAreStillFontPaths) {
    const fs::path a = MakeFont("a");
    ASSERT_TRUE(Start({"-x", a.string(), "-platform", "/no/such.ttf"}));
    ASSERT_EQ(View()->m_nItems, 4);
    EXPECT_EQ(Doc()->GetFileTitle(0), "-x");
    EXPECT_EQ(Doc()->GetFileTitle(1), "a.ttf");
    EXPECT_EQ(Doc()->GetFileTitle(2), "-platform");
    EXPECT_EQ(Doc()->GetFileTitle(3), "such.ttf");
    EXPECT_FALSE(Doc()->IsValidFont(0));
    EXPECT_TRUE(Doc()->IsValidFont(1));
    // Opening the first file names no document in the caption.
    EXPECT_EQ(Frame()->GetWindowText(), "Qolt");
}

// The end of a desktop session with a file marked: the install question only
// with the session manager's leave; refused, nothing is shown or installed.
// Either way the set is dropped and the window stays.
TEST_F(StartupTest, EndOfSessionAllowedAsksAndInstalls) {
    EndSessionWithAMarkedFile(true);
    EXPECT_EQ(m_log, (std::vector<std::string>{"session allows",
                                               "Are you sure to install the TTF checked files?",
                                               "session released"}));
    EXPECT_TRUE(fs::exists(FontsDir() / "a.ttf"));
}

TEST_F(StartupTest, EndOfSessionRefusedShowsAndInstallsNothing) {
    EndSessionWithAMarkedFile(false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"session refuses"}));
    EXPECT_FALSE(fs::exists(FontsDir() / "a.ttf"));
}

TEST_F(StartupTest, FirstStartPlacesTheFrameAt100By100With480By360) {
    ASSERT_TRUE(Start({}));
    ProcessEvents();
    CRect rect;
    Frame()->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 480);
    EXPECT_EQ(rect.Height(), 360);
    EXPECT_NEAR(rect.left, 100, 2);
    EXPECT_NEAR(rect.top, 100, 2);
    EXPECT_EQ(Frame()->GetWindowText(), "Qolt");
    EXPECT_EQ(Frame()->GetFrameStyle() & FWS_ADDTOTITLE, 0u);
}

TEST_F(StartupTest, TheFrameStoresTheRectangleItHasWhenItGoes) {
    fs::create_directories(ProfileFile().parent_path());
    std::ofstream(ProfileFile()) << "[Window]\nPosX=-50\nPosY=3000\nSizeX=333\nSizeY=222\n";
    ASSERT_TRUE(Start({}));
    ProcessEvents();
    CRect rect;
    Frame()->GetWindowRect(&rect);
    // The outer size is the stored one, whatever decoration the platform adds;
    // a place off the screen is used as it is (the offscreen platform may
    // shift it by its frame margin).
    EXPECT_EQ(rect.Width(), 333);
    EXPECT_EQ(rect.Height(), 222);
    EXPECT_NEAR(rect.left, -50, 2);
    EXPECT_NEAR(rect.top, 3000, 2);

    // Moved and resized by hand: the outer rectangle at the moment of closing is stored.
    QWidget* pWidget = Frame()->m_pWidget;
    pWidget->move(30, 40);
    pWidget->resize(500, 300);
    ProcessEvents();
    const QRect outer = pWidget->frameGeometry();
    CloseAndExit();
    EXPECT_EQ(m_app.m_nPosX, outer.x());
    EXPECT_EQ(m_app.m_nPosY, outer.y());
    EXPECT_EQ(m_app.m_nSizeX, outer.width());
    EXPECT_EQ(m_app.m_nSizeY, outer.height());
    EXPECT_GE(m_app.m_nSizeX, 500);
    QSettings profile(QString::fromStdString(ProfileFile().string()), QSettings::IniFormat);
    EXPECT_EQ(profile.value("Window/PosX").toInt(), outer.x());
    EXPECT_EQ(profile.value("Window/PosY").toInt(), outer.y());
    EXPECT_EQ(profile.value("Window/SizeX").toInt(), outer.width());
    EXPECT_EQ(profile.value("Window/SizeY").toInt(), outer.height());
}

TEST_F(StartupTest, AMissingFirstFileShowsTheMessageAndWritesTheSettingsBackUnchanged) {
    fs::create_directories(ProfileFile().parent_path());
    std::ofstream(ProfileFile()) << "[Settings]\nDecoration=9\nFontSize=240\nMiscellaneous=5\n"
                                    "Preferences=255\nText=Abc\n\n"
                                    "[Window]\nPosX=7\nPosY=8\nSizeX=640\nSizeY=480\n";
    const std::string before = ReadText(ProfileFile());
    const fs::path a = MakeFont("a");
    const std::string missing = (TestRoot() / "missing.ttf").string();
    EXPECT_FALSE(Start({missing, a.string()}));
    EXPECT_EQ(m_recorder.m_messages, std::vector<std::string>{"Cannot open the file: " + missing});
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Doc(), nullptr);
    m_app.ExitInstance();
    EXPECT_EQ(ReadText(ProfileFile()), before);
}

} // namespace
