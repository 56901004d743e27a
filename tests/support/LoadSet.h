// Loads files into the document as start-up does: the view's item count
// follows each record, then the views lay the set out afresh.
#pragma once

#include "document/CQoltDoc.h"
#include "view/CQoltView.h"

#include <string>
#include <vector>

inline void LoadSet(CQoltDoc* pDoc, CQoltView* pView, const std::vector<std::string>& paths) {
    pView->m_nItems = 0;
    pDoc->ResetFonts(static_cast<int>(paths.size()));
    for (const std::string& path : paths) {
        pDoc->AddFontFile(path.c_str());
        pView->MeasureAhead(pView->m_nItems++);
    }
    pDoc->UpdateAllViews(nullptr);
}
