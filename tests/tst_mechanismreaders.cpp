// The mechanism readers: the Global CMT project's NDK and GMT meca's two text forms, with lines
// written by hand from the formats' published descriptions, real-looking and broken. A line that
// does not read is counted and named, and never moves the events after it.
#include "overlay/Mechanisms.h"

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <cmath>

namespace {

// El Salvador, 2005-01-01, as the NDK description shows it, and a Tohoku-like thrust.
const QByteArray kSalvador[5] = {
    "PDE  2005/01/01 01:20:05.4  13.78  -88.78 193.1 5.0 0.0 EL SALVADOR             ",
    "C200501010120A   B:  4    4  40 S: 27   33  50 M:  0    0   0 CMT: 1 TRIHD:  0.6",
    "CENTROID:     -0.3 0.9  13.76 0.06  -89.08 0.09 162.8 12.5 FREE S-20050322125201",
    "23  0.838 0.201 -0.005 0.231 -0.833 0.270  1.050 0.121 -0.369 0.161  0.044 0.240",
    "V10   1.581 56  12  -0.537 23 140  -1.044 24 241   1.312   9 29  142 133 72   66",
};
const QByteArray kTohoku[5] = {
    "PDE  2011/03/11 05:46:24.1  38.32  142.37  32.0 7.9 8.8 NEAR EAST COAST OF HONSH",
    "C201103110546A   B: 17   27  50 S: 88  213  50 M: 89  221 200 CMT: 1 TRIHD: 70.0",
    "CENTROID:     70.0 0.1  37.52 0.01  143.05 0.01  20.0  0.0 FIX  S-20110415000000",
    "29  1.815 0.004 -0.300 0.003 -1.515 0.003  2.116 0.040  4.519 0.060 -0.675 0.003",
    "V10   5.310 55 295   0.000  0 205  -5.310 35 115   5.310 203 10   88  25 80   90",
};

QByteArray lines(std::initializer_list<QByteArray> list, const char* end = "\n") {
    QByteArray text;
    for (const QByteArray& line : list)
        text += line + end;
    return text;
}

QByteArray salvador(int without = -1) {
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        if (i != without) text += kSalvador[i] + '\n';
    return text;
}

QByteArray tohoku(int without = -1) {
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        if (i != without) text += kTohoku[i] + '\n';
    return text;
}

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(EQMAP_FIXTURES "/mechanisms/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool near(double a, double b, double tolerance = 1e-9) {
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) <= tolerance;
}

} // namespace

