// The scroll view's steps and bars, and the window glue beneath every view:
// mouse, double-click and key messages, and the default handling.
#include "tests/support/TestApplication.h"

#include "framework/CDC.h"
#include "framework/CScrollView.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <string>
#include <vector>

namespace {

// A scroll view that writes down the messages it gets, then lets the base
// class handle them (which ends in the default handling).
class RecordingView : public CScrollView {
public:
    void OnDraw(CDC* pDC) override {
        (void)pDC;
        ++m_nDraws;
        // Sets the sizes from inside a paint, as a view does that lays itself out while drawing.
        // With an empty list the paint is an ordinary one.
        for (const CSize& total : m_totalsInPaint)
            SetScrollSizes(MM_TEXT, total);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        Log("L", point, nFlags);
        CScrollView::OnLButtonDown(nFlags, point);
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point) override {
        Log("D", point, nFlags);
        CScrollView::OnLButtonDblClk(nFlags, point);
    }
    void OnRButtonDown(UINT nFlags, CPoint point) override {
        Log("R", point, nFlags);
        CScrollView::OnRButtonDown(nFlags, point);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        m_keys.push_back(nChar);
        m_repeats.push_back(nRepCnt);
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
    }

    // Null if the widget is no scroll area. The tests use the result unchecked, so call it after
    // Create has succeeded.
    QAbstractScrollArea* Area() const { return qobject_cast<QAbstractScrollArea*>(m_pWidget); }

    std::vector<CSize> m_totalsInPaint; // set one after the other by each paint
    std::vector<std::string> m_log;
    std::vector<UINT> m_keys;
    std::vector<UINT> m_repeats;
    int m_nDraws = 0;

private:
    // Writes entries such as "L 12,34" or "R 5,6 ctrl". Of the flags only the control key is
    // recorded, so the tests say nothing about the others.
    void Log(const char* what, CPoint point, UINT nFlags) {
        m_log.push_back(std::string(what) + " " + std::to_string(point.x) + "," +
                        std::to_string(point.y) + ((nFlags & MK_CONTROL) ? " ctrl" : ""));
    }
};

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(m_view.Create(nullptr, nullptr));
        m_view.m_pWidget->resize(300, 200);
        m_view.m_pWidget->show();
        ProcessEvents();
    }
    // Asked for anew each time, because the client area shrinks when scroll bars appear.
    CRect Client() {
        CRect rc;
        m_view.GetClientRect(&rc);
        return rc;
    }
    void Scroll(UINT message, UINT code) { m_view.SendMessage(message, code, 0); }

    RecordingView m_view;
};

TEST_F(ScrollViewTest, BarsRangeOverWhatDoesNotFitAndStepByPageAndLine) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(150, 80), CSize(15, 8));
    ProcessEvents(); // the bars appear and the client area shrinks
    const CRect rc = Client();
    QAbstractScrollArea* area = m_view.Area();
    // The furthest position is the total less what is visible: a client area 285 wide would give
    // 1000 - 285 = 715. The client size is measured because the width of a bar depends on the
    // style.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 1000 - rc.Width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 2000 - rc.Height());
    EXPECT_EQ(area->verticalScrollBar()->pageStep(), 80);
    EXPECT_EQ(area->verticalScrollBar()->singleStep(), 8);
    EXPECT_EQ(area->horizontalScrollBar()->pageStep(), 150);
    EXPECT_EQ(area->horizontalScrollBar()->singleStep(), 15);

    struct Step {
        UINT message;
        UINT code;
        CPoint expected;
    };
    // The steps build on each other, so their order matters: down a line to 8, down two pages of
    // 80 to 168, back a page to 88 and a line to 80. The horizontal steps then leave y at 80.
    const Step steps[] = {
        {WM_VSCROLL, SB_LINEUP, {0, 0}}, // already at the top
        {WM_VSCROLL, SB_LINEDOWN, {0, 8}},    {WM_VSCROLL, SB_PAGEDOWN, {0, 88}},
        {WM_VSCROLL, SB_PAGEDOWN, {0, 168}},  {WM_VSCROLL, SB_PAGEUP, {0, 88}},
        {WM_VSCROLL, SB_LINEUP, {0, 80}},     {WM_HSCROLL, SB_LINERIGHT, {15, 80}},
        {WM_HSCROLL, SB_LINERIGHT, {30, 80}}, {WM_HSCROLL, SB_LINELEFT, {15, 80}},
    };
    for (const Step& step : steps) {
        Scroll(step.message, step.code);
        EXPECT_EQ(m_view.GetScrollPosition(), step.expected)
            << "message " << step.message << " code " << step.code;
    }
    // Clamped at either end.
    for (int i = 0; i < 30; ++i)
        Scroll(WM_VSCROLL, SB_PAGEDOWN);
    // Thirty pages of 80 are 2400, past the end of the 2000 whatever the client height. One more
    // line down must not move the position any further.
    Scroll(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(15, 2000 - rc.Height()));
    for (int i = 0; i < 30; ++i)
        Scroll(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(15, 0));
}

