// Focal mechanisms read from arbitrary bytes: detection, the read in the format found and in a
// format forced by the first byte, the notice, and each mechanism's beach ball in plan and in a
// section's view. Aborts when a promise breaks: a read whose counts disagree or that names a line
// the input does not have, an event out of range or with no valid mechanism, a ring of the ball
// outside the unit disk or left open.
#include "overlay/BeachBall.h"
#include "overlay/Mechanisms.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* promise, qint64 detail = 0) {
    std::fprintf(stderr, "fuzz_mechanisms: %s (%lld)\n", promise, static_cast<long long>(detail));
    std::abort();
}

void checkBall(const BeachBall& ball) {
    for (const QPolygonF& ring : ball.compressional) {
        if (ring.size() < 4 || ring.front() != ring.back()) broken("a ring left open", ring.size());
        for (const QPointF& p : ring)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::hypot(p.x(), p.y()) > 1 + 1e-9)
                broken("a ring's point outside the unit disk");
    }
    for (const QPolygonF& line : ball.nodalLines)
        for (const QPointF& p : line)
            if (!(std::hypot(p.x(), p.y()) <= 1 + 1e-9)) broken("a nodal line outside the unit disk");
}

void check(const Mechanisms::Read& r, const QByteArray& input) {
    using Mechanisms::Read;
    if (r.events.empty() && r.message.isEmpty()) broken("nothing read and no message");
    if (r.firstSkipped.size() != std::min<qint64>(r.skipped, Read::kFirstSkippedKept))
        broken("first skipped lines miscounted", r.skipped);
    if (r.entries != qint64(r.events.size()) + r.skipped && r.format != Mechanisms::Format::Unknown)
        broken("entries are not events and skipped ones", r.entries);
    // Lines end in LF, CR LF or CR: there are at most as many as line ends, plus one.
    const qint64 lines = input.count('\n') + input.count('\r') + 1;
    for (qint64 line : r.firstSkipped)
        if (line < 1 || line > lines) broken("a skipped line that is not in the input", line);
    int balls = 0;
    for (const Mechanisms::Event& e : r.events) {
        if (!(e.lat >= -90 && e.lat <= 90) || !(e.lon >= -180 && e.lon <= 360))
            broken("position out of range");
        if (!(e.magnitude >= -3 && e.magnitude <= 12)) broken("magnitude out of range");
        if (!e.mechanism.isValid()) broken("an event without a valid mechanism");
        if (e.hasPlotPlace() &&
            (!(e.plotLat >= -90 && e.plotLat <= 90) || !(e.plotLon >= -180 && e.plotLon <= 360)))
            broken("plot place out of range");
        // Tracing a ball is the costly part: a few an input.
        if (balls++ < 3) {
            checkBall(BeachBall::lowerHemisphere(e.mechanism));
            checkBall(BeachBall::sectionView(e.mechanism, e.magnitude * 30));
        }
    }
    Mechanisms::notice(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
#ifdef EQMAP_FUZZ_FORMAT
    // One reader's own target: every input goes to that reader, whatever its content.
    check(Mechanisms::read(input, Mechanisms::Format::EQMAP_FUZZ_FORMAT), input);
    return 0;
#endif
    Mechanisms::detect(input);
    check(Mechanisms::read(input), input);
    if (size > 0) {
        static constexpr Mechanisms::Format kForced[] = {
            Mechanisms::Format::Ndk, Mechanisms::Format::AkiRichards, Mechanisms::Format::MomentTensor};
        check(Mechanisms::read(input, kForced[data[0] % 3]), input);
    }
    return 0;
}
