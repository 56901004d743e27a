/*
 * Answers icon lookups by number from constant tables, in two separate forms. Icon 128 exists as a
 * set of resource paths, while 144 to 146 exist as XPM text held in memory, so a number known to
 * one lookup gets the empty answer from the other. Both functions hand out views of the tables
 * themselves, not copies; the arrays have static storage, so a caller frees nothing and may keep
 * the result as long as the program runs. No state changes between calls, so the lookups can come
 * in any order.
 */
#include "IconTable.h"

namespace {

// Icon 128, the application's: a page with a large serif "A" on it. The same
// images go into the desktop's icon theme when the program is installed.
constexpr const char* g_appIcon[] = {
    ":/icons/qolt-16.png", ":/icons/qolt-32.png",  ":/icons/qolt-48.png",
    ":/icons/qolt-64.png", ":/icons/qolt-128.png", ":/icons/qolt-256.png",
};

// The style bar's letters: 32 x 32 in 16 colours, a black letter with grey
// edge pixels in the middle of a transparent image, so that a button smaller
// than the image still shows the whole letter.
// clang-format off
// Icon 144: an italic capital I.
const char* const g_italicIcon[] = {
    "32 32 3 1",
    "  c None",
    ". c #000000",
    "+ c #808080",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "               ......           ",
    "                 ..+            ",
    "                 ..             ",
    "                +..             ",
    "                ..+             ",
    "                ..              ",
    "               +..              ",
    "               ..+              ",
    "               ..               ",
    "              +..               ",
    "              ..+               ",
    "              ..                ",
    "           ......               ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

// Icon 145: an underlined capital U.
const char* const g_underlineIcon[] = {
    "32 32 3 1",
    "  c None",
    ". c #000000",
    "+ c #808080",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           ..     ..            ",
    "           +..   ..+            ",
    "            +.....+             ",
    "                                ",
    "          ...........           ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

// Icon 146: a bold capital B.
const char* const g_boldIcon[] = {
    "32 32 3 1",
    "  c None",
    ". c #000000",
    "+ c #808080",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "          ........+             ",
    "          .........+            ",
    "          ...   +...            ",
    "          ...    ...            ",
    "          ...   +...            ",
    "          .........             ",
    "          ..........+           ",
    "          ...    +...           ",
    "          ...     ...           ",
    "          ...     ...           ",
    "          ...    +...           ",
    "          ..........+           ",
    "          .........+            ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

// clang-format on

struct IconResource {
    // The lookup key. It should be unique in the table, since the search stops at the first row
    // that matches.
    UINT nID;
    // Points at the header string of an XPM array; the array's length is lost here. A reader has
    // to take it from the header: "32 32 3 1" means 32 columns, 32 rows, 3 colours and 1 character
    // per pixel, so 1 + 3 + 32 = 36 strings follow from this pointer. An image whose rows are
    // edited must keep its header in step, or reading runs past the array.
    const char* const* xpm;
};

// A new XPM icon needs its array above and a row here; the search takes the table's size from the
// array, so no count has to be changed. Icon 128 has no row because its images are paths, not XPM
// text.
const IconResource g_icons[] = {
    {144, g_italicIcon},
    {145, g_underlineIcon},
    {146, g_boldIcon},
};

} // namespace

// The array converts to a span that carries its length, so 128 yields six paths, from 16 to 256,
// and adding a size to the array needs no change here.
std::span<const char* const> FindIconImages(UINT nID) {
    if (nID == 128)
        return g_appIcon;
    // A default span has size 0 and a null data pointer: a loop over it does nothing, but taking
    // its first element is undefined, so check for empty first.
    return {};
}

// Searches the table row by row: 145 fails on the first row, matches the second and returns the
// underlined U's array.
const char* const* FindIconResource(UINT nID) {
    for (const IconResource& icon : g_icons) {
        if (icon.nID == nID)
            return icon.xpm;
    }
    // Reached for 128 as well as for unknown numbers, so null does not mean that the program lacks
    // the icon.
    return nullptr;
}
