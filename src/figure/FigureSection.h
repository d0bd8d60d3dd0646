#pragma once

#include "figure/FigureFrame.h"
#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <cmath>
#include <optional>
#include <span>

// Where a point lies against a section's line, on a sphere of 6371 km.
struct SectionPlace {
    double alongKm;  // from A towards A' along the great circle (negative before A)
    double acrossKm; // from the great circle, to the left of A -> A' positive
};

// A section's line as a great circle: the shorter arc from A to A' and the band on either side
// of it. Distances are great-circle distances on the sphere; depths are not bent with the
// Earth's curvature (a section is drawn flat, distance across and depth down).
class SectionGeometry {
    Q_DECLARE_TR_FUNCTIONS(SectionGeometry)

  public:
    static constexpr double kEarthRadiusKm = 6371;

    // What makes `line` no section's line, in one sentence; empty when it is one.
    static QString fault(const SectionLine& line);
    // The geometry of a line that fault() passes; nothing for one it refuses.
    static std::optional<SectionGeometry> of(const SectionLine& line);

    const SectionLine& line() const { return line_; }
    double lengthKm() const { return lengthKm_; }
    SectionPlace place(double lat, double lon) const;
    // Within the half-width, and its foot on the arc between A and A'.
    bool inBand(const SectionPlace& place) const {
        return std::abs(place.acrossKm) <= line_.halfWidthKm && place.alongKm >= 0 &&
               place.alongKm <= lengthKm_;
    }
    // The point `alongKm` from A and `acrossKm` to the left of the line: {lat, lon} in degrees.
    std::array<double, 2> pointAt(double alongKm, double acrossKm) const;

  private:
    explicit SectionGeometry(const SectionLine& line);
    using Vector = std::array<double, 3>;
    SectionLine line_;
    Vector a_{}, tangent_{}, pole_{}; // A, the way to A' at A, the circle's pole (unit vectors)
    double lengthKm_ = 0;
};

// Where a section puts its events: distance along the line across the plot area, depth down it,
// at `exaggeration` times the horizontal scale; axes, the ends' labels and the legends around.
class SectionFrame {
  public:
    // The section of `line` for `events` (the depth axis from 0, or the shallowest if above sea
    // level, to the deepest in the band rounded up) in a picture of `size` at `dotsPerInch`; a
    // height of 0 takes the height the exaggeration gives. Nothing when the picture would be
    // past the largest figure or too small to hold the plot.
    static std::optional<SectionFrame> make(const SectionGeometry& geometry,
                                            std::span<const FigureEvent> events, QSize size,
                                            double dotsPerInch, bool legend);

    const SectionGeometry& geometry() const { return geometry_; }
    QSize size() const { return size_; }
    QRectF plotArea() const { return plot_; }
    // The room the legends take below the axes; empty without them.
    QRectF legendRoom() const { return legendRoom_; }
    double topKm() const { return topKm_; }
    double bottomKm() const { return bottomKm_; }
    double pixelsPerKm() const { return pixelsPerKm_; } // across; down it is this x exaggeration
    // The pixel of a point `alongKm` from A at `depthKm`.
    QPointF toPixel(double alongKm, double depthKm) const {
        return {plot_.left() + alongKm * pixelsPerKm_,
                plot_.top() + (depthKm - topKm_) * pixelsPerKm_ * geometry_.line().exaggeration};
    }

  private:
    explicit SectionFrame(const SectionGeometry& geometry) : geometry_(geometry) {}
    SectionGeometry geometry_;
    QSize size_;
    QRectF plot_, legendRoom_;
    double topKm_ = 0, bottomKm_ = 0, pixelsPerKm_ = 1;
};

// A cross-section drawn, the same for every device, and a section's line marked on a map.
class FigureSection {
    Q_DECLARE_TR_FUNCTIONS(FigureSection)

  public:
    struct Counts {
        FigureCounts figure; // drawn: in the band; outside: out of it
        qint64 noDepth = 0;  // in the band but without a depth, so not drawn
    };
    // The events in the band as a map draws its symbols (FigureSymbols: size by magnitude, colour
    // as the style says, the same order and outline) and the labels the style asks for, the axes
    // in km, A and A' and the vertical exaggeration, and the legends.
    static Counts paint(QPainter& painter, const SectionFrame& frame, std::span<const FigureEvent> events,
                        const FigureStyle& style, double dotsPerInch);
    // The style's section line on a plan or oblique map, at the surface: the line solid with A
    // and A' at its ends, its band dashed. Nothing when the style marks none.
    static void paintOnMap(QPainter& painter, const FigureFrame& frame, const FigureStyle& style,
                           double dotsPerInch);
    // The statement of the vertical exaggeration the section carries.
    static QString exaggerationText(double exaggeration);
};
