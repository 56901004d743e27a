#include "AfxIcons.h"

#include "resources/IconTable.h"

#include <QPixmap>
#include <QString>

QIcon AfxLoadIcon(UINT nID) {
    QIcon icon;
    // Each image keeps its own size: Qt picks the nearest for every use.
    for (const char* path : FindIconImages(nID))
        icon.addFile(QString::fromUtf8(path));
    if (icon.isNull()) {
        if (const char* const* xpm = FindIconResource(nID))
            icon.addPixmap(QPixmap(xpm));
    }
    return icon;
}
