#include "figure/FigureFrame.h"

#include "maps/BaseMaps.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
// The narrowest side of a box framed, in degrees (about 100 m): the finest coastline data are
// far coarser, and a narrower box would put the Earth's coordinates beyond what a painter holds.
constexpr double kNarrowestSide = 0.001;

// The view's linear part at one pixel per degree: pixels (x right, y down) per degree of
// longitude and of latitude measured from the figure's centre, as QTransform takes it
// (m11 m12 / m21 m22: x' = m11 lon + m21 lat, y' = m12 lon + m22 lat).
QTransform unitShape(FigureView view, double centreLat) {
    if (view == FigureView::Oblique) return QTransform(1, 0.5, 1, -0.5, 0, 0);
    return QTransform(std::cos(centreLat * kDegree), 0, 0, -1, 0, 0);
}

bool sizeTaken(QSize size) {
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kLargestFigureSide &&
           size.height() <= kLargestFigureSide && qint64(size.width()) * size.height() <= kLargestFigureArea;
}

// The size of the map area inside a picture of `size` (a height of 0 stays 0); an empty size
// when the margins leave no room.
QSize inside(QSize size, QMargins margins) {
    const int width = size.width() - margins.left() - margins.right();
    const int height = size.height() == 0 ? 0 : size.height() - margins.top() - margins.bottom();
    if (width < 1 || height < 0 || (size.height() != 0 && height < 1)) return {-1, -1};
    return {width, height};
}

// A height of 0 asks for the one that the shape of `bounds` gives at the size's width.
QSize shaped(QSize size, const QRectF& bounds) {
    if (size.height() != 0) return size;
    const double height = std::round(size.width() * bounds.height() / bounds.width());
    return {size.width(), height >= 1 && height <= kLargestFigureSide ? int(height) : -1};
}

} // namespace

FigureFrame::FigureFrame(FigureView view, QSize size, const QTransform& geoToPixel, double centreLon,
                         double pixelsPerDegree)
    : view_(view), size_(size), geoToPixel_(geoToPixel), centreLon_(centreLon),
      pixelsPerDegree_(pixelsPerDegree), dropPerKm_(view == FigureView::Oblique ? pixelsPerDegree / 100 : 0) {
    mapArea_ = QRect(QPoint(0, 0), size);
}

std::optional<FigureFrame> FigureFrame::placed(std::optional<FigureFrame> inner, QMargins margins) {
    if (!inner || margins.isNull()) return inner;
    FigureFrame frame = *inner;
    frame.size_ = inner->size_.grownBy(margins);
    if (!sizeTaken(frame.size_)) return std::nullopt;
    frame.mapArea_ = QRect(QPoint(margins.left(), margins.top()), inner->size_);
    frame.geoToPixel_ *= QTransform::fromTranslate(margins.left(), margins.top());
    return frame;
}

std::optional<FigureFrame> FigureFrame::forMap(int number, QSize size, FigureView view, QMargins margins) {
    if (number < 1 || number > int(kBaseMaps.size())) return std::nullopt;
    const BaseMap& map = baseMap(number);
    if (view == FigureView::Plan) return forBox(map.boundingBox(), size, view, margins);
    if (!margins.isNull()) return placed(forMap(number, inside(size, margins), view), margins);
    // The map's 800 x 600 picture scaled by k to fit and centred. On the map a point at drawing
    // units (x, y up) lies at pixel (x, 600 - y); ObliqueProjection gives x = s (dlon + dlat),
    // y = s (dlat - dlon) / 2 from the map's origin at the bottom-left corner.
    size = shaped(size, QRectF(QPointF(0, 0), QSizeF(kSurfaceSize)));
    if (!sizeTaken(size)) return std::nullopt;
    const double k =
        std::min(double(size.width()) / kSurfaceSize.width(), double(size.height()) / kSurfaceSize.height());
    const double s = map.view.MapScale * k;
    const double left = (size.width() - kSurfaceSize.width() * k) / 2;
    const double bottom = (size.height() + kSurfaceSize.height() * k) / 2;
    const double lon0 = map.view.OriginLon, lat0 = map.view.OriginLat;
    const QTransform geoToPixel(s, s / 2, s, -s / 2, left - s * lon0 - s * lat0,
                                bottom - s * lon0 / 2 + s * lat0 / 2);
    FigureFrame frame(view, size, geoToPixel, 0, s);
    frame.centreLon_ = frame.toGeo(QPointF(size.width() / 2.0, size.height() / 2.0)).lon;
    return frame;
}

namespace {

// The scale and offset that fit the points (pixels at one pixel per degree about the centre)
// into `size`, centred.
QTransform fitted(const QTransform& unit, const std::vector<QPointF>& unitPoints, QSize& size,
                  double centreLon, double centreLat, double* scale) {
    // QRectF's union skips empty rectangles, so the extremes are taken by hand.
    double left = unitPoints.front().x(), right = left, top = unitPoints.front().y(), bottom = top;
    for (QPointF p : unitPoints) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    size = shaped(size, bounds);
    if (!sizeTaken(size)) return {};
    const double s = std::min(size.width() / bounds.width(), size.height() / bounds.height());
    *scale = s;
    // pixel = s * unit(lon - centreLon, lat - centreLat) + offset, the bounds' centre at the
    // picture's centre.
    const QPointF offset = QPointF(size.width() / 2.0, size.height() / 2.0) - s * bounds.center();
    const QPointF origin = unit.map(QPointF(centreLon, centreLat));
    return QTransform(s * unit.m11(), s * unit.m12(), s * unit.m21(), s * unit.m22(),
                      offset.x() - s * origin.x(), offset.y() - s * origin.y());
}

std::vector<QPointF> unitCorners(const QTransform& unit, double halfWidth, double halfHeight, double drop) {
    std::vector<QPointF> points;
    for (double dx : {-halfWidth, halfWidth})
        for (double dy : {-halfHeight, halfHeight}) {
            const QPointF p = unit.map(QPointF(dx, dy));
            points.push_back(p);
            if (drop > 0) points.push_back(p + QPointF(0, drop));
        }
    return points;
}

} // namespace

