// Which file a font is drawn from: the file it is for, the earliest file of
// its family, or nothing in a world without installed fonts.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <gtest/gtest.h>

namespace {

using platform::FontFace;
using platform::FontRequest;

// The answer is the path Create settled on, and "" stands for no file. The default hint is a path
// that is not in the table but is not empty either: with an empty hint the table would not be
// asked at all.
std::string Resolve(const std::string& face, const std::string& file = fixtures::kElsewhere) {
    FontRequest request;
    request.faceName = face;
    request.pixelHeight = 20;
    request.file = file;
    return FontFace::Create(request)->FilePath();
}

// The table outlives a test, so this one and those below take back each file they add; a leftover
// file would count as the earliest of its family in a later lookup.
TEST(FontTableTest, AddsAreCountedAndUnknownRemovesChangeNothing) {
    const std::string a = fixtures::WriteFont("count.ttf", fixtures::BasicFont("Count Family"));
    // The file is already on disk here; only adding it to the table makes its family resolvable.
    EXPECT_EQ(Resolve("Count Family"), "");
    EXPECT_EQ(AddFontResourceA(a.c_str(), "Count Family"), 1);
    EXPECT_EQ(AddFontResourceA(a.c_str(), "Count Family"), 1);
    EXPECT_EQ(Resolve("Count Family"), a);
    EXPECT_EQ(Resolve("count FAMILY"), a) << "face names compare without ASCII case";

    EXPECT_EQ(RemoveFontResourceA("/nowhere/never-added.ttf"), 0);
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 1);
    EXPECT_EQ(Resolve("Count Family"), a) << "added twice: one remove leaves it";
    // The count goes 2, 1, 0: the two removes that find the file return 1, and the third, with
    // nothing left, returns 0.
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 1);
    EXPECT_EQ(Resolve("Count Family"), "");
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 0);

    EXPECT_EQ(AddFontResourceA(nullptr, "X"), 0);
    EXPECT_EQ(AddFontResourceA("", "X"), 0);
    EXPECT_EQ(RemoveFontResourceA(nullptr), 0);
}

