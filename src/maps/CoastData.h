#pragma once

#include "core/LatLonBox.h"

#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <span>

// The vector geography the program carries for figures of any region: GSHHG shorelines at
// levels 1 to 4, the national borders GSHHG ships and Japan's prefecture boundaries, compiled
// in from the files in maps/ (made by tools/mapgen) and read where they lie, without a copy.
enum class CoastLayer : quint8 { Land = 1, Lake = 2, IslandInLake = 3, Pond = 4, Border = 5, Prefecture = 6 };

// A vertex in degrees. Along a line the longitudes run continuously: a line crossing the 180°
// meridian goes on past 180 (or below -180) rather than jumping by a turn.
struct CoastVertex {
    float lon;
    float lat;
};

struct CoastLine {
    CoastLayer layer;
    bool closed;   // rings for levels 1 to 4 (the last vertex repeats the first), open lines for
                   // borders and prefecture boundaries
    LatLonBox box; // the line's extent, in the longitudes its vertices use (Antarctica, a ring
                   // closed along 90° S, spans a whole turn)
    std::span<const CoastVertex> points; // into the compiled-in data: no copy
};

// Calls `visit` for every line of the given layers that meets `region`, at the resolution that
// suits a figure whose pixel spans `degreesPerPixel` degrees (coarse world data where the fine
// data does not reach or is finer than needed). Rings come level by level (land before lakes
// before islands in lakes before ponds), so a painter fills land, then water, then land, then
// water. A line is handed over whole, also where it reaches beyond the region.
void forEachCoastLine(const LatLonBox& region, double degreesPerPixel,
                      std::initializer_list<CoastLayer> layers,
                      const std::function<void(const CoastLine&)>& visit);
