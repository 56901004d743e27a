// The framework's message box: a modal question titled with the application's
// name. Tests answer it through a replaceable handler instead of a person.
#pragma once

#include "AfxTypes.h"

#include <functional>

// Buttons of the box.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_YESNO = 0x0004;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text with the buttons of nType and returns the button chosen.
int AfxMessageBox(const char* pszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Who answers the box: a handler given here instead of the modal box, or the
// modal box again when the handler is empty.
using AfxMessageBoxHandler = std::function<int(const char* pszText, UINT nType)>;
void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

// From here on, for the rest of the run, every box is answered No (or OK)
// unseen: the program is ending and nobody may be asked.
void AfxRefuseInteraction();

// While one lives, a message box is shown only when `mayShow` allows it, asked
// once, at the first box; refused, every box is answered No (or OK) unseen.
// The end of a session holds one for the session manager's permission, so a
// session that allows no window asks it only when there is a question.
class CInteractionGate {
public:
    explicit CInteractionGate(std::function<bool()> mayShow);
    ~CInteractionGate();
    CInteractionGate(const CInteractionGate&) = delete;
    CInteractionGate& operator=(const CInteractionGate&) = delete;

    // Whether permission was asked and given.
    bool WasAllowed() const { return m_bAsked && m_bAllowed; }
    // Asks for permission the first time; whether a box may show.
    bool MayShow();

private:
    std::function<bool()> m_mayShow;
    CInteractionGate* m_pOuter;
    bool m_bAsked = false;
    bool m_bAllowed = false;
};
