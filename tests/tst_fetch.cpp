// The FDSN event client: the services it knows and the addresses it takes, the query URLs of a
// map or a box, and the fetch against a small HTTP/1.1 server of the test's own on 127.0.0.1
// whose answers are written by hand after the fdsnws-event 1.2 standard.

#include "ScriptedServer.h"
#include "core/Printable.h"
#include "fdsn/FdsnFetch.h"
#include "fdsn/FdsnQuery.h"
#include "fdsn/FdsnServices.h"
#include "fdsn/FetchPlan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include <functional>

using Status = FetchResult::Status;
using Change = std::function<void(FdsnQuery&)>;
// Qt's meta-type system must know every type used as a QTest data column, as a QFETCH target or
// inside a QVariant. These declarations let the rows carry the result status, the functions that
// change a query or an ask, boxes and newline modes.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(LatLonBox)
Q_DECLARE_METATYPE(Printable::Newlines)
Q_DECLARE_METATYPE(std::function<void(FetchAsk&)>)

namespace {

// The text format's header: the standard's thirteen columns and EventType.
const QByteArray kHeader =
    "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
    "MagType|Magnitude|MagAuthor|EventLocationName|EventType\n";
// Two events west of 180° and one east of it, times in UTC.
const QByteArray kWest1 =
    "us7000lsze|2023-12-31T20:13:05.120|36.912|137.003|12.3|us|us|us|7000lsze|mb|4.6|us|"
    "near the west coast of Honshu, Japan|earthquake\n";
// 07:10 UTC on 1 January, later than kWest1 (20:13 on 31 December). The merge rows rely on this
// order.
const QByteArray kWest2 = "us6000m0xl|2024-01-01T07:10:09.477|37.487|137.271|10|us|us|us|6000m0xl|mww|7.5|us|"
                          "Noto Peninsula, Japan|earthquake\n";
// Falls at 02:45 UTC on 1 January, between the two western events. So a merge in time order gives
// West1, East1, West2, not the order the answers arrive in.
const QByteArray kEast1 =
    "ak0241ws0f2q|2024-01-01T02:45:31.900|52.519|-171.202|35.4|ak|ak|ak|0241ws0f2q|ml|3.1|"
    "ak|Fox Islands, Aleutian Islands, Alaska|earthquake\n";
// The body the service sends for a single box or for the western half of map 7: one header line
// and two events.
const QByteArray kEvents = kHeader + kWest1 + kWest2;
// The body for the eastern half of map 7, with the same header, so a merge can keep a single
// header.
const QByteArray kEastEvents = kHeader + kEast1;

// The answers of the standard: 200 with the list, 204 for no data, an error with its text.
QByteArray answer(const QByteArray& statusLine, const QByteArray& type, const QByteArray& body,
                  const QByteArray& extraHeaders = {}) {
    // Content-Length is taken from the body, so a 5-byte body gets "Content-Length: 5". Each extra
    // header must end in CRLF because it goes straight before the Connection line. Connection:
    // close ends the stream after the body.
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}
// A 200 answer in text/plain, the type the fdsnws text format uses.
QByteArray ok(const QByteArray& body) {
    return answer("200 OK", "text/plain", body);
}
// A 204 has no body, so it has neither Content-Length nor Content-Type. The client must treat the
// end of the head as the end of the answer.
const QByteArray kNoData = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
// The status line reads, for example, "400 Bad Request". The body follows the layout the fetch
// rows test for: "Error 400: Bad Request", the details, a usage line, the request, the submission
// time and the service version. Rows can then check which parts reach the message and which are
// left out.
QByteArray error(int code, const QByteArray& description, const QByteArray& details) {
    const QByteArray status = QByteArray::number(code) + ' ' + description;
    return answer(status, "text/plain",
                  "Error " + QByteArray::number(code) + ": " + description + "\n\n" + details +
                      "\n\nUsage details are available from https://127.0.0.1/fdsnws/event/1/\n\n"
                      "Request:\n/fdsnws/event/1/query?format=text\n\nRequest Submitted:\n"
                      "2024-01-08T00:00:00\n\nService version:\n1.2.0\n");
}
// An HTML page whose title the client should report in place of the markup. The 503 row expects
// "Scheduled maintenance" in the message and no "<".
const QByteArray kMaintenancePage =
    "<!DOCTYPE html>\n<html><head><title>Scheduled maintenance</title></head>\n"
    "<body><p>Back at 12:00 UTC.</p></body></html>\n";

// gzip (RFC 1952) around the raw deflate stream that qCompress wraps in zlib's frame.
QByteArray gzip(const QByteArray& data) {
    // qCompress adds its own 4-byte length before the zlib stream. The slice below therefore skips
    // 6 bytes at the front and 4 at the back, which leaves only the deflate data that gzip wraps.
    const QByteArray zlib = qCompress(data); // 4 bytes of length, 2 of header, deflate, 4 of Adler-32
    // CRC-32 as gzip's trailer needs it. It starts from all ones, works bit by bit in reflected
    // form and is inverted at the end.
    quint32 crc = 0xFFFFFFFF;
    // Each byte is XORed into the low end of the register, then shifted out one bit at a time.
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    // The final inversion is part of the standard CRC-32. Without it the trailer would not match
    // and a decoder would reject the stream.
    crc = ~crc;
    // The fixed ten-byte header a gzip member starts with. The deflate data follows it at once,
    // with no optional fields between.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // For a zlib result of 100 bytes, mid(6, 90) keeps bytes 6 to 95. That drops the length prefix
    // and zlib header in front and the Adler-32 at the end.
    out += zlib.mid(6, zlib.size() - 10);
    // The trailer holds the CRC, then the input size, each as four bytes with the least
    // significant byte first. A size of 300 (0x12C), for example, is written as 2C 01 00 00.
    for (const quint32 word : {crc, quint32(data.size())})
        for (int i = 0; i < 4; ++i)
            out += char((word >> (8 * i)) & 0xFF);
    // The result has the layout a Content-Encoding: gzip answer carries. The fetch is expected to
    // inflate it back to the exact input.
    return out;
}

// An answer that never comes: the server reads the request and keeps the connection open.

// Answers each request with the next of `answers` (the last one again when they run out), with
// {TARGET} standing for the request's target, and closes the connection.
QByteArray headerOf(const QByteArray& head, const QByteArray& name) {
    // Splitting on '\n' leaves the '\r' at the end of each line, and trimmed() removes it. So
    // "user-agent: eqmap/9.8.7\r" matches "User-Agent" without regard to case and gives
    // "eqmap/9.8.7". The first match wins, and an absent header gives an empty array.
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':')) return line.mid(name.size() + 1).trimmed();
    return {};
}

// The request line reads "GET <target> HTTP/1.1", so its second word is the target. A host is put
// in front so that QUrl can split the target into path and query. A head with no space gives just
// the host.
QUrl targetOf(const QByteArray& head) {
    return QUrl(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(head.split(' ').value(1)));
}

// "S N W E" in degrees.
QString boxText(const QUrlQuery& items) {
    QStringList parts;
    for (const char* key : {"minlatitude", "maxlatitude", "minlongitude", "maxlongitude"})
        parts << QString::number(items.queryItemValue(QString::fromLatin1(key)).toDouble());
    return parts.join(u' ');
}

// JST 2024-01-01 00:00 to 2024-01-08 00:00, magnitude 2.5 and up, 0 to 100 km deep.
FdsnQuery weekOnMap(const QUrl& service, int map, int limit) {
    // The times have no zone of their own; clock says they are JST. Since JST is UTC+9, the
    // expected starttime for 1 January 00:00 is 2023-12-31T15:00:00 and the endtime is
    // 2024-01-07T15:00:00.
    FdsnQuery query;
    query.service = service;
    query.from = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    query.to = QDateTime(QDate(2024, 1, 8), QTime(0, 0));
    query.clock = Zone::Jst;
    query.map = map;
    query.minMagnitude = 2.5;
    query.minDepthKm = 0;
    query.maxDepthKm = 100;
    query.limit = limit;
    return query;
}

