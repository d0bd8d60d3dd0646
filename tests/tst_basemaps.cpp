// Checks the committed base maps and thumbnails in maps/: file structure, colours, frame,
// graticule, registration against known coastal points, the parts left out, and the making of
// the thumbnails from map 7.
//
// Surface coordinates are drawing units with y up: pixel (c, r) of an 800 x 600 map covers the
// square x in [c, c + 1], y in [599 - r, 600 - r].

#include <QFile>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kThumbWidth = 60;
constexpr int kThumbHeight = 78;

constexpr QRgb kWater = qRgb(255, 255, 255);
constexpr QRgb kLand = qRgb(215, 215, 215);
constexpr QRgb kRyukyuLand = qRgb(205, 214, 208);
constexpr QRgb kBoundary = qRgb(174, 174, 174);
constexpr QRgb kGraticule = qRgb(88, 88, 88);
constexpr QRgb kFrame = qRgb(0, 0, 0);
constexpr QRgb kThumbSea = qRgb(172, 217, 251);
constexpr QRgb kThumbLand = qRgb(249, 134, 32);
constexpr QRgb kThumbFrame = qRgb(254, 66, 0);

QString mapPath(int map) {
    return QStringLiteral(EQMAP_MAPS_DIR "/map%1.gif").arg(map);
}

QString thumbPath(int thumb) {
    return QStringLiteral(EQMAP_MAPS_DIR "/thumb%1.gif").arg(thumb);
}

