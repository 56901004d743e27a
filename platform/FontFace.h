// A font of one size and style, resolved to one font file and drawn with
// FreeType: measuring gives what a screen renderer gives (hinted whole-pixel
// advances), drawing paints the glyphs with QPainter.
#pragma once

#include <QColor>
#include <QRect>

#include <memory>
#include <string>
#include <string_view>

class QPainter;

namespace platform {

struct FontRequest {
    std::string faceName; // UTF-8; empty asks for the default face
    int pixelHeight = 0;  // em height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string file; // the font file this font is for, when known
};

struct TextSize {
    int cx = 0;
    int cy = 0;
};

class OpenFace;

class FontFace {
public:
    // Resolution: the request's file when it is in the font table under the
    // face name, else the earliest file of the table with that family, else
    // fontconfig's matching; a file FreeType cannot read is passed over. Never
    // null; a font that found nothing measures 0 x 0 and draws nothing.
    static std::shared_ptr<const FontFace> Create(const FontRequest& request);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Width: the sum of the advances; height: the line height (ascent plus
    // descent), also for an empty text. Invalid UTF-8 counts as U+FFFD.
    TextSize Measure(std::string_view utf8) const;
    // Draws the text with its top-left corner at (x, y), in the painter's
    // logical coordinates. Nothing is rasterised when the text lies outside
    // the painter's device and clip.
    void Draw(QPainter& painter, int x, int y, std::string_view utf8, const QColor& color) const;

    int Ascent() const { return m_ascent; }
    int Height() const { return m_height; }
    // The em height in pixels that was asked for.
    int PixelHeight() const { return m_pixelHeight; }
    // The file the font resolved to; empty when it found no face.
    const std::string& FilePath() const { return m_path; }
    bool IsNull() const { return !m_face; }

private:
    FontFace(std::shared_ptr<OpenFace> face, std::string path, const FontRequest& request);

    std::shared_ptr<OpenFace> m_face;
    std::string m_path;
    int m_pixelHeight = 0;
    bool m_emboldenGlyphs = false;
    bool m_slantGlyphs = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    int m_ascent = 0;
    int m_height = 0;
    int m_underlineOffset = 0; // top of the line, below the baseline
    int m_underlineThickness = 0;
    int m_strikeOutOffset = 0; // top of the line, above the baseline
    int m_strikeOutThickness = 0;
};

// The logical rectangle a painter can draw into: its device's area through the
// inverse of its transform, cut by its clip.
QRect VisibleRect(const QPainter& painter);

} // namespace platform
