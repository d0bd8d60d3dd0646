// The window's "Figure…": the dialog's preview and save, and the action where the user finds it.
#include "window/FigureDialog.h"
#include "window/Form1.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class TestFigureDialog : public QObject {
    Q_OBJECT
  private slots:
    // Every event of the last import is offered beside the records loaded, and chosen first.
    void eventsOffered() {
        const std::vector<FigureEvent> loaded{{35.5f, 139.0f, 50, 5}};
        std::vector<FigureEvent> catalogue(2500, FigureEvent{36.0f, 140.0f, 10, 3});
        FigureDialog dialog(loaded, catalogue, 4);
        auto* events = dialog.findChild<QComboBox*>(QStringLiteral("events"));
        QCOMPARE(events->count(), 2);
        QCOMPARE(dialog.events().size(), size_t(2500)); // beyond a load's 1000
        events->setCurrentIndex(0);
        QCOMPARE(dialog.events().size(), size_t(1));
        FigureDialog onlyLoaded(loaded, {}, 4);
        QCOMPARE(onlyLoaded.findChild<QComboBox*>(QStringLiteral("events"))->count(), 1);
    }

    // The preview is the figure at a fraction of its size; a box that is not one shows none and
    // saves nothing.
    void previewAndSave_data() {
        QTest::addColumn<int>("region"); // 0 the current map's, 1 a box, 2 the events'
        QTest::addColumn<double>("south");
        QTest::addColumn<double>("north");
        QTest::addColumn<bool>("framed");
        QTest::newRow("the current map") << 0 << 0.0 << 0.0 << true;
        QTest::newRow("a box") << 1 << 30.0 << 40.0 << true;
        QTest::newRow("a box with south above north") << 1 << 40.0 << 30.0 << false;
        QTest::newRow("the events' extent") << 2 << 0.0 << 0.0 << true;
    }
    void previewAndSave() {
        QFETCH(int, region);
        QFETCH(double, south);
        QFETCH(double, north);
        QFETCH(bool, framed);
        const std::vector<FigureEvent> events{{35.5f, 139.0f, 50, 5}, {34.0f, 137.0f, 300, 6}};
        FigureDialog dialog(events, {}, 4);
        dialog.findChild<QComboBox*>(QStringLiteral("region"))->setCurrentIndex(region);
        if (region == 1) {
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("south"))->setValue(south);
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("north"))->setValue(north);
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("west"))->setValue(130);
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("east"))->setValue(145);
        }
        dialog.findChild<QSpinBox*>(QStringLiteral("width"))->setValue(960);
        dialog.findChild<QSpinBox*>(QStringLiteral("height"))->setValue(720);
        QTRY_COMPARE(dialog.preview().isNull(), !framed);
        if (framed) QCOMPARE(dialog.preview().size(), QSize(480, 360));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("figure.png"));
        const FigureFile::Result saved = dialog.saveTo(path);
        QCOMPARE(saved.ok, framed);
        QCOMPARE(QFile::exists(path), framed);
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("figure.pgw"))), framed);
        if (framed) QCOMPARE(QImage(path).size(), QSize(960, 720));
    }

    // "Figure…" is in the picture's menu and on Ctrl+E.
    void actionOffered() {
        Form1 form;
        auto* action = form.findChild<QAction*>(QStringLiteral("makeFigure"));
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        auto* menu = form.findChild<QMenu*>(QStringLiteral("pictureMenu"));
        QVERIFY(menu && menu->actions().contains(action));
    }
};

QTEST_MAIN(TestFigureDialog)
#include "tst_figuredialog.moc"
