/*
 * Relays control notifications to the parent frame and leaves that frame on destruction.
 */
#include "CControlBar.h"

#include "CFrameWnd.h"

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    CFrameWnd* pFrame = GetParentFrame();
    // Without a parent frame the notification counts as unhandled.
    return pFrame != nullptr && pFrame->SendMessage(WM_COMMAND, wParam, lParam) != 0 ? TRUE : FALSE;
}

void CControlBar::OnDestroy() {
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RemoveControlBar(this);
}
