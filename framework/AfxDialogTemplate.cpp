#include "AfxDialogTemplate.h"

#include "AfxControls.h"
#include "AfxMessageBox.h"
#include "AfxWidgets.h"
#include "CWnd.h"

#include "resources/DialogTable.h"

#include <QFont>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

void AfxCreateDlgControls(const DialogResource& dlg, const AfxDialogFont& font, QWidget* pHost,
                          CWnd* pNotify) {
    const QFont qfont = AfxDialogQFont(font);
    std::vector<QWidget*> frames;
    for (std::size_t i = 0; i < dlg.nItems; ++i) {
        const DialogItemResource& item = dlg.pItems[i];
        const CRect rect = AfxMapDialogRect(
            font.baseUnits, CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
        QWidget* pControl = AfxCreateDlgControl(item, qfont, rect, pHost, pNotify);
        if (AfxControlKindOf(item).bFrame)
            frames.push_back(pControl);
    }
    // A frame lies beneath the controls it frames, so that every click
    // reaches them.
    for (QWidget* pFrame : frames)
        pFrame->lower();
    AfxApplyDialogInit(pHost, dlg.nID);
}

void AfxReleaseDlgControls(QWidget* pHost) {
    for (QWidget* pControl : AfxDlgControls(pHost))
        AfxDetachWidgetTree(pControl, true);
}

void AfxFocusFirstTabStop(QWidget* pHost) {
    for (QWidget* pControl : AfxDlgControls(pHost)) {
        if ((AfxDlgControlStyle(pControl) & WS_TABSTOP) != 0 && pControl->isEnabled() &&
            pControl->isVisible()) {
            pControl->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool AfxFocusNextTabStop(QWidget* pHost, bool bNext) {
    std::vector<QWidget*> stops;
    int nCurrent = -1;
    const QWidget* pFocus = pHost->focusWidget();
    for (QWidget* pControl : AfxDlgControls(pHost)) {
        if ((AfxDlgControlStyle(pControl) & WS_TABSTOP) == 0 || !pControl->isEnabled() ||
            !pControl->isVisible())
            continue;
        if (pFocus != nullptr && (pControl == pFocus || pControl->isAncestorOf(pFocus)))
            nCurrent = static_cast<int>(stops.size());
        stops.push_back(pControl);
    }
    if (stops.empty())
        return false;
    const auto n = static_cast<int>(stops.size());
    const int nNext = nCurrent < 0 ? (bNext ? 0 : n - 1) : (nCurrent + (bNext ? 1 : n - 1)) % n;
    stops[nNext]->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void AfxApplyDialogInit(QWidget* pHost, UINT nID) {
    // The list's messages are numbered as 16-bit windows numbered them.
    constexpr UINT kAddString16 = 0x0403;
    const DialogInitResource* pInit = FindDialogInitResource(nID);
    if (pInit == nullptr)
        return;
    for (std::size_t i = 0; i < pInit->nCount; ++i) {
        const DialogInitEntry& entry = pInit->pEntries[i];
        QWidget* pControl = AfxFindDlgControl(pHost, entry.nControlID);
        if (entry.nMessage == kAddString16)
            AfxSendControlMessage(pControl, CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(entry.pszData));
    }
}

bool AfxHandleDialogKey(CWnd* pDlg, QWidget* pHost, QKeyEvent* event) {
    if (pDlg == nullptr || event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    int nID = IDOK;
    QWidget* pFocus = pHost->focusWidget();
    const AfxControlKind* pFocusKind = AfxControlKindOf(pFocus);
    if (pFocusKind != nullptr && pFocusKind->bPushButton && pFocus->parent() == pHost) {
        nID = AfxDlgControlID(pFocus);
    } else {
        for (QWidget* pControl : AfxDlgControls(pHost)) {
            if (AfxControlKindOf(pControl)->bPushButton &&
                (AfxDlgControlStyle(pControl) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                nID = AfxDlgControlID(pControl);
                break;
            }
        }
    }
    if (const QWidget* pButton = AfxFindDlgControl(pHost, nID);
        pButton != nullptr && !pButton->isEnabled())
        return true;
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED));
    return true;
}
