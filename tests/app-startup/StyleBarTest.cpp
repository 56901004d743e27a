// The style bar of the real main frame, offscreen: its controls filled from
// the settings, the fields committing as they lose the focus, the list, the
// three boxes, the keys, and "&Stylebar" hiding and showing it.
#include "app/CMainFrame.h"
#include "app/CQoltApp.h"
#include "document/CQoltDoc.h"
#include "framework/AfxWidgets.h"
#include "framework/AfxWinMain.h"
#include "framework/CDocTemplate.h"
#include "framework/CView.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"
#include "view/CQoltView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The settings as each refresh finds them, and how many refreshes came.
struct Refresh {
    int nFontSize;
    std::string strText;
    UINT nDecoration;
    bool operator==(const Refresh&) const = default;
};

// A second view of the document that only writes down its updates.
class RecordingView : public CView {
public:
    void OnDraw(CDC* pDC) override { (void)pDC; }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
        (void)pSender, (void)lHint, (void)pHint;
        auto* pApp = static_cast<CQoltApp*>(AfxGetApp());
        m_refreshes.push_back({pApp->m_nFontSize, pApp->m_strText, pApp->m_nDecoration});
    }
    std::vector<Refresh> m_refreshes;
};

class StyleBarTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override {
        m_app.CloseAllDocuments(TRUE);
        ProcessEvents();
        AfxSetCommandLine(0, nullptr);
        std::error_code ec;
        fs::remove(ProfileFile(), ec);
    }

    // Starts with these [Settings] lines in the profile; the frame is the active window.
    void Start(const std::string& settings) {
        fs::create_directories(ProfileFile().parent_path());
        std::ofstream(ProfileFile()) << "[Settings]\n" << settings;
        static char szName[] = "qolt";
        static char* argv[] = {szName, nullptr};
        AfxSetCommandLine(1, argv);
        ASSERT_TRUE(m_app.InitInstance());
        QWidget* pWindow = Frame()->m_pWidget;
        QApplication::setActiveWindow(pWindow);
        ProcessEvents();
        ASSERT_EQ(QApplication::activeWindow(), pWindow);
        POSITION pos = Template().GetFirstDocPosition();
        auto* pDoc = static_cast<CQoltDoc*>(Template().GetNextDoc(pos));
        m_recorder.m_refreshes.clear();
        pDoc->AddView(&m_recorder);
    }
    CDocTemplate& Template() { return *m_app.m_templateList.front(); }
    CMainFrame* Frame() { return static_cast<CMainFrame*>(m_app.m_pMainWnd); }
    QWidget* Control(int nID) {
        CWnd* pControl = Frame()->m_wndStyleBar.GetDlgItem(nID);
        return pControl != nullptr ? pControl->m_pWidget : nullptr;
    }
    QComboBox* Size() { return qobject_cast<QComboBox*>(Control(IDC_SIZE)); }
    QLineEdit* Text() { return qobject_cast<QLineEdit*>(Control(IDC_TEXT)); }
    QAbstractButton* Box(int nID) { return qobject_cast<QAbstractButton*>(Control(nID)); }
    QWidget* View() { return Frame()->GetActiveView()->m_pWidget; }

    // Puts text in a field as a click and the program's own text setting
    // would: the focus there, the text replaced whole.
    void Type(QWidget* pField, const QString& text) {
        pField->setFocus(Qt::MouseFocusReason);
        if (auto* pCombo = qobject_cast<QComboBox*>(pField))
            pCombo->setEditText(text);
        else
            qobject_cast<QLineEdit*>(pField)->setText(text);
    }
    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* pTarget = QApplication::focusWidget();
        ASSERT_NE(pTarget, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(pTarget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(pTarget, &release);
    }
    // Types text key by key into the focus widget, as a keyboard would.
    void TypeKeys(const QString& keys) {
        for (const QChar c : keys) {
            QWidget* pTarget = QApplication::focusWidget();
            ASSERT_NE(pTarget, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pTarget, &press);
        }
    }
    // A click in the size field that selects what it holds, then keys.
    void TypeSize(const QString& keys) {
        Size()->setFocus(Qt::MouseFocusReason);
        Size()->lineEdit()->selectAll();
        TypeKeys(keys);
    }
    bool FocusIn(const QWidget* pWidget) {
        const QWidget* pFocus = QApplication::focusWidget();
        return pFocus != nullptr && (pFocus == pWidget || pWidget->isAncestorOf(pFocus));
    }

    CQoltApp m_app;
    RecordingView m_recorder;
};

