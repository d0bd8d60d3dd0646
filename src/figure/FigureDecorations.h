#pragma once

#include "figure/FigureFrame.h"
#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"

#include <QCoreApplication>
#include <QMargins>
#include <QPainter>
#include <QRectF>

#include <span>

// What a figure carries beside its map: labelled frame ticks, a scale bar (in the oblique view an
// arrow to the north and a depth scale too), the colour bar, the magnitude legend, the title and
// the attribution. They take their room outside the map (the margins) or in a corner box that
// hides no event; a style without a legend has none of them.
namespace FigureDecorations {

// The room around the map that the decorations of `style` take in a picture of `size` (a height
// of 0: the map's shape decides it) at `dotsPerInch`: ticks' labels at the left and below, the
// title above, the attribution at the foot, the legends in a column at the right of a picture at
// least 1.2 times as wide as tall, else in a band below. Sizes are in points; where the room
// would pass 40 % of the width or height they shrink, and below half their size there is none,
// as there is none when the style has no legend.
QMargins margins(const FigureStyle& style, FigureView view, QSize size, double dotsPerInch);

// Draws the decorations of a plan or oblique figure around `frame.mapArea()`; `counts` is what
// the events' drawing gave (the legend states the labels left out). A frame without the room
// margins() gives gets the attribution alone, in a corner box that no event reaches, or none.
void paint(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
           const FigureStyle& style, const FigureCounts& counts, double dotsPerInch);

// The colour bar, the magnitude legend, the title and the attribution into `room`, for a figure
// whose own axes are drawn apart (a section).
void paintLegends(QPainter& painter, const QRectF& room, std::span<const FigureEvent> events,
                  const FigureStyle& style, const FigureCounts& counts, double dotsPerInch);

} // namespace FigureDecorations
