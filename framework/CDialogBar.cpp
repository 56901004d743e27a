#include "CDialogBar.h"

#include "AfxDialogTemplate.h"
#include "AfxWidgets.h"
#include "CFrameWnd.h"

#include "resources/DialogTable.h"

#include <QApplication>

// A bar object that goes before its window takes the controls' window
// objects with it; the window itself goes with the base.
CDialogBar::~CDialogBar() {
    if (m_pWidget != nullptr)
        AfxReleaseDlgControls(m_pWidget);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    const DialogResource* pTemplate = FindDialogResource(nIDTemplate);
    if (pTemplate == nullptr || m_pWidget != nullptr || pParentWnd == nullptr ||
        pParentWnd->m_pWidget == nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;
    const AfxDialogFont font = AfxGetDialogFont(*pTemplate);
    const CRect client =
        AfxMapDialogRect(font.baseUnits, CRect(0, 0, pTemplate->cx, pTemplate->cy));
    m_sizeDefault = CSize(client.Width(), client.Height());

    auto* pWidget = new AfxDialogBarWidget(this, pParentWnd->m_pWidget);
    pWidget->hide();
    pWidget->setFont(AfxDialogQFont(font));
    // As wide as the edge it docks along, as tall as the template.
    const int nBorder = (nStyle & CBRS_BORDER_BOTTOM) != 0 ? AfxDialogBarWidget::kBorderBottom : 0;
    pWidget->setFixedHeight(client.Height() + nBorder);
    AfxCreateDlgControls(*pTemplate, font, pWidget, this);

    CREATESTRUCT cs;
    cs.style = pTemplate->dwStyle;
    cs.cx = client.Width();
    cs.cy = client.Height();
    cs.hwndParent = pParentWnd;
    if (!CreateWidget(pWidget, nullptr, cs))
        return FALSE;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->AddControlBar(nID, this);
    return TRUE;
}
