// A dialog built from a template of resources/DialogTable: modal (DoModal,
// ended by EndDialog) or modeless (Create, ended by DestroyWindow), with data
// exchange between the class's members and its controls.
#pragma once

#include "AfxMessageBox.h"
#include "AfxTypes.h"
#include "CSize.h"
#include "CString.h"
#include "CWnd.h"

#include <functional>

class CDialog;

// One pass of data exchange: from the controls into the members when
// m_bSaveAndValidate is set, else from the members into the controls.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

// The text of control nIDC.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The state of check box nIDC: 0 clear, 1 ticked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
// Control nIDC becomes rControl's window (once; later passes leave it).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    // nIDTemplate 0: a dialog whose template Create names.
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally, modal to the main frame when it has no
    // parent; IDOK or IDCANCEL (what EndDialog was given), -1 when the
    // dialog could not be made. The window is gone on return.
    virtual int DoModal();
    // Makes the modeless dialog; it shows at once when its template has
    // WS_VISIBLE. FALSE when it could not be made.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal dialog with nResult; hides a modeless one.
    void EndDialog(int nResult);

    // After the controls exist, before the dialog shows: the base exchanges
    // the data into the controls. TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    // IDOK: the data out of the controls, then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (also Escape and the close request): EndDialog(IDCANCEL).
    virtual void OnCancel();
    // Runs DoDataExchange in one direction; TRUE when it succeeded.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // The class's exchanges, in the order the class gives them.
    virtual void DoDataExchange(CDataExchange* pDX);

    // Commands from the controls (IDOK and IDCANCEL included) go through
    // the class's message map first.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    UINT m_nIDTemplate;

private:
    // The window from the template with its controls, and OnInitDialog; the
    // window is not shown yet.
    BOOL CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd);

    int m_nModalResult = -1;
    bool m_bInModalLoop = false;
};

// Who runs a modal dialog: a handler given here, called once the dialog is
// built and its modal loop runs, instead of a person. It reads and sets the
// dialog's controls and presses its buttons; a dialog it leaves open is
// closed as the window manager's close would. Empty: a person again.
using AfxDialogHandler = std::function<void(CDialog* pDlg)>;
void AfxSetDialogHandler(AfxDialogHandler handler);
