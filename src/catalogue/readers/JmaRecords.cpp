// JMA hypocentre records: 96 fixed columns, record type J (JMA), U (USGS) or I (other
// international agencies) in column 1, times in JST. Numbers carry implied decimal points
// (seconds and minutes of arc F4.2, depth F5.2); a fixed depth is written as three digits and two
// blanks, and records of 1961 to 1993 give fractions of one digit followed by a blank. The
// region name is in half-width katakana, one character a column once decoded, so columns count
// characters. A record carries no id of its event.
#include "catalogue/CatalogueReaders.h"

namespace Catalogue::Detail {

namespace {

// Columns from 1, as the record's description numbers them.
QStringView columns(QStringView line, int from, int to) {
    return line.mid(from - 1, to - from + 1);
}

// A Fortran field with `decimals` implied places: "1234" is 12.34 for two places. Blanks lead,
// may follow the sign ("- 7"), and may end the field in place of the last decimals ("123 " is
// 12.3, "030  " is 30). All blank: NaN. Anything else: nullopt.
std::optional<double> implied(QStringView field, int decimals) {
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && field[i] == u' ')
        ++i;
    if (i == n) return qQNaN();
    bool negative = false;
    if (field[i] == u'-' || field[i] == u'+') {
        negative = field[i] == u'-';
        ++i;
        while (i < n && field[i] == u' ')
            ++i;
    }
    qint64 value = 0;
    int digitCount = 0;
    for (; i < n && field[i] >= u'0' && field[i] <= u'9'; ++i, ++digitCount)
        value = value * 10 + (field[i].unicode() - u'0');
    int trailing = 0;
    for (; i < n && field[i] == u' '; ++i)
        ++trailing;
    if (i != n || digitCount == 0 || trailing > decimals) return std::nullopt;
    double v = double(value);
    for (int k = trailing; k < decimals; ++k)
        v /= 10;
    return negative ? -v : v;
}

// Magnitudes in two columns: "73" is 7.3, "-7" is -0.7, and A, B, C stand for -1, -2, -3 with
// the tenths after them ("A1" is -1.1, "C5" is -3.5).
std::optional<double> magnitude(QStringView field) {
    if (field.size() < 2) field = QStringView();
    if (field.trimmed().isEmpty()) return qQNaN();
    const QChar first = field[0], second = field[1];
    if (first == u'A' || first == u'B' || first == u'C') {
        if (!second.isDigit()) return std::nullopt;
        return -(first.unicode() - u'A' + 1) - second.digitValue() / 10.0;
    }
    if (first == u'-') {
        if (!second.isDigit()) return std::nullopt;
        return -second.digitValue() / 10.0;
    }
    return implied(field, 1);
}

// Degrees and minutes, the minutes taking the sign of the degrees (also of "- 0").
std::optional<double> angle(QStringView degrees, QStringView minutes) {
    const auto d = implied(degrees, 0);
    const auto m = implied(minutes, 2);
    if (!d || !m || std::isnan(*d) || std::isnan(*m) || *m >= 60) return std::nullopt;
    const bool negative = degrees.trimmed().startsWith(u'-');
    const double a = std::abs(*d) + *m / 60;
    return negative ? -a : a;
}

std::optional<int> whole(QStringView field) {
    const auto v = implied(field, 0);
    if (!v || std::isnan(*v)) return std::nullopt;
    return int(*v);
}

constexpr qsizetype kRecordWidth = 96;
constexpr qsizetype kShortest = 40; // through the longitude's minutes

} // namespace

bool looksLikeJma(QStringView line) {
    if (line.size() < kShortest || (line[0] != u'J' && line[0] != u'U' && line[0] != u'I')) return false;
    for (int c = 2; c <= 5; ++c)
        if (!line[c - 1].isDigit()) return false;
    for (int c = 6; c <= 13; ++c)
        if (!line[c - 1].isDigit() && line[c - 1] != u' ') return false;
    return true;
}

void readJma(QByteArrayView bytes, Builder& b) {
    // A record is 96 columns; a line beyond the longest field is no record.
    TextLines lines(bytes, 4 * kLongestField);
    b.expect(bytes.size(), 96); // room for every record at once: growing would copy them
    QString line;
    while (lines.next(line)) {
        const qint64 number = lines.lineNumber();
        if ((number & 1023) == 0 && !b.progress(lines.position())) return;
        if (!lines.wasLong() && line.trimmed().isEmpty()) continue;
        if (lines.wasLong() || tooLong(line) || line.size() < kShortest ||
            (line[0] != u'J' && line[0] != u'U' && line[0] != u'I')) {
            b.skip(number);
            continue;
        }
        if (line.size() < kRecordWidth) line.resize(kRecordWidth, u' ');
        const QStringView r(line);
        const auto year = whole(columns(r, 2, 5));
        const auto month = whole(columns(r, 6, 7));
        const auto day = whole(columns(r, 8, 9));
        const auto hour = whole(columns(r, 10, 11));
        const auto minute = whole(columns(r, 12, 13));
        const auto second = implied(columns(r, 14, 17), 2);
        const auto lat = angle(columns(r, 22, 24), columns(r, 25, 28));
        const auto lon = angle(columns(r, 33, 36), columns(r, 37, 40));
        const auto depth = implied(columns(r, 45, 49), 2);
        auto mag = magnitude(columns(r, 53, 54));
        QStringView magType = columns(r, 55, 55);
        if (mag && std::isnan(*mag)) { // no first magnitude: the second, if any
            mag = magnitude(columns(r, 56, 57));
            magType = columns(r, 58, 58);
        }
        if (!year || !month || !day || !hour || !minute || !second || !lat || !lon || !depth || !mag) {
            b.skip(number);
            continue;
        }
        const bool secondsKnown = !std::isnan(*second);
        const auto msecs =
            civilMsecs(*year, *month, *day, *hour, *minute, secondsKnown ? std::llround(*second * 1000) : 0);
        if (!msecs) {
            b.skip(number);
            continue;
        }
        Event e;
        e.msecs = *msecs;
        e.secondsKnown = secondsKnown;
        e.lat = *lat;
        e.lon = *lon;
        e.depthKm = *depth;
        e.mag = *mag;
        b.add(e, QStringView(), columns(r, 69, 92), magType, number);
    }
}

} // namespace Catalogue::Detail
