// Dropped files replace the set: the old set's question first with no item
// shown, then the new records one by one, none marked, one font-change
// notice; a second drop during the load is refused; an allocation failure
// keeps what was read and releases the cursor and the dialog.
#include "ViewFixture.h"

#include "dialogs/CProgressDlg.h"
#include "framework/AfxDragDrop.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxWidgets.h"
#include "tests/support/NoticeCounter.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A document whose AddFontFile fails as an allocation would, from the
// m_nFailAt-th call on (counted from 1; 0 never).
class FailingDoc : public CQoltDoc {
public:
    void AddFontFile(const char* path) override {
        if (m_nFailAt != 0 && ++m_nCalls >= m_nFailAt)
            throw std::bad_alloc();
        CQoltDoc::AddFontFile(path);
    }
    int m_nFailAt = 0;
    int m_nCalls = 0;
};

constexpr const char* kCaption = "Reading TTF files...";

// The progress dialog on screen now, or null.
CProgressDlg* ShownProgress() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible() && pWidget->windowTitle() == kCaption)
            return dynamic_cast<CProgressDlg*>(AfxOwnerOf(pWidget));
    }
    return nullptr;
}

// Reads the progress dialog's status line and percentage at every pass of
// its message pump, and once more when the owner is enabled again (the load
// is over, the dialog not yet gone). Each pass also asks the view for a paint.
class ProgressWatch : public QObject {
public:
    ProgressWatch(CWnd* pOwner, CWnd* pView) : m_pOwner(pOwner), m_pView(pView) {
        pOwner->m_pWidget->installEventFilter(this);
        Arm();
    }
    // A window that takes input again changes a property of its own.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        (void)pWatched;
        const bool bEnabled = m_pOwner->IsWindowEnabled() != FALSE;
        if (pEvent->type() == QEvent::DynamicPropertyChange && bEnabled && !m_bWasEnabled)
            Look("enabled");
        m_bWasEnabled = bEnabled;
        return false;
    }
    std::vector<std::string> m_seen;

private:
    void Arm() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                Look("pump");
                m_pView->InvalidateRect(nullptr);
                Arm();
            },
            Qt::QueuedConnection);
    }
    void Look(const char* when) {
        CProgressDlg* pDlg = ShownProgress();
        if (pDlg == nullptr)
            return;
        CString status;
        CString percent;
        pDlg->GetDlgItemText(1005, status);
        pDlg->GetDlgItemText(1004, percent);
        std::string seen = std::string(when) + " " + status + " " + percent;
        if (m_seen.empty() || m_seen.back() != seen)
            m_seen.push_back(seen);
    }
    CWnd* m_pOwner;
    CWnd* m_pView;
    bool m_bWasEnabled = true;
};

FontSpec Named(const char* file, const char* family, bool valid = true) {
    return {file, family, "", "", "", valid};
}

class DropTest : public ViewTest {
protected:
    CQoltDoc* NewDocument() override { return new FailingDoc; }
    // The view's window stands for the main window that the dialog disables.
    void SetUp() override {
        ViewTest::SetUp();
        App().m_pMainWnd = m_pView;
    }
    void TearDown() override {
        App().m_pMainWnd = nullptr;
        AfxSetMessageBoxHandler(nullptr);
        ViewTest::TearDown();
    }
    FailingDoc* Doc() const { return static_cast<FailingDoc*>(m_pDoc); }

    void Drop(const std::vector<std::string>& paths) {
        AfxDropFiles drop{paths};
        m_pView->OnDropFiles(&drop);
        EXPECT_TRUE(drop.m_aPaths.empty()) << "the names were not released";
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> v;
        v.reserve(static_cast<std::size_t>(m_pView->m_nItems));
        for (int i = 0; i < m_pView->m_nItems; ++i)
            v.push_back(m_pDoc->GetFileTitle(i));
        return v;
    }
    int Marked() const {
        int n = 0;
        for (int i = 0; i < m_pView->m_nItems; ++i)
            n += m_pDoc->IsMarked(i) ? 1 : 0;
        return n;
    }
};

