// Presses and keys on the view: hit tests on the stored rectangles, the
// left-button toggle, the context menu with its check mark, scrolling keys.
#include "ViewFixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

// Blocks of one family line and the sample, 42 high: "Fi (fi.ttf)" is
// 11 × 8 = 88 wide.
constexpr int kBlock = kInfoHeight + kSampleHeight + 10;
constexpr int kWidth = 11 * kInfoAdvance;

class InputTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        App().m_nPreferences = PREF_FAMILY_NAME | PREF_EXAMPLE;
    }
    // A laid-out set of n blocks in a client of cx × cy.
    void LayOut(int n, int cx = 400, int cy = 300) {
        ResizeClient(400, 300);
        Load(Fonts(n));
        Paint();
        ResizeClient(cx, cy);
    }
    std::vector<int> Marks() const {
        std::vector<int> v;
        v.reserve(m_pView->m_nItems);
        for (int i = 0; i < m_pView->m_nItems; ++i)
            v.push_back(m_pDoc->IsMarked(i));
        return v;
    }

    // Picks an item as the keyboard does, so the menu returns it.
    static void Choose(QMenu* pMenu, QAction* pAction) {
        pMenu->setActiveAction(pAction);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pMenu, &press);
    }

    // A right press; `answer` sees the popup (null when none opened) and closes it.
    void RightPress(CPoint point, const std::function<void(QMenu*)>& answer) {
        bool bAnswered = false;
        QTimer::singleShot(0, [&] {
            bAnswered = true;
            answer(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        });
        m_pView->OnRButtonDown(MK_RBUTTON, point);
        if (!bAnswered)
            QApplication::processEvents();
        ASSERT_TRUE(bAnswered);
    }
};

TEST_F(InputTest, HitTestUsesStoredRectanglesWithTheirGap) {
    LayOut(3);
    const struct {
        CPoint point;
        int expected;
    } cases[] = {
        {{0, 0}, 0},
        {{kWidth - 1, 5}, 0},
        {{kWidth, 5}, -1},    // right edge outside
        {{5, kBlock - 1}, 0}, // in the gap below block 0's sample
        {{5, kBlock}, 1},     // bottom edge outside, the next block's top inside
        {{5, 2 * kBlock + 20}, 2},
        {{5, 3 * kBlock}, -1}, // below the last block
        {{-1, 5}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pView->HitTest(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(InputTest, HitTestAddsTheScrollPosition) {
    LayOut(5, 400, 100);
    ScrollTo(0, 2 * kBlock);
    ASSERT_EQ(m_pView->GetScrollPosition(), CPoint(0, 2 * kBlock));
    EXPECT_EQ(m_pView->HitTest(CPoint(5, 0)), 2);
    EXPECT_EQ(m_pView->HitTest(CPoint(5, kBlock)), 3);
}

TEST_F(InputTest, NothingIsHitWithoutALayout) {
    // No items at all.
    EXPECT_EQ(m_pView->HitTest(CPoint(5, 5)), -1);
    // After an update and before the next paint every rectangle is empty.
    LayOut(3);
    m_pDoc->UpdateAllViews(nullptr);
    for (int y = 0; y < 3 * kBlock; y += 7)
        EXPECT_EQ(m_pView->HitTest(CPoint(5, y)), -1) << y;
    App().m_nMiscellaneous = MISC_LEFT_BUTTON;
    m_pView->OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0}));
}

TEST_F(InputTest, LeftButtonTogglesOnlyWhenSwitchedOn) {
    LayOut(3);
    m_pDoc->SetCurrent(2);
    const CPoint onBlock1(5, kBlock + 5);

    App().m_nMiscellaneous = MISC_COPY_TO_FONT_FOLDER; // the switch off
    m_pView->OnLButtonDown(MK_LBUTTON, onBlock1);
    m_pView->OnLButtonDblClk(MK_LBUTTON, onBlock1);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_pDoc->m_nCurrent, 2);

    // Read at every press: switched on, the next press toggles.
    App().m_nMiscellaneous = MISC_LEFT_BUTTON;
    m_pView->OnLButtonDown(MK_LBUTTON, onBlock1);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(m_pDoc->m_nCurrent, 1);
    EXPECT_TRUE(m_pDoc->IsModified());

    // A double click is a press and a double-click message: two toggles.
    const CPoint onBlock0(5, 5);
    m_pView->OnLButtonDown(MK_LBUTTON, onBlock0);
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 0}));
    m_pView->OnLButtonDblClk(MK_LBUTTON, onBlock0);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0}));

    // Outside every block nothing changes.
    m_pView->OnLButtonDown(MK_LBUTTON, CPoint(kWidth + 5, 5));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(m_pDoc->m_nCurrent, 0);
}

