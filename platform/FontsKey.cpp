#include "FontsKey.h"

#include "FontsFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// A temporary link begins with '.', which no encoded value name does.
std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    return ".new-" + std::to_string(getpid()) + '-' + std::to_string(random());
}

} // namespace

std::string FontsKey::Folder() {
    return SHGetFontsFolderPath() + "registered/";
}

std::unique_ptr<FontsKey> FontsKey::Open() {
    const std::string folder = Folder();
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return nullptr;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<FontsKey>(new FontsKey(fd));
}

FontsKey::~FontsKey() {
    close(m_fd);
}

std::string FontsKey::LinkName(const char* pszValueName) {
    std::string name;
    for (const char* p = pszValueName; *p != '\0'; ++p) {
        if (*p == '%')
            name += "%25";
        else if (*p == '/')
            name += "%2F";
        else if (*p == '.' && p == pszValueName)
            name += "%2E";
        else
            name += *p;
    }
    return name;
}

bool FontsKey::SetValue(const char* pszValueName, const char* pszPath) {
    if (pszValueName == nullptr || pszValueName[0] == '\0' || pszPath == nullptr ||
        pszPath[0] == '\0')
        return false;
    // The link is read from inside this folder, so a relative path would point nowhere.
    std::error_code ec;
    const std::string target = std::filesystem::absolute(pszPath, ec).string();
    if (ec)
        return false;
    const std::string link = LinkName(pszValueName);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temp = TemporaryName();
        if (symlinkat(target.c_str(), m_fd, temp.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (renameat(m_fd, temp.c_str(), m_fd, link.c_str()) == 0)
            return true;
        unlinkat(m_fd, temp.c_str(), 0);
        return false;
    }
    return false;
}
