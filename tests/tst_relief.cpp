// Shaded relief from grids: GDAL loaded only when a grid is read; windows of grids read without a
// shift, across 180° and round the Earth; the colours of land and sea floor; hill shading lit
// from the north-west, checked on a cone by its flanks; profiles along great circles; and every
// grid that cannot be drawn refused in a sentence. The grids are made by the test through GDAL
// itself (and by GMT, where it is installed, for its netCDF grids).
#include "overlay/GdalLibrary.h"
#include "overlay/ReliefGrid.h"
#include "overlay/ReliefImage.h"
#include "overlay/ReliefProfile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstdlib>
#include <functional>
#include <link.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(ReliefGrid::Status)

namespace {

const char* const kWgs84 = "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                           "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
const char* const kUtm54 =
    "PROJCS[\"WGS 84 / UTM zone 54N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION["
    "\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",141],"
    "PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],"
    "UNIT[\"metre\",1]]";

// A GeoTIFF of `columns` x `rows` cells whose top-left corner is at (west, north), cells `step`
// degrees (or units) square, each holding height(lon, lat) at its centre. `geo` false: no
// transform at all; `wkt` null: no coordinate system.
struct GridSpec {
    GridSpec(int c, int r, double w, double n, double s, const char* k = kWgs84, bool g = true,
             std::optional<double> none = std::nullopt)
        : columns(c), rows(r), west(w), north(n), step(s), wkt(k), geo(g), noData(none) {}
    int columns, rows;
    double west, north, step;
    const char* wkt;
    bool geo;
    std::optional<double> noData;
};
QString makeGrid(const QTemporaryDir& dir, const QString& name, const GridSpec& s,
                 const std::function<double(double lon, double lat)>& height) {
    QString error;
    const GdalLibrary* g = GdalLibrary::load(&error);
    if (!g) qFatal("GDAL: %s", qPrintable(error));
    QString path = dir.filePath(name);
    GDALDriverH tiff = g->GDALGetDriverByName("GTiff");
    const char* options[] = {"TILED=YES", "COMPRESS=DEFLATE", nullptr};
    GDALDatasetH ds = g->GDALCreate(tiff, QFile::encodeName(path).constData(), s.columns, s.rows, 1,
                                    GDT_Float32, const_cast<char**>(options));
    if (!ds) qFatal("GDAL could not make %s", qPrintable(path));
    if (s.geo) {
        double gt[6] = {s.west, s.step, 0, s.north, 0, -s.step};
        g->GDALSetGeoTransform(ds, gt);
    }
    if (s.wkt) g->GDALSetProjection(ds, s.wkt);
    GDALRasterBandH band = g->GDALGetRasterBand(ds, 1);
    if (s.noData) g->GDALSetRasterNoDataValue(band, *s.noData);
    std::vector<float> cells(size_t(s.columns) * size_t(s.rows));
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c)
            cells[size_t(r) * size_t(s.columns) + size_t(c)] =
                float(height(s.west + (c + 0.5) * s.step, s.north - (r + 0.5) * s.step));
    if (g->GDALRasterIO(band, GF_Write, 0, 0, s.columns, s.rows, cells.data(), s.columns, s.rows, GDT_Float32,
                        0, 0) != CE_None)
        qFatal("GDAL could not write %s", qPrintable(path));
    g->GDALClose(ds);
    return path;
}

// A plan-like figure: `pixelsPerDegree` along both axes, (west, north) at the top-left corner.
QTransform figure(double west, double north, double pixelsPerDegree) {
    return QTransform::fromTranslate(-west, -north) *
           QTransform::fromScale(pixelsPerDegree, -pixelsPerDegree);
}

double lightness(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// The loaded GDAL's path as the dynamic linker has it, or empty.
QString loadedGdal() {
    QString found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (name && std::strncmp(name + 1, "libgdal.so", 10) == 0)
                *static_cast<QString*>(data) = QString::fromLocal8Bit(info->dlpi_name);
            return 0;
        },
        &found);
    return found;
}

} // namespace

