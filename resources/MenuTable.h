// The program's menus as data: each item is one row, as a menu script lists it.
#pragma once

#include "framework/AfxTypes.h"

#include <cstddef>

// Level 0 rows are the popups (of the menu bar, or of a context menu); the
// rows that follow at level 1 are that popup's items. A row without text is a
// separator.
struct MenuResourceItem {
    int nLevel;
    UINT nID;
    const char* pszText;
};

struct MenuResource {
    UINT nID;
    const MenuResourceItem* pItems;
    std::size_t nCount;
};

// Menu nID; null when the program has none.
const MenuResource* FindMenuResource(UINT nID);
