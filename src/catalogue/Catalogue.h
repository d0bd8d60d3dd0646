#pragma once

#include "core/Clock.h"
#include "core/LatLonBox.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cmath>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// Import of earthquake catalogues as the agencies publish them, turned into the viewer's own
// list of twelve fields a record. Reading, filtering and writing are separate steps, so that a
// dialog reads a file once and filters it again cheaply while the user changes the filters.
namespace Catalogue {

enum class Format {
    Auto,    // found from the content
    Fdsn,    // FDSN event web service, format=text ('|'-separated, header of column names)
    UsgsCsv, // USGS comma-separated values, columns by their header names
    GeoJson, // USGS GeoJSON FeatureCollection
    QuakeMl, // QuakeML 1.2
    Jma,     // JMA hypocentre records, 96 columns, times in JST
    Table,   // a table as people copy it from a web page, with or without a header
    ListIe,  // the viewer's own list, twelve fields side by side: not imported, loaded as it is
    ListNn,  // the viewer's own list, one field on each line: not imported either
    Unknown,
};

// The zone the written times are in. Times whose zone the source does not state are written as
// they stand whatever the zone.
using Zone = ::Zone;

// The zone of a read's times as its source gives them.
enum class Clock { Utc, Jst, Unstated };

// The short names of the command line: "auto", "fdsn", "csv", "geojson", "quakeml", "jma",
// "table", "ie", "nn".
QString formatName(Format format);
std::optional<Format> formatFromName(QStringView name);
// The name shown to the user, translated: "FDSN event text", ...
QString formatTitle(Format format);

// The format of a source, found from its content; Unknown when it looks like none of them.
Format detect(QByteArrayView bytes);

// One event. Its time is the wall clock of the read's Clock, in milliseconds since
// 1970-01-01 00:00 of that clock, to the precision the source gives: a time without its seconds
// has secondsKnown false (and msecs at the minute), one that could not be read at all (only the
// viewer's own lists keep such a record) has timeKnown false, and then msecs means nothing.
// Unknown values are NaN. The place, the event's id and the magnitude type are kept in the read
// (Read::place, Read::id, Read::magType), so that an event costs no allocation: the id's UTF-8
// bytes lie in Read::strings just before the place's.
struct Event {
    qint64 msecs = 0;
    double lat = 0;           // degrees north
    double lon = 0;           // degrees east, as the source gives it: -180 .. 360
    double depthKm = qQNaN(); // km below sea level
    double mag = qQNaN();
    qint64 placeOffset = 0; // UTF-8 bytes in Read::strings
    qint16 placeLength = 0; // bytes; a place is at most RecordTable::kLongestField characters
    qint16 idLength = 0;    // bytes of the id, which ends where the place starts
    qint16 magType = -1;    // index in Read::magTypes, -1 when the source has none
    bool secondsKnown = true;
    bool timeKnown = true;
};

struct Read {
    enum class Status {
        Read,          // at least one event
        Empty,         // nothing readable
        Refused,       // not read on purpose, e.g. a QuakeML document with a DTD
        NotACatalogue, // no format found, or the viewer's own list (format ListIe or ListNn)
        Cancelled,     // the progress callback said stop
    };
    Status status = Status::NotACatalogue;
    Format format = Format::Unknown;
    Clock clock = Clock::Unstated;
    // In time order, oldest first, those of no known time last; equal times in the source's order.
    std::vector<Event> events;
    qint64 entries = 0;         // data lines (or JSON features, QuakeML events, list records) looked at
    qint64 skipped = 0;         // of them, those that could not be read
    QList<qint64> firstSkipped; // the first five of them: line numbers, or entry numbers
    // Of the skipped ones, those whose values lie out of the Earth's range (a latitude past 90°, a
    // depth past 1000 km, ...), and the first five of them.
    qint64 outOfRange = 0;
    QList<qint64> firstOutOfRange;
    // Records kept without a time, theirs unreadable (the viewer's own lists), and the first five.
    qint64 timesUnknown = 0;
    QList<qint64> firstTimesUnknown;
    QString message; // why nothing was read, for the user; or a remark when Read

