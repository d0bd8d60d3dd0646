#pragma once

#include <QPointF>

// A geographic position in degrees: latitude north, longitude east (negative for south, west).
struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

// The oblique bird's-eye projection shared by the plot, the map generator and the tests.
//
// A geographic point goes to the drawing surface in drawing units: x to the right, y upwards,
// the point (originLon, originLat) at (0, 0), the bottom-left corner. East points down-right
// and north up-right, each at 45 degrees, on a plan flattened to half its height.
struct ObliqueProjection {
    double originLon = 140; // degrees east at the surface origin
    double originLat = 31;  // degrees north at the surface origin
    double mapScale = 100;  // drawing units per degree, before the oblique turn

    // Drawing units (y up) of a point given in degrees.
    QPointF forward(GeoPoint p) const {
        const double east = (p.lon - originLon) * mapScale;
        const double north = (p.lat - originLat) * mapScale;
        return {east + north, north / 2 - east / 2};
    }

    // The geographic point shown at the drawing point (x, y), in drawing units.
    GeoPoint inverse(double x, double y) const {
        return {originLat + x / (2 * mapScale) + y / mapScale, originLon + x / (2 * mapScale) - y / mapScale};
    }
};