TEST_F(ScrollViewTest, ZeroPageAndLineSizesFallBackToTenths) {
    struct Case {
        CSize total, page, line, wantPage, wantLine;
    };
    // A page of zero becomes a tenth of the total and a line of zero a tenth of the page, each
    // axis on its own. In the third case the page (0, 80) becomes (100, 80) and the line (7, 0)
    // becomes (7, 8). Division truncates, so a page of 64 gives a line of 6.
    const Case cases[] = {
        {{1000, 2000}, {0, 0}, {0, 0}, {100, 200}, {10, 20}},  // both defaults
        {{1000, 2000}, {150, 80}, {0, 0}, {150, 80}, {15, 8}}, // line from the page
        {{1000, 2000}, {0, 80}, {7, 0}, {100, 80}, {7, 8}},    // one side each
        {{640, 400}, CScrollView::sizeDefault, CScrollView::sizeDefault, {64, 40}, {6, 4}},
        {{5, 9}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, // tenths that truncate to nothing
    };
    for (const Case& c : cases) {
        m_view.SetScrollSizes(MM_TEXT, c.total, c.page, c.line);
        EXPECT_EQ(m_view.GetTotalSize(), c.total);
        EXPECT_EQ(m_view.GetPageStep(), c.wantPage) << c.total.cx << "x" << c.total.cy;
        EXPECT_EQ(m_view.GetLineStep(), c.wantLine) << c.total.cx << "x" << c.total.cy;
    }
    // A zero-sized client area's page of (0, 0) reaches the bars as the fallback.
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(0, 0), CSize(0, 33));
    ProcessEvents();
    EXPECT_EQ(m_view.Area()->verticalScrollBar()->pageStep(), 200);
    EXPECT_EQ(m_view.Area()->verticalScrollBar()->singleStep(), 33);
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    Scroll(WM_VSCROLL, SB_LINEDOWN);
    // One page of 200, the fallback, and one line of 33, as given, add up to 233.
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(0, 233));
}

TEST_F(ScrollViewTest, TotalThatFitsHasNothingToScroll) {
    // 100 by 50 fits into the 300 by 200 window, so the range is empty and both scroll messages
    // end at 0.
    m_view.SetScrollSizes(MM_TEXT, CSize(100, 50), CSize(10, 10), CSize(1, 1));
    ProcessEvents();
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    Scroll(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(m_view.Area()->verticalScrollBar()->isVisible());
}

TEST_F(ScrollViewTest, ShrinkingTheTotalPullsThePositionBack) {
    m_view.SetScrollSizes(MM_TEXT, CSize(100, 5000), CSize(10, 1000), CSize(1, 10));
    ProcessEvents();
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    // Two pages of 1000 fit into 5000 less a client area at most 200 high. The check makes sure
    // that there is a position to pull back before the total shrinks to 50.
    ASSERT_EQ(m_view.GetScrollPosition().y, 2000);
    m_view.SetScrollSizes(MM_TEXT, CSize(100, 50), CSize(10, 10), CSize(1, 1));
    ProcessEvents();
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViewTest, PrepareDCShowsTheScrolledSpaceAtMinusThePosition) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(150, 80), CSize(15, 8));
    ProcessEvents();
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    Scroll(WM_HSCROLL, SB_LINERIGHT);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    m_view.OnPrepareDC(&dc);
    // Scrolled 15 right and 80 down, the origin moves by the same amounts the other way, so the
    // point (15, 80) of the scrolled space lands on the client's top left corner.
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-15, -80));
}

