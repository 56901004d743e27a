// Characters that draw nothing, variation sequences, and the fallback of
// interface text held to a few lookups per line, with fixture fonts in a
// font world where fontconfig has no face at all.
#include "FontFixtures.h"

#include "platform/CharacterClasses.h"
#include "platform/FontFace.h"
#include "platform/FontMatch.h"
#include "platform/FontTable.h"
#include "platform/TextShaper.h"
#include "platform/Utf8.h"

#include <QPainter>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::FontFace;
using platform::FontRequest;

std::string Utf8(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

class SequencesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // A font that maps the ignorable characters to visible boxes, as some
        // files do: they must still draw nothing.
        auto desc = fixtures::BasicFont("Sequences Boxes");
        for (const char32_t cp : kIgnorable)
            desc.advances[cp] = 500;
        s_path = fixtures::WriteFont("sequences-boxes.ttf", desc);
        AddFontResourceA(s_path.c_str(), "Sequences Boxes");
        // Interface text takes its face from fontconfig, never from the set.
        FcConfigAppFontAddFile(FcConfigGetCurrent(),
                               reinterpret_cast<const FcChar8*>(s_path.c_str()));
    }
    static void TearDownTestSuite() { RemoveFontResourceA(s_path.c_str()); }

    // The font as a sample line (its own file) or as interface text (no file:
    // it completes what it lacks from other faces).
    static std::shared_ptr<const FontFace> Font(bool interface) {
        FontRequest request;
        request.faceName = "Sequences Boxes";
        request.pixelHeight = 20;
        request.file = interface ? std::string() : s_path;
        return FontFace::Create(request);
    }

    static QImage Drawn(const FontFace& font, const std::string& text) {
        QImage image = fixtures::WhiteImage(200, 40);
        QPainter painter(&image);
        font.Draw(painter, 5, 5, text, Qt::black);
        return image;
    }

    static constexpr char32_t kIgnorable[] = {0x00AD, 0x200B, 0x2060, 0xFEFF, 0x2067, 0xFE0F};
    static inline std::string s_path;
};

TEST_F(SequencesTest, IgnorableCharactersDrawNothingAndTakeNoRoomOnEveryPath) {
    // Plain letters; after a letter of a script the font lacks (a run laid
    // out unshaped, as missing-glyph shapes); after a combining mark (a run
    // shaped).
    const std::string contexts[] = {"", "\xD7\x90 ", "A\xCC\x81 "};
    for (const bool interface : {false, true}) {
        const auto font = Font(interface);
        for (const std::string& context : contexts) {
            const std::string plain = context + "AB";
            for (const char32_t cp : kIgnorable) {
                SCOPED_TRACE(std::to_string(cp) + " after \"" + context + "\"" +
                             (interface ? " as interface text" : ""));
                const std::string text = context + "A" + Utf8(std::u32string(1, cp)) + "B";
                EXPECT_EQ(font->Measure(text).cx, font->Measure(plain).cx);
                EXPECT_EQ(Drawn(*font, text), Drawn(*font, plain));
            }
        }
    }
}

TEST_F(SequencesTest, FallbackLooksForAFaceOnceForARunOfMissingCharacters) {
    const auto font = Font(true);
    // 15,000 distinct private-use characters no face has.
    std::u32string missing;
    for (char32_t cp = 0xF0000; missing.size() < 15000; ++cp)
        missing += cp;
    const std::size_t before = platform::CharacterMatchCount();
    const int width = font->Measure(Utf8(missing)).cx;
    EXPECT_LE(platform::CharacterMatchCount() - before, 1u) << "one lookup for the run";
    EXPECT_EQ(width, 15000 * 14) << "every one the font's missing-glyph shape";

    // Runs apart from each other: no more than the line's ceiling, the rest
    // of the line still measured (and drawn) as missing-glyph shapes.
    std::u32string runs;
    for (char32_t cp = 0xE000; cp < 0xE000 + 500; ++cp) {
        runs += U'A';
        runs += cp;
    }
    const std::size_t between = platform::CharacterMatchCount();
    EXPECT_EQ(font->Measure(Utf8(runs)).cx, 500 * (10 + 14));
    EXPECT_LE(platform::CharacterMatchCount() - between,
              static_cast<std::size_t>(platform::kFallbackLookupsPerLine));
    const QImage first = Drawn(*font, Utf8(runs));
    const std::size_t drawn = platform::CharacterMatchCount();
    EXPECT_EQ(Drawn(*font, Utf8(runs)), first);
    EXPECT_EQ(platform::CharacterMatchCount(), drawn) << "the answers are remembered";

    // One base with 20,000 marks: one cluster, one lookup.
    const std::size_t marks = platform::CharacterMatchCount();
    font->Measure(Utf8(U"A" + std::u32string(20000, U'\u0301')));
    EXPECT_LE(platform::CharacterMatchCount() - marks, 1u);

    // A sample line never looks elsewhere.
    const std::size_t sample = platform::CharacterMatchCount();
    Font(false)->Measure(Utf8(missing.substr(0, 100)));
    EXPECT_EQ(platform::CharacterMatchCount(), sample);
}

