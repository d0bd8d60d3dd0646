// The user's overlays and station lists: each format read from small files written by hand from
// its published description (RFC 7946 and the simple-style properties, GMT's multi-segment
// text, tables of points, the FDSN station text), the lines that do not read named; the room
// labels share; overlays and stations painted. Expected values are worked out by hand.
#include "overlay/LabelRoom.h"
#include "overlay/OverlayPainter.h"
#include "overlay/StationList.h"
#include "overlay/UserOverlay.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(UserOverlay::Format)
Q_DECLARE_METATYPE(UserOverlay::Status)
Q_DECLARE_METATYPE(StationList::Status)

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(EQMAP_FIXTURES "/overlays/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The shapes in a line: P a point, L<n> a line of n points, A<n>/<m>... a polygon's rings; "=label"
// after a shape whose feature has one.
QString summary(const UserOverlay& o) {
    QStringList out;
    for (const UserOverlay::Shape& s : o.shapes) {
        QString one;
        if (s.kind == UserOverlay::Shape::Kind::Point) {
            one = QStringLiteral("P");
        } else {
            QStringList rings;
            for (qint64 r = s.firstRing; r < s.firstRing + s.rings; ++r)
                rings << QString::number(o.rings[size_t(r)].count);
            one = (s.kind == UserOverlay::Shape::Kind::Line ? QStringLiteral("L") : QStringLiteral("A")) +
                  rings.join(u'/');
        }
        const QString label = o.label(o.features[s.feature]);
        if (!label.isEmpty()) one += u'=' + label;
        out << one;
    }
    return out.join(u' ');
}

GeoPoint firstPoint(const UserOverlay& o) {
    return o.points.empty() ? GeoPoint{NAN, NAN} : o.points.front();
}

} // namespace

class TestOverlays : public QObject {
    Q_OBJECT

  private slots:
    void readers_data();
    void readers();
    void styles_data();
    void styles();
    void refusals_data();
    void refusals();
    void fileThatIsNoFile();
    void stations_data();
    void stations();
    void labelPlaces_data();
    void labelPlaces();
    void labelsShareOneRoom();
    void lineAcross180();
    void polygonHoleStaysOpen();
    void stationsAreInvertedTriangles();
};

