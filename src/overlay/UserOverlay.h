#pragma once

#include "core/LatLonBox.h"
#include "core/ListText.h"
#include "maps/Projection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

// How a feature of an overlay asks to be drawn: the GeoJSON simple-style properties, or the pen
// and fill of a GMT segment header. What is not set takes the drawing's default.
struct OverlayStyle {
    enum class MarkerSize : quint8 { Unset, Small, Medium, Large };

    std::optional<QRgb> stroke; // opaque colours; the opacities are apart
    std::optional<QRgb> fill;   // set: the shape is filled (a polygon, or a GMT segment with -G)
    std::optional<QRgb> marker;
    float strokeWidth = NAN;   // points (1/72 inch)
    float strokeOpacity = NAN; // 0 .. 1
    float fillOpacity = NAN;   // 0 .. 1
    MarkerSize markerSize = MarkerSize::Unset;
    bool noStroke = false; // a GMT header's -W- : the outline left out

    bool operator==(const OverlayStyle& o) const {
        const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return stroke == o.stroke && fill == o.fill && marker == o.marker &&
               same(strokeWidth, o.strokeWidth) && same(strokeOpacity, o.strokeOpacity) &&
               same(fillOpacity, o.fillOpacity) && markerSize == o.markerSize && noStroke == o.noStroke;
    }
};

// The user's own lines, polygons and points, read from one file: GeoJSON, GMT's multi-segment
// text, or a table of points. Positions are kept in degrees as the file gives them (longitudes in
// -360 .. 360, not wrapped): the drawing puts each shape in the turn of the Earth the figure shows.
//
// A feature (a GeoJSON feature, a GMT segment, a row of the table) holds shapes; a shape holds
// rings of points (a line or a point: one; a polygon: its outer ring, then its holes). The
// labels are kept together as UTF-8, so that a million points cost no allocation each.
struct UserOverlay {
    Q_DECLARE_TR_FUNCTIONS(UserOverlay)

  public:
    enum class Format { Unknown, GeoJson, GmtSegments, PointTable };
    enum class Status {
        Read,     // at least one shape
        Empty,    // nothing readable: `message` says why
        Refused,  // not read on purpose (UTF-16, a coordinate system other than longitude/latitude)
        TooLarge, // larger than kLargest
    };

    // The largest file read, in bytes: as a catalogue. Every label is at most kLongestLabel
    // characters (as a catalogue's field); a longer one makes its feature unreadable.
    static constexpr qint64 kLargest = qint64(1) << 30;
    static constexpr qsizetype kLongestLabel = 1000;
    static constexpr int kFirstSkippedKept = 5;

    struct Ring {
        qint64 first = 0; // index in points
        qint64 count = 0;
    };
    struct Shape {
        enum class Kind : quint8 { Point, Line, Polygon };
        Kind kind = Kind::Point;
        quint32 feature = 0; // index in features
        qint64 firstRing = 0;
        qint32 rings = 0;
    };
    struct Feature {
        quint32 style = 0;      // index in styles
        qint32 labelLength = 0; // UTF-8 bytes in labels
        qint64 labelOffset = 0;
        qint64 source = 0; // its feature number (GeoJSON, from 1) or line number (text, from 1)
    };

    Status status = Status::Empty;
    Format format = Format::Unknown;
    QString message; // when nothing was read: why, in one sentence

    std::vector<GeoPoint> points;
    std::vector<Ring> rings;
    std::vector<Shape> shapes;
    std::vector<Feature> features;
    std::vector<OverlayStyle> styles;
    QByteArray labels;

    // Entries looked at (GeoJSON features; data lines of text) and those that could not be read,
    // the first few of them by number.
    qint64 entries = 0;
    qint64 skipped = 0;
    QList<qint64> firstSkipped;
    // Sentences on what was changed, guessed or left out (a style that was not understood, a
    // label read as Shift_JIS), each once.
    QStringList notices;

    QString label(const Feature& f) const {
        return QString::fromUtf8(labels.constData() + f.labelOffset, f.labelLength);
    }
    const OverlayStyle& style(const Shape& s) const { return styles[features[s.feature].style]; }
    // The box of every position, longitudes as the file gives them; the whole Earth when empty.
    LatLonBox extent() const;

    // The format of `bytes`, found from its content: JSON (GeoJSON) when it opens with '{' or '[', GMT's
    // multi-segment text when a line starts with '>', else a table of points.
    static Format detect(QByteArrayView bytes);
    static UserOverlay read(QByteArrayView bytes, Format format = Format::Unknown);
    // The file at `path` ("-": standard input), a named pipe read only as `pipes` says.
    static UserOverlay readFile(const QString& path, ListText::Pipes pipes);

    // One sentence on what was skipped, naming the source ("3 lines of "a.txt" could not be read
    // and were left out (4, 9, 12)."); empty when nothing was.
    QString skippedNotice(const QString& source) const;
    // The format's name for the user: "GeoJSON", "GMT multi-segment text", "table of points".
    static QString formatTitle(Format format);
};
