// The one view of the window: a scrolled list of blocks, one per font file of
// the document, with the marked ones highlighted. The first paint after an
// update lays every block out and stores its rectangle in the document; later
// paints draw only the blocks on screen.
#pragma once

#include "framework/AfxMeasureAhead.h"
#include "framework/AfxTypes.h"
#include "framework/CFont.h"
#include "framework/CRect.h"
#include "framework/CRuntimeClass.h"
#include "framework/CScrollView.h"
#include "framework/CSize.h"
#include "framework/CString.h"
#include "framework/LOGFONT.h"
#include "platform/FontKey.h"
#include "view/BlockLayout.h"

#include <cstddef>
#include <vector>

class CDC;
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
    // they are now, so that the layout finds it measured, and keeps its
    // sample cell and the widths of its information lines. The loaders call
    // it for each file they add; the layout for each block it waits for.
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

    // The number of blocks whose width the layout still waits for (measures
    // of lines off screen, made on other threads); 0 once every rectangle and
    // the scroll sizes are final.
    int WidthsPending() const { return m_layout.Pending(); }
    // Takes the widths measured meanwhile, measuring here those no other
    // thread will, for at most nBudgetMs milliseconds (the timer's work).
    void TakeWidths(int nBudgetMs);
    void OnTimer(UINT nIDEvent) override;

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
    // The extent of item nIndex's sample line in the font of lf, made for
    // pDC's device; drawn at x = 7 and *pDrawAt when that is given.
    CSize SampleLine(CDC* pDC, int nIndex, const LOGFONT& lf, const CString& text,
                     const LONG* pDrawAt) const;

    // The block's lines measured, its height and own widest line, taking the
    // sample line's measure made ahead; FALSE when `taking` leaves it to
    // another thread. pDC has the information font selected.
    BOOL MeasureFontBlock(CDC* pDC, int nIndex, BlockLayout::Taking taking,
                          BlockLayout::Measure* pMeasure);
    // The block's height from the stored line cells alone; FALSE when one of
    // its lines can only be measured.
    BOOL PredictBlockHeight(CDC* pDC, int nIndex, LONG nInfoHeight, LONG* pHeight);
    // The sample line's height from its file's stored cell; FALSE when only a
    // measure can tell.
    BOOL SampleHeightAhead(const CDC* pDC, int nIndex, LONG* pHeight);
    // The hint an empty set shows, centred in the client.
    void DrawHint(CDC* pDC, CSize client);
    // The highlight of a marked block, merged over it up to `right`.
    void DrawHighlight(CDC* pDC, const CRect& rcItem, LONG right);
    // Draws the blocks on screen; with bLayout, places every block first
    // (the layout's pass), measuring those on screen by drawing them.
    void DrawBlocks(CDC* pDC, CSize client, int nItems, bool bLayout);
    // Draws block nIndex at top as the layout's pass does, and gives its
    // measure to the layout; returns its own widest line.
    LONG DrawAndLearn(CDC* pDC, LONG top, int nIndex);
    // Rectangles and scroll sizes from the blocks' heights and the widths known.
    void ApplyMeasures();
    // What a slice of the layout asks of this view, pDC having the
    // information font selected.
    BlockLayout::Measurer MeasurerFor(CDC* pDC);
    // Information line nLine of item nIndex, by its place among all four
    // (family, copyright, version, trademark).
    CString InfoLine(int nIndex, int nLine) const;
    // The width of information line nLine of item nIndex in the information
    // font, selected in pDC: kept per record, measured the first time.
    LONG InfoWidth(CDC* pDC, int nIndex, int nLine);
    // The widest of the chosen information lines whose widths are kept; with
    // bComplete, whether every chosen one is.
    LONG KnownInfoWidth(int nIndex, bool* pbComplete) const;
    // What MeasureAhead starts for item nIndex, pDC having the information
    // font selected.
    void PrepareBlock(CDC* pDC, int nIndex);
    // The information font these widths are for: kept ones for another go.
    void UseInfoFont(const CFont& font);
    // Makes the blocks on screen measured, so that a press hit-tests against
    // the rectangles the finished layout gives them.
    void SettleBlocksOnScreen();
    // Forgets the layout's blocks and stops waiting for widths.
    void DropBlockMeasures();

    // What the layout knows of a record whatever the settings: its sample
    // font's text cell and the widths of its information lines. The loaders
    // work them out as they add files, so that the layout after a load or a
    // change of setting only adds them up.
    struct KnownLines {
        const void* pRecord = nullptr; // the record it was worked out for
        bool bCellRead = false;
        bool bHasCell = false; // false: only a measure tells the sample's height
        AfxTextCell cell;
        LONG infoWidths[4] = {-1, -1, -1, -1};
    };
    // The record kept for item nIndex, fresh when its record changed; null
    // outside the document's records.
    KnownLines* Known(int nIndex);
    std::vector<KnownLines> m_aKnown;
    platform::FontKey m_infoKey; // the information font the kept widths are for
    CFont m_fontInfoAhead;       // the loaders' information font

    BlockLayout m_layout; // of the last layout pass

    // A drop is being loaded: a second one that the load's message pumping
    // delivers is refused, so the set is never reset under the running load.
    bool m_bLoadingDrop = false;
};
