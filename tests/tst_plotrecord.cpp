// The record plot: its steps and geometry through a recording surface, and its pixels on the
// real picture box.
#include "ListFixtures.h"
#include "picture/PictureBox.h"
#include "viewer/PlotRecord.h"
#include "viewer/ViewerActions.h"

#include <QFile>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

QString num(double v) {
    return QString::number(v, 'g', 6);
}
QString pt(QPointF p) {
    return num(p.x()) + ',' + num(p.y());
}

// Writes down every operation instead of drawing it.
class RecordingSurface : public DrawingSurface {
  public:
    QStringList ops;
    void Cls() override { ops << "Cls"; }
    void Line(QPointF a, QPointF b, quint32 c) override {
        ops << QString("Line %1 %2 %3").arg(pt(a), pt(b)).arg(c);
    }
    void LineFilledBox(QPointF a, QPointF b, quint32 c) override {
        ops << QString("Box %1 %2 %3").arg(pt(a), pt(b)).arg(c);
    }
    void Circle(QPointF c, double r, quint32 colour) override {
        ops << QString("Circle %1 r%2 %3").arg(pt(c), num(r)).arg(colour);
    }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void Print(const QString& text) override { ops << QString("Print %1 \"%2\"").arg(pt({x_, y_}), text); }
    void PrintWithTail(const QString& text, double tailFromX) override {
        ops << QString("Tail right of %1").arg(num(tailFromX));
        Print(text);
    }
    void RemoveTail() override { ops << "RemoveTail"; }
    void PrintLasting(const QString& text, double tailFromX, QPointF a, QPointF b) override {
        ops << QString("Lasting right of %1 outside %2 %3").arg(num(tailFromX), pt(a), pt(b));
        Print(text);
    }

  private:
    double x_ = 0, y_ = 0;
};

// Passes every drawing on to a picture box but the footer's line: what a record draws of its
// own, the footer box included.
class WithoutFooterLine : public DrawingSurface {
  public:
    explicit WithoutFooterLine(PictureBox& box) : box_(box) {}
    void Cls() override { box_.Cls(); }
    void Line(QPointF a, QPointF b, quint32 c) override { box_.Line(a, b, c); }
    void LineFilledBox(QPointF a, QPointF b, quint32 c) override { box_.LineFilledBox(a, b, c); }
    void Circle(QPointF c, double r, quint32 colour) override { box_.Circle(c, r, colour); }
    void setCurrentX(double x) override { box_.setCurrentX(x); }
    void setCurrentY(double y) override { box_.setCurrentY(y); }
    double CurrentX() const override { return box_.CurrentX(); }
    double CurrentY() const override { return box_.CurrentY(); }
    void Print(const QString& text) override { box_.Print(text); }
    void PrintWithTail(const QString&, double) override {}
    void RemoveTail() override { box_.RemoveTail(); }
    void PrintLasting(const QString&, double, QPointF, QPointF) override {}

  private:
    PictureBox& box_;
};

// A background of fine stripes in three colours, so that a pixel put back from the wrong place
// shows.
QImage stripes() {
    QImage picture(800, 600, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 220, 180), qRgb(150, 190, 230), qRgb(240, 240, 200)};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture.setPixel(x, y, colours[(x / 3 + y / 2) % 3]);
    return picture;
}

// A box showing `picture`, with the viewer's scale.
std::unique_ptr<PictureBox> surfaceWith(const QImage& picture) {
    auto box = std::make_unique<PictureBox>();
    box->setPicture(picture);
    box->Scale({0, 600}, {800, 0});
    return box;
}

