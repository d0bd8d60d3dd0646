#include "overlay/ReliefGrid.h"

#include "core/ListText.h"
#include "core/UserFile.h"
#include "overlay/GdalLibrary.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

// GDAL's errors kept from the terminal while a grid is read, and its last words taken.
class QuietGdal {
  public:
    explicit QuietGdal(const GdalLibrary& g) : g_(g) {
        g_.CPLPushErrorHandler(g_.CPLQuietErrorHandler);
        g_.CPLErrorReset();
    }
    ~QuietGdal() { g_.CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
    QString lastError() const {
        const char* m = g_.CPLGetLastErrorMsg();
        return m && *m ? QString::fromUtf8(m).trimmed() : ReliefGrid::tr("no reason given");
    }

  private:
    const GdalLibrary& g_;
};

class Dataset {
  public:
    Dataset(const GdalLibrary& g, GDALDatasetH h) : g_(g), h_(h) {}
    ~Dataset() {
        if (h_) g_.GDALClose(h_);
    }
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;
    GDALDatasetH get() const { return h_; }

  private:
    const GdalLibrary& g_;
    GDALDatasetH h_;
};

// floor(a / b) for integers, b > 0.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// a mod b in 0 .. b - 1, b > 0.
qint64 wrap(qint64 a, qint64 b) {
    const qint64 m = a % b;
    return m < 0 ? m + b : m;
}

// Whether GDAL's metadata of the grid says, as CF does for netCDF, that its x axis is longitude.
bool saysLongitude(char** metadata) {
    for (char** m = metadata; m && *m; ++m) {
        const QByteArray item(*m);
        const qsizetype eq = item.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = item.left(eq), value = item.mid(eq + 1).trimmed().toLower();
        if (key.endsWith("#units") && (value == "degrees_east" || value == "degree_east" ||
                                       value == "degrees_e" || value == "degree_e"))
            return true;
    }
    return false;
}

} // namespace

double ReliefLattice::sample(double lat, double lon) const {
    const double x = (lon - west) / lonStep, y = (north - lat) / latStep;
    if (!(x >= 0 && y >= 0 && x <= columns - 1 && y <= rows - 1)) return NAN;
    const int c = std::min(int(x), std::max(0, columns - 2)), r = std::min(int(y), std::max(0, rows - 2));
    const double fx = x - c, fy = y - r;
    const int c1 = std::min(c + 1, columns - 1), r1 = std::min(r + 1, rows - 1);
    const float a = at(c, r), b = at(c1, r), d = at(c, r1), e = at(c1, r1);
    if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(e))
        return at(fx < 0.5 ? c : c1, fy < 0.5 ? r : r1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (d * (1 - fx) + e * fx) * fy;
}

