// The program's icons by resource number, as Qt icons: the one place that
// knows how resources/ stores them.
#pragma once

#include "AfxTypes.h"

#include <QIcon>

// Icon nID at every size the resources hold; a null icon when there is none.
QIcon AfxLoadIcon(UINT nID);