// The start-up view and records given as "latitude longitude place", fields 1 to 6 and 9, 10
// as in the worked example.
ViewerState listOf(const QStringList& records) {
    ViewerState state;
    state.View = baseMap(kStartupMap).view;
    state.RecordCount = Cell(double(records.size()));
    state.CurrentRecord = Cell(1.0);
    for (int r = 1; r <= records.size(); ++r) {
        const QStringList given = records[r - 1].split(' ');
        const QStringList fields = {"1999",   "7",      "8",  "9",   "05",     "12.3",
                                    given[0], given[1], "40", "4.2", given[2], "X"};
        for (int f = 1; f <= 12; ++f)
            state.Records.at(r, f) = Cell(fields[f - 1]);
    }
    return state;
}

// Right of the footer box (x 15 to 500) in the rows of the footer line, in pixels.
constexpr QRect kRightOfBox{501, 570, 299, 30};

bool inkIn(const QImage& image, QRect r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0)) return true;
    return false;
}

// The start-up view, cursor 7 of 25, and record 7 as the worked example gives it.
ViewerState example() {
    ViewerState state;
    state.View = baseMap(kStartupMap).view;
    state.CurrentRecord = Cell(7.0);
    state.RecordCount = Cell(25.0);
    const QStringList fields = QString("1999 7 8 9 05 12.3 35.5 139.0 40 4.2 SAMPLE X").split(' ');
    for (int f = 1; f <= 12; ++f)
        state.Records.at(7, f) = Cell(fields[f - 1]);
    return state;
}

// `count` records side by side, shaped as the plot's hard cases: crosses, circles and labels
// over the footer box and right of it as often as elsewhere, and places from 30 to 60
// characters long, Latin, Japanese or both.
QString longPlaces(int count) {
    const ObliqueProjection view = baseMap(kStartupMap).view;
    quint32 seed = 12345;
    auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(below));
    };
    const QString japanese = QStringLiteral("茨城県南部沖合ー（東京湾）①駿河湾");
    QStringList lines;
    for (int r = 0; r < count; ++r) {
        // One record in three in the footer's rows (drawing units 0 to 40 upwards).
        const QPointF at(next(840) - 20, next(3) == 0 ? next(40) : next(640) - 20);
        const GeoPoint p = view.inverse(at);
        const int length = 30 + next(31);
        QString place;
        while (place.size() < length)
            place += next(2) ? QStringLiteral("SANRIKU-OKI-") : japanese.mid(next(8), 3 + next(5));
        lines << QStringLiteral("2001 2 3 4 5 6.7 %1 %2 %3 %4.%5 %6 x")
                     .arg(p.lat, 0, 'f', 4)
                     .arg(p.lon, 0, 'f', 4)
                     .arg(next(700))
                     .arg(next(8))
                     .arg(next(10))
                     .arg(place.left(length));
    }
    return lines.join(QStringLiteral("\r\n"));
}

const QString kSummary = "1999/7/8  9:05:12.3   N35.5  E139.0  Dep40  M4.2    SAMPLE";
const QString kBox = "Box 15,5 500,25 16777215";
const QString kTail = "Tail right of 500"; // the footer's part right of the box lasts till the next plot

} // namespace

Q_DECLARE_METATYPE(ViewerState)
Q_DECLARE_METATYPE(Cell)

