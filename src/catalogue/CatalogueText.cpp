// Times, numbers and text shared by the catalogue readers, and the building of a Read.
#include "catalogue/CatalogueReaders.h"

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace Catalogue::Detail {

std::optional<qint64> civilMsecs(qint64 y, int month, int day, int hour, int minute, qint64 msecOfMinute) {
    // Each piece in its range before the calendar's types take it: they keep a month or a day in
    // one byte, so that 257 would be read as 1.
    if (y < 1 || y > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(int(y)), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt; // 30 February, 31 April, 29 February of a common year
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || msecOfMinute < 0 || msecOfMinute >= 61000)
        return std::nullopt;
    return epochDays(date) * kMsecsPerDay + hour * qint64(3600000) + minute * qint64(60000) + msecOfMinute;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads minDigits .. maxDigits decimal digits at s[i].
bool digits(std::string_view s, size_t& i, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    while (i < s.size() && n < maxDigits && isDigit(s[i])) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    return n >= minDigits;
}

// Milliseconds of a fraction of a second ".fff...", rounded to the nearest; i just after the
// point. At least one digit.
bool fraction(std::string_view s, size_t& i, qint64& msecs) {
    const size_t start = i;
    qint64 ms = 0;
    int n = 0;
    bool roundUp = false;
    for (; i < s.size() && isDigit(s[i]); ++i, ++n) {
        if (n < 3)
            ms = ms * 10 + (s[i] - '0');
        else if (n == 3)
            roundUp = s[i] >= '5';
    }
    if (i == start) return false;
    for (; n < 3; ++n)
        ms *= 10;
    msecs = ms + (roundUp ? 1 : 0);
    return true;
}

} // namespace

std::optional<DateTime> parseDateTime(std::string_view s, bool dateAlone, bool zoneAllowed) {
    s = trimmed(s);
    size_t i = 0;
    int year = 0, month = 0, day = 0;
    if (!digits(s, i, 4, 4, year) || i >= s.size()) return std::nullopt;
    const char sep = s[i];
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    ++i;
    if (!digits(s, i, 1, 2, month) || i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    if (!digits(s, i, 1, 2, day)) return std::nullopt;
    DateTime result;
    int hour = 0, minute = 0, second = 0;
    qint64 msecs = 0;
    if (i < s.size()) {
        if (s[i] == 'T')
            ++i;
        else if (s[i] == ' ')
            while (i < s.size() && s[i] == ' ')
                ++i;
        else
            return std::nullopt;
        if (!digits(s, i, 1, 2, hour) || i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        if (!digits(s, i, 1, 2, minute)) return std::nullopt;
        result.hasTime = true;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!digits(s, i, 1, 2, second)) return std::nullopt;
            result.secondsKnown = true;
            if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
                ++i;
                if (!fraction(s, i, msecs)) return std::nullopt;
            }
        }
    } else if (!dateAlone) {
        return std::nullopt;
    }
    qint64 offset = 0; // minutes east of UTC
    if (i < s.size()) {
        if (!zoneAllowed) return std::nullopt;
        if (s[i] == 'Z' || s[i] == 'z') {
            ++i;
        } else if (s[i] == '+' || s[i] == '-') {
            const int sign = s[i] == '-' ? -1 : 1;
            ++i;
            int zh = 0, zm = 0;
            if (!digits(s, i, 2, 2, zh)) return std::nullopt;
            if (i < s.size() && s[i] == ':') ++i;
            if (i < s.size() && !digits(s, i, 2, 2, zm)) return std::nullopt;
            if (zh > 14 || zm > 59) return std::nullopt;
            offset = qint64(sign) * (zh * 60 + zm);
        }
        if (i != s.size()) return std::nullopt;
    }
    const auto wall = civilMsecs(year, month, day, hour, minute, second * qint64(1000) + msecs);
    if (!wall) return std::nullopt;
    result.msecs = *wall - offset * 60000;
    return result;
}

