// Writes the font files that once froze the window while it drew them into a
// folder: each FILE.ttf with its sample text beside it as FILE.txt, and
// mixed-text.txt, a sample text of 10,000 characters of six scripts, and
// wide-text.txt, 10,000 bytes of characters of a hundred scripts and more;
// and in hostile/ the files that are hostile to the reader and FreeType.
// Usage: qolt-drawing-fonts FOLDER
#include "tests/support/DrawingFonts.h"
#include "tests/support/HostileFonts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qolt-drawing-fonts FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const drawingfonts::DrawingCase& c : drawingfonts::MakeDrawingCases()) {
        sfnt::WriteFile(folder / c.name, c.bytes);
        std::ofstream(folder / std::filesystem::path(c.name).replace_extension(".txt"),
                      std::ios::binary)
            << c.sample;
        std::printf("%s\n", c.name.c_str());
    }
    // A long sample text of many scripts, for a set of ordinary fonts.
    std::ofstream(folder / "mixed-text.txt", std::ios::binary) << drawingfonts::MixedText(10000);
    std::ofstream(folder / "wide-text.txt", std::ios::binary) << drawingfonts::WideText(10000);
    // The reader's hostile files, made from the set-up's DejaVu Sans and
    // Liberation Sans where installed, in hostile/.
    for (const char* base : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
        if (!std::filesystem::exists(base))
            continue;
        std::filesystem::create_directories(folder / "hostile");
        const std::string stem = std::filesystem::path(base).stem().string();
        for (const hostile::HostileFont& f : hostile::MakeHostileFonts(sfnt::ReadFile(base)))
            sfnt::WriteFile(folder / "hostile" / (stem + "-" + f.name + ".ttf"), f.bytes);
    }
    return 0;
}
