#pragma once

#include "catalogue/Catalogue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

// What the user asks of an import: the format (found from the content unless named), the zone
// the times are written in, and the filters.
struct ImportOptions {
    Catalogue::Format format = Catalogue::Format::Auto;
    Catalogue::Zone zone = Catalogue::Zone::Jst;
    Catalogue::Filter filter;
    // The unit of the source's depths, when not the one its format states.
    Catalogue::DepthUnit depthUnit = Catalogue::DepthUnit::AsStated;
    // Whether anything but the format, the zone and the depth unit was asked for.
    bool filters() const;
};

// A catalogue turned into the viewer's own list (twelve fields a record, side by side), for the
// paste box and LOAD(IE), the command line's --convert, --render and --fetch.
struct Conversion {
    Q_DECLARE_TR_FUNCTIONS(Conversion)

  public:
    // The largest catalogue read, in bytes. A list in the viewer's own shapes stays at the 100 MB
    // of ListText::kLargest.
    static constexpr qint64 kLargest = qint64(1) << 30;

    enum class Status {
        Converted, // `list` holds the converted records (it may hold none, when none pass)
        OwnList,   // the source is a list in the viewer's own shapes (or in none known): it is
                   // taken as it is, unconverted
        Failed,    // `error` says why, in one sentence
        Cancelled,
    };
    Status status = Status::Failed;
    Catalogue::Format format = Catalogue::Format::Unknown;
    QByteArray list;    // UTF-8, one record a line ending in LF
    qint64 records = 0; // lines of `list`
    QString notice;     // what the import did: format, counts, lines skipped, the zone
    QString error;

    // Converts `bytes` (a whole file) with `options`; at most `limit` records when limit >= 0
    // (the oldest), the rest counted in the notice. `source` names the input in messages.
    // `release`, when given, holds the bytes: they are freed once read, before the list is
    // written, so that a large catalogue is not held beside its conversion.
    static Conversion convert(QByteArrayView bytes, const ImportOptions& options, const QString& source,
                              qint64 limit = -1,
                              const std::function<bool(qint64 done, qint64 total)>& progress = {},
                              QByteArray* release = nullptr);
    // A list in the viewer's own shapes (format ListIe or ListNn; any other is read side by side)
    // written as a converted list is: the fields of each record, as a load would take them,
    // side by side.
    static Conversion ownList(QStringView text, Catalogue::Format format);
    // When `format` forces the viewer's own list (ListIe or ListNn) on bytes that hold a
    // catalogue, the line that says so; else empty.
    static QString forcedListNotice(QByteArrayView bytes, Catalogue::Format format, const QString& source);
    // The same, from a read already made (a dialog reads once and filters again).
    static Conversion convert(const Catalogue::Read& read, const ImportOptions& options, qint64 limit = -1);
};
