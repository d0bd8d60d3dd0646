// Figures of any region: where a frame puts the Earth (worked out by hand from the base maps'
// view values), the world file against the drawing, and regions and sizes that are refused.
#include "figure/FigureFrame.h"

#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(LatLonBox)
Q_DECLARE_METATYPE(FigureView)

namespace {

bool near(QPointF a, QPointF b, double tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}
QByteArray text(QPointF p) {
    return QByteArray::number(p.x()) + ", " + QByteArray::number(p.y());
}

} // namespace

class TestFigure : public QObject {
    Q_OBJECT
  private slots:
    // --map N: at 800 x 600 in the oblique view a point lies on the pixel of the window's map
    // (drawing units (x, y up) at pixel (x, 600 - y)); at twice the size, twice as far from
    // the same corner; at another shape, the map scaled to fit and centred.
    void mapFrames_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<double>("dropPerKm"); // pixels
        const QSize window(800, 600);
        QTest::newRow("map 4 origin at the bottom-left corner") << 4 << window << 31.0 << 140.0 << QPointF(0, 600) << 1.0;
        QTest::newRow("map 4 record") << 4 << window << 35.5 << 139.0 << QPointF(350, 325) << 1.0;
        QTest::newRow("map 6 Cape Soya") << 6 << window << 45.52 << 141.94 << QPointF(446, 71) << 1.0;
        QTest::newRow("map 7 record, depth a tenth") << 7 << window << 35.5 << 139.0 << QPointF(345, 317.5) << 0.1;
        QTest::newRow("map 7 170 W as 190 E, bottom-right corner")
            << 7 << window << 30.0 << -170.0 << QPointF(800, 600) << 0.1;
        QTest::newRow("map 4 record at 1600 x 1200") << 4 << QSize(1600, 1200) << 35.5 << 139.0 << QPointF(700, 650)
                                                     << 2.0;
        // 1000 x 600: the scale stays 1, the map sits 100 pixels in from either side.
        QTest::newRow("map 4 record, wider picture") << 4 << QSize(1000, 600) << 35.5 << 139.0 << QPointF(450, 325)
                                                     << 1.0;
    }
    void mapFrames() {
        QFETCH(int, map);
        QFETCH(QSize, size);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QPointF, pixel);
        QFETCH(double, dropPerKm);
        const FigureFrame frame = FigureFrame::forMap(map, size, FigureView::Oblique);
        QVERIFY2(near(frame.toPixel(lat, lon), pixel, 1e-9), text(frame.toPixel(lat, lon)));
        QCOMPARE(frame.dropPerKm(), dropPerKm);
        const GeoPoint back = frame.toGeo(pixel);
        QVERIFY(std::abs(back.lat - lat) < 1e-9);
        QVERIFY(std::abs(frame.nearCentre(back.lon) - frame.nearCentre(lon)) < 1e-9);
    }

    // The world file maps a pixel's centre to the point drawn there, in both views and across
    // 180°: its six numbers applied by hand (x = A col + B row + C, y = D col + E row + F).
    void worldFile_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("oblique, Japan") << LatLonBox{24, 46, 122, 150} << FigureView::Oblique << QSize(1600, 1200)
                                        << 35.5 << 139.0;
        QTest::newRow("plan, Japan") << LatLonBox{24, 46, 122, 150} << FigureView::Plan << QSize(1600, 1200) << 35.5
                                     << 139.0;
        QTest::newRow("plan across 180, a point west of it")
            << LatLonBox{-50, -10, 160, -170} << FigureView::Plan << QSize(640, 480) << -15.0 << -175.0;
    }
    void worldFile() {
        QFETCH(LatLonBox, region);
        QFETCH(FigureView, view);
        QFETCH(QSize, size);
        QFETCH(double, lat);
        QFETCH(double, lon);
        const std::optional<FigureFrame> frame = FigureFrame::forBox(region, size, view);
        QVERIFY(frame);
        const QList<QByteArray> lines = frame->worldFileText().split('\n');
        QCOMPARE(lines.size(), 7); // six lines, each ending in a line feed
        QVERIFY(lines.last().isEmpty());
        double n[6];
        for (int i = 0; i < 6; ++i) {
            bool ok = false;
            n[i] = lines[i].toDouble(&ok);
            QVERIFY(ok);
        }
        // The point's pixel, counted from the top-left pixel's centre.
        const QPointF at = frame->toPixel(lat, lon) - QPointF(0.5, 0.5);
        QVERIFY(QRectF(0, 0, size.width(), size.height()).contains(at));
        const double x = n[0] * at.x() + n[2] * at.y() + n[4];
        const double y = n[1] * at.x() + n[3] * at.y() + n[5];
        QVERIFY2(std::abs(y - lat) < 1e-6, QByteArray::number(y));
        QVERIFY2(std::abs(std::remainder(x - lon, 360.0)) < 1e-6, QByteArray::number(x));
    }

    // A box across 180° is one box however it is written; the points either side of the
    // meridian fall inside the picture, the meridian at its middle.
    void acrossTheDateLine_data() {
        QTest::addColumn<FigureView>("view");
        QTest::newRow("oblique") << FigureView::Oblique;
        QTest::newRow("plan") << FigureView::Plan;
    }
    void acrossTheDateLine() {
        QFETCH(FigureView, view);
        const QSize size(800, 600);
        const auto west = FigureFrame::forBox({30, 60, 170, -170}, size, view);
        const auto past = FigureFrame::forBox({30, 60, 170, 190}, size, view);
        QVERIFY(west && past);
        QCOMPARE(west->geoToPixel(), past->geoToPixel());
        QVERIFY2(near(west->toPixel(45, 180), QPointF(400, 300), 1e-9), text(west->toPixel(45, 180)));
        QVERIFY2(near(west->toPixel(45, -180), QPointF(400, 300), 1e-9), text(west->toPixel(45, -180)));
        const QRectF picture(0, 0, 800, 600);
        for (double lon : {-175.0, 175.0, 185.0, -185.0 + 360})
            QVERIFY2(picture.contains(west->toPixel(45, lon)), text(west->toPixel(45, lon)));
        // 175 E lies left of 175 W in both views, as it does on a globe.
        QVERIFY(west->toPixel(45, 175).x() < west->toPixel(45, -175).x());
        QVERIFY(west->extent().west <= 170 && west->extent().east >= 190);
    }

    // In plan, a degree of longitude is cos(central latitude) of a degree of latitude: at 60°
    // half as long; at the equator as long. The box's taller side fills the picture.
    void planScale_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<double>("lonToLat");      // pixels of a degree of longitude / of latitude
        QTest::addColumn<double>("pixelsPerDegree"); // of latitude
        QTest::newRow("centred on 60 N") << LatLonBox{55, 65, 0, 20} << 0.5 << 60.0;
        QTest::newRow("centred on the equator") << LatLonBox{-5, 5, 100, 110} << 1.0 << 60.0;
        QTest::newRow("centred on 60 S, wide: its width fills") << LatLonBox{-62, -58, 0, 80} << 0.5 << 20.0;
    }
    void planScale() {
        QFETCH(LatLonBox, region);
        QFETCH(double, lonToLat);
        QFETCH(double, pixelsPerDegree);
        const auto frame = FigureFrame::forBox(region, QSize(800, 600), FigureView::Plan);
        QVERIFY(frame);
        const double lat = (region.south + region.north) / 2, lon = region.west + 1;
        const QPointF east = frame->toPixel(lat, lon + 1) - frame->toPixel(lat, lon);
        const QPointF north = frame->toPixel(lat + 1, lon) - frame->toPixel(lat, lon);
        QVERIFY(std::abs(east.y()) < 1e-9 && std::abs(north.x()) < 1e-9);
        QVERIFY2(std::abs(east.x() / -north.y() - lonToLat) < 1e-9, QByteArray::number(east.x() / -north.y()));
        QVERIFY2(std::abs(-north.y() - pixelsPerDegree) < 1e-9, QByteArray::number(-north.y()));
        QCOMPARE(frame->dropPerKm(), 0.0);
        // The box's centre at the picture's.
        QVERIFY(near(frame->toPixel(lat, region.west + (region.east - region.west) / 2), QPointF(400, 300), 1e-9));
    }

    // A box that is not one, or a picture too large or empty, gives no frame.
    void refused_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<QSize>("size");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QSize ok(800, 600);
        QTest::newRow("south above north") << LatLonBox{40, 30, 130, 140} << ok;
        QTest::newRow("no height") << LatLonBox{30, 30, 130, 140} << ok;
        QTest::newRow("no width") << LatLonBox{30, 40, 130, 130} << ok;
        QTest::newRow("narrower than 0.001 degree") << LatLonBox{30, 30.0001, 130, 140} << ok;
        QTest::newRow("1e300 north") << LatLonBox{30, 1e300, 130, 140} << ok;
        QTest::newRow("1e300 east") << LatLonBox{30, 40, 130, 1e300} << ok;
        QTest::newRow("south below the pole") << LatLonBox{-91, 40, 130, 140} << ok;
        QTest::newRow("NaN west") << LatLonBox{30, 40, nan, 140} << ok;
        QTest::newRow("infinite south") << LatLonBox{-inf, 40, 130, 140} << ok;
        QTest::newRow("wider than the Earth") << LatLonBox{30, 40, -180, 300} << ok;
        QTest::newRow("20001 pixels wide") << LatLonBox{30, 40, 130, 140} << QSize(20001, 600);
        QTest::newRow("no pixel high") << LatLonBox{30, 40, 130, 140} << QSize(800, 0);
        QTest::newRow("negative size") << LatLonBox{30, 40, 130, 140} << QSize(-800, -600);
    }
    void refused() {
        QFETCH(LatLonBox, region);
        QFETCH(QSize, size);
        QVERIFY(!FigureFrame::forBox(region, size, FigureView::Oblique));
        QVERIFY(!FigureFrame::forBox(region, size, FigureView::Plan));
    }

    // The events' own frame: every epicentre, and in the oblique view every hypocentre, inside
    // the picture; events either side of 180° framed the short way round.
    void eventsFramed_data() {
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<QList<QPointF>>("places"); // (lat, lon)
        QTest::addColumn<double>("deepestKm");
        QTest::addColumn<double>("widestLon"); // degrees the box may span at most
        QTest::newRow("oblique, Japan, deep events")
            << FigureView::Oblique << QList<QPointF>{{30, 130}, {45, 145}} << 600.0 << 20.0;
        QTest::newRow("plan, Fiji either side of 180")
            << FigureView::Plan << QList<QPointF>{{-20, 179}, {-18, -178}} << 600.0 << 5.0;
        QTest::newRow("oblique, one event") << FigureView::Oblique << QList<QPointF>{{35, 139}} << 10.0 << 1.0;
    }
    void eventsFramed() {
        QFETCH(FigureView, view);
        QFETCH(QList<QPointF>, places);
        QFETCH(double, deepestKm);
        QFETCH(double, widestLon);
        std::vector<FigureFrame::Place> points;
        for (QPointF p : places)
            points.push_back({p.x(), p.y()});
        const auto frame = FigureFrame::forPlaces(points, deepestKm, QSize(800, 600), view);
        QVERIFY(frame);
        const LatLonBox box = *FigureFrame::boxAround(points);
        QVERIFY2(box.east - box.west <= widestLon, QByteArray::number(box.east - box.west));
        const QRectF picture(0, 0, 800, 600);
        for (const auto& p : points) {
            const QPointF at = frame->toPixel(p.lat, p.lon);
            QVERIFY2(picture.contains(at), text(at));
            QVERIFY2(picture.contains(at + QPointF(0, deepestKm * frame->dropPerKm())), text(at));
        }
        QVERIFY(!FigureFrame::forPlaces({}, 0, QSize(800, 600), view));
    }
};

QTEST_GUILESS_MAIN(TestFigure)
#include "tst_figure.moc"