TEST_F(DropTest, ReplacesTheSetAfterTheQuestionWithNoOldItemShown) {
    Load(Fonts(2));
    m_pDoc->m_aInstall[1] = 1;
    NoticeCounter notices;
    std::vector<std::string> log;
    AfxSetMessageBoxHandler([&](const char* pszText, UINT) {
        log.push_back(pszText);
        // While the question is up a paint shows the hint, not the old set.
        EXPECT_EQ(m_pView->m_nItems, 0);
        m_pView->m_calls.clear();
        Paint();
        EXPECT_TRUE(m_pView->m_calls.empty());
        EXPECT_EQ(ShownProgress(), nullptr);
        return IDYES;
    });
    const std::vector<std::string> paths =
        WriteSet({Named("a.ttf", "A"), Named("with space.ttf", "B"),
                  Named("caf\xC3\xA9 \xE6\x97\xA5.ttf", "C")});

    m_pView->m_calls.clear();
    {
        ProgressWatch watch(m_pView, m_pView);
        Drop(paths);
        const std::vector<std::string> expected = {
            "pump Opening TTF files... 0 %",
            "pump (1/3) a.ttf 0%",
            "pump (2/3) with space.ttf 33%",
            "enabled (3/3) caf\xC3\xA9 \xE6\x97\xA5.ttf 66%",
        };
        EXPECT_EQ(watch.m_seen, expected);
    }
    EXPECT_EQ(ShownProgress(), nullptr);
    EXPECT_TRUE(m_pView->IsWindowEnabled());
    // The paints during the load drew only records that existed.
    EXPECT_FALSE(m_pView->m_calls.empty());
    for (const CountingView::Call& call : m_pView->m_calls)
        EXPECT_LT(call.nIndex, call.nRecords);

    EXPECT_EQ(log, std::vector<std::string>{"Are you sure to install the TTF checked files?"});
    EXPECT_EQ(m_pView->m_nItems, 3);
    EXPECT_EQ(m_pDoc->GetRecordCount(), 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a.ttf", "with space.ttf",
                                                  "caf\xC3\xA9 \xE6\x97\xA5.ttf"}));
    EXPECT_EQ(m_pDoc->GetFamilyName(2), "C");
    EXPECT_EQ(Marked(), 0);
    // The next paint lays the whole new set out.
    EXPECT_FALSE(m_pView->m_bLayoutDone);
    QApplication::processEvents();
    // One notice sent by the drop, one posted for the old file not installed.
    EXPECT_EQ(notices.m_nNotices, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DropTest, NamesAreUsedWholeAndUnfiltered) {
    NoticeCounter notices;
    // A path of more than 255 bytes still names its file.
    fs::path deep = WorkDir() / "deep";
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const std::vector<std::string> fonts =
        WriteSet({Named("long.ttf", "Long"), Named("text.ttf", "", false)});
    const fs::path longPath = deep / "long.ttf";
    fs::copy_file(fonts[0], longPath, fs::copy_options::overwrite_existing);
    const fs::path folder = WorkDir() / "a folder.ttf";
    fs::create_directories(folder);

    Drop({longPath.string(), fonts[1], folder.string()});

    ASSERT_EQ(m_pView->m_nItems, 3);
    EXPECT_EQ(m_pDoc->m_aFonts[0]->m_strPath, longPath.string());
    EXPECT_TRUE(m_pDoc->IsValidFont(0));
    EXPECT_EQ(m_pDoc->GetFamilyName(0), "Long");
    EXPECT_FALSE(m_pDoc->IsValidFont(1));
    EXPECT_FALSE(m_pDoc->IsValidFont(2));
    EXPECT_EQ(Titles()[2], "a folder.ttf");
    QApplication::processEvents();
    EXPECT_EQ(notices.m_nNotices, 1);
}

TEST_F(DropTest, SecondDropDuringTheLoadIsRefused) {
    Load(Fonts(1));
    m_pDoc->m_aInstall[0] = 1;
    const std::vector<std::string> first = WriteSet({Named("first.ttf", "First")});
    const std::vector<std::string> second = WriteSet({Named("x.ttf", "X"), Named("y.ttf", "Y")});
    int nQuestions = 0;
    AfxSetMessageBoxHandler([&](const char*, UINT) {
        ++nQuestions;
        // The question's message loop delivers another drop.
        Drop(second);
        return IDNO;
    });
    // And so does the progress dialog's pump.
    QObject context;
    bool bPumped = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            bPumped = true;
            Drop(second);
        },
        Qt::QueuedConnection);

    Drop(first);

    EXPECT_EQ(nQuestions, 1);
    EXPECT_TRUE(bPumped);
    EXPECT_EQ(Titles(), std::vector<std::string>{"first.ttf"});
    // Once the load is over, drops are taken again.
    Drop(second);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"x.ttf", "y.ttf"}));
}

TEST_F(DropTest, AllocationFailureKeepsTheRecordsReadSoFar) {
    const std::vector<std::string> paths = WriteSet(Fonts(3));
    Doc()->m_nFailAt = 3;
    NoticeCounter notices;
    {
        AfxDropFiles drop{paths};
        EXPECT_THROW(m_pView->OnDropFiles(&drop), std::bad_alloc);
    }
    EXPECT_EQ(m_pView->m_nItems, 2);
    EXPECT_EQ(m_pDoc->GetRecordCount(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShownProgress(), nullptr);
    EXPECT_TRUE(m_pView->IsWindowEnabled());
    QApplication::processEvents();
    EXPECT_EQ(notices.m_nNotices, 0);

    Doc()->m_nFailAt = 0;
    Drop(paths);
    EXPECT_EQ(m_pView->m_nItems, 3);
}

} // namespace
