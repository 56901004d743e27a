// A solid brush: the colour that fills the inside of rectangles.
#pragma once

#include "AfxTypes.h"
#include "CObject.h"
#include "Colors.h"

class CBrush : public CObject {
public:
    CBrush() = default;
    ~CBrush() override;

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL DeleteObject();

    bool IsCreated() const { return m_bCreated; }
    COLORREF GetColor() const { return m_crColor; }

private:
    COLORREF m_crColor = 0;
    bool m_bCreated = false;
};