// Sorting makes the comparison independent of the order the URL puts its items in. FullyDecoded
// lets "2.5" and times be compared as plain text.
QStringList itemsOf(const QUrl& url) {
    QStringList items;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        items << key + u'=' + value;
    items.sort();
    return items;
}

// The process's memory in kB: its resident size now, or its peak since resetPeakMemory().
qint64 memoryKb(const char* field) {
    // A line of /proc/self/status reads, for example, "VmRSS:    12345 kB". The text after the
    // field name is trimmed and its first word is parsed. An unreadable file or a missing field
    // gives -1, which the caller's check "before > 0" catches.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
// Writing "5" to clear_refs resets the peak resident size that memoryKb("VmHWM:") reports. Success
// needs the open to work and exactly one byte to be written.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The box of map 4 in "S N W E" form. It is also the box each map-4 request in the fetch rows is
// expected to carry.
const QString kBox4 = QStringLiteral("31 41 134 144");
// The western half of map 7: its longitudes end at 180.
const QString kWestOf180 = QStringLiteral("-10 90 90 180");
// The eastern half of map 7, continuing past 180 and written in the -180 .. 180 range.
const QString kEastOf180 = QStringLiteral("-10 90 -180 -170");
// The path each request should take, the base URL plus "query".
const QString kQueryPath = QStringLiteral("/fdsnws/event/1/query");

} // namespace

// One scripted server serves the whole run. It listens once, and its answers and records are set
// per test function. Only endlessAnswer and tls bring up servers of their own.
class tst_Fetch : public QObject {
    Q_OBJECT

    ScriptedServer server_;
    // The base URL of the scripted server, with the trailing slash the resolve rows require of an
    // event service.
    QUrl service_;

  private slots:
    // Listening happens once. The port is fixed here, and every row that asks service_ reaches the
    // same server.
    void initTestCase() {
        QVERIFY(server_.listen());
        service_ = QUrl(QStringLiteral("http://127.0.0.1:%1/fdsnws/event/1/").arg(server_.port()));
    }
    // Runs before each row of each test function. Each row sets its own answers, and the requests
    // check reads only those recorded since this reset.
    void init() { server_.reset(); }

    // Outside text on its way to a terminal: what a terminal would act on is shown as an escape.
    void printable_data() {
        using Newlines = Printable::Newlines;
        // Text as it comes from outside: service messages, event names.
        QTest::addColumn<QString>("outside");
        QTest::addColumn<Newlines>("newlines");
        QTest::addColumn<QString>("shown");
        // A title-setting escape: ESC and BEL must come out as escapes. The literal is split after
        // \x07 because otherwise the b would be read as a further hex digit of the same escape.
        QTest::newRow("window title (OSC)") << QStringLiteral("a\x1b]0;owned\x07"
                                                              "b")
                                            << Newlines::Space << QStringLiteral("a\\x1b]0;owned\\x07b");
        // Both clear-screen sequences lose their ESC. The rest of each sequence stays as plain
        // text.
        QTest::newRow("screen cleared (CSI)")
            << QStringLiteral("\x1b[2J\x1b[H") << Newlines::Space << QStringLiteral("\\x1b[2J\\x1b[H");
        // U+009B, a C1 control, is shown as \x9b, and DEL as \x7f. The digits and letters around
        // them are unchanged.
        QTest::newRow("C1 control and DEL")
            << QStringLiteral("x\u009b2Jy\x7f") << Newlines::Space << QStringLiteral("x\\x9b2Jy\\x7f");
        QTest::newRow("right-to-left override")
            << QStringLiteral("txt.\u202Eexe") << Newlines::Space << QStringLiteral("txt.\\u202eexe");
        // In Space mode, CRLF, LF and a lone CR each become one space: the four words end up on
        // one line.
        QTest::newRow("line ends on one line") << QStringLiteral("one\r\ntwo\nthree\rfour") << Newlines::Space
                                               << QStringLiteral("one two three four");
        // In Keep mode, CRLF and LF both become LF. A lone CR is escaped as \x0d, so it cannot
        // move the cursor back over the line.
        QTest::newRow("line ends kept, a lone CR shown")
            << QStringLiteral("one\r\ntwo\nthree\rfour") << Newlines::Keep
            << QStringLiteral("one\ntwo\nthree\\x0dfour");
        // A tab is escaped even in Space mode. The NUL is added as a QChar, outside the literal.
        QTest::newRow("tab and NUL") << QStringLiteral("a\tb") + QChar(0) << Newlines::Space
                                     << QStringLiteral("a\\x09b\\x00");
        // Letters of other scripts, accented letters, guillemets and a no-break space must pass
        // through unchanged. Only control and formatting characters are escaped.
        QTest::newRow("letters of any script unchanged")
            << QStringLiteral("能登半島 Noto, Île-de-France \u00a0«»") << Newlines::Space
            << QStringLiteral("能登半島 Noto, Île-de-France \u00a0«»");
    }
    // Each outside string is turned into its shown form with the row's newline mode and compared
    // in full.
    void printable() {
        QFETCH(QString, outside);
        QFETCH(Printable::Newlines, newlines);
        QFETCH(QString, shown);
        QCOMPARE(Printable::text(outside, newlines), shown);
    }

    // Every built-in entry must use https, end in the event service path and have a display name.
    // The order of the names is checked exactly.
    void builtInServices() {
        const QList<FdsnService> services = FdsnServices::builtIn();
        QStringList names;
        for (const FdsnService& service : services) {
            names << service.name;
            QCOMPARE(service.baseUrl.scheme(), QStringLiteral("https"));
            QVERIFY2(service.baseUrl.path() == QLatin1String("/fdsnws/event/1/"), qPrintable(service.name));
            QVERIFY(!service.displayName.isEmpty());
        }
        // The six names in this order; a seventh entry or a change of order fails the test.
        QCOMPARE(names, QStringList({QStringLiteral("usgs"), QStringLiteral("emsc"), QStringLiteral("isc"),
                                     QStringLiteral("iris"), QStringLiteral("ingv"), QStringLiteral("gfz")}));
    }

    // Each row gives what a user typed and either the base URL it should resolve to, or a piece of
    // the refusal text.
    void resolveService_data() {
        QTest::addColumn<QString>("typed");
        // An empty base URL means the row expects a refusal, and errorHas must occur in the error.
        QTest::addColumn<QString>("baseUrl"); // empty: refused
        QTest::addColumn<QString>("errorHas");
        QTest::newRow("usgs by name") << "usgs"
                                      << "https://earthquake.usgs.gov/fdsnws/event/1/"
                                      << "";
        // Spaces around the text are ignored and a name matches regardless of case.
        QTest::newRow("name in capitals, spaces around") << "  EMSC "
                                                         << "https://www.seismicportal.eu/fdsnws/event/1/"
                                                         << "";
        QTest::newRow("gfz by name") << "gfz"
                                     << "https://geofon.gfz-potsdam.de/fdsnws/event/1/"
                                     << "";
        // A full address with a scheme is taken as the base URL as it stands.
        QTest::newRow("https base URL") << "https://example.org/fdsnws/event/1/"
                                        << "https://example.org/fdsnws/event/1/"
                                        << "";
        // A base without its final slash still resolves, and the slash is added.
        QTest::newRow("final slash added") << "https://example.org/fdsnws/event/1"
                                           << "https://example.org/fdsnws/event/1/"
                                           << "";
        // Plain http, a port and a path before the service part are all kept.
        QTest::newRow("http, a port and a path before") << "http://127.0.0.1:8080/eq/fdsnws/event/1/"
                                                        << "http://127.0.0.1:8080/eq/fdsnws/event/1/"
                                                        << "";
        // Whitespace alone counts as nothing typed.
        QTest::newRow("nothing typed") << "  "
                                       << ""
                                       << "Name a service";
        // A bare word that is not one of the built-in names is refused.
        QTest::newRow("unknown name") << "jma"
                                      << ""
                                      << "neither a known service";
        // Without a scheme, an address is not read as a URL. It is refused as an unknown name.
        QTest::newRow("address without a scheme") << "example.org/fdsnws/event/1/"
                                                  << ""
                                                  << "neither a known service";
        // Only https and http are accepted.
        QTest::newRow("ftp") << "ftp://example.org/fdsnws/event/1/"
                             << ""
                             << "https:// or http://";
        QTest::newRow("no host") << "https:///fdsnws/event/1/"
                                 << ""
                                 << "names no host";
        // The path must end in the event service's path. Another fdsnws service is refused.
        QTest::newRow("station service") << "https://example.org/fdsnws/station/1/"
                                         << ""
                                         << "does not end in";
        // An address ending in "query" gives the base it sits under.
        QTest::newRow("a query's address: its base") << "https://example.org/fdsnws/event/1/query"
                                                     << "https://example.org/fdsnws/event/1/"
                                                     << "";
        // An address copied from a browser, query included, still gives its base. The query items
        // are dropped.
        QTest::newRow("a query's address from a browser, with its query")
            << "http://127.0.0.1:8080/eq/fdsnws/event/1/query?starttime=2024-01-01&format=text&minmag=5"
            << "http://127.0.0.1:8080/eq/fdsnws/event/1/"
            << "";
        // A fragment on a query address is refused, not dropped.
        QTest::newRow("a query's address with a fragment") << "https://example.org/fdsnws/event/1/query#top"
                                                           << ""
                                                           << "without a query";
        QTest::newRow("query path of another service") << "https://example.org/fdsnws/station/1/query"
                                                       << ""
                                                       << "does not end in";
        // A query on the base address itself is refused, unlike a query after "query" (the browser
        // row).
        QTest::newRow("with a query") << "https://example.org/fdsnws/event/1/?format=text"
                                      << ""
                                      << "without a query";
    }
    // ok must be true exactly when the row gives a base URL. Otherwise the error text must contain
    // the expected piece.
    void resolveService() {
        QFETCH(QString, typed);
        QFETCH(QString, baseUrl);
        QFETCH(QString, errorHas);
        const FdsnServiceChoice choice = FdsnServices::resolve(typed);
        QCOMPARE(choice.ok, !baseUrl.isEmpty());
        if (choice.ok)
            QCOMPARE(choice.baseUrl.toString(), baseUrl);
        else
            QVERIFY2(choice.error.contains(errorHas), qPrintable(choice.error));
    }