class TestRelief : public QObject {
    Q_OBJECT

  private slots:
    void gdalLoadedOnlyWhenAGridIsRead();
    void palette_data();
    void palette();
    void coneLitFromTheNorthWest_data();
    void coneLitFromTheNorthWest();
    void seaAndLand();
    void noDataIsTransparent();
    void windowsAcross180_data();
    void windowsAcross180();
    void coarserReadsTakeWholeBlocks();
    void gmtNetcdfGrid();
    void profileAlongAGreatCircle();
    void refused_data();
    void refused();

  private:
    QTemporaryDir dir_;
};

void TestRelief::gdalLoadedOnlyWhenAGridIsRead() {
    // The parts are linked into this test as into eqmap: GDAL is not among them.
    QVERIFY(!GdalLibrary::inProcess());
    // A name that is no file is refused before GDAL is needed.
    const ReliefGrid none =
        ReliefGrid::read(dir_.filePath(QStringLiteral("none.tif")), {0, 1, 0, 1}, 0.1, 0.1);
    QCOMPARE(none.status, ReliefGrid::Status::Unreadable);
    QVERIFY(!GdalLibrary::inProcess());
    const QString path =
        makeGrid(dir_, QStringLiteral("flat.tif"), {4, 4, 10, 50, 1}, [](double, double) { return 0; });
    QVERIFY(GdalLibrary::inProcess());
    // From the system's library by its absolute path, as the build found it.
    char resolved[PATH_MAX];
    QVERIFY(::realpath(QFile::encodeName(GdalLibrary::path()).constData(), resolved));
    QCOMPARE(loadedGdal(), QString::fromLocal8Bit(resolved));
    QCOMPARE(ReliefGrid::read(path, {47, 49, 11, 13}, 1, 1).status, ReliefGrid::Status::Read);
}

void TestRelief::palette_data() {
    // Crameri's oleron (Scientific Colour Maps 7.0.1) as its published table gives it: the sea's
    // first and last colours, the land's first and last.
    QTest::addColumn<double>("metres");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("the deepest sea floor, and below it") << -10000.0 << qRgb(26, 38, 89);
    QTest::newRow("past the deepest") << -11000.0 << qRgb(26, 38, 89);
    QTest::newRow("the shore, from the sea") << -1e-9 << qRgb(230, 242, 255);
    QTest::newRow("the shore, on land") << 0.0 << qRgb(26, 76, 0);
    QTest::newRow("the highest, and above it") << 6000.0 << qRgb(253, 253, 230);
    QTest::newRow("past the highest") << 8848.0 << qRgb(253, 253, 230);
}

void TestRelief::palette() {
    QFETCH(double, metres);
    QTEST(ReliefPalette().colour(metres), "colour");
}

void TestRelief::coneLitFromTheNorthWest_data() {
    // How the figure puts the Earth, the cone's top at pixel (200, 200): a plan view, and the
    // oblique view's turn of 45° with north flattened to half.
    QTest::addColumn<QTransform>("view");
    const QTransform centred = QTransform::fromTranslate(-139.5, -35.5) * QTransform::fromScale(400, -400);
    QTest::newRow("plan") << centred * QTransform::fromTranslate(200, 200);
    QTest::newRow("oblique") << centred * QTransform().rotate(-45) * QTransform::fromScale(1, 0.5) *
                                    QTransform::fromTranslate(200, 200);
}

