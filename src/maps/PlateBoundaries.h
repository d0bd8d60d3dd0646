#pragma once

#include "core/LatLonBox.h"
#include "maps/CoastData.h"

#include <QtGlobal>
#include <functional>
#include <span>
#include <string_view>

// The plate boundary model PB2002 (Bird, 2003: 52 plates, 229 segments of 6,048 points),
// compiled in from maps/plate-boundaries.bin (made by tools/mapgen) and read where it lies.
// Credit it wherever it is drawn: "Plate boundaries: Bird (2003)".

// The model's class of a step between two points.
enum class PlateBoundaryKind : quint8 {
    SubductionZone = 1,            // SUB
    OceanicSpreadingRidge,         // OSR
    OceanicTransformFault,         // OTF
    OceanicConvergentBoundary,     // OCB
    ContinentalRiftBoundary,       // CRB
    ContinentalTransformFault,     // CTF
    ContinentalConvergentBoundary, // CCB
};

// A side of a line as it runs from its first point to its last, seen from above (on a map that
// is not mirrored: the left of the page as one follows the line on it).
enum class PlateSide : quint8 { None, Left, Right };

// A run of neighbouring steps of one class along one segment.
struct PlateBoundaryRun {
    PlateBoundaryKind kind;
    // For a subduction zone, the side of the overriding plate, where the teeth go (the subducting
    // plate dips under it); None for every other kind.
    PlateSide overriding;
    // The segment's name as the model writes it: the plate on the left, the mark, the plate on
    // the right, e.g. "PA\OK" (the Pacific plate, on the left, subducts beneath the Okhotsk
    // plate) or "AF-AN".
    std::string_view segmentName;
    int segment;                         // the segment's index in the model, 0 .. 228
    int firstStep;                       // the run's first step within the segment
    LatLonBox box;                       // the segment's extent, in the longitudes its vertices use
    std::span<const CoastVertex> points; // steps + 1 points, into the compiled-in data: no copy
};

// The model's two-letter code of the plate on each side of a run, e.g. "PA" and "OK".
inline std::string_view leftPlate(const PlateBoundaryRun& run) {
    return run.segmentName.substr(0, 2);
}
inline std::string_view rightPlate(const PlateBoundaryRun& run) {
    return run.segmentName.substr(3, 2);
}

// Calls `visit` for every run of every segment that meets `region`, segment by segment in the
// model's order and along each segment in order. As the coastlines, a segment's longitudes run
// continuously across 180° (a segment crossing it goes on past 180 rather than jumping by a
// turn) and its westernmost longitude lies in -180 .. 180; a painter draws it again a turn east
// or west where the region needs it. A run is handed over whole, also where it reaches beyond
// the region.
void forEachPlateBoundary(const LatLonBox& region, const std::function<void(const PlateBoundaryRun&)>& visit);
