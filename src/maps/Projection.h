#pragma once

#include <QPointF>

// A geographic position in degrees: latitude north, longitude east (negative for south, west).
// Always latitude first.
struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

// The oblique bird's-eye view of one base map, shared by the record plot, the map generator and
// the tests. Its four values are whole numbers on every one of the base maps.
//
// A geographic point goes to the drawing surface in drawing units: x to the right, y upwards,
// the point (OriginLon, OriginLat) at (0, 0), the surface's bottom-left corner. East points
// down-right and north up-right, each at 45 degrees, on a plan stretched by the square root of
// two and then flattened to half its height. A hypocentre hangs straight below its epicentre.
struct ObliqueProjection {
    double OriginLon = 0;  // degrees east at the surface origin
    double OriginLat = 0;  // degrees north at the surface origin
    double MapScale = 0;   // drawing units per degree, before the oblique turn
    double DepthScale = 0; // drawing units per 100 km of depth

    // Drawing units of the epicentre of a point given in degrees.
    QPointF forward(GeoPoint p) const {
        const double east = (p.lon - OriginLon) * MapScale;
        const double north = (p.lat - OriginLat) * MapScale;
        return {east + north, north / 2 - east / 2};
    }

    // The geographic point shown at a point of the surface given in drawing units.
    GeoPoint inverse(QPointF p) const {
        return {OriginLat + p.x() / (2 * MapScale) + p.y() / MapScale,
                OriginLon + p.x() / (2 * MapScale) - p.y() / MapScale};
    }

    // How far below its epicentre a hypocentre `depthKm` deep is drawn, in drawing units;
    // `exaggeration` is 1, or 3 for the tripled depth of the Far East map.
    double depthDrop(double depthKm, double exaggeration) const {
        return ((depthKm * DepthScale) * exaggeration) * 0.01;
    }
};
