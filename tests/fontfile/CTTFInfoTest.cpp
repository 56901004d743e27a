/*
 * Builds small font files byte by byte, has CTTFInfo read them from disk, and compares what it
 * keeps: the validity flag, the names indexed by name ID, and the text cell. A case usually starts
 * from a list of name records, which becomes a naming table, then a whole font, then a file in the
 * test folder whose path goes to the constructor. Later tests cut, lengthen or misdirect those
 * bytes, or put a folder, socket, device or FIFO where a font is expected. The fixture files share
 * one folder and loops reuse a file name, so a case has to be read before the next one is written.
 */
#include "fontfile/CTTFInfo.h"

#include "tests/support/GlyphFont.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using sfnt::Bytes;
using sfnt::NameEntry;

namespace {

// Makes the folder when it is missing but not the file itself, so the socket and FIFO tests can
// create their own kind of entry at the path they get.
fs::path FixturePath(const std::string& name) {
    const fs::path dir = TestRoot() / "fonts";
    fs::create_directories(dir);
    return dir / name;
}

// Callers often take c_str() of the returned temporary, which lives until the end of that
// statement: long enough for the CTTFInfo constructor, but not for a pointer kept afterwards.
fs::path WriteFixture(const std::string& name, const Bytes& bytes) {
    fs::path path = FixturePath(name);
    sfnt::WriteFile(path, bytes);
    return path;
}

// A stand-in for a table the reader must skip over.
const Bytes kDummyTable(54, 0x11);

// Puts 'head' in front, so that the reader has to pass over one directory entry before it finds
// 'name'.
Bytes FontWithNameTable(const Bytes& nameTable) {
    return sfnt::BuildSfnt({{"head", kDummyTable}, {"name", nameTable}});
}

// The extra bytes go into the string storage. Tests that set a record's offset by hand put the
// string there themselves.
Bytes FontWithNames(const std::vector<NameEntry>& records, const Bytes& extra = {}) {
    return FontWithNameTable(sfnt::BuildNameTable(records, extra));
}

// Sets the length field of a table's directory entry.
void SetDirectoryLength(Bytes& font, const std::string& tag, std::uint32_t length) {
    // SFNT numbers are big-endian: bytes 4 and 5 hold the table count, high byte first.
    const auto numTables = static_cast<std::size_t>(font[4] << 8 | font[5]);
    for (std::size_t i = 0; i < numTables; ++i) {
        // The directory starts after the 12-byte offset table and has 16 bytes per entry: the tag
        // first, the length in the last four. The second entry thus starts at 28 and its length at
        // 40.
        const std::size_t e = 12 + 16 * i;
        if (std::string(font.begin() + e, font.begin() + e + 4) == tag) {
            // Writes the high byte first, with shifts of 24, 16, 8 and 0; a length of 18 becomes
            // 00 00 00 12 in hex. The table's data stays in the file, so the directory can be made
            // to disagree with it.
            for (int k = 0; k < 4; ++k)
                font[e + 12 + k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
        }
    }
}

// Works on a copy and leaves the string bytes alone, so a record of an ignored platform still has
// text that could be decoded.
NameEntry WithPlatform(NameEntry e, std::uint16_t platformID) {
    e.platformID = platformID;
    return e;
}

NameEntry WithLanguage(NameEntry e, std::uint16_t languageID) {
    e.languageID = languageID;
    return e;
}

// Changes just the length the record declares, not its bytes, so the two can disagree.
NameEntry WithLength(NameEntry e, std::uint16_t length) {
    e.length = length;
    return e;
}

// An invalid file must leave the array with no slots at all, unlike a valid font without names,
// which has eight empty ones.
void ExpectInvalid(const CTTFInfo& info) {
    EXPECT_FALSE(info.m_bValid);
    EXPECT_TRUE(info.m_aNames.empty());
}

// ---------------------------------------------------------------------------

struct TitleCase {
    const char* path;
    const char* title;
};

// Path and title come from the argument alone, so they must be filled in even though reading
// fails. A path that ends in a slash has an empty title, and one without a slash is its own title.
TEST(CTTFInfoTest, FileTitleIsTheTextAfterTheLastSlash) {
    const TitleCase cases[] = {
        {"/fonts/a.ttf", "a.ttf"},
        {"a.ttf", "a.ttf"},
        {"C:\\Fonts\\a.ttf", "C:\\Fonts\\a.ttf"}, // a backslash is an ordinary character
        {"/a/b/", ""},
        {"", ""},
    };
    for (const TitleCase& c : cases) {
        const CTTFInfo info(c.path);
        EXPECT_EQ(info.m_strPath, c.path);
        EXPECT_EQ(info.m_strFileTitle, c.title) << c.path;
        ExpectInvalid(info); // none of them exists
    }
}

// The name ID is the index into the array. IDs 0, 1 and 5 are given, and the gaps as well as 6 and
// 7 must be there as empty strings.
TEST(CTTFInfoTest, ReadsTheNamesOfAFixtureFont) {
    const fs::path path = WriteFixture(
        "plain.ttf", FontWithNames({sfnt::MsName(0, u"(c) Someone"), sfnt::MsName(1, u"Family"),
                                    sfnt::MsName(5, u"Version 1.0")}));
    const CTTFInfo info(path.c_str());
    EXPECT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_strFileTitle, "plain.ttf");
    EXPECT_EQ(info.m_aNames,
              (CStringArray{"(c) Someone", "Family", "", "", "", "Version 1.0", "", ""}));
}

using sfnt::EditTables;
using sfnt::TableOf;

// The cell is optional and separate from validity: a font with a readable naming table stays valid
// when no cell can be had from it.
TEST(CTTFInfoTest, KeepsTheTextCellAFaceWouldHave) {
    const Bytes plain = glyphfont::WinCellFont();
    struct Case {
        const char* label;
        Bytes font;
        std::optional<platform::LineCell> cell;
    } cases[] = {
        {"OS/2 win cell", plain, platform::LineCell{1000, 1150, 250}},
        {"no OS/2: 'hhea'", glyphfont::HheaCellFont(), platform::LineCell{1000, 900, 300}},
        {"no outlines",
         EditTables(plain,
                    [](auto& t) {
                        std::erase_if(t, [](const sfnt::Table& e) { return e.tag == "glyf"; });
                    }),
         std::nullopt},
        {"an em of 8 units", sfnt::PatchTable(plain, "head", 18, {0, 8}), std::nullopt},
        // Version 1 wants 86 bytes; the file ends after 80.
        {"OS/2 cut short",
         EditTables(plain,
                    [](auto& t) {
                        // The copy has to be taken before the erase below removes the original
                        // from the list.
                        sfnt::Table os2 = TableOf(t, "OS/2");
                        std::erase_if(t, [](const sfnt::Table& e) { return e.tag == "OS/2"; });
                        // 78 bytes are padded to 80 in the file, since tables are aligned to four
                        // bytes.
                        os2.bytes.resize(78);
                        // The first two bytes are the table's version, big-endian, here set to 1
                        // so that the longer layout is expected.
                        os2.bytes[0] = 0;
                        os2.bytes[1] = 1;
                        // Added last so that its data ends the file. With another table behind it,
                        // a read of 86 bytes would succeed on that table's bytes.
                        t.push_back(os2);
                    }),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path path = WriteFixture("cell.ttf", c.font);
        const CTTFInfo info(path.c_str());
        EXPECT_TRUE(info.m_bValid) << c.label;
        // Must stop the test on a mismatch, because the lines below dereference the cell.
        ASSERT_EQ(info.m_lineCell.has_value(), c.cell.has_value()) << c.label;
        if (c.cell) {
            EXPECT_EQ(info.m_lineCell->unitsPerEm, c.cell->unitsPerEm) << c.label;
            EXPECT_EQ(info.m_lineCell->ascent, c.cell->ascent) << c.label;
            EXPECT_EQ(info.m_lineCell->descent, c.cell->descent) << c.label;
        }
    }
}

struct InvalidFileCase {
    const char* label;
    Bytes bytes;
};

TEST(CTTFInfoTest, FilesThatAreNoTrueTypeFontAreInvalid) {
    // A good naming table for the wrong versions and the upper-case tag, so that those files can
    // be refused for nothing but the version or the tag.
    const Bytes names = sfnt::BuildNameTable({sfnt::MsName(1, u"Family")});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Long enough for an offset table and a few directory entries, so that the file is not refused
    // merely for being short.
    png.resize(64, 0);
    const InvalidFileCase cases[] = {
        {"empty", {}},
        {"text", sfnt::AsBytes("This is a text file, not a font.\nSecond line.\n")},
        {"png", png},
        {"cff-flavour", sfnt::BuildSfnt({{"name", names}}, sfnt::kVersionCff)},
        {"apple-true", sfnt::BuildSfnt({{"name", names}}, sfnt::kVersionAppleTrue)},
        {"collection", sfnt::BuildSfnt({{"name", names}}, sfnt::kVersionCollection)},
        {"no-tables", sfnt::BuildSfnt({})},
        {"upper-case-tag", sfnt::BuildSfnt({{"head", kDummyTable}, {"NAME", names}})},
        {"no-name-table", sfnt::BuildSfnt({{"head", kDummyTable}, {"post", kDummyTable}})},
    };
    for (const InvalidFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const CTTFInfo info(WriteFixture(std::string(c.label) + ".bin", c.bytes).c_str());
        ExpectInvalid(info);
    }
}

// The order {1, 2, 0} lists 'head', 'post' and 'name' in the directory while the data stays in the
// order given. The search must therefore follow the directory and go through to its last entry.
TEST(CTTFInfoTest, DirectorySearchFindsNameAnywhereAndTakesTheFirstMatch) {
    const Bytes first = sfnt::BuildNameTable({sfnt::MsName(1, u"First")});
    const Bytes second = sfnt::BuildNameTable({sfnt::MsName(1, u"Second")});
    {
        // 'name' listed last in the directory although its data comes first.
        const Bytes font =
            sfnt::BuildSfnt({{"name", first}, {"head", kDummyTable}, {"post", kDummyTable}},
                            sfnt::kVersionTrueType, {1, 2, 0});
        const CTTFInfo info(WriteFixture("name-last.ttf", font).c_str());
        EXPECT_TRUE(info.m_bValid);
        // Guards the index below; a failed read leaves the array empty.
        ASSERT_GE(info.m_aNames.size(), 2u);
        EXPECT_EQ(info.m_aNames[1], "First");
    }
    {
        // Both tables are good and differ just in their text, so the result shows which entry was
        // taken.
        const Bytes font = sfnt::BuildSfnt({{"name", first}, {"name", second}});
        const CTTFInfo info(WriteFixture("name-twice.ttf", font).c_str());
        ASSERT_GE(info.m_aNames.size(), 2u);
        EXPECT_EQ(info.m_aNames[1], "First");
    }
}

// ---------------------------------------------------------------------------

struct NamesCase {
    const char* label;
    std::vector<NameEntry> records;
    std::size_t size;                            // expected size of m_aNames
    std::map<std::size_t, std::string> nonEmpty; // every other slot must be empty
};

// Records are applied in table order, and a later one replaces an earlier one of the same ID
// whatever its language, Microsoft or Macintosh alike. The array has eight slots or the highest
// accepted ID plus one: ID 300 gives 301, while ID 20 on an ignored platform leaves it at 8.
TEST(CTTFInfoTest, NameRecordsFillTheirSlots) {
    using sfnt::MacName;
    using sfnt::MsName;
    // Four UTF-16 units take 8 bytes. With a length of 7 there are three whole units and one byte
    // left over, which gives "ABC".
    NameEntry odd = WithLength(MsName(1, u"ABCD"), 7);
    // A record of length zero still counts as a record: it writes an empty string over the "Foo"
    // before it.
    NameEntry empty = MsName(1, u"");
    const NamesCase cases[] = {
        {"no records", {}, 8, {}},
        {"Microsoft replaces Macintosh",
         {MacName(1, "Foo"), MsName(1, u"Foo Bar")},
         8,
         {{1, "Foo Bar"}}},
        {"Macintosh after Microsoft wins",
         {MsName(1, u"Foo Bar"), MacName(1, "Foo")},
         8,
         {{1, "Foo"}}},
        {"last language wins",
         {MsName(1, u"English"), WithLanguage(MsName(1, u"Japanese"), 0x411)},
         8,
         {{1, "Japanese"}}},
        {"empty record after another empties the slot", {MsName(1, u"Foo"), empty}, 8, {}},
        {"odd length drops the last byte", {odd}, 8, {{1, "ABC"}}},
        {"name ID 300 grows the array",
         {MsName(300, u"x"), MsName(2, u"Bold")},
         301,
         {{2, "Bold"}, {300, "x"}}},
        {"platforms 0 and 2 are ignored",
         {WithPlatform(MsName(1, u"Unicode"), sfnt::kPlatformUnicode),
          WithPlatform(MsName(2, u"Iso"), sfnt::kPlatformIso),
          WithPlatform(MsName(20, u"Far"), sfnt::kPlatformUnicode)},
         8,
         {}},
        {"ignored platform does not replace",
         {MsName(1, u"Kept"), WithPlatform(MsName(1, u"Other"), sfnt::kPlatformUnicode)},
         8,
         {{1, "Kept"}}},
        {"UTF-16 to UTF-8",
         {MsName(0, u"caf\u00e9 \u65e5\u672c"), MsName(1, u"A\U0001F600B")},
         8,
         {{0, "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
          {1, "A\xf0\x9f\x98\x80"
              "B"}}},
        {"unpaired surrogates become U+FFFD",
         {MsName(1, u"a\xD800z"), MsName(2, u"a\xDC00z"), MsName(3, u"a\xD800"),
          MsName(4, u"\xDC00\xD800")},
         8,
         {{1, "a\xef\xbf\xbdz"},
          {2, "a\xef\xbf\xbdz"},
          {3, "a\xef\xbf\xbd"},
          {4, "\xef\xbf\xbd\xef\xbf\xbd"}}},
        {"a zero code unit ends the text",
         {MsName(1, std::u16string(u"ab\0cd", 5))},
         8,
         {{1, "ab"}}},
        {"Macintosh bytes kept up to the first zero",
         {MacName(0, "\xa9 1999"), MacName(1, std::string("Ab\0cd", 5))},
         8,
         {{0, "\xa9 1999"}, {1, "Ab"}}},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.label);
        const CTTFInfo info(WriteFixture("names.ttf", FontWithNames(c.records)).c_str());
        EXPECT_TRUE(info.m_bValid);
        ASSERT_EQ(info.m_aNames.size(), c.size);
        // Goes through the slots one by one, so a string written to the wrong ID is noticed too.
        for (std::size_t id = 0; id < info.m_aNames.size(); ++id) {
            const auto it = c.nonEmpty.find(id);
            EXPECT_EQ(info.m_aNames[id], it == c.nonEmpty.end() ? "" : it->second)
                << "name ID " << id;
        }
    }
}

TEST(CTTFInfoTest, StringBeyondTheTableButInsideTheFileIsRead) {
    // The string lies 6000 bytes past what the directory says the table holds.
    Bytes extra(6000, 0);
    const Bytes far = sfnt::Utf16BE(u"Far away");
    // The text starts at offset 6000 of the storage, after zeros. A reader that looked too early
    // would meet a zero and return an empty string.
    extra.insert(extra.end(), far.begin(), far.end());
    NameEntry record = sfnt::MsName(1, u"Far away");
    record.offset = 6000;
    const Bytes nameTable = sfnt::BuildNameTable({record}, extra);
    Bytes font = FontWithNameTable(nameTable);
    // 18 bytes cover the header and the one record, so by the directory the table has no string
    // bytes at all. Only the end of the file may limit the read.
    SetDirectoryLength(font, "name", 6 + 12);
    const CTTFInfo info(WriteFixture("beyond-table.ttf", font).c_str());
    EXPECT_TRUE(info.m_bValid);
    ASSERT_GE(info.m_aNames.size(), 2u);
    EXPECT_EQ(info.m_aNames[1], "Far away");
}

TEST(CTTFInfoTest, StringPastTheEndOfTheFileIsStoredEmpty) {
    // Has the same ID as "Replaced", which comes first. The unreadable string must empty slot 1
    // rather than leave the earlier name there.
    NameEntry outside = sfnt::MsName(1, u"");
    outside.offset = 60000;
    outside.length = 8;
    NameEntry straddling = sfnt::MacName(2, "");
    straddling.offset = 16; // at the bytes of name 3, which end the file
    // "Replaced" takes 16 bytes and "Kept" the last 4, so this string starts inside the file and
    // would end 16 bytes past it. It must read as empty, not as the part that is there.
    straddling.length = 20;
    const Bytes font = FontWithNames(
        {sfnt::MsName(1, u"Replaced"), sfnt::MacName(3, "Kept"), outside, straddling});
    const CTTFInfo info(WriteFixture("past-eof.ttf", font).c_str());
    EXPECT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_aNames, (CStringArray{"", "", "", "Kept", "", "", "", ""}));
}

// Many name IDs sharing one long string: a small file must not make the record
// keep, or even look at, gigabytes. Strings are read in table order until 4 MiB
// of string bytes have been looked at; the first one that does not fit, and
// every one after it, reads as empty.
TEST(CTTFInfoTest, NamesSharingOneLongStringStayWithinTheBudget) {
    // Close to the largest length a 16-bit field can hold. 200 such records ask for 13,000,000
    // bytes from one string of 65,000.
    constexpr std::uint16_t kLength = 65000;
    Bytes storage(kLength, 'x');
    std::vector<NameEntry> records;
    for (std::uint16_t id = 0; id < 200; ++id) {
        NameEntry e = sfnt::MacName(id, "");
        e.offset = 0;
        e.length = kLength;
        records.push_back(e);
    }
    // A short string after the budget is spent.
    NameEntry late = sfnt::MacName(200, "Late");
    // Points just behind the shared string. Its 4 bytes would fit in the 34,304 left of the
    // budget, but it comes after a string that did not fit and so reads as empty.
    late.offset = kLength;
    records.push_back(late);
    storage.insert(storage.end(), late.bytes.begin(), late.bytes.end());
    const CTTFInfo info(WriteFixture("shared.ttf", FontWithNames(records, storage)).c_str());
    ASSERT_TRUE(info.m_bValid);
    // Records past the budget still get their slots, up to ID 200.
    ASSERT_EQ(info.m_aNames.size(), 201u);
    // 4,194,304 / 65,000 gives 64 whole strings, so IDs 0 to 63 keep their text and ID 64 is the
    // first to be empty.
    const std::size_t kept = (std::size_t{4} << 20) / kLength;
    for (std::size_t id = 0; id < info.m_aNames.size(); ++id)
        EXPECT_EQ(info.m_aNames[id].size(), id < kept ? kLength : 0u) << "name ID " << id;
}

// Long strings that a zero ends early: each keeps the memory of its text only.
TEST(CTTFInfoTest, StringsEndedEarlyKeepOnlyTheirText) {
    // An even number, so that the length is made of whole UTF-16 units.
    constexpr std::uint16_t kLength = 65534;
    // The explicit count of 6 keeps the zero in the string; without it the text would end before
    // the zero and no terminator would be stored.
    Bytes shared = sfnt::Utf16BE(std::u16string(u"Short\0", 6));
    shared.resize(kLength, 'x');
    std::vector<NameEntry> records;
    // All 2000 names must come out, so the budget has to count the bytes looked at, about 12 per
    // string up to the zero. Counting the declared 65,534 would use up 4 MiB after 64 records.
    for (std::uint16_t id = 0; id < 2000; ++id) {
        NameEntry e = sfnt::MsName(id, u"");
        e.offset = 0;
        e.length = kLength;
        records.push_back(e);
    }
    const CTTFInfo info(WriteFixture("ended.ttf", FontWithNames(records, shared)).c_str());
    ASSERT_TRUE(info.m_bValid);
    ASSERT_EQ(info.m_aNames.size(), 2000u);
    std::size_t held = 0;
    for (const CString& name : info.m_aNames) {
        EXPECT_EQ(name, "Short");
        // Adds up the memory reserved, not the length of the text: a buffer sized for the whole
        // record would show here though the name reads "Short".
        held += name.capacity();
    }
    // 1 MiB over 2000 names allows about 524 bytes for a name, far below the 32,767 units that a
    // record declares.
    EXPECT_LE(held, std::size_t{1} << 20);
}

// A font cut at every length: each structure is used only when read whole.
TEST(CTTFInfoTest, TruncatedFileAtEveryLength) {
    // 'name' is the second of three directory entries; its data comes first.
    const std::vector<NameEntry> records = {sfnt::MacName(1, "Foo"), sfnt::MsName(1, u"Foo Bar"),
                                            sfnt::MsName(2, u"Bold")};
    const Bytes font = sfnt::BuildSfnt(
        {{"name", sfnt::BuildNameTable(records)}, {"head", kDummyTable}, {"post", kDummyTable}},
        sfnt::kVersionTrueType, {1, 0, 2});
    // 60: the offset table and three directory entries, with the data of 'name' right behind them.
    const std::uint32_t nameOffset = 12 + 16 * 3;
    // 102: the naming table's 6-byte header and three records of 12 bytes come before the strings.
    // The strings then end at 105, 119 and 127.
    const std::uint32_t storage = nameOffset + 6 + 12 * 3;
    // Where each string ends in the file.
    const std::uint32_t fooEnd = storage + 3, fooBarEnd = fooEnd + 14, boldEnd = fooBarEnd + 8;

    // Runs up to and including the full size, so the uncut font is checked as well.
    for (std::size_t length = 0; length <= font.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(length));
        const CTTFInfo info(WriteFixture("cut.ttf", cut).c_str());
        // The offset table, the directory up to 'name' and the naming-table
        // header must all be there; the header lies last of them.
        if (length < nameOffset + 6) {
            ExpectInvalid(info);
            continue;
        }
        ASSERT_TRUE(info.m_bValid);
        // The check above keeps the subtraction from wrapping below zero. Length 89 gives (89 -
        // 66) / 12 = 1 record and 90 gives 2; the limit of 3 is needed because string bytes follow
        // the records.
        const std::size_t recordsRead = std::min<std::size_t>(3, (length - nameOffset - 6) / 12);
        CStringArray expected(8);
        if (recordsRead >= 1)
            expected[1] = length >= fooEnd ? "Foo" : "";
        // Replaces the expectation set for the first record, as both have name ID 1. At length 110
        // "Foo" is whole in the file, yet slot 1 is empty, because "Foo Bar" is read later and
        // ends at 119.
        if (recordsRead >= 2)
            expected[1] = length >= fooBarEnd ? "Foo Bar" : "";
        if (recordsRead >= 3)
            expected[2] = length >= boldEnd ? "Bold" : "";
        EXPECT_EQ(info.m_aNames, expected);
    }
}

