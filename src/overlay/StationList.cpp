#include "overlay/StationList.h"

#include "core/Decimal.h"
#include "overlay/OverlayText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <string>

namespace {

enum Column { kNetwork, kStation, kLatitude, kLongitude, kElevation, kSiteName, kStartTime, kColumns };

bool sameName(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(uchar(a[i])) != std::tolower(uchar(b[i]))) return false;
    return true;
}

std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t bar = line.find('|', start);
        fields.push_back(
            OverlayText::trimmed(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// A network or station code: 1 to 8 letters, digits, '-' or '_' (the FDSN's extended codes are
// at most 8 long).
bool isCode(std::string_view s) {
    return !s.empty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(uchar(c)) || c == '-' || c == '_';
    });
}

} // namespace

bool StationList::looksLikeStations(QByteArrayView bytes) {
    OverlayText::Lines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view t = OverlayText::trimmed(line);
        if (t.empty()) continue;
        if (t.front() != '#') return false;
        const auto names = split(t.substr(1));
        return names.size() >= 2 && sameName(names[0], "Network");
    }
    return false;
}

StationList StationList::read(QByteArrayView bytes) {
    StationList list;
    if (const QString wide = OverlayText::wideEncoding(bytes); !wide.isEmpty()) {
        list.message = tr("This station list is %1 text, which is not read: save it as UTF-8.").arg(wide);
        return list;
    }
    OverlayText::Lines lines(bytes);
    std::string_view line;
    std::array<int, kColumns> at;
    at.fill(-1);
    bool header = false;
    while (!header && lines.next(line)) {
        const std::string_view t = OverlayText::trimmed(line);
        if (t.empty()) continue;
        if (t.front() != '#') break;
        const auto names = split(t.substr(1));
        static constexpr const char* kNames[kColumns] = {"Network",   "Station",  "Latitude", "Longitude",
                                                         "Elevation", "SiteName", "StartTime"};
        for (int i = 0; i < int(names.size()); ++i)
            for (int c = 0; c < kColumns; ++c)
                if (at[c] < 0 && sameName(names[size_t(i)], kNames[c])) at[c] = i;
        header = true;
    }
    if (!header || at[kNetwork] < 0) {
        list.message = tr("This is not an FDSN station list: its first line is not the header "
                          "\"#Network|Station|Latitude|Longitude|...\".");
        return list;
    }
    if (at[kStation] < 0 || at[kLatitude] < 0 || at[kLongitude] < 0) {
        list.message = tr("This FDSN station list holds no station positions (a list of networks?): ask the "
                          "service with level=station.");
        return list;
    }
    const int needed = *std::max_element(at.begin(), at.end()) + 1;
    list.status = Status::Empty;

    OverlayText::Tally tally;
    QHash<QString, size_t> index;
    std::vector<std::string> starts; // each kept station's StartTime, to compare epochs
    QSet<QString> moved;
    qint64 notUtf8 = 0;
    while (lines.next(line)) {
        const std::string_view t = OverlayText::trimmed(line);
        if (t.empty() || t.front() == '#') continue;
        ++tally.entries;
        const qint64 number = lines.number();
        const auto fields = split(t);
        const auto field = [&](Column c) { return at[c] < 0 ? std::string_view() : fields[size_t(at[c])]; };
        if (int(fields.size()) < needed || !isCode(field(kNetwork)) || !isCode(field(kStation))) {
            tally.skip(number, kFirstSkippedKept);
            continue;
        }
        const auto lat = parseDecimal(field(kLatitude));
        const auto lon = parseDecimal(field(kLongitude));
        const std::string_view elevationText = field(kElevation);
        const auto elevation =
            elevationText.empty() ? std::optional<double>(NAN) : parseDecimal(elevationText);
        const std::string_view siteBytes = field(kSiteName);
        const QString site = QString::fromUtf8(siteBytes.data(), qsizetype(siteBytes.size()));
        if (!lat || !lon || !elevation || !(*lat >= -90 && *lat <= 90) || !(*lon >= -180 && *lon <= 180) ||
            site.size() > kLongestField) {
            tally.skip(number, kFirstSkippedKept);
            continue;
        }
        if (!QByteArrayView(siteBytes.data(), qsizetype(siteBytes.size())).isValidUtf8()) ++notUtf8;

        Station s;
        s.network = QString::fromLatin1(field(kNetwork).data(), qsizetype(field(kNetwork).size()));
        s.station = QString::fromLatin1(field(kStation).data(), qsizetype(field(kStation).size()));
        s.site = site;
        s.lat = *lat;
        s.lon = *lon;
        s.elevationM = *elevation;
        s.line = number;
        const std::string start(field(kStartTime));
        const QString code = s.code();
        const auto kept = index.constFind(code);
        if (kept == index.constEnd()) {
            index.insert(code, list.stations.size());
            list.stations.push_back(std::move(s));
            starts.push_back(start);
            continue;
        }
        // Another epoch or channel of a station kept: the one that starts last gives its place.
        ++list.merged;
        Station& k = list.stations[*kept];
        if (std::abs(k.lat - s.lat) > 1e-4 || std::abs(k.lon - s.lon) > 1e-4) moved.insert(code);
        if (start > starts[*kept]) {
            k = std::move(s);
            starts[*kept] = start;
        }
    }
    list.entries = tally.entries;
    list.skipped = tally.skipped;
    list.firstSkipped = tally.first;
    if (!moved.isEmpty())
        list.notices << tr(
            "%n station(s) stood in more than one place over their epochs or channels: each is drawn "
            "once, where the one that starts last puts it.",
            nullptr, int(moved.size()));
    if (notUtf8 > 0)
        list.notices << tr("%n site name(s) held bytes that are not UTF-8: they are shown as \uFFFD.",
                           nullptr, int(std::min<qint64>(notUtf8, INT_MAX)));
    if (list.stations.empty()) {
        list.message = tr("No station could be read from this FDSN station list.");
        return list;
    }
    list.status = Status::Read;
    return list;
}

StationList StationList::readFile(const QString& path, ListText::Pipes pipes) {
    const ListText raw = ListText::readBytes(path, pipes, kLargest);
    if (raw.status != ListText::Status::Read) {
        StationList list;
        list.status = Status::Unreadable;
        if (raw.status == ListText::Status::TooLarge)
            list.message = tr("The station list %1 is larger than %2 MB, too large to be read.")
                               .arg(ListText::nameOf(path))
                               .arg(kLargest >> 20);
        else if (raw.status == ListText::Status::NotRegular)
            list.message = tr("The station list %1 is %2, not a regular file: it was not opened.")
                               .arg(ListText::nameOf(path), raw.description);
        else
            list.message =
                tr("The station list %1 could not be read: %2").arg(ListText::nameOf(path), raw.description);
        return list;
    }
    StationList list = read(raw.bytes);
    if (list.status != Status::Read) list.message = tr("%1: %2").arg(ListText::nameOf(path), list.message);
    return list;
}

QString StationList::skippedNotice(const QString& source) const {
    if (skipped == 0) return {};
    QStringList numbers;
    for (const qint64 n : firstSkipped)
        numbers << QString::number(n);
    if (skipped > firstSkipped.size()) numbers << QStringLiteral("…");
    return tr("%n line(s) of %1 could not be read and were left out (%2).", nullptr,
              int(std::min<qint64>(skipped, INT_MAX)))
        .arg(source, numbers.join(QStringLiteral(", ")));
}
