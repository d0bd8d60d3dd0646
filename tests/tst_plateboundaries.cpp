// The plate boundary model compiled into the maps part, against the source files' values read by
// hand (PB2002_boundaries.dig.txt and PB2002_steps.dat.txt, counted with awk), and its looks painted
// on pixels: the teeth of a subduction zone on the overriding plate's side, four looks apart in grey.
#include "maps/PlateBoundaries.h"
#include "overlay/PlateBoundaryStyle.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <vector>

Q_DECLARE_METATYPE(LatLonBox)

namespace {

struct Step {
    PlateBoundaryKind kind;
    PlateSide overriding;
    std::string name;
    CoastVertex from;
    CoastVertex to;
};

// Step `step` of segment `segment`, found through the runs that cover the whole model.
std::optional<Step> stepOf(int segment, int step) {
    std::optional<Step> found;
    forEachPlateBoundary(LatLonBox{}, [&](const PlateBoundaryRun& run) {
        const int steps = int(run.points.size()) - 1;
        if (run.segment != segment || step < run.firstStep || step >= run.firstStep + steps) return;
        const int k = step - run.firstStep;
        found = Step{run.kind, run.overriding, std::string(run.segmentName), run.points[std::size_t(k)],
                     run.points[std::size_t(k) + 1]};
    });
    return found;
}

int darkness(QRgb pixel) {
    return 255 - qGray(pixel);
}

} // namespace

class TestPlateBoundaries : public QObject {
    Q_OBJECT
  private slots:
    void stepsAgainstTheSource_data() {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("overriding");
        QTest::addColumn<QPointF>("from"); // lon, lat
        QTest::addColumn<QPointF>("to");
        const int sub = int(PlateBoundaryKind::SubductionZone), none = int(PlateSide::None);
        QTest::newRow(
            "Japan Trench, PA\\OK: the Pacific plate on the left subducts, teeth on the right, west")
            << 59 << "PA\\OK" << 0 << sub << int(PlateSide::Right) << QPointF(144.454, 40.8470)
            << QPointF(144.479, 40.5494);
        QTest::newRow("Japan Trench's last step, down to the Boso triple junction")
            << 59 << "PA\\OK" << 35 << sub << int(PlateSide::Right) << QPointF(141.992, 34.6663)
            << QPointF(141.883, 34.2127);
        QTest::newRow("Kuril Trench, OK/PA: the Pacific plate on the right subducts, teeth on the left")
            << 62 << "OK/PA" << 0 << sub << int(PlateSide::Left) << QPointF(144.454, 40.8470)
            << QPointF(145.077, 41.3192);
        QTest::newRow("Aleutian Trench across 180: 179.688 E runs on to 180.798, not -179.202")
            << 63 << "NA/PA" << 16 << sub << int(PlateSide::Left) << QPointF(179.688, 50.5055)
            << QPointF(180.798, 50.4965);
        QTest::newRow("Southwest Indian Ridge, AF-AN's third step: a spreading ridge")
            << 0 << "AF-AN" << 2 << int(PlateBoundaryKind::OceanicSpreadingRidge) << none
            << QPointF(0.443182, -54.4512) << QPointF(0.964534, -54.8322);
        QTest::newRow("AF-AN's first step: a transform fault")
            << 0 << "AF-AN" << 0 << int(PlateBoundaryKind::OceanicTransformFault) << none
            << QPointF(-0.437900, -54.8518) << QPointF(-0.0388257, -54.6772);
        QTest::newRow("Alpine Fault, AU-PA: a continental transform")
            << 31 << "AU-PA" << 0 << int(PlateBoundaryKind::ContinentalTransformFault) << none
            << QPointF(168.770, -44.0215) << QPointF(169.136, -43.8453);
        QTest::newRow("Himalaya, EU-IN: a continental convergent boundary, no teeth")
            << 55 << "EU-IN" << 10 << int(PlateBoundaryKind::ContinentalConvergentBoundary) << none
            << QPointF(78.0762, 30.2261) << QPointF(78.4224, 29.8869);
        QTest::newRow("Laptev Sea, NA-EU: a continental rift")
            << 56 << "NA-EU" << 0 << int(PlateBoundaryKind::ContinentalRiftBoundary) << none
            << QPointF(125.679, 78.1326) << QPointF(126.457, 77.6844);
        QTest::newRow("Ionian Sea, EU-AF: an oceanic convergent boundary")
            << 12 << "EU-AF" << 0 << int(PlateBoundaryKind::OceanicConvergentBoundary) << none
            << QPointF(17.9599, 39.1696) << QPointF(18.3644, 38.9474);
    }
    void stepsAgainstTheSource() {
        QFETCH(int, segment);
        QFETCH(QString, name);
        QFETCH(int, step);
        QFETCH(int, kind);
        QFETCH(int, overriding);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        const std::optional<Step> s = stepOf(segment, step);
        QVERIFY(s);
        QCOMPARE(QString::fromStdString(s->name), name);
        QCOMPARE(int(s->kind), kind);
        QCOMPARE(int(s->overriding), overriding);
        // Floats keep the source's six significant digits.
        QVERIFY2(std::abs(s->from.lon - from.x()) < 2e-4 && std::abs(s->from.lat - from.y()) < 2e-4,
                 qPrintable(QStringLiteral("%1 %2").arg(s->from.lon).arg(s->from.lat)));
        QVERIFY2(std::abs(s->to.lon - to.x()) < 2e-4 && std::abs(s->to.lat - to.y()) < 2e-4,
                 qPrintable(QStringLiteral("%1 %2").arg(s->to.lon).arg(s->to.lat)));
    }

