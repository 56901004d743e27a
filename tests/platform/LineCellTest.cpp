// The text cell read from a file's own tables: wherever the reader gives a
// cell, it is the one FreeType's tables give a face opened on the same bytes;
// where FreeType might judge otherwise it gives none; a hostile directory
// costs a bounded number of reads.
#include "platform/LineCell.h"

#include "tests/support/GlyphFont.h"
#include "tests/support/SfntWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using sfnt::Bytes;

// A file in memory that counts the reads made of it.
class MemoryBytes final : public platform::CellFileBytes {
public:
    explicit MemoryBytes(const Bytes& bytes) : m_bytes(bytes) {}

    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t Read(std::uint64_t offset, void* out, std::size_t count) override {
        ++reads;
        if (offset >= m_bytes.size())
            return 0;
        count = std::min<std::size_t>(count, m_bytes.size() - offset);
        std::memcpy(out, m_bytes.data() + offset, count);
        return count;
    }

    int reads = 0;

private:
    const Bytes& m_bytes;
};

// The cell as FreeType's tables give it: OS/2 when FreeType took the table,
// else 'hhea'; nullopt when FreeType cannot open the bytes.
std::optional<platform::LineCell> FreeTypeCell(const Bytes& font) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return std::nullopt;
    FT_Face face = nullptr;
    std::optional<platform::LineCell> cell;
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) ==
        0) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        platform::LineCell c;
        c.unitsPerEm = face->units_per_EM;
        if (os2 != nullptr && os2->version != 0xFFFF) {
            c.ascent = os2->usWinAscent;
            c.descent = os2->usWinDescent;
            cell = c;
        } else if (hhea != nullptr) {
            c.ascent = hhea->Ascender;
            c.descent = -hhea->Descender;
            cell = c;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return cell;
}

using sfnt::EditTables;
using sfnt::TableOf;

// OS/2 of version 1 (86 bytes wanted) whose listed length is only 78.
void ShortOs2Version1(std::vector<sfnt::Table>& t, bool last) {
    sfnt::Table os2 = TableOf(t, "OS/2");
    std::erase_if(t, [](const sfnt::Table& e) { return e.tag == "OS/2"; });
    os2.bytes.resize(78);
    os2.bytes[0] = 0;
    os2.bytes[1] = 1;
    if (last)
        t.push_back(os2);
    else
        t.insert(t.begin(), os2);
}

TEST(LineCellTest, TheCellReadIsTheOneFreeTypeGives) {
    const Bytes plain = glyphfont::WinCellFont();
    struct Case {
        const char* label;
        Bytes font;
        bool given; // whether the reader gives a cell at all
    } cases[] = {
        {"OS/2 win cell", plain, true},
        {"no OS/2: 'hhea'", glyphfont::HheaCellFont(), true},
        // FreeType reads OS/2 on past its listed length while the file lasts.
        {"OS/2 listed short, the file goes on",
         EditTables(plain, [](auto& t) { ShortOs2Version1(t, false); }), true},
        {"OS/2 listed short at the end of the file",
         EditTables(plain, [](auto& t) { ShortOs2Version1(t, true); }), false},
        {"OS/2 version 0xFFFF", sfnt::PatchTable(plain, "OS/2", 0, {0xFF, 0xFF}), false},
        {"an em of 20000 units", sfnt::PatchTable(plain, "head", 18, {20000 >> 8, 20000 & 0xFF}),
         false},
        {"no 'hhea'",
         EditTables(plain,
                    [](auto& t) {
                        std::erase_if(t, [](const sfnt::Table& e) { return e.tag == "hhea"; });
                    }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryBytes bytes(c.font);
        const std::optional<platform::LineCell> read = platform::ReadLineCell(bytes);
        ASSERT_EQ(read.has_value(), c.given);
        if (!read)
            continue;
        const std::optional<platform::LineCell> expected = FreeTypeCell(c.font);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(read->unitsPerEm, expected->unitsPerEm);
        EXPECT_EQ(read->ascent, expected->ascent);
        EXPECT_EQ(read->descent, expected->descent);
    }
}

TEST(LineCellTest, HostileDirectoriesCostFewReadsAndGiveNoCell) {
    // A directory claiming 65,535 tables in a file of a few dozen bytes.
    Bytes huge = sfnt::BuildSfnt({{"head", Bytes(54, 0)}});
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    MemoryBytes hugeBytes(huge);
    EXPECT_EQ(platform::ReadLineCell(hugeBytes), std::nullopt);
    EXPECT_LE(hugeBytes.reads, 8);

    // A collection or a CFF flavour is no plain TrueType file.
    for (const std::uint32_t version : {sfnt::kVersionCollection, sfnt::kVersionCff}) {
        const Bytes other = sfnt::BuildSfnt({{"head", Bytes(54, 0)}}, version);
        MemoryBytes otherBytes(other);
        EXPECT_EQ(platform::ReadLineCell(otherBytes), std::nullopt) << version;
    }
}

} // namespace
