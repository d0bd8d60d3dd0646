// Frames written as a sequence: each frame's palette form has exactly its pixels, whatever the
// frames before it held, and so has its PNG, whatever bands it shares with the one before; the files hold
// every frame whole, in numbered files or one animated GIF; and a failure in the middle stops the run, says
// which file and why, and leaves the frames before it whole and nothing half-written.
#include "picture/BandedPng.h"
#include "picture/FrameIndexer.h"
#include "picture/FramePattern.h"
#include "picture/FrameWriter.h"
#include "picture/GifCodec.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr QSize kSize(40, 30);

// A small "map": sea and land, two colours.
QImage map() {
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(qRgb(30, 60, 160));
    QPainter(&picture).fillRect(QRect(10, 5, 20, 20), qRgb(90, 160, 70));
    return picture;
}

QImage withLine(QImage picture, int y, QRgb colour) {
    QPainter(&picture).fillRect(QRect(0, y, kSize.width(), 1), colour);
    return picture;
}

// `count` colours of their own, none of them on the map, one a pixel from the top-left.
QImage withColours(QImage picture, int count, int first = 0) {
    for (int i = 0; i < count; ++i)
        picture.setPixel(i % kSize.width(), i / kSize.width(),
                         qRgb(255, (first + i) / 256, (first + i) % 256));
    return picture;
}

QStringList leftovers(const QString& folder, const QStringList& expected) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : expected)
        names.removeOne(name);
    return names;
}

} // namespace

class TestFrames : public QObject {
    Q_OBJECT
    QTemporaryDir base;
    bool canMount = false;
    QString whyNoMount;
    QString mounted; // a tmpfs mounted by the running test

  private slots:
    void initTestCase() {
        QVERIFY(base.isValid());
        // Mounts made from here on belong to this process alone and disappear with it.
        if (::geteuid() != 0)
            whyNoMount = QStringLiteral("not root");
        else if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            whyNoMount = QString::fromLocal8Bit(std::strerror(errno));
        else
            canMount = true;
    }

    void cleanup() {
        if (!mounted.isEmpty()) ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        mounted.clear();
    }

    void indexedAsGiven_data() {
        QTest::addColumn<QList<QImage>>("frames");
        QTest::addColumn<QList<bool>>("indexed"); // false: more than 256 colours, no palette form
        const QImage plain = map();
        QTest::newRow("a line drawn, then taken back")
            << QList<QImage>{plain, withLine(plain, 12, qRgb(255, 0, 0)), plain}
            << QList<bool>{true, true, true};
        QTest::newRow("a new colour in each frame, on the same line")
            << QList<QImage>{withLine(plain, 3, qRgb(1, 2, 3)), withLine(plain, 3, qRgb(4, 5, 6)),
                             withLine(withLine(plain, 3, qRgb(1, 2, 3)), 29, qRgb(4, 5, 6))}
            << QList<bool>{true, true, true};
        // The second frame's colours and the first's no longer shown would make 402.
        QTest::newRow("the table full of colours no longer shown")
            << QList<QImage>{withColours(plain, 200), withColours(plain, 200, 300), withColours(plain, 100)}
            << QList<bool>{true, true, true};
        QTest::newRow("more than 256 colours, then few again")
            << QList<QImage>{plain, withColours(plain, 300), withLine(plain, 0, qRgb(9, 9, 9))}
            << QList<bool>{true, false, true};
        QTest::newRow("frames of another size")
            << QList<QImage>{plain, plain.copy(0, 0, 20, 10), withLine(plain, 1, qRgb(7, 7, 7))}
            << QList<bool>{true, true, true};
    }
    void indexedAsGiven() {
        QFETCH(QList<QImage>, frames);
        QFETCH(QList<bool>, indexed);
        FrameIndexer indexer;
        for (int i = 0; i < frames.size(); ++i) {
            const QImage palette = indexer.index(frames[i]);
            QCOMPARE(palette.isNull(), !indexed[i]);
            if (palette.isNull()) continue;
            QCOMPARE(palette.format(), QImage::Format_Indexed8);
            QVERIFY2(palette.convertToFormat(QImage::Format_RGB32) == frames[i],
                     qPrintable(QStringLiteral("frame %1").arg(i + 1)));
        }
    }

