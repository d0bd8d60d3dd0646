#pragma once

// Hypocentre lists as a user pastes them, made up but shaped like the real ones: right-aligned
// columns padded with runs of spaces, one record per line, CR LF line breaks (what
// Form1::pasteText() hands over). The same seed always gives the same text.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

namespace benchlist {

// A small fixed-seed generator, so that every run of every bench sees the same list.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }
    double uniform(double low, double high) {
        return low + (high - low) * double(next() >> 11) / double(1ull << 53);
    }

  private:
    std::uint64_t state_;
};

inline const QStringList& places() {
    static const QStringList names = {
        QStringLiteral("IBARAKI-KEN-NANBU"),
        QStringLiteral("CHIBA-KEN-HOKUSEI"),
        QStringLiteral("SANRIKU-OKI"),
        QStringLiteral("TOKYO-WAN"),
        QStringLiteral("SAGAMI-NADA"),
        QStringLiteral("NIIGATA-KEN-CHUETSU"),
        QStringLiteral("KII-SUIDO"),
        QStringLiteral("HYUGA-NADA"),
        QStringLiteral("TOKARA-RETTO"),
        QStringLiteral("URAKAWA-OKI"),
        QStringLiteral("東京湾"),
        QStringLiteral("駿河湾"),
    };
    return names;
}

// Where a made-up record lies: latitude and longitude in degrees. By default anywhere around
// central Honshu, on the start-up map and beside it.
using Position = std::function<std::pair<double, double>(Random&)>;

inline std::pair<double, double> aroundHonshu(Random& r) {
    return {r.uniform(30.5, 37.5), r.uniform(137.0, 143.0)};
}

// The twelve fields of one made-up record. Most events are shallow, a few deep.
inline QStringList recordFields(Random& r, const Position& where = aroundHonshu) {
    const auto [lat, lon] = where(r);
    const int depth = r.between(0, 9) < 8 ? r.between(0, 60) : r.between(61, 600);
    return {QString::number(r.between(1990, 2023)),
            QString::number(r.between(1, 12)),
            QString::number(r.between(1, 28)),
            QString::number(r.between(0, 23)),
            QString::number(r.between(0, 59)),
            QString::number(r.uniform(0, 59.9), 'f', 1),
            QString::number(lat, 'f', 3),
            QString::number(lon, 'f', 3),
            QString::number(depth),
            QString::number(r.uniform(0.5, 7.5), 'f', 1),
            places()[r.between(0, int(places().size()) - 1)],
            QString(QChar(u'A' + r.between(0, 3)))};
}

// One record side by side in fixed columns, as list services print them.
inline QString sideBySideLine(Random& r, const Position& where = aroundHonshu) {
    static const int widths[12] = {4, 4, 3, 3, 3, 5, 9, 9, 5, 4, 0, 0}; // 0: left-aligned after two spaces
    const QStringList fields = recordFields(r, where);
    QString line;
    for (int f = 0; f < 12; ++f) {
        if (widths[f] > 0)
            line += fields[f].rightJustified(widths[f], u' ');
        else
            line += QStringLiteral("  ") + fields[f];
    }
    return line + QStringLiteral("  ");
}

// `records` records side by side, CR LF between lines and none after the last.
inline QString sideBySideList(int records, std::uint64_t seed = 1, const Position& where = aroundHonshu) {
    Random r(seed);
    QStringList lines;
    for (int i = 0; i < records; ++i)
        lines << sideBySideLine(r, where);
    // Spaces after the very last field would make one more (empty) field.
    return lines.join(QStringLiteral("\r\n")).trimmed();
}

// `records` records with one field per line, some with spaces to be removed.
inline QString onePerLineList(int records, std::uint64_t seed = 2) {
    Random r(seed);
    QStringList lines;
    for (int i = 0; i < records; ++i) {
        QStringList fields = recordFields(r);
        fields[2] = fields[2].rightJustified(2, u' ');
        fields[3] = fields[3].rightJustified(2, u' ');
        fields[10].replace(u'-', u' ');
        lines += fields;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Side-by-side list text of at least `chars` characters (whole lines, CR LF after each).
inline QString sideBySideTextOfSize(qsizetype chars, std::uint64_t seed = 3) {
    Random r(seed);
    QString text;
    text.reserve(chars + 256);
    while (text.size() < chars) {
        text += sideBySideLine(r);
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace benchlist
