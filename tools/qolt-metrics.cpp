// qolt-metrics PIXELS FILE...: the line of each font file as the font table
// measures it at an em of PIXELS, and the height of its block with the first
// start's lines (family line, copyright line, sample line, gap of 10), one
// line per file. For comparing text metrics across fonts and changes.
#include "platform/FontFace.h"
#include "platform/FontMatch.h"
#include "platform/FontTable.h"
#include "resources/InterfaceFace.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int pixels = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (pixels <= 0) {
        std::fputs("usage: qolt-metrics PIXELS FILE...\n", stderr);
        return 2;
    }
    // The information lines' face at 9 points on a 96 dpi screen.
    platform::SetInterfaceFace(kInterfaceFace);
    platform::FontRequest info;
    info.faceName = kInterfaceFace;
    info.pixelHeight = 12;
    const auto infoFace = platform::FontFace::Create(info);
    std::printf("information face %s: ascent %d, line %d\n", infoFace->FilePath().c_str(),
                infoFace->Ascent(), infoFace->Height());
    constexpr const char* kFamily = "qolt-metrics sample";
    for (int i = 2; i < argc; ++i) {
        AddFontResourceA(argv[i], kFamily);
        platform::FontRequest sample;
        sample.faceName = kFamily;
        sample.file = argv[i];
        sample.pixelHeight = pixels;
        const auto face = platform::FontFace::Create(sample);
        if (face->FilePath() != argv[i])
            std::printf("%s: not a font file that can be read\n", argv[i]);
        else
            std::printf("%s: ascent %d, line %d, block %d\n", argv[i], face->Ascent(),
                        face->Height(), 2 * infoFace->Height() + face->Height() + 10);
        RemoveFontResourceA(argv[i]);
    }
    return 0;
}
