// GMT's multi-segment text: lines of `lon lat` (spaces, tabs or commas between; further columns
// ignored), a line starting with '>' between segments, '#' starting a comment. Coordinates are
// read as GMT reads geographic input (decimal degrees, dd:mm[:ss], a W/E/S/N suffix). A record
// of NaN breaks the line there, as GMT draws it. A segment header's -W (a pen: width and colour)
// and -G (a fill, which makes the segment a polygon) are honoured in their simple forms, -L gives
// the segment's label; anything else in it is left out with a notice. A line that does not read
// is counted and left out, the segment going on past it.
#include "overlay/OverlayBuilder.h"

#include "core/Decimal.h"

namespace OverlayDetail {

namespace {

using Kind = UserOverlay::Shape::Kind;
using OverlayText::Field;

// The next word of a header into `unquoted`: up to a space or tab, a double-quoted run kept whole
// (its quotes removed).
void headerWord(std::string_view& s, std::string& unquoted) {
    s = OverlayText::trimmed(s);
    size_t i = 0;
    unquoted.clear();
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
        if (s[i] == '"')
            quoted = !quoted;
        else
            unquoted += s[i];
        ++i;
    }
    s.remove_prefix(i);
}

// A pen's width: a number with its unit (p points, the default; c centimetres; i inches).
std::optional<float> penWidth(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double scale = 1;
    switch (s.back()) {
    case 'p':
        s.remove_suffix(1);
        break;
    case 'c':
        scale = 72 / 2.54;
        s.remove_suffix(1);
        break;
    case 'i':
        scale = 72;
        s.remove_suffix(1);
        break;
    default:
        break;
    }
    const auto v = parseDecimal(s);
    if (!v || *v < 0 || *v * scale > 36) return std::nullopt;
    return float(*v * scale);
}

struct Segment {
    OverlayStyle style;
    QString label;
    qint64 line = 0;       // of its header, or of its first record
    qint64 firstPoint = 0; // of the run of records not yet broken
    bool badLabel = false;
};

class GmtReader {
  public:
    GmtReader(QByteArrayView bytes, Builder& b) : bytes_(bytes), b_(b), decode_(bytes) {}

    void run() {
        OverlayText::Lines lines(bytes_);
        std::string_view line;
        while (lines.next(line)) {
            const std::string_view t = OverlayText::trimmed(line);
            if (t.empty() || t.front() == '#') continue;
            if (t.front() == '>') {
                endSegment();
                beginSegment(t.substr(1), lines.number());
                continue;
            }
            ++b_.tally.entries;
            record(t, lines.number());
        }
        endSegment();
        if (!decode_.isUtf8()) b_.notice(Text::tr("The labels are not UTF-8: they were read as Shift_JIS."));
    }

  private:
    void beginSegment(std::string_view header, qint64 number) {
        open_ = true;
        segment_ = Segment();
        segment_.line = number;
        segment_.firstPoint = qint64(points_.size());
        std::string word;
        while (!OverlayText::trimmed(header).empty()) {
            headerWord(header, word);
            // Free text (GMT keeps it as the header's words), or an option: its letter and value,
            // quotes taken out ("-L\"Japan Trench\"" is the label Japan Trench).
            if (word.size() < 2 || word[0] != '-') continue;
            const std::string_view value = std::string_view(word).substr(2);
            switch (word[1]) {
            case 'W':
                pen(value);
                break;
            case 'G':
                if (value == "-") {
                    segment_.style.fill.reset();
                } else if (const auto c = OverlayText::gmtColour(value)) {
                    segment_.style.fill = c;
                } else {
                    b_.notice(
                        Text::tr("A segment header's fill -G%1 was not understood: its segments are drawn "
                                 "as lines.")
                            .arg(QString::fromUtf8(value.data(), qsizetype(value.size()))));
                }
                break;
            case 'L': {
                const QString label = decode_(value);
                if (label.size() > UserOverlay::kLongestLabel && !segment_.badLabel) {
                    // The segment is left out, its header counted as the line that does not read.
                    segment_.badLabel = true;
                    ++b_.tally.entries;
                    b_.skip(number);
                } else {
                    segment_.label = label;
                }
                break;
            }
            default:
                b_.notice(
                    Text::tr("Segment headers' options other than -W, -G and -L (such as -%1) were left out.")
                        .arg(QLatin1Char(word[1] > ' ' && word[1] < 0x7f ? word[1] : '?')));
            }
        }
    }

