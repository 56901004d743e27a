// The framework's message box: a modal question titled with the application's
// name. Tests answer it through a replaceable handler instead of a person.
#pragma once

#include "AfxTypes.h"

#include <functional>

// Buttons of the box.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_YESNO = 0x0004;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text with the buttons of nType and returns the button chosen.
int AfxMessageBox(const char* pszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Who answers the box: a handler given here instead of the modal box, or the
// modal box again when the handler is empty.
using AfxMessageBoxHandler = std::function<int(const char* pszText, UINT nType)>;
void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);
