// Fixture font files and pixel helpers shared by the font-table tests.
#pragma once

#include "tests/support/GlyphFont.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>

namespace fixtures {

// The file of a sample line that is not in the font table: its face name
// then asks for the earliest file of that family. (A font for no file is
// interface text, which the table never answers.)
inline const std::string kElsewhere = "/nowhere/sample.ttf";

// Writes a glyph font under the run's temporary folder; returns its path.
inline std::string WriteFont(const std::string& fileName, const glyphfont::GlyphFontDesc& desc) {
    const auto dir = TestRoot() / "fonts";
    std::filesystem::create_directories(dir);
    const auto path = dir / fileName;
    sfnt::WriteFile(path, glyphfont::MakeGlyphFont(desc));
    return path.string();
}

// A font of `family` whose "A", "B" and space advance half an em, "W" a whole
// em and the missing-glyph shape 0.7 em; its glyphs are boxes 0.7 em high, in
// a line of 0.8 em up and 0.2 em down.
inline glyphfont::GlyphFontDesc BasicFont(const std::string& family) {
    glyphfont::GlyphFontDesc desc;
    desc.family = family;
    desc.advances = glyphfont::SameAdvance(U"AB ", 500);
    desc.advances[U'W'] = 1000;
    desc.notdefAdvance = 700;
    return desc;
}

inline QImage WhiteImage(int w = 120, int h = 60) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

inline bool IsDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The smallest rectangle holding every dark pixel; null when there is none.
inline QRect DarkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsDark(image, x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace fixtures