void TestRelief::coneLitFromTheNorthWest() {
    // A cone 4000 m high and 0.15° in radius at (35.5°N, 139.5°E), on flat land: its flanks
    // slope some 14°. Points on opposite flanks are at the same height, so without shading they
    // are the same colour; lit from the north-west, the north-west flank is lighter than the
    // south-east one, and the north-east and south-west flanks, across the light, alike, in
    // whichever view the figure turns the map.
    QFETCH(QTransform, view);
    const QString path =
        makeGrid(dir_, QStringLiteral("cone.tif"), {200, 200, 139, 36, 0.005}, [](double lon, double lat) {
            const double r = std::hypot((lon - 139.5) * std::cos(35.5 * M_PI / 180), lat - 35.5);
            return std::max(0.0, 4000 * (1 - r / 0.15));
        });
    const QTransform& geoToPixel = view;
    const QRect area(0, 0, 400, 400);
    const ReliefImage::Window w = ReliefImage::windowFor(geoToPixel, area);
    const ReliefGrid grid = ReliefGrid::read(path, w.box, w.lonStep, w.latStep);
    QCOMPARE(grid.status, ReliefGrid::Status::Read);
    QVERIFY(grid.notices.isEmpty());
    // The flanks 0.06° from the top along the diagonals (in degrees of latitude both ways).
    // The cone's top is at pixel (200, 200): a pixel and its mirror through it, (x, y) and
    // (399 - x, 399 - y), have their centres equally far on either side. The points east of the
    // top are placed, those west of it are their mirrors.
    const double d = 0.06, dLon = d / std::cos(35.5 * M_PI / 180);
    const QPoint se = geoToPixel.map(QPointF(139.5 + dLon, 35.5 - d)).toPoint();
    const QPoint ne = geoToPixel.map(QPointF(139.5 + dLon, 35.5 + d)).toPoint();
    const auto mirror = [](QPoint p) { return QPoint(399 - p.x(), 399 - p.y()); };
    const QPoint nw = mirror(se), sw = mirror(ne);
    ReliefImage::Style style;
    style.shade = false;
    const QImage flat = ReliefImage::paint(grid.lattice, geoToPixel, area, style);
    QCOMPARE(flat.pixel(nw), flat.pixel(se));
    style.shade = true;
    const QImage lit = ReliefImage::paint(grid.lattice, geoToPixel, area, style);
    const double litNw = lightness(lit.pixel(nw)), litSe = lightness(lit.pixel(se));
    const double litNe = lightness(lit.pixel(ne)), litSw = lightness(lit.pixel(sw));
    QVERIFY2(litNw > litSe + 40, qPrintable(QStringLiteral("NW %1, SE %2").arg(litNw).arg(litSe)));
    QVERIFY2(std::abs(litNe - litSw) <= 3, qPrintable(QStringLiteral("NE %1, SW %2").arg(litNe).arg(litSw)));
    // The flat land around keeps its colour.
    const QPoint plain = geoToPixel.map(QPointF(139.3, 35.3)).toPoint();
    QCOMPARE(lit.pixel(plain), flat.pixel(plain));
}

void TestRelief::seaAndLand() {
    // A ramp from 6000 m deep at 139°E to 2000 m high at 140°E: the sea floor blue, the land
    // green, shaded or not.
    const QString path = makeGrid(dir_, QStringLiteral("ramp.tif"), {100, 50, 139, 36, 0.01},
                                  [](double lon, double) { return -6000 + 8000 * (lon - 139); });
    const QTransform geoToPixel = figure(139, 36, 200);
    const QRect area(0, 0, 200, 100);
    const ReliefImage::Window w = ReliefImage::windowFor(geoToPixel, area);
    const ReliefGrid grid = ReliefGrid::read(path, w.box, w.lonStep, w.latStep);
    QCOMPARE(grid.status, ReliefGrid::Status::Read);
    for (const bool shade : {false, true}) {
        ReliefImage::Style style;
        style.shade = shade;
        const QImage image = ReliefImage::paint(grid.lattice, geoToPixel, area, style);
        const QRgb sea = image.pixel(geoToPixel.map(QPointF(139.375, 35.75)).toPoint());  // -3000 m
        const QRgb land = image.pixel(geoToPixel.map(QPointF(139.875, 35.75)).toPoint()); // +1000 m
        QVERIFY2(qBlue(sea) > qRed(sea) + 40 && qBlue(sea) > qGreen(sea), qPrintable(QColor(sea).name()));
        QVERIFY2(qGreen(land) > qBlue(land) + 40 && qGreen(land) > qRed(land),
                 qPrintable(QColor(land).name()));
        QCOMPARE(qAlpha(sea), 255);
    }
}

