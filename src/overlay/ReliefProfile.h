#pragma once

#include "maps/Projection.h"
#include "overlay/ReliefGrid.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

// The ground along a section's line: heights of a grid sampled at even steps along the great
// circle from A to A′ (on a sphere of 6371 km, as sections measure their distances), for the
// profile above a section's depth axis. Only the grid's window around the line is read, at the
// profile's own spacing.
struct ReliefProfile {
    Q_DECLARE_TR_FUNCTIONS(ReliefProfile)

  public:
    ReliefGrid::Status status = ReliefGrid::Status::Unreadable;
    QString message; // when not Read: why, in one sentence
    QStringList notices;
    double lengthKm = 0;
    std::vector<double> distanceKm; // from A, rising
    std::vector<double> heightM;    // NaN where the grid has no data

    // `samples` (at least 2) heights from `a` to `b`.
    static ReliefProfile along(const QString& path, GeoPoint a, GeoPoint b, int samples);
};
