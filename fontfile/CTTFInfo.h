// The record of one TrueType file: its path, file title, naming-table strings
// indexed by name ID, and whether the naming table could be read. The
// constructor is the reader; the record is immutable afterwards.
#pragma once

#include "fontfile/SfntTables.h"
#include "framework/AfxTypes.h"
#include "framework/CObject.h"
#include "framework/CString.h"
#include "platform/LineCell.h"

#include <optional>

class CTTFInfo : public CObject {
public:
    explicit CTTFInfo(const char* pszPath);
    ~CTTFInfo() override;

    CString m_strFileTitle;
    CString m_strPath;
    CStringArray m_aNames;
    BOOL m_bValid = FALSE;
    // The text cell the sample line's height follows, read with the names so
    // that a layout needs no glyph (platform's ReadLineCell, which an opened
    // face uses too); nullopt when that reader leaves it to a measure.
    std::optional<platform::LineCell> m_lineCell;

    static void SwapOffsetTable(OffsetTable* p);
    static void SwapTableEntry(TableDirectoryEntry* p);
    static void SwapNameHeader(NameTableHeader* p);
    static void SwapNameRecord(NameRecord* p);
};