void TestOverlays::readers_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<UserOverlay::Format>("format");
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<double>("lat"); // of the first point
    QTest::addColumn<double>("lon");
    QTest::addColumn<QList<qint64>>("skipped");
    QTest::addColumn<int>("notices");

    using F = UserOverlay::Format;
    QTest::newRow("GeoJSON collection: every geometry, a pole, a null and a one-point line left out")
        << fixture(QStringLiteral("features.geojson")) << F::GeoJson
        << QStringLiteral("P=Sendai L3=trench axis A5/5 P P L2 L3 P A4 A4") << 38.27 << 140.87
        << QList<qint64>{5, 6, 9} << 1;
    QTest::newRow("GeoJSON bare Point, longitude first")
        << QByteArray(R"({"coordinates": [139.7, 35.7], "type": "Point"})") << F::GeoJson
        << QStringLiteral("P") << 35.7 << 139.7 << QList<qint64>{} << 0;
    QTest::newRow("GeoJSON Feature, type and properties after the coordinates")
        << QByteArray(R"({"geometry": {"coordinates": [[1, 2], [3, 4]], "type": "LineString"},)"
                      R"( "properties": {"name": "A"}, "type": "Feature"})")
        << F::GeoJson << QStringLiteral("L2=A") << 2.0 << 1.0 << QList<qint64>{} << 0;
    QTest::newRow("GeoJSON title before name")
        << QByteArray(R"({"type": "Feature", "properties": {"name": "n", "title": "t"},)"
                      R"( "geometry": {"type": "Point", "coordinates": [0, 0]}})")
        << F::GeoJson << QStringLiteral("P=t") << 0.0 << 0.0 << QList<qint64>{} << 0;
    QTest::newRow("GeoJSON coordinates nested unlike the type")
        << QByteArray(
               R"({"type": "FeatureCollection", "features": [)"
               R"({"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": [[1, 2], [3, 4]]}},)"
               R"({"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[1, 2], [3, "4"]]}},)"
               R"({"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [5, 6]}}]})")
        << F::GeoJson << QStringLiteral("P") << 6.0 << 5.0 << QList<qint64>{1, 2} << 0;
    QTest::newRow("GeoJSON with a byte order mark")
        << QByteArray("\xEF\xBB\xBF{\"type\": \"Point\", \"coordinates\": [10, 20]}") << F::GeoJson
        << QStringLiteral("P") << 20.0 << 10.0 << QList<qint64>{} << 0;
    QTest::newRow("GMT segments: pen, fill, label, dd:mm, W and S, a NaN break, a bad record")
        << fixture(QStringLiteral("trench_segments.gmt")) << F::GmtSegments
        << QStringLiteral("L3=Japan Trench A4 L2 L3") << 40.0 << 144.0 << QList<qint64>{19} << 0;
    QTest::newRow("GMT records before the first header, commas between columns")
        << QByteArray("139.0,35.0\n140.0,36.0\n>\n141 37\n142 38\n") << F::GmtSegments
        << QStringLiteral("L2 L2") << 35.0 << 139.0 << QList<qint64>{} << 0;
    QTest::newRow("GMT header ending in a dash and an open quote")
        << QByteArray("> -W1p -\"\n1 1\n2 2\n") << F::GmtSegments << QStringLiteral("L2") << 1.0 << 1.0
        << QList<qint64>{} << 0;
    QTest::newRow("GMT segment of one point left out, said")
        << QByteArray(">\n139 35\n>\n140 36\n141 37\n") << F::GmtSegments << QStringLiteral("L2") << 36.0
        << 140.0 << QList<qint64>{} << 1;
    QTest::newRow("table with a header naming lat before lon, quoted labels")
        << fixture(QStringLiteral("places_header_latlon.csv")) << F::PointTable
        << QStringLiteral("P=Sendai P=Tokyo, Japan P=Osaka P=Sapporo \"the north\"") << 38.27 << 140.87
        << QList<qint64>{5} << 1;
    QTest::newRow("table split at spaces: the label is the rest of the line")
        << fixture(QStringLiteral("places_spaces.txt")) << F::PointTable
        << QStringLiteral("P=Tokyo metropolis P=Osaka P P=Sapporo city hall") << 35.69 << 139.69
        << QList<qint64>{} << 0;
    QTest::newRow("table with a header of its own names, read in the order lon lat label")
        << QByteArray("x y place\n135 35 A\n136 north B\n137 37 C\n") << F::PointTable
        << QStringLiteral("P=A P=C") << 35.0 << 135.0 << QList<qint64>{3} << 0;
    QTest::newRow("table of Shift_JIS labels, CR LF")
        << QByteArray("139.69 35.69 \x93\x8C\x8B\x9E\r\n135.5 34.69 \x91\xE5\x8D\xE3\r\n") << F::PointTable
        << QStringLiteral("P=東京 P=大阪") << 35.69 << 139.69 << QList<qint64>{} << 1;
}

void TestOverlays::readers() {
    QFETCH(QByteArray, input);
    QFETCH(UserOverlay::Format, format);
    QFETCH(QString, shapes);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QList<qint64>, skipped);
    QFETCH(int, notices);

    QCOMPARE(UserOverlay::detect(input), format);
    const UserOverlay o = UserOverlay::read(input);
    QCOMPARE(o.format, format);
    QCOMPARE(summary(o), shapes);
    QCOMPARE(o.status, shapes.isEmpty() ? UserOverlay::Status::Empty : UserOverlay::Status::Read);
    if (!shapes.isEmpty()) {
        QCOMPARE(firstPoint(o).lat, lat);
        QCOMPARE(firstPoint(o).lon, lon);
    } else {
        QVERIFY(!o.message.isEmpty());
    }
    QCOMPARE(o.firstSkipped, skipped);
    QCOMPARE(o.skipped, qint64(skipped.size()));
    QVERIFY2(o.notices.size() == notices, qPrintable(o.notices.join(u'|')));
    if (!skipped.isEmpty()) {
        const QString notice = o.skippedNotice(QStringLiteral("\"f\""));
        QVERIFY2(notice.contains(QString::number(skipped.front())), qPrintable(notice));
    }
}

