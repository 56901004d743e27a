// What tells one font apart from another made for the same file: its face
// name, its em and its style. Declared once: the fonts (FontFace), the
// measures made ahead (MeasureAhead) and the view's kept widths all key by it.
#pragma once

#include <string>

namespace platform {

struct FontKey {
    std::string faceName; // UTF-8; empty asks for the default face
    int pixelHeight = 0;  // em height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontKey&) const = default;
};

} // namespace platform