QImage load(const QString& path) {
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

QRgb landColour(int map) {
    return map == 1 ? kRyukyuLand : kLand;
}

// What a GIF file declares, read straight from its blocks.
struct GifLayout {
    QString error; // empty when the file parsed to its trailer
    QByteArray signature;
    int width = 0;
    int height = 0;
    int globalColours = 0; // entries of the global colour table, 0 when there is none
    int frames = 0;
    bool localColours = false;
    bool interlaced = false;
    bool transparent = false;
};

GifLayout readGifLayout(const QByteArray& bytes) {
    GifLayout gif;
    qsizetype at = 0;
    auto byte = [&]() -> int { return at < bytes.size() ? static_cast<uchar>(bytes[at++]) : -1; };
    auto word = [&]() {
        const int low = byte();
        return low | byte() << 8;
    };
    auto skipSubBlocks = [&]() {
        for (int size = byte(); size > 0; size = byte())
            at += size;
    };

    gif.signature = bytes.left(6);
    at = 6;
    gif.width = word();
    gif.height = word();
    const int packed = byte();
    at += 2; // background colour index, pixel aspect ratio
    if (packed & 0x80) {
        gif.globalColours = 2 << (packed & 7);
        at += 3 * gif.globalColours;
    }
    while (at < bytes.size()) {
        const int introducer = byte();
        if (introducer == 0x3B) // trailer
            return gif;
        if (introducer == 0x21) {
            if (byte() == 0xF9) { // graphic control: size byte, then flags whose bit 0 is transparency
                const int size = byte();
                gif.transparent = gif.transparent || (size >= 1 && (byte() & 1));
                at += std::max(0, size - 1);
            }
            skipSubBlocks();
        } else if (introducer == 0x2C) {
            at += 8; // position and size
            const int flags = byte();
            gif.localColours = gif.localColours || (flags & 0x80);
            gif.interlaced = gif.interlaced || (flags & 0x40);
            if (flags & 0x80) at += 3 * (2 << (flags & 7));
            ++at; // LZW minimum code size
            skipSubBlocks();
            ++gif.frames;
        } else {
            gif.error = QStringLiteral("unknown block 0x%1 at byte %2").arg(introducer, 0, 16).arg(at - 1);
            return gif;
        }
    }
    gif.error = QStringLiteral("no trailer");
    return gif;
}

// The rising lattice lines y = x/2 + c and the falling lines y = c - x/2 that cross a map.
constexpr int kRisingFirst = -300, kRisingLast = 500;
constexpr int kFallingFirst = 100, kFallingLast = 900;

// Vertical distance in units from (x, y) to the nearest lattice line.
double latticeDistance(double x, double y) {
    double best = std::numeric_limits<double>::infinity();
    for (int c = kRisingFirst; c <= kRisingLast; c += 100)
        best = std::min(best, std::abs(y - (x / 2 + c)));
    for (int c = kFallingFirst; c <= kFallingLast; c += 100)
        best = std::min(best, std::abs(y - (c - x / 2)));
    return best;
}

// Land and sea of a base map. Line pixels (graticule, boundaries, frame) hide what lies under
// them; they take the side that most of the nearest plain pixels around them show.
class GroundMap {
  public:
    GroundMap(const QImage& image, QRgb land) : image_(image), land_(land) {}

    bool plain(int c, int r) const {
        const QRgb colour = image_.pixel(c, r);
        return colour == kWater || colour == land_;
    }

    // Land or sea; a line pixel takes the side most of its nearest plain neighbours show.
    bool isLand(int c, int r) const {
        const Neighbours around = neighbours(c, r);
        return around.land > around.sea;
    }

    // Land or sea where the picture leaves no doubt: a plain pixel, or a line pixel whose
    // nearest plain neighbours all agree. Empty for a line pixel at a coast (or amid lines).
    std::optional<bool> clearlyLand(int c, int r) const {
        const Neighbours around = neighbours(c, r);
        if ((around.land > 0) == (around.sea > 0)) return std::nullopt;
        return around.land > 0;
    }

    // Distance in units from the surface point (x, y) to the nearest pixel side between land and
    // sea, searched within 10 units.
    double coastDistance(double x, double y) const {
        const double px = x;
        const double py = kHeight - y;
        double best = std::numeric_limits<double>::infinity();
        for (int r = int(py) - 10; r <= int(py) + 10; ++r) {
            for (int c = int(px) - 10; c <= int(px) + 10; ++c) {
                if (c < 0 || r < 0 || c + 1 >= kWidth || r + 1 >= kHeight) continue;
                if (isLand(c, r) != isLand(c + 1, r))
                    best = std::min(best, distanceToBox(px, py, c + 1, r, c + 1, r + 1));
                if (isLand(c, r) != isLand(c, r + 1))
                    best = std::min(best, distanceToBox(px, py, c, r + 1, c + 1, r + 1));
            }
        }
        return best;
    }

    // Distance in units from (x, y) to the nearest land pixel, 0 on land.
    double landDistance(double x, double y) const {
        const double px = x;
        const double py = kHeight - y;
        double best = std::numeric_limits<double>::infinity();
        for (int r = int(py) - 10; r <= int(py) + 10; ++r)
            for (int c = int(px) - 10; c <= int(px) + 10; ++c)
                if (c >= 0 && r >= 0 && c < kWidth && r < kHeight && isLand(c, r))
                    best = std::min(best, distanceToBox(px, py, c, r, c + 1, r + 1));
        return best;
    }

  private:
    struct Neighbours {
        int land = 0;
        int sea = 0;
    };

    // The pixel itself when plain, else the plain pixels of the nearest square ring around it
    // (out to 3 pixels) that holds any.
    Neighbours neighbours(int c, int r) const {
        if (plain(c, r)) return image_.pixel(c, r) == land_ ? Neighbours{1, 0} : Neighbours{0, 1};
        Neighbours around;
        for (int radius = 1; radius <= 3 && around.land + around.sea == 0; ++radius) {
            for (int dr = -radius; dr <= radius; ++dr) {
                for (int dc = -radius; dc <= radius; ++dc) {
                    const int nc = c + dc;
                    const int nr = r + dr;
                    if (nc < 0 || nr < 0 || nc >= image_.width() || nr >= image_.height() || !plain(nc, nr))
                        continue;
                    (image_.pixel(nc, nr) == land_ ? around.land : around.sea)++;
                }
            }
        }
        return around;
    }

    static double distanceToBox(double px, double py, double x0, double y0, double x1, double y1) {
        return std::hypot(std::max({x0 - px, 0.0, px - x1}), std::max({y0 - py, 0.0, py - y1}));
    }

    QImage image_;
    QRgb land_;
};

} // namespace

