// Dialogs built from templates: pixel sizes from dialog units, the ways a
// modal dialog ends, data exchange, modeless windows, owner and focus.
#include "DialogFixture.h"

#include "framework/AfxControls.h"
#include "framework/AfxDialogTemplate.h"
#include "framework/CDialog.h"
#include "framework/CDialogBar.h"
#include "framework/CFrameWnd.h"
#include "resources/DialogTable.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A missing control yields an empty rectangle, so the comparison fails with a message instead of
// dereferencing null.
QRect Geometry(CDialog& dlg, int nID) {
    CWnd* pControl = dlg.GetDlgItem(nID);
    return pControl != nullptr ? pControl->m_pWidget->geometry() : QRect();
}

class DialogLayerTest : public testing::Test {
protected:
    // Events still pending from a closed dialog are handled here, before the next test opens its
    // own windows.
    void TearDown() override { ProcessEvents(); }
};

TEST_F(DialogLayerTest, DialogUnitsBecomePixelsWithTheFontsBaseUnits) {
    const AfxDialogFont font = AfxGetDialogFont(*FindDialogResource(133));
    EXPECT_EQ(font.baseUnits, CSize(kDialogAdvance, kDialogHeight));
    EXPECT_EQ(font.nPixelHeight, 12); // 9 points at 96 dpi

    // x * 6 / 4 and y * 16 / 8, halves rounded away from zero.
    struct Case {
        UINT nTemplate;
        QSize client;
        int nControl;
        QRect control;
    };
    // A button 50 x 14 units in size becomes 50 x 6 / 4 = 75 by 14 x 16 / 8 = 28 pixels. A width
    // of 35 units gives 52.5 and is rounded to 53.
    const Case cases[] = {
        {100, {339, 108}, IDOK, {279, 14, 53, 28}}, {133, {359, 244}, IDOK, {93, 202, 75, 28}},
        {148, {285, 448}, 1003, {18, 32, 257, 24}}, {133, {359, 244}, 1006, {20, 34, 153, 20}},
        {104, {255, 72}, 1003, {18, 32, 194, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nTemplate);
        // DoModal does not return until the dialog ends, so the checks are handed to the driver
        // beforehand and run while the dialog is open.
        DialogDriver driver([&](CDialog& dlg) {
            EXPECT_EQ(dlg.m_pWidget->size(), c.client);
            CRect client;
            dlg.GetClientRect(&client);
            EXPECT_EQ(client, CRect(0, 0, c.client.width(), c.client.height()));
            EXPECT_EQ(Geometry(dlg, c.nControl), c.control);
        });
        CDialog dlg(c.nTemplate);
        dlg.DoModal();
        // Without this check, a driver that never ran would let the test pass with none of the
        // expectations above evaluated.
        EXPECT_EQ(driver.m_nRuns, 1);
    }
}

// The style bar's template on a window: the fields and boxes at their places,
// the drop-down as tall as its closed field.
TEST_F(DialogLayerTest, ABarFromATemplateHasItsControlsAtTheirPlaces) {
    TestMainWnd wnd;
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&wnd, 108, CBRS_TOP, AFX_IDW_TOOLBAR));
    EXPECT_EQ(bar.m_sizeDefault, CSize(444, 40));
    EXPECT_EQ(bar.m_pWidget->height(), 42);
    const auto place = [&](int nID) { return bar.GetDlgItem(nID)->m_pWidget->geometry(); };
    EXPECT_EQ(place(1000), QRect(53, 8, 250, 24));
    EXPECT_EQ(place(1013), QRect(383, 8, 18, 24));
    const QRect size = place(1004);
    EXPECT_EQ(size.topLeft(), QPoint(327, 8));
    EXPECT_EQ(size.width(), 44);
    // The template's height for a drop-down includes its opened list; if that height were used for
    // the closed field, the box would reach past the bar's 40 px.
    EXPECT_LE(size.bottom(), 40);
}

TEST_F(DialogLayerTest, AnIconTakesTheIconSizeAtItsPlace) {
    DialogDriver driver([](CDialog& dlg) {
        QWidget* pIcon = nullptr;
        // The icon is looked up by its position: 7 x 6 / 4 = 10.5 is rounded to 11, and 7 x 16 / 8
        // is 14.
        for (QWidget* pChild : dlg.m_pWidget->findChildren<QWidget*>()) {
            if (pChild->geometry().topLeft() == QPoint(11, 14))
                pIcon = pChild;
        }
        ASSERT_NE(pIcon, nullptr); // (7, 7) dialog units
        EXPECT_EQ(pIcon->size(), QSize(32, 32));
    });
    CDialog dlg(100);
    dlg.DoModal();
}

