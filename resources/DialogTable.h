// The program's dialog templates as data: the dialog's styles, size, caption
// and font, and its controls in template order (which is also the tab order),
// every position and size in dialog units. A dialog-init list holds messages
// sent to a template's controls when the template is made into windows.
#pragma once

#include "framework/AfxStyles.h"
#include "framework/AfxTypes.h"

#include <cstddef>

// The window class of a control; the control's styles choose among the
// kinds a class makes (a push button, check box or group box of Button).
enum class DialogControlClass {
    Button,
    Edit,
    Static,
    ComboBox,
    ProgressBar, // "msctls_progress32"
};

struct DialogItemResource {
    DialogControlClass controlClass;
    int nID; // -1 for a control that no code addresses
    const char* pszText;
    int x;
    int y;
    int cx;
    int cy;
    DWORD dwStyle;
    DWORD dwExStyle = 0;
    UINT nImageID = 0; // the icon of an SS_ICON static
};

struct DialogResource {
    UINT nID;
    DWORD dwStyle;
    DWORD dwExStyle;
    int x;
    int y;
    int cx;
    int cy;
    const char* pszCaption; // null: none
    WORD wPointSize;
    WORD wWeight;
    BYTE bItalic;
    BYTE bCharSet;
    const char* pszFaceName; // UTF-8
    const DialogItemResource* pItems;
    std::size_t nItems;
};

// One message of a dialog-init list, sent to control nControlID with the
// text as its data (0x0403 adds the text to a combo box's list).
struct DialogInitEntry {
    int nControlID;
    UINT nMessage;
    const char* pszData;
};

struct DialogInitResource {
    UINT nID;
    const DialogInitEntry* pEntries;
    std::size_t nCount;
};

// Template nID; null when the program has none.
const DialogResource* FindDialogResource(UINT nID);
// The dialog-init list of template nID; null when it has none.
const DialogInitResource* FindDialogInitResource(UINT nID);
