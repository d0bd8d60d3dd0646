// Faults of the record plot that its own tests do not reach.
//
// Its coordinates reach the surface in single precision, whatever the compiler makes of the
// rounding: at a point whose double lies a hair below a half pixel and whose single lies on it,
// the depth line must land on the column the single rounds to.
//
// A step that cannot run is skipped, the footer's too: a cursor or a record count that does not
// read as a number must not break the plot off with an exception.
//
// A record whose position overflows (a list with absurd numbers in it) has no place on the
// picture: nothing of it is drawn but the footer, and no NaN reaches integer pixels (which the
// sanitizer build reports as undefined behaviour).
#include "picture/PictureBox.h"
#include "viewer/PlotRecord.h"

#include <QTest>

namespace {

// Notes every coordinate that is not a single-precision value.
class SingleCheckingSurface : public DrawingSurface {
  public:
    QStringList notSingle;
    void Cls() override {}
    void Line(QPointF a, QPointF b, quint32) override { check("Line", {a, b}); }
    void LineFilledBox(QPointF a, QPointF b, quint32) override { check("LineFilledBox", {a, b}); }
    void Circle(QPointF c, double r, quint32) override {
        check("Circle", {c});
        if (double(float(r)) != r) notSingle << QStringLiteral("Circle radius %1").arg(r, 0, 'g', 17);
    }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void Print(const QString&) override { check("Print", {QPointF(x_, y_)}); }
    void PrintWithTail(const QString&, double tailFromX) override {
        check("PrintWithTail", {QPointF(x_, y_), QPointF(tailFromX, 0)});
    }
    void RemoveTail() override {}
    void PrintLasting(const QString&, double tailFromX, QPointF a, QPointF b) override {
        check("PrintLasting", {QPointF(x_, y_), QPointF(tailFromX, 0), a, b});
    }

  private:
    void check(const char* op, std::initializer_list<QPointF> points) {
        for (QPointF p : points)
            for (double v : {p.x(), p.y()})
                if (double(float(v)) != v)
                    notSingle << QStringLiteral("%1 %2").arg(QLatin1String(op)).arg(v, 0, 'g', 17);
    }
    double x_ = 0, y_ = 0;
};

ViewerState oneRecord(const QString& lat, const QString& lon) {
    ViewerState state;
    state.View = baseMap(kStartupMap).view;
    state.CurrentRecord = Cell(1.0);
    state.RecordCount = Cell(1.0);
    const QStringList fields = {"2001", "2", "3", "4", "5", "6.7", lat, lon, "40", "4.2", "HALF", "X"};
    for (int f = 1; f <= 12; ++f)
        state.Records.at(1, f) = Cell(fields[f - 1]);
    return state;
}

} // namespace

Q_DECLARE_METATYPE(Cell)

class TestPlotFaults : public QObject {
    Q_OBJECT
  private slots:
    void depthLineColumn_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<int>("column"); // where the single-precision x rounds to
        // On the start-up map x = (lon - 140) * 100 + (lat - 31) * 100.
        QTest::newRow("x a hair below 104.5") << "36.998"
                                              << "135.047" << 105; // 104.49999999999943
        QTest::newRow("x a hair below 8.5") << "31.665"
                                            << "139.420" << 9; // 8.4999999999986642
        QTest::newRow("x well inside a pixel") << "35.5"
                                               << "139.0" << 350;
    }
    void depthLineColumn() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(int, column);
        const ViewerState state = oneRecord(lat, lon);

        SingleCheckingSurface checking;
        PlotRecord(state, false, false, checking);
        QVERIFY2(checking.notSingle.isEmpty(), qPrintable(checking.notSingle.join(QStringLiteral("; "))));

        PictureBox box;
        box.Scale({0, 600}, {800, 0});
        PlotRecord(state, false, false, box);
        // Halfway down the 40-unit depth line, clear of the cross and the circle.
        const double planY = ((lat.toDouble() - 31) * 100) / 2 - ((lon.toDouble() - 140) * 100) / 2;
        const int row = int(600 - (planY - 20));
        const QImage& image = box.Image();
        const QRgb line = fromBgr(kHypocentreColour).rgb();
        QCOMPARE(image.pixel(column, row), line);
        QVERIFY(image.pixel(column - 1, row) != line);
        QVERIFY(image.pixel(column + 1, row) != line);
    }

    void positionOverflow_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::newRow("opposite overflows: x is NaN") << "-1e308"
                                                      << "1e308";
        QTest::newRow("latitude overflows") << "1e308"
                                            << "139.0";
        QTest::newRow("both overflow alike") << "1e308"
                                             << "1e308";
    }
    void positionOverflow() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        PictureBox box;
        box.Scale({0, 600}, {800, 0});
        const QImage blank = box.Image().copy();
        PlotRecord(oneRecord(lat, lon), false, false, box);
        const QImage& image = box.Image();
        const QRect footer(0, 570, 800, 30); // the footer's box and line
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += !footer.contains(x, y) && image.pixel(x, y) != blank.pixel(x, y);
        QCOMPARE(drawn, 0);
    }

    void unreadableCounters_data() {
        QTest::addColumn<Cell>("cursor");
        QTest::addColumn<Cell>("recordCount");
        QTest::addColumn<QString>("summary");
        const QString record1 = "2001/2/3  4:5:6.7   N35.5  E139.0  Dep40  M4.2    HALF";
        QTest::newRow("cursor a text that is no number")
            << Cell(QStringLiteral("first")) << Cell(1.0) << QString();
        QTest::newRow("record count a text that is no number")
            << Cell(1.0) << Cell(QStringLiteral("n/a")) << record1;
        QTest::newRow("both empty texts") << Cell(QString()) << Cell(QString()) << QString();
        QTest::newRow("cursor a number written as text")
            << Cell(QStringLiteral(" 1 ")) << Cell(1.0) << record1;
    }
    void unreadableCounters() {
        QFETCH(Cell, cursor);
        QFETCH(Cell, recordCount);
        QFETCH(QString, summary);
        ViewerState state = oneRecord("35.5", "139.0");
        state.CurrentRecord = cursor;
        state.RecordCount = recordCount;
        PictureBox box;
        box.Scale({0, 600}, {800, 0});
        QString drawn;
        try {
            drawn = PlotRecord(state, false, false, box);
        } catch (const StepError& e) {
            QFAIL(qPrintable(QStringLiteral("the plot broke off: ") + QString::fromLatin1(e.what())));
        }
        QCOMPARE(drawn, summary);
    }
};

QTEST_MAIN(TestPlotFaults)
#include "tst_plotfaults.moc"
