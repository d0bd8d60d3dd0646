#include "overlay/OverlayText.h"

#include "core/Decimal.h"

#include <cstring>

namespace OverlayText {

std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

Lines::Lines(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {
    if (bytes.startsWith("\xEF\xBB\xBF")) p_ += 3;
}

bool Lines::next(std::string_view& line) {
    if (p_ >= end_) return false;
    const char* lf = static_cast<const char*>(std::memchr(p_, '\n', size_t(end_ - p_)));
    const char* limit = lf ? lf : end_;
    const char* cr = static_cast<const char*>(std::memchr(p_, '\r', size_t(limit - p_)));
    const char* stop = cr ? cr : limit;
    line = std::string_view(p_, size_t(stop - p_));
    p_ = cr ? (cr + 1 == lf ? lf + 1 : cr + 1) : (lf ? lf + 1 : end_);
    ++number_;
    return true;
}

QString wideEncoding(QByteArrayView b) {
    const auto at = [&](qsizetype i) { return i < b.size() ? uchar(b[i]) : 0x100; };
    if (b.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF))
        return QStringLiteral("UTF-32");
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) return QStringLiteral("UTF-16");
    if (b.size() < 4) return {};
    // ASCII written wide: every other byte, or three of four, is NUL.
    if ((at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0) ||
        (at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0))
        return QStringLiteral("UTF-32");
    if ((at(0) != 0 && at(1) == 0 && at(2) != 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) != 0 && at(2) == 0 && at(3) != 0))
        return QStringLiteral("UTF-16");
    return {};
}

std::optional<double> degrees(std::string_view s, bool latitude) {
    s = trimmed(s);
    double sign = 1;
    if (!s.empty()) {
        const char h = s.back();
        const bool negative = latitude ? (h == 'S' || h == 's') : (h == 'W' || h == 'w');
        const bool positive = latitude ? (h == 'N' || h == 'n') : (h == 'E' || h == 'e');
        // "1e" is no number either way, but "12E" is 12 degrees east.
        if ((negative || positive) && s.size() > 1 &&
            (std::isdigit(uchar(s[s.size() - 2])) || s[s.size() - 2] == '.')) {
            sign = negative ? -1 : 1;
            s.remove_suffix(1);
        }
    }
    if (s.find(':') == std::string_view::npos) {
        const auto v = parseDecimal(s);
        if (!v) return std::nullopt;
        return sign * *v;
    }
    // [+|-]dd:mm[:ss.s]: whole degrees and minutes, minutes and seconds under 60.
    double whole = 1;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        whole = s.front() == '-' ? -1 : 1;
        s.remove_prefix(1);
    }
    double value = 0, unit = 1;
    for (int part = 0; part < 3 && !s.empty(); ++part) {
        const size_t colon = s.find(':');
        const std::string_view piece = s.substr(0, colon);
        if (piece.empty() || piece.front() == '-' || piece.front() == '+') return std::nullopt;
        const auto v = parseDecimal(piece);
        if (!v || *v < 0 || (part > 0 && *v >= 60)) return std::nullopt;
        // Only the last piece may have a fraction.
        if (colon != std::string_view::npos && piece.find('.') != std::string_view::npos) return std::nullopt;
        value += *v / unit;
        unit *= 60;
        if (colon == std::string_view::npos) {
            s = {};
            break;
        }
        s.remove_prefix(colon + 1);
        if (s.empty() || part == 2) return std::nullopt;
    }
    return sign * whole * value;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool lowerEquals(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (char(std::tolower(uchar(a[i]))) != b[i]) return false;
    return true;
}

} // namespace

std::optional<QRgb> hexColour(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 6) return std::nullopt;
    int v[6];
    for (size_t i = 0; i < s.size(); ++i)
        if ((v[i] = hexDigit(s[i])) < 0) return std::nullopt;
    if (s.size() == 3) return qRgb(v[0] * 17, v[1] * 17, v[2] * 17);
    return qRgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

