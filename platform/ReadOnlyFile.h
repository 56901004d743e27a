// A font file opened for reading only. Only regular files are opened, the open
// never blocks (a FIFO named as a font must not hang the program), and every
// read is a bounded pread: nothing is mapped, so a file that shrinks while it
// is read only makes later reads come back short.
#pragma once

#include <cstddef>
#include <cstdint>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* pszPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // FALSE when the path names no regular file that could be opened.
    bool IsOpen() const { return m_fd >= 0; }
    // The size the file had when it was opened.
    std::uint64_t Size() const { return m_nSize; }

    // Reads up to `length` bytes at `offset` into `buffer`, never past the
    // size the file had when opened. Returns how many bytes were really read;
    // fewer than asked when the file ends first or a read fails.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const;

private:
    int m_fd = -1;
    std::uint64_t m_nSize = 0;
};
