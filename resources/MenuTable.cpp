#include "MenuTable.h"

#include "ResourceIds.h"

namespace {

// The main frame's menu bar.
const MenuResourceItem g_mainMenu[] = {
    {0, 0, "&File"}, {1, 57665, "E&xit"},     // ID_APP_EXIT
    {0, 0, "&View"}, {1, 59392, "&Stylebar"}, // ID_VIEW_TOOLBAR
    {1, 0, nullptr}, {1, ID_PREFERENCE, "&Preference"},
    {0, 0, "&Help"}, {1, 57664, "&About Qolt..."}, // ID_APP_ABOUT
};

// The item context menu of the view; one popup, "ViewR".
const MenuResourceItem g_itemMenu[] = {
    {0, 0, "ViewR"},
    {1, ID_INSTALL, "&Install"},
    {1, 0, nullptr},
    {1, ID_PROPERTY, "&Property"},
};

const MenuResource g_menus[] = {
    {IDR_MAINFRAME, g_mainMenu, sizeof g_mainMenu / sizeof g_mainMenu[0]},
    {IDR_ITEM_MENU, g_itemMenu, sizeof g_itemMenu / sizeof g_itemMenu[0]},
};

} // namespace

const MenuResource* FindMenuResource(UINT nID) {
    for (const MenuResource& menu : g_menus) {
        if (menu.nID == nID)
            return &menu;
    }
    return nullptr;
}