void TestOverlays::styles_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("stroke"); // #rrggbb, or "" when unset
    QTest::addColumn<double>("widthPoints");
    QTest::addColumn<double>("strokeOpacity");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<double>("fillOpacity");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("markerSize");

    const QByteArray features = fixture(QStringLiteral("features.geojson"));
    const QByteArray segments = fixture(QStringLiteral("trench_segments.gmt"));
    const double unset = NAN;
    QTest::newRow("marker colour in short form, large marker")
        << features << 0 << QString() << unset << unset << QString() << unset << QStringLiteral("#ff0000")
        << 3;
    QTest::newRow("stroke without '#', 4 CSS pixels are 3 points, half opaque")
        << features << 1 << QStringLiteral("#0000ff") << 3.0 << 0.5 << QString() << unset << QString() << 0;
    QTest::newRow("polygon fill and its opacity") << features << 2 << QString() << unset << unset
                                                  << QStringLiteral("#00ff00") << 0.25 << QString() << 0;
    QTest::newRow("a named colour is no simple-style colour: left unset")
        << features << 5 << QString() << unset << unset << QString() << unset << QString() << 0;
    QTest::newRow("GMT -W1p,red") << segments << 0 << QStringLiteral("#ff0000") << 1.0 << unset << QString()
                                  << unset << QString() << 0;
    QTest::newRow("GMT -G200/200/255 -W0.5p,0/0/255")
        << segments << 1 << QStringLiteral("#0000ff") << 0.5 << unset << QStringLiteral("#c8c8ff") << unset
        << QString() << 0;
    QTest::newRow("GMT -W0.1c in points")
        << QByteArray("> -W0.1c,#102030\n1 1\n2 2\n") << 0 << QStringLiteral("#102030") << 72 * 0.1 / 2.54
        << unset << QString() << unset << QString() << 0;
}

void TestOverlays::styles() {
    QFETCH(QByteArray, input);
    QFETCH(int, shape);
    const UserOverlay o = UserOverlay::read(input);
    QVERIFY(shape < int(o.shapes.size()));
    const OverlayStyle& s = o.style(o.shapes[size_t(shape)]);
    const auto name = [](const std::optional<QRgb>& c) { return c ? QColor(*c).name() : QString(); };
    const auto same = [](float value, double expected) {
        return std::isnan(expected) ? std::isnan(value) : std::abs(value - expected) < 1e-5;
    };
    QTEST(name(s.stroke), "stroke");
    QFETCH(double, widthPoints);
    QVERIFY2(same(s.strokeWidth, widthPoints), qPrintable(QString::number(s.strokeWidth)));
    QFETCH(double, strokeOpacity);
    QVERIFY(same(s.strokeOpacity, strokeOpacity));
    QTEST(name(s.fill), "fill");
    QFETCH(double, fillOpacity);
    QVERIFY(same(s.fillOpacity, fillOpacity));
    QTEST(name(s.marker), "marker");
    QTEST(int(s.markerSize), "markerSize");
}

