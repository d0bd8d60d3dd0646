#include "overlay/OverlayPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace OverlayPainter {

namespace {

double toPixels(double points, double dotsPerInch) {
    return points * dotsPerInch / 72;
}

// `lon` moved by whole turns to within 180° of `reference`.
double near(double lon, double reference) {
    return lon - 360 * std::round((lon - reference) / 360);
}

// A shape's longitudes made continuous (each within 180° of the one before, the first of every
// ring within 180° of the shape's first), and their range.
struct Unwrapped {
    std::vector<QPointF> lonLat; // (lon, lat) of every point of the shape, ring after ring
    double west = 0, east = 0;
};
void unwrap(const UserOverlay& o, const UserOverlay::Shape& s, Unwrapped& u) {
    u.lonLat.clear();
    u.west = INFINITY;
    u.east = -INFINITY;
    double reference = NAN;
    for (qint64 r = s.firstRing; r < s.firstRing + s.rings; ++r) {
        const UserOverlay::Ring& ring = o.rings[size_t(r)];
        double previous = NAN;
        for (qint64 i = ring.first; i < ring.first + ring.count; ++i) {
            const GeoPoint& p = o.points[size_t(i)];
            if (std::isnan(reference)) reference = p.lon;
            const double lon = near(p.lon, std::isnan(previous) ? reference : previous);
            previous = lon;
            u.lonLat.emplace_back(lon, p.lat);
            u.west = std::min(u.west, lon);
            u.east = std::max(u.east, lon);
        }
    }
}

// The view's longitudes as one rising range.
std::pair<double, double> viewRange(const LatLonBox& view) {
    double east = view.east;
    if (east < view.west) east += 360;
    return {view.west, east};
}

// The turns of 360° (as multiples) in which the range west .. east reaches the view.
template <typename Each> void eachTurn(double west, double east, const LatLonBox& view, Each each) {
    const auto [vw, ve] = viewRange(view);
    const int from = int(std::floor((vw - east) / 360)), to = int(std::ceil((ve - west) / 360));
    for (int k = std::max(from, -3); k <= std::min(to, 3); ++k)
        if (east + 360 * k >= vw && west + 360 * k <= ve) each(360.0 * k);
}

QColor withOpacity(QRgb rgb, float opacity) {
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(std::clamp(std::isnan(opacity) ? 1.0F : opacity, 0.0F, 1.0F));
    return c;
}

} // namespace

double markerRadius(OverlayStyle::MarkerSize size) {
    switch (size) {
    case OverlayStyle::MarkerSize::Small:
        return 2;
    case OverlayStyle::MarkerSize::Large:
        return 4.5;
    case OverlayStyle::MarkerSize::Unset:
    case OverlayStyle::MarkerSize::Medium:
        break;
    }
    return 3;
}

void paint(QPainter& painter, const UserOverlay& overlay, const QTransform& geoToPixel, const LatLonBox& view,
           double dotsPerInch) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Unwrapped u;
    using Kind = UserOverlay::Shape::Kind;
    // Polygons first, then lines, then points: the smaller things on top.
    for (const Kind pass : {Kind::Polygon, Kind::Line, Kind::Point}) {
        for (const UserOverlay::Shape& s : overlay.shapes) {
            if (s.kind != pass) continue;
            const OverlayStyle& style = overlay.style(s);
            unwrap(overlay, s, u);
            const QPen pen =
                style.noStroke
                    ? QPen(Qt::NoPen)
                    : QPen(withOpacity(style.stroke.value_or(kDefaultStroke), style.strokeOpacity),
                           toPixels(std::isnan(style.strokeWidth) ? kDefaultStrokePoints : style.strokeWidth,
                                    dotsPerInch),
                           Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            eachTurn(u.west, u.east, view, [&](double shift) {
                const QTransform t = QTransform::fromTranslate(shift, 0) * geoToPixel;
                if (s.kind == Kind::Point) {
                    const double r = toPixels(markerRadius(style.markerSize), dotsPerInch);
                    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), toPixels(0.25, dotsPerInch)));
                    painter.setBrush(QColor::fromRgb(style.marker.value_or(kDefaultMarker)));
                    painter.drawEllipse(t.map(u.lonLat.front()), r, r);
                    return;
                }
                QPainterPath path;
                qsizetype at = 0;
                for (qint64 r = s.firstRing; r < s.firstRing + s.rings; ++r) {
                    const qint64 n = overlay.rings[size_t(r)].count;
                    for (qint64 i = 0; i < n; ++i) {
                        const QPointF p = t.map(u.lonLat[size_t(at + i)]);
                        if (i == 0)
                            path.moveTo(p);
                        else
                            path.lineTo(p);
                    }
                    if (s.kind == Kind::Polygon) path.closeSubpath();
                    at += n;
                }
                if (s.kind == Kind::Polygon) {
                    path.setFillRule(Qt::OddEvenFill); // holes stay open
                    painter.fillPath(path, withOpacity(style.fill.value_or(kDefaultFill),
                                                       std::isnan(style.fillOpacity) ? kDefaultFillOpacity
                                                                                     : style.fillOpacity));
                }
                painter.strokePath(path, pen);
            });
        }
    }
    painter.restore();
}

