// GIF pictures through giflib: the committed maps and thumbnails decode to the same pixels as
// Qt's own reader gives, also when decoded into a shared block, and palette pictures survive a
// round trip.
#include "GifCodec.h"
#include "PictureBlock.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#include <future>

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

    void decodesIntoABlock() {
        QList<QByteArray> files;
        for (int map = 1; map <= 5; ++map) {
            QFile gif(QStringLiteral(EQMAP_MAPS_DIR "/map%1.gif").arg(map));
            QVERIFY(gif.open(QIODevice::ReadOnly));
            files << gif.readAll();
        }
        // Room for four maps of 800 x 600 in one huge page: the fifth gets memory of its own.
        // Two threads cut pictures from the block at once, as the viewer's workers do.
        auto block = PictureBlock::make(1);
        const std::weak_ptr<PictureBlock> watch = block;
        QList<QImage> pictures(5);
        auto decodeEvery = [&](int first) {
            for (int i = first; i < 4; i += 2)
                pictures[i] = GifCodec::decode(files[i], *block);
        };
        auto other = std::async(std::launch::async, decodeEvery, 1);
        decodeEvery(0);
        other.wait();
        pictures[4] = GifCodec::decode(files[4], *block);

        QList<const uchar*> starts;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pictures[i].format(), QImage::Format_Indexed8);
            QCOMPARE(pictures[i], GifCodec::decode(files[i]));
            starts << pictures[i].constBits();
        }
        std::sort(starts.begin(), starts.begin() + 4);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(starts[i] - starts[i - 1], 800 * 600); // side by side, none overlapping
        QVERIFY(pictures[4].constBits() < starts[0] || pictures[4].constBits() >= starts[3] + 800 * 600);

        // The block lives as long as any picture in it, or any copy of one.
        block.reset();
        {
            const QImage copy = pictures[0];
            pictures.clear();
            QVERIFY(!watch.expired());
            QCOMPARE(copy, GifCodec::decode(files[0]));
            QImage changed = copy;
            changed.setPixel(0, 0, 1); // a copy that is written to takes memory of its own
            QVERIFY(changed.constBits() != copy.constBits());
        }
        QVERIFY(watch.expired());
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
