/*
 * Paints a map figure in three layers. paintMap fills the page, sea and land levels and draws
 * coasts, graticule, borders and prefecture lines. paintMarks draws the event symbols, clipped to
 * the map. paintAround adds a section's line, the frame rectangle and the decorations. `paint`
 * runs all three in order; calling them one at a time lets the map be painted once and reused.
 * Each public function saves and restores the painter's state.
 */
#include "figure/FigurePainter.h"

#include "figure/FigureDecorations.h"
#include "figure/FigureSection.h"
#include "figure/FigureSymbols.h"
#include "maps/CoastData.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The base maps' colours.
const QColor kSea(255, 255, 255);
const QColor kLand(215, 215, 215);
const QColor kGraticule(88, 88, 88);
const QColor kBoundary(174, 174, 174);
const QColor kCoast(110, 110, 110);

// Line widths in points.
constexpr double kCoastWidth = 0.4;
constexpr double kBorderWidth = 0.6;
constexpr double kPrefectureWidth = 0.4;
constexpr double kGraticuleWidth = 0.3;
constexpr double kFrameWidth = 0.6;

// The turns of 360° in which a line (its box in its own longitudes) meets the figure's extent:
// the line is drawn once for each, so a figure of the whole Earth shows both ends of a line that
// crosses its edge.
std::vector<double> shiftsFor(const LatLonBox& line, const LatLonBox& extent, const FigureFrame& frame) {
    // `base` is how far nearCentre moves the line's middle, rounded to whole turns for each of
    // three candidates. Example: if a middle of 179 moves to −181, the candidates are −720, −360
    // and 0.
    const double middle = (line.west + line.east) / 2;
    const double base = frame.nearCentre(middle) - middle;
    std::vector<double> shifts;
    for (double turn : {-360.0, 0.0, 360.0}) {
        const double shift = std::round((base + turn) / 360) * 360;
        // Keeps a shift only if the shifted line's longitudes overlap the extent; latitude is not
        // tested.
        if (line.east + shift >= extent.west && line.west + shift <= extent.east) shifts.push_back(shift);
    }
    return shifts;
}

// Longitude plus `shift` is the x input and latitude the y input to `geoToPixel`.
QPolygonF pixelsOf(const CoastLine& line, double shift, const FigureFrame& frame) {
    const QTransform& t = frame.geoToPixel();
    QPolygonF polygon;
    polygon.reserve(qsizetype(line.points.size()));
    for (const CoastVertex& v : line.points)
        polygon.append(t.map(QPointF(v.lon + shift, v.lat)));
    return polygon;
}

QPen linePen(const QColor& colour, double points, double dotsPerInch, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, points * dotsPerInch / 72, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// Land, lakes, islands in lakes, ponds in pixels: each level is filled over the one before.
std::array<QPainterPath, 4> landLevels(const FigureFrame& frame) {
    const LatLonBox extent = frame.extent();
    const LatLonBox region = frame.dataRegion();
    std::array<QPainterPath, 4> levels;
    forEachCoastLine(region, frame.degreesPerPixel(),
                     {CoastLayer::Land, CoastLayer::Lake, CoastLayer::IslandInLake, CoastLayer::Pond},
                     [&](const CoastLine& line) {
                         // The layer's value less one chooses the level; any result outside 0–3 is
                         // dropped.
                         const int level = int(line.layer) - 1;
                         if (level < 0 || level > 3) return;
                         for (double shift : shiftsFor(line.box, extent, frame)) {
                             const QPolygonF ring = pixelsOf(line, shift, frame);
                             levels[level].addPolygon(ring);
                             levels[level].closeSubpath();
                         }
                     });
    return levels;
}

void fillLevels(QPainter& painter, const std::array<QPainterPath, 4>& levels) {
    painter.setPen(Qt::NoPen);
    for (int level = 0; level < 4; ++level) {
        if (levels[level].isEmpty()) continue;
        // Even levels are land and odd levels sea, so a lake shows as sea, an island in it as land
        // and a pond as sea again.
        painter.setBrush(level % 2 == 0 ? kLand : kSea);
        painter.drawPath(levels[level]);
    }
    painter.setBrush(Qt::NoBrush);
}

void paintGeography(QPainter& painter, const FigureFrame& frame, double dotsPerInch) {
    const LatLonBox extent = frame.extent();
    const LatLonBox region = frame.dataRegion();
    const double degreesPerPixel = frame.degreesPerPixel();
    const std::array<QPainterPath, 4> levels = landLevels(frame);
    fillLevels(painter, levels);
    // Coast outlines are drawn over the fills for all four levels.
    painter.setPen(linePen(kCoast, kCoastWidth, dotsPerInch));
    for (const QPainterPath& level : levels)
        painter.drawPath(level);

    // The graticule: lines of equal longitude and latitude are straight in both views.
    const double step = FigurePainter::graticuleStep(frame.pixelsPerDegree(), dotsPerInch);
    painter.setPen(linePen(kGraticule, kGraticuleWidth, dotsPerInch));
    const QTransform& t = frame.geoToPixel();
    // Starts at the first multiple of `step` at or east of the west edge, and the same from the
    // south edge below.
    for (double lon = std::ceil(extent.west / step) * step; lon <= extent.east; lon += step)
        painter.drawLine(t.map(QLineF(lon, extent.south, lon, extent.north)));
    for (double lat = std::ceil(extent.south / step) * step; lat <= extent.north; lat += step)
        painter.drawLine(t.map(QLineF(extent.west, lat, extent.east, lat)));

    // Borders, then prefecture boundaries, dotted as on the base maps.
    for (CoastLayer layer : {CoastLayer::Border, CoastLayer::Prefecture}) {
        QPainterPath lines;
        forEachCoastLine(region, degreesPerPixel, {layer}, [&](const CoastLine& line) {
            for (double shift : shiftsFor(line.box, extent, frame))
                lines.addPolygon(pixelsOf(line, shift, frame));
        });
        // Borders are drawn dashed and prefecture boundaries dotted, each at its own width.
        painter.setPen(linePen(kBoundary, layer == CoastLayer::Border ? kBorderWidth : kPrefectureWidth,
                               dotsPerInch, layer == CoastLayer::Border ? Qt::DashLine : Qt::DotLine));
        painter.drawPath(lines);
    }
}

} // namespace

