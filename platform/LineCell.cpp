#include "LineCell.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kSfntVersionTrueType = 0x00010000;
constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kDirectoryEntrySize = 16;
// What is read of each table: 'head' up to the em, 'hhea' up to the
// descender, and OS/2 up to the end of its largest version FreeType reads.
constexpr std::size_t kHeadPrefix = 20;
constexpr std::size_t kHheaPrefix = 8;
constexpr std::size_t kOs2Largest = 100;
constexpr std::size_t kOs2Version0 = 78;
// The most told to ReadAhead at once.
constexpr std::uint64_t kCellChunkMax = std::uint64_t{64} << 10;

std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t U32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

struct TableSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool listed = false;

    // Whether the table lies inside the file; FreeType passes over one that
    // reaches beyond the end.
    bool Inside(std::uint64_t fileSize) const {
        return listed && length > 0 && offset <= fileSize && length <= fileSize - offset;
    }
};

// The first directory entry of each table the cell is read from.
struct CellTables {
    TableSpan head, hhea, os2, glyf;
};

bool FindCellTables(CellFileBytes& bytes, CellTables* tables) {
    unsigned char offsetTable[kOffsetTableSize];
    if (bytes.Read(0, offsetTable, sizeof offsetTable) != sizeof offsetTable ||
        U32(offsetTable) != kSfntVersionTrueType)
        return false;
    const std::uint16_t numTables = U16(offsetTable + 4);
    bytes.ReadAhead(kOffsetTableSize, std::size_t{numTables} * kDirectoryEntrySize);
    // The entries are read a batch at a time; a short read means the
    // directory is cut short, and the whole entries before the cut stand.
    constexpr std::uint32_t kBatch = 32;
    unsigned char batch[kBatch * kDirectoryEntrySize];
    int missing = 4;
    for (std::uint32_t first = 0; first < numTables && missing > 0; first += kBatch) {
        const std::uint32_t want = std::min<std::uint32_t>(kBatch, numTables - first);
        const std::size_t got =
            bytes.Read(kOffsetTableSize + std::uint64_t{first} * kDirectoryEntrySize, batch,
                       want * kDirectoryEntrySize) /
            kDirectoryEntrySize;
        for (std::size_t i = 0; i < got && missing > 0; ++i) {
            const unsigned char* entry = batch + i * kDirectoryEntrySize;
            const auto is = [&](const char* tag) { return std::memcmp(entry, tag, 4) == 0; };
            TableSpan* slot = is("head")   ? &tables->head
                              : is("hhea") ? &tables->hhea
                              : is("OS/2") ? &tables->os2
                              : is("glyf") ? &tables->glyf
                                           : nullptr;
            if (slot == nullptr || slot->listed)
                continue;
            slot->offset = U32(entry + 8);
            slot->length = U32(entry + 12);
            slot->listed = true;
            --missing;
        }
        if (got < want)
            break;
    }
    return true;
}

// The bytes an OS/2 table of this version must have for FreeType to take it:
// version 0 ends with the Windows cell; 1 adds the code pages, 2 to 4 the
// heights and characters, 5 the optical sizes.
std::size_t Os2BytesNeeded(std::uint16_t version) {
    if (version >= 5)
        return kOs2Largest;
    if (version >= 2)
        return 96;
    if (version >= 1)
        return 86;
    return kOs2Version0;
}

// Font units scaled to an em of `ppem` pixels, rounded half away from zero.
int ScaleUnits(long units, int ppem, int unitsPerEm) {
    const long long scaled = static_cast<long long>(units) * ppem;
    const long long half = unitsPerEm / 2;
    // Division truncates toward zero, so a negative value is rounded by its magnitude: -192 units
    // at 16 pixels over 2048 give -(4096 / 2048) = -2.
    return static_cast<int>(scaled >= 0 ? (scaled + half) / unitsPerEm
                                        : -((-scaled + half) / unitsPerEm));
}

} // namespace

