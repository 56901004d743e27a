// The small modeless dialog that shows how far a load of dropped files has
// come: a bar, a percentage and the file just read. While it exists its owner
// is disabled; each position update first empties the message queue, so the
// windows repaint during a load that does not return to the message loop.
// No one can close it but its creator: no close box, Enter and Esc do nothing.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CDialog.h"
#include "framework/CProgressCtrl.h"

class CProgressDlg : public CDialog {
public:
    // nCaptionID: the caption's string number, 0 for "Reading TTF files...".
    explicit CProgressDlg(UINT nCaptionID = 0);
    // Destroys the window if it is still there, so the owner is enabled again.
    ~CProgressDlg() override;
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Disables the owner of pParent (the main window for null) if it is
    // enabled, then shows the dialog; FALSE, with the owner as it was, when
    // the dialog could not be made.
    BOOL Create(CWnd* pParent = nullptr);
    void SetRange(int nLower, int nUpper);
    // Empties the message queue, moves the bar and shows the percentage of
    // nPos in the range; returns the bar's previous position.
    int SetPos(int nPos);
    void SetStatus(const char* lpszMessage);
    // Enables the owner again first, then destroys the window.
    BOOL DestroyWindow() override;

    CProgressCtrl m_ctlProgress;
    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bOwnerDisabled = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter, Esc and the close request leave the dialog as it is.
    void OnOK() override;
    void OnCancel() override;

private:
    void PumpMessages();
    void UpdatePercent(int nPos);
    void ReEnableOwner();

    // The window Create disabled. Kept apart from the parent window, which
    // the framework forgets as soon as the dialog's window goes.
    CWnd* m_pOwner = nullptr;
};
