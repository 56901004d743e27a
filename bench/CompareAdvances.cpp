// Which cheaper way of getting a glyph's whole-pixel advance gives what the
// hinted load gives. Over every glyph of every plain TrueType file, at the em
// sizes of the sample sizes (8 to 72 points) and of the 9-point information
// font at 96 and at 192 dots per inch, it compares the hinted
// FT_LOAD_DEFAULT advance, rounded as the font table rounds it, with
//   - the 'hdmx' table's width, where the file has a record for the size;
//   - FT_Get_Advances with FT_LOAD_DEFAULT;
//   - the unhinted advance (FT_LOAD_NO_HINTING), rounded to whole pixels as
//     the hinted load rounds the advance it scales.
// The unhinted advance is then split by the kind of file: whether its 'head'
// flags say instructions may alter advance widths (bit 4), which hinter the
// default load uses, whether it has 'hdmx' or 'LTSH'. Synthetic bold adds one
// pixel to the advance either way, so the split holds for it as it stands.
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
// dpi x tenths / 720, truncated. 9 points is also the information font's size.
constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kDpis[] = {96, 192};
constexpr int kDpiCount = 2;

int EmPixels(int points, int dpi) {
    return dpi * points * 10 / 720;
}

// Every em size of every resolution, once, with the resolutions it serves
// (bit i for kDpis[i]).
std::map<int, unsigned> EmSizes() {
    std::map<int, unsigned> sizes;
    for (int d = 0; d < kDpiCount; ++d)
        for (int points : kPointSizes)
            sizes[EmPixels(points, kDpis[d])] |= 1u << d;
    return sizes;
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

enum Method {
    kHinted,
    kHdmx,
    kGetAdvancesDefault,
    kUnhintedRounded,
    kUnhintedLoadRounded,
    kMethodCount
};
const char* const kMethodNames[] = {
    "hinted FT_Load_Glyph (FT_LOAD_DEFAULT)",      "'hdmx' record of the size",
    "FT_Get_Advances (FT_LOAD_DEFAULT)",           "unhinted advance, rounded",
    "unhinted load (FT_LOAD_NO_HINTING), rounded",
};

// The unhinted advance against the hinted one, by the kind of file and the
// resolution.
struct Split {
    std::uint64_t files = 0;
    std::uint64_t compared[kDpiCount] = {};
    std::uint64_t differ[kDpiCount] = {};
    std::uint64_t differLoad[kDpiCount] = {}; // the unhinted load's advance, rounded
    std::set<std::string> filesDiffering;
    std::set<std::string> filesDifferingLoad;
    std::string example; // the first differing width: file, size, glyph, both values

    void Add(const Split& o) {
        files += o.files;
        for (int d = 0; d < kDpiCount; ++d) {
            compared[d] += o.compared[d];
            differ[d] += o.differ[d];
            differLoad[d] += o.differLoad[d];
        }
        filesDiffering.insert(o.filesDiffering.begin(), o.filesDiffering.end());
        filesDifferingLoad.insert(o.filesDifferingLoad.begin(), o.filesDifferingLoad.end());
        if (example.empty())
            example = o.example;
    }
};

// Per kind of file: which hinter the default load uses.
struct Results {
    std::map<std::string, Tally[kMethodCount]> byKind;
    std::map<std::string, Split> byClass;
    std::uint64_t files = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t hdmxFiles = 0;
    std::uint64_t failedLoads = 0; // glyphs the hinted load refused, left out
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

bool HasTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Whether a TrueType program holds the instruction-control instruction
// (INSTCTRL), with which the control program can leave the interpreter's
// backward compatibility, where instructions do not move advances.
bool HoldsInstructionControl(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return false;
    std::vector<unsigned char> code(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, code.data(), &length) != 0)
        return true;
    for (std::size_t i = 0; i < code.size();) {
        const unsigned op = code[i++];
        if (op == 0x8E)
            return true;
        if (op == 0x40 && i < code.size())
            i += 1 + code[i];
        else if (op == 0x41 && i < code.size())
            i += 1 + 2 * std::size_t(code[i]);
        else if (op >= 0xB0 && op <= 0xB7)
            i += op - 0xB0 + 1;
        else if (op >= 0xB8 && op <= 0xBF)
            i += std::size_t{2} * (op - 0xB8 + 1);
    }
    return false;
}

// What may decide whether the unhinted advance is the hinted one: 'head'
// flags bit 4 ("instructions may alter advance widths"), the hinter, the
// device tables, variations and FreeType's always-hinted fonts.
std::string FileClass(FT_Face face, const std::string& kind, bool hdmx) {
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    const bool bit4 = head != nullptr && (head->Flags & 0x10) != 0;
    std::string c = bit4 ? "bit 4 set" : "bit 4 clear";
    c += ", " + kind;
    c += hdmx ? ", 'hdmx'" : "";
    c += HasTable(face, TTAG_LTSH) ? ", 'LTSH'" : "";
    c += FT_HAS_MULTIPLE_MASTERS(face) ? ", variations" : "";
    c += FT_HAS_FIXED_SIZES(face) ? ", strikes" : "";
    c += HoldsInstructionControl(face, TTAG_fpgm) || HoldsInstructionControl(face, TTAG_prep)
             ? ", INSTCTRL"
             : "";
    c += FT_IS_TRICKY(face) ? ", tricky" : "";
    return c;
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
    Split& split = out.byClass[FileClass(face, kind, hdmx.count > 0)];
    ++split.files;
    const auto glyphs = static_cast<unsigned>(face->num_glyphs);
    std::vector<int> reference(glyphs), other(glyphs);
    std::vector<FT_Fixed> advances(glyphs);
    for (const auto& [ppem, dpis] : EmSizes()) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0)
            continue;
        double t = Now();
        for (unsigned g = 0; g < glyphs; ++g)
            reference[g] = FT_Load_Glyph(face, g, FT_LOAD_DEFAULT) == 0
                               ? std::max(0, RoundPixels(face->glyph->advance.x))
                               : -1;
        tally[kHinted].seconds += Now() - t;
        out.failedLoads +=
            static_cast<std::uint64_t>(std::count(reference.begin(), reference.end(), -1));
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

        // The outline loaded unhinted: its phantom points scaled, not moved.
        t = Now();
        for (unsigned g = 0; g < glyphs; ++g)
            other[g] = FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_COLOR) == 0
                           ? std::max(0, RoundPixels(face->glyph->advance.x))
                           : -1;
        tally[kUnhintedLoadRounded].seconds += Now() - t;
        score(kUnhintedLoadRounded, other);
        for (unsigned g = 0; g < glyphs; ++g) {
            if (reference[g] < 0 || other[g] == reference[g])
                continue;
            for (int d = 0; d < kDpiCount; ++d)
                split.differLoad[d] += (dpis & (1u << d)) != 0 ? 1 : 0;
            split.filesDifferingLoad.insert(path);
        }

        // Font units from 'hmtx', scaled and rounded as the loader does it.
        t = Now();
        if (FT_Get_Advances(face, 0, glyphs, FT_LOAD_NO_SCALE, advances.data()) == 0) {
            const FT_Fixed scale = face->size->metrics.x_scale;
            for (unsigned g = 0; g < glyphs; ++g)
                other[g] = std::max(0, RoundPixels(FT_MulFix(advances[g], scale)));
            tally[kUnhintedRounded].seconds += Now() - t;
            score(kUnhintedRounded, other);
            for (unsigned g = 0; g < glyphs; ++g) {
                if (reference[g] < 0)
                    continue;
                const bool differs = other[g] != reference[g];
                for (int d = 0; d < kDpiCount; ++d) {
                    if ((dpis & (1u << d)) == 0)
                        continue;
                    ++split.compared[d];
                    split.differ[d] += differs ? 1 : 0;
                }
                if (differs) {
                    split.filesDiffering.insert(path);
                    if (split.example.empty())
                        split.example = path + " at " + std::to_string(ppem) + " px, glyph " +
                                        std::to_string(g) + ": hinted " +
                                        std::to_string(reference[g]) + ", unhinted " +
                                        std::to_string(other[g]);
                }
            }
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
    for (int d = 0; d < kDpiCount; ++d) {
        std::printf("%s", d == 0 ? "" : " and");
        for (int points : kPointSizes)
            std::printf(" %d", EmPixels(points, kDpis[d]));
        std::printf(" px at %d dpi", kDpis[d]);
    }
    std::printf(", %u threads\n", threads);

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
            total.failedLoads += mine.failedLoads;
            for (auto& [key, split] : mine.byClass)
                total.byClass[key].Add(split);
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
    std::printf("  unhinted advance, rounded, against the hinted one, by kind of file"
                " (%llu glyph loads the hinted load refused are left out):\n",
                static_cast<unsigned long long>(total.failedLoads));
    std::printf("    (differ: the 'hmtx' advance scaled and rounded; load: the unhinted load's"
                " advance rounded; at 96 and at 192 dpi)\n");
    std::printf("    %-52s %5s %10s %7s %7s %10s %7s %7s %5s %5s\n", "kind", "files", "widths 96",
                "differ", "load", "widths 192", "differ", "load", "files", "load");
    for (const auto& [key, split] : total.byClass) {
        std::printf("    %-52s %5llu %10llu %7llu %7llu %10llu %7llu %7llu %5zu %5zu\n",
                    key.c_str(), static_cast<unsigned long long>(split.files),
                    static_cast<unsigned long long>(split.compared[0]),
                    static_cast<unsigned long long>(split.differ[0]),
                    static_cast<unsigned long long>(split.differLoad[0]),
                    static_cast<unsigned long long>(split.compared[1]),
                    static_cast<unsigned long long>(split.differ[1]),
                    static_cast<unsigned long long>(split.differLoad[1]),
                    split.filesDiffering.size(), split.filesDifferingLoad.size());
        if (!split.example.empty())
            std::printf("      e.g. %s\n", split.example.c_str());
        // Where the unhinted advance is nearly always right, every file where it is not.
        if (split.filesDiffering.size() <= 40)
            for (const std::string& f : split.filesDiffering)
                std::printf("      differs in %s\n", f.c_str());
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
