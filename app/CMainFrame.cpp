#include "CMainFrame.h"

#include "CQoltApp.h"
#include "framework/AfxMessageBox.h"
#include "framework/CDocument.h"
#include "framework/CView.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

CQoltApp* App() {
    return static_cast<CQoltApp*>(AfxGetApp());
}

// The C library's atoi: leading white space, an optional sign, the digits up
// to the first other character; 0 without digits. A number beyond the range
// of int stays at its end instead of overflowing.
int Atoi(const CString& str) {
    std::size_t i = 0;
    while (i < str.size() && std::isspace(static_cast<unsigned char>(str[i])) != 0)
        ++i;
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    long long nValue = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        nValue = nValue * 10 + (str[i] - '0');
        if (nValue > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// The caption stays the template's title: no document name is added. The
// rectangle is the outer one, in screen pixels.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~FWS_ADDTOTITLE;
    CQoltApp* pApp = App();
    cs.x = pApp->m_nPosX;
    cs.y = pApp->m_nPosY;
    cs.cx = pApp->m_nSizeX;
    cs.cy = pApp->m_nSizeY;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    // The style bar along the top edge, its controls filled from the settings once.
    m_wndStyleBar.Create(this, IDD_STYLEBAR, CBRS_TOP, AFX_IDW_TOOLBAR);
    m_wndStyleBar.EnableDocking(CBRS_ALIGN_TOP);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndStyleBar);

    CQoltApp* pApp = App();
    m_wndStyleBar.SetDlgItemText(IDC_SIZE, std::to_string(pApp->m_nFontSize / 10));
    m_wndStyleBar.SetDlgItemText(IDC_TEXT, pApp->m_strText);
    const UINT nDecoration = pApp->m_nDecoration;
    const struct {
        int nID;
        UINT nIcon;
        UINT nBit;
    } boxes[] = {
        {IDC_BOLD, 146, DECO_BOLD},
        {IDC_ITALIC, 144, DECO_ITALIC},
        {IDC_UNDERLINE, 145, DECO_UNDERLINE},
    };
    for (const auto& box : boxes) {
        // A bar that could not be made has no controls to fill.
        CWnd* pBox = m_wndStyleBar.GetDlgItem(box.nID);
        if (pBox == nullptr)
            continue;
        pBox->SendMessage(BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(pApp->LoadIcon(box.nIcon)));
        if ((nDecoration & box.nBit) != 0)
            pBox->SendMessage(BM_SETCHECK, BST_CHECKED);
    }
    return 0;
}

BOOL CMainFrame::OnFrameCmdMsg(UINT nID, int nCode) {
    static const CommandEntry<CMainFrame> messageMap[] = {
        {IDC_SIZE, &CMainFrame::OnCloseupSize, CBN_CLOSEUP},
        {IDC_SIZE, &CMainFrame::OnKillfocusSize, CBN_KILLFOCUS},
        {IDC_TEXT, &CMainFrame::OnKillfocusText, EN_KILLFOCUS},
        {IDOK, &CMainFrame::OnStyleBarOK},
        {IDC_BOLD, &CMainFrame::OnBold, BN_CLICKED},
        {IDC_ITALIC, &CMainFrame::OnItalic, BN_CLICKED},
        {IDC_UNDERLINE, &CMainFrame::OnUnderline, BN_CLICKED},
    };
    return DispatchCommand(this, messageMap, nID, nCode) || CFrameWnd::OnFrameCmdMsg(nID, nCode);
}

// The rectangle the window has now, whatever its state, goes into the
// settings; the application writes them when it exits. Where the windowing
// system keeps the position to itself the stored one stays as it was read.
BOOL CMainFrame::DestroyWindow() {
    CRect rect;
    GetWindowRect(&rect);
    CQoltApp* pApp = App();
    pApp->m_nSizeX = rect.right - rect.left;
    pApp->m_nSizeY = rect.bottom - rect.top;
    if (AfxFramePositionKnown()) {
        pApp->m_nPosX = rect.left;
        pApp->m_nPosY = rect.top;
    }
    return CFrameWnd::DestroyWindow();
}

// A size chosen from the list goes into the field, which commits as the
// focus leaves it for the view.
void CMainFrame::OnCloseupSize() {
    CWnd* pSize = m_wndStyleBar.GetDlgItem(IDC_SIZE);
    if (pSize == nullptr)
        return;
    const LRESULT nSelected = pSize->SendMessage(CB_GETCURSEL);
    if (nSelected == CB_ERR)
        return;
    CString strSize;
    pSize->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nSelected),
                       reinterpret_cast<LPARAM>(&strSize));
    pSize->SetWindowText(strSize);
    FocusActiveView();
}

// The size is compared in tenths of a point; a text without a number (or
// zero) changes nothing and stays as typed.
void CMainFrame::OnKillfocusSize() {
    CString strSize;
    m_wndStyleBar.GetDlgItemText(IDC_SIZE, strSize);
    const long long nTenths = static_cast<long long>(Atoi(strSize)) * 10;
    CQoltApp* pApp = App();
    if (nTenths == 0 || nTenths == pApp->m_nFontSize)
        return;
    pApp->m_nFontSize = static_cast<int>(std::clamp<long long>(nTenths, INT_MIN, INT_MAX));
    RefreshViews();
}

void CMainFrame::OnKillfocusText() {
    m_wndStyleBar.GetDlgItemText(IDC_TEXT, App()->m_strText);
    RefreshViews();
}

// Enter in a field: the field commits as the focus leaves it.
void CMainFrame::OnStyleBarOK() {
    FocusActiveView();
}

void CMainFrame::OnBold() {
    ToggleDecoration(DECO_BOLD);
}

void CMainFrame::OnItalic() {
    ToggleDecoration(DECO_ITALIC);
}

void CMainFrame::OnUnderline() {
    ToggleDecoration(DECO_UNDERLINE);
}

// The box flipped its own state on the click; the bit follows it.
void CMainFrame::ToggleDecoration(UINT nBit) {
    App()->m_nDecoration ^= nBit;
    RefreshViews();
}

// Without a document (the frame going) the settings have changed and nothing
// is refreshed.
void CMainFrame::RefreshViews() {
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->UpdateAllViews(nullptr, 0, nullptr);
}

void CMainFrame::FocusActiveView() {
    if (CView* pView = GetActiveView())
        pView->SetFocus();
}
