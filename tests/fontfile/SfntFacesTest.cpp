/*
 * Builds small font files byte by byte, reads them with ReadSfntFaces and checks which faces,
 * names and flavour come back. Expected results are written out in a table of cases, and CTTFInfo,
 * the viewer's reader, serves as a second opinion on which files the viewer takes. Further tests
 * cover collections that list one face thousands of times, and compare both readers on installed
 * fonts, on a font cut at every length and on the regression files. Fixtures go to disk under
 * TestRoot() because both readers take a path.
 */
#include "fontfile/SfntFaces.h"
#include "fontfile/CTTFInfo.h"

#include "tests/support/SfntWriter.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using fontfile::SfntFaces;
using fontfile::SfntFlavour;
using sfnt::Bytes;

namespace {

// A name used again gives the same path with new contents, so a fixture has to be read before the
// next one of its name is written.
fs::path WriteFixture(const std::string& name, const Bytes& bytes) {
    const fs::path dir = TestRoot() / "fonts";
    fs::create_directories(dir);
    fs::path path = dir / name;
    sfnt::WriteFile(path, bytes);
    return path;
}

// Filler for tables whose contents no expectation here looks at.
const Bytes kDummyTable(54, 0x11);

// Two faces with names of their own, as tables of any flavour.
std::vector<sfnt::Table> AlphaTables() {
    return {{"head", kDummyTable},
            {"name", sfnt::BuildNameTable({sfnt::MsName(1, u"Alpha"), sfnt::MsName(2, u"Bold")})}};
}
std::vector<sfnt::Table> BetaTables() {
    return {{"CFF ", kDummyTable},
            {"name",
             sfnt::BuildNameTable({sfnt::MacName(1, "Beta"), sfnt::MsName(4, u"Beta Italic")})}};
}
// A slot's position is its name ID: Alpha's IDs 1 and 2 fill slots 1 and 2, Beta's ID 4 fills slot
// 4. IDs without a record stay empty strings, and a face whose names were read has at least these
// eight slots.
const CStringArray kAlpha = {"", "Alpha", "Bold", "", "", "", "", ""};
const CStringArray kBeta = {"", "Beta", "", "", "Beta Italic", "", "", ""};

// The collection header and list are 12 + 4 * n bytes; the first face follows.
std::uint32_t FirstFace(std::size_t listed) {
    // Two listed faces give 12 + 8 = 20. The argument is the length of the list, not the number of
    // faces stored: a list naming one stored face twice still needs 2.
    return static_cast<std::uint32_t>(12 + 4 * listed);
}

struct FaceWant {
    std::size_t index;
    // False goes with an empty `names`, which differs from a read face whose slots are blank.
    bool namesRead;
    CStringArray names;
};

struct FileCase {
    const char* label;
    Bytes bytes;
    SfntFlavour flavour;
    bool valid; // for the viewer
    std::vector<FaceWant> faces;
};

TEST(SfntFacesTest, ReadsEveryFaceOfEveryFlavour) {
    const Bytes alpha = sfnt::BuildSfnt(AlphaTables());
    const Bytes beta = sfnt::BuildSfnt(BetaTables(), sfnt::kVersionCff);
    // A list of 2^32 - 1 faces of which two offsets fit in the file.
    Bytes listCut = sfnt::BuildCollection({});
    // Bytes 8 to 11 hold the face count. The two offsets appended below make the file 20 bytes
    // long: 0x10 lies inside it but points at the second offset, not at a font, and the other lies
    // far past the end. Both faces are therefore listed but unread.
    listCut[8] = listCut[9] = listCut[10] = listCut[11] = 0xFF;
    sfnt::Put32(listCut, 0x10);
    sfnt::Put32(listCut, 0xFFFFFF00);
    // A bad offset costs only its own face: the entry keeps its index and the next one is still
    // read. Offset 0 leads back to the collection's own header, which is listed unread instead of
    // being followed. A whole header with no faces is still a collection, while 8 bytes of one are
    // no font at all.
    const FileCase cases[] = {
        {"truetype", alpha, SfntFlavour::kTrueType, true, {{0, true, kAlpha}}},
        {"cff", beta, SfntFlavour::kCff, false, {{0, true, kBeta}}},
        {"apple",
         sfnt::BuildSfnt(AlphaTables(), sfnt::kVersionAppleTrue),
         SfntFlavour::kApple,
         false,
         {{0, true, kAlpha}}},
        {"truetype without a naming table",
         sfnt::BuildSfnt({{"head", kDummyTable}}),
         SfntFlavour::kTrueType,
         false,
         {{0, false, {}}}},
        {"collection of two faces",
         sfnt::BuildCollection({alpha, beta}),
         SfntFlavour::kCollection,
         false,
         {{0, true, kAlpha}, {1, true, kBeta}}},
        {"collection with an offset past the end",
         sfnt::BuildCollection({alpha}, {0xFFFFFFF0, FirstFace(2)}),
         SfntFlavour::kCollection,
         false,
         {{0, false, {}}, {1, true, kAlpha}}},
        {"collection that lists itself",
         sfnt::BuildCollection({alpha}, {0, FirstFace(2)}),
         SfntFlavour::kCollection,
         false,
         {{0, false, {}}, {1, true, kAlpha}}},
        {"collection listing one face twice",
         sfnt::BuildCollection({beta}, {FirstFace(2), FirstFace(2)}),
         SfntFlavour::kCollection,
         false,
         {{0, true, kBeta}, {1, true, kBeta}}},
        {"collection whose list runs past the end",
         listCut,
         SfntFlavour::kCollection,
         false,
         {{0, false, {}}, {1, false, {}}}},
        {"collection of no face", sfnt::BuildCollection({}), SfntFlavour::kCollection, false, {}},
        {"collection cut inside its header",
         Bytes(listCut.begin(), listCut.begin() + 8),
         SfntFlavour::kNone,
         false,
         {}},
        {"text",
         sfnt::AsBytes("This is a text file, not a font.\n"),
         SfntFlavour::kNone,
         false,
         {}},
        {"empty", {}, SfntFlavour::kNone, false, {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path path = WriteFixture("case.bin", c.bytes);
        const SfntFaces file = fontfile::ReadSfntFaces(path.c_str());
        EXPECT_EQ(file.path, path.string());
        EXPECT_EQ(file.title, "case.bin");
        EXPECT_EQ(file.flavour, c.flavour);
        EXPECT_EQ(file.ValidForViewer(), c.valid);
        // Fatal, since the loop below indexes both lists by the same k.
        ASSERT_EQ(file.faces.size(), c.faces.size());
        for (std::size_t k = 0; k < c.faces.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(file.faces[k].index, c.faces[k].index);
            EXPECT_EQ(file.faces[k].namesRead, c.faces[k].namesRead);
            EXPECT_EQ(file.faces[k].names, c.faces[k].names);
        }
        // The viewer's reader agrees on what it reads.
        const CTTFInfo info(path.c_str());
        EXPECT_EQ(static_cast<bool>(info.m_bValid), c.valid);
    }
}

// A collection may list the same face any number of times: no more than
// 65,535 are read, and the name slots of all its faces together are bounded.
TEST(SfntFacesTest, CollectionsListingOneFaceOverAndOverStayBounded) {
    const Bytes alpha = sfnt::BuildSfnt(AlphaTables());
    // More than the 65,535 that are read, so the list is cut. The offset has to allow for the full
    // list: 12 + 4 * 70000 = 280012.
    const std::size_t listed = 70000;
    // The temporary path lives until the end of the full expression, so c_str() stays valid for
    // the whole call.
    const SfntFaces many = fontfile::ReadSfntFaces(
        WriteFixture("many.ttc", sfnt::BuildCollection({alpha}, std::vector<std::uint32_t>(
                                                                    listed, FirstFace(listed))))
            .c_str());
    ASSERT_EQ(many.faces.size(), fontfile::kMaxCollectionFaces);
    EXPECT_EQ(many.faces.back().index, fontfile::kMaxCollectionFaces - 1);
    EXPECT_TRUE(many.faces.back().namesRead);
    EXPECT_EQ(many.faces.back().names, kAlpha);

    // Each face has 65,536 slots: a million slots in all are kept, the faces
    // after those are listed unread.
    const Bytes wide =
        sfnt::BuildSfnt({{"name", sfnt::BuildNameTable({sfnt::MsName(65535, u"last")})}});
    const SfntFaces wideFaces = fontfile::ReadSfntFaces(
        WriteFixture("wide.ttc",
                     sfnt::BuildCollection({wide}, std::vector<std::uint32_t>(100, FirstFace(100))))
            .c_str());
    ASSERT_EQ(wideFaces.faces.size(), 100u);
    for (std::size_t k = 0; k < wideFaces.faces.size(); ++k) {
        SCOPED_TRACE(k);
        // 16 * 65,536 = 1,048,576 slots, so faces 0 to 15 are read and face 16 is the first left
        // unread, with no slots.
        const bool read = k < 16;
        EXPECT_EQ(wideFaces.faces[k].namesRead, read);
        EXPECT_EQ(wideFaces.faces[k].names.size(), read ? 65536u : 0u);
    }
}

// For a plain TrueType file the new reader gives exactly what CTTFInfo gives,
// and refuses for the viewer exactly what CTTFInfo refuses.
void ExpectSameAsCTTFInfo(const fs::path& path) {
    // The trace names the file in any failure, as callers run this over many paths. A fatal
    // assertion below leaves only this helper, so the caller's loop goes on to the next file.
    SCOPED_TRACE(path.string());
    const CTTFInfo info(path.c_str());
    const SfntFaces file = fontfile::ReadSfntFaces(path.c_str());
    EXPECT_EQ(file.ValidForViewer(), static_cast<bool>(info.m_bValid));
    EXPECT_EQ(file.title, info.m_strFileTitle);
    // Names are compared only for files CTTFInfo accepts. SfntFaces also reads names from CFF
    // files and collections, which CTTFInfo refuses, so a difference there is expected.
    if (info.m_bValid) {
        EXPECT_EQ(file.flavour, SfntFlavour::kTrueType);
        ASSERT_EQ(file.faces.size(), 1u);
        EXPECT_EQ(file.faces[0].names, info.m_aNames);
    }
}

TEST(SfntFacesTest, InstalledFontsReadAsCTTFInfoReadsThem) {
    std::size_t plain = 0;
    // With an error code the walk doesn't throw: if the folder is absent or can't be read, the
    // loop ends and the test is skipped.
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from `ec`, so that one entry whose status can't be read, such as a dangling
        // link, is passed over without ending the walk.
        std::error_code ec2;
        if (!it->is_regular_file(ec2))
            continue;
        ExpectSameAsCTTFInfo(it->path());
        plain += CTTFInfo(it->path().c_str()).m_bValid ? 1 : 0;
    }
    if (plain == 0)
        GTEST_SKIP() << "no plain TrueType file under /usr/share/fonts";
}

TEST(SfntFacesTest, CutFilesAndRegressionsReadAsCTTFInfoReadsThem) {
    // ID 1 appears twice with different text, so both readers must prefer the same record. ID 300
    // lies beyond the eight basic slots and makes the list grow.
    const Bytes font = sfnt::BuildSfnt(
        {{"head", kDummyTable},
         {"name", sfnt::BuildNameTable({sfnt::MacName(1, "Foo"), sfnt::MsName(1, u"Foo Bar"),
                                        sfnt::MsName(300, u"High")})}});
    // Runs from the empty file up to and including the whole font, so cuts fall inside the header,
    // the table directory and the tables.
    for (std::size_t n = 0; n <= font.size(); ++n)
        ExpectSameAsCTTFInfo(WriteFixture("cut.ttf", Bytes(font.begin(), font.begin() + n)));
    // Unlike the walk above, this throws if the folder can't be opened, so missing regression
    // files fail the test.
    for (const auto& entry : fs::directory_iterator(QOLT_REGRESSIONS_DIR)) {
        if (entry.is_regular_file())
            ExpectSameAsCTTFInfo(entry.path());
    }
}

} // namespace
