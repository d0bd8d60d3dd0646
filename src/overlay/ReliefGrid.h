#pragma once

#include "core/LatLonBox.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

// Heights on a regular lattice of longitudes and latitudes: what is read of a grid for a figure
// or a profile. Nodes run east from `west` and south from `north`; longitudes are in the turn of
// 360° the reader was asked for (a box across 180° as 170 .. 190 gets 170 .. 190), whatever
// turn the grid is written in.
struct ReliefLattice {
    int columns = 0;
    int rows = 0;
    double west = 0;            // longitude of the first column's nodes, degrees east
    double north = 0;           // latitude of the first row's nodes, degrees north
    double lonStep = 1;         // degrees between columns
    double latStep = 1;         // degrees between rows (southward)
    std::vector<float> heights; // metres above sea level, row by row from the north; NaN: no data

    float at(int column, int row) const {
        return heights[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
    // The height at (lat, lon), bilinear between the four nodes around it; where one of them has
    // no data, the nearest node's; NaN off the lattice. `lon` in the lattice's turn.
    double sample(double lat, double lon) const;
};

// A grid of heights read with GDAL (GeoTIFF, netCDF as GMT writes it, and every raster GDAL
// reads), only the window asked for and only at the resolution asked for: a 1° box of a global
// grid of 1.8 GB reads some hundred thousand cells, never the whole grid. The grid must be in
// longitude and latitude: a geographic coordinate system, or (as GMT's netCDF grids) none stated
// with coordinates that are longitudes and latitudes.
struct ReliefGrid {
    Q_DECLARE_TR_FUNCTIONS(ReliefGrid)

  public:
    enum class Status {
        Read,
        NoGdal,        // GDAL could not be loaded
        Unreadable,    // not a regular file, or GDAL cannot read it
        NotGeographic, // no geographic reference, or another one (a projected system)
        Outside,       // the grid does not reach the box asked for
    };
    Status status = Status::Unreadable;
    QString message;     // when not Read: why, in one sentence naming the grid
    QStringList notices; // what was assumed (no coordinate system stated; heights' unit)
    ReliefLattice lattice;
    // The grid's own box, longitudes as it writes them; set once its georeference is read.
    LatLonBox gridBox;

    // The lattice nodes the largest read holds: some 64 million (256 MB), which a figure's
    // 100 million pixels at most never need, as it reads at its own resolution.
    static constexpr qint64 kLargestLattice = qint64(64) << 20;

    // Reads the heights of the grid at `path` within `box` (degrees; west below east, in any turn
    // of 360°, with a node's margin around it), about `lonStep` by `latStep` degrees apart (never
    // finer than the grid's own cells: a coarser read averages or picks the grid's cells, or
    // takes its overviews).
    static ReliefGrid read(const QString& path, const LatLonBox& box, double lonStep, double latStep);
};
