// The Property dialog: the eight standard name strings of one font file
// (name IDs 0 to 7) in read-only fields that scroll and can be copied from.
#pragma once

#include "framework/CDialog.h"
#include "framework/CString.h"

class CPropertyDlg : public CDialog {
public:
    static constexpr UINT IDD = 148;

    explicit CPropertyDlg(CWnd* pParent = nullptr);

    CString m_strCopyright;      // name ID 0, edit 1003
    CString m_strFamilyName;     // 1, edit 1101
    CString m_strSubfamilyName;  // 2, edit 1102
    CString m_strUniqueID;       // 3, edit 1103
    CString m_strFullName;       // 4, edit 1104
    CString m_strVersion;        // 5, edit 1105
    CString m_strPostScriptName; // 6, edit 1106
    CString m_strTrademark;      // 7, edit 1005

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
