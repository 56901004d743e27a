// The naming-table reader (and the reader of every sfnt face) against a bare
// floor, FreeType and fontconfig over the plain TrueType files of the machine,
// in one run. Prints microseconds per file and the ratios; it measures, it
// asserts nothing.
#include "fontfile/CTTFInfo.h"
#include "fontfile/SfntFaces.h"
#include "fontfile/SfntNames.h"

#include "Corpus.h"
#include <fontconfig/fontconfig.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

constexpr unsigned kPlatformMacintosh = 1;
constexpr unsigned kPlatformMicrosoft = 3;
// The least number of slots a names vector gets, so a file with few names still yields eight
// strings. The warm-up compares these vectors with ==, which compares their sizes too.
constexpr std::size_t kNameIdCount = 8;

// ---- Corpus ----------------------------------------------------------------

// ---- Decoding shared by the floor and the FreeType path --------------------

// UTF-16BE to UTF-8 into a string sized once for the worst case (three bytes
// per code unit), then cut to length.
std::string DecodeUtf16BE(const unsigned char* p, std::size_t length) {
    // An odd last byte is dropped: a length of 5 gives two units.
    const std::size_t units = length / 2;
    std::string out(3 * units, '\0');
    char* w = out.data();
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = (std::uint32_t{p[2 * i]} << 8) | p[2 * i + 1];
        // A zero unit ends the name, as a zero byte does in DecodeMac.
        if (u == 0)
            break;
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The pair writes four bytes where its two units have room
        // for six, so the buffer still suffices.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t lo = (std::uint32_t{p[2 * i + 2]} << 8) | p[2 * i + 3];
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                w = fontfile::PutUtf8(w, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD, which is three bytes and so keeps within
        // the room for one unit.
        w = fontfile::PutUtf8(w, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

// Copies the bytes up to the first zero as they are; bytes above 0x7F are not converted to UTF-8.
std::string DecodeMac(const unsigned char* p, std::size_t length) {
    const auto* end = std::find(p, p + length, 0);
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
}

// Whatever is not platform 3 is read as single bytes. Winners lets only platforms 1 and 3 through,
// so that means platform 1 here.
std::string Decode(unsigned platformID, const unsigned char* p, std::size_t length) {
    return platformID == kPlatformMicrosoft ? DecodeUtf16BE(p, length) : DecodeMac(p, length);
}

// For each name ID the last record of platform 1 or 3 wins; `ids` holds the
// (platform, name ID) of each record. Returns the winners' indices.
struct RecordKey {
    unsigned platformID;
    unsigned nameID;
};

// A table indexed by name ID keeps the last record seen for each. Keys (3,1), (1,1), (3,4) leave
// index 1 for name 1 and index 2 for name 4, so {1, 2} is returned in name ID order and the slot
// count stays 8. Records of other platforms neither win nor raise the slot count. A caller sizes
// its names by that count, so each winner's name ID is a valid index.
std::vector<std::size_t> Winners(const std::vector<RecordKey>& keys, std::size_t* slotCount) {
    std::vector<std::size_t> last;
    constexpr std::size_t kNone = ~std::size_t{0};
    *slotCount = kNameIdCount;
    for (std::size_t j = 0; j < keys.size(); ++j) {
        if (keys[j].platformID != kPlatformMacintosh && keys[j].platformID != kPlatformMicrosoft)
            continue;
        if (keys[j].nameID >= last.size())
            last.resize(keys[j].nameID + 1, kNone);
        last[keys[j].nameID] = j;
        *slotCount = std::max<std::size_t>(*slotCount, keys[j].nameID + 1);
    }
    std::vector<std::size_t> out;
    for (const std::size_t j : last) {
        if (j != kNone)
            out.push_back(j);
    }
    return out;
}

unsigned Get16(const unsigned char* p) {
    return (unsigned{p[0]} << 8) | p[1];
}
std::uint32_t Get32(const unsigned char* p) {
    return (std::uint32_t{Get16(p)} << 16) | Get16(p + 2);
}

// ---- The four readers --------------------------------------------------------

// The floor: open, one pread for the header and directory, one for the naming
// table, decode, close. Only as careful as real fonts need.
Names ReadFloor(const char* path) {
    Names names;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return names;
    // Room for the 12-byte header and 255 directory entries of 16 bytes, 4092 bytes in all.
    unsigned char head[12 + 16 * 255];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    // A failed read gives -1 and ends here too, before the count is cast to an unsigned type
    // below.
    if (got < 12 || Get32(head) != 0x00010000) {
        close(fd);
        return names;
    }
    // Only entries read whole are searched: 100 bytes hold (100 - 12) / 16 = 5, whatever count the
    // header states.
    const std::size_t numTables =
        std::min<std::size_t>(Get16(head + 4), (static_cast<std::size_t>(got) - 12) / 16);
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < numTables; ++i) {
        const unsigned char* e = head + 12 + 16 * i;
        if (std::memcmp(e, "name", 4) == 0) {
            offset = Get32(e + 8);
            length = Get32(e + 12);
            break;
        }
    }
    // Without a naming table the length is still 0 and ends here as well. Six bytes are the
    // table's own header.
    if (length < 6) {
        close(fd);
        return names;
    }
    // The buffer starts uninitialised, so nothing past the bytes that pread delivers may be looked
    // at.
    auto table = std::make_unique_for_overwrite<unsigned char[]>(length);
    const ssize_t n = pread(fd, table.get(), length, offset);
    close(fd);
    if (n < 6)
        return names;
    // From here the bytes really read are the limit, not the directory's length, as the file may
    // end sooner. With at least 6 of them, size - 6 cannot wrap; 30 bytes hold two records at
    // most.
    const auto size = static_cast<std::size_t>(n);
    const std::size_t count = std::min<std::size_t>(Get16(table.get() + 2), (size - 6) / 12);
    const std::size_t storage = Get16(table.get() + 4);
    std::vector<RecordKey> keys(count);
    for (std::size_t j = 0; j < count; ++j) {
        const unsigned char* r = table.get() + 6 + 12 * j;
        // Platform at byte 0 and name ID at byte 6 of the 12-byte record; length and string offset
        // follow at 8 and 10.
        keys[j] = {Get16(r), Get16(r + 6)};
    }
    std::size_t slots = 0;
    const std::vector<std::size_t> winners = Winners(keys, &slots);
    names.resize(slots);
    for (const std::size_t j : winners) {
        const unsigned char* r = table.get() + 6 + 12 * j;
        const std::size_t len = Get16(r + 8);
        const std::size_t at = storage + Get16(r + 10);
        // A string reaching past the bytes read leaves its slot empty; an earlier record of the
        // same name ID is not tried instead. Both operands come from 16-bit fields, so the sum
        // cannot overflow.
        if (len != 0 && at + len <= size)
            names[keys[j].nameID] = Decode(keys[j].platformID, table.get() + at, len);
    }
    return names;
}

// Started once in main before the first pass, so no timed read pays for starting the library.
FT_Library g_freetype = nullptr;

Names ReadFreeType(const char* path) {
    Names names;
    FT_Face face = nullptr;
    if (FT_New_Face(g_freetype, path, 0, &face) != 0)
        return names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    std::vector<FT_SfntName> records(count);
    std::vector<RecordKey> keys(count);
    for (FT_UInt i = 0; i < count; ++i) {
        // A record that cannot be had is zeroed. Its platform is then 0, which Winners skips, and
        // the indices of the others stay as they are.
        if (FT_Get_Sfnt_Name(face, i, &records[i]) != 0)
            records[i] = FT_SfntName{};
        keys[i] = {records[i].platform_id, records[i].name_id};
    }
    std::size_t slots = 0;
    const std::vector<std::size_t> winners = Winners(keys, &slots);
    names.resize(slots);
    for (const std::size_t j : winners) {
        if (records[j].string_len != 0)
            names[keys[j].nameID] =
                Decode(keys[j].platformID, records[j].string, records[j].string_len);
    }
    // The record strings belong to the face, so they are decoded before it is released.
    FT_Done_Face(face);
    return names;
}

std::size_t Sum(const Names& names) {
    std::size_t bytes = 0;
    for (const std::string& s : names)
        bytes += s.size();
    return bytes;
}

// What each timed pass calls per file: read the names, touch them, drop them.
std::size_t TimeFloor(const char* path) {
    return Sum(ReadFloor(path));
}
std::size_t TimeFreeType(const char* path) {
    return Sum(ReadFreeType(path));
}

// Construction and destruction both fall within the timed call.
std::size_t TimeCTTFInfo(const char* path) {
    const CTTFInfo info(path);
    return Sum(info.m_aNames);
}

std::size_t TimeSfntFaces(const char* path) {
    const fontfile::SfntFaces file = fontfile::ReadSfntFaces(path);
    std::size_t bytes = 0;
    for (const fontfile::SfntFace& face : file.faces)
        bytes += Sum(face.names);
    return bytes;
}

// Fontconfig builds a whole pattern for the first face, not just its names. The face count serves
// as the value to touch, and the pattern is the caller's to destroy.
std::size_t TimeFontconfig(const char* path) {
    int count = 0;
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path), 0, nullptr, &count);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return static_cast<std::size_t>(count);
}

