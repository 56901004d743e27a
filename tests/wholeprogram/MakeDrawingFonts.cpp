// Writes the font files that once froze the window while it drew them into a
// folder: each FILE.ttf with its sample text beside it as FILE.txt, and
// mixed-text.txt, a sample text of 10,000 characters of six scripts, and
// wide-text.txt, 10,000 bytes of characters of a hundred scripts and more.
// Usage: qolt-drawing-fonts FOLDER
#include "tests/support/DrawingFonts.h"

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
    return 0;
}
