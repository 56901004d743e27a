// What the command line asks the application to do at start-up.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument; bFlag when it is a switch (it began with '-', now cut off).
    // The first argument that is not a switch is the file to open.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
};