// A press right after a change of the sample text, before the widths off
// screen are in, hits the rectangle the finished layout gives: below a wide
// information line further up, and on a block the scroll has just brought
// on screen, which the press measures first.
TEST_F(InputTest, APressBeforeTheWidthsAreInHitsTheFinishedRectangle) {
    std::vector<FontSpec> fonts = Fonts(40);
    fonts[2].family = std::string(28, 'W'); // its family line 37 x 8 = 296 wide
    fonts[30].advance = 3000;               // its sample 60 a character
    App().m_strText = "ABCDEFGHIJ";
    ResizeClient(400, 300);
    Load(fonts);
    Paint();
    FinishWidths();
    App().m_nMiscellaneous = MISC_LEFT_BUTTON;

    ScrollTo(0, 10 * kBlock);
    App().m_strText = "ABCDEFGHIJK";
    m_pDoc->UpdateAllViews(nullptr);
    Paint();
    ASSERT_GT(m_pView->WidthsPending(), 0);
    m_pView->OnLButtonDown(MK_LBUTTON, CPoint(290, 5)); // block 10, right of its own lines
    EXPECT_EQ(m_pDoc->m_nCurrent, 10);

    ScrollTo(0, 28 * kBlock); // block 30 comes on screen, not yet painted
    m_pView->OnLButtonDown(MK_LBUTTON, CPoint(350, 2 * kBlock + 5));
    EXPECT_EQ(m_pDoc->m_nCurrent, 30);
    EXPECT_EQ(m_pDoc->m_pRects[30].right, 11 * 60);
}

TEST_F(InputTest, RightPressMenuShowsTheMarkAndActsOnThePressedItem) {
    LayOut(3);
    const CPoint onBlock2(5, 2 * kBlock + 5);

    // Unmarked: no check; the item is current while the menu shows; "&Install" marks it.
    RightPress(onBlock2, [&](QMenu* pMenu) {
        ASSERT_NE(pMenu, nullptr);
        const QList<QAction*> actions = pMenu->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions[0]->text(), "&Install");
        EXPECT_FALSE(actions[0]->isChecked());
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_EQ(actions[2]->text(), "&Property");
        EXPECT_EQ(m_pDoc->m_nCurrent, 2);
        Choose(pMenu, actions[0]);
    });
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 1}));

    // Marked: checked, "&Property" never; dismissed, the mark stays and the item stays current.
    m_pDoc->SetCurrent(0);
    RightPress(onBlock2, [&](QMenu* pMenu) {
        ASSERT_NE(pMenu, nullptr);
        EXPECT_TRUE(pMenu->actions()[0]->isChecked());
        EXPECT_FALSE(pMenu->actions()[2]->isChecked());
        pMenu->close();
    });
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(m_pDoc->m_nCurrent, 2);

    // The menu is loaded afresh: another block shows its own, clear, state.
    RightPress(CPoint(5, 5), [&](QMenu* pMenu) {
        ASSERT_NE(pMenu, nullptr);
        EXPECT_FALSE(pMenu->actions()[0]->isChecked());
        pMenu->close();
    });
    EXPECT_EQ(m_pDoc->m_nCurrent, 0);

    // Outside every block no menu opens.
    RightPress(CPoint(kWidth + 5, 5), [&](QMenu* pMenu) { EXPECT_EQ(pMenu, nullptr); });
    EXPECT_EQ(m_pDoc->m_nCurrent, 0);
}

TEST_F(InputTest, KeysScrollByPageAndLine) {
    // Eight blocks of 42 in a client 60 wide: both bars have room to move.
    LayOut(8, 60, 100);
    // Steps from a paint at this size.
    m_pDoc->UpdateAllViews(nullptr);
    const CRect client = Client();
    Paint();
    const CSize page = m_pView->GetPageStep();
    const CSize line = m_pView->GetLineStep();
    ASSERT_EQ(page.cy, client.Height() * 8 / 10);
    ASSERT_EQ(line, CSize(client.Width() / 10, 7 * kBlock / 7));

    const struct {
        UINT nChar;
        CPoint expected;
    } steps[] = {
        {VK_NEXT, {0, page.cy}},
        {VK_DOWN, {0, page.cy + line.cy}},
        {VK_HOME, {0, page.cy + line.cy}},
        {VK_END, {0, page.cy + line.cy}},
        {VK_UP, {0, page.cy}},
        {VK_RIGHT, {line.cx, page.cy}},
        {VK_RIGHT, {2 * line.cx, page.cy}},
        {VK_LEFT, {line.cx, page.cy}},
        {VK_PRIOR, {line.cx, 0}},
        {'A', {line.cx, 0}},
    };
    for (const auto& s : steps) {
        // A repeat count of 5 still scrolls once.
        m_pView->OnKeyDown(s.nChar, 5, 0);
        EXPECT_EQ(m_pView->GetScrollPosition(), s.expected) << s.nChar;
    }
}

} // namespace
