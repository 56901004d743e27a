// A document's list of views, the update of its views and the modified flag.
#include "framework/CDocument.h"
#include "framework/CView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override {
        m_updates.push_back({pSender, lHint});
    }
    struct Update {
        CView* pSender;
        LPARAM lHint;
        // Equality on whole updates lets a test match a view's full history with a list, so a
        // missing, extra or misordered call fails it.
        bool operator==(const Update&) const = default;
    };
    std::vector<Update> m_updates;
};

std::vector<CView*> Views(const CDocument& doc) {
    std::vector<CView*> views;
    POSITION pos = doc.GetFirstViewPosition();
    // GetNextView moves pos on by itself and makes it zero after the last view, which ends the
    // loop; a document without views starts at zero and gives an empty list.
    while (pos != 0)
        views.push_back(doc.GetNextView(pos));
    return views;
}

TEST(Document, PositionsWalkTheViewsAndZeroIsTheEnd) {
    CDocument doc;
    EXPECT_EQ(doc.GetFirstViewPosition(), POSITION{0});
    POSITION end = 0;
    EXPECT_EQ(doc.GetNextView(end), nullptr);

    RecordingView a, b, c;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    doc.AddView(&b); // already there
    EXPECT_EQ(Views(doc), (std::vector<CView*>{&a, &b, &c}));
    EXPECT_EQ(a.GetDocument(), &doc);

    doc.RemoveView(&b);
    EXPECT_EQ(Views(doc), (std::vector<CView*>{&a, &c}));
    EXPECT_EQ(b.GetDocument(), nullptr);
    // Two views are left, so 5 lies past the end: the call gives null and also zeroes the
    // position, so a loop that tests for zero stops.
    POSITION stale = 5;
    EXPECT_EQ(doc.GetNextView(stale), nullptr);
    EXPECT_EQ(stale, POSITION{0});
    // The views were declared after doc and so are destroyed before it; taking them out first
    // leaves doc no pointer to a destroyed view.
    doc.RemoveView(&a);
    doc.RemoveView(&c);
}

TEST(Document, UpdateReachesEveryViewButTheSender) {
    CDocument doc;
    RecordingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.UpdateAllViews(&a, 7);
    // A null sender leaves nobody out and the hint defaults to 0, so a records just this call,
    // while b has {&a, 7} and then {nullptr, 0}.
    doc.UpdateAllViews(nullptr);
    using U = RecordingView::Update;
    EXPECT_EQ(a.m_updates, (std::vector<U>{{nullptr, 0}}));
    EXPECT_EQ(b.m_updates, (std::vector<U>{{&a, 7}, {nullptr, 0}}));
    doc.RemoveView(&a);
    doc.RemoveView(&b);
}

TEST(Document, ModifiedFlagAndClosing) {
    CDocument doc;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    // Nothing is ever saved, so closing is never refused.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, ADocumentThatGoesFirstLeavesItsViewsWithout) {
    RecordingView view;
    {
        CDocument doc;
        doc.AddView(&view);
    }
    EXPECT_EQ(view.GetDocument(), nullptr);
}

} // namespace
