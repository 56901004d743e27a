// The document's set of fonts and the commit of its install marks, through
// the document's own operations, on fixture fonts and the run's fonts folder.
#include "document/CQoltDoc.h"
#include "app/CQoltApp.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxMessages.h"
#include "framework/CView.h"
#include "platform/FontTable.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/NoticeCounter.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compared by full text in several tests, so rewording the document's prompt means changing this
// string with it.
const char szQuestion[] = "Are you sure to install the TTF checked files?";
// WriteFixture reads this font with no check that it is installed, so the tests that build a
// fixture need it on the machine.
const char szDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A real font (so that fontconfig reads it too) with a naming table of our own.
fs::path WriteFixture(const std::string& fileName, const std::u16string& family) {
    const sfnt::Bytes name = sfnt::BuildNameTable({
        sfnt::MsName(0, u"Copyright " + family),
        sfnt::MsName(1, family),
        sfnt::MsName(2, u"Regular"),
        sfnt::MsName(5, u"Version 1.0"),
        sfnt::MsName(7, u"Trademark " + family),
    });
    // Fixtures lie in the work folder, apart from the fonts folder, so a file found in the latter
    // was put there by a commit or by the test itself.
    fs::path path = WorkDir() / fileName;
    sfnt::WriteFile(path, sfnt::ReplaceNameTable(sfnt::ReadFile(szDejaVu), name));
    return path;
}

// A view that keeps its item count within the records, as the real view must.
class TestView : public CView {
public:
    // Does nothing, because these tests look at the document's state and not at what is drawn.
    void OnDraw(CDC*) override {}
    // Keeps the hint for the test to compare, then only ever lowers the count: 3 items against 0
    // records become 0, while 0 items against 3 records stay 0. Raising it is left to Load.
    void OnUpdate(CView*, LPARAM lHint, CObject*) override {
        m_hints.push_back(lHint);
        auto* pDoc = static_cast<CQoltDoc*>(GetDocument());
        m_nItems = std::min(m_nItems, pDoc->GetRecordCount());
    }
    int m_nItems = 0;
    std::vector<LPARAM> m_hints;
};

// Gives each test its own application object, document and view, on folders emptied beforehand. A
// test loads files, marks some, and then drops the set with ResetFonts or SaveModified, which is
// the moment the marks are committed. The message box handler stands between these steps: it
// records the question, checks the state at that instant and returns the answer the test chose.
class Document : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // The fonts folder lies under the data folder, so removing the latter also removes what an
        // earlier test installed, and the exact listings below hold.
        fs::remove_all(DataHome());
        fs::create_directories(DataHome());
        fs::remove_all(WorkDir());
        fs::create_directories(WorkDir());
        // Copying is the default form here; tests of registering in place set the option to 0
        // before they commit.
        app.m_nMiscellaneous = MISC_COPY_TO_FONT_FOLDER;
        // The handler captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        AfxSetMessageBoxHandler([this](const char* text, UINT nType) {
            m_questions.push_back(text);
            EXPECT_EQ(nType, MB_YESNO);
            // The question comes with the normal cursor.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            // ... and before any record is touched.
            EXPECT_EQ(static_cast<int>(doc.m_aFonts.size()), m_nLoaded);
            return m_nAnswer;
        });
        doc.AddView(&view);
    }
    void TearDown() override {
        // A test may end with marks still set. Answering No lets the last reset give the fonts
        // back without installing anything, and the reset runs while the handler is still in place
        // because it may ask.
        m_nAnswer = IDNO;
        doc.ResetFonts(0);
        AfxSetMessageBoxHandler({});
        doc.RemoveView(&view);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // Starts a set of the given files, as a loader does.
    void Load(const std::vector<fs::path>& paths) {
        // Slots are set up for the new set before any file is added. This call also commits the
        // previous set, so a question may already come up here.
        doc.ResetFonts(static_cast<int>(paths.size()));
        for (const fs::path& path : paths) {
            doc.AddFontFile(path.c_str());
            // The document does not raise the view's count, so it is kept in step by hand, one
            // item for each file added.
            ++view.m_nItems;
        }
        // Set only now, because a question asked by the ResetFonts above concerns the old set and
        // is checked against the old count.
        m_nLoaded = static_cast<int>(paths.size());
    }
    std::vector<fs::path> LoadThree() {
        std::vector<fs::path> paths = {WriteFixture("a.ttf", u"Qolt Fixture A"),
                                       WriteFixture("b.ttf", u"Qolt Fixture B"),
                                       WriteFixture("c.ttf", u"Qolt Fixture C")};
        Load(paths);
        return paths;
    }
    void Mark(int i) {
        // The command acts on the current item and toggles it, so marking the same index twice
        // clears the mark. Going through OnCmdMsg also covers the routing from the command ID to
        // the handler.
        doc.SetCurrent(i);
        EXPECT_TRUE(doc.OnCmdMsg(ID_INSTALL));
    }
    // Drops the set and counts the notices posted meanwhile.
    int CommitAndCountNotices() {
        // Created before the reset, so that it is there to receive what the reset posts.
        NoticeCounter window;
        doc.ResetFonts(0);
        // Follows the reset, since the handler compares this count with the records while the
        // question is open.
        m_nLoaded = 0;
        EXPECT_EQ(window.m_nNotices, 0); // posted, not yet delivered
        // Posted notices wait in the event queue, and the count stays 0 until the queue is run
        // here.
        QCoreApplication::processEvents();
        return window.m_nNotices;
    }
    void ExpectAllReleased(const std::vector<fs::path>& paths) {
        EXPECT_TRUE(doc.m_aFonts.empty());
        EXPECT_EQ(doc.m_nFonts, 0);
        EXPECT_EQ(doc.m_pRects, nullptr);
        for (const fs::path& path : paths) {
            SCOPED_TRACE(path.string());
            // A return of 0 means there was nothing to remove, so the document had already taken
            // the file out. A file still in the table would give a nonzero result.
            EXPECT_EQ(RemoveFontResourceA(path.c_str()), 0) << "still in the font table";
        }
    }

    CQoltApp app;
    CQoltDoc doc;
    TestView view;
    std::vector<std::string> m_questions;
    // Returned by the handler for each question; a test sets it before the commit it should
    // affect.
    int m_nAnswer = IDYES;
    // The number of records the handler expects to find when the question is asked. Tests that
    // call ResetFonts and AddFontFile themselves and then mark a file have to set it too.
    int m_nLoaded = 0;
};

