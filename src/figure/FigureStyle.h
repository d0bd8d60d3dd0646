#pragma once

#include "core/Clock.h"

#include <QString>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// What a figure's events are coloured by.
enum class ColourBy {
    Depth, // the default: a sequential colour map over depth, in classes when steps are given
    Time,  // oldest to newest over the events' time span
    None,  // one colour
};

// A cross-section's line on the Earth and its band: the events within `halfWidthKm` of the
// great circle from end A to end A' are drawn in a section, and the band is what a map marks.
struct SectionLine {
    double lat1 = 0, lon1 = 0; // end A, degrees
    double lat2 = 0, lon2 = 0; // end A'
    double halfWidthKm = 50;
    double exaggeration = 1; // vertical over horizontal, in a section
};

// How a figure shows its events and what it carries beside the map. The default is a figure for
// a paper: symbols by magnitude, coloured by depth, no labels, every decoration.
struct FigureStyle {
    ColourBy colour = ColourBy::Depth;
    // Depth classes in km, rising (0,30,70,150,300,700): each class one colour. Empty: a
    // continuous scale.
    std::vector<double> depthSteps;
    // Events of at least this magnitude are labelled; -infinity labels all; nothing labels none.
    std::optional<double> labelsFrom;
    // Scale bar, colour bar, magnitude legend, title, frame ticks and attribution. Without them
    // the map fills the picture.
    bool legend = true;
    // Empty: the time range and the count of the events drawn.
    QString title;
    // The zone the events' times are on (the import's), for the colour bar and the title.
    Zone zone = Zone::Jst;
    // Marks a section's line and band on a plan or oblique map.
    std::optional<SectionLine> sectionLine;
    // The colour scale's least and most (km, or seconds on the zone's clock) when the caller
    // sets them: the frames of an animation take those of all their events, so that a colour
    // means the same in every frame. Nothing: the events drawn set them.
    std::optional<std::pair<double, double>> colourRange;
    // A build-up frame: its newest event is marked and this time (seconds on the zone's clock
    // since 1970-01-01 00:00) is written on it.
    std::optional<double> frameTime;
};
