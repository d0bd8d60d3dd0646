// The oblique projection: geographic points to drawing units and back, and the depth drop.
// Every expected value is worked out by hand from the maps' view values.
#include "maps/BaseMaps.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestProjection)
#include "tst_projection.moc"
