#include "IconTable.h"

namespace {

// Icon 128, the application's: a page with a large serif "A" on it.
const char* const g_appIcon[] = {
    "16 16 4 1",        "  c None",         ". c #000000",      "+ c #FFFFFF",
    "@ c #1F4E9E",      " ............   ", " .++++++++++..  ", " .+++++@++++.+. ",
    " .+++++@+++++...", " .++++@@@++++++.", " .++++@+@++++++.", " .+++@@+@@+++++.",
    " .+++@+++@+++++.", " .++@@@@@@@++++.", " .++@+++++@++++.", " .+@@+++++@@+++.",
    " .@@@@+++@@@@++.", " .+++++++++++++.", " .++++.+.+.++++.", " .+++++++++++++.",
    " ...............",
};

} // namespace

const char* const* FindIconResource(UINT nID) {
    return nID == 128 ? g_appIcon : nullptr;
}
