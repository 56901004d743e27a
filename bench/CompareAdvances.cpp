// Which cheaper way of getting a glyph's whole-pixel advance gives what the
// hinted load gives. Over every glyph of every plain TrueType file, at the em
// sizes of the sample sizes (8 to 72 points at 96 dots per
// inch) and of the 9-point information font, it compares the hinted
// FT_LOAD_DEFAULT advance, rounded as the font table rounds it, with
//   - the 'hdmx' table's width, where the file has a record for the size;
//   - FT_Get_Advances with FT_LOAD_DEFAULT;
//   - the unhinted advance (FT_LOAD_NO_HINTING), rounded to whole pixels as
//     the hinted load rounds the advance it scales.
// The corpus: the plain TrueType files named, or found under the folders
// named (/usr/share/fonts by default). It prints the counts of agreeing and
// differing widths and the time each way takes per glyph; it measures, it
// asserts nothing.
#include "Corpus.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48 and 72 points:
// 96 x tenths / 720, truncated. 9 points (12 pixels) is also the information
// font's size.
constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int EmPixels(int points) {
    return 96 * points * 10 / 720;
}

// As the font table rounds a 26.6 advance.
int RoundPixels(FT_Pos v) {
    return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6));
}

// The 'hdmx' widths of one size, or none.
struct Hdmx {
    std::vector<unsigned char> table;
    unsigned count = 0;
    unsigned recordSize = 0;

    void Load(FT_Face face) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, TTAG_hdmx, 0, nullptr, &length) != 0 || length < 8)
            return;
        table.resize(length);
        if (FT_Load_Sfnt_Table(face, TTAG_hdmx, 0, table.data(), &length) != 0) {
            table.clear();
            return;
        }
        count = (unsigned(table[2]) << 8) | table[3];
        recordSize = (unsigned(table[4]) << 24) | (unsigned(table[5]) << 16) |
                     (unsigned(table[6]) << 8) | table[7];
    }
    // The record of a size: the widths start 2 bytes in.
    const unsigned char* Record(int ppem, unsigned glyphs) const {
        if (recordSize < glyphs + 2)
            return nullptr;
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t at = 8 + std::size_t(i) * recordSize;
            if (at + recordSize > table.size())
                return nullptr;
            if (table[at] == ppem)
                return table.data() + at + 2;
        }
        return nullptr;
    }
};

struct Tally {
    std::uint64_t compared = 0;
    std::uint64_t differ = 0;
    std::set<std::string> filesDiffering;
    double seconds = 0;

    void Add(const Tally& o) {
        compared += o.compared;
        differ += o.differ;
        filesDiffering.insert(o.filesDiffering.begin(), o.filesDiffering.end());
        seconds += o.seconds;
    }
};

enum Method { kHinted, kHdmx, kGetAdvancesDefault, kUnhintedRounded, kMethodCount };
const char* const kMethodNames[] = {
    "hinted FT_Load_Glyph (FT_LOAD_DEFAULT)",
    "'hdmx' record of the size",
    "FT_Get_Advances (FT_LOAD_DEFAULT)",
    "unhinted advance, rounded",
};

