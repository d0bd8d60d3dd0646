#pragma once

#include <array>
#include <cstddef>

// A coastline or plate boundary file of maps/ compiled into the program: its bytes lie in the
// executable's read-only data (laid out as maps/CoastFile.h or maps/PlateFile.h says), where
// CoastData and PlateBoundaries read them in place.
struct EmbeddedCoastFile {
    const char* name;           // the file's name in maps/
    const unsigned char* bytes; // on a 16-byte boundary
    std::size_t size;           // in bytes
};

// Defined by the source that the build generates (src/maps/CMakeLists.txt), one entry a file.
extern const std::array<EmbeddedCoastFile, 5> kEmbeddedCoast;
// The plate boundary file, laid out as maps/PlateFile.h says.
extern const EmbeddedCoastFile kEmbeddedPlateBoundaries;
