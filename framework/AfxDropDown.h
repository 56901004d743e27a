// The drop-down combo box as the platform draws one: a 1-px frame, the arrow
// button inside its right edge and the edit field in what they leave, its
// text 1 px in from the frame on each side.
#pragma once

#include "CRect.h"

class QComboBox;
class QWidget;

// A combo box child of pHost: with an edit field (bEditable), which takes
// only the user's typing and pasting that fits its visible width when
// bFitsWidth; without one, a list to choose from.
QComboBox* AfxCreateDropDown(bool bEditable, bool bFitsWidth, QWidget* pHost);
// A drop-down's height in a template is the field's with its list open:
// closed, it is as tall as its font makes it, and the list takes the rest.
void AfxPlaceDropDown(QComboBox* pCombo, const CRect& rect);