    // Every point and step of the source, none dropped: 229 segments of 6,048 points, 5,819 steps.
    void wholeModelRoundTrips() {
        std::set<int> segments;
        std::map<int, int> stepsOfKind;
        int steps = 0, runs = 0, leftTeeth = 0, rightTeeth = 0, lastSegment = -1, nextStep = 0;
        const CoastVertex* lastEnd = nullptr;
        forEachPlateBoundary(LatLonBox{}, [&](const PlateBoundaryRun& run) {
            const int n = int(run.points.size()) - 1;
            QVERIFY(n >= 1);
            if (run.segment != lastSegment) {
                QVERIFY(run.segment > lastSegment);
                QCOMPARE(run.firstStep, 0);
                QVERIFY(run.box.west >= -180 && run.box.west < 180);
            } else {
                QCOMPARE(run.firstStep, nextStep);
                QCOMPARE(&run.points.front(), lastEnd); // neighbouring runs share their end point
            }
            for (std::size_t i = 1; i < run.points.size(); ++i)
                QVERIFY(std::abs(run.points[i].lon - run.points[i - 1].lon) < 10);
            const char mark = run.segmentName[2];
            if (run.kind == PlateBoundaryKind::SubductionZone) {
                QCOMPARE(run.overriding, mark == '/' ? PlateSide::Left : PlateSide::Right);
                (run.overriding == PlateSide::Left ? leftTeeth : rightTeeth) += n;
            } else {
                QCOMPARE(run.overriding, PlateSide::None);
            }
            segments.insert(run.segment);
            stepsOfKind[int(run.kind)] += n;
            steps += n;
            ++runs;
            lastSegment = run.segment;
            nextStep = run.firstStep + n;
            lastEnd = &run.points.back();
        });
        QCOMPARE(int(segments.size()), 229);
        QCOMPARE(steps, 5819);
        QCOMPARE(steps + int(segments.size()), 6048);
        QCOMPARE(runs, 1688);
        const std::map<int, int> expected{{int(PlateBoundaryKind::SubductionZone), 1127},
                                          {int(PlateBoundaryKind::OceanicSpreadingRidge), 1875},
                                          {int(PlateBoundaryKind::OceanicTransformFault), 1145},
                                          {int(PlateBoundaryKind::OceanicConvergentBoundary), 341},
                                          {int(PlateBoundaryKind::ContinentalRiftBoundary), 474},
                                          {int(PlateBoundaryKind::ContinentalTransformFault), 456},
                                          {int(PlateBoundaryKind::ContinentalConvergentBoundary), 401}};
        QCOMPARE(stepsOfKind, expected);
        QCOMPARE(leftTeeth, 769);
        QCOMPARE(rightTeeth, 358);
    }

    void regionsMeetTheirSegments_data() {
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("met");
        QTest::newRow("off Tohoku: the Japan Trench") << LatLonBox{36, 40, 142, 146} << 59 << true;
        QTest::newRow("off Tohoku: not the Southwest Indian Ridge")
            << LatLonBox{36, 40, 142, 146} << 0 << false;
        QTest::newRow("Aleutians, a box across 180 with west above east")
            << LatLonBox{48, 53, 178, -178} << 63 << true;
        QTest::newRow("Aleutians, the same box past 180") << LatLonBox{48, 53, 178, 182} << 63 << true;
        QTest::newRow("Aleutians, the same box below -180") << LatLonBox{48, 53, -182, -178} << 63 << true;
        QTest::newRow("South Atlantic: the Southwest Indian Ridge")
            << LatLonBox{-60, -50, -5, 10} << 0 << true;
        QTest::newRow("South Atlantic: not the Japan Trench") << LatLonBox{-60, -50, -5, 10} << 59 << false;
    }
    void regionsMeetTheirSegments() {
        QFETCH(LatLonBox, region);
        QFETCH(int, segment);
        QFETCH(bool, met);
        bool found = false;
        forEachPlateBoundary(region,
                             [&](const PlateBoundaryRun& run) { found = found || run.segment == segment; });
        QCOMPARE(found, met);
    }

