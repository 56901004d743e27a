#include "view/CQoltView.h"

#include "app/CQoltApp.h"
#include "dialogs/CProgressDlg.h"
#include "document/CQoltDoc.h"
#include "framework/AfxMeasureAhead.h"
#include "framework/AfxMessages.h"
#include "framework/CDC.h"
#include "framework/CMenu.h"
#include "framework/LOGFONT.h"
#include "platform/FontFace.h"
#include "platform/FontsFolder.h"
#include "resources/InterfaceFace.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The information lines and the hint are drawn in the interface face at 9 points.
constexpr const char* kInfoFace = kInterfaceFace;
constexpr int kInfoPointTenths = 90;
// The four information lines, in the order they are drawn, and their bits.
constexpr int kInfoLines = 4;
constexpr UINT kInfoLineBits[kInfoLines] = {PREF_FAMILY_NAME, PREF_COPYRIGHT, PREF_VERSION,
                                            PREF_TRADEMARK};

// The lines a block has under the preferences: its information lines, by
// their place among all four, then the sample line when it is chosen. Drawing,
// measuring, predicting and preparing a block all go by it.
struct BlockLines {
    std::array<int, kInfoLines> info{};
    int nInfo = 0;
    bool bSample = false;
    const int* begin() const { return info.data(); }
    const int* end() const { return info.data() + nInfo; }
};
BlockLines LinesOf(UINT prefs) {
    BlockLines lines;
    for (int nLine = 0; nLine < kInfoLines; ++nLine) {
        if (prefs & kInfoLineBits[nLine])
            lines.info[static_cast<std::size_t>(lines.nInfo++)] = nLine;
    }
    lines.bSample = (prefs & PREF_EXAMPLE) != 0;
    return lines;
}
// The timer that takes the widths of blocks measured on other threads: a
// round takes at most a slice, and waits a little when only other threads
// have work left.
constexpr UINT kTimerWidths = 1;
constexpr int kWidthSliceMs = 8;
constexpr UINT kWidthPollMs = 5;

CQoltApp* App() {
    return static_cast<CQoltApp*>(AfxGetApp());
}

// One information line at x = 12: drawn, then the extent widened and advanced.
void DrawInfoLine(CDC* pDC, CSize& extent, const CString& text) {
    const CSize size = pDC->GetTextExtent(text);
    pDC->TextOut(12, extent.cy, text);
    extent.cx = std::max(extent.cx, size.cx);
    extent.cy += size.cy;
}

// The progress dialog's status line for file i + 1 of count.
CString StatusLine(int i, int count, const CString& strTitle) {
    const char szFormat[] = "(%d/%d) %s";
    const int n = std::snprintf(nullptr, 0, szFormat, i + 1, count, strTitle.c_str());
    CString strStatus(static_cast<std::size_t>(std::max(n, 0)), '\0');
    std::snprintf(strStatus.data(), strStatus.size() + 1, szFormat, i + 1, count, strTitle.c_str());
    return strStatus;
}

} // namespace

IMPLEMENT_DYNCREATE(CQoltView, CScrollView)

CQoltView::CQoltView() = default;
CQoltView::~CQoltView() = default;

CQoltDoc* CQoltView::GetDocument() const {
    return static_cast<CQoltDoc*>(m_pDocument);
}

int CQoltView::ShownItems() const {
    const CQoltDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->m_pRects == nullptr)
        return 0;
    return std::max(0, std::min(m_nItems, pDoc->GetRecordCount()));
}

CString CQoltView::InfoLine(int nIndex, int nLine) const {
    const CQoltDoc* pDoc = GetDocument();
    switch (nLine) {
    case 0:
        return pDoc->GetFamilyName(nIndex) + " (" + pDoc->GetFileTitle(nIndex) + ")";
    case 1:
        return "Copyright : " + pDoc->GetCopyright(nIndex);
    case 2:
        return "Version : " + pDoc->GetVersionString(nIndex);
    default:
        return "Trademark : " + pDoc->GetTrademark(nIndex);
    }
}

