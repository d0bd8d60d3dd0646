#pragma once

#include "maps/Projection.h"

#include <QString>
#include <cstdint>
#include <vector>

// A geographic rectangle in degrees: west/east longitude, south/north latitude.
struct GeoBox {
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;
};

// A land/sea lattice in geographic coordinates, as grdlandmask makes it:
// node (row, column) lies at longitude west + column * step, latitude north - row * step.
struct GeoGrid {
    double west = 0;  // degrees east of column 0
    double north = 0; // degrees north of row 0
    double step = 1;  // degrees between neighbouring nodes, the same along both axes
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> land; // 1 on land, 0 on sea or lake; row-major from the north-west

    // The value of the node nearest to p; points off the lattice count as sea.
    bool isLand(GeoPoint p) const;
};

using GeoPath = std::vector<GeoPoint>;

// A piece of shoreline or border as GMT keeps it, cut at the edges of GMT's bins, with its GSHHG
// level (shorelines: 1 land, 2 lake, 3 island in a lake, 4 pond; borders: 1 national).
struct LevelledPath {
    int level = 0;
    GeoPath path; // longitudes 0 .. 360
};

// The GSHHG shorelines and the GMT border data, read through the GMT C API.
// One session serves every request; all data come from the full-resolution files.
class GmtSource {
  public:
    GmtSource();
    ~GmtSource();
    GmtSource(const GmtSource&) = delete;
    GmtSource& operator=(const GmtSource&) = delete;

    // Land mask over box with nodes every stepSeconds arc seconds: land and islands in lakes are
    // land; ocean, lakes and ponds on islands are sea.
    GeoGrid landMask(const GeoBox& box, int stepSeconds);

    // National boundaries crossing box, as lon/lat paths (longitudes may run past 180).
    std::vector<GeoPath> nationalBorders(const GeoBox& box);

    // Every shoreline piece (borders false) or national-border piece (borders true) of the whole
    // world at GSHHG resolution `resolution` ('c', 'l', 'i', 'h' or 'f').
    std::vector<LevelledPath> worldPieces(char resolution, bool borders);

  private:
    void call(const char* module, const QString& arguments);

    void* api_ = nullptr;
};
