#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int nIndex) {
    const QPalette palette = qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
    QColor c;
    switch (nIndex) {
    case COLOR_HIGHLIGHT:
        c = palette.color(QPalette::Highlight);
        break;
    case COLOR_HIGHLIGHTTEXT:
        c = palette.color(QPalette::HighlightedText);
        break;
    case COLOR_WINDOW:
        c = palette.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
        c = palette.color(QPalette::Text);
        break;
    default:
        return 0;
    }
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}