TEST_F(DialogLayerTest, EveryWayOfEndingGivesItsResult) {
    // One way to end the dialog: act runs while it is open, and nResult is what DoModal must then
    // return.
    struct Case {
        const char* name;
        std::function<void(CDialog&)> act;
        int nResult;
    };
    const std::vector<Case> cases = {
        {"OK button", [](CDialog& d) { PressButton(d, IDOK); }, IDOK},
        {"Cancel button", [](CDialog& d) { PressButton(d, IDCANCEL); }, IDCANCEL},
        {"Enter runs the default button", [](CDialog& d) { PressKey(d, Qt::Key_Return); }, IDOK},
        {"keypad Enter", [](CDialog& d) { PressKey(d, Qt::Key_Enter, Qt::KeypadModifier); }, IDOK},
        {"Enter on the focused Cancel",
         [](CDialog& d) {
             // The focused button takes precedence over the default one, so the same key that
             // gives IDOK above gives IDCANCEL here.
             d.GetDlgItem(IDCANCEL)->SetFocus();
             PressKey(d, Qt::Key_Return);
         },
         IDCANCEL},
        {"Escape", [](CDialog& d) { PressKey(d, Qt::Key_Escape); }, IDCANCEL},
        {"window manager's close", [](CDialog& d) { d.m_pWidget->close(); }, IDCANCEL},
        {"left open", [](CDialog&) {}, IDCANCEL},
        {"disabled default button: Enter does nothing",
         [](CDialog& d) {
             d.GetDlgItem(IDOK)->EnableWindow(FALSE);
             PressKey(d, Qt::Key_Return);
             // The result alone would not show that Enter was ignored, because a dialog that is
             // merely left open also returns IDCANCEL. That the window is still visible after the
             // key does.
             EXPECT_TRUE(d.IsWindowVisible());
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDriver driver(c.act);
        CDialog dlg(133);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.m_pWidget, nullptr); // the window is gone on return
    }
}

TEST_F(DialogLayerTest, WithoutParentItIsModalOverTheMainWindow) {
    TestMainWnd mainWnd;
    DialogDriver driver([&](CDialog& dlg) {
        EXPECT_EQ(QApplication::activeModalWidget(), dlg.m_pWidget);
        ASSERT_NE(dlg.m_pWidget->windowHandle(), nullptr);
        // The dialog was given no parent, so the main window must have been found as its owner;
        // the window system learns of it through the transient parent.
        EXPECT_EQ(dlg.m_pWidget->windowHandle()->transientParent(),
                  mainWnd.m_pWidget->windowHandle());
        EXPECT_EQ(CWnd::GetSafeOwner(nullptr), &dlg); // a dialog opened now belongs to it
        // A tool window with a caption and a close box.
        const Qt::WindowFlags flags = dlg.m_pWidget->windowFlags();
        // Qt's window types share bits, and Qt::Tool contains those of Qt::Dialog. The type is
        // therefore masked out and compared as a whole, not tested as a flag.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dlg.GetWindowText(), "Preference");
        PressButton(dlg, IDOK);
    });
    CDialog dlg(133);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Once the dialog is gone, ownership of new windows falls back to the main window.
    EXPECT_EQ(CWnd::GetSafeOwner(nullptr), &mainWnd);
}

TEST_F(DialogLayerTest, TabOrderIsTemplateOrderOverEnabledTabStops) {
    DialogDriver driver([](CDialog& dlg) {
        // The first tab stop has the focus when the dialog shows.
        EXPECT_EQ(dlg.m_pWidget->focusWidget(), dlg.GetDlgItem(1006)->m_pWidget);
        std::vector<int> order;
        QWidget* pWidget = dlg.GetDlgItem(1006)->m_pWidget;
        // The focus chain is a ring, so the walk ends when it is back at its first widget. It also
        // holds widgets that Tab skips, such as labels and disabled controls, which the condition
        // filters out.
        do {
            if (pWidget->focusPolicy() & Qt::TabFocus && pWidget->isEnabled())
                order.push_back(AfxDlgControlID(pWidget));
            pWidget = pWidget->nextInFocusChain();
        } while (pWidget != dlg.GetDlgItem(1006)->m_pWidget);
        const std::vector<int> expected = {1006, 1010, 1003, 1004,    1005,
                                           1016, 1017, IDOK, IDCANCEL};
        EXPECT_EQ(order, expected);
        // This explains why 1013 is absent from the expected order.
        EXPECT_FALSE(dlg.GetDlgItem(1013)->IsWindowEnabled()); // WS_DISABLED
    });
    CDialog dlg(133);
    dlg.DoModal();
}

// Two boxes, a text and a control member of one dialog class.
class ExchangeDlg : public CDialog {
public:
    ExchangeDlg() : CDialog(133) {}
    // Runs once for each transfer: m_bSaveAndValidate is FALSE when the members fill the controls
    // and TRUE when the controls are read back. Recording it lets the test see how many transfers
    // took place and in which order.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        m_directions.push_back(pDX->m_bSaveAndValidate);
        DDX_Check(pDX, 1006, m_bFamily);
        DDX_Check(pDX, 1013, m_bDisabled);
        DDX_Control(pDX, 1017, m_ctlLeft);
    }
    BOOL m_bFamily = FALSE;
    // Starts as TRUE, unlike m_bFamily, so that the test can tell a box filled from its member
    // from one left at its default.
    BOOL m_bDisabled = TRUE;
    // DDX_Control ties this member to the dialog's control 1017, so GetDlgItem returns the member
    // itself and text set through either is seen by both.
    CWnd m_ctlLeft;
    std::vector<BOOL> m_directions;
};

