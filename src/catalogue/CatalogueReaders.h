#pragma once

// What the catalogue readers share: the building of a Read, times and numbers parsed by hand
// on bytes, and one function per format. Private to Catalogue*.cpp and the readers.
#include "catalogue/Catalogue.h"
#include "core/Decimal.h"
#include "core/RecordTable.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Catalogue::Detail {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Catalogue)
};

using Progress = std::function<bool(qint64 done, qint64 total)>;

inline constexpr qint64 kMsecsPerDay = 86400000;

// Days since 1970-01-01 of a valid date of the proleptic Gregorian calendar.
constexpr qint64 epochDays(std::chrono::year_month_day date) {
    return std::chrono::sys_days(date).time_since_epoch().count();
}
// Milliseconds since 1970-01-01 00:00 of a wall-clock time; nullopt when a piece is out of
// range. Years 1 .. 9999; a leap second (60) is allowed and runs into the next minute.
std::optional<qint64> civilMsecs(qint64 y, int month, int day, int hour, int minute, qint64 msecOfMinute);

// A date and time as "2024-01-01T16:10:09.5", "2024/01/01 16:10", "2024-01-01" (when
// `dateAlone`), with a zone "Z", "+09:00" when `zoneAllowed` (then turned into UTC).
struct DateTime {
    qint64 msecs = 0;
    bool hasTime = false;
    bool secondsKnown = false;
};
std::optional<DateTime> parseDateTime(std::string_view s, bool dateAlone, bool zoneAllowed);

// Asks for huge pages under a large block not yet written: on the virtual machines eqmap is
// built on, page faults are costly, and a huge page takes one fault where small pages of the
// same memory take 512. Advice only; small blocks are left alone.
void adviseHugePages(const void* data, qsizetype bytes);

inline std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}
// The line that starts at `p`: where its text stops and where the next line starts. A line ends
// in LF, CR LF or a CR alone, as files from every kind of system end them.
struct LineSpan {
    const char* stop;
    const char* next;
};
inline LineSpan lineAt(const char* p, const char* end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* limit = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(limit - p)));
    if (cr) return {cr, cr + 1 == lf ? lf + 1 : cr + 1};
    return {limit, lf ? lf + 1 : end};
}

// The longest field a record may hold, in characters, as the record table keeps it: real places
// (Flinn-Engdahl names, JMA's places) are under 100. A record with a longer one is counted
// unreadable, so that a broken or hostile source cannot make one place of many megabytes.
inline constexpr qsizetype kLongestField = RecordTable::kLongestField;
// Whether UTF-8 text (or bytes that are not) is longer than kLongestField characters.
bool tooLong(std::string_view utf8);
inline bool tooLong(QStringView text) {
    return text.size() > kLongestField;
}

// A decimal number, the whole of `s` (spaces around it allowed); nullopt when not finite.
inline std::optional<double> number(std::string_view s) {
    return parseDecimal(s);
}
// A number that may be missing: empty -> NaN; unreadable -> nullopt.
std::optional<double> optionalNumber(std::string_view s);
// Case-insensitive comparison of ASCII text.
bool sameName(std::string_view a, std::string_view b);

// A header line's names, split at `separator`, a leading '#' dropped and spaces trimmed.
std::vector<std::string_view> headerNames(std::string_view line, char separator);
// A column a header may name, and one of its names (ASCII, compared without case).
struct ColumnName {
    int column;
    const char* name;
};
// The column of a header name in `columns`, or -1.
int columnNamed(std::string_view name, std::span<const ColumnName> columns);
// Where each column stands among a header's names: at[c] is the index of the first name of column
// c, -1 when no name is. `columnOf` gives a name's column, or a value outside `at` for none.
template <class Names, class ColumnOf>
void placeColumns(const Names& names, ColumnOf columnOf, std::span<int> at) {
    std::fill(at.begin(), at.end(), -1);
    int index = 0;
    for (const auto& name : names) {
        const int c = columnOf(name);
        if (c >= 0 && c < int(at.size()) && at[size_t(c)] < 0) at[size_t(c)] = index;
        ++index;
    }
}

// Text read line by line, for the readers of JMA records and tables: UTF-8 when the whole
// source is valid UTF-8 (its byte order mark left out), else Shift_JIS (code page 932). Lines
// are decoded one at a time, so that a large source is never held twice.
class TextLines {
  public:
    // Lines longer than `longest` bytes are not decoded: they come back empty, and wasLong() says so.
    explicit TextLines(QByteArrayView bytes, qsizetype longest = kLongestLine);
    // The next line without its line end (LF, CR LF or CR); false at the end.
    bool next(QString& line);
    qint64 lineNumber() const { return number_; } // of the line last returned, from 1
    qint64 position() const { return pos_; }      // bytes consumed
    bool isUtf8() const { return utf8_; }
    bool wasLong() const { return tooLongLine_; } // the line last returned was longer than `longest`

