// A table of points: `lon lat [label]` on each line, separated by commas (a label in double quotes
// may hold commas) or by spaces and tabs (the rest of the line is the label, so that "Sendai city"
// is one). '#' starts a comment. A first line whose first two fields are not coordinates is a
// header: when its names say which columns hold the longitude, the latitude and the label
// ("lat,lon,name"), those columns are read, else the order above. A line that does not read is
// counted and left out.
#include "overlay/OverlayBuilder.h"

#include <array>
#include <cstring>

namespace OverlayDetail {

namespace {

using OverlayText::Field;

bool named(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        const size_t len = std::strlen(n);
        if (name.size() != len) continue;
        bool same = true;
        for (size_t i = 0; i < len && same; ++i)
            same = char(std::tolower(uchar(name[i]))) == n[i];
        if (same) return true;
    }
    return false;
}

} // namespace

void readPointTable(QByteArrayView bytes, Builder& b) {
    OverlayText::LabelDecoder decode(bytes);
    OverlayText::Lines lines(bytes);
    std::string_view line;
    std::vector<Field> fields;
    std::optional<bool> commas; // found on the first line that is not a comment
    bool first = true;
    // Columns of the longitude, the latitude and the label; the label -1 for "the rest of the line".
    std::array<int, 3> column{0, 1, -3};
    const OverlayStyle plain;
    while (lines.next(line)) {
        const std::string_view t = OverlayText::trimmed(line);
        if (t.empty() || t.front() == '#') continue;
        if (!commas) {
            commas = t.find(',') != std::string_view::npos;
            if (*commas) column[2] = 2;
        }
        if (*commas)
            OverlayText::commaFields(t, fields);
        else
            OverlayText::spaceFields(t, fields);
        const auto field = [&](int c) {
            return c < int(fields.size()) ? fields[size_t(c)].text : std::string_view();
        };
        if (first) {
            first = false;
            const bool coordinates =
                OverlayText::degrees(field(0), false) && OverlayText::degrees(field(1), true);
            if (!coordinates) {
                // A header: its names place the columns, when they name them.
                int lon = -1, lat = -1, label = -1;
                for (int i = 0; i < int(fields.size()); ++i) {
                    const std::string_view n = fields[size_t(i)].text;
                    if (lon < 0 && named(n, {"lon", "long", "longitude", "x"}))
                        lon = i;
                    else if (lat < 0 && named(n, {"lat", "latitude", "y"}))
                        lat = i;
                    else if (label < 0 && named(n, {"label", "name", "title", "place", "station", "text"}))
                        label = i;
                }
                if (lon >= 0 && lat >= 0) {
                    // A label column read alone, unless it is the last one of a table split at spaces.
                    const bool rest = !*commas && label == int(fields.size()) - 1;
                    column = {lon, lat, rest ? -1 - label : label};
                    if (lat < lon)
                        b.notice(
                            Text::tr("The table's header puts the latitude before the longitude: the columns "
                                     "were read as it names them."));
                }
                continue;
            }
        }
        ++b.tally.entries;
        const auto lon = OverlayText::degrees(field(column[0]), false);
        const auto lat = OverlayText::degrees(field(column[1]), true);
        if (!lon || !lat || !(*lat >= -90 && *lat <= 90) || !(*lon >= -360 && *lon <= 360)) {
            b.skip(lines.number());
            continue;
        }
        QString label;
        if (column[2] >= 0) {
            if (column[2] < int(fields.size())) {
                const Field& f = fields[size_t(column[2])];
                label = f.quoted ? decode(f.value()) : decode(f.text);
            }
        } else if (const int from = -1 - column[2]; from < int(fields.size())) {
            // The rest of the line, as it stands, from that field on.
            const char* start = fields[size_t(from)].text.data();
            label = decode(std::string_view(start, size_t(t.data() + t.size() - start)));
        }
        if (label.size() > UserOverlay::kLongestLabel) {
            b.skip(lines.number());
            continue;
        }
        const quint32 feature = b.beginFeature(plain, label, lines.number());
        const qint64 firstRing = qint64(b.o.rings.size());
        b.o.points.push_back({*lat, *lon});
        b.ring(qint64(b.o.points.size()) - 1);
        b.shape(UserOverlay::Shape::Kind::Point, feature, firstRing);
    }
    if (!decode.isUtf8()) b.notice(Text::tr("The labels are not UTF-8: they were read as Shift_JIS."));
}

} // namespace OverlayDetail
