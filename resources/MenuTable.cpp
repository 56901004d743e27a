#include "MenuTable.h"

namespace {

// Menu 128: the main frame's menu bar.
const MenuResourceItem g_mainMenu[] = {
    {0, 0, "&File"}, {1, 57665, "E&xit"},     // ID_APP_EXIT
    {0, 0, "&View"}, {1, 59392, "&Stylebar"}, // ID_VIEW_TOOLBAR
    {1, 0, nullptr}, {1, 32771, "&Preference"},
    {0, 0, "&Help"}, {1, 57664, "&About Qolt..."}, // ID_APP_ABOUT
};

// Menu 134: the item context menu of the view; one popup, "ViewR".
const MenuResourceItem g_itemMenu[] = {
    {0, 0, "ViewR"},
    {1, 32780, "&Install"},
    {1, 0, nullptr},
    {1, 32782, "&Property"},
};

const MenuResource g_menus[] = {
    {128, g_mainMenu, sizeof g_mainMenu / sizeof g_mainMenu[0]},
    {134, g_itemMenu, sizeof g_itemMenu / sizeof g_itemMenu[0]},
};

} // namespace

const MenuResource* FindMenuResource(UINT nID) {
    for (const MenuResource& menu : g_menus) {
        if (menu.nID == nID)
            return &menu;
    }
    return nullptr;
}
