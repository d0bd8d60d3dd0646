// The public steps of a catalogue import: detection, reading (through the reader of the
// format), time order, filters, the written list and the notice.
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueReaders.h"
#include "list/Normalise.h"
#include "maps/BaseMaps.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace Catalogue {

using namespace Detail;

// ---- the formats

namespace {

// What detection looks at: the source from its first byte that is not a space, its first line,
// and its first lines as text (decoded when first asked for: JSON and XML never need them).
class Sample {
  public:
    explicit Sample(QByteArrayView text) : text(text) {
        const char* const end = text.data() + std::min<qsizetype>(text.size(), 65536);
        first = std::string_view(text.data(), size_t(lineAt(text.data(), end).stop - text.data()));
    }
    QByteArrayView text;
    std::string_view first;

    // The first 200 lines of the first 64 kB, cut after a line end; UTF-8 or Shift_JIS.
    const QStringList& lines() const {
        if (decoded_) return lines_;
        decoded_ = true;
        QByteArrayView head = text;
        if (head.size() > 65536) {
            const qsizetype cut =
                std::max(head.first(65536).lastIndexOf('\n'), head.first(65536).lastIndexOf('\r'));
            head = head.first(cut > 0 ? cut : 65536);
        }
        TextLines reader(head);
        QString line;
        while (reader.next(line) && lines_.size() < 200)
            lines_.append(line);
        return lines_;
    }

  private:
    mutable bool decoded_ = false;
    mutable QStringList lines_;
};

bool hasNames(const std::vector<std::string_view>& names, std::initializer_list<const char*> wanted) {
    for (const char* w : wanted)
        if (std::none_of(names.begin(), names.end(), [&](std::string_view n) { return sameName(n, w); }))
            return false;
    return true;
}

// A field of the viewer's own list that is a number where the list has one, or "-".
bool listNumber(QStringView field) {
    if (field == u"-") return true;
    const std::string text = field.toLatin1().toStdString();
    return number(text).has_value();
}
bool listYear(QStringView field) {
    return field.size() == 4 && std::all_of(field.begin(), field.end(), [](QChar c) { return c.isDigit(); });
}

bool looksLikeGeoJson(const Sample& s) {
    return s.text.front() == '{' || s.text.front() == '[';
}

bool looksLikeQuakeMl(const Sample& s) {
    return s.text.front() == '<';
}

bool looksLikeFdsn(const Sample& s) {
    return s.first.find('|') != std::string_view::npos &&
           hasNames(headerNames(trimmed(s.first), '|'), {"time", "latitude", "longitude"});
}

bool looksLikeUsgsCsv(const Sample& s) {
    return hasNames(headerNames(trimmed(s.first), ','), {"time", "latitude", "longitude"});
}

bool looksLikeJmaRecords(const Sample& s) {
    return !s.lines().isEmpty() && looksLikeJma(s.lines().front());
}

bool looksLikeListIe(const Sample& s) {
    int checked = 0;
    for (const QString& line : s.lines()) {
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 12 || !listYear(fields[0])) return false;
        for (int f = 0; f < 10; ++f)
            if (!listNumber(fields[f])) return false;
        if (++checked == 10) break;
    }
    return checked > 0;
}

bool looksLikeListNn(const Sample& s) {
    const QStringList& lines = s.lines();
    qsizetype first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    if (lines.size() - first < 12) return false;
    if (!listYear(lines[first].trimmed())) return false;
    for (int f = 0; f < 10; ++f) {
        const QString field = lines[first + f].trimmed();
        if (field.contains(u' ') || !listNumber(field)) return false;
    }
    return !lines[first + 10].trimmed().isEmpty();
}

bool looksLikeTableText(const Sample& s) {
    return looksLikeTable(s.lines().join(u'\n'));
}

// One format: its command-line name, its title for the user and the phrase that names such a
// source in a sentence ("Nothing could be read from this table"), the zone of its times, the
// unit of its depths, what its skipped entries are counted in, and how it is found and read.
// The viewer's own lists are found but not read: they are loaded as they are, as `notRead` says.
struct FormatRow {
    Format format;
    const char* name;
    const char* title;  // translated in the context "Catalogue"
    const char* phrase; // nullptr: "this source"
    Clock clock;
    bool depthInMetres;
    bool countsEntries; // skipped entries (JSON features, QuakeML events) rather than lines
    bool (*detect)(const Sample&);
    void (*read)(QByteArrayView, Builder&);
    const char* notRead; // why a format found is not read, when it has no reader
};

