/*
 * Turns an FdsnQuery into the event-service URLs that fetch it. urls() resolves the service, then
 * checks the time range, the region, the magnitude, the depths and the limit in that order. It
 * refuses with one sentence for the user at the first fault. Only then does it build one URL per
 * box from serviceBoxes, each with the same path, times and filters. Times are the wall-clock
 * reading moved to UTC by toUtc, and every number passes through decimal.
 */
#include "fdsn/FdsnQuery.h"

#include "fdsn/FdsnServices.h"
#include "maps/BaseMaps.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Degrees, magnitudes and kilometres as the service reads them: plain decimals, at most six
// places (a tenth of a metre of latitude), no exponent, no trailing zeros.
QString decimal(double value) {
    // Six fixed places, then the trailing zeros are cut: 135.5 gives "135.500000" and then
    // "135.5", and 10 gives "10." and then "10"; the '.' stops the loop before any whole-number
    // zero.
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and would end as "-0", so it is
    // given as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The UTC instant of a wall-clock reading on `clock`.
QDateTime toUtc(const QDateTime& reading, Zone clock) {
    // Milliseconds are dropped, and the date and time of day are read as if on UTC, whatever zone
    // the QDateTime carries; for the JST clock, kJstOffsetSeconds is then taken away to reach the
    // UTC instant.
    const QTime time = reading.time();
    const QDateTime asUtc(reading.date(), QTime(time.hour(), time.minute(), time.second()), QTimeZone::utc());
    return clock == Zone::Jst ? asUtc.addSecs(-kJstOffsetSeconds) : asUtc;
}

QString serviceTime(const QDateTime& utc) {
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

bool finite(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

} // namespace

QList<LatLonBox> serviceBoxes(const LatLonBox& box) {
    double west = box.west;
    double east = box.east;
    // East below west means the box crosses 180°, so east moves up a turn: west 170 and east -170
    // give east 190. A span of a full turn or more is the whole globe. West is then shifted into
    // -180 .. 180, and east keeps the span: 190 .. 200 becomes -170 .. -160. An east past 180
    // splits off a second box, so 170 .. 190 gives 170 .. 180 and -180 .. -170.
    if (east < west) east += 360;
    if (east - west >= 360) return {{box.south, box.north, -180, 180}};
    while (west >= 180) {
        west -= 360;
        east -= 360;
    }
    while (west < -180) {
        west += 360;
        east += 360;
    }
    if (east <= 180) return {{box.south, box.north, west, east}};
    return {{box.south, box.north, west, 180}, {box.south, box.north, -180, east - 360}};
}

FdsnQueryUrls FdsnQuery::urls() const {
    const auto refuse = [](const QString& error) { return FdsnQueryUrls{false, {}, error}; };
    const FdsnServiceChoice choice = FdsnServices::resolve(service.toString());
    if (!choice.ok) return refuse(choice.error);
    if (!from.isValid() || !to.isValid()) return refuse(tr("Give both ends of the time range."));
    const QDateTime start = toUtc(from, clock);
    const QDateTime end = toUtc(to, clock);
    // Equal instants are refused as well as a reversed range, since the range must hold at least a
    // second.
    if (start >= end) return refuse(tr("The time range ends before it begins."));

    LatLonBox region = box;
    // A map number replaces the box entirely; the box's own numbers are checked only when map is
    // 0.
    if (map != 0) {
        if (map < 1 || map > int(kBaseMaps.size()))
            return refuse(tr("There is no map %1: the maps are 1 to %2.").arg(map).arg(kBaseMaps.size()));
        region = baseMap(map).boundingBox();
    } else {
        const bool numbers = std::isfinite(box.south) && std::isfinite(box.north) &&
                             std::isfinite(box.west) && std::isfinite(box.east);
        if (!numbers || box.south < -90 || box.north > 90 || box.south > box.north)
            return refuse(tr("The latitudes of the box must run from south to north within -90 to 90."));
        if (box.west < -180 || box.west > 360 || box.east < -180 || box.east > 360)
            return refuse(tr("The longitudes of the box must be within -180 to 360."));
    }

    if (!finite(minMagnitude) || !finite(minDepthKm) || !finite(maxDepthKm))
        return refuse(tr("The magnitude and the depths must be numbers."));
    if (minDepthKm && maxDepthKm && *minDepthKm > *maxDepthKm)
        return refuse(tr("The least depth is greater than the greatest depth."));
    if (limit && *limit < 1) return refuse(tr("The number of events must be at least 1."));

    // The resolved base path always ends in '/', so appending gives …/fdsnws/event/1/query.
    QString queryPath = choice.baseUrl.path() + QLatin1String("query");
    FdsnQueryUrls result{true, {}, {}};
    for (const LatLonBox& part : serviceBoxes(region)) {
        QUrlQuery items;
        items.addQueryItem(QStringLiteral("format"), QStringLiteral("text"));
        items.addQueryItem(QStringLiteral("starttime"), serviceTime(start));
        items.addQueryItem(QStringLiteral("endtime"), serviceTime(end));
        items.addQueryItem(QStringLiteral("minlatitude"), decimal(part.south));
        items.addQueryItem(QStringLiteral("maxlatitude"), decimal(part.north));
        items.addQueryItem(QStringLiteral("minlongitude"), decimal(part.west));
        items.addQueryItem(QStringLiteral("maxlongitude"), decimal(part.east));
        if (minDepthKm) items.addQueryItem(QStringLiteral("mindepth"), decimal(*minDepthKm));
        if (maxDepthKm) items.addQueryItem(QStringLiteral("maxdepth"), decimal(*maxDepthKm));
        if (minMagnitude) items.addQueryItem(QStringLiteral("minmagnitude"), decimal(*minMagnitude));
        items.addQueryItem(QStringLiteral("orderby"), QStringLiteral("time-asc"));
        // Each URL carries the same limit on its own, so the answers of a split query are not
        // limited together.
        if (limit) items.addQueryItem(QStringLiteral("limit"), QString::number(*limit));
        QUrl url = choice.baseUrl;
        url.setPath(queryPath);
        url.setQuery(items);
        result.urls.append(url);
    }
    return result;
}