std::optional<LineCell> ChooseLineCell(const CellSources& sources) {
    if (sources.unitsPerEm <= 0)
        return std::nullopt;
    LineCell cell;
    cell.unitsPerEm = sources.unitsPerEm;
    if (sources.winAscentDescent != nullptr) {
        cell.ascent = sources.winAscentDescent[0];
        cell.descent = sources.winAscentDescent[1];
    } else if (sources.hheaAscenderDescender != nullptr) {
        cell.ascent = sources.hheaAscenderDescender[0];
        // 'hhea' descenders are normally negative below the baseline, while the cell counts
        // downwards as positive.
        cell.descent = -sources.hheaAscenderDescender[1];
    } else {
        return std::nullopt;
    }
    return cell;
}

void CellFileBytes::ReadAhead(std::uint64_t /*offset*/, std::size_t /*count*/) {}

std::optional<LineCell> ReadLineCell(CellFileBytes& bytes) {
    CellTables t;
    if (!FindCellTables(bytes, &t))
        return std::nullopt;
    const std::uint64_t size = bytes.Size();
    if (!t.glyf.Inside(size) || !t.head.Inside(size) || !t.hhea.Inside(size))
        return std::nullopt;
    // The three tables usually lie together near the start: one read for all.
    std::uint64_t lo = std::min(t.head.offset, t.hhea.offset);
    std::uint64_t hi = std::max(std::uint64_t{t.head.offset} + kHeadPrefix,
                                std::uint64_t{t.hhea.offset} + kHheaPrefix);
    if (t.os2.Inside(size)) {
        lo = std::min<std::uint64_t>(lo, t.os2.offset);
        hi = std::max<std::uint64_t>(hi, std::uint64_t{t.os2.offset} + kOs2Largest);
    }
    if (hi - lo <= kCellChunkMax)
        bytes.ReadAhead(lo, static_cast<std::size_t>(hi - lo));

    unsigned char head[kHeadPrefix];
    if (bytes.Read(t.head.offset, head, sizeof head) != sizeof head)
        return std::nullopt;
    const std::uint16_t unitsPerEm = U16(head + 18);
    // An em outside the range FreeType accepts without question: measured.
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return std::nullopt;
    unsigned char hhea[kHheaPrefix];
    if (bytes.Read(t.hhea.offset, hhea, sizeof hhea) != sizeof hhea)
        return std::nullopt;
    const short hheaLine[2] = {static_cast<short>(U16(hhea + 4)),
                               static_cast<short>(U16(hhea + 6))};
    CellSources sources;
    sources.unitsPerEm = unitsPerEm;
    sources.hheaAscenderDescender = hheaLine;
    unsigned short win[2] = {};
    if (t.os2.listed) {
        // FreeType reads OS/2 from the file, not within the table's length.
        unsigned char os2[kOs2Largest];
        const std::size_t got = t.os2.Inside(size) ? bytes.Read(t.os2.offset, os2, sizeof os2) : 0;
        if (got < kOs2Version0)
            return std::nullopt;
        const std::uint16_t version = U16(os2);
        // FreeType marks a missing OS/2 table with version 0xFFFF, and may or
        // may not take one too short for its version: measured.
        if (version == 0xFFFF || got < Os2BytesNeeded(version))
            return std::nullopt;
        win[0] = U16(os2 + 74);
        win[1] = U16(os2 + 76);
        sources.winAscentDescent = win;
    }
    return ChooseLineCell(sources);
}

CellPixels ScaleLineCell(const LineCell& cell, int ppem) {
    // A default LineCell has an em of 0, which would divide by zero.
    if (cell.unitsPerEm <= 0)
        return {};
    return {std::max(0, ScaleUnits(cell.ascent, ppem, cell.unitsPerEm)),
            std::max(0, ScaleUnits(cell.descent, ppem, cell.unitsPerEm))};
}

} // namespace platform
