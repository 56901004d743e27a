// Looking up the program's strings by number.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

// The prompt shown while the program is idle.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

// The text of string nID; empty when the string table has none.
CString AfxLoadString(UINT nID);