class tst_BaseMaps : public QObject {
    Q_OBJECT

  private slots:
    void gifLayout_data();
    void gifLayout();
    void mapColours_data();
    void mapColours();
    void frameAndGraticule_data();
    void frameAndGraticule();
    void registration_data();
    void registration();
    void omittedLand_data();
    void omittedLand();
    void thumbnails_data();
    void thumbnails();

  private:
    void addMapRows();
};

void tst_BaseMaps::addMapRows() {
    QTest::addColumn<int>("map");
    for (int map = 1; map <= 7; ++map)
        QTest::addRow("map %d", map) << map;
}

void tst_BaseMaps::gifLayout_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (int map = 1; map <= 7; ++map)
        QTest::addRow("map%d.gif", map) << mapPath(map) << QSize(kWidth, kHeight);
    for (int thumb = 1; thumb <= 6; ++thumb)
        QTest::addRow("thumb%d.gif", thumb) << thumbPath(thumb) << QSize(kThumbWidth, kThumbHeight);
}

void tst_BaseMaps::gifLayout() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const GifLayout gif = readGifLayout(file.readAll());
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.signature, QByteArray("GIF89a"));
    QCOMPARE(QSize(gif.width, gif.height), size);
    QVERIFY(gif.globalColours > 0 && gif.globalColours <= 256);
    QVERIFY(!gif.localColours);
    QCOMPARE(gif.frames, 1);
    QVERIFY(!gif.interlaced);
    QVERIFY(!gif.transparent);
    QCOMPARE(load(path).size(), size); // and Qt decodes it
}

void tst_BaseMaps::mapColours_data() {
    addMapRows();
}

// Only the map's own palette, with land, and boundaries exactly on the maps that have them.
void tst_BaseMaps::mapColours() {
    QFETCH(int, map);
    const QImage image = load(mapPath(map));
    QVERIFY(!image.isNull());
    const bool boundaries = map != 1 && map != 6;
    QList<QRgb> allowed{kWater, landColour(map), kGraticule, kFrame};
    if (boundaries) allowed.append(kBoundary);
    QHash<QRgb, int> counts;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c)
            ++counts[image.pixel(c, r)];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(allowed.contains(it.key()), qPrintable(QStringLiteral("colour #%1 on %2 pixels")
                                                            .arg(it.key() & 0xffffff, 6, 16, QLatin1Char('0'))
                                                            .arg(it.value())));
    QVERIFY(counts.value(landColour(map)) > 500);
    QVERIFY(counts.value(kWater) > 10000);
    QCOMPARE(counts.contains(kBoundary), boundaries);
}

void tst_BaseMaps::frameAndGraticule_data() {
    addMapRows();
}

void tst_BaseMaps::frameAndGraticule() {
    QFETCH(int, map);
    const QImage image = load(mapPath(map));
    QVERIFY(!image.isNull());

    // Black on the whole border and nowhere inside.
    for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
            const bool border = r == 0 || c == 0 || r == kHeight - 1 || c == kWidth - 1;
            if ((image.pixel(c, r) == kFrame) != border)
                QFAIL(qPrintable(QStringLiteral("frame wrong at pixel (%1, %2)").arg(c).arg(r)));
        }
    }

    for (int c = 1; c < kWidth - 1; ++c) {
        const double x = c + 0.5;
        int crossing = 0; // lattice lines whose nearest pixel in this column is inside the frame
        // True when the line through (x, y) has a graticule pixel within one row of it.
        auto drawnNear = [&](double y) {
            const double row = kHeight - y - 0.5; // fractional row whose centre is at height y
            if (row >= 0.5 && row < kHeight - 1.5) ++crossing;
            if (row < 1 || row > kHeight - 2) return true; // runs along or outside the frame
            for (int r = int(std::floor(row)) - 1; r <= int(std::ceil(row)) + 1; ++r)
                if (std::abs(r - row) <= 1 && image.pixel(c, r) == kGraticule) return true;
            return false;
        };
        // Every line is drawn in every column, within a pixel of where it runs,
        for (int k = kRisingFirst; k <= kRisingLast; k += 100)
            QVERIFY2(drawnNear(x / 2 + k),
                     qPrintable(QStringLiteral("rising line %1 missing at column %2").arg(k).arg(c)));
        for (int k = kFallingFirst; k <= kFallingLast; k += 100)
            QVERIFY2(drawnNear(k - x / 2),
                     qPrintable(QStringLiteral("falling line %1 missing at column %2").arg(k).arg(c)));
        // and nothing else is: each graticule pixel lies on a line, one pixel per line and column.
        int drawn = 0;
        for (int r = 1; r < kHeight - 1; ++r) {
            if (image.pixel(c, r) != kGraticule) continue;
            ++drawn;
            QVERIFY2(latticeDistance(x, kHeight - r - 0.5) <= 1,
                     qPrintable(QStringLiteral("graticule pixel off the lattice at (%1, %2)").arg(c).arg(r)));
        }
        QVERIFY2(drawn <= crossing,
                 qPrintable(QStringLiteral("lines thicker than a pixel in column %1").arg(c)));
    }
}

