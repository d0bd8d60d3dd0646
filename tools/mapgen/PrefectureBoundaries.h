#pragma once

#include "GmtSource.h"

#include <QString>
#include <vector>

// The boundaries between Japan's prefectures, read from a TopoJSON topology whose object "japan"
// holds one (multi)polygon per prefecture. An arc used by two prefectures separates them; an
// arc used by one only is coastline and is not a boundary.
class PrefectureBoundaries {
  public:
    // The shared arcs as lon/lat paths; throws std::runtime_error when the file is unusable.
    static std::vector<GeoPath> read(const QString& path);
};
