// The structures of an sfnt file that the naming-table readers read whole:
// the offset table, a directory entry, the naming table's header and a name
// record, each converted from the file's big-endian order to the host's in
// place once read.
#pragma once

#include <cstdint>

struct OffsetTable {
    std::uint32_t sfntVersion;
    std::uint16_t numTables;
    std::uint16_t searchRange;
    std::uint16_t entrySelector;
    std::uint16_t rangeShift;
};
static_assert(sizeof(OffsetTable) == 12);

struct TableDirectoryEntry {
    char tag[4];
    std::uint32_t checkSum;
    std::uint32_t offset;
    std::uint32_t length;
};
static_assert(sizeof(TableDirectoryEntry) == 16);

struct NameTableHeader {
    std::uint16_t format;
    std::uint16_t count;
    std::uint16_t stringOffset;
};
static_assert(sizeof(NameTableHeader) == 6);

struct NameRecord {
    std::uint16_t platformID;
    std::uint16_t encodingID;
    std::uint16_t languageID;
    std::uint16_t nameID;
    std::uint16_t length;
    std::uint16_t offset;
};
static_assert(sizeof(NameRecord) == 12);

namespace fontfile {

void ToHostOrder(OffsetTable* p);
void ToHostOrder(TableDirectoryEntry* p);
void ToHostOrder(NameTableHeader* p);
void ToHostOrder(NameRecord* p);

} // namespace fontfile