TEST_F(StyleBarTest, ControlsAreFilledFromTheSettings) {
    struct Case {
        int nFontSize;
        UINT nDecoration;
        const char* pszSize;
        std::vector<bool> checks; // B, I, U
    };
    const Case cases[] = {
        {160, 0, "16", {false, false, false}},
        {105, DECO_BOLD | DECO_UNDERLINE, "10", {true, false, true}},
        {-85, DECO_ITALIC | 0x08, "-8", {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFontSize);
        Start("FontSize=" + std::to_string(c.nFontSize) +
              "\nDecoration=" + std::to_string(c.nDecoration) + "\nText=Sample words\n");
        EXPECT_EQ(Size()->currentText(), c.pszSize);
        EXPECT_EQ(Size()->currentIndex(), -1); // no list item selected
        EXPECT_EQ(Text()->text(), "Sample words");
        EXPECT_EQ((std::vector<bool>{Box(IDC_BOLD)->isChecked(), Box(IDC_ITALIC)->isChecked(),
                                     Box(IDC_UNDERLINE)->isChecked()}),
                  c.checks);
        for (int nID : {IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE})
            EXPECT_FALSE(Box(nID)->icon().isNull()) << nID;
        TearDown();
    }
}

TEST_F(StyleBarTest, TheSizeListHoldsTheSixteenSizesInTheirOrder) {
    Start("");
    QStringList items;
    for (int i = 0; i < Size()->count(); ++i)
        items << Size()->itemText(i);
    EXPECT_EQ(items, QStringList({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                  "26", "28", "36", "48", "72"}));
    EXPECT_TRUE(Size()->isEditable());
}

// Enter in the field runs the hidden OK button, which moves the focus to the
// view; the field commits as it loses the focus.
TEST_F(StyleBarTest, TheSizeCommitsAsAtoiReadsItInTenths) {
    struct Case {
        const char* pszTyped;
        int nStored; // before
        int nExpected;
        bool bRefresh;
    };
    const Case cases[] = {
        {"12pt", 160, 120, true},  {" 14", 160, 140, true}, {"-8", 160, -80, true},
        {"120", 120, 1200, true},  {"16", 160, 160, false}, {"", 160, 160, false},
        {"pt12", 160, 160, false}, {"0", 160, 160, false},  {"99999999999", 160, INT_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        Start("FontSize=" + std::to_string(c.nStored) + "\n");
        Type(Size(), c.pszTyped);
        PressKey(Qt::Key_Return);
        EXPECT_TRUE(FocusIn(View()));
        EXPECT_EQ(m_app.m_nFontSize, c.nExpected);
        EXPECT_EQ(m_recorder.m_refreshes.size(), c.bRefresh ? 1u : 0u);
        if (!m_recorder.m_refreshes.empty()) {
            EXPECT_EQ(m_recorder.m_refreshes[0].nFontSize, c.nExpected); // stored first
        }
        // Ignored text stays as typed.
        EXPECT_EQ(Size()->currentText(), c.pszTyped);
        TearDown();
    }
}

// The size field does not scroll sideways: typing stops at the last letter
// that fits, a shorter text can always be typed again, and what the program
// puts there is kept whole.
TEST_F(StyleBarTest, TheSizeFieldTakesOnlyWhatFitsItsVisibleWidth) {
    Start("");
    Frame()->m_wndStyleBar.SetDlgItemText(IDC_SIZE, "-214748364");
    EXPECT_EQ(Size()->currentText(), "-214748364");
    Size()->setFocus(Qt::MouseFocusReason);
    QLineEdit* pField = Size()->lineEdit();
    auto typeKeys = [&](const QString& keys) {
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Size(), &press);
        }
    };
    typeKeys("9");
    EXPECT_EQ(Size()->currentText(), "-214748364"); // too wide already: nothing added
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(Size()->currentText(), "-21474836");

    pField->selectAll();
    const QString digits = "1234567890123456";
    typeKeys(digits);
    const QString taken = Size()->currentText();
    EXPECT_TRUE(digits.startsWith(taken)) << taken.toStdString();
    EXPECT_GE(taken.size(), 2);
    EXPECT_LT(taken.size(), digits.size());
    // Drawn from the field's left edge: the text never had to scroll.
    EXPECT_LT(QFontMetrics(pField->font()).horizontalAdvance(taken), pField->width());
    PressKey(Qt::Key_Backspace);
    typeKeys("9");
    const QString retyped = taken.chopped(1) + "9";
    EXPECT_EQ(Size()->currentText(), retyped);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(m_app.m_nFontSize, retyped.toInt() * 10);
}