void TestRelief::noDataIsTransparent() {
    // Cells east of 139.5°E hold no data: the picture is clear there, never a colour of its own.
    const QString path =
        makeGrid(dir_, QStringLiteral("half.tif"), {100, 100, 139, 36, 0.01, kWgs84, true, -9999.0},
                 [](double lon, double) { return lon < 139.5 ? 500 : -9999; });
    const QTransform geoToPixel = figure(139, 36, 100);
    const QRect area(0, 0, 100, 100);
    const ReliefImage::Window w = ReliefImage::windowFor(geoToPixel, area);
    const QImage image =
        ReliefImage::paint(ReliefGrid::read(path, w.box, w.lonStep, w.latStep).lattice, geoToPixel, area, {});
    QCOMPARE(qAlpha(image.pixel(20, 50)), 255);
    QCOMPARE(qAlpha(image.pixel(80, 50)), 0);
}

void TestRelief::windowsAcross180_data() {
    // Global grids of 1° cells holding each cell's own longitude, written in 0 .. 360 or in
    // -180 .. 180, read for boxes across 180° and across 0°: every height is that of the place
    // asked for, never of a place a turn or a cell away.
    QTest::addColumn<double>("gridWest");
    QTest::addColumn<double>("boxWest");
    QTest::addColumn<double>("boxEast");
    QTest::addColumn<double>("lon");      // asked for, in the box's turn
    QTest::addColumn<double>("expected"); // the grid's own longitude there

    QTest::newRow("0..360 grid, box 170..190, at 185") << 0.0 << 170.0 << 190.0 << 185.0 << 185.0;
    QTest::newRow("0..360 grid, box 170..190, at 171") << 0.0 << 170.0 << 190.0 << 171.0 << 171.0;
    QTest::newRow("-180..180 grid, box 170..190, at 185") << -180.0 << 170.0 << 190.0 << 185.0 << -175.0;
    QTest::newRow("-180..180 grid, box 170..-170, at 189") << -180.0 << 170.0 << -170.0 << 189.0 << -171.0;
    QTest::newRow("0..360 grid, box -10..10, at -5") << 0.0 << -10.0 << 10.0 << -5.0 << 355.0;
    QTest::newRow("0..360 grid, box -10..10, at 5") << 0.0 << -10.0 << 10.0 << 5.0 << 5.0;
}

void TestRelief::windowsAcross180() {
    QFETCH(double, gridWest);
    QFETCH(double, boxWest);
    QFETCH(double, boxEast);
    QFETCH(double, lon);
    QFETCH(double, expected);
    const QString path = makeGrid(dir_, QStringLiteral("world%1.tif").arg(gridWest),
                                  {360, 180, gridWest, 90, 1}, [](double x, double) { return x; });
    const ReliefGrid grid = ReliefGrid::read(path, {-10, 10, boxWest, boxEast}, 1, 1);
    QCOMPARE(grid.status, ReliefGrid::Status::Read);
    QVERIFY(grid.lattice.columns < 30); // the window, not the world
    QCOMPARE(grid.lattice.sample(2.0, lon), expected);
}

void TestRelief::coarserReadsTakeWholeBlocks() {
    // A global grid of 0.25° cells holding each cell's longitude. Read at 1°, each node is the
    // mean of a block of 4 x 4 cells, at the block's middle. Read at 1.75°, blocks of 7 cells
    // would straddle the grid's seam, so blocks of 6 (1.5°), which divide its 1440 columns, are
    // read, each node the cell GDAL picks in its block: 15° .. 16.5° gives the cell 15.75° ..
    // 16°. Either way a node's height is its own longitude, never a neighbour's.
    const QString path = makeGrid(dir_, QStringLiteral("quarter.tif"), {1440, 720, 0, 90, 0.25},
                                  [](double lon, double) { return lon; });
    const ReliefGrid mean = ReliefGrid::read(path, {-60, 60, -30, 30}, 1, 1);
    QCOMPARE(mean.status, ReliefGrid::Status::Read);
    QCOMPARE(mean.lattice.lonStep, 1.0);
    QCOMPARE(mean.lattice.sample(0, 15.5), 15.5);
    QCOMPARE(mean.lattice.sample(0, -14.5), 345.5);
    const ReliefGrid picked = ReliefGrid::read(path, {-60, 60, -30, 30}, 1.75, 1.75);
    QCOMPARE(picked.status, ReliefGrid::Status::Read);
    QCOMPARE(picked.lattice.lonStep, 1.5);
    QCOMPARE(picked.lattice.latStep, 1.75);
    QVERIFY(picked.lattice.columns <= 44 && picked.lattice.rows <= 72);
    QCOMPARE(picked.lattice.sample(0, 15.875), 15.875);   // a node
    QCOMPARE(picked.lattice.sample(0, -14.125), 345.875); // across the seam
}

