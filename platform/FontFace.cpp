#include "FontFace.h"

#include "BudgetCache.h"
#include "CharacterClasses.h"
#include "FontMatch.h"
#include "FontTable.h"
#include "LineCell.h"
#include "OpenFace.h"
#include "TextShaper.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Set on the user-interface thread before any worker starts; read by Measure
// on any thread.
std::atomic<FontFace::AheadMeasure>& AheadMeasureSource() {
    static std::atomic<FontFace::AheadMeasure> take{nullptr};
    return take;
}

// The glyph image bytes a line holds before it paints them: a line of
// thousands of large glyphs (all of them on screen where they advance by
// nothing) paints them in parts instead of holding them all.
constexpr std::size_t kHeldLineBytes = 8u << 20;
// The faces that complete interface text kept open.
constexpr std::size_t kLinkedFaces = 8;

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Where logical points land on the device: device = logical × scale + offset.
// A high-density screen (or a zoom) gets glyphs rasterised at its own
// resolution, not enlarged ones, wherever the painter only scales evenly and
// translates; elsewhere glyphs are made at the logical size and Qt maps them.
struct DeviceMapping {
    qreal scale = 1;
    QPointF offset;
};

DeviceMapping MappingOf(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1 || t.m11() > 8)
        return {1, {}};
    return {t.m11(), QPointF(t.dx(), t.dy())};
}

// Where a line's glyphs land on the painter's device, and how an image of
// device pixels is put there: one image pixel to one device pixel, its
// corner where a whole device pixel begins.
class GlyphCanvas {
public:
    GlyphCanvas(QPainter& painter, const QRect& visible)
        : m_painter(painter), m_mapping(MappingOf(painter)),
          m_corner(std::round(m_mapping.offset.x()), std::round(m_mapping.offset.y())) {
        m_deviceVisible =
            QRect(QPoint(ClampToInt(ToDevice(visible.left())), ClampToInt(ToDevice(visible.top()))),
                  QPoint(ClampToInt(ToDevice(visible.right() + 1LL) - 1),
                         ClampToInt(ToDevice(visible.bottom() + 1LL) - 1)));
    }

    qreal Scale() const { return m_mapping.scale; }
    // Logical x or y to device pixels, relative to where logical 0 lands.
    long long ToDevice(long long v) const { return std::llround(double(v) * m_mapping.scale); }
    // The visible rectangle in device pixels.
    const QRect& DeviceVisible() const { return m_deviceVisible; }

    void PaintAt(const QPoint& devicePoint, QImage& image) const {
        image.setDevicePixelRatio(m_mapping.scale);
        m_painter.drawImage(QPointF(devicePoint.x() + m_corner.x() - m_mapping.offset.x(),
                                    devicePoint.y() + m_corner.y() - m_mapping.offset.y()) /
                                m_mapping.scale,
                            image);
    }

private:
    QPainter& m_painter;
    DeviceMapping m_mapping;
    QPointF m_corner;
    QRect m_deviceVisible;
};

// A glyph image at its place, in device pixels.
struct PlacedGlyph {
    QRect rect;
    std::shared_ptr<const GlyphImage> image;
};

// The coverage of glyphs over an area, overlapping ones merged so that they
// blend once.
std::vector<std::uint8_t> MergeCoverage(const std::vector<PlacedGlyph>& glyphs, const QRect& area) {
    std::vector<std::uint8_t> alpha(std::size_t(area.width()) * area.height(), 0);
    for (const PlacedGlyph& p : glyphs) {
        const QRect part = p.rect & area;
        for (int row = part.top(); row <= part.bottom(); ++row) {
            const std::uint8_t* in = p.image->coverage.data() +
                                     std::size_t(row - p.rect.top()) * p.image->width +
                                     (part.left() - p.rect.left());
            std::uint8_t* out = alpha.data() + std::size_t(row - area.top()) * area.width() +
                                (part.left() - area.left());
            for (int col = 0; col < part.width(); ++col)
                out[col] = static_cast<std::uint8_t>(in[col] + out[col] * (255 - in[col]) / 255);
        }
    }
    return alpha;
}

// An image of a colour at each coverage of an area.
QImage ShadeCoverage(const std::vector<std::uint8_t>& alpha, const QSize& size,
                     const QColor& color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The colour at each coverage, worked out once for the whole area.
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    const int opacity = color.alpha();
    QRgb shade[256];
    for (int a = 0; a < 256; ++a)
        shade[a] = qPremultiply(qRgba(red, green, blue, a * opacity / 255));
    for (int row = 0; row < size.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const std::uint8_t* a = alpha.data() + std::size_t(row) * size.width();
        for (int col = 0; col < size.width(); ++col)
            line[col] = shade[a[col]];
    }
    return image;
}

