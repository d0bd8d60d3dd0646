// mapgen: draws the seven base maps and the six thumbnails that the viewer ships in maps/, and
// writes the coastline files (coast-*.bin) that figures of any region draw from and the plate
// boundary file (plate-boundaries.bin).
//
//   mapgen [--coast] <prefectures.topojson> <output folder>
//   mapgen --plates <PB2002 folder> <output folder>
//
// With --coast only the coastline files are written; --plates writes only the plate boundary
// file, from the model's two files in the folder given (it needs neither GMT's data nor the
// prefectures).
//
// Land and water come from the full-resolution GSHHG shorelines through GMT, national
// boundaries from GMT's border data, prefecture boundaries from the TopoJSON file. Every picture
// is drawn in the oblique projection with its map's own values, so that an epicentre plotted
// with those values lands on the right spot. The program prints how far each reference point
// lies from the coast it names and fails if any is 2 units or more away.

#include "CoastFiles.h"
#include "GmtSource.h"
#include "LandMask.h"
#include "MapCanvas.h"
#include "PlateFiles.h"
#include "PrefectureBoundaries.h"
#include "maps/BaseMaps.h"
#include "picture/GifCodec.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// Palette of a base map; the boundary entry exists only on maps that draw boundaries.
constexpr QRgb kWater = qRgb(255, 255, 255);
constexpr QRgb kLand = qRgb(215, 215, 215);
constexpr QRgb kRyukyuLand = qRgb(205, 214, 208); // map 1 only
constexpr QRgb kBoundary = qRgb(174, 174, 174);
constexpr QRgb kGraticule = qRgb(88, 88, 88);
constexpr QRgb kFrame = qRgb(0, 0, 0);
enum BaseIndex { Water, Land, Graticule, Frame, Boundary };

// Palette of a thumbnail.
constexpr QRgb kThumbSea = qRgb(172, 217, 251);
constexpr QRgb kThumbLand = qRgb(249, 134, 32);
constexpr QRgb kThumbFrame = qRgb(254, 66, 0);
enum ThumbIndex { ThumbSea, ThumbLand, ThumbFrame };

// The thumbnails are consecutive 60-column slices of this block of map 7's pixels.
constexpr int kStripColumn = 141;
constexpr int kStripRow = 265;

// One graticule step (a degree, ten degrees on map 7) is this many drawing units on every map,
// and all origins sit on graticule lines, so the lattice is the same on every picture.
constexpr int kGraticuleSpacing = 100;

// Coastal features whose drawn position checks each map's registration. For an island the
// point only has to fall on (or within reach of) the island's land.
struct ReferencePoint {
    int map;
    const char* feature;
    double lat; // degrees north
    double lon; // degrees east
    bool island;
};

// clang-format off
constexpr ReferencePoint kReferencePoints[] = {
    {1, "Cape Hedo, Okinawa", 26.87, 128.26, false},
    {1, "Naha, Okinawa", 26.21, 127.68, false},
    {1, "Amami-Oshima", 28.30, 129.50, true},
    {2, "Cape Sata, Kyushu", 30.99, 130.66, false},
    {2, "Yakushima", 30.35, 130.53, true},
    {2, "Tsushima", 34.40, 129.30, true},
    {3, "Cape Shiono, Kii", 33.43, 135.76, false},
    {3, "Cape Muroto, Shikoku", 33.25, 134.18, false},
    {3, "Osaka Bay at Osaka", 34.65, 135.43, false},
    {4, "Cape Nojima, Boso", 34.90, 139.89, false},
    {4, "Cape Iro, Izu", 34.60, 138.85, false},
    {4, "head of Tokyo Bay", 35.63, 139.78, false},
    {4, "Sado Island", 38.00, 138.40, true},
    {5, "Sendai Bay at Sendai", 38.27, 141.02, false},
    {5, "Cape Todogasaki", 39.55, 142.07, false},
    {5, "Cape Shiriya", 41.43, 141.46, false},
    {6, "Cape Erimo", 41.92, 143.25, false},
    {6, "Cape Soya", 45.52, 141.94, false},
    {6, "Cape Nosappu", 43.38, 145.82, false},
    {7, "Cape Soya", 45.52, 141.94, false},
    {7, "Cape Sata", 30.99, 130.66, false},
    {7, "Cape Lopatka, Kamchatka", 50.87, 156.67, false},
};
// clang-format on

// Land that a map leaves out although it falls inside the frame.
LandMask::Omission omissionFor(int map) {
    switch (map) {
    case 1: // the Daito Islands, far east of the Ryukyu arc
        return [](GeoPoint p) { return p.lon > 130.5 && p.lat < 26.5; };
    case 6: // Sakhalin and Moneron: Hokkaido ends at Cape Soya, 45.52 N
        return [](GeoPoint p) { return p.lat > 45.6; };
    default:
        return {};
    }
}

// How finely a map samples the shorelines.
struct Sampling {
    int gridSeconds; // arc seconds between land-mask nodes
    int samples;     // a pixel is tested at samples x samples points
    int landSamples; // and is land when this many of them are
};