void TestOverlays::refusals_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<UserOverlay::Status>("status");
    QTest::addColumn<QString>("says");

    using S = UserOverlay::Status;
    QTest::newRow("GeoJSON in UTF-16 with its byte order mark")
        << QByteArray("\xFF\xFE{\0\"\0t\0", 8) << S::Refused << QStringLiteral("UTF-16");
    QTest::newRow("UTF-16 without a mark")
        << QByteArray("{\0\"\0t\0y\0", 8) << S::Refused << QStringLiteral("UTF-16");
    QTest::newRow("a projected coordinate system stated")
        << QByteArray(R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": )"
                      R"("urn:ogc:def:crs:EPSG::3857"}}, "features": [{"type": "Feature", "properties": {}, )"
                      R"("geometry": {"type": "Point", "coordinates": [15000000, 4000000]}}]})")
        << S::Refused << QStringLiteral("EPSG::3857");
    QTest::newRow("broken JSON, in Qt's words") << QByteArray(R"({"type": "Point", "coordinates": [1, )")
                                                << S::Empty << QStringLiteral("could not be read");
    QTest::newRow("JSON that is no object")
        << QByteArray("[1, 2]") << S::Empty << QStringLiteral("no object");
    QTest::newRow("an FDSN station list, which is no overlay")
        << QByteArray("#Network|Station|Latitude|Longitude|Elevation|SiteName|StartTime|EndTime\n"
                      "IU|MAJO|36.5|138.2|405|M|2008-01-01T00:00:00|\n")
        << S::Empty << QStringLiteral("station list");
    QTest::newRow("a label longer than a thousand characters")
        << ("1 2 " + QByteArray(1001, 'x') + '\n') << S::Empty << QStringLiteral("Nothing could be read");
}

void TestOverlays::refusals() {
    QFETCH(QByteArray, input);
    const UserOverlay o = UserOverlay::read(input);
    QTEST(o.status, "status");
    QFETCH(QString, says);
    QVERIFY2(o.message.contains(says), qPrintable(o.message));
    QVERIFY(o.shapes.empty() && o.points.empty());
}

void TestOverlays::fileThatIsNoFile() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // Refused before it is opened: opening a pipe nobody writes to would wait for ever.
    const UserOverlay o = UserOverlay::readFile(fifo, ListText::Pipes::Refused);
    QVERIFY2(o.message.contains(QStringLiteral("named pipe")), qPrintable(o.message));
    const StationList s = StationList::readFile(fifo, ListText::Pipes::Refused);
    QCOMPARE(s.status, StationList::Status::Unreadable);
    QVERIFY2(s.message.contains(QStringLiteral("named pipe")), qPrintable(s.message));
}

void TestOverlays::stations_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<StationList::Status>("status");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<qint64>>("skipped");
    QTest::addColumn<qint64>("merged");
    QTest::addColumn<int>("notices");

    using S = StationList::Status;
    QTest::newRow("station level: a moved station's later epoch, two lines that do not read")
        << fixture(QStringLiteral("stations_station_level.txt")) << S::Read
        << QStringList{QStringLiteral("IU.MAJO"), QStringLiteral("II.ERM"), QStringLiteral("IU.TATO"),
                       QStringLiteral("G.INU")}
        << QList<qint64>{6, 7} << qint64(1) << 1;
    QTest::newRow("channel level: a station's channels drawn once, header with spaces")
        << fixture(QStringLiteral("stations_channel_level.txt")) << S::Read
        << QStringList{QStringLiteral("IU.MAJO"), QStringLiteral("II.ERM")} << QList<qint64>{} << qint64(2)
        << 0;
    QTest::newRow("network level: no positions")
        << QByteArray(
               "#Network|Description|StartTime|EndTime|TotalStations\nIU|GSN|1988-01-01T00:00:00||200\n")
        << S::NotStations << QStringList{} << QList<qint64>{} << qint64(0) << 0;
    QTest::newRow("no header") << QByteArray("IU|MAJO|36.5|138.2|405|M|2008-01-01|\n") << S::NotStations
                               << QStringList{} << QList<qint64>{} << qint64(0) << 0;
    QTest::newRow("longitude past 180 and a code with a space do not read")
        << QByteArray("#Network|Station|Latitude|Longitude|Elevation|SiteName|StartTime|EndTime\n"
                      "IU|MAJO|36.5|218.2|405|M|2008-01-01T00:00:00|\nI U|ABC|1|2|3|x||\n")
        << S::Empty << QStringList{} << QList<qint64>{2, 3} << qint64(0) << 0;
}

