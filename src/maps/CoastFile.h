#pragma once

#include "maps/CoastData.h"

#include <QtGlobal>
#include <cstddef>

// The layout of a coastline file in maps/ (coast-*.bin), as tools/mapgen writes it and the maps
// part reads it in place: a header, the lines, then every line's vertices (CoastVertex, two
// floats) one after another. Little-endian, every field on a 4-byte boundary, so that the
// compiled-in bytes are read as they lie.
struct CoastFileHeader {
    char magic[8]; // kCoastMagic
    // Where the file's lines are complete, in degrees; east may pass 180. Outside, the file has
    // nothing or only pieces cut at this box.
    float west;
    float east;
    float south;
    float north;
    float tolerance;     // degrees: how far a line may stray from the full-resolution shore
    quint32 lineCount;   // CoastFileLine records after the header
    quint32 vertexCount; // CoastVertex records after the lines
    // The lines come sorted by layer: those of layer L (1 .. 6) are the records from
    // layerEnd[L - 2] (0 for L = 1) up to layerEnd[L - 1].
    quint32 layerEnd[6];
    quint32 reserved;
};

struct CoastFileLine {
    quint8 layer;  // a CoastLayer
    quint8 closed; // 1 for a ring
    quint16 reserved;
    quint32 first; // index of its first vertex
    quint32 count; // vertices
    float west;    // its extent in degrees, in the longitudes its vertices use
    float east;
    float south;
    float north;
};

inline constexpr char kCoastMagic[8] = {'E', 'Q', 'C', 'O', 'A', 'S', 'T', '1'};

static_assert(sizeof(CoastFileHeader) == 64 && alignof(CoastFileHeader) == 4);
static_assert(sizeof(CoastFileLine) == 28 && alignof(CoastFileLine) == 4);
static_assert(sizeof(CoastVertex) == 8 && alignof(CoastVertex) == 4);