// Drops a set that was never filled, which must work without a slot, a record or a rectangle
// array.
TEST_F(Document, EmptySetHasNothingAndAsksNothing) {
    EXPECT_EQ(CommitAndCountNotices(), 0);
    EXPECT_EQ(doc.m_nFonts, 0);
    EXPECT_EQ(doc.m_pRects, nullptr);
    EXPECT_TRUE(doc.m_aInstall.empty());
    EXPECT_TRUE(doc.m_aFonts.empty());
    EXPECT_TRUE(m_questions.empty());
    // The fonts folder is looked up (and so made) all the same.
    EXPECT_TRUE(fs::is_directory(FontsDir()));
    EXPECT_TRUE(Listing(FontsDir()).empty());
}

TEST_F(Document, RecordsInCallOrderWithEmptyMarksAndRectangles) {
    const std::vector<fs::path> paths = {WriteFixture("a.ttf", u"Qolt Fixture A"),
                                         WorkDir() / "notes.txt",
                                         WriteFixture("c.ttf", u"Qolt Fixture C")};
    // The path in the middle of the list has no file until this line, and it has to exist before
    // Load hands it over.
    WriteText(paths[1], "not a font at all");
    Load(paths);

    ASSERT_EQ(doc.m_nFonts, 3);
    ASSERT_EQ(doc.m_aFonts.size(), 3u);
    EXPECT_EQ(doc.GetRecordCount(), 3);
    // One mark byte for each slot, zero meaning not marked, whether or not the file turned out to
    // be a font.
    EXPECT_EQ(doc.m_aInstall, CByteArray(3, 0));
    ASSERT_NE(doc.m_pRects, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc.m_pRects[i].IsRectEmpty());

    EXPECT_EQ(doc.GetFamilyName(0), "Qolt Fixture A");
    EXPECT_EQ(doc.GetFileTitle(0), "a.ttf");
    EXPECT_EQ(doc.GetCopyright(0), "Copyright Qolt Fixture A");
    EXPECT_EQ(doc.GetVersionString(0), "Version 1.0");
    EXPECT_EQ(doc.GetTrademark(0), "Trademark Qolt Fixture A");
    EXPECT_TRUE(doc.IsValidFont(0));
    EXPECT_EQ(doc.GetFamilyName(2), "Qolt Fixture C");

    // The text file still gets its record, invalid and without strings.
    EXPECT_FALSE(doc.IsValidFont(1));
    EXPECT_EQ(doc.GetFileTitle(1), "notes.txt");
    EXPECT_EQ(doc.GetFamilyName(1), "");
    EXPECT_EQ(doc.GetCopyright(1), "");
    EXPECT_EQ(doc.GetVersionString(1), "");
    EXPECT_EQ(doc.GetTrademark(1), "");

    // Indexes without a record read as empty.
    for (int i : {-1, 3, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.GetFamilyName(i), "");
        EXPECT_EQ(doc.GetFileTitle(i), "");
        EXPECT_FALSE(doc.IsValidFont(i));
        EXPECT_FALSE(doc.IsMarked(i));
    }

    // Each file was lent to the font table under its family name.
    EXPECT_EQ(platform::FindTableFont("Qolt Fixture A", ""), paths[0].string());
    // Three notices although one file is no font: they go by the unmarked records and not by the
    // valid ones.
    EXPECT_EQ(CommitAndCountNotices(), 3);
    ExpectAllReleased(paths);
}