Sampling samplingFor(const BaseMap& map) {
    // Regional maps: nodes 9" (a quarter unit) apart and the pixel centre decides, so no coast
    // moves by more than about a quarter unit.
    if (map.view.MapScale >= 100) return {9, 1, 1};
    // Map 7: a pixel spans 3 to 6 arc minutes, wider than spits such as Cape Lopatka (about 3 km
    // across) and than most islands. Land covering an eighth of a pixel (2 of 16 samples) keeps
    // them as specks; the 45" nodes keep the samples apart.
    return {45, 4, 2};
}

// The lon/lat rectangle around the picture's four corners.
GeoBox areaOf(const ObliqueProjection& projection) {
    GeoBox box{1e9, -1e9, 1e9, -1e9};
    const QPointF size(kSurfaceSize.width(), kSurfaceSize.height());
    for (QPointF corner : {QPointF(0, 0), QPointF(0, size.y()), size, QPointF(size.x(), 0)}) {
        const GeoPoint p = projection.inverse(corner);
        box = {std::min(box.west, p.lon), std::max(box.east, p.lon), std::min(box.south, p.lat),
               std::max(box.north, p.lat)};
    }
    return box;
}

std::vector<QPointF> project(const GeoPath& path, const ObliqueProjection& projection) {
    std::vector<QPointF> points;
    points.reserve(path.size());
    for (GeoPoint p : path)
        points.push_back(projection.forward(p));
    return points;
}

// Prints the registration of the map's reference points; false if any misses by 2 units or more.
bool reportRegistration(int map, const ObliqueProjection& projection, const LandMask& mask) {
    bool ok = true;
    for (const ReferencePoint& point : kReferencePoints) {
        if (point.map != map) continue;
        const QPointF at = projection.forward({point.lat, point.lon});
        const double coast = mask.coastDistance(at);
        const double land = mask.landDistance(at);
        const double distance = point.island ? land : coast;
        std::printf("map %d  %-26s (%6.1f, %6.1f)  coast %5.2f", map, point.feature, at.x(), at.y(), coast);
        if (point.island) std::printf("  land %4.2f", land);
        std::printf("%s\n", distance < 2 ? "" : "  MISSED");
        ok = ok && distance < 2;
    }
    return ok;
}

// Writes a palette picture as a GIF file. The file is replaced only once it is complete and is
// readable by everyone (0644), since the pictures are committed and shared.
void savePicture(const QImage& picture, const QString& path) {
    QString why;
    const QByteArray bytes = GifCodec::encode(picture, &why);
    if (bytes.isEmpty())
        throw std::runtime_error("cannot encode " + path.toStdString() + ": " + why.toStdString());
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther) &&
        file.commit();
    if (!saved)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

void writeThumbnails(const LandMask& farEast, const QDir& folder) {
    for (int slice = 0; slice < kThumbnailCount; ++slice) {
        MapCanvas thumb(kThumbnailSize.width(), kThumbnailSize.height(),
                        {kThumbSea, kThumbLand, kThumbFrame});
        for (int row = 0; row < kThumbnailSize.height(); ++row)
            for (int column = 0; column < kThumbnailSize.width(); ++column)
                thumb.setPixel(
                    column, row,
                    farEast.isLand(kStripColumn + slice * kThumbnailSize.width() + column, kStripRow + row)
                        ? ThumbLand
                        : ThumbSea);
        // Side by side the slices share a single divider: only the last closes its right side.
        Qt::Edges edges = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge;
        if (slice == kThumbnailCount - 1) edges |= Qt::RightEdge;
        thumb.drawFrame(ThumbFrame, edges);
        savePicture(thumb.image(), folder.filePath(QStringLiteral("thumb%1.gif").arg(slice + 1)));
    }
}

// The coastline files: the whole world at two coarse resolutions, and East and Southeast Asia with
// the western Pacific at two finer ones. GSHHG thins each resolution below the full one with a
// Douglas-Peucker tolerance of 25, 5, 1 and 0.2 km.
struct CoastTier {
    const char* file;
    char resolution;
    double toleranceKm;
    bool world;
};

constexpr CoastTier kCoastTiers[] = {
    {"coast-world-c.bin", 'c', 25, true},
    {"coast-world-l.bin", 'l', 5, true},
    {"coast-asia-i.bin", 'i', 1, false},
    {"coast-asia-h.bin", 'h', 0.2, false},
};
constexpr GeoBox kWorld{-180, 180, -90, 90};
// The fine data's reach: the seven maps, the trenches around them, Taiwan, the Philippines and
// the Kurils to Kamchatka: 95 E to 170 W, 10 S to 62 N. The lines are cut a degree outside it,
// so that the cut edges never show in a figure inside it.
constexpr GeoBox kAsia{95, 190, -10, 62};
constexpr GeoBox kAsiaCut{94, 191, -11, 63};
constexpr double kKmPerDegree = 111.195;