// In the order detection tries them: the first that fits names the source.
constexpr FormatRow kFormats[] = {
    {Format::GeoJson, "geojson", QT_TRANSLATE_NOOP("Catalogue", "USGS GeoJSON"),
     QT_TRANSLATE_NOOP("Catalogue", "this USGS GeoJSON"), Clock::Utc, false, true, looksLikeGeoJson,
     readGeoJson, nullptr},
    {Format::QuakeMl, "quakeml", QT_TRANSLATE_NOOP("Catalogue", "QuakeML"),
     QT_TRANSLATE_NOOP("Catalogue", "this QuakeML document"), Clock::Utc, true, true, looksLikeQuakeMl,
     readQuakeMl, nullptr},
    {Format::Fdsn, "fdsn", QT_TRANSLATE_NOOP("Catalogue", "FDSN event text"),
     QT_TRANSLATE_NOOP("Catalogue", "this FDSN event text"), Clock::Utc, false, false, looksLikeFdsn,
     readFdsn, nullptr},
    {Format::UsgsCsv, "csv", QT_TRANSLATE_NOOP("Catalogue", "USGS CSV"),
     QT_TRANSLATE_NOOP("Catalogue", "this USGS CSV"), Clock::Utc, false, false, looksLikeUsgsCsv, readUsgsCsv,
     nullptr},
    {Format::Jma, "jma", QT_TRANSLATE_NOOP("Catalogue", "JMA hypocentre records"),
     QT_TRANSLATE_NOOP("Catalogue", "these JMA hypocentre records"), Clock::Jst, false, false,
     looksLikeJmaRecords, readJma, nullptr},
    {Format::ListIe, "ie", QT_TRANSLATE_NOOP("Catalogue", "a list of twelve fields side by side"),
     QT_TRANSLATE_NOOP("Catalogue", "this list"), Clock::Unstated, false, false, looksLikeListIe, nullptr,
     QT_TRANSLATE_NOOP("Catalogue",
                       "This is a list of twelve fields side by side: load it with LOAD(IE) as it is.")},
    {Format::ListNn, "nn", QT_TRANSLATE_NOOP("Catalogue", "a list of one field on each line"),
     QT_TRANSLATE_NOOP("Catalogue", "this list"), Clock::Unstated, false, false, looksLikeListNn, nullptr,
     QT_TRANSLATE_NOOP("Catalogue",
                       "This is a list of one field on each line: load it with LOAD(NN) as it is.")},
    {Format::Table, "table", QT_TRANSLATE_NOOP("Catalogue", "a table"),
     QT_TRANSLATE_NOOP("Catalogue", "this table"), Clock::Unstated, false, false, looksLikeTableText,
     readTable, nullptr},
};

const FormatRow* rowOf(Format format) {
    for (const FormatRow& row : kFormats)
        if (row.format == format) return &row;
    return nullptr;
}

} // namespace

QString formatName(Format format) {
    if (format == Format::Auto) return QStringLiteral("auto");
    const FormatRow* row = rowOf(format);
    return row ? QLatin1String(row->name) : QStringLiteral("unknown");
}

std::optional<Format> formatFromName(QStringView name) {
    name = name.trimmed();
    if (name.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) return Format::Auto;
    for (const FormatRow& row : kFormats)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.format;
    return std::nullopt;
}

QString formatTitle(Format format) {
    if (format == Format::Auto) return Text::tr("found from the content");
    const FormatRow* row = rowOf(format);
    return row ? Text::tr(row->title) : Text::tr("an unknown format");
}

Format detect(QByteArrayView source) {
    QByteArrayView bytes = withoutBom(source);
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i == bytes.size()) return Format::Unknown;
    const Sample sample(bytes.sliced(i));
    for (const FormatRow& row : kFormats)
        if (row.detect(sample)) return row.format;
    return Format::Unknown;
}

// ---- reading