CQoltView::KnownLines* CQoltView::Known(int nIndex) {
    const CQoltDoc* pDoc = GetDocument();
    if (pDoc == nullptr || nIndex < 0 || nIndex >= pDoc->GetRecordCount())
        return nullptr;
    const auto i = static_cast<std::size_t>(nIndex);
    if (m_aKnown.size() <= i)
        m_aKnown.resize(std::max<std::size_t>(i + 1, pDoc->m_aFonts.size()));
    KnownLines& known = m_aKnown[i];
    const CTTFInfo* pRecord = pDoc->m_aFonts[i].get();
    if (known.pRecord != pRecord) {
        known = KnownLines{};
        known.pRecord = pRecord;
    }
    return &known;
}

void CQoltView::UseInfoFont(const CFont& font) {
    const platform::FontKey key = font.GetFace() ? font.GetFace()->Key() : platform::FontKey{};
    if (key == m_infoKey)
        return;
    m_infoKey = key;
    for (KnownLines& known : m_aKnown)
        std::fill(std::begin(known.infoWidths), std::end(known.infoWidths), -1);
}

LONG CQoltView::InfoWidth(CDC* pDC, int nIndex, int nLine) {
    KnownLines* pKnown = Known(nIndex);
    if (pKnown != nullptr && pKnown->infoWidths[nLine] >= 0)
        return pKnown->infoWidths[nLine];
    const LONG width = pDC->GetTextExtent(InfoLine(nIndex, nLine)).cx;
    if (pKnown != nullptr)
        pKnown->infoWidths[nLine] = width;
    return width;
}

LONG CQoltView::KnownInfoWidth(int nIndex, bool* pbComplete) const {
    const CQoltDoc* pDoc = GetDocument();
    const auto i = static_cast<std::size_t>(nIndex);
    const KnownLines* pKnown = i < m_aKnown.size() && i < pDoc->m_aFonts.size() &&
                                       m_aKnown[i].pRecord == pDoc->m_aFonts[i].get()
                                   ? &m_aKnown[i]
                                   : nullptr;
    LONG width = 0;
    bool bComplete = true;
    for (const int nLine : LinesOf(App()->m_nPreferences)) {
        if (pKnown == nullptr || pKnown->infoWidths[nLine] < 0)
            bComplete = false;
        else
            width = std::max(width, pKnown->infoWidths[nLine]);
    }
    *pbComplete = bComplete;
    return width;
}

CSize CQoltView::SampleLine(CDC* pDC, int nIndex, const LOGFONT& lf, const CString& text,
                            const LONG* pDrawAt) const {
    CFont fontSample;
    // The record's path tells the font table which file's glyphs to draw.
    fontSample.CreatePointFontIndirect(&lf, pDC,
                                       GetDocument()->m_aFonts[nIndex]->m_strPath.c_str());
    CFont* pKept = pDC->SelectObject(&fontSample);
    const CSize size = pDC->GetTextExtent(text);
    if (pDrawAt != nullptr)
        pDC->TextOut(7, *pDrawAt, text);
    pDC->SelectObject(pKept);
    fontSample.DeleteObject();
    return size;
}

CRect CQoltView::DrawFontBlock(CDC* pDC, CSize& extent, int nIndex) {
    const LONG top = extent.cy;
    const BlockLines lines = LinesOf(App()->m_nPreferences);
    for (const int nLine : lines)
        DrawInfoLine(pDC, extent, InfoLine(nIndex, nLine));

    if (lines.bSample) {
        LOGFONT lf{};
        BuildSampleFont(nIndex, &lf);
        const CSize size = SampleLine(pDC, nIndex, lf, SampleText(nIndex), &extent.cy);
        extent.cx = std::max(extent.cx, size.cx);
        extent.cy += size.cy;
    }

    extent.cy += 10; // the gap below every block belongs to the block
    return CRect(0, top, extent.cx, extent.cy);
}

