#include "fontfile/CTTFInfo.h"

#include "platform/ByteOrder.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t kSfntVersionTrueType = 0x00010000;
constexpr char kNameTag[4] = {'n', 'a', 'm', 'e'};
constexpr char kHeadTag[4] = {'h', 'e', 'a', 'd'};
constexpr char kHheaTag[4] = {'h', 'h', 'e', 'a'};
constexpr char kOs2Tag[4] = {'O', 'S', '/', '2'};
constexpr char kGlyfTag[4] = {'g', 'l', 'y', 'f'};

constexpr WORD kPlatformMacintosh = 1;
constexpr WORD kPlatformMicrosoft = 3;

// The standard name IDs run from the copyright notice to the trademark; each
// of them always has a slot, even when no record supplies it.
constexpr WORD kNameIdCopyright = 0;
constexpr WORD kNameIdTrademark = 7;
constexpr std::size_t kStandardNameCount = kNameIdTrademark - kNameIdCopyright + 1;

// How much is read ahead at the start of the file: the offset table and the
// directory of up to 255 tables.
constexpr std::size_t kHeadChunk = 4096;
// The most read at once for the tables of the text cell.
constexpr std::size_t kCellChunkMax = std::size_t{64} << 10;
// Bounds of the read-ahead for the naming table; its length field is only a
// hint of how much to read, never a bound on what is used.
constexpr std::size_t kNameChunkMin = 4096;
constexpr std::size_t kNameChunkMax = std::size_t{1} << 20;
// The string bytes one record looks at in all. Distinct name IDs may all point
// at the same 64 KiB string, so a 1 MB file could otherwise cost gigabytes of
// decoding and memory; real naming tables stay far below this.
constexpr std::size_t kNameTextBudget = std::size_t{4} << 20;

// A view of bytes that were really read; every access is bounds-checked.
class ByteSpan {
public:
    ByteSpan() = default;
    ByteSpan(const BYTE* p, std::size_t n) : m_p(p), m_n(n) {}

    std::size_t size() const { return m_n; }
    const BYTE* data() const { return m_p; }

    // Copies a whole on-disk structure from `offset`; FALSE when it is cut short.
    template <class T> bool ReadStruct(std::size_t offset, T* out) const {
        if (offset > m_n || m_n - offset < sizeof(T))
            return false;
        std::memcpy(out, m_p + offset, sizeof(T));
        return true;
    }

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
    // refilled.
    ByteSpan Get(std::uint64_t pos, std::size_t len, Window w, std::size_t readAhead = 0) {
        const std::uint64_t size = m_file.Size();
        if (pos >= size)
            return {};
        len = static_cast<std::size_t>(std::min<std::uint64_t>(len, size - pos));
        if (const BYTE* held = Find(pos, len))
            return {held, len};
        Buffer& b = m_windows[w];
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(std::max(len, readAhead), size - pos));
        if (b.capacity < want) {
            b.bytes = std::make_unique_for_overwrite<BYTE[]>(want);
            b.capacity = want;
        }
        b.start = pos;
        b.size = m_file.ReadAt(pos, b.bytes.get(), want);
        return {b.bytes.get(), std::min(len, b.size)};
    }

    std::uint64_t FileSize() const { return m_file.Size(); }

    // TRUE when [pos, pos + len) is already in a window.
    bool Holds(std::uint64_t pos, std::size_t len) const { return Find(pos, len) != nullptr; }

private:
    const BYTE* Find(std::uint64_t pos, std::size_t len) const {
        for (const Buffer& b : m_windows) {
            // pos, b.start < 2^33 and len, b.size <= 2^20: no overflow in 64 bits.
            if (b.bytes && pos >= b.start && pos + len <= b.start + b.size)
                return b.bytes.get() + (pos - b.start);
        }
        return nullptr;
    }

    struct Buffer {
        std::unique_ptr<BYTE[]> bytes;
        std::size_t capacity = 0;
        std::uint64_t start = 0;
        std::size_t size = 0;
    };
    const ReadOnlyFile& m_file;
    Buffer m_windows[kWindowCount];
};

// Writes one code point as UTF-8 at `out`; returns the end of what it wrote.
char* PutUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::uint32_t CodeUnitAt(const BYTE* p, std::size_t i) {
    std::uint16_t raw;
    std::memcpy(&raw, p + 2 * i, 2);
    return ntohs(raw);
}

// What decoding a string looked at: the bytes up to and including the zero
// that ended it, or all of them when none did.
struct Decoded {
    CString text;
    std::size_t used = 0;
    bool ended = false;
};

