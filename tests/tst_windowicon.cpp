// eqmap's window icon: every drawn size offered, each pixmap the PNG drawn for that size or,
// between sizes, the next larger one scaled down; never larger than asked for.
#include "window/WindowIcon.h"

#include <QGuiApplication>
#include <QTest>

class TestWindowIcon : public QObject {
    Q_OBJECT
  private slots:
    void sizesOffered() {
        const QList<QSize> sizes = eqmapIcon().availableSizes();
        QCOMPARE(sizes,
                 (QList<QSize>{
                     {16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    void pixmaps_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("drawn"); // the PNG it comes from
        QTest::newRow("a drawn size") << 32 << 32 << 32;
        QTest::newRow("the smallest drawn size") << 16 << 16 << 16;
        QTest::newRow("between sizes: the next larger, scaled down") << 40 << 40 << 48;
        QTest::newRow("below every size") << 8 << 8 << 16;
        QTest::newRow("above every size: the largest") << 512 << 256 << 256;
    }
    void pixmaps() {
        QFETCH(int, asked);
        QFETCH(int, given);
        QFETCH(int, drawn);
        const QIcon icon = eqmapIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        // Compared premultiplied, as a pixmap holds its pixels.
        const QImage shown =
            icon.pixmap(QSize(asked, asked)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage png = QImage(QStringLiteral(":/icons/eqmap-%1.png").arg(drawn))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(png.size(), QSize(drawn, drawn));
        QCOMPARE(shown, png.scaled(given, given, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
};

QTEST_MAIN(TestWindowIcon)
#include "tst_windowicon.moc"
