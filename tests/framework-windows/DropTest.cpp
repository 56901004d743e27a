// Drops of files from a file manager: which drags a window takes, and how the
// names reach its OnDropFiles, whole and in order, after the drop is over.
#include "tests/support/TestApplication.h"

#include "framework/AfxDragDrop.h"
#include "framework/CScrollView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sends made-up Qt drag events straight to a window's widget and checks which are accepted and
// which file names come out. DropTest creates a shown, accepting DropView; Enter reports the
// action taken and Drop sends an enter followed by a drop. The names arrive later, from the event
// loop, so a test must call ProcessEvents before it looks at what DropView recorded. The last test
// calls the query functions on a list of its own, with no window.
class DropView : public CScrollView {
public:
    void OnDraw(CDC* pDC) override { (void)pDC; }
    void OnDropFiles(HDROP hDropInfo) override {
        std::vector<std::string> names;
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT n = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            // A null buffer returns the length without the terminator, hence the extra byte. For
            // "/b" that is 2, so 3 bytes are allocated and the second call's result trims the
            // string back to 2.
            std::string name(DragQueryFileA(hDropInfo, i, nullptr, 0) + 1, '\0');
            name.resize(DragQueryFileA(hDropInfo, i, name.data(), static_cast<UINT>(name.size())));
            names.push_back(name);
        }
        // Finishing empties the list, so the names have to be copied out before this.
        DragFinish(hDropInfo);
        m_drops.push_back(names);
        CScrollView::OnDropFiles(hDropInfo);
    }
    // One entry per drop, so two drops of one file differ from one drop of two.
    std::vector<std::vector<std::string>> m_drops;
};

std::unique_ptr<QMimeData> Urls(const std::vector<const char*>& urls) {
    auto pData = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const char* url : urls)
        list.append(QUrl::fromEncoded(url));
    pData->setUrls(list);
    return pData;
}

class DropTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(m_view.Create(nullptr, nullptr));
        m_view.m_pWidget->resize(300, 200);
        m_view.m_pWidget->show();
        m_view.DragAcceptFiles(TRUE);
        ProcessEvents();
    }
    // The action the window takes the drag with when it enters; IgnoreAction
    // when it refuses it.
    Qt::DropAction Enter(const QMimeData* pData,
                         Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QDragEnterEvent enter(QPoint(10, 10), actions, pData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.m_pWidget, &enter);
        // An event carries a proposed action even when refused, so the action counts only after
        // acceptance.
        return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    }
    // After a refused enter the drop stays unaccepted and the result is false. The caller keeps
    // ownership of pData.
    bool Drop(const QMimeData* pData) {
        (void)Enter(pData); // Qt delivers a drop only after an accepted enter
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, pData, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(m_view.m_pWidget, &drop);
        return drop.isAccepted();
    }

    DropView m_view; // its window goes with it
};