void TestOverlays::stations() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, codes);
    const StationList list = StationList::read(input);
    QTEST(list.status, "status");
    QStringList got;
    for (const StationList::Station& s : list.stations)
        got << s.code();
    QCOMPARE(got, codes);
    QTEST(list.firstSkipped, "skipped");
    QTEST(list.merged, "merged");
    QFETCH(int, notices);
    QVERIFY2(list.notices.size() == notices, qPrintable(list.notices.join(u'|')));
    if (list.status != StationList::Status::Read) QVERIFY(!list.message.isEmpty());
}

void TestOverlays::labelPlaces_data() {
    // A mark at (50, 50) reaching 5 pixels, a label of 20 x 10 with a gap of 1: its eight places.
    QTest::addColumn<QList<QRectF>>("taken");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRectF>("expected"); // empty: no place

    const QRect area(0, 0, 200, 100);
    QTest::newRow("free: to the right") << QList<QRectF>{} << area << QRectF(56, 45, 20, 10);
    QTest::newRow("right taken: to the left")
        << QList<QRectF>{QRectF(60, 48, 2, 2)} << area << QRectF(24, 45, 20, 10);
    QTest::newRow("right and left taken: above")
        << QList<QRectF>{QRectF(60, 48, 2, 2), QRectF(30, 48, 2, 2)} << area << QRectF(40, 34, 20, 10);
    QTest::newRow("the area's right edge: to the left")
        << QList<QRectF>{} << QRect(0, 0, 70, 100) << QRectF(24, 45, 20, 10);
    QTest::newRow("all around taken: none") << QList<QRectF>{QRectF(0, 0, 200, 44), QRectF(0, 56, 200, 44),
                                                             QRectF(0, 44, 45, 12), QRectF(55, 44, 145, 12)}
                                            << area << QRectF();
}

void TestOverlays::labelPlaces() {
    QFETCH(QList<QRectF>, taken);
    QFETCH(QRect, area);
    QFETCH(QRectF, expected);
    LabelRoom room(area);
    room.takeCircle(QPointF(50, 50), 5);
    for (const QRectF& r : taken)
        room.takeRect(r);
    const auto box = room.place(QPointF(50, 50), 5, QSizeF(20, 10), 1);
    QCOMPARE(box.value_or(QRectF()), expected);
    if (box) QVERIFY(!room.isFree(*box)); // taken once placed
}

void TestOverlays::labelsShareOneRoom() {
    // On one crowded spot, as a figure does it: every mark taken first (an event's symbol, two
    // stations' triangles), then the event's label, the stations' codes, the places' names. None
    // overprints another, nor a mark.
    LabelRoom room(QRect(0, 0, 300, 200));
    const QPointF spot(150, 100);
    const double dpi = 96, reach = OverlayPainter::stationReach(dpi);
    const std::vector<QPointF> stations{spot + QPointF(14, 0), spot + QPointF(-16, 3)};
    room.takeCircle(spot, 6);
    for (const QPointF& s : stations)
        room.takeCircle(s, reach);
    const auto event = room.place(spot, 6, QSizeF(60, 12), 2);
    QVERIFY(event);
    QFont font;
    font.setPixelSize(12);
    std::vector<OverlayPainter::LabelAnchor> codes, names;
    for (const QPointF& s : stations)
        codes.push_back({s, reach, QStringLiteral("IU.MAJO")});
    for (int row = 0; row < 6; ++row) // five a row, a pixel apart
        for (int column = 0; column < 5; ++column)
            names.push_back({spot + QPointF(column, row), 0, QStringLiteral("Matsushiro")});
    const auto placedCodes = OverlayPainter::placeLabels(room, codes, font, 2);
    const auto placedNames = OverlayPainter::placeLabels(room, names, font, 2);
    QCOMPARE(placedCodes.labels.size(), size_t(2));
    QVERIFY(placedNames.leftOut > 0); // thirty names on one spot cannot all go
    QCOMPARE(qint64(placedNames.labels.size()) + placedNames.leftOut, qint64(30));
    std::vector<QRectF> boxes{*event};
    for (const auto& l : placedCodes.labels)
        boxes.push_back(l.box);
    for (const auto& l : placedNames.labels)
        boxes.push_back(l.box);
    std::vector<std::pair<QPointF, double>> marks{{spot, 6}};
    for (const QPointF& s : stations)
        marks.emplace_back(s, reach);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        // Pixels are taken whole: a label keeps at least the mark's reach less a pixel's diagonal.
        for (const auto& [centre, r] : marks) {
            const QPointF nearest(std::clamp(centre.x(), boxes[i].left(), boxes[i].right()),
                                  std::clamp(centre.y(), boxes[i].top(), boxes[i].bottom()));
            QVERIFY(QLineF(nearest, centre).length() >= r - M_SQRT2);
        }
    }
}

