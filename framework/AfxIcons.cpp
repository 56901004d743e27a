#include "AfxIcons.h"

#include "resources/IconTable.h"

#include <QString>

QIcon AfxLoadIcon(UINT nID) {
    QIcon icon;
    // Each image keeps its own size: Qt picks the nearest for every use.
    for (const char* path : FindIconImages(nID))
        icon.addFile(QString::fromUtf8(path));
    return icon;
}
