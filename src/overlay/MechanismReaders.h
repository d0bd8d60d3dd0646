#pragma once

// What the mechanism readers share: lines, numbers and the building of a Read. Private to
// Mechanisms.cpp and the readers.
#include "overlay/Mechanisms.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace Mechanisms::Detail {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Mechanisms)
};

// A line of the file: its text without the line end, and its number from 1.
struct Line {
    std::string_view text;
    qint64 number;
};

// The file's lines (after a UTF-8 byte order mark), ending in LF, CR LF or CR.
std::vector<Line> linesOf(QByteArrayView bytes);

inline bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number that takes the whole of `s` (a leading '+' allowed; no "nan" or "inf").
inline std::optional<double> number(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    const char c = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Columns `first` .. `last` of a line, counted from 1 as the published layouts count them; what
// the line does not reach is left out.
inline std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(line.size(), last) - (first - 1));
}

// The whitespace-separated numbers of `s`, all of them: nullopt unless there are exactly `count`.
std::optional<std::vector<double>> numbers(std::string_view s, std::size_t count);

// The longest line and name a reader takes: a mechanism's line is under 200 bytes, a name under
// 100 characters. A longer one is counted unreadable.
inline constexpr std::size_t kLongestLine = 4096;
inline constexpr qsizetype kLongestName = 1000;

// A Read in the making: entries counted, failures counted and named.
class Builder {
  public:
    explicit Builder(Format format) { read_.format = format; }
    void entry() { ++read_.entries; }
    void skip(qint64 line) {
        ++read_.skipped;
        if (read_.firstSkipped.size() < Read::kFirstSkippedKept) read_.firstSkipped.append(line);
    }
    void add(Event event) { read_.events.push_back(std::move(event)); }
    Read finish(const QString& emptyMessage) &&;

  private:
    Read read_;
};

// The readers, one a format.
Read readNdk(QByteArrayView bytes);
Read readText(QByteArrayView bytes, Format format); // AkiRichards or MomentTensor

// Whether the lines look like NDK; and which text form most of the first data lines take.
bool looksLikeNdk(const std::vector<Line>& lines);
Format textFormOf(const std::vector<Line>& lines);

} // namespace Mechanisms::Detail