    // An animation's global table comes first, so that a frame in its colours needs no table of
    // its own; a colour given twice keeps its first index.
    void firstColoursFirst() {
        const QList<QRgb> first{qRgb(0, 0, 0), qRgb(90, 160, 70), qRgb(0, 0, 0), qRgb(30, 60, 160)};
        FrameIndexer indexer(first);
        const QImage palette = indexer.index(withLine(map(), 0, qRgb(200, 0, 0)));
        QCOMPARE(palette.colorTable().mid(0, 4), first);
        QCOMPARE(palette.colorCount(), 5);
        QCOMPARE(palette.pixelIndex(0, 0), 4);   // the line, the one colour not given
        QCOMPARE(palette.pixelIndex(0, 1), 3);   // sea
        QCOMPARE(palette.pixelIndex(15, 10), 1); // land
    }

    // Each file of a sequence decodes to its picture, whichever bands it shares with the one
    // before; its zlib stream is whole (zlib itself checks the Adler-32 that ends it).
    void bandedPngAsGiven_data() {
        QTest::addColumn<QList<QImage>>("pictures");
        const QImage plain = GifCodec::toExactPalette(map());
        auto line = [&](int y, QRgb colour) { return GifCodec::toExactPalette(withLine(map(), y, colour)); };
        QTest::newRow("a line drawn, then taken back")
            << QList<QImage>{plain, line(17, qRgb(255, 0, 0)), plain};
        QTest::newRow("the last band, shorter than the others, changed")
            << QList<QImage>{plain, line(29, qRgb(255, 0, 0)), line(29, qRgb(0, 255, 0))};
        QImage grown = line(3, qRgb(1, 1, 1));
        grown.setColorTable(grown.colorTable() << qRgb(5, 5, 5) << qRgb(6, 6, 6));
        QTest::newRow("the same pixels with a longer colour table")
            << QList<QImage>{line(3, qRgb(1, 1, 1)), grown};
        QTest::newRow("pictures of other sizes")
            << QList<QImage>{plain, plain.copy(0, 0, 40, 16), plain.copy(0, 0, 17, 33), plain};
    }
    void bandedPngAsGiven() {
        QFETCH(QList<QImage>, pictures);
        BandedPng png;
        for (int i = 0; i < pictures.size(); ++i) {
            const QImage& picture = pictures[i];
            const QByteArray file = png.encode(picture);
            const QImage read = QImage::fromData(file, "PNG");
            QCOMPARE(read.size(), picture.size());
            QVERIFY2(read.convertToFormat(QImage::Format_RGB32) ==
                         picture.convertToFormat(QImage::Format_RGB32),
                     qPrintable(QStringLiteral("picture %1").arg(i + 1)));
            // IHDR (8 + 25 bytes), PLTE, then the one IDAT.
            const qsizetype idat = file.indexOf("IDAT");
            QVERIFY(idat > 0);
            const qsizetype length = qFromBigEndian<quint32>(file.constData() + idat - 4);
            QByteArray lines(qsizetype(picture.height()) * (picture.width() + 1), Qt::Uninitialized);
            uLongf size = uLongf(lines.size());
            QCOMPARE(::uncompress(reinterpret_cast<Bytef*>(lines.data()), &size,
                                  reinterpret_cast<const Bytef*>(file.constData() + idat + 4), uLong(length)),
                     Z_OK);
            QCOMPARE(qsizetype(size), lines.size());
        }
    }

