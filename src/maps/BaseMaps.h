#pragma once

#include "core/DrawingSurface.h"
#include "core/LatLonBox.h"
#include "maps/Projection.h"

#include <QImage>
#include <QString>
#include <array>

// A base map is exactly kSurfaceSize. A thumbnail picture, before the window scales it to its control.
inline constexpr QSize kThumbnailSize{60, 78};

// The seven base maps that travel with the viewer, each with the view it is drawn in.
struct BaseMap {
    int number; // 1 .. 7, also the number of the holder image and of maps/map<number>.gif
    ObliqueProjection view;

    // The map's picture, a palette picture whose pixels are the program's own read-only data
    // (compiled in from maps/map<number>.gif): nothing is decoded or copied, at any call.
    QImage picture() const;
    // Whether the point (degrees north, degrees east) falls on the map's picture, its edges
    // included. A longitude west of 0° is tried a turn further east as well, where the Far East
    // map reaches beyond 180°.
    bool contains(double lat, double lon) const;
    // The box of everything the map shows: its picture is an affine image of the
    // latitude/longitude plane, so the picture's four corners hold its extremes. The Far East
    // map reaches east beyond 180°, where `east` is above 180.
    LatLonBox boundingBox() const;
};

inline constexpr std::array<BaseMap, 7> kBaseMaps{{
    {1, {129, 22, 100, 100}}, // central Ryukyu Islands
    {2, {132, 26, 100, 100}}, // Kyushu
    {3, {136, 29, 100, 100}}, // Shikoku, Kinki, Chugoku
    {4, {140, 31, 100, 100}}, // central Honshu: the start-up map
    {5, {143, 34, 100, 100}}, // northern Honshu and south-western Hokkaido
    {6, {145, 38, 100, 100}}, // Hokkaido
    {7, {150, -10, 10, 10}},  // the Far East
}};

inline constexpr int kStartupMap = 4;
inline constexpr int kFarEastMap = 7;
inline constexpr int kThumbnailCount = 6; // thumbnail n selects base map n

inline const BaseMap& baseMap(int number) {
    return kBaseMaps.at(number - 1);
}
// Whether the "x3 Depth" box acts on a view: on the Far East map's, the one whose depth scale
// is its own (its depth lines are short), and on no regional map's.
inline bool depthCanBeTripled(const ObliqueProjection& view) {
    return view.DepthScale == baseMap(kFarEastMap).view.DepthScale;
}
// Thumbnail n's picture (maps/thumb<n>.gif), compiled in as the maps are.
QImage thumbnailPicture(int n);
