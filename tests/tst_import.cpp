// Catalogue import: each format read from a small hand-written file, malformed sources of each
// reader, the filters and zones, the written list, detection, and the command line's helpers.
// Expected lines are worked out by hand from the formats' published descriptions.
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueReaders.h"

#include <QFile>
#include <QTest>

using namespace Catalogue;

Q_DECLARE_METATYPE(Catalogue::Format)
Q_DECLARE_METATYPE(Catalogue::Zone)
Q_DECLARE_METATYPE(Catalogue::Read::Status)
Q_DECLARE_METATYPE(Catalogue::Filter)
Q_DECLARE_METATYPE(Catalogue::DepthUnit)
Q_DECLARE_METATYPE(Catalogue::Clock)

// A no-break space in UTF-8: what a space inside a place becomes.
#define NBSP "\xC2\xA0"

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(EQMAP_FIXTURES "/catalogues/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Lines joined, each ending in LF, as the written list has them.
QByteArray lines(const QList<QByteArray>& list) {
    QByteArray out;
    for (const QByteArray& l : list)
        out += l + '\n';
    return out;
}

QByteArray written(const Read& r, Zone zone) {
    return write(r, select(r, {}, zone), zone);
}

// The FDSN text of one event at a UTC time, for the tests of times and numbers.
QByteArray fdsnEvent(const QByteArray& time, const QByteArray& lat = "35", const QByteArray& lon = "139",
                     const QByteArray& depth = "10", const QByteArray& mag = "3") {
    return "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|"
           "Magnitude|MagAuthor|EventLocationName\n"
           "e1|" +
           time + '|' + lat + '|' + lon + '|' + depth + "|a|c|c|e1|mb|" + mag + "|a|P\n";
}

// A JMA hypocentre record, its columns filled field by field as the record's description
// places them; the fields not given are those of an ordinary J record.
QByteArray jmaRecord(const QByteArray& seconds, const QByteArray& latDeg, const QByteArray& latMin,
                     const QByteArray& lonDeg, const QByteArray& lonMin, const QByteArray& depth,
                     const QByteArray& mag, const QByteArray& magType,
                     const QByteArray& date = "202401011610") {
    const QByteArray record = 'J' + date + seconds + "0010" + latDeg + latMin + "0010" + lonDeg + lonMin +
                              "0010" + depth + " 50" + mag + magType + "  " + ' ' + "5 1 1  253" +
                              QByteArray("TEST").leftJustified(24, ' ') + " 12" + 'K';
    if (record.size() != 96) qFatal("a JMA record of %d columns", int(record.size()));
    return record + '\n';
}

// The places (eleventh field) of the written list, in order.
QStringList places(const QByteArray& list) {
    QStringList out;
    for (const QByteArray& line : list.split('\n'))
        if (!line.isEmpty()) out << QString::fromUtf8(line.split(' ').value(10));
    return out;
}

struct Malformed {
    static void columns() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<Read::Status>("status");
        QTest::addColumn<QByteArray>("expected"); // the written list, in UTC
        QTest::addColumn<QList<qint64>>("firstSkipped");
        QTest::addColumn<qint64>("skipped");
    }
    static void check(Format format) {
        QFETCH(QByteArray, input);
        QFETCH(Read::Status, status);
        QFETCH(QByteArray, expected);
        QFETCH(QList<qint64>, firstSkipped);
        QFETCH(qint64, skipped);
        const Read r = read(input, format);
        QCOMPARE(r.status, status);
        QCOMPARE(written(r, Zone::Utc), expected);
        QCOMPARE(r.firstSkipped, firstSkipped);
        QCOMPARE(r.skipped, skipped);
        if (status != Read::Status::Read) QVERIFY(!r.message.isEmpty());
    }
};

const QByteArray kFdsnHeader =
    "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
    "MagType|Magnitude|MagAuthor|EventLocationName\n";
QByteArray fdsnLine(const QByteArray& rest) {
    return "id|" + rest + '\n';
}
const QByteArray kCsvHeader =
    "time,latitude,longitude,depth,mag,magType,nst,gap,dmin,rms,net,id,updated,place,type\n";

const QByteArray kQuakeMlOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<q:quakeml xmlns:q=\"http://quakeml.org/xmlns/quakeml/1.2\" "
    "xmlns=\"http://quakeml.org/xmlns/bed/1.2\">\n<eventParameters publicID=\"p\">\n";