std::optional<FigureFrame> FigureFrame::fit(const LatLonBox& region, QSize size, FigureView view,
                                            double deepestKm) {
    const LatLonBox& b = region;
    if (!sizeTaken(QSize(size.width(), size.height() == 0 ? 1 : size.height()))) return std::nullopt;
    for (double v : {b.south, b.north, b.west, b.east})
        if (!std::isfinite(v)) return std::nullopt;
    if (b.south < -90 || b.north > 90 || b.north - b.south < kNarrowestSide) return std::nullopt;
    if (b.west < -180 || b.west > 360 || b.east < -180 || b.east > 360) return std::nullopt;
    double width = b.east - b.west;
    if (width < 0) width += 360;
    if (width < kNarrowestSide || width > 360) return std::nullopt;
    const double centreLon = b.west + width / 2, centreLat = (b.south + b.north) / 2;
    const QTransform unit = unitShape(view, centreLat);
    // In the oblique view 100 km of depth hang as far as a degree runs before the turn.
    const double drop = view == FigureView::Oblique ? std::max(deepestKm, 0.0) / 100 : 0;
    double s = 0;
    const QTransform geoToPixel = fitted(unit, unitCorners(unit, width / 2, (b.north - b.south) / 2, drop),
                                         size, centreLon, centreLat, &s);
    if (!sizeTaken(size)) return std::nullopt;
    return FigureFrame(view, size, geoToPixel, centreLon, s);
}

std::optional<FigureFrame> FigureFrame::forBox(const LatLonBox& region, QSize size, FigureView view,
                                               QMargins margins) {
    return placed(fit(region, inside(size, margins), view, 0), margins);
}

std::optional<LatLonBox> FigureFrame::boxAround(std::span<const Place> places) {
    if (places.empty()) return std::nullopt;
    // Longitudes in two turns, -180 .. 180 and 0 .. 360: the one with the narrower span goes the
    // shorter way round (events either side of 180° span little in the second).
    double south = 90, north = -90;
    double west[2] = {360, 360}, east[2] = {-360, -360};
    for (const Place& p : places) {
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
        double lon = std::fmod(p.lon, 360.0);
        if (lon >= 180) lon -= 360;
        if (lon < -180) lon += 360;
        const double turned = lon < 0 ? lon + 360 : lon;
        west[0] = std::min(west[0], lon), east[0] = std::max(east[0], lon);
        west[1] = std::min(west[1], turned), east[1] = std::max(east[1], turned);
    }
    const int t = east[1] - west[1] < east[0] - west[0] ? 1 : 0;
    const double marginLat = std::max(0.5, (north - south) / 10);
    const double marginLon = std::max(0.5, (east[t] - west[t]) / 10);
    LatLonBox box{std::max(-90.0, south - marginLat), std::min(90.0, north + marginLat), west[t] - marginLon,
                  east[t] + marginLon};
    if (box.east - box.west >= 360) return LatLonBox{box.south, box.north, -180, 180};
    if (box.west < -180) box.west += 360, box.east += 360;
    return box;
}

std::optional<FigureFrame> FigureFrame::forPlaces(std::span<const Place> places, double deepestKm, QSize size,
                                                  FigureView view, QMargins margins) {
    const std::optional<LatLonBox> box = boxAround(places);
    if (!box) return std::nullopt;
    return placed(fit(*box, inside(size, margins), view, deepestKm), margins);
}

double FigureFrame::nearCentre(double lon) const {
    double d = std::fmod(lon - centreLon_, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return centreLon_ + d;
}

GeoPoint FigureFrame::toGeo(QPointF pixel) const {
    const QPointF p = geoToPixel_.inverted().map(pixel);
    return {p.y(), p.x()};
}

LatLonBox FigureFrame::extent() const {
    const QTransform inverse = geoToPixel_.inverted();
    const QRectF area(mapArea_);
    LatLonBox box{90, -90, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        const QPointF p = inverse.map(corner);
        box.south = std::min(box.south, p.y());
        box.north = std::max(box.north, p.y());
        box.west = std::min(box.west, p.x());
        box.east = std::max(box.east, p.x());
    }
    box.south = std::max(box.south, -90.0);
    box.north = std::min(box.north, 90.0);
    if (box.east - box.west >= 360) box.west = centreLon_ - 180, box.east = centreLon_ + 180;
    return box;
}

LatLonBox FigureFrame::dataRegion() const {
    LatLonBox box = extent();
    if (box.west < -180) box.west += 360, box.east += 360;
    if (box.east > 360) box.west -= 360, box.east -= 360;
    if (box.east - box.west >= 360) box.west = -180, box.east = 180;
    return box;
}

std::array<double, 6> FigureFrame::worldFile() const {
    const QTransform inverse = geoToPixel_.inverted();
    const QPointF topLeft = inverse.map(QPointF(0.5, 0.5));
    return {inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), topLeft.x(), topLeft.y()};
}

QByteArray FigureFrame::worldFileText() const {
    QByteArray text;
    for (double v : worldFile())
        text += QByteArray::number(v, 'g', 15) + '\n';
    return text;
}
