// Figures of any region: where a frame puts the Earth (worked out by hand from the base maps'
// view values), the world file against the drawing, and regions and sizes that are refused.
#include "figure/FigureEvents.h"
#include "figure/FigureFile.h"
#include "figure/FigureFrame.h"
#include "figure/FigureJob.h"
#include "maps/BaseMaps.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

#include <sys/stat.h>

Q_DECLARE_METATYPE(LatLonBox)
Q_DECLARE_METATYPE(FigureView)
Q_DECLARE_METATYPE(FigureFile::Kind)

namespace {

bool near(QPointF a, QPointF b, double tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}
QByteArray text(QPointF p) {
    return QByteArray::number(p.x()) + ", " + QByteArray::number(p.y());
}

// The mean position of the pixels an event's red symbol covers (--colour none: red well above
// green and blue, whatever it is blended with), as pixel-centre coordinates; (-1, -1) when there
// is none.
QPointF redCentre(const QImage& image) {
    double sumX = 0, sumY = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) - qGreen(c) > 100 && qGreen(c) == qBlue(c)) sumX += x, sumY += y, ++count;
        }
    return count ? QPointF(sumX / count, sumY / count) : QPointF(-1, -1);
}

// Land (1), water (0) or neither (-1: graticule, boundary, frame) on a base map's picture.
int baseMapClass(const QImage& map, int x, int y) {
    const QRgb c = map.pixel(x, y);
    if (c == qRgb(255, 255, 255)) return 0;
    if (c == qRgb(215, 215, 215) || c == qRgb(205, 214, 208)) return 1;
    return -1;
}
// Land that a base map leaves out on purpose (tools/mapgen): the Daito Islands on map 1,
// Sakhalin on map 6.
bool omitted(int map, GeoPoint p) {
    return (map == 1 && p.lon > 130.5 && p.lat < 26.5) || (map == 6 && p.lat > 45.6);
}
// A coastline pixel: land with water beside it (4-neighbours), on a picture of classes.
bool coastPixel(const std::function<int(int, int)>& classOf, int x, int y, int width, int height) {
    if (classOf(x, y) != 1) return false;
    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const int nx = x + d.x(), ny = y + d.y();
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && classOf(nx, ny) == 0) return true;
    }
    return false;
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
        QTest::newRow("map 4 origin at the bottom-left corner")
            << 4 << window << 31.0 << 140.0 << QPointF(0, 600) << 1.0;
        QTest::newRow("map 4 record") << 4 << window << 35.5 << 139.0 << QPointF(350, 325) << 1.0;
        QTest::newRow("map 6 Cape Soya") << 6 << window << 45.52 << 141.94 << QPointF(446, 71) << 1.0;
        QTest::newRow("map 7 record, depth a tenth")
            << 7 << window << 35.5 << 139.0 << QPointF(345, 317.5) << 0.1;
        QTest::newRow("map 7 170 W as 190 E, bottom-right corner")
            << 7 << window << 30.0 << -170.0 << QPointF(800, 600) << 0.1;
        QTest::newRow("map 4 record at 1600 x 1200")
            << 4 << QSize(1600, 1200) << 35.5 << 139.0 << QPointF(700, 650) << 2.0;
        // 1000 x 600: the scale stays 1, the map sits 100 pixels in from either side.
        QTest::newRow("map 4 record, wider picture")
            << 4 << QSize(1000, 600) << 35.5 << 139.0 << QPointF(450, 325) << 1.0;
    }
    void mapFrames() {
        QFETCH(int, map);
        QFETCH(QSize, size);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QPointF, pixel);
        QFETCH(double, dropPerKm);
        const FigureFrame frame = *FigureFrame::forMap(map, size, FigureView::Oblique);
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
        QTest::addColumn<QMargins>("margins"); // the decorations' room around the map
        QTest::newRow("oblique, Japan") << LatLonBox{24, 46, 122, 150} << FigureView::Oblique
                                        << QSize(1600, 1200) << 35.5 << 139.0 << QMargins();
        QTest::newRow("plan, Japan") << LatLonBox{24, 46, 122, 150} << FigureView::Plan << QSize(1600, 1200)
                                     << 35.5 << 139.0 << QMargins();
        QTest::newRow("plan across 180, a point west of it")
            << LatLonBox{-50, -10, 160, -170} << FigureView::Plan << QSize(640, 480) << -15.0 << -175.0
            << QMargins();
        QTest::newRow("plan with room for decorations, a point at the box's corner")
            << LatLonBox{24, 46, 122, 150} << FigureView::Plan << QSize(1600, 1200) << 24.0 << 122.0
            << QMargins(90, 40, 300, 70);
        QTest::newRow("oblique with room for decorations")
            << LatLonBox{24, 46, 122, 150} << FigureView::Oblique << QSize(1600, 1200) << 46.0 << 150.0
            << QMargins(90, 40, 300, 70);
    }
    void worldFile() {
        QFETCH(LatLonBox, region);
        QFETCH(FigureView, view);
        QFETCH(QSize, size);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QMargins, margins);
        const std::optional<FigureFrame> frame = FigureFrame::forBox(region, size, view, margins);
        QVERIFY(frame);
        QCOMPARE(frame->size(), size);
        QCOMPARE(frame->mapArea(), QRect(QPoint(0, 0), size).marginsRemoved(margins));
        // The box fills the map area one way and is centred the other.
        const QPointF middle =
            frame->toPixel((region.south + region.north) / 2,
                           region.west + std::remainder(region.east - region.west, 360) / 2);
        QVERIFY2((middle - QRectF(frame->mapArea()).center()).manhattanLength() < 1e-6, "off centre");
        QVERIFY(
            QRectF(frame->mapArea()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(frame->toPixel(lat, lon)));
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
        QTest::addColumn<double>("lonToLat");        // pixels of a degree of longitude / of latitude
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
        QVERIFY2(std::abs(east.x() / -north.y() - lonToLat) < 1e-9,
                 QByteArray::number(east.x() / -north.y()));
        QVERIFY2(std::abs(-north.y() - pixelsPerDegree) < 1e-9, QByteArray::number(-north.y()));
        QCOMPARE(frame->dropPerKm(), 0.0);
        // The box's centre at the picture's.
        QVERIFY(near(frame->toPixel(lat, region.west + (region.east - region.west) / 2), QPointF(400, 300),
                     1e-9));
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
        QTest::newRow("20000 x 20000, past 100 million pixels")
            << LatLonBox{30, 40, 130, 140} << QSize(20000, 20000);
        QTest::newRow("no pixel wide") << LatLonBox{30, 40, 130, 140} << QSize(0, 600);
        QTest::newRow("negative size") << LatLonBox{30, 40, 130, 140} << QSize(-800, -600);
    }
    void refused() {
        QFETCH(LatLonBox, region);
        QFETCH(QSize, size);
        QVERIFY(!FigureFrame::forBox(region, size, FigureView::Oblique));
        QVERIFY(!FigureFrame::forBox(region, size, FigureView::Plan));
    }

    // A height of 0 takes the region's shape at the width given.
    void heightFromShape_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("plan, square at 60 N") << LatLonBox{55, 65, 0, 20} << FigureView::Plan << 800 << 800;
        QTest::newRow("plan, twice as wide at the equator")
            << LatLonBox{-2.5, 2.5, 100, 110} << FigureView::Plan << 1600 << 800;
        // Oblique: a box 2 by 2 degrees spans 4 units across and 2 down (the diamond's corners).
        QTest::newRow("oblique box, a diamond twice as wide")
            << LatLonBox{30, 32, 130, 132} << FigureView::Oblique << 1000 << 500;
    }
    void heightFromShape() {
        QFETCH(LatLonBox, region);
        QFETCH(FigureView, view);
        QFETCH(int, width);
        QFETCH(int, height);
        const auto frame = FigureFrame::forBox(region, QSize(width, 0), view);
        QVERIFY(frame);
        QCOMPARE(frame->size(), QSize(width, height));
        QCOMPARE(FigureFrame::forMap(4, QSize(1600, 0), FigureView::Oblique)->size(), QSize(1600, 1200));
        // A tall narrow strip in plan would be past the largest side.
        QVERIFY(!FigureFrame::forBox({-80, 80, 0, 1}, QSize(800, 0), FigureView::Plan));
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
        QTest::newRow("oblique, one event")
            << FigureView::Oblique << QList<QPointF>{{35, 139}} << 10.0 << 1.0;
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

    // --map N at 800 x 600: the figure's land and water lie where the window's base map N has
    // them, allowing a pixel at the coast. Counted over the map's pixels more than a pixel from
    // its coastline (their 3 x 3 block all land or all water): those of another class on the
    // figure, per coastline pixel of the map. A coast one pixel off makes few of them, two
    // pixels off about one per coastline pixel; what remains comes from islands and inlets
    // finer than the figure's data (the maps sample the full-resolution shorelines, and map 7
    // keeps islands an eighth of a pixel large as specks).
    void coastlinesOnTheBaseMaps_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<double>("most"); // pixels of another class per coastline pixel
        // Measured: 0.0003 to 0.003 on maps 1 to 6 (0.16 to 0.7 with the coast two pixels off),
        // 0.10 on map 7 (0.24 two pixels off).
        for (int n = 1; n <= 6; ++n)
            QTest::newRow(qPrintable(QStringLiteral("map %1").arg(n))) << n << 0.05;
        QTest::newRow("map 7") << 7 << 0.16;
    }
    void coastlinesOnTheBaseMaps() {
        QFETCH(int, map);
        QFETCH(double, most);
        const QImage base = baseMap(map).picture().convertToFormat(QImage::Format_RGB32);
        const auto frame = FigureFrame::forMap(map, kSurfaceSize, FigureView::Oblique);
        QImage figure(kSurfaceSize, QImage::Format_RGB32);
        {
            QPainter painter(&figure);
            painter.setRenderHint(QPainter::Antialiasing);
            FigurePainter::paintLand(painter, *frame);
        }
        const int w = figure.width(), h = figure.height();
        const auto figureClass = [&](int x, int y) { return qGray(figure.pixel(x, y)) < 235 ? 1 : 0; };
        const auto mapClass = [&](int x, int y) { return baseMapClass(base, x, y); };
        qint64 coast = 0, differing = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                coast += coastPixel(mapClass, x, y, w, h);
                const int c = mapClass(x, y);
                bool uniform = c >= 0;
                for (int dy = -1; dy <= 1 && uniform; ++dy)
                    for (int dx = -1; dx <= 1 && uniform; ++dx)
                        uniform = mapClass(x + dx, y + dy) == c || mapClass(x + dx, y + dy) < 0;
                differing += uniform && figureClass(x, y) != c &&
                             !omitted(map, frame->toGeo(QPointF(x + 0.5, y + 0.5)));
            }
        QVERIFY(coast > 500);
        const double share = double(differing) / coast;
        qInfo("map %d: %lld pixels of another class, %lld coastline pixels (%.4f)", map, differing, coast,
              share);
        QVERIFY2(share <= most, QByteArray::number(share));
    }

    // The world file against the drawing: an epicentre's symbol (of depth 0, in one colour, no
    // legend) is drawn on the pixel that the world file's six numbers, inverted by hand, give for
    // its longitude and latitude.
    void worldFileAgainstDrawing_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("plan, off Sanriku")
            << LatLonBox{24, 46, 122, 150} << FigureView::Plan << QSize(800, 600) << 39.0 << 143.5;
        QTest::newRow("oblique, Sagami Bay at 1000 x 750")
            << LatLonBox{30, 40, 135, 145} << FigureView::Oblique << QSize(1000, 750) << 35.0 << 139.4;
        QTest::newRow("plan across 180, west of it")
            << LatLonBox{-30, -10, 170, -170} << FigureView::Plan << QSize(640, 480) << -20.0 << -176.0;
    }
    void worldFileAgainstDrawing() {
        QFETCH(LatLonBox, region);
        QFETCH(FigureView, view);
        QFETCH(QSize, size);
        QFETCH(double, lat);
        QFETCH(double, lon);
        const auto frame = FigureFrame::forBox(region, size, view);
        QVERIFY(frame);
        const FigureEvent event{float(lat), float(lon), 0, NAN};
        FigureCounts counts;
        FigureStyle style;
        style.colour = ColourBy::None;
        style.legend = false;
        const QImage image = FigureFile::raster(*frame, {&event, 1}, style, 96, counts);
        QCOMPARE(counts.drawn, 1);
        const QPointF drawn = redCentre(image);
        const std::array<double, 6> n = frame->worldFile();
        // lon = A col + B row + C, lat = D col + E row + F: solved for (col, row).
        const double det = n[0] * n[3] - n[2] * n[1];
        const double dLon = std::remainder(lon - n[4], 360.0), dLat = lat - n[5];
        const QPointF placed((n[3] * dLon - n[2] * dLat) / det, (n[0] * dLat - n[1] * dLon) / det);
        QVERIFY2(near(drawn, placed, 1), text(drawn) + " drawn, " + text(placed) + " by the world file");
    }

    // PDF and SVG hold the figure as vectors: paths, no picture inside; the PDF embeds its fonts,
    // IPA Gothic for the Japanese of the attribution.
    void vectorFiles_data() {
        QTest::addColumn<FigureFile::Kind>("kind");
        QTest::newRow("PDF") << FigureFile::Kind::Pdf;
        QTest::newRow("SVG") << FigureFile::Kind::Svg;
    }
    void vectorFiles() {
        QFETCH(FigureFile::Kind, kind);
        const auto frame = FigureFrame::forMap(4, QSize(800, 600), FigureView::Oblique);
        const std::vector<FigureEvent> events{{35.5f, 139.0f, 50, 5}, {36.0f, 140.5f, 300, 6.5f}};
        FigureCounts counts;
        QString error;
        const QByteArray bytes = FigureFile::encode(kind, *frame, events, FigureStyle{}, 300, counts, error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        QCOMPARE(counts.drawn, 2);
        if (kind == FigureFile::Kind::Svg) {
            QVERIFY(bytes.contains("<path") || bytes.contains("<polyline"));
            QVERIFY(!bytes.contains("<image"));
            QVERIFY(bytes.contains("viewBox=\"0 0 800 600\""));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
            QVERIFY(!bytes.contains("/Subtype /Image") && !bytes.contains("/Subtype/Image"));
            QVERIFY(bytes.contains("/FontFile2"));
            QVERIFY(bytes.contains("IPAGothic"));
            // The page: 800 x 600 pixels at 300 dots an inch, in points (1/72 inch).
            const QRegularExpressionMatch box =
                QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                    .match(QString::fromLatin1(bytes));
            QVERIFY(box.hasMatch());
            QVERIFY2(std::abs(box.captured(1).toDouble() - 192) < 0.01 &&
                         std::abs(box.captured(2).toDouble() - 144) < 0.01,
                     qPrintable(box.captured(0)));
        }
    }

    // A region frames, it does not filter: the events off the picture are counted, those on it
    // drawn, and a mark whose centre lies off the picture still shows where it reaches in.
    void outsideCounted() {
        const auto frame = FigureFrame::forBox({30, 40, 130, 140}, QSize(400, 400), FigureView::Plan);
        QVERIFY(frame);
        const std::vector<FigureEvent> events{
            {35, 135, 10, 3}, {20, 135, 10, 3}, {35, -45, 10, 3}, {35, 135 + 360, 10, 3}, {-89, 0, NAN, NAN}};
        FigureCounts counts;
        FigureFile::raster(*frame, events, FigureStyle{}, 96, counts);
        QCOMPARE(counts.drawn, 2); // 135 E and the same a turn further east
        QCOMPARE(counts.outside, 3);
    }

    // A figure has no record cap: a million events of an FDSN text all pass, are taken and drawn.
    void millionEvents() {
        constexpr int kEvents = 1'000'000;
        QByteArray catalogue =
            "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
            "MagType|Magnitude|MagAuthor|EventLocationName\n";
        catalogue.reserve(kEvents * 80);
        for (int i = 0; i < kEvents; ++i) {
            // Spread over 30..40 N, 130..145 E, a second apart.
            const double lat = 30 + (i % 1000) / 100.0, lon = 130 + (i / 1000) * 0.015;
            catalogue += "e|2024-01-01T" + QByteArray::number(i / 3600 % 24).rightJustified(2, '0') + ':' +
                         QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ':' +
                         QByteArray::number(i % 60).rightJustified(2, '0') + '|' +
                         QByteArray::number(lat, 'f', 2) + '|' + QByteArray::number(lon, 'f', 3) +
                         "|10|a|a|a|e|Mj|3.0|a|x\n";
        }
        const Catalogue::Read read = Catalogue::read(catalogue);
        QCOMPARE(read.status, Catalogue::Read::Status::Read);
        const Catalogue::Selection selection = Catalogue::select(read, {}, Catalogue::Zone::Utc);
        const std::vector<FigureEvent> events = FigureEvents::fromCatalogue(read, selection, Zone::Utc);
        QCOMPARE(qint64(events.size()), qint64(kEvents));
        const auto frame = FigureFrame::forBox({29, 41, 129, 146}, QSize(800, 600), FigureView::Oblique);
        FigureCounts counts;
        const QImage image = FigureFile::raster(*frame, events, FigureStyle{}, 96, counts);
        QCOMPARE(counts.drawn, qint64(kEvents));
        QCOMPARE(counts.outside, 0);
        // The last event's symbol is on top (all of one size and depth: drawn in their order), at
        // its hypocentre 10 km below 39.99 N 144.985 E, in the deepest colour of the scale (0 to
        // 10 km): viridis's last, yellow.
        const QPoint last = (frame->toPixel(39.99, 144.985) + QPointF(0, 10 * frame->dropPerKm())).toPoint();
        QCOMPARE(image.pixel(last.x(), last.y()) & 0xffffff, QRgb(0xfde725));
    }

    // The command line's job: exit statuses as --render's, nothing written on a failure, the
    // events off a framed region counted; a pipe where the figure or its world file should go
    // is left alone, never opened.
    void job_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("fifo"); // a named pipe made first at this name, or none
        QTest::addColumn<double>("minMag");
        QTest::addColumn<bool>("framedSmall"); // a box holding only one of the six events
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("noticed"); // a part of a notice, or empty
        QTest::newRow("PNG and world file") << "f.png"
                                            << "" << 0.0 << false << 0 << "";
        QTest::newRow("PDF") << "f.pdf"
                             << "" << 0.0 << false << 0 << "";
        QTest::newRow("a region that frames one event, the rest counted")
            << "f.svg"
            << "" << 0.0 << true << 0 << "5 event(s) lie off the figure";
        QTest::newRow("no event passes: status 3") << "f.png"
                                                   << "" << 9.0 << false << 3 << "";
        QTest::newRow("the figure's name a pipe") << "f.png"
                                                  << "f.png" << 0.0 << false << 1 << "";
        QTest::newRow("the world file's name a pipe") << "f.png"
                                                      << "f.pgw" << 0.0 << false << 1 << "";
    }
    void job() {
        QFETCH(QString, output);
        QFETCH(QString, fifo);
        QFETCH(double, minMag);
        QFETCH(bool, framedSmall);
        QFETCH(int, status);
        QFETCH(QString, noticed);
        QTemporaryDir folder;
        if (!fifo.isEmpty()) QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(fifo)).constData(), 0600), 0);
        FigureRequest request;
        request.input = QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt");
        request.output = folder.filePath(output);
        if (minMag > 0) request.import.filter.minMag = minMag;
        if (framedSmall) {
            // In plan at the box's own shape the picture is the box: only 35.6 N 139.7 E lies in it.
            request.box = LatLonBox{35, 36, 139, 140.5};
            request.view = FigureView::Plan;
        }
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.error.isEmpty(), status == 0);
        if (!noticed.isEmpty())
            QVERIFY2(outcome.notices.join(u'|').contains(noticed), qPrintable(outcome.notices.join(u'|')));
        // A pipe stays a pipe; a failed figure (but for its world file) leaves no file.
        if (!fifo.isEmpty()) QVERIFY(QFileInfo(folder.filePath(fifo)).isFile() == false);
        const bool figureWritten = status == 0 || fifo.endsWith(QLatin1String(".pgw"));
        if (fifo != output) QCOMPARE(QFileInfo(request.output).isFile(), figureWritten);
        if (status == 0 && output.endsWith(QLatin1String(".png")))
            QVERIFY(QFileInfo(folder.filePath(QStringLiteral("f.pgw"))).isFile());
    }

    // A list's records as Conversion writes them: latitude, longitude, depth, magnitude.
    void listRecords_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<double>("depth"); // of the first event, NaN for none
        QTest::addColumn<double>("time");  // of the first event on the list's clock, NaN for none
        QTest::newRow("two records") << QByteArray("2024 1 1 0 0 0 35.5 139.0 48 4.2 Tokyo Mj\n"
                                                   "2024 1 2 0 0 0 36 140 10 3 x -\n")
                                     << 2 << 0 << 48.0 << 1704067200.0;
        QTest::newRow("depth and magnitude unknown, a leap day's fraction of a second")
            << QByteArray("2024 2 29 23 59 59.25 35.5 139.0 - - - -\n") << 1 << 0 << double(NAN)
            << 1709251199.25;
        QTest::newRow("latitude not a number, past the pole, a short line")
            << QByteArray("2024 1 1 0 0 0 N35 139 10 3 x -\n2024 1 1 0 0 0 95 139 10 3 x -\n2024 1 1\n") << 0
            << 3 << double(NAN) << double(NAN);
        QTest::newRow("no line feed at the end, CR LF, 30 February")
            << QByteArray("2023 2 30 4 5 6 -20 -176 600 6 x -\r\na b c d e f 1 2 3 4") << 2 << 0 << 600.0
            << double(NAN);
    }
    void listRecords() {
        QFETCH(QByteArray, list);
        QFETCH(int, events);
        QFETCH(int, unreadable);
        QFETCH(double, depth);
        qint64 skipped = -1;
        const std::vector<FigureEvent> got = FigureEvents::fromList(list, skipped);
        QCOMPARE(int(got.size()), events);
        QCOMPARE(skipped, qint64(unreadable));
        if (!got.empty()) QCOMPARE(std::isnan(got[0].depthKm), std::isnan(depth));
        if (!got.empty() && !std::isnan(depth)) QCOMPARE(double(got[0].depthKm), depth);
        QFETCH(double, time);
        if (!got.empty()) QCOMPARE(std::isnan(got[0].time), std::isnan(time));
        if (!got.empty() && !std::isnan(time)) QCOMPARE(got[0].time, time);
    }

    // The graticule's step: the base maps' one degree (ten on the Far East map) at 96 dots an
    // inch, and a coarser step at 300 for the same pixels, which are then smaller.
    void graticule_data() {
        QTest::addColumn<double>("pixelsPerDegree");
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<double>("step");
        QTest::newRow("regional map") << 100.0 << 96.0 << 1.0;
        QTest::newRow("Far East map") << 10.0 << 96.0 << 10.0;
        QTest::newRow("regional map's pixels at 300 dpi") << 100.0 << 300.0 << 2.0;
        QTest::newRow("the whole Earth in 800 pixels") << 800 / 360.0 << 96.0 << 30.0;
        QTest::newRow("a city") << 5000.0 << 96.0 << 0.1;
    }
    void graticule() {
        QFETCH(double, pixelsPerDegree);
        QFETCH(double, dotsPerInch);
        QFETCH(double, step);
        QCOMPARE(FigurePainter::graticuleStep(pixelsPerDegree, dotsPerInch), step);
    }
};

QTEST_MAIN(TestFigure)
#include "tst_figure.moc"