// A paste keeps the characters that fit, from the start of what is pasted,
// wherever it goes in the field; what the program sets is kept whole.
TEST_F(StyleBarTest, APasteIntoTheSizeFieldKeepsWhatFitsFromItsStart) {
    struct Case {
        const char* pszField;
        int nCaret;    // where the paste goes
        int nSelected; // letters selected after the caret, replaced by it
        const char* pszPasted;
        const char* pszTaken;
    };
    const Case cases[] = {
        {"", 0, 0, "12345678901234", "1234"}, {"16", 2, 0, "789", "1678"},
        {"16", 1, 0, "789", "1786"},          {"16", 0, 2, "12345678", "1234"},
        {"1234", 4, 0, "5", "1234"},
    };
    Start("");
    QLineEdit* pField = Size()->lineEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszField) + " + " + c.pszPasted);
        Size()->setFocus(Qt::MouseFocusReason);
        Size()->setEditText(QString::fromUtf8(c.pszField));
        pField->setSelection(c.nCaret, c.nSelected);
        if (c.nSelected == 0)
            pField->setCursorPosition(c.nCaret);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pszPasted));
        PressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Size()->currentText().toStdString(), c.pszTaken);
    }
    // Taken whole from the program, and letters can still be taken away.
    Frame()->m_wndStyleBar.SetDlgItemText(IDC_SIZE, "12345678901234");
    EXPECT_EQ(Size()->currentText(), "12345678901234");
    Size()->setFocus(Qt::MouseFocusReason);
    pField->setCursorPosition(14);
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(Size()->currentText(), "1234567890123");
}

// Typed key by key with this machine's dialog font: the sizes a user types
// all fit the field, which stops only at a fifth digit.
TEST_F(StyleBarTest, TheSizeFieldTakesTheSizesAsTheyAreTyped) {
    struct Case {
        const char* pszTyped;
        const char* pszTaken;
        int nStored; // before
        int nExpected;
    };
    const Case cases[] = {
        {" 14", " 14", 160, 140},      {"120", "120", 120, 1200},    {"12pt", "12pt", 160, 120},
        {"1200", "1200", 160, 12000},  {"9999", "9999", 160, 99990}, {"-214", "-214", 160, -2140},
        {"12345", "1234", 160, 12340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        Start("FontSize=" + std::to_string(c.nStored) + "\n");
        TypeSize(c.pszTyped);
        EXPECT_EQ(Size()->currentText(), c.pszTaken);
        PressKey(Qt::Key_Return);
        EXPECT_EQ(m_app.m_nFontSize, c.nExpected);
        TearDown();
    }
}

// The drop-down's edit shows text across the control less the arrow button
// (14 px) and a 1-px frame and 1 px of margin on each side.
TEST_F(StyleBarTest, TheSizeFieldShowsItsTextWholeBesideTheArrow) {
    Start("");
    TypeSize("1200");
    QLineEdit* pField = Size()->lineEdit();
    const QRect field(pField->mapTo(Size(), QPoint(0, 0)), pField->size());
    EXPECT_EQ(field.left(), 1);
    EXPECT_EQ(Size()->width() - field.right() - 1, 14 + 1);
    // The caret after the last digit is still inside the field.
    const QRect caret = pField->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LE(caret.center().x(), pField->width() - 1);
}

// The field keeps the focus and what was typed while its own list is open
// and after the list closes without a choice, however it was opened.
TEST_F(StyleBarTest, OpeningAndClosingTheListCommitsNothing) {
    for (const bool bByKey : {false, true}) {
        SCOPED_TRACE(bByKey ? "Alt+Down" : "arrow");
        Start("FontSize=160\n");
        TypeSize("7");
        if (bByKey)
            PressKey(Qt::Key_Down, Qt::AltModifier);
        else
            Size()->showPopup();
        ProcessEvents();
        ASSERT_TRUE(Size()->view()->isVisible());
        EXPECT_TRUE(m_recorder.m_refreshes.empty());
        EXPECT_EQ(m_app.m_nFontSize, 160);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Size()->view(), &escape);
        ProcessEvents();
        EXPECT_FALSE(Size()->view()->isVisible());
        EXPECT_TRUE(FocusIn(Size()));
        EXPECT_EQ(Size()->currentText(), "7");
        EXPECT_EQ(m_app.m_nFontSize, 160);
        EXPECT_TRUE(m_recorder.m_refreshes.empty());
        PressKey(Qt::Key_Return);
        EXPECT_EQ(m_app.m_nFontSize, 70);
        TearDown();
    }
}

