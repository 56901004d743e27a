// What a drop costs for each hostile file of the tests' generator (made from
// DejaVu Sans, Liberation Sans and a glyph font, beside each base unchanged):
// one child process per file does the drop's work (fuzz/DropWork.h) and the
// wall time and peak resident memory of each are printed. It measures, it
// asserts nothing.
#include "fuzz/DropWork.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/HostileFonts.h"
#include "tests/support/SfntWriter.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main() {
    char pattern[] = "/tmp/qolt-bench-hostile-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const fs::path dir = pattern;
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::vector<std::pair<std::string, sfnt::Bytes>> bases;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
        if (fs::exists(path))
            bases.emplace_back(fs::path(path).stem().string(), sfnt::ReadFile(path));
    }
    glyphfont::GlyphFontDesc desc;
    desc.advances = glyphfont::SameAdvance(U"ABC Copyright(C)1998Marlithproducts", 500);
    bases.emplace_back("glyphs", glyphfont::MakeGlyphFont(desc));

    std::printf("%-60s %10s %10s\n", "file", "ms", "peak MB");
    for (const auto& [baseName, base] : bases) {
        std::vector<hostile::HostileFont> cases = hostile::MakeHostileFonts(base);
        cases.insert(cases.begin(), {"unchanged", base, true, std::nullopt});
        for (const hostile::HostileFont& font : cases) {
            const fs::path path = dir / (baseName + "-" + font.name + ".ttf");
            sfnt::WriteFile(path, font.bytes);
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = fork();
            if (child == 0) {
                DropOneFile(path.c_str());
                _exit(0);
            }
            int status = 0;
            rusage usage{};
            wait4(child, &status, 0, &usage);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            std::printf("%-60s %10.1f %10.1f%s\n", path.filename().c_str(), ms,
                        usage.ru_maxrss / 1024.0, WIFEXITED(status) ? "" : "  (died)");
        }
    }
    fs::remove_all(dir);
    return 0;
}