// Per kind of file: which hinter the default load uses.
struct Results {
    std::map<std::string, Tally[kMethodCount]> byKind;
    std::uint64_t files = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t hdmxFiles = 0;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The kind of hinting FT_LOAD_DEFAULT gives a plain TrueType face: its own
// instructions, or FreeType's automatic hinter when it has none.
std::string HintingKind(FT_Face face) {
    FT_ULong fpgm = 0, prep = 0;
    FT_Load_Sfnt_Table(face, TTAG_fpgm, 0, nullptr, &fpgm);
    FT_Load_Sfnt_Table(face, TTAG_prep, 0, nullptr, &prep);
    const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
    const bool instructed = fpgm != 0 || prep != 0 || (maxp && maxp->maxSizeOfInstructions != 0);
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    std::string kind = instructed ? "own instructions" : "automatic hinter";
    if (post != nullptr && post->isFixedPitch != 0)
        kind += ", fixed pitch";
    return kind;
}

void CompareFile(FT_Library lib, const std::string& path, Results& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face)
            FT_Done_Face(face);
        ++out.unreadable;
        return;
    }
    ++out.files;
    const std::string kind = HintingKind(face);
    Tally* tally = out.byKind[kind];
    Hdmx hdmx;
    hdmx.Load(face);
    if (hdmx.count > 0)
        ++out.hdmxFiles;
    const auto glyphs = static_cast<unsigned>(face->num_glyphs);
    std::vector<int> reference(glyphs), other(glyphs);
    std::vector<FT_Fixed> advances(glyphs);
    for (int points : kPointSizes) {
        const int ppem = EmPixels(points);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0)
            continue;
        double t = Now();
        for (unsigned g = 0; g < glyphs; ++g)
            reference[g] = FT_Load_Glyph(face, g, FT_LOAD_DEFAULT) == 0
                               ? std::max(0, RoundPixels(face->glyph->advance.x))
                               : -1;
        tally[kHinted].seconds += Now() - t;
        tally[kHinted].compared += glyphs;

        auto score = [&](Method m, const std::vector<int>& values) {
            for (unsigned g = 0; g < glyphs; ++g) {
                if (values[g] < 0 || reference[g] < 0)
                    continue;
                ++tally[m].compared;
                if (values[g] != reference[g]) {
                    ++tally[m].differ;
                    tally[m].filesDiffering.insert(path);
                }
            }
        };

        if (const unsigned char* record = hdmx.Record(ppem, glyphs)) {
            t = Now();
            for (unsigned g = 0; g < glyphs; ++g)
                other[g] = record[g];
            tally[kHdmx].seconds += Now() - t;
            score(kHdmx, other);
        }

        t = Now();
        if (FT_Get_Advances(face, 0, glyphs, FT_LOAD_DEFAULT, advances.data()) == 0) {
            for (unsigned g = 0; g < glyphs; ++g)
                other[g] = std::max(0, RoundPixels(advances[g] >> 10)); // 16.16 to 26.6
            tally[kGetAdvancesDefault].seconds += Now() - t;
            score(kGetAdvancesDefault, other);
        }

        // Font units from 'hmtx', scaled and rounded as the loader does it.
        t = Now();
        if (FT_Get_Advances(face, 0, glyphs, FT_LOAD_NO_SCALE, advances.data()) == 0) {
            const FT_Fixed scale = face->size->metrics.x_scale;
            for (unsigned g = 0; g < glyphs; ++g)
                other[g] = std::max(0, RoundPixels(FT_MulFix(advances[g], scale)));
            tally[kUnhintedRounded].seconds += Now() - t;
            score(kUnhintedRounded, other);
        }
    }
    FT_Done_Face(face);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else
            roots.emplace_back(argv[i]);
    }
    if (roots.empty())
        roots.emplace_back("/usr/share/fonts");
    const std::vector<std::string> corpus = bench::GatherCorpus(roots);
    std::printf("advances: %zu plain TrueType files, em sizes", corpus.size());
    for (int points : kPointSizes)
        std::printf(" %d", EmPixels(points));
    std::printf(" px, %u threads\n", threads);

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    Results total;
    const double start = Now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            FT_Library lib = nullptr;
            if (FT_Init_FreeType(&lib) != 0)
                return;
            Results mine;
            for (std::size_t i; (i = next.fetch_add(1)) < corpus.size();)
                CompareFile(lib, corpus[i], mine);
            FT_Done_FreeType(lib);
            const std::lock_guard<std::mutex> lock(mutex);
            total.files += mine.files;
            total.unreadable += mine.unreadable;
            total.hdmxFiles += mine.hdmxFiles;
            for (auto& [kind, tallies] : mine.byKind)
                for (int m = 0; m < kMethodCount; ++m)
                    total.byKind[kind][m].Add(tallies[m]);
        });
    }
    for (std::thread& t : pool)
        t.join();

    std::printf("advances: %llu files read, %llu unreadable, %llu with 'hdmx', %.1f s\n",
                static_cast<unsigned long long>(total.files),
                static_cast<unsigned long long>(total.unreadable),
                static_cast<unsigned long long>(total.hdmxFiles), Now() - start);
    Tally all[kMethodCount];
    for (auto& [kind, tallies] : total.byKind) {
        std::printf("  files hinted by %s:\n", kind.c_str());
        for (int m = 0; m < kMethodCount; ++m) {
            all[m].Add(tallies[m]);
            std::printf("    %-40s %12llu widths, %10llu differ, in %5zu files\n", kMethodNames[m],
                        static_cast<unsigned long long>(tallies[m].compared),
                        static_cast<unsigned long long>(tallies[m].differ),
                        tallies[m].filesDiffering.size());
        }
    }
    std::printf("  all files:\n");
    for (int m = 0; m < kMethodCount; ++m) {
        const double ns = all[m].compared ? all[m].seconds * 1e9 / double(all[m].compared) : 0;
        std::printf("    %-40s %12llu widths, %10llu differ, in %5zu files, %8.1f ns/glyph\n",
                    kMethodNames[m], static_cast<unsigned long long>(all[m].compared),
                    static_cast<unsigned long long>(all[m].differ), all[m].filesDiffering.size(),
                    ns);
    }
    int examples = 0;
    for (int m = kHdmx; m < kMethodCount; ++m) {
        for (const std::string& f : all[m].filesDiffering) {
            if (examples++ >= 12)
                break;
            std::printf("    e.g. %s differs: %s\n", kMethodNames[m], f.c_str());
        }
        examples = 0;
    }
    return 0;
}