class TestMechanismReaders : public QObject {
    Q_OBJECT
  private:
    // The table's columns for the first event read.
    static void firstEventColumns() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("events");
        QTest::addColumn<QList<qint64>>("skipped"); // line numbers
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("plotLon");
        QTest::addColumn<double>("plotLat");
        QTest::addColumn<QString>("name");
    }
    static void checkFirstEvent(Mechanisms::Format format) {
        QFETCH(QByteArray, text);
        QFETCH(int, events);
        QFETCH(QList<qint64>, skipped);
        const Mechanisms::Read r = Mechanisms::read(text, format);
        QCOMPARE(int(r.events.size()), events);
        QCOMPARE(r.firstSkipped, skipped);
        QCOMPARE(r.skipped, qint64(skipped.size()));
        QCOMPARE(r.entries, qint64(events + skipped.size()));
        QCOMPARE(r.message.isEmpty(), events > 0);
        if (events == 0) return;
        const Mechanisms::Event& e = r.events.front();
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(double, depth);
        QFETCH(double, magnitude);
        QFETCH(double, plotLon);
        QFETCH(double, plotLat);
        QFETCH(QString, name);
        QVERIFY(e.mechanism.isValid());
        QVERIFY(near(e.lon, lon) && near(e.lat, lat) && near(e.depthKm, depth));
        QVERIFY2(near(e.magnitude, magnitude, 1e-3), qPrintable(QString::number(e.magnitude)));
        QVERIFY(near(e.plotLon, plotLon) && near(e.plotLat, plotLat));
        QCOMPARE(e.name, name);
    }

  private slots:
    void ndk_data() {
        firstEventColumns();
        const double nan = qQNaN();
        const QString salvadorName = QStringLiteral("C200501010120A"),
                      tohokuName = QStringLiteral("C201103110546A");
        QTest::newRow("two events as the catalogue writes them")
            << salvador() + tohoku() << 2 << QList<qint64>{} << -88.78 << 13.78 << 193.1 << 4.6786 << nan
            << nan << salvadorName;
        QTest::newRow("CR LF line ends after a byte order mark")
            << "\xEF\xBB\xBF" + salvador().replace("\n", "\r\n") + tohoku().replace("\n", "\r\n") << 2
            << QList<qint64>{} << -88.78 << 13.78 << 193.1 << 4.6786 << nan << nan << salvadorName;
        QTest::newRow("Tohoku's fourth line lost: line 4 is its fifth, El Salvador after it is read")
            << tohoku(3) + salvador() << 1 << QList<qint64>{4} << -88.78 << 13.78 << 193.1 << 4.6786 << nan
            << nan << salvadorName;
        QTest::newRow("Tohoku's second line lost: its event goes, not the next")
            << tohoku(1) + salvador() << 1 << QList<qint64>{1} << -88.78 << 13.78 << 193.1 << 4.6786 << nan
            << nan << salvadorName;
        QTest::newRow("a tensor value that is no number: line 4, the next event read")
            << salvador().replace("0.838", "0.8x8") + tohoku() << 1 << QList<qint64>{4} << 142.37 << 38.32
            << 32.0 << 9.0834 << nan << nan << tohokuName;
        QTest::newRow("a latitude past 90 on the first line")
            << salvador().replace("  13.78", "  93.78") + tohoku() << 1 << QList<qint64>{1} << 142.37 << 38.32
            << 32.0 << 9.0834 << nan << nan << tohokuName;
        QTest::newRow("the 31st of February")
            << salvador().replace("2005/01/01", "2005/02/31") + tohoku() << 1 << QList<qint64>{1} << 142.37
            << 38.32 << 32.0 << 9.0834 << nan << nan << tohokuName;
        QTest::newRow("a stray line first: one entry, the events read")
            << "GCMT search results\n" + salvador() + tohoku() << 2 << QList<qint64>{1} << -88.78 << 13.78
            << 193.1 << 4.6786 << nan << nan << salvadorName;
        QTest::newRow("an empty line between events")
            << salvador() + "\n" + tohoku() << 2 << QList<qint64>{} << -88.78 << 13.78 << 193.1 << 4.6786
            << nan << nan << salvadorName;
        QTest::newRow("the last event cut after its third line: named at its last line, 8")
            << salvador() + lines({kTohoku[0], kTohoku[1], kTohoku[2]}) << 1 << QList<qint64>{8} << -88.78
            << 13.78 << 193.1 << 4.6786 << nan << nan << salvadorName;
        QTest::newRow("a nodal plane's dip past 90 on the fifth line")
            << salvador().replace("   9 29  142", "   9 99  142") << 0 << QList<qint64>{5} << nan << nan
            << nan << nan << nan << nan << QString();
        QTest::newRow("a tensor of zeros has no moment")
            << salvador()
                   .replace(" 0.838", " 0.000")
                   .replace("-0.005", " 0.000")
                   .replace("-0.833", " 0.000")
                   .replace(" 1.050", " 0.000")
                   .replace("-0.369", " 0.000")
                   .replace(" 0.044", " 0.000")
            << 0 << QList<qint64>{4} << nan << nan << nan << nan << nan << nan << QString();
    }
    void ndk() { checkFirstEvent(Mechanisms::Format::Ndk); }

    // Every field of both events of the fixture, each against the line it stands on.
    void ndkFields() {
        const Mechanisms::Read r = Mechanisms::read(fixture("gcmt_two_events.ndk"));
        QCOMPARE(r.format, Mechanisms::Format::Ndk);
        QCOMPARE(int(r.events.size()), 2);
        const Mechanisms::Event& s = r.events[0];
        QCOMPARE(s.msecs,
                 QDateTime(QDate(2005, 1, 1), QTime(1, 20, 5, 400), QTimeZone::utc()).toMSecsSinceEpoch());
        QCOMPARE(s.place, QStringLiteral("EL SALVADOR"));
        QVERIFY(near(s.centroidLat, 13.76) && near(s.centroidLon, -89.08) && near(s.centroidDepthKm, 162.8) &&
                near(s.centroidTimeShift, -0.3));
        const Mechanism::Tensor t = r.events[1].mechanism.tensor(); // 10^29 dyne cm = 10^22 N m
        QVERIFY(near(t.mrr, 1.815e22, 1e10) && near(t.mtt, -0.300e22, 1e10) && near(t.mpp, -1.515e22, 1e10) &&
                near(t.mrt, 2.116e22, 1e10) && near(t.mrp, 4.519e22, 1e10) && near(t.mtp, -0.675e22, 1e10));
        QCOMPARE(r.events[1].place, QStringLiteral("NEAR EAST COAST OF HONSH"));
        QVERIFY(!r.events[1].hasPlotPlace());
    }

    void akiRichards_data() {
        firstEventColumns();
        const double nan = qQNaN();
        QTest::newRow("a line as GMT's meca -Sa reads it")
            << QByteArray("142.37 38.32 32 203 10 88 9.1\n") << 1 << QList<qint64>{} << 142.37 << 38.32
            << 32.0 << 9.1 << nan << nan << QString();
        QTest::newRow("a place to draw it and a name of two words")
            << QByteArray("142.37 38.32 32 203 10 88 9.1 144 40 Tohoku 2011\n") << 1 << QList<qint64>{}
            << 142.37 << 38.32 << 32.0 << 9.1 << 144.0 << 40.0 << QStringLiteral("Tohoku 2011");
        QTest::newRow("GMT's 0 0 for no place of its own")
            << QByteArray("-88.78 13.78 193.1 9 29 142 4.7 0 0 El Salvador") << 1 << QList<qint64>{} << -88.78
            << 13.78 << 193.1 << 4.7 << nan << nan << QStringLiteral("El Salvador");
        QTest::newRow("a name that starts with a number, no place")
            << QByteArray("142.37 38.32 32 203 10 88 9.1 2011 Tohoku\n") << 1 << QList<qint64>{} << 142.37
            << 38.32 << 32.0 << 9.1 << nan << nan << QStringLiteral("2011 Tohoku");
        QTest::newRow("commas and tabs between the fields")
            << QByteArray("139.1,35.2,\t15, 0, 90, 0, 5.2\n") << 1 << QList<qint64>{} << 139.1 << 35.2 << 15.0
            << 5.2 << nan << nan << QString();
        QTest::newRow("a comment, a segment header and empty lines hold no event")
            << QByteArray("# lon lat depth\n> segment\n\n   \n142 38 10 0 90 0 5\n") << 1 << QList<qint64>{}
            << 142.0 << 38.0 << 10.0 << 5.0 << nan << nan << QString();
        QTest::newRow("CR line ends")
            << QByteArray("142 38 10 0 90 0 5\r143 39 10 0 45 0 6\r") << 2 << QList<qint64>{} << 142.0 << 38.0
            << 10.0 << 5.0 << nan << nan << QString();
        QTest::newRow("a dip past 90: line 1 named, line 2 read")
            << QByteArray("142 38 10 0 95 0 5\n143 39 10 0 45 0 6\n") << 1 << QList<qint64>{1} << 143.0
            << 39.0 << 10.0 << 6.0 << nan << nan << QString();
        QTest::newRow("a rake that is no number, between good lines")
            << QByteArray("142 38 10 0 45 90 5\n142 38 10 0 45 nan 5\n142 38 10 0 45 -90 5\n") << 2
            << QList<qint64>{2} << 142.0 << 38.0 << 10.0 << 5.0 << nan << nan << QString();
        QTest::newRow("six fields only") << QByteArray("142 38 10 0 45 90\n") << 0 << QList<qint64>{1} << nan
                                         << nan << nan << nan << nan << nan << QString();
        QTest::newRow("a latitude past 90") << QByteArray("142 91 10 0 45 90 5\n") << 0 << QList<qint64>{1}
                                            << nan << nan << nan << nan << nan << nan << QString();
        QTest::newRow("a magnitude past 12") << QByteArray("142 38 10 0 45 90 13\n") << 0 << QList<qint64>{1}
                                             << nan << nan << nan << nan << nan << nan << QString();
        QTest::newRow("a place to draw it past the pole")
            << QByteArray("142 38 10 0 45 90 5 144 95 name\n") << 0 << QList<qint64>{1} << nan << nan << nan
            << nan << nan << nan << QString();
        QTest::newRow("a depth of 5000 km") << QByteArray("142 38 5000 0 45 90 5\n") << 0 << QList<qint64>{1}
                                            << nan << nan << nan << nan << nan << nan << QString();
    }
    void akiRichards() { checkFirstEvent(Mechanisms::Format::AkiRichards); }

    void momentTensor_data() {
        firstEventColumns();
        const double nan = qQNaN();
        QTest::newRow("a line as GMT's meca -Sm reads it: Mw from the moment")
            << QByteArray("-88.78 13.78 193.1 0.838 -0.005 -0.833 1.050 -0.369 0.044 23\n") << 1
            << QList<qint64>{} << -88.78 << 13.78 << 193.1 << 4.6786 << nan << nan << QString();
        QTest::newRow("a place to draw it and a name")
            << QByteArray("142.37 38.32 32 1.815 -0.300 -1.515 2.116 4.519 -0.675 29 144 40 Tohoku-oki\n")
            << 1 << QList<qint64>{} << 142.37 << 38.32 << 32.0 << 9.0834 << 144.0 << 40.0
            << QStringLiteral("Tohoku-oki");
        QTest::newRow("an exponent that is not whole, between good lines")
            << QByteArray(
                   "140 35 10 1 1 1 0 0 0 22\n140 35 10 1 1 1 0 0 0 22.5\n140 35 10 1 1 1 0 0 0 22 x\n")
            << 2 << QList<qint64>{2} << 140.0 << 35.0 << 10.0 << 3.9333 << nan << nan << QString();
        QTest::newRow("a tensor of zeros has no moment")
            << QByteArray("140 35 10 0 0 0 0 0 0 22\n") << 0 << QList<qint64>{1} << nan << nan << nan << nan
            << nan << nan << QString();
        QTest::newRow("nine fields only") << QByteArray("140 35 10 1 1 1 0 0 0\n") << 0 << QList<qint64>{1}
                                          << nan << nan << nan << nan << nan << nan << QString();
        QTest::newRow("an exponent of 400")
            << QByteArray("140 35 10 1 1 1 0 0 0 400\n") << 0 << QList<qint64>{1} << nan << nan << nan << nan
            << nan << nan << QString();
        QTest::newRow("an exponent of 60: a moment past any earthquake's")
            << QByteArray("140 35 10 1 1 1 0 0 0 60\n") << 0 << QList<qint64>{1} << nan << nan << nan << nan
            << nan << nan << QString();
    }
    void momentTensor() { checkFirstEvent(Mechanisms::Format::MomentTensor); }

    void detection_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("format");
        QTest::newRow("NDK") << fixture("gcmt_two_events.ndk") << int(Mechanisms::Format::Ndk);
        QTest::newRow("NDK after a stray line")
            << "results\n" + fixture("gcmt_two_events.ndk") << int(Mechanisms::Format::Ndk);
        QTest::newRow("strike, dip and rake")
            << fixture("meca_planes.txt") << int(Mechanisms::Format::AkiRichards);
        QTest::newRow("moment tensors")
            << fixture("meca_tensors.txt") << int(Mechanisms::Format::MomentTensor);
        QTest::newRow("a plane's line with a place and a name that is a number")
            << QByteArray("142 38 10 0 45 90 5 144 40 2011\n") << int(Mechanisms::Format::AkiRichards);
        QTest::newRow("an earthquake catalogue's line")
            << QByteArray("2024-01-01T07:10:09|37.49|137.27|16|7.5\n") << int(Mechanisms::Format::Unknown);
        QTest::newRow("nothing") << QByteArray() << int(Mechanisms::Format::Unknown);
    }
    void detection() {
        QFETCH(QByteArray, text);
        QFETCH(int, format);
        QCOMPARE(int(Mechanisms::detect(text)), format);
        const Mechanisms::Read r = Mechanisms::read(text);
        QCOMPARE(int(r.format), format);
        if (Mechanisms::Format(format) == Mechanisms::Format::Unknown) QVERIFY(!r.message.isEmpty());
    }

    // The fixtures as files, and what a read tells the user: the lines it could not read.
    void fixtures() {
        const Mechanisms::Read planes = Mechanisms::read(fixture("meca_planes.txt"));
        QCOMPARE(int(planes.events.size()), 4);
        QCOMPARE(planes.firstSkipped, QList<qint64>{6});
        QCOMPARE(planes.events[3].name, QStringLiteral("Noto Peninsula"));
        QVERIFY(Mechanisms::notice(planes).contains(QStringLiteral("line 6")));
        const Mechanisms::Read tensors = Mechanisms::read(fixture("meca_tensors.txt"));
        QCOMPARE(int(tensors.events.size()), 3);
        QCOMPARE(tensors.firstSkipped, (QList<qint64>{5, 6}));
        QVERIFY(std::abs(tensors.events[2].mechanism.isotropicRatio() - 1) < 1e-12);
    }
};

QTEST_MAIN(TestMechanismReaders)
#include "tst_mechanismreaders.moc"
