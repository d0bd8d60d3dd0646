// The Global CMT project's NDK text: five lines of fixed columns an event, as its description
// ("allorder.ndk_explained") lays them out, columns counted from 1:
//   1  [1-4] hypocentre catalogue, [6-15] date yyyy/mm/dd, [17-26] time hh:mm:ss.s, [28-33]
//      latitude, [35-41] longitude, [43-47] depth (km), [49-55] magnitudes, [57-80] location
//   2  [1-16] the CMT event name, then the data used, the source type and the moment-rate function
//   3  [1-58] "CENTROID:" and the centroid's time shift, latitude, longitude and depth, each
//      followed by its standard error; then the depth's type and a time stamp
//   4  [1-2] the exponent of every moment that follows (dyne·cm), [3-80] Mrr, Mtt, Mpp, Mrt, Mrp,
//      Mtp (r up, t south, p east), each followed by its standard error
//   5  [1-3] a version code, [4-48] the principal axes (eigenvalue, plunge, azimuth of T, N, P),
//      [50-56] the scalar moment, [58-80] strike, dip and rake of both nodal planes of the best
//      double couple
// The mechanism is the tensor of the fourth line; the fifth is checked as part of the event.
#include "overlay/MechanismReaders.h"

#include <QDate>

namespace Mechanisms::Detail {

namespace {

std::optional<int> integer(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "yyyy/mm/dd" at columns 6-15 of the first line.
bool hasDate(std::string_view line) {
    const std::string_view date = columns(line, 6, 15);
    if (date.size() != 10 || date[4] != '/' || date[7] != '/') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(date[i])) return false;
    return true;
}

bool startsEvent(const std::vector<Line>& lines, std::size_t i) {
    return i + 2 < lines.size() && hasDate(lines[i].text) && lines[i + 2].text.substr(0, 9) == "CENTROID:";
}

// The reference time of the first line in UTC, ms since 1970-01-01 00:00; seconds of 60 and
// more (a leap second, or a rounding the catalogue keeps) run on into the next minute.
std::optional<qint64> referenceTime(std::string_view line) {
    const std::string_view date = columns(line, 6, 15), time = trimmed(columns(line, 17, 26));
    const std::optional<int> year = integer(date.substr(0, 4)), month = integer(date.substr(5, 2)),
                             day = integer(date.substr(8, 2));
    if (!year || !month || !day || time.size() < 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
    const QDate d(*year, *month, *day);
    const std::optional<int> hour = integer(time.substr(0, 2)), minute = integer(time.substr(3, 2));
    const std::optional<double> second = number(time.substr(6));
    if (!d.isValid() || !hour || !minute || !second || *hour < 0 || *hour > 23 || *minute < 0 ||
        *minute > 59 || *second < 0 || *second >= 61)
        return std::nullopt;
    return QDate(1970, 1, 1).daysTo(d) * qint64(86400000) + *hour * qint64(3600000) +
           *minute * qint64(60000) + qint64(std::llround(*second * 1000));
}

bool inRange(double value, double low, double high) {
    return value >= low && value <= high;
}

// The event on lines[i] .. lines[i + 4], or the number of the line that does not read.
struct Parsed {
    std::optional<Event> event;
    qint64 failedLine = 0;
};

Parsed parseEvent(const std::vector<Line>& lines, std::size_t i) {
    if (i + 4 >= lines.size()) return {std::nullopt, lines.back().number};
    for (std::size_t k = i; k <= i + 4; ++k)
        if (lines[k].text.size() > kLongestLine) return {std::nullopt, lines[k].number};
    const auto fail = [&](std::size_t k) { return Parsed{std::nullopt, lines[i + k].number}; };
    Event e;

    const std::string_view first = lines[i].text;
    e.msecs = referenceTime(first);
    const std::optional<double> lat = number(trimmed(columns(first, 28, 33)));
    const std::optional<double> lon = number(trimmed(columns(first, 35, 41)));
    const std::optional<double> depth = number(trimmed(columns(first, 43, 47)));
    if (!e.msecs || !lat || !lon || !depth || !inRange(*lat, -90, 90) || !inRange(*lon, -180, 360) ||
        !inRange(*depth, -10, 1000))
        return fail(0);
    e.lat = *lat;
    e.lon = *lon;
    e.depthKm = *depth;
    const std::string_view place = trimmed(columns(first, 57, first.size()));
    e.place = QString::fromUtf8(place.data(), qsizetype(place.size()));

    const std::string_view name = trimmed(columns(lines[i + 1].text, 1, 16));
    if (name.empty()) return fail(1);
    e.name = QString::fromUtf8(name.data(), qsizetype(name.size()));

    const std::optional<std::vector<double>> centroid = numbers(columns(lines[i + 2].text, 10, 58), 8);
    if (!centroid || !inRange((*centroid)[2], -90, 90) || !inRange((*centroid)[4], -180, 360) ||
        !inRange((*centroid)[6], -10, 1000))
        return fail(2);
    e.centroidTimeShift = (*centroid)[0];
    e.centroidLat = (*centroid)[2];
    e.centroidLon = (*centroid)[4];
    e.centroidDepthKm = (*centroid)[6];

    const std::string_view fourth = lines[i + 3].text;
    const std::optional<int> exponent = integer(columns(fourth, 1, 2));
    const std::optional<std::vector<double>> tensor = numbers(columns(fourth, 3, fourth.size()), 12);
    if (!exponent || !tensor) return fail(3);
    const std::vector<double>& t = *tensor;
    e.mechanism = Mechanism::fromTensor({t[0], t[2], t[4], t[6], t[8], t[10]}, *exponent);
    e.magnitude = e.mechanism.momentMagnitude();
    if (!e.mechanism.isValid() || !inRange(e.magnitude, -3, 12)) return fail(3);

    const std::string_view fifth = lines[i + 4].text;
    const std::optional<std::vector<double>> axes = numbers(columns(fifth, 4, 48), 9);
    const std::optional<double> moment = number(trimmed(columns(fifth, 50, 56)));
    const std::optional<std::vector<double>> planes = numbers(columns(fifth, 57, fifth.size()), 6);
    if (trimmed(columns(fifth, 1, 3)).empty() || !axes || !moment || !planes) return fail(4);
    for (std::size_t p = 0; p < 6; p += 3) {
        const double strike = (*planes)[p], dip = (*planes)[p + 1], rake = (*planes)[p + 2];
        if (!inRange(strike, 0, 360) || !inRange(dip, 0, 90) || !inRange(rake, -180, 180)) return fail(4);
    }
    return {std::move(e), 0};
}

} // namespace

bool looksLikeNdk(const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        if (startsEvent(lines, i)) return true;
    return false;
}

Read readNdk(QByteArrayView bytes) {
    const std::vector<Line> lines = linesOf(bytes);
    Builder b(Format::Ndk);
    std::size_t i = 0;
    while (i < lines.size()) {
        if (isBlank(lines[i].text)) {
            ++i;
            continue;
        }
        b.entry();
        if (startsEvent(lines, i)) {
            Parsed parsed = parseEvent(lines, i);
            if (parsed.event) {
                b.add(std::move(*parsed.event));
                i += 5;
                continue;
            }
            b.skip(parsed.failedLine);
        } else {
            b.skip(lines[i].number);
        }
        // Lines that start no event, up to the next that does, are this entry's: a line lost or
        // added in one event leaves the next as it was.
        ++i;
        while (i < lines.size() && !startsEvent(lines, i))
            ++i;
    }
    return std::move(b).finish(Text::tr("No focal mechanism could be read from this NDK text."));
}

} // namespace Mechanisms::Detail