// A Microsoft string: UTF-16, big-endian, to UTF-8. An odd last byte is
// dropped, the text ends at the first zero code unit, and a surrogate without
// its partner becomes U+FFFD. `scratch` is working room kept between strings,
// so that the text keeps no more memory than its own length.
Decoded DecodeUtf16BE(ByteSpan bytes, CString& scratch) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::size_t units = bytes.size() / 2;
    const BYTE* p = bytes.data();
    Decoded d;
    // A code unit gives at most 3 bytes of UTF-8; a surrogate pair gives 4.
    if (scratch.size() < units * 3)
        scratch.resize(units * 3);
    char* const begin = scratch.data();
    char* o = begin;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = CodeUnitAt(p, i);
        if (u == 0) {
            units = i + 1;
            d.ended = true;
            break;
        }
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = CodeUnitAt(p, i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                o = PutUtf8(o, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        o = PutUtf8(o, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    d.text.assign(begin, static_cast<std::size_t>(o - begin));
    d.used = 2 * units;
    return d;
}

// A Macintosh string: the bytes as read, up to the first zero byte.
Decoded DecodeMacBytes(ByteSpan bytes) {
    const auto* end = std::find(bytes.data(), bytes.data() + bytes.size(), BYTE{0});
    Decoded d;
    d.text.assign(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::size_t>(end - bytes.data()));
    d.ended = end != bytes.data() + bytes.size();
    d.used = d.text.size() + (d.ended ? 1 : 0);
    return d;
}

bool IsReadPlatform(WORD platformID) {
    return platformID == kPlatformMacintosh || platformID == kPlatformMicrosoft;
}

// The records that end up in `m_aNames`: for each name ID the last record of
// platform 1 or 3 in table order, even when its string is empty. Returns, per
// record, whether it fills its slot; `slotCount` becomes the size the array
// grows to.
std::vector<bool> ChooseRecords(const std::vector<NameRecord>& records, std::size_t* slotCount) {
    std::vector<std::size_t> lastForId;
    constexpr std::size_t kNone = ~std::size_t{0};
    *slotCount = kStandardNameCount;
    for (std::size_t j = 0; j < records.size(); ++j) {
        const NameRecord& r = records[j];
        if (!IsReadPlatform(r.platformID))
            continue;
        if (r.nameID >= lastForId.size())
            lastForId.resize(std::size_t{r.nameID} + 1, kNone);
        lastForId[r.nameID] = j;
        *slotCount = std::max<std::size_t>(*slotCount, std::size_t{r.nameID} + 1);
    }
    std::vector<bool> wins(records.size(), false);
    for (const std::size_t j : lastForId) {
        if (j != kNone)
            wins[j] = true;
    }
    return wins;
}

// Where a record's string lies: table offset + storage offset + record offset,
// in 32 bits. A sum that wraps simply points elsewhere in, or beyond, the file.
std::uint32_t StringPosition(std::uint32_t tableOffset, const NameTableHeader& header,
                             const NameRecord& r) {
    return tableOffset + std::uint32_t{header.stringOffset} + std::uint32_t{r.offset};
}

// Strings usually lie in the naming table, which is read already. Those that
// lie elsewhere are read in one go when they sit close together.
void PreloadStrings(FileBytes& bytes, const std::vector<NameRecord>& records,
                    const std::vector<bool>& wins, std::uint32_t tableOffset,
                    const NameTableHeader& header) {
    std::uint64_t lo = ~std::uint64_t{0};
    std::uint64_t hi = 0;
    for (std::size_t j = 0; j < records.size(); ++j) {
        const NameRecord& r = records[j];
        const std::uint64_t pos = StringPosition(tableOffset, header, r);
        if (!wins[j] || r.length == 0 || bytes.Holds(pos, r.length))
            continue;
        if (pos + r.length > bytes.FileSize())
            continue; // past the end: stored as empty, nothing to read
        lo = std::min(lo, pos);
        hi = std::max(hi, pos + r.length);
    }
    if (lo < hi && hi - lo <= kNameChunkMax)
        bytes.Get(lo, static_cast<std::size_t>(hi - lo), FileBytes::kStrings);
}

// The directory entries the text cell is read from.
struct CellTables {
    std::optional<TableDirectoryEntry> head, hhea, os2, glyf;

    void Note(const TableDirectoryEntry& entry) {
        const auto is = [&](const char(&tag)[4]) {
            return std::memcmp(entry.tag, tag, sizeof tag) == 0;
        };
        std::optional<TableDirectoryEntry>* slot = is(kHeadTag)   ? &head
                                                   : is(kHheaTag) ? &hhea
                                                   : is(kOs2Tag)  ? &os2
                                                   : is(kGlyfTag) ? &glyf
                                                                  : nullptr;
        if (slot != nullptr && !*slot)
            *slot = entry;
    }
};

// Whether a table lies inside the file. FreeType passes over one that
// reaches beyond the end.
bool InsideFile(const std::optional<TableDirectoryEntry>& entry, std::uint64_t fileSize) {
    return entry && entry->length > 0 && entry->offset <= fileSize &&
           entry->length <= fileSize - entry->offset;
}

// The bytes an OS/2 table of this version must have for FreeType to take it:
// version 0 ends with the Windows cell; 1 adds the code pages, 2 to 4 the
// heights and characters, 5 the optical sizes.
std::size_t Os2BytesNeeded(std::uint16_t version) {
    if (version >= 5)
        return 100;
    if (version >= 2)
        return 96;
    if (version >= 1)
        return 86;
    return sizeof(Os2TableV0);
}

// The text cell of the file, as a face opened on it has it: outlines in
// 'glyf', the em from 'head', the Windows cell from OS/2 or else 'hhea'.
// What this cannot tell the same way (a missing or cut table) gives nullopt,
// and the line height is then measured.
std::optional<platform::LineCell> ReadLineCell(FileBytes& bytes, const CellTables& t) {
    const std::uint64_t size = bytes.FileSize();
    if (!InsideFile(t.glyf, size) || !InsideFile(t.head, size) || !InsideFile(t.hhea, size))
        return std::nullopt;
    // The three tables usually lie together near the start: one read for all
    // of them when they are not in hand already.
    std::uint64_t lo = std::min(t.head->offset, t.hhea->offset);
    std::uint64_t hi = std::max(std::uint64_t{t.head->offset} + sizeof(HeadTablePrefix),
                                std::uint64_t{t.hhea->offset} + sizeof(HheaTablePrefix));
    if (InsideFile(t.os2, size)) {
        lo = std::min<std::uint64_t>(lo, t.os2->offset);
        hi = std::max<std::uint64_t>(hi, std::uint64_t{t.os2->offset} + Os2BytesNeeded(0xFFFF));
    }
    if (hi - lo <= kCellChunkMax && !bytes.Holds(lo, static_cast<std::size_t>(hi - lo)))
        bytes.Get(lo, static_cast<std::size_t>(hi - lo), FileBytes::kCell);
    HeadTablePrefix head;
    if (!bytes.Get(t.head->offset, sizeof head, FileBytes::kCell).ReadStruct(0, &head))
        return std::nullopt;
    const std::uint16_t unitsPerEm = ntohs(head.unitsPerEm);
    // An em outside the range FreeType accepts without question: measured.
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return std::nullopt;
    HheaTablePrefix hhea;
    if (!bytes.Get(t.hhea->offset, sizeof hhea, FileBytes::kCell).ReadStruct(0, &hhea))
        return std::nullopt;
    const short hheaLine[2] = {
        static_cast<short>(ntohs(static_cast<std::uint16_t>(hhea.ascender))),
        static_cast<short>(ntohs(static_cast<std::uint16_t>(hhea.descender)))};
    platform::CellSources sources;
    sources.unitsPerEm = unitsPerEm;
    sources.hheaAscenderDescender = hheaLine;
    unsigned short win[2] = {};
    if (t.os2) {
        Os2TableV0 os2;
        const ByteSpan span =
            InsideFile(t.os2, size)
                ? bytes.Get(t.os2->offset, Os2BytesNeeded(0xFFFF), FileBytes::kCell)
                : ByteSpan();
        if (span.ReadStruct(0, &os2)) {
            const std::uint16_t version = ntohs(os2.version);
            // FreeType marks a missing OS/2 table with version 0xFFFF.
            if (version == 0xFFFF)
                return std::nullopt;
            if (span.size() >= Os2BytesNeeded(version)) {
                win[0] = ntohs(os2.usWinAscent);
                win[1] = ntohs(os2.usWinDescent);
                sources.winAscentDescent = win;
            }
        }
        // An OS/2 table FreeType may or may not take: measured.
        if (sources.winAscentDescent == nullptr)
            return std::nullopt;
    }
    return platform::ChooseLineCell(sources);
}

} // namespace

CTTFInfo::CTTFInfo(const char* pszPath) {
    m_strPath = pszPath != nullptr ? pszPath : "";
    const auto slash = m_strPath.rfind('/');
    m_strFileTitle = slash == CString::npos ? m_strPath : m_strPath.substr(slash + 1);

    const ReadOnlyFile file(m_strPath.c_str());
    if (!file.IsOpen())
        return;
    FileBytes bytes(file);

    OffsetTable offsetTable;
    if (!bytes.Get(0, sizeof offsetTable, FileBytes::kHead, kHeadChunk).ReadStruct(0, &offsetTable))
        return;
    SwapOffsetTable(&offsetTable);
    if (offsetTable.sfntVersion != kSfntVersionTrueType)
        return;

    // The directory follows the offset table; at most 65,535 * 16 bytes.
    const std::size_t dirSize = std::size_t{offsetTable.numTables} * sizeof(TableDirectoryEntry);
    const ByteSpan dir = bytes.Get(sizeof offsetTable, dirSize, FileBytes::kHead, kHeadChunk);
    std::optional<TableDirectoryEntry> nameEntry;
    CellTables cellTables;
    for (std::size_t i = 0; i < offsetTable.numTables; ++i) {
        TableDirectoryEntry entry;
        if (!dir.ReadStruct(i * sizeof entry, &entry))
            break; // the directory is cut short: the entries before it stand
        SwapTableEntry(&entry);
        if (std::memcmp(entry.tag, kNameTag, sizeof kNameTag) == 0 && !nameEntry)
            nameEntry = entry;
        else
            cellTables.Note(entry);
    }
    if (!nameEntry)
        return;

    const std::uint64_t tableOffset = nameEntry->offset;
    const std::size_t readAhead =
        std::clamp<std::size_t>(nameEntry->length, kNameChunkMin, kNameChunkMax);
    NameTableHeader header;
    if (!bytes.Get(tableOffset, sizeof header, FileBytes::kName, readAhead).ReadStruct(0, &header))
        return;
    SwapNameHeader(&header);

    // Records follow the header; at most 65,535 * 12 bytes. A record cut short
    // by the end of the file ends the list; those before it stand.
    const std::size_t recordsSize = std::size_t{header.count} * sizeof(NameRecord);
    const ByteSpan recordBytes =
        bytes.Get(tableOffset + sizeof header, recordsSize, FileBytes::kName, readAhead);
    std::vector<NameRecord> records;
    records.reserve(std::min<std::size_t>(header.count, recordBytes.size() / sizeof(NameRecord)));
    for (std::size_t j = 0; j < header.count; ++j) {
        NameRecord r;
        if (!recordBytes.ReadStruct(j * sizeof r, &r))
            break;
        SwapNameRecord(&r);
        records.push_back(r);
    }

    // A record that a later one replaces needs neither reading nor decoding.
    std::size_t slotCount = 0;
    const std::vector<bool> wins = ChooseRecords(records, &slotCount);
    m_aNames.assign(slotCount, CString());
    PreloadStrings(bytes, records, wins, nameEntry->offset, header);
    std::size_t budget = kNameTextBudget;
    CString scratch;
    for (std::size_t j = 0; j < records.size(); ++j) {
        if (!wins[j])
            continue;
        const NameRecord& r = records[j];
        if (r.length == 0)
            continue; // stays empty
        const std::uint32_t pos = StringPosition(nameEntry->offset, header, r);
        if (std::uint64_t{pos} + r.length > bytes.FileSize())
            continue; // runs past the end of the file: stored as empty
        // Only what is left of the budget is looked at.
        const std::size_t want = std::min<std::size_t>(r.length, budget);
        if (want == 0)
            continue; // the budget is spent: stored as empty
        const ByteSpan s = bytes.Get(pos, want, FileBytes::kStrings);
        if (s.size() < want)
            continue; // the file shrank under us: stored as empty
        Decoded d =
            r.platformID == kPlatformMicrosoft ? DecodeUtf16BE(s, scratch) : DecodeMacBytes(s);
        budget -= d.used;
        if (!d.ended && want < r.length) {
            budget = 0; // the string goes on beyond the budget: stored as empty
            continue;
        }
        m_aNames[r.nameID] = std::move(d.text);
    }
    m_lineCell = ReadLineCell(bytes, cellTables);
    m_bValid = TRUE;
}

CTTFInfo::~CTTFInfo() = default;

void CTTFInfo::SwapOffsetTable(OffsetTable* p) {
    p->sfntVersion = ntohl(p->sfntVersion);
    p->numTables = ntohs(p->numTables);
    p->searchRange = ntohs(p->searchRange);
    p->entrySelector = ntohs(p->entrySelector);
    p->rangeShift = ntohs(p->rangeShift);
}

void CTTFInfo::SwapTableEntry(TableDirectoryEntry* p) {
    p->checkSum = ntohl(p->checkSum);
    p->offset = ntohl(p->offset);
    p->length = ntohl(p->length);
}

void CTTFInfo::SwapNameHeader(NameTableHeader* p) {
    p->format = ntohs(p->format);
    p->count = ntohs(p->count);
    p->stringOffset = ntohs(p->stringOffset);
}

void CTTFInfo::SwapNameRecord(NameRecord* p) {
    p->platformID = ntohs(p->platformID);
    p->encodingID = ntohs(p->encodingID);
    p->languageID = ntohs(p->languageID);
    p->nameID = ntohs(p->nameID);
    p->length = ntohs(p->length);
    p->offset = ntohs(p->offset);
}
