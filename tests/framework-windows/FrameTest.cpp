// The frame, the document template and the command route: a command reaches
// the active view, then its document, then the frame, then the application;
// closing asks the document, destroys the frame, then the document; the
// menu bar comes from menu 128; a file that cannot be read is refused.
#include "tests/support/FakeSessionManager.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApplication.h"

#include "framework/AfxMessageBox.h"
#include "framework/AfxWinMain.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMenu.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives a document, frame, view and application that write to this one log when they are called
// or destroyed, and compares the log with the exact order expected. The fixture registers a
// template that creates the first three from their runtime classes; a test opens a document,
// usually clears the log, then sends a message, triggers a menu item or closes the window.
// Destructors log too, so the order of deletion is checked along with the order of calls. The
// remaining tests read menus, strings, dispatch tables and command lines without opening a
// document.
std::vector<std::string> g_log;

// The numbers from ID_ALL to ID_APP must stay in a row with ID_NONE outside them, because RouteApp
// tests for a range. The expected logs also spell them out as text, such as "view 1001".
constexpr UINT ID_ALL = 1001;   // every target has a handler
constexpr UINT ID_DOC = 1002;   // document, frame and application
constexpr UINT ID_FRAME = 1003; // frame and application
constexpr UINT ID_APP = 1004;   // the application only
constexpr UINT ID_NONE = 1005;

// Takes ID_ALL and ID_DOC itself and passes other commands to CDocument. Its two switches are
// static, so a test can set them for a document that the template creates, and they last until
// TearDown resets them.
class RouteDoc : public CDocument {
    DECLARE_DYNCREATE(RouteDoc)
public:
    ~RouteDoc() override { g_log.push_back("doc deleted"); }
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override {
        // The comma expression logs first and then yields TRUE, which marks the command as handled
        // and ends its route.
        if (nID == ID_ALL || nID == ID_DOC)
            return g_log.push_back("doc " + std::to_string(nID)), TRUE;
        return CDocument::OnCmdMsg(nID, nCode);
    }
    BOOL SaveModified() override {
        g_log.push_back("doc SaveModified");
        // The answer is logged after the message box returns, so whatever the box's handler logs
        // stands before it. The answer itself does not decide the result; s_bMayClose does.
        if (s_bAsk)
            g_log.push_back("doc answer " + std::to_string(AfxMessageBox("Install?", MB_YESNO)));
        return s_bMayClose ? CDocument::SaveModified() : FALSE;
    }
    static inline bool s_bAsk = false;     // SaveModified asks a question
    static inline bool s_bMayClose = true; // and its result
};
// Defines the runtime class that DECLARE_DYNCREATE declared. RUNTIME_CLASS hands it to the
// template, which can then create the object without knowing its type.
IMPLEMENT_DYNCREATE(RouteDoc, CDocument)

class RouteView : public CView {
    DECLARE_DYNCREATE(RouteView)
public:
    ~RouteView() override { g_log.push_back("view deleted"); }
    void OnDraw(CDC* pDC) override { (void)pDC; }
    void OnInitialUpdate() override {
        g_log.push_back("view OnInitialUpdate");
        CView::OnInitialUpdate();
    }
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override {
        if (nID == ID_ALL)
            return g_log.push_back("view " + std::to_string(nID)), TRUE;
        return CView::OnCmdMsg(nID, nCode);
    }
    // A context menu as the program's view shows one, then the default handling.
    void OnRButtonDown(UINT nFlags, CPoint point) override {
        CMenu menu;
        menu.LoadMenu(134);
        // The point arrives in client coordinates, while TrackPopupMenu expects screen
        // coordinates.
        ClientToScreen(&point);
        // Returns only when the menu has closed. Until then a nested event loop runs, in which the
        // frame may be closed, so this view and the menu on its stack must outlive the call for
        // the lines below.
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
        g_log.push_back("menu closed");
        menu.DestroyMenu();
        CView::OnRButtonDown(nFlags, point);
    }
};
IMPLEMENT_DYNCREATE(RouteView, CView)

class RouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RouteFrame)
public:
    ~RouteFrame() override { g_log.push_back("frame deleted"); }
    BOOL OnFrameCmdMsg(UINT nID, int nCode = CN_COMMAND) override {
        // ID_ALL and ID_DOC are accepted here as well, so a view or document that was passed over
        // shows up as a wrong name in the log, for example "frame 1002" instead of "doc 1002".
        if (nID == ID_ALL || nID == ID_DOC || nID == ID_FRAME)
            return g_log.push_back("frame " + std::to_string(nID)), TRUE;
        return CFrameWnd::OnFrameCmdMsg(nID, nCode);
    }
    BOOL DestroyWindow() override {
        g_log.push_back("frame DestroyWindow");
        return CFrameWnd::DestroyWindow();
    }
};
IMPLEMENT_DYNCREATE(RouteFrame, CFrameWnd)

class RouteApp : public CWinApp {
public:
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override {
        // Accepts the whole range for the same reason: if the frame were skipped, 1003 would be
        // logged as "app 1003" rather than go unhandled.
        if (nID >= ID_ALL && nID <= ID_APP)
            return g_log.push_back("app " + std::to_string(nID)), TRUE;
        return CWinApp::OnCmdMsg(nID, nCode);
    }
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        g_log.clear();
        // 128 is the resource number behind both the frame's menu bar and the template's title
        // strings.
        m_app.AddDocTemplate(new CSingleDocTemplate(
            128, RUNTIME_CLASS(RouteDoc), RUNTIME_CLASS(RouteFrame), RUNTIME_CLASS(RouteView)));
    }
    // The switches and the message box handler outlive the fixture, so they are put back here;
    // otherwise the next test would start with this one's. The documents are closed while m_app
    // still exists, and the loop then runs whatever the closing left pending.
    void TearDown() override {
        RouteDoc::s_bAsk = false;
        RouteDoc::s_bMayClose = true;
        AfxSetMessageBoxHandler(nullptr);
        m_app.CloseAllDocuments(TRUE);
        ProcessEvents();
    }
    CDocTemplate& Template() { return *m_app.m_templateList.front(); }
    // Null when no main window is open, which the tests use as the sign that the frame has gone.
    // Fetch it again after a close instead of keeping the pointer.
    CFrameWnd* Frame() { return static_cast<CFrameWnd*>(m_app.m_pMainWnd); }
    CDocument* Doc() {
        // GetNextDoc advances the position it is given, so it needs a variable. A position of 0
        // means that the template has no document, so call this only while one is open.
        POSITION pos = Template().GetFirstDocPosition();
        return Template().GetNextDoc(pos);
    }

    RouteApp m_app;
    MessageRecorder m_recorder;
};

TEST_F(FrameTest, NewDocumentMakesDocumentFrameAndViewAndShowsTheFrame) {
    // A null name makes a new, untitled document instead of reading a file.
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    ASSERT_NE(Frame(), nullptr);
    CView* pView = Frame()->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetDocument(), Doc());
    EXPECT_EQ(pView->GetParentFrame(), Frame());
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(g_log, (std::vector<std::string>{"view OnInitialUpdate"}));
    // The base frame adds the document's name in front of the template's title.
    EXPECT_EQ(Frame()->GetWindowText(), "Untitled - Qolt");
}

TEST_F(FrameTest, CommandsGoViewThenDocumentThenFrameThenApplication) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    CView* pView = Frame()->GetActiveView();
    // A command sent to the frame or directly to the view has to take the same route and leave the
    // same log.
    for (CWnd* pTarget : {static_cast<CWnd*>(Frame()), static_cast<CWnd*>(pView)}) {
        g_log.clear();
        // Each number drops one more target from the front of the route, so the four together show
        // the order: 1001 stops at the view, 1002 at the document, 1003 at the frame and 1004 at
        // the application.
        for (UINT nID : {ID_ALL, ID_DOC, ID_FRAME, ID_APP})
            EXPECT_TRUE(pTarget->SendMessage(WM_COMMAND, nID, 0));
        EXPECT_FALSE(pTarget->SendMessage(WM_COMMAND, ID_NONE, 0));
        EXPECT_EQ(g_log,
                  (std::vector<std::string>{"view 1001", "doc 1002", "frame 1003", "app 1004"}));
    }
    // The notification code in the high word does not change the command.
    g_log.clear();
    // The low word is 1002 and the high word 1, so the parameter is 65536 + 1002 = 66538.
    // Comparing it whole with the command number would find no handler.
    EXPECT_TRUE(pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOC, 1), 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc 1002"}));
}

