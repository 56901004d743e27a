/*
 * Answers a message box from the first source that applies: an unseen default when interaction is
 * refused or the current gate denies it, then the installed handler, then a modal Qt box. The
 * refusal flag, the handler and the current gate are function-local statics that every call
 * shares. Gates link through m_pOuter, so they must be destroyed in reverse order of construction.
 */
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

bool& InteractionRefused() {
    static bool bRefused = false;
    return bRefused;
}

CInteractionGate*& CurrentGate() {
    static CInteractionGate* pGate = nullptr;
    return pGate;
}

// Only the low four bits choose the buttons, so 0x0024 still counts as MB_YESNO.
bool IsYesNo(UINT nType) {
    return (nType & 0x000F) == MB_YESNO;
}

// The answer of a box that no one sees: only Yes counts as yes.
int UnseenAnswer(UINT nType) {
    return IsYesNo(nType) ? IDNO : IDOK;
}

int ShowModalBox(const char* pszText, UINT nType) {
    const bool bYesNo = IsYesNo(nType);
    // Without widgets there is no one to ask.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return UnseenAnswer(nType);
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
    // Any result but Yes, such as a box ended without a choice, counts as No.
    return result == QMessageBox::Yes ? IDYES : IDNO;
}

} // namespace

int AfxMessageBox(const char* pszText, UINT nType, UINT nIDHelp) {
    (void)nIDHelp; // there is no help file
    const char* text = pszText != nullptr ? pszText : "";
    // This comes before the handler, so a refused box does not reach it either. Only the innermost
    // gate is consulted.
    if (InteractionRefused() || (CurrentGate() != nullptr && !CurrentGate()->MayShow()))
        return UnseenAnswer(nType);
    if (Handler())
        return Handler()(text, nType);
    return ShowModalBox(text, nType);
}

void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
    Handler() = std::move(handler);
}

void AfxRefuseInteraction() {
    InteractionRefused() = true;
}

CInteractionGate::CInteractionGate(std::function<bool()> mayShow)
    : m_mayShow(std::move(mayShow)), m_pOuter(CurrentGate()) {
    CurrentGate() = this;
}

CInteractionGate::~CInteractionGate() {
    CurrentGate() = m_pOuter;
}

bool CInteractionGate::MayShow() {
    if (!m_bAsked) {
        // Set before the callback runs, so a box raised inside it finds m_bAllowed still false and
        // is answered unseen instead of asking again.
        m_bAsked = true;
        // An empty callback counts as a refusal; calling it would throw.
        m_bAllowed = m_mayShow && m_mayShow();
    }
    return m_bAllowed;
}
