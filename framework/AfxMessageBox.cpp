#include "AfxMessageBox.h"

#include "AfxStrings.h"
#include "CWinApp.h"
#include "CWnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <utility>

namespace {

AfxMessageBoxHandler& Handler() {
    static AfxMessageBoxHandler handler;
    return handler;
}

int ShowModalBox(const char* pszText, UINT nType) {
    const bool bYesNo = (nType & 0x000F) == MB_YESNO;
    // Without widgets there is no one to ask: only Yes counts as yes.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return bYesNo ? IDNO : IDOK;
    CWinApp* pApp = AfxGetApp();
    QWidget* parent = nullptr;
    CString strTitle = AfxLoadString(AFX_IDS_APP_TITLE);
    if (pApp != nullptr) {
        strTitle = pApp->m_strAppName;
        if (pApp->m_pMainWnd != nullptr)
            parent = pApp->m_pMainWnd->m_pWidget;
    }
    const QString title = QString::fromStdString(strTitle);
    QMessageBox box(QMessageBox::NoIcon, title, QString::fromUtf8(pszText),
                    bYesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent);
    const int result = box.exec();
    if (!bYesNo)
        return IDOK;
    return result == QMessageBox::Yes ? IDYES : IDNO;
}

} // namespace

int AfxMessageBox(const char* pszText, UINT nType, UINT nIDHelp) {
    (void)nIDHelp; // there is no help file
    const char* text = pszText != nullptr ? pszText : "";
    if (Handler())
        return Handler()(text, nType);
    return ShowModalBox(text, nType);
}

void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
    Handler() = std::move(handler);
}
