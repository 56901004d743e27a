/*
 * Describes five dialogs as constant tables and finds one of them by number. Each control array is
 * written first, then a row of `g_dialogs` ties it to the window's own styles, size and font.
 * Initial control contents live apart, in `g_dialogInits`, joined to a dialog only by using the
 * same number. Both lookups hand out pointers into these tables, so nothing is copied and callers
 * must not free the result.
 */
#include "DialogTable.h"

#include "InterfaceFace.h"

namespace {

using enum DialogControlClass;

// The face of every dialog.
const char* const szDialogFace = kInterfaceFace;

// Includes WS_VISIBLE, so a control meant to start hidden has to begin from WS_CHILD alone, as the
// style bar's OK button does.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// BS_AUTOCHECKBOX is a button kind held as a number in the low bits, not a flag: combined with
// BS_GROUPBOX (3 | 7 = 7) it would turn into a group box. Add only real flags to this, as
// `kIconBox` does.
constexpr DWORD kCheckBox = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
// Read-only yet a tab stop, so the value can still be reached and selected; ES_AUTOHSCROLL lets
// text longer than the field scroll.
constexpr DWORD kFieldEdit = kChild | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
// DS_SETFONT marks a template that carries a font, which the point size and face in its
// `g_dialogs` row supply.
constexpr DWORD kModalToolDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// Dialog 100: the About box.
const DialogItemResource g_aboutItems[] = {
    {Static, -1, nullptr, 7, 7, 18, 20, kChild | SS_ICON, 0, 128},
    {Static, -1, "Qolt Version " QOLT_VERSION, 31, 7, 148, 8, kChild | SS_LEFT | WS_GROUP},
    {Static, -1, "Copyright (C) 1998 Marlith products", 31, 19, 148, 8, kChild | SS_LEFT},
    {Static, -1, "https://marlith.example", 40, 29, 159, 8, kChild | SS_LEFT},
    {Static, -1, "qolt@marlith.example", 40, 39, 162, 8, kChild | SS_LEFT},
    {Button, 1, "OK", 186, 7, 35, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
};

// Dialog 133: Preference.
const DialogItemResource g_preferenceItems[] = {
    {Button, 1006, "Show &Font family name", 13, 17, 102, 10, kCheckBox},
    {Button, 1010, "Show Example", 13, 31, 102, 10, kCheckBox},
    {Button, 1003, "Show &Copyright notice", 13, 45, 102, 10, kCheckBox},
    {Button, 1004, "Show &Version string", 13, 59, 102, 10, kCheckBox},
    {Button, 1005, "Show &Trademark", 13, 73, 102, 10, kCheckBox},
    {Button, 1016, "&Copy to font folder", 131, 17, 95, 11, kCheckBox},
    {Button, 1013, "v.0.10 compatible mode", 131, 31, 95, 10, kCheckBox | WS_DISABLED},
    {Button, 1017, "Enable Left button", 131, 60, 95, 10, kCheckBox},
    {Button, 1, "OK", 62, 101, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {Button, 2, "Cancel", 127, 101, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {Button, -1, "UI", 125, 50, 107, 24, kChild | BS_GROUPBOX},
    {Button, -1, "TTF file info.", 7, 7, 115, 84, kChild | BS_GROUPBOX},
    {Button, -1, "Miscellaneous", 125, 7, 107, 41, kChild | BS_GROUPBOX},
};

// Dialog 148: Property.
const DialogItemResource g_propertyItems[] = {
    {Edit, 1003, "", 12, 16, 171, 12, kFieldEdit},
    {Edit, 1101, "", 12, 40, 171, 12, kFieldEdit},
    {Edit, 1102, "", 12, 64, 171, 12, kFieldEdit},
    {Edit, 1103, "", 12, 88, 171, 12, kFieldEdit},
    {Edit, 1104, "", 12, 112, 171, 12, kFieldEdit},
    {Edit, 1105, "", 12, 136, 171, 12, kFieldEdit},
    {Edit, 1106, "", 12, 160, 171, 12, kFieldEdit},
    {Edit, 1005, "", 12, 184, 171, 12, kFieldEdit},
    {Button, 1, "OK", 70, 202, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {Static, -1, "Copyright", 7, 7, 100, 8, kLabel},
    {Static, -1, "Font family name", 7, 31, 100, 8, kLabel},
    {Static, -1, "Sub family name", 7, 55, 100, 8, kLabel},
    {Static, -1, "Unique identifer", 7, 79, 100, 8, kLabel},
    {Static, -1, "Font name", 7, 103, 100, 8, kLabel},
    {Static, -1, "Version", 7, 127, 100, 8, kLabel},
    {Static, -1, "PostScript name", 7, 151, 100, 8, kLabel},
    {Static, -1, "Trademark", 7, 175, 100, 8, kLabel},
};

// Dialog 104: the progress of a load; no caption text of its own, no close box.
const DialogItemResource g_progressItems[] = {
    {ProgressBar, 1003, "Progress1", 12, 16, 129, 13, kChild | WS_BORDER},
    {Static, 1004, "0 %", 143, 19, 23, 8, kLabel},
    {Static, 1005, "Opening TTF files...", 4, 4, 162, 8, kLabel},
};

// Dialog 108: the style bar, a child window that its control bar shows.
constexpr DWORD kIconBox = kCheckBox | BS_PUSHLIKE | BS_ICON;
// The edit ends at 35 + 167 = 202 and the hidden OK button fills the gap before the combo box at
// 218. The combo box's 111 units exceed the bar's height of 20 because they include the
// dropped-down list. The three icon boxes touch: 255 + 12 = 267, 267 + 12 = 279.
const DialogItemResource g_styleBarItems[] = {
    {Button, 1, "OK", 203, 4, 14, 12, WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {Edit, 1000, "", 35, 4, 167, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ComboBox, 1004, "", 218, 4, 29, 111, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN},
    {Static, -1, "Text :", 10, 6, 20, 8, kLabel},
    {Button, 1013, nullptr, 255, 4, 12, 12, kIconBox},
    {Button, 1014, nullptr, 267, 4, 12, 12, kIconBox},
    {Button, 1015, nullptr, 279, 4, 12, 12, kIconBox},
};

// The style bar's size list, in the order it shows: 0x0403 adds a string.
const DialogInitEntry g_styleBarInit[] = {
    {1004, 0x0403, "8"},  {1004, 0x0403, "9"},  {1004, 0x0403, "10"}, {1004, 0x0403, "11"},
    {1004, 0x0403, "12"}, {1004, 0x0403, "14"}, {1004, 0x0403, "16"}, {1004, 0x0403, "18"},
    {1004, 0x0403, "20"}, {1004, 0x0403, "22"}, {1004, 0x0403, "24"}, {1004, 0x0403, "26"},
    {1004, 0x0403, "28"}, {1004, 0x0403, "36"}, {1004, 0x0403, "48"}, {1004, 0x0403, "72"},
};

// Deduces the length from the array's type, 6 for `g_aboutItems`; a pointer does not compile here,
// where a sizeof division would give a wrong count.
template <class T, std::size_t N> constexpr std::size_t Count(const T (&)[N]) {
    return N;
}

// The run 9, 0, 0, 1 is point size, weight (0 leaves it to the font), italic and character set (1
// is the default set). Numbers must stay unique, since the lookup stops at the first match.
const DialogResource g_dialogs[] = {
    {100, kModalToolDialog, WS_EX_TOOLWINDOW, 0, 0, 226, 54, "About Qolt...", 9, 0, 0, 1,
     szDialogFace, g_aboutItems, Count(g_aboutItems)},
    {104, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, WS_EX_TOOLWINDOW, 0, 0,
     170, 36, nullptr, 9, 0, 0, 1, szDialogFace, g_progressItems, Count(g_progressItems)},
    {133, kModalToolDialog, WS_EX_TOOLWINDOW, 0, 0, 239, 122, "Preference", 9, 0, 0, 1,
     szDialogFace, g_preferenceItems, Count(g_preferenceItems)},
    {148, kModalToolDialog, WS_EX_TOOLWINDOW, 0, 0, 190, 224, "Property", 9, 0, 0, 1, szDialogFace,
     g_propertyItems, Count(g_propertyItems)},
    {108, WS_CHILD | DS_SETFONT, 0, 0, 0, 296, 20, nullptr, 9, 0, 0, 1, szDialogFace,
     g_styleBarItems, Count(g_styleBarItems)},
};

// Control numbers repeat between dialogs (1004 is also a check box in 133 and a label in 104), so
// a list has meaning only for the template its row names.
const DialogInitResource g_dialogInits[] = {
    {108, g_styleBarInit, Count(g_styleBarInit)},
};

} // namespace

const DialogResource* FindDialogResource(UINT nID) {
    // Iterates by reference because the address of the element is returned; a copy would be gone
    // after the call.
    for (const DialogResource& dialog : g_dialogs) {
        if (dialog.nID == nID)
            return &dialog;
    }
    return nullptr;
}

const DialogInitResource* FindDialogInitResource(UINT nID) {
    for (const DialogInitResource& init : g_dialogInits) {
        if (init.nID == nID)
            return &init;
    }
    // An ordinary result, not a failure: 100, 104, 133 and 148 have templates but no list.
    return nullptr;
}
