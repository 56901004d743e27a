// The kinds of control that dialog templates make, one record each: how a
// control of the kind is made and placed, how its text is read and set, the
// control messages it answers, whether it takes the focus and how its
// notifications reach its window. Window code asks a control's record rather
// than its toolkit class, so a new kind is one record more.
#pragma once

#include "AfxTypes.h"
#include "CRect.h"
#include "CString.h"

#include <vector>

struct DialogItemResource;
class CWnd;
class QFont;
class QWidget;

struct AfxControlKind {
    // Makes the control of item as a child of pHost, drawn in font.
    QWidget* (*pfnCreate)(const DialogItemResource& item, const QFont& font, QWidget* pHost);
    // Puts it at its rectangle in pixels.
    void (*pfnPlace)(QWidget* pControl, const CRect& rect);
    // Its text (UTF-8) and setting it; bytes that are not UTF-8 show as U+FFFD.
    CString (*pfnGetText)(const QWidget* pControl);
    void (*pfnSetText)(QWidget* pControl, const CString& text);
    // A control message (BM_, CB_); 0 for one the kind does not know.
    LRESULT (*pfnMessage)(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam);
    // Sends its notifications to pNotify as WM_COMMAND (control id nID, code).
    void (*pfnConnect)(QWidget* pControl, int nID, CWnd* pNotify);
    // It can have the focus: by Tab when it is a tab stop, else by click.
    bool bTakesFocus;
    // A push button: Enter on it sends its command.
    bool bPushButton;
    // It only frames the controls it lies around, and lies beneath them.
    bool bFrame;
};

// The kind of control a template item makes.
const AfxControlKind& AfxControlKindOf(const DialogItemResource& item);
// The kind of a control made from a template; null for any other widget.
const AfxControlKind* AfxControlKindOf(const QWidget* pWidget);

// Makes the control of item as a child of pHost at rect (pixels), with a
// window object that CWnd::GetDlgItem finds; its notifications reach pNotify
// (none when null).
QWidget* AfxCreateDlgControl(const DialogItemResource& item, const QFont& font, const CRect& rect,
                             QWidget* pHost, CWnd* pNotify);
// pHost's controls in template order.
std::vector<QWidget*> AfxDlgControls(const QWidget* pHost);
// The control window of pHost with id nID; null when there is none.
QWidget* AfxFindDlgControl(const QWidget* pHost, int nID);
// The id a control was made with (-1 for none), and its template style.
int AfxDlgControlID(const QWidget* pControl);
DWORD AfxDlgControlStyle(const QWidget* pControl);
// Makes pWnd the window object of control nID of pHost in place of the one
// made with it; FALSE when there is no such control or another class member
// has it already.
BOOL AfxTakeDlgControl(QWidget* pHost, int nID, CWnd* pWnd, CWnd* pParent);
// A control message (BM_, CB_) to a template control; 0 for a message the
// control does not know or a widget that is no template control.
LRESULT AfxSendControlMessage(QWidget* pControl, UINT message, WPARAM wParam, LPARAM lParam);