ReliefGrid ReliefGrid::read(const QString& path, const LatLonBox& box, double lonStep, double latStep) {
    ReliefGrid grid;
    const QString name = ListText::nameOf(path);
    const auto fail = [&](Status status, const QString& message) {
        grid.status = status;
        grid.message = message;
        grid.lattice = ReliefLattice();
        return grid;
    };
    // A grid is a file of the user's: GDAL's own names (/vsicurl/, /vsizip/, subdatasets) are not
    // taken, nor a pipe or a device, which GDAL would open and read blindly.
    if (path.startsWith(QLatin1String("/vsi")))
        return fail(Status::Unreadable,
                    tr("The grid %1 is not the name of a file: GDAL's virtual file systems "
                       "are not read.")
                        .arg(name));
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return fail(
            Status::Unreadable,
            tr("The grid %1 could not be read: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(info.st_mode))
        return fail(Status::Unreadable, tr("The grid %1 is %2, not a regular file: it was not opened.")
                                            .arg(name, UserFile::kindOf(info.st_mode)));

    QString why;
    const GdalLibrary* gdal = GdalLibrary::load(&why);
    if (!gdal) return fail(Status::NoGdal, why);
    const GdalLibrary& g = *gdal;
    const QuietGdal quiet(g);
    const QByteArray file = QFile::encodeName(path);
    const Dataset ds(
        g, g.GDALOpenEx(file.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!ds.get())
        return fail(Status::Unreadable,
                    tr("GDAL could not read the grid %1: %2").arg(name, quiet.lastError()));
    GDALRasterBandH band = g.GDALGetRasterCount(ds.get()) > 0 ? g.GDALGetRasterBand(ds.get(), 1) : nullptr;
    if (!band) return fail(Status::Unreadable, tr("The grid %1 holds no raster band.").arg(name));

    // Where its cells lie: an affine transform without rotation, in longitude and latitude.
    double gt[6];
    if (g.GDALGetGeoTransform(ds.get(), gt) != CE_None)
        return fail(Status::NotGeographic,
                    tr("The grid %1 has no geographic reference: GDAL finds neither a coordinate system nor "
                       "where its cells lie.")
                        .arg(name));
    const qint64 width = g.GDALGetRasterXSize(ds.get()), height = g.GDALGetRasterYSize(ds.get());
    if (gt[2] != 0 || gt[4] != 0 || !(gt[1] > 0) || gt[5] == 0 || width < 1 || height < 1)
        return fail(Status::NotGeographic,
                    tr("The grid %1 is rotated or runs westward: only grids whose rows run along parallels "
                       "are read.")
                        .arg(name));
    const double dx = gt[1], dy = std::abs(gt[5]);
    const double gridWest = gt[0], gridEast = gt[0] + width * dx;
    const double gridNorth = gt[5] < 0 ? gt[3] : gt[3] + height * gt[5];
    const double gridSouth = gridNorth - height * dy;
    grid.gridBox = {gridSouth, gridNorth, gridWest, gridEast};
    const bool lonLatRange = gridWest >= -360 - dx && gridEast <= 360 + dx && gridSouth >= -90 - dy &&
                             gridNorth <= 90 + dy && gridEast - gridWest <= 360 + 2 * dx;
    if (OGRSpatialReferenceH srs = g.GDALGetSpatialRef(ds.get())) {
        if (!g.OSRIsGeographic(srs)) {
            const char* srsName = g.OSRGetName(srs);
            return fail(Status::NotGeographic,
                        tr("The grid %1 is in the coordinate system \"%2\", not in longitude and latitude: "
                           "warp it to longitude and latitude first (gdalwarp -t_srs EPSG:4326).")
                            .arg(name, QString::fromUtf8(srsName ? srsName : "?")));
        }
        const double radiansPerUnit = g.OSRGetAngularUnits(srs, nullptr);
        if (std::abs(radiansPerUnit - M_PI / 180) > 1e-9 || !lonLatRange)
            return fail(
                Status::NotGeographic,
                tr("The grid %1 is geographic but not in degrees of longitude and latitude.").arg(name));
    } else if (!lonLatRange) {
        return fail(
            Status::NotGeographic,
            tr("The grid %1 states no coordinate system, and its coordinates (%2 .. %3, %4 .. %5) are "
               "not longitudes and latitudes.")
                .arg(name)
                .arg(gridWest)
                .arg(gridEast)
                .arg(gridSouth)
                .arg(gridNorth));
    } else if (!saysLongitude(g.GDALGetMetadata(ds.get(), nullptr))) {
        grid.notices
            << tr("The grid %1 states no coordinate system: its coordinates were taken as longitudes "
                  "and latitudes.")
                   .arg(name);
    }

    // The heights' unit, scale and offset, and the value that means no data.
    double unit = 1;
    const QString unitName = QString::fromUtf8(g.GDALGetRasterUnitType(band)).trimmed().toLower();
    if (unitName == QLatin1String("km") || unitName == QLatin1String("kilometre") ||
        unitName == QLatin1String("kilometres") || unitName == QLatin1String("kilometer") ||
        unitName == QLatin1String("kilometers"))
        unit = 1000;
    else if (unitName == QLatin1String("ft") || unitName == QLatin1String("foot") ||
             unitName == QLatin1String("feet") || unitName == QLatin1String("us-ft"))
        unit = 0.3048;
    else if (!unitName.isEmpty() && unitName != QLatin1String("m") && unitName != QLatin1String("metre") &&
             unitName != QLatin1String("metres") && unitName != QLatin1String("meter") &&
             unitName != QLatin1String("meters"))
        grid.notices
            << tr("The grid %1 gives its heights in \"%2\", which is not known: they were taken as metres.")
                   .arg(name, unitName);
    int hasScale = 0, hasOffset = 0, hasNoData = 0;
    double scale = g.GDALGetRasterScale(band, &hasScale), offset = g.GDALGetRasterOffset(band, &hasOffset);
    if (!hasScale || !std::isfinite(scale) || scale == 0) scale = 1;
    if (!hasOffset || !std::isfinite(offset)) offset = 0;
    const double noData = g.GDALGetRasterNoDataValue(band, &hasNoData);

    // The window, in whole blocks of fx by fy cells, counted in columns that go on round the Earth
    // (column c is the grid's c mod `around` for a grid that goes all the way round).
    const qint64 around = std::llround(360 / dx);
    const bool global = std::abs(around * dx - 360) < 1e-6 * dx * around && width >= around;
    double wantLon = std::max(lonStep, dx), wantLat = std::max(latStep, dy);
    double west = box.west, east = box.east;
    if (east < west) east += 360;
    const double south = std::max(-90.0, box.south), north = std::min(90.0, box.north);
    if (!(east > west) || !(north > south) || !std::isfinite(west) || !std::isfinite(east))
        return fail(Status::Outside, tr("The region asked of the grid %1 is empty.").arg(name));
    // A grid that does not go round is met in the turn of 360° that overlaps it most; the lattice's
    // longitudes are given back in the turn asked for.
    double shift = 0;
    if (!global) {
        double most = -INFINITY;
        for (const double k : {0.0, -360.0, 360.0}) {
            const double overlap = std::min(east + k, gridEast) - std::max(west + k, gridWest);
            if (overlap > most + 1e-9) most = overlap, shift = k;
        }
        west += shift;
        east += shift;
    }
    for (;;) {
        qint64 fx = std::max<qint64>(1, qint64(std::floor(wantLon / dx + 1e-9)));
        const qint64 fy = std::max<qint64>(1, qint64(std::floor(wantLat / dy + 1e-9)));
        // Round the Earth, blocks must not straddle the seam: a divisor of the cells around.
        if (global)
            while (around % fx != 0)
                --fx;
        const qint64 cFrom = floorDiv(qint64(std::floor((west - gridWest) / dx - 0.5)) - fx, fx) * fx;
        const qint64 cTo = qint64(std::ceil((east - gridWest) / dx - 0.5)) + fx;
        const qint64 columns = (cTo - cFrom) / fx + 1;
        // Rows from the grid's north edge, clamped to the grid: latitudes do not go round.
        const qint64 rFrom =
            std::max<qint64>(0, floorDiv(qint64(std::floor((gridNorth - north) / dy - 0.5)) - fy, fy) * fy);
        const qint64 rTo =
            std::min<qint64>(height - 1, qint64(std::ceil((gridNorth - south) / dy - 0.5)) + fy);
        const qint64 rows = rTo >= rFrom ? (rTo - rFrom + 1) / fy : 0; // whole blocks only
        if (columns * std::max<qint64>(rows, 1) > kLargestLattice) {
            wantLon *= 2;
            wantLat *= 2;
            continue;
        }
        // The runs of lattice columns whose blocks lie whole in the grid, one after the other.
        struct Run {
            qint64 column, source, count;
        };
        std::vector<Run> runs;
        for (qint64 j = 0; j < columns; ++j) {
            qint64 s = cFrom + j * fx;
            if (global) s = wrap(s, around);
            if (s < 0 || s + fx > width) continue;
            if (!runs.empty() && runs.back().column + runs.back().count == j &&
                runs.back().source + runs.back().count * fx == s)
                ++runs.back().count;
            else
                runs.push_back({j, s, 1});
        }
        if (runs.empty() || rows == 0)
            return fail(
                Status::Outside,
                tr("The grid %1 (%2° to %3° N, %4° to %5° E) does not reach the region of the figure.")
                    .arg(name)
                    .arg(gridSouth, 0, 'f', 2)
                    .arg(gridNorth, 0, 'f', 2)
                    .arg(gridWest, 0, 'f', 2)
                    .arg(gridEast, 0, 'f', 2));

        // Averaging a few cells a node; picking one of many, which reads only the rows it needs.
        const bool average = fx * fy <= 16;
        // Where a node's value lies in its block: the middle when averaged, else the middle of the
        // cell GDAL picks (the one after the middle of an even block, counted in the grid's own
        // order of rows).
        const double inX = average ? fx / 2.0 : std::floor(fx / 2.0) + 0.5;
        const double inY = average     ? fy / 2.0
                           : gt[5] < 0 ? std::floor(fy / 2.0) + 0.5
                                       : fy - std::floor(fy / 2.0) - 0.5;
        ReliefLattice& l = grid.lattice;
        l.columns = int(columns);
        l.rows = int(rows);
        l.lonStep = fx * dx;
        l.latStep = fy * dy;
        l.west = gridWest + (cFrom + inX) * dx - shift;
        l.north = gridNorth - (rFrom + inY) * dy;
        l.heights.assign(std::size_t(columns * rows), NAN);
        // A grid stored from the south is read in the same rows, turned over after.
        const qint64 yOff = gt[5] < 0 ? rFrom : height - (rFrom + rows * fy);
        GDALRasterIOExtraArg extra;
        INIT_RASTERIO_EXTRA_ARG(extra);
        extra.eResampleAlg = average ? GRIORA_Average : GRIORA_NearestNeighbour;
        for (const Run& run : runs) {
            if (g.GDALRasterIOEx(band, GF_Read, int(run.source), int(yOff), int(run.count * fx),
                                 int(rows * fy), l.heights.data() + run.column, int(run.count), int(rows),
                                 GDT_Float32, sizeof(float), GSpacing(sizeof(float)) * columns,
                                 &extra) != CE_None)
                return fail(Status::Unreadable,
                            tr("GDAL could not read the grid %1: %2").arg(name, quiet.lastError()));
        }
        if (gt[5] > 0)
            for (qint64 r = 0; r < rows / 2; ++r)
                std::swap_ranges(l.heights.begin() + r * columns, l.heights.begin() + (r + 1) * columns,
                                 l.heights.begin() + (rows - 1 - r) * columns);
        const float noDataF = float(noData);
        for (float& h : l.heights) {
            if (std::isnan(h) || (hasNoData && (h == noDataF || double(h) == noData)))
                h = NAN;
            else
                h = float((h * scale + offset) * unit);
        }
        grid.status = Status::Read;
        return grid;
    }
}
