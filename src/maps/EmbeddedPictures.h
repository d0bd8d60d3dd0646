#pragma once

#include "maps/BaseMaps.h"

#include <array>
#include <cstdint>
#include <tuple>

// A palette picture compiled into the program: its pixels lie in the executable's read-only
// data, where the build put them (tools/embedmaps, from the GIF files in maps/), so that a map
// is shown without being decoded. BaseMap::picture() and thumbnailPicture() wrap them in QImage.
struct EmbeddedPicture {
    int width; // in pixels
    int height;
    int bytesPerLine;             // a multiple of 4
    const unsigned char* pixels;  // `height` lines of `bytesPerLine` bytes, one colour index a pixel
    const std::uint32_t* colours; // 256 entries, 0xffRRGGBB, black where the GIF has none
};

// Defined by the source that the build generates: base map n at [n - 1], thumbnail n at [n - 1].
extern const std::array<EmbeddedPicture, kBaseMaps.size()> kEmbeddedMaps;
extern const std::array<EmbeddedPicture, kThumbnailCount> kEmbeddedThumbnails;
