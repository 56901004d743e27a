#include "fontfile/CTTFInfo.h"

#include "fontfile/SfntNames.h"
#include "platform/ReadOnlyFile.h"

#include <cstring>
#include <optional>

namespace {

constexpr std::uint32_t kSfntVersionTrueType = 0x00010000;

// The file's bytes as the reader of the text cell sees them: served from the
// windows the naming table was read through, the cell's tables in a window
// of their own.
class LoadedBytes final : public platform::CellFileBytes {
public:
    explicit LoadedBytes(fontfile::FileBytes& bytes) : m_bytes(bytes) {}

    std::uint64_t Size() const override { return m_bytes.FileSize(); }
    std::size_t Read(std::uint64_t offset, void* out, std::size_t count) override {
        const fontfile::ByteSpan span = m_bytes.Get(offset, count, fontfile::FileBytes::kCell);
        if (span.size() > 0)
            std::memcpy(out, span.data(), span.size());
        return span.size();
    }
    void ReadAhead(std::uint64_t offset, std::size_t count) override {
        if (!m_bytes.Holds(offset, count))
            m_bytes.Get(offset, count, fontfile::FileBytes::kCell);
    }

private:
    fontfile::FileBytes& m_bytes;
};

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
    LoadedBytes cellBytes(bytes);
    m_lineCell = platform::ReadLineCell(cellBytes);
    m_bValid = TRUE;
}

CTTFInfo::~CTTFInfo() = default;

void CTTFInfo::SwapOffsetTable(OffsetTable* p) {
    fontfile::ToHostOrder(p);
}

void CTTFInfo::SwapTableEntry(TableDirectoryEntry* p) {
    fontfile::ToHostOrder(p);
}

void CTTFInfo::SwapNameHeader(NameTableHeader* p) {
    fontfile::ToHostOrder(p);
}

void CTTFInfo::SwapNameRecord(NameRecord* p) {
    fontfile::ToHostOrder(p);
}
