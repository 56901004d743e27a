// A sample line is drawn with its own file's glyphs, even when an installed
// font has the same family name; faces the set lacks go to fontconfig.
#include "framework/CDC.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// The path is specific to one distribution's package, so the test that reads the file first checks
// that it exists.
const char* const kLiberationSerif =
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kSample = "Qolt Rag 123";

// Draws the same text at the same place on a fresh white image, so two results can be compared
// pixel by pixel and differ only through the face, the file or the weight. A null file asks for
// interface text, which is matched among the installed fonts.
QImage DrawSample(const char* face, const char* file, bool bold = false) {
    QImage image(240, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    LOGFONT lf;
    lf.lfHeight = 240;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = bold ? FW_BOLD : 0;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    CFont font;
    font.CreatePointFontIndirect(&lf, &dc, file);
    CFont* old = dc.SelectObject(&font);
    dc.TextOut(4, 4, kSample);
    dc.SelectObject(old);
    return image;
}

// The file that a family name resolves to when no font file is given. Matching may answer with
// another family if the wanted one is not installed, so callers look at the path to learn what
// they really got.
std::string InstalledFile(const char* face) {
    CFont font;
    font.CreatePointFont(120, face);
    return font.GetFace()->FilePath();
}

TEST(SampleFontTest, OwnGlyphsWinOverAnInstalledFontOfTheSameFamily) {
    if (!std::filesystem::exists(kLiberationSerif) ||
        InstalledFile("DejaVu Sans").find("DejaVuSans") == std::string::npos)
        GTEST_SKIP() << "needs fonts-liberation2 and fonts-dejavu-core (tools/setup.sh)";

    // Liberation Serif's glyphs under the family name "DejaVu Sans".
    const auto disguised = TestRoot() / "disguised-serif.ttf";
    // The glyphs stay those of Liberation Serif and only the name changes. If the name decided,
    // DejaVu's shapes would appear; if the file decides, the image equals the one drawn from the
    // undisguised font.
    sfnt::WriteFile(disguised,
                    glyphfont::WithFamilyName(sfnt::ReadFile(kLiberationSerif), "DejaVu Sans"));
    AddFontResourceA(kLiberationSerif, "Liberation Serif");
    AddFontResourceA(disguised.c_str(), "DejaVu Sans");

    QImage blank(240, 50, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    for (const bool bold : {false, true}) {
        const QImage own = DrawSample("Liberation Serif", kLiberationSerif, bold);
        // Two blank images would also be equal, so this makes sure text was drawn before the
        // comparison below can count.
        ASSERT_NE(own, blank);
        EXPECT_EQ(DrawSample("DejaVu Sans", disguised.c_str(), bold), own) << bold;
        EXPECT_NE(DrawSample("DejaVu Sans", nullptr, bold), own)
            << "a font for no file is interface text: never a file of the set";
    }
    // Drawn while the file is still registered, as the reference for the same call after its
    // removal.
    const QImage disguisedImage = DrawSample("DejaVu Sans", disguised.c_str());
    RemoveFontResourceA(disguised.c_str());
    RemoveFontResourceA(kLiberationSerif);

    // Once the file leaves the set, the installed family draws: other pixels.
    const QImage installed = DrawSample("DejaVu Sans", disguised.c_str());
    // The request still names the disguised file, but the file is no longer registered, so the
    // family name is matched among the installed fonts.
    EXPECT_NE(installed, disguisedImage);
    // The weight must reach matching too: bold interface text may not come out the same as
    // regular.
    EXPECT_NE(DrawSample("DejaVu Sans", nullptr, true), DrawSample("DejaVu Sans", nullptr));
}

TEST(SampleFontTest, FileThatIsNoFontFallsToTheInstalledFamily) {
    if (InstalledFile("DejaVu Sans").find("DejaVuSans") == std::string::npos)
        GTEST_SKIP() << "needs fonts-dejavu-core (tools/setup.sh)";
    // As a file the system refuses to add: the family name goes to matching.
    const auto broken = TestRoot() / "broken-dejavu.ttf";
    // One byte repeated 300 times has no valid font header, so the file exists but cannot be
    // loaded as a font.
    sfnt::WriteFile(broken, sfnt::Bytes(300, 0x5A));
    // Drawn before the broken file is added, so the reference cannot be influenced by it.
    const QImage installed = DrawSample("DejaVu Sans", nullptr);
    AddFontResourceA(broken.c_str(), "DejaVu Sans");
    EXPECT_EQ(DrawSample("DejaVu Sans", broken.c_str()), installed);
    RemoveFontResourceA(broken.c_str());
}

TEST(SampleFontTest, DialogFaceAndEmptyFaceGoToInstalledFonts) {
    const std::string dialog = InstalledFile(
        "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    if (InstalledFile("IPAPGothic").find("ipag") == std::string::npos)
        GTEST_SKIP() << "needs fonts-ipafont-gothic (tools/setup.sh)";
    // Both names must lead to the same file. That holds only where IPAPGothic itself is installed,
    // hence the skip above.
    EXPECT_EQ(dialog, InstalledFile("IPAPGothic"));
    EXPECT_FALSE(InstalledFile("").empty()) << "the default face";
}

} // namespace
