// The Preference dialog: eight check boxes, one per bit of the lines each
// item block shows and of the installation and mouse switches.
#pragma once

#include "framework/CDialog.h"

class CPreferenceDlg : public CDialog {
public:
    static constexpr UINT IDD = 133;

    explicit CPreferenceDlg(CWnd* pParent = nullptr);

    BOOL m_bShowCopyright = FALSE;    // 1003
    BOOL m_bLeftButton = FALSE;       // 1017
    BOOL m_bShowExample = FALSE;      // 1010
    BOOL m_bShowFamilyName = FALSE;   // 1006
    BOOL m_bShowTrademark = FALSE;    // 1005
    BOOL m_bV010Compatible = FALSE;   // 1013, a disabled box
    BOOL m_bShowVersion = FALSE;      // 1004
    BOOL m_bCopyToFontFolder = FALSE; // 1016

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
