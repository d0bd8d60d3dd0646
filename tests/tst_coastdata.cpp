// The coastline data compiled into the maps part: which rings hold known places (checked against
// GMT's own `gmt select` on the full-resolution shorelines), the resolution chosen for a scale,
// lines across 180°, and the prefecture boundaries.
#include "maps/CoastData.h"

#include <QTest>

#include <cmath>

namespace {

// Whether the point lies inside the ring (even-odd rule), trying its longitude in every turn that
// falls in the ring's extent.
bool inside(const CoastLine& ring, double lat, double lon) {
    // The turns try lon - 360, lon and lon + 360, e.g. Taveuni given as -179.95 becomes 180.05 on
    // the third turn and so meets a ring whose box runs past 180.
    for (int turn = -1; turn <= 1; ++turn) {
        const double x = lon + 360 * turn;
        // A turn whose longitude or latitude falls outside the ring's box is skipped before any
        // point is walked.
        if (x < ring.box.west || x > ring.box.east || lat < ring.box.south || lat > ring.box.north) continue;
        bool in = false;
        const auto& p = ring.points;
        // j trails i by one and starts at the last point, so each pass tests the edge from p[j] to
        // p[i], the edge closing the ring included.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // An edge counts only if it straddles the point's latitude, which also keeps the two
            // latitudes unequal so the divisor is not zero; the second test asks whether the edge
            // crosses that latitude east of x, and each such crossing flips in.
            if ((p[i].lat > lat) != (p[j].lat > lat) &&
                x < p[j].lon + (lat - p[j].lat) * (p[i].lon - p[j].lon) / (p[i].lat - p[j].lat))
                in = !in;
        }
        // The first turn found inside decides; a turn found outside leaves the others still to
        // try.
        if (in) return true;
    }
    return false;
}

LatLonBox around(double lat, double lon) {
    return {lat - 0.01, lat + 0.01, lon - 0.01, lon + 0.01};
}

// placesInRings keeps the largest int(ring.layer) among rings holding a point, so its expected
// levels rest on these four layers' enum values.
constexpr std::initializer_list<CoastLayer> kRings{CoastLayer::Land, CoastLayer::Lake,
                                                   CoastLayer::IslandInLake, CoastLayer::Pond};
// Every layer, the ring layers first and then Border and Prefecture, which is the order walk
// expects lines to arrive in.
constexpr std::initializer_list<CoastLayer> kAll{CoastLayer::Land,         CoastLayer::Lake,
                                                 CoastLayer::IslandInLake, CoastLayer::Pond,
                                                 CoastLayer::Border,       CoastLayer::Prefecture};

// Totals of one walk: vertices summed over all lines, the number of lines, and whether each line's
// layer value was at least the previous one's.
struct Walk {
    long long vertices = 0;
    int lines = 0;
    bool inLayerOrder = true;
};

Walk walk(const LatLonBox& region, double degreesPerPixel, std::initializer_list<CoastLayer> layers) {
    Walk w;
    // last starts at 0 and is compared before it is updated, so each line is checked against the
    // line just before it.
    int last = 0;
    forEachCoastLine(region, degreesPerPixel, layers, [&](const CoastLine& line) {
        w.vertices += qsizetype(line.points.size());
        ++w.lines;
        w.inLayerOrder = w.inLayerOrder && int(line.layer) >= last;
        last = int(line.layer);
    });
    return w;
}

} // namespace

// Registers LatLonBox so QTest columns can carry a region.
Q_DECLARE_METATYPE(LatLonBox)