TEST_F(FrameTest, ClosingAsksTheDocumentThenDestroysFrameViewAndDocument) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    g_log.clear();
    Frame()->SendMessage(WM_CLOSE);
    // Checked before the event loop runs again: the main window pointer and the document list are
    // already empty when SendMessage returns.
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Template().GetFirstDocPosition(), 0u);
    // The frame's object outlives its own close handler, so it goes last.
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc SaveModified", "frame DestroyWindow",
                                               "view deleted", "doc deleted", "frame deleted"}));
    ProcessEvents(); // the widgets go from the loop; nothing is left to touch them
}

// The window closed (by the window manager) while its view tracks a context
// menu: the menu closes, the view's handler finishes on a live object, and
// only then does the view go.
TEST_F(FrameTest, ClosingWhileTheViewTracksAContextMenu) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    QWidget* pViewport = Frame()->GetActiveView()->m_pWidget->findChild<QWidget*>();
    ASSERT_NE(pViewport, nullptr);
    g_log.clear();
    // A timer of 0 fires once an event loop runs. Sending the press below starts none by itself,
    // so the close happens inside the menu's own loop, while TrackPopupMenu is still waiting.
    QTimer::singleShot(0, [this] {
        g_log.push_back(QApplication::activePopupWidget() != nullptr ? "menu open" : "no menu");
        Frame()->m_pWidget->close(); // as the close button does
    });
    // Should the menu stay open, the test ends it rather than hang.
    QObject scope;
    // With scope as its context object the timer is cancelled when the test ends, so it cannot
    // fire during a later test.
    QTimer::singleShot(3000, &scope, [] {
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            g_log.push_back("menu left open");
            pPopup->close();
        }
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &press);
    // In a plain close the view goes before the document and the frame. Here it goes last, after
    // "menu closed", because its handler is still on the stack while the other two are deleted.
    EXPECT_EQ(g_log, (std::vector<std::string>{"menu open", "doc SaveModified",
                                               "frame DestroyWindow", "doc deleted",
                                               "frame deleted", "menu closed", "view deleted"}));
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ProcessEvents();
}

// While the window refuses input (a load runs under the progress dialog) the
// window manager's close request is refused: nothing is asked or destroyed.
// Taking input again, the window closes on the next request.
TEST_F(FrameTest, AWindowThatRefusesInputRefusesTheCloseRequest) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    QWindow* pWindow = Frame()->m_pWidget->windowHandle();
    ASSERT_NE(pWindow, nullptr);
    g_log.clear();
    Frame()->EnableWindow(FALSE);
    pWindow->close(); // the request as the window system delivers it
    ProcessEvents();
    EXPECT_EQ(g_log, std::vector<std::string>{});
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());

    Frame()->EnableWindow(TRUE);
    pWindow->close();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_log.front(), "doc SaveModified");
    ProcessEvents();
}

// The session asking whether it may end: the document is asked, the window stays.
TEST_F(FrameTest, EndOfSessionAsksTheDocumentAndKeepsTheWindow) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    g_log.clear();
    EXPECT_TRUE(Frame()->OnQueryEndSession());
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc SaveModified"}));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_NE(Template().GetFirstDocPosition(), 0u);
}

