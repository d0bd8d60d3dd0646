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
};

QTEST_GUILESS_MAIN(TestOpenedFile)
#include "tst_openedfile.moc"