void adviseHugePages(const void* data, qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kHugePage = quintptr(2) << 20;
    if (bytes < qsizetype(2 * kHugePage)) return;
    const quintptr begin = (reinterpret_cast<quintptr>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + quintptr(bytes)) & ~(kHugePage - 1);
    // The aligned start is reached from `data` itself, so that the pointer keeps its origin.
    char* const base = static_cast<char*>(const_cast<void*>(data));
    if (end > begin)
        madvise(base + (begin - reinterpret_cast<quintptr>(data)), size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

std::optional<double> optionalNumber(std::string_view s) {
    if (trimmed(s).empty()) return qQNaN();
    return number(s);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::vector<std::string_view> headerNames(std::string_view line, char separator) {
    std::vector<std::string_view> names;
    if (!line.empty() && line.front() == '#') line.remove_prefix(1);
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        names.push_back(trimmed(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return names;
}

int columnNamed(std::string_view name, std::span<const ColumnName> columns) {
    name = trimmed(name);
    for (const ColumnName& c : columns)
        if (sameName(name, c.name)) return c.column;
    return -1;
}

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

TextLines::TextLines(QByteArrayView source, qsizetype longestLine)
    : bytes_(withoutBom(source)), longest_(longestLine), utf8_(bytes_.isValidUtf8()) {}

bool TextLines::next(QString& line) {
    if (pos_ >= bytes_.size()) return false;
    const char* start = bytes_.data() + pos_;
    const LineSpan span = lineAt(start, bytes_.data() + bytes_.size());
    const qsizetype length = span.stop - start;
    pos_ += span.next - start;
    ++number_;
    tooLongLine_ = length > longest_;
    if (tooLongLine_) {
        line.clear();
        return true;
    }
    const QByteArrayView piece(start, length);
    if (!utf8_ && !shiftJis_) shiftJis_.emplace("windows-31j", QStringConverter::Flag::Stateless);
    line = utf8_ || !shiftJis_->isValid() ? QString::fromUtf8(piece) : shiftJis_->decode(piece);
    return true;
}

bool tooLong(std::string_view utf8) {
    if (utf8.size() <= size_t(kLongestField)) return false;
    if (utf8.size() > size_t(4 * kLongestField)) return true;
    // Characters are the bytes that do not continue one.
    const auto characters =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
    return characters > kLongestField;
}

std::string foldToAscii(QStringView s) {
    std::string out;
    out.reserve(size_t(s.size()));
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c < 0x100)
            out += char(c);
        else if (c >= 0xFF01 && c <= 0xFF5E)
            out += char(c - 0xFEE0); // full-width ASCII
        else if (c == 0x3000 || c == u'日')
            out += ' '; // ideographic space; the day's mark before the time
        else if (c == 0x2212 || c == 0x2010 || c == 0x2012 || c == 0x2013)
            out += '-';
        else if (c == 0x2032 || c == u'分')
            out += '\'';
        else if (c == 0x2033 || c == u'秒')
            out += '"';
        else if (c == u'度')
            out += char(0xB0);
        else if (c == u'年' || c == u'月')
            out += '/';
        else if (c == u'時')
            out += ':';
        else
            out += '?';
    }
    return out;
}

Builder::Builder(Read& r, Clock clock, qint64 totalWork, const Progress& progress)
    : read(r), callback_(progress), total_(totalWork) {
    read.clock = clock;
}

bool Builder::timeInRange(const Event& e) const {
    if (!e.timeKnown) return true;
    // The time must be written in either zone with a year of 1 .. 9999: the last hours of 9999 in
    // UTC are in the year 10000 in JST, the first of year 1 in JST before it in UTC.
    using std::chrono::January, std::chrono::year;
    constexpr qint64 kFirst = epochDays(year(1) / January / 1) * kMsecsPerDay;
    constexpr qint64 kLast = epochDays(year(10000) / January / 1) * kMsecsPerDay - 1;
    const qint64 utc = read.clock == Clock::Jst ? e.msecs - kJstOffsetMs : e.msecs;
    const qint64 jst = read.clock == Clock::Utc ? e.msecs + kJstOffsetMs : e.msecs;
    return utc >= kFirst && jst <= kLast;
}

// Where a hypocentre can be: a depth from 10 km above sea level (the highest mountains) to
// 1000 km (the deepest earthquakes are some 700 km down), a magnitude from -5 to 12.
bool Builder::onEarth(const Event& e) {
    if (!(e.lat >= -90 && e.lat <= 90) || !(e.lon >= -180 && e.lon < 360)) return false;
    if (!std::isnan(e.depthKm) && !(e.depthKm >= -10 && e.depthKm <= 1000)) return false;
    if (!std::isnan(e.mag) && !(e.mag >= -5 && e.mag <= 12)) return false;
    return true;
}

void Builder::skip(qint64 entry) {
    ++read.entries;
    ++read.skipped;
    if (read.firstSkipped.size() < Read::kFirstSkippedKept) read.firstSkipped.append(entry);
}

void Builder::skipOutOfRange(qint64 entry) {
    skip(entry);
    ++read.outOfRange;
    if (read.firstOutOfRange.size() < Read::kFirstSkippedKept) read.firstOutOfRange.append(entry);
}

void Builder::timeUnknown(qint64 entry) {
    ++read.timesUnknown;
    if (read.firstTimesUnknown.size() < Read::kFirstSkippedKept) read.firstTimesUnknown.append(entry);
}

void Builder::keep(Event& e, qsizetype offset, qsizetype idBytes) {
    const qsizetype placeBytes = read.strings.size() - offset - idBytes;
    // Both are at most kLongestField characters of a few bytes each: far under 32767.
    Q_ASSERT(idBytes <= SHRT_MAX && placeBytes <= SHRT_MAX);
    e.placeOffset = offset + idBytes;
    e.idLength = qint16(idBytes);
    e.placeLength = qint16(placeBytes);
    read.events.push_back(e);
}

void Builder::add(Event e, std::string_view id, std::string_view place, std::string_view magType,
                  qint64 entry) {
    if (depthDivisor != 1) e.depthKm /= depthDivisor;
    if (!onEarth(e)) return skipOutOfRange(entry);
    if (!timeInRange(e) || tooLong(place) || tooLong(magType) || tooLong(id)) return skip(entry);
    ++read.entries;
    const qsizetype offset = read.strings.size();
    const qsizetype idBytes = appendText(trimmed(id));
    appendText(trimmed(place));
    e.magType = intern(trimmed(magType));
    keep(e, offset, idBytes);
}

void Builder::add(Event e, QStringView id, QStringView place, QStringView magType, qint64 entry) {
    if (depthDivisor != 1) e.depthKm /= depthDivisor;
    if (!onEarth(e)) return skipOutOfRange(entry);
    if (!timeInRange(e) || tooLong(place) || tooLong(magType) || tooLong(id)) return skip(entry);
    ++read.entries;
    const qsizetype offset = read.strings.size();
    const qsizetype idBytes = appendText(id.trimmed());
    appendText(place.trimmed());
    e.magType = magType.trimmed().isEmpty() ? -1 : intern(magType.trimmed().toUtf8().toStdString());
    keep(e, offset, idBytes);
}

void Builder::expect(qint64 bytes, qint64 shortestLine) {
    read.events.reserve(size_t(bytes / std::max<qint64>(1, shortestLine) + 16));
    const size_t eventBytes = read.events.capacity() * sizeof(Event);
    adviseHugePages(read.events.data(), qsizetype(eventBytes));
    read.strings.reserve(bytes / 2 + 64);
    adviseHugePages(read.strings.constData(), read.strings.capacity());
}

void Builder::fail(Read::Status status, const QString& message) {
    failedStatus = status;
    read.message = message;
}

void Builder::remark(const QString& text) {
    read.message = read.message.isEmpty() ? text : read.message + u'\n' + text;
}

bool Builder::progress(qint64 done) {
    if (!callback_ || stopped_) return !stopped_;
    if (done >= nextReport_) {
        nextReport_ = done + std::max<qint64>(1, total_ / 128);
        if (!callback_(done, total_)) stopped_ = true;
    }
    return !stopped_;
}

qsizetype Builder::appendText(std::string_view utf8) {
    const qsizetype offset = read.strings.size();
    // Room for the worst case, every character a space that becomes a two-byte no-break space,
    // written in one pass and cut to what was written.
    read.strings.resize(offset + 2 * qsizetype(utf8.size()));
    char* const start = read.strings.data() + offset;
    char* p = start;
    for (const char c : utf8) {
        if (uchar(c) > 0x20 && uchar(c) < 0x7F) {
            *p++ = c;
        } else if (uchar(c) >= 0x80) {
            // Checked and with every kind of space made a no-break space: through UTF-16.
            read.strings.truncate(offset);
            if (!QByteArrayView(utf8.data(), qsizetype(utf8.size())).isValidUtf8()) ++notUtf8;
            const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            return appendText(QStringView(text));
        } else { // spaces and control characters (tabs, line breaks) would split the field
            *p++ = '\xC2';
            *p++ = '\xA0';
        }
    }
    read.strings.truncate(offset + (p - start));
    return p - start;
}

qsizetype Builder::appendText(QStringView text) {
    const qsizetype offset = read.strings.size();
    QString copy = text.trimmed().toString();
    for (QChar& c : copy)
        if (c.isSpace() || c.category() == QChar::Other_Control) c = QChar(0x00A0);
    read.strings.append(copy.toUtf8());
    return read.strings.size() - offset;
}

qint16 Builder::intern(std::string_view utf8) {
    if (utf8.empty()) return -1;
    constexpr qsizetype kMostTypes = 32767; // a catalogue has a few dozen; beyond that they are noise
    if (lastType_ >= 0 && read.magTypes.at(lastType_) == QByteArrayView(utf8.data(), qsizetype(utf8.size())))
        return lastType_;
    const auto found = typeIndex_.find(utf8);
    if (found != typeIndex_.end()) return lastType_ = found->second;
    if (read.magTypes.size() >= kMostTypes) return -1;
    const qsizetype before = read.strings.size();
    const qsizetype length = appendText(utf8); // the same replacements as a place, then moved out
    read.magTypes.append(read.strings.mid(before, length));
    read.strings.truncate(before);
    const qint16 index = qint16(read.magTypes.size() - 1);
    typeIndex_.emplace(std::string(utf8), index);
    return lastType_ = index;
}

void Builder::addRow(const RowText& row, qint64 entry) {
    for (const std::string_view field : {row.time, row.lat, row.lon, row.depth, row.mag})
        if (tooLong(field)) return skip(entry);
    const auto when = parseDateTime(row.time, false, true);
    const auto latitude = number(row.lat);
    const auto longitude = number(row.lon);
    const auto depthKm = optionalNumber(row.depth);
    const auto magnitude = optionalNumber(row.mag);
    if (!when || !when->hasTime || !latitude || !longitude || !depthKm || !magnitude) {
        skip(entry);
        return;
    }
    Event e;
    e.msecs = when->msecs;
    e.secondsKnown = when->secondsKnown;
    e.lat = *latitude;
    e.lon = *longitude;
    e.depthKm = *depthKm;
    e.mag = *magnitude;
    add(e, row.id, row.place, row.magType, entry);
}

} // namespace Catalogue::Detail
