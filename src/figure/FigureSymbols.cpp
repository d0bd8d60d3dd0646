#include "figure/FigureSymbols.h"

#include <algorithm>
#include <cmath>

namespace FigureSymbols {

double radius(double mag, double dotsPerInch) {
    const double m = std::isfinite(mag) ? std::max(mag, 1.0) : 1.0;
    return m * dotsPerInch / 72;
}

std::vector<double> legendMagnitudes(std::span<const FigureEvent>) {
    return {3, 5, 7};
}

QColor colourAt(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(t), float(t), float(1 - t));
}

QColor ColourScale::colourOf(const FigureEvent& event) const {
    const double value = by == ColourBy::Depth ? double(event.depthKm) : event.time;
    if (by == ColourBy::None) return colourAt(0.5);
    if (!std::isfinite(value)) return QColor(150, 150, 150);
    return colourOfValue(value);
}

QColor ColourScale::colourOfValue(double value) const {
    return colourAt((value - least) / (most - least));
}

ColourScale scaleFor(const FigureStyle& style, std::span<const FigureEvent> events) {
    ColourScale scale;
    scale.by = style.colour;
    scale.steps = style.depthSteps;
    double least = INFINITY, most = -INFINITY;
    for (const FigureEvent& e : events) {
        const double value = style.colour == ColourBy::Time ? e.time : double(e.depthKm);
        if (!std::isfinite(value)) continue;
        least = std::min(least, value), most = std::max(most, value);
    }
    if (style.colour == ColourBy::Depth) least = 0;
    if (std::isfinite(least) && most > least) scale.least = least, scale.most = most;
    if (style.colourRange && style.colourRange->second > style.colourRange->first)
        scale.least = style.colourRange->first, scale.most = style.colourRange->second;
    return scale;
}

} // namespace FigureSymbols