void TestOverlays::lineAcross180() {
    // A trench from 179°E to 179°W, written as the file has it, on a figure centred on 180°: it is
    // drawn across the meridian, not round the world. One pixel a tenth of a degree.
    const UserOverlay o = UserOverlay::read(">\n179 -20\n-179 -20\n");
    QCOMPARE(o.status, UserOverlay::Status::Read);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QTransform geoToPixel = QTransform::fromTranslate(-170, 20) * QTransform::fromScale(10, -10) *
                                  QTransform::fromTranslate(0, 50); // lon 170..190, lat -15..-25
    QPainter painter(&image);
    OverlayPainter::paint(painter, o, geoToPixel, LatLonBox{-25, -15, 170, 190}, 72);
    painter.end();
    const int row = 50;                                    // -20°
    QVERIFY(image.pixel(100, row) != qRgb(255, 255, 255)); // 180°
    QVERIFY(image.pixel(95, row) != qRgb(255, 255, 255));  // 179.5°E
    QCOMPARE(image.pixel(30, row), qRgb(255, 255, 255));   // 173°E: no line round the world
    QCOMPARE(image.pixel(170, row), qRgb(255, 255, 255));  // 173°W
}

void TestOverlays::polygonHoleStaysOpen() {
    const UserOverlay o = UserOverlay::read(
        R"({"type": "Feature", "properties": {"fill": "#000000", "fill-opacity": 1},)"
        R"( "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]],)"
        R"( [[4, 4], [6, 4], [6, 6], [4, 6], [4, 4]]]}})");
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QTransform geoToPixel = QTransform::fromScale(10, -10) * QTransform::fromTranslate(0, 100);
    QPainter painter(&image);
    OverlayPainter::paint(painter, o, geoToPixel, LatLonBox{0, 10, 0, 10}, 72);
    painter.end();
    QCOMPARE(image.pixel(20, 80), qRgb(0, 0, 0));       // inside the ring (2°, 2°)
    QCOMPARE(image.pixel(50, 50), qRgb(255, 255, 255)); // in the hole (5°, 5°)
}

void TestOverlays::stationsAreInvertedTriangles() {
    // At 72 dpi a point is a pixel: a side of 20, a height of 17.3, the centroid at (50, 50), so
    // the top edge at y 44.2 and the apex at 61.5.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const std::vector<QPointF> at{QPointF(50, 50)};
    OverlayPainter::StationLook look;
    look.fill = Qt::red;
    look.sidePoints = 20;
    OverlayPainter::paintStations(painter, at, 72, look);
    painter.end();
    QCOMPARE(image.pixel(42, 46), qRgb(255, 0, 0)); // wide near the top: an upright one is narrow there
    QCOMPARE(image.pixel(57, 46), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(50, 58), qRgb(255, 0, 0));     // towards the apex below
    QCOMPARE(image.pixel(50, 42), qRgb(255, 255, 255)); // above the top edge
    QCOMPARE(image.pixel(56, 60), qRgb(255, 255, 255)); // beside the apex
}

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
