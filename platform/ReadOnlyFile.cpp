#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFile::ReadOnlyFile(const char* pszPath) {
    if (pszPath == nullptr)
        return;
    // O_NONBLOCK: opening a FIFO must not wait for a writer. O_NOCTTY: a
    // terminal named as a font must not become ours. Whatever was opened, only
    // a regular file is kept.
    const int fd = open(pszPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close(fd);
        return;
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0)
        close(m_fd);
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const {
    if (m_fd < 0 || offset >= m_nSize)
        return 0;
    // offset < m_nSize here, so the subtraction cannot wrap.
    if (length > m_nSize - offset)
        length = static_cast<std::size_t>(m_nSize - offset);
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got =
            pread(m_fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // error, or the file shrank since it was opened
        done += static_cast<std::size_t>(got);
    }
    return done;
}
