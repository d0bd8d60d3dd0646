#pragma once

#include "core/LatLonBox.h"
#include "overlay/ReliefGrid.h"
#include "overlay/ReliefPalette.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <vector>

// Shaded relief for a figure whose frame is affine in longitude and latitude (plan and oblique
// views alike): the heights coloured by ReliefPalette and lit by hill shading, resampled to the
// figure's pixels.
namespace ReliefImage {

struct Style {
    bool shade = true;    // hill shading; off: the colours alone
    double azimuth = 315; // degrees clockwise from north the light comes from: the north-west
    double altitude = 45; // degrees above the horizon
    ReliefPalette palette;
};

// What to read of a grid for the pixels `area` of a figure whose map is `geoToPixel` (from
// (longitude, latitude) in degrees to pixels): the box those pixels show, longitudes in the
// frame's turn, and the spacing of one node a pixel along each axis.
struct Window {
    LatLonBox box;
    double lonStep = 1; // degrees
    double latStep = 1;
};
Window windowFor(const QTransform& geoToPixel, const QRect& area);

// Horn's hill shading of every node (the slope and aspect from the eight neighbours, each on
// the ground's true distances in metres on a sphere of 6371 km), lit from `azimuth` at
// `altitude` degrees: cos(zenith)·cos(slope) + sin(zenith)·sin(slope)·cos(azimuth − aspect),
// 0 (in shadow) .. 1 (facing the light); flat ground gets sin(altitude). Nodes at the edge take
// their own height for the neighbours they lack, as do neighbours without data.
std::vector<float> hillShade(const ReliefLattice& lattice, double azimuth, double altitude);

// The picture of `area` (its pixel (0, 0) at area.topLeft()): each pixel's height and shade
// interpolated at its centre, coloured, lightened towards white where the ground faces the light
// and darkened where it faces away (flat ground keeps its colour). Pixels without data are
// transparent. ARGB32 premultiplied.
QImage paint(const ReliefLattice& lattice, const QTransform& geoToPixel, const QRect& area,
             const Style& style);

} // namespace ReliefImage
