// Measures made ahead on worker threads are the measures the asking thread
// makes itself, whenever the workers get to them; a file that left the table
// is measured afresh when it comes back.
#include "FontFixtures.h"

#include "platform/FontFace.h"
#include "platform/FontTable.h"
#include "platform/MeasureAhead.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::FontFace;
using platform::FontRequest;
using platform::MeasureAhead;
using platform::TextSize;

struct Fixture {
    std::string path;
    std::string family;
};

// Fonts whose advances and em sizes round differently at each pixel size.
std::vector<Fixture> WriteFixtureSet(const std::string& prefix) {
    std::mt19937 random(12);
    const std::uint16_t ems[] = {1000, 2048, 1024, 2000, 1000, 2048};
    std::vector<Fixture> set;
    for (int i = 0; i < 6; ++i) {
        glyphfont::GlyphFontDesc desc;
        desc.family = prefix + " " + std::to_string(i);
        desc.unitsPerEm = ems[i];
        desc.ascender = static_cast<std::int16_t>(ems[i] * 8 / 10);
        desc.descender = static_cast<std::int16_t>(-ems[i] * 2 / 10 - i * 7);
        for (char32_t c : std::u32string(U"ABCWaeinorst 0123.,"))
            desc.advances[c] = static_cast<std::uint16_t>(ems[i] / 5 + random() % ems[i]);
        desc.notdefAdvance = static_cast<std::uint16_t>(ems[i] / 3 + i * 11);
        desc.bold = i == 4;
        set.push_back(
            {fixtures::WriteFont(prefix + std::to_string(i) + ".ttf", desc), desc.family});
    }
    // The last file has the family of the first but FreeType cannot read it:
    // its font is the first file's.
    const auto broken = TestRoot() / "fonts" / (prefix + "-broken.ttf");
    sfnt::WriteFile(broken, sfnt::Bytes(300, 0x11));
    set.push_back({broken.string(), set.front().family});
    return set;
}

struct Case {
    FontRequest request;
    std::string text;
};

std::vector<Case> CasesFor(const std::vector<Fixture>& set) {
    // The sample sizes of 8 to 72 points at 96 dpi.
    const int sizes[] = {10, 12, 13, 14, 16, 18, 21, 24, 26, 29, 32, 34, 37, 48, 64, 96};
    const std::string texts[] = {"Ab Cw 0.1", "", "W?\xC3\xA9\xFF", "sea rain"};
    std::vector<Case> cases;
    for (const Fixture& f : set) {
        for (int px : sizes) {
            for (int style = 0; style < 4; ++style) {
                FontRequest r;
                r.faceName = f.family;
                r.pixelHeight = px;
                r.bold = (style & 1) != 0;
                r.italic = (style & 2) != 0;
                r.underline = style == 3;
                r.file = f.path;
                cases.push_back({r, texts[(px + style) % 4]});
            }
        }
    }
    return cases;
}

std::vector<TextSize> MeasureAll(const std::vector<Case>& cases) {
    std::vector<TextSize> sizes;
    sizes.reserve(cases.size());
    for (const Case& c : cases)
        sizes.push_back(FontFace::Create(c.request)->Measure(c.text));
    return sizes;
}

class MeasureAheadTest : public testing::Test {
protected:
    void TearDown() override {
        for (const Fixture& f : m_set)
            RemoveFontResourceA(f.path.c_str());
        MeasureAhead::SetWorkerCount(3);
    }
    void Add(const std::vector<Fixture>& set) {
        m_set = set;
        for (const Fixture& f : m_set)
            AddFontResourceA(f.path.c_str(), f.family.c_str());
    }
    std::vector<Fixture> m_set;
};

void ExpectSame(const std::vector<TextSize>& got, const std::vector<TextSize>& want,
                const std::vector<Case>& cases, const char* how) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].cx, want[i].cx) << how << ": " << cases[i].request.file << " at "
                                         << cases[i].request.pixelHeight << " px";
        EXPECT_EQ(got[i].cy, want[i].cy) << how << ": " << cases[i].request.file;
    }
}

