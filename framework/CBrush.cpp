/*
 * Models a brush as just a colour and a created flag.
 */
#include "CBrush.h"

CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    // Drops the top byte: 0xFF112233 is kept as 0x112233.
    m_crColor = crColor & 0x00FFFFFF;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    if (!m_bCreated)
        return FALSE;
    m_bCreated = false;
    return TRUE;
}
