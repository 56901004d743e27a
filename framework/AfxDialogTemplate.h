// Windows from dialog templates (resources/DialogTable.h): the controls made
// as children of a host widget, the template's dialog-init list, tab stops
// and the dialog manager's keys. Shared by every window built from a
// template; each control's own behaviour is its kind's (AfxControls.h).
#pragma once

#include "AfxDialogFont.h"
#include "AfxTypes.h"

struct DialogResource;
class CWnd;
class QKeyEvent;
class QWidget;

// Makes the template's controls as children of pHost in template order,
// which is also their tab order, each with a window object that
// CWnd::GetDlgItem finds. Their notifications reach pNotify as WM_COMMAND
// (control id, notification code).
void AfxCreateDlgControls(const DialogResource& dlg, const AfxDialogFont& font, QWidget* pHost,
                          CWnd* pNotify);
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

// The dialog manager's keys for a host of template controls: Enter sends the
// command of the focused push button, else of the default button (the
// BS_DEFPUSHBUTTON control, else IDOK), also when that button is hidden, but
// not when it is disabled; Escape sends IDCANCEL. TRUE when the key was one
// of these.
bool AfxHandleDialogKey(CWnd* pDlg, QWidget* pHost, QKeyEvent* event);
