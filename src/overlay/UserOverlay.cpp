#include "overlay/UserOverlay.h"

#include "overlay/OverlayBuilder.h"
#include "overlay/StationList.h"

#include <algorithm>

namespace OverlayDetail {

quint32 Builder::beginFeature(const OverlayStyle& style, QStringView label, qint64 source) {
    // Features mostly share one style, or a few in runs: the last one is looked at.
    if (o.styles.empty() || !(o.styles.back() == style)) o.styles.push_back(style);
    UserOverlay::Feature f;
    f.style = quint32(o.styles.size() - 1);
    f.labelOffset = o.labels.size();
    o.labels += label.toUtf8();
    f.labelLength = qint32(o.labels.size() - f.labelOffset);
    f.source = source;
    o.features.push_back(f);
    return quint32(o.features.size() - 1);
}

void Builder::rollBack(const Mark& m) {
    o.points.resize(m.points);
    o.rings.resize(m.rings);
    o.shapes.resize(m.shapes);
    o.features.resize(m.features);
    o.labels.truncate(m.labels);
}

void Builder::notice(const QString& text) {
    if (said_.contains(text)) return;
    said_.insert(text);
    o.notices << text;
}

void Builder::finish(const QString& nothing) {
    o.entries = tally.entries;
    o.skipped = tally.skipped;
    o.firstSkipped = tally.first;
    if (o.status == UserOverlay::Status::Refused) return;
    o.status = o.shapes.empty() ? UserOverlay::Status::Empty : UserOverlay::Status::Read;
    if (o.shapes.empty() && o.message.isEmpty()) o.message = nothing;
}

} // namespace OverlayDetail

using OverlayDetail::Text;

LatLonBox UserOverlay::extent() const {
    if (points.empty()) return {};
    LatLonBox box{90, -90, 1e9, -1e9};
    for (const GeoPoint& p : points) {
        box.south = std::min(box.south, p.lat);
        box.north = std::max(box.north, p.lat);
        box.west = std::min(box.west, p.lon);
        box.east = std::max(box.east, p.lon);
    }
    return box;
}

UserOverlay::Format UserOverlay::detect(QByteArrayView bytes) {
    OverlayText::Lines lines(bytes);
    std::string_view line;
    bool first = true;
    while (lines.next(line)) {
        const std::string_view t = OverlayText::trimmed(line);
        if (first && !t.empty()) {
            if (t.front() == '{' || t.front() == '[') return Format::GeoJson;
            first = false;
        }
        if (!t.empty() && t.front() == '>') return Format::GmtSegments;
    }
    return Format::PointTable;
}

UserOverlay UserOverlay::read(QByteArrayView bytes, Format format) {
    UserOverlay o;
    if (const QString wide = OverlayText::wideEncoding(bytes); !wide.isEmpty()) {
        o.status = Status::Refused;
        o.message =
            Text::tr("This overlay is %1 text, which is not read: GeoJSON must be UTF-8, and the text "
                     "formats are read as UTF-8 (or Shift_JIS); save it as UTF-8.")
                .arg(wide);
        return o;
    }
    o.format = format == Format::Unknown ? detect(bytes) : format;
    if (format == Format::Unknown && StationList::looksLikeStations(bytes)) {
        o.message = Text::tr("This is an FDSN station list, not an overlay: give it as a station list.");
        return o;
    }
    OverlayDetail::Builder b(o);
    switch (o.format) {
    case Format::GeoJson:
        OverlayDetail::readGeoJson(bytes, b);
        break;
    case Format::GmtSegments:
        OverlayDetail::readGmtSegments(bytes, b);
        break;
    case Format::PointTable:
    case Format::Unknown:
        o.format = Format::PointTable;
        OverlayDetail::readPointTable(bytes, b);
        break;
    }
    b.finish(Text::tr("Nothing could be read from this %1.").arg(formatTitle(o.format)));
    return o;
}

UserOverlay UserOverlay::readFile(const QString& path, ListText::Pipes pipes) {
    const ListText raw = ListText::readBytes(path, pipes, kLargest);
    if (raw.status != ListText::Status::Read) {
        UserOverlay o;
        o.status = raw.status == ListText::Status::TooLarge ? Status::TooLarge : Status::Empty;
        if (raw.status == ListText::Status::TooLarge)
            o.message = Text::tr("The overlay %1 is larger than %2 MB, too large to be read.")
                            .arg(ListText::nameOf(path))
                            .arg(kLargest >> 20);
        else if (raw.status == ListText::Status::NotRegular)
            o.message = Text::tr("The overlay %1 is %2, not a regular file: it was not opened.")
                            .arg(ListText::nameOf(path), raw.description);
        else
            o.message =
                Text::tr("The overlay %1 could not be read: %2").arg(ListText::nameOf(path), raw.description);
        return o;
    }
    UserOverlay o = read(raw.bytes);
    if (o.status != Status::Read) o.message = Text::tr("%1: %2").arg(ListText::nameOf(path), o.message);
    return o;
}

QString UserOverlay::skippedNotice(const QString& source) const {
    if (skipped == 0) return {};
    QStringList numbers;
    for (const qint64 n : firstSkipped)
        numbers << QString::number(n);
    if (skipped > firstSkipped.size()) numbers << QStringLiteral("…");
    const int n = int(std::min<qint64>(skipped, INT_MAX));
    if (format == Format::GeoJson)
        return Text::tr("%n feature(s) of %1 could not be read and were left out (%2).", nullptr, n)
            .arg(source, numbers.join(QStringLiteral(", ")));
    return Text::tr("%n line(s) of %1 could not be read and were left out (%2).", nullptr, n)
        .arg(source, numbers.join(QStringLiteral(", ")));
}

QString UserOverlay::formatTitle(Format format) {
    switch (format) {
    case Format::GeoJson:
        return Text::tr("GeoJSON");
    case Format::GmtSegments:
        return Text::tr("GMT multi-segment text");
    case Format::PointTable:
        return Text::tr("table of points");
    case Format::Unknown:
        break;
    }
    return Text::tr("overlay");
}
