// The overlay readers and the station list in memory, one target a reader (EQMAP_FUZZ_OVERLAY names
// the format; Stations the FDSN station text): every input goes to that reader. Aborts when a
// promise breaks: a read with shapes said to be empty (or none said to be read), a refusal without
// a message, shapes, rings, points, features, styles or labels that point outside what holds them,
// a position out of range, skipped lines miscounted.
#include "overlay/StationList.h"
#include "overlay/UserOverlay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* promise, qint64 detail = 0) {
    std::fprintf(stderr, "fuzz_overlay: %s (%lld)\n", promise, static_cast<long long>(detail));
    std::abort();
}

void checkSkipped(qint64 entries, qint64 skipped, const QList<qint64>& first, int kept) {
    if (first.size() != std::min<qint64>(skipped, kept)) broken("first skipped lines miscounted", skipped);
    if (skipped > entries) broken("more skipped than looked at", skipped);
    for (qsizetype i = 1; i < first.size(); ++i)
        if (first[i] <= first[i - 1]) broken("skipped lines out of order", first[i]);
}

void check(const UserOverlay& o) {
    using S = UserOverlay::Status;
    if ((o.status == S::Read) != !o.shapes.empty()) broken("status and shapes disagree");
    if (o.status != S::Read && o.message.isEmpty()) broken("a refusal without a message");
    checkSkipped(o.entries, o.skipped, o.firstSkipped, UserOverlay::kFirstSkippedKept);
    for (const GeoPoint& p : o.points)
        if (!(p.lat >= -90 && p.lat <= 90) || !(p.lon >= -360 && p.lon <= 360))
            broken("position out of range");
    for (const UserOverlay::Ring& r : o.rings)
        if (r.first < 0 || r.count < 1 || r.first + r.count > qint64(o.points.size()))
            broken("ring outside the points");
    for (const UserOverlay::Shape& s : o.shapes) {
        if (s.feature >= o.features.size()) broken("shape of no feature");
        if (s.rings < 1 || s.firstRing < 0 || s.firstRing + s.rings > qint64(o.rings.size()))
            broken("shape outside the rings");
        const qint64 least = s.kind == UserOverlay::Shape::Kind::Polygon ? 3
                             : s.kind == UserOverlay::Shape::Kind::Line  ? 2
                                                                         : 1;
        for (qint64 r = s.firstRing; r < s.firstRing + s.rings; ++r)
            if (o.rings[size_t(r)].count < least)
                broken("a ring too short for its shape", o.rings[size_t(r)].count);
        if (s.kind == UserOverlay::Shape::Kind::Point &&
            (s.rings != 1 || o.rings[size_t(s.firstRing)].count != 1))
            broken("a point of other than one position");
    }
    for (const UserOverlay::Feature& f : o.features) {
        if (f.style >= o.styles.size()) broken("feature of no style");
        if (f.labelOffset < 0 || f.labelLength < 0 || f.labelOffset + f.labelLength > o.labels.size())
            broken("label outside the labels");
        if (o.label(f).size() > UserOverlay::kLongestLabel) broken("label too long", o.label(f).size());
    }
    o.extent();
    o.skippedNotice(QStringLiteral("input"));
}

void check(const StationList& list) {
    using S = StationList::Status;
    if ((list.status == S::Read) != !list.stations.empty()) broken("status and stations disagree");
    if (list.status != S::Read && list.message.isEmpty()) broken("a refusal without a message");
    checkSkipped(list.entries, list.skipped, list.firstSkipped, StationList::kFirstSkippedKept);
    if (qint64(list.stations.size()) + list.skipped + list.merged > list.entries) broken("lines miscounted");
    for (const StationList::Station& s : list.stations) {
        if (!(s.lat >= -90 && s.lat <= 90) || !(s.lon >= -180 && s.lon <= 180))
            broken("station out of range");
        if (s.network.isEmpty() || s.station.isEmpty() || s.code().contains(u' '))
            broken("a code that is none");
        if (s.site.size() > StationList::kLongestField) broken("site name too long");
    }
    list.skippedNotice(QStringLiteral("input"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(EQMAP_FUZZ_STATIONS)
    check(StationList::read(input));
#else
    UserOverlay::detect(input);
    check(UserOverlay::read(input, UserOverlay::Format::EQMAP_FUZZ_OVERLAY));
#endif
    return 0;
}