BOOL CQoltView::MeasureFontBlock(CDC* pDC, int nIndex, BlockLayout::Taking taking,
                                 BlockLayout::Measure* pMeasure) {
    const BlockLines lines = LinesOf(App()->m_nPreferences);
    LONG width = 0;
    LONG height = 0;
    if (lines.bSample) {
        LOGFONT lf{};
        BuildSampleFont(nIndex, &lf);
        const CString text = SampleText(nIndex);
        CSize size;
        AheadState ahead = AheadState::kNotAhead;
        if (taking != BlockLayout::Taking::kAll) {
            ahead =
                AfxPeekTextAhead(lf, pDC->GetDeviceCaps(LOGPIXELSY),
                                 GetDocument()->m_aFonts[nIndex]->m_strPath.c_str(), text, &size);
            if (ahead == AheadState::kMeasuring ||
                (ahead == AheadState::kQueued && taking == BlockLayout::Taking::kFinished))
                return FALSE;
        }
        // Otherwise takes a measure another thread has in hand, waiting for it.
        if (ahead != AheadState::kMeasured)
            size = SampleLine(pDC, nIndex, lf, text, nullptr);
        width = size.cx;
        height = size.cy;
    }
    // Every information line is as high as the information font's line.
    const LONG infoHeight = pDC->GetTextExtent(CString()).cy;
    for (const int nLine : lines) {
        width = std::max(width, InfoWidth(pDC, nIndex, nLine));
        height += infoHeight;
    }
    pMeasure->width = width;
    pMeasure->height = height + 10;
    pMeasure->atLeast = width;
    return TRUE;
}

BOOL CQoltView::PredictBlockHeight(CDC* pDC, int nIndex, LONG nInfoHeight, LONG* pHeight) {
    const BlockLines lines = LinesOf(App()->m_nPreferences);
    LONG height = lines.nInfo * nInfoHeight + 10;
    if (lines.bSample) {
        LONG sample = 0;
        if (!SampleHeightAhead(pDC, nIndex, &sample))
            return FALSE;
        height += sample;
    }
    *pHeight = height;
    return TRUE;
}

BOOL CQoltView::SampleHeightAhead(const CDC* pDC, int nIndex, LONG* pHeight) {
    KnownLines* pKnown = Known(nIndex);
    if (pKnown == nullptr)
        return FALSE;
    if (!pKnown->bCellRead) {
        LOGFONT lf{};
        BuildSampleFont(nIndex, &lf);
        pKnown->bHasCell =
            AfxGetTextCellAhead(
                lf, GetDocument()->m_aFonts[static_cast<std::size_t>(nIndex)]->m_strPath.c_str(),
                &pKnown->cell) != FALSE;
        pKnown->bCellRead = true;
    }
    if (!pKnown->bHasCell)
        return FALSE;
    // The cell gives the height at every size; only the size matters here.
    *pHeight =
        AfxLineHeightOfCell(pKnown->cell, App()->m_nFontSize, pDC->GetDeviceCaps(LOGPIXELSY));
    return TRUE;
}

LONG CQoltView::DrawAndLearn(CDC* pDC, LONG top, int nIndex) {
    CSize own(0, top);
    const CRect rc = DrawFontBlock(pDC, own, nIndex);
    m_layout.Learn(nIndex, {rc.bottom - rc.top, own.cx});
    return own.cx;
}

void CQoltView::ApplyMeasures() {
    const int nItems = std::min(ShownItems(), m_layout.Count());
    const BlockLayout::Applied applied = m_layout.Apply(GetDocument()->m_pRects.get(), nItems);
    if (nItems == 0) {
        KeepHorizontalPosition(false);
        return;
    }
    if (m_layout.TotalSize() != GetTotalSize() || applied.bLineChanged)
        SetScrollSizes(MM_TEXT, m_layout.TotalSize(), m_layout.PageSize(), m_layout.LineSize());
    if (applied.bMoved)
        InvalidateRect(nullptr, TRUE);
    // The last width is in: the range is final, and the position is clamped to it.
    if (m_layout.Pending() == 0)
        KeepHorizontalPosition(false);
}

void CQoltView::DropBlockMeasures() {
    m_layout.Drop();
    KillTimer(kTimerWidths);
}