class TestPlotRecord : public QObject {
    Q_OBJECT
  private slots:
    void steps_data() {
        QTest::addColumn<ViewerState>("state");
        QTest::addColumn<bool>("stay");
        QTest::addColumn<bool>("x3");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("summary");

        const QStringList cross = {"Line 340,280 360,270 255", "Line 340,270 360,280 255"};
        const QString label = "Print 325,295 \"40km M4.2\"";
        QTest::newRow("worked example")
            << example() << false << false
            << (QStringList{"Cls"} + cross +
                QStringList{"Line 350,275 350,235 7829503", "Circle 350,235 r8.4 7829503", kBox, label, kTail,
                            "Print 30,20 \"No. 7/ 25   " + kSummary + '"'})
            << kSummary;

        QTest::newRow("STAY keeps the drawing, but for the footer's tail")
            << example() << true << true
            << (QStringList{"RemoveTail"} + cross +
                QStringList{"Line 350,275 350,235 7829503", "Circle 350,235 r8.4 7829503", kBox, label, kTail,
                            "Print 30,20 \"No. 7/ 25   " + kSummary + '"'})
            << kSummary;

        ViewerState farEast = example();
        farEast.View = baseMap(7).view;
        farEast.Records.at(7, 9) = Cell(QStringLiteral("600"));
        QTest::newRow("x3 Depth on a depth scale of 10")
            << farEast << false << true
            << QStringList{"Cls",
                           "Line 335,287.5 355,277.5 255",
                           "Line 335,277.5 355,287.5 255",
                           "Line 345,282.5 345,102.5 7829503",
                           "Circle 345,102.5 r8.4 7829503",
                           kBox,
                           "Print 320,302.5 \"600km M4.2\"",
                           kTail,
                           "Print 30,20 \"No. 7/ 25   1999/7/8  9:05:12.3   N35.5  E139.0  Dep600  M4.2    "
                           "SAMPLE\""}
            << "1999/7/8  9:05:12.3   N35.5  E139.0  Dep600  M4.2    SAMPLE";

        ViewerState noLat = example();
        noLat.Records.at(7, 7) = Cell(QStringLiteral("N35"));
        QTest::newRow("latitude unreadable counts as the origin's")
            << noLat << false << false
            << QStringList{"Cls",
                           "Line -110,55 -90,45 255",
                           "Line -110,45 -90,55 255",
                           "Line -100,50 -100,10 7829503",
                           "Circle -100,10 r8.4 7829503",
                           kBox,
                           "Print -125,70 \"40km M4.2\"",
                           kTail,
                           "Print 30,20 \"No. 7/ 25   1999/7/8  9:05:12.3   NN35  E139.0  Dep40  M4.2    "
                           "SAMPLE\""}
            << "1999/7/8  9:05:12.3   NN35  E139.0  Dep40  M4.2    SAMPLE";

        ViewerState neither = example();
        neither.Records.at(7, 7) = Cell(QString());
        neither.Records.at(7, 8) = Cell(QStringLiteral("?"));
        QTest::newRow("latitude and longitude unreadable")
            << neither << false << false
            << QStringList{"Cls",
                           "Line -10,5 10,-5 255",
                           "Line -10,-5 10,5 255",
                           "Line 0,0 0,-40 7829503",
                           "Circle 0,-40 r8.4 7829503",
                           kBox,
                           "Print -25,20 \"40km M4.2\"",
                           kTail,
                           "Print 30,20 \"No. 7/ 25   1999/7/8  9:05:12.3   N  E?  Dep40  M4.2    SAMPLE\""}
            << "1999/7/8  9:05:12.3   N  E?  Dep40  M4.2    SAMPLE";

        ViewerState noDepth = example();
        noDepth.Records.at(7, 9) = Cell(QString());
        QTest::newRow("depth unreadable: no depth line, no circle")
            << noDepth << false << false
            << (QStringList{"Cls"} + cross +
                QStringList{
                    kBox, "Print 325,295 \"km M4.2\"", kTail,
                    "Print 30,20 \"No. 7/ 25   1999/7/8  9:05:12.3   N35.5  E139.0  Dep  M4.2    SAMPLE\""})
            << "1999/7/8  9:05:12.3   N35.5  E139.0  Dep  M4.2    SAMPLE";

        ViewerState noMagnitude = example();
        noMagnitude.Records.at(7, 10) = Cell(QStringLiteral("M4"));
        QTest::newRow("magnitude unreadable: no circle")
            << noMagnitude << false << false
            << (QStringList{"Cls"} + cross +
                QStringList{
                    "Line 350,275 350,235 7829503", kBox, "Print 325,295 \"40km MM4\"", kTail,
                    "Print 30,20 \"No. 7/ 25   1999/7/8  9:05:12.3   N35.5  E139.0  Dep40  MM4    SAMPLE\""})
            << "1999/7/8  9:05:12.3   N35.5  E139.0  Dep40  MM4    SAMPLE";

        ViewerState fresh;
        fresh.View = baseMap(kStartupMap).view;
        QTest::newRow("cursor 0 before any load")
            << fresh << false << false
            << QStringList{"Cls",
                           "Line -17110,5455 -17090,5445 255",
                           "Line -17110,5445 -17090,5455 255",
                           "Line -17100,5450 -17100,5450 7829503",
                           "Circle -17100,5450 r0 7829503",
                           kBox,
                           "Print -17125,5470 \"km M\"",
                           kTail,
                           "Print 30,20 \"No. 0/ 0   //  ::   N  E  Dep  M    \""}
            << "//  ::   N  E  Dep  M    ";

        ViewerState past = example();
        past.CurrentRecord = Cell(1001.0);
        past.RecordCount = Cell(1000.0);
        QTest::newRow("cursor 1001 past a full table")
            << past << false << false << QStringList{"Cls",
                                                     "Line -10,5 10,-5 255",
                                                     "Line -10,-5 10,5 255",
                                                     kBox,
                                                     kTail,
                                                     "Print 30,20 \"No. 1001/ 1000   \""}
            << QString();
    }
    void steps() {
        QFETCH(ViewerState, state);
        QFETCH(bool, stay);
        QFETCH(bool, x3);
        QFETCH(QStringList, ops);
        QFETCH(QString, summary);
        RecordingSurface surface;
        QCOMPARE(PlotRecord(state, stay, x3, surface), summary);
        QCOMPARE(surface.ops, ops);
    }