void tst_BaseMaps::registration_data() {
    // Surface points of coastal features, placed by the projection with each map's values.
    // An island only has to be reached by its land; any other feature lies on the coast.
    QTest::addColumn<int>("map");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("island");
    QTest::newRow("map 1 Cape Hedo") << 1 << QPointF(413, 280.5) << false;
    QTest::newRow("map 1 Naha") << 1 << QPointF(289, 276.5) << false;
    QTest::newRow("map 1 Amami-Oshima") << 1 << QPointF(680, 290) << true;
    QTest::newRow("map 2 Cape Sata") << 2 << QPointF(365, 316.5) << false;
    QTest::newRow("map 2 Yakushima") << 2 << QPointF(288, 291) << true;
    QTest::newRow("map 2 Tsushima") << 2 << QPointF(570, 555) << true;
    QTest::newRow("map 3 Cape Shiono") << 3 << QPointF(419, 233.5) << false;
    QTest::newRow("map 3 Cape Muroto") << 3 << QPointF(243, 303.5) << false;
    QTest::newRow("map 3 Osaka Bay at Osaka") << 3 << QPointF(508, 311) << false;
    QTest::newRow("map 4 Cape Nojima") << 4 << QPointF(379, 200.5) << false;
    QTest::newRow("map 4 Cape Iro") << 4 << QPointF(245, 237.5) << false;
    QTest::newRow("map 4 head of Tokyo Bay") << 4 << QPointF(441, 242.5) << false;
    QTest::newRow("map 4 Sado Island") << 4 << QPointF(540, 430) << true;
    QTest::newRow("map 5 Sendai Bay at Sendai") << 5 << QPointF(229, 312.5) << false;
    QTest::newRow("map 5 Cape Todogasaki") << 5 << QPointF(462, 324) << false;
    QTest::newRow("map 5 Cape Shiriya") << 5 << QPointF(589, 448.5) << false;
    QTest::newRow("map 6 Cape Erimo") << 6 << QPointF(217, 283.5) << false;
    QTest::newRow("map 6 Cape Soya") << 6 << QPointF(446, 529) << false;
    QTest::newRow("map 6 Cape Nosappu") << 6 << QPointF(620, 228) << false;
    QTest::newRow("map 7 Cape Soya") << 7 << QPointF(474.6, 317.9) << false;
    QTest::newRow("map 7 Cape Sata") << 7 << QPointF(216.5, 301.6) << false;
    QTest::newRow("map 7 Cape Lopatka") << 7 << QPointF(675.4, 271) << false;
}

void tst_BaseMaps::registration() {
    QFETCH(int, map);
    QFETCH(QPointF, point);
    QFETCH(bool, island);
    const QImage image = load(mapPath(map));
    QVERIFY(!image.isNull());
    const GroundMap ground(image, landColour(map));
    const double distance =
        island ? ground.landDistance(point.x(), point.y()) : ground.coastDistance(point.x(), point.y());
    QVERIFY2(distance <= 2, qPrintable(QStringLiteral("%1 units away").arg(distance)));
}

