// The oblique projection: geographic points to drawing units and back, the depth drop, and
// which points fall on a map or in a latitude/longitude box. Every expected value is worked out
// by hand from the maps' view values.
#include "maps/BaseMaps.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(LatLonBox)

class TestProjection : public QObject {
    Q_OBJECT
  private slots:
    void pointsAndSurface_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<double>("lat");    // degrees north
        QTest::addColumn<double>("lon");    // degrees east
        QTest::addColumn<QPointF>("point"); // drawing units, y up
        // The corners and the centre of the surface.
        QTest::newRow("map 4 origin at the bottom-left corner") << 4 << 31.0 << 140.0 << QPointF(0, 0);
        QTest::newRow("map 4 top-left corner") << 4 << 37.0 << 134.0 << QPointF(0, 600);
        QTest::newRow("map 4 top-right corner") << 4 << 41.0 << 138.0 << QPointF(800, 600);
        QTest::newRow("map 4 bottom-right corner") << 4 << 35.0 << 144.0 << QPointF(800, 0);
        QTest::newRow("map 1 centre") << 1 << 27.0 << 128.0 << QPointF(400, 300);
        QTest::newRow("map 7 origin, 10 degrees south") << 7 << -10.0 << 150.0 << QPointF(0, 0);
        QTest::newRow("map 7 the North Pole at the top-right corner")
            << 7 << 90.0 << 130.0 << QPointF(800, 600);
        QTest::newRow("map 7 bottom-right corner, 170 W as 190 E") << 7 << 30.0 << 190.0 << QPointF(800, 0);
        // A record at 35.5 N, 139.0 E on two maps, and one beyond the right edge.
        QTest::newRow("map 4 record") << 4 << 35.5 << 139.0 << QPointF(350, 275);
        QTest::newRow("map 7 record") << 7 << 35.5 << 139.0 << QPointF(345, 282.5);
        QTest::newRow("map 3 record past the right edge") << 3 << 35.5 << 139.0 << QPointF(950, 175);
        // Coastal reference points.
        QTest::newRow("map 6 Cape Soya") << 6 << 45.52 << 141.94 << QPointF(446, 529);
        QTest::newRow("map 2 Cape Sata") << 2 << 30.99 << 130.66 << QPointF(365, 316.5);
        // Neighbouring maps: the origin of map k + 1 with map k's values.
        QTest::newRow("map 1 shows map 2's origin") << 1 << 26.0 << 132.0 << QPointF(700, 50);
        QTest::newRow("map 3 shows map 4's origin") << 3 << 31.0 << 140.0 << QPointF(600, -100);
        QTest::newRow("map 5 shows map 6's origin") << 5 << 38.0 << 145.0 << QPointF(600, 100);
        // The empty record (0 N, 0 E) far off every map.
        QTest::newRow("map 4 empty record") << 4 << 0.0 << 0.0 << QPointF(-17100, 5450);
        QTest::newRow("map 7 empty record") << 7 << 0.0 << 0.0 << QPointF(-1400, 800);
    }
    void pointsAndSurface() {
        QFETCH(int, map);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QPointF, point);
        const ObliqueProjection& view = baseMap(map).view;
        const QPointF forward = view.forward({lat, lon});
        QVERIFY2(qAbs(forward.x() - point.x()) < 1e-9 && qAbs(forward.y() - point.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(forward.x()).arg(forward.y())));
        const GeoPoint inverse = view.inverse(point);
        QVERIFY2(qAbs(inverse.lat - lat) < 1e-9 && qAbs(inverse.lon - lon) < 1e-9,
                 qPrintable(QStringLiteral("%1 N %2 E").arg(inverse.lat).arg(inverse.lon)));
    }

    void roundTrips() {
        // Points of every map's surface, and beyond it, come back to themselves.
        for (const BaseMap& map : kBaseMaps) {
            for (double x = -400; x <= 1200; x += 37.5) {
                for (double y = -300; y <= 900; y += 22.5) {
                    const QPointF back = map.view.forward(map.view.inverse({x, y}));
                    QVERIFY2(qAbs(back.x() - x) < 1e-9 && qAbs(back.y() - y) < 1e-9,
                             qPrintable(QStringLiteral("map %1 (%2, %3)").arg(map.number).arg(x).arg(y)));
                }
            }
        }
    }

    void depthDrop_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<double>("depth"); // km
        QTest::addColumn<double>("exaggeration");
        QTest::addColumn<double>("drop"); // drawing units
        QTest::newRow("regional map: a km a unit") << 4 << 40.0 << 1.0 << 40.0;
        QTest::newRow("Far East map: 600 km") << 7 << 600.0 << 1.0 << 60.0;
        QTest::newRow("Far East map: 600 km tripled") << 7 << 600.0 << 3.0 << 180.0;
        QTest::newRow("negative depth hangs above") << 4 << -5.0 << 1.0 << -5.0;
    }
    void depthDrop() {
        QFETCH(int, map);
        QFETCH(double, depth);
        QFETCH(double, exaggeration);
        QFETCH(double, drop);
        QCOMPARE(baseMap(map).view.depthDrop(depth, exaggeration), drop);
    }

    // The map's picture, not its bounding box: on map 4 the corners (31, 140), (37, 134),
    // (41, 138) and (35, 144) bound a square turned 45°; on map 7 (10 units a degree) 30° N
    // 185° E is 350 units east and 400 north of the origin (-10, 150): x 750, y 25.
    void onMap_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("on");
        QTest::newRow("map 4 centre") << 4 << 36.0 << 139.0 << true;
        QTest::newRow("map 4 corner, the edge included") << 4 << 31.0 << 140.0 << true;
        QTest::newRow("map 4 box corner, off the picture") << 4 << 31.5 << 134.5 << false;
        QTest::newRow("map 7 east of 180 as 185") << 7 << 30.0 << 185.0 << true;
        QTest::newRow("map 7 east of 180 as -175") << 7 << 30.0 << -175.0 << true;
        QTest::newRow("map 7 past its east edge") << 7 << 40.0 << -175.0 << false;
    }
    void onMap() {
        QFETCH(int, map);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, on);
        QCOMPARE(baseMap(map).contains(lat, lon), on);
    }

    void boundingBox_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<LatLonBox>("box");
        QTest::newRow("map 4, from its four corners") << 4 << LatLonBox{31, 41, 134, 144};
        // (0, 0) -10, 150; (800, 0) 30, 190; (0, 600) 50, 90; (800, 600) 90, 130.
        QTest::newRow("map 7, east beyond 180") << 7 << LatLonBox{-10, 90, 90, 190};
    }
    void boundingBox() {
        QFETCH(int, map);
        QFETCH(LatLonBox, box);
        const LatLonBox got = baseMap(map).boundingBox();
        QCOMPARE(got.south, box.south);
        QCOMPARE(got.north, box.north);
        QCOMPARE(got.west, box.west);
        QCOMPARE(got.east, box.east);
    }

    void boxContains_data() {
        QTest::addColumn<LatLonBox>("box");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("in");
        const LatLonBox japan{30, 40, 130, 140};
        const LatLonBox across{40, 60, 170, -170};
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inside") << japan << 35.0 << 135.0 << true;
        QTest::newRow("south-east corner, the edges included") << japan << 30.0 << 140.0 << true;
        QTest::newRow("south of it") << japan << 29.9 << 135.0 << false;
        QTest::newRow("east of it") << japan << 35.0 << 140.1 << false;
        QTest::newRow("no latitude") << japan << nan << 135.0 << false;
        QTest::newRow("west above east, west of 180") << across << 50.0 << 175.0 << true;
        QTest::newRow("west above east, east of 180") << across << 50.0 << -175.0 << true;
        QTest::newRow("west above east, the other side of the Earth") << across << 50.0 << 0.0 << false;
        QTest::newRow("east past 180, a point west of 0")
            << LatLonBox{30, 60, 170, 200} << 40.0 << -165.0 << true;
        QTest::newRow("a point given in 0 .. 360") << LatLonBox{30, 40, -170, -160} << 35.0 << 195.0 << true;
        QTest::newRow("no width: a meridian") << LatLonBox{30, 40, 135, 135} << 35.0 << 135.0 << true;
        QTest::newRow("no width, beside it") << LatLonBox{30, 40, 135, 135} << 35.0 << 135.5 << false;
        QTest::newRow("the whole Earth unless told otherwise") << LatLonBox{} << 90.0 << 359.0 << true;
    }
    void boxContains() {
        QFETCH(LatLonBox, box);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, in);
        QCOMPARE(box.contains(lat, lon), in);
    }
};

QTEST_GUILESS_MAIN(TestProjection)
#include "tst_projection.moc"
