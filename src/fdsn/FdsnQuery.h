#pragma once

#include "core/Clock.h"
#include "core/LatLonBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The query URLs, or why there are none.
struct FdsnQueryUrls {
    bool ok = false;
    QList<QUrl> urls; // when ok: one, or two for a box across 180°, whose answers are joined
    QString error;    // when !ok: one sentence for the user
};

// A query of an FDSN event service for a list in its text format, oldest event first.
struct FdsnQuery {
    Q_DECLARE_TR_FUNCTIONS(FdsnQuery)

  public:
    QUrl service; // base URL ending in /fdsnws/event/1/, as FdsnServices::resolve gives it
    // The time range as the user reads it on `clock`: only the dates and times of day are used,
    // never the QDateTime's own zone. Whole seconds.
    QDateTime from;
    QDateTime to;
    Zone clock = Zone::Jst;
    int map = 0;   // 1 .. 7: the region a base map shows; 0: `box`
    LatLonBox box; // when map is 0: south <= north in -90 .. 90, west and east in -180 .. 360
    std::optional<double> minMagnitude;
    std::optional<double> minDepthKm;
    std::optional<double> maxDepthKm;
    std::optional<int> limit; // at most this many events, the oldest

    FdsnQueryUrls urls() const;
};

// A box in the service's terms: one box with longitudes in -180 .. 180, or two, one up to 180
// and one from -180, for a box that crosses the 180° meridian (given either way LatLonBox
// allows).
QList<LatLonBox> serviceBoxes(const LatLonBox& box);