    // A line of a table holds at most some fifteen fields of kLongestField characters, of up to
    // three bytes each in UTF-8: a longer line must hold a field beyond the cap.
    static constexpr qsizetype kLongestLine = qsizetype(64) * 1024;

  private:
    QByteArrayView bytes_;
    qsizetype longest_;
    qsizetype pos_ = 0;
    qint64 number_ = 0;
    bool utf8_ = true;
    bool tooLongLine_ = false;
    std::optional<QStringDecoder> shiftJis_; // made when first needed: making one is costly
};
QByteArrayView withoutBom(QByteArrayView bytes);
// Full-width forms of ASCII characters and the ideographic space folded to ASCII, and the
// minus sign and primes to their ASCII look-alikes; other characters kept. Latin-1 result for
// parsing: characters outside it become '?'.
std::string foldToAscii(QStringView s);

// Builds a Read: keeps the places and magnitude types, checks the ranges, counts what is
// skipped, reports progress.
class Builder {
  public:
    Builder(Read& read, Clock clock, qint64 total, const Progress& progress);
    Read& read;

    // Adds the event when its values are in range, else counts `entry` skipped. The id, place and
    // magnitude type are UTF-8 (or UTF-16) text; spaces in them become no-break spaces.
    void add(Event e, std::string_view id, std::string_view place, std::string_view magType, qint64 entry);
    void add(Event e, QStringView id, QStringView place, QStringView magType, qint64 entry);
    void skip(qint64 entry);
    // Counts `entry` kept without a time, its time unreadable.
    void timeUnknown(qint64 entry);
    // The event of a row of text columns (FDSN text, CSV): time, latitude, longitude, and depth
    // and magnitude, which may be empty; added, or `entry` counted skipped when one of them
    // does not read.
    struct RowText {
        std::string_view time, lat, lon, depth, mag, place, magType, id;
    };
    void addRow(const RowText& row, qint64 entry);
    // Room for the events and their places a source of `bytes` bytes of lines at least
    // `shortestLine` long can hold: reserved, not touched, so that nothing is copied as it grows.
    void expect(qint64 bytes, qint64 shortestLine);
    // Refuses the whole source with one message.
    void fail(Read::Status status, const QString& message);
    bool failed() const { return failedStatus.has_value(); }

    // False once the caller cancelled. Cheap: the callback runs every 256 kB (or 256 entries).
    bool progress(qint64 done);
    bool cancelled() const { return stopped_; }
    std::optional<Read::Status> failedStatus;
    // Depths come from the readers in the source's unit and are divided by this into km: 1000
    // for metres.
    double depthDivisor = 1;
    // Places and magnitude types whose bytes were not UTF-8: their unreadable bytes became U+FFFD.
    qint64 notUtf8 = 0;
    // A remark for the notice, on a line of its own.
    void remark(const QString& text);

  private:
    bool timeInRange(const Event& e) const;
    static bool onEarth(const Event& e);
    void skipOutOfRange(qint64 entry);
    // Appends the text and returns its length in bytes.
    qsizetype appendText(std::string_view utf8);
    qsizetype appendText(QStringView text);
    // Keeps the event whose id and place were just appended from `offset`, `idBytes` of them the id.
    void keep(Event& e, qsizetype offset, qsizetype idBytes);
    qint16 intern(std::string_view utf8);

    const Progress& callback_;
    qint64 total_;
    qint64 nextReport_ = 0;
    bool stopped_ = false;
    std::map<std::string, qint16, std::less<>> typeIndex_;
    qint16 lastType_ = -1;
};

// The readers. Each fills the Read through the builder; the caller sorts and words the result.
void readFdsn(QByteArrayView bytes, Builder& b);
void readUsgsCsv(QByteArrayView bytes, Builder& b);
void readGeoJson(QByteArrayView bytes, Builder& b);
void readQuakeMl(QByteArrayView bytes, Builder& b);
void readJma(QByteArrayView bytes, Builder& b);
void readTable(QByteArrayView bytes, Builder& b);
// The viewer's own list, decoded, its line breaks as asPasted makes them (CR LF): side by side, or
// one field on each line.
void readViewerList(QStringView pasted, bool onePerLine, Builder& b);

// Content checks of detect().
bool looksLikeJma(QStringView firstLine);
bool looksLikeTable(QStringView text);

} // namespace Catalogue::Detail