class TestCoastData : public QObject {
    Q_OBJECT
  private slots:
    void placesInRings_data() {
        QTest::addColumn<double>("lat");             // degrees north
        QTest::addColumn<double>("lon");             // degrees east
        QTest::addColumn<double>("degreesPerPixel"); // the figure's scale
        QTest::addColumn<int>("level");              // deepest ring holding it: 0 sea, 1 land, 2 lake
        // The same point is asked for at 0.001 and at 0.25 degree per pixel, so Tokyo must lie on
        // land in both the fine and the coarse data.
        QTest::newRow("Tokyo, fine data") << 35.68 << 139.69 << 0.001 << 1;
        QTest::newRow("Tokyo, world figure") << 35.68 << 139.69 << 0.25 << 1;
        QTest::newRow("Taipei") << 25.03 << 121.56 << 0.01 << 1;
        QTest::newRow("Manila") << 14.60 << 120.98 << 0.01 << 1;
        QTest::newRow("Panay, the Visayas") << 11.0 << 122.5 << 0.003 << 1;
        QTest::newRow("Iturup, Kurils") << 45.10 << 147.90 << 0.001 << 1;
        QTest::newRow("Shikotan, a small Kuril island") << 43.80 << 146.70 << 0.005 << 1;
        // Lake Biwa lies inside both the land ring of Honshu and a lake ring; deepest takes the
        // larger layer value, so the lake's 2 wins over the land's 1.
        QTest::newRow("Lake Biwa, a lake inside Honshu") << 35.25 << 136.08 << 0.001 << 2;
        QTest::newRow("mid-Pacific, fine scale") << 0.0 << -160.0 << 0.001 << 0;
        QTest::newRow("mid-Pacific, world figure") << 0.0 << -160.0 << 0.25 << 0;
        // Each of these places is given once west of 180 and once past it, e.g. -179.95 and
        // 180.05; both must land in the same ring, through inside's turns and the data's
        // longitudes running past 180.
        QTest::newRow("Taveuni, Fiji, west of 180 W") << -16.85 << -179.95 << 0.05 << 1;
        QTest::newRow("Taveuni given as 180.05 E") << -16.85 << 180.05 << 0.05 << 1;
        QTest::newRow("Chukotka east of 180") << 65.5 << -173.5 << 0.25 << 1;
        QTest::newRow("Chukotka given as 186.5 E") << 65.5 << 186.5 << 0.05 << 1;
        QTest::newRow("Adak, Aleutians, fine data east of 180") << 51.85 << -176.65 << 0.001 << 1;
        QTest::newRow("Adak given as 183.35 E") << 51.85 << 183.35 << 0.001 << 1;
        // A ring round the pole must still enclose the point under the even-odd test.
        QTest::newRow("Antarctica, a ring round the pole") << -80.0 << 0.0 << 0.25 << 1;
    }
    // Every ring handed over must be closed with its first point repeated as its last; deepest
    // starts at 0, so a point in no ring reads as sea.
    void placesInRings() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, degreesPerPixel);
        QFETCH(int, level);
        int deepest = 0;
        forEachCoastLine(around(lat, lon), degreesPerPixel, kRings, [&](const CoastLine& ring) {
            // QVERIFY inside the lambda returns from the lambda only, so a failing ring is
            // recorded and the walk goes on to the next ring.
            QVERIFY(ring.closed);
            QCOMPARE(ring.points.front().lon, ring.points.back().lon);
            QCOMPARE(ring.points.front().lat, ring.points.back().lat);
            if (inside(ring, lat, lon)) deepest = std::max(deepest, int(ring.layer));
        });
        QCOMPARE(deepest, level);
    }

    // The coarsest data that strays less than a pixel: a world figure walks the crude shore,
    // a figure of Japan at a fine scale the fine one, and a figure reaching beyond the fine data's
    // area the world's. Rings come level by level, then borders and prefecture boundaries.
    void resolutionForScale_data() {
        // The vertex bounds show which resolution was picked, e.g. the world at 360/1600 = 0.225
        // degree per pixel must give 10000 to 40000 vertices and at 0.1125 degree 60000 to 200000.
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<double>("degreesPerPixel");
        QTest::addColumn<int>("minVertices");
        QTest::addColumn<int>("maxVertices");
        // A default LatLonBox is taken as the whole world in these rows.
        QTest::newRow("whole world, 1600 px wide") << LatLonBox{} << 360.0 / 1600 << 10'000 << 40'000;
        QTest::newRow("whole world, 3200 px wide") << LatLonBox{} << 360.0 / 3200 << 60'000 << 200'000;
        // The Japan box spans 22 degrees of latitude (24 to 46) over 1200 pixels, about 0.0183
        // degree per pixel.
        QTest::newRow("Japan, 1600 x 1200") << LatLonBox{24, 46, 122, 150} << 22.0 / 1200 << 20'000 << 60'000;
        QTest::newRow("Japan, finest") << LatLonBox{24, 46, 122, 150} << 0.001 << 80'000 << 300'000;
        // West 100 above east -120 makes this box cross 180.
        QTest::newRow("North Pacific past the fine data, finest")
            << LatLonBox{0, 60, 100, -120} << 0.001 << 20'000 << 60'000;
    }
    void resolutionForScale() {
        QFETCH(LatLonBox, region);
        QFETCH(double, degreesPerPixel);
        QFETCH(int, minVertices);
        QFETCH(int, maxVertices);
        // Walks every layer, so the vertex count covers borders and prefecture boundaries too and
        // inLayerOrder checks rings come before them.
        const Walk w = walk(region, degreesPerPixel, kAll);
        // On failure the message shows the actual vertex count.
        QVERIFY2(w.vertices >= minVertices && w.vertices <= maxVertices,
                 qPrintable(QString::number(w.vertices)));
        QVERIFY(w.inLayerOrder);
    }

    // A line is culled by its box, in any turn of the region's longitudes.
    void culling_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<double>("degreesPerPixel");
        QTest::addColumn<bool>("anyLand");
        // The same stretch of ocean is given as -140..-135 and, adding 360, as 220..225; both must
        // come back without land.
        QTest::newRow("open South Pacific") << LatLonBox{-40, -35, -140, -135} << 0.01 << false;
        QTest::newRow("open South Pacific given past 180") << LatLonBox{-40, -35, 220, 225} << 0.01 << false;
        QTest::newRow("the Izu Islands at the fine data's scale")
            << LatLonBox{32, 35, 139, 140.5} << 0.001 << true;
        // The Bering Strait is given once with west above east and once with east run on to 195;
        // both must find land.
        QTest::newRow("Bering Strait across 180, west above east")
            << LatLonBox{60, 70, 170, -165} << 0.05 << true;
        QTest::newRow("Bering Strait across 180, east above 180")
            << LatLonBox{60, 70, 170, 195} << 0.05 << true;
    }
    // Only land rings are asked for, and only their latitudes are checked against the region.
    void culling() {
        QFETCH(LatLonBox, region);
        QFETCH(double, degreesPerPixel);
        QFETCH(bool, anyLand);
        int lines = 0;
        forEachCoastLine(region, degreesPerPixel, {CoastLayer::Land}, [&](const CoastLine& ring) {
            ++lines;
            QVERIFY(ring.box.north >= region.south && ring.box.south <= region.north);
        });
        // Any land at all must match the row's expectation, here with no ring at all for the open
        // South Pacific.
        QCOMPARE(lines > 0, anyLand);
    }

    // A ring across 180° comes whole, its longitudes running on past 180 rather than jumping.
    void acrossTheDateLine_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("degreesPerPixel");
        QTest::newRow("Chukotka, world figure") << 65.5 << -173.5 << 0.25;
        QTest::newRow("Chukotka, low resolution") << 65.5 << -173.5 << 0.05;
        QTest::newRow("Taveuni, Fiji") << -16.85 << -179.95 << 0.05;
    }
    // Of the land rings near the point exactly one must hold it, its box must straddle 180, and
    // neighbouring points must differ by less than 90 degrees of longitude, so no edge jumps
    // between +180 and -180.
    void acrossTheDateLine() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, degreesPerPixel);
        int found = 0;
        forEachCoastLine(around(lat, lon), degreesPerPixel, {CoastLayer::Land}, [&](const CoastLine& ring) {
            // Rings not holding the point are passed over, so only the ring holding it must
            // straddle 180.
            if (!inside(ring, lat, lon)) return;
            ++found;
            QVERIFY2(ring.box.west < 180 && ring.box.east > 180,
                     qPrintable(QStringLiteral("%1 .. %2").arg(ring.box.west).arg(ring.box.east)));
            for (std::size_t i = 1; i < ring.points.size(); ++i)
                QVERIFY(std::abs(ring.points[i].lon - ring.points[i - 1].lon) < 90);
        });
        QCOMPARE(found, 1);
    }

    // Prefecture boundaries and national borders: open lines, where they belong, at every scale.
    void boundaries_data() {
        // The layer travels as an int and is cast back with CoastLayer(layer) in boundaries.
        QTest::addColumn<int>("layer");
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<double>("degreesPerPixel");
        QTest::addColumn<int>("minLines");
        QTest::addColumn<int>("maxLines");
        const int prefecture = int(CoastLayer::Prefecture), border = int(CoastLayer::Border);
        QTest::newRow("prefectures of Japan")
            << prefecture << LatLonBox{24, 46, 122, 150} << 0.02 << 47 << 10'000;
        // At 0.25 degree per pixel the same minimum of 47 lines holds as for the fine Japan
        // figure.
        QTest::newRow("prefectures in a world figure") << prefecture << LatLonBox{} << 0.25 << 47 << 10'000;
        // A minimum and maximum of 0 require that no line comes back at all.
        QTest::newRow("no prefecture in Taiwan")
            << prefecture << LatLonBox{21.5, 25.5, 119.5, 122.5} << 0.005 << 0 << 0;
        QTest::newRow("borders of the Korean Peninsula")
            << border << LatLonBox{37, 43, 124, 131} << 0.005 << 1 << 10'000;
        QTest::newRow("no border in the open Pacific")
            << border << LatLonBox{20, 30, -160, -150} << 0.01 << 0 << 0;
    }
    // Every line handed over must belong to the layer asked for and be open, unlike the closed
    // rings.
    void boundaries() {
        QFETCH(int, layer);
        QFETCH(LatLonBox, region);
        QFETCH(double, degreesPerPixel);
        QFETCH(int, minLines);
        QFETCH(int, maxLines);
        int lines = 0;
        forEachCoastLine(region, degreesPerPixel, {CoastLayer(layer)}, [&](const CoastLine& line) {
            ++lines;
            QCOMPARE(int(line.layer), layer);
            QVERIFY(!line.closed);
        });
        // On failure the message shows the actual number of lines.
        QVERIFY2(lines >= minLines && lines <= maxLines, qPrintable(QString::number(lines)));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestCoastData)
#include "tst_coastdata.moc"
