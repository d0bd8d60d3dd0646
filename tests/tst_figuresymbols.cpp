// The figure's symbols: an event drawn where the world file puts it, at the size of the magnitude
// scale and in its depth's colour; depth classes; the drawing order; labels that do not collide
// and the counts told; the colour map's lightness.
#include "figure/FigureFile.h"
#include "figure/FigureFrame.h"
#include "figure/FigureJob.h"
#include "figure/FigureSymbols.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(FigureView)
Q_DECLARE_METATYPE(ColourBy)
Q_DECLARE_METATYPE(FigureEvent)

namespace {

// A figure without decorations: its map fills the picture.
FigureStyle bare(ColourBy colour = ColourBy::Depth) {
    FigureStyle style;
    style.colour = colour;
    style.legend = false;
    return style;
}

// The pixel (as pixel-centre coordinates) that the world file's six numbers, inverted by hand,
// give for a longitude and latitude.
QPointF byWorldFile(const FigureFrame& frame, double lat, double lon) {
    const std::array<double, 6> n = frame.worldFile();
    const double det = n[0] * n[3] - n[2] * n[1];
    const double dLon = std::remainder(lon - n[4], 360.0), dLat = lat - n[5];
    return {(n[3] * dLon - n[2] * dLat) / det, (n[0] * dLat - n[1] * dLon) / det};
}

bool sameColour(QRgb a, QColor b, int tolerance = 2) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

QByteArray describe(QRgb c) {
    return QByteArray::number(qRed(c)) + ',' + QByteArray::number(qGreen(c)) + ',' +
           QByteArray::number(qBlue(c));
}

// CIE L* of an sRGB colour, from the published sRGB and CIELAB formulas.
double lightness(QColor c) {
    const auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
    return 116 * f - 16;
}

} // namespace

class TestFigureSymbols : public QObject {
    Q_OBJECT
  private slots:
    // One event on an empty sea: the pixels that differ from the figure without it are its
    // symbol, centred where the world file puts its epicentre (in the oblique view, its depth's
    // drop below), as wide as the scale's radius (the magnitude in points: M5 at 96 dots an inch
    // 6.67 pixels, at 300 dots 20.8), and at its centre the colour its scale gives.
    void symbol_data() {
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<float>("depth");
        QTest::addColumn<float>("mag");
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("radius"); // pixels, by hand
        QTest::newRow("plan, M5 at 35 km, 96 dpi")
            << FigureView::Plan << 96.0 << 35.0f << 5.0f << QList<double>{} << 5 * 96 / 72.0;
        QTest::newRow("plan, M5 at 300 dpi, in the 300 to 700 km class")
            << FigureView::Plan << 300.0 << 420.0f << 5.0f << QList<double>{0, 30, 70, 150, 300, 700}
            << 5 * 300 / 72.0;
        QTest::newRow("oblique, M7 hanging 100 km below its epicentre")
            << FigureView::Oblique << 96.0 << 100.0f << 7.0f << QList<double>{} << 7 * 96 / 72.0;
        QTest::newRow("magnitude and depth unknown: the least symbol, grey")
            << FigureView::Plan << 96.0 << NAN << NAN << QList<double>{} << 96 / 72.0;
        QTest::newRow("a magnitude past the scale takes M10's")
            << FigureView::Plan << 96.0 << 10.0f << 40.0f << QList<double>{} << 10 * 96 / 72.0;
    }
    void symbol() {
        QFETCH(FigureView, view);
        QFETCH(double, dotsPerInch);
        QFETCH(float, depth);
        QFETCH(float, mag);
        QFETCH(QList<double>, steps);
        QFETCH(double, radius);
        // Off Sanriku, open sea away from the graticule.
        const double lat = 38.3, lon = 143.7;
        const auto frame = FigureFrame::forBox({36, 41, 141, 146}, QSize(700, 700), view);
        QVERIFY(frame);
        FigureStyle style = bare();
        style.depthSteps.assign(steps.begin(), steps.end());
        const FigureEvent event{float(lat), float(lon), depth, mag, NAN};
        FigureCounts counts;
        const QImage empty = FigureFile::raster(*frame, {}, style, dotsPerInch, counts);
        const QImage drawn = FigureFile::raster(*frame, {&event, 1}, style, dotsPerInch, counts);
        QCOMPARE(counts.drawn, 1);
        const double drop = view == FigureView::Oblique ? depth * frame->dropPerKm() : 0;
        QVERIFY(view == FigureView::Plan || drop > 3 * radius);
        const QPointF placed = byWorldFile(*frame, lat, lon) + QPointF(0, drop);

        // The symbol's pixels, within a few pixels of where it should be.
        const double reach = radius + 4;
        double sumX = 0, sumY = 0, farthest = 0;
        int count = 0;
        for (int y = int(placed.y() - reach); y <= int(placed.y() + reach); ++y)
            for (int x = int(placed.x() - reach); x <= int(placed.x() + reach); ++x) {
                if (drawn.pixel(x, y) == empty.pixel(x, y)) continue;
                if (std::abs(x - placed.x()) < 1.5 && y < placed.y() - radius) continue; // the depth line
                sumX += x, sumY += y, ++count;
                farthest = std::max(farthest, std::abs(x - placed.x()));
            }
        QVERIFY(count > 0);
        const QPointF centre(sumX / count, sumY / count);
        QVERIFY2(std::abs(centre.x() - placed.x()) <= 0.5 && std::abs(centre.y() - placed.y()) <= 0.5,
                 QByteArray::number(centre.x()) + ", " + QByteArray::number(centre.y()) + " drawn, " +
                     QByteArray::number(placed.x()) + ", " + QByteArray::number(placed.y()) + " placed");
        // Its width and its area, the outline (a quarter point) and the antialiased edge aside.
        const double edge = 0.25 * dotsPerInch / 72 / 2 + 1.2;
        QVERIFY2(farthest >= radius - 0.5 && farthest <= radius + edge, QByteArray::number(farthest));
        const double byArea = std::sqrt(count / M_PI);
        QVERIFY2(byArea >= radius - 0.5 && byArea <= radius + edge, QByteArray::number(byArea));

        const QColor expected = FigureSymbols::scaleFor(style, {&event, 1}).colourOf(event);
        const QRgb middle = drawn.pixel(placed.toPoint());
        QVERIFY2(sameColour(middle, expected),
                 describe(middle) + " drawn, " + describe(expected.rgb()) + " by the scale");
    }

