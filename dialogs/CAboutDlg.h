// The About box: the program's name and version, the maker's copyright line,
// web address and e-mail address beside the application icon, and OK.
#pragma once

#include "framework/CDialog.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT IDD = 100;

    CAboutDlg();
};
