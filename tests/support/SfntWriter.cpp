/*
 * Builds sfnt font files as byte vectors and takes them apart again. BuildSfnt lays a list of
 * tables out behind a directory and ReadTables turns such a file back into a list, so an edit
 * means reading, changing a table and rebuilding with new offsets and checksums. Explicit offsets,
 * lengths and directory orders are written as given, which lets a caller make files that
 * contradict themselves. ReadTables answers a malformed file with nullopt, while the editing and
 * file functions throw.
 */
#include "SfntWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sfnt {

// Keeps the low 16 bits only: 0x12345 is written as 23 45.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

namespace {

// Does not check the range; callers first make sure that both bytes exist.
std::uint32_t Get16(const Bytes& in, std::size_t at) {
    return (std::uint32_t{in[at]} << 8) | in[at + 1];
}

std::uint32_t Get32(const Bytes& in, std::size_t at) {
    return (Get16(in, at) << 16) | Get16(in, at + 2);
}

// Sums big-endian words modulo 2^32, taking bytes past the end as zero, just like the padding in
// the file. The bytes 01 02 03 04 05 give 0x06020304.
std::uint32_t CheckSum(const Bytes& table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

} // namespace

Bytes Utf16BE(std::u16string_view text) {
    Bytes out;
    for (const char16_t u : text)
        Put16(out, u);
    return out;
}

Bytes AsBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

NameEntry MsName(std::uint16_t nameID, std::u16string_view text) {
    NameEntry e;
    e.nameID = nameID;
    e.bytes = Utf16BE(text);
    return e;
}

// The bytes are stored unconverted, so the caller supplies them in Mac Roman already.
NameEntry MacName(std::uint16_t nameID, std::string_view bytes) {
    NameEntry e;
    e.platformID = kPlatformMacintosh;
    e.encodingID = kEncodingMacRoman;
    e.languageID = kLanguageEnglish;
    e.nameID = nameID;
    e.bytes = AsBytes(bytes);
    return e;
}

// Records keep the caller's order. Offsets count from the start of the string storage, where
// `extraStorage` follows the records' own strings; a record can reach it through an explicit
// offset.
Bytes BuildNameTable(const std::vector<NameEntry>& records, const Bytes& extraStorage) {
    Bytes storage;
    Bytes out;
    Put16(out, 0);                                                   // format
    Put16(out, static_cast<std::uint32_t>(records.size()));          // count
    // The header takes 6 bytes and each record 12, so seven records put the strings at 90.
    Put16(out, static_cast<std::uint32_t>(6 + 12 * records.size())); // string storage offset
    for (const NameEntry& r : records) {
        std::uint32_t offset = 0;
        // With an explicit offset the record's own bytes are not stored, though their size still
        // serves as the length unless that is given too.
        if (r.offset) {
            offset = *r.offset;
        } else {
            offset = static_cast<std::uint32_t>(storage.size());
            storage.insert(storage.end(), r.bytes.begin(), r.bytes.end());
        }
        Put16(out, r.platformID);
        Put16(out, r.encodingID);
        Put16(out, r.languageID);
        Put16(out, r.nameID);
        Put16(out, r.length ? *r.length : static_cast<std::uint32_t>(r.bytes.size()));
        Put16(out, offset);
    }
    out.insert(out.end(), storage.begin(), storage.end());
    out.insert(out.end(), extraStorage.begin(), extraStorage.end());
    return out;
}

// `directoryOrder` holds indexes into `tables` and affects the directory alone; the data stays in
// list order. Empty means list order, and an index past the list throws.
Bytes BuildSfnt(const std::vector<Table>& tables, std::uint32_t version,
                const std::vector<std::size_t>& directoryOrder) {
    std::vector<std::size_t> order = directoryOrder;
    if (order.empty()) {
        for (std::size_t i = 0; i < tables.size(); ++i)
            order.push_back(i);
    }
    const auto numTables = static_cast<std::uint32_t>(order.size());
    std::uint32_t power = 1;
    std::uint32_t log2 = 0;
    // Finds the largest power of two within the table count. Ten tables give 8, so the search
    // range is 128, the entry selector 3 and the range shift 32.
    while (power * 2 <= numTables) {
        power *= 2;
        ++log2;
    }
    Bytes out;
    Put32(out, version);
    Put16(out, numTables);
    Put16(out, numTables == 0 ? 0 : power * 16);                  // search range
    Put16(out, numTables == 0 ? 0 : log2);                        // entry selector
    Put16(out, numTables == 0 ? 0 : numTables * 16 - power * 16); // range shift

    // Data offsets in list order, after the directory.
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = 12 + 16 * numTables;
    for (const Table& t : tables) {
        offsets.push_back(at);
        // Rounds each length up to a multiple of four, 5 to 8. This must match the padding written
        // after each table below, or the directory would point at the wrong bytes.
        at += static_cast<std::uint32_t>((t.bytes.size() + 3) & ~std::size_t{3});
    }
    for (const std::size_t i : order) {
        const Table& t = tables.at(i);
        // A tag of another length would shift all the directory fields after it.
        if (t.tag.size() != 4)
            throw std::invalid_argument("table tag must have four bytes");
        out.insert(out.end(), t.tag.begin(), t.tag.end());
        Put32(out, CheckSum(t.bytes));
        Put32(out, offsets[i]);
        Put32(out, static_cast<std::uint32_t>(t.bytes.size()));
    }
    for (const Table& t : tables) {
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
        out.resize((out.size() + 3) & ~std::size_t{3}, 0);
    }
    return out;
}

// Given `offsets` replace the real face positions and also set the face count; the faces are
// appended all the same.
Bytes BuildCollection(const std::vector<Bytes>& faces, const std::vector<std::uint32_t>& offsets) {
    Bytes out;
    Put32(out, kVersionCollection);
    Put16(out, 1); // major version
    Put16(out, 0); // minor version
    const std::size_t count = offsets.empty() ? faces.size() : offsets.size();
    Put32(out, static_cast<std::uint32_t>(count));
    const std::size_t listAt = out.size();
    // Room for the offset list, filled in at the end because face positions are known only once
    // the faces are appended.
    out.resize(listAt + 4 * count, 0);
    std::vector<std::uint32_t> at;
    for (const Bytes& face : faces) {
        const auto base = static_cast<std::uint32_t>(out.size());
        at.push_back(base);
        Bytes moved = face;
        const std::size_t numTables = moved.size() < 12 ? 0 : Get16(moved, 4);
        // Stops where the face's bytes end, so a cut-off directory is moved only as far as it is
        // whole.
        for (std::size_t i = 0; i < numTables && 12 + 16 * i + 16 <= moved.size(); ++i) {
            const std::size_t field = 12 + 16 * i + 8;
            // Offsets in a collection count from the start of the whole file. In a collection of
            // one face the base is 16, so a table at 28 moves to 44.
            const std::uint32_t moves = Get32(moved, field) + base;
            for (std::size_t k = 0; k < 4; ++k)
                moved[field + k] = static_cast<std::uint8_t>(moves >> (24 - 8 * k));
        }
        out.insert(out.end(), moved.begin(), moved.end());
        out.resize((out.size() + 3) & ~std::size_t{3}, 0);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t v = offsets.empty() ? at[k] : offsets[k];
        for (std::size_t b = 0; b < 4; ++b)
            out[listAt + 4 * k + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
    }
    return out;
}

std::uint32_t ReadVersion(const Bytes& font) {
    return font.size() < 4 ? 0 : Get32(font, 0);
}

// One table reaching past the end fails the whole read. Each table keeps its file offset, which
// allows patching the font in place; BuildSfnt works out new ones.
std::optional<std::vector<Table>> ReadTables(const Bytes& font) {
    if (font.size() < 12)
        return std::nullopt;
    const std::size_t numTables = Get16(font, 4);
    if (font.size() < 12 + 16 * numTables)
        return std::nullopt;
    std::vector<Table> tables;
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t e = 12 + 16 * i;
        Table t;
        t.tag.assign(font.begin() + static_cast<std::ptrdiff_t>(e),
                     font.begin() + static_cast<std::ptrdiff_t>(e + 4));
        t.offset = Get32(font, e + 8);
        const std::uint64_t length = Get32(font, e + 12);
        // Added in 64 bits, since 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass the check.
        if (std::uint64_t{t.offset} + length > font.size())
            return std::nullopt;
        t.bytes.assign(font.begin() + t.offset,
                       font.begin() + static_cast<std::ptrdiff_t>(t.offset + length));
        tables.push_back(std::move(t));
    }
    return tables;
}

// The reference holds only until the vector grows or loses elements.
Table& TableOf(std::vector<Table>& tables, std::string_view tag) {
    const auto it =
        std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return t.tag == tag; });
    if (it == tables.end())
        throw std::invalid_argument("no such table");
    return *it;
}

Bytes PatchTable(const Bytes& font, std::string_view tag, std::size_t at, const Bytes& bytes) {
    return EditTables(font, [&](std::vector<Table>& tables) {
        Bytes& table = TableOf(tables, tag).bytes;
        // Patches never enlarge a table. Testing `at` first keeps the subtraction from wrapping
        // below zero.
        if (at > table.size() || bytes.size() > table.size() - at)
            throw std::invalid_argument("patch beyond the table");
        std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<std::ptrdiff_t>(at));
    });
}

Bytes ReplaceNameTable(const Bytes& font, const Bytes& nameTable) {
    auto tables = ReadTables(font);
    if (!tables)
        throw std::invalid_argument("not an sfnt file");
    auto it = std::find_if(tables->begin(), tables->end(),
                           [](const Table& t) { return t.tag == "name"; });
    // A font without a naming table gets one at the end of the list.
    if (it == tables->end())
        tables->push_back({"name", nameTable, 0});
    else
        it->bytes = nameTable;
    // Passes the old version on, so a font with CFF outlines keeps its own signature.
    return BuildSfnt(*tables, ReadVersion(font));
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace sfnt