TEST_F(Document, InstallTogglesTheMarkAndTheModifiedFlag) {
    LoadThree();
    // Item 1 of three is used so that a mark landing on the first or the last slot would show.
    Mark(1);
    EXPECT_EQ(doc.m_aInstall, (CByteArray{0, 1, 0}));
    EXPECT_TRUE(doc.IsModified());
    Mark(1);
    EXPECT_EQ(doc.m_aInstall, (CByteArray{0, 0, 0}));
    EXPECT_FALSE(doc.IsModified());

    // Mark 1 is set and cleared while mark 0 stays. The flag has to follow the whole array, as a
    // flag merely flipped by each command would come out wrong after these three toggles.
    Mark(0);
    Mark(1);
    Mark(1);
    EXPECT_EQ(doc.m_aInstall, (CByteArray{1, 0, 0}));
    EXPECT_TRUE(doc.IsModified()) << "mark 0 is still set";
    EXPECT_TRUE(doc.IsMarked(0));

    // An item that is no slot changes nothing.
    for (int i : {-1, 3}) {
        // The values -1 and 3 are the nearest ones outside the slots 0 to 2. OnInstall is called
        // directly, so only its own range check is at work.
        doc.SetCurrent(i);
        doc.OnInstall();
    }
    EXPECT_EQ(doc.m_aInstall, (CByteArray{1, 0, 0}));

    // Resetting clears the marks and leaves the flag and the current item alone.
    doc.SetCurrent(2);
    // Mark 0 is still set, so the reset below asks its question, and No keeps a.ttf out of the
    // fonts folder.
    m_nAnswer = IDNO;
    doc.ResetFonts(2);
    // The array has the new size of two, and the old mark at index 0 has not been carried over.
    EXPECT_EQ(doc.m_aInstall, (CByteArray{0, 0}));
    // ResetFonts alone does not clear the flag; SaveModified does, as a later test shows.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_nCurrent, 2);
}

// A client area that counts its paints.
class PaintCounter : public QWidget {
public:
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++m_nPaints; }
};

TEST_F(Document, InstallRepaintsTheFirstViewWithoutANewLayout) {
    LoadThree();
    auto* pClient = new PaintCounter; // the view's window owns it
    view.m_pWidget = pClient;
    // The widget needs an area and has to be shown, or there would be nothing to paint.
    pClient->resize(100, 100);
    pClient->show();
    QCoreApplication::processEvents();
    // Taken after the events are run, so the first paint of showing the window is not counted as
    // the repaint under test.
    const int nBefore = pClient->m_nPaints;
    Mark(1);
    QCoreApplication::processEvents();
    // Only an increase is asked for, because the number of paint events is up to the window
    // system.
    EXPECT_GT(pClient->m_nPaints, nBefore);
    EXPECT_TRUE(view.m_hints.empty()) << "the views are not updated, only repainted";
}