// ---------------------------------------------------------------------------

TEST(CTTFInfoTest, FolderSocketAndDeviceAreInvalid) {
    const fs::path folder = FixturePath("folder.ttf");
    fs::create_directories(folder);

    const fs::path socketPath = FixturePath("socket.ttf");
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, so that a zero is left behind the copied path; the zeroed address provides
    // it.
    ASSERT_LT(socketPath.native().size(), sizeof addr.sun_path);
    std::copy(socketPath.native().begin(), socketPath.native().end(), addr.sun_path);
    // Binding creates the socket file, and fails when something is already at that path.
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);

    // The two devices differ: /dev/null is at its end at once, while /dev/zero gives bytes without
    // end, so reading until the end would not return.
    for (const char* path : {folder.c_str(), socketPath.c_str(), "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(path);
        ExpectInvalid(CTTFInfo(path));
    }
    close(s);
}

TEST(CTTFInfoTest, FifoIsInvalidAndDoesNotBlock) {
    const fs::path fifo = FixturePath("fifo.ttf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO to read normally waits for a writer, and there is none. The read runs in a
    // thread of its own so that the test can give up on it.
    auto reading = std::async(std::launch::async, [&] {
        const CTTFInfo info(fifo.c_str());
        return std::make_pair(info.m_bValid, info.m_aNames.size());
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the reader by opening the other end, so the test can end.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails instead of waiting when nobody is reading. Closing the
        // descriptor gives the reader its end of file; without that the future's destructor would
        // wait for the thread for good.
        if (fd >= 0)
            close(fd);
        FAIL() << "reading a FIFO blocked";
    }
    const auto [valid, names] = reading.get();
    EXPECT_FALSE(valid);
    EXPECT_EQ(names, 0u);
}

TEST(CTTFInfoTest, ReadsARealFont) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(path))
        GTEST_SKIP() << path << " is not installed";
    const CTTFInfo info(path);
    EXPECT_TRUE(info.m_bValid);
    ASSERT_GE(info.m_aNames.size(), 8u);
    EXPECT_EQ(info.m_aNames[1], "DejaVu Sans");
    EXPECT_EQ(info.m_aNames[2], "Book");

    // The same font with a naming table of our own.
    const Bytes font = sfnt::ReplaceNameTable(
        sfnt::ReadFile(path), sfnt::BuildNameTable({sfnt::MsName(1, u"Renamed Sans")}));
    // Exactly eight slots with one name: none of the font's former names may show through once its
    // naming table is replaced.
    const CTTFInfo renamed(WriteFixture("renamed.ttf", font).c_str());
    EXPECT_TRUE(renamed.m_bValid);
    EXPECT_EQ(renamed.m_aNames, (CStringArray{"", "Renamed Sans", "", "", "", "", "", ""}));
}

// Files kept because they once broke the reader: reading them must neither
// crash nor give an inconsistent record.
TEST(CTTFInfoTest, RegressionFilesAreReadSafely) {
    // The iterator throws when the folder does not exist. An empty folder passes with nothing
    // checked.
    for (const auto& entry : fs::directory_iterator(QOLT_REGRESSIONS_DIR)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md" ||
            entry.path().filename() == ".gitkeep")
            continue;
        SCOPED_TRACE(entry.path().string());
        const CTTFInfo info(entry.path().c_str());
        // Whether a file counts as valid is left open; what matters is that the flag and the array
        // agree.
        if (info.m_bValid)
            EXPECT_GE(info.m_aNames.size(), 8u);
        else
            EXPECT_TRUE(info.m_aNames.empty());
    }
}

} // namespace
