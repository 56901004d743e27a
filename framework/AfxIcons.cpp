#include "AfxIcons.h"

#include "resources/IconTable.h"

#include <QPixmap>

QIcon AfxLoadIcon(UINT nID) {
    const char* const* xpm = FindIconResource(nID);
    return xpm != nullptr ? QIcon(QPixmap(xpm)) : QIcon();
}
