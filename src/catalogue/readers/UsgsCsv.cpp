// The USGS CSV answer: a header of column names (time,latitude,longitude,depth,mag,magType,...,
// place,...), then one event a record; a field in double quotes may hold commas, line breaks and
// doubled quotes. Times in UTC ("2024-01-01T07:10:09.480Z"); the id column is the event's id.
// Parsed on the bytes.
#include "catalogue/CatalogueReaders.h"

#include <algorithm>
#include <cstring>

namespace Catalogue::Detail {

namespace {

enum Column { Time, Latitude, Longitude, Depth, Magnitude, MagType, Place, Id, kColumns };

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Splits comma-separated records. A field is a view of the source, or of `unquoted` when its
// quotes had to be undone. A quoted field may run over line ends, but a quote left open, the
// usual fault of a hand-edited file, would pair with the next record's quotes and swallow the
// rest of the file: so a quote that runs past its line holds only when it closes within a
// field's length and its record comes out whole; else the record is the line it began on,
// unreadable, and the next line starts the next record.
class Records {
  public:
    explicit Records(QByteArrayView bytes) : p(bytes.data()), end(bytes.data() + bytes.size()) {}

    // The next record; false at the end. `ok` is false for a record with a quote left open, text
    // after a closing quote, or a quoted field too long to hold. `expected`, the header's number
    // of fields once known: a record that runs over line ends must have that many.
    bool next(std::vector<std::string_view>& fields, bool& ok, qsizetype expected = -1) {
        if (p >= end) return false;
        const char* const start = p;
        firstLine = line + 1;
        bool spanned = false;
        ok = split(fields, spanned);
        if (spanned && (!ok || (expected >= 0 && qsizetype(fields.size()) != expected))) {
            p = lineAt(start, end).next;
            line = firstLine;
            fields.clear();
            ok = false;
        }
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
    // The most bytes a quoted field may take: kLongestField characters of up to four bytes, and
    // its doubled quotes. A longer one is looked at no further.
    static constexpr qsizetype kQuotedWindow = 8 * kLongestField;

    // One record from p on; false when it is not well formed. `spanned`: a quoted field ran
    // over a line end, or did not close.
    bool split(std::vector<std::string_view>& fields, bool& spanned) {
        fields.clear();
        unquoted.clear();
        ranges.clear();
        bool ok = true;
        for (;;) {
            Range r;
            if (p < end && *p == '"') {
                const char* const open = ++p;
                const char* const window = open + std::min<qsizetype>(end - open, kQuotedWindow);
                r.own = true;
                r.from = unquoted.size();
                bool closed = false;
                while (p < window) {
                    const char* q = static_cast<const char*>(std::memchr(p, '"', size_t(window - p)));
                    if (!spanned && std::any_of(p, q ? q : window, isLineEnd)) spanned = true;
                    if (!q) break;
                    unquoted.append(p, size_t(q - p));
                    p = q + 1;
                    if (p < end && *p == '"') { // a doubled quote stands for one
                        unquoted.push_back('"');
                        ++p;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (!closed) { // left open, or longer than any field may be
                    spanned = true;
                    return false;
                }
                countLines(open, p);
                r.length = unquoted.size() - r.from;
                if (p < end && *p != ',' && !isLineEnd(*p)) ok = false;
                while (p < end && *p != ',' && !isLineEnd(*p))
                    ++p;
            } else {
                const char* start = p;
                while (p < end && *p != ',' && !isLineEnd(*p))
                    ++p;
                r.length = size_t(p - start);
                r.source = start;
            }
            ranges.push_back(r);
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end) { // the line end: LF, CR LF or CR
                if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
                ++p;
            }
            ++line;
            break;
        }
        for (const Range& r : ranges)
            fields.push_back(r.own ? std::string_view(unquoted).substr(r.from, r.length)
                                   : std::string_view(r.source, r.length));
        return ok;
    }
    // Line ends from `from` to `to`: LF, CR LF and a lone CR count one each.
    void countLines(const char* from, const char* to) {
        for (const char* c = from; c < to; ++c)
            if (*c == '\n' || (*c == '\r' && (c + 1 == to || c[1] != '\n'))) ++line;
    }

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
    int at[kColumns]; // placed by the header
    bool header = false;
    int needed = 0;
    b.expect(bytes.size(), 60);
    qsizetype headerFields = -1;
    while (records.next(fields, ok, headerFields)) {
        const qint64 line = records.recordLine();
        if (fields.size() == 1 && trimmed(fields[0]).empty()) continue; // an empty line
        if (!header) {
            static constexpr ColumnName kNames[] = {
                {Time, "time"},     {Latitude, "latitude"}, {Longitude, "longitude"}, {Depth, "depth"},
                {Magnitude, "mag"}, {MagType, "magType"},   {Place, "place"},         {Id, "id"},
            };
            placeColumns(
                fields, [](std::string_view name) { return columnNamed(name, kNames); }, at);
            if (at[Time] < 0 || at[Latitude] < 0 || at[Longitude] < 0) {
                return b.fail(
                    Read::Status::NotACatalogue,
                    Text::tr("This CSV has no header naming the columns time, latitude and longitude."));
            }
            for (const int a : at)
                needed = std::max(needed, a + 1);
            header = true;
            headerFields = qsizetype(fields.size());
            continue;
        }
        if ((line & 1023) == 0 && !b.progress(records.consumed(bytes.data()))) return;
        if (!ok || int(fields.size()) < needed) {
            b.skip(line);
            continue;
        }
        const auto field = [&](Column c) { return at[c] < 0 ? std::string_view() : fields[size_t(at[c])]; };
        b.addRow({.time = field(Time),
                  .lat = field(Latitude),
                  .lon = field(Longitude),
                  .depth = field(Depth),
                  .mag = field(Magnitude),
                  .place = field(Place),
                  .magType = field(MagType),
                  .id = field(Id)},
                 line);
    }
    if (!header) b.fail(Read::Status::Empty, Text::tr("This CSV is empty."));
}

} // namespace Catalogue::Detail