const QByteArray kQuakeMlClose = "</eventParameters>\n</q:quakeml>\n";
QByteArray quakeMlEvent(const QByteArray& lat, const QByteArray& place = "P") {
    return "<event publicID=\"e\"><description><text>" + place +
           "</text><type>region name</type></description>"
           "<origin publicID=\"o\"><time><value>2024-01-01T00:00:00Z</value></time>"
           "<latitude><value>" +
           lat +
           "</value></latitude><longitude><value>139</value></longitude>"
           "<depth><value>10000</value></depth></origin>"
           "<magnitude publicID=\"m\"><mag><value>3</value></mag><type>Mw</type></magnitude></event>\n";
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

  private slots:
    // ---- each format from its fixture

    void fixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Format>("format");
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QList<qint64>>("firstSkipped");

        const QString fdsn = QStringLiteral("fdsn_reversed_extra_column.txt");
        QTest::newRow("FDSN text newest first, an extra column, in JST")
            << fdsn << Format::Fdsn << Zone::Jst
            << lines({"2018 2 7 10 26 13.84 24.1000 121.6900 10.5 5.4 Taiwan mb",
                      "2024 1 1 5 0 0 35.6000 139.7000 48.25 -1.1 - Mj",
                      "2024 1 1 16 10 9.48 37.4874 137.2710 10 7.5 Noto" NBSP "Peninsula," NBSP "Japan Mww"})
            << QList<qint64>{};
        QTest::newRow("FDSN text in UTC")
            << fdsn << Format::Fdsn << Zone::Utc
            << lines({"2018 2 7 1 26 13.84 24.1000 121.6900 10.5 5.4 Taiwan mb",
                      "2023 12 31 20 0 0 35.6000 139.7000 48.25 -1.1 - Mj",
                      "2024 1 1 7 10 9.48 37.4874 137.2710 10 7.5 Noto" NBSP "Peninsula," NBSP "Japan Mww"})
            << QList<qint64>{};
        QTest::newRow("USGS CSV, places quoted with commas and doubled quotes")
            << QStringLiteral("usgs_quoted_place.csv") << Format::UsgsCsv << Zone::Jst
            << lines({"2024 1 1 8 59 59.999 -15.5000 -172.9000 35.2 4.6 Samoa" NBSP "\"Islands\"" NBSP
                      "region mb",
                      "2024 1 1 16 10 9.48 37.4874 137.2710 10 7.5 2024" NBSP "Noto" NBSP "Peninsula," NBSP
                      "Japan" NBSP "Earthquake mww",
                      "2024 1 2 12 4 5 34.4975 -118.6045 7.91 1.52 4km" NBSP "W" NBSP "of" NBSP
                      "Castaic," NBSP "CA ml"})
            << QList<qint64>{};
        QTest::newRow("GeoJSON with one feature of wrong types")
            << QStringLiteral("usgs_wrong_types.geojson") << Format::GeoJson << Zone::Jst
            << lines({"2024 1 1 9 0 0 -20.2500 -179.5000 - - - -",
                      "2024 1 1 16 10 9.48 37.4874 137.2710 10 7.5 Noto" NBSP "Peninsula," NBSP "Japan mww"})
            << QList<qint64>{2};
        QTest::newRow("QuakeML whose preferred origin is the second")
            << QStringLiteral("quakeml_preferred_second_origin.xml") << Format::QuakeMl << Zone::Jst
            << lines({"2024 1 1 0 30 0 35.5000 139.7500 48.5 4.2 Kanto" NBSP "test" NBSP "event -",
                      "2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 HONSHU," NBSP "JAPAN Mj"})
            << QList<qint64>{};
        QTest::newRow("QuakeML places: Flinn-Engdahl region, nearest cities, earthquake name, untyped, "
                      "region name first")
            << QStringLiteral("quakeml_description_kinds.xml") << Format::QuakeMl << Zone::Utc
            << lines({"2011 3 11 5 46 24.12 38.2970 142.3730 29 - NEAR" NBSP "EAST" NBSP "COAST" NBSP
                      "OF" NBSP "HONSHU," NBSP "JAPAN -",
                      "2022 3 16 14 36 32 37.7000 141.6000 57 - Off" NBSP "the" NBSP "coast" NBSP "of" NBSP
                      "Fukushima -",
                      "2023 12 31 15 30 0 35.5000 139.7500 48.5 - Kanto" NBSP "test" NBSP "event -",
                      "2024 1 1 7 10 9.5 37.4967 137.2700 16 - 5" NBSP "km" NBSP "SW" NBSP "of" NBSP
                      "Wajima," NBSP "Japan -",
                      "2024 4 2 23 58 11 23.8100 121.5600 40 - Yonaguni," NBSP "Okinawa -"})
            << QList<qint64>{};
        const QString jma = QStringLiteral("jma_records.txt");
        QTest::newRow("JMA records J U I in JST")
            << jma << Format::Jma << Zone::Jst
            << lines({"1975 6 15 3 4 12.3 35.6917 139.7617 30 4.5 ﾄｳｷｮｳﾜﾝ J",
                      "1990 3 1 0 5 - -7.5000 128.2500 55 -1.1 - B",
                      "2001 9 10 23 59 59.99 -0.5000 126.0000 5.12 -0.7 ｲﾝﾄﾞﾈｼｱ D",
                      "2024 1 1 16 10 9.47 37.4967 137.2700 16 7.6 ﾉﾄﾊﾝﾄｳｵｷ J"})
            << QList<qint64>{3};
        QTest::newRow("JMA records in UTC")
            << jma << Format::Jma << Zone::Utc
            << lines({"1975 6 14 18 4 12.3 35.6917 139.7617 30 4.5 ﾄｳｷｮｳﾜﾝ J",
                      "1990 2 28 15 5 - -7.5000 128.2500 55 -1.1 - B",
                      "2001 9 10 14 59 59.99 -0.5000 126.0000 5.12 -0.7 ｲﾝﾄﾞﾈｼｱ D",
                      "2024 1 1 7 10 9.47 37.4967 137.2700 16 7.6 ﾉﾄﾊﾝﾄｳｵｷ J"})
            << QList<qint64>{3};
        const QByteArray table =
            lines({"2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 能登半島沖 -",
                   "2024 1 1 16 18 42.9 37.4967 137.2383 10 6.1 石川県" NBSP "能登地方 -"});
        QTest::newRow("Japanese table, full-width digits, in UTC as it stands")
            << QStringLiteral("table_japanese_fullwidth.txt") << Format::Table << Zone::Utc << table
            << QList<qint64>{4};
        QTest::newRow("Japanese table in Shift_JIS")
            << QStringLiteral("table_japanese_shift_jis.txt") << Format::Table << Zone::Jst << table
            << QList<qint64>{4};
        QTest::newRow("web list without a header")
            << QStringLiteral("weblist_no_header.txt") << Format::Table << Zone::Utc
            << lines({"2023 12 31 23 59 59.99 35.0000 139.5000 48 -0.5 東京湾" NBSP "奥 -",
                      "2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 能登半島沖 -",
                      "2024 1 1 16 18 42.9 37.4967 137.2383 10 6.1 能登半島沖 -"})
            << QList<qint64>{};
        QTest::newRow("web list with its header, 時 and 分 over one column, minutes marked ' and ′")
            << QStringLiteral("weblist_with_header.txt") << Format::Table << Zone::Utc
            << lines({"2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 石川県能登地方 -",
                      "2024 1 1 16 18 42.9 37.4967 137.2383 10 6.1 石川県能登地方 -",
                      "2024 1 9 17 59 20.3 37.3917 136.6767 9 6 能登半島沖 -"})
            << QList<qint64>{};
    }
    void fixtures() {
        QFETCH(QString, file);
        QFETCH(Format, format);
        QFETCH(Zone, zone);
        QFETCH(QByteArray, expected);
        QFETCH(QList<qint64>, firstSkipped);
        const QByteArray bytes = fixture(file);
        QCOMPARE(detect(bytes), format);
        const Read r = read(bytes);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(r.format, format);
        QCOMPARE(written(r, zone), expected);
        QCOMPARE(r.firstSkipped, firstSkipped);
        QCOMPARE(r.skipped, qint64(firstSkipped.size()));
        QCOMPARE(r.entries, qint64(expected.count('\n') + firstSkipped.size()));
    }

    // ---- malformed sources, one table per reader

    void fdsnMalformed_data() {
        Malformed::columns();
        const QByteArray good = fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|3|a|Good");
        const QByteArray goodOut = "2024 1 1 0 0 0 35.0000 139.0000 10 3 Good mb\n";
        const auto row = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << kFdsnHeader + good + bad + good << Read::Status::Read << goodOut + goodOut
                                << QList<qint64>{3} << qint64(1);
        };
        row("cut short", "id|2024-01-01T00:00:00|35\n");
        row("latitude above 90", fdsnLine("2024-01-01T00:00:00|90.5|139|10|a|c|c|e|mb|3|a|P"));
        row("longitude 360", fdsnLine("2024-01-01T00:00:00|35|360|10|a|c|c|e|mb|3|a|P"));
        row("longitude below -180", fdsnLine("2024-01-01T00:00:00|35|-180.01|10|a|c|c|e|mb|3|a|P"));
        row("depth NaN", fdsnLine("2024-01-01T00:00:00|35|139|nan|a|c|c|e|mb|3|a|P"));
        row("magnitude infinite", fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|inf|a|P"));
        row("latitude overflowing a double", fdsnLine("2024-01-01T00:00:00|1e400|139|10|a|c|c|e|mb|3|a|P"));
        row("depth below -10 km", fdsnLine("2024-01-01T00:00:00|35|139|-10.5|a|c|c|e|mb|3|a|P"));
        row("depth beyond 1000 km", fdsnLine("2024-01-01T00:00:00|35|139|1000.1|a|c|c|e|mb|3|a|P"));
        row("magnitude above 12", fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|12.1|a|P"));
        row("magnitude below -5", fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|-5.5|a|P"));
        row("30 February", fdsnLine("2024-02-30T00:00:00|35|139|10|a|c|c|e|mb|3|a|P"));
        row("hour 24", fdsnLine("2024-01-01T24:00:00|35|139|10|a|c|c|e|mb|3|a|P"));
        row("date without a time", fdsnLine("2024-01-01|35|139|10|a|c|c|e|mb|3|a|P"));
        row("latitude as text", fdsnLine("2024-01-01T00:00:00|north|139|10|a|c|c|e|mb|3|a|P"));
        row("number with trailing text", fdsnLine("2024-01-01T00:00:00|35x|139|10|a|c|c|e|mb|3|a|P"));
        row("binary", QByteArray("\x01\x02\xff\xfe|\x00\x80|\x7f", 10) + '\n');
        row("the last hours of 9999, in the year 10000 in JST",
            fdsnLine("9999-12-31T15:00:00|35|139|10|a|c|c|e|mb|3|a|P"));
        QTest::newRow("edges of the ranges are readable")
            << kFdsnHeader + fdsnLine("2024-01-01T00:00:00|-90|-180|-10|a|c|c|e|mb|-5|a|S") +
                   fdsnLine("2024-01-01T00:00:01|90|359.99|1000|a|c|c|e|mb|12|a|N")
            << Read::Status::Read
            << lines({"2024 1 1 0 0 0 -90.0000 -180.0000 -10 -5 S mb",
                      "2024 1 1 0 0 1 90.0000 359.9900 1000 12 N mb"})
            << QList<qint64>{} << qint64(0);
        QTest::newRow("empty depth and magnitude are unknown, not faults")
            << kFdsnHeader + fdsnLine("2024-01-01T00:00:00|35|139||a|c|c|e|||a|") << Read::Status::Read
            << lines({"2024 1 1 0 0 0 35.0000 139.0000 - - - -"}) << QList<qint64>{} << qint64(0);
        QByteArray many = kFdsnHeader;
        for (int k = 0; k < 7; ++k)
            many += "broken\n";
        many += good;
        QTest::newRow("seven bad lines: the first five named, all counted")
            << many << Read::Status::Read << goodOut << QList<qint64>{2, 3, 4, 5, 6} << qint64(7);
        QTest::newRow("only bad lines")
            << kFdsnHeader + "x|y\n"
            << Read::Status::Empty << QByteArray() << QList<qint64>{2} << qint64(1);
        QTest::newRow("header alone")
            << kFdsnHeader << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("no header naming the columns")
            << QByteArray("a|b|c\n1|2|3\n") << Read::Status::NotACatalogue << QByteArray() << QList<qint64>{}
            << qint64(0);
        QTest::newRow("CR line ends")
            << QByteArray(kFdsnHeader + good + good).replace('\n', '\r') << Read::Status::Read
            << goodOut + goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("a lone CR inside a line ends it")
            << kFdsnHeader + good.chopped(1) + '\r' + good << Read::Status::Read << goodOut + goodOut
            << QList<qint64>{} << qint64(0);
        QTest::newRow("a CR splitting a record: both halves counted")
            << kFdsnHeader + good + "id|2024-01-01T00:00:00|35\r|139|10|a|c|c|e|mb|3|a|P\n" + good
            << Read::Status::Read << goodOut + goodOut << QList<qint64>{3, 4} << qint64(2);
        QTest::newRow("CR LF line ends and a comment line")
            << QByteArray(kFdsnHeader).replace("\n", "\r\n") + "# a comment\r\n" +
                   QByteArray(good).replace("\n", "\r\n")
            << Read::Status::Read << goodOut << QList<qint64>{} << qint64(0);
    }
    void fdsnMalformed() { Malformed::check(Format::Fdsn); }

    void csvMalformed_data() {
        Malformed::columns();
        const QByteArray good =
            "2024-01-01T00:00:00.000Z,35,139,10,3,ml,,,,,ci,x,2024-01-01T00:00:00Z,Good,earthquake\n";
        const QByteArray goodOut = "2024 1 1 0 0 0 35.0000 139.0000 10 3 Good ml\n";
        const auto row = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << kCsvHeader + good + bad + good << Read::Status::Read << goodOut + goodOut
                                << QList<qint64>{3} << qint64(1);
        };
        row("too few fields", "2024-01-01T00:00:00Z,35,139\n");
        row("text after a closing quote",
            "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"A\"B,earthquake\n");
        row("latitude as text", "2024-01-01T00:00:00Z,abc,139,10,3,ml,,,,,ci,x,u,P,earthquake\n");
        row("latitude below -90", "2024-01-01T00:00:00Z,-91,139,10,3,ml,,,,,ci,x,u,P,earthquake\n");
        row("magnitude NaN", "2024-01-01T00:00:00Z,35,139,10,NaN,ml,,,,,ci,x,u,P,earthquake\n");
        row("time in milliseconds", "1704067200000,35,139,10,3,ml,,,,,ci,x,u,P,earthquake\n");
        QTest::newRow("a line break inside quotes is part of the place; line numbers count it")
            << kCsvHeader +
                   "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"Two\nlines\",earthquake\nbad\n" + good
            << Read::Status::Read << "2024 1 1 0 0 0 35.0000 139.0000 10 3 Two" NBSP "lines ml\n" + goodOut
            << QList<qint64>{4} << qint64(1);
        QTest::newRow("a quote left open ends its line's record")
            << kCsvHeader + good + "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"Open,earthquake\n" + good
            << Read::Status::Read << goodOut + goodOut << QList<qint64>{3} << qint64(1);
        QByteArray quoted;
        for (int k : {1, 2, 3, 5, 6, 7, 8, 9, 10}) {
            const QByteArray fraction = QByteArray::number(k == 10 ? 1 : k); // "35.10" is 35.1
            quoted += QByteArrayLiteral("2024 1 1 ") + QByteArray::number(k) + " 0 0 35." + fraction +
                      "000 139." + fraction + "000 1" + QByteArray::number(k) + " 3." + fraction + ' ' +
                      QByteArray::number(k) + NBSP "km" NBSP "N" NBSP "of" NBSP "Place" NBSP +
                      QByteArray::number(k) + "," NBSP "Japan ml\n";
        }
        QTest::newRow("a quote left open among quoted places loses its own line alone")
            << fixture(u"usgs_unclosed_quote.csv"_qs) << Read::Status::Read << quoted << QList<qint64>{5}
            << qint64(1);
        QTest::newRow("a quote open past a field's length ends its line's record")
            << kCsvHeader + good + "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"Open\n" +
                   QByteArray(9000, 'x') + "\",earthquake\n" + good
            << Read::Status::Read << goodOut + goodOut << QList<qint64>{3, 4} << qint64(2);
        QTest::newRow("a quote across lines that leaves its record whole holds")
            << kCsvHeader + "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"A,\nB\",earthquake\r\nbad\r\n" +
                   good
            << Read::Status::Read << "2024 1 1 0 0 0 35.0000 139.0000 10 3 A," NBSP "B ml\n" + goodOut
            << QList<qint64>{4} << qint64(1);
        QTest::newRow("CR line ends")
            << QByteArray(kCsvHeader + good + good).replace('\n', '\r') << Read::Status::Read
            << goodOut + goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("a magnitude type of spaces alone is none")
            << kCsvHeader + QByteArray("2024-01-01T00:00:00Z,35,139,10,3,  \t ,,,,,ci,x,u,,earthquake\n")
            << Read::Status::Read << QByteArray("2024 1 1 0 0 0 35.0000 139.0000 10 3 - -\n")
            << QList<qint64>{} << qint64(0);
        QTest::newRow("no header naming the columns")
            << QByteArray("date,lat,lon\n2024-01-01,35,139\n") << Read::Status::NotACatalogue << QByteArray()
            << QList<qint64>{} << qint64(0);
        QTest::newRow("binary after the header")
            << kCsvHeader + QByteArray("\x00\x01,\xff\xfe,\"\x80", 9) << Read::Status::Empty << QByteArray()
            << QList<qint64>{2} << qint64(1);
    }
    void csvMalformed() { Malformed::check(Format::UsgsCsv); }

    void geoJsonMalformed_data() {
        Malformed::columns();
        const QByteArray good =
            R"({"type":"Feature","properties":{"mag":3,"place":"Good","time":1704067200000,"magType":"ml"},"geometry":{"type":"Point","coordinates":[139,35,10]}})";
        const QByteArray goodOut = "2024 1 1 0 0 0 35.0000 139.0000 10 3 Good ml\n";
        const auto collection = [](const QByteArray& features) {
            return R"({"type":"FeatureCollection","features":[)" + features + "]}";
        };
        const auto row = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << collection(good + ',' + bad + ',' + good) << Read::Status::Read
                                << goodOut + goodOut << QList<qint64>{2} << qint64(1);
        };
        row("coordinates as strings",
            R"({"type":"Feature","properties":{"mag":3,"time":0},"geometry":{"coordinates":["139","35"]}})");
        row("one coordinate",
            R"({"type":"Feature","properties":{"mag":3,"time":0},"geometry":{"coordinates":[139]}})");
        row("time null",
            R"({"type":"Feature","properties":{"mag":3,"time":null},"geometry":{"coordinates":[139,35]}})");
        row("time beyond year 9999",
            R"({"type":"Feature","properties":{"mag":3,"time":1e300},"geometry":{"coordinates":[139,35]}})");
        row("magnitude as text",
            R"({"type":"Feature","properties":{"mag":"3","time":0},"geometry":{"coordinates":[139,35]}})");
        row("place as a number",
            R"({"type":"Feature","properties":{"place":5,"time":0},"geometry":{"coordinates":[139,35]}})");
        row("depth as an object",
            R"({"type":"Feature","properties":{"time":0},"geometry":{"coordinates":[139,35,{}]}})");
        row("latitude 95",
            R"({"type":"Feature","properties":{"time":0},"geometry":{"coordinates":[139,95]}})");
        row("no geometry", R"({"type":"Feature","properties":{"time":0}})");
        row("a feature that is a number", "7");
        QTest::newRow("cut short") << collection(good).chopped(10) << Read::Status::Empty << QByteArray()
                                   << QList<qint64>{} << qint64(0);
        QTest::newRow("type after the features, other members between")
            << "{\"features\":[" + good +
                   "],\"bbox\":[1,2,3,4],\"metadata\":{\"count\":1},"
                   "\"type\":\"FeatureCollection\"}"
            << Read::Status::Read << goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("a broken member outside the features")
            << "{\"type\":\"FeatureCollection\",\"bbox\":[1,2,x],\"features\":[" + good + "]}"
            << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("a broken feature breaks the document")
            << collection(good + ",{\"type\":\"Feature\",\"properties\":{\"time\":01}}," + good)
            << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("text after the document")
            << collection(good) + " x" << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("one Feature alone")
            << good << Read::Status::Read << goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("not a FeatureCollection")
            << QByteArray(R"({"type":"Point","coordinates":[1,2]})") << Read::Status::NotACatalogue
            << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("features not an array")
            << QByteArray(R"({"type":"FeatureCollection","features":{}})") << Read::Status::NotACatalogue
            << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("binary") << QByteArray("{\x00\xff\x01", 4) << Read::Status::Empty << QByteArray()
                                << QList<qint64>{} << qint64(0);
        QTest::newRow("features named twice: the last counts")
            << "{\"type\":\"FeatureCollection\",\"features\":[" + good + "," + good + "],\"features\":[7," +
                   good + "]}"
            << Read::Status::Read << goodOut << QList<qint64>{1} << qint64(1);
        QTest::newRow("a key written with escapes")
            << collection(QByteArray(good).replace("\"geometry\"", "\"ge\\u006fmetry\""))
            << Read::Status::Read << goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("a backslash before a character past ASCII")
            << collection(QByteArray(good).replace("\"time\"", "\"x\":\"\\\xc3\xa9\",\"time\""))
            << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("a string that is not UTF-8")
            << collection(QByteArray(good).replace("\"time\"", "\"x\":\"\xc3\",\"time\""))
            << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("nested deeper than 1024")
            << collection(QByteArray(good).replace("\"time\"", "\"x\":" + QByteArray(1100, '[') +
                                                                   QByteArray(1100, ']') + ",\"time\""))
            << Read::Status::Empty << QByteArray() << QList<qint64>{} << qint64(0);
    }
    void geoJsonMalformed() { Malformed::check(Format::GeoJson); }

    void quakeMlMalformed_data() {
        Malformed::columns();
        const QByteArray goodOut = "2024 1 1 0 0 0 35.0000 139.0000 10 3 P Mw\n";
        QTest::newRow("billion laughs refused, not expanded")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE q:quakeml [\n"
                          " <!ENTITY a \"lol\">\n"
                          " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                          " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                          " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                          " <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                          " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                          " <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                          " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
                          " <!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n"
                          "]>\n") +
                   kQuakeMlOpen + quakeMlEvent("35", "&i;") + kQuakeMlClose
            << Read::Status::Refused << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("external entity refused")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE q:quakeml [<!ENTITY x SYSTEM "
                          "\"file:///etc/passwd\">]>\n") +
                   kQuakeMlOpen + quakeMlEvent("35", "&x;") + kQuakeMlClose
            << Read::Status::Refused << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("a DTD alone refused")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE q:quakeml>\n") + kQuakeMlOpen +
                   quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::Refused << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("latitude 91 and latitude as text skipped")
            << kQuakeMlOpen + quakeMlEvent("35") + quakeMlEvent("91") + quakeMlEvent("north") +
                   quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::Read << goodOut + goodOut << QList<qint64>{2, 3} << qint64(2);
        QTest::newRow("an event without an origin skipped")
            << kQuakeMlOpen +
                   "<event publicID=\"x\"><magnitude "
                   "publicID=\"m\"><mag><value>3</value></mag></magnitude></event>\n" +
                   quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::Read << goodOut << QList<qint64>{1} << qint64(1);
        QTest::newRow("an origin in another namespace is not an origin")
            << kQuakeMlOpen +
                   QByteArray(quakeMlEvent("35")).replace("<origin ", "<origin xmlns=\"urn:other\" ") +
                   quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::Read << goodOut << QList<qint64>{1} << qint64(1);
        QTest::newRow("cut short inside the second event")
            << kQuakeMlOpen + quakeMlEvent("35") + quakeMlEvent("35").left(120) << Read::Status::Read
            << goodOut << QList<qint64>{2} << qint64(1);
        QTest::newRow("root in the wrong namespace")
            << QByteArray("<quakeml xmlns=\"http://quakeml.org/xmlns/bed/1.2\"></quakeml>")
            << Read::Status::NotACatalogue << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("binary") << QByteArray("<\x00\xff\x01\x02", 5) << Read::Status::NotACatalogue
                                << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("no events") << kQuakeMlOpen + kQuakeMlClose << Read::Status::Empty << QByteArray()
                                   << QList<qint64>{} << qint64(0);
        QTest::newRow("an encoding neither expat nor Qt knows refused")
            << QByteArray(kQuakeMlOpen).replace("UTF-8", "x-bogus-42") + quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::NotACatalogue << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("a DTD refused in a document Qt decodes")
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!DOCTYPE q:quakeml [<!ENTITY x "
                   "SYSTEM \"file:///etc/passwd\">]>\n") +
                   kQuakeMlOpen.sliced(kQuakeMlOpen.indexOf('\n') + 1) + quakeMlEvent("35", "&x;") +
                   kQuakeMlClose
            << Read::Status::Refused << QByteArray() << QList<qint64>{} << qint64(0);
        QTest::newRow("bytes Shift_JIS does not hold break the document where they stand")
            << QByteArray(kQuakeMlOpen).replace("UTF-8", "Shift_JIS") + quakeMlEvent("35") +
                   quakeMlEvent("35", "\x94\x5c\x82\xff") + quakeMlEvent("35") + kQuakeMlClose
            << Read::Status::Read << goodOut << QList<qint64>{2} << qint64(1);
    }
    void quakeMlMalformed() { Malformed::check(Format::QuakeMl); }

    // A QuakeML document in the encoding its declaration names: one expat reads itself, or one Qt
    // decodes for it. The place shows that its characters came through.
    void quakeMlEncodings_data() {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QByteArray>("place");  // in that encoding
        QTest::addColumn<bool>("acrossBlocks"); // the place's first character split between megabytes
        QTest::addColumn<QString>("expected");
        const QByteArray notoSjis("\x94\x5c\x93\x6f\x94\xbc\x93\x87\x89\xab");
        QTest::newRow("Shift_JIS, a place in Japanese, a trail byte 0x5C among them")
            << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") << notoSjis << false
            << u"能登半島沖"_qs;
        QTest::newRow("Shift_JIS, a character split between the blocks fed to the parser")
            << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") << notoSjis << true
            << u"能登半島沖"_qs;
        QTest::newRow("EUC-JP") << QByteArray("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>")
                                << QByteArray("\xc7\xbd\xc5\xd0\xc8\xbe\xc5\xe7\xb2\xad") << false
                                << u"能登半島沖"_qs;
        QTest::newRow("windows-1252 named in lower case between single quotes, a right quote 0x92")
            << QByteArray("<?xml version='1.0' encoding = 'windows-1252' standalone='yes'?>")
            << QByteArray("L\x92"
                          "Aquila")
            << false << u"L\u2019Aquila"_qs;
        QTest::newRow("ISO-8859-15, the euro sign at 0xA4")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>")
            << QByteArray("\xc6r\xf8sk\xf8"
                          "bing \xa4")
            << false
            << u"\u00c6r\u00f8sk\u00f8"
               "bing \u20ac"_qs;
        QTest::newRow("ISO-8859-1, read by expat itself, 0xA4 the currency sign")
            << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")
            << QByteArray("\xc6r\xf8sk\xf8"
                          "bing \xa4")
            << false
            << u"\u00c6r\u00f8sk\u00f8"
               "bing \u00a4"_qs;
    }
    void quakeMlEncodings() {
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, place);
        QFETCH(bool, acrossBlocks);
        QFETCH(QString, expected);
        QByteArray document = declaration + kQuakeMlOpen.sliced(kQuakeMlOpen.indexOf('\n'));
        if (acrossBlocks) {
            // A comment long enough that the place's first byte is the last of the first megabyte.
            const QByteArray beforePlace = "-->\n<event publicID=\"e\"><description><text>";
            document += "<!--";
            document += QByteArray((1 << 20) - 1 - document.size() - beforePlace.size(), 'x') + "-->\n";
            QCOMPARE(document.size() + beforePlace.size() - 4, qsizetype((1 << 20) - 1));
        }
        const Read r = read(document + quakeMlEvent("35", place) + kQuakeMlClose, Format::QuakeMl);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(places(written(r, Zone::Utc)), QStringList{QString(expected).replace(u' ', QChar(0xA0))});
    }

    // A broken document is described in the program's words, where it broke: line and column
    // (from 1, in bytes), for the faults files show most; in expat's for the rare ones.
    void quakeMlFaultWords_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // kQuakeMlOpen takes three lines, each event one.
        const QByteArray oneEvent = kQuakeMlOpen + quakeMlEvent("35");
        QTest::newRow("no element found, before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n")
            << u"This XML document could not be read: it ends with its root element missing or not closed "
               u"(line 2, column 1)."_qs;
        QTest::newRow("no element found, the root left open")
            << oneEvent
            << u"The XML document breaks off at line 5, column 1: it ends with its root element missing or "
               u"not closed."_qs;
        QTest::newRow("unclosed token, cut inside a tag")
            << oneEvent + "<event publicID=\"e"
            << u"The XML document breaks off at line 5, column 1: a tag or other markup is cut off."_qs;
        QTest::newRow("mismatched tag")
            << oneEvent + "<event publicID=\"e\"></origin>\n"
            << u"The XML document breaks off at line 5, column 23: an end tag does not match the element it "
               u"closes."_qs;
        QTest::newRow("not well-formed, a control character")
            << oneEvent + "<event publicID=\"e\">\x01</event>\n"
            << u"The XML document breaks off at line 5, column 21: it is not well-formed: a character or "
               u"markup is not allowed there."_qs;
        QTest::newRow("undefined entity")
            << oneEvent + "<event publicID=\"e\">&nowhere;</event>\n"
            << u"The XML document breaks off at line 5, column 21: it refers to an entity that is not "
               u"defined."_qs;
        QTest::newRow("junk after the document element")
            << oneEvent + kQuakeMlClose + "<quakeml/>\n"
            << u"The XML document breaks off at line 7, column 1: there is more after the end of its root "
               u"element."_qs;
        QTest::newRow("a rarer fault in expat's words")
            << oneEvent + "<event publicID=\"a\" publicID=\"b\"></event>\n"
            << u"The XML document breaks off at line 5, column 21: duplicate attribute."_qs;
        QTest::newRow("an encoding neither expat nor Qt knows")
            << QByteArray(kQuakeMlOpen).replace("UTF-8", "x-bogus-42") + kQuakeMlClose
            << u"This XML document is in the encoding x-bogus-42, which cannot be read."_qs;
    }
    void quakeMlFaultWords() {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Read r = read(input, Format::QuakeMl);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
    }

    // The place of a QuakeML event: the first description of the kinds services write, in the
    // order region name, Flinn-Engdahl region, nearest cities, earthquake name, untyped.
    void quakeMlPlaces_data() {
        QTest::addColumn<QByteArray>("descriptions");
        QTest::addColumn<QString>("place");
        const auto description = [](const QByteArray& type, const QByteArray& text) {
            return "<description>" + (type.isEmpty() ? QByteArray() : "<type>" + type + "</type>") +
                   "<text>" + text + "</text></description>";
        };
        QTest::newRow("region name") << description("region name", "HONSHU, JAPAN") << u"HONSHU, JAPAN"_qs;
        QTest::newRow("Flinn-Engdahl region")
            << description("Flinn-Engdahl region", "NEAR EAST COAST OF HONSHU, JAPAN")
            << u"NEAR EAST COAST OF HONSHU, JAPAN"_qs;
        QTest::newRow("nearest cities")
            << description("nearest cities", "5 km SW of Wajima, Japan") << u"5 km SW of Wajima, Japan"_qs;
        QTest::newRow("earthquake name") << description("earthquake name", "Kanto") << u"Kanto"_qs;
        QTest::newRow("without a type") << description("", "Off Fukushima") << u"Off Fukushima"_qs;
        QTest::newRow("region name before Flinn-Engdahl region, whatever the order")
            << description("Flinn-Engdahl region", "FE") + description("region name", "Region")
            << u"Region"_qs;
        QTest::newRow("Flinn-Engdahl region before nearest cities")
            << description("nearest cities", "Cities") + description("Flinn-Engdahl region", "FE")
            << u"FE"_qs;
        QTest::newRow("nearest cities before earthquake name")
            << description("earthquake name", "Name") + description("nearest cities", "Cities")
            << u"Cities"_qs;
        QTest::newRow("earthquake name before an untyped one")
            << description("", "Untyped") + description("earthquake name", "Name") << u"Name"_qs;
        QTest::newRow("a felt report is no place") << description("felt report", "Felt in Sendai") << u"-"_qs;
        QTest::newRow("the first of a kind")
            << description("region name", "First") + description("region name", "Second") << u"First"_qs;
    }
    void quakeMlPlaces() {
        QFETCH(QByteArray, descriptions);
        QFETCH(QString, place);
        const QByteArray event =
            "<event publicID=\"e\">" + descriptions +
            "<origin publicID=\"o\"><time><value>2024-01-01T00:00:00Z</value></time>"
            "<latitude><value>35</value></latitude><longitude><value>139</value></longitude>"
            "</origin></event>\n";
        const Read r = read(kQuakeMlOpen + event + kQuakeMlClose);
        QCOMPARE(places(written(r, Zone::Utc)), QStringList{QString(place).replace(u' ', QChar(0xA0))});
    }

    // What a source says of itself as a whole goes into the notice: QuakeML depths that look like
    // kilometres, events without a preferred origin, bytes that are not text; and the depth unit
    // asked for.
    void remarks_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<DepthUnit>("unit");
        QTest::addColumn<QByteArray>("depths"); // the written depths, one a line
        QTest::addColumn<QString>("message");
        const auto event = [](const QByteArray& depth, const QByteArray& type = "earthquake") {
            return "<event publicID=\"e\"><type>" + type +
                   "</type><origin publicID=\"o\"><time><value>2011-03-11T05:46:24Z</value></time>"
                   "<latitude><value>38.3</value></latitude><longitude><value>142.4</value></longitude>"
                   "<depth><value>" +
                   depth + "</value></depth></origin></event>\n";
        };
        const auto document = [](const QByteArray& events) { return kQuakeMlOpen + events + kQuakeMlClose; };
        const QString shallow = u"Every depth is under 1 km: the file may give kilometres where QuakeML asks "
                                u"for metres."_qs;
        QTest::newRow("every depth under 1 km")
            << document(event("29.0") + event("500")) << DepthUnit::AsStated << QByteArray("0.029\n0.5\n")
            << shallow;
        QTest::newRow("one depth of 1 km") << document(event("29.0") + event("1000")) << DepthUnit::AsStated
                                           << QByteArray("0.029\n1\n") << QString();
        QTest::newRow("explosions and quarry blasts alone")
            << document(event("29", "explosion") + event("500", "quarry blast")) << DepthUnit::AsStated
            << QByteArray("0.029\n0.5\n") << QString();
        QTest::newRow("an earthquake among explosions")
            << document(event("29", "nuclear explosion") + event("500")) << DepthUnit::AsStated
            << QByteArray("0.029\n0.5\n") << shallow;
        QTest::newRow("no depth at all")
            << document(event("") + event("")) << DepthUnit::AsStated << QByteArray("-\n-\n") << QString();
        QTest::newRow("kilometres asked")
            << document(event("29.0") + event("500")) << DepthUnit::Kilometres << QByteArray("29\n500\n")
            << u"Depths read in kilometres, as asked, where the format gives metres."_qs;
        QTest::newRow("kilometres asked: beyond 1000 km is unreadable")
            << document(event("29.0") + event("1500")) << DepthUnit::Kilometres << QByteArray("29\n")
            << u"Depths read in kilometres, as asked, where the format gives metres."_qs;
        QTest::newRow("metres asked of FDSN text")
            << fdsnEvent("2011-03-11T05:46:24", "38.3", "142.4", "29000") << DepthUnit::Metres
            << QByteArray("29\n")
            << u"Depths read in metres, as asked, where the format gives kilometres."_qs;
        QTest::newRow("Latin-1 places in FDSN text")
            << QByteArray(fdsnEvent("2024-01-01T00:00:00")).replace("|P\n", "|Z\xfcrich\n") +
                   fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|3|a|Gen\xe8ve")
            << DepthUnit::AsStated << QByteArray("10\n10\n")
            << u"2 place(s) or magnitude type(s) held bytes that are not UTF-8: they are shown as \uFFFD."_qs;
        const QByteArray twoOrigins =
            "<event publicID=\"e\"><origin publicID=\"a\"><time><value>2011-03-11T05:46:24Z</value></time>"
            "<latitude><value>38</value></latitude><longitude><value>142</value></longitude>"
            "<depth><value>20000</value></depth></origin>"
            "<origin publicID=\"b\"><time><value>2011-03-11T05:46:25Z</value></time>"
            "<latitude><value>38</value></latitude><longitude><value>142</value></longitude>"
            "<depth><value>30000</value></depth></origin></event>\n";
        QTest::newRow("two origins and no preferred one: the first, said")
            << document(twoOrigins) << DepthUnit::AsStated << QByteArray("20\n")
            << u"1 event(s) name no preferred origin among their origins: their first origin was taken."_qs;
        QTest::newRow("a preferred origin the event does not hold: the first, said")
            << document(QByteArray(event("20000"))
                            .replace("<type>", "<preferredOriginID>x</preferredOriginID><type>"))
            << DepthUnit::AsStated << QByteArray("20\n")
            << u"1 event(s) name no preferred origin among their origins: their first origin was taken."_qs;
    }
    void remarks() {
        QFETCH(QByteArray, input);
        QFETCH(DepthUnit, unit);
        QFETCH(QByteArray, depths);
        QFETCH(QString, message);
        const Read r = read(input, Format::Auto, {}, unit);
        QCOMPARE(r.status, Read::Status::Read);
        QByteArray written;
        for (const QByteArray& line : Catalogue::write(r, select(r, {}, Zone::Utc), Zone::Utc).split('\n'))
            if (!line.isEmpty()) written += line.split(' ').value(8) + '\n';
        QCOMPARE(written, depths);
        QCOMPARE(r.message, message);
    }

    void jmaMalformed_data() {
        Malformed::columns();
        const QByteArray good = jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J");
        const QByteArray goodOut = "2024 1 1 7 10 9.47 37.4967 137.2700 16 7.6 TEST J\n";
        const auto row = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << good + bad + good << Read::Status::Read << goodOut + goodOut
                                << QList<qint64>{2} << qint64(1);
        };
        row("cut short before the longitude", good.left(30) + '\n');
        row("record type X", 'X' + good.mid(1));
        row("minutes of arc 60", jmaRecord("0947", " 37", "6000", " 137", "1620", " 1600", "76", "J"));
        row("latitude 95", jmaRecord("0947", " 95", "0000", " 137", "1620", " 1600", "76", "J"));
        row("magnitude code D5", jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "D5", "J"));
        row("letters in the seconds", jmaRecord("09x7", " 37", "2980", " 137", "1620", " 1600", "76", "J"));
        row("three blanks ending a depth of two decimals",
            jmaRecord("0947", " 37", "2980", " 137", "1620", "03   ", "76", "J"));
        row("the first hours of year 1, before it in UTC",
            jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J", "000101010859"));
        row("day 32", jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J", "202401321610"));
        QTest::newRow("CR line ends") << QByteArray(good + good).replace('\n', '\r') << Read::Status::Read
                                      << goodOut + goodOut << QList<qint64>{} << qint64(0);
        QTest::newRow("only bad records")
            << QByteArray("J2024\n") << Read::Status::Empty << QByteArray() << QList<qint64>{1} << qint64(1);
    }
    void jmaMalformed() { Malformed::check(Format::Jma); }

    // A field beyond 1000 characters makes its record unreadable in every reader; 1000 Japanese
    // characters (3000 bytes) are still a field.
    void longFields_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("events");
        QTest::addColumn<QList<qint64>>("firstSkipped");
        const QByteArray longest = QByteArray(1000, 'x');
        const QByteArray tooLong = QByteArray(1001, 'x');
        const QByteArray kanji = QString(1000, QChar(u'震')).toUtf8();
        const QByteArray huge = QByteArray(3 << 20, 'x');
        const auto fdsn = [](const QByteArray& place, const QByteArray& type = "mb") {
            return kFdsnHeader + fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|" + type + "|3|a|Good") +
                   fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|" + type + "|3|a|" + place);
        };
        QTest::newRow("FDSN, 1000 characters") << fdsn(longest) << qint64(2) << QList<qint64>{};
        QTest::newRow("FDSN, 1000 Japanese characters") << fdsn(kanji) << qint64(2) << QList<qint64>{};
        QTest::newRow("FDSN, 1001 characters") << fdsn(tooLong) << qint64(1) << QList<qint64>{3};
        QTest::newRow("FDSN, 3 MB") << fdsn(huge) << qint64(1) << QList<qint64>{3};
        QTest::newRow("FDSN, a magnitude type of 1001")
            << fdsn("P", tooLong) << qint64(0) << QList<qint64>{2, 3};
        QTest::newRow("FDSN, a latitude of 1001")
            << kFdsnHeader +
                   fdsnLine("2024-01-01T00:00:00|35." + QByteArray(999, '0') + "|139|10|a|c|c|e|mb|3|a|P")
            << qint64(0) << QList<qint64>{2};
        const auto csv = [&](const QByteArray& place) {
            return kCsvHeader + "2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,\"" + place +
                   "\",earthquake\n2024-01-01T00:00:00Z,35,139,10,3,ml,,,,,ci,x,u,Good,earthquake\n";
        };
        QTest::newRow("CSV, 1000 characters quoted") << csv(longest) << qint64(2) << QList<qint64>{};
        QTest::newRow("CSV, 1001 characters quoted") << csv(tooLong) << qint64(1) << QList<qint64>{2};
        QTest::newRow("CSV, 3 MB quoted") << csv(huge) << qint64(1) << QList<qint64>{2};
        QTest::newRow("CSV, 3 MB unquoted")
            << QByteArray(csv(huge)).replace('"', ' ') << qint64(1) << QList<qint64>{2};
        const auto geoJson = [](const QByteArray& place) {
            const QByteArray feature = "{\"type\":\"Feature\",\"properties\":{\"place\":\"" + place +
                                       "\",\"time\":0},\"geometry\":{\"coordinates\":[139,35]}}";
            return "{\"type\":\"FeatureCollection\",\"features\":[" + feature + ',' +
                   QByteArray(feature).replace(place, "Good") + "]}";
        };
        QTest::newRow("GeoJSON, 1000 characters") << geoJson(longest) << qint64(2) << QList<qint64>{};
        QTest::newRow("GeoJSON, 1001 characters") << geoJson(tooLong) << qint64(1) << QList<qint64>{1};
        QTest::newRow("QuakeML, 1000 characters")
            << kQuakeMlOpen + quakeMlEvent("35", longest) + quakeMlEvent("35") + kQuakeMlClose << qint64(2)
            << QList<qint64>{};
        QTest::newRow("QuakeML, 1001 characters")
            << kQuakeMlOpen + quakeMlEvent("35", tooLong) + quakeMlEvent("35") + kQuakeMlClose << qint64(1)
            << QList<qint64>{1};
        QTest::newRow("QuakeML, a latitude of 1001")
            << kQuakeMlOpen + quakeMlEvent("35." + QByteArray(999, '0')) + quakeMlEvent("35") + kQuakeMlClose
            << qint64(1) << QList<qint64>{1};
        const auto table = [](const QByteArray& place) {
            return "time,lat,lon,place\n2024-01-01 00:00:00,35,139," + place +
                   "\n2024-01-01 00:00:00,35,139,Good\n";
        };
        QTest::newRow("table, 1000 characters") << table(longest) << qint64(2) << QList<qint64>{};
        QTest::newRow("table, 1001 characters") << table(tooLong) << qint64(1) << QList<qint64>{2};
        QTest::newRow("table, 3 MB") << table(huge) << qint64(1) << QList<qint64>{2};
        QTest::newRow("web list, 1001 characters")
            << "2024  1  1 16:10  9.5  37°29.8'N 137°16.2'E  16  7.6 " + tooLong +
                   "\n2024  1  1 16:10  9.5  37°29.8'N 137°16.2'E  16  7.6 Good\n"
            << qint64(1) << QList<qint64>{1};
        const QByteArray jma = jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J");
        QTest::newRow("JMA, a record of 1001 columns")
            << jma.chopped(1) + QByteArray(1001 - 96, ' ') + '\n' + jma << qint64(1) << QList<qint64>{1};
        QTest::newRow("JMA, a record of 3 MB")
            << jma.chopped(1) + huge + '\n' + jma << qint64(1) << QList<qint64>{1};
    }
    void longFields() {
        QFETCH(QByteArray, input);
        QFETCH(qint64, events);
        QFETCH(QList<qint64>, firstSkipped);
        const Read r = read(input);
        QCOMPARE(qint64(r.events.size()), events);
        QCOMPARE(r.firstSkipped, firstSkipped);
        QCOMPARE(r.skipped, qint64(firstSkipped.size()));
        QVERIFY(r.strings.size() <= 3000 + 10);
    }

    // Implied decimal points, fixed depths, one-digit fractions, signs and magnitude codes.
    void jmaFields_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("expected"); // in JST
        QTest::newRow("two implied decimals")
            << jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J")
            << QByteArray("2024 1 1 16 10 9.47 37.4967 137.2700 16 7.6 TEST J");
        QTest::newRow("fixed depth, three digits and two blanks")
            << jmaRecord("12  ", " 35", "30  ", " 139", "45  ", "030  ", "45", "J")
            << QByteArray("2024 1 1 16 10 12 35.5000 139.7500 30 4.5 TEST J");
        QTest::newRow("one-digit fractions followed by a blank")
            << jmaRecord("123 ", " 35", "415 ", " 139", "457 ", " 301 ", "45", "J")
            << QByteArray("2024 1 1 16 10 12.3 35.6917 139.7617 30.1 4.5 TEST J");
        QTest::newRow("blank seconds kept as unknown")
            << jmaRecord("    ", " 35", "0000", " 139", "0000", " 1000", "45", "J")
            << QByteArray("2024 1 1 16 10 - 35.0000 139.0000 10 4.5 TEST J");
        QTest::newRow("blank depth and magnitude")
            << jmaRecord("0000", " 35", "0000", " 139", "0000", "     ", "  ", " ")
            << QByteArray("2024 1 1 16 10 0 35.0000 139.0000 - - TEST -");
        QTest::newRow("minus then blank: minutes take the sign")
            << jmaRecord("0000", "- 7", "3000", "-179", "3000", " 1000", "45", "B")
            << QByteArray("2024 1 1 16 10 0 -7.5000 -179.5000 10 4.5 TEST B");
        QTest::newRow("magnitude -7 is -0.7")
            << jmaRecord("0000", " 35", "0000", " 139", "0000", " 1000", "-7", "V")
            << QByteArray("2024 1 1 16 10 0 35.0000 139.0000 10 -0.7 TEST V");
        QTest::newRow("magnitude A1 is -1.1")
            << jmaRecord("0000", " 35", "0000", " 139", "0000", " 1000", "A1", "V")
            << QByteArray("2024 1 1 16 10 0 35.0000 139.0000 10 -1.1 TEST V");
        QTest::newRow("magnitude B0 is -2.0")
            << jmaRecord("0000", " 35", "0000", " 139", "0000", " 1000", "B0", "V")
            << QByteArray("2024 1 1 16 10 0 35.0000 139.0000 10 -2 TEST V");
        QTest::newRow("magnitude C5 is -3.5")
            << jmaRecord("0000", " 35", "0000", " 139", "0000", " 1000", "C5", "V")
            << QByteArray("2024 1 1 16 10 0 35.0000 139.0000 10 -3.5 TEST V");
        QTest::newRow("seconds 59.99")
            << jmaRecord("5999", " 35", "0000", " 139", "0000", " 1000", "45", "J", "202401010859")
            << QByteArray("2024 1 1 8 59 59.99 35.0000 139.0000 10 4.5 TEST J");
    }
    void jmaFields() {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, expected);
        const Read r = read(record, Format::Jma);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(written(r, Zone::Jst), expected + '\n');
    }

    void tableMalformed_data() {
        Malformed::columns();
        const QByteArray header = "time,lat,lon,depth,mag,place\n";
        const QByteArray good = "2024-01-01 00:00:00,35,139,10,3,Good\n";
        const QByteArray goodOut = "2024 1 1 0 0 0 35.0000 139.0000 10 3 Good -\n";
        const auto row = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << header + good + bad + good << Read::Status::Read << goodOut + goodOut
                                << QList<qint64>{3} << qint64(1);
        };
        row("latitude 95", "2024-01-01 00:00:00,95,139,10,3,P\n");
        row("north on a longitude", "2024-01-01 00:00:00,35,139N,10,3,P\n");
        row("60 minutes of arc", "2024-01-01 00:00:00,35°60'N,139,10,3,P\n");
        row("no latitude", "2024-01-01 00:00:00,,139,10,3,P\n");
        row("depth as a word", "2024-01-01 00:00:00,35,139,deep,3,P\n");
        row("magnitude 13", "2024-01-01 00:00:00,35,139,10,M13,P\n");
        row("13th month", "2024-13-01 00:00:00,35,139,10,3,P\n");
        row("a date without a time", "2024-01-01,35,139,10,3,P\n");
        row("binary", QByteArray("\x01\xff,\x00,\x80\n", 7));
        // A date in columns of its own: a month or a day past 255 is not taken for one a byte holds.
        const QByteArray columns = "year,month,day,hour,minute,second,lat,lon,depth,mag\n";
        const QByteArray goodColumns = "2024,1,1,0,0,0,35,139,10,3\n";
        const auto columnsRow = [&](const char* name, const QByteArray& bad) {
            QTest::newRow(name) << columns + goodColumns + bad + goodColumns << Read::Status::Read
                                << QByteArray("2024 1 1 0 0 0 35.0000 139.0000 10 3 - -\n").repeated(2)
                                << QList<qint64>{3} << qint64(1);
        };
        columnsRow("month 257 in a column", "2024,257,1,0,0,0,35,139,10,3\n");
        columnsRow("day 257 in a column", "2024,1,257,0,0,0,35,139,10,3\n");
        columnsRow("29 February of a common year in columns", "2023,2,29,0,0,0,35,139,10,3\n");
        columnsRow("31 April in columns", "2024,4,31,0,0,0,35,139,10,3\n");
        QTest::newRow("CR line ends")
            << QByteArray(header + good + good).replace('\n', '\r') << Read::Status::Read << goodOut + goodOut
            << QList<qint64>{} << qint64(0);
        QTest::newRow("a header and nothing readable")
            << header + "x,y,z\n"
            << Read::Status::Empty << QByteArray() << QList<qint64>{2} << qint64(1);
    }
    void tableMalformed() { Malformed::check(Format::Table); }

    // The shapes tables come in, one record each.
    void tableShapes_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("commas, English names, units in the cells")
            << QByteArray(
                   "time,lat,lng,depth,mag,place\n2024-01-01 16:10:09.5,37.4967,137.27,16km,M7.6,Noto\n")
            << QByteArray("2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 Noto -");
        QTest::newRow("semicolons, date and time apart, no seconds")
            << QByteArray("Date;Time;Latitude;Longitude;Depth;Magnitude;Region\n"
                          "2024/01/01;16:10;37.5;137.25;10;7.6;Noto Peninsula\n")
            << QByteArray("2024 1 1 16 10 - 37.5000 137.2500 10 7.6 Noto" NBSP "Peninsula -");
        QTest::newRow("tabs, southern and western hemispheres")
            << QByteArray(
                   "time\tlatitude\tlongitude\tdepth\tmag\n2024-01-01T00:00:00\t15°30'S\t70°15'W\t100\t5\n")
            << QByteArray("2024 1 1 0 0 0 -15.5000 -70.2500 100 5 - -");
        QTest::newRow("spaces, the date and time of one column split in two")
            << QByteArray(
                   "発生時刻 震央地名 緯度 経度 深さ M\n2024/01/01 16:10 能登半島沖 37.5N 137.3E 10km M7.6\n")
            << QByteArray("2024 1 1 16 10 - 37.5000 137.3000 10 7.6 能登半島沖 -");
        QTest::newRow("degrees, minutes and seconds with primes")
            << QByteArray("lat,lon,time\n37°29′48″N,137°16′12″E,2024-01-01T16:10:09.5\n")
            << QByteArray("2024 1 1 16 10 9.5 37.4967 137.2700 - - - -");
        QTest::newRow("the magnitude's letters are its type")
            << QByteArray("time lat lon mag\n2024-01-01T00:00:00 10 20 Mw6.5\n")
            << QByteArray("2024 1 1 0 0 0 10.0000 20.0000 - 6.5 - Mw");
        QTest::newRow("a zone letter is kept as it stands")
            << QByteArray("time,lat,lon\n2024-01-01T07:10:09.480Z,37,137\n")
            << QByteArray("2024 1 1 7 10 9.48 37.0000 137.0000 - - - -");
        QTest::newRow("Japanese date, time and hemisphere words")
            << QByteArray("発生日時,緯度,経度,深さ,マグニチュード,震央地名\n"
                          "2024年1月1日 16時10分09.5秒,北緯37.5度,東経137.25度,10,7.6,能登半島沖\n")
            << QByteArray("2024 1 1 16 10 9.5 37.5000 137.2500 10 7.6 能登半島沖 -");
        QTest::newRow("unknown magnitude and depth written as such")
            << QByteArray(
                   "年,月,日,時,分,秒,緯度,経度,深さ,Ｍ,震央地名\n2024,1,1,16,10,,37.5,137.25,不明,－,沖\n")
            << QByteArray("2024 1 1 16 10 - 37.5000 137.2500 - - 沖 -");
        QTest::newRow("a unit set apart from its name in a header of spaces")
            << QByteArray("年 月 日 時 分 秒 緯度 経度 深さ (km) M 震央地名\n"
                          "2024 1 1 16:10 9.5 37.5 137.25 10 7.6 能登\n")
            << QByteArray("2024 1 1 16 10 9.5 37.5000 137.2500 10 7.6 能登 -");
        QTest::newRow("hh:mm:ss under 時 分 秒")
            << QByteArray("年 月 日 時 分 秒 緯度 経度 深さ M 震央地名\n2024 1 1 16:10:09.5 37.5 137.25 10 "
                          "7.6 能登\n")
            << QByteArray("2024 1 1 16 10 9.5 37.5000 137.2500 10 7.6 能登 -");
        QTest::newRow("web list with the date in one cell")
            << QByteArray("2024/01/01 16:10:09.5 37.5 137.25 10 M7.6 能登\n")
            << QByteArray("2024 1 1 16 10 9.5 37.5000 137.2500 10 7.6 能登 -");
        QTest::newRow("web list, ideographic spaces and full-width signs")
            << QByteArray(
                   "２０２４　１　１　１６：１０　９．５　３７°２９．８′Ｎ　１３７°１６．２′Ｅ　１０ｋｍ　"
                   "－０．５　能登\n")
            << QByteArray("2024 1 1 16 10 9.5 37.4967 137.2700 10 -0.5 能登 -");
    }
    void tableShapes() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(detect(input), Format::Table);
        const Read r = read(input);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(r.skipped, qint64(0));
        // Tables state no zone: the same list in either zone.
        QCOMPARE(written(r, Zone::Jst), expected + '\n');
        QCOMPARE(written(r, Zone::Utc), expected + '\n');
    }

    // ---- times, numbers and the order of the written list

    void times_data() {
        QTest::addColumn<QByteArray>("time"); // as an FDSN service gives it, UTC
        QTest::addColumn<QByteArray>("jst");  // the written date and time fields
        QTest::addColumn<QByteArray>("utc");
        QTest::newRow("into the new year") << QByteArray("2023-12-31T20:00:00")
                                           << QByteArray("2024 1 1 5 0 0") << QByteArray("2023 12 31 20 0 0");
        QTest::newRow("into a leap day") << QByteArray("2024-02-28T15:00:00") << QByteArray("2024 2 29 0 0 0")
                                         << QByteArray("2024 2 28 15 0 0");
        QTest::newRow("past 28 February of a common year")
            << QByteArray("2023-02-28T15:00:00") << QByteArray("2023 3 1 0 0 0")
            << QByteArray("2023 2 28 15 0 0");
        QTest::newRow("1900 has no leap day")
            << QByteArray("1900-02-28T20:00:00") << QByteArray("1900 3 1 5 0 0")
            << QByteArray("1900 2 28 20 0 0");
        QTest::newRow("2000 has one") << QByteArray("2000-02-28T20:00:00") << QByteArray("2000 2 29 5 0 0")
                                      << QByteArray("2000 2 28 20 0 0");
        QTest::newRow("before 1970") << QByteArray("1923-09-01T02:58:32Z") << QByteArray("1923 9 1 11 58 32")
                                     << QByteArray("1923 9 1 2 58 32");
        QTest::newRow("an offset given") << QByteArray("2024-01-01T16:10:09+09:00")
                                         << QByteArray("2024 1 1 16 10 9") << QByteArray("2024 1 1 7 10 9");
        QTest::newRow("fractions rounded to milliseconds")
            << QByteArray("2024-01-01T00:00:09.4567Z") << QByteArray("2024 1 1 9 0 9.457")
            << QByteArray("2024 1 1 0 0 9.457");
        QTest::newRow("rounding carries into the minute")
            << QByteArray("2024-01-01T00:00:59.9996") << QByteArray("2024 1 1 9 1 0")
            << QByteArray("2024 1 1 0 1 0");
        QTest::newRow("trailing zeros of the fraction dropped")
            << QByteArray("2024-01-01T00:00:13.800") << QByteArray("2024 1 1 9 0 13.8")
            << QByteArray("2024 1 1 0 0 13.8");
        QTest::newRow("no seconds") << QByteArray("2024-01-01T00:00") << QByteArray("2024 1 1 9 0 -")
                                    << QByteArray("2024 1 1 0 0 -");
    }
    void times() {
        QFETCH(QByteArray, time);
        QFETCH(QByteArray, jst);
        QFETCH(QByteArray, utc);
        const Read r = read(fdsnEvent(time));
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(written(r, Zone::Jst), jst + " 35.0000 139.0000 10 3 P mb\n");
        QCOMPARE(written(r, Zone::Utc), utc + " 35.0000 139.0000 10 3 P mb\n");
    }

    void numbers_data() {
        QTest::addColumn<QByteArray>("lat");
        QTest::addColumn<QByteArray>("lon");
        QTest::addColumn<QByteArray>("depth");
        QTest::addColumn<QByteArray>("mag");
        QTest::addColumn<QByteArray>("expected"); // fields 7 to 10
        QTest::newRow("whole numbers") << QByteArray("35") << QByteArray("139") << QByteArray("10.0")
                                       << QByteArray("3.00") << QByteArray("35.0000 139.0000 10 3");
        QTest::newRow("rounded to 4, 3 and 2 places")
            << QByteArray("35.123449") << QByteArray("-139.00004") << QByteArray("10.12345")
            << QByteArray("3.804") << QByteArray("35.1234 -139.0000 10.123 3.8");
        QTest::newRow("no minus sign on a zero")
            << QByteArray("-0.00001") << QByteArray("-0.00004") << QByteArray("-0.0001")
            << QByteArray("-0.001") << QByteArray("0.0000 0.0000 0 0");
        QTest::newRow("plus signs and exponents")
            << QByteArray("+3.5e1") << QByteArray("1.39E2") << QByteArray("+10") << QByteArray("-1.1")
            << QByteArray("35.0000 139.0000 10 -1.1");
        QTest::newRow("longitudes east of 180 kept")
            << QByteArray("-20") << QByteArray("185.5") << QByteArray("600") << QByteArray("6")
            << QByteArray("-20.0000 185.5000 600 6");
    }
    void numbers() {
        QFETCH(QByteArray, lat);
        QFETCH(QByteArray, lon);
        QFETCH(QByteArray, depth);
        QFETCH(QByteArray, mag);
        QFETCH(QByteArray, expected);
        const Read r = read(fdsnEvent("2024-01-01T00:00:00", lat, lon, depth, mag));
        QCOMPARE(written(r, Zone::Utc), "2024 1 1 0 0 0 " + expected + " P mb\n");
    }

    void order_data() {
        QTest::addColumn<QByteArray>("events"); // time|place lines
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("oldest first, equal times kept")
            << QByteArray("01|A\n02|B\n02|C\n03|D\n") << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        QTest::newRow("newest first, equal times in the source's order")
            << QByteArray("03|D\n02|B\n02|C\n01|A\n") << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        QTest::newRow("mixed, equal times in the source's order")
            << QByteArray("02|B\n03|D\n01|A\n02|C\n") << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        QTest::newRow("mixed in several cycles, one event in its place")
            << QByteArray("05|E\n01|A\n04|D\n02|B\n03|C\n06|F\n08|H\n07|G\n04|D2\n")
            << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"D2"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs};
    }
    void order() {
        QFETCH(QByteArray, events);
        QFETCH(QStringList, expected);
        QByteArray text = "#EventID|Time|Latitude|Longitude|EventLocationName\n";
        for (const QByteArray& e : events.split('\n'))
            if (!e.isEmpty()) text += "x|2024-01-01T00:00:" + e.left(2) + "|35|139|" + e.mid(3) + '\n';
        QCOMPARE(places(written(read(text), Zone::Utc)), expected);
    }

    // ---- filters

    void filters_data() {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("passed");
        QTest::addColumn<qint64>("leftOut");
        const QStringList all{u"Kanto"_qs,     u"Fiji"_qs,       u"Tonga"_qs,
                              u"Aleutians"_qs, u"California"_qs, u"Kanto2"_qs};
        const auto ms = [](const char* t) { return *Catalogue::parseTime(QString::fromLatin1(t)); };
        QTest::newRow("none") << Filter{} << Zone::Utc << qint64(-1) << all << qint64(6) << qint64(0);
        Filter f;
        f.map = 4;
        QTest::newRow("map 4") << f << Zone::Utc << qint64(-1) << QStringList{u"Kanto"_qs, u"Kanto2"_qs}
                               << qint64(2) << qint64(0);
        f.map = 7;
        QTest::newRow("map 7 takes western longitudes +360")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Kanto"_qs, u"Aleutians"_qs, u"Kanto2"_qs}
            << qint64(3) << qint64(0);
        f = {};
        f.box = Box{-30, 0, 170, -170};
        QTest::newRow("box across 180, west greater than east")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Fiji"_qs, u"Tonga"_qs} << qint64(2) << qint64(0);
        f.box = Box{-30, 0, 170, 190};
        QTest::newRow("box across 180, east beyond 180")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Fiji"_qs, u"Tonga"_qs} << qint64(2) << qint64(0);
        f.box = Box{35, 35.5, 100, 150};
        QTest::newRow("box edges inclusive")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Kanto"_qs, u"Kanto2"_qs} << qint64(2)
            << qint64(0);
        f = {};
        f.minMag = 4.5;
        QTest::newRow("minimum magnitude inclusive")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Fiji"_qs, u"Kanto2"_qs} << qint64(2)
            << qint64(0);
        f.minMag = -5;
        QTest::newRow("no magnitude does not pass a minimum")
            << f << Zone::Utc << qint64(-1)
            << QStringList{u"Kanto"_qs, u"Fiji"_qs, u"Aleutians"_qs, u"California"_qs, u"Kanto2"_qs}
            << qint64(5) << qint64(0);
        f = {};
        f.from = ms("2024-01-01T01:00");
        f.to = ms("2024-01-01T03:00");
        QTest::newRow("from inclusive, to exclusive, in UTC")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Fiji"_qs, u"Tonga"_qs} << qint64(2) << qint64(0);
        f.from = ms("2024-01-01T10:00");
        f.to = ms("2024-01-01T12:00");
        QTest::newRow("times in JST compared in JST")
            << f << Zone::Jst << qint64(-1) << QStringList{u"Fiji"_qs, u"Tonga"_qs} << qint64(2) << qint64(0);
        f = {};
        f.minDepth = 10;
        f.maxDepth = 600;
        QTest::newRow("depth range inclusive")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Kanto"_qs, u"Fiji"_qs, u"Tonga"_qs, u"Kanto2"_qs}
            << qint64(4) << qint64(0);
        f.minDepth.reset();
        f.maxDepth = 0;
        QTest::newRow("depth 0 at the edge")
            << f << Zone::Utc << qint64(-1) << QStringList{u"Aleutians"_qs} << qint64(1) << qint64(0);
        QTest::newRow("limit keeps the oldest")
            << Filter{} << Zone::Utc << qint64(2) << QStringList{u"Kanto"_qs, u"Fiji"_qs} << qint64(6)
            << qint64(4);
        QTest::newRow("limit between equal times")
            << Filter{} << Zone::Utc << qint64(5)
            << QStringList{u"Kanto"_qs, u"Fiji"_qs, u"Tonga"_qs, u"Aleutians"_qs, u"California"_qs}
            << qint64(6) << qint64(1);
        QTest::newRow("limit 0") << Filter{} << Zone::Utc << qint64(0) << QStringList{} << qint64(6)
                                 << qint64(6);
        f = {};
        f.map = 4;
        f.minMag = 4;
        QTest::newRow("filters together, then the limit")
            << f << Zone::Utc << qint64(1) << QStringList{u"Kanto2"_qs} << qint64(1) << qint64(0);
    }
    void filters() {
        QFETCH(Filter, filter);
        QFETCH(Zone, zone);
        QFETCH(qint64, limit);
        QFETCH(QStringList, expected);
        QFETCH(qint64, passed);
        QFETCH(qint64, leftOut);
        const QByteArray text = kFdsnHeader + fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|3|a|Kanto") +
                                fdsnLine("2024-01-01T01:00:00|-20|179.5|600|a|c|c|e|mb|5.5|a|Fiji") +
                                fdsnLine("2024-01-01T02:00:00|-15|-179.5|30|a|c|c|e|mb||a|Tonga") +
                                fdsnLine("2024-01-01T03:00:00|28|-176|0|a|c|c|e|mb|4|a|Aleutians") +
                                fdsnLine("2024-01-01T04:00:00|35|-118|7.5|a|c|c|e|mb|2.5|a|California") +
                                fdsnLine("2024-01-01T04:00:00|35.5|139.5|50|a|c|c|e|mb|4.5|a|Kanto2");
        const Read r = read(text);
        QCOMPARE(r.events.size(), size_t(6));
        const Selection s = select(r, filter, zone, limit);
        QCOMPARE(places(write(r, s, zone)), expected);
        QCOMPARE(s.passed, passed);
        QCOMPARE(s.leftOut, leftOut);
    }

    // ---- what an event keeps of its source: its id, and its time to the precision given

    void ids_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("id"); // of the one event read
        QTest::addColumn<QString>("place");
        QTest::newRow("FDSN text: EventID")
            << QByteArray(fdsnEvent("2024-01-01T00:00:00")).replace("\ne1|", "\nus7000abcd|")
            << u"us7000abcd"_qs << u"P"_qs;
        QTest::newRow("FDSN text without an EventID column")
            << QByteArray("#Time|Latitude|Longitude|EventLocationName\n2024-01-01T00:00:00|35|139|P\n")
            << QString() << u"P"_qs;
        QTest::newRow("USGS CSV: id")
            << kCsvHeader + "2024-01-01T00:00:00Z,35,139,10,3,mb,,,,,us,us6000m0xl,,\"P, Japan\",earthquake\n"
            << u"us6000m0xl"_qs << u"P,\u00a0Japan"_qs;
        const auto feature = [](const QByteArray& id) {
            return "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\"" + id +
                   ",\"properties\":{\"time\":1704067200000,\"mag\":3,\"place\":\"P\"},"
                   "\"geometry\":{\"type\":\"Point\",\"coordinates\":[139,35,10]}}]}";
        };
        QTest::newRow("GeoJSON: a feature's id")
            << feature(",\"id\":\"us6000m0xl\"") << u"us6000m0xl"_qs << u"P"_qs;
        QTest::newRow("GeoJSON: an id that is a number, as written")
            << feature(",\"id\":  1.50e3 ") << u"1.50e3"_qs << u"P"_qs;
        QTest::newRow("GeoJSON: an id of another type is none")
            << feature(",\"id\":[1]") << QString() << u"P"_qs;
        QTest::newRow("QuakeML: the event's publicID")
            << kQuakeMlOpen +
                   QByteArray(quakeMlEvent("35"))
                       .replace("publicID=\"e\"", "publicID=\" smi:local/event/1 \"") +
                   kQuakeMlClose
            << u"smi:local/event/1"_qs << u"P"_qs;
        QTest::newRow("JMA records have none")
            << jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J") << QString()
            << u"TEST"_qs;
        QTest::newRow("a table's id column")
            << QByteArray("Event ID,time,lat,lon,place\nev 7,2024-01-01 00:00:00,35,139,Noto\n")
            << u"ev\u00a07"_qs << u"Noto"_qs;
        QTest::newRow("a table without one")
            << QByteArray("time,lat,lon,place\n2024-01-01 00:00:00,35,139,Noto\n") << QString() << u"Noto"_qs;
    }
    void ids() {
        QFETCH(QByteArray, input);
        QFETCH(QString, id);
        QFETCH(QString, place);
        const Read r = read(input);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(r.events.size(), size_t(1));
        QCOMPARE(r.id(r.events[0]), id);
        QCOMPARE(r.place(r.events[0]), place);
    }

    // A time given to the minute is a time: its seconds alone are not known.
    void timesWithoutSeconds_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("USGS CSV") << kCsvHeader + "2024/01/01 16:10,35,139,10,3,mb,,,,,us,x,,P,earthquake\n";
        QTest::newRow("a table") << QByteArray("time,lat,lon\n2024/01/01 16:10,35,139\n");
        QTest::newRow("FDSN text") << fdsnEvent("2024-01-01T16:10");
        QTest::newRow("the viewer's own list, read as such")
            << QByteArray("2024 1 1 16 10 - 35.0000 139.0000 10 3 P mb\n");
    }
    void timesWithoutSeconds() {
        QFETCH(QByteArray, input);
        const Read r = detect(input) == Format::ListIe ? readList(QString::fromUtf8(input), Format::ListIe)
                                                       : read(input);
        QCOMPARE(r.status, Read::Status::Read);
        QCOMPARE(r.events.size(), size_t(1));
        const Event& e = r.events[0];
        QVERIFY(e.timeKnown);
        QVERIFY(!e.secondsKnown);
        // 2024-01-01 is day 19723 since 1970-01-01.
        QCOMPARE(e.msecs, 19723 * qint64(86400000) + (16 * 60 + 10) * qint64(60000));
    }

    // The viewer's own list read into events, every record on its own: one out of the Earth's
    // range or without a position is skipped and named by its line, one whose time does not read
    // kept without a time; the rest as they stand.
    void viewerList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Format>("shape");
        QTest::addColumn<QByteArray>("expected"); // written: the list's own clock, either zone
        QTest::addColumn<QList<qint64>>("outOfRange");
        QTest::addColumn<QList<qint64>>("unreadable");
        QTest::addColumn<QList<qint64>>("timesUnknown");
        const QString good = u"2024 1 1 16 10 9.5 37.4967 137.27 16 7.6 能登半島沖 Mj\n"_qs;
        const QByteArray goodOut = "2024 1 1 16 10 9.5 37.4967 137.2700 16 7.6 能登半島沖 Mj\n";
        const auto between = [&](const char* name, const QString& bad, QList<qint64> outOfRange,
                                 QList<qint64> unreadable) {
            QTest::newRow(name) << good + bad + good << Format::ListIe << goodOut + goodOut << outOfRange
                                << unreadable << QList<qint64>{};
        };
        between("latitude 95", u"2024 1 1 0 0 0 95 139 10 3 P -\n"_qs, {2}, {});
        between("longitude 400", u"2024 1 1 0 0 0 35 400 10 3 P -\n"_qs, {2}, {});
        between("depth of 650000, metres typed as km", u"2024 1 1 0 0 0 35 139 650000 3 P -\n"_qs, {2}, {});
        between("depth of 3e38", u"2024 1 1 0 0 0 35 139 3e38 3 P -\n"_qs, {2}, {});
        between("depth of -1e30", u"2024 1 1 0 0 0 35 139 -1e30 3 P -\n"_qs, {2}, {});
        between("magnitude 99", u"2024 1 1 0 0 0 35 139 10 99 P -\n"_qs, {2}, {});
        between("latitude not a number", u"2024 1 1 0 0 0 north 139 10 3 P -\n"_qs, {}, {2});
        between("longitude not given", u"2024 1 1 0 0 0 35 - 10 3 P -\n"_qs, {}, {2});
        const QByteArray unknownTime = "- - - - - - 35.0000 139.0000 10 3 P -\n";
        QTest::newRow("day 32 kept without a time, after the timed ones")
            << u"2024 1 32 0 0 0 35 139 10 3 P -\n"_qs + good << Format::ListIe << goodOut + unknownTime
            << QList<qint64>{} << QList<qint64>{} << QList<qint64>{1};
        QTest::newRow("minutes that are not a number")
            << good + u"2024 1 1 0 xx 0 35 139 10 3 P -\n"_qs << Format::ListIe << goodOut + unknownTime
            << QList<qint64>{} << QList<qint64>{} << QList<qint64>{2};
        QTest::newRow("a bad time and a bad latitude: skipped, not counted as a time")
            << good + u"2024 13 1 0 0 0 91 139 10 3 P -\n"_qs << Format::ListIe << goodOut << QList<qint64>{2}
            << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("no seconds, depth and magnitude not known, a depth in words")
            << u"2024 1 1 16 10 - 37.5 137.25 - - 沖 -\n2024 1 2 0 0 0 37.5 137.25 ごく浅い 不明 - -\n"_qs
            << Format::ListIe
            << QByteArray("2024 1 1 16 10 - 37.5000 137.2500 - - 沖 -\n"
                          "2024 1 2 0 0 0 37.5000 137.2500 - - - -\n")
            << QList<qint64>{} << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("lines named as pasted: runs of spaces, blank lines, CR LF")
            << u"1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A\r\n\r\n"
               u"1999 12 6 21 7 3.1 95 139.80 102 4.0 PLACE-B B\r\n"
               u"1999 12 7 21 7 3.1 36.10 139.80 2000 4.0 PLACE-C C\r\n"_qs
            << Format::ListIe << QByteArray("1999 12 5 3 14 22.5 35.6200 140.0300 58 3.4 PLACE-A A\n")
            << QList<qint64>{3, 4} << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("one field on each line, the record named by its first line")
            << u"1999\n12\n 5\n 3\n14\n22.5\n35.62\n140.03\n58\n3.4\nNEAR COAST\nA\n"
               u"1999\n12\n6\n3\n14\n22.5\n-91\n140.03\n58\n3.4\nX\nB\n\n\n"_qs
            << Format::ListNn << QByteArray("1999 12 5 3 14 22.5 35.6200 140.0300 58 3.4 NEARCOAST A\n")
            << QList<qint64>{13} << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("one field on each line, the last record short of its last fields")
            << u"1999\n12\n5\n3\n14\n22.5\n35.62\n140.03\n58\n3.4\n"_qs << Format::ListNn
            << QByteArray("1999 12 5 3 14 22.5 35.6200 140.0300 58 3.4 - -\n") << QList<qint64>{}
            << QList<qint64>{} << QList<qint64>{};
    }
    void viewerList() {
        QFETCH(QString, text);
        QFETCH(Format, shape);
        QFETCH(QByteArray, expected);
        QFETCH(QList<qint64>, outOfRange);
        QFETCH(QList<qint64>, unreadable);
        QFETCH(QList<qint64>, timesUnknown);
        const Read r = readList(text, shape);
        QCOMPARE(r.status, expected.isEmpty() ? Read::Status::Empty : Read::Status::Read);
        QCOMPARE(r.format, shape);
        QCOMPARE(r.clock, Clock::Unstated);
        QCOMPARE(written(r, Zone::Jst), expected);
        QCOMPARE(written(r, Zone::Utc), expected);
        QCOMPARE(r.firstOutOfRange, outOfRange);
        QCOMPARE(r.outOfRange, qint64(outOfRange.size()));
        QList<qint64> skipped = outOfRange + unreadable;
        std::sort(skipped.begin(), skipped.end());
        QCOMPARE(r.firstSkipped, skipped);
        QCOMPARE(r.firstTimesUnknown, timesUnknown);
        QCOMPARE(r.timesUnknown, qint64(timesUnknown.size()));
        QCOMPARE(r.entries, qint64(expected.count('\n') + skipped.size()));
    }

    // What the notice says of a list's records: out of range told as such, not as unreadable.
    void viewerListNotice() {
        const Read r = readList(u"2024 1 1 0 0 0 35 139 10 3 P -\n2024 1 1 0 0 0 95 139 10 3 P -\n"
                                u"2024 1 1 0 0 0 x 139 10 3 P -\n2024 2 30 0 0 0 35 139 10 3 P -\n"_qs,
                                Format::ListIe);
        const QString words = Catalogue::notice(r, select(r, {}, Zone::Jst), Zone::Jst);
        QVERIFY2(words.contains(u"1 record(s) out of the range of the Earth (a latitude past 90°"_qs) &&
                     words.contains(u"were skipped (line 2)."_qs),
                 qPrintable(words));
        QVERIFY2(words.contains(u"1 record(s) without a latitude and longitude that read as numbers"_qs) &&
                     words.contains(u"were skipped (line 3)."_qs),
                 qPrintable(words));
        QVERIFY2(words.contains(u"1 record(s) whose time could not be read"_qs) &&
                     words.contains(u"are kept without a time (line 4)."_qs),
                 qPrintable(words));
        QVERIFY(words.contains(u"Read 2 event(s) from a list of twelve fields side by side."_qs));
        // A time filter lets no event of unknown time through.
        Filter from;
        from.from = 0;
        QCOMPARE(select(r, from, Zone::Jst).passed, qint64(1));
    }

    // ---- detection, the notice, cancelling, the command line's helpers

    void detection_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Format>("format");
        QTest::newRow("twelve fields side by side")
            << QByteArray("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \r\n"
                          "1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B")
            << Format::ListIe;
        QTest::newRow("the written list is a list of twelve fields")
            << QByteArray("2024 1 1 16 10 - 37.5000 137.2500 - 7.6 能登" NBSP "半島 -\n") << Format::ListIe;
        QTest::newRow("one field on each line")
            << QByteArray("1999\r\n12\r\n 5\r\n 3\r\n14\r\n22.5\r\n35.62\r\n140.03\r\n58\r\n3.4\r\nNEAR "
                          "COAST\r\nA\r\n")
            << Format::ListNn;
        QTest::newRow("FDSN with a byte order mark")
            << "\xEF\xBB\xBF" + fdsnEvent("2024-01-01T00:00:00") << Format::Fdsn;
        QTest::newRow("FDSN header without #, spaces around names")
            << QByteArray("EventID | Time | Latitude | Longitude\n") << Format::Fdsn;
        QTest::newRow("USGS CSV header") << kCsvHeader << Format::UsgsCsv;
        QTest::newRow("JSON") << QByteArray("  \n{\"type\":\"FeatureCollection\"}") << Format::GeoJson;
        QTest::newRow("XML") << QByteArray("<?xml version=\"1.0\"?><a/>") << Format::QuakeMl;
        QTest::newRow("nothing") << QByteArray(" \r\n\t\n") << Format::Unknown;
        QTest::newRow("prose") << QByteArray("Dear colleagues,\nplease find the list attached.\n")
                               << Format::Unknown;
        QTest::newRow("eleven fields")
            << QByteArray("2024 1 1 16 10 0 37.5 137.2 10 7.6 Noto\n") << Format::Unknown;
    }
    void detection() {
        QFETCH(QByteArray, bytes);
        QFETCH(Format, format);
        QCOMPARE(detect(bytes), format);
        if (format == Format::ListIe || format == Format::ListNn || format == Format::Unknown) {
            const Read r = read(bytes);
            QCOMPARE(r.status, Read::Status::NotACatalogue);
            QCOMPARE(r.format, format);
            QVERIFY(!r.message.isEmpty());
        }
    }

    void notice_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("FDSN in JST, limited")
            << QStringLiteral("fdsn_reversed_extra_column.txt") << Zone::Jst << qint64(2)
            << QStringLiteral(
                   "Read 3 event(s) from FDSN event text.\n3 event(s) passed the filters.\n"
                   "1 event(s) left out by the limit (the oldest are kept).\nTimes in JST (UTC+9).");
        QTest::newRow("GeoJSON in UTC, an entry skipped")
            << QStringLiteral("usgs_wrong_types.geojson") << Zone::Utc << qint64(-1)
            << QStringLiteral("Read 2 event(s) from USGS GeoJSON.\n2 event(s) passed the filters.\n"
                              "1 entry(ies) could not be read and were skipped (2).\nTimes in UTC.");
        QTest::newRow("a table, zone unstated")
            << QStringLiteral("table_japanese_fullwidth.txt") << Zone::Jst << qint64(-1)
            << QStringLiteral("Read 2 event(s) from a table.\n2 event(s) passed the filters.\n"
                              "1 line(s) could not be read and were skipped (4).\n"
                              "Times as the source gives them; their zone is not stated.");
    }
    void notice() {
        QFETCH(QString, file);
        QFETCH(Zone, zone);
        QFETCH(qint64, limit);
        QFETCH(QString, expected);
        const Read r = read(fixture(file));
        QCOMPARE(Catalogue::notice(r, select(r, {}, zone, limit), zone), expected);
    }

    // Why nothing was read, the source named as a sentence names it.
    void nothingRead_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("FDSN text")
            << kFdsnHeader << u"Nothing could be read from this FDSN event text: it holds no events."_qs;
        QTest::newRow("USGS CSV") << kCsvHeader
                                  << u"Nothing could be read from this USGS CSV: it holds no events."_qs;
        QTest::newRow("GeoJSON") << QByteArray("{\"type\":\"FeatureCollection\",\"features\":[]}")
                                 << u"Nothing could be read from this USGS GeoJSON: it holds no events."_qs;
        QTest::newRow("QuakeML")
            << kQuakeMlOpen + kQuakeMlClose
            << u"Nothing could be read from this QuakeML document: it holds no events."_qs;
        QTest::newRow("JMA records")
            << jmaRecord("0947", " 37", "2980", " 137", "1620", " 1600", "76", "J", "202401321610")
            << u"Nothing could be read from these JMA hypocentre records: 1 line(s) could not be read and "
               u"were skipped (1)."_qs;
        QTest::newRow("a table") << QByteArray("time,lat,lon\n2024-01-01 00:00,north,139\n")
                                 << u"Nothing could be read from this table: 1 line(s) could not be read and "
                                    u"were skipped (2)."_qs;
    }
    void nothingRead() {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Read r = read(input);
        QCOMPARE(r.status, Read::Status::Empty);
        QCOMPARE(r.message, message);
    }

    void manySkippedNamedInTheNotice() {
        QByteArray text = kFdsnHeader;
        for (int k = 0; k < 6; ++k)
            text += "bad\n";
        text += fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|3|a|P");
        const Read r = read(text);
        QVERIFY(Catalogue::notice(r, select(r, {}, Zone::Utc), Zone::Utc)
                    .contains(
                        QStringLiteral("6 line(s) could not be read and were skipped (2, 3, 4, 5, 6, …).")));
    }

    void cancel() {
        QByteArray text = kFdsnHeader;
        for (int k = 0; k < 5000; ++k)
            text += fdsnLine("2024-01-01T00:00:00|35|139|10|a|c|c|e|mb|3|a|P");
        int calls = 0;
        const Read r = read(text, Format::Auto, [&](qint64 done, qint64 total) {
            [&] { QVERIFY(done >= 0 && done <= total); }();
            return ++calls < 2;
        });
        QCOMPARE(r.status, Read::Status::Cancelled);
        QVERIFY(r.events.empty());
        QCOMPARE(calls, 2);
    }

    void formatNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Format>("format");
        QTest::newRow("auto") << u"auto"_qs << Format::Auto;
        QTest::newRow("fdsn") << u"fdsn"_qs << Format::Fdsn;
        QTest::newRow("csv") << u"csv"_qs << Format::UsgsCsv;
        QTest::newRow("geojson") << u"geojson"_qs << Format::GeoJson;
        QTest::newRow("quakeml") << u"quakeml"_qs << Format::QuakeMl;
        QTest::newRow("jma") << u"jma"_qs << Format::Jma;
        QTest::newRow("table") << u"table"_qs << Format::Table;
        QTest::newRow("ie") << u"ie"_qs << Format::ListIe;
        QTest::newRow("nn") << u"nn"_qs << Format::ListNn;
    }
    void formatNames() {
        QFETCH(QString, name);
        QFETCH(Format, format);
        QCOMPARE(formatFromName(name), std::optional<Format>(format));
        QCOMPARE(formatFromName(name.toUpper()), std::optional<Format>(format));
        QCOMPARE(formatName(format), name);
        QCOMPARE(formatFromName(u"xml"), std::optional<Format>());
    }

    // Where the columns stand among a header's names, as the FDSN and CSV readers and detection
    // find them: columns 0 time, 1 latitude (two names), 2 depth.
    void headerColumns_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QList<int>>("at");
        QTest::newRow("'#' and spaces dropped, case ignored")
            << QByteArray("# TIME | Lat |depth ") << '|' << QList<int>{0, 1, 2};
        QTest::newRow("the first of two names of a column wins")
            << QByteArray("latitude,time,lat") << ',' << QList<int>{1, 0, -1};
        QTest::newRow("a name repeated: its first place")
            << QByteArray("x,time,time") << ',' << QList<int>{1, -1, -1};
        QTest::newRow("a '#' inside a name is kept")
            << QByteArray("time,#depth") << ',' << QList<int>{0, -1, -1};
        QTest::newRow("empty names count as places")
            << QByteArray("||depth|time") << '|' << QList<int>{3, -1, 2};
        QTest::newRow("nothing named") << QByteArray("") << '|' << QList<int>{-1, -1, -1};
    }
    void headerColumns() {
        QFETCH(QByteArray, header);
        QFETCH(char, separator);
        QFETCH(QList<int>, at);
        static constexpr Detail::ColumnName kNames[] = {
            {0, "time"}, {1, "latitude"}, {1, "lat"}, {2, "depth"}};
        int found[3];
        Detail::placeColumns(
            Detail::headerNames(std::string_view(header.constData(), size_t(header.size())), separator),
            [](std::string_view name) { return Detail::columnNamed(name, kNames); }, found);
        QCOMPARE(QList<int>(std::begin(found), std::end(found)), at);
    }

    void parseRegion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("map"); // 0: a box or nothing
        QTest::addColumn<QList<double>>("box");
        QTest::newRow("map 1") << u"1"_qs << 1 << QList<double>{};
        QTest::newRow("map 7") << u" 7 "_qs << 7 << QList<double>{};
        QTest::newRow("map 8") << u"8"_qs << 0 << QList<double>{};
        QTest::newRow("map 0") << u"0"_qs << 0 << QList<double>{};
        QTest::newRow("box") << u"30,46,128,146"_qs << 0 << QList<double>{30, 46, 128, 146};
        QTest::newRow("box across 180 with spaces")
            << u"-30, 0, 170, -170"_qs << 0 << QList<double>{-30, 0, 170, -170};
        QTest::newRow("south above north") << u"46,30,128,146"_qs << 0 << QList<double>{};
        QTest::newRow("latitude 91") << u"0,91,128,146"_qs << 0 << QList<double>{};
        QTest::newRow("three numbers") << u"30,46,128"_qs << 0 << QList<double>{};
        QTest::newRow("words") << u"Kanto"_qs << 0 << QList<double>{};
    }
    void parseRegion() {
        QFETCH(QString, text);
        QFETCH(int, map);
        QFETCH(QList<double>, box);
        const auto region = Catalogue::parseRegion(text);
        if (map) {
            QVERIFY(region && std::holds_alternative<int>(*region));
            QCOMPARE(std::get<int>(*region), map);
        } else if (!box.isEmpty()) {
            QVERIFY(region && std::holds_alternative<Box>(*region));
            const Box b = std::get<Box>(*region);
            QCOMPARE((QList<double>{b.south, b.north, b.west, b.east}), box);
        } else {
            QVERIFY(!region);
        }
    }

    void parseTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: refused
        // 2024-01-01 00:00 is 19723 days after 1970-01-01.
        const qint64 day = Q_INT64_C(19723) * 86400000;
        QTest::newRow("date") << u"2024-01-01"_qs << day;
        QTest::newRow("date and time") << u"2024-01-01T16:10"_qs << day + (16 * 60 + 10) * 60000;
        QTest::newRow("with seconds") << u"2024-01-01T16:10:09.5"_qs << day + (16 * 60 + 10) * 60000 + 9500;
        QTest::newRow("space between") << u"2024-01-01 16:10"_qs << day + (16 * 60 + 10) * 60000;
        QTest::newRow("slashes") << u"2024/01/01"_qs << day;
        QTest::newRow("30 February") << u"2024-02-30"_qs << qint64(-1);
        QTest::newRow("a zone") << u"2024-01-01T16:10Z"_qs << qint64(-1);
        QTest::newRow("two-digit year") << u"24-01-01"_qs << qint64(-1);
        QTest::newRow("nothing") << QString() << qint64(-1);
    }
    void parseTime() {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const auto t = Catalogue::parseTime(text);
        QCOMPARE(t.value_or(-1), msecs);
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