// A commit-data request: the document's question is shown only after the
// session manager allowed it, which is asked only when a question comes;
// refused, the question is not shown and is answered No.
TEST_F(FrameTest, CommitDataShowsAQuestionOnlyWhenTheSessionManagerAllows) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    // Stands in for the box on screen and always answers Yes, so a No in the log can only come
    // from a question that was not shown.
    AfxSetMessageBoxHandler([](const char* pszText, UINT) {
        g_log.push_back(std::string("shown ") + pszText);
        return IDYES;
    });
    const std::string yes = "doc answer " + std::to_string(IDYES);
    const std::string no = "doc answer " + std::to_string(IDNO);
    struct Case {
        const char* label;
        bool bAsk;
        bool bAllow;
        bool bMayClose;
        std::vector<std::string> log;
    } cases[] = {
        {"no question: nothing asked of the session manager",
         false,
         true,
         true,
         {"doc SaveModified"}},
        {"allowed: shown, then released",
         true,
         true,
         true,
         {"doc SaveModified", "session allows", "shown Install?", yes, "session released"}},
        {"refused: not shown, answered No",
         true,
         false,
         true,
         {"doc SaveModified", "session refuses", no}},
        {"a document that refuses to close cancels the end",
         false,
         true,
         false,
         {"doc SaveModified", "session cancelled"}},
    };
    // All four cases run against the same open document, so no request may close it; the checks
    // after the loop confirm that the window is still there.
    for (const Case& c : cases) {
        RouteDoc::s_bAsk = c.bAsk;
        RouteDoc::s_bMayClose = c.bMayClose;
        FakeSessionManager manager(c.bAllow, g_log);
        // Cleared once the manager has been built, so the comparison covers the request alone.
        g_log.clear();
        Frame()->OnCommitDataRequest(manager);
        EXPECT_EQ(g_log, c.log) << c.label;
    }
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    // After the request, questions are shown again.
    EXPECT_EQ(AfxMessageBox("Install?", MB_YESNO), IDYES);
}

TEST_F(FrameTest, MenuBarIsMenu128AndExitClosesTheMainWindow) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    auto* pWindow = qobject_cast<QMainWindow*>(Frame()->m_pWidget);
    ASSERT_NE(pWindow, nullptr);
    // The whole bar as a flat list: titles as they are, items indented by two spaces and
    // separators as "-". One comparison then covers texts, order and nesting.
    std::vector<std::string> bar;
    QAction* pExit = nullptr;
    QAction* pStylebar = nullptr;
    for (QAction* pTop : pWindow->menuBar()->actions()) {
        bar.push_back(pTop->text().toStdString());
        for (QAction* pItem : pTop->menu()->actions()) {
            bar.push_back("  " +
                          (pItem->isSeparator() ? std::string("-") : pItem->text().toStdString()));
            if (pItem->text() == "E&xit")
                pExit = pItem;
            if (pItem->text() == "&Stylebar")
                pStylebar = pItem;
        }
    }
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "  E&xit", "&View", "  &Stylebar", "  -",
                                             "  &Preference", "&Help", "  &About Qolt..."}));
    ASSERT_NE(pStylebar, nullptr);
    ASSERT_NE(pExit, nullptr);

    // The View menu's bar item: disabled with no bar, checked while the bar shows.
    QMenu* pViewMenu = pWindow->menuBar()->actions()[1]->menu();
    // The item's state is brought up to date by this signal, so emitting it by hand tests the
    // update without opening the menu. No control bar has been added yet, hence the disabled item.
    emit pViewMenu->aboutToShow();
    EXPECT_FALSE(pStylebar->isEnabled());
    g_log.clear();
    // The close runs inside the trigger and takes the window with it, so the menu and action
    // pointers must not be used afterwards.
    pExit->trigger();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_log.front(), "doc SaveModified");
}

// A window standing in for a control bar.
class BarView : public CView {
public:
    void OnDraw(CDC* pDC) override { (void)pDC; }
    // In MFC a view's own version deletes the object. The bar here is a local variable, so that
    // would destroy it twice.
    void PostNcDestroy() override {} // owned by the test
};

TEST_F(FrameTest, StylebarCommandTogglesTheBarWithItsIdAndShowsACheck) {
    ASSERT_NE(m_app.OpenDocumentFile(nullptr), nullptr);
    BarView bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr));
    bar.ShowWindow(SW_SHOW);
    // AFX_IDW_TOOLBAR and ID_VIEW_TOOLBAR are the same number in MFC, which lets the command find
    // the bar it toggles.
    Frame()->AddControlBar(AFX_IDW_TOOLBAR, &bar);
    auto* pWindow = qobject_cast<QMainWindow*>(Frame()->m_pWidget);
    QMenu* pViewMenu = pWindow->menuBar()->actions()[1]->menu();
    QAction* pStylebar = pViewMenu->actions()[0];
    emit pViewMenu->aboutToShow();
    EXPECT_TRUE(pStylebar->isEnabled());
    EXPECT_TRUE(pStylebar->isChecked());
    pStylebar->trigger();
    EXPECT_FALSE(bar.IsWindowVisible());
    // The trigger hides the bar, but the check mark follows at the next aboutToShow, so the signal
    // is needed again before the item is read.
    emit pViewMenu->aboutToShow();
    EXPECT_FALSE(pStylebar->isChecked());
    EXPECT_TRUE(Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0));
    EXPECT_TRUE(bar.IsWindowVisible());
    // A control's notification with the same number is not the command.
    EXPECT_FALSE(Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TOOLBAR, EN_KILLFOCUS), 0));
    EXPECT_TRUE(bar.IsWindowVisible());
}

