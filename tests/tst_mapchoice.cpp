// Choosing a base map: the picture, the view values and the redraw of the record under the cursor.
#include "FormDriver.h"
#include "window/Form1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

class TestMapChoice : public QObject, FormFixture {
    Q_OBJECT

    void click(const char* name) { ::click(*form, QLatin1String(name)); }
    QWidget* chooser(int map) { return mapChooser(*form, map); }
    QImage mapPicture(int map) { return ::mapPicture(*form, map); }
    void load(const QString& list) {
        pasteBox(*form)->setPlainText(list);
        click("Command10");
    }
    // Whether a pixel of the kept image differs from the bare map there.
    bool drawnAt(int map, QPoint surface) {
        const QPoint px(surface.x(), 600 - surface.y());
        return form->keptImage().pixel(px) != mapPicture(map).pixel(px);
    }
    // Whether the footer line was printed over the map.
    bool footerShown(int map) {
        const QRect footer(30, 578, 150, 16);
        return form->keptImage().copy(footer) != mapPicture(map).copy(footer);
    }

  private slots:
    void init() {
        openWindow(Shown::No); // the cases show it when they need it painted
        form->setMessageSink([](QMessageBox::Icon, const QString& text) { QFAIL(qPrintable(text)); });
    }

    void holdersShowTheCommittedPictures() {
        // From the window's start, before any paint: every map and thumbnail as Qt reads the
        // committed GIF file.
        for (int map = 1; map <= 7; ++map)
            QCOMPARE(mapPicture(map), QImage(QStringLiteral(EQMAP_MAPS_DIR "/map%1.gif").arg(map))
                                          .convertToFormat(QImage::Format_RGB32));
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(control<ImageControl>(*form, QStringLiteral("Image1%1").arg(n))
                         ->picture()
                         .convertToFormat(QImage::Format_RGB32),
                     QImage(QStringLiteral(EQMAP_MAPS_DIR "/thumb%1.gif").arg(n))
                         .convertToFormat(QImage::Format_RGB32));
    }

