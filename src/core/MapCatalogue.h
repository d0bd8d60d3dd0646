#pragma once

#include "Projection.h"

#include <QString>
#include <array>

// The seven base maps that travel with the viewer, each with the view values it is drawn in.
struct BaseMap {
    int number;        // 1 .. 7, also the number of the holder image and of the resource
    double originLon;  // degrees east at the surface's bottom-left corner
    double originLat;  // degrees north there
    double mapScale;   // drawing units per degree
    double depthScale; // drawing units per 100 km of depth

    ObliqueProjection projection() const { return {originLon, originLat, mapScale}; }
    QString resource() const { return QStringLiteral(":/maps/map%1.gif").arg(number); }
};

inline constexpr std::array<BaseMap, 7> kBaseMaps{{
    {1, 129, 22, 100, 100}, // central Ryukyu Islands
    {2, 132, 26, 100, 100}, // Kyushu
    {3, 136, 29, 100, 100}, // Shikoku, Kinki, Chugoku
    {4, 140, 31, 100, 100}, // central Honshu: the start-up map
    {5, 143, 34, 100, 100}, // northern Honshu and south-western Hokkaido
    {6, 145, 38, 100, 100}, // Hokkaido
    {7, 150, -10, 10, 10},  // the Far East
}};

inline constexpr int kStartupMap = 4;
inline constexpr int kThumbnailCount = 6; // thumbnail n selects base map n

inline const BaseMap& baseMap(int number) {
    return kBaseMaps.at(number - 1);
}
inline QString thumbnailResource(int n) {
    return QStringLiteral(":/maps/thumb%1.gif").arg(n);
}

// Pixel size of a base map and of a thumbnail.
inline constexpr int kMapWidth = 800;
inline constexpr int kMapHeight = 600;
inline constexpr int kThumbWidth = 60;
inline constexpr int kThumbHeight = 78;
