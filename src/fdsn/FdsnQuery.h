#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// A latitude/longitude box in degrees, as Catalogue::Box (the import's filter, --region) means
// one. Longitudes run eastward from `west` to `east`, each in -180 .. 360; a box that crosses the
// 180° meridian has `east` above 180 (170 .. 200, as a map's box) or `west` greater than `east`
// (170 .. -160).
struct LatLonBox {
    double south = 0;
    double north = 0;
    double west = 0;
    double east = 0;
};

// The clock the user reads times on: Japan Standard Time (UTC+9, no daylight saving) or UTC.
enum class QueryClock { Jst, Utc };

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
    QueryClock clock = QueryClock::Jst;
    int map = 0;   // 1 .. 7: the region a base map shows; 0: `box`
    LatLonBox box; // when map is 0: south <= north in -90 .. 90, west and east in -180 .. 360
    std::optional<double> minMagnitude;
    std::optional<double> minDepthKm;
    std::optional<double> maxDepthKm;
    std::optional<int> limit; // at most this many events, the oldest

    FdsnQueryUrls urls() const;
};

// The box of everything a base map (1 .. 7) shows: its picture is an affine image of the
// latitude/longitude plane, so the picture's four corners hold its extremes. Map 7 reaches east
// beyond 180°, where `east` is above 180.
LatLonBox mapBox(int map);

// A box in the service's terms: one box with longitudes in -180 .. 180, or two, one up to 180
// and one from -180, for a box that crosses the 180° meridian (given either way LatLonBox
// allows).
QList<LatLonBox> serviceBoxes(const LatLonBox& box);
