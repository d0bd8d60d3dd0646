#pragma once

#include "figure/FigureFrame.h"
#include "figure/FigureStyle.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>
#include <span>

// One event of a figure. Unknown depths and magnitudes are NaN.
struct FigureEvent {
    float lat; // degrees north
    float lon; // degrees east, in any turn of 360
    float depthKm = NAN;
    float mag = NAN;
    double time = NAN; // seconds since 1970-01-01 00:00 on the clock of the figure's zone
};

// What a figure drew.
struct FigureCounts {
    qint64 drawn = 0;         // events whose epicentre lies on the map
    qint64 outside = 0;       // events whose epicentre lies off it (their marks may still reach in)
    qint64 labelled = 0;      // labels written
    qint64 labelsLeftOut = 0; // labels asked for but left out, as they would overprint another
};

// Paints a figure, the same for every device (QImage, QPdfWriter, QSvgGenerator): the painter's
// coordinates are the frame's pixels, and `dotsPerInch` says how many of them make an inch on
// the device, so that lines (given in points) and marks read the same at every size.
class FigurePainter {
    Q_DECLARE_TR_FUNCTIONS(FigurePainter)

  public:
    // Land and water level by level, the graticule, borders and prefecture boundaries, then the
    // events as FigureSymbols draws them (symbols by magnitude, coloured as the style says, and
    // their labels), a frame, then the decorations.
    static FigureCounts paint(QPainter& painter, const FigureFrame& frame,
                              std::span<const FigureEvent> events, const FigureStyle& style,
                              double dotsPerInch);

    // paint() in its three steps, for figures drawn in parts (the frames of an animation, a
    // preview that keeps its map): the page, the sea and the geography; the events, clipped to
    // the map; the map's frame line, the credits and the decorations (of `events`, with `counts`).
    static void paintMap(QPainter& painter, const FigureFrame& frame, double dotsPerInch);
    static FigureCounts paintMarks(QPainter& painter, const FigureFrame& frame,
                                   std::span<const FigureEvent> events, const FigureStyle& style,
                                   double dotsPerInch);
    static void paintAround(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
                            const FigureStyle& style, const FigureCounts& counts, double dotsPerInch);

    // Land and water alone, level by level, without lines: what paint() starts with, and what
    // the tests compare with the base maps' land.
    static void paintLand(QPainter& painter, const FigureFrame& frame);

    // The graticule's step in degrees for a figure of `pixelsPerDegree` at `dotsPerInch`: the
    // smallest of 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30 whose lines lie at least 16 mm apart (as
    // the base maps' one degree, ten on the Far East map, at 96 dots an inch).
    static double graticuleStep(double pixelsPerDegree, double dotsPerInch);
};
