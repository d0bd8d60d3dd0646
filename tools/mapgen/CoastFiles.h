#pragma once

#include "GmtSource.h"
#include "maps/CoastData.h"

#include <QString>
#include <vector>

// The coastline files in maps/ (coast-*.bin, laid out as src/maps/CoastFile.h says) that figures
// of any region draw from.

struct CoastPath {
    CoastLayer layer;
    bool closed;
    GeoPath points; // a ring repeats its first point last; longitudes run continuously
};

namespace CoastFiles {

// Joins GMT's pieces of one level into whole rings (rings true) or lines. Pieces meet where one
// ends and the next begins, in any turn of 360°; a ring's longitudes are made continuous and
// start west of 180°. A ring round the pole (Antarctica) is closed along the pole's latitude.
// `unjoined` counts rings left open (which are dropped).
std::vector<GeoPath> join(const std::vector<GeoPath>& pieces, bool rings, int* unjoined);

// The part of a ring (a polygon, closed along the box's edges) or of a line (pieces of it)
// inside the box, trying the box a turn east and west too.
std::vector<GeoPath> clipRing(const GeoPath& ring, const GeoBox& box);
std::vector<GeoPath> clipLine(const GeoPath& line, const GeoBox& box);

// Writes the paths as one coastline file whose lines are complete within `box` and stray at most
// `tolerance` degrees from the full-resolution shore. Throws std::runtime_error on failure.
void write(const QString& path, const GeoBox& box, double tolerance, std::vector<CoastPath> paths);

} // namespace CoastFiles