    void writesEveryFrame_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("earlierRun"); // the files are there already, to be replaced
        QTest::newRow("numbered PNG files") << "eq-%02d.png" << false;
        QTest::newRow("numbered PNG files over an earlier run's") << "eq-%02d.png" << true;
        QTest::newRow("numbered BMP files") << "eq-%d.bmp" << false;
        QTest::newRow("one animated GIF over an earlier one") << "movie.gif" << true;
    }
    void writesEveryFrame() {
        QFETCH(QString, pattern);
        QFETCH(bool, earlierRun);
        const QString folder = base.filePath(QStringLiteral("every"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const FramePattern names = FramePattern::parse(folder + u'/' + pattern);
        const bool animation = names.kind() == FramePattern::Kind::Animation;
        // More than the frames that may wait at once, with one of colours outside an animation's
        // table (and of more than 256 colours, for files: too many for a GIF).
        QList<QImage> frames;
        for (int i = 0; i < 7; ++i)
            frames << (i == 4 ? withColours(map(), animation ? 100 : 300)
                              : withLine(map(), i, qRgb(200, 10 * i, 0)));
        QStringList files;
        for (int i = 1; i <= frames.size() && !animation; ++i)
            files << QFileInfo(names.fileName(i)).fileName();
        if (animation) files << pattern;
        if (earlierRun) {
            for (const QString& name : std::as_const(files)) {
                QFile file(folder + u'/' + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("an earlier frame");
                QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
            }
        }
        QList<QRgb> palette;
        if (animation) palette = GifCodec::toExactPalette(map()).colorTable() << qRgb(200, 0, 0);
        {
            FrameWriter writer(names, kSize, palette, 10);
            for (const QImage& frame : std::as_const(frames))
                QVERIFY(writer.add(frame));
            QVERIFY2(writer.finish(), qPrintable(writer.error()));
        }
        QCOMPARE(leftovers(folder, files), QStringList());
        QList<QImage> read;
        if (animation) {
            QImageReader reader(names.fileName());
            QCOMPARE(reader.imageCount(), int(frames.size()));
            while (reader.canRead())
                read << reader.read();
        } else {
            for (int i = 1; i <= frames.size(); ++i)
                read << QImage(names.fileName(i));
        }
        QCOMPARE(read.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i)
            QVERIFY2(read[i].convertToFormat(QImage::Format_RGB32) == frames[i],
                     qPrintable(QStringLiteral("frame %1").arg(i + 1)));
        for (const QString& name : std::as_const(files)) {
            struct stat file {};
            QCOMPARE(::stat(QFile::encodeName(folder + u'/' + name).constData(), &file), 0);
            if (earlierRun) QCOMPARE(file.st_mode & 07777, mode_t(0640)); // a replaced file keeps its mode
        }
    }

    // The third frame cannot be written: the run stops there and says so; the two before it are
    // whole under their names, nothing after it is written, and no new file is left beside them.
    void failureInTheMiddle_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a folder in the way of frame 3") << "folder";
        QTest::newRow("the disk full at frame 3") << "disk full";
    }
    void failureInTheMiddle() {
        QFETCH(QString, fault);
        const QString folder = base.filePath(QStringLiteral("failing"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // Frames of 256 colours in no order, that deflate cannot shrink: 10 kB each as PNG.
        QList<QImage> frames;
        for (int f = 0; f < 6; ++f) {
            QImage frame(100, 100, QImage::Format_RGB32);
            quint32 noise = 12345 + f;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    noise = noise * 1103515245u + 12345u;
                    frame.setPixel(x, y, qRgb(int(noise >> 24), 0, 0));
                }
            frames << frame;
        }
        QString reason;
        if (fault == QLatin1String("disk full")) {
            if (!canMount) QSKIP(qPrintable("a full disk needs a small tmpfs: " + whyNoMount));
            // Eight pages of 4 kB: two frames of three pages each, not a third.
            QVERIFY(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=32k") == 0);
            mounted = folder;
            reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
        } else {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("eq-3.png")));
            reason = QStringLiteral("a folder");
        }
        const FramePattern names = FramePattern::parse(folder + QStringLiteral("/eq-%d.png"));
        FrameWriter writer(names, QSize(100, 100));
        for (const QImage& frame : std::as_const(frames))
            if (!writer.add(frame)) break;
        QVERIFY(!writer.finish());
        QVERIFY2(writer.error().contains(names.fileName(3)) && writer.error().contains(reason),
                 qPrintable(writer.error()));
        QStringList expected{QStringLiteral("eq-1.png"), QStringLiteral("eq-2.png")};
        if (fault == QLatin1String("folder")) expected << QStringLiteral("eq-3.png");
        QCOMPARE(leftovers(folder, expected), QStringList());
        for (int i = 1; i <= 2; ++i)
            QVERIFY(QImage(names.fileName(i)).convertToFormat(QImage::Format_RGB32) == frames[i - 1]);
    }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
