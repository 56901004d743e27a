// The progress dialog: its caption and template, the percentage it writes
// (no space, only when it changes), the keys that do nothing, and the owner
// disabled only when it was enabled and enabled again at most once, before
// the dialog's window goes.
#include "DialogFixture.h"

#include "dialogs/CProgressDlg.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

CString Percent(CProgressDlg& dlg) {
    CString text;
    dlg.GetDlgItemText(1004, text);
    return text;
}

QProgressBar* Bar(CProgressDlg& dlg) {
    return qobject_cast<QProgressBar*>(dlg.m_ctlProgress.m_pWidget);
}

// Counts the paints of a window, and notes whether the dialog's window was
// still there each time the window's enabled state changed (a top-level
// window changes a property of its own then, and its widget stays enabled).
class Watcher : public QObject {
public:
    Watcher(CWnd* pWnd, CProgressDlg* pDlg) : m_pWnd(pWnd), m_pDlg(pDlg) {
        pWnd->m_pWidget->installEventFilter(this);
    }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        auto* pWidget = static_cast<QWidget*>(pWatched);
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        const bool bEnabled = m_pWnd->IsWindowEnabled() != FALSE;
        if (pEvent->type() == QEvent::DynamicPropertyChange && bEnabled != m_bWasEnabled)
            m_changes.emplace_back(bEnabled, m_pDlg->IsWindowVisible() != FALSE);
        m_bWasEnabled = bEnabled;
        EXPECT_TRUE(pWidget->isEnabled()); // never drawn disabled
        return false;
    }
    int m_nPaints = 0;
    std::vector<std::pair<bool, bool>> m_changes; // (enabled, dialog shown)

private:
    CWnd* m_pWnd;
    CProgressDlg* m_pDlg;
    bool m_bWasEnabled = true;
};

// A dialog whose window fails as it is made, before its own DestroyWindow
// could enable the owner.
class FailingProgressDlg : public CProgressDlg {
protected:
    BOOL OnInitDialog() override {
        CWnd::DestroyWindow(); // NOLINT(bugprone-parent-virtual-call)
        return TRUE;
    }
};

class ProgressDlgTest : public testing::Test {
protected:
    void TearDown() override { ProcessEvents(); }
    TestMainWnd m_mainWnd;
};

TEST_F(ProgressDlgTest, ShowsItsTemplateWithTheCaptionItIsGiven) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetWindowText(), "Reading TTF files...");
    EXPECT_EQ(Percent(dlg), "0 %");
    CString status;
    dlg.GetDlgItemText(1005, status);
    EXPECT_EQ(status, "Opening TTF files...");
    ASSERT_NE(Bar(dlg), nullptr);
    EXPECT_EQ(Bar(dlg)->value(), 0);
    // A small tool-window caption and no close box.
    const Qt::WindowFlags flags = dlg.m_pWidget->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);

    CProgressDlg other(57344);
    ASSERT_TRUE(other.Create());
    EXPECT_EQ(other.GetWindowText(), "Qolt");
}

TEST_F(ProgressDlgTest, EnterEscapeAndCloseLeaveItOpen) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    PressKey(dlg, Qt::Key_Return);
    PressKey(dlg, Qt::Key_Escape);
    dlg.m_pWidget->close();
    ProcessEvents();
    EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(ProgressDlgTest, PercentageOfThePositionWithoutASpace) {
    struct Case {
        int nLower, nUpper, nPos;
        const char* pszPercent;
    };
    const Case cases[] = {
        {0, 4, 0, "0%"},       {0, 4, 3, "75%"}, {0, 4, 4, "100%"},   {0, 100, 150, "50%"},
        {0, 100, -30, "-30%"}, {0, 3, 2, "66%"}, {10, 20, 15, "50%"}, {0, 70000, 35000, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPos) + " of " + std::to_string(c.nLower) + ".." +
                     std::to_string(c.nUpper));
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.SetRange(c.nLower, c.nUpper);
        dlg.SetPos(c.nPos);
        EXPECT_EQ(Percent(dlg), c.pszPercent);
    }
    // The bar takes the whole range, also past 65,535.
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetRange(0, 70000);
    EXPECT_EQ(dlg.SetPos(35000), 0);
    EXPECT_EQ(Bar(dlg)->maximum(), 70000);
    EXPECT_EQ(dlg.SetPos(70000), 35000);
    // An empty range leaves the text as it was.
    dlg.SetRange(5, 5);
    dlg.SetPos(5);
    EXPECT_EQ(Percent(dlg), "100%");
}

