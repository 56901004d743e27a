// The program's string table: texts the framework and the system's classes
// look up by number.
#pragma once

#include "framework/AfxTypes.h"

struct StringResource {
    UINT nID;
    const char* pszText;
};

// The text of string nID; null when the table has none.
const char* FindStringResource(UINT nID);
