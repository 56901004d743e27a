#include "StringTable.h"

namespace {

const StringResource g_strings[] = {
    {57344, "Qolt"},                                // the application title
    {57345, "Copyright (C) 1998 Marlith products"}, // the idle prompt
    // The document template's fields: title, document name, new-document name,
    // filter name, filter extension, file type id, file type name.
    {105, "Reading TTF files..."}, // the progress dialog's caption
    {128, "Qolt\n\nQolt\n\n\nQolt.Document\nQolt Document"},
};

} // namespace

const char* FindStringResource(UINT nID) {
    for (const StringResource& s : g_strings) {
        if (s.nID == nID)
            return s.pszText;
    }
    return nullptr;
}
