#include "fontfile/SfntNames.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fontfile {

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

namespace {

constexpr char kNameTag[4] = {'n', 'a', 'm', 'e'};

constexpr WORD kPlatformMacintosh = 1;
constexpr WORD kPlatformMicrosoft = 3;

// The standard name IDs run from the copyright notice to the trademark; each
// of them always has a slot, even when no record supplies it.
constexpr WORD kNameIdCopyright = 0;
constexpr WORD kNameIdTrademark = 7;
constexpr std::size_t kStandardNameCount = kNameIdTrademark - kNameIdCopyright + 1;

// How much is read ahead at a face's offset table: the offset table and the
// directory of up to 255 tables.
constexpr std::size_t kHeadChunk = 4096;
// Bounds of the read-ahead for the naming table; its length field is only a
// hint of how much to read, never a bound on what is used.
constexpr std::size_t kNameChunkMin = 4096;
constexpr std::size_t kNameChunkMax = std::size_t{1} << 20;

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

// The records that end up in a face's names: for each name ID the last record of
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

} // namespace

ByteSpan FileBytes::Get(std::uint64_t pos, std::size_t len, Window w, std::size_t readAhead) {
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

const BYTE* FileBytes::Find(std::uint64_t pos, std::size_t len) const {
    for (const Buffer& b : m_windows) {
        // pos, b.start < 2^33 and len, b.size <= 2^20: no overflow in 64 bits.
        if (b.bytes && pos >= b.start && pos + len <= b.start + b.size)
            return b.bytes.get() + (pos - b.start);
    }
    return nullptr;
}

CString FileTitle(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos ? path : path.substr(slash + 1);
}

bool ReadOffsetTable(FileBytes& bytes, std::uint64_t pos, OffsetTable* out) {
    if (!bytes.Get(pos, sizeof *out, FileBytes::kHead, kHeadChunk).ReadStruct(0, out))
        return false;
    ToHostOrder(out);
    return true;
}

bool ReadFaceNames(FileBytes& bytes, std::uint64_t facePos, const OffsetTable& offsetTable,
                   NameBudget& budget, CStringArray* names) {
    // The directory follows the offset table; at most 65,535 * 16 bytes.
    const std::size_t dirSize = std::size_t{offsetTable.numTables} * sizeof(TableDirectoryEntry);
    const ByteSpan dir =
        bytes.Get(facePos + sizeof offsetTable, dirSize, FileBytes::kHead, kHeadChunk);
    std::optional<TableDirectoryEntry> nameEntry;
    for (std::size_t i = 0; i < offsetTable.numTables; ++i) {
        TableDirectoryEntry entry;
        if (budget.structures == 0 || !dir.ReadStruct(i * sizeof entry, &entry))
            return false; // the directory is cut short before a 'name' entry
        --budget.structures;
        ToHostOrder(&entry);
        if (std::memcmp(entry.tag, kNameTag, sizeof kNameTag) == 0) {
            nameEntry = entry;
            break;
        }
    }
    if (!nameEntry)
        return false;

    const std::uint64_t tableOffset = nameEntry->offset;
    const std::size_t readAhead =
        std::clamp<std::size_t>(nameEntry->length, kNameChunkMin, kNameChunkMax);
    NameTableHeader header;
    if (!bytes.Get(tableOffset, sizeof header, FileBytes::kName, readAhead).ReadStruct(0, &header))
        return false;
    ToHostOrder(&header);

    // Records follow the header; at most 65,535 * 12 bytes. A record cut short
    // by the end of the file ends the list; those before it stand.
    const std::size_t recordsSize = std::size_t{header.count} * sizeof(NameRecord);
    const ByteSpan recordBytes =
        bytes.Get(tableOffset + sizeof header, recordsSize, FileBytes::kName, readAhead);
    const std::size_t recordCount =
        std::min<std::size_t>(header.count, recordBytes.size() / sizeof(NameRecord));
    if (recordCount > budget.structures)
        return false;
    budget.structures -= recordCount;
    std::vector<NameRecord> records(recordCount);
    for (std::size_t j = 0; j < recordCount; ++j) {
        recordBytes.ReadStruct(j * sizeof(NameRecord), &records[j]);
        ToHostOrder(&records[j]);
    }

    // A record that a later one replaces needs neither reading nor decoding.
    std::size_t slotCount = 0;
    const std::vector<bool> wins = ChooseRecords(records, &slotCount);
    if (slotCount > budget.slots)
        return false;
    budget.slots -= slotCount;
    names->assign(slotCount, CString());
    PreloadStrings(bytes, records, wins, nameEntry->offset, header);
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
        const std::size_t want = std::min<std::size_t>(r.length, budget.text);
        if (want == 0)
            continue; // the budget is spent: stored as empty
        const ByteSpan s = bytes.Get(pos, want, FileBytes::kStrings);
        if (s.size() < want)
            continue; // the file shrank under us: stored as empty
        Decoded d =
            r.platformID == kPlatformMicrosoft ? DecodeUtf16BE(s, scratch) : DecodeMacBytes(s);
        budget.text -= d.used;
        if (!d.ended && want < r.length) {
            budget.text = 0; // the string goes on beyond the budget: stored as empty
            continue;
        }
        (*names)[r.nameID] = std::move(d.text);
    }
    return true;
}

} // namespace fontfile
