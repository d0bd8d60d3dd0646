#pragma once

#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"

#include <QColor>
#include <QCoreApplication>
#include <QRectF>

#include <cstdint>
#include <span>
#include <vector>

// How a figure's events look: a circle whose size follows the magnitude, filled in the colour of
// the event's depth or time, drawn so that a large symbol never hides a small one, and the
// labels that fit. The legends (FigureDecorations) and the section draw with the same scales.
//
// The size scale: the circle's radius in points (1/72 inch) is the magnitude, from M1 (1 point)
// to M10 (10 points), so that it reads the same at every size and resolution; magnitudes below 1
// and unknown ones take the M1 circle, those above 10 the M10 one.
// The colour map: viridis (matplotlib's, CC0), 256 steps from dark violet (0: shallow, oldest)
// through blue and green to yellow (1: deepest, newest); its lightness rises all the way, so it
// reads in grey and for colour-blind readers.
namespace FigureSymbols {

// The radius in pixels of the symbol of magnitude `mag` at `dotsPerInch`; NaN and magnitudes
// below the scale's least take the least symbol.
double radius(double mag, double dotsPerInch);
// The magnitudes the legend shows, in rising order, covering the events' range: whole
// magnitudes from the least's floor to the most's ceiling or past it, every one, second or third
// so that there are at most four (M3, M5, M7), none past M10. Empty when no event's magnitude is
// known.
std::vector<double> legendMagnitudes(std::span<const FigureEvent> events);

// The colour of a value on the sequential colour map, `t` from 0 (least: shallow, oldest) to 1.
QColor colourAt(double t);
// The colour of events whose depth (or time) is not known, a neutral grey the legend names
// "depth not known" (unknownText); and the one colour of --colour none, a red.
QColor unknownColour();
QColor singleColour();
// What the legend writes beside unknownColour() for a scale coloured by `by`.
QString unknownText(ColourBy by);
// The outline of every symbol, a thin dark grey line (a quarter point) that parts overlapping
// symbols; none on a symbol under two pixels in radius, which it would darken whole.
QColor outlineColour();
double outlineWidth(double radius, double dotsPerInch); // pixels

// The colour scale of a figure: what its colours mean, for the symbols and the colour bar.
struct ColourScale {
    ColourBy by = ColourBy::Depth;
    double least = 0;          // km, or seconds on the style's zone clock
    double most = 1;           // as `least`; most > least
    std::vector<double> steps; // class bounds when the style sets them (least .. most included)
    // The colour of an event; events whose depth or time is not known take a neutral grey.
    QColor colourOf(const FigureEvent& event) const;
    // The colour of a value in the scale's unit. With steps, one colour a class: class i
    // (steps[i] to steps[i+1] km) takes colourAt(i / (classes - 1)); depths above the first step
    // take the first class, those past the last the last.
    QColor colourOfValue(double value) const;
};
// The scale for `events` drawn in `style`: depth 0 to the deepest (rounded up to a round
// number) or the style's steps; time from the oldest to the newest.
ColourScale scaleFor(const FigureStyle& style, std::span<const FigureEvent> events);

// One symbol as it is drawn, in the painter's pixels.
struct Symbol {
    QPointF centre;
    double radius = 0; // pixels
    QRgb fill = 0;
};
// The order the events are drawn in (indices into `events`): the largest symbol first, so that
// none hides a smaller one; among symbols of one size, those whose colour is not known first,
// then by depth the deepest first (the shallower on top, as seen from above), or by time the
// oldest first (the newest on top); otherwise as given.
std::vector<std::uint32_t> drawingOrder(std::span<const FigureEvent> events, const ColourScale& scale);
// Fills and outlines the symbols in the order given. On a QImage the circles are stamped from
// antialiased masks kept for each radius and quarter-pixel position (a tenth of the time of
// drawing each one); on PDF and SVG they stay vectors, those of one size and colour in a row
// drawn as one, so the file stays small (PDF: some 20 bytes a symbol).
void paintSymbols(QPainter& painter, std::span<const Symbol> symbols, double dotsPerInch);

// A label's text: the magnitude and the depth, "M6.2 40km", leaving out what is not known.
QString labelText(const FigureEvent& event);

// The labels of a figure: where each goes (its box in pixels, beside its symbol) and how many
// were asked for but left out.
struct Label {
    std::uint32_t event; // its index in the events
    QRectF box;
    QString text;
    double ascent; // the text's baseline below the box's top, pixels
};
struct LabelPlacement {
    std::vector<Label> labels;
    qint64 leftOut = 0;
};
// The labels `style` asks for, of the events whose epicentre lies on the map: the largest
// magnitude first, each in the first of eight places around its symbol (right, left, above,
// below, then the corners) that lies inside the map and overprints no label placed before nor
// the symbol of any event asked for; one that finds no such place is left out.
LabelPlacement placeLabels(const FigureFrame& frame, std::span<const FigureEvent> events,
                           const FigureStyle& style, double dotsPerInch);
// The same for symbols the caller placed (a section's): `centres[i]` is the centre in pixels of
// the symbol of events[i]; the events whose symbol's centre lies in `area` may be labelled, and
// their labels lie inside it.
LabelPlacement placeLabels(const QRectF& area, std::span<const QPointF> centres,
                           std::span<const FigureEvent> events, const FigureStyle& style, double dotsPerInch);
// Writes the labels placed.
void paintLabels(QPainter& painter, const LabelPlacement& placement, double dotsPerInch);

// The figure's events: in the plan view each symbol at its epicentre; in the oblique view a
// small cross at the epicentre, the depth line and the symbol at the hypocentre (at the
// epicentre, grey, when the depth is not known). Then the labels placeLabels() finds room for.
FigureCounts paintEvents(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
                         const FigureStyle& style, double dotsPerInch);

} // namespace FigureSymbols