    // Depth classes: one colour a class, each class its own; a depth on a bound opens the class
    // above it, depths above the first bound and past the last take the end classes.
    void depthClasses_data() {
        QTest::addColumn<double>("depth");
        QTest::addColumn<int>("klass"); // of the five of 0,30,70,150,300,700
        QTest::newRow("10 km, first") << 10.0 << 0;
        QTest::newRow("just above 30 km, first") << 29.9 << 0;
        QTest::newRow("30 km, on a bound: second") << 30.0 << 1;
        QTest::newRow("100 km, third") << 100.0 << 2;
        QTest::newRow("299 km, fourth") << 299.0 << 3;
        QTest::newRow("650 km, last") << 650.0 << 4;
        QTest::newRow("past the last bound, 800 km: last") << 800.0 << 4;
        QTest::newRow("above the surface, -2 km: first") << -2.0 << 0;
    }
    void depthClasses() {
        QFETCH(double, depth);
        QFETCH(int, klass);
        FigureStyle style = bare();
        style.depthSteps = {0, 30, 70, 150, 300, 700};
        const FigureSymbols::ColourScale scale = FigureSymbols::scaleFor(style, {});
        // The five class colours, all different, the first and last the map's ends.
        std::vector<QColor> classes;
        for (double middle : {15.0, 50.0, 110.0, 225.0, 500.0})
            classes.push_back(scale.colourOfValue(middle));
        for (std::size_t i = 1; i < classes.size(); ++i)
            QVERIFY(classes[i] != classes[i - 1]);
        QCOMPARE(classes.front(), QColor(68, 1, 84));
        QCOMPARE(classes.back(), QColor(253, 231, 37));
        QCOMPARE(scale.colourOfValue(depth), classes[std::size_t(klass)]);
    }

    // A large symbol never hides a small one at the same place, whatever the input's order;
    // among symbols of one size the shallower (by depth) or the newer (by time) is on top.
    void order_data() {
        QTest::addColumn<ColourBy>("colour");
        QTest::addColumn<FigureEvent>("first");
        QTest::addColumn<FigureEvent>("second");
        QTest::addColumn<int>("onTop"); // 0 first, 1 second
        const FigureEvent small{35, 135, 20, 2, 1000}, large{35, 135, 500, 6, 2000};
        QTest::newRow("small given first") << ColourBy::Depth << small << large << 0;
        QTest::newRow("small given last") << ColourBy::Depth << large << small << 1;
        QTest::newRow("small and old by time, given first") << ColourBy::Time << small << large << 0;
        const FigureEvent shallow{35, 135, 10, 4, 2000}, deep{35, 135, 400, 4, 1000};
        QTest::newRow("one size: the shallower on top") << ColourBy::Depth << shallow << deep << 0;
        QTest::newRow("one size: the newer on top") << ColourBy::Time << shallow << deep << 0;
        QTest::newRow("one size, the newer given first: on top") << ColourBy::Time << deep << shallow << 1;
    }
    void order() {
        QFETCH(ColourBy, colour);
        QFETCH(FigureEvent, first);
        QFETCH(FigureEvent, second);
        QFETCH(int, onTop);
        const auto frame = FigureFrame::forBox({30, 40, 130, 140}, QSize(400, 400), FigureView::Plan);
        const std::vector<FigureEvent> events{first, second};
        const FigureStyle style = bare(colour);
        FigureCounts counts;
        const QImage image = FigureFile::raster(*frame, events, style, 96, counts);
        const FigureSymbols::ColourScale scale = FigureSymbols::scaleFor(style, events);
        const QColor top = scale.colourOf(events[std::size_t(onTop)]),
                     under = scale.colourOf(events[std::size_t(1 - onTop)]);
        QVERIFY(top != under);
        const QRgb seen = image.pixel(frame->toPixel(35, 135).toPoint());
        QVERIFY2(sameColour(seen, top),
                 describe(seen) + " seen, " + describe(top.rgb()) + " expected on top");
    }

