#include "IconTable.h"

namespace {

// Icon 128, the application's: a page with a large serif "A" on it. The same
// images go into the desktop's icon theme when the program is installed.
constexpr const char* g_appIcon[] = {
    ":/icons/qolt-16.png", ":/icons/qolt-32.png",  ":/icons/qolt-48.png",
    ":/icons/qolt-64.png", ":/icons/qolt-128.png", ":/icons/qolt-256.png",
};

} // namespace

std::span<const char* const> FindIconImages(UINT nID) {
    if (nID == 128)
        return g_appIcon;
    return {};
}
