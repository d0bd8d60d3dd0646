#pragma once

#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"

#include <QColor>
#include <QCoreApplication>

#include <span>
#include <vector>

// How a figure's events look: a circle whose size follows the magnitude, filled in the colour of
// the event's depth or time, drawn so that a large symbol never hides a small one, and the
// labels that fit. The legends (FigureDecorations) and the section draw with the same scales.
namespace FigureSymbols {

// The radius in pixels of the symbol of magnitude `mag` at `dotsPerInch`; NaN and magnitudes
// below the scale's least take the least symbol.
double radius(double mag, double dotsPerInch);
// The magnitudes the legend shows, in rising order, covering the events' range.
std::vector<double> legendMagnitudes(std::span<const FigureEvent> events);

// The colour of a value on the sequential colour map, `t` from 0 (least: shallow, oldest) to 1.
QColor colourAt(double t);

// The colour scale of a figure: what its colours mean, for the symbols and the colour bar.
struct ColourScale {
    ColourBy by = ColourBy::Depth;
    double least = 0;          // km, or seconds on the style's zone clock
    double most = 1;           // as `least`; most > least
    std::vector<double> steps; // class bounds when the style sets them (least .. most included)
    // The colour of an event; events whose depth or time is not known take a neutral grey.
    QColor colourOf(const FigureEvent& event) const;
    // The colour of a value in the scale's unit.
    QColor colourOfValue(double value) const;
};
// The scale for `events` drawn in `style`: depth 0 to the deepest (rounded up to a round
// number) or the style's steps; time from the oldest to the newest.
ColourScale scaleFor(const FigureStyle& style, std::span<const FigureEvent> events);

} // namespace FigureSymbols
