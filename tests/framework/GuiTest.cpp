// What needs the widget toolkit: the modal question, the wait cursor, the
// font-change notice to every top-level window and the icons.
#include "framework/AfxIcons.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxMessages.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "tests/support/NoticeCounter.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs before any test below makes the application: nobody hears a broadcast.
TEST(BroadcastWithoutWidgets, DoesNothing) {
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "the application already exists";
    EXPECT_FALSE(PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0));
    EXPECT_EQ(SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0), 0);
}

class Gui : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
};

TEST_F(Gui, PostedNoticeArrivesLaterOnceAtEveryTopLevelWindow) {
    NoticeCounter first;
    NoticeCounter second;
    QWidget child(&first);
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0));
    EXPECT_EQ(first.m_nNotices, 0);
    EXPECT_EQ(second.m_nNotices, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.m_nNotices, 1);
    EXPECT_EQ(second.m_nNotices, 1);
}

TEST_F(Gui, SentNoticeArrivesBeforeTheCallReturns) {
    NoticeCounter first;
    NoticeCounter second;
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(first.m_nNotices, 1);
    EXPECT_EQ(second.m_nNotices, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.m_nNotices, 1);
}

// A pump that comes soon after one that painted may hold paints back, but it
// delivers every other message, and no paint is lost: the next pump or the
// message loop paints what the last change left.
TEST_F(Gui, PumpDeliversEveryMessageAndLosesNoPaint) {
    class Painted : public QWidget {
    public:
        int m_nPaints = 0;
        int m_nState = 0;
        int m_nPaintedState = -1;

    protected:
        void paintEvent(QPaintEvent*) override {
            ++m_nPaints;
            m_nPaintedState = m_nState;
        }
    };
    Painted widget;
    widget.resize(40, 20);
    widget.show();
    NoticeCounter notices;
    QCoreApplication::processEvents();
    for (int i = 1; i <= 200; ++i) {
        widget.m_nState = i;
        widget.update();
        PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
        AfxPumpMessages();
        ASSERT_EQ(notices.m_nNotices, i) << "every pump delivers the other messages";
    }
    QCoreApplication::processEvents();
    EXPECT_GE(widget.m_nPaints, 1);
    EXPECT_EQ(widget.m_nPaintedState, 200) << "the last change is painted";
}

TEST_F(Gui, OnlyTheFontChangeIsBroadcast) {
    NoticeCounter window;
    EXPECT_FALSE(PostMessageA(HWND_BROADCAST, WM_COMMAND, 0, 0));
    EXPECT_FALSE(PostMessageA(HWND{1}, WM_FONTCHANGE, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.m_nNotices, 0);
}

TEST_F(Gui, WaitCursorNests) {
    CWinApp app("Qolt");
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    app.BeginWaitCursor();
    {
        CWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app.EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An end without a begin takes away no cursor someone else set.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    app.EndWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(Gui, HandlerAnswersTheQuestion) {
    std::vector<std::string> asked;
    AfxSetMessageBoxHandler([&](const char* text, UINT nType) {
        asked.push_back(text);
        EXPECT_EQ(nType, MB_YESNO);
        return IDYES;
    });
    EXPECT_EQ(AfxMessageBox("Question?", MB_YESNO), IDYES);
    AfxSetMessageBoxHandler({});
    EXPECT_EQ(asked, std::vector<std::string>{"Question?"});
}

// What the modal box showed.
struct BoxAnswer {
    QString title;
    QString text;
    int nButtons = 0;
};

// Arms timer to note what the modal box shows and press button as soon as it is up.
void AnswerModalBox(QTimer* timer, QMessageBox::StandardButton button, BoxAnswer* seen) {
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->nButtons = static_cast<int>(box->buttons().size());
        if (button == QMessageBox::NoButton)
            box->reject(); // closed without a button, as with Escape
        else
            box->button(button)->click();
    });
    timer->start(0);
}

TEST_F(Gui, ModalBoxAsksWithYesAndNoTitledWithTheApplication) {
    CWinApp app;
    const struct {
        QMessageBox::StandardButton press;
        int expected;
    } cases[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::NoButton, IDNO}};
    for (const auto& c : cases) {
        BoxAnswer seen;
        QTimer timer;
        AnswerModalBox(&timer, c.press, &seen);
        EXPECT_EQ(AfxMessageBox("Install?", MB_YESNO), c.expected);
        EXPECT_EQ(seen.title, "Qolt");
        EXPECT_EQ(seen.text, "Install?");
        EXPECT_EQ(seen.nButtons, 2);
    }
}

// Each size of the application icon is its own drawing, not another scaled.
TEST_F(Gui, ApplicationIconHasAnImageForEverySize) {
    const QIcon icon = AfxLoadIcon(128);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage drawn = QPixmap(QString(":/icons/qolt-%1.png").arg(size)).toImage();
        EXPECT_EQ(icon.pixmap(size, size).toImage(), drawn) << size;
    }
    EXPECT_TRUE(AfxLoadIcon(999).isNull());
}

} // namespace