namespace {

// The order of time: events of no known time after every other.
qint64 timeKey(const Event& e) {
    return e.timeKnown ? e.msecs : std::numeric_limits<qint64>::max();
}

// Time order, oldest first, equal times kept in the source's order. Sources come oldest
// first (JMA), newest first (FDSN services, USGS) or mixed; the first two cost one pass.
void sortEvents(std::vector<Event>& events) {
    const auto older = [](const Event& a, const Event& b) { return timeKey(a) < timeKey(b); };
    if (std::is_sorted(events.begin(), events.end(), older)) return;
    const auto newer = [](const Event& a, const Event& b) { return timeKey(a) > timeKey(b); };
    if (std::is_sorted(events.begin(), events.end(), newer)) {
        std::reverse(events.begin(), events.end());
        // Equal times came reversed with the rest: back into the source's order.
        for (auto run = events.begin(); run != events.end();) {
            auto end =
                std::find_if(run, events.end(), [&](const Event& e) { return timeKey(e) != timeKey(*run); });
            std::reverse(run, end);
            run = end;
        }
        return;
    }
    // The order found on keys of 16 bytes, then the events moved into it in place, cycle by
    // cycle: no second copy of the events, which would double their memory at the peak.
    std::vector<std::pair<qint64, quint32>> keys(events.size());
    for (size_t k = 0; k < events.size(); ++k)
        keys[k] = {timeKey(events[k]), quint32(k)};
    std::sort(keys.begin(), keys.end());
    for (size_t start = 0; start < keys.size(); ++start) {
        // keys[k].second is the event that belongs at k; a place filled is marked by its own index.
        if (keys[start].second == start) continue;
        const Event first = events[start];
        size_t at = start;
        for (;;) {
            const size_t from = keys[at].second;
            keys[at].second = quint32(at);
            if (from == start) {
                events[at] = first;
                break;
            }
            events[at] = events[from];
            at = from;
        }
    }
}

// The first entries of a count, "3, 7, …".
QString entryList(qint64 count, const QList<qint64>& first) {
    QStringList numbers;
    for (const qint64 n : first)
        numbers << QString::number(n);
    if (count > first.size()) numbers << QStringLiteral("…");
    return numbers.join(QStringLiteral(", "));
}
QString skippedList(const Read& r) {
    return entryList(r.skipped, r.firstSkipped);
}

bool isList(Format f) {
    return f == Format::ListIe || f == Format::ListNn;
}

bool countsEntries(Format f) {
    const FormatRow* row = rowOf(f);
    return row && row->countsEntries;
}

QString skippedSentence(const Read& r) {
    if (r.skipped == 0) return {};
    // A list's records out of the Earth's range are told apart from those that do not read.
    if (isList(r.format)) {
        QStringList sentences;
        if (r.outOfRange > 0)
            sentences << Text::tr("%n record(s) out of the range of the Earth (a latitude past 90°, a "
                                  "longitude outside -180° to 360°, a depth outside -10 to 1000 km or a "
                                  "magnitude outside -5 to 12) were skipped (line %1).",
                                  nullptr, int(std::min<qint64>(r.outOfRange, INT_MAX)))
                             .arg(entryList(r.outOfRange, r.firstOutOfRange));
        const qint64 unreadable = r.skipped - r.outOfRange;
        if (unreadable > 0) {
            QList<qint64> first;
            for (const qint64 n : r.firstSkipped)
                if (!r.firstOutOfRange.contains(n)) first << n;
            sentences << Text::tr("%n record(s) without a latitude and longitude that read as numbers, or "
                                  "with a field longer than 1000 characters, were skipped (line %1).",
                                  nullptr, int(std::min<qint64>(unreadable, INT_MAX)))
                             .arg(entryList(unreadable, first));
        }
        return sentences.join(u'\n');
    }
    return countsEntries(r.format)
               ? Text::tr("%n entry(ies) could not be read and were skipped (%1).", nullptr, int(r.skipped))
                     .arg(skippedList(r))
               : Text::tr("%n line(s) could not be read and were skipped (%1).", nullptr, int(r.skipped))
                     .arg(skippedList(r));
}

// The source named in a sentence, "Nothing could be read from this table": a title such as "a
// table" does not read right there.
QString sourcePhrase(Format format) {
    const FormatRow* row = rowOf(format);
    return row && row->phrase ? Text::tr(row->phrase) : Text::tr("this source");
}

void finish(Read& r, Builder& b) {
    if (b.failedStatus) {
        r.status = *b.failedStatus;
        r.events.clear();
        return;
    }
    if (b.cancelled()) {
        r.status = Read::Status::Cancelled;
        r.events.clear();
        r.message = Text::tr("The import was cancelled.");
        return;
    }
    sortEvents(r.events);
    if (b.notUtf8 > 0)
        b.remark(Text::tr("%n place(s) or magnitude type(s) held bytes that are not UTF-8: they are shown as "
                          "\uFFFD.",
                          nullptr, int(std::min<qint64>(b.notUtf8, INT_MAX))));
    if (r.events.empty()) {
        r.status = Read::Status::Empty;
        const QString why = r.entries == 0 ? Text::tr("it holds no events.") : skippedSentence(r);
        const QString remark = r.message; // what the reader found wrong with the source, if anything
        r.message = Text::tr("Nothing could be read from %1: %2").arg(sourcePhrase(r.format), why);
        if (!remark.isEmpty()) r.message += u' ' + remark;
        return;
    }
    r.status = Read::Status::Read;
}

} // namespace