    // Labels: a crowd of twelve M6 events at one place, one M6.5 alone, an M4 in the crowd and
    // an M6 off the map. No two labels overlap, none overprints a labelled symbol or leaves the
    // map, each lies beside its own symbol; the counts add up to the labels asked for.
    void labels_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("asked");
        QTest::newRow("M6 and more") << 6.0 << 13;
        QTest::newRow("all") << -double(INFINITY) << 14;
        QTest::newRow("M7 and more: none") << 7.0 << 0;
    }
    void labels() {
        QFETCH(double, from);
        QFETCH(int, asked);
        const auto frame = FigureFrame::forBox({30, 40, 130, 140}, QSize(500, 500), FigureView::Plan);
        std::vector<FigureEvent> events;
        for (int i = 0; i < 12; ++i)
            events.push_back(
                {35.0f + 0.01f * float(i % 3), 135.0f + 0.01f * float(i / 3), 10.0f + float(i), 6.0f, NAN});
        events.push_back({38, 132, 50, 6.5f, NAN}); // alone
        events.push_back({35, 135, 30, 4, NAN});    // in the crowd, small
        events.push_back({20, 135, 30, 6, NAN});    // off the map
        FigureStyle style = bare();
        style.labelsFrom = from;
        const double dpi = 96;
        const FigureSymbols::LabelPlacement placement =
            FigureSymbols::placeLabels(*frame, events, style, dpi);
        QCOMPARE(qint64(placement.labels.size()) + placement.leftOut, qint64(asked));
        if (asked > 0) {
            QVERIFY(placement.leftOut >= 4); // eight places around one point at most
            const auto alone = std::find_if(placement.labels.begin(), placement.labels.end(),
                                            [](const FigureSymbols::Label& l) { return l.event == 12; });
            QVERIFY(alone != placement.labels.end());
            QCOMPARE(alone->text, QStringLiteral("M6.5 50km"));
        }
        const QRectF map(frame->mapArea());
        for (std::size_t i = 0; i < placement.labels.size(); ++i) {
            const FigureSymbols::Label& label = placement.labels[i];
            QVERIFY(map.contains(label.box));
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY2(!label.box.intersects(placement.labels[j].box), qPrintable(label.text));
            // Clear of every labelled symbol, and beside its own (within two points of it).
            for (const FigureSymbols::Label& other : placement.labels) {
                const FigureEvent& e = events[other.event];
                const QPointF c = frame->toPixel(e.lat, e.lon);
                const double dx = c.x() - std::clamp(c.x(), label.box.left(), label.box.right());
                const double dy = c.y() - std::clamp(c.y(), label.box.top(), label.box.bottom());
                const double distance = std::hypot(dx, dy), r = FigureSymbols::radius(e.mag, dpi);
                QVERIFY(distance >= r);
                if (other.event == label.event) QVERIFY(distance <= r + 2 * dpi / 72);
            }
        }
        // The drawing counts the same.
        FigureCounts counts;
        FigureFile::raster(*frame, events, style, dpi, counts);
        QCOMPARE(counts.labelled, qint64(placement.labels.size()));
        QCOMPARE(counts.labelsLeftOut, placement.leftOut);
    }

    // A depth far past any map's (a hostile list's 1e30 km) hangs its symbol and its label far
    // below the oblique map: neither is drawn, the label is counted as left out, and the event
    // still counts as drawn (its epicentre is on the map).
    void hypocentreFarBelow() {
        const auto frame = FigureFrame::forBox({30, 40, 130, 140}, QSize(400, 300), FigureView::Oblique);
        const std::vector<FigureEvent> events{{35, 135, 1e30f, 6, NAN}};
        FigureStyle style = bare();
        style.labelsFrom = -double(INFINITY);
        FigureCounts counts;
        FigureFile::raster(*frame, events, style, 96, counts);
        QCOMPARE(counts.drawn, 1);
        QCOMPARE(counts.labelled, 0);
        QCOMPARE(counts.labelsLeftOut, 1);
        QString error;
        QVERIFY(
            !FigureFile::encode(FigureFile::Kind::Pdf, *frame, events, style, 96, counts, error).isEmpty());
    }

    // The job tells on standard error how many labels were left out, as the drawing counted.
    void labelsLeftOutTold() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray text =
            "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
            "MagType|Magnitude|MagAuthor|EventLocationName\n";
        for (int i = 0; i < 10; ++i)
            text += "e|2024-01-01T00:00:0" + QByteArray::number(i) + "|35.0|135.0|10|a|a|a|e|Mj|6.0|a|x\n";
        QFile input(dir.filePath(QStringLiteral("crowd.txt")));
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(text) == text.size());
        input.close();
        FigureRequest request;
        request.input = input.fileName();
        request.output = dir.filePath(QStringLiteral("crowd.png"));
        request.view = FigureView::Plan;
        request.box = LatLonBox{30, 40, 130, 140};
        request.size = QSize(500, 500);
        request.style = bare();
        request.style.labelsFrom = 6;
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 0);
        const auto frame = FigureFrame::forBox(*request.box, request.size, request.view);
        const std::vector<FigureEvent> events(10, FigureEvent{35, 135, 10, 6, NAN});
        const qint64 leftOut = FigureSymbols::placeLabels(*frame, events, request.style, 96).leftOut;
        QVERIFY(leftOut >= 2);
        QVERIFY2(
            outcome.notices.contains(QStringLiteral("%1 label(s) left out: each would have overprinted "
                                                    "another label or a labelled symbol, or reached past "
                                                    "the map.")
                                         .arg(leftOut)),
            qPrintable(outcome.notices.join(u'\n')));
    }

    // The colour map reads in grey: its lightness (CIE L*) rises from end to end, over most of
    // the range, never falling by more than the rounding to 8-bit channels makes (a quarter of
    // L*, where one unit is a just-noticeable step); its ends and middle are viridis's published
    // colours.
    void colourMapLightness() {
        QCOMPARE(FigureSymbols::colourAt(0), QColor(68, 1, 84));
        QCOMPARE(FigureSymbols::colourAt(128 / 255.0), QColor(33, 145, 140));
        QCOMPARE(FigureSymbols::colourAt(1), QColor(253, 231, 37));
        double before = -1;
        for (int i = 0; i <= 1000; ++i) {
            const double l = lightness(FigureSymbols::colourAt(i / 1000.0));
            QVERIFY2(l >= before - 0.25, QByteArray::number(i) + ": " + QByteArray::number(l));
            before = std::max(before, l);
        }
        QVERIFY(lightness(FigureSymbols::colourAt(1)) - lightness(FigureSymbols::colourAt(0)) > 60);
    }

    // The legend's magnitudes: round, rising, at most four, covering the events' range.
    void legendMagnitudes_data() {
        QTest::addColumn<QList<float>>("mags");
        QTest::addColumn<QList<double>>("shown");
        QTest::newRow("M1 to M7: every second")
            << QList<float>{1.0f, 4.2f, 7.0f} << QList<double>{1, 3, 5, 7};
        QTest::newRow("M3.2 to M5.8: every one") << QList<float>{3.2f, 5.8f} << QList<double>{3, 4, 5, 6};
        QTest::newRow("one magnitude") << QList<float>{4.0f} << QList<double>{4};
        QTest::newRow("unknown ones aside") << QList<float>{NAN, 2.5f, 3.1f} << QList<double>{2, 3, 4};
        QTest::newRow("none known: no legend") << QList<float>{NAN} << QList<double>{};
        QTest::newRow("past the scale: up to M10") << QList<float>{3.0f, 1e30f} << QList<double>{3, 6, 9, 10};
        QTest::newRow("below the scale: from M1") << QList<float>{-1.5f, 2.0f} << QList<double>{1, 2};
    }
    void legendMagnitudes() {
        QFETCH(QList<float>, mags);
        QFETCH(QList<double>, shown);
        std::vector<FigureEvent> events;
        for (float m : mags)
            events.push_back({35, 135, 10, m, NAN});
        const std::vector<double> got = FigureSymbols::legendMagnitudes(events);
        QCOMPARE(QList<double>(got.begin(), got.end()), shown);
    }
};

QTEST_MAIN(TestFigureSymbols)
#include "tst_figuresymbols.moc"
