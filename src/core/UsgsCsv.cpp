// The USGS CSV answer: a header of column names (time,latitude,longitude,depth,mag,magType,...,
// place,...), then one event a record; a field in double quotes may hold commas, line breaks and
// doubled quotes. Times in UTC ("2024-01-01T07:10:09.480Z"). Parsed on the bytes.
#include "CatalogueReaders.h"

#include <cstring>

namespace Catalogue::Detail {

namespace {

enum Column { Time, Latitude, Longitude, Depth, Magnitude, MagType, Place, kColumns };

// Splits comma-separated records. A field is a view of the source, or of `unquoted` when its
// quotes had to be undone.
class Records {
  public:
    explicit Records(QByteArrayView bytes) : p(bytes.data()), end(bytes.data() + bytes.size()) {}

    // The next record; false at the end. `ok` is false for a record with a quote left open or
    // text after a closing quote.
    bool next(std::vector<std::string_view>& fields, bool& ok) {
        if (p >= end) return false;
        fields.clear();
        unquoted.clear();
        ranges.clear();
        firstLine = line + 1;
        ok = true;
        for (;;) {
            Range r;
            if (p < end && *p == '"') {
                ++p;
                r.own = true;
                r.from = unquoted.size();
                for (;;) {
                    const char* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                    if (!q) { // left open to the end
                        ok = false;
                        countLines(p, end);
                        unquoted.append(p, size_t(end - p));
                        p = end;
                        break;
                    }
                    countLines(p, q);
                    unquoted.append(p, size_t(q - p));
                    p = q + 1;
                    if (p < end && *p == '"') { // a doubled quote stands for one
                        unquoted.push_back('"');
                        ++p;
                        continue;
                    }
                    break;
                }
                r.length = unquoted.size() - r.from;
                if (p < end && *p != ',' && *p != '\n' && *p != '\r') ok = false;
                while (p < end && *p != ',' && *p != '\n')
                    ++p;
            } else {
                const char* start = p;
                while (p < end && *p != ',' && *p != '\n')
                    ++p;
                const char* stop = p;
                if (stop > start && stop[-1] == '\r' && (p == end || *p == '\n')) --stop;
                r.length = size_t(stop - start);
                r.source = start;
            }
            ranges.push_back(r);
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end) ++p; // the line end
            ++line;
            break;
        }
        for (const Range& r : ranges)
            fields.push_back(r.own ? std::string_view(unquoted).substr(r.from, r.length)
                                   : std::string_view(r.source, r.length));
        return true;
    }
    qint64 recordLine() const { return firstLine; } // where the last record began, from 1
    qint64 consumed(const char* begin) const { return p - begin; }

  private:
    struct Range {
        bool own = false;
        size_t from = 0, length = 0;
        const char* source = nullptr;
    };
    void countLines(const char* from, const char* to) { line += std::count(from, to, '\n'); }

    const char* p;
    const char* end;
    std::string unquoted;
    std::vector<Range> ranges;
    qint64 line = 0;
    qint64 firstLine = 0;
};

} // namespace

void readUsgsCsv(QByteArrayView bytes, Builder& b) {
    Records records(bytes);
    std::vector<std::string_view> fields;
    bool ok = true;
    int at[kColumns];
    std::fill(std::begin(at), std::end(at), -1);
    bool header = false;
    int needed = 0;
    b.expect(bytes.size(), 60);
    while (records.next(fields, ok)) {
        const qint64 line = records.recordLine();
        if (fields.size() == 1 && trimmed(fields[0]).empty()) continue; // an empty line
        if (!header) {
            static constexpr std::pair<Column, const char*> kNames[] = {
                {Time, "time"},     {Latitude, "latitude"}, {Longitude, "longitude"}, {Depth, "depth"},
                {Magnitude, "mag"}, {MagType, "magType"},   {Place, "place"},
            };
            for (size_t k = 0; k < fields.size(); ++k)
                for (const auto& [column, name] : kNames)
                    if (at[column] < 0 && sameName(trimmed(fields[k]), name)) at[column] = int(k);
            if (at[Time] < 0 || at[Latitude] < 0 || at[Longitude] < 0) {
                return b.fail(
                    Read::Status::NotACatalogue,
                    Text::tr("This CSV has no header naming the columns time, latitude and longitude."));
            }
            for (const int a : at)
                needed = std::max(needed, a + 1);
            header = true;
            continue;
        }
        if ((line & 1023) == 0 && !b.progress(records.consumed(bytes.data()))) return;
        if (!ok || int(fields.size()) < needed) {
            b.skip(line);
            continue;
        }
        const auto field = [&](Column c) { return at[c] < 0 ? std::string_view() : fields[size_t(at[c])]; };
        b.addRow(field(Time), field(Latitude), field(Longitude), field(Depth), field(Magnitude), field(Place),
                 field(MagType), line);
    }
    if (!header) b.fail(Read::Status::Empty, Text::tr("This CSV is empty."));
}

} // namespace Catalogue::Detail
