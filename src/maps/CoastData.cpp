#include "maps/CoastData.h"

#include "maps/CoastFile.h"
#include "maps/EmbeddedCoast.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A compiled-in file whose header agrees with its size; nothing is copied.
struct CoastFile {
    CoastFileHeader header;
    const unsigned char* lines;  // header.lineCount records of CoastFileLine
    const CoastVertex* vertices; // header.vertexCount vertices

    // The records [begin, end) of the layer.
    std::pair<quint32, quint32> layerLines(CoastLayer layer) const {
        const int l = int(layer);
        const quint32 begin = l == 1 ? 0 : header.layerEnd[l - 2];
        return {begin, std::max(begin, header.layerEnd[l - 1])};
    }
    bool holds(CoastLayer layer) const {
        const auto [begin, end] = layerLines(layer);
        return end > begin;
    }
    bool isWorld() const {
        return header.east - header.west >= 360 && header.south <= -90 && header.north >= 90;
    }
};

std::optional<CoastFile> open(const EmbeddedCoastFile& embedded) {
    CoastFile file{};
    if (embedded.size < sizeof(CoastFileHeader)) return std::nullopt;
    std::memcpy(&file.header, embedded.bytes, sizeof file.header);
    const CoastFileHeader& h = file.header;
    const quint64 expected = sizeof(CoastFileHeader) + quint64(h.lineCount) * sizeof(CoastFileLine) +
                             quint64(h.vertexCount) * sizeof(CoastVertex);
    if (std::memcmp(h.magic, kCoastMagic, sizeof h.magic) != 0 || expected != embedded.size)
        return std::nullopt;
    for (int l = 0; l < 6; ++l)
        if (h.layerEnd[l] > h.lineCount || (l > 0 && h.layerEnd[l] < h.layerEnd[l - 1])) return std::nullopt;
    file.lines = embedded.bytes + sizeof(CoastFileHeader);
    file.vertices =
        reinterpret_cast<const CoastVertex*>(file.lines + quint64(h.lineCount) * sizeof(CoastFileLine));
    return file;
}

// The files, checked once; a file that fails its check is left out with a warning.
const std::vector<CoastFile>& files() {
    static const std::vector<CoastFile> opened = [] {
        std::vector<CoastFile> all;
        for (const EmbeddedCoastFile& embedded : kEmbeddedCoast) {
            if (std::optional<CoastFile> file = open(embedded))
                all.push_back(*file);
            else
                qWarning("The coastline data %s are damaged and left out", embedded.name);
        }
        return all;
    }();
    return opened;
}

// The region's longitudes as west <= east, east - west at most 360 meaning "all".
std::pair<double, double> eastward(const LatLonBox& region) {
    double east = region.east;
    if (region.west > east) east += 360;
    return {region.west, east};
}

bool boxContains(const CoastFileHeader& h, const LatLonBox& region) {
    if (region.south < h.south || region.north > h.north) return false;
    const auto [west, east] = eastward(region);
    if (east - west >= 360) return h.east - h.west >= 360;
    for (int turn = -1; turn <= 1; ++turn)
        if (west + 360 * turn >= h.west && east + 360 * turn <= h.east) return true;
    return false;
}

bool meets(const CoastFileLine& line, const LatLonBox& region) {
    if (line.north < region.south || line.south > region.north) return false;
    const auto [west, east] = eastward(region);
    if (east - west >= 360) return true;
    for (int turn = -2; turn <= 2; ++turn)
        if (west + 360 * turn <= line.east && east + 360 * turn >= line.west) return true;
    return false;
}

// The file to draw a layer from: of those that hold it and reach over the whole region (or else
// cover the world, or else any that holds it), the coarsest whose lines stray at most a pixel,
// or the finest if all stray further.
const CoastFile* fileFor(CoastLayer layer, const LatLonBox& region, double degreesPerPixel) {
    std::vector<const CoastFile*> candidates;
    for (auto reaches : {+[](const CoastFile&f, const LatLonBox&r) { return boxContains(f.header, r); },
                         +[](const CoastFile&f, const LatLonBox&) { return f.isWorld(); },
                         +[](const CoastFile&, const LatLonBox&) { return true; }}) {
        for (const CoastFile& file : files())
            if (file.holds(layer) && reaches(file, region)) candidates.push_back(&file);
        if (!candidates.empty()) break;
    }
    const CoastFile* coarsest = nullptr;
    const CoastFile* finest = nullptr;
    for (const CoastFile* file : candidates) {
        const float tolerance = file->header.tolerance;
        if (tolerance <= degreesPerPixel && (!coarsest || tolerance > coarsest->header.tolerance))
            coarsest = file;
        if (!finest || tolerance < finest->header.tolerance) finest = file;
    }
    return coarsest ? coarsest : finest;
}

} // namespace

void forEachCoastLine(const LatLonBox& region, double degreesPerPixel,
                      std::initializer_list<CoastLayer> layers,
                      const std::function<void(const CoastLine&)>& visit) {
    for (int l = int(CoastLayer::Land); l <= int(CoastLayer::Prefecture); ++l) {
        const CoastLayer layer = CoastLayer(l);
        if (std::find(layers.begin(), layers.end(), layer) == layers.end()) continue;
        const CoastFile* file = fileFor(layer, region, degreesPerPixel);
        if (!file) continue;
        const auto [begin, end] = file->layerLines(layer);
        for (quint32 i = begin; i < end; ++i) {
            CoastFileLine record;
            std::memcpy(&record, file->lines + quint64(i) * sizeof record, sizeof record);
            if (record.count < 2 || record.first > file->header.vertexCount ||
                record.count > file->header.vertexCount - record.first || !meets(record, region))
                continue;
            visit({layer,
                   record.closed != 0,
                   {record.south, record.north, record.west, record.east},
                   std::span<const CoastVertex>(file->vertices + record.first, record.count)});
        }
    }
}
