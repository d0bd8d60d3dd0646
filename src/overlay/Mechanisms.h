#pragma once

#include "overlay/Mechanism.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtNumeric>

#include <cmath>
#include <optional>
#include <vector>

// Focal mechanisms read from the files seismologists keep them in: the Global CMT project's NDK
// text and the two text forms GMT's meca reads.
namespace Mechanisms {

enum class Format {
    Auto,         // found from the content
    Ndk,          // the Global CMT project's NDK: five lines of fixed columns an event
    AkiRichards,  // lon lat depth strike dip rake magnitude [lon lat] [name]   (GMT meca -Sa)
    MomentTensor, // lon lat depth mrr mtt mpp mrt mrp mtp exponent [lon lat] [name]   (GMT meca -Sm)
    Unknown,
};

// The short names of a command line ("auto", "ndk", "aki", "tensor") and the name shown to the
// user, translated.
QString formatName(Format format);
std::optional<Format> formatFromName(QStringView name);
QString formatTitle(Format format);

// The format of a file, from its content; Unknown when it looks like none of them.
Format detect(QByteArrayView bytes);

struct Event {
    // Where the event is: the hypocentre (for NDK, the reference hypocentre of its first line).
    double lat = 0;           // degrees north
    double lon = 0;           // degrees east, as the file gives it: -180 .. 360
    double depthKm = qQNaN(); // km below sea level
    // The magnitude as the line gives it (Aki & Richards), else the tensor's moment magnitude.
    double magnitude = qQNaN();
    // Where the line asks the ball to be drawn, away from the event (with a line to it): NaN
    // when it does not (GMT's 0 0 included).
    double plotLat = qQNaN();
    double plotLon = qQNaN();
    Mechanism mechanism;
    QString name;  // the line's label; for NDK the CMT event name ("C201103110546A")
    QString place; // NDK: the geographical location of its first line
    // NDK only: the reference time (UTC, ms since 1970-01-01 00:00) and the centroid.
    std::optional<qint64> msecs;
    double centroidLat = qQNaN();
    double centroidLon = qQNaN();
    double centroidDepthKm = qQNaN();
    double centroidTimeShift = qQNaN(); // seconds after the reference time

    bool hasPlotPlace() const { return !std::isnan(plotLat) && !std::isnan(plotLon); }
};

struct Read {
    Format format = Format::Unknown;
    std::vector<Event> events; // in the file's order
    // Entries looked at: data lines of the text forms, events of NDK (with each run of lines
    // that starts no event counted as one); of them, those that could not be read, and the line
    // numbers (from 1) of the first five of those, the line that failed.
    qint64 entries = 0;
    qint64 skipped = 0;
    QList<qint64> firstSkipped;
    QString message; // why nothing was read, when nothing was
    static constexpr int kFirstSkippedKept = 5;
};

// Reads mechanisms from a file's bytes (UTF-8, with or without a byte order mark; lines ending in
// LF, CR LF or CR). Empty lines are passed over, and in the text forms so are comments (`#`) and
// GMT's segment headers (`>`). A line that does not read is counted and named, and the lines after
// it are read as they stand: a broken NDK event costs its own lines only.
Read read(QByteArrayView bytes, Format format = Format::Auto);

// What a read found, for the user: the mechanisms read and the format, and the lines that could
// not be read (the first of them named).
QString notice(const Read& read);

} // namespace Mechanisms