TEST_F(MeasureAheadTest, MeasuresMadeAheadEqualTheOnesMadeInPlace) {
    Add(WriteFixtureSet("Ahead"));
    const std::vector<Case> cases = CasesFor(m_set);

    MeasureAhead::SetWorkerCount(0);
    for (const Case& c : cases)
        MeasureAhead::Prepare(c.request, c.text); // no workers: nothing is queued
    const std::vector<TextSize> serial = MeasureAll(cases);
    ASSERT_GT(serial.front().cx, 0);

    // Asked for at once, while the workers are still at them: some are made
    // in place, some waited for, some taken ready; all equal.
    MeasureAhead::SetWorkerCount(4);
    for (const Case& c : cases)
        MeasureAhead::Prepare(c.request, c.text);
    ExpectSame(MeasureAll(cases), serial, cases, "racing the workers");

    // All made ahead, one setting at a time as a layout asks for them: the
    // table holds them, and measuring takes them from it.
    MeasureAhead::Clear();
    const std::size_t perFile = cases.size() / m_set.size();
    for (std::size_t setting = 0; setting < perFile; ++setting) {
        for (std::size_t f = 0; f < m_set.size(); ++f) {
            const Case& c = cases[f * perFile + setting];
            MeasureAhead::Prepare(c.request, c.text);
        }
        MeasureAhead::WaitUntilIdle();
        for (std::size_t f = 0; f < m_set.size(); ++f) {
            const std::size_t i = f * perFile + setting;
            const auto ahead = MeasureAhead::Take(cases[i].request, cases[i].text);
            if (cases[i].request.file == m_set.back().path) {
                EXPECT_EQ(ahead, std::nullopt) << "FreeType cannot read it: measured in place";
                continue;
            }
            ASSERT_NE(ahead, std::nullopt) << cases[i].request.file;
            EXPECT_EQ(ahead->cx, serial[i].cx) << cases[i].request.file;
            EXPECT_EQ(ahead->cy, serial[i].cy) << cases[i].request.file;
        }
    }
    ExpectSame(MeasureAll(cases), serial, cases, "from the table");
}

TEST_F(MeasureAheadTest, AFileThatLeftTheTableIsMeasuredAfreshWhenItComesBack) {
    glyphfont::GlyphFontDesc desc;
    desc.family = "Changing";
    desc.advances = glyphfont::SameAdvance(U"AB", 500);
    const std::string path = fixtures::WriteFont("changing.ttf", desc);
    Add({{path, desc.family}});
    FontRequest request;
    request.faceName = desc.family;
    request.pixelHeight = 20;
    request.file = path;

    MeasureAhead::Prepare(request, "AB");
    MeasureAhead::WaitUntilIdle();
    EXPECT_EQ(FontFace::Create(request)->Measure("AB").cx, 20);

    RemoveFontResourceA(path.c_str());
    desc.advances = glyphfont::SameAdvance(U"AB", 1000);
    fixtures::WriteFont("changing.ttf", desc);
    AddFontResourceA(path.c_str(), desc.family.c_str());
    EXPECT_EQ(FontFace::Create(request)->Measure("AB").cx, 40) << "measured in place";
    MeasureAhead::Prepare(request, "AB");
    MeasureAhead::WaitUntilIdle();
    EXPECT_EQ(FontFace::Create(request)->Measure("AB").cx, 40) << "measured ahead";
}

TEST_F(MeasureAheadTest, OnlyTheOwnFileOfTheTableIsMeasuredAhead) {
    Add(WriteFixtureSet("Own"));
    FontRequest request;
    request.faceName = "Own 1";
    request.pixelHeight = 20;
    request.file = m_set[2].path; // in the table, but under another family
    const TextSize inPlace = FontFace::Create(request)->Measure("Ab");
    MeasureAhead::Prepare(request, "Ab");
    MeasureAhead::WaitUntilIdle();
    EXPECT_EQ(MeasureAhead::Take(request, "Ab"), std::nullopt);
    const TextSize again = FontFace::Create(request)->Measure("Ab");
    EXPECT_EQ(again.cx, inPlace.cx);
    EXPECT_EQ(FontFace::Create(request)->FilePath(), m_set[1].path) << "the family's file draws";
}

} // namespace