BlockLayout::Measurer CQoltView::MeasurerFor(CDC* pDC) {
    BlockLayout::Measurer measurer;
    measurer.prepare = [this, pDC](int i) {
        PrepareBlock(pDC, i);
        bool bComplete = false;
        return KnownInfoWidth(i, &bComplete);
    };
    measurer.measure = [this, pDC](int i, BlockLayout::Taking taking,
                                   BlockLayout::Measure* pMeasure) {
        return MeasureFontBlock(pDC, i, taking, pMeasure) != FALSE;
    };
    return measurer;
}

void CQoltView::OnTimer(UINT nIDEvent) {
    if (nIDEvent == kTimerWidths)
        TakeWidths(kWidthSliceMs);
}

void CQoltView::TakeWidths(int nBudgetMs) {
    if (!m_layout.IsFor(ShownItems())) {
        DropBlockMeasures(); // the set changed under the layout
        return;
    }
    BlockLayout::Slice slice = BlockLayout::Slice::kDone;
    {
        CClientDC dc(this);
        CFont fontInfo;
        fontInfo.CreatePointFont(kInfoPointTenths, kInfoFace);
        UseInfoFont(fontInfo);
        CFont* pKept = dc.SelectObject(&fontInfo);
        slice = m_layout.TakeSlice(nBudgetMs, MeasurerFor(&dc));
        dc.SelectObject(pKept);
        fontInfo.DeleteObject();
    }
    if (m_layout.HasChanges())
        ApplyMeasures();
    switch (slice) {
    case BlockLayout::Slice::kDone:
        KillTimer(kTimerWidths);
        break;
    case BlockLayout::Slice::kAgain:
        SetTimer(kTimerWidths, 0);
        break;
    case BlockLayout::Slice::kWait:
        SetTimer(kTimerWidths, kWidthPollMs);
        break;
    }
}

void CQoltView::BuildSampleFont(int nIndex, LOGFONT* pLogFont) const {
    const CQoltApp* pApp = App();
    const UINT deco = pApp->m_nDecoration;
    *pLogFont = LOGFONT{};
    pLogFont->lfHeight = pApp->m_nFontSize;
    pLogFont->lfCharSet = DEFAULT_CHARSET;
    if (deco & DECO_BOLD)
        pLogFont->lfWeight = FW_BOLD;
    if (deco & DECO_ITALIC)
        pLogFont->lfItalic = 1;
    if (deco & DECO_UNDERLINE)
        pLogFont->lfUnderline = 1;
    if (deco & DECO_STRIKEOUT)
        pLogFont->lfStrikeOut = 1;
    CopyFaceName(pLogFont->lfFaceName, GetDocument()->GetFamilyName(nIndex));
}

CString CQoltView::SampleText(int nIndex) const {
    return GetDocument()->IsValidFont(nIndex)
               ? App()->m_strText
               : CString("This file seems invalid or non-supported TTF file.");
}

void CQoltView::MeasureAhead(int nIndex) {
    // Made once: the loaders come here for every file they add.
    if (!m_fontInfoAhead.GetFace())
        m_fontInfoAhead.CreatePointFont(kInfoPointTenths, kInfoFace);
    UseInfoFont(m_fontInfoAhead);
    CClientDC dc(this);
    CFont* pKept = dc.SelectObject(&m_fontInfoAhead);
    PrepareBlock(&dc, nIndex);
    dc.SelectObject(pKept);
}

void CQoltView::PrepareBlock(CDC* pDC, int nIndex) {
    const CQoltDoc* pDoc = GetDocument();
    if (pDoc == nullptr || nIndex < 0 || nIndex >= pDoc->GetRecordCount())
        return;
    const BlockLines lines = LinesOf(App()->m_nPreferences);
    if (lines.bSample) {
        LOGFONT lf{};
        BuildSampleFont(nIndex, &lf);
        AfxPrepareTextAhead(lf, pDC->GetDeviceCaps(LOGPIXELSY),
                            pDoc->m_aFonts[nIndex]->m_strPath.c_str(), SampleText(nIndex));
        LONG height = 0;
        (void)SampleHeightAhead(pDC, nIndex, &height);
    }
    // The information lines need no glyph of the file: their widths are
    // taken now, so the layout knows them with the heights.
    for (const int nLine : lines)
        (void)InfoWidth(pDC, nIndex, nLine);
}

