// Measures of text made ahead on other threads, for the font that
// CFont::CreatePointFontIndirect makes from a LOGFONT, on a device of dpiY
// dots per inch, for the named font file. A layout of many files starts them
// as the files come, and takes them when it places the blocks; a measure
// taken ahead equals one made in place. Only a font that is its file's own
// (the file is installed in the font table under the face name) is measured
// ahead. Called from the user-interface thread.
#pragma once

#include "AfxTypes.h"
#include "CSize.h"
#include "CString.h"
#include "LOGFONT.h"

// Where a measure made ahead stands.
enum class AheadState {
    kQueued,    // no worker has started it: measuring it here takes it over
    kMeasuring, // a worker is making it
    kMeasured,  // finished
    kNotAhead,  // nobody makes it ahead: the caller measures it itself
};

// The text cell of a font file, the same at every size and decoration: a
// layout keeps it and works each size's line height out of it.
struct AfxTextCell {
    int unitsPerEm = 0;
    int ascent = 0;
    int descent = 0;
};

// Starts measuring `text` in that font, unless it is measured or queued already.
void AfxPrepareTextAhead(const LOGFONT& logFont, int dpiY, const char* pszFontFile,
                         const CString& text);
// Where the measure of `text` in that font stands, with *pSize when it is
// kMeasured. Never waits.
AheadState AfxPeekTextAhead(const LOGFONT& logFont, int dpiY, const char* pszFontFile,
                            const CString& text, CSize* pSize);
// The text cell the font file's reader kept, when the font is that file's
// own; FALSE when only a measure can tell its line height.
BOOL AfxGetTextCellAhead(const LOGFONT& logFont, const char* pszFontFile, AfxTextCell* pCell);
// The line height a measure in that font gives, its file's cell being this one.
LONG AfxLineHeightOfCell(const AfxTextCell& cell, LONG lfHeight, int dpiY);
