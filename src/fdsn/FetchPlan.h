#pragma once

#include "catalogue/Conversion.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// What the user asks a fetch for, in the window's dialog or with --fetch.
struct FetchAsk {
    QString service; // a built-in service's short name, or a service's address as typed
    // The zone the times are read and written in, and the filter: a map (1 .. 7) or a box
    // (Catalogue::Box, as --region and the import read it; neither: the whole Earth), a least
    // magnitude, depths, and the range: ms since 1970-01-01 00:00 on the zone's clock, from <= t
    // < to. An unset end is now; an unset start is `days` before the end.
    ImportOptions import;
    int days = 7;
    std::optional<int> limit; // at most this many events, the oldest
};

// How a fetch is made, worked out once for the window and the command line alike: the service's
// base URL, the query URLs (two for a region across 180°), the limit, and how the answer is
// imported (FDSN text, the zone, the region's filter, the range exactly as the query asked it).
struct FetchPlan {
    bool ok = false;
    QString error; // when !ok: one sentence for the user
    QUrl service;
    QList<QUrl> urls;
    int limit = 0; // for FdsnFetch::start: 0 for none
    ImportOptions import;

    // `nowUtc`: ms since 1970-01-01 00:00 UTC.
    static FetchPlan make(const FetchAsk& ask, qint64 nowUtc);
    // The last `days` days up to now on the zone's clock, in whole seconds: [from, to) in ms
    // since 1970-01-01 00:00 of that clock.
    static std::pair<qint64, qint64> lastDays(int days, Catalogue::Zone zone, qint64 nowUtc);
};
