#pragma once

#include "core/LatLonBox.h"
#include "overlay/LabelRoom.h"
#include "overlay/UserOverlay.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QTransform>

#include <span>
#include <vector>

// Painting of overlays on any QPainter (a PNG's image, a PDF, an SVG) in the figure's pixels,
// through the affine map from (longitude, latitude) in degrees to pixels that a figure's frame
// gives (FigureFrame::geoToPixel). Sizes are in points (1/72 inch), turned into pixels at the
// figure's `dotsPerInch`, so that an overlay reads the same at every size.
namespace OverlayPainter {

// The simple-style defaults, taken by what a feature does not set.
inline constexpr QRgb kDefaultStroke = 0xff555555;
inline constexpr float kDefaultStrokePoints = 1.5F; // 2 CSS pixels
inline constexpr QRgb kDefaultFill = 0xff555555;
inline constexpr float kDefaultFillOpacity = 0.6F;
inline constexpr QRgb kDefaultMarker = 0xff7e7e7e;
// A point's marker radius in points by its size: small, medium (the default), large.
double markerRadius(OverlayStyle::MarkerSize size);

// Draws the overlay's polygons (filled, then outlined), lines and points, each shape in every turn
// of 360° in which it reaches `view` (the figure's box, longitudes in the frame's turn, as
// FigureFrame::extent gives it): a line across 180° is drawn across it, whichever way its file
// writes the longitudes.
void paint(QPainter& painter, const UserOverlay& overlay, const QTransform& geoToPixel, const LatLonBox& view,
           double dotsPerInch);

// Where a label would go: beside `at` (pixels), whose mark reaches `reach` pixels from it.
struct LabelAnchor {
    QPointF at;
    double reach = 0;
    QString text;
};
// The overlay's labels: each labelled point's, and of a labelled line or polygon one at the
// vertex in the middle of its line, or the middle of its outer ring's box; only those whose
// anchor lies in `area` (the map's pixels), in the turn of 360° nearest the view's centre.
std::vector<LabelAnchor> labelAnchors(const UserOverlay& overlay, const QTransform& geoToPixel,
                                      const LatLonBox& view, const QRectF& area, double dotsPerInch);

// Stations: an inverted triangle, its centroid on the station, outlined.
struct StationLook {
    QColor fill = QColor(0xd7, 0x30, 0x1f);
    QColor outline = Qt::black;
    double sidePoints = 8;
};
void paintStations(QPainter& painter, std::span<const QPointF> centres, double dotsPerInch,
                   const StationLook& look = {});
// How far a station's triangle reaches from its centre, in pixels: what LabelRoom must take.
double stationReach(double dotsPerInch, const StationLook& look = {});

// Labels placed in a room: each anchor's in the first free place around it (LabelRoom::place), in
// the order given; those that find none are counted.
struct PlacedLabel {
    QRectF box;
    QString text;
    double ascent = 0; // the baseline below the box's top, pixels
};
struct LabelPlacement {
    std::vector<PlacedLabel> labels;
    qint64 leftOut = 0;
};
LabelPlacement placeLabels(LabelRoom& room, std::span<const LabelAnchor> anchors, const QFont& font,
                           double gapPixels);
// Writes the labels on a pale box each, so that they read over what lies below.
void paintLabels(QPainter& painter, const LabelPlacement& placement, const QFont& font,
                 QColor text = QColor(0x20, 0x20, 0x20), QColor backing = QColor(255, 255, 255, 200));

} // namespace OverlayPainter
