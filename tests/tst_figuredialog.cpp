// The window's "Figure…": the dialog's preview and save, and the action where the user finds it.
#include "figure/FigureSymbols.h"
#include "window/FigureDialog.h"
#include "window/Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

template <class Widget> Widget* child(const QObject& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
}

} // namespace

class TestFigureDialog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true); // the user's settings stay untouched
    }
    void init() {
        QSettings().clear(); // what an earlier case left remembered
    }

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
        QTRY_VERIFY(!dialog.previewPending());
        QCOMPARE(dialog.preview().isNull(), !framed);
        if (framed) QCOMPARE(dialog.preview().size(), QSize(480, 360));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("figure.png"));
        const FigureFile::Result saved = dialog.saveTo(path);
        QCOMPARE(saved.ok, framed);
        QCOMPARE(QFile::exists(path), framed);
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("figure.pgw"))), framed);
        if (framed) QCOMPARE(QImage(path).size(), QSize(960, 720));
    }

    // The section view previews and saves the section along the line, as the command line draws
    // it: distance across, depth down, no world file; a line that makes no section saves nothing.
    // The equator from 170 E to 170 W: the event at 180° and 60 km lies half-way across, 0.6 of
    // the way down an axis that ends at 100 km (the deeper event's depth).
    void sectionPreviewAndSave_data() {
        QTest::addColumn<double>("lon2");
        QTest::addColumn<QString>("refusal"); // empty: drawn
        QTest::newRow("along the equator across 180") << -170.0 << QString();
        QTest::newRow("A and A′ the same point") << 170.0 << QStringLiteral("has no length");
    }
    void sectionPreviewAndSave() {
        QFETCH(double, lon2);
        QFETCH(QString, refusal);
        const std::vector<FigureEvent> events{{0, 180, 60, 3}, {0.3f, -170.5f, 100, 3}, {5, 180, 60, 3}};
        FigureDialog dialog(events, {}, 4);
        child<QComboBox>(dialog, "view")->setCurrentIndex(2);
        child<QCheckBox>(dialog, "legend")->setChecked(false);
        child<QDoubleSpinBox>(dialog, "lat1")->setValue(0);
        child<QDoubleSpinBox>(dialog, "lon1")->setValue(170);
        child<QDoubleSpinBox>(dialog, "lat2")->setValue(0);
        child<QDoubleSpinBox>(dialog, "lon2")->setValue(lon2);
        child<QDoubleSpinBox>(dialog, "halfWidth")->setValue(50);
        child<QDoubleSpinBox>(dialog, "exaggeration")->setValue(2);
        child<QSpinBox>(dialog, "width")->setValue(960);
        child<QSpinBox>(dialog, "height")->setValue(720);
        child<QSpinBox>(dialog, "dpi")->setValue(96);
        QTRY_VERIFY(!dialog.previewPending());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("section.png"));
        const FigureFile::Result saved = dialog.saveTo(path);
        if (!refusal.isEmpty()) {
            QVERIFY(dialog.preview().isNull());
            QVERIFY(!saved.ok);
            QVERIFY2(saved.error.contains(refusal), qPrintable(saved.error));
            QVERIFY(!QFile::exists(path));
            return;
        }
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(saved.counts.drawn, 2);
        QCOMPARE(saved.counts.outside, 1);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("section.pgw"))));
        const std::optional<SectionFrame> frame = dialog.sectionFrame(QSize(960, 720), 96);
        QVERIFY(frame);
        const QImage image(path);
        QCOMPARE(image.size(), QSize(960, 720));
        const QRectF plot = frame->plotArea();
        QVERIFY2(std::abs(plot.height() - plot.width() * 100 / 2223.90 * 2) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(plot.width()).arg(plot.height())));
        // The symbol's centre is ink of the colour the depth gives, the plot's middle white.
        const QPoint at = QPointF(plot.left() + plot.width() / 2, plot.top() + 0.6 * plot.height()).toPoint();
        const std::vector<FigureEvent> inBand{events[0], events[1]};
        QCOMPARE(QColor(image.pixel(at)),
                 FigureSymbols::scaleFor(*dialog.style(), inBand).colourOf(events[0]));
        // The preview is the same section at half its size: the symbol's ink half-way across.
        QCOMPARE(dialog.preview().size(), QSize(480, 360));
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(dialog.preview().pixel(at / 2 + QPoint(dx, dy))));
        QVERIFY2(darkest < 200, qPrintable(QString::number(darkest)));
    }

    // The options set in one opening are there in the next, and make the figure's style.
    void optionsRemembered() {
        const std::vector<FigureEvent> events{{35.5f, 139.0f, 50, 5, 0}};
        {
            FigureDialog dialog(events, {}, 4);
            child<QComboBox>(dialog, "colour")->setCurrentIndex(1); // by time
            child<QLineEdit>(dialog, "depthSteps")->setText(QStringLiteral("0, 30,70,150"));
            child<QComboBox>(dialog, "labels")->setCurrentIndex(2); // from M
            child<QDoubleSpinBox>(dialog, "labelsFrom")->setValue(5.5);
            child<QCheckBox>(dialog, "legend")->setChecked(false);
            child<QLineEdit>(dialog, "title")->setText(QStringLiteral("能登半島の地震"));
            child<QComboBox>(dialog, "view")->setCurrentIndex(1); // plan
            child<QCheckBox>(dialog, "sectionLine")->setChecked(true);
            child<QDoubleSpinBox>(dialog, "lat1")->setValue(37.0);
            child<QDoubleSpinBox>(dialog, "lon1")->setValue(136.5);
            child<QDoubleSpinBox>(dialog, "lat2")->setValue(37.8);
            child<QDoubleSpinBox>(dialog, "lon2")->setValue(137.6);
            child<QDoubleSpinBox>(dialog, "halfWidth")->setValue(25);
            child<QDoubleSpinBox>(dialog, "exaggeration")->setValue(2);
            dialog.reject();
        }
        FigureDialog dialog(events, {}, 4);
        QCOMPARE(child<QComboBox>(dialog, "view")->currentIndex(), 1);
        const std::optional<FigureStyle> style = dialog.style();
        QVERIFY(style);
        QCOMPARE(int(style->colour), int(ColourBy::Time));
        QCOMPARE(style->depthSteps, (std::vector<double>{0, 30, 70, 150}));
        QCOMPARE(style->labelsFrom, std::optional<double>(5.5));
        QCOMPARE(style->legend, false);
        QCOMPARE(style->title, QStringLiteral("能登半島の地震"));
        QVERIFY(style->sectionLine);
        QCOMPARE(style->sectionLine->lat1, 37.0);
        QCOMPARE(style->sectionLine->lon2, 137.6);
        QCOMPARE(style->sectionLine->halfWidthKm, 25.0);
        QVERIFY(!dialog.section()); // a plan: the line is marked on it, not drawn along
        // The section view: the line's fields with its exaggeration, and no line marked on a map.
        child<QComboBox>(dialog, "view")->setCurrentIndex(2);
        QVERIFY(dialog.section());
        QCOMPARE(dialog.section()->exaggeration, 2.0);
        QCOMPARE(dialog.section()->lat2, 37.8);
        QVERIFY(!dialog.style()->sectionLine);
        QTRY_VERIFY(child<QDoubleSpinBox>(dialog, "exaggeration")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "sectionLine")->isEnabled());
    }

    // The fields as a style: labels, depth classes that do not read refused with a reason.
    void styleOfFields_data() {
        QTest::addColumn<int>("labels"); // 0 none, 1 all, 2 from M6
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("refused"); // a part of the reason, or empty
        QTest::newRow("the defaults") << 0 << ""
                                      << "";
        QTest::newRow("every event labelled") << 1 << ""
                                              << "";
        QTest::newRow("labels from M6") << 2 << ""
                                        << "";
        QTest::newRow("depth classes") << 0 << "0,30,70,150,300,700"
                                       << "";
        QTest::newRow("one depth") << 0 << "30"
                                   << "at least two rising";
        QTest::newRow("depths not rising") << 0 << "0,70,30"
                                           << "at least two rising";
        QTest::newRow("a word for a depth") << 0 << "0,deep"
                                            << "at least two rising";
    }
    void styleOfFields() {
        QFETCH(int, labels);
        QFETCH(QString, steps);
        QFETCH(QString, refused);
        FigureDialog dialog({{35.5f, 139.0f, 50, 5, 0}}, {}, 4);
        child<QComboBox>(dialog, "labels")->setCurrentIndex(labels);
        child<QLineEdit>(dialog, "depthSteps")->setText(steps);
        QString why;
        const std::optional<FigureStyle> style = dialog.style(&why);
        QCOMPARE(!style, !refused.isEmpty());
        QVERIFY2(why.contains(refused), qPrintable(why));
        if (!style) {
            QTRY_VERIFY(!dialog.previewPending());
            QVERIFY(dialog.preview().isNull()); // nothing shown, and nothing saved
            QVERIFY(!dialog.saveTo(QDir::temp().filePath(QStringLiteral("never.png"))).ok);
            return;
        }
        QCOMPARE(style->legend, true);
        QCOMPARE(int(style->colour), int(ColourBy::Depth));
        const std::optional<double> from =
            labels == 0 ? std::nullopt
                        : std::optional<double>(labels == 1 ? -std::numeric_limits<double>::infinity() : 6.0);
        QCOMPARE(style->labelsFrom, from);
        QCOMPARE(int(style->depthSteps.size()), steps.isEmpty() ? 0 : 6);
    }

    // After changes in quick succession, the preview is the figure of the last of them: its map
    // drawn again when the frame changed, not the one kept from before, and framed with the
    // decorations' room as the saved figure is.
    void previewIsTheLastChange() {
        std::vector<FigureEvent> events;
        for (int i = 0; i < 1000; ++i)
            events.push_back({float(33 + (i % 40) * 0.1), float(133 + (i / 40) * 0.3), float(i % 300),
                              float(2 + (i % 50) * 0.1), double(i)});
        FigureDialog dialog(events, {}, 4);
        QTRY_VERIFY(!dialog.previewPending());
        auto* view = child<QComboBox>(dialog, "view");
        auto* colour = child<QComboBox>(dialog, "colour");
        for (int step = 0; step < 6; ++step) {
            QTest::qWait(step * 15); // some drawn, some dropped
            view->setCurrentIndex(step % 2);
            colour->setCurrentIndex(step % 3);
        }
        QVERIFY(dialog.previewPending());
        QTRY_VERIFY(!dialog.previewPending());
        const double dotsPerInch = 96 * 480.0 / 1600;
        const std::optional<FigureFrame> frame = dialog.frame(QSize(480, 360), dotsPerInch);
        QVERIFY(frame);
        FigureCounts counts;
        const QImage expected = FigureFile::raster(*frame, events, *dialog.style(), dotsPerInch, counts);
        QCOMPARE(dialog.preview().size(), expected.size());
        QVERIFY(dialog.preview().convertToFormat(QImage::Format_RGB32) == expected);
    }

    // A preview of a million events is drawn while the window goes on: a timer keeps firing
    // throughout, never held up for long by the draw.
    void previewDoesNotBlock() {
        std::vector<FigureEvent> catalogue;
        catalogue.reserve(1'000'000);
        for (int i = 0; i < 1'000'000; ++i)
            catalogue.push_back({float(30 + (i % 1000) * 0.01), float(130 + (i / 1000) * 0.015),
                                 float(i % 500), float(1 + (i % 60) * 0.1), double(i)});
        FigureDialog dialog({}, std::move(catalogue), 4);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.previewPending(), 60000);
        const QImage before = dialog.preview();
        QElapsedTimer clock;
        qint64 lastTick = 0, longestGap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, &dialog, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        ticker.start();
        child<QComboBox>(dialog, "view")->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.previewPending(), 60000);
        const qint64 drawing = clock.elapsed();
        ticker.stop();
        QVERIFY(dialog.preview() != before);
        // Drawn on the window's thread, the longest gap would be the draw itself.
        if (drawing < 60) QSKIP("the draw is too quick to tell a held-up window from a timer's jitter");
        QVERIFY2(
            longestGap < drawing / 3,
            qPrintable(QStringLiteral("a gap of %1 ms in a draw of %2 ms").arg(longestGap).arg(drawing)));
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
