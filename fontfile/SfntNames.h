// The byte-level work of reading a naming table, shared by CTTFInfo (one
// TrueType face) and the reader of every face an sfnt file holds: the file's
// bytes in a few read-ahead windows, the offset table, the directory search,
// the name records and the string rules.
#pragma once

#include "fontfile/SfntTables.h"
#include "framework/AfxTypes.h"
#include "framework/CString.h"
#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace fontfile {

// A view of bytes that were really read; every access is bounds-checked.
class ByteSpan {
public:
    ByteSpan() = default;
    ByteSpan(const BYTE* p, std::size_t n) : m_p(p), m_n(n) {}

    std::size_t size() const { return m_n; }
    const BYTE* data() const { return m_p; }

    // Copies a whole on-disk structure from `offset`; FALSE when it is cut short.
    template <class T> bool ReadStruct(std::size_t offset, T* out) const;

private:
    const BYTE* m_p = nullptr;
    std::size_t m_n = 0;
};

// The bytes read from the file so far, kept in a few windows so that the
// header, the directory, the name records and the strings cost a handful of
// reads in all instead of one per structure.
class FileBytes {
public:
    enum Window { kHead, kName, kStrings, kCell, kWindowCount };

    explicit FileBytes(const ReadOnlyFile& file) : m_file(file) {}

    // The file's bytes [pos, pos + len), fewer when the file ends first. Served
    // from any window that already holds them; otherwise `w` is refilled from
    // `pos` with max(len, readAhead) bytes. A span stays good until `w` is
    // refilled. `pos` stays below 2^33 and `len` at most 2^20.
    ByteSpan Get(std::uint64_t pos, std::size_t len, Window w, std::size_t readAhead = 0);

    std::uint64_t FileSize() const { return m_file.Size(); }

    // TRUE when [pos, pos + len) is already in a window.
    bool Holds(std::uint64_t pos, std::size_t len) const { return Find(pos, len) != nullptr; }

private:
    const BYTE* Find(std::uint64_t pos, std::size_t len) const;

    struct Buffer {
        std::unique_ptr<BYTE[]> bytes;
        std::size_t capacity = 0;
        std::uint64_t start = 0;
        std::size_t size = 0;
    };
    const ReadOnlyFile& m_file;
    Buffer m_windows[kWindowCount];
};

// What reading one file may cost, shared by all of its faces. One face alone
// never reaches the directory and slot bounds (65,535 directory entries and
// 65,535 records, 65,536 slots at most); only the faces of a collection share
// them, so that a collection listing the same face thousands of times costs
// no more than a handful of large faces.
struct NameBudget {
    // String bytes looked at. Distinct name IDs may all point at the same
    // 64 KiB string, so a 1 MB file could otherwise cost gigabytes of
    // decoding and memory; real naming tables stay far below this.
    std::size_t text = std::size_t{4} << 20;
    // Directory entries and name records looked at.
    std::size_t structures = std::size_t{1} << 20;
    // Name slots kept, empty ones included.
    std::size_t slots = std::size_t{1} << 20;
};

// Writes one code point as UTF-8 at `out` (room for four bytes); returns the
// end of what it wrote.
char* PutUtf8(char* out, std::uint32_t cp);

// The file title: the text after the last '/', the whole path when it has none.
CString FileTitle(const CString& path);

// Reads and converts the offset table at `pos`; FALSE when the file ends first.
bool ReadOffsetTable(FileBytes& bytes, std::uint64_t pos, OffsetTable* out);

// Reads the naming table of the face whose offset table, already read, lies at
// `facePos`: `names` gets, for each name ID, the last record of platform 1 or
// 3, and at least the slots 0 to 7. Returns FALSE, leaving `names` alone, when
// no 'name' entry is found among the directory's entries, the table's header
// cannot be read, or the face would overrun the budget's directory or slot
// bounds. Strings past the end of the file or beyond the text budget are
// stored empty.
bool ReadFaceNames(FileBytes& bytes, std::uint64_t facePos, const OffsetTable& offsetTable,
                   NameBudget& budget, CStringArray* names);

template <class T> bool ByteSpan::ReadStruct(std::size_t offset, T* out) const {
    if (offset > m_n || m_n - offset < sizeof(T))
        return false;
    std::memcpy(out, m_p + offset, sizeof(T));
    return true;
}

} // namespace fontfile