TEST_F(Document, CommandsReachTheDocument) {
    // The preference command opens a modal dialog, and the driver presses Cancel in it so that the
    // call returns.
    DialogDriver driver([](CDialog& dlg) { PressButton(dlg, IDCANCEL); });
    EXPECT_TRUE(doc.OnCmdMsg(ID_PREFERENCE));
    EXPECT_EQ(driver.m_nRuns, 1);
    // No file is loaded, yet the command counts as handled: the result tells that the document has
    // a handler for it, not that a mark was changed.
    EXPECT_TRUE(doc.OnCmdMsg(ID_INSTALL));
    EXPECT_TRUE(doc.OnCmdMsg(ID_PROPERTY));
    // The document has no handler for this one and says so, which leaves the command to other
    // targets.
    EXPECT_FALSE(doc.OnCmdMsg(ID_APP_ABOUT));
}

TEST_F(Document, NoMarkMeansNoQuestionAndEveryFileGetsANotice) {
    const auto paths = LoadThree();
    // Each unmarked file gives one notice, hence three for three files.
    EXPECT_EQ(CommitAndCountNotices(), 3);
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(Listing(FontsDir()).empty());
    ExpectAllReleased(paths);
}

TEST_F(Document, AnswerNoInstallsNothing) {
    const auto paths = LoadThree();
    Mark(0);
    Mark(2);
    m_nAnswer = IDNO;
    // After a No, marked files count like unmarked ones, so all three give a notice and none is
    // installed.
    EXPECT_EQ(CommitAndCountNotices(), 3);
    // Two files are marked but there is a single question, asked once for the whole set.
    EXPECT_EQ(m_questions, std::vector<std::string>{szQuestion});
    EXPECT_TRUE(Listing(FontsDir()).empty());
    ExpectAllReleased(paths);
}

TEST_F(Document, AnswerYesCopiesTheMarkedFilesUnderTheirTitles) {
    const auto paths = LoadThree();
    Mark(0);
    Mark(2);
    // Two of the three files are installed, which leaves one notice.
    EXPECT_EQ(CommitAndCountNotices(), 1); // for file 1 only
    EXPECT_EQ(m_questions, std::vector<std::string>{szQuestion});
    EXPECT_EQ(Listing(FontsDir()), (std::vector<std::string>{"a.ttf", "c.ttf"}));
    // Whole contents are compared, so a copy that is cut short or mixed up with another fixture
    // fails.
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), ReadText(paths[0]));
    EXPECT_EQ(ReadText(FontsDir() / "c.ttf"), ReadText(paths[2]));
    ExpectAllReleased(paths);
}

TEST_F(Document, AnswerYesRegistersTheMarkedFilesWhereTheyLie) {
    // With the copy option off, a marked file stays where it is and is entered as a link under the
    // registered folder.
    app.m_nMiscellaneous = 0;
    const auto paths = LoadThree();
    Mark(0);
    Mark(2);
    EXPECT_EQ(CommitAndCountNotices(), 1);
    EXPECT_EQ(m_questions, std::vector<std::string>{szQuestion});
    // The links are named after the font's family and not after the file, so a.ttf appears as Qolt
    // Fixture A.
    EXPECT_EQ(Listing(FontsDir()),
              (std::vector<std::string>{"registered", "registered/Qolt Fixture A",
                                        "registered/Qolt Fixture C"}));
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Qolt Fixture A"), paths[0]);
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Qolt Fixture C"), paths[2]);
    ExpectAllReleased(paths);
}

TEST_F(Document, ARelativePathIsRegisteredAbsolute) {
    app.m_nMiscellaneous = 0;
    const fs::path path = WriteFixture("a.ttf", u"Qolt Fixture A");
    const fs::path cwd = fs::current_path();
    // The bare name below resolves only from the work folder. A link holding just that name would
    // be looked up relative to the registered folder and lead nowhere.
    fs::current_path(WorkDir());
    doc.ResetFonts(1);
    doc.AddFontFile("a.ttf");
    m_nLoaded = 1;
    Mark(0);
    // The commit has to run before the working folder is put back, as the relative name could no
    // longer be resolved from there.
    doc.ResetFonts(0);
    fs::current_path(cwd);
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Qolt Fixture A"), path);
}

TEST_F(Document, AnExistingFileOfTheSameNameIsLeftUntouched) {
    const auto paths = LoadThree();
    fs::create_directories(FontsDir());
    WriteText(FontsDir() / "a.ttf", "the user's own a.ttf");
    Mark(0);
    // Files 1 and 2 give the two notices. The marked file 0 gives none, even though its copy was
    // not made because the name was taken.
    EXPECT_EQ(CommitAndCountNotices(), 2);
    EXPECT_EQ(m_questions.size(), 1u); // and nothing else is shown
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), "the user's own a.ttf");
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});
    ExpectAllReleased(paths);
}