TEST_F(ScrollViewTest, ScrollingRepaintsAndPaintReachesOnDraw) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000));
    ProcessEvents();
    // Set to zero after the first paints have run, so that what is counted below comes from the
    // scroll.
    m_view.m_nDraws = 0;
    Scroll(WM_VSCROLL, SB_LINEDOWN);
    ProcessEvents();
    // At least one, not exactly one: Qt decides how many paints a scroll leads to.
    EXPECT_GE(m_view.m_nDraws, 1);
}

// A layout pass sets the sizes after every block; the bars (and with them the
// window's layout) change once, when the paint is done.
TEST_F(ScrollViewTest, SizesSetDuringAPaintReachTheBarsOnceAtItsEnd) {
    m_view.SetScrollSizes(MM_TEXT, CSize(100, 100));
    ProcessEvents();
    // Fifty totals from 1100 to 6000 high, all set within a single paint.
    for (int i = 1; i <= 50; ++i)
        m_view.m_totalsInPaint.emplace_back(100, 1000 + 100 * i);
    QScrollBar* pBar = m_view.Area()->verticalScrollBar();
    int nChanges = 0;
    QObject::connect(pBar, &QScrollBar::rangeChanged, [&nChanges] { ++nChanges; });
    // repaint paints before it returns, unlike update, so the count is final on the next line.
    m_view.Area()->viewport()->repaint();
    EXPECT_EQ(nChanges, 1);
    EXPECT_EQ(m_view.GetTotalSize(), CSize(100, 6000));
    // Emptied before the loop runs, so that further paints do not go through the fifty sizes
    // again.
    m_view.m_totalsInPaint.clear();
    ProcessEvents();
    EXPECT_EQ(pBar->maximum(), 6000 - Client().Height());
}

QMouseEvent Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt reports the buttons held after the event, so a release no longer includes the button it
    // lets go.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, mods);
}

TEST_F(ScrollViewTest, PressesAndTheSecondPressOfADoubleClickReachTheirHandlers) {
    QWidget* viewport = m_view.Area()->viewport();
    const QPoint at(12, 34);
    // In a double click Qt sends MouseButtonDblClick in place of the second press. It must
    // therefore log "D" and not another "L", and the two releases log nothing.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e = Mouse(type, Qt::LeftButton, at);
        QApplication::sendEvent(viewport, &e);
    }
    QMouseEvent right =
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 6), Qt::ControlModifier);
    QApplication::sendEvent(viewport, &right);
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"L 12,34", "D 12,34", "R 5,6 ctrl"}));
}

TEST_F(ScrollViewTest, PressPointsAreClientPointsWhateverTheScrollPosition) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(150, 80), CSize(15, 8));
    ProcessEvents();
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    QMouseEvent e = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 4));
    QApplication::sendEvent(m_view.Area()->viewport(), &e);
    // The view is scrolled down by 80, yet the press is logged at 3,4 and not at 3,84: adding the
    // scroll position is left to the view.
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"L 3,4"}));
}

TEST_F(ScrollViewTest, KeysArriveAsVirtualKeysOncePerPressAndDoNotScrollByThemselves) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(150, 80), CSize(15, 8));
    ProcessEvents();
    const std::pair<Qt::Key, UINT> keys[] = {
        {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},     {Qt::Key_A, 0x41},
    };
    std::vector<UINT> expected;
    for (auto [key, vk] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Keys are sent to the scroll area itself, while the mouse events above go to its
        // viewport.
        QApplication::sendEvent(m_view.Area(), &press);
        expected.push_back(vk);
    }
    // Auto-repeat: each repeated press is one more message with a count of 1.
    for (int i = 0; i < 3; ++i) {
        // The event carries a repeat count of 5, which must not reach the handler: the counts
        // compared below are all 1.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true, 5);
        QApplication::sendEvent(m_view.Area(), &repeat);
        expected.push_back(VK_NEXT);
    }
    EXPECT_EQ(m_view.m_keys, expected);
    EXPECT_EQ(m_view.m_repeats, std::vector<UINT>(expected.size(), 1));
    // The handlers here only pass the keys on: the default handling scrolls nothing.
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(0, 0));
}

} // namespace
