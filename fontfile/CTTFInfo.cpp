#include "fontfile/CTTFInfo.h"

#include "fontfile/SfntNames.h"
#include "platform/ByteOrder.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint32_t kSfntVersionTrueType = 0x00010000;
constexpr char kHeadTag[4] = {'h', 'e', 'a', 'd'};
constexpr char kHheaTag[4] = {'h', 'h', 'e', 'a'};
constexpr char kOs2Tag[4] = {'O', 'S', '/', '2'};
constexpr char kGlyfTag[4] = {'g', 'l', 'y', 'f'};
// The most read at once for the tables of the text cell.
constexpr std::size_t kCellChunkMax = std::size_t{64} << 10;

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
std::optional<platform::LineCell> ReadLineCell(fontfile::FileBytes& bytes, const CellTables& t) {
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
        bytes.Get(lo, static_cast<std::size_t>(hi - lo), fontfile::FileBytes::kCell);
    HeadTablePrefix head;
    if (!bytes.Get(t.head->offset, sizeof head, fontfile::FileBytes::kCell).ReadStruct(0, &head))
        return std::nullopt;
    const std::uint16_t unitsPerEm = ntohs(head.unitsPerEm);
    // An em outside the range FreeType accepts without question: measured.
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return std::nullopt;
    HheaTablePrefix hhea;
    if (!bytes.Get(t.hhea->offset, sizeof hhea, fontfile::FileBytes::kCell).ReadStruct(0, &hhea))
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
        const fontfile::ByteSpan span =
            InsideFile(t.os2, size)
                ? bytes.Get(t.os2->offset, Os2BytesNeeded(0xFFFF), fontfile::FileBytes::kCell)
                : fontfile::ByteSpan();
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

// The first directory entry of each table the text cell is read from; the
// directory is in hand already from the search for the naming table.
CellTables FindCellTables(fontfile::FileBytes& bytes, const OffsetTable& offsetTable) {
    CellTables tables;
    const std::size_t dirSize = std::size_t{offsetTable.numTables} * sizeof(TableDirectoryEntry);
    const fontfile::ByteSpan dir =
        bytes.Get(sizeof offsetTable, dirSize, fontfile::FileBytes::kHead);
    for (std::size_t i = 0; i < offsetTable.numTables; ++i) {
        TableDirectoryEntry entry;
        if (!dir.ReadStruct(i * sizeof entry, &entry))
            break; // the directory is cut short: the entries before it stand
        CTTFInfo::SwapTableEntry(&entry);
        tables.Note(entry);
    }
    return tables;
}

} // namespace

CTTFInfo::CTTFInfo(const char* pszPath) {
    m_strPath = pszPath != nullptr ? pszPath : "";
    m_strFileTitle = fontfile::FileTitle(m_strPath);

    const ReadOnlyFile file(m_strPath.c_str());
    if (!file.IsOpen())
        return;
    fontfile::FileBytes bytes(file);

    OffsetTable offsetTable;
    if (!fontfile::ReadOffsetTable(bytes, 0, &offsetTable))
        return;
    // Only plain TrueType: OpenType with CFF outlines, Apple's 'true' flavour
    // and collections are invalid here.
    if (offsetTable.sfntVersion != kSfntVersionTrueType)
        return;
    fontfile::NameBudget budget;
    if (!fontfile::ReadFaceNames(bytes, 0, offsetTable, budget, &m_aNames))
        return;
    m_lineCell = ReadLineCell(bytes, FindCellTables(bytes, offsetTable));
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