void CQoltView::DrawHint(CDC* pDC, CSize client) {
    const CString strHint1 = "Drop TTF files here!";
    // Files from the folder that installing copies into would be installed
    // onto themselves.
    const CString strHint2 = "(Don't drop files from " + FontsFolderDisplayPath() + ")";
    const CSize size1 = pDC->GetTextExtent(strHint1);
    const LONG y1 = (client.cy - size1.cy) / 2;
    pDC->TextOut((client.cx - size1.cx) / 2, y1, strHint1);
    const CSize size2 = pDC->GetTextExtent(strHint2);
    pDC->TextOut((client.cx - size2.cx) / 2, y1 + size1.cy + 2, strHint2);
}

void CQoltView::DrawHighlight(CDC* pDC, const CRect& rcItem, LONG right) {
    // Merged over the finished block: the inside takes the highlight colour,
    // black text turns white.
    const CRect rcHighlight(0, rcItem.top, right, rcItem.bottom);
    CBrush brushHighlight;
    brushHighlight.CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    CBrush* pKeptBrush = pDC->SelectObject(&brushHighlight);
    pDC->SetROP2(R2_MERGEPENNOT);
    pDC->Rectangle(rcHighlight.left, rcHighlight.top, rcHighlight.right, rcHighlight.bottom);
    pDC->DrawFocusRect(&rcHighlight);
    pDC->SelectObject(pKeptBrush);
    brushHighlight.DeleteObject();
}

void CQoltView::DrawBlocks(CDC* pDC, CSize client, int nItems, bool bLayout) {
    CQoltDoc* pDoc = GetDocument();
    const CPoint pos = GetScrollPosition();
    const CRect rcVisible(pos.x, pos.y, pos.x + client.cx, pos.y + client.cy);
    const auto meetsVertically = [&](LONG top, LONG bottom) {
        return top < rcVisible.bottom && bottom > rcVisible.top;
    };
    // The information font's line height: every information line's.
    const LONG infoHeight = bLayout ? pDC->GetTextExtent(CString()).cy : 0;
    const bool bKnown = m_layout.IsFor(nItems);
    LONG widest = 0;
    LONG y = 0;
    for (int i = 0; i < nItems; ++i) {
        CSize extent(widest, y);
        if (bLayout) {
            LONG height = 0;
            if (!PredictBlockHeight(pDC, i, infoHeight, &height) ||
                meetsVertically(y, y + height)) {
                (void)DrawAndLearn(pDC, y, i);
            } else {
                bool bComplete = false;
                const LONG atLeast = KnownInfoWidth(i, &bComplete);
                // Information lines alone, all kept: nothing to measure.
                m_layout.Predict(i, height, atLeast,
                                 bComplete && !LinesOf(App()->m_nPreferences).bSample);
            }
            pDoc->m_pRects[i] = m_layout.Place(i, y, widest);
            extent.cx = pDoc->m_pRects[i].right;
        } else if (bKnown && !m_layout.IsMeasured(i)) {
            // Not measured yet: its right edge is not final, so only its
            // rows decide whether it is on screen. Drawn, it is measured.
            const CRect& rc = pDoc->m_pRects[i];
            if (rc.bottom > rc.top && meetsVertically(rc.top, rc.bottom))
                extent.cx = std::max(widest, DrawAndLearn(pDC, y, i));
        } else {
            CRect rcCommon;
            if (IntersectRect(&rcCommon, pDoc->m_pRects[i], rcVisible))
                (void)DrawFontBlock(pDC, extent, i);
        }
        widest = extent.cx;
        const CRect& rcItem = pDoc->m_pRects[i];
        if (pDoc->IsMarked(i))
            DrawHighlight(pDC, rcItem, std::max(client.cx, widest));
        y = y - rcItem.top + rcItem.bottom;
    }
}