// ---- Timing ------------------------------------------------------------------

struct Reader {
    const char* label;
    std::size_t (*read)(const char*);
    std::vector<double> usPerFile; // one entry per round
};

// Volatile, so the compiler must keep the store and with it the results of the timed reads.
volatile std::size_t g_sink = 0;

double TimePass(const Reader& r, const std::vector<std::string>& corpus) {
    std::size_t bytes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& path : corpus)
        bytes += r.read(path.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    g_sink = g_sink + bytes;
    // The mean over the corpus, which main has made sure is not empty.
    return std::chrono::duration<double, std::micro>(t1 - t0).count() /
           static_cast<double>(corpus.size());
}

// Sorts its own copy, so the caller's rounds keep their order. An even count takes the mean of the
// middle two: 1, 2, 3, 4 gives 2.5. The list must not be empty; main runs at least ten rounds.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        // As the last argument, without a value, the switch falls through to the usage message.
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: %s [--seconds S] [FOLDER...]\n", argv[0]);
            return 2;
        } else {
            roots.emplace_back(argv[i]);
        }
    }
    if (roots.empty())
        roots.emplace_back("/usr/share/fonts");

    const std::vector<std::string> corpus = bench::GatherCorpus(roots);
    if (corpus.empty()) {
        std::fprintf(stderr, "no plain TrueType file (sfnt version 0x00010000) found\n");
        return 1;
    }
    if (FT_Init_FreeType(&g_freetype) != 0 || !FcInit()) {
        std::fprintf(stderr, "cannot start FreeType or fontconfig\n");
        return 1;
    }

    // The order is fixed: the ratios at the end pick the medians by index, with CTTFInfo at 1.
    std::vector<Reader> readers = {{"floor", TimeFloor, {}},
                                   {"CTTFInfo", TimeCTTFInfo, {}},
                                   {"SfntFaces", TimeSfntFaces, {}},
                                   {"FreeType", TimeFreeType, {}},
                                   {"fontconfig", TimeFontconfig, {}}};

    // Warm-up: every file into the page cache, every library initialised. The
    // same pass checks that the floor and FreeType read what CTTFInfo reads.
    std::size_t agreeFloor = 0, agreeFreeType = 0, agreeFaces = 0, validCount = 0;
    for (const std::string& path : corpus) {
        const CTTFInfo info(path.c_str());
        validCount += info.m_bValid ? 1 : 0;
        agreeFloor += ReadFloor(path.c_str()) == info.m_aNames ? 1 : 0;
        agreeFreeType += ReadFreeType(path.c_str()) == info.m_aNames ? 1 : 0;
        const fontfile::SfntFaces faces = fontfile::ReadSfntFaces(path.c_str());
        // Both must agree on whether the file is valid, and on a valid one the first face's names
        // must match. A file both turn down counts as agreement without a look at its names.
        agreeFaces += faces.ValidForViewer() == static_cast<bool>(info.m_bValid) &&
                              (!info.m_bValid || faces.faces.front().names == info.m_aNames)
                          ? 1
                          : 0;
        TimeFontconfig(path.c_str());
    }

    // Rounds alternate the readers, starting each round with the next one, so
    // that drift in the machine's speed falls on all of them alike.
    const auto start = std::chrono::steady_clock::now();
    std::size_t rounds = 0;
    // At least ten rounds even when the time is up, then on until it is. The clock is read only
    // between rounds, so the last one may run over.
    while (rounds < 10 ||
           (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds) &&
            rounds < 100000)) {
        for (std::size_t k = 0; k < readers.size(); ++k) {
            // Round 0 runs readers 0 to 4, round 1 runs 1, 2, 3, 4, 0.
            Reader& r = readers[(rounds + k) % readers.size()];
            r.usPerFile.push_back(TimePass(r, corpus));
        }
        ++rounds;
    }

    std::printf("corpus: %zu plain TrueType files under", corpus.size());
    for (const std::string& root : roots)
        std::printf(" %s", root.c_str());
    std::printf(" (warm), %zu valid for CTTFInfo\n", validCount);
    std::printf("names equal to CTTFInfo's: floor %zu/%zu, FreeType %zu/%zu, SfntFaces %zu/%zu\n",
                agreeFloor, corpus.size(), agreeFreeType, corpus.size(), agreeFaces, corpus.size());
    std::printf("%zu rounds; median of the rounds' means\n\n", rounds);

    double us[5];
    for (std::size_t k = 0; k < readers.size(); ++k)
        us[k] = Median(readers[k].usPerFile);
    const double ours = us[1];
    std::printf("%-12s %10s %12s\n", "reader", "us/file", "x CTTFInfo");
    for (std::size_t k = 0; k < readers.size(); ++k)
        std::printf("%-12s %10.2f %12.2f\n", readers[k].label, us[k], us[k] / ours);
    // Here a lower figure favours CTTFInfo; in the lines below, which divide by its time, a higher
    // one does. The targets are only printed and do not affect the exit code.
    std::printf("\nCTTFInfo/floor      %6.2f   (target <= 1.5)\n", ours / us[0]);
    std::printf("SfntFaces/CTTFInfo  %6.2f\n", us[2] / ours);
    std::printf("FreeType/CTTFInfo   %6.2f   (target >= 2.5)\n", us[3] / ours);
    std::printf("fontconfig/CTTFInfo %6.2f   (target >= 8)\n", us[4] / ours);

    FT_Done_FreeType(g_freetype);
    FcFini();
    return 0;
}
