/*
 * Range and position live in the Qt progress bar behind the window, so without that widget the
 * setters change nothing and positions read as 0. The step is a number kept in the object and
 * needs no widget.
 */
#include "CProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

namespace {

QProgressBar* Bar(const CWnd* pWnd) {
    return qobject_cast<QProgressBar*>(pWnd->m_pWidget);
}

} // namespace

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    QProgressBar* pBar = Bar(this);
    if (pBar == nullptr)
        return;
    // Qt shows a busy bar for an empty range; here it is an empty bar.
    if (nUpper <= nLower)
        pBar->setRange(0, 1);
    else
        pBar->setRange(nLower, nUpper);
    // Qt resets a value outside the new range to one below the minimum, and this lifts it back: a
    // bar at 80 given 0 to 50 ends at 0, not 50.
    pBar->setValue(std::clamp(pBar->value(), pBar->minimum(), pBar->maximum()));
}

int CProgressCtrl::SetPos(int nPos) {
    QProgressBar* pBar = Bar(this);
    if (pBar == nullptr)
        return 0;
    const int nOld = pBar->value();
    pBar->setValue(std::clamp(nPos, pBar->minimum(), pBar->maximum()));
    return nOld;
}

int CProgressCtrl::GetPos() const {
    const QProgressBar* pBar = Bar(this);
    return pBar != nullptr ? pBar->value() : 0;
}

int CProgressCtrl::SetStep(int nStep) {
    const int nOld = m_nStep;
    m_nStep = nStep;
    return nOld;
}
