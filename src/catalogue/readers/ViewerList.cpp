// The viewer's own list, read into events for the figures: its fields taken as a load takes them
// (side by side, or one on each line), twelve a record: year, month, day, hour, minute, second,
// latitude, longitude, depth (km), magnitude, place and a twelfth field, the magnitude type of a
// converted catalogue; "-" stands for a value not known. Its times are on its own clock.
#include "catalogue/CatalogueReaders.h"
#include "list/Normalise.h"

#include <array>

namespace Catalogue::Detail {

namespace {

constexpr int kFields = RecordTable::kLastField;

// A field the list leaves without a value.
bool notGiven(QStringView field) {
    return field.isEmpty() || field == u"-";
}

std::optional<double> fieldNumber(QStringView field) {
    if (field.size() > 64) return std::nullopt; // no number of a list is near this long
    return number(foldToAscii(field));
}

std::optional<int> wholeField(QStringView field) {
    const auto v = fieldNumber(field);
    if (!v || *v != std::trunc(*v) || std::abs(*v) > 1e6) return std::nullopt;
    return int(*v);
}

// The time of a record's first six fields; nullopt when it does not read (a field that is not a
// number, a day or month that does not exist). A second not given leaves the time at its minute.
std::optional<Event> timeOf(const std::array<QString, kFields>& f) {
    const auto year = wholeField(f[0]), month = wholeField(f[1]), day = wholeField(f[2]);
    const auto hour = wholeField(f[3]), minute = wholeField(f[4]);
    if (!year || !month || !day || !hour || !minute) return std::nullopt;
    Event e;
    e.secondsKnown = !notGiven(f[5]);
    qint64 msecOfMinute = 0;
    if (e.secondsKnown) {
        const auto second = fieldNumber(f[5]);
        if (!second || !(*second >= 0 && *second < 61)) return std::nullopt;
        msecOfMinute = std::llround(*second * 1000);
    }
    const auto msecs = civilMsecs(*year, *month, *day, *hour, *minute, msecOfMinute);
    if (!msecs) return std::nullopt;
    e.msecs = *msecs;
    return e;
}

void addRecord(const std::array<QString, kFields>& f, qint64 line, Builder& b) {
    const auto lat = fieldNumber(f[6]), lon = fieldNumber(f[7]);
    if (!lat || !lon) return b.skip(line);
    const auto time = timeOf(f);
    Event e = time.value_or(Event{});
    e.timeKnown = time.has_value();
    e.lat = *lat;
    e.lon = *lon;
    // A depth or magnitude that is not a number ("ごく浅い", "不明") is one not known.
    e.depthKm = notGiven(f[8]) ? qQNaN() : fieldNumber(f[8]).value_or(qQNaN());
    e.mag = notGiven(f[9]) ? qQNaN() : fieldNumber(f[9]).value_or(qQNaN());
    const size_t before = b.read.events.size();
    b.add(e, QStringView(), notGiven(f[10]) ? QStringView() : QStringView(f[10]),
          notGiven(f[11]) ? QStringView() : QStringView(f[11]), line);
    if (!e.timeKnown && b.read.events.size() > before) b.timeUnknown(line);
}

// Puts fields together into records and hands each on with the line its first field is on.
class Records {
  public:
    Records(Builder& b, qint64 lines) : b_(b), lines_(lines) {}
    // False once the caller cancelled.
    bool take(QStringView text, qint64 line) {
        if (count_ == 0) line_ = line;
        fields_[size_t(count_++)] = text.toString();
        if (count_ < kFields) return true;
        return flush();
    }
    // The last record, its missing fields empty.
    void finish() {
        if (count_ > 0) flush();
    }

  private:
    bool flush() {
        for (int k = count_; k < kFields; ++k)
            fields_[size_t(k)].clear();
        count_ = 0;
        addRecord(fields_, line_, b_);
        return (++records_ & 1023) != 0 || b_.progress(std::min(line_, lines_));
    }
    Builder& b_;
    qint64 lines_;
    std::array<QString, kFields> fields_;
    int count_ = 0;
    qint64 line_ = 0;
    qint64 records_ = 0;
};

} // namespace

void readViewerList(QStringView pasted, bool onePerLine, Builder& b) {
    const qint64 lines = pasted.count(u'\r') + 1;
    Records records(b, lines);
    bool going = true;
    if (!onePerLine) {
        forEachSideBySideField(pasted, [&](QStringView field, qint64 line) {
            if (going) going = records.take(field, line);
        });
    } else {
        // Every line a field, its spaces taken out, up to the last line that is not empty.
        std::vector<qint64> empties;
        qint64 line = 0;
        QString field;
        for (const QStringView piece : pasted.split(QStringLiteral("\r\n"))) {
            if (!going) break;
            ++line;
            field = piece.toString();
            field.remove(u' ');
            if (field.isEmpty()) {
                empties.push_back(line);
                continue;
            }
            for (const qint64 empty : empties)
                going = going && records.take(QStringView(), empty);
            empties.clear();
            going = going && records.take(field, line);
        }
    }
    if (going) records.finish();
}

} // namespace Catalogue::Detail