// A size that matches an item is not that item chosen: typing clears the
// list's selection, and closing the list puts nothing back.
TEST_F(StyleBarTest, ClosingTheListKeepsATypedSizeThatNobodyChose) {
    Start("FontSize=160\n");
    TypeSize("12");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(m_app.m_nFontSize, 120);
    // Enter on a text that names an item does not choose it either.
    EXPECT_EQ(Frame()->m_wndStyleBar.GetDlgItem(IDC_SIZE)->SendMessage(CB_GETCURSEL), CB_ERR);
    TypeSize("7");
    EXPECT_EQ(Frame()->m_wndStyleBar.GetDlgItem(IDC_SIZE)->SendMessage(CB_GETCURSEL), CB_ERR);
    Size()->showPopup();
    ProcessEvents();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Size()->view(), &escape);
    ProcessEvents();
    EXPECT_EQ(Size()->currentText(), "7");
    EXPECT_EQ(m_app.m_nFontSize, 120);
    EXPECT_TRUE(FocusIn(Size()));
    EXPECT_EQ(m_recorder.m_refreshes.size(), 1u);
}

TEST_F(StyleBarTest, TheTextCommitsAndRefreshesWheneverItsFieldLosesTheFocus) {
    Start("Text=Old\n");
    Type(Text(), "New sample");
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(FocusIn(View()));
    EXPECT_EQ(m_app.m_strText, "New sample");

    // Unchanged, and empty: a refresh each time.
    Text()->setFocus(Qt::MouseFocusReason);
    Size()->setFocus(Qt::MouseFocusReason); // the other field
    Type(Text(), "");
    View()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(m_app.m_strText, "");
    EXPECT_EQ(m_recorder.m_refreshes,
              (std::vector<Refresh>{{160, "New sample", 0}, {160, "New sample", 0}, {160, "", 0}}));
}