std::optional<QRgb> gmtColour(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    if (s.front() == '#') return s.size() == 7 ? hexColour(s) : std::nullopt;
    if (std::isdigit(uchar(s.front()))) {
        // r/g/b, or one grey level.
        int levels[3];
        int n = 0;
        for (;;) {
            const size_t slash = s.find('/');
            const auto v = parseDecimal(s.substr(0, slash));
            if (!v || *v < 0 || *v > 255 || n == 3) return std::nullopt;
            levels[n++] = int(std::lround(*v));
            if (slash == std::string_view::npos) break;
            s.remove_prefix(slash + 1);
        }
        if (n == 1) return qRgb(levels[0], levels[0], levels[0]);
        if (n == 3) return qRgb(levels[0], levels[1], levels[2]);
        return std::nullopt;
    }
    // The names GMT takes from X11's list, as X11 defines them (its green and gray are not CSS's).
    static constexpr struct {
        const char* name;
        QRgb rgb;
    } kNames[] = {{"black", 0xff000000},     {"white", 0xffffffff},     {"red", 0xffff0000},
                  {"green", 0xff00ff00},     {"blue", 0xff0000ff},      {"yellow", 0xffffff00},
                  {"cyan", 0xff00ffff},      {"magenta", 0xffff00ff},   {"orange", 0xffffa500},
                  {"brown", 0xffa52a2a},     {"purple", 0xffa020f0},    {"gray", 0xffbebebe},
                  {"grey", 0xffbebebe},      {"darkgray", 0xffa9a9a9},  {"darkgrey", 0xffa9a9a9},
                  {"lightgray", 0xffd3d3d3}, {"lightgrey", 0xffd3d3d3}, {"darkred", 0xff8b0000},
                  {"darkgreen", 0xff006400}, {"darkblue", 0xff00008b},  {"navy", 0xff000080},
                  {"pink", 0xffffc0cb}};
    for (const auto& named : kNames)
        if (lowerEquals(s, named.name)) return named.rgb;
    return std::nullopt;
}

LabelDecoder::LabelDecoder(QByteArrayView whole) : utf8_(whole.isValidUtf8()) {
    if (!utf8_) {
        shiftJis_.emplace("windows-31j", QStringConverter::Flag::Stateless);
        if (!shiftJis_->isValid()) shiftJis_.reset();
    }
}

QString LabelDecoder::operator()(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (utf8_ || !shiftJis_) return QString::fromUtf8(view);
    return (*shiftJis_)(view);
}

void Tally::skip(qint64 number, int kept) {
    ++skipped;
    if (first.size() < kept) first.append(number);
}

std::string Field::value() const {
    std::string out(text);
    if (!quoted) return out;
    for (size_t at = out.find("\"\""); at != std::string::npos; at = out.find("\"\"", at + 1))
        out.erase(at, 1);
    return out;
}

void commaFields(std::string_view line, std::vector<Field>& fields) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i < line.size() && line[i] == '"') {
            // To the closing quote, a doubled quote inside it kept; then to the next comma.
            const size_t start = ++i;
            while (i < line.size() && !(line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"')))
                i += line[i] == '"' ? 2 : 1;
            fields.push_back({line.substr(start, std::min(i, line.size()) - start), true});
            const size_t comma = line.find(',', std::min(i, line.size()));
            if (comma == std::string_view::npos) return;
            i = comma + 1;
            continue;
        }
        const size_t comma = line.find(',', i);
        fields.push_back(
            {trimmed(line.substr(i, comma == std::string_view::npos ? comma : comma - i)), false});
        if (comma == std::string_view::npos) return;
        i = comma + 1;
    }
}

void spaceFields(std::string_view line, std::vector<Field>& fields) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) return;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        fields.push_back({line.substr(start, i - start), false});
    }
}

} // namespace OverlayText