void FigurePainter::paintLand(QPainter& painter, const FigureFrame& frame) {
    painter.save();
    painter.setClipRect(frame.mapArea());
    // Sea and land fills only, with no coast or other lines.
    painter.fillRect(frame.mapArea(), kSea);
    fillLevels(painter, landLevels(frame));
    painter.restore();
}

double FigurePainter::graticuleStep(double pixelsPerDegree, double dotsPerInch) {
    // 16 mm in pixels, about 60.5 at 96 dpi. Example: at 100 pixels a degree, steps 0.1 to 0.5
    // give 10 to 50 px, and 1° gives 100 px, the first that is wide enough. If none qualifies, 30
    // is used.
    const double least = 16 / 25.4 * dotsPerInch; // pixels
    for (double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0})
        if (step * pixelsPerDegree >= least) return step;
    return 30;
}

void FigurePainter::paintMap(QPainter& painter, const FigureFrame& frame, double dotsPerInch) {
    const QRectF page(QPointF(0, 0), QSizeF(frame.size()));
    const QRectF picture(frame.mapArea());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The page outside the map turns white only when there are margins.
    if (picture != page) painter.fillRect(page, Qt::white);
    painter.setClipRect(picture);
    painter.fillRect(picture, kSea);
    paintGeography(painter, frame, dotsPerInch);
    painter.restore();
}

FigureCounts FigurePainter::paintMarks(QPainter& painter, const FigureFrame& frame,
                                       std::span<const FigureEvent> events, const FigureStyle& style,
                                       double dotsPerInch) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(frame.mapArea()));
    const FigureCounts counts = FigureSymbols::paintEvents(painter, frame, events, style, dotsPerInch);
    painter.restore();
    return counts;
}

void FigurePainter::paintAround(QPainter& painter, const FigureFrame& frame,
                                std::span<const FigureEvent> events, const FigureStyle& style,
                                const FigureCounts& counts, double dotsPerInch) {
    const QRectF picture(frame.mapArea());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A section's line over the events, within the map.
    painter.setClipRect(picture);
    FigureSection::paintOnMap(painter, frame, style, dotsPerInch);
    // Clipping is turned off so the frame rectangle and the decorations can reach into the
    // margins.
    painter.setClipping(false);
    painter.setPen(linePen(Qt::black, kFrameWidth, dotsPerInch, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // Insets by half the line width so the whole stroke lies inside the map area.
    const double inset = kFrameWidth * dotsPerInch / 72 / 2;
    painter.drawRect(picture.adjusted(inset, inset, -inset, -inset));
    FigureDecorations::paint(painter, frame, events, style, counts, dotsPerInch);
    painter.restore();
}

FigureCounts FigurePainter::paint(QPainter& painter, const FigureFrame& frame,
                                  std::span<const FigureEvent> events, const FigureStyle& style,
                                  double dotsPerInch) {
    // The order matters: marks over the map, then the frame and decorations over the marks.
    paintMap(painter, frame, dotsPerInch);
    const FigureCounts counts = paintMarks(painter, frame, events, style, dotsPerInch);
    paintAround(painter, frame, events, style, counts, dotsPerInch);
    return counts;
}
