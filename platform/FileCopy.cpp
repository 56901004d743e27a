#include "FileCopy.h"

#include "WholeTransfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now and tells whether the close succeeded.
    bool Close() {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int m_fd;
};

constexpr std::string_view kTemporaryPrefix = ".qolt-copy-";
// A leftover written to in the last minute may belong to a copy that has not
// locked it yet, or to a copy of a Qolt that never locked its copies.
constexpr time_t kLeftoverAge = 60;

enum class Outcome { Done, Failed, Unsupported };

bool CopyContents(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!platform::WriteAll(to, buffer, static_cast<std::size_t>(n)))
            return false;
    }
}

// The copy's contents made durable and readable like any other installed
// font, whatever the source allowed.
bool WriteCopy(int from, int to) {
    return CopyContents(from, to) && fchmod(to, 0644) == 0 && fsync(to) == 0;
}

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + 6 ||
        name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
        return false;
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        const bool bLetterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!bLetterOrDigit)
            return false;
    }
    return true;
}

// Gives the finished named temporary file its final name; *pbMoved tells
// whether the temporary name is gone. Without replacing, a hard link fails
// when the name exists; on file systems without hard links the no-replace
// rename does.
bool Publish(const std::string& temp, const char* dst, bool bFailIfExists, bool* pbMoved) {
    *pbMoved = false;
    if (!bFailIfExists)
        return *pbMoved = rename(temp.c_str(), dst) == 0;
    if (link(temp.c_str(), dst) == 0)
        return true;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
        return *pbMoved = renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, dst, RENAME_NOREPLACE) == 0;
    return false;
}

// A named temporary file in folder, created and locked; its path in *pTemp.
// The lock tells a later install that a copy still writes it; a file that
// such an install removed before the lock was taken is made again.
int CreateNamedTemporary(const std::string& folder, std::string* pTemp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string temp = folder + '/' + std::string(kTemporaryPrefix) + "XXXXXX";
        const int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
            *pTemp = std::move(temp);
            return fd;
        }
        close(fd);
    }
    return -1;
}

bool CopyNamed(int in, const char* dst, bool bFailIfExists) {
    std::string temp;
    FileDescriptor out(CreateNamedTemporary(FolderOf(dst), &temp));
    if (out.Get() < 0)
        return false;
    bool bMoved = false;
    // Named and the temporary name gone before the lock goes.
    const bool bDone = WriteCopy(in, out.Get()) && Publish(temp, dst, bFailIfExists, &bMoved);
    if (!bMoved)
        unlink(temp.c_str());
    return bDone;
}

// Names the unnamed file fd as path, never replacing: through /proc, which
// needs no privilege, or by the descriptor itself.
Outcome LinkUnnamed(int fd, const char* path) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
        return Outcome::Done;
    if (errno == EEXIST)
        return Outcome::Failed;
    if (linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0)
        return Outcome::Done;
    return errno == ENOENT || errno == EPERM || errno == EINVAL ? Outcome::Unsupported
                                                                : Outcome::Failed;
}

Outcome CopyUnnamed(int in, const char* dst, bool bFailIfExists) {
    const std::string folder = FolderOf(dst);
    FileDescriptor out(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (out.Get() < 0) {
        // Kernels without unnamed files take the flag for a folder opened to write.
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Outcome::Unsupported
                                                                         : Outcome::Failed;
    }
    // Locked like a named copy, for the moment a replacing copy has a name.
    flock(out.Get(), LOCK_EX);
    if (!WriteCopy(in, out.Get()))
        return Outcome::Failed;
    if (bFailIfExists)
        return LinkUnnamed(out.Get(), dst);
    // Replacing takes a rename, so the copy is named beside dst for that moment.
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temp;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = folder + '/' + std::string(kTemporaryPrefix);
        for (int i = 0; i < 6; ++i)
            temp += letters[random() % (sizeof letters - 1)];
        const Outcome linked = LinkUnnamed(out.Get(), temp.c_str());
        if (linked == Outcome::Done)
            break;
        if (errno != EEXIST)
            return linked;
        temp.clear();
    }
    if (temp.empty())
        return Outcome::Failed;
    if (rename(temp.c_str(), dst) == 0)
        return Outcome::Done;
    unlink(temp.c_str());
    return Outcome::Failed;
}

} // namespace

namespace platform {

bool CopyFile(const char* src, const char* dst, bool bFailIfExists, CopyTemporary temporary) {
    if (src == nullptr || dst == nullptr || dst[0] == '\0')
        return false;
    // Non-blocking, so that a FIFO given as the source cannot hang the program.
    FileDescriptor in(open(src, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (in.Get() < 0 || fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (bFailIfExists && faccessat(AT_FDCWD, dst, F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    if (temporary == CopyTemporary::Unnamed) {
        const Outcome outcome = CopyUnnamed(in.Get(), dst, bFailIfExists);
        if (outcome != Outcome::Unsupported)
            return outcome == Outcome::Done;
        if (lseek(in.Get(), 0, SEEK_SET) != 0)
            return false;
    }
    return CopyNamed(in.Get(), dst, bFailIfExists);
}

void RemoveCopyLeftovers(const char* pszFolder) {
    if (pszFolder == nullptr || pszFolder[0] == '\0')
        return;
    FileDescriptor folder(open(pszFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return;
    std::vector<std::string> names;
    if (DIR* dir = fdopendir(dup(folder.Get()))) {
        while (const dirent* entry = readdir(dir))
            if (IsTemporaryName(entry->d_name))
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    const time_t now = time(nullptr);
    const uid_t self = geteuid();
    for (const std::string& name : names) {
        FileDescriptor file(openat(folder.Get(), name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat st {};
        if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != self)
            continue;
        if (now - st.st_mtime < kLeftoverAge || flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was checked, not one put in its place meanwhile.
        struct stat current {};
        if (fstatat(folder.Get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
            current.st_dev == st.st_dev && current.st_ino == st.st_ino)
            unlinkat(folder.Get(), name.c_str(), 0);
    }
}

} // namespace platform

bool CopyFileA(const char* src, const char* dst, bool bFailIfExists) {
    return platform::CopyFile(src, dst, bFailIfExists, platform::CopyTemporary::Unnamed);
}