// The glyph images a line holds before it paints them, a bounded number of
// bytes: past them, what it holds is painted first.
class HeldGlyphs {
public:
    HeldGlyphs(const GlyphCanvas& canvas, const QColor& color) : m_canvas(canvas), m_color(color) {}

    void Add(const QRect& rect, std::shared_ptr<const GlyphImage> image) {
        const std::size_t bytes =
            image->coverage.size() + image->color.size() * sizeof(std::uint32_t);
        if (m_bytes + bytes > kHeldLineBytes)
            Paint();
        m_bytes += bytes;
        if (image->color.empty()) {
            m_ink |= rect;
            m_coverage.push_back({rect, std::move(image)});
        } else {
            m_colored.push_back({rect, std::move(image)});
        }
    }

    // Paints the glyphs held so far and lets their images go: the text's
    // glyphs first, then those in their own colours.
    void Paint() {
        const QRect area = m_ink & m_canvas.DeviceVisible();
        if (!area.isEmpty()) {
            QImage image = ShadeCoverage(MergeCoverage(m_coverage, area), area.size(), m_color);
            m_canvas.PaintAt(area.topLeft(), image);
        }
        for (const PlacedGlyph& p : m_colored) {
            if (!p.rect.intersects(m_canvas.DeviceVisible()))
                continue;
            QImage image(reinterpret_cast<const uchar*>(p.image->color.data()), p.image->width,
                         p.image->rows,
                         static_cast<qsizetype>(p.image->width * sizeof(std::uint32_t)),
                         QImage::Format_ARGB32_Premultiplied);
            m_canvas.PaintAt(p.rect.topLeft(), image);
        }
        m_coverage.clear();
        m_colored.clear();
        m_ink = QRect();
        m_bytes = 0;
    }

private:
    const GlyphCanvas& m_canvas;
    QColor m_color;
    std::vector<PlacedGlyph> m_coverage; // drawn in the text's colour
    std::vector<PlacedGlyph> m_colored;  // in their own colours
    std::size_t m_bytes = 0;             // of the images in both
    QRect m_ink;                         // of m_coverage
};

// How a line's glyphs are rasterised and where its pen runs.
struct LinePlacement {
    long long pen = 0;      // logical x of the first glyph's pen
    long long baseline = 0; // logical y
    long long em = 0;       // how far a glyph may reach beyond its advance
    QRect visible;          // logical
    int devicePpem = 0;
    int emboldenPixels = 0;
    bool slant = false;
};

// Puts the glyphs of shaped runs that may show into `held`, each rasterised
// at the device's size at its logical pen position on the device; returns
// where the pen stopped, at the end of the line or past the right edge.
long long PlaceRuns(std::vector<GlyphRun>& runs, const LinePlacement& line,
                    const GlyphCanvas& canvas, HeldGlyphs& held) {
    long long pen = line.pen;
    for (GlyphRun& run : runs) {
        for (const ShapedGlyph& g : run.glyphs) {
            if (pen - line.em > line.visible.right())
                break;
            if (pen + g.xAdvance + line.em >= line.visible.left()) {
                auto image =
                    run.face->Image(line.devicePpem, g.glyph, line.emboldenPixels, line.slant);
                if (image && image->width > 0 && image->rows > 0) {
                    const QRect rect(
                        ClampToInt(canvas.ToDevice(pen + g.xOffset) + image->left),
                        ClampToInt(canvas.ToDevice(line.baseline - g.yOffset) - image->top),
                        image->width, image->rows);
                    held.Add(rect, std::move(image));
                }
            }
            pen += g.xAdvance;
        }
        run.face.reset(); // a file that leaves the table is not kept open
    }
    return pen;
}

