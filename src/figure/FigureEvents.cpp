/*
 * Builds the FigureEvent records a figure draws, either from a selection of a read catalogue or by
 * parsing a text list one line at a time, and gives the deepest finite depth among them. In a list
 * each field goes through number(), so a field that is not a finite number, such as "-", becomes
 * NaN. Only latitude and longitude decide whether a record is kept; a missing depth, magnitude or
 * time stays NaN in it.
 */
#include "figure/FigureEvents.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

float number(QByteArrayView field) {
    bool ok = false;
    const double value = field.toDouble(&ok);
    return ok && std::isfinite(value) ? float(value) : NAN;
}

// Seconds since 1970-01-01 00:00 of a list's date and time fields; NaN when they do not read as
// one (a day or month out of range, a field that is not a number).
double secondsOf(const QByteArrayView (&fields)[10]) {
    int parts[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        parts[i] = fields[i].toInt(&ok);
        if (!ok) return NAN;
    }
    const double second = number(fields[5]);
    using namespace std::chrono;
    const year_month_day day{year(parts[0]), month(unsigned(parts[1])), std::chrono::day(unsigned(parts[2]))};
    // Hour 24 is let through, the minute must be 0 to 59, and the second need only be finite.
    // Example: 1970 1 2 1 0 30 gives 1 × 86400 + 3600 + 30 = 90030 s.
    if (!day.ok() || parts[3] < 0 || parts[3] > 24 || parts[4] < 0 || parts[4] > 59 || !std::isfinite(second))
        return NAN;
    return double(sys_days(day).time_since_epoch().count()) * 86400 + parts[3] * 3600.0 + parts[4] * 60.0 +
           second;
}

} // namespace

std::vector<FigureEvent> FigureEvents::fromCatalogue(const Catalogue::Read& read,
                                                     const Catalogue::Selection& selection, Zone zone) {
    std::vector<FigureEvent> events;
    events.reserve(selection.indices.size());
    for (qsizetype i : selection.indices) {
        const Catalogue::Event& e = read.events[size_t(i)];
        if (!std::isfinite(e.lat) || !std::isfinite(e.lon)) continue;
        // The wall clock value is scaled by 1/1000 into the seconds that secondsOf fills the same
        // field with for a list.
        events.push_back({float(e.lat), float(e.lon), float(e.depthKm), float(e.mag),
                          double(Catalogue::wallClock(read, e, zone)) / 1000});
    }
    return events;
}

std::vector<FigureEvent> FigureEvents::fromList(QByteArrayView list, qint64& unreadable) {
    std::vector<FigureEvent> events;
    unreadable = 0;
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0) end = list.size();
        const QByteArrayView line = list.sliced(start, end - start);
        start = end + 1;
        // Blank lines are skipped and not counted as unreadable.
        if (line.trimmed().isEmpty()) continue;
        // The fields up to the magnitude, the 10th.
        QByteArrayView fields[10];
        int count = 0;
        qsizetype at = 0;
        // Fields split at each single space, so two spaces in a row give an empty field and move
        // every later field one place. at <= line.size() lets a line ending in a space yield a
        // last, empty field.
        while (count < 10 && at <= line.size()) {
            qsizetype next = line.indexOf(' ', at);
            if (next < 0) next = line.size();
            fields[count++] = line.sliced(at, next - at);
            at = next + 1;
        }
        const FigureEvent e{count > 6 ? number(fields[6]) : NAN, count > 7 ? number(fields[7]) : NAN,
                            count > 8 ? number(fields[8]) : NAN, count > 9 ? number(fields[9]) : NAN,
                            count > 6 ? secondsOf(fields) : NAN};
        // Longitude is not range-checked here; only latitude must lie within ±90.
        if (!std::isfinite(e.lat) || !std::isfinite(e.lon) || std::abs(e.lat) > 90) {
            ++unreadable;
            continue;
        }
        events.push_back(e);
    }
    return events;
}

double FigureEvents::deepestKm(const std::vector<FigureEvent>& events) {
    double deepest = 0;
    for (const FigureEvent& e : events)
        if (std::isfinite(e.depthKm)) deepest = std::max(deepest, double(e.depthKm));
    return deepest;
}
