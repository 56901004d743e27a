// A progress bar control: a range, a position inside it and a step. The
// range takes whole 32-bit values, so a set of more than 65,535 files still
// fills the bar in proportion.
#pragma once

#include "CWnd.h"

class CProgressCtrl : public CWnd {
public:
    // An empty range (nUpper not above nLower) shows an empty bar, not a busy one.
    void SetRange32(int nLower, int nUpper);
    // Moves the bar to nPos, held inside the range; returns the position it had.
    int SetPos(int nPos);
    int GetPos() const;
    // The step of a step-it; returns the step it had.
    int SetStep(int nStep);

private:
    int m_nStep = 10;
};
