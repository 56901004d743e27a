// Files dropped on a window: the handle that a window's OnDropFiles gets, and
// the calls that read it.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

#include <vector>

// The local paths of one drop, in the order the drag source gave them, each
// whole (no length limit).
struct AfxDropFiles {
    std::vector<CString> m_aPaths;
};
using HDROP = AfxDropFiles*;

// With iFile 0xFFFFFFFF: the number of names. With lpszFile null: the length
// of name iFile in bytes, without the terminating null. Otherwise copies name
// iFile into lpszFile, null-terminated and cut to cch - 1 bytes if longer, and
// returns the number of bytes copied. 0 for a name that is not there.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, char* lpszFile, UINT cch);
// Releases the names; the handle reads as empty afterwards.
void DragFinish(HDROP hDrop);