void TestRelief::gmtNetcdfGrid() {
    // A netCDF grid as GMT writes it: gridline-registered, 0 .. 360 with its last column a copy of
    // the first, no coordinate system beyond CF's degrees_east.
    const QString gmt = QStandardPaths::findExecutable(QStringLiteral("gmt"));
    if (gmt.isEmpty()) QSKIP("GMT is not installed");
    const QString path = dir_.filePath(QStringLiteral("world.nc"));
    QProcess p;
    p.setWorkingDirectory(dir_.path()); // GMT leaves its history file where it runs
    p.start(gmt, {QStringLiteral("grdmath"), QStringLiteral("-R0/360/-90/90"), QStringLiteral("-I1"),
                  QStringLiteral("-fg"), QStringLiteral("X"), QStringLiteral("="), path});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    const ReliefGrid grid = ReliefGrid::read(path, {-10, 10, -10, 10}, 1, 1);
    QCOMPARE(grid.status, ReliefGrid::Status::Read);
    QVERIFY2(grid.notices.isEmpty(), qPrintable(grid.notices.join(u'|')));
    QCOMPARE(grid.lattice.sample(3, 5), 5.0);
    QCOMPARE(grid.lattice.sample(3, -5), 355.0);
}

void TestRelief::profileAlongAGreatCircle() {
    // Along the equator from 139.2°E to 140.8°E over a ramp rising 1000 m a degree eastward:
    // 1.6° of a great circle of 6371 km is 177.9 km, the heights 200 m to 1800 m along it.
    const QString path = makeGrid(dir_, QStringLiteral("equator.tif"), {200, 200, 139, 1, 0.01},
                                  [](double lon, double) { return 1000 * (lon - 139); });
    const ReliefProfile p = ReliefProfile::along(path, {0, 139.2}, {0, 140.8}, 9);
    QCOMPARE(p.status, ReliefGrid::Status::Read);
    QVERIFY(std::abs(p.lengthKm - 6371 * 1.6 * M_PI / 180) < 1e-6);
    QCOMPARE(p.heightM.size(), size_t(9));
    for (int i = 0; i < 9; ++i) {
        QVERIFY(std::abs(p.distanceKm[size_t(i)] - p.lengthKm * i / 8) < 1e-9);
        QVERIFY2(std::abs(p.heightM[size_t(i)] - (200 + 200 * i)) < 1,
                 qPrintable(QString::number(p.heightM[size_t(i)])));
    }
    // Across 180° on a grid written -180 .. 180 holding its longitudes.
    const QString world = makeGrid(dir_, QStringLiteral("world-profile.tif"), {3600, 10, -180, 0.5, 0.1},
                                   [](double lon, double) { return lon; });
    const ReliefProfile across = ReliefProfile::along(world, {0, 179}, {0, -179}, 5);
    QCOMPARE(across.status, ReliefGrid::Status::Read);
    QVERIFY(std::abs(across.lengthKm - 6371 * 2 * M_PI / 180) < 1e-6);
    QVERIFY(std::abs(across.heightM.front() - 179) < 0.01 && std::abs(across.heightM.back() + 179) < 0.01);
    QVERIFY(std::abs(across.heightM[1] - 179.5) < 0.01);
}