    void redrawComesBackToTheLastRecord_data() {
        QTest::addColumn<Cell>("cursor");
        QTest::addColumn<Cell>("recordCount");
        QTest::addColumn<Cell>("drawn"); // the cursor after the redraw, the record it draws
        QTest::newRow("one past the last record, as ALL leaves it") << Cell(26.0) << Cell(25.0) << Cell(25.0);
        QTest::newRow("one past a full table") << Cell(1001.0) << Cell(1000.0) << Cell(1000.0);
        QTest::newRow("on the last record") << Cell(25.0) << Cell(25.0) << Cell(25.0);
        QTest::newRow("on a record inside the list") << Cell(7.0) << Cell(25.0) << Cell(7.0);
        QTest::newRow("ALL before any load: no record to come back to") << Cell(1.0) << Cell() << Cell(1.0);
        QTest::newRow("nothing before any load") << Cell() << Cell() << Cell();
    }
    void redrawComesBackToTheLastRecord() {
        QFETCH(Cell, cursor);
        QFETCH(Cell, recordCount);
        QFETCH(Cell, drawn);
        ViewerState state = example();
        state.CurrentRecord = cursor;
        state.RecordCount = recordCount;
        RecordingSurface surface;
        const QString summary = ViewerActions::redrawRecord(state, surface, true, false);
        QCOMPARE(state.CurrentRecord.isUnset(), drawn.isUnset());
        QCOMPARE(state.CurrentRecord.toNumber(), drawn.toNumber());
        QCOMPARE(summary, drawn.toNumber() == 7 ? kSummary : QStringLiteral("//  ::   N  E  Dep  M    "));
        QVERIFY2(
            surface.ops.last().contains(
                QStringLiteral("\"No.%1/")
                    .arg(drawn.isUnset() ? QStringLiteral(" 0") : u' ' + QString::number(drawn.toNumber()))),
            qPrintable(surface.ops.last()));
    }

    void underNextDrawsNeitherBoxNorTail() {
        RecordingSurface full, underNext;
        PlotRecord(example(), true, false, full);
        PlotRecordUnderNext(example(), false, underNext);
        QStringList expected = full.ops;
        expected.removeOne("RemoveTail");
        expected.removeOne(kBox);
        expected.replace(expected.indexOf(kTail), "Lasting right of 500 outside 15,5 500,25");
        QCOMPARE(underNext.ops, expected);
    }

