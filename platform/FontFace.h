// A font of one size and style, resolved to one font file and drawn with
// FreeType: measuring gives what a screen renderer gives (hinted whole-pixel
// advances), drawing paints the glyphs with QPainter. A font for a file of the
// font table opens that file only when it must: a measure made ahead
// (MeasureAhead) serves without it, and so does drawing outside the painter.
#pragma once

#include "FontKey.h"
#include "LineCell.h"

#include <QColor>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPainter;

namespace platform {

// A font as it is asked for: its key, and the file it is for.
struct FontRequest : FontKey {
    std::string file; // the font file this font is for, when known
};

struct TextSize {
    int cx = 0;
    int cy = 0;
};

class OpenFace;
struct ShapeRequest;

class FontFace {
public:
    // Resolution of a request for a file (a sample line): that file when it
    // is in the font table under the face name, else the earliest file of the
    // table with that family, else fontconfig's matching; a file FreeType
    // cannot read is passed over. A request for no file (interface text)
    // goes to fontconfig's matching alone. Never null; a font that found
    // nothing measures 0 x 0 and draws nothing.
    static std::shared_ptr<const FontFace> Create(const FontRequest& request);
    // Whether the font of a request is its own file of the font table (the
    // file is in the table under the face name); its measures then depend on
    // that file and the request alone.
    static bool IsOwnFileOfTable(const FontRequest& request);
    // The line height (Height()) of the font of a request that is its own
    // file of the table, from the text cell the table keeps for that file,
    // with no file opened; nullopt for any other font. Should FreeType see
    // the file otherwise, a measure's height says so.
    static std::optional<int> LineHeightAhead(const FontRequest& request);
    // What LineHeightAhead works from: the stored cell of the request's own
    // file, the same at every size and style; nullopt for any other font.
    static std::optional<LineCell> LineCellAhead(const FontRequest& request);
    // The line height of a font made at pixelHeight whose face has this cell.
    static int LineHeightOfCell(const LineCell& cell, int pixelHeight);
    // Where Measure takes a measure made ahead from while the font has opened
    // no face; MeasureAhead sets it before its workers start. Until then
    // every measure is made here.
    using AheadMeasure = std::optional<TextSize> (*)(const FontRequest& request,
                                                     std::string_view utf8);
    static void SetAheadMeasure(AheadMeasure take);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Width: the sum of the advances the line draws with (shaped where its
    // script needs it); height: the line height (ascent plus descent), also
    // for an empty text. Invalid UTF-8 counts as U+FFFD.
    TextSize Measure(std::string_view utf8) const;
    // Draws the text with its top-left corner at (x, y), in the painter's
    // logical coordinates. Nothing is rasterised when the text lies outside
    // the painter's device and clip.
    void Draw(QPainter& painter, int x, int y, std::string_view utf8, const QColor& color) const;
    // The same, given the painter's VisibleRect (a caller drawing many lines
    // finds it once).
    void Draw(QPainter& painter, const QRect& visible, int x, int y, std::string_view utf8,
              const QColor& color) const;

    int Ascent() const;
    int Height() const;
    // What the font was asked as (the em before it is bounded).
    const FontKey& Key() const { return m_request; }
    // The em height in pixels that was asked for.
    int PixelHeight() const { return m_pixelHeight; }
    // The file the font resolved to; empty when it found no face.
    const std::string& FilePath() const;
    bool IsNull() const;

private:
    explicit FontFace(const FontRequest& request);
    // Takes the face the font draws with and its line metrics.
    void Adopt(std::shared_ptr<OpenFace> face, std::string path) const;
    // Opens what the font draws with, the first time it is needed.
    void Resolve() const;
    // The underline and strike-out of a line drawn from x to x + lineWidth.
    void DrawDecorations(QPainter& painter, const QRect& visible, int x, long long baseline,
                         int lineWidth, const QColor& color) const;
    // How lines of this font are shaped.
    const ShapeRequest& Shaping() const { return *m_shaping; }

    friend class MeasureAhead; // measures with faces of its own threads

    // Set at creation; `m_request.file` is cleared unless it is the own file
    // of the table, which is then opened when first needed.
    FontRequest m_request;
    mutable bool m_resolved = false;
    // The last line measured, so that measuring it again (text output
    // measures what it draws) costs a comparison.
    mutable std::string m_lastText;
    mutable TextSize m_lastSize;
    mutable bool m_hasLast = false;

    mutable std::shared_ptr<OpenFace> m_face;
    mutable std::unique_ptr<ShapeRequest> m_shaping; // set with the face
    mutable std::string m_path;
    int m_pixelHeight = 0;
    // Interface text (a font for no file) completes characters its face
    // lacks from other faces; a sample line draws its own file's glyphs only.
    bool m_linked = false;
    mutable bool m_emboldenGlyphs = false;
    mutable bool m_slantGlyphs = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    mutable int m_ascent = 0;
    mutable int m_height = 0;
    mutable int m_underlineOffset = 0; // top of the line, below the baseline
    mutable int m_underlineThickness = 0;
    mutable int m_strikeOutOffset = 0; // top of the line, above the baseline
    mutable int m_strikeOutThickness = 0;
};

// The logical rectangle a painter can draw into: its device's area through the
// inverse of its transform, cut by its clip.
QRect VisibleRect(const QPainter& painter);

} // namespace platform