Read read(QByteArrayView source, Format format, const Progress& progress, DepthUnit depthUnit) {
    Read r;
    r.format = format == Format::Auto ? detect(source) : format;
    const QByteArrayView bytes = withoutBom(source);
    const FormatRow* const row = rowOf(r.format);
    if (!row || !row->read) {
        if (row && row->notRead) {
            r.message = Text::tr(row->notRead);
            return r;
        }
        r.format = Format::Unknown;
        r.message = Text::tr("This is not a catalogue the import reads: FDSN event text, USGS CSV or "
                             "GeoJSON, QuakeML, JMA hypocentre records, or a table of hypocentres.");
        return r;
    }
    Builder b(r, row->clock, bytes.size(), progress);
    const bool metresStated = row->depthInMetres;
    const bool metres = depthUnit == DepthUnit::AsStated ? metresStated : depthUnit == DepthUnit::Metres;
    b.depthDivisor = metres ? 1000 : 1;
    if (metres != metresStated)
        b.remark(metres ? Text::tr("Depths read in metres, as asked, where the format gives kilometres.")
                        : Text::tr("Depths read in kilometres, as asked, where the format gives metres."));
    row->read(bytes, b);
    finish(r, b);
    return r;
}

Read readList(QStringView text, Format shape, const Progress& progress) {
    Read r;
    r.format = shape == Format::ListNn ? Format::ListNn : Format::ListIe;
    // Line breaks as the paste box makes them, so that lines are counted as a load counts them.
    const QString pasted = asPasted(text);
    Builder b(r, Clock::Unstated, pasted.count(u'\r') + 1, progress);
    readViewerList(pasted, r.format == Format::ListNn, b);
    finish(r, b);
    return r;
}

// ---- filters

qint64 wallClock(const Read& read, const Event& event, Zone zone) {
    if (read.clock == Clock::Utc && zone == Zone::Jst) return event.msecs + kJstOffsetMs;
    if (read.clock == Clock::Jst && zone == Zone::Utc) return event.msecs - kJstOffsetMs;
    return event.msecs;
}

Selection select(const Read& read, const Filter& filter, Zone zone, qint64 limit) {
    Selection s;
    // No event falls on a map the viewer does not have.
    if (filter.map && (*filter.map < 1 || *filter.map > int(kBaseMaps.size()))) return s;
    for (size_t k = 0; k < read.events.size(); ++k) {
        const Event& e = read.events[k];
        if (filter.map && !baseMap(*filter.map).contains(e.lat, e.lon)) continue;
        if (filter.box && !filter.box->contains(e.lat, e.lon)) continue;
        if (filter.minMag && !(e.mag >= *filter.minMag)) continue;
        if (filter.minDepth && !(e.depthKm >= *filter.minDepth)) continue;
        if (filter.maxDepth && !(e.depthKm <= *filter.maxDepth)) continue;
        if (filter.from || filter.to) {
            if (!e.timeKnown) continue;
            const qint64 t = wallClock(read, e, zone);
            if (filter.from && t < *filter.from) continue;
            if (filter.to && t >= *filter.to) continue;
        }
        ++s.passed;
        if (limit >= 0 && qint64(s.indices.size()) >= limit)
            ++s.leftOut;
        else
            s.indices.push_back(qsizetype(k));
    }
    return s;
}

// ---- the written list

