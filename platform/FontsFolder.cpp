#include "FontsFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : "/";
    }
    return std::string(home) + "/.local/share";
}

} // namespace

std::string SHGetFontsFolderPath() {
    std::string path = DataHome();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    path += "/fonts";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path + '/';
}
