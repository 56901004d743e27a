// The advance cache over every plain TrueType file installed here: whether
// it takes a width from an unhinted load or from a hinted one, the width
// is the one FreeType's hinted load of the glyph gives, for every glyph at
// the sizes the view uses first. Bold adds one pixel to both.
#include "bench/Corpus.h"
#include "platform/OpenFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Em heights at dpi x tenths / 720, truncated: the information font's 9
// points and the default sample's 16, at 96 and 192 dpi, and the smallest
// and largest sample sizes at 96. The benchmark of advances takes every
// sample size; a file whose instructions move advances shows at any size.
std::vector<int> EmSizes() {
    std::set<int> sizes;
    for (int dpi : {96, 192})
        for (int points : {9, 16})
            sizes.insert(dpi * points * 10 / 720);
    for (int points : {8, 72})
        sizes.insert(96 * points * 10 / 720);
    return {sizes.begin(), sizes.end()};
}

// What the hinted load gives, as the cache rounds it; 0 for a glyph it
// cannot load.
int HintedAdvance(FT_Face face, unsigned glyph) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0)
        return 0;
    const FT_Pos v = face->glyph->advance.x;
    return std::max(0, static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6)));
}

struct Mismatch {
    std::string file;
    int ppem;
    unsigned glyph;
    int cached;
    int hinted;
};

TEST(InstalledAdvancesTest, EveryWidthIsTheHintedLoads) {
    // Each installed plain TrueType file once, by its real path, as the
    // benchmarks gather them.
    const std::vector<std::string> files =
        bench::GatherCorpus({"/usr/share/fonts", "/usr/local/share/fonts"});
    if (files.empty())
        GTEST_SKIP() << "no plain TrueType file is installed";
    const std::vector<int> sizes = EmSizes();
    std::atomic<std::size_t> next{0};
    std::atomic<unsigned long long> widths{0};
    std::atomic<unsigned> unhintedFiles{0};
    std::mutex mutex;
    std::vector<Mismatch> mismatches;
    const auto work = [&] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return;
        for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
            FT_Face reference = nullptr;
            auto face = platform::OpenFace::OpenWith(library, files[i], 0);
            if (!face || FT_New_Face(library, files[i].c_str(), 0, &reference) != 0)
                continue;
            // Any other face takes its advances from the hinted load itself.
            if (!face->TakesUnhintedAdvances()) {
                FT_Done_Face(reference);
                continue;
            }
            ++unhintedFiles;
            const auto glyphs = static_cast<unsigned>(reference->num_glyphs);
            for (int ppem : sizes) {
                if (FT_Set_Pixel_Sizes(reference, 0, static_cast<FT_UInt>(ppem)) != 0)
                    continue;
                for (unsigned g = 0; g < glyphs; ++g) {
                    const int hinted = HintedAdvance(reference, g);
                    const int cached = face->Advance(ppem, g, false);
                    if (cached != hinted || face->Advance(ppem, g, true) != hinted + 1) {
                        const std::lock_guard<std::mutex> lock(mutex);
                        mismatches.push_back({files[i], ppem, g, cached, hinted});
                    }
                }
                widths += glyphs;
            }
            FT_Done_Face(reference);
        }
        FT_Done_FreeType(library);
    };
    std::vector<std::thread> pool;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    RecordProperty("files", static_cast<int>(files.size()));
    RecordProperty("files_with_unhinted_advances", static_cast<int>(unhintedFiles.load()));
    std::printf("%zu files (%u with unhinted advances), %llu widths\n", files.size(),
                unhintedFiles.load(), widths.load());
    EXPECT_GT(widths.load(), 0ULL);
    for (std::size_t k = 0; k < std::min<std::size_t>(mismatches.size(), 20); ++k) {
        const Mismatch& m = mismatches[k];
        ADD_FAILURE() << m.file << " at " << m.ppem << " px, glyph " << m.glyph << ": cached "
                      << m.cached << ", hinted load " << m.hinted;
    }
    EXPECT_EQ(mismatches.size(), 0U);
}

} // namespace
