// Qt's drag and drop as the drops of files that a window accepts: a drag that
// carries local files is taken as a copy, and the window's OnDropFiles runs
// once the drop is over, from the event loop.
#pragma once

#include "CString.h"

#include <vector>

class QMimeData;
class QWidget;

// Makes pWidget take drops of local files (bAccept) or no drop at all.
void AfxSetDropTarget(QWidget* pWidget, bool bAccept);
// The local files a drag carries: the paths of its file: URLs on this
// machine, as the file system spells them; empty when it carries none.
std::vector<CString> AfxLocalFilePaths(const QMimeData* pData);
