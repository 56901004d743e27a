// The one view of the window: a scrolled list of blocks, one per font file of
// the document, with the marked ones highlighted. The first paint after an
// update lays every block out and stores its rectangle in the document; later
// paints draw only the blocks on screen.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CRect.h"
#include "framework/CRuntimeClass.h"
#include "framework/CScrollView.h"
#include "framework/CSize.h"
#include "framework/CString.h"
#include "framework/LOGFONT.h"

class CDC;
class CFont;
class CObject;
class CQoltDoc;

class CQoltView : public CScrollView {
    DECLARE_DYNCREATE(CQoltView)

public:
    CQoltView();
    ~CQoltView() override;

    CQoltDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // Lays out and draws the block of item nIndex from extent.cy down, widening
    // extent.cx to its widest line; returns the block's rectangle, gap included.
    // Virtual so that a subclass can watch which blocks a paint draws.
    virtual CRect DrawFontBlock(CDC* pDC, CSize& extent, int nIndex);
    // Starts measuring item nIndex's sample line ahead, for the settings as
    // they are now, so that the layout pass finds it measured. The loaders
    // call it for each file they add; OnUpdate for every item.
    void MeasureAhead(int nIndex);

    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Replaces the set with the dropped files, read one by one under the
    // progress dialog.
    void OnDropFiles(HDROP hDropInfo) override;

    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollLineLeft();
    void ScrollLineRight();

    // The item whose stored rectangle holds the client point, or -1.
    int HitTest(CPoint point) const;

    int m_nItems = 0;
    CFont* m_pOldFont = nullptr;
    BOOL m_bLayoutDone = FALSE;

private:
    // m_nItems, bounded by what the document holds right now: a paint or a
    // press can come while a load counts up or after the set was emptied.
    int ShownItems() const;
    // The left-button toggle of a press or a double click.
    void ToggleAt(CPoint point);
    // The sample line of item nIndex: its font as the settings describe it,
    // and its text.
    void BuildSampleFont(int nIndex, LOGFONT* pLogFont) const;
    CString SampleText(int nIndex) const;

    // A drop is being loaded: a second one that the load's message pumping
    // delivers is refused, so the set is never reset under the running load.
    bool m_bLoadingDrop = false;
};