    void teethOnTheirSide_data() {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<int>("side");
        QTest::newRow("running east, teeth on the left: up the page")
            << QPolygonF{{20, 120}, {220, 120}} << int(PlateSide::Left);
        QTest::newRow("running east, teeth on the right: down the page")
            << QPolygonF{{20, 120}, {220, 120}} << int(PlateSide::Right);
        QTest::newRow("running up the page, teeth on the left: to the left")
            << QPolygonF{{120, 220}, {120, 20}} << int(PlateSide::Left);
        QTest::newRow("running down-left, teeth on the right: up-left")
            << QPolygonF{{220, 20}, {20, 220}} << int(PlateSide::Right);
    }
    void teethOnTheirSide() {
        QFETCH(QPolygonF, line);
        QFETCH(int, side);
        QImage image(240, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintTeeth(painter, line, PlateSide(side), 20, 10, 8, Qt::black);
        }
        const QPointF a = line.front(), d = line.back() - line.front();
        int left = 0, right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (darkness(image.pixel(x, y)) < 128) continue;
                const QPointF p = QPointF(x + 0.5, y + 0.5) - a;
                // On the page (y down) the left of a direction (dx, dy) is (dy, -dx).
                const double across = p.x() * d.y() - p.y() * d.x();
                (across > 0 ? left : right) += 1;
            }
        const int wanted = PlateSide(side) == PlateSide::Left ? left : right;
        const int other = PlateSide(side) == PlateSide::Left ? right : left;
        QVERIFY2(wanted > 200 && other == 0,
                 qPrintable(QStringLiteral("%1 on the side, %2 off").arg(wanted).arg(other)));
    }

    // The Japan Trench drawn from the data, north up: its teeth point west, over Honshu.
    void japanTrenchTeethPointWest() {
        QPolygonF trench;
        forEachPlateBoundary(LatLonBox{34, 41, 141, 145}, [&](const PlateBoundaryRun& run) {
            if (run.segment != 59) return;
            QCOMPARE(run.overriding, PlateSide::Right);
            for (const CoastVertex& v : run.points)
                trench.append(QPointF((v.lon - 140) * 100, (42 - v.lat) * 100));
            QImage image(500, 820, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                paintPlateBoundary(painter, trench, run.kind, run.overriding, 4);
            }
            int west = 0, east = 0;
            for (int y = int(trench.front().y()) + 1; y < int(trench.back().y()); ++y) {
                std::size_t i = 1;
                while (trench[qsizetype(i)].y() < y + 0.5)
                    ++i;
                const QPointF a = trench[qsizetype(i - 1)], b = trench[qsizetype(i)];
                const double lineX = a.x() + (b.x() - a.x()) * (y + 0.5 - a.y()) / (b.y() - a.y());
                for (int x = 0; x < image.width(); ++x) {
                    if (darkness(image.pixel(x, y)) < 128) continue;
                    if (x + 0.5 < lineX - 5) ++west;
                    if (x + 0.5 > lineX + 5) ++east;
                }
            }
            QVERIFY2(west > 500 && east == 0,
                     qPrintable(QStringLiteral("west %1, east %2").arg(west).arg(east)));
        });
        QCOMPARE(trench.size(), 37);
    }

    // Each look, drawn across a strip and seen in grey: its thickness, whether it is broken into
    // dashes, whether it has teeth. No two looks alike.
    void looksApartInGrey() {
        std::set<std::tuple<int, bool, bool>> seen;
        for (PlateStyle style :
             {PlateStyle::Subduction, PlateStyle::Ridge, PlateStyle::Transform, PlateStyle::Other}) {
            QImage image(300, 60, QImage::Format_Grayscale8);
            image.fill(Qt::white);
            const PlateBoundaryKind kind =
                style == PlateStyle::Subduction  ? PlateBoundaryKind::SubductionZone
                : style == PlateStyle::Ridge     ? PlateBoundaryKind::OceanicSpreadingRidge
                : style == PlateStyle::Transform ? PlateBoundaryKind::OceanicTransformFault
                                                 : PlateBoundaryKind::ContinentalConvergentBoundary;
            {
                QPainter painter(&image);
                paintPlateBoundary(painter, QPolygonF{{10, 40}, {290, 40}}, kind, PlateSide::Left, 2);
            }
            const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
            int thickness = 0, runs = 0;
            bool teeth = false;
            for (int y = 30; y < 50; ++y)
                thickness += dark(150, y) || dark(151, y) || dark(152, y) ? 1 : 0;
            for (int x = 20; x < 280; ++x)
                runs += dark(x, 40) && !dark(x - 1, 40) ? 1 : 0;
            for (int y = 0; y < 36; ++y)
                for (int x = 20; x < 280; ++x)
                    teeth = teeth || dark(x, y);
            QVERIFY2(seen.insert({thickness, runs > 1, teeth}).second,
                     qPrintable(plateStyleName(style) + QStringLiteral(" looks like another in grey")));
        }
    }
};

QTEST_MAIN(TestPlateBoundaries)
#include "tst_plateboundaries.moc"