    // Ids, places and magnitude types as they are written: UTF-8 with every space a no-break space.
    QByteArray strings;
    QList<QByteArray> magTypes;

    QString place(const Event& e) const {
        return QString::fromUtf8(strings.constData() + e.placeOffset, e.placeLength);
    }
    // The event's id as its source gives it (FDSN text's EventID, the USGS id, a QuakeML event's
    // publicID, ...); empty when it has none.
    QString id(const Event& e) const {
        return QString::fromUtf8(strings.constData() + e.placeOffset - e.idLength, e.idLength);
    }
    QString magType(const Event& e) const {
        return e.magType < 0 ? QString() : QString::fromUtf8(magTypes.at(e.magType));
    }
    static constexpr int kFirstSkippedKept = 5;
};

// The unit of a source's depths. Each format states one, metres for QuakeML and kilometres for
// the others; some services once wrote kilometres in QuakeML all the same.
enum class DepthUnit { AsStated, Metres, Kilometres };

// Reads a catalogue from its raw bytes (UTF-8 with or without a byte order mark; Shift_JIS as
// well for JMA records and tables). `progress`, when given, is called now and then with the
// bytes (or entries) done and their total; returning false cancels the read. `depthUnit` reads
// the depths in another unit than the format states.
Read read(QByteArrayView bytes, Format format = Format::Auto,
          const std::function<bool(qint64 done, qint64 total)>& progress = {},
          DepthUnit depthUnit = DepthUnit::AsStated);

// Reads the viewer's own list, decoded (the paste box's text, or a file's): `shape` ListIe for
// twelve fields side by side, ListNn for one field on each line. Its fields are taken as a load
// takes them, every record of them (a read has no record cap): year, month, day, hour, minute,
// second, latitude, longitude, depth (km), magnitude, place, and the twelfth field as the
// magnitude type; "-" for a value not known. A record out of the Earth's range (as the
// catalogue readers judge it) or without a latitude and longitude that read as numbers is
// skipped and counted; one whose time does not read is kept without a time, and counted. Line
// numbers name them: the pasted line a record starts on. The times are on the list's own clock
// (Clock::Unstated).
Read readList(QStringView text, Format shape,
              const std::function<bool(qint64 done, qint64 total)>& progress = {});

// A latitude/longitude box in degrees, the whole Earth unless told otherwise.
using Box = LatLonBox;

// What passes; everything unset lets every event pass.
struct Filter {
    std::optional<int> map; // the epicentre falls on base map 1 .. 7
    std::optional<Box> box;
    std::optional<double> minMag; // events without a magnitude do not pass it
    // from <= t < to, t the event's wall clock in the written zone, ms since 1970-01-01 00:00
    std::optional<qint64> from, to;
    std::optional<double> minDepth, maxDepth; // km, inclusive; events without a depth do not pass
};

struct Selection {
    std::vector<qsizetype> indices; // into Read::events, in time order
    qint64 passed = 0;              // events the filter lets through
    qint64 leftOut = 0;             // of them, those past the limit (the newest)
};

// The events that pass the filter, the oldest `limit` of them when limit >= 0.
Selection select(const Read& read, const Filter& filter, Zone zone, qint64 limit = -1);

// The event's wall clock in the written zone, ms since 1970-01-01 00:00 of that zone.
qint64 wallClock(const Read& read, const Event& event, Zone zone);

// The converted list: UTF-8, one record a line ending in LF, twelve fields separated by one
// space: year month day hour minute second latitude longitude depth magnitude place magtype.
QByteArray write(const Read& read, const Selection& selection, Zone zone);

// What the import did, for the user: the format, events read, passed and left out, lines
// skipped, and the zone of the times.
QString notice(const Read& read, const Selection& selection, Zone zone);

// Helpers of the command line.
// A region: a base map "1" .. "7", or a box "S,N,W,E" in degrees.
std::optional<std::variant<int, Box>> parseRegion(QStringView text);
// A wall-clock time "2024-01-01", "2024-01-01T16:10", "2024-01-01T16:10:09.5",
// "2024-01-01 16:10" (also with '/' in the date), as ms since 1970-01-01 00:00.
std::optional<qint64> parseTime(QStringView text);

} // namespace Catalogue