std::vector<LabelAnchor> labelAnchors(const UserOverlay& overlay, const QTransform& geoToPixel,
                                      const LatLonBox& view, const QRectF& area, double dotsPerInch) {
    std::vector<LabelAnchor> anchors;
    const auto [vw, ve] = viewRange(view);
    const double centre = (vw + ve) / 2;
    qint64 lastFeature = -1;
    for (const UserOverlay::Shape& s : overlay.shapes) {
        const UserOverlay::Feature& f = overlay.features[s.feature];
        // A point a label each; a line or polygon one for its feature.
        if (f.labelLength == 0 ||
            (s.kind != UserOverlay::Shape::Kind::Point && qint64(s.feature) == lastFeature))
            continue;
        const UserOverlay::Ring& ring = overlay.rings[size_t(s.firstRing)];
        GeoPoint at = overlay.points[size_t(ring.first + ring.count / 2)];
        double reach = 0;
        if (s.kind == UserOverlay::Shape::Kind::Point) {
            at = overlay.points[size_t(ring.first)];
            reach = toPixels(markerRadius(overlay.style(s).markerSize), dotsPerInch);
        } else if (s.kind == UserOverlay::Shape::Kind::Polygon) {
            double south = 90, north = -90, west = INFINITY, east = -INFINITY, previous = NAN;
            for (qint64 i = ring.first; i < ring.first + ring.count; ++i) {
                const GeoPoint& p = overlay.points[size_t(i)];
                const double lon = std::isnan(previous) ? p.lon : near(p.lon, previous);
                previous = lon;
                south = std::min(south, p.lat), north = std::max(north, p.lat);
                west = std::min(west, lon), east = std::max(east, lon);
            }
            at = {(south + north) / 2, (west + east) / 2};
        }
        const QPointF pixel = geoToPixel.map(QPointF(near(at.lon, centre), at.lat));
        if (!area.contains(pixel)) continue;
        lastFeature = s.feature;
        anchors.push_back({pixel, reach, overlay.label(f)});
    }
    return anchors;
}

double stationReach(double dotsPerInch, const StationLook& look) {
    // The circumradius of the triangle, its outline's half width added.
    return toPixels(look.sidePoints / std::sqrt(3.0) + 0.25, dotsPerInch);
}

void paintStations(QPainter& painter, std::span<const QPointF> centres, double dotsPerInch,
                   const StationLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = toPixels(look.sidePoints, dotsPerInch), h = side * std::sqrt(3.0) / 2;
    QPainterPath path;
    for (const QPointF& c : centres) {
        if (!(std::abs(c.x()) < 1e9 && std::abs(c.y()) < 1e9)) continue;
        // Its centroid on the station: the top edge a third of the height above, the apex below.
        path.moveTo(c.x() - side / 2, c.y() - h / 3);
        path.lineTo(c.x() + side / 2, c.y() - h / 3);
        path.lineTo(c.x(), c.y() + 2 * h / 3);
        path.closeSubpath();
    }
    painter.setPen(
        QPen(look.outline, toPixels(0.5, dotsPerInch), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(look.fill);
    painter.drawPath(path);
    painter.restore();
}

LabelPlacement placeLabels(LabelRoom& room, std::span<const LabelAnchor> anchors, const QFont& font,
                           double gapPixels) {
    LabelPlacement placement;
    const QFontMetricsF metrics(font);
    for (const LabelAnchor& a : anchors) {
        const QSizeF size(metrics.horizontalAdvance(a.text), metrics.height());
        if (const auto box = room.place(a.at, a.reach, size, gapPixels))
            placement.labels.push_back({*box, a.text, metrics.ascent()});
        else
            ++placement.leftOut;
    }
    return placement;
}

void paintLabels(QPainter& painter, const LabelPlacement& placement, const QFont& font, QColor text,
                 QColor backing) {
    painter.save();
    painter.setFont(font);
    painter.setPen(text);
    for (const PlacedLabel& label : placement.labels) {
        painter.fillRect(label.box, backing);
        painter.drawText(label.box.topLeft() + QPointF(0, label.ascent), label.text);
    }
    painter.restore();
}

} // namespace OverlayPainter