    void x3DepthOnlyOnDepthScale10() {
        RecordingSurface plain, tripled;
        PlotRecord(example(), false, false, plain);
        PlotRecord(example(), false, true, tripled);
        QCOMPARE(tripled.ops, plain.ops); // depth scale 100: the box changes nothing
    }

    void pixels() {
        PictureBox box;
        QImage grey(800, 600, QImage::Format_RGB32);
        grey.fill(QColor(215, 215, 215));
        box.setPicture(grey);
        box.Scale({0, 600}, {800, 0});
        PlotRecord(example(), false, false, box);
        const QImage& image = box.Image();
        const QRgb red = qRgb(255, 0, 0), lightRed = qRgb(255, 119, 119), white = qRgb(255, 255, 255);
        // Surface point (x, y) is pixel (x, 600 - y).
        QCOMPARE(image.pixel(340, 320), red); // the arms' ends
        QCOMPARE(image.pixel(360, 330), red);
        QCOMPARE(image.pixel(342, 329), red); // on the other arm
        QCOMPARE(image.pixel(358, 321), red);
        QCOMPARE(image.pixel(350, 325), lightRed); // the depth line starts at the centre of the cross
        QCOMPARE(image.pixel(350, 345), lightRed); // depth line
        QCOMPARE(image.pixel(350, 364), lightRed);
        bool rim = false; // the circle of radius 8.4 around pixel (350, 365)
        for (int x = 357; x <= 359; ++x)
            rim = rim || image.pixel(x, 365) == lightRed;
        QVERIFY(rim);
        QCOMPARE(image.pixel(354, 365), grey.pixel(0, 0)); // inside the circle: outline only
        QCOMPARE(image.pixel(15, 595), white);             // footer box corners (15, 5) and (500, 25)
        QCOMPARE(image.pixel(500, 575), white);
        QCOMPARE(image.pixel(501, 585), grey.pixel(0, 0));
        QCOMPARE(image.pixel(14, 585), grey.pixel(0, 0));
        auto inkIn = [&](QRect r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 100) return true;
            return false;
        };
        QVERIFY(inkIn(QRect(325, 305, 60, 20)));   // label below its top-left corner (325, 295)
        QVERIFY(!inkIn(QRect(300, 280, 120, 24))); // and nothing above it
        QVERIFY(inkIn(QRect(30, 580, 100, 15)));   // footer text