TEST_F(DropTest, TakesOnlyDragsThatCarryLocalFilesAsACopy) {
    struct Case {
        const char* name;
        std::vector<const char*> urls; // none: plain text only, or the list below
        Qt::DropActions offered;
        Qt::DropAction taken;
        const char* uriList = nullptr; // the list as a source sends it
    };
    // Copy wins over move, link is taken when no copy is offered, and move alone is refused. One
    // local file among the URLs is enough for acceptance.
    const Case cases[] = {
        {"local files",
         {"file:///tmp/a.ttf", "file:///tmp/b.ttf"},
         Qt::CopyAction | Qt::MoveAction,
         Qt::CopyAction},
        {"localhost", {"file://localhost/tmp/a.ttf"}, Qt::CopyAction, Qt::CopyAction},
        {"plain text", {}, Qt::CopyAction, Qt::IgnoreAction},
        {"web address", {"https://example.org/a.ttf"}, Qt::CopyAction, Qt::IgnoreAction},
        {"other machine", {"file://elsewhere/tmp/a.ttf"}, Qt::CopyAction, Qt::IgnoreAction},
        {"web and local",
         {"https://example.org/a.ttf", "file:///tmp/a.ttf"},
         Qt::CopyAction,
         Qt::CopyAction},
        // A move would have the file manager delete what was only read.
        {"move only", {"file:///tmp/a.ttf"}, Qt::MoveAction, Qt::IgnoreAction},
        {"link offered", {"file:///tmp/a.ttf"}, Qt::LinkAction | Qt::MoveAction, Qt::LinkAction},
        {"list with a comment",
         {},
         Qt::CopyAction,
         Qt::CopyAction,
         "# from a file manager\r\n\r\nfile:///tmp/a.ttf\r\n"},
        {"list of comments", {}, Qt::CopyAction, Qt::IgnoreAction, "# file:///tmp/a.ttf\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMimeData> pData = Urls(c.urls);
        // A raw list replaces the URLs, so its comments and blank lines reach the window
        // unchanged. The plain text case holds a file URL as mere text, so it is the format that
        // decides, not the content.
        if (c.uriList != nullptr)
            pData = std::make_unique<QMimeData>(), pData->setData("text/uri-list", c.uriList);
        else if (c.urls.empty())
            pData = std::make_unique<QMimeData>(), pData->setText("file:///tmp/a.ttf");
        EXPECT_EQ(Enter(pData.get(), c.offered), c.taken);
    }
}

TEST_F(DropTest, NamesArriveWholeInOrderAfterTheDropReturned) {
    // The path is 5 + 300 + 4 = 309 bytes, more than the classic Windows limit of 260, so a fixed
    // buffer of that size would cut it.
    const std::string longName = "/tmp/" + std::string(300, 'x') + ".ttf";
    const std::string longUrl = "file://" + longName;
    std::unique_ptr<QMimeData> pData =
        Urls({"https://example.org/skipped.ttf", "file:///tmp/with%20space.ttf",
              "file:///tmp/caf%C3%A9.ttf", longUrl.c_str(), "file:///tmp/latin1-%E9.ttf"});
    ASSERT_TRUE(Drop(pData.get()));
    // The drag source is not kept waiting for the load.
    EXPECT_TRUE(m_view.m_drops.empty());
    ProcessEvents();
    ASSERT_EQ(m_view.m_drops.size(), 1U);
    // Five URLs give four names, as the web address is dropped without disturbing the order. The
    // lone byte 0xE9 is not valid UTF-8, so a detour through Unicode text would lose it.
    const std::vector<std::string> expected = {"/tmp/with space.ttf", "/tmp/caf\xC3\xA9.ttf",
                                               longName, "/tmp/latin1-\xE9.ttf"};
    EXPECT_EQ(m_view.m_drops[0], expected);
}

TEST_F(DropTest, RefusedWhenDisabledOrNotAccepting) {
    std::unique_ptr<QMimeData> pData = Urls({"file:///tmp/a.ttf"});
    m_view.EnableWindow(FALSE);
    EXPECT_EQ(Enter(pData.get()), Qt::IgnoreAction);
    EXPECT_FALSE(Drop(pData.get()));
    // Enabled again, so that the next refusal can only come from DragAcceptFiles.
    m_view.EnableWindow(TRUE);
    m_view.DragAcceptFiles(FALSE);
    EXPECT_EQ(Enter(pData.get()), Qt::IgnoreAction);
    EXPECT_FALSE(Drop(pData.get()));
    // Delivery is deferred, so an empty record would prove nothing before the loop has run.
    ProcessEvents();
    EXPECT_TRUE(m_view.m_drops.empty());
    // Without DragAcceptFiles a window takes no drop at all.
    DropView other;
    ASSERT_TRUE(other.Create(nullptr, nullptr));
    EXPECT_FALSE(other.m_pWidget->acceptDrops());
}

TEST(DragQueryFileTest, CutsToTheBufferAndReadsEmptyWhenFinished) {
    // The list is a local object read again after DragFinish, which therefore must empty it and
    // not delete it.
    AfxDropFiles drop{{"/tmp/abcdef.ttf", "/b"}};
    char buffer[8] = "zzzzzzz";
    // Eight bytes hold seven characters and the terminator; the result counts only the characters.
    // The full name has 15.
    EXPECT_EQ(DragQueryFileA(&drop, 0, buffer, sizeof buffer), 7U);
    EXPECT_STREQ(buffer, "/tmp/ab");
    EXPECT_EQ(DragQueryFileA(&drop, 0, nullptr, 0), 15U);
    // Index 2 is past the two names: the result is 0 and the buffer is emptied, so the earlier
    // "/tmp/ab" does not linger.
    EXPECT_EQ(DragQueryFileA(&drop, 2, buffer, sizeof buffer), 0U);
    EXPECT_STREQ(buffer, "");
    DragFinish(&drop);
    EXPECT_EQ(DragQueryFileA(&drop, 0xFFFFFFFF, nullptr, 0), 0U);
    EXPECT_EQ(DragQueryFileA(&drop, 0, buffer, sizeof buffer), 0U);
}

} // namespace
