/*
 * Shows a progress box with a bar, a percentage and a status line. Create disables the owner
 * window and DestroyWindow enables it again, so the box holds off input to its owner while the
 * caller keeps running. SetPos pumps messages before it moves the bar, so handlers can run inside
 * that call.
 */
#include "CProgressDlg.h"

#include "framework/AfxMessages.h"
#include "framework/AfxStrings.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr UINT IDD_PROGRESS = 104;
constexpr UINT IDS_PROGRESS_CAPTION = 105;
constexpr int IDC_PROGRESS = 1003;
constexpr int IDC_PERCENT = 1004;
constexpr int IDC_STATUS = 1005;

} // namespace

CProgressDlg::CProgressDlg(UINT nCaptionID)
    : m_nCaptionID(nCaptionID != 0 ? nCaptionID : IDS_PROGRESS_CAPTION) {}

// Virtual dispatch no longer reaches derived classes here, hence the qualified call; it also
// enables the owner again if the window still exists.
CProgressDlg::~CProgressDlg() {
    if (m_pWidget != nullptr)
        CProgressDlg::DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* pParent) {
    m_pOwner = GetSafeOwner(pParent);
    // Only an owner found enabled is disabled and remembered, so one that was already disabled
    // stays that way afterwards.
    if (m_pOwner != nullptr && m_pOwner->IsWindowEnabled()) {
        m_pOwner->EnableWindow(FALSE);
        m_bOwnerDisabled = TRUE;
    }
    if (!CDialog::Create(IDD_PROGRESS, pParent)) {
        ReEnableOwner();
        return FALSE;
    }
    return TRUE;
}

void CProgressDlg::ReEnableOwner() {
    if (m_bOwnerDisabled && m_pOwner != nullptr)
        m_pOwner->EnableWindow(TRUE);
    m_bOwnerDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
    ReEnableOwner();
    return CDialog::DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_ctlProgress);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ctlProgress.SetRange32(m_nLower, m_nUpper);
    m_ctlProgress.SetStep(m_nStep);
    m_ctlProgress.SetPos(m_nLower);
    SetWindowText(AfxLoadString(m_nCaptionID));
    return TRUE;
}

// Empty overrides keep the base class's handling of OK and Cancel from running.
void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel() {}

void CProgressDlg::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_ctlProgress.SetRange32(nLower, nUpper);
}

int CProgressDlg::SetPos(int nPos) {
    PumpMessages();
    const int nOld = m_ctlProgress.SetPos(nPos);
    UpdatePercent(nPos);
    return nOld;
}

void CProgressDlg::SetStatus(const char* lpszMessage) {
    SetDlgItemText(IDC_STATUS, lpszMessage);
}

void CProgressDlg::PumpMessages() {
    AfxPumpMessages();
}

// Positions inside the range show 0 to 99, 100 only at the high end; an
// empty range leaves the text as it is.
void CProgressDlg::UpdatePercent(int nPos) {
    if (m_nUpper == m_nLower)
        return;
    // Worked in 64 bits so that no position of a 32-bit range overflows.
    const std::int64_t span = static_cast<std::int64_t>(m_nUpper) - m_nLower;
    auto nPercent = static_cast<int>((static_cast<std::int64_t>(nPos) - m_nLower) * 100 / span);
    // With a range of 0 to 200, position 50 gives 25 and 200 gives 100; position 300 gives 150,
    // which wraps to 50.
    if (nPercent != 100)
        nPercent %= 100;
    char szPercent[16];
    std::snprintf(szPercent, sizeof szPercent, "%d%c", nPercent, '%');
    CString strCurrent;
    GetDlgItemText(IDC_PERCENT, strCurrent);
    // Many positions can share one percentage, so the text is set only when it changes.
    if (strCurrent != szPercent)
        SetDlgItemText(IDC_PERCENT, szPercent);
}
