#include "FontFace.h"

#include "FontMatch.h"
#include "FontTable.h"
#include "OpenFace.h"
#include "Utf8.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace platform {
namespace {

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

std::shared_ptr<const FontFace> FontFace::Create(const FontRequest& request) {
    // A file of the table that FreeType cannot read counts as never added, as
    // a file the system refuses to add: the next one of its family, or
    // fontconfig's matching, draws instead.
    std::shared_ptr<OpenFace> face;
    std::string path = FindTableFont(request.faceName, request.file);
    if (!path.empty())
        face = OpenFace::Get(path, 0);
    if (!face && !path.empty()) {
        std::string earliest = FindTableFont(request.faceName, {});
        if (earliest != path) {
            path = std::move(earliest);
            face = OpenFace::Get(path, 0);
        }
    }
    if (!face) {
        path.clear();
        if (auto found = MatchInstalledFont(request.faceName, request.bold, request.italic)) {
            face = OpenFace::Get(found->path, found->index);
            if (face)
                path = std::move(found->path);
        }
    }
    return std::shared_ptr<const FontFace>(new FontFace(std::move(face), std::move(path), request));
}

FontFace::FontFace(std::shared_ptr<OpenFace> face, std::string path, const FontRequest& request)
    : m_face(std::move(face)), m_path(std::move(path)),
      m_pixelHeight(std::clamp(request.pixelHeight, 1, kLargestPixelHeight)),
      m_underline(request.underline), m_strikeOut(request.strikeOut) {
    if (!m_face)
        return;
    m_emboldenGlyphs = request.bold && !m_face->IsBold();
    m_slantGlyphs = request.italic && !m_face->IsItalic();
    const LineMetrics lines = m_face->Metrics(m_pixelHeight);
    m_ascent = lines.ascent;
    m_height = lines.ascent + lines.descent;
    m_underlineOffset = lines.underlineOffset;
    m_underlineThickness = lines.underlineThickness;
    m_strikeOutOffset = lines.strikeOutOffset;
    m_strikeOutThickness = lines.strikeOutThickness;
}

FontFace::~FontFace() = default;

TextSize FontFace::Measure(std::string_view utf8) const {
    if (!m_face)
        return {};
    long long width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const unsigned glyph = m_face->GlyphIndex(DecodeUtf8(utf8, pos));
        width += m_face->Advance(m_pixelHeight, glyph, m_emboldenGlyphs);
    }
    return {ClampToInt(width), m_height};
}

void FontFace::Draw(QPainter& painter, int x, int y, std::string_view utf8,
                    const QColor& color) const {
    if (!m_face || utf8.empty())
        return;
    const QRect visible = VisibleRect(painter);
    if (visible.isEmpty())
        return;
    // Glyphs may reach about an em beyond the advances and the line; outside
    // that the text is only measured, never rasterised.
    const long long em = m_pixelHeight;
    if (x - em > visible.right() || y + m_height + em < visible.top() || y - em > visible.bottom())
        return;

    // Advances and line metrics stay those of the logical size, so the text
    // takes exactly the place it was measured to; each glyph is rasterised at
    // the device's size and put at its logical pen position on the device.
    const DeviceMapping mapping = MappingOf(painter);
    const qreal scale = mapping.scale;
    const int devicePpem = std::clamp(qRound(m_pixelHeight * scale), 1, kLargestPixelHeight);
    const int emboldenPixels = m_emboldenGlyphs ? std::max(1, qRound(scale)) : 0;
    // Logical x or y to device pixels, relative to where logical 0 lands.
    const auto toDevice = [scale](long long v) { return std::llround(double(v) * scale); };

    struct Placed {
        QRect rect; // in device pixels
        std::shared_ptr<const GlyphImage> image;
    };
    std::vector<Placed> placed;
    QRect ink;
    const long long baseline = static_cast<long long>(y) + m_ascent;
    const long long deviceBaseline = toDevice(baseline);
    long long pen = x;
    // One pass: the loop stops once past the right edge, where the pen has
    // already gone beyond what the lines below can show.
    for (std::size_t pos = 0; pos < utf8.size() && pen - em <= visible.right();) {
        const unsigned glyph = m_face->GlyphIndex(DecodeUtf8(utf8, pos));
        const int advance = m_face->Advance(m_pixelHeight, glyph, m_emboldenGlyphs);
        if (pen + advance + em >= visible.left()) {
            auto image = m_face->Image(devicePpem, glyph, emboldenPixels, m_slantGlyphs);
            if (image && image->width > 0 && image->rows > 0) {
                const QRect rect(ClampToInt(toDevice(pen) + image->left),
                                 ClampToInt(deviceBaseline - image->top), image->width,
                                 image->rows);
                ink |= rect;
                placed.push_back({rect, std::move(image)});
            }
        }
        pen += advance;
    }

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect deviceVisible(
        QPoint(ClampToInt(toDevice(visible.left())), ClampToInt(toDevice(visible.top()))),
        QPoint(ClampToInt(toDevice(visible.right() + 1LL) - 1),
               ClampToInt(toDevice(visible.bottom() + 1LL) - 1)));
    const QRect area = ink & deviceVisible;
    if (!area.isEmpty()) {
        // Glyph coverage is merged first, so overlapping glyphs blend once.
        std::vector<std::uint8_t> alpha(std::size_t(area.width()) * area.height(), 0);
        for (const Placed& p : placed) {
            const QRect part = p.rect & area;
            for (int row = part.top(); row <= part.bottom(); ++row) {
                const std::uint8_t* in = p.image->coverage.data() +
                                         std::size_t(row - p.rect.top()) * p.image->width +
                                         (part.left() - p.rect.left());
                std::uint8_t* out = alpha.data() + std::size_t(row - area.top()) * area.width() +
                                    (part.left() - area.left());
                for (int col = 0; col < part.width(); ++col)
                    out[col] =
                        static_cast<std::uint8_t>(in[col] + out[col] * (255 - in[col]) / 255);
            }
        }
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        const int opacity = color.alpha();
        for (int row = 0; row < area.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            const std::uint8_t* a = alpha.data() + std::size_t(row) * area.width();
            for (int col = 0; col < area.width(); ++col)
                line[col] = qPremultiply(
                    qRgba(color.red(), color.green(), color.blue(), a[col] * opacity / 255));
        }
        // One image pixel to one device pixel: the image's corner goes where
        // a whole device pixel begins.
        image.setDevicePixelRatio(scale);
        const QPointF corner(std::round(mapping.offset.x()), std::round(mapping.offset.y()));
        painter.drawImage(QPointF(area.left() + corner.x() - mapping.offset.x(),
                                  area.top() + corner.y() - mapping.offset.y()) /
                              scale,
                          image);
    }
    const int lineWidth = ClampToInt(pen - x);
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
    painter.restore();
}

} // namespace platform
