// A control bar whose controls come from a dialog template (and its
// dialog-init list), laid out in the template's dialog units. It handles keys
// as a dialog does; its window shows once its frame docks it.
#pragma once

#include "AfxTypes.h"
#include "CControlBar.h"
#include "CSize.h"

class CDialogBar : public CControlBar {
public:
    CDialogBar() = default;
    ~CDialogBar() override;

    // The bar's window inside pParentWnd from template nIDTemplate, with
    // control bar style nStyle (CBRS_) and child window id nID, hidden until
    // docked; the frame knows it by nID from here on. FALSE when there is no
    // such template.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    // The template's size in pixels (the client area, without the border).
    CSize m_sizeDefault;
};