// Message-map entries answer their own notification code; a plain entry is a
// command (code 0, also a button's click).
TEST(CommandRouting, EntriesMatchTheNumberAndTheNotificationCode) {
    struct Target {
        std::vector<std::string> log;
        void OnCommand() { log.emplace_back("command"); }
        void OnKillFocus() { log.emplace_back("killfocus"); }
        void OnCloseUp() { log.emplace_back("closeup"); }
    } target;
    // Number 7 has two entries that differ in the code alone, so the code has to pick the handler.
    // The first entry names no code and so answers 0.
    static const CommandEntry<Target> messageMap[] = {
        {7, &Target::OnCommand},
        {7, &Target::OnKillFocus, CBN_KILLFOCUS},
        {8, &Target::OnCloseUp, CBN_CLOSEUP},
    };
    EXPECT_TRUE(DispatchCommand(&target, messageMap, 7));
    // BN_CLICKED is 0, the same value as a plain command, so this reaches OnCommand a second time.
    EXPECT_TRUE(DispatchCommand(&target, messageMap, 7, BN_CLICKED));
    EXPECT_TRUE(DispatchCommand(&target, messageMap, 7, CBN_KILLFOCUS));
    EXPECT_TRUE(DispatchCommand(&target, messageMap, 8, CBN_CLOSEUP));
    // Number 8 is in the table, but only with CBN_CLOSEUP. Without a code it finds nothing, and
    // neither does number 7 with a code that belongs to 8.
    EXPECT_FALSE(DispatchCommand(&target, messageMap, 8));
    EXPECT_FALSE(DispatchCommand(&target, messageMap, 7, CBN_CLOSEUP));
    EXPECT_EQ(target.log, (std::vector<std::string>{"command", "command", "killfocus", "closeup"}));
}

TEST(MenuResource, ItemMenu134HasOnePopupWithInstallSeparatorProperty) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(134));
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), "ViewR");
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    ASSERT_EQ(pPopup->GetMenuItemCount(), 3u);
    EXPECT_EQ(pPopup->GetMenuItemID(0), 32780u);
    // A separator has the number 0, so it is recognised by its state flag and not by its number.
    EXPECT_EQ(pPopup->GetMenuItemID(1), 0u);
    EXPECT_EQ(pPopup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(pPopup->GetMenuItemID(2), 32782u);
    EXPECT_EQ(pPopup->GetMenuString(32780, MF_BYCOMMAND), "&Install");
    EXPECT_EQ(pPopup->GetMenuString(2, MF_BYPOSITION), "&Property");

    // Loaded unchecked; the check is set by position and read back.
    EXPECT_EQ(pPopup->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
    // CheckMenuItem returns the state before the call, so setting the check for the first time
    // reports MF_UNCHECKED. The next line finds the same item by number and sees the new state.
    EXPECT_EQ(pPopup->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(pPopup->GetMenuState(32780, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(pPopup->GetMenuState(32782, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Position 7 is past the three items. The result must differ from MF_UNCHECKED, which would
    // mean an item that was found without a check.
    EXPECT_EQ(pPopup->CheckMenuItem(7, MF_BYPOSITION | MF_CHECKED), kMenuNotFound);

    // A fresh load knows nothing of the last one's check.
    CMenu again;
    ASSERT_TRUE(again.LoadMenu(134));
    EXPECT_EQ(again.GetSubMenu(0)->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_FALSE(again.LoadMenu(999));
}

TEST(MenuResource, MainMenu128TextsAndIds) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    const char* popups[] = {"&File", "&View", "&Help"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION), popups[i]);
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), 57665u);
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(0), 59392u);
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(1), 0u);
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(2), 32771u);
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemID(0), 57664u);
    // Looked up by command on the top menu, which holds nothing but popups, so the search has to
    // go down into them.
    EXPECT_EQ(menu.GetMenuString(57665, MF_BYCOMMAND), "E&xit");
    EXPECT_EQ(menu.GetMenuString(59392, MF_BYCOMMAND), "&Stylebar");
    EXPECT_EQ(menu.GetMenuString(32771, MF_BYCOMMAND), "&Preference");
    EXPECT_EQ(menu.GetMenuString(57664, MF_BYCOMMAND), "&About Qolt...");
}