// The face that completes interface text with a cluster its own face lacks
// (or an emoji, in colour): one found earlier when it has this cluster too (a
// word stays in one face, and fontconfig is asked once per script), else
// fontconfig's. The few faces found stay open, so a line that needs them does
// not reopen them at every paint.
std::shared_ptr<OpenFace> LinkedFaceFor(std::u32string_view cluster, bool colour) {
    struct Key {
        std::string path;
        int index = 0;
        bool colour = false;
        auto Fields() const { return std::tie(path, index, colour); }
    };
    // The user-interface thread's alone: interface text is drawn there.
    static auto* held = new BudgetCache<Key, std::shared_ptr<OpenFace>>(kLinkedFaces);
    if (const std::shared_ptr<OpenFace>* face =
            held->FindIf([&](const Key& key, const std::shared_ptr<OpenFace>& f) {
                return f && key.colour == colour && HasCluster(*f, cluster);
            }))
        return *face;
    std::optional<FontLocation> location = MatchFontForCharacters(cluster, colour);
    if (!location)
        return nullptr;
    Key key{std::move(location->path), location->index, colour};
    if (const std::shared_ptr<OpenFace>* face = held->Find(key))
        return *face; // found before, though it lacks the cluster
    std::shared_ptr<OpenFace> face = OpenFace::Get(key.path, key.index);
    held->Put(std::move(key), face);
    return face;
}

} // namespace

QRect VisibleRect(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return {};
    bool invertible = false;
    // The painter's transform ends in device pixels; a widget measures itself
    // in logical pixels, an image or pixmap in device pixels.
    const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
    if (!invertible)
        return {};
    const qreal toPixels = device->devType() == QInternal::Widget ? device->devicePixelRatio() : 1;
    QRect visible =
        toLogical.mapRect(QRectF(0, 0, device->width() * toPixels, device->height() * toPixels))
            .toAlignedRect();
    if (painter.hasClipping())
        visible &= painter.clipBoundingRect().toAlignedRect();
    return visible;
}

bool FontFace::IsOwnFileOfTable(const FontRequest& request) {
    return !request.file.empty() && FindTableFont(request.faceName, request.file) == request.file;
}

std::optional<int> FontFace::LineHeightAhead(const FontRequest& request) {
    const std::optional<LineCell> cell = LineCellAhead(request);
    if (!cell)
        return std::nullopt;
    return LineHeightOfCell(*cell, request.pixelHeight);
}

std::optional<LineCell> FontFace::LineCellAhead(const FontRequest& request) {
    return OwnFileLineCell(request.faceName, request.file);
}

int FontFace::LineHeightOfCell(const LineCell& cell, int pixelHeight) {
    // The em the font is made at (see the constructor).
    const CellPixels pixels = ScaleLineCell(cell, std::clamp(pixelHeight, 1, kLargestPixelHeight));
    return pixels.ascent + pixels.descent;
}

void FontFace::SetAheadMeasure(AheadMeasure take) {
    AheadMeasureSource().store(take, std::memory_order_relaxed);
}

std::shared_ptr<const FontFace> FontFace::Create(const FontRequest& request) {
    std::shared_ptr<FontFace> font(new FontFace(request));
    if (!IsOwnFileOfTable(request)) {
        font->m_request.file.clear();
        font->Resolve();
    }
    return font;
}

FontFace::FontFace(const FontRequest& request)
    : m_request(request), m_pixelHeight(std::clamp(request.pixelHeight, 1, kLargestPixelHeight)),
      m_linked(request.file.empty()), m_underline(request.underline),
      m_strikeOut(request.strikeOut) {}

FontFace::~FontFace() = default;

void FontFace::Resolve() const {
    if (m_resolved)
        return;
    m_resolved = true;
    // A file of the table that FreeType cannot read counts as never added, as
    // a file the system refuses to add: the next one of its family, or
    // fontconfig's matching, draws instead.
    // Interface text (a font for no file) never draws a file of the table: a
    // file whose family is the interface face's name must not take over the
    // program's own lines.
    std::shared_ptr<OpenFace> face;
    std::string path = m_request.file;
    if (!path.empty())
        face = OpenFace::Get(path, 0);
    if (!face && !m_linked) {
        std::string earliest = FindTableFont(m_request.faceName, {});
        if (earliest != path) {
            path = std::move(earliest);
            face = !path.empty() ? OpenFace::Get(path, 0) : nullptr;
        }
    }
    if (!face) {
        path.clear();
        if (auto found = MatchInstalledFont(m_request.faceName, m_request.bold, m_request.italic)) {
            face = OpenFace::Get(found->path, found->index);
            if (face)
                path = std::move(found->path);
        }
    }
    Adopt(std::move(face), std::move(path));
}

