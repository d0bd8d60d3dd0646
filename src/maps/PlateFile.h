#pragma once

#include "maps/CoastData.h"

#include <QtGlobal>

// The layout of the plate boundary file in maps/ (plate-boundaries.bin), as tools/mapgen writes
// it and the maps part reads it in place: a header, the segments, the runs, then every segment's
// vertices (CoastVertex, two floats) one after another. Little-endian, every field on a 4-byte
// boundary, so that the compiled-in bytes are read as they lie.
struct PlateFileHeader {
    char magic[8];        // kPlateMagic
    quint32 segmentCount; // PlateFileSegment records after the header
    quint32 runCount;     // PlateFileRun records after the segments
    quint32 vertexCount;  // CoastVertex records after the runs
    quint32 reserved;
};

// A boundary segment as the model digitises it: a line between two plates whose longitudes run
// continuously (past 180 or below -180 where it crosses that meridian), cut into runs of steps of
// one class.
struct PlateFileSegment {
    char name[5]; // the plate on the left, the mark ('-', '/' or '\'), the plate on the right
    char reserved[3];
    quint32 firstVertex;
    quint32 vertexCount;
    quint32 firstRun; // its runs, in order along it
    quint32 runCount;
    float west; // its extent in degrees, in the longitudes its vertices use
    float east;
    float south;
    float north;
};

// Steps firstStep .. firstStep + steps - 1 of a segment, all of one class: the points
// firstStep .. firstStep + steps of the segment (neighbouring runs share their end point).
struct PlateFileRun {
    quint32 firstStep;
    quint16 steps;
    quint8 kind; // a PlateBoundaryKind
    quint8 reserved;
};

inline constexpr char kPlateMagic[8] = {'E', 'Q', 'P', 'L', 'A', 'T', 'E', '1'};

static_assert(sizeof(PlateFileHeader) == 24 && alignof(PlateFileHeader) == 4);
static_assert(sizeof(PlateFileSegment) == 40 && alignof(PlateFileSegment) == 4);
static_assert(sizeof(PlateFileRun) == 8 && alignof(PlateFileRun) == 4);