TEST(DocString, TemplateString128HasSevenFields) {
    // The runtime classes can be null because no document is opened; only the strings of resource
    // 128 are read.
    CSingleDocTemplate tmpl(128, nullptr, nullptr, nullptr);
    const char* fields[] = {"Qolt", "", "Qolt", "", "", "Qolt.Document", "Qolt Document"};
    for (int i = 0; i < 7; ++i) {
        CString s;
        // An empty field still counts as present: the call returns TRUE and gives an empty string.
        EXPECT_TRUE(tmpl.GetDocString(s, static_cast<CDocTemplate::DocStringIndex>(i)));
        EXPECT_EQ(s, fields[i]) << "field " << i;
    }
}

TEST_F(FrameTest, AFileThatCannotBeReadIsRefusedWithTheFrameworkMessage) {
    const std::filesystem::path dir = TestRoot() / "unreadable";
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo.ttf").string();
    // Opening a FIFO for reading normally blocks until a writer comes, so the refusal has to come
    // without such an open or the test would hang. mkfifo fails if the name exists, so the
    // directory must hold no leftover from an earlier run.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {(dir / "missing.ttf").string(), dir.string(), fifo}) {
        m_recorder.m_messages.clear();
        EXPECT_EQ(m_app.OpenDocumentFile(path.c_str()), nullptr) << path;
        // The comparison is with a list of one, so a second message for the same path would fail
        // as well.
        EXPECT_EQ(m_recorder.m_messages, std::vector<std::string>{"Cannot open the file: " + path});
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
        EXPECT_EQ(Template().GetFirstDocPosition(), 0u);
    }
    // A readable file of any content opens (the document keeps nothing of it).
    const std::string readable = (dir / "plain.ttf").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // document opens it.
    std::ofstream(readable) << "not a font";
    m_recorder.m_messages.clear();
    EXPECT_NE(m_app.OpenDocumentFile(readable.c_str()), nullptr);
    EXPECT_TRUE(m_recorder.m_messages.empty());
    EXPECT_EQ(Frame()->GetWindowText(), "plain.ttf - Qolt");
}

struct ParseCase {
    std::vector<std::string> args;
    int command;
    std::string file;
};

TEST(CommandLine, FirstArgumentThatIsNotASwitchIsTheFile) {
    // A switch takes no value, so in "-platform offscreen" the second word is the file. A lone "-"
    // counts as a switch, an empty argument is skipped, and whatever follows the first file is
    // ignored.
    const ParseCase cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"-x"}, CCommandLineInfo::FileNew, ""},
        {{"-platform", "offscreen"}, CCommandLineInfo::FileOpen, "offscreen"},
        {{"/abs/a.ttf", "b.ttf"}, CCommandLineInfo::FileOpen, "/abs/a.ttf"},
        {{"-style", "-", "c.ttf", "d.ttf"}, CCommandLineInfo::FileOpen, "c.ttf"},
        {{"", "e.ttf"}, CCommandLineInfo::FileOpen, "e.ttf"},
    };
    for (const ParseCase& c : cases) {
        // The program's own name comes first, as in main, and must not be taken for the file.
        std::vector<std::string> storage = {"qolt"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        argv.reserve(storage.size() + 1);
        // The pointers are taken once storage is complete; adding a string later could move the
        // others and leave them dangling.
        for (std::string& s : storage)
            argv.push_back(s.data());
        // The list ends with a null pointer as in main, and the count passed below leaves it out.
        argv.push_back(nullptr);
        AfxSetCommandLine(static_cast<int>(storage.size()), argv.data());
        CWinApp app;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.file;
        EXPECT_EQ(info.m_strFileName, c.file);
        // Withdrawn before argv and storage go at the end of this pass, so no later call works on
        // pointers to them.
        AfxSetCommandLine(0, nullptr);
    }
}

} // namespace