namespace {

// 0 .. 99 without leading zeros.
inline char* putSmall(char* p, int v) {
    if (v >= 10) *p++ = char('0' + v / 10);
    *p++ = char('0' + v % 10);
    return p;
}

char* putInt(char* p, qint64 v, int minDigits = 1) {
    if (v >= 0 && v < 100 && minDigits <= 2) { // months, days, hours, minutes, seconds
        if (v >= 10 || minDigits == 2) *p++ = char('0' + v / 10);
        *p++ = char('0' + v % 10);
        return p;
    }
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (n < minDigits)
        digits[n++] = '0';
    if (negative) *p++ = '-';
    while (n)
        *p++ = digits[--n];
    return p;
}

// Fixed `Decimals` places, halves rounded away from zero, trailing zeros dropped when asked;
// "-0.0000" is written without its sign. The values written are a few thousand at most, so the
// scaled value is an exact integer of a double; others go through std::to_chars. By hand
// because it writes them faster than std::to_chars does.
template <int Decimals> char* putFixed(char* p, double v, bool trimZeros) {
    constexpr quint64 kScale = Decimals == 4 ? 10000 : Decimals == 3 ? 1000 : 100;
    if (!(std::abs(v) < 1e9)) {
        p = std::to_chars(p, p + 40, v, std::chars_format::fixed, Decimals).ptr;
    } else {
        const double x = v * double(kScale);
        const qint64 scaled = qint64(x < 0 ? x - 0.5 : x + 0.5); // rounded, halves away from zero
        if (scaled < 0) *p++ = '-';
        const quint64 magnitude = quint64(scaled < 0 ? -scaled : scaled);
        p = putInt(p, qint64(magnitude / kScale));
        quint64 fraction = magnitude % kScale;
        if (trimZeros && fraction == 0) return p;
        *p++ = '.';
        for (quint64 unit = kScale / 10; unit > 0; unit /= 10) {
            *p++ = char('0' + fraction / unit);
            fraction %= unit;
            if (trimZeros && fraction == 0) break;
        }
        return p;
    }
    if (trimZeros) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.') --p;
    }
    return p;
}

// The fields after the time: latitude, longitude, depth, magnitude, place and magnitude type,
// and the line end.
char* writeRest(char* p, const Read& read, const Event& e) {
    p = putFixed<4>(p, e.lat, false);
    *p++ = ' ';
    p = putFixed<4>(p, e.lon, false);
    *p++ = ' ';
    if (std::isnan(e.depthKm))
        *p++ = '-';
    else
        p = putFixed<3>(p, e.depthKm, true);
    *p++ = ' ';
    if (std::isnan(e.mag))
        *p++ = '-';
    else
        p = putFixed<2>(p, e.mag, true);
    *p++ = ' ';
    if (e.placeLength > 0) {
        std::memcpy(p, read.strings.constData() + e.placeOffset, size_t(e.placeLength));
        p += e.placeLength;
    } else {
        *p++ = '-';
    }
    *p++ = ' ';
    // A type that was only spaces or unreadable bytes is no type: "-", like a missing one.
    if (e.magType >= 0 && !read.magTypes.at(e.magType).isEmpty()) {
        const QByteArray& type = read.magTypes.at(e.magType);
        std::memcpy(p, type.constData(), size_t(type.size()));
        p += type.size();
    } else {
        *p++ = '-';
    }
    *p++ = '\n';
    return p;
}

} // namespace

