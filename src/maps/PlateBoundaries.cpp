#include "maps/PlateBoundaries.h"

#include "maps/EmbeddedCoast.h"
#include "maps/PlateFile.h"

#include <cstddef>
#include <cstring>
#include <optional>

namespace {

// The compiled-in file, its header checked against its size and every segment and run against
// the file's counts; nothing is copied.
struct PlateData {
    PlateFileHeader header;
    const unsigned char* segments; // header.segmentCount records of PlateFileSegment
    const unsigned char* runs;     // header.runCount records of PlateFileRun
    const CoastVertex* vertices;   // header.vertexCount vertices

    PlateFileSegment segment(quint32 i) const {
        PlateFileSegment record;
        std::memcpy(&record, segments + quint64(i) * sizeof record, sizeof record);
        return record;
    }
    PlateFileRun run(quint32 i) const {
        PlateFileRun record;
        std::memcpy(&record, runs + quint64(i) * sizeof record, sizeof record);
        return record;
    }
};

bool knownKind(quint8 kind) {
    return kind >= quint8(PlateBoundaryKind::SubductionZone) &&
           kind <= quint8(PlateBoundaryKind::ContinentalConvergentBoundary);
}

bool checked(const PlateData& data) {
    const PlateFileHeader& h = data.header;
    for (quint32 s = 0; s < h.segmentCount; ++s) {
        const PlateFileSegment segment = data.segment(s);
        if (segment.vertexCount < 2 || segment.firstVertex > h.vertexCount ||
            segment.vertexCount > h.vertexCount - segment.firstVertex || segment.firstRun > h.runCount ||
            segment.runCount > h.runCount - segment.firstRun)
            return false;
        for (quint32 r = segment.firstRun; r < segment.firstRun + segment.runCount; ++r) {
            const PlateFileRun run = data.run(r);
            if (!knownKind(run.kind) || run.steps == 0 || run.firstStep >= segment.vertexCount - 1 ||
                run.steps > segment.vertexCount - 1 - run.firstStep)
                return false;
        }
    }
    return true;
}

std::optional<PlateData> open(const EmbeddedCoastFile& embedded) {
    PlateData data{};
    if (embedded.size < sizeof(PlateFileHeader)) return std::nullopt;
    std::memcpy(&data.header, embedded.bytes, sizeof data.header);
    const PlateFileHeader& h = data.header;
    const quint64 expected = sizeof(PlateFileHeader) + quint64(h.segmentCount) * sizeof(PlateFileSegment) +
                             quint64(h.runCount) * sizeof(PlateFileRun) +
                             quint64(h.vertexCount) * sizeof(CoastVertex);
    if (std::memcmp(h.magic, kPlateMagic, sizeof h.magic) != 0 || expected != embedded.size)
        return std::nullopt;
    data.segments = embedded.bytes + sizeof(PlateFileHeader);
    data.runs = data.segments + quint64(h.segmentCount) * sizeof(PlateFileSegment);
    data.vertices =
        reinterpret_cast<const CoastVertex*>(data.runs + quint64(h.runCount) * sizeof(PlateFileRun));
    if (!checked(data)) return std::nullopt;
    return data;
}

// The model, checked once; damaged data are left out with a warning.
const std::optional<PlateData>& model() {
    static const std::optional<PlateData> opened = [] {
        std::optional<PlateData> data = open(kEmbeddedPlateBoundaries);
        if (!data)
            qWarning("The plate boundary data %s are damaged and left out", kEmbeddedPlateBoundaries.name);
        return data;
    }();
    return opened;
}

bool meets(const PlateFileSegment& segment, const LatLonBox& region) {
    if (segment.north < region.south || segment.south > region.north) return false;
    double east = region.east;
    if (region.west > east) east += 360;
    if (east - region.west >= 360) return true;
    for (int turn = -2; turn <= 2; ++turn)
        if (region.west + 360 * turn <= segment.east && east + 360 * turn >= segment.west) return true;
    return false;
}

PlateSide overridingSide(char mark, PlateBoundaryKind kind) {
    if (kind != PlateBoundaryKind::SubductionZone) return PlateSide::None;
    // '/': the plate on the right subducts beneath the one on the left; '\': the other way round.
    if (mark == '/') return PlateSide::Left;
    if (mark == '\\') return PlateSide::Right;
    return PlateSide::None;
}

} // namespace

void forEachPlateBoundary(const LatLonBox& region,
                          const std::function<void(const PlateBoundaryRun&)>& visit) {
    const std::optional<PlateData>& data = model();
    if (!data) return;
    for (quint32 s = 0; s < data->header.segmentCount; ++s) {
        const PlateFileSegment segment = data->segment(s);
        if (!meets(segment, region)) continue;
        // The name as it lies in the compiled-in data, so that the view outlives the call.
        const std::string_view name(reinterpret_cast<const char*>(data->segments) +
                                        quint64(s) * sizeof segment + offsetof(PlateFileSegment, name),
                                    sizeof segment.name);
        const LatLonBox box{segment.south, segment.north, segment.west, segment.east};
        for (quint32 r = segment.firstRun; r < segment.firstRun + segment.runCount; ++r) {
            const PlateFileRun run = data->run(r);
            const auto kind = PlateBoundaryKind(run.kind);
            visit({kind, overridingSide(name[2], kind), name, int(s), int(run.firstStep), box,
                   std::span<const CoastVertex>(data->vertices + segment.firstVertex + run.firstStep,
                                                std::size_t(run.steps) + 1)});
        }
    }
}
