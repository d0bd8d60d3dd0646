// The text answer (format=text) of an FDSN event web service: a header line of column names
// "#EventID|Time|Latitude|...", then one event a line, '|'-separated, times in UTC. Services
// add and reorder columns, so the columns are found by their names. Parsed on the bytes. The
// EventID is the event's id.
#include "catalogue/CatalogueReaders.h"

#include <cstring>

namespace Catalogue::Detail {

namespace {

enum Column { Time, Latitude, Longitude, Depth, Magnitude, MagType, Place, Id, kColumns };

// Where each wanted column stands; -1 when the header lacks it.
struct Layout {
    int at[kColumns];
    int needed = 0; // fields a line must have to hold every column found
    // The wanted column at a field's index, or -1.
    std::vector<int> columnAt;
};

std::optional<Layout> layout(std::string_view header) {
    static constexpr ColumnName kNames[] = {
        {Time, "time"},   {Latitude, "latitude"},   {Longitude, "longitude"}, {Depth, "depth/km"},
        {Depth, "depth"}, {Magnitude, "magnitude"}, {MagType, "magtype"},     {Place, "eventlocationname"},
        {Id, "eventid"},
    };
    Layout l;
    placeColumns(
        headerNames(header, '|'), [](std::string_view name) { return columnNamed(name, kNames); }, l.at);
    if (l.at[Time] < 0 || l.at[Latitude] < 0 || l.at[Longitude] < 0) return std::nullopt;
    for (const int at : l.at)
        l.needed = std::max(l.needed, at + 1);
    l.columnAt.assign(size_t(l.needed), -1);
    for (int c = 0; c < kColumns; ++c)
        if (l.at[c] >= 0) l.columnAt[size_t(l.at[c])] = c;
    return l;
}

} // namespace

void readFdsn(QByteArrayView bytes, Builder& b) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    qint64 lineNumber = 0;
    std::optional<Layout> columns;
    std::string_view fields[kColumns];
    b.expect(bytes.size(), 40);
    while (p < end) {
        const LineSpan span = lineAt(p, end);
        const std::string_view line(p, size_t(span.stop - p));
        p = span.next;
        ++lineNumber;
        if (trimmed(line).empty()) continue;
        if (!columns) {
            columns = layout(line);
            if (!columns) {
                return b.fail(Read::Status::NotACatalogue,
                              Text::tr("This FDSN event text has no header naming the columns Time, "
                                       "Latitude and Longitude."));
            }
            continue;
        }
        if (line.front() == '#') continue; // a comment, or the header repeated
        if ((lineNumber & 1023) == 0 && !b.progress(p - begin)) return;

        // The fields wanted, picked out in one pass over the line.
        for (auto& f : fields)
            f = {};
        int index = 0;
        const char* s = line.data();
        const char* const stop = s + line.size();
        while (index < columns->needed) {
            const char* bar = static_cast<const char*>(std::memchr(s, '|', size_t(stop - s)));
            if (!bar) bar = stop;
            const int column = columns->columnAt[size_t(index)];
            if (column >= 0) fields[column] = std::string_view(s, size_t(bar - s));
            ++index;
            if (bar == stop) break;
            s = bar + 1;
        }
        if (index < columns->needed) {
            b.skip(lineNumber); // cut short
            continue;
        }
        b.addRow({.time = fields[Time],
                  .lat = fields[Latitude],
                  .lon = fields[Longitude],
                  .depth = fields[Depth],
                  .mag = fields[Magnitude],
                  .place = fields[Place],
                  .magType = fields[MagType],
                  .id = fields[Id]},
                 lineNumber);
    }
    if (!columns) b.fail(Read::Status::Empty, Text::tr("This FDSN event text is empty."));
}

} // namespace Catalogue::Detail