QByteArray write(const Read& read, const Selection& selection, Zone zone) {
    // The numbers of a record take at most 80 bytes (a year of 5 digits, 6 for the seconds, 9 for
    // each coordinate, 9 for the depth, 5 for the magnitude, the spaces): the list is written
    // into one block of its largest size, then cut to what it holds.
    constexpr qsizetype kNumbers = 96;
    qsizetype largest = 0;
    for (const qsizetype k : selection.indices) {
        const Event& e = read.events[size_t(k)];
        largest += kNumbers + std::max<qint64>(e.placeLength, 1) +
                   (e.magType >= 0 ? std::max<qsizetype>(read.magTypes.at(e.magType).size(), 1) : 1);
    }
    QByteArray out;
    out.resize(largest);
    adviseHugePages(out.constData(), largest);
    char* const begin = out.data();
    char* p = begin;
    qint64 lastDays = std::numeric_limits<qint64>::min();
    // The calendar's years end at +-32767: the readers keep events of years 1 .. 9999 in either
    // zone only.
    std::chrono::year_month_day date{};
    for (const qsizetype k : selection.indices) {
        const Event& e = read.events[size_t(k)];
        if (!e.timeKnown) { // only the viewer's own lists keep such an event: its time fields not known
            for (int field = 0; field < 6; ++field)
                *p++ = '-', *p++ = ' ';
            p = writeRest(p, read, e);
            continue;
        }
        const qint64 wall = wallClock(read, e, zone);
        qint64 days = wall / kMsecsPerDay;
        qint64 inDay = wall % kMsecsPerDay;
        if (inDay < 0) inDay += kMsecsPerDay, --days;
        if (days != lastDays) { // events come in runs of a day
            lastDays = days;
            date = std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
        }
        const int year = int(date.year());
        if (year >= 1000 && year <= 9999) {
            *p++ = char('0' + year / 1000), *p++ = char('0' + year / 100 % 10);
            *p++ = char('0' + year / 10 % 10), *p++ = char('0' + year % 10);
        } else {
            p = putInt(p, year, 4);
        }
        *p++ = ' ';
        p = putSmall(p, int(unsigned(date.month())));
        *p++ = ' ';
        p = putSmall(p, int(unsigned(date.day())));
        *p++ = ' ';
        const int msOfDay = int(inDay);
        p = putSmall(p, msOfDay / 3600000);
        *p++ = ' ';
        p = putSmall(p, msOfDay / 60000 % 60);
        *p++ = ' ';
        if (e.secondsKnown) {
            const int ms = msOfDay % 60000;
            p = putSmall(p, ms / 1000);
            if (int fraction = ms % 1000) {
                *p++ = '.';
                for (int unit = 100; unit > 0 && fraction > 0; unit /= 10) {
                    *p++ = char('0' + fraction / unit);
                    fraction %= unit;
                }
            }
        } else {
            *p++ = '-';
        }
        *p++ = ' ';
        p = writeRest(p, read, e);
    }
    out.truncate(p - begin);
    return out;
}

QString notice(const Read& read, const Selection& selection, Zone zone) {
    QStringList lines;
    lines << Text::tr("Read %n event(s) from %1.", nullptr, int(read.events.size()))
                 .arg(formatTitle(read.format));
    lines << Text::tr("%n event(s) passed the filters.", nullptr, int(selection.passed));
    if (selection.leftOut > 0)
        lines << Text::tr("%n event(s) left out by the limit (the oldest are kept).", nullptr,
                          int(selection.leftOut));
    if (read.skipped > 0) lines << skippedSentence(read);
    if (read.timesUnknown > 0)
        lines << Text::tr("%n record(s) whose time could not be read (a field that is not a number, a "
                          "day or month that does not exist) are kept without a time (line %1).",
                          nullptr, int(std::min<qint64>(read.timesUnknown, INT_MAX)))
                     .arg(entryList(read.timesUnknown, read.firstTimesUnknown));
    if (read.clock == Clock::Unstated)
        lines << Text::tr("Times as the source gives them; their zone is not stated.");
    else if (zone == Zone::Jst)
        lines << Text::tr("Times in JST (UTC+9).");
    else
        lines << Text::tr("Times in UTC.");
    if (read.status == Read::Status::Read && !read.message.isEmpty()) lines << read.message;
    return lines.join(u'\n');
}

// ---- the command line's helpers

std::optional<std::variant<int, Box>> parseRegion(QStringView text) {
    const QString t = text.trimmed().toString();
    bool ok = false;
    const int map = t.toInt(&ok);
    if (ok) {
        if (map >= 1 && map <= int(kBaseMaps.size())) return map;
        return std::nullopt;
    }
    const QStringList parts = t.split(u',');
    if (parts.size() != 4) return std::nullopt;
    double v[4];
    for (int k = 0; k < 4; ++k) {
        const auto n = number(parts[k].trimmed().toStdString());
        if (!n) return std::nullopt;
        v[k] = *n;
    }
    const Box box{v[0], v[1], v[2], v[3]};
    if (!(box.south >= -90 && box.north <= 90 && box.south <= box.north)) return std::nullopt;
    if (!(box.west >= -180 && box.west <= 360 && box.east >= -180 && box.east <= 360)) return std::nullopt;
    return box;
}

std::optional<qint64> parseTime(QStringView text) {
    const std::string t = foldToAscii(text.trimmed());
    const auto dt = parseDateTime(t, true, false);
    if (!dt) return std::nullopt;
    return dt->msecs;
}

} // namespace Catalogue
