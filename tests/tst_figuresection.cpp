// Cross-sections: distances along the line and across it against spherical trigonometry worked
// by hand (a sphere of 6371 km, one degree of arc 6371 x pi / 180 = 111.195 km), the band's
// edges and ends, where an event's symbol lands in the PNG, the command line's refusals, and the
// line marked on a map.
#include "cli/CommandLine.h"
#include "figure/FigureFile.h"
#include "figure/FigureJob.h"
#include "figure/FigureSection.h"
#include "figure/FigureSymbols.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/stat.h>

Q_DECLARE_METATYPE(SectionLine)
Q_DECLARE_METATYPE(LatLonBox)
Q_DECLARE_METATYPE(FigureView)
Q_DECLARE_METATYPE(ColourBy)
Q_DECLARE_METATYPE(FigureEvent)

namespace {

constexpr double kKmPerDegree = 111.19492664; // 6371 km x pi / 180

// The mean position of the pixels in `area` that are not white, as pixel-centre coordinates;
// (-1, -1) when there is none.
QPointF inkCentre(const QImage& image, const QRect& area) {
    double sumX = 0, sumY = 0;
    qint64 count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) sumX += x, sumY += y, ++count;
    return count ? QPointF(sumX / count, sumY / count) : QPointF(-1, -1);
}

// An FDSN text catalogue of the events given as "lat|lon|depth|mag".
QByteArray catalogue(const QStringList& events) {
    QByteArray text = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
                      "MagType|Magnitude|MagAuthor|EventLocationName\n";
    int i = 0;
    for (const QString& e : events) {
        const QStringList f = e.split(u'|');
        ++i;
        text += "e" + QByteArray::number(i) + "|2024-01-01T00:00:00Z|" + f[0].toLatin1() + '|' +
                f[1].toLatin1() + '|' + f[2].toLatin1() + "|a|a|a|e|Mw|" + f[3].toLatin1() + "|a|x\n";
    }
    return text;
}

} // namespace

