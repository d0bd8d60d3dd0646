// GIF pictures through giflib: the committed maps and thumbnails decode to the same pixels as
// Qt's own reader gives, the pictures compiled into the core are those, and palette pictures
// survive a round trip.
#include "maps/BaseMaps.h"
#include "picture/GifCodec.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#include <cstring>

#include <gif_lib.h>

namespace {

int appendTo(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// A GIF whose one frame covers only part of its screen, optionally interlaced, after a comment
// block: what the viewer's own pictures never are, written with giflib directly.
QByteArray framedGif(bool interlaced) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendTo, &error);
    ColorMapObject* colours = GifMakeMapObject(4, nullptr);
    const GifColorType rgb[4] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {88, 88, 88}};
    std::copy(rgb, rgb + 4, colours->Colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 7, 11, 2, 2, colours); // background: blue
    EGifPutComment(gif, "a comment block before the frame");
    EGifPutImageDesc(gif, 1, 1, 5, 9, interlaced, nullptr);
    const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int row = interlaced ? first[pass] : 0; row < 9; row += interlaced ? step[pass] : 1) {
            GifPixelType line[5];
            for (int x = 0; x < 5; ++x)
                line[x] = GifPixelType((x + row) % 4 == 3 ? 3 : (row % 2));
            EGifPutLine(gif, line, 5);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colours);
    return bytes;
}

} // namespace

class TestGifCodec : public QObject {
    Q_OBJECT
  private slots:
    void decodesLikeQt_data() {
        QTest::addColumn<QString>("file");
        for (int map = 1; map <= 7; ++map)
            QTest::addRow("map%d.gif", map) << QStringLiteral("map%1.gif").arg(map);
        for (int thumb = 1; thumb <= 6; ++thumb)
            QTest::addRow("thumb%d.gif", thumb) << QStringLiteral("thumb%1.gif").arg(thumb);
    }
    void decodesLikeQt() {
        QFETCH(QString, file);
        const QString path = QStringLiteral(EQMAP_MAPS_DIR "/") + file;
        QFile gif(path);
        QVERIFY(gif.open(QIODevice::ReadOnly));
        QString error;
        const QImage ours = GifCodec::decode(gif.readAll(), &error);
        QVERIFY2(!ours.isNull(), qPrintable(error));
        QCOMPARE(ours.format(), QImage::Format_Indexed8);
        const QImage qts(path);
        QVERIFY(!qts.isNull());
        QCOMPARE(ours.convertToFormat(QImage::Format_RGB32), qts.convertToFormat(QImage::Format_RGB32));
    }

    void framesLikeQt_data() {
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("partial frame") << false;
        QTest::newRow("partial frame, interlaced") << true;
    }
    void framesLikeQt() {
        QFETCH(bool, interlaced);
        const QByteArray bytes = framedGif(interlaced);
        QString error;
        const QImage ours = GifCodec::decode(bytes, &error);
        QVERIFY2(!ours.isNull(), qPrintable(error));
        QCOMPARE(ours.size(), QSize(7, 11));
        QCOMPARE(ours.pixel(0, 0), qRgb(0, 0, 255)); // the screen outside the frame
        const QImage qts = QImage::fromData(bytes, "GIF");
        QVERIFY(!qts.isNull());
        QCOMPARE(ours.convertToFormat(QImage::Format_RGB32).copy(1, 1, 5, 9),
                 qts.convertToFormat(QImage::Format_RGB32).copy(1, 1, 5, 9));
    }

    // The pictures compiled into the core are the committed GIF files decoded, index for index
    // and colour for colour, over read-only data that no caller can change.
    void embeddedAsDecoded_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<int>("n");
        for (int map = 1; map <= 7; ++map)
            QTest::addRow("map%d.gif", map) << QStringLiteral("map%1.gif").arg(map) << false << map;
        for (int thumb = 1; thumb <= 6; ++thumb)
            QTest::addRow("thumb%d.gif", thumb) << QStringLiteral("thumb%1.gif").arg(thumb) << true << thumb;
    }
    void embeddedAsDecoded() {
        QFETCH(QString, file);
        QFETCH(bool, thumbnail);
        QFETCH(int, n);
        auto embedded = [&] { return thumbnail ? thumbnailPicture(n) : baseMap(n).picture(); };
        QFile gif(QStringLiteral(EQMAP_MAPS_DIR "/") + file);
        QVERIFY(gif.open(QIODevice::ReadOnly));
        const QImage decoded = GifCodec::decode(gif.readAll());
        QVERIFY(!decoded.isNull());

        const QImage picture = embedded();
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        QCOMPARE(picture.size(), decoded.size());
        QCOMPARE(picture.colorTable(), decoded.colorTable());
        for (int y = 0; y < picture.height(); ++y)
            QVERIFY2(
                std::memcmp(picture.constScanLine(y), decoded.constScanLine(y), size_t(picture.width())) == 0,
                qPrintable(QStringLiteral("line %1 differs").arg(y)));

        // Every call hands out the same pixels, uncopied; a copy that is written to takes pixels
        // of its own and leaves them as they were.
        QCOMPARE(embedded().constBits(), picture.constBits());
        QImage changed = picture;
        changed.setPixel(0, 0, uint(picture.pixelIndex(0, 0) ^ 1));
        QVERIFY(changed.constBits() != picture.constBits());
        QCOMPARE(embedded().pixelIndex(0, 0), decoded.pixelIndex(0, 0));
    }

    void roundTrip() {
        // A picture of three colours with an odd width: the table is padded to four entries.
        QImage picture(7, 5, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(88, 88, 88)});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, uint((x + y) % 3));
        const QByteArray bytes = GifCodec::encode(picture);
        QVERIFY(bytes.startsWith("GIF89a"));
        QCOMPARE(bytes.back(), ';');              // the trailer
        QCOMPARE(quint8(bytes[10]) & 0x87, 0x81); // a global table of 2^(1+1) entries
        const QImage back = GifCodec::decode(bytes);
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }

    void refusals() {
        QString error;
        QVERIFY(GifCodec::decode(QByteArrayView("GIF89a\x01"), &error).isNull());
        QVERIFY(!error.isEmpty());
        QVERIFY(GifCodec::decode(QByteArrayView("not a picture at all")).isNull());
        error.clear();
        QVERIFY(GifCodec::encode(QImage(4, 4, QImage::Format_RGB32), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void exactPalette() {
        QImage few(16, 16, QImage::Format_RGB32);
        few.fill(qRgb(215, 215, 215));
        few.setPixel(3, 4, qRgb(255, 119, 119));
        const QImage indexed = GifCodec::toExactPalette(few);
        QCOMPARE(indexed.colorCount(), 2);
        QCOMPARE(indexed.convertToFormat(QImage::Format_RGB32), few);

        QImage many(17, 16, QImage::Format_RGB32); // 272 colours
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 17; ++x)
                many.setPixel(x, y, qRgb(x, y, 0));
        QVERIFY(GifCodec::toExactPalette(many).isNull());
    }
};

QTEST_GUILESS_MAIN(TestGifCodec)
#include "tst_gifcodec.moc"
