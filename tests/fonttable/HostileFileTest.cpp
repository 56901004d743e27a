// Files that are no fonts, or stop being whole while open, never crash the
// table: they measure nothing or draw nothing.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

using platform::FontFace;
using platform::FontRequest;

// Feeds the font code files that are damaged, cut short or not fonts at all, and checks that
// measuring and drawing still return. FontFor registers a path under one family name, creates a
// face from it and removes the registration before returning, so its callers work on a face that
// must live without it. DrawSome then paints a short text into a scratch image. The last test
// instead leaves its files registered and counts open descriptors.
std::shared_ptr<const FontFace> FontFor(const std::string& path) {
    AddFontResourceA(path.c_str(), "Hostile");
    FontRequest request;
    request.faceName = "Hostile";
    request.pixelHeight = 20;
    request.underline = true;
    request.file = path;
    auto font = FontFace::Create(request);
    RemoveFontResourceA(path.c_str());
    return font;
}

void DrawSome(const FontFace& font) {
    QImage image = fixtures::WhiteImage();
    QPainter painter(&image);
    // The byte 0xFF lies outside ASCII, so drawing also meets a character beyond the plain
    // letters.
    font.Draw(painter, 5, 5, "AB?\xFF", Qt::black);
}

TEST(HostileFileTest, NonFontsGiveAFaceThatDrawsNothing) {
    const auto dir = TestRoot() / "hostile";
    std::filesystem::create_directories(dir / "a-folder.ttf");
    // A fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    sfnt::Bytes garbage(4096);
    for (auto& b : garbage)
        b = static_cast<std::uint8_t>(random());
    sfnt::WriteFile(dir / "garbage.ttf", garbage);
    sfnt::WriteFile(dir / "empty.ttf", {});
    const std::string fifo = (dir / "fifo.ttf").string();
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    for (const std::string& path :
         {(dir / "garbage.ttf").string(), (dir / "empty.ttf").string(),
          (dir / "a-folder.ttf").string(), fifo, (dir / "missing.ttf").string()}) {
        const auto font = FontFor(path);
        // The pointer is used unchecked: failure shows as a null face, not as a null pointer.
        EXPECT_TRUE(font->IsNull()) << path;
        EXPECT_EQ(font->Measure("AB").cx, 0) << path;
        DrawSome(*font);
    }
}

TEST(HostileFileTest, UnreadableFileIsPassedOverForTheNextOfItsFamily) {
    const std::string good = fixtures::WriteFont("pass-over-good.ttf", fixtures::BasicFont("Pass"));
    const auto bad = TestRoot() / "pass-over-bad.ttf";
    sfnt::WriteFile(bad, sfnt::Bytes(64, 0xAB));
    AddFontResourceA(good.c_str(), "Pass");
    AddFontResourceA(bad.c_str(), "Pass");
    FontRequest request;
    request.faceName = "Pass";
    request.pixelHeight = 20;
    // The request names the bad file, yet the good one must be chosen through the shared family
    // name.
    request.file = bad.string();
    EXPECT_EQ(FontFace::Create(request)->FilePath(), good);
    RemoveFontResourceA(good.c_str());
    EXPECT_TRUE(FontFace::Create(request)->IsNull()) << "nothing else has the family here";
    RemoveFontResourceA(bad.c_str());
}

TEST(HostileFileTest, TruncatedFontsDoNotCrash) {
    const sfnt::Bytes whole = glyphfont::MakeGlyphFont(fixtures::BasicFont("Hostile"));
    const auto path = TestRoot() / "hostile-truncated.ttf";
    for (std::size_t keep :
         {std::size_t{12}, std::size_t{100}, whole.size() / 2, whole.size() - 40}) {
        sfnt::WriteFile(path, sfnt::Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)));
        const auto font = FontFor(path.string());
        // No width is expected, since a cut file may or may not still give a usable face.
        font->Measure("AB?");
        DrawSome(*font);
    }
}

TEST(HostileFileTest, FileThatShrinksWhileOpenDoesNotCrash) {
    const auto path = TestRoot() / "hostile-shrinks.ttf";
    sfnt::WriteFile(path, glyphfont::MakeGlyphFont(fixtures::BasicFont("Hostile")));
    const auto font = FontFor(path.string());
    // On a null face the calls after the cut would prove nothing.
    ASSERT_FALSE(font->IsNull());
    EXPECT_EQ(font->Measure("A").cx, 10);
    // Glyphs not loaded yet now lie beyond the end of the file.
    ASSERT_EQ(truncate(path.c_str(), 200), 0);
    font->Measure("BW?");
    DrawSome(*font);
}

TEST(HostileFileTest, OpenFilesStayBounded) {
    auto openDescriptors = [] {
        // The iterator's own descriptor is in both counts, so it cancels out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = openDescriptors();
    for (int i = 0; i < 60; ++i) {
        const std::string path =
            fixtures::WriteFont("many" + std::to_string(i) + ".ttf", fixtures::BasicFont("Many"));
        AddFontResourceA(path.c_str(), ("Many " + std::to_string(i)).c_str());
        FontRequest request;
        request.faceName = "Many " + std::to_string(i);
        request.pixelHeight = 12;
        EXPECT_EQ(FontFace::Create(request)->Measure("A").cx, 6);
    }
    // One descriptor kept for each of the 60 files would break this limit of 20 more.
    EXPECT_LE(openDescriptors(), before + 20);
}

} // namespace
