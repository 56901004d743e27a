#include "CDialog.h"

#include "AfxDialogTemplate.h"
#include "AfxStyles.h"
#include "AfxWidgets.h"

#include "resources/DialogTable.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

AfxDialogHandler& Handler() {
    static AfxDialogHandler handler;
    return handler;
}

Qt::WindowFlags WindowFlags(const DialogResource& dlg) {
    // A tool window has the small caption and no task-bar button.
    Qt::WindowFlags flags = (dlg.dwExStyle & WS_EX_TOOLWINDOW) != 0 ? Qt::Tool : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if ((dlg.dwStyle & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if ((dlg.dwStyle & WS_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// Over the middle of the owner's window, or of the screen without one.
void Center(QWidget* pWidget, const CWnd* pOwner) {
    QRect area;
    if (pOwner != nullptr && pOwner->m_pWidget != nullptr)
        area = pOwner->m_pWidget->window()->frameGeometry();
    else if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        area = pScreen->availableGeometry();
    if (area.isValid())
        pWidget->move(area.center() - QPoint(pWidget->width() / 2, pWidget->height() / 2));
}

} // namespace

void AfxSetDialogHandler(AfxDialogHandler handler) {
    Handler() = std::move(handler);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
    if (pDX->m_bSaveAndValidate)
        value = static_cast<BOOL>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_pWidget == nullptr)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate) {
    m_pParentWnd = pParentWnd;
}

// A dialog object that goes before its window takes the controls' window
// objects with it; the window itself goes with the base.
CDialog::~CDialog() {
    if (m_pWidget != nullptr)
        AfxReleaseDlgControls(m_pWidget);
}

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd) {
    const DialogResource* pTemplate = FindDialogResource(nIDTemplate);
    if (pTemplate == nullptr || m_pWidget != nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    const AfxDialogFont font = AfxGetDialogFont(*pTemplate);

    auto* pWidget = new AfxDialogWidget(this, WindowFlags(*pTemplate));
    pWidget->setFont(AfxDialogQFont(font));
    if (pTemplate->pszCaption != nullptr)
        pWidget->setWindowTitle(QString::fromUtf8(pTemplate->pszCaption));
    // The template's size is the client area's.
    const CRect client =
        AfxMapDialogRect(font.baseUnits, CRect(0, 0, pTemplate->cx, pTemplate->cy));
    pWidget->setFixedSize(client.Width(), client.Height());
    AfxCreateDlgControls(*pTemplate, font, pWidget, this);

    // The owner keeps the dialog above it; the dialog is not its child
    // window, so disabling the owner leaves the dialog enabled.
    CWnd* pOwner = GetSafeOwner(pParentWnd);
    if (pOwner != nullptr && pOwner->m_pWidget != nullptr) {
        QWidget* pOwnerWindow = pOwner->m_pWidget->window();
        if (QWindow* pOwnerHandle = pOwnerWindow->windowHandle()) {
            pWidget->winId();
            pWidget->windowHandle()->setTransientParent(pOwnerHandle);
        }
    }

    CREATESTRUCT cs;
    cs.style = pTemplate->dwStyle;
    cs.cx = client.Width();
    cs.cy = client.Height();
    cs.hwndParent = pParentWnd;
    if (pTemplate->pszCaption != nullptr)
        cs.lpszName = pTemplate->pszCaption;
    if (!CreateWidget(pWidget, nullptr, cs))
        return FALSE;
    m_nModalResult = -1;
    const QPointer<QWidget> pAlive = pWidget;
    const BOOL bFocus = OnInitDialog();
    if (pAlive == nullptr || m_pWidget == nullptr)
        return FALSE; // destroyed by its own OnInitDialog
    pWidget->SetInitialFocus(bFocus != FALSE);
    Center(pWidget, pOwner);
    return TRUE;
}

int CDialog::DoModal() {
    if (!CreateFromTemplate(m_nIDTemplate, m_pParentWnd))
        return -1;
    auto* pWidget = static_cast<AfxDialogWidget*>(m_pWidget);
    // EndDialog inside OnInitDialog ends the dialog before it shows.
    if (m_nModalResult == -1) {
        pWidget->setWindowModality(Qt::ApplicationModal);
        if (AfxDialogHandler handler = Handler()) {
            // A zero timer: it runs once the modal loop has begun.
            QTimer::singleShot(0, pWidget, [this, handler = std::move(handler)] {
                handler(this);
                if (m_nModalResult == -1 && m_pWidget != nullptr)
                    m_pWidget->close();
                // A dialog that refuses to close still ends: no one is there to close it.
                if (m_nModalResult == -1)
                    EndDialog(IDCANCEL);
            });
        }
        m_bInModalLoop = true;
        pWidget->exec();
        m_bInModalLoop = false;
    }
    const int nResult = m_nModalResult;
    // The owner takes the keyboard again, as it had it before the dialog
    // (also where no window manager gives it back).
    if (CWnd* pOwner = GetSafeOwner(m_pParentWnd); pOwner != nullptr && pOwner->m_pWidget)
        pOwner->m_pWidget->window()->activateWindow();
    DestroyWindow();
    return nResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    const DialogResource* pTemplate = FindDialogResource(nIDTemplate);
    if (pTemplate == nullptr || !CreateFromTemplate(nIDTemplate, pParentWnd))
        return FALSE;
    if ((pTemplate->dwStyle & WS_VISIBLE) != 0)
        m_pWidget->show();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_pWidget == nullptr)
        return;
    if (m_bInModalLoop)
        static_cast<QDialog*>(m_pWidget)->done(nResult);
    else
        m_pWidget->hide();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (m_pWidget == nullptr)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* pDX) {
    (void)pDX;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}