void CQoltView::OnDraw(CDC* pDC) {
    // The client size is taken once: a scroll bar that comes or goes while the
    // scroll sizes change during this paint does not alter the layout.
    CRect rcClient;
    GetClientRect(&rcClient);
    const CSize client(rcClient.right - rcClient.left, rcClient.bottom - rcClient.top);

    CFont fontInfo;
    fontInfo.CreatePointFont(kInfoPointTenths, kInfoFace);
    UseInfoFont(fontInfo);
    m_pOldFont = pDC->SelectObject(&fontInfo);

    const int nItems = ShownItems();
    if (nItems == 0) {
        DrawHint(pDC, client);
    } else if (m_bLayoutDone) {
        DrawBlocks(pDC, client, nItems, false);
        if (m_layout.HasChanges())
            ApplyMeasures();
    } else {
        // Every block is placed from the heights its lines' stored cells
        // give, and is at least as wide as its information lines, whose
        // widths are kept; only the blocks on screen are measured (and drawn)
        // now. The other widths come from the measures made ahead, as they
        // are finished (TakeWidths).
        DropBlockMeasures();
        m_layout.Begin(nItems, client);
        DrawBlocks(pDC, client, nItems, true);
        m_layout.EndPass();
        // The horizontal range grows to its final value as the widths come
        // in, and until the last one the position is kept where it is.
        KeepHorizontalPosition(m_layout.Pending() > 0);
        SetScrollSizes(MM_TEXT, m_layout.TotalSize(), m_layout.PageSize(), m_layout.LineSize());
        if (m_layout.Pending() > 0)
            SetTimer(kTimerWidths, 0);
        m_bLayoutDone = TRUE;
    }

    pDC->SelectObject(m_pOldFont);
    fontInfo.DeleteObject();
}

void CQoltView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    (void)pSender, (void)pHint;
    CQoltDoc* pDoc = GetDocument();
    // The set went away while the window stays open: show only what is left.
    if (lHint == HINT_SET_EMPTIED && pDoc != nullptr) {
        m_nItems = std::min(m_nItems, pDoc->GetRecordCount());
        m_aKnown.clear();
    }
    if (pDoc != nullptr && pDoc->m_pRects != nullptr) {
        const int nRects = std::min(m_nItems, pDoc->m_nFonts);
        for (int i = 0; i < nRects; ++i)
            pDoc->m_pRects[i].SetRectEmpty();
    }
    InvalidateRect(nullptr, TRUE);
    m_bLayoutDone = FALSE;
    // The next paint places every block and measures those on screen; the
    // others are handed to the other threads after it (TakeWidths).
    DropBlockMeasures();
}

// The class library's default window for views, unchanged.
BOOL CQoltView::PreCreateWindow(CREATESTRUCT& cs) {
    return CView::PreCreateWindow(cs);
}

void CQoltView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(640, 400), sizeDefault, sizeDefault);
    DragAcceptFiles(TRUE);
    InvalidateRect(nullptr, TRUE);
}

int CQoltView::HitTest(CPoint point) const {
    const CQoltDoc* pDoc = GetDocument();
    const CPoint scrolled = point + GetScrollPosition();
    const int nItems = ShownItems();
    for (int i = 0; i < nItems; ++i) {
        if (pDoc->m_pRects[i].PtInRect(scrolled))
            return i;
    }
    return -1;
}

void CQoltView::SettleBlocksOnScreen() {
    if (!m_bLayoutDone || m_layout.Pending() == 0 || !m_layout.IsFor(ShownItems()))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const LONG top = GetScrollPosition().y;
    CClientDC dc(this);
    CFont fontInfo;
    fontInfo.CreatePointFont(kInfoPointTenths, kInfoFace);
    UseInfoFont(fontInfo);
    CFont* pKept = dc.SelectObject(&fontInfo);
    m_layout.SettleRows(GetDocument()->m_pRects.get(), top, top + rcClient.Height(),
                        MeasurerFor(&dc));
    dc.SelectObject(pKept);
    fontInfo.DeleteObject();
    if (m_layout.HasChanges())
        ApplyMeasures();
}

