/*
 * Creates a one-font directory and a fontconfig configuration that names only it, both under the
 * test root, then points FONTCONFIG_FILE at that configuration for this process.
 */
#include "FallbackFontWorld.h"

#include "GlyphFont.h"
#include "SfntWriter.h"
#include "TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void UseFallbackFontWorld() {
    const std::filesystem::path fcDir = TestRoot() / "fcfonts";
    std::filesystem::create_directories(fcDir);
    glyphfont::GlyphFontDesc fallback;
    fallback.family = "Fallback Glyphs";
    fallback.advances = glyphfont::PrintableAscii(600);
    sfnt::WriteFile(fcDir / "fallback.ttf", glyphfont::MakeGlyphFont(fallback));
    const std::filesystem::path conf = TestRoot() / "fonts.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // variable names it.
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << fcDir.string()
                        << "</dir>\n<cachedir>" << (TestRoot() / "fccache").string()
                        << "</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}
