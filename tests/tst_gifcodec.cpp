// GIF pictures through giflib: the committed maps and thumbnails decode to the same pixels as
// Qt's own reader gives, and palette pictures survive a round trip.
#include "GifCodec.h"

#include <QFile>
#include <QTest>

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