TEST_F(DialogLayerTest, DataExchangeFillsTheControlsAndReadsThemBackOnOKOnly) {
    for (const int nButton : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(nButton);
        ExchangeDlg dlg;
        DialogDriver driver([&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(1006), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(1013), BST_CHECKED);
            EXPECT_EQ(d.GetDlgItem(1017), &dlg.m_ctlLeft); // the member is the control
            EXPECT_EQ(dlg.m_ctlLeft.GetWindowText(), "Enable Left button");
            dlg.m_ctlLeft.SetWindowText("Left");
            EXPECT_EQ(d.GetDlgItem(1017)->GetWindowText(), "Left");
            // Checks the box in both rounds. After OK the member becomes TRUE; after Cancel it
            // keeps FALSE, because the controls are not read back.
            PressButton(d, 1006);
            PressButton(d, nButton);
        });
        EXPECT_EQ(dlg.DoModal(), nButton);
        // Opening makes one transfer to the controls, and OK adds one back. Cancel ends with the
        // first alone.
        const std::vector<BOOL> directions =
            nButton == IDOK ? std::vector<BOOL>{FALSE, TRUE} : std::vector<BOOL>{FALSE};
        EXPECT_EQ(dlg.m_directions, directions);
        EXPECT_EQ(dlg.m_bFamily, nButton == IDOK ? TRUE : FALSE);
        EXPECT_EQ(dlg.m_bDisabled, TRUE);
        EXPECT_EQ(dlg.m_ctlLeft.m_pWidget, nullptr); // gone with the dialog
    }
}

class TextDlg : public CDialog {
public:
    TextDlg() : CDialog(148) {}
    // Fills the field from m_strText when the dialog opens and reads it back on OK.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1003, m_strText); }
    CString m_strText;
};

TEST_F(DialogLayerTest, ReadOnlyFieldsTakeTheFocusAndHoldTheirText) {
    TextDlg dlg;
    dlg.m_strText = "A copyright line far longer than the field is wide, so it scrolls inside";
    DialogDriver driver([&](CDialog& d) {
        auto* pEdit = qobject_cast<QLineEdit*>(d.GetDlgItem(1003)->m_pWidget);
        ASSERT_NE(pEdit, nullptr);
        EXPECT_TRUE(pEdit->isReadOnly());
        // The field shows only part of the line, but it has to hold all of it.
        EXPECT_EQ(pEdit->text().toStdString(), dlg.m_strText);
        EXPECT_TRUE(pEdit->focusPolicy() & Qt::TabFocus); // can be selected and copied
        // Enter in a dialog with a read-only field still runs the default button, hence IDOK
        // below.
        PressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Names no template of its own; Create receives it. The counter shows that OnDestroy runs exactly
// once for a window's life.
class ModelessDlg : public CDialog {
public:
    void OnDestroy() override { ++m_nDestroyed; }
    int m_nDestroyed = 0;
};

TEST_F(DialogLayerTest, ModelessDialogLivesUntilDestroyWindowAndKeepsItsOwnerApart) {
    TestMainWnd mainWnd;
    ModelessDlg dlg;
    ASSERT_TRUE(dlg.Create(133));
    EXPECT_FALSE(dlg.IsWindowVisible()); // the template has no WS_VISIBLE
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.GetDlgItem(1006)->GetWindowText(), "Show &Font family name");

    // Disabling the owner leaves the dialog enabled.
    mainWnd.EnableWindow(FALSE);
    EXPECT_TRUE(dlg.IsWindowEnabled());
    mainWnd.EnableWindow(TRUE);

    // Escape ends a modeless dialog by hiding it only.
    PressKey(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Hiding keeps the window and its controls, so the caller still has to end it with
    // DestroyWindow.
    EXPECT_NE(dlg.m_pWidget, nullptr);

    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_pWidget, nullptr);
    EXPECT_EQ(dlg.m_nDestroyed, 1);
    // With the window gone, a lookup gives null and does not return a stale control.
    EXPECT_EQ(dlg.GetDlgItem(1006), nullptr);
    EXPECT_FALSE(dlg.Create(999)); // no such template
}

TEST_F(DialogLayerTest, ADialogObjectMayGoBeforeItsWindow) {
    // ExchangeDlg is used because it has a control member. C++ destroys members before the base
    // class, so m_ctlLeft goes first and CDialog's destructor runs after it.
    auto* pDlg = new ExchangeDlg;
    ASSERT_TRUE(pDlg->Create(133));
    pDlg->ShowWindow(SW_SHOW);
    // A QPointer clears itself when its widget is destroyed. No events are processed between the
    // delete and the check, so the window must go within the destructor and not by a deferred
    // deletion.
    QPointer<QWidget> pWidget = pDlg->m_pWidget;
    delete pDlg;
    EXPECT_TRUE(pWidget.isNull());
}

} // namespace
