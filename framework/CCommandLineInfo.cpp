#include "CCommandLineInfo.h"

// Switches ask for nothing here; only the first plain argument counts.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    (void)bLast;
    if (bFlag)
        return;
    if (m_strFileName.empty())
        m_strFileName = pszParam;
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}
