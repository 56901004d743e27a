// Runs every modal dialog through a test's own function instead of a person,
// for as long as it lives, and counts the dialogs it ran. The function gets
// the built dialog while its modal loop runs.
#pragma once

#include "framework/CDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class DialogDriver {
public:
    explicit DialogDriver(std::function<void(CDialog& dlg)> fn) : m_fn(std::move(fn)) {
        AfxSetDialogHandler([this](CDialog* pDlg) {
            ++m_nRuns;
            m_fn(*pDlg);
        });
    }
    ~DialogDriver() { AfxSetDialogHandler(nullptr); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    int m_nRuns = 0;

private:
    std::function<void(CDialog&)> m_fn;
};

// Clicks control nID as the mouse would (a check box toggles).
inline void PressButton(CDialog& dlg, int nID) {
    CWnd* pControl = dlg.GetDlgItem(nID);
    auto* pButton =
        pControl != nullptr ? qobject_cast<QAbstractButton*>(pControl->m_pWidget) : nullptr;
    if (pButton != nullptr)
        pButton->click();
}

// A key pressed and released in the dialog, where its focus is.
inline void PressKey(CDialog& dlg, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* pTarget = dlg.m_pWidget->focusWidget();
    if (pTarget == nullptr)
        pTarget = dlg.m_pWidget;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(pTarget, &press);
    if (dlg.m_pWidget == nullptr)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(pTarget, &release);
}

// The Property dialog's eight name fields, name IDs 0 to 7 in order.
inline constexpr std::array<int, 8> kPropertyFields = {1003, 1101, 1102, 1103,
                                                       1104, 1105, 1106, 1005};

// The text of each of those fields.
inline std::vector<std::string> PropertyFieldTexts(CDialog& dlg) {
    std::vector<std::string> texts;
    for (const int nID : kPropertyFields) {
        CString text;
        dlg.GetDlgItemText(nID, text);
        texts.push_back(text);
    }
    return texts;
}
