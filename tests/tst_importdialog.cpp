// The import of a catalogue in the window: a file dropped or opened, the dialog's filters and
// count, the list loaded as LOAD(IE) loads it, and the offer to import a misaligned paste.
#include "DialogDriver.h"
#include "FormDriver.h"
#include "window/Form1.h"
#include "window/ImportDialog.h"
#include "window/Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

const QString kCatalogue = QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt");
const QString kNbsp = QStringLiteral("\u00A0");

// The events of the fixture on map 4, in JST: Tokyo Bay, Izu Peninsula, Choshi. Kumamoto,
// Kushiro and Taiwan are off the map.
const QString kOnMap4 = QStringLiteral("2024 1 2 12 4 5.6 35.6000 139.7000 48.5 4.2 Tokyo%1Bay Mj\n"
                                       "2024 1 5 0 30 0 34.9000 139.1000 12 2.8 Izu%1Peninsula Mj\n"
                                       "2024 1 6 9 0 1 35.7000 140.8000 30 3.5 Choshi Mj\n")
                            .arg(kNbsp);

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text as the paste box hands it to a load.
QString crlf(QString text) {
    return text.replace(u'\n', QLatin1String("\r\n"));
}

void drop(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
}

// What the dialog showed before it was closed.
struct Seen {
    QString found, count;
    int region = 0;
    qint64 passing = -1;
};

} // namespace

class TestImportDialog : public QObject, FormFixture {
    Q_OBJECT

    QByteArray scratchBytes() const { return fileBytes(folder.filePath("eqmap.tmp")); }

  private slots:
    void initTestCase() { useEnglish(); }
    void init() { openWindow(); }

    // A dropped catalogue opens the dialog on the window's map; Import loads the events on it.
    void droppedCatalogueImported() {
        Seen seen;
        whenShown<ImportDialog>(form.get(), [&](ImportDialog* dialog) {
            seen.found = child<QLabel>(dialog, "found")->text();
            seen.count = child<QLabel>(dialog, "count")->text();
            seen.region = child<QComboBox>(dialog, "region")->currentData().toInt();
            click(child<QPushButton>(dialog, "import"));
        });
        drop(pasteBox(*form)->viewport(), kCatalogue);
        QCOMPARE(seen.found, QStringLiteral("FDSN event text, 6 events"));
        QCOMPARE(seen.region, 4);
        QCOMPARE(seen.count, QStringLiteral("3 events of 6 pass the filters."));

        QCOMPARE(form->pasteText(), crlf(kOnMap4)); // the box's own text, no-break spaces kept
        QCOMPARE(form->state().RecordCount.toNumber(), 3.0);
        QCOMPARE(form->state().Records.at(2, 11).toText(), QStringLiteral("Izu%1Peninsula").arg(kNbsp));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("Read 6 events from FDSN event text") && messages[0].contains("JST"),
                 qPrintable(messages[0]));

        // The scratch file holds what LOAD(IE) writes for the same paste.
        const QByteArray imported = scratchBytes();
        QVERIFY(!imported.isEmpty());
        click(*form, "Command10");
        QCOMPARE(scratchBytes(), imported);

        // Ctrl+Z in the paste box takes the import back whole.
        pasteBox(*form)->undo();
        QCOMPARE(pasteBox(*form)->toPlainText(), QString());

