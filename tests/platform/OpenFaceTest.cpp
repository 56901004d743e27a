// Files that are no fonts, or stop being whole while open, never crash the
// table: they measure nothing or draw nothing. Substitutions without end
// are cut short.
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
    font.Draw(painter, 5, 5, "AB?\xFF", Qt::black);
}

TEST(HostileFileTest, NonFontsGiveAFaceThatDrawsNothing) {
    const auto dir = TestRoot() / "hostile";
    std::filesystem::create_directories(dir / "a-folder.ttf");
    std::mt19937 random(7);
    sfnt::Bytes garbage(4096);
    for (auto& b : garbage)
        b = static_cast<std::uint8_t>(random());
    sfnt::WriteFile(dir / "garbage.ttf", garbage);
    sfnt::WriteFile(dir / "empty.ttf", {});
    const std::string fifo = (dir / "fifo.ttf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    for (const std::string& path :
         {(dir / "garbage.ttf").string(), (dir / "empty.ttf").string(),
          (dir / "a-folder.ttf").string(), fifo, (dir / "missing.ttf").string()}) {
        const auto font = FontFor(path);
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
        font->Measure("AB?");
        DrawSome(*font);
    }
}

TEST(HostileFileTest, FileThatShrinksWhileOpenDoesNotCrash) {
    const auto path = TestRoot() / "hostile-shrinks.ttf";
    sfnt::WriteFile(path, glyphfont::MakeGlyphFont(fixtures::BasicFont("Hostile")));
    const auto font = FontFor(path.string());
    ASSERT_FALSE(font->IsNull());
    EXPECT_EQ(font->Measure("A").cx, 10);
    // Glyphs not loaded yet now lie beyond the end of the file.
    ASSERT_EQ(truncate(path.c_str(), 200), 0);
    font->Measure("BW?");
    DrawSome(*font);
}

TEST(HostileFileTest, OpenFilesStayBounded) {
    auto openDescriptors = [] {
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
        request.file = path;
        EXPECT_EQ(FontFace::Create(request)->Measure("A").cx, 6);
    }
    EXPECT_LE(openDescriptors(), before + 20);
}

} // namespace

// A 'GSUB' table whose one feature ('ccmp', for every script) doubles glyph 1
// and then applies itself to the result again, without end.
sfnt::Bytes ExplodingGsub() {
    using sfnt::Put16;
    using sfnt::Put32;
    sfnt::Bytes t;
    Put16(t, 1); // version 1.0
    Put16(t, 0);
    Put16(t, 10); // script list
    Put16(t, 30); // feature list
    Put16(t, 44); // lookup list
    // 10: script list: 'DFLT' at 8 from here
    Put16(t, 1);
    Put32(t, 0x44464C54);
    Put16(t, 8);
    // 18: script: its default language system at 4 from here, no others
    Put16(t, 4);
    Put16(t, 0);
    // 22: language system: no order, no required feature, feature 0
    Put16(t, 0);
    Put16(t, 0xFFFF);
    Put16(t, 1);
    Put16(t, 0);
    // 30: feature list: 'ccmp' at 8 from here
    Put16(t, 1);
    Put32(t, 0x63636D70);
    Put16(t, 8);
    // 38: feature: no parameters, lookup 0
    Put16(t, 0);
    Put16(t, 1);
    Put16(t, 0);
    // 44: lookup list: lookups at 50 and 88
    Put16(t, 2);
    Put16(t, 6);
    Put16(t, 44);
    // 50: lookup 0, chained context, one subtable at 58
    Put16(t, 6);
    Put16(t, 0);
    Put16(t, 1);
    Put16(t, 8);
    // 58: format 3: no backtrack, one input glyph (coverage at 82), no
    // lookahead; at the input, lookup 1 and then lookup 0 itself
    Put16(t, 3);
    Put16(t, 0);
    Put16(t, 1);
    Put16(t, 24);
    Put16(t, 0);
    Put16(t, 2);
    Put16(t, 0);
    Put16(t, 1);
    Put16(t, 0);
    Put16(t, 0);
    Put16(t, 0); // 78: pad
    Put16(t, 0);
    // 82: coverage: glyph 1
    Put16(t, 1);
    Put16(t, 1);
    Put16(t, 1);
    // 88: lookup 1, multiple substitution, one subtable at 96
    Put16(t, 2);
    Put16(t, 0);
    Put16(t, 1);
    Put16(t, 8);
    // 96: format 1: coverage at 106, one sequence at 112
    Put16(t, 1);
    Put16(t, 10);
    Put16(t, 1);
    Put16(t, 16);
    Put16(t, 0); // 104: pad
    // 106: coverage: glyph 1
    Put16(t, 1);
    Put16(t, 1);
    Put16(t, 1);
    // 112: sequence: glyph 1 becomes 1 1
    Put16(t, 2);
    Put16(t, 1);
    Put16(t, 1);
    return t;
}

TEST(HostileFileTest, SubstitutionsThatNeverEndAreShapedInBoundedTime) {
    glyphfont::GlyphFontDesc desc = fixtures::BasicFont("Hostile");
    desc.advances = glyphfont::SameAdvance(U"\u0627", 500); // alef, glyph 1
    auto tables = sfnt::ReadTables(glyphfont::MakeGlyphFont(desc));
    ASSERT_TRUE(tables);
    tables->push_back({"GSUB", ExplodingGsub()});
    const auto path = TestRoot() / "fonts" / "exploding-gsub.ttf";
    std::filesystem::create_directories(path.parent_path());
    sfnt::WriteFile(path, sfnt::BuildSfnt(*tables));

    const auto font = FontFor(path.string());
    std::string line;
    for (int i = 0; i < 500; ++i)
        line += "\xD8\xA7";
    // HarfBuzz's limits end the growth (a buffer grows to some 64 times its
    // input): the line stays within a bounded multiple of its characters
    // (10 px a glyph at 20 px).
    const int width = font->Measure(line).cx;
    EXPECT_GT(width, 500 * 10) << "the substitutions were applied";
    EXPECT_LE(width, 500 * 10 * 100);
    QImage image = fixtures::WhiteImage();
    QPainter painter(&image);
    font->Draw(painter, 5, 5, line, Qt::black);
}
