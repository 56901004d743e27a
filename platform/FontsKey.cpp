#include "FontsKey.h"

#include "FontsFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// A temporary link begins with '.', which no encoded value name does.
std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    return ".new-" + std::to_string(getpid()) + '-' + std::to_string(random());
}

// 64-bit FNV-1a as 16 hex digits: short, and the same on every machine.
std::string HashHex(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        hex[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    return hex;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Gives the new link temp the name link: a free name is taken without
// replacing whatever appears there meanwhile; a name held by a symbolic link
// (a value of this key) is replaced at once; anything else is left alone.
bool PlaceLink(int fd, const std::string& temp, const std::string& link) {
    struct stat st {};
    if (fstatat(fd, link.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(st.st_mode) && renameat(fd, temp.c_str(), fd, link.c_str()) == 0;
    if (errno != ENOENT)
        return false;
    if (renameat2(fd, temp.c_str(), fd, link.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // No no-replace rename on this file system: a hard link never replaces either.
    if (linkat(fd, temp.c_str(), fd, link.c_str(), 0) != 0)
        return false;
    unlinkat(fd, temp.c_str(), 0);
    return true;
}

} // namespace

std::string FontsKey::Folder() {
    return SHGetFontsFolderPath() + "registered/";
}

std::unique_ptr<FontsKey> FontsKey::Open() {
    const std::string fonts = SHGetFontsFolderPath();
    if (fonts.empty())
        return nullptr;
    const int parent = open(fonts.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return nullptr;
    // Never through a link: a link here would carry the values into another folder.
    int fd = -1;
    if (mkdirat(parent, "registered", 0755) == 0 || errno == EEXIST)
        fd = openat(parent, "registered", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(parent);
    if (fd < 0)
        return nullptr;
    if (faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        close(fd);
        return nullptr;
    }
    const long nameMax = fpathconf(fd, _PC_NAME_MAX);
    return std::unique_ptr<FontsKey>(
        new FontsKey(fd, nameMax > 0 ? static_cast<std::size_t>(nameMax) : kDefaultNameMax));
}

FontsKey::~FontsKey() {
    close(m_fd);
}

std::string FontsKey::LinkName(const char* pszValueName, std::size_t nameMax) {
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
    if (name.size() <= nameMax)
        return name;
    // Every '%' of an encoded name begins a three-byte escape, so "%~" marks a
    // shortened name and the hash of the whole keeps long names apart.
    const std::string tail = "%~" + HashHex(name);
    std::size_t cut = nameMax > tail.size() ? nameMax - tail.size() : 0;
    while (cut > 0 && IsContinuationByte(name[cut]))
        --cut;
    if (cut >= 1 && name[cut - 1] == '%')
        cut -= 1;
    else if (cut >= 2 && name[cut - 2] == '%')
        cut -= 2;
    return name.substr(0, cut) + tail;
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
    const std::string link = LinkName(pszValueName, m_nameMax);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temp = TemporaryName();
        if (symlinkat(target.c_str(), m_fd, temp.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (PlaceLink(m_fd, temp, link))
            return true;
        unlinkat(m_fd, temp.c_str(), 0);
        return false;
    }
    return false;
}