void TestRelief::refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ReliefGrid::Status>("status");
    QTest::addColumn<QString>("says");

    using S = ReliefGrid::Status;
    QTest::newRow("a projected grid")
        << QStringLiteral("utm.tif") << S::NotGeographic << QStringLiteral("UTM zone 54N");
    QTest::newRow("no georeference at all")
        << QStringLiteral("pixels.tif") << S::NotGeographic << QStringLiteral("no geographic reference");
    QTest::newRow("no coordinate system, coordinates in metres")
        << QStringLiteral("metres.tif") << S::NotGeographic << QStringLiteral("not longitudes and latitudes");
    QTest::newRow("no coordinate system, longitudes and latitudes: read, said")
        << QStringLiteral("bare.tif") << S::Read << QStringLiteral("states no coordinate system");
    QTest::newRow("not a grid") << QStringLiteral("text.tif") << S::Unreadable
                                << QStringLiteral("GDAL could not read");
    QTest::newRow("a grid that does not reach the region")
        << QStringLiteral("far.tif") << S::Outside << QStringLiteral("does not reach");
    QTest::newRow("a named pipe") << QStringLiteral("pipe") << S::Unreadable << QStringLiteral("named pipe");
    QTest::newRow("a VRT that names another file")
        << QStringLiteral("other.vrt") << S::Unreadable << QStringLiteral("GDAL could not read");
    QTest::newRow("a /vsicurl/ address") << QStringLiteral("/vsicurl/http://127.0.0.1:9/grid.tif")
                                         << S::Unreadable << QStringLiteral("not the name of a file");
}

void TestRelief::refused() {
    QFETCH(QString, name);
    const auto constant = [](double, double) { return 100; };
    QString path = name.startsWith(u'/') ? name : dir_.filePath(name);
    if (name == QLatin1String("utm.tif")) {
        makeGrid(dir_, name, {10, 10, 400000, 4000000, 1000, kUtm54}, constant);
    } else if (name == QLatin1String("pixels.tif")) {
        makeGrid(dir_, name, {10, 10, 0, 0, 1, nullptr, false}, constant);
    } else if (name == QLatin1String("metres.tif")) {
        makeGrid(dir_, name, {10, 10, 400000, 4000000, 1000, nullptr}, constant);
    } else if (name == QLatin1String("bare.tif")) {
        makeGrid(dir_, name, {10, 10, 5, 5, 1, nullptr}, constant);
    } else if (name == QLatin1String("text.tif")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("139 35 100\nthis is no grid\n");
    } else if (name == QLatin1String("far.tif")) {
        makeGrid(dir_, name, {10, 10, -60, -20, 1}, constant);
    } else if (name == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (name == QLatin1String("other.vrt")) {
        const QString inner = makeGrid(dir_, QStringLiteral("inner.tif"), {10, 10, 0, 10, 1}, constant);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral("<VRTDataset rasterXSize=\"10\" rasterYSize=\"10\"><GeoTransform>0,1,0,10,0,-1"
                           "</GeoTransform><VRTRasterBand dataType=\"Float32\" band=\"1\"><SimpleSource>"
                           "<SourceFilename relativeToVRT=\"0\">%1</SourceFilename><SourceBand>1</SourceBand>"
                           "</SimpleSource></VRTRasterBand></VRTDataset>\n")
                .arg(inner)
                .toUtf8());
    }
    const ReliefGrid grid = ReliefGrid::read(path, {0, 10, 0, 10}, 0.1, 0.1);
    QTEST(grid.status, "status");
    QFETCH(QString, says);
    const QString words = grid.status == ReliefGrid::Status::Read ? grid.notices.join(u' ') : grid.message;
    QVERIFY2(words.contains(says), qPrintable(words));
    if (grid.status != ReliefGrid::Status::Read) {
        QVERIFY(grid.lattice.heights.empty());
        QVERIFY(!grid.message.contains(u'\n'));
    }
}

QTEST_MAIN(TestRelief)
#include "tst_relief.moc"