void CQoltView::OnRButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    SettleBlocksOnScreen();
    const int i = HitTest(point);
    if (i >= 0) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        // Loaded afresh at every press, so the check mark shows the mark as it is now.
        CMenu menu;
        if (menu.LoadMenu(IDR_ITEM_MENU)) {
            CMenu* pPopup = menu.GetSubMenu(0);
            if (pPopup != nullptr) {
                CQoltDoc* pDoc = GetDocument();
                if (pDoc->IsMarked(i))
                    pPopup->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED);
                pDoc->SetCurrent(i);
                pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
            }
            menu.DestroyMenu();
        }
    }
    Default();
}

void CQoltView::ToggleAt(CPoint point) {
    if (!(App()->m_nMiscellaneous & MISC_LEFT_BUTTON))
        return;
    SettleBlocksOnScreen();
    const int i = HitTest(point);
    if (i < 0)
        return;
    GetDocument()->SetCurrent(i);
    SendMessage(WM_COMMAND, ID_INSTALL, 0);
}

void CQoltView::OnLButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    ToggleAt(point);
    Default();
}

void CQoltView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    (void)nFlags;
    ToggleAt(point);
    Default();
}

void CQoltView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nRepCnt, (void)nFlags;
    switch (nChar) {
    case VK_PRIOR:
        ScrollPageUp();
        break;
    case VK_NEXT:
        ScrollPageDown();
        break;
    case VK_LEFT:
        ScrollLineLeft();
        break;
    case VK_UP:
        ScrollLineUp();
        break;
    case VK_RIGHT:
        ScrollLineRight();
        break;
    case VK_DOWN:
        ScrollLineDown();
        break;
    default: // Home, End and every other key scroll nothing
        break;
    }
    Default();
}

void CQoltView::ScrollPageUp() {
    SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
}
void CQoltView::ScrollPageDown() {
    SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
}
void CQoltView::ScrollLineUp() {
    SendMessage(WM_VSCROLL, SB_LINEUP, 0);
}
void CQoltView::ScrollLineDown() {
    SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
}
void CQoltView::ScrollLineLeft() {
    SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
}
void CQoltView::ScrollLineRight() {
    SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
}

void CQoltView::OnDropFiles(HDROP hDropInfo) {
    if (m_bLoadingDrop) {
        DragFinish(hDropInfo);
        Default();
        return;
    }
    // Cleared on every way out, an exception included.
    struct LoadingFlag {
        bool& m_b;
        explicit LoadingFlag(bool& b) : m_b(b) { m_b = true; }
        ~LoadingFlag() { m_b = false; }
        LoadingFlag(const LoadingFlag&) = delete;
        LoadingFlag& operator=(const LoadingFlag&) = delete;
    } loading(m_bLoadingDrop);

    SetForegroundWindow();
    CQoltDoc* pDoc = GetDocument();
    {
        CWaitCursor wait;
        // No item of the old set is shown or hit while it is committed and deleted.
        m_nItems = 0;
        DropBlockMeasures();
        m_aKnown.clear();
        const int count = static_cast<int>(DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0));
        pDoc->ResetFonts(count);

        CProgressDlg dlg(0);
        dlg.Create(nullptr);
        dlg.SetRange(0, count);
        // Names are read whole, however long: the buffer grows to the longest.
        CString strPath;
        for (int i = 0; i < count; ++i) {
            const UINT nLength = DragQueryFileA(hDropInfo, static_cast<UINT>(i), nullptr, 0);
            strPath.resize(nLength);
            DragQueryFileA(hDropInfo, static_cast<UINT>(i), strPath.data(), nLength + 1);
            pDoc->AddFontFile(strPath.c_str());
            ++m_nItems; // record i exists now
            // Measured on other threads while the next files are read.
            MeasureAhead(i);
            dlg.SetPos(i);
            // The record's file title: the part of the path after its last '/'.
            dlg.SetStatus(StatusLine(i, count, pDoc->GetFileTitle(i)).c_str());
        }
        DragFinish(hDropInfo);
        dlg.DestroyWindow();
    } // the wait cursor ends
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    pDoc->UpdateAllViews(nullptr, 0, nullptr);
    Default();
}