    // -Wwidth[,colour[,style]], or -W- for no outline; each part may be left out.
    void pen(std::string_view value) {
        if (value == "-") {
            segment_.style.noStroke = true;
            return;
        }
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            const size_t comma = value.find(',', start);
            parts.push_back(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        bool understood = parts.size() <= 2;
        if (!parts[0].empty()) {
            if (const auto w = penWidth(parts[0]))
                segment_.style.strokeWidth = *w;
            else if (const auto c = parts.size() == 1 ? OverlayText::gmtColour(parts[0]) : std::nullopt)
                segment_.style.stroke = c; // -Wred: a colour alone
            else
                understood = false;
        }
        if (parts.size() > 1 && !parts[1].empty()) {
            if (const auto c = OverlayText::gmtColour(parts[1]))
                segment_.style.stroke = c;
            else
                understood = false;
        }
        if (!understood)
            b_.notice(Text::tr("A segment header's pen -W%1 was not fully understood: what was not (a named "
                               "width, a line style) was left at its default.")
                          .arg(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    }

    void record(std::string_view t, qint64 number) {
        if (!open_) beginSegment({}, number);
        fields_.clear();
        // GMT takes commas, spaces and tabs alike between columns.
        for (size_t i = 0; i < t.size();) {
            while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == ','))
                ++i;
            const size_t start = i;
            while (i < t.size() && t[i] != ' ' && t[i] != '\t' && t[i] != ',')
                ++i;
            if (i > start) fields_.push_back({t.substr(start, i - start), false});
            if (fields_.size() == 2) break;
        }
        if (fields_.size() < 2) return b_.skip(number);
        const auto isNan = [](std::string_view s) {
            return s.size() == 3 && (s[0] | 0x20) == 'n' && (s[1] | 0x20) == 'a' && (s[2] | 0x20) == 'n';
        };
        if (isNan(fields_[0].text) || isNan(fields_[1].text)) return breakRun();
        const auto lon = OverlayText::degrees(fields_[0].text, false);
        const auto lat = OverlayText::degrees(fields_[1].text, true);
        if (!lon || !lat || !(*lat >= -90 && *lat <= 90) || !(*lon >= -360 && *lon <= 360))
            return b_.skip(number);
        points_.push_back({*lat, *lon});
    }

    // The records since the last break make a run of the segment.
    void breakRun() {
        const qint64 count = qint64(points_.size()) - segment_.firstPoint;
        if (count > 0) rings_.push_back({segment_.firstPoint, count});
        segment_.firstPoint = qint64(points_.size());
    }

    void endSegment() {
        if (!open_) return;
        open_ = false;
        breakRun();
        const std::vector<UserOverlay::Ring>& rings = rings_;
        if (rings.empty()) return;
        if (!segment_.badLabel) {
            const bool filled = segment_.style.fill.has_value();
            const Builder::Mark mark = b_.mark();
            const quint32 feature = b_.beginFeature(segment_.style, segment_.label, segment_.line);
            UserOverlay& o = b_.o;
            // A filled segment is one polygon (a NaN record inside it starts a hole, as GMT fills it);
            // a line is one line a run.
            const qint64 firstRing = qint64(o.rings.size());
            for (const UserOverlay::Ring& r : rings) {
                if (r.count < (filled ? 3 : 2)) {
                    ++shortRuns_;
                    continue;
                }
                const qint64 first = qint64(o.points.size());
                o.points.insert(o.points.end(), points_.begin() + r.first,
                                points_.begin() + r.first + r.count);
                b_.ring(first);
                if (!filled) b_.shape(Kind::Line, feature, qint64(o.rings.size()) - 1);
            }
            if (filled && qint64(o.rings.size()) > firstRing) b_.shape(Kind::Polygon, feature, firstRing);
            if (qint64(o.rings.size()) == firstRing) b_.rollBack(mark); // nothing to draw
        }
        rings_.clear();
        points_.clear();
        if (shortRuns_ > 0)
            b_.notice(
                Text::tr("Segments (or pieces between NaN records) of a single point draw no line and were "
                         "left out."));
    }

    QByteArrayView bytes_;
    Builder& b_;
    OverlayText::LabelDecoder decode_;
    Segment segment_;
    bool open_ = false;
    std::vector<GeoPoint> points_; // the open segment's
    std::vector<UserOverlay::Ring> rings_;
    std::vector<Field> fields_;
    qint64 shortRuns_ = 0;
};

} // namespace

void readGmtSegments(QByteArrayView bytes, Builder& b) {
    GmtReader(bytes, b).run();
}

} // namespace OverlayDetail
