#pragma once

#include "core/ListText.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

// Seismic stations from the FDSN station service's text format, as any FDSN station service
// answers at level=station:
//
//   #Network|Station|Latitude|Longitude|Elevation|SiteName|StartTime|EndTime
//
// or at level=channel (Network|Station|Location|Channel|Latitude|Longitude|Elevation|Depth|...),
// the columns found by their header's names. A station is kept once by its code NET.STA: of the
// epochs (and, at channel level, the channels) of one code, the one that starts last gives its
// place. Latitudes and longitudes are in degrees (WGS 84), the elevation in metres.
struct StationList {
    Q_DECLARE_TR_FUNCTIONS(StationList)

  public:
    enum class Status {
        Read,        // at least one station
        Empty,       // a station list with nothing readable in it
        NotStations, // no FDSN station header (or one without positions, level=network)
        Unreadable,  // the file could not be read, or is too large
    };
    // As an overlay: the largest file read, and the longest site name (a longer one makes its
    // line unreadable).
    static constexpr qint64 kLargest = qint64(1) << 30;
    static constexpr qsizetype kLongestField = 1000;
    static constexpr int kFirstSkippedKept = 5;

    struct Station {
        QString network; // the FDSN codes, ASCII
        QString station;
        QString site;   // SiteName, UTF-8 as the format has it; empty when not given
        double lat = 0; // degrees north
        double lon = 0; // degrees east, -180 .. 180
        double elevationM = NAN;
        qint64 line = 0; // where it was read, from 1
        QString code() const { return network + QLatin1Char('.') + station; }
    };

    Status status = Status::NotStations;
    QString message; // when nothing was read: why, in one sentence
    std::vector<Station> stations;
    qint64 entries = 0; // data lines looked at
    qint64 skipped = 0;
    QList<qint64> firstSkipped;
    qint64 merged = 0; // lines of a code already kept (other epochs, other channels)
    QStringList notices;

    static StationList read(QByteArrayView bytes);
    // The file at `path` ("-": standard input), a named pipe read only as `pipes` says.
    static StationList readFile(const QString& path, ListText::Pipes pipes);
    // Whether the bytes start as an FDSN station list does (its header line).
    static bool looksLikeStations(QByteArrayView bytes);
    // One sentence on the lines skipped, naming the source; empty when none was.
    QString skippedNotice(const QString& source) const;
};
