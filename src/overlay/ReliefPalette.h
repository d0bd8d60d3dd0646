#pragma once

#include <QRgb>

// The colours of relief by height: a bathymetric half for the sea floor and a hypsometric half
// for land, with a hard hinge at sea level (0 m), from Crameri's perceptually uniform "oleron"
// (Scientific Colour Maps 7.0.1, MIT licence), which reads in grey too. Heights below `deepest`
// or above `highest` take the ends' colours.
struct ReliefPalette {
    double deepest = -10000; // metres, below sea level
    double highest = 6000;   // metres

    // Opaque.
    QRgb colour(double metres) const;
};