// A long text of many scripts starts at once: the field is given its start
// (the toolkit would look for a face for every script of the whole text),
// and what it does not hold comes back after what the user left there.
TEST_F(StyleBarTest, ALongTextOfManyScriptsIsKeptWholeBehindItsField) {
    const char16_t* const words[] = {u"Word",
                                     u"\u039B\u03CC\u03B3\u03BF\u03C2",
                                     u"\u0421\u043B\u043E\u0432\u043E",
                                     u"\u0643\u0644\u0645\u0629",
                                     u"\u05DE\u05D9\u05DC\u05D4",
                                     u"\u0936\u092C\u094D\u0926",
                                     u"\u09B6\u09AC\u09CD\u09A6",
                                     u"\u0E04\u0E33",
                                     u"\u10E1\u10D8\u10E2\u10E7\u10D5\u10D0",
                                     u"\u0562\u0561\u057C",
                                     u"\uB2E8\uC5B4",
                                     u"\u5358\u8A9E",
                                     u"\u1243\u120D",
                                     u"\u0B9A\u0BCA\u0BB2\u0BCD",
                                     u"\u0F5A\u0F72\u0F42"};
    QString whole;
    while (whole.size() < 10000)
        for (const char16_t* w : words)
            whole += QString::fromUtf16(w) + u' ';
    whole += u"end"; // a profile value does not end in a space
    Start("Text=" + whole.toStdString() + "\n");
    ASSERT_TRUE(m_app.m_strText == whole.toStdString());
    const QString shown = Text()->text();
    EXPECT_TRUE(whole.startsWith(shown));
    EXPECT_LT(shown.size(), whole.size());
    // Latin and six scripts more, at least: more than the field shows.
    QString firstWords;
    for (int i = 0; i < 7; ++i)
        firstWords += QString::fromUtf16(words[i]) + u' ';
    EXPECT_TRUE(shown.startsWith(firstWords.trimmed()));

    Text()->setFocus(Qt::MouseFocusReason);
    Text()->setCursorPosition(0);
    PressKey(Qt::Key_Delete);
    View()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(m_app.m_strText == whole.mid(1).toStdString())
        << m_app.m_strText.size() << " bytes, " << whole.mid(1).toStdString().size() << " wanted";

    // Select all and type: what the user typed is the whole text.
    Text()->setFocus(Qt::MouseFocusReason);
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeKeys("New");
    View()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(m_app.m_strText, "New");
}

// The list opens on the item that the field's text names, if any.
TEST_F(StyleBarTest, ChoosingFromTheListCommitsAtOnceAndClosingWithoutAChoiceCommitsNothing) {
    Start("FontSize=130\n");
    Size()->setFocus(Qt::MouseFocusReason);
    Size()->showPopup();
    ProcessEvents();
    Size()->hidePopup();
    ProcessEvents();
    EXPECT_TRUE(FocusIn(Size()));
    EXPECT_EQ(Size()->currentText(), "13");
    EXPECT_TRUE(m_recorder.m_refreshes.empty());

    // "24" chosen in the open list.
    Size()->showPopup();
    ProcessEvents();
    QAbstractItemView* pList = Size()->view();
    pList->setCurrentIndex(pList->model()->index(10, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pList, &enter);
    ProcessEvents();
    EXPECT_EQ(Size()->currentText(), "24");
    EXPECT_EQ(m_app.m_nFontSize, 240);
    EXPECT_TRUE(FocusIn(View()));
    EXPECT_EQ(m_recorder.m_refreshes, (std::vector<Refresh>{{240, m_app.m_strText, 0}}));
}

TEST_F(StyleBarTest, TheBoxesToggleTheirOwnBitsAndKeepStrikeOut) {
    Start("Decoration=8\n");
    Box(IDC_BOLD)->click();
    EXPECT_EQ(m_app.m_nDecoration, 0x09u);
    Box(IDC_UNDERLINE)->click();
    EXPECT_EQ(m_app.m_nDecoration, 0x0Du);
    Box(IDC_ITALIC)->click();
    Box(IDC_BOLD)->click();
    EXPECT_EQ(m_app.m_nDecoration, 0x0Eu);
    EXPECT_FALSE(Box(IDC_BOLD)->isChecked());
    EXPECT_TRUE(Box(IDC_ITALIC)->isChecked());
    EXPECT_TRUE(Box(IDC_UNDERLINE)->isChecked());
    ASSERT_EQ(m_recorder.m_refreshes.size(), 4u);
    EXPECT_EQ(m_recorder.m_refreshes[0].nDecoration, 0x09u);
}

// Mean luminance, 0 to 1, of the pixels of image in rect; with bFace, of
// those lighter than mid-grey only, the face without the dark glyph on it.
double Luminance(const QImage& image, const QRect& rect, bool bFace = false) {
    double sum = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double value = qGray(image.pixel(x, y)) / 255.0;
            if (!bFace || value > 0.5) {
                sum += value;
                ++n;
            }
        }
    return n > 0 ? sum / n : 0;
}

