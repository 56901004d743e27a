// The font of a dialog template and its dialog base units: which face draws
// the template's face name, at what size, and how dialog units become pixels.
#pragma once

#include "CRect.h"
#include "CSize.h"
#include "CString.h"

struct DialogResource;
class QFont;

// The template's font as it was made: its dialog base units (the average
// width of the letters, the character height), its em height in pixels and
// the toolkit family that draws it (empty: the default).
struct AfxDialogFont {
    CSize baseUnits;
    int nPixelHeight = 0;
    CString strFamily;
};
AfxDialogFont AfxGetDialogFont(const DialogResource& dlg);
// Tells the font matching, once, which face name is the program's interface
// face (the resources name it), so that its stand-in draws it.
void AfxNameInterfaceFace();
// The toolkit font for the template's controls.
QFont AfxDialogQFont(const AfxDialogFont& font);

// Dialog units to pixels: x by the average width / 4, y by the height / 8,
// each rounded to the nearest pixel (halves away from zero).
CRect AfxMapDialogRect(const CSize& baseUnits, const CRect& rect);