void FontFace::Adopt(std::shared_ptr<OpenFace> face, std::string path) const {
    m_resolved = true;
    m_face = std::move(face);
    m_path = std::move(path);
    if (!m_face)
        return;
    m_emboldenGlyphs = m_request.bold && !m_face->IsBold();
    m_slantGlyphs = m_request.italic && !m_face->IsItalic();
    m_shaping = std::make_unique<ShapeRequest>();
    m_shaping->face = m_face;
    m_shaping->ppem = m_pixelHeight;
    m_shaping->embolden = m_emboldenGlyphs;
    m_shaping->linked = m_linked ? LinkedFaceFor : nullptr;
    const LineMetrics lines = m_face->Metrics(m_pixelHeight);
    m_ascent = lines.ascent;
    m_height = lines.ascent + lines.descent;
    m_underlineOffset = lines.underlineOffset;
    m_underlineThickness = lines.underlineThickness;
    m_strikeOutOffset = lines.strikeOutOffset;
    m_strikeOutThickness = lines.strikeOutThickness;
}

int FontFace::Ascent() const {
    Resolve();
    return m_ascent;
}

int FontFace::Height() const {
    Resolve();
    return m_height;
}

const std::string& FontFace::FilePath() const {
    Resolve();
    return m_path;
}

bool FontFace::IsNull() const {
    Resolve();
    return !m_face;
}

TextSize FontFace::Measure(std::string_view utf8) const {
    if (m_hasLast && m_lastText == utf8)
        return m_lastSize;
    std::optional<TextSize> size;
    if (!m_resolved) {
        if (const AheadMeasure take = AheadMeasureSource().load(std::memory_order_relaxed))
            size = take(m_request, utf8);
    }
    if (!size) {
        Resolve();
        size = TextSize{};
        if (m_face)
            size = TextSize{ClampToInt(LineAdvance(Shaping(), utf8)), m_height};
    }
    m_lastText.assign(utf8);
    m_lastSize = *size;
    m_hasLast = true;
    return *size;
}

void FontFace::Draw(QPainter& painter, int x, int y, std::string_view utf8,
                    const QColor& color) const {
    if (!utf8.empty())
        Draw(painter, VisibleRect(painter), x, y, utf8, color);
}

void FontFace::Draw(QPainter& painter, const QRect& visible, int x, int y, std::string_view utf8,
                    const QColor& color) const {
    if (utf8.empty() || visible.isEmpty())
        return;
    // Glyphs may reach about an em beyond the advances and the line; outside
    // that the text is only measured, never rasterised, and a font whose line
    // height a measure gave is not even opened.
    const long long em = m_pixelHeight;
    const auto outside = [&](int height) {
        return x - em > visible.right() || y + height + em < visible.top() ||
               y - em > visible.bottom();
    };
    if (!m_resolved && m_hasLast && outside(m_lastSize.cy))
        return;
    Resolve();
    if (!m_face || outside(m_height))
        return;

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Advances and line metrics stay those of the logical size, so the text
    // takes exactly the place it was measured to.
    const GlyphCanvas canvas(painter, visible);
    const qreal scale = canvas.Scale();
    const LinePlacement line{x,
                             static_cast<long long>(y) + m_ascent,
                             em,
                             visible,
                             std::clamp(qRound(m_pixelHeight * scale), 1, kLargestPixelHeight),
                             m_emboldenGlyphs ? std::max(1, qRound(scale)) : 0,
                             m_slantGlyphs};
    // A line on the direct path is laid out only until its pen is past the
    // right edge, beyond what the lines below can show.
    const long long stopAt = std::max<long long>(0, visible.right() + em - x);
    // One set of runs per thread serves every line it draws.
    thread_local std::vector<GlyphRun> runs;
    ShapeLine(Shaping(), utf8, stopAt, runs);
    HeldGlyphs held(canvas, color);
    const long long pen = PlaceRuns(runs, line, canvas, held);
    held.Paint();
    DrawDecorations(painter, visible, x, line.baseline, ClampToInt(pen - x), color);
    painter.restore();
}

void FontFace::DrawDecorations(QPainter& painter, const QRect& visible, int x, long long baseline,
                               int lineWidth, const QColor& color) const {
    // The decorations run under the whole line as measured.
    if (m_underline)
        painter.fillRect(
            QRect(x, ClampToInt(baseline + m_underlineOffset), lineWidth, m_underlineThickness) &
                visible,
            color);
    if (m_strikeOut)
        painter.fillRect(
            QRect(x, ClampToInt(baseline - m_strikeOutOffset), lineWidth, m_strikeOutThickness) &
                visible,
            color);
}

} // namespace platform