    void firstPaintShowsTheStartupMap() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QImage shown = control(*form, QStringLiteral("Picture1"))->grab().toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32).copy(2, 2, 800, 600), mapPicture(4));
    }

    void startupMapAndImage14() {
        QCOMPARE(form->keptImage(), mapPicture(4));
        ::click(chooser(4));
        // Same view values: only the record under the cursor (row 0, nothing on the map) and the footer.
        QCOMPARE(form->state().View.OriginLon, 140.0);
        QCOMPARE(form->keptImage().copy(0, 0, 800, 570), mapPicture(4).copy(0, 0, 800, 570));
        QVERIFY(footerShown(4));
    }

    void viewValues_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<QList<double>>("view");
        QTest::newRow("map 1") << 1 << QList<double>{129, 22, 100, 100};
        QTest::newRow("map 2") << 2 << QList<double>{132, 26, 100, 100};
        QTest::newRow("map 3") << 3 << QList<double>{136, 29, 100, 100};
        QTest::newRow("map 4") << 4 << QList<double>{140, 31, 100, 100};
        QTest::newRow("map 5") << 5 << QList<double>{143, 34, 100, 100};
        QTest::newRow("map 6") << 6 << QList<double>{145, 38, 100, 100};
        QTest::newRow("map 7, FAR EAST") << 7 << QList<double>{150, -10, 10, 10};
    }
    void viewValues() {
        QFETCH(int, map);
        QFETCH(QList<double>, view);
        pasteBox(*form)->setPlainText("pasted text stays");
        ::click(chooser(map));
        const ObliqueProjection& s = form->state().View;
        QCOMPARE((QList<double>{s.OriginLon, s.OriginLat, s.MapScale, s.DepthScale}), view);
        QCOMPARE(form->keptImage().copy(0, 0, 800, 570), mapPicture(map).copy(0, 0, 800, 570));
        // Before any load only the footer shows: the empty record projects far off the surface.
        QCOMPARE(summaryBox(*form)->text(), QStringLiteral("//  ::   N  E  Dep  M    "));
        QVERIFY(footerShown(map));
        QCOMPARE(pasteBox(*form)->toPlainText(), QStringLiteral("pasted text stays"));
        QVERIFY(form->state().CurrentRecord.isUnset());
    }

    void recordOnMaps_data() {
        QTest::addColumn<int>("map");
        QTest::addColumn<bool>("x3");
        QTest::addColumn<QPoint>("epicentre"); // surface units, doubled to keep halves exact
        QTest::addColumn<int>("drop");
        QTest::newRow("map 4") << 4 << false << QPoint(700, 550) << 40;
        QTest::newRow("map 4, x3 Depth changes nothing") << 4 << true << QPoint(700, 550) << 40;
        QTest::newRow("map 7") << 7 << false << QPoint(690, 565) << 4;
        QTest::newRow("map 7, x3 Depth") << 7 << true << QPoint(690, 565) << 12;
    }
    void recordOnMaps() {
        QFETCH(int, map);
        QFETCH(bool, x3);
        QFETCH(QPoint, epicentre);
        QFETCH(int, drop);
        load("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 HERE x");
        x3DepthBox(*form)->setChecked(x3);
        ::click(chooser(map));
        const double x = epicentre.x() / 2.0, y = epicentre.y() / 2.0;
        const QRgb lightRed = qRgb(255, 119, 119);
        auto px = [](double ux, double uy) {
            return QPoint(int(std::floor(ux + 0.5)), int(std::floor(600 - uy + 0.5)));
        };
        QCOMPARE(form->keptImage().pixel(px(x - 10, y + 5)), qRgb(255, 0, 0)); // cross 20 x 10
        QCOMPARE(form->keptImage().pixel(px(x + 10, y - 5)), qRgb(255, 0, 0));
        QCOMPARE(form->keptImage().pixel(px(x, y - drop + 1)), lightRed); // depth line ends here
        QCOMPARE(form->keptImage().pixel(px(x, y - drop - 8.4 - 3)),
                 mapPicture(map).pixel(px(x, y - drop - 11.4)));
        QVERIFY(summaryBox(*form)->text().endsWith("HERE"));
    }

    void recordBeyondTheEdge() {
        load("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 HERE x");
        ::click(chooser(3)); // map 3: x = 950, past the right edge
        QCOMPARE(form->keptImage().copy(0, 0, 800, 570), mapPicture(3).copy(0, 0, 800, 570));
        QVERIFY(summaryBox(*form)->text().endsWith("HERE"));
    }

    void choiceDiscardsStayedDrawing() {
        load("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 A x\n2000 1 2 3 4 5.6 36.5 139.0 40 4.2 B x");
        click("Command8");                                         // ALL ticks STAY and draws both; cursor 3
        QVERIFY(drawnAt(4, {340, 280}) && drawnAt(4, {440, 330})); // the cross arms of A and B
        ::click(chooser(4));                                       // the map already shown
        QVERIFY(stayBox(*form)->isChecked());
        // The cursor comes back from one past the end to the last record: B alone is drawn.
        QCOMPARE(form->state().CurrentRecord.toNumber(), 2.0);
        QVERIFY(!drawnAt(4, {340, 280}) && drawnAt(4, {440, 330}));
        QVERIFY(footerShown(4));
        QVERIFY(summaryBox(*form)->text().endsWith(QStringLiteral("    B")));
        click("Command3"); // back to A: they accumulate on the new map
        QVERIFY(drawnAt(4, {340, 280}) && drawnAt(4, {440, 330}));
    }

    void clearAndCopyAfterChoice() {
        ::click(chooser(1));
        click("Command1");
        QCOMPARE(form->keptImage(), mapPicture(1));
        ::click(chooser(7));
        click("Command7");
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied, form->keptImage());
        QCOMPARE(copied.copy(0, 0, 800, 570), mapPicture(7).copy(0, 0, 800, 570));
    }
};

QTEST_MAIN(TestMapChoice)
#include "tst_mapchoice.moc"