TEST(FontTableTest, FileHintWinsOverEarlierFileOfSameFamily) {
    const std::string first = fixtures::WriteFont("twin1.ttf", fixtures::BasicFont("Twin"));
    const std::string second = fixtures::WriteFont("twin2.ttf", fixtures::BasicFont("Twin"));
    const std::string other = fixtures::WriteFont("other.ttf", fixtures::BasicFont("Other"));
    AddFontResourceA(first.c_str(), "Twin");
    AddFontResourceA(second.c_str(), "Twin");
    AddFontResourceA(other.c_str(), "Other");

    // A hint wins only when it is in the table and belongs to the family asked for; otherwise the
    // face name alone decides, down to "" when no file has that family.
    struct Case {
        const char* label;
        std::string face;
        std::string hint;
        std::string expected;
    } cases[] = {
        {"no hint: earliest added", "Twin", fixtures::kElsewhere, first},
        {"interface text never takes a file of the table", "Twin", "", ""},
        {"hint of the same family", "Twin", second, second},
        {"hint of another family is ignored", "Twin", other, first},
        {"hint not in the table is ignored", "Twin", "/nowhere/twin.ttf", first},
        {"face of no file", "Nobody", second, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolve(c.face, c.hint), c.expected) << c.label;

    // The earliest still present takes over; re-adding does not make it first.
    RemoveFontResourceA(first.c_str());
    EXPECT_EQ(Resolve("Twin"), second);
    AddFontResourceA(first.c_str(), "Twin");
    // Removing and adding again puts the file at the end, so the order is now second, other,
    // first.
    EXPECT_EQ(Resolve("Twin"), second);

    for (const std::string& p : {first, second, other})
        RemoveFontResourceA(p.c_str());
}

// Even a hint naming the very file, with an equally empty family, must not match.
TEST(FontTableTest, EmptyFaceNeverPicksAFileWithoutFamily) {
    const std::string nameless = fixtures::WriteFont("nameless.ttf", fixtures::BasicFont(""));
    AddFontResourceA(nameless.c_str(), "");
    EXPECT_EQ(Resolve("", nameless), "");
    RemoveFontResourceA(nameless.c_str());
}

TEST(FontTableTest, FaceNameCutToItsFieldStillFindsTheHintedFile) {
    const std::string family = "An Extremely Long Family Name For Testing Cuts";
    const std::string path = fixtures::WriteFont("long.ttf", fixtures::BasicFont(family));
    AddFontResourceA(path.c_str(), family.c_str());
    // 31 bytes are what a 32-byte name field holds beside its terminator. A three-byte character
    // starting at byte 29 would need 32, so the cut falls back to 29.
    EXPECT_EQ(Resolve(family.substr(0, 31), path), path);
    EXPECT_EQ(Resolve(family.substr(0, 29), path), path) << "cut before a multibyte character";
    EXPECT_EQ(Resolve(family.substr(0, 10), path), "") << "a short prefix is another name";
    RemoveFontResourceA(path.c_str());

    EXPECT_TRUE(platform::FaceNameMatchesFamily("Serif", "serif"));
    EXPECT_FALSE(platform::FaceNameMatchesFamily("Serif", "Serif Bold"));
    EXPECT_FALSE(platform::FaceNameMatchesFamily("", "Serif"));
}

TEST(FontTableTest, FaceNameCutToItsFieldFindsTheEarliestFileOfItsFamily) {
    // Two families that share their first 31 bytes, and an unreadable file of
    // the first added after its good one.
    const std::string family = "An Extremely Long Family Name For Testing Cuts";
    // Both names begin with the same 34 bytes, so a cut at 31 cannot tell them apart, while the
    // whole names differ.
    const std::string sibling = "An Extremely Long Family Name For Other Cuts";
    const std::string near = fixtures::WriteFont("near.ttf", fixtures::BasicFont(sibling));
    const std::string good = fixtures::WriteFont("long-good.ttf", fixtures::BasicFont(family));
    const auto bad = TestRoot() / "long-bad.ttf";
    sfnt::WriteFile(bad, sfnt::Bytes(64, 0xAB));
    AddFontResourceA(near.c_str(), sibling.c_str());
    AddFontResourceA(good.c_str(), family.c_str());
    AddFontResourceA(bad.c_str(), family.c_str());

    EXPECT_EQ(Resolve(family), good) << "a whole name asks for its own family only";
    EXPECT_EQ(Resolve(family.substr(0, 31)), near) << "a cut name asks for both: earliest wins";
    RemoveFontResourceA(near.c_str());
    // With the sibling gone, the cut name fits only the first family, and the hint that cannot be
    // opened falls back to the good file.
    EXPECT_EQ(Resolve(family.substr(0, 31), bad.string()), good)
        << "the hinted file is unreadable: the earliest of its family draws";
    EXPECT_EQ(Resolve(family.substr(0, 28)), good) << "cut before a four-byte character";
    // A four-byte character starting at byte 27 still ends within 31, so no cut leaves a name this
    // short. The names here are plain ASCII: length alone decides.
    EXPECT_EQ(Resolve(family.substr(0, 27)), "") << "too short to be a cut name";
    EXPECT_EQ(Resolve(sibling), "");

    RemoveFontResourceA(good.c_str());
    RemoveFontResourceA(bad.c_str());
}

TEST(FontTableTest, NothingInstalledGivesAFaceThatMeasuresNothing) {
    for (const char* face : {"", "Unknown Family",
                             "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                             "\xE3\x83\x83\xE3\x82\xAF"}) {
        FontRequest request;
        request.faceName = face;
        request.pixelHeight = 12;
        // Both lines are asked for because they span the text rather than come from glyphs; a face
        // without a file must leave them out too.
        request.underline = request.strikeOut = true;
        const auto font = FontFace::Create(request);
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->IsNull()) << face;
        EXPECT_EQ(font->Measure("abc").cx, 0);
        EXPECT_EQ(font->Measure("abc").cy, 0);
        QImage image = fixtures::WhiteImage();
        // QImage shares its pixels until one copy is written to, so this copy keeps the white
        // image whatever Draw does.
        const QImage before = image;
        QPainter painter(&image);
        font->Draw(painter, 5, 5, "abc", Qt::black);
        painter.end();
        EXPECT_EQ(image, before);
    }
}

} // namespace
