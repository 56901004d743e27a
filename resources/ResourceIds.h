// The numbers of the program's own resources and commands, shared by the
// tables that define them and the code that loads or handles them.
#pragma once

#include "framework/AfxTypes.h"

// The document template, and the main menu, icon and string it finds by it.
inline constexpr UINT IDR_MAINFRAME = 128;
// The view's item context menu.
inline constexpr UINT IDR_ITEM_MENU = 134;

// Commands of the menus that the document handles.
inline constexpr UINT ID_PREFERENCE = 32771;
inline constexpr UINT ID_INSTALL = 32780;
inline constexpr UINT ID_PROPERTY = 32782;
