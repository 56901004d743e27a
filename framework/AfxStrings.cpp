/*
 * Wraps string-table lookups in CString, a null result becoming an empty string.
 */
#include "AfxStrings.h"

#include "resources/StringTable.h"

CString AfxLoadString(UINT nID) {
    const char* text = FindStringResource(nID);
    return text != nullptr ? CString(text) : CString();
}