TEST_F(ProgressDlgTest, TheTextIsWrittenOnlyWhenThePercentageChanges) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetRange(0, 1000);
    ProcessEvents();
    Watcher watcher(dlg.GetDlgItem(1004), &dlg);
    dlg.SetPos(0); // replaces the template's "0 %"
    ProcessEvents();
    EXPECT_EQ(Percent(dlg), "0%");
    const int nPaints = watcher.m_nPaints;
    EXPECT_GT(nPaints, 0);
    dlg.SetPos(5); // 0% again
    ProcessEvents();
    EXPECT_EQ(watcher.m_nPaints, nPaints);
    dlg.SetPos(10);
    ProcessEvents();
    EXPECT_EQ(Percent(dlg), "1%");
    EXPECT_GT(watcher.m_nPaints, nPaints);
}

TEST_F(ProgressDlgTest, AnEnabledOwnerIsDisabledAndEnabledOnceBeforeTheWindowGoes) {
    {
        CProgressDlg dlg;
        Watcher watcher(&m_mainWnd, &dlg);
        ASSERT_TRUE(dlg.Create());
        EXPECT_FALSE(m_mainWnd.IsWindowEnabled());
        EXPECT_TRUE(dlg.IsWindowEnabled());
        EXPECT_TRUE(dlg.DestroyWindow());
        EXPECT_TRUE(m_mainWnd.IsWindowEnabled());
        // Disabled, then enabled while the dialog was still shown.
        const std::vector<std::pair<bool, bool>> expected = {{false, false}, {true, true}};
        EXPECT_EQ(watcher.m_changes, expected);
        // At most once: the object's end does not enable it again.
        m_mainWnd.EnableWindow(FALSE);
    }
    EXPECT_FALSE(m_mainWnd.IsWindowEnabled());
    m_mainWnd.EnableWindow(TRUE);
}

// While the dialog runs the owner takes no click, key or wheel, and is drawn
// exactly as before: nothing of it turns grey.
TEST_F(ProgressDlgTest, TheOwnerRefusesInputAndKeepsItsLook) {
    auto* pButton = new QPushButton("Button", m_mainWnd.m_pWidget);
    auto* pEdit = new QLineEdit("Text", m_mainWnd.m_pWidget);
    pButton->setGeometry(10, 10, 100, 30);
    pEdit->setGeometry(10, 50, 100, 24);
    int nClicks = 0;
    QObject::connect(pButton, &QPushButton::clicked, [&] { ++nClicks; });
    ProcessEvents();
    const QImage before = m_mainWnd.m_pWidget->grab().toImage();
    auto click = [&] {
        const QPoint at(50, 15);
        QMouseEvent press(QEvent::MouseButtonPress, at, pButton->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pButton, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pButton->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pButton, &release);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(pEdit, &key);
    };
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create());
        ProcessEvents();
        EXPECT_EQ(m_mainWnd.m_pWidget->grab().toImage(), before);
        EXPECT_TRUE(pButton->isEnabled());
        click();
        EXPECT_EQ(nClicks, 0);
        EXPECT_EQ(pEdit->text(), "Text");
    }
    click();
    EXPECT_EQ(nClicks, 1);
    EXPECT_EQ(pEdit->text(), "Textx");
    delete pButton;
    delete pEdit;
}

TEST_F(ProgressDlgTest, ADisabledOwnerStaysDisabled) {
    m_mainWnd.EnableWindow(FALSE);
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.DestroyWindow();
    }
    EXPECT_FALSE(m_mainWnd.IsWindowEnabled());
}

TEST_F(ProgressDlgTest, TheOwnerIsEnabledWhenTheObjectGoesOrCreationFails) {
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_FALSE(m_mainWnd.IsWindowEnabled());
    }
    EXPECT_TRUE(m_mainWnd.IsWindowEnabled());

    FailingProgressDlg failing;
    EXPECT_FALSE(failing.Create());
    EXPECT_TRUE(m_mainWnd.IsWindowEnabled());
    EXPECT_FALSE(failing.m_bOwnerDisabled);
}

} // namespace