TEST_F(Document, TwoMarkedFilesWithOneFamilyNameTheLaterWins) {
    app.m_nMiscellaneous = 0;
    const std::vector<fs::path> paths = {WriteFixture("one.ttf", u"Qolt Same"),
                                         WriteFixture("two.ttf", u"Qolt Same")};
    Load(paths);
    Mark(0);
    Mark(1);
    // Both files are marked, so there is no notice, although only one of the two links remains.
    EXPECT_EQ(CommitAndCountNotices(), 0);
    EXPECT_EQ(Listing(FontsDir() / "registered"), std::vector<std::string>{"Qolt Same"});
    // Marks are committed in index order and a later link replaces an earlier one of the same
    // name. This differs from copying, where a file already in the folder is kept.
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Qolt Same"), paths[1]);
    ExpectAllReleased(paths);
}

TEST_F(Document, AnInvalidRecordIsNotRegisteredInPlace) {
    app.m_nMiscellaneous = 0;
    const fs::path text = WorkDir() / "notes.ttf";
    WriteText(text, "not a font");
    Load({text});
    Mark(0);
    // The mark alone decides about the notice: the file is not registered for lack of a family
    // name, and still none is posted.
    EXPECT_EQ(CommitAndCountNotices(), 0);
    EXPECT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(Listing(FontsDir() / "registered").empty());
    ExpectAllReleased({text});
}

TEST_F(Document, HostileFamilyNamesStayInsideTheKey) {
    app.m_nMiscellaneous = 0;
    // Each name tries one rule of the link naming: a slash becomes %2F, a leading dot %2E and a
    // percent sign %25. Thus ../../.bashrc turns into %2E.%2F..%2F.bashrc, where the dots that are
    // not in front stay, and %41 turns into %2541, so it cannot be confused with an escape.
    const std::vector<fs::path> paths = {
        WriteFixture("1.ttf", u"../../.bashrc"), WriteFixture("2.ttf", u"a/b"),
        WriteFixture("3.ttf", u".hidden"), WriteFixture("4.ttf", u"%41")};
    Load(paths);
    for (int i = 0; i < 4; ++i)
        Mark(i);
    doc.ResetFonts(0);
    EXPECT_EQ(Listing(FontsDir()),
              (std::vector<std::string>{"registered", "registered/%2541",
                                        "registered/%2E.%2F..%2F.bashrc", "registered/%2Ehidden",
                                        "registered/a%2Fb"}));
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/%2E.%2F..%2F.bashrc"), paths[0]);
    // Two steps up from the registered folder is the data folder, so this is where the first name
    // would lead if it were used as a path. The next two lines look further up.
    EXPECT_FALSE(fs::exists(DataHome() / ".bashrc"));
    EXPECT_FALSE(fs::exists(TestRoot() / "home/.local/.bashrc"));
    EXPECT_FALSE(fs::exists(TestRoot() / "home/.bashrc"));
}

TEST_F(Document, AFontsFolderThatCannotBeWrittenGetsNothingInEitherForm) {
    // A regular file where the fonts folder belongs: no one, root included, can write it.
    WriteText(FontsDir(), "in the way");
    // Both forms are tried against the same obstacle, which has to survive the first round for the
    // second to mean anything.
    for (UINT nMisc : {MISC_COPY_TO_FONT_FOLDER, 0u}) {
        SCOPED_TRACE(nMisc);
        app.m_nMiscellaneous = nMisc;
        // Cleared for each round, since the count of one below is meant for this round alone.
        m_questions.clear();
        const auto paths = LoadThree();
        Mark(0);
        Mark(2);
        // The two marked files give no notice even though neither could be installed; only file 1
        // does.
        EXPECT_EQ(CommitAndCountNotices(), 1);
        EXPECT_EQ(m_questions.size(), 1u) << "only the question is shown";
        EXPECT_EQ(ReadText(FontsDir()), "in the way");
        EXPECT_EQ(Listing(DataHome()), std::vector<std::string>{"fonts"});
        ExpectAllReleased(paths);
    }
}