void tst_BaseMaps::omittedLand_data() {
    // Land that falls inside a frame but is left out: no land colour within the radius.
    QTest::addColumn<int>("map");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("radius");
    QTest::newRow("map 1 Minami- and Kita-Daito") << 1 << QPointF(617, 82) << 25.0;
    QTest::newRow("map 1 Oki-Daito") << 1 << QPointF(465, 14.5) << 8.0;
    QTest::newRow("map 6 Sakhalin's southern tip") << 6 << QPointF(498, 541) << 10.0;
}

void tst_BaseMaps::omittedLand() {
    QFETCH(int, map);
    QFETCH(QPointF, point);
    QFETCH(double, radius);
    const QImage image = load(mapPath(map));
    QVERIFY(!image.isNull());
    for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
            if (std::hypot(c + 0.5 - point.x(), kHeight - r - 0.5 - point.y()) > radius) continue;
            QVERIFY2(image.pixel(c, r) != landColour(map),
                     qPrintable(QStringLiteral("land at (%1, %2)").arg(c).arg(r)));
        }
    }
}

void tst_BaseMaps::thumbnails_data() {
    QTest::addColumn<int>("slice");
    const char* names[] = {"Ryukyu", "Kyushu", "Shikoku and Kinki", "central Honshu", "Tohoku", "Hokkaido"};
    for (int slice = 0; slice < 6; ++slice)
        QTest::addRow("thumb%d %s", slice + 1, names[slice]) << slice;
}

// Slice n is map 7's block of columns 141 + 60n .. 200 + 60n, rows 265 .. 342, land and sea
// recoloured, framed on top, bottom and left, and on the right too for the last slice.
void tst_BaseMaps::thumbnails() {
    QFETCH(int, slice);
    const QImage thumb = load(thumbPath(slice + 1));
    const QImage farEast = load(mapPath(7));
    QVERIFY(!thumb.isNull() && !farEast.isNull());
    QCOMPARE(thumb.size(), QSize(kThumbWidth, kThumbHeight));
    const GroundMap ground(farEast, kLand);

    int disagreeing = 0; // pixels under map 7's lines whose land or sea the thumbnail reads otherwise
    int land = 0;
    for (int j = 0; j < kThumbHeight; ++j) {
        for (int i = 0; i < kThumbWidth; ++i) {
            const QRgb colour = thumb.pixel(i, j);
            const bool frame =
                j == 0 || j == kThumbHeight - 1 || i == 0 || (slice == 5 && i == kThumbWidth - 1);
            if (frame) {
                QVERIFY2(colour == kThumbFrame,
                         qPrintable(QStringLiteral("no frame at (%1, %2)").arg(i).arg(j)));
                continue;
            }
            QVERIFY2(colour == kThumbSea || colour == kThumbLand,
                     qPrintable(QStringLiteral("stray colour at (%1, %2)").arg(i).arg(j)));
            land += colour == kThumbLand;
            const int c = 141 + 60 * slice + i;
            const int r = 265 + j;
            const std::optional<bool> mapLand = ground.clearlyLand(c, r);
            if (!mapLand) // a line pixel on a coast: either reading is right
                continue;
            if (ground.plain(c, r))
                QVERIFY2(
                    (colour == kThumbLand) == *mapLand,
                    qPrintable(
                        QStringLiteral("(%1, %2) differs from map 7 (%3, %4)").arg(i).arg(j).arg(c).arg(r)));
            else
                disagreeing += (colour == kThumbLand) != *mapLand;
        }
    }
    QVERIFY(land > 0);
    // A speck of land or water may hide entirely under a line.
    QVERIFY2(disagreeing <= 5, qPrintable(QStringLiteral("%1 pixels under lines disagree").arg(disagreeing)));
}

QTEST_MAIN(tst_BaseMaps)
#include "tst_basemaps.moc"
