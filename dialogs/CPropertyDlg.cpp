/*
 * Ties the dialog's string members to its edit controls, so strings assigned before DoModal appear
 * when the dialog opens.
 */
#include "CPropertyDlg.h"

CPropertyDlg::CPropertyDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// One list serves both directions: pDX decides whether members fill the edits or are read back
// from them.
void CPropertyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1003, m_strCopyright);
    DDX_Text(pDX, 1101, m_strFamilyName);
    DDX_Text(pDX, 1102, m_strSubfamilyName);
    DDX_Text(pDX, 1103, m_strUniqueID);
    DDX_Text(pDX, 1104, m_strFullName);
    DDX_Text(pDX, 1105, m_strVersion);
    DDX_Text(pDX, 1106, m_strPostScriptName);
    DDX_Text(pDX, 1005, m_strTrademark);
}