class TestFigureSection : public QObject {
    Q_OBJECT
  private slots:
    // Along and across the great circle. Across 180°: the equator from 170 E to 170 W is 20° of
    // arc, 2223.90 km; 180° lies 10° from A, 1111.95 km; 1° N of it lies 1° (111.19 km) to the
    // left of the line going east, its foot still at 180°. Along the meridian of 140 E from
    // 30 N to 40 N: 10° of arc, 1111.95 km. A point at 35 N 141 E and its foot on the meridian
    // make a right spherical triangle with the pole (Napier's rules):
    //   across: sin x = cos 35° sin 1° = 0.819152 x 0.017452 = 0.014296, x = 0.819° = 91.08 km,
    //   to the right going north (east of the meridian), so negative;
    //   foot:   tan f = tan 35° / cos 1° = 0.700208 / 0.999848 = 0.700314, f = 35.0041° N,
    //   5.0041° from A = 556.43 km.
    void places_data() {
        QTest::addColumn<SectionLine>("line");
        QTest::addColumn<double>("lengthKm");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("alongKm");
        QTest::addColumn<double>("acrossKm");
        const SectionLine across180{0, 170, 0, -170, 50, 1};
        const SectionLine meridian{30, 140, 40, 140, 100, 1};
        QTest::newRow("across 180: the date line") << across180 << 2223.90 << 0.0 << 180.0 << 1111.95 << 0.0;
        QTest::newRow("across 180: the date line as -180")
            << across180 << 2223.90 << 0.0 << -180.0 << 1111.95 << 0.0;
        QTest::newRow("across 180: 1 N of it, to the left")
            << across180 << 2223.90 << 1.0 << 180.0 << 1111.95 << 111.19;
        QTest::newRow("across 180: A'") << across180 << 2223.90 << 0.0 << 190.0 << 2223.90 << 0.0;
        QTest::newRow("along a meridian: 35 N on it")
            << meridian << 1111.95 << 35.0 << 140.0 << 555.97 << 0.0;
        QTest::newRow("along a meridian: 35 N 141 E, to the right")
            << meridian << 1111.95 << 35.0 << 141.0 << 556.43 << -91.08;
        QTest::newRow("along a meridian: 25 N, before A")
            << meridian << 1111.95 << 25.0 << 140.0 << -555.97 << 0.0;
    }
    void places() {
        QFETCH(SectionLine, line);
        QFETCH(double, lengthKm);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, alongKm);
        QFETCH(double, acrossKm);
        const auto geometry = SectionGeometry::of(line);
        QVERIFY(geometry);
        QVERIFY2(std::abs(geometry->lengthKm() - lengthKm) < 0.01,
                 qPrintable(QString::number(geometry->lengthKm())));
        const SectionPlace place = geometry->place(lat, lon);
        QVERIFY2(std::abs(place.alongKm - alongKm) < 0.01, qPrintable(QString::number(place.alongKm)));
        QVERIFY2(std::abs(place.acrossKm - acrossKm) < 0.01, qPrintable(QString::number(place.acrossKm)));
    }

    // The band: 50 km either side of the equator is 50 / 111.195 = 0.44966° of latitude; its
    // ends are A and A' themselves.
    void band_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("inside");
        QTest::newRow("just inside, north (49.9 km)") << 0.4490 << 180.0 << true;
        QTest::newRow("just outside, north (50.1 km)") << 0.4505 << 180.0 << false;
        QTest::newRow("just inside, south") << -0.4490 << -179.0 << true;
        QTest::newRow("just outside, south") << -0.4505 << 179.0 << false;
        QTest::newRow("on the line just past A (1.1 km)") << 0.0 << 169.99 << false;
        QTest::newRow("on the line just before A' (1.1 km)") << 0.0 << -170.01 << true;
        QTest::newRow("on the line just past A'") << 0.0 << -169.99 << false;
        QTest::newRow("the line's antipode") << 0.0 << 0.0 << false;
    }
    void band() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, inside);
        const auto geometry = SectionGeometry::of({0, 170, 0, -170, 50, 1});
        QCOMPARE(geometry->inBand(geometry->place(lat, lon)), inside);
    }

    // The job end to end: the PNG's event lands at the pixel of its distance and depth, at the
    // exaggeration's scale. The events deepest at 100 km make an axis of 0 to 100 km; the line
    // is 2223.90 km, so at exaggeration 1 the plot is 100 / 2223.90 of its width high, at 2
    // twice that; the event at 180° (1111.95 km) is half-way across and at 60 km 0.6 down.
    // Events out of the band are counted, and a section writes no world file.
    void pixelOfEvent_data() {
        QTest::addColumn<double>("exaggeration");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("copies"); // of the event at 180°: past 10000, symbols are copied
        QTest::newRow("exaggeration 1") << 1.0 << "s.png" << 1;
        QTest::newRow("exaggeration 2") << 2.0 << "s.png" << 1;
        QTest::newRow("exaggeration 2, a crowd of 10001 copied symbols") << 2.0 << "s.png" << 10001;
        QTest::newRow("exaggeration 2.5, SVG") << 2.5 << "s.svg" << 1;
        QTest::newRow("exaggeration 1, PDF") << 1.0 << "s.pdf" << 1;
    }
    void pixelOfEvent() {
        QFETCH(double, exaggeration);
        QFETCH(QString, output);
        QFETCH(int, copies);
        QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("c.txt"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QStringList lines{QStringLiteral("0.3|-170.5|100|3"), QStringLiteral("2|180|10|3"),
                          QStringLiteral("0|160|10|3"), QStringLiteral("0.1|175||3")};
        for (int i = 0; i < copies; ++i)
            lines << QStringLiteral("0|180|60|3");
        file.write(catalogue(lines));
        file.close();
        FigureRequest request;
        request.input = input;
        request.output = folder.filePath(output);
        request.size = QSize(1000, 0);
        request.section = SectionLine{0, 170, 0, -170, 50, exaggeration};
        request.style.legend = false;
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 0);
        const QString notices = outcome.notices.join(u'|');
        QVERIFY2(notices.contains(QLatin1String("2 event(s) lie outside the section's band")),
                 qPrintable(notices));
        QVERIFY2(notices.contains(QLatin1String("1 event(s) in the section's band have no depth")),
                 qPrintable(notices));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("s.pgw"))));
        if (!output.endsWith(QLatin1String(".png"))) {
            QFile written(request.output);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            QVERIFY(!bytes.contains("<image") && !bytes.contains("/Subtype /Image"));
            if (output.endsWith(QLatin1String(".svg"))) {
                QVERIFY(bytes.contains(QStringLiteral("Vertical exaggeration ×2.5").toUtf8()));
                QVERIFY(bytes.contains("Depth (km)"));
            }
            return;
        }
        // The frame the job drew with, its plot found from the same request.
        const QImage image(request.output);
        QVERIFY(!image.isNull());
        const auto geometry = SectionGeometry::of(*request.section);
        std::vector<FigureEvent> events{{0, 180, 60, 3}, {0.3f, -170.5f, 100, 3}};
        const auto frame = SectionFrame::make(*geometry, events, request.size, 96, false);
        QVERIFY(frame);
        QCOMPARE(image.size(), frame->size());
        const QRectF plot = frame->plotArea();
        QCOMPARE(frame->bottomKm(), 100.0);
        QVERIFY2(std::abs(plot.height() - plot.width() * 100 / 2223.90 * exaggeration) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(plot.width()).arg(plot.height())));
        // The symbol at 180°, 60 km (the other lies at the plot's edge, 3 points in from its end).
        const QPointF expected(plot.left() + plot.width() / 2 - 0.5, plot.top() + 0.6 * plot.height() - 0.5);
        const QRect around = QRectF(expected - QPointF(12, 12), QSizeF(24, 24))
                                 .toRect()
                                 .intersected(plot.toRect().adjusted(2, 2, -2, -2));
        const QPointF drawn = inkCentre(image, around);
        QVERIFY2(std::abs(drawn.x() - expected.x()) < 1 && std::abs(drawn.y() - expected.y()) < 1,
                 qPrintable(QStringLiteral("drawn at %1, %2; expected %3, %4")
                                .arg(drawn.x())
                                .arg(drawn.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }

    // The depth axis: from 0, or the shallowest above sea level rounded to a whole km, to the
    // band's deepest rounded up to a round depth; events out of the band or without a depth
    // set neither end.
    void depthAxis_data() {
        QTest::addColumn<QList<double>>("depths"); // of events on the line; NaN for none
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::newRow("12 km: to 15") << QList<double>{3, 12} << 0.0 << 15.0;
        QTest::newRow("100 km: to 100") << QList<double>{100} << 0.0 << 100.0;
        QTest::newRow("687 km: to 700") << QList<double>{50, 687} << 0.0 << 700.0;
        QTest::newRow("315 km: to 350") << QList<double>{315} << 0.0 << 350.0;
        QTest::newRow("2.5 km above sea level: from -3") << QList<double>{-2.5, 40} << -3.0 << 40.0;
        QTest::newRow("no depth known: 0 to 10") << QList<double>{double(NAN)} << 0.0 << 10.0;
    }
    void depthAxis() {
        QFETCH(QList<double>, depths);
        QFETCH(double, top);
        QFETCH(double, bottom);
        // And one deeper event out of the band, 2 degrees (222 km) off the line.
        std::vector<FigureEvent> events{{2, 180, 900, 5}};
        for (double depth : depths)
            events.push_back({0, 180, float(depth), 4});
        const auto geometry = SectionGeometry::of({0, 170, 0, -170, 50, 1});
        const auto frame = SectionFrame::make(*geometry, events, QSize(800, 0), 96, true);
        QVERIFY(frame);
        QCOMPARE(frame->topKm(), top);
        QCOMPARE(frame->bottomKm(), bottom);
    }

    // A world file left beside the name by an earlier map would place the section on the Earth:
    // it is pointed out and left as it is; a pipe where the section should go is never opened.
    void besideTheSection() {
        QTemporaryDir folder;
        FigureRequest request;
        request.input = QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt");
        request.output = folder.filePath(QStringLiteral("s.png"));
        request.section = SectionLine{30, 130, 40, 145, 300, 1};
        QFile world(folder.filePath(QStringLiteral("s.pgw")));
        QVERIFY(world.open(QIODevice::WriteOnly));
        world.write("1\n0\n0\n-1\n130\n40\n");
        world.close();
        FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 0);
        QVERIFY2(
            outcome.notices.join(u'|').contains(QLatin1String("is an earlier figure's: a section has none")),
            qPrintable(outcome.notices.join(u'|')));
        QCOMPARE(QFileInfo(world.fileName()).size(), 16);

        request.output = folder.filePath(QStringLiteral("p.pdf"));
        QCOMPARE(mkfifo(QFile::encodeName(request.output).constData(), 0600), 0);
        outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 1);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!QFileInfo(request.output).isFile());
    }

    // A size and exaggeration that cannot make a section are refused with nothing written.
    void refusedSize() {
        QTemporaryDir folder;
        FigureRequest request;
        request.input = QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt");
        request.output = folder.filePath(QStringLiteral("s.png"));
        request.section = SectionLine{30, 130, 40, 145, 1000, 1000};
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.error.contains(QLatin1String("--exaggeration")), qPrintable(outcome.error));
        QVERIFY(!QFileInfo::exists(request.output));
    }

    // The command line: what a section and its mark need, and each refusal in one sentence.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        const QStringList section{QStringLiteral("--view"), QStringLiteral("section")};
        const auto args = [](const QStringList& more) {
            return QStringList{QStringLiteral("--figure"), QStringLiteral("c"), QStringLiteral("-o"),
                               QStringLiteral("s.png")} +
                   more;
        };
        QTest::newRow("a line of zero length")
            << args(section + QStringList{"--line", "35,140,35,140", "--half-width", "50"})
            << "A section's line has no length: A and A′ are the same point.";
        QTest::newRow("the same point a turn apart")
            << args(section + QStringList{"--line", "35,-170,35,190", "--half-width", "50"})
            << "A section's line has no length: A and A′ are the same point.";
        QTest::newRow("ends opposite on the Earth")
            << args(section + QStringList{"--line", "10,20,-10,-160", "--half-width", "50"})
            << "A section's line cannot join opposite points of the Earth: every great circle joins them.";
        QTest::newRow("frames of a section")
            << QStringList{"--figure", "c",       "-o",     "s.gif",         "--frames",     "each",
                           "--view",   "section", "--line", "35,140,36,141", "--half-width", "50"}
            << "--frames draws maps: it does not go with --view section.";
        QTest::newRow("a latitude past 90")
            << args(section + QStringList{"--line", "35,140,90.5,140", "--half-width", "50"})
            << "A section's line cannot have a latitude past ±90°.";
        QTest::newRow("a latitude past -90")
            << args(section + QStringList{"--line", "-91,140,35,140", "--half-width", "50"})
            << "A section's line cannot have a latitude past ±90°.";
        QTest::newRow("three numbers")
            << args(section + QStringList{"--line", "35,140,36", "--half-width", "50"})
            << "Line \"35,140,36\" is not four numbers: LAT1,LON1,LAT2,LON2 in degrees.";
        QTest::newRow("a word for a longitude")
            << args(section + QStringList{"--line", "35,east,36,141", "--half-width", "50"})
            << "Line \"35,east,36,141\" is not four numbers: LAT1,LON1,LAT2,LON2 in degrees.";
        QTest::newRow("a half-width of 0")
            << args(section + QStringList{"--line", "35,140,36,141", "--half-width", "0"})
            << "Half-width \"0\" is not a distance: a number of km more than 0.";
        QTest::newRow("a negative half-width")
            << args(section + QStringList{"--line", "35,140,36,141", "--half-width", "-5"})
            << "Half-width \"-5\" is not a distance: a number of km more than 0.";
        QTest::newRow("a half-width not a number")
            << args(section + QStringList{"--line", "35,140,36,141", "--half-width", "nan"})
            << "Half-width \"nan\" is not a distance: a number of km more than 0.";
        QTest::newRow("an exaggeration of 0")
            << args(section +
                    QStringList{"--line", "35,140,36,141", "--half-width", "50", "--exaggeration", "0"})
            << "Exaggeration \"0\" is not a factor: a number more than 0.";
        QTest::newRow("a negative exaggeration")
            << args(section +
                    QStringList{"--line", "35,140,36,141", "--half-width", "50", "--exaggeration", "-2"})
            << "Exaggeration \"-2\" is not a factor: a number more than 0.";
        QTest::newRow("a section without its line")
            << args(section)
            << "--view section needs its line and band: --line LAT1,LON1,LAT2,LON2 --half-width KM.";
        QTest::newRow("a section without its half-width")
            << args(section + QStringList{"--line", "35,140,36,141"})
            << "--view section needs its line and band: --line LAT1,LON1,LAT2,LON2 --half-width KM.";
        QTest::newRow("a section framed by a region")
            << args(section +
                    QStringList{"--line", "35,140,36,141", "--half-width", "50", "--region", "30,40,130,145"})
            << "A section is placed by its line: --map and --region do not go with --view section.";
        QTest::newRow("a section framed by a map")
            << args(section + QStringList{"--line", "35,140,36,141", "--half-width", "50", "--map", "4"})
            << "A section is placed by its line: --map and --region do not go with --view section.";
        QTest::newRow("a section marked on itself")
            << args(section + QStringList{"--line", "35,140,36,141", "--half-width", "50", "--section-line"})
            << "--section-line marks a section on a map: it does not go with --view section.";
        QTest::newRow("an exaggeration on a map") << args({"--view", "plan", "--exaggeration", "2"})
                                                  << "--exaggeration goes with --view section only.";
        QTest::newRow("a line on a map, not marked")
            << args({"--line", "35,140,36,141", "--half-width", "50"})
            << "--line and --half-width go with --view section or --section-line.";
        QTest::newRow("a mark without its line")
            << args({"--section-line"})
            << "--section-line needs its line and band: --line LAT1,LON1,LAT2,LON2 --half-width KM.";
        QTest::newRow("a line with --render")
            << QStringList{"--render", "l", "-o", "x.png", "--line", "35,140,36,141"}
            << "The option \"--line\" goes with --figure only.";
        QTest::newRow("an unknown view")
            << args({"--view", "side"}) << "Unknown view \"side\": oblique, plan or section.";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("eqmap")} + arguments);
        QCOMPARE(line.action, CommandLine::Action::Error);
        QCOMPARE(line.text, error);
    }

    // What the command line hands on: the section's line, band and exaggeration, or the mark.
    void accepted() {
        const CommandLine section = CommandLine::parse(
            {"eqmap", "--figure", "c", "-o", "s.pdf", "--view", "SECTION", "--line", " 0, 170 ,0,-170",
             "--half-width", "25.5", "--exaggeration", "3", "--size", "1200"});
        QCOMPARE(section.action, CommandLine::Action::Figure);
        QVERIFY(section.figure.section);
        const SectionLine& line = *section.figure.section;
        QCOMPARE(
            QList<double>({line.lat1, line.lon1, line.lat2, line.lon2, line.halfWidthKm, line.exaggeration}),
            QList<double>({0, 170, 0, -170, 25.5, 3}));
        QVERIFY(!section.figure.style.sectionLine);
        QCOMPARE(section.figure.size, QSize(1200, 0));

        const CommandLine marked =
            CommandLine::parse({"eqmap", "--figure", "c", "-o", "m.png", "--view", "plan", "--line",
                                "30,140,40,140", "--half-width", "50", "--section-line"});
        QCOMPARE(marked.action, CommandLine::Action::Figure);
        QVERIFY(!marked.figure.section);
        QVERIFY(marked.figure.style.sectionLine);
        QCOMPARE(marked.figure.style.sectionLine->lat2, 40.0);
        QCOMPARE(marked.figure.view, FigureView::Plan);
    }

    // Overlapping symbols stack as on a map: the larger under the smaller, and of one size the
    // shallower (by depth) or the newer (by time) on top, whatever the events' order.
    void symbolsStackAsOnMaps_data() {
        QTest::addColumn<ColourBy>("colour");
        QTest::addColumn<QList<FigureEvent>>("events"); // the one on top first
        const FigureEvent shallow{0, 180, 50, 5, 100}, deep{0, 180, 56, 5, 200};
        QTest::newRow("by depth, of one size: the shallower on top")
            << ColourBy::Depth << QList<FigureEvent>{shallow, deep};
        QTest::newRow("by time, of one size: the newer on top")
            << ColourBy::Time << QList<FigureEvent>{deep, shallow};
        QTest::newRow("by depth: the smaller on top of the larger")
            << ColourBy::Depth
            << QList<FigureEvent>{FigureEvent{0, 180, 56, 4, 0}, FigureEvent{0, 180, 50, 6, 0}};
    }
    void symbolsStackAsOnMaps() {
        QFETCH(ColourBy, colour);
        QFETCH(QList<FigureEvent>, events);
        const auto geometry = SectionGeometry::of(SectionLine{0, 170, 0, -170, 50, 1});
        QVERIFY(geometry);
        const std::vector<FigureEvent> shown(events.begin(), events.end());
        const auto frame = SectionFrame::make(*geometry, shown, QSize(1000, 0), 96, false);
        QVERIFY(frame);
        FigureStyle style;
        style.legend = false;
        style.colour = colour;
        QImage image(frame->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        FigureSection::paint(painter, *frame, shown, style, 96);
        painter.end();
        // Where both symbols cover the picture: the top one's centre.
        const QPoint at = frame->toPixel(geometry->lengthKm() / 2, shown.front().depthKm).toPoint();
        const QColor expected = FigureSymbols::scaleFor(style, shown).colourOf(shown.front());
        QCOMPARE(QColor(image.pixel(at)), expected);
    }

    // Labels go beside the section's symbols as on a map: never over another, those that find
    // no room counted and stated, only of the magnitudes asked for and of events in the band.
    void labels_data() {
        QTest::addColumn<double>("from"); // -inf: every event
        QTest::addColumn<int>("asked");
        QTest::newRow("every event, twelve at one place") << -qInf() << 12;
        QTest::newRow("M6 and more") << 6.0 << 3;
    }
    void labels() {
        QFETCH(double, from);
        QFETCH(int, asked);
        QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("c.txt"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("0|180|60|%1").arg(i < 3 ? 6.5 : 3.0);
        lines << QStringLiteral("5|180|60|7"); // out of the band: not labelled
        file.write(catalogue(lines));
        file.close();
        FigureRequest request;
        request.input = input;
        request.output = folder.filePath(QStringLiteral("s.png"));
        request.size = QSize(1000, 0);
        request.section = SectionLine{0, 170, 0, -170, 50, 1};
        request.style.labelsFrom = from;
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 0);

        std::vector<FigureEvent> events(12, FigureEvent{0, 180, 60, 3});
        for (int i = 0; i < 3; ++i)
            events[i].mag = 6.5;
        const auto geometry = SectionGeometry::of(*request.section);
        const auto frame = SectionFrame::make(*geometry, events, request.size, 96, true);
        QVERIFY(frame);
        QImage image(frame->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        const FigureCounts counts = FigureSection::paint(painter, *frame, events, request.style, 96).figure;
        painter.end();
        QVERIFY(counts.labelled > 0);
        QCOMPARE(counts.labelled + counts.labelsLeftOut, qint64(asked));
        // Labels of symbols at one place: the eight places around them at most.
        QVERIFY(counts.labelled <= 8);
        const QString notices = outcome.notices.join(u'|');
        if (counts.labelsLeftOut > 0)
            QVERIFY2(notices.contains(QStringLiteral("%1 label(s) left out").arg(counts.labelsLeftOut)),
                     qPrintable(notices));
        else
            QVERIFY2(!notices.contains(QLatin1String("label(s) left out")), qPrintable(notices));
    }

    // --section-line on a map: the pixels on the line turn dark, the band's dashed edges mark
    // their columns, and nothing changes without the mark. The meridian of 140.25 E is its own
    // great circle, so 33, 35 and 37 N lie on the line; the band's edge lies 50 km east, at
    // 140.25 + 50 / (111.195 cos 35°) = 140.799° at 35 N. (140.25 E, off the graticule.) Across 180 the line
    // is the equator.
    void markedOnMap_data() {
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<LatLonBox>("region");
        QTest::addColumn<SectionLine>("line");
        QTest::addColumn<QList<QPointF>>("onLine"); // (lat, lon)
        QTest::addColumn<QPointF>("bandEdge");      // a point of the band's edge
        const SectionLine meridian{32, 140.25, 38, 140.25, 50, 1};
        const QList<QPointF> onMeridian{{33, 140.25}, {35, 140.25}, {37, 140.25}};
        QTest::newRow("plan, along a meridian") << FigureView::Plan << LatLonBox{30, 40, 135, 145} << meridian
                                                << onMeridian << QPointF(35, 140.799);
        QTest::newRow("oblique, along a meridian, at the surface")
            << FigureView::Oblique << LatLonBox{30, 40, 135, 145} << meridian << onMeridian
            << QPointF(35, 140.799);
        QTest::newRow("plan, across 180")
            << FigureView::Plan << LatLonBox{-10, 10, 160, -160} << SectionLine{0, 170, 0, -170, 100, 1}
            << QList<QPointF>{{0, 175}, {0, 180}, {0, -175}} << QPointF(100 / kKmPerDegree, 177);
    }
    void markedOnMap() {
        QFETCH(FigureView, view);
        QFETCH(LatLonBox, region);
        QFETCH(SectionLine, line);
        QFETCH(QList<QPointF>, onLine);
        QFETCH(QPointF, bandEdge);
        const auto frame = FigureFrame::forBox(region, QSize(800, 600), view);
        QVERIFY(frame);
        FigureStyle plain;
        plain.legend = false;
        FigureStyle marked = plain;
        marked.sectionLine = line;
        FigureCounts counts;
        const QImage before = FigureFile::raster(*frame, {}, plain, 96, counts);
        const QImage after = FigureFile::raster(*frame, {}, marked, 96, counts);
        for (const QPointF& p : onLine) {
            // The darkest pixel around the point: a slanting line's pixel may be half covered.
            const QPoint at = frame->toPixel(p.x(), p.y()).toPoint();
            int is = 255, was = 255;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    is = std::min(is, qGray(after.pixel(at + QPoint(dx, dy))));
                    was = std::min(was, qGray(before.pixel(at + QPoint(dx, dy))));
                }
            QVERIFY2(
                is < 80 && was > 150,
                qPrintable(
                    QStringLiteral("%1 N %2 E: grey %3, was %4").arg(p.x()).arg(p.y()).arg(is).arg(was)));
        }
        // Along the band's edge, dashes: within 3 pixels of it, some stretch changed.
        const QPointF edge = frame->toPixel(bandEdge.x(), bandEdge.y());
        int changed = 0;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -12; dy <= 12; ++dy) {
                const QPoint at = (edge + QPointF(dx, dy)).toPoint();
                if (before.pixel(at) != after.pixel(at)) ++changed;
            }
        QVERIFY2(changed >= 5, qPrintable(QString::number(changed)));
        // Far from the line and band, nothing moved.
        const QPoint far = frame->toPixel(region.south + 0.5, region.west + 0.5).toPoint();
        QCOMPARE(after.pixel(far), before.pixel(far));
    }
};

QTEST_MAIN(TestFigureSection)
#include "tst_figuresection.moc"
