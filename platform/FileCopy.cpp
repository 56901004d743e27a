#include "FileCopy.h"

#include "WholeTransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the finished temporary file its final name; *pbMoved tells whether
// the temporary name is gone. Without replacing, a hard link fails when the
// name exists; on file systems without hard links the no-replace rename does.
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

} // namespace

bool CopyFileA(const char* src, const char* dst, bool bFailIfExists) {
    if (src == nullptr || dst == nullptr || dst[0] == '\0')
        return false;
    // Non-blocking, so that a FIFO given as the source cannot hang the program.
    FileDescriptor in(open(src, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (in.Get() < 0 || fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (bFailIfExists && faccessat(AT_FDCWD, dst, F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return false;

    std::string temp = FolderOf(dst) + "/.qolt-copy-XXXXXX";
    FileDescriptor out(mkostemp(temp.data(), O_CLOEXEC));
    if (out.Get() < 0)
        return false;
    // Readable like any other installed font, whatever the source allowed.
    bool bMoved = false;
    bool bDone = CopyContents(in.Get(), out.Get()) && fchmod(out.Get(), 0644) == 0 &&
                 fsync(out.Get()) == 0 && out.Close() && Publish(temp, dst, bFailIfExists, &bMoved);
    if (!bMoved)
        unlink(temp.c_str());
    return bDone;
}