        box.Cls();
        QCOMPARE(box.Image(), grey);
    }

    void footerTails_data() {
        QTest::addColumn<QStringList>("records"); // "latitude longitude place", plotted in this order
        QTest::addColumn<bool>("all");            // ALL, or each with STAY ticked after the first
        const QString longPlace(45, u'W');
        // At 34.15 N, 142.85 E the cross lies right of the footer box, in the footer's rows.
        const QString underTail = "34.15 142.85 " + longPlace;
        QTest::newRow("STAY, a long footer then a short one")
            << QStringList{"36.5 139.0 " + longPlace, "35.5 139.0 S"} << false;
        QTest::newRow("STAY, two long footers then a short one")
            << QStringList{"36.5 139.0 " + longPlace, "35.5 139.0 " + longPlace.left(25), "35.0 138.5 S"}
            << false;
        QTest::newRow("STAY, a record's cross under its own footer's tail")
            << QStringList{underTail, "35.5 139.0 " + longPlace, "35.0 138.5 S"} << false;
        QTest::newRow("ALL over records with long places")
            << QStringList{"36.5 139.0 " + longPlace, "35.5 139.0 " + longPlace.left(30), underTail,
                           "35.0 138.5 " + longPlace.left(20)}
            << true;
    }
    void footerTails() {
        QFETCH(QStringList, records);
        QFETCH(bool, all);
        ViewerState state = listOf(records);
        const auto first = surfaceWith(stripes());
        PlotRecord(state, false, false, *first);
        QVERIFY(inkIn(first->Image(), kRightOfBox)); // the first footer runs past the box

        const auto box = surfaceWith(stripes());
        if (all) {
            ViewerActions::plotAll(state, *box, false);
        } else {
            for (int r = 1; r <= records.size(); ++r) {
                state.CurrentRecord = Cell(double(r));
                PlotRecord(state, r > 1, false, *box);
            }
        }

        // The records' own drawings, and the last footer alone.
        const auto expected = surfaceWith(stripes());
        WithoutFooterLine marksOnly(*expected);
        for (int r = 1; r < records.size(); ++r) {
            state.CurrentRecord = Cell(double(r));
            PlotRecord(state, all || r > 1, false, marksOnly);
        }
        state.CurrentRecord = Cell(double(records.size()));
        PlotRecord(state, true, false, *expected);
        QCOMPARE(box->Image(), expected->Image());
    }

    // ALL draws only what shows: its picture must be the one the real plot of every record in
    // turn with "STAY" ticked leaves, from a start whose footer's tail is still kept, and the
    // step after it must take back the same tail.
    void allIsEveryRecordInTurn_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("lasting"); // whether earlier footers leave ink that shows
        QFile fixture(EQMAP_FIXTURES "/list-utf8.txt");
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QTest::newRow("the worked example's 25 records")
            << records(25).replace(u'\n', QStringLiteral("\r\n")) << false;
        QTest::newRow("the UTF-8 list file") << QString::fromUtf8(fixture.readAll()) << false;
        QTest::newRow("1000 records of long places") << longPlaces(1000) << false;
        // A LF alone ends no line: the records run on through fields that hold line feeds,
        // whose footers are drawn with what covers them cut out.
        QTest::newRow("1000 lines with LF line ends")
            << longPlaces(1000).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << false;
        // A ring below, stacked three times, reaches below the footer box: every footer leaves
        // its rings under the box, at places that differ from record to record.
        QStringList below;
        for (int r = 0; r < 12; ++r)
            below << QStringLiteral("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 %1g\u0325\u0325\u0325 x")
                         .arg(QString(r % 5 * 3, u'W'));
        QTest::newRow("footers that reach below the box") << below.join(QStringLiteral("\r\n")) << true;
    }
    void allIsEveryRecordInTurn() {
        QFETCH(QString, list);
        QFETCH(bool, lasting);
        ViewerState state;
        state.View = baseMap(kStartupMap).view;
        ViewerActions::takeLoad(state, fillTable(normaliseSideBySide(list), ListShape::SideBySide));
        const int last = int(state.RecordCount.toNumber());
        QVERIFY(last > 1);
        auto start = [&] {
            auto box = surfaceWith(stripes());
            state.CurrentRecord = Cell(double(last));
            PlotRecord(state, false, false, *box);
            return box;
        };

        const auto inTurn = start();
        QString summary;
        for (int r = 1; r <= last; ++r) {
            state.CurrentRecord = Cell(double(r));
            summary = PlotRecord(state, true, false, *inTurn);
        }
        const auto all = start();
        const std::optional<QString> allSummary = ViewerActions::plotAll(state, *all, false);
        QVERIFY(allSummary);
        QCOMPARE(*allSummary, summary);
        QCOMPARE(state.CurrentRecord.toNumber(), last + 1.0);
        QCOMPARE(all->Image(), inTurn->Image());

        state.CurrentRecord = Cell(1.0);
        PlotRecord(state, true, false, *inTurn);
        PlotRecord(state, true, false, *all);
        QCOMPARE(all->Image(), inTurn->Image());

        // The list's footers do or do not leave ink outside the box and the tail's reach.
        const auto marksOnly = start();
        WithoutFooterLine withoutFooters(*marksOnly);
        for (int r = 1; r <= last; ++r) {
            state.CurrentRecord = Cell(double(r));
            PlotRecord(state, true, false,
                       r < last ? static_cast<DrawingSurface&>(withoutFooters) : *marksOnly);
        }
        state.CurrentRecord = Cell(1.0);
        PlotRecord(state, true, false, *marksOnly);
        QCOMPARE(marksOnly->Image() != inTurn->Image(), lasting);
    }

    void clearAndNewPictureForgetTheTail_data() {
        QTest::addColumn<bool>("newPicture"); // a map choice's new picture, or CLEAR
        QTest::newRow("CLEAR") << false;
        QTest::newRow("a new picture") << true;
    }
    void clearAndNewPictureForgetTheTail() {
        QFETCH(bool, newPicture);
        QImage other(800, 600, QImage::Format_RGB32);
        other.fill(qRgb(215, 215, 215));
        // The first record's cross lies under its long footer's tail: what the tail covered
        // holds that cross, which must not come back after the picture was cleared or replaced.
        ViewerState state = listOf({"34.15 142.85 " + QString(45, u'W'), "35.5 139.0 S"});
        const auto box = surfaceWith(stripes());
        PlotRecord(state, false, false, *box);
        if (newPicture)
            box->setPicture(other);
        else
            box->Cls();
        state.CurrentRecord = Cell(2.0);
        PlotRecord(state, true, false, *box);

        const auto expected = surfaceWith(newPicture ? other : stripes());
        PlotRecord(state, true, false, *expected);
        QCOMPARE(box->Image(), expected->Image());
    }

    void showsAPaletteBackgroundAsIts32BitForm() {
        // Three colours in stripes that cross every band boundary.
        QImage palette(800, 600, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                palette.scanLine(y)[x] = uchar((x / 7 + y / 5) % 3);
        const QImage expected = palette.convertToFormat(QImage::Format_RGB32);
        const QRgb untouched = qRgb(255, 0, 255);
        auto shown = [&](PictureBox& box, QRect exposed) {
            QImage screen(806, 606, QImage::Format_RGB32);
            screen.fill(untouched);
            QPainter painter(&screen);
            box.show(painter, QPoint(3, 4), exposed);
            return screen;
        };

        PictureBox box;
        box.setPicture(palette);
        box.Scale({0, 600}, {800, 0});
        QCOMPARE(shown(box, QRect(0, 0, 806, 606)).copy(3, 4, 800, 600), expected);
        // Rows 100 to 112 of the picture: the last one opens a band of its own.
        const QImage part = shown(box, QRect(3, 104, 800, 13));
        QCOMPARE(part.copy(3, 104, 800, 13), expected.copy(0, 100, 800, 13));
        QCOMPARE(part.pixel(3, 4), untouched); // row 0 lies in no exposed band
        QCOMPARE(part.pixel(3, 603), untouched);

        QCOMPARE(box.Image(), expected);
        QCOMPARE(box.Image().format(), QImage::Format_RGB32);
        PlotRecord(example(), false, false, box);
        QCOMPARE(shown(box, QRect(0, 0, 806, 606)).copy(3, 4, 800, 600), box.Image());
        box.Cls();
        QCOMPARE(shown(box, QRect(0, 0, 806, 606)).copy(3, 4, 800, 600), expected);
    }

    void farAwayDrawsNothingAndSurvives() {
        PictureBox box;
        box.Scale({0, 600}, {800, 0});
        const QImage before = box.Image();
        box.Line({-1e30, 3e30}, {4e29, -1e30}, 255);
        box.Line({qQNaN(), 0}, {1, 1}, 255);
        box.Circle({400, 300}, 1e30, 255);
        box.Circle({-17100, 5450}, 8.4, 255);
        box.Circle({400, 300}, -2, 255);
        box.setCurrentX(1e30);
        box.setCurrentY(-1e30);
        box.Print("far");
        QCOMPARE(box.Image(), before);
        box.Line({-1e9, 300}, {1e9, 300}, 255); // clipped, still drawn across the picture
        QCOMPARE(box.Image().pixel(0, 300), qRgb(255, 0, 0));
        QCOMPARE(box.Image().pixel(799, 300), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(TestPlotRecord)
#include "tst_plotrecord.moc"
