#pragma once

#include <cmath>

// A latitude/longitude box in degrees: south <= lat <= north, and longitudes running eastward
// from `west` to `east`, each in -180 .. 360. A box that crosses the 180° meridian has `east`
// above 180 (170 .. 200, as a base map's box) or `west` greater than `east` (170 .. -160).
// The whole Earth unless told otherwise.
struct LatLonBox {
    double south = -90;
    double north = 90;
    double west = -180;
    double east = 180;

    // Whether the point (degrees north, degrees east in any turn of 360) lies in the box, its
    // edges included. A box 360° wide or more holds every longitude.
    bool contains(double lat, double lon) const {
        if (!(lat >= south && lat <= north)) return false;
        double width = east - west;
        if (west > east) width += 360;
        if (width >= 360) return true;
        double along = std::fmod(lon - west, 360.0);
        if (along < 0) along += 360;
        return along <= width;
    }
};