    // The box of each map from its four corners, drawing units to degrees by hand: on maps 1 to 6
    // (100 units a degree) the corner (800, 0) is 4° north and 4° east of the origin, (0, 600) 6°
    // north and 6° west, (800, 600) 10° north and 2° west; on map 7 (10 units a degree) ten times
    // that: 90° E to 190° E, split at 180°.
    void regionBoxes_data() {
        // 0 for map means no map: the row's box is used instead.
        QTest::addColumn<int>("map");
        QTest::addColumn<LatLonBox>("box");
        QTest::addColumn<QStringList>("boxes");
        // A default box, used where a numbered map supplies the region.
        const LatLonBox none;
        // Each map from 1 to 6 gives a single box 10° tall and 10° wide, from the corner
        // arithmetic above.
        QTest::newRow("map 1, central Ryukyu") << 1 << none << QStringList{QStringLiteral("22 32 123 133")};
        QTest::newRow("map 2, Kyushu") << 2 << none << QStringList{QStringLiteral("26 36 126 136")};
        QTest::newRow("map 3, Shikoku and Kinki")
            << 3 << none << QStringList{QStringLiteral("29 39 130 140")};
        QTest::newRow("map 4, central Honshu") << 4 << none << QStringList{kBox4};
        QTest::newRow("map 5, northern Honshu") << 5 << none << QStringList{QStringLiteral("34 44 137 147")};
        QTest::newRow("map 6, Hokkaido") << 6 << none << QStringList{QStringLiteral("38 48 139 149")};
        // Map 7 runs past 180, so it is expected as two boxes, west of 180 first.
        QTest::newRow("map 7, the Far East across 180") << 7 << none << QStringList{kWestOf180, kEastOf180};
        QTest::newRow("user box") << 0 << LatLonBox{30.5, 46, 128, 148.25}
                                  << QStringList{QStringLiteral("30.5 46 128 148.25")};
        // West 170 is greater than east -170, so the box crosses 180. It is split into 170..180
        // and -180..-170.
        QTest::newRow("user box across 180, west above east")
            << 0 << LatLonBox{40, 60, 170, -170}
            << QStringList{QStringLiteral("40 60 170 180"), QStringLiteral("40 60 -180 -170")};
        // East 200 is 200 - 360 = -160, so the box becomes 170..180 and -180..-160.
        QTest::newRow("user box east past 180, as --region gives it")
            << 0 << LatLonBox{30, 60, 170, 200}
            << QStringList{QStringLiteral("30 60 170 180"), QStringLiteral("30 60 -180 -160")};
        // Both edges past 180 shift by 360, to -170..-160. No split is needed because the box does
        // not cross 180.
        QTest::newRow("user box wholly east of 180, in 0 .. 360")
            << 0 << LatLonBox{30, 60, 190, 200} << QStringList{QStringLiteral("30 60 -170 -160")};
        // A box of no width is kept, not refused.
        QTest::newRow("user box of no width: a meridian, as the import keeps it")
            << 0 << LatLonBox{30, 40, 135, 135} << QStringList{QStringLiteral("30 40 135 135")};
        // A box that ends exactly at 180 does not cross it, so it stays a single box.
        QTest::newRow("user box ending at 180")
            << 0 << LatLonBox{-60, -30, 160, 180} << QStringList{QStringLiteral("-60 -30 160 180")};
    }
    // Each URL's box is read back in "S N W E" form. The boxes must come in the expected order,
    // not just as a set.
    void regionBoxes() {
        QFETCH(int, map);
        QFETCH(LatLonBox, box);
        QFETCH(QStringList, boxes);
        FdsnQuery query = weekOnMap(service_, map, 500);
        query.box = box;
        const FdsnQueryUrls urls = query.urls();
        QVERIFY2(urls.ok, qPrintable(urls.error));
        QStringList got;
        for (const QUrl& url : urls.urls)
            got << boxText(QUrlQuery(url));
        QCOMPARE(got, boxes);
    }