TEST_F(Document, RecordsPastTheSlotsAreNotShownButStillReleased) {
    const std::vector<fs::path> paths = {WriteFixture("a.ttf", u"Qolt Fixture A"),
                                         WriteFixture("b.ttf", u"Qolt Fixture B")};
    // One slot is set up but two files are added, so the second record has neither a mark nor a
    // rectangle.
    doc.ResetFonts(1);
    doc.AddFontFile(paths[0].c_str());
    doc.AddFontFile(paths[1].c_str());
    m_nLoaded = 2;
    // The count stops at the number of slots, which keeps the view from asking for an item without
    // a rectangle.
    EXPECT_EQ(doc.GetRecordCount(), 1);
    // Release and notices go through the records themselves, so the second file is covered as
    // well.
    EXPECT_EQ(CommitAndCountNotices(), 2);
    ExpectAllReleased(paths);
}

TEST_F(Document, SaveModifiedCommitsEmptiesAndTellsTheViews) {
    const auto paths = LoadThree();
    Mark(1);
    // Makes sure the view starts with three items, so that the zero further down can only come
    // from its update.
    ASSERT_EQ(view.m_nItems, 3);
    ASSERT_TRUE(doc.IsModified());

    // A true result lets the closing go on.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(m_questions, std::vector<std::string>{szQuestion});
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"b.ttf"});
    EXPECT_FALSE(doc.IsModified());
    ExpectAllReleased(paths);

    // The window may stay open (the session did not end): the view was told,
    // and nothing of the old set can be reached any more.
    EXPECT_EQ(view.m_hints, std::vector<LPARAM>{HINT_SET_EMPTIED});
    EXPECT_EQ(view.m_nItems, 0);
    EXPECT_EQ(doc.GetRecordCount(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.GetFamilyName(i), "");
        EXPECT_FALSE(doc.IsMarked(i));
    }
    // Closing again asks nothing.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(m_questions.size(), 1u);
}

TEST_F(Document, ADocumentGoneWithoutClosingStillGivesItsFontsBack) {
    const fs::path path = WriteFixture("a.ttf", u"Qolt Fixture A");
    {
        // This document has no view, and the end of the block destroys it without SaveModified or
        // a reset, so only its destructor can give the font back.
        CQoltDoc other;
        other.ResetFonts(1);
        other.AddFontFile(path.c_str());
    }
    EXPECT_EQ(RemoveFontResourceA(path.c_str()), 0);
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(Document, SaveModifiedWithoutMarksAsksNothing) {
    LoadThree();
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(doc.m_aFonts.empty());
}

// The font files that fontconfig, a client outside the program, lists from
// the run's own data folder only.
std::vector<std::string> FcListFiles() {
    // The configuration names a single font folder, taken relative to the user's data folder, and
    // a cache of its own, so neither system fonts nor the user's cache affect the list.
    const fs::path conf = TestRoot() / "fonts.conf";
    WriteText(conf, "<?xml version=\"1.0\"?>\n<fontconfig><dir prefix=\"xdg\">fonts</dir>"
                    "<cachedir>" +
                        (TestRoot() / "fc-cache").string() + "</cachedir></fontconfig>\n");
    // "xdg" also means the system's XDG_DATA_DIRS; an empty place keeps them out.
    const std::string command = "FONTCONFIG_FILE='" + conf.string() + "' XDG_DATA_DIRS='" +
                                (TestRoot() / "no-data-dirs").string() +
                                "' fc-list --format '%{file}\\n' 2>/dev/null";
    std::vector<std::string> files;
    FILE* pipe = popen(command.c_str(), "r");
    // Without a pipe the list comes back empty, and the calling test then fails on its comparison.
    if (pipe == nullptr)
        return files;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string file(line);
        // fgets keeps the line end, which would make the path differ from the expected one.
        if (!file.empty() && file.back() == '\n')
            file.pop_back();
        files.push_back(file);
    }
    pclose(pipe);
    // The order in which fc-list prints is not fixed, so the list is sorted before it is compared.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(Document, FontconfigListsTheCopiedFile) {
    LoadThree();
    Mark(1);
    doc.ResetFonts(0);
    EXPECT_EQ(FcListFiles(), std::vector<std::string>{(FontsDir() / "b.ttf").string()});
}

TEST_F(Document, FontconfigListsTheRegisteredLink) {
    app.m_nMiscellaneous = 0;
    LoadThree();
    Mark(1);
    doc.ResetFonts(0);
    // Fontconfig searches subfolders and follows the link, but reports the link's own path and not
    // that of the work folder.
    EXPECT_EQ(FcListFiles(),
              std::vector<std::string>{(FontsDir() / "registered/Qolt Fixture B").string()});
}

} // namespace