        const QImage before = form->keptImage();
        click(*form, "Command8"); // ALL
        QCOMPARE(form->state().CurrentRecord.toNumber(), 4.0);
        QVERIFY(form->keptImage() != before);
    }

    // The count follows the filters; Import loads what it counts.
    void filters_data() {
        QTest::addColumn<int>("region"); // a map, 0 for the box, -1 everywhere
        QTest::addColumn<QList<double>>("box");
        QTest::addColumn<double>("minMagnitude"); // NaN: not set
        QTest::addColumn<double>("deepest");      // NaN: not set
        QTest::addColumn<QString>("from");        // empty: not set
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("passing");
        const double none = qQNaN();
        QTest::newRow("everywhere") << -1 << QList<double>{} << none << none << ""
                                    << "JST" << 6;
        QTest::newRow("a box around Kumamoto") << 0 << QList<double>{30, 34, 129, 132} << none << none << ""
                                               << "JST" << 1;
        QTest::newRow("map 4, magnitude 3.5 and up (the bound included)")
            << 4 << QList<double>{} << 3.5 << none << ""
            << "JST" << 2;
        QTest::newRow("map 4, 20 km deep at most") << 4 << QList<double>{} << none << 20.0 << ""
                                                   << "JST" << 1;
        // Izu Peninsula is 2024-01-05 00:30 JST but 2024-01-04 15:30 UTC.
        QTest::newRow("map 4, from 2024-01-05 JST")
            << 4 << QList<double>{} << none << none << "2024-01-05 00:00:00"
            << "JST" << 2;
        QTest::newRow("map 4, from 2024-01-05 UTC")
            << 4 << QList<double>{} << none << none << "2024-01-05 00:00:00"
            << "UTC" << 1;
    }
    void filters() {
        QFETCH(int, region);
        QFETCH(QList<double>, box);
        QFETCH(double, minMagnitude);
        QFETCH(double, deepest);
        QFETCH(QString, from);
        QFETCH(QString, zone);
        QFETCH(int, passing);
        Seen seen;
        whenShown<ImportDialog>(form.get(), [&](ImportDialog* dialog) {
            auto* regions = child<QComboBox>(dialog, "region");
            regions->setCurrentIndex(regions->findData(region)); // map 4: "This map"
            if (!box.isEmpty()) {
                const char* sides[] = {"south", "north", "west", "east"};
                for (int k = 0; k < 4; ++k)
                    child<QDoubleSpinBox>(dialog, sides[k])->setValue(box[k]);
            }
            if (!qIsNaN(minMagnitude)) {
                child<QCheckBox>(dialog, "magnitudeSet")->setChecked(true);
                child<QDoubleSpinBox>(dialog, "magnitude")->setValue(minMagnitude);
            }
            if (!qIsNaN(deepest)) {
                child<QCheckBox>(dialog, "deepestSet")->setChecked(true);
                child<QDoubleSpinBox>(dialog, "deepest")->setValue(deepest);
            }
            auto* zones = child<QComboBox>(dialog, "zone");
            zones->setCurrentIndex(zones->findText(zone, Qt::MatchStartsWith));
            if (!from.isEmpty()) {
                child<QCheckBox>(dialog, "fromSet")->setChecked(true);
                QDateTime start = QDateTime::fromString(from, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                start.setTimeSpec(Qt::UTC); // the edits show wall clocks as UTC date-times
                child<QDateTimeEdit>(dialog, "from")->setDateTime(start);
            }
            seen.passing = dialog->passing();
            seen.count = child<QLabel>(dialog, "count")->text();
            click(child<QPushButton>(dialog, "import"));
        });
        form->openFile(kCatalogue);
        QCOMPARE(seen.passing, qint64(passing));
        QVERIFY2(seen.count.startsWith(QStringLiteral("%1 event").arg(passing)), qPrintable(seen.count));
        QCOMPARE(form->state().RecordCount.toNumber(), double(passing));
    }

    // A QuakeML file whose depths are kilometres: read as QuakeML asks, and said, unless the
    // dialog is told to read kilometres.
    void depthUnit_data() {
        QTest::addColumn<int>("choice"); // the index in "depthUnit"
        QTest::addColumn<double>("depth");
        QTest::addColumn<QString>("says");
        QTest::newRow("metres, as QuakeML asks") << 0 << 0.029 << "may give kilometres";
        QTest::newRow("kilometres") << 1 << 29.0 << "read in kilometres, as asked";
    }
    void depthUnit() {
        QFETCH(int, choice);
        QFETCH(double, depth);
        QFETCH(QString, says);
        QString found;
        whenShown<ImportDialog>(form.get(), [&](ImportDialog* dialog) {
            auto* regions = child<QComboBox>(dialog, "region");
            regions->setCurrentIndex(regions->findData(-1)); // everywhere
            child<QComboBox>(dialog, "depthUnit")->setCurrentIndex(choice);
            found = child<QLabel>(dialog, "found")->text();
            click(child<QPushButton>(dialog, "import"));
        });
        form->openFile(QStringLiteral(EQMAP_FIXTURES "/catalogues/quakeml_depth_in_km.xml"));
        QCOMPARE(found, QStringLiteral("QuakeML, 1 event"));
        QCOMPARE(form->state().RecordCount.toNumber(), 1.0);
        QCOMPARE(form->state().Records.at(1, 9).toNumber(), depth);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(says), qPrintable(messages[0]));
    }

    // LOAD(IE) of a pasted catalogue finds misaligned lines and offers to import it instead.
    void importOffer_data() {
        QTest::addColumn<QString>("paste");
        QTest::addColumn<bool>("take");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("box"); // the paste box afterwards; empty: as pasted
        const QString fdsn = QString::fromUtf8(fileBytes(kCatalogue));
        QTest::newRow("FDSN text, offer taken") << fdsn << true << true << kOnMap4;
        QTest::newRow("FDSN text, offer declined") << fdsn << false << true << "";
        QTest::newRow("a list with a place in two words: no offer")
            << "2000 1 2 3 4 5.6 35.5 139.0 40 4.2 Tokyo Bay x\n"
            << true << false << "";
    }
    void importOffer() {
        QFETCH(QString, paste);
        QFETCH(bool, take);
        QFETCH(bool, offered);
        QFETCH(QString, box);
        QStringList offers;
        form->setImportOffer([&](const QString& text) {
            offers << text;
            return take;
        });
        whenShown<ImportDialog>(form.get(),
                                [](ImportDialog* dialog) { click(child<QPushButton>(dialog, "import")); });
        ::paste(*form, paste);
        click(*form, "Command10");
        if (!offered) {
            QVERIFY(offers.isEmpty());
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains("Line 1"), qPrintable(messages[0]));
            return;
        }
        QCOMPARE(offers.size(), 1);
        QVERIFY2(offers[0].contains("Line 1") && offers[0].contains("FDSN event text"),
                 qPrintable(offers[0]));
        QCOMPARE(form->pasteText(), crlf(box.isEmpty() ? paste : box));
        if (take) {
            QCOMPARE(form->state().RecordCount.toNumber(), 3.0);
            QCOMPARE(messages.size(), 1); // the import's notice
            QVERIFY2(messages[0].contains("3 events passed"), qPrintable(messages[0]));
        } else {
            QVERIFY(messages.isEmpty());
        }
    }

    // The import's own words in Japanese: the offer made for a pasted catalogue.
    void offerInJapanese() {
        const InJapanese japanese;
        QVERIFY(japanese.loaded());
        QString offer;
        form->setImportOffer([&](const QString& text) {
            offer = text;
            return false;
        });
        ::paste(*form, QString::fromUtf8(fileBytes(kCatalogue)));
        click(*form, "Command10");
        QVERIFY2(offer.contains(QStringLiteral("貼り付けた内容は")), qPrintable(offer));
    }
};

QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
