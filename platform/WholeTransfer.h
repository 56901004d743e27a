// Reads and writes of a whole buffer on a file descriptor, in as many pieces
// as the kernel hands over, retried when a signal interrupts them.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace platform {

// Moves all n bytes with read or write; false at an error or an early end.
template <class Call, class Byte> bool TransferAll(Call call, int fd, Byte* p, std::size_t n) {
    while (n > 0) {
        const ssize_t done = call(fd, p, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

inline bool WriteAll(int fd, const char* p, std::size_t n) {
    return TransferAll(::write, fd, p, n);
}

inline bool ReadAll(int fd, char* p, std::size_t n) {
    return TransferAll(::read, fd, p, n);
}

} // namespace platform
