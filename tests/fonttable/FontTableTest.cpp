// Which file a font is drawn from: the file it is for, the earliest file of
// its family, or nothing in a world without installed fonts.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <gtest/gtest.h>

namespace {

using platform::FontFace;
using platform::FontRequest;

// Goes through the creation of a real face, so the tests see the file that drawing would use. An
// empty result means that no file was found.
std::string Resolve(const std::string& face, const std::string& file = {}) {
    FontRequest request;
    request.faceName = face;
    request.pixelHeight = 20;
    request.file = file;
    return FontFace::Create(request)->FilePath();
}

// The table counts adds per file: two adds need two removes before the family is gone. The calls
// return 1 or 0 for success or failure, not the count.
TEST(FontTableTest, AddsAreCountedAndUnknownRemovesChangeNothing) {
    const std::string a = fixtures::WriteFont("count.ttf", fixtures::BasicSpec("Count Family"));
    // Writing the file is not enough; the family is unknown until the file is added.
    EXPECT_EQ(Resolve("Count Family"), "");
    EXPECT_EQ(AddFontResourceA(a.c_str(), "Count Family"), 1);
    EXPECT_EQ(AddFontResourceA(a.c_str(), "Count Family"), 1);
    EXPECT_EQ(Resolve("Count Family"), a);
    EXPECT_EQ(Resolve("count FAMILY"), a) << "face names compare without ASCII case";

    EXPECT_EQ(RemoveFontResourceA("/nowhere/never-added.ttf"), 0);
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 1);
    EXPECT_EQ(Resolve("Count Family"), a) << "added twice: one remove leaves it";
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 1);
    EXPECT_EQ(Resolve("Count Family"), "");
    EXPECT_EQ(RemoveFontResourceA(a.c_str()), 0);

    EXPECT_EQ(AddFontResourceA(nullptr, "X"), 0);
    EXPECT_EQ(AddFontResourceA("", "X"), 0);
    EXPECT_EQ(RemoveFontResourceA(nullptr), 0);
}

// A hint decides only among files of the requested family. It cannot bring in a file of another
// family or one that was not added.
TEST(FontTableTest, FileHintWinsOverEarlierFileOfSameFamily) {
    const std::string first = fixtures::WriteFont("twin1.ttf", fixtures::BasicSpec("Twin"));
    const std::string second = fixtures::WriteFont("twin2.ttf", fixtures::BasicSpec("Twin"));
    const std::string other = fixtures::WriteFont("other.ttf", fixtures::BasicSpec("Other"));
    AddFontResourceA(first.c_str(), "Twin");
    AddFontResourceA(second.c_str(), "Twin");
    AddFontResourceA(other.c_str(), "Other");

    struct Case {
        const char* label;
        std::string face;
        std::string hint;
        std::string expected;
    } cases[] = {
        {"no hint: earliest added", "Twin", "", first},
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
    // The earlier remove took the file out of the table, so this add places it behind the second
    // file.
    AddFontResourceA(first.c_str(), "Twin");
    EXPECT_EQ(Resolve("Twin"), second);

    // The table outlives the test and is shared by the others, so what was added has to be taken
    // out again.
    for (const std::string& p : {first, second, other})
        RemoveFontResourceA(p.c_str());
}

// The empty face equals the file's empty family name and the hint names that very file, but an
// empty face must still match nothing.
TEST(FontTableTest, EmptyFaceNeverPicksAFileWithoutFamily) {
    const std::string nameless = fixtures::WriteFont("nameless.ttf", fixtures::BasicSpec(""));
    AddFontResourceA(nameless.c_str(), "");
    EXPECT_EQ(Resolve("", nameless), "");
    RemoveFontResourceA(nameless.c_str());
}

TEST(FontTableTest, FaceNameCutToItsFieldStillFindsTheHintedFile) {
    const std::string family = "An Extremely Long Family Name For Testing Cuts";
    const std::string path = fixtures::WriteFont("long.ttf", fixtures::BasicSpec(family));
    AddFontResourceA(path.c_str(), family.c_str());
    // 31 bytes is what a 32-byte face name field holds beside its closing zero.
    EXPECT_EQ(Resolve(family.substr(0, 31), path), path);
    // A three-byte character after 29 bytes would need 32, so a cut that keeps characters whole
    // can stop this early. The hinted file must still match.
    EXPECT_EQ(Resolve(family.substr(0, 29), path), path) << "cut before a multibyte character";
    EXPECT_EQ(Resolve(family.substr(0, 10), path), "") << "a short prefix is another name";
    RemoveFontResourceA(path.c_str());

    EXPECT_TRUE(platform::FaceNameMatchesFamily("Serif", "serif"));
    // "Serif" is too short to be a cut name, so being the start of a longer family name is not
    // enough.
    EXPECT_FALSE(platform::FaceNameMatchesFamily("Serif", "Serif Bold"));
    EXPECT_FALSE(platform::FaceNameMatchesFamily("", "Serif"));
}

TEST(FontTableTest, NothingInstalledGivesAFaceThatMeasuresNothing) {
    for (const char* face : {"", "Unknown Family",
                             "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                             "\xE3\x83\x83\xE3\x82\xAF"}) {
        FontRequest request;
        request.faceName = face;
        request.pixelHeight = 12;
        // Both lines could be drawn without a single glyph, so the unchanged image below also
        // shows that they are left out.
        request.underline = request.strikeOut = true;
        const auto font = FontFace::Create(request);
        ASSERT_TRUE(font);
        // Creation gives an object even when no file is found; it is a null face that can still be
        // measured and drawn with.
        EXPECT_TRUE(font->IsNull()) << face;
        EXPECT_EQ(font->Measure("abc").cx, 0);
        EXPECT_EQ(font->Measure("abc").cy, 0);
        QImage image = fixtures::WhiteImage();
        // A cheap copy: QImage shares its pixels until one side is painted on, so this one keeps
        // the white state.
        const QImage before = image;
        QPainter painter(&image);
        font->Draw(painter, 5, 5, "abc", Qt::black);
        painter.end();
        EXPECT_EQ(image, before);
    }
}

} // namespace
