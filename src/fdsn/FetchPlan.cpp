#include "fdsn/FetchPlan.h"

#include "fdsn/FdsnQuery.h"
#include "fdsn/FdsnServices.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

constexpr qint64 kSecond = 1000;                     // ms
constexpr qint64 kDay = qint64(24) * 3600 * kSecond; // ms

// A wall-clock reading (ms since 1970-01-01 00:00 of its clock) as FdsnQuery takes it: a
// date-time whose date and time of day are the reading's.
QDateTime reading(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

qint64 floorSeconds(qint64 ms) {
    return ms >= 0 ? ms / kSecond * kSecond : -((-ms + kSecond - 1) / kSecond) * kSecond;
}

} // namespace

std::pair<qint64, qint64> FetchPlan::lastDays(int days, Catalogue::Zone zone, qint64 nowUtc) {
    const qint64 to = floorSeconds(nowUtc + (zone == Zone::Jst ? kJstOffsetMs : 0));
    return {to - days * kDay, to};
}

FetchPlan FetchPlan::make(const FetchAsk& ask, qint64 nowUtc) {
    FetchPlan plan;
    const FdsnServiceChoice choice = FdsnServices::resolve(ask.service);
    if (!choice.ok) {
        plan.error = choice.error;
        return plan;
    }
    const Catalogue::Filter& filter = ask.import.filter;
    const Catalogue::Zone zone = ask.import.zone;
    const qint64 to = filter.to.value_or(lastDays(ask.days, zone, nowUtc).second);
    const qint64 from = filter.from.value_or(to - ask.days * kDay);

    FdsnQuery query;
    query.service = choice.baseUrl;
    query.clock = zone;
    // The service takes whole seconds: the query's range holds the one asked, which the import
    // then keeps to the millisecond.
    query.from = reading(floorSeconds(from));
    query.to = reading(-floorSeconds(-to));
    if (filter.map)
        query.map = *filter.map;
    else if (filter.box)
        query.box = *filter.box;
    else
        query.box = {-90, 90, -180, 180};
    query.minMagnitude = filter.minMag;
    query.minDepthKm = filter.minDepth;
    query.maxDepthKm = filter.maxDepth;
    query.limit = ask.limit;
    const FdsnQueryUrls urls = query.urls();
    if (!urls.ok) {
        plan.error = urls.error;
        return plan;
    }
    plan.ok = true;
    plan.service = choice.baseUrl;
    plan.urls = urls.urls;
    plan.limit = ask.limit.value_or(0);
    // The service's box covers the map; the import keeps the events on it, in the range.
    plan.import = ask.import;
    plan.import.format = Catalogue::Format::Fdsn;
    plan.import.filter.from = from;
    plan.import.filter.to = to;
    return plan;
}
