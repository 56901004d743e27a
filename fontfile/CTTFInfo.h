// The record of one TrueType file: its path, file title, naming-table strings
// indexed by name ID, and whether the naming table could be read. The
// constructor is the reader; the record is immutable afterwards.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CObject.h"
#include "framework/CString.h"
#include "platform/LineCell.h"

#include <cstdint>
#include <optional>

// On-disk structures, read whole and then converted to host order in place.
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

class CTTFInfo : public CObject {
public:
    explicit CTTFInfo(const char* pszPath);
    ~CTTFInfo() override;

    CString m_strFileTitle;
    CString m_strPath;
    CStringArray m_aNames;
    BOOL m_bValid = FALSE;
    // The text cell the sample line's height follows, read with the names so
    // that a layout needs no glyph; nullopt when the file does not give it
    // (no outlines, no 'head', neither OS/2 nor 'hhea').
    std::optional<platform::LineCell> m_lineCell;

    static void SwapOffsetTable(OffsetTable* p);
    static void SwapTableEntry(TableDirectoryEntry* p);
    static void SwapNameHeader(NameTableHeader* p);
    static void SwapNameRecord(NameRecord* p);
};
