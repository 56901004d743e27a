#include "CAboutDlg.h"

// No parent: the framework makes it modal to the main frame.
CAboutDlg::CAboutDlg() : CDialog(IDD) {}