    // Each row changes the week on map 4 and lists every query item it expects, sorted.
    void queryItems_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("items");
        // The default query: 1 January 00:00 JST gives 2023-12-31T15:00:00 UTC, and 8 January
        // 00:00 JST gives 2024-01-07T15:00:00. format=text and orderby=time-asc are always
        // present.
        QTest::newRow("every item, JST range")
            << "https://example.org/eq/fdsnws/event/1/" << Change([](FdsnQuery&) {})
            << "https://example.org/eq/fdsnws/event/1/query"
            << QStringList{"endtime=2024-01-07T15:00:00",
                           "format=text",
                           "limit=500",
                           "maxdepth=100",
                           "maxlatitude=41",
                           "maxlongitude=144",
                           "mindepth=0",
                           "minlatitude=31",
                           "minlongitude=134",
                           "minmagnitude=2.5",
                           "orderby=time-asc",
                           "starttime=2023-12-31T15:00:00"};
        // On the UTC clock, times are passed unchanged. Resetting an optional value drops its item
        // completely, rather than writing an empty item.
        QTest::newRow("nothing optional, UTC range")
            << "https://example.org/fdsnws/event/1/" << Change([](FdsnQuery& q) {
                   q.clock = Zone::Utc;
                   q.minMagnitude.reset();
                   q.minDepthKm.reset();
                   q.maxDepthKm.reset();
                   q.limit.reset();
               })
            << "https://example.org/fdsnws/event/1/query"
            << QStringList{"endtime=2024-01-08T00:00:00",
                           "format=text",
                           "maxlatitude=41",
                           "maxlongitude=144",
                           "minlatitude=31",
                           "minlongitude=134",
                           "orderby=time-asc",
                           "starttime=2024-01-01T00:00:00"};
        // 2024 is a leap year. 1 March 08:59:59 JST minus 9 hours is 2024-02-29T23:59:59, and
        // 09:00 JST is exactly 1 March 00:00 UTC, a range of one second. Fractional values must be
        // written without trailing zeros, for example 0.15 and 12.5.
        QTest::newRow("JST across a leap day, fractional values")
            << "https://example.org/fdsnws/event/1/" << Change([](FdsnQuery& q) {
                   q.from = QDateTime(QDate(2024, 3, 1), QTime(8, 59, 59));
                   q.to = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
                   q.minMagnitude = 0.15;
                   q.minDepthKm = 12.5;
                   q.maxDepthKm = 700;
                   q.limit = 1;
               })
            << "https://example.org/fdsnws/event/1/query"
            << QStringList{"endtime=2024-03-01T00:00:00",
                           "format=text",
                           "limit=1",
                           "maxdepth=700",
                           "maxlatitude=41",
                           "maxlongitude=144",
                           "mindepth=12.5",
                           "minlatitude=31",
                           "minlongitude=134",
                           "minmagnitude=0.15",
                           "orderby=time-asc",
                           "starttime=2024-02-29T23:59:59"};
    }
    // Map 4 needs no split, so exactly one URL is expected. Its address without the query must be
    // the service base plus "query".
    void queryItems() {
        QFETCH(QString, service);
        QFETCH(Change, change);
        QFETCH(QString, url);
        QFETCH(QStringList, items);
        FdsnQuery query = weekOnMap(QUrl(service), 4, 500);
        change(query);
        const FdsnQueryUrls urls = query.urls();
        QVERIFY2(urls.ok, qPrintable(urls.error));
        QCOMPARE(urls.urls.size(), 1);
        QCOMPARE(urls.urls.first().adjusted(QUrl::RemoveQuery).toString(), url);
        QCOMPARE(itemsOf(urls.urls.first()), items);
    }

    // One plan of a fetch for the window and the command line: the query's range and boxes, and
    // the import's range. "Now" is 2024-01-08 03:04:05.678 UTC (12:04:05.678 JST); the default
    // range is the last seven days to the second on the output's clock.
    void plan_data() {
        using Ask = std::function<void(FetchAsk&)>;
        // Each row changes a default ask: this service, map 4, limit 500.
        QTest::addColumn<Ask>("change");
        QTest::addColumn<QString>("range");     // "starttime endtime" of the query, UTC
        QTest::addColumn<QStringList>("boxes"); // of the queries
        QTest::addColumn<QString>("kept");      // the import's from and to, on the output's clock
        QTest::addColumn<QString>("error");     // empty: a plan is made
        // Most rows keep map 4, so most expect this single box.
        const QStringList box4{kBox4};
        // With now at 03:04:05.678 UTC, the default range runs seven days back to the second:
        // 2024-01-01T03:04:05 .. 2024-01-08T03:04:05. The import keeps the same range on the JST
        // clock, 12:04:05, with the milliseconds cut to .000.
        QTest::newRow("default range, JST")
            << Ask([](FetchAsk&) {}) << "2024-01-01T03:04:05 2024-01-08T03:04:05" << box4
            << "2024-01-01 12:04:05.000 2024-01-08 12:04:05.000"
            << "";
        // On the UTC output clock, the kept range reads the same as the query.
        QTest::newRow("default range, UTC") << Ask([](FetchAsk& a) { a.import.zone = Catalogue::Zone::Utc; })
                                            << "2024-01-01T03:04:05 2024-01-08T03:04:05" << box4
                                            << "2024-01-01 03:04:05.000 2024-01-08 03:04:05.000"
                                            << "";
        // One day back from the same now: 2024-01-07T03:04:05.
        QTest::newRow("the last day")
            << Ask([](FetchAsk& a) { a.days = 1; }) << "2024-01-07T03:04:05 2024-01-08T03:04:05" << box4
            << "2024-01-07 12:04:05.000 2024-01-08 12:04:05.000"
            << "";
        // The start 2023-06-01 is read on the JST clock, so the query starts at
        // 2023-05-31T15:00:00 UTC. The expected end is now.
        QTest::newRow("a start alone: seven days from it")
            << Ask([](FetchAsk& a) { a.import.filter.from = *Catalogue::parseTime(u"2023-06-01"); })
            << "2023-05-31T15:00:00 2024-01-08T03:04:05" << box4
            << "2023-06-01 00:00:00.000 2024-01-08 12:04:05.000"
            << "";
        // 16:10:09.5 JST is 07:10:09.5 UTC, and the query starts at the whole second below.
        // 00:00:00.25 JST on 2 January is 15:00:00.25 UTC on 1 January, and the query ends at the
        // whole second above, 15:00:01. The import keeps the exact milliseconds.
        QTest::newRow("fractions of a second: the query holds the range")
            << Ask([](FetchAsk& a) {
                   a.import.filter.from = *Catalogue::parseTime(u"2024-01-01T16:10:09.5");
                   a.import.filter.to = *Catalogue::parseTime(u"2024-01-02T00:00:00.25");
               })
            << "2024-01-01T07:10:09 2024-01-01T15:00:01" << box4
            << "2024-01-01 16:10:09.500 2024-01-02 00:00:00.250"
            << "";
        // A box given with an eastern edge past 180 is split as in the regionBoxes rows.
        QTest::newRow("box east past 180, as --region gives it")
            << Ask([](FetchAsk& a) {
                   a.import.filter.map.reset();
                   a.import.filter.box = Catalogue::Box{30, 60, 170, 200};
               })
            << "2024-01-01T03:04:05 2024-01-08T03:04:05"
            << QStringList{QStringLiteral("30 60 170 180"), QStringLiteral("30 60 -180 -160")}
            << "2024-01-01 12:04:05.000 2024-01-08 12:04:05.000"
            << "";
        // With neither a map nor a box, one box covering the whole Earth is asked for.
        QTest::newRow("no region: the whole Earth")
            << Ask([](FetchAsk& a) { a.import.filter.map.reset(); })
            << "2024-01-01T03:04:05 2024-01-08T03:04:05" << QStringList{QStringLiteral("-90 90 -180 180")}
            << "2024-01-01 12:04:05.000 2024-01-08 12:04:05.000"
            << "";
        // An unknown service name refuses the plan with the resolver's words.
        QTest::newRow("unknown service")
            << Ask([](FetchAsk& a) { a.service = QStringLiteral("jma"); }) << "" << QStringList() << ""
            << "neither a known service";
        // A start after the end refuses the plan.
        QTest::newRow("range reversed") << Ask([](FetchAsk& a) {
            a.import.filter.from = *Catalogue::parseTime(u"2024-01-08");
            a.import.filter.to = *Catalogue::parseTime(u"2024-01-01");
        }) << "" << QStringList() << ""
                                        << "ends before it begins";
    }
    // The ask's defaults are set first, then the row's change, so a change can override any of
    // them.
    void plan() {
        using Ask = std::function<void(FetchAsk&)>;
        QFETCH(Ask, change);
        QFETCH(QString, range);
        QFETCH(QStringList, boxes);
        QFETCH(QString, kept);
        QFETCH(QString, error);
        FetchAsk ask;
        ask.service = service_.toString();
        ask.import.filter.map = 4;
        ask.limit = 500;
        change(ask);
        // A fixed now makes the default ranges exact. The .678 ms shows how fractions of the
        // current time are handled.
        const qint64 now =
            QDateTime(QDate(2024, 1, 8), QTime(3, 4, 5, 678), QTimeZone::utc()).toMSecsSinceEpoch();
        const FetchPlan plan = FetchPlan::make(ask, now);
        QCOMPARE(plan.ok, error.isEmpty());
        // A refused plan is checked only for its error. It has no URLs to look at.
        if (!plan.ok) {
            QVERIFY2(plan.error.contains(error), qPrintable(plan.error));
            return;
        }
        QStringList got;
        // Every URL of a split plan must carry the same range and limit; only the box differs.
        for (const QUrl& url : plan.urls) {
            const QUrlQuery items(url);
            QCOMPARE(items.queryItemValue(QStringLiteral("starttime")) + u' ' +
                         items.queryItemValue(QStringLiteral("endtime")),
                     range);
            QCOMPARE(items.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
            got << boxText(items);
        }
        QCOMPARE(got, boxes);
        QCOMPARE(plan.limit, 500);
        QCOMPARE(plan.service, service_);
        // The plan's import must read the fetched bytes as FDSN text.
        QVERIFY(plan.import.format == Catalogue::Format::Fdsn);
        // The kept range holds wall time on the output clock, counted as if it were UTC.
        // Formatting it in UTC therefore shows the JST wall time in the JST rows, for example
        // 12:04:05.000. A missing end reads as 0, which is 1970.
        const auto wall = [](qint64 ms) {
            return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        QCOMPARE(wall(plan.import.filter.from.value_or(0)) + u' ' + wall(plan.import.filter.to.value_or(0)),
                 kept);
    }

    // Each row changes the default week on map 4 into a query that must be refused.
    void queryRefused_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("errorHas");
        QTest::newRow("range reversed")
            << Change([](FdsnQuery& q) { std::swap(q.from, q.to); }) << "ends before";
        // A range of no length is refused with the same words as a reversed one.
        QTest::newRow("range of no time") << Change([](FdsnQuery& q) { q.to = q.from; }) << "ends before";
        // A default QDateTime is invalid and counts as a missing end.
        QTest::newRow("no end") << Change([](FdsnQuery& q) { q.to = {}; }) << "both ends";
        // Maps are numbered up to 7 in the regionBoxes rows. 8 must be refused.
        QTest::newRow("map 8") << Change([](FdsnQuery& q) { q.map = 8; }) << "no map 8";
        // Latitudes must run from south to north. South 40 and north 30 fail.
        QTest::newRow("box south of its south") << Change([](FdsnQuery& q) {
            q.map = 0;
            q.box = {40, 30, 130, 140};
        }) << "south to north";
        // A latitude of 91 is beyond the pole and gets the same message.
        QTest::newRow("box beyond the pole") << Change([](FdsnQuery& q) {
            q.map = 0;
            q.box = {80, 91, 130, 140};
        }) << "south to north";
        // NaN fails every comparison. It must still be refused, not let through.
        QTest::newRow("box latitude not a number") << Change([](FdsnQuery& q) {
            q.map = 0;
            q.box = {qQNaN(), 40, 130, 140};
        }) << "south to north";
        // Longitudes up to 360 are accepted (see the boxes past 180). 361 is beyond that.
        QTest::newRow("box longitude beyond 360") << Change([](FdsnQuery& q) {
            q.map = 0;
            q.box = {30, 40, 170, 361};
        }) << "longitudes";
        // -181 is below the -180 lower limit.
        QTest::newRow("box longitude west of -180") << Change([](FdsnQuery& q) {
            q.map = 0;
            q.box = {30, 40, -181, 10};
        }) << "longitudes";
        // A least depth above the greatest is refused.
        QTest::newRow("depths reversed") << Change([](FdsnQuery& q) {
            q.minDepthKm = 300;
            q.maxDepthKm = 100;
        }) << "greater than the greatest";
        // A NaN magnitude must be refused as not a number.
        QTest::newRow("magnitude not a number")
            << Change([](FdsnQuery& q) { q.minMagnitude = qQNaN(); }) << "must be numbers";
        // A limit must be at least 1; 0 is refused.
        QTest::newRow("limit 0") << Change([](FdsnQuery& q) { q.limit = 0; }) << "at least 1";
        // A base URL without the event service path is refused here too, not just by the resolver.
        QTest::newRow("not an event service")
            << Change([](FdsnQuery& q) { q.service = QUrl(QStringLiteral("https://example.org/")); })
            << "does not end in";
    }
    // A refused query must give no URLs, so that nothing is fetched with half a result.
    void queryRefused() {
        QFETCH(Change, change);
        QFETCH(QString, errorHas);
        FdsnQuery query = weekOnMap(service_, 4, 500);
        change(query);
        const FdsnQueryUrls urls = query.urls();
        QVERIFY(!urls.ok);
        QVERIFY(urls.urls.isEmpty());
        QVERIFY2(urls.error.contains(errorHas), qPrintable(urls.error));
    }

    // Every request is checked as it arrives: the path, each item of the query (the JST week
    // 2024-01-01 .. 2024-01-08 as UTC times), the user agent, and gzip offered.
    void fetch_data() {
        // The scripted answers, served in order. The last one is served again if more requests
        // come.
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<int>("map");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<bool>("refused"); // sent to a port nobody listens on
        QTest::addColumn<bool>("cancel");  // cancelled once the request has arrived
        QTest::addColumn<Status>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("messageHas");
        QTest::addColumn<QString>("messageLacks");
        QTest::addColumn<QStringList>("requests"); // "path S N W E" for each request that arrives

        // 100 MB, a size limit none of the ordinary rows comes near. The announced row's
        // Content-Length of 200,000,000 goes over it.
        const qint64 big = 100'000'000;
        // The request a map-4 row expects: the query path and kBox4.
        const QString one = kQueryPath + u' ' + kBox4;
        const QString west = kQueryPath + u' ' + kWestOf180;
        const QString east = kQueryPath + u' ' + kEastOf180;
        // A single answer under which the server stays silent. The timeout and cancel rows use it.
        const QByteArrayList silent{kSilent};
        // Fills the common columns: map 4, limit 500, a 10 s timeout, the big size limit, neither
        // refused nor cancelled, and nothing the message must lack. With no requests given, one
        // map-4 request is expected.
        const auto row = [&](const char* name, const QByteArrayList& answers, Status status,
                             const QByteArray& bytes, const QStringList& messageHas,
                             const QStringList& requests = {}) -> QTestData& {
            return QTest::newRow(name)
                   << answers << 4 << 500 << 10000 << big << false << false << status << bytes << messageHas
                   << QString() << (requests.isEmpty() ? QStringList{one} : requests);
        };

        // The body must come back byte for byte, and the message must name the host.
        row("events: the answer as it came", {ok(kEvents)}, Status::Ok, kEvents, {"127.0.0.1"});
        // A 204 gives NoEvents and no bytes.
        row("no events (204)", {kNoData}, Status::NoEvents, {}, {"has no events"});
        // The service's own words must reach the message, including its "Usage details" line.
        // "Service version" must not.
        QTest::newRow("bad request (400) with the service's words")
            << QByteArrayList{error(400, "Bad Request", "The value of starttime could not be read.")} << 4
            << 500 << 10000 << big << false << false << Status::ServiceError << QByteArray()
            << QStringList{"HTTP 400", "Error 400: Bad Request", "starttime could not be read",
                           "Usage details"}
            << "Service version" << QStringList{one};
        // A 413 is reported as a service error, with the service's reason.
        row("too much asked (413)",
            {error(413, "Request Entity Too Large", "The query would return more than 20000 events.")},
            Status::ServiceError, {}, {"HTTP 413", "more than 20000 events"});
        // For a 503, the message adds that the service is unavailable at the moment, besides the
        // service's own text.
        row("service unavailable (503)", {error(503, "Service Unavailable", "Down for maintenance.")},
            Status::ServiceError, {}, {"HTTP 503", "Down for maintenance.", "unavailable at the moment"});
        // An HTML error page is reported by its title. The lacks column "<" checks that no markup
        // reaches the message.
        QTest::newRow("service unavailable as an HTML page (503)")
            << QByteArrayList{answer("503 Service Unavailable", "text/html; charset=utf-8", kMaintenancePage)}
            << 4 << 500 << 10000 << big << false << false << Status::ServiceError << QByteArray()
            << QStringList{"HTTP 503", "Scheduled maintenance"} << "<" << QStringList{one};
        // A 300 ms timeout is expected to be written as "0.3 s" in the message.
        QTest::newRow("silent service: timeout")
            << silent << 4 << 500 << 300 << big << false << false << Status::Timeout << QByteArray()
            << QStringList{"sent no complete answer in 0.3 s"} << QString() << QStringList{one};
        // Only the announcement can end this one: the connection closes after a few bytes.
        row("over 100 MB, announced",
            {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 200000000\r\n"
             "Connection: close\r\n\r\n" +
             kEvents},
            Status::TooLarge, {}, {"larger than 100 MB"});
        // No length is announced. With a 1000-byte limit, fifty copies of kEvents go well past it
        // while being read, and the message speaks of "1 kB".
        QTest::newRow("over the size limit, not announced")
            << QByteArrayList{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" +
                              kEvents.repeated(50)}
            << 4 << 500 << 10000 << qint64(1000) << false << false << Status::TooLarge << QByteArray()
            << QStringList{"larger than 1 kB"} << QString() << QStringList{one};
        // {TARGET} is replaced by the request's own target. The redirect therefore points to
        // /moved plus the same path and query, and two requests must arrive: the original and the
        // moved one.
        row("redirect followed",
            {"HTTP/1.1 301 Moved Permanently\r\nLocation: /moved{TARGET}\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n",
             ok(kEvents)},
            Status::Ok, kEvents, {}, {one, QStringLiteral("/moved") + one});
        // Every answer redirects to the same target. Six requests arrive, the first and five
        // redirects followed, before the fetch gives up with a network error.
        row("redirected in a loop: given up after five",
            {"HTTP/1.1 302 Found\r\nLocation: {TARGET}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
            Status::NetworkError, {}, {"more than 5 times"}, QStringList(6, one));
        // The gzip-encoded body must come out decompressed, equal to kEvents.
        row("gzip-compressed answer",
            {answer("200 OK", "text/plain", gzip(kEvents), "Content-Encoding: gzip\r\n")}, Status::Ok,
            kEvents, {});
        // A 200 answer that is HTML, not the list, is reported by its type and title.
        row("HTML maintenance page instead of the list", {answer("200 OK", "text/html", kMaintenancePage)},
            Status::NotFdsnText, {}, {"an HTML page (text/html) titled \"Scheduled maintenance\""});
        // XML in place of the text format is reported by its first characters.
        row("QuakeML instead of the list",
            {answer("200 OK", "application/xml", "<?xml version=\"1.0\"?>\n<q:quakeml/>\n")},
            Status::NotFdsnText, {}, {"text beginning \"<?xml"});
        // A 200 with an empty body is not taken as a list with no events.
        row("empty answer (200)", {ok({})}, Status::NotFdsnText, {}, {"an empty answer"});
        // Content-Length promises 2000 bytes, but fewer come before the close, so the answer must
        // be reported as cut off.
        row("cut off before its Content-Length",
            {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2000\r\nConnection: "
             "close\r\n\r\n" +
             kEvents},
            Status::NotFdsnText, {}, {"cut off"});
        // Without a length, an answer whose last line has no line end is reported as ending inside
        // a line.
        row("cut off inside a line, no Content-Length",
            {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + kEvents +
             "us6000m0xn|2024-01-01T07:18:"},
            Status::NotFdsnText, {}, {"ends inside a line"});
        // Each failure in its own words: whose fault, and where a redirect went.
        const auto worded = [&](const char* name, const QByteArray& answer, Status status,
                                const QStringList& messageHas, const QString& messageLacks) {
            // Like row, but with the text the message must lack as a column of its own.
            QTest::newRow(name) << QByteArrayList{answer} << 4 << 500 << 10000 << big << false << false
                                << status << QByteArray() << messageHas << messageLacks << QStringList{one};
        };
        // A listener is opened on a free port and then closed. Nothing listens there afterwards,
        // so a redirect to that port is refused.
        QTcpServer vacant; // a port free a moment ago
        QVERIFY(vacant.listen(QHostAddress::LocalHost));
        const QByteArray nowhere = "http://127.0.0.1:" + QByteArray::number(vacant.serverPort()) + "/moved";
        vacant.close();
        // The message must say where the redirect went and that the connection was refused,
        // without the bare "HTTP 302".
        worded("redirected to a port nobody listens on",
               "HTTP/1.1 302 Found\r\nLocation: " + nowhere +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
               Status::NetworkError, {"redirected to " + QString::fromLatin1(nowhere), "refused"},
               "HTTP 302");
        // A redirect to a file: URL is not followed, and the message names the URL.
        worded("redirected to a file",
               "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: "
               "close\r\n\r\n",
               Status::NetworkError, {"file:///etc/passwd", "not followed"}, "refused");
        // A 302 without a Location is reported as a redirect that did not say where to go.
        worded("redirect without a Location",
               "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", Status::NetworkError,
               {"HTTP 302", "without saying where"}, "refused");
        // A 1xx answer followed by the close is reported as an interim answer with no final one.
        worded("an interim answer (101) alone",
               "HTTP/1.1 101 Switching Protocols\r\nConnection: close\r\n\r\n", Status::NetworkError,
               {"interim answer (HTTP 101)"}, "refused");
        // A 429 is reported as the service being busy, with advice to try again later.
        worded("busy (429)", error(429, "Too Many Requests", "Slow down."), Status::ServiceError,
               {"busy", "HTTP 429", "Slow down.", "try again later"}, "refused");
        // A 500 is blamed on the service itself.
        worded("the service's own failure (500)",
               error(500, "Internal Server Error", "Database unreachable."), Status::ServiceError,
               {"error of its own (HTTP 500)", "Database unreachable."}, "refused");
        // A 404 is blamed on the query, not on the service.
        worded("the query's fault (404)", error(404, "Not Found", "No such service version."),
               Status::ServiceError, {"refused the query (HTTP 404)"}, "error of its own");
        // Ten digits labelled gzip cannot be inflated. The message must not contain "()".
        worded("gzip that cannot be decompressed",
               answer("200 OK", "text/plain", "0123456789", "Content-Encoding: gzip\r\n"),
               Status::NotFdsnText, {"compressed with gzip", "could not be decompressed"}, "()");
        // 20 MB of one letter compresses to a small body. Inflating it must be stopped and
        // reported, not kept in full.
        worded("gzip inflating a thousandfold (20 MB of one letter)",
               answer("200 OK", "text/plain", gzip(kHeader + QByteArray(20'000'000, 'a')),
                      "Content-Encoding: gzip\r\n"),
               Status::NotFdsnText, {"compressed with gzip", "inflating far beyond"}, "()");
        // The literal is split after \x9b so the 1 is not read into the hex escape. \xc2\x9b is
        // UTF-8 for the C1 control that the printable rows show as \x9b. The message must hold
        // only escapes and no raw ESC.
        worded("terminal controls in the service's words",
               error(400, "Bad Request",
                     "Bad \x1b]0;owned\x07time\x1b[2J\xc2\x9b"
                     "1m."),
               Status::ServiceError, {"Bad \\x1b]0;owned\\x07time\\x1b[2J\\x9b1m."}, "\x1b");
        // No answers: the service port is changed to a vacant one, so the connection is refused
        // and no request arrives.
        QTest::newRow("connection refused")
            << QByteArrayList{} << 4 << 500 << 10000 << big << true << false << Status::NetworkError
            << QByteArray() << QStringList{"refused"} << QString() << QStringList{};
        // The silent answer keeps the request open until the test cancels it.
        QTest::newRow("cancelled while waiting")
            << silent << 4 << 500 << 10000 << big << false << true << Status::Cancelled << QByteArray()
            << QStringList{"cancelled"} << QString() << QStringList{one};

        // Map 7 rows: two requests, west of 180 then east, and the given limit.
        const auto split = [&](const char* name, const QByteArrayList& answers, int limit, Status status,
                               const QByteArray& bytes, const QStringList& messageHas) {
            QTest::newRow(name) << answers << 7 << limit << 10000 << big << false << false << status << bytes
                                << messageHas << QString() << QStringList{west, east};
        };
        // The answers come west then east, but the result holds one header and the events in time
        // order: West1 (20:13), East1 (02:45), West2 (07:10).
        split("map 7: both halves under one header, in time order", {ok(kEvents), ok(kEastEvents)}, 500,
              Status::Ok, kHeader + kWest1 + kEast1 + kWest2, {});
        // With the west half empty, the result is exactly the east answer.
        split("map 7: events east of 180 only", {kNoData, ok(kEastEvents)}, 500, Status::Ok, kEastEvents, {});
        // Only when both halves are empty is the result NoEvents.
        split("map 7: no events either side", {kNoData, kNoData}, 500, Status::NoEvents, {},
              {"has no events"});
        // With limit 2, the oldest two of the three are kept, and West2 is dropped.
        split("map 7: the oldest events up to the limit", {ok(kEvents), ok(kEastEvents)}, 2, Status::Ok,
              kHeader + kWest1 + kEast1, {});
        // East1 comes in both answers and is written once, matched by its event id.
        split("map 7: an event both answers hold, written once (by its id)",
              {ok(kHeader + kWest1 + kEast1), ok(kEastEvents)}, 500, Status::Ok, kHeader + kWest1 + kEast1,
              {});
        // The same event written two ways: with no id, at 180 and at -180.0, with latitude 51.2
        // and 51.20. Only equal time and place can match them.
        const QByteArray onWest = "|2024-01-01T03:00:00|51.2|180|20|x|x|x||mb|4.1|x|Rat Islands|earthquake\n";
        const QByteArray onEast =
            "|2024-01-01T03:00:00|51.20|-180.0|20|x|x|x||mb|4.1|x|Rat Islands|earthquake\n";
        // At 03:00, the event sits between East1 (02:45) and West2 (07:10). It is written once, as
        // the western answer gives it.
        split("map 7: an event on 180 without an id, once (by time and place)",
              {ok(kHeader + onWest + kWest2), ok(kHeader + onEast + kEast1)}, 500, Status::Ok,
              kHeader + kEast1 + onWest + kWest2, {});
        // The answers hold four lines, one of them a repeat of East1. With limit 3, all three
        // distinct events are kept, so the repeat took no place in the limit.
        split("map 7: repeats do not count toward the limit",
              {ok(kHeader + kWest1 + kEast1), ok(kHeader + kEast1 + kWest2)}, 3, Status::Ok,
              kHeader + kWest1 + kEast1 + kWest2, {});
        // The west half succeeded, but an error on the east half ends the whole fetch with no
        // bytes.
        split("map 7: an error east of 180 ends the fetch",
              {ok(kEvents), error(503, "Service Unavailable", "Down for maintenance.")}, 500,
              Status::ServiceError, {}, {"HTTP 503"});
    }
    void fetch() {
        QFETCH(QByteArrayList, answers);
        QFETCH(int, map);
        QFETCH(int, limit);
        QFETCH(int, timeoutMs);
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, refused);
        QFETCH(bool, cancel);
        QFETCH(Status, status);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messageHas);
        QFETCH(QString, messageLacks);
        QFETCH(QStringList, requests);

        // The server serves these answers in order, then the last again.
        server_.answers = answers;
        QUrl service = service_;
        // The listener is closed when vacant leaves this block, so the port is free again by the
        // time the fetch connects.
        if (refused) {
            QTcpServer vacant; // a port that was free a moment ago, and is again
            QVERIFY(vacant.listen(QHostAddress::LocalHost));
            service.setPort(vacant.serverPort());
        }
        // Map 7 gives two URLs and any other map one. A row's requests column matches this count.
        const FdsnQueryUrls urls = weekOnMap(service, map, limit).urls();
        QVERIFY2(urls.ok, qPrintable(urls.error));

        // "9.8.7" is expected to show up as the User-Agent eqmap/9.8.7. The timeout and size limit
        // come from the row. The 5 goes with the "more than 5 times" redirect message.
        FdsnFetch fetch({QStringLiteral("9.8.7"), std::chrono::milliseconds(timeoutMs), sizeLimit, 5});
        QSignalSpy finished(&fetch, &FdsnFetch::finished);
        QSignalSpy progress(&fetch, &FdsnFetch::progress);
        // start returns at once: the fetch must be running and must not have finished before the
        // event loop turns.
        fetch.start(urls.urls, limit);
        QVERIFY(fetch.isRunning());
        QCOMPARE(finished.size(), 0);
        // Waits until the server has seen the request, so that cancelling interrupts a fetch in
        // flight. finished must then be emitted inside cancel, not later.
        if (cancel) {
            QTRY_COMPARE(server_.requests.size(), 1);
            fetch.cancel();
            QCOMPARE(finished.size(), 1); // at once
        }
        // 15 s covers the 10 s timeout the rows use, plus some slack.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        QVERIFY(!fetch.isRunning());
        // The first argument of the only finished signal carries the result.
        const FetchResult result = finished.first().first().value<FetchResult>();
        const QString message = result.message();
        QVERIFY2(result.status == status, qPrintable(message));
        QCOMPARE(result.bytes, bytes);
        for (const QString& words : messageHas)
            QVERIFY2(message.contains(words), qPrintable(message));
        if (!messageLacks.isEmpty()) QVERIFY2(!message.contains(messageLacks), qPrintable(message));
        // A successful fetch must have reported progress, and its last count must reach at least
        // the size of the result.
        if (status == Status::Ok)
            QVERIFY(!progress.isEmpty() && progress.last().first().toLongLong() >= bytes.size());

        QStringList arrived;
        // Each recorded head is checked: its path and box, the items that do not depend on the
        // box, and the headers.
        for (const QByteArray& head : std::as_const(server_.requests)) {
            const QUrl target = targetOf(head);
            arrived << target.path() + u' ' + boxText(QUrlQuery(target));
            // "m..(lat|long)itude=" matches minlatitude, maxlatitude, minlongitude and
            // maxlongitude. The negative lookahead keeps every other item, and those must be the
            // same in each request, west or east.
            QStringList common =
                itemsOf(target).filter(QRegularExpression(QStringLiteral("^(?!m..(lat|long)itude=)")));
            QCOMPARE(common,
                     QStringList({"endtime=2024-01-07T15:00:00", "format=text",
                                  QStringLiteral("limit=%1").arg(limit), "maxdepth=100", "mindepth=0",
                                  "minmagnitude=2.5", "orderby=time-asc", "starttime=2023-12-31T15:00:00"}));
            // The version given to FdsnFetch must come back with the "eqmap/" in front.
            QCOMPARE(headerOf(head, "User-Agent"), QByteArray("eqmap/9.8.7"));
            // gzip must be offered, so that the gzip rows are valid answers.
            QVERIFY2(headerOf(head, "Accept-Encoding").contains("gzip"), head.constData());
        }
        // The requests must arrive in the expected order and number. Six are expected for the
        // redirect loop, none for the refused row.
        QCOMPARE(arrived, requests);
        // Every connection must be closed, including those of a cancelled or timed-out fetch.
        QTRY_COMPARE(server_.openConnections(), 0); // a fetch given up drops its connection
        // A short wait lets any late signal arrive, so that a second finished would be caught.
        QTest::qWait(20);
        QCOMPARE(finished.size(), 1); // and nothing after the end
    }

    // A service that never ends its answer, or ends it too slowly, sending from a thread of its
    // own as fast as the connection takes it: the fetch stops at the size limit (20 MB here) with
    // the process's peak memory at most 64 MB above the limit (unbounded, the network layer's
    // buffer took 200 to 700 MB in a few seconds), or at the deadline or the quiet timeout, and
    // says which.
    void endlessAnswer_data() {
        // The head is sent once, then the block again and again.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("block"); // sent again and again
        QTest::addColumn<int>("pauseMs");      // between blocks
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("messageHas");
        // 512 copies of an event line, about 58 kB, used as a chunk or as raw body.
        const QByteArray text = kWest1.repeated(512); // 58 kB of events
        // An HTTP/1.1 chunk: its size in hex, CRLF, the data, CRLF. A 255-byte chunk would begin
        // "ff\r\n".
        const QByteArray chunk = QByteArray::number(text.size(), 16) + "\r\n" + text + "\r\n";
        // Chunked with no end chunk, so only a limit can end the answer.
        const QByteArray chunkedHead =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
        // No length and no chunks: the body ends only when the connection closes, which never
        // happens here.
        const QByteArray closeHead =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
        // 5 s quiet, 20 s deadline, no pauses. The 20 MB size limit is reached first.
        QTest::newRow("endless chunked answer: stopped at the size limit")
            << chunkedHead << chunk << 0 << 5000 << 20000 << Status::TooLarge << "larger than 20 MB";
        QTest::newRow("endless answer until closed: stopped at the size limit")
            << closeHead << text << 0 << 5000 << 20000 << Status::TooLarge << "larger than 20 MB";
        // Two bytes every 100 ms keep the 1 s quiet timeout from firing. The 1.5 s deadline ends
        // the fetch, and the message must say "within 1.5 s".
        QTest::newRow("a few bytes every 100 ms: the deadline")
            << chunkedHead << QByteArray("2\r\nab\r\n") << 100 << 1000 << 1500 << Status::Deadline
            << "within 1.5 s";
        // About 1 MB of header lines, then one more line every 60 s. The head never ends, so the
        // 0.5 s timeout fires. The message must still call it no complete answer, even though
        // bytes came.
        QTest::newRow("a megabyte of headers, then quiet: not told as nothing sent")
            << "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" +
                   ("X-Padding: " + QByteArray(1000, 'a') + "\r\n").repeated(1000)
            << QByteArray("X-Padding: a\r\n") << 60000 << 500 << 20000 << Status::Timeout
            << "sent no complete answer in 0.5 s after the query";
        // One chunk, then 60 s of quiet. Since bytes have already come, the quiet timeout's
        // message speaks of nothing more after them.
        QTest::newRow("quiet after the first bytes: the quiet timeout")
            << chunkedHead << chunk << 60000 << 500 << 20000 << Status::Timeout
            << "nothing more for 0.5 s after";
    }
    // Uses the blocking fetch against a server of its own. The scripted server plays no part here.
    void endlessAnswer() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, block);
        QFETCH(int, pauseMs);
        QFETCH(int, timeoutMs);
        QFETCH(int, deadlineMs);
        QFETCH(Status, status);
        QFETCH(QString, messageHas);
        // The 20 MB size limit, in bytes.
        constexpr qint64 kLimit = 20'000'000;
        StreamingServer server(head, block, pauseMs);
        // A port of 0 means the streaming server could not listen.
        const quint16 port = server.start();
        QVERIFY(port != 0);
        const QUrl service(QStringLiteral("http://127.0.0.1:%1/fdsnws/event/1/").arg(port));
        // The resident size before the fetch is the base. The peak is reset so that VmHWM
        // afterwards counts only what this fetch used.
        const qint64 before = memoryKb("VmRSS:");
        QVERIFY(before > 0 && resetPeakMemory());
        QElapsedTimer clock;
        clock.start();
        // The deadline goes in as the fifth option. The other rows run without one.
        const FetchResult result =
            FdsnFetch::fetch(weekOnMap(service, 4, 500).urls().urls,
                             {QStringLiteral("9.8.7"), std::chrono::milliseconds(timeoutMs), kLimit, 5,
                              std::chrono::milliseconds(deadlineMs)});
        const qint64 elapsed = clock.elapsed();
        const qint64 peak = memoryKb("VmHWM:");
        QVERIFY2(result.status == status, qPrintable(result.message()));
        QVERIFY2(result.message().contains(messageHas), qPrintable(result.message()));
        // Both values are in kB, so the bound is (20,000,000 + 64,000,000) / 1000 = 84,000 kB
        // above the starting resident size.
        QVERIFY2(peak - before < (kLimit + 64'000'000) / 1000,
                 qPrintable(QStringLiteral("peak %1 kB above %2 kB").arg(peak - before).arg(before)));
        // The fetch must stop within 1 s of its deadline. For 1500 ms, that means under 2500 ms in
        // all.
        if (status == Status::Deadline)
            QVERIFY2(elapsed < deadlineMs + 1000, qPrintable(QString::number(elapsed)));
    }

    // The command line's fetch: the same answers through a local event loop.
    void blockingFetch_data() {
        // The command line's path: FdsnFetch::fetch blocks until its result is ready.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("events") << ok(kEvents) << Status::Ok << kEvents;
        QTest::newRow("no events") << kNoData << Status::NoEvents << QByteArray();
        QTest::newRow("service error") << error(500, "Internal Server Error", "Database unreachable.")
                                       << Status::ServiceError << QByteArray();
    }
    void blockingFetch() {
        QFETCH(QByteArray, reply);
        QFETCH(Status, status);
        QFETCH(QByteArray, bytes);
        server_.answers = {reply};
        const FdsnQueryUrls urls = weekOnMap(service_, 4, 500).urls();
        // Only the version is given, so every other option keeps its default.
        const FetchResult result = FdsnFetch::fetch(urls.urls, {QStringLiteral("9.8.7")});
        QVERIFY2(result.status == status, qPrintable(result.message()));
        QCOMPARE(result.bytes, bytes);
        // One answer per request: exactly one must have arrived.
        QCOMPARE(server_.requests.size(), 1);
    }

    // HTTPS with a self-signed certificate (tests/fixtures/tls, made with openssl for this test
    // alone): refused as it is; when the test trusts it as an authority, the answer is taken,
    // and a redirect from there to plain http is not followed.
    void tls_data() {
        // Whether the test trusts the self-signed certificate as an authority during the fetch.
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("toPlainHttp");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("messageHas");
        // Untrusted, the fetch must fail, and the message must speak of the certificate.
        QTest::newRow("self-signed certificate refused")
            << false << false << Status::NetworkError << "certificate";
        QTest::newRow("trusted certificate: events") << true << false << Status::Ok << "Fetched";
        // Trusted, but the answer redirects to plain http, which must not be followed.
        QTest::newRow("redirect from https to http not followed")
            << true << true << Status::NetworkError << "from https to plain http";
    }
    void tls() {
        QFETCH(bool, trusted);
        QFETCH(bool, toPlainHttp);
        QFETCH(Status, status);
        QFETCH(QString, messageHas);
        // Without a TLS backend, none of these rows can run.
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
        // EQMAP_FIXTURES is a path given at build time. The certificate and key are read from PEM
        // files there.
        QFile certificateFile(QStringLiteral(EQMAP_FIXTURES "/tls/selfsigned.crt"));
        QFile keyFile(QStringLiteral(EQMAP_FIXTURES "/tls/selfsigned.key"));
        QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certificateFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        QVERIFY(!certificate.isNull() && !key.isNull());

        // The plain http server is given a valid answer, so that a redirect followed to it would
        // produce a result. The check at the end shows that none came.
        server_.answers = {ok(kEvents)};
        // The plain http address of the scripted server, used as the redirect target.
        const QByteArray plainUrl = service_.toEncoded() + "query?format=text";
        const QByteArray answer = toPlainHttp ? "HTTP/1.1 302 Found\r\nLocation: " + plainUrl +
                                                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                              : ok(kEvents);
        // A TLS server of this test alone, serving the certificate and key read above.
        QSslServer server;
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(certificate);
        serving.setPrivateKey(key);
        server.setSslConfiguration(serving);
        int requests = 0;
        // Each connection answers once a read holds the blank line that ends the head, then
        // closes. requests counts the requests that got through the handshake.
        connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));

        // The process-wide default is saved, so it can be put back whether or not this row changes
        // it.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        // Adding the certificate to the default configuration's authorities makes it trusted for
        // connections made with that default during the fetch.
        if (trusted) {
            QSslConfiguration trusting = before;
            trusting.addCaCertificate(certificate);
            QSslConfiguration::setDefaultConfiguration(trusting);
        }
        const QUrl service(QStringLiteral("https://127.0.0.1:%1/fdsnws/event/1/").arg(server.serverPort()));
        const FetchResult result =
            FdsnFetch::fetch(weekOnMap(service, 4, 500).urls().urls,
                             {QStringLiteral("9.8.7"), std::chrono::milliseconds(10000)});
        // Restored at once, so that later rows and tests start from the default as it was.
        QSslConfiguration::setDefaultConfiguration(before);

        QVERIFY2(result.status == status, qPrintable(result.message()));
        QVERIFY2(result.message().contains(messageHas, Qt::CaseInsensitive), qPrintable(result.message()));
        // Untrusted, the handshake fails before any request, so none is counted. Trusted, exactly
        // one is counted, because the redirect is not followed.
        QCOMPARE(requests, trusted ? 1 : 0);
        QVERIFY(server_.requests.isEmpty()); // the plain http server heard nothing
    }
};

// A QCoreApplication without a GUI is enough: these tests use only networking, files and signals.
QTEST_GUILESS_MAIN(tst_Fetch)
#include "tst_fetch.moc"
