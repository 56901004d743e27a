/*
 * Creates a new folder tree and points the process's home variables into it, so it must run before
 * anything reads them.
 */
#include "PrivateHome.h"

#include <cstdlib>
#include <string>
#include <utility>

std::filesystem::path MakePrivateHome(const char* prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the chosen name over the X's, hence the writable buffer.
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr)
        return {};
    std::filesystem::path root = made;
    const std::pair<const char*, const char*> dirs[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [var, sub] : dirs) {
        std::filesystem::create_directories(root / sub);
        setenv(var, (root / sub).c_str(), 1);
    }
    // The XDG rules want a runtime folder open to its owner alone, whatever the umask left.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return root;
}