void writeCoastFiles(GmtSource& gmt, const std::vector<GeoPath>& prefectures, const QDir& folder) {
    for (const CoastTier& tier : kCoastTiers) {
        std::vector<CoastPath> paths;
        std::vector<std::vector<GeoPath>> levels(5);
        for (LevelledPath& piece : gmt.worldPieces(tier.resolution, false))
            if (piece.level <= 4) levels[piece.level].push_back(std::move(piece.path));
        for (int level = 1; level <= 4; ++level) {
            int unjoined = 0;
            for (const GeoPath& ring : CoastFiles::join(levels[level], true, &unjoined)) {
                if (tier.world) {
                    paths.push_back({CoastLayer(level), true, ring});
                    continue;
                }
                for (GeoPath& part : CoastFiles::clipRing(ring, kAsiaCut))
                    paths.push_back({CoastLayer(level), true, std::move(part)});
            }
            if (unjoined)
                std::printf("coast %c: %d pieces of level %d left open\n", tier.resolution, unjoined, level);
        }
        std::vector<GeoPath> borderPieces;
        for (LevelledPath& piece : gmt.worldPieces(tier.resolution, true))
            borderPieces.push_back(std::move(piece.path));
        for (const GeoPath& line : CoastFiles::join(borderPieces, false, nullptr)) {
            if (tier.world) {
                paths.push_back({CoastLayer::Border, false, line});
                continue;
            }
            for (GeoPath& part : CoastFiles::clipLine(line, kAsiaCut))
                paths.push_back({CoastLayer::Border, false, std::move(part)});
        }
        CoastFiles::write(folder.filePath(QString::fromLatin1(tier.file)), tier.world ? kWorld : kAsia,
                          tier.toleranceKm / kKmPerDegree, std::move(paths));
    }
    // Prefecture boundaries at the one resolution they come in; complete over all Japan.
    std::vector<CoastPath> boundaries;
    GeoBox japan{1e9, -1e9, 1e9, -1e9};
    for (const GeoPath& line : prefectures) {
        boundaries.push_back({CoastLayer::Prefecture, false, line});
        for (GeoPoint p : line)
            japan = {std::min(japan.west, p.lon), std::max(japan.east, p.lon), std::min(japan.south, p.lat),
                     std::max(japan.north, p.lat)};
    }
    CoastFiles::write(folder.filePath(QStringLiteral("coast-japan-prefectures.bin")), japan, 0,
                      std::move(boundaries));
}

} // namespace

int main(int argc, char* argv[]) {
    const bool coastOnly = argc == 4 && std::strcmp(argv[1], "--coast") == 0;
    const bool platesOnly = argc == 4 && std::strcmp(argv[1], "--plates") == 0;
    if (argc != 3 && !coastOnly && !platesOnly) {
        std::fprintf(stderr, "usage: mapgen [--coast] <prefectures.topojson> <output folder>\n"
                             "       mapgen --plates <PB2002 folder> <output folder>\n");
        return 2;
    }
    argv += coastOnly || platesOnly ? 1 : 0;
    try {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(folder.path()))
            throw std::runtime_error("cannot create the output folder " + folder.path().toStdString());
        if (platesOnly) {
            PlateFiles::write(QString::fromLocal8Bit(argv[1]),
                              folder.filePath(QStringLiteral("plate-boundaries.bin")));
            return 0;
        }
        const std::vector<GeoPath> prefectures = PrefectureBoundaries::read(QString::fromLocal8Bit(argv[1]));
        GmtSource gmt;
        writeCoastFiles(gmt, prefectures, folder);
        if (coastOnly) return 0;
        bool registered = true;

        for (const BaseMap& map : kBaseMaps) {
            const ObliqueProjection& projection = map.view;
            const GeoBox area = areaOf(projection);
            const Sampling sampling = samplingFor(map);
            const GeoGrid grid = gmt.landMask(area, sampling.gridSeconds);
            const LandMask mask(kSurfaceSize.width(), kSurfaceSize.height(), projection, grid,
                                omissionFor(map.number), sampling.samples, sampling.landSamples);

            QList<QRgb> palette{kWater, map.number == 1 ? kRyukyuLand : kLand, kGraticule, kFrame};
            const bool prefectureLines = map.number >= 2 && map.number <= 5;
            const bool borderLines = map.number == 7;
            if (prefectureLines || borderLines) palette.append(kBoundary);
            MapCanvas canvas(kSurfaceSize.width(), kSurfaceSize.height(), palette);
            canvas.paintMask(mask, Water, Land);
            // Prefecture lines run on land; the two data sets do not share a coast exactly, so
            // the ends of a boundary are trimmed to the drawn land.
            if (prefectureLines)
                for (const GeoPath& path : prefectures)
                    canvas.drawDotted(project(path, projection), Boundary, &mask);
            if (borderLines)
                for (const GeoPath& path : gmt.nationalBorders(area))
                    canvas.drawDotted(project(path, projection), Boundary);
            canvas.drawGraticule(Graticule, kGraticuleSpacing);
            canvas.drawFrame(Frame);
            savePicture(canvas.image(), folder.filePath(QStringLiteral("map%1.gif").arg(map.number)));

            registered = reportRegistration(map.number, projection, mask) && registered;
            if (map.number == 7) writeThumbnails(mask, folder);
        }
        if (!registered) {
            std::fprintf(stderr, "mapgen: a reference point is 2 units or more off its coast\n");
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mapgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
