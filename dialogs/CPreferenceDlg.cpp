/*
 * Binds eight check boxes to BOOL members by control ID; the IDs follow no order here, so each
 * pair has to match the dialog's own template.
 */
#include "CPreferenceDlg.h"

CPreferenceDlg::CPreferenceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPreferenceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 1003, m_bShowCopyright);
    DDX_Check(pDX, 1017, m_bLeftButton);
    DDX_Check(pDX, 1010, m_bShowExample);
    DDX_Check(pDX, 1006, m_bShowFamilyName);
    DDX_Check(pDX, 1005, m_bShowTrademark);
    DDX_Check(pDX, 1013, m_bV010Compatible);
    DDX_Check(pDX, 1004, m_bShowVersion);
    DDX_Check(pDX, 1016, m_bCopyToFontFolder);
}
