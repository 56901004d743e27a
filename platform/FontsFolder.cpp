#include "FontsFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// $HOME, or the account's home folder when it is unset or empty.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : "/";
    }
    return home;
}

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    return HomeFolder() + "/.local/share";
}

void StripTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

// The fonts folder's path, ending with '/', without creating anything.
std::string FontsFolderPath() {
    std::string path = DataHome();
    StripTrailingSlashes(path);
    return path + "/fonts/";
}

} // namespace

std::string SHGetFontsFolderPath() {
    std::string path = FontsFolderPath();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string FontsFolderDisplayPath() {
    std::string path = FontsFolderPath();
    std::string home = HomeFolder();
    StripTrailingSlashes(home);
    // A home of "/" abbreviates nothing; "/home/al" is no prefix of "/home/alice/".
    if (home.size() > 1 && path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
        path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}
