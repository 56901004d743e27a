#include "FallbackFontWorld.h"

#include "GlyphFont.h"
#include "TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// `lastResort`, when given, is the family every pattern falls to when none
// of its own families is in the world.
void WriteWorld(const std::vector<WorldFont>& fonts, const char* lastResort) {
    const std::filesystem::path fcDir = TestRoot() / "fcfonts";
    std::filesystem::create_directories(fcDir);
    for (const auto& [name, bytes] : fonts)
        sfnt::WriteFile(fcDir / name, bytes);
    const std::filesystem::path conf = TestRoot() / "fonts.conf";
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << fcDir.string() << "</dir>\n<cachedir>"
        << (TestRoot() / "fccache").string() << "</cachedir>\n";
    if (lastResort != nullptr)
        out << "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>"
            << lastResort << "</string></edit></match>\n";
    out << "</fontconfig>\n";
    out.close();
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

} // namespace

void UseFontWorld(const std::vector<WorldFont>& fonts) {
    WriteWorld(fonts, nullptr);
}

void UseFallbackFontWorld(const std::vector<WorldFont>& more) {
    glyphfont::GlyphFontDesc fallback;
    fallback.family = "Fallback Glyphs";
    fallback.advances = glyphfont::PrintableAscii(600);
    std::vector<WorldFont> fonts = more;
    fonts.emplace_back("fallback.ttf", glyphfont::MakeGlyphFont(fallback));
    WriteWorld(fonts, "Fallback Glyphs");
}
