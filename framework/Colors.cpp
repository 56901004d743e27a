/*
 * Takes the highlight colour from Qt's palette; any other index yields 0, which is black.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int nIndex) {
    if (nIndex != COLOR_HIGHLIGHT)
        return 0;
    // With no application object yet, a default-constructed palette serves.
    const QPalette palette = qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
    const QColor c = palette.color(QPalette::Highlight);
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}
