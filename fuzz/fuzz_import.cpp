// The catalogue import in memory: detection, the read in the format found (and, from the first
// byte, in a format forced), a selection with filters taken from the input, and the written list.
// Aborts when a promise breaks: a read with no events said to be read, events out of time order
// or out of range, skipped entries miscounted, or a written line that is not twelve fields.
#include "catalogue/Catalogue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* promise, qint64 detail = 0) {
    std::fprintf(stderr, "fuzz_import: %s (%lld)\n", promise, static_cast<long long>(detail));
    std::abort();
}

void check(const Catalogue::Read& r, const QByteArray& input) {
    using Catalogue::Read;
    if ((r.status == Read::Status::Read) != !r.events.empty()) broken("status and events disagree");
    if (r.status != Read::Status::Read && r.message.isEmpty()) broken("a refusal without a message");
    if (r.firstSkipped.size() != std::min<qint64>(r.skipped, Read::kFirstSkippedKept))
        broken("first skipped entries miscounted", r.skipped);
    if (r.entries < qint64(r.events.size()) + r.skipped && r.status == Read::Status::Read)
        broken("fewer entries than events and skipped ones", r.entries);
    for (size_t k = 0; k < r.events.size(); ++k) {
        const Catalogue::Event& e = r.events[k];
        if (k > 0 && e.msecs < r.events[k - 1].msecs) broken("events out of time order", qint64(k));
        if (!(e.lat >= -90 && e.lat <= 90) || !(e.lon >= -180 && e.lon < 360))
            broken("position out of range");
        if (!std::isnan(e.depthKm) && !(e.depthKm >= -10 && e.depthKm <= 1000)) broken("depth out of range");
        if (!std::isnan(e.mag) && !(e.mag >= -5 && e.mag <= 12)) broken("magnitude out of range");
        if (e.placeOffset < 0 || e.placeLength < 0 || e.placeOffset + e.placeLength > r.strings.size())
            broken("place outside the strings");
        if (e.idLength < 0 || e.placeOffset - e.idLength < 0) broken("id outside the strings");
        if (e.magType >= r.magTypes.size()) broken("magnitude type outside the list");
    }

    // Filters and a limit from the input's last bytes.
    Catalogue::Filter filter;
    const auto byte = [&](qsizetype back) {
        return input.size() > back ? uchar(input[input.size() - 1 - back]) : 0;
    };
    if (byte(0) & 1) filter.map = 1 + byte(1) % 7;
    if (byte(0) & 2)
        filter.box = Catalogue::Box{-double(byte(2) % 90), double(byte(3) % 90), double(byte(4)) - 180,
                                    double(byte(5)) - 100};
    if (byte(0) & 4) filter.minMag = byte(6) / 20.0 - 3;
    if (byte(0) & 8) filter.from = qint64(byte(7)) * 86400000 * 365;
    if (byte(0) & 16) filter.to = qint64(byte(8)) * 86400000 * 365;
    if (byte(0) & 32) filter.minDepth = byte(9), filter.maxDepth = byte(9) + byte(10);
    const qint64 limit = (byte(0) & 64) ? byte(11) : -1;
    const auto zone = (byte(0) & 128) ? Catalogue::Zone::Utc : Catalogue::Zone::Jst;

    const Catalogue::Selection s = Catalogue::select(r, filter, zone, limit);
    if (s.passed > qint64(r.events.size()) || s.leftOut > s.passed) broken("selection miscounted", s.passed);
    if (qint64(s.indices.size()) != s.passed - s.leftOut) broken("selection size", qint64(s.indices.size()));
    const QByteArray list = Catalogue::write(r, s, zone);
    if (QString::fromUtf8(list).toUtf8() != list) broken("the written list is not UTF-8");
    qint64 lines = 0;
    for (qsizetype start = 0; start < list.size();) {
        const qsizetype end = list.indexOf('\n', start);
        if (end < 0) broken("the last line has no line end");
        const QByteArrayView line(list.constData() + start, end - start);
        if (line.count(' ') != 11 || line.contains("  ") || line.startsWith(' ') || line.endsWith(' '))
            broken("a written line is not twelve fields", lines + 1);
        ++lines;
        start = end + 1;
    }
    if (lines != qint64(s.indices.size())) broken("written lines and selection differ", lines);
    Catalogue::notice(r, s, zone);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
#ifdef EQMAP_FUZZ_FORMAT
    // One reader's own target: every input goes to that reader, whatever its content.
    check(Catalogue::read(input, Catalogue::Format::EQMAP_FUZZ_FORMAT), input);
    return 0;
#endif
    Catalogue::detect(input);
    check(Catalogue::read(input), input);
    // Every reader on every input, whatever its content: the first byte chooses.
    if (size > 0) {
        static constexpr Catalogue::Format kForced[] = {
            Catalogue::Format::Fdsn,    Catalogue::Format::UsgsCsv, Catalogue::Format::GeoJson,
            Catalogue::Format::QuakeMl, Catalogue::Format::Jma,     Catalogue::Format::Table};
        check(Catalogue::read(input, kForced[data[0] % 6]), input);
    }
    return 0;
}
