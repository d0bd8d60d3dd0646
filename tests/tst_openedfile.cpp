// Opening a user's file, as the window, --render and --convert all do: a catalogue found or
// converted, a list decoded, and the notices and the limits said once for all three.
#include "catalogue/OpenedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString kFixtures = QStringLiteral(EQMAP_FIXTURES "/");

} // namespace

Q_DECLARE_METATYPE(OpenedFile::Status)
Q_DECLARE_METATYPE(Catalogue::Format)
Q_DECLARE_METATYPE(std::optional<ImportOptions>)

class TestOpenedFile : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

  private slots:
    void open_data() {
        QTest::addColumn<QString>("path"); // under the fixtures, or under the test's folder
        QTest::addColumn<std::optional<ImportOptions>>("convert");
        QTest::addColumn<OpenedFile::Status>("status");
        QTest::addColumn<Catalogue::Format>("format");
        QTest::addColumn<QString>("says"); // in the notices, or in the error when Failed

        const std::optional<ImportOptions> window;
        ImportOptions automatic;
        ImportOptions forced;
        forced.format = Catalogue::Format::ListIe;
        const QString fdsn = QStringLiteral("catalogues/fdsn_reversed_extra_column.txt");
        QTest::newRow("catalogue left to the window's import")
            << fdsn << window << OpenedFile::Status::Catalogue << Catalogue::Format::Fdsn << QString();
        QTest::newRow("catalogue converted for the command line")
            << fdsn << std::optional(automatic) << OpenedFile::Status::Converted << Catalogue::Format::Fdsn
            << QString();
        QTest::newRow("list format forced on a catalogue")
            << fdsn << std::optional(forced) << OpenedFile::Status::List << Catalogue::Format::ListIe
            << "reads it as the viewer's own list";
        QTest::newRow("list in UTF-8") << "list-utf8.txt" << window << OpenedFile::Status::List
                                       << Catalogue::Format::ListIe << QString();
        QTest::newRow("list in Shift_JIS")
            << "list-cp932.txt" << std::optional(automatic) << OpenedFile::Status::List
            << Catalogue::Format::ListIe << "Shift_JIS";
        QTest::newRow("no such file") << "absent.txt" << window << OpenedFile::Status::Failed
                                      << Catalogue::Format::Unknown << "absent.txt";
        // One byte over a list's limit, far under a catalogue's: read, then refused as a list.
        QTest::newRow("list over 100 MB, window")
            << "large" << window << OpenedFile::Status::Failed << Catalogue::Format::Unknown << "100 MB";
        QTest::newRow("list over 100 MB, command line")
            << "large" << std::optional(automatic) << OpenedFile::Status::Failed << Catalogue::Format::Unknown
            << "100 MB";
    }

    void open() {
        QFETCH(QString, path);
        QFETCH(std::optional<ImportOptions>, convert);
        QFETCH(OpenedFile::Status, status);
        QFETCH(Catalogue::Format, format);
        QFETCH(QString, says);
        if (path == QLatin1String("large")) {
            path = folder.filePath(QStringLiteral("large.txt"));
            if (!QFile::exists(path)) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                const QByteArray line = QByteArrayLiteral("2024 1 1 0 0 0 35 139 10 5 - Mj\n");
                for (qint64 size = 0; size <= ListText::kLargest; size += line.size())
                    QVERIFY(file.write(line) == line.size());
            }
        } else {
            path.prepend(kFixtures);
        }
        const OpenedFile opened = OpenedFile::open(path, ListText::Pipes::Refused, convert);
        QCOMPARE(opened.status, status);
        if (status == OpenedFile::Status::Failed) {
            QVERIFY2(opened.error.contains(says), qPrintable(opened.error));
            return;
        }
        QCOMPARE(opened.format, format);
        if (says.isEmpty())
            QCOMPARE(opened.notices, QStringList());
        else
            QVERIFY2(opened.notices.join(u'\n').contains(says), qPrintable(opened.notices.join(u'\n')));
        switch (status) {
        case OpenedFile::Status::Catalogue:
            QCOMPARE(opened.bytes.size(), QFileInfo(path).size()); // for the import dialog
            break;
        case OpenedFile::Status::Converted:
            QCOMPARE(opened.conversion.records, 3);
            // The catalogue's bytes are not held beside its conversion.
            QVERIFY(opened.bytes.isEmpty());
            QCOMPARE(opened.bytes.capacity(), 0);
            break;
        case OpenedFile::Status::List:
            QVERIFY(!opened.text.isEmpty());
            break;
        case OpenedFile::Status::Failed:
            break;
        }
    }

    // A file's events read for what draws them, a catalogue's and a list's alike: never through
    // the written list.
    void openEvents_data() {
        QTest::addColumn<QString>("path");    // under the fixtures, or text for a file of the test's
        QTest::addColumn<bool>("filter");     // a least magnitude asked for
        QTest::addColumn<QStringList>("ids"); // of the events read, in time order; empty when Failed
        QTest::addColumn<QString>("says");    // in the error when Failed
        const QString fdsn = QStringLiteral("catalogues/fdsn_reversed_extra_column.txt");
        QTest::newRow("a catalogue, its ids kept")
            << fdsn << false << QStringList{u"usp000fx3a"_qs, u"jma20240101"_qs, u"us7000lsze"_qs}
            << QString();
        QTest::newRow("a catalogue with a filter: the filter is the caller's")
            << fdsn << true << QStringList{u"usp000fx3a"_qs, u"jma20240101"_qs, u"us7000lsze"_qs}
            << QString();
        QTest::newRow("a list") << "list-utf8.txt" << false << QStringList{QString(), QString(), QString()}
                                << QString();
        QTest::newRow("a list with a filter")
            << "list-utf8.txt" << true << QStringList() << "the filters apply to catalogues only";
        QTest::newRow("a list out of step") << "text:2024 1 1 0 0 0 35 139 10 3 Noto Peninsula -\n"
                                            << false << QStringList() << "Line 1 of the list holds 13";
        QTest::newRow("a catalogue with nothing readable") << "text:#EventID|Time|Latitude|Longitude\n"
                                                           << false << QStringList() << "holds no events";
    }
    void openEvents() {
        QFETCH(QString, path);
        QFETCH(bool, filter);
        QFETCH(QStringList, ids);
        QFETCH(QString, says);
        if (path.startsWith(u"text:")) {
            const QByteArray text = path.mid(5).toUtf8();
            path = folder.filePath(QStringLiteral("events.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(text), text.size());
        } else {
            path.prepend(kFixtures);
        }
        ImportOptions options;
        if (filter) options.filter.minMag = 5;
        const OpenedFile::Events opened = OpenedFile::openEvents(path, ListText::Pipes::Refused, options);
        if (ids.isEmpty()) {
            QVERIFY2(opened.error.contains(says), qPrintable(opened.error));
            return;
        }
        QCOMPARE(opened.error, QString());
        QStringList read;
        for (const Catalogue::Event& e : opened.read.events)
            read << opened.read.id(e);
        QCOMPARE(read, ids);
    }
};

QTEST_GUILESS_MAIN(TestOpenedFile)
#include "tst_openedfile.moc"