// The fixture's font with a variation sequence in its character map
// (format 14): "A" followed by U+E0100 is the glyph of "W".
std::string WriteVariationFont() {
    auto tables = sfnt::ReadTables(glyphfont::MakeGlyphFont(fixtures::BasicFont("Variations")));
    if (!tables)
        return {};
    for (sfnt::Table& t : *tables) {
        if (t.tag != "cmap")
            continue;
        const sfnt::Bytes format4(t.bytes.begin() + 12, t.bytes.end());
        sfnt::Bytes cmap;
        sfnt::Put16(cmap, 0);
        sfnt::Put16(cmap, 2);
        sfnt::Put16(cmap, 0); // Unicode variation sequences
        sfnt::Put16(cmap, 5);
        sfnt::Put32(cmap, 20 + static_cast<std::uint32_t>(format4.size()));
        sfnt::Put16(cmap, 3); // Windows Unicode
        sfnt::Put16(cmap, 1);
        sfnt::Put32(cmap, 20);
        cmap.insert(cmap.end(), format4.begin(), format4.end());
        sfnt::Put16(cmap, 14);
        sfnt::Put32(cmap, 30); // length
        sfnt::Put32(cmap, 1);  // one selector
        cmap.insert(cmap.end(), {0x0E, 0x01, 0x00});
        sfnt::Put32(cmap, 0);  // no default sequences
        sfnt::Put32(cmap, 21); // the others at 21
        sfnt::Put32(cmap, 1);
        cmap.insert(cmap.end(), {0x00, 0x00, 0x41});
        sfnt::Put16(cmap, 4); // glyphs: space, A, B, W
        t.bytes = cmap;
    }
    const auto path = TestRoot() / "fonts" / "variations.ttf";
    std::filesystem::create_directories(path.parent_path());
    sfnt::WriteFile(path, sfnt::BuildSfnt(*tables));
    return path.string();
}

TEST(VariationSequenceTest, ASelectorTakesTheGlyphTheCharacterMapGivesIt) {
    const std::string path = WriteVariationFont();
    ASSERT_FALSE(path.empty());
    AddFontResourceA(path.c_str(), "Variations");
    FontRequest request;
    request.faceName = "Variations";
    request.pixelHeight = 20;
    request.file = path;
    const auto font = FontFace::Create(request);
    const std::string sequence = "A\xF3\xA0\x84\x80"; // A, U+E0100
    EXPECT_EQ(font->Measure(sequence).cx, 20) << "the glyph of W, not A and a box";
    QImage asked = fixtures::WhiteImage();
    QImage w = fixtures::WhiteImage();
    {
        QPainter painter(&asked);
        font->Draw(painter, 5, 5, sequence, Qt::black);
        QPainter other(&w);
        font->Draw(other, 5, 5, "W", Qt::black);
    }
    EXPECT_EQ(asked, w);
    // Without a sequence for it, the selector is dropped: "B" stays "B".
    EXPECT_EQ(font->Measure("B\xF3\xA0\x84\x80").cx, 10);
    RemoveFontResourceA(path.c_str());
}

TEST(CharacterClassesTest, OneListDecidesTheDirectPath) {
    struct Case {
        char32_t cp;
        bool direct;
    } cases[] = {
        {U'a', true},    {0x00E9, true},   {0x00AD, false},  // soft hyphen: ignorable
        {0x0301, false}, {0x0416, true},   {0x05D0, false},  // mark, Cyrillic, Hebrew
        {0x10D0, true},  {0x1100, false},  {0xAC00, true},   // Georgian, jamo, syllable
        {0x3099, false}, {0x3042, true},   {0x65E5, true},   // kana mark, kana, Han
        {0x200D, false}, {0x2067, false},  {0xFE0F, false},  // joiner, isolate, selector
        {0x1F600, true}, {0x1F1EB, false}, {0x1F3FD, false}, // emoji, indicator, modifier
        {0x0627, false}, {0x0915, false},  {0xE0100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsDirectCharacter(c.cp), c.direct) << std::hex << unsigned(c.cp);
    // No character takes the direct path in a script that is shaped, and
    // none that is part of a sequence or ignorable.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (char32_t cp = 0; cp < 0x30000; ++cp) {
        if (!platform::IsDirectCharacter(cp))
            continue;
        ASSERT_TRUE(platform::IsDirectScript(hb_unicode_script(unicode, cp)))
            << std::hex << unsigned(cp);
        ASSERT_FALSE(platform::IsSequencePart(cp) || platform::IsDefaultIgnorable(cp))
            << std::hex << unsigned(cp);
    }
}

} // namespace