// A checked box reads as pushed in at a glance: its face clearly darker
// than unchecked, its outer edge shadowed along the top and left and lit
// along the bottom and right.
TEST_F(StyleBarTest, ACheckedBoxLooksPushedIn) {
    Start("Decoration=0\n");
    ProcessEvents();
    QAbstractButton* pBold = Box(IDC_BOLD);
    const QImage up = pBold->grab().toImage();
    pBold->click();
    ASSERT_TRUE(pBold->isChecked());
    const QImage down = pBold->grab().toImage();
    ASSERT_EQ(up.size(), down.size());
    const int line = qRound(pBold->devicePixelRatioF());
    const QRect all = down.rect();
    const QRect face = all.adjusted(2 * line, 2 * line, -2 * line, -2 * line);
    EXPECT_GT(Luminance(up, face, true) - Luminance(down, face, true), 0.15);
    const double top = Luminance(down, QRect(0, 0, all.width() - line, line));
    const double left = Luminance(down, QRect(0, 0, line, all.height() - line));
    const double bottom = Luminance(down, QRect(0, all.height() - line, all.width(), line));
    const double right = Luminance(down, QRect(all.width() - line, 0, line, all.height()));
    EXPECT_GT(std::min(bottom, right) - std::max(top, left), 0.25);
}

TEST_F(StyleBarTest, TabGoesRoundTheBarAndEscapeDoesNothing) {
    Start("Text=Abc\n");
    Text()->setFocus(Qt::MouseFocusReason);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        PressKey(Qt::Key_Tab);
        order.push_back(AfxOwnerOf(QApplication::focusWidget()) != nullptr
                            ? AfxOwnerOf(QApplication::focusWidget())->GetDlgCtrlID()
                            : 0);
    }
    EXPECT_EQ(order, (std::vector<int>{IDC_SIZE, IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE, IDC_TEXT}));

    // Leaving the text field committed it once.
    EXPECT_EQ(m_recorder.m_refreshes.size(), 1u);

    Text()->setText("Typed");
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(FocusIn(Text()));
    EXPECT_EQ(Text()->text(), "Typed");
    EXPECT_EQ(m_app.m_strText, "Abc");
    EXPECT_EQ(m_recorder.m_refreshes.size(), 1u);
}

TEST_F(StyleBarTest, StylebarHidesTheBarAndTheViewTakesItsRoom) {
    Start("");
    ProcessEvents();
    QWidget* pBar = Frame()->m_wndStyleBar.m_pWidget;
    ASSERT_TRUE(pBar->isVisible());
    const QRect view = View()->geometry();
    EXPECT_EQ(view.top(), pBar->geometry().bottom() + 1); // the bar sits above the view

    auto* pWindow = qobject_cast<QMainWindow*>(Frame()->m_pWidget);
    QMenu* pViewMenu = pWindow->menuBar()->actions()[1]->menu();
    QAction* pStylebar = pViewMenu->actions()[0];
    emit pViewMenu->aboutToShow();
    EXPECT_TRUE(pStylebar->isChecked());
    pStylebar->trigger();
    ProcessEvents();
    EXPECT_FALSE(pBar->isVisible());
    EXPECT_EQ(View()->geometry(), view.adjusted(0, -pBar->height(), 0, 0));
    emit pViewMenu->aboutToShow();
    EXPECT_FALSE(pStylebar->isChecked());
    pStylebar->trigger();
    ProcessEvents();
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_EQ(View()->geometry(), view);
}

// A field that has the focus when the window goes still commits, before the
// document goes; with no document left nothing is refreshed.
TEST_F(StyleBarTest, AFieldWithTheFocusCommitsAsTheWindowCloses) {
    Start("Text=Old\n");
    Type(Text(), "Left in the field");
    Frame()->SendMessage(WM_CLOSE);
    ProcessEvents();
    EXPECT_EQ(m_app.m_strText, "Left in the field");
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

} // namespace
