// A tiny sfnt writer for fixture fonts: a 'name' table from a list of records,
// a whole file from a list of tables, and the tables of an existing font file
// so that a test can give a real font a naming table of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfnt {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kVersionTrueType = 0x00010000;
inline constexpr std::uint32_t kVersionCff = 0x4F54544F;        // 'OTTO'
inline constexpr std::uint32_t kVersionAppleTrue = 0x74727565;  // 'true'
inline constexpr std::uint32_t kVersionCollection = 0x74746366; // 'ttcf'

inline constexpr std::uint16_t kPlatformUnicode = 0;
inline constexpr std::uint16_t kPlatformMacintosh = 1;
inline constexpr std::uint16_t kPlatformIso = 2;
inline constexpr std::uint16_t kPlatformMicrosoft = 3;
inline constexpr std::uint16_t kEncodingMacRoman = 0;
inline constexpr std::uint16_t kEncodingUnicodeBmp = 1;
inline constexpr std::uint16_t kLanguageEnglish = 0;
inline constexpr std::uint16_t kLanguageEnUs = 0x409;

// One name record. The string bytes go into the string storage in record
// order unless `offset` is given, which then points anywhere (the bytes are
// not stored); `length` overrides the stored length.
struct NameEntry {
    std::uint16_t platformID = kPlatformMicrosoft;
    std::uint16_t encodingID = kEncodingUnicodeBmp;
    std::uint16_t languageID = kLanguageEnUs;
    std::uint16_t nameID = 0;
    Bytes bytes;
    std::optional<std::uint16_t> offset;
    std::optional<std::uint16_t> length;
};

// Shorthands for the two platforms that the reader reads.
NameEntry MsName(std::uint16_t nameID, std::u16string_view text);
NameEntry MacName(std::uint16_t nameID, std::string_view bytes);

// Big-endian 16- and 32-bit fields appended to out.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);

// UTF-16 code units as big-endian bytes; lone surrogates are kept as given.
Bytes Utf16BE(std::u16string_view text);
Bytes AsBytes(std::string_view text);

// A 'name' table (format 0): header, records, then the string storage.
// `extraStorage` is appended after the strings (room for records that point
// past them).
Bytes BuildNameTable(const std::vector<NameEntry>& records, const Bytes& extraStorage = {});

struct Table {
    std::string tag; // four bytes
    Bytes bytes;
    std::uint32_t offset = 0; // filled in by ReadTables
};

// A whole sfnt file. Table data is laid out in list order, each 4-byte aligned;
// the directory lists the tables in `directoryOrder` (indices into `tables`)
// when given, else in list order.
Bytes BuildSfnt(const std::vector<Table>& tables, std::uint32_t version = kVersionTrueType,
                const std::vector<std::size_t>& directoryOrder = {});

// A collection ('ttcf', version 1.0) of whole single-face sfnt files: the
// header, the list of face offsets, then each face with its table offsets
// moved to where it lies. `offsets` replaces the listed offsets when given,
// so that a list can point anywhere.
Bytes BuildCollection(const std::vector<Bytes>& faces,
                      const std::vector<std::uint32_t>& offsets = {});

// The tables of an sfnt file in directory order, with their offsets; nullopt
// when the directory or a table does not lie inside the bytes.
std::optional<std::vector<Table>> ReadTables(const Bytes& font);
std::uint32_t ReadVersion(const Bytes& font);

// The first table of `tag` in `tables` (it must be there).
Table& TableOf(std::vector<Table>& tables, std::string_view tag);

// The font with its tables changed by `edit`, laid out again in list order.
template <class Edit> Bytes EditTables(const Bytes& font, Edit edit) {
    std::vector<Table> tables = ReadTables(font).value();
    edit(tables);
    return BuildSfnt(tables);
}

// The font with the bytes of its table `tag` from `at` on replaced by `bytes`.
Bytes PatchTable(const Bytes& font, std::string_view tag, std::size_t at, const Bytes& bytes);

// The same font with its 'name' table replaced (or added).
Bytes ReplaceNameTable(const Bytes& font, const Bytes& nameTable);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadFile(const std::filesystem::path& path);

} // namespace sfnt
