// Tables of hypocentres as people copy them from web pages and spreadsheets: a header naming
// the columns in English or Japanese, cells separated by tabs, commas, semicolons or runs of
// spaces (ideographic ones too); or, without a header, the lists Japanese web pages show
// ("2024  1  1 16:10  9.5   37°29.8'N  137°16.2'E   16     7.6   能登半島沖"). Full-width digits
// and signs are read as their ASCII forms, units in the cells ("16km", "M7.6") are allowed, and
// coordinates come in decimal degrees or in degrees and minutes. The zone of the times is not
// stated: they are kept as they stand. A column named id (or event id) gives the events' ids.
#include "catalogue/CatalogueReaders.h"

namespace Catalogue::Detail {

namespace {

enum Column {
    Time,
    Date,
    Year,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    Lat,
    Lon,
    Depth,
    Mag,
    Place,
    MagType,
    Id,
    kColumns
};

struct Layout {
    QChar separator; // '\t', ',', ';', or ' ' for runs of spaces
    int at[kColumns];
    int count = 0; // cells in the header
    bool has(Column c) const { return at[c] >= 0; }
};

Column columnOf(const QString& cell) {
    QString name = cell.normalized(QString::NormalizationForm_KC).toLower();
    // A unit after the name: "深さ(km)", "depth [km]".
    for (qsizetype k = 0; k < name.size(); ++k)
        if (name[k] == u'(' || name[k] == u'[') {
            name.truncate(k);
            break;
        }
    name = name.trimmed();
    static constexpr std::pair<Column, const char16_t*> kNames[] = {
        {Time, u"time"},
        {Time, u"datetime"},
        {Time, u"date time"},
        {Time, u"date/time"},
        {Time, u"origin time"},
        {Time, u"origintime"},
        {Time, u"発生時刻"},
        {Time, u"発生日時"},
        {Time, u"日時"},
        {Time, u"時刻"},
        {Date, u"date"},
        {Date, u"日付"},
        {Date, u"年月日"},
        {Year, u"year"},
        {Year, u"年"},
        {Month, u"month"},
        {Month, u"月"},
        {Day, u"day"},
        {Day, u"日"},
        {Hour, u"hour"},
        {Hour, u"時"},
        {Minute, u"minute"},
        {Minute, u"min"},
        {Minute, u"分"},
        {Second, u"second"},
        {Second, u"sec"},
        {Second, u"秒"},
        {Lat, u"lat"},
        {Lat, u"latitude"},
        {Lat, u"緯度"},
        {Lon, u"lon"},
        {Lon, u"lng"},
        {Lon, u"long"},
        {Lon, u"longitude"},
        {Lon, u"経度"},
        {Depth, u"depth"},
        {Depth, u"深さ"},
        {Mag, u"mag"},
        {Mag, u"magnitude"},
        {Mag, u"m"},
        {Mag, u"マグニチュード"},
        {Mag, u"規模"},
        {Place, u"place"},
        {Place, u"region"},
        {Place, u"location"},
        {Place, u"震央地名"},
        {Place, u"震源地"},
        {Place, u"震央"},
        {Place, u"地名"},
        {MagType, u"magtype"},
        {MagType, u"mag type"},
        {MagType, u"magnitude type"},
        {Id, u"id"},
        {Id, u"event id"},
        {Id, u"eventid"},
        {Id, u"event_id"},
    };
    for (const auto& [column, n] : kNames)
        if (name == QStringView(n)) return column;
    return kColumns;
}

bool isSpaceLike(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QStringList splitCells(QStringView line, QChar separator) {
    QStringList cells;
    if (separator == u' ') {
        qsizetype i = 0;
        while (i < line.size()) {
            while (i < line.size() && isSpaceLike(line[i]))
                ++i;
            const qsizetype start = i;
            while (i < line.size() && !isSpaceLike(line[i]))
                ++i;
            if (i > start) cells << line.mid(start, i - start).toString();
        }
        return cells;
    }
    // A separator inside double quotes belongs to the cell.
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"')
                cell += u'"', ++i;
            else
                quoted = !quoted;
        } else if (c == separator && !quoted) {
            cells << cell.trimmed();
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell.trimmed();
    return cells;
}

std::optional<Layout> headerLayout(QStringView line) {
    for (const QChar separator : {QChar(u'\t'), QChar(u','), QChar(u';'), QChar(u' ')}) {
        if (separator != u' ' && !line.contains(separator)) continue;
        QStringList cells = splitCells(line, separator);
        if (separator == u' ') {
            // A unit set apart from its name, "深さ (km)", belongs to the name before it.
            for (qsizetype k = cells.size() - 1; k > 0; --k)
                if (cells[k].startsWith(u'(') || cells[k].startsWith(u'[')) cells.removeAt(k);
        }
        Layout l;
        l.separator = separator;
        l.count = int(cells.size());
        placeColumns(
            cells, [](const QString& cell) { return int(columnOf(cell)); }, l.at);
        if (l.has(Lat) && l.has(Lon) && (l.has(Time) || l.has(Date) || l.has(Year))) return l;
    }
    return std::nullopt;
}

// Text of a cell, with hemisphere words made letters, for the ASCII parsers.
std::string folded(QStringView cell) {
    QString t = cell.trimmed().toString();
    t.replace(QStringLiteral("北緯"), QStringLiteral("N"))
        .replace(QStringLiteral("南緯"), QStringLiteral("S"))
        .replace(QStringLiteral("東経"), QStringLiteral("E"))
        .replace(QStringLiteral("西経"), QStringLiteral("W"));
    return std::string(trimmed(foldToAscii(t)));
}

// A cell the source leaves without a value.
bool noValue(QStringView cell) {
    const QStringView t = cell.trimmed();
    return t.isEmpty() || t == u"-" || t == u"－" || t == u"—" || t == u"―" || t == u"不明" || t == u"n/a" ||
           t == u"N/A";
}

// Decimal degrees ("37.4967", "-122.5", "37.5N") or degrees and minutes, seconds too
// ("37°29.8'N", "37°29′48″N", "北緯37度29.8分"). S and W are negative.
std::optional<double> coordinate(QStringView cell, bool latitude) {
    std::string s = folded(cell);
    if (s.empty()) return std::nullopt;
    char hemisphere = 0;
    const auto isHemisphere = [&](char c) {
        c = char(c & ~0x20);
        return latitude ? c == 'N' || c == 'S' : c == 'E' || c == 'W';
    };
    if (isHemisphere(s.front()))
        hemisphere = char(s.front() & ~0x20), s.erase(0, 1);
    else if (isHemisphere(s.back()))
        hemisphere = char(s.back() & ~0x20), s.pop_back();
    std::string_view body = trimmed(s);
    double value = 0;
    const size_t degreeSign = body.find(char(0xB0));
    if (degreeSign == std::string_view::npos) {
        const auto v = number(body);
        if (!v) return std::nullopt;
        value = *v;
    } else {
        const auto degrees = number(body.substr(0, degreeSign));
        if (!degrees) return std::nullopt;
        std::string_view rest = trimmed(body.substr(degreeSign + 1));
        double minutes = 0, seconds = 0;
        if (!rest.empty()) {
            if (*degrees != std::trunc(*degrees)) return std::nullopt; // "37.5°29'"
            const size_t prime = rest.find('\'');
            const auto m = number(rest.substr(0, prime));
            if (!m || *m < 0 || *m >= 60) return std::nullopt;
            minutes = *m;
            rest = prime == std::string_view::npos ? std::string_view() : trimmed(rest.substr(prime + 1));
            if (!rest.empty()) {
                if (rest.back() == '"') rest.remove_suffix(1);
                const auto sec = number(rest);
                if (!sec || *sec < 0 || *sec >= 60) return std::nullopt;
                seconds = *sec;
            }
        }
        value = std::abs(*degrees) + minutes / 60 + seconds / 3600;
        if (std::signbit(*degrees)) value = -value;
    }
    if (hemisphere == 'S' || hemisphere == 'W') value = -std::abs(value);
    return value;
}

std::optional<double> depth(QStringView cell) {
    if (noValue(cell)) return qQNaN();
    std::string s = folded(cell);
    if (s.size() >= 2 && sameName(std::string_view(s).substr(s.size() - 2), "km")) s.resize(s.size() - 2);
    return number(s);
}

// "7.6", "M7.6", "Ｍ7.6", "Mw7.6" (then the letters after M are the type).
std::optional<double> magnitude(QStringView cell, QString& type) {
    if (noValue(cell)) return qQNaN();
    const std::string s = folded(cell);
    size_t i = 0;
    if (!s.empty() && (s[0] == 'M' || s[0] == 'm')) {
        i = 1;
        while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
            ++i;
        if (i > 1) type = QString::fromLatin1(s.data(), qsizetype(i));
    }
    return number(std::string_view(s).substr(i));
}

// A date and time in one cell, or a date and a time of day in two.
std::optional<DateTime> dateTime(QStringView date, QStringView time) {
    std::string s = folded(date);
    if (!time.isEmpty()) s += ' ' + folded(time);
    for (char& c : s)
        if (c == '\'') c = ':';
    std::erase(s, '"');
    std::string_view t = trimmed(s);
    while (!t.empty() && (t.back() == ':' || t.back() == 'Z')) // "16時10分", "...09.480Z"
        t.remove_suffix(1);
    const auto dt = parseDateTime(t, false, false);
    if (!dt || !dt->hasTime) return std::nullopt;
    return dt;
}

std::optional<int> wholeCell(QStringView cell) {
    const auto v = number(folded(cell));
    if (!v || *v != std::trunc(*v) || std::abs(*v) > 1e6) return std::nullopt;
    return int(*v);
}

struct Row {
    Event event;
    QString place, magType, id;
};

// The parts of a time of day in one cell, "16:10", "16:10:09.5", "16時10分09.5秒"; empty when
// the cell is not one.
QStringList timeParts(QStringView cell) {
    std::string time = folded(cell);
    for (char& c : time)
        if (c == '\'') c = ':';
    std::erase(time, '"');
    while (!time.empty() && time.back() == ':')
        time.pop_back();
    if (time.find(':') == std::string::npos) return {};
    const QStringList parts = QString::fromLatin1(time.data(), qsizetype(time.size())).split(u':');
    return parts.size() == 2 || parts.size() == 3 ? parts : QStringList();
}

std::optional<Row> rowFromCells(QStringList cells, const Layout& l) {
    // Runs of spaces split a date from its time and a place into words: put them together.
    if (l.separator == u' ') {
        // Web pages head one column "hh:mm" with two names, 時 and 分: the cell apart, as the
        // names stand.
        if (l.has(Hour) && l.at[Minute] == l.at[Hour] + 1 && cells.size() > l.at[Hour]) {
            const QStringList parts = timeParts(cells[l.at[Hour]]);
            if (parts.size() == 2 || (parts.size() == 3 && l.at[Second] == l.at[Minute] + 1)) {
                cells.removeAt(l.at[Hour]);
                for (qsizetype p = 0; p < parts.size(); ++p)
                    cells.insert(l.at[Hour] + p, parts[p]);
            }
        }
        if (l.has(Time) && !l.has(Date) && cells.size() > l.at[Time] + 1 && cells.size() > l.count &&
            !cells[l.at[Time]].contains(u':') && cells[l.at[Time] + 1].contains(u':')) {
            cells[l.at[Time]] += u' ' + cells[l.at[Time] + 1];
            cells.removeAt(l.at[Time] + 1);
        }
        if (l.has(Place) && l.at[Place] == l.count - 1 && cells.size() > l.count) {
            const QStringList words = cells.mid(l.at[Place]);
            cells = cells.mid(0, l.at[Place]);
            cells << words.join(u' ');
        }
    }
    const auto cell = [&](Column c) {
        return l.has(c) && l.at[c] < cells.size() ? QStringView(cells[l.at[c]]) : QStringView();
    };
    for (int c = 0; c < kColumns; ++c)
        if (tooLong(cell(Column(c)))) return std::nullopt;
    Row row;
    Event& e = row.event;
    if (l.has(Year)) {
        const auto y = wholeCell(cell(Year)), mo = wholeCell(cell(Month)), d = wholeCell(cell(Day));
        const auto h = wholeCell(cell(Hour)), mi = wholeCell(cell(Minute));
        double second = 0;
        e.secondsKnown = l.has(Second) && !noValue(cell(Second));
        if (e.secondsKnown) {
            const auto s = number(folded(cell(Second)));
            if (!s || *s < 0) return std::nullopt;
            second = *s;
        }
        if (!y || !mo || !d || !h || !mi) return std::nullopt;
        const auto msecs = civilMsecs(*y, *mo, *d, *h, *mi, std::llround(second * 1000));
        if (!msecs) return std::nullopt;
        e.msecs = *msecs;
    } else {
        const auto dt = l.has(Date) ? dateTime(cell(Date), cell(Time)) : dateTime(cell(Time), {});
        if (!dt) return std::nullopt;
        e.msecs = dt->msecs;
        e.secondsKnown = dt->secondsKnown;
    }
    const auto lat = coordinate(cell(Lat), true);
    const auto lon = coordinate(cell(Lon), false);
    const auto d = depth(cell(Depth));
    const auto m = magnitude(cell(Mag), row.magType);
    if (!lat || !lon || !d || !m) return std::nullopt;
    e.lat = *lat;
    e.lon = *lon;
    e.depthKm = *d;
    e.mag = *m;
    row.place = cell(Place).toString();
    if (l.has(MagType) && !noValue(cell(MagType))) row.magType = cell(MagType).toString();
    if (l.has(Id) && !noValue(cell(Id))) row.id = cell(Id).toString();
    return row;
}

// A line of a web page's list: year month day hh:mm seconds latitude longitude depth magnitude
// place, also with the date in one cell ("2024/01/01") or the seconds with the time.
std::optional<Row> webListRow(QStringView line) {
    QStringList cells = splitCells(line, u' ');
    Layout l;
    l.separator = u' ';
    std::fill(std::begin(l.at), std::end(l.at), -1);
    int k = 0;
    if (cells.size() < 6) return std::nullopt;
    if (folded(cells[0]).find_first_of("/-") != std::string::npos) {
        l.at[Date] = k++;
    } else {
        l.at[Year] = k++, l.at[Month] = k++, l.at[Day] = k++;
    }
    if (cells.size() <= k) return std::nullopt;
    // The time of day, "16:10", "16:10:09.5", "16時10分09.5秒", split at its colons.
    const QStringList parts = timeParts(cells[k]);
    if (parts.isEmpty()) return std::nullopt;
    const bool withSeconds = parts.size() == 3;
    if (l.has(Date)) {
        l.at[Time] = k++;
    } else {
        // Hours, minutes (and seconds) in one cell: apart, as separate columns would have them.
        cells.removeAt(k);
        for (qsizetype p = 0; p < parts.size(); ++p)
            cells.insert(k + p, parts[p]);
        l.at[Hour] = k++, l.at[Minute] = k++;
        if (withSeconds) l.at[Second] = k++;
    }
    if (!withSeconds) {
        if (k >= cells.size()) return std::nullopt;
        if (l.has(Date)) {
            cells[l.at[Time]] += u':' + cells[k];
            cells.removeAt(k);
        } else {
            l.at[Second] = k++;
        }
    }
    l.at[Lat] = k++, l.at[Lon] = k++, l.at[Depth] = k++, l.at[Mag] = k++, l.at[Place] = k++;
    l.count = k;
    if (cells.size() < l.at[Mag] + 1) return std::nullopt;
    return rowFromCells(cells, l);
}

} // namespace

bool looksLikeTable(QStringView text) {
    int nonEmpty = 0;
    for (const QStringView line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) continue;
        if (headerLayout(line) || webListRow(line)) return true;
        if (++nonEmpty == 10) break;
    }
    return false;
}

void readTable(QByteArrayView bytes, Builder& b) {
    // The header is looked for among the first ten lines that are not empty: titles may come first.
    std::optional<Layout> layout;
    qint64 headerLine = 0;
    {
        TextLines lines(bytes);
        QString line;
        int nonEmpty = 0;
        while (nonEmpty < 10 && lines.next(line)) {
            if (line.trimmed().isEmpty()) continue;
            ++nonEmpty;
            if ((layout = headerLayout(line))) {
                headerLine = lines.lineNumber();
                break;
            }
        }
    }
    TextLines lines(bytes);
    // Room for the rows at once (the shortest real row, a web list's without a place, is some 30
    // bytes): growing would copy them. Reserved, not touched.
    b.expect(bytes.size(), 30);
    QString line;
    while (lines.next(line)) {
        const qint64 number = lines.lineNumber();
        if ((number & 1023) == 0 && !b.progress(lines.position())) return;
        if (number <= headerLine) continue;
        if (lines.wasLong()) { // beyond any line of fields of kLongestField characters
            b.skip(number);
            continue;
        }
        if (line.trimmed().isEmpty()) continue;
        auto row = layout ? rowFromCells(splitCells(line, layout->separator), *layout) : webListRow(line);
        // A header copied with a web page's list need not name its columns one for one.
        if (!row && layout && layout->separator == u' ') row = webListRow(line);
        if (!row) {
            b.skip(number);
            continue;
        }
        b.add(row->event, QStringView(row->id), QStringView(row->place), QStringView(row->magType), number);
    }
}

} // namespace Catalogue::Detail
