// Windows from dialog templates (resources/DialogTable.h): the template's
// font and its dialog base units, dialog units to pixels, the controls made
// as children of a host widget, and the dialog manager's keys. Shared by
// every window built from a template.
#pragma once

#include "AfxTypes.h"
#include "CRect.h"
#include "CSize.h"
#include "CString.h"

struct DialogResource;
class CWnd;
class QFont;
class QKeyEvent;
class QWidget;

// The template's font as it was made: its dialog base units (the average
// width of the letters, the character height), its em height in pixels and
// the toolkit family that draws it (empty: the default).
struct AfxDialogFont {
    CSize baseUnits;
    int nPixelHeight = 0;
    CString strFamily;
};
AfxDialogFont AfxGetDialogFont(const DialogResource& dlg);
// The toolkit font for the template's controls.
QFont AfxDialogQFont(const AfxDialogFont& font);

// Dialog units to pixels: x by the average width / 4, y by the height / 8,
// each rounded to the nearest pixel (halves away from zero).
CRect AfxMapDialogRect(const CSize& baseUnits, const CRect& rect);

// Makes the template's controls as children of pHost in template order,
// which is also their tab order, each with a window object that
// CWnd::GetDlgItem finds. Their notifications reach pNotify as WM_COMMAND
// (control id, notification code).
void AfxCreateDlgControls(const DialogResource& dlg, const AfxDialogFont& font, QWidget* pHost,
                          CWnd* pNotify);
// The control window of pHost with id nID; null when there is none.
QWidget* AfxFindDlgControl(const QWidget* pHost, int nID);
// The id a control was made with (-1 for none).
int AfxDlgControlID(const QWidget* pControl);
// Makes pWnd the window object of control nID of pHost in place of the one
// made with it; FALSE when there is no such control or another class member
// has it already.
BOOL AfxTakeDlgControl(QWidget* pHost, int nID, CWnd* pWnd, CWnd* pParent);
// Tells the window objects of pHost's controls that their windows are gone,
// before pHost itself goes with them.
void AfxReleaseDlgControls(QWidget* pHost);
// Gives the focus to pHost's first enabled, visible control with WS_TABSTOP.
void AfxFocusFirstTabStop(QWidget* pHost);
// Moves the focus to the next (or previous) such control after the one that
// has it, round from the last to the first; FALSE when pHost has none.
bool AfxFocusNextTabStop(QWidget* pHost, bool bNext);
// The dialog-init list of template nID (its messages, in order) sent to
// pHost's controls.
void AfxApplyDialogInit(QWidget* pHost, UINT nID);
// A control message (BM_, CB_) to a template control; 0 for a message the
// control does not know.
LRESULT AfxSendControlMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog manager's keys for a host of template controls: Enter sends the
// command of the focused push button, else of the default button (the
// BS_DEFPUSHBUTTON control, else IDOK), also when that button is hidden, but
// not when it is disabled; Escape sends IDCANCEL. TRUE when the key was one
// of these.
bool AfxHandleDialogKey(CWnd* pDlg, QWidget* pHost, QKeyEvent* event);
