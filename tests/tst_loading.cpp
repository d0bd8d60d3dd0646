// Loading a pasted list: the two normalisations, the scratch file and the fill of the table.
#include "core/ListText.h"
#include "list/ListLoader.h"
#include "list/Normalise.h"
#include "list/ScratchFolder.h"
#include "viewer/ViewerState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <cerrno>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Tests the path a pasted list takes to the table. Two normalisations turn pasted text into one
// field per CR LF line. The text is written to a locked scratch file and read back, and the
// read-back fills a table of records of twelve fields each. Each data-driven test pairs a _data
// slot that adds rows with a slot that fetches them. init removes the shared scratch file before
// each test, so each load starts with no file; the folder and file-failure tests build their own
// paths instead.
const QString kExampleSideBySide =
    QStringLiteral("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \r\n"
                   "1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B");
// The two records of kExampleSideBySide, one field per CR LF line. The normalise and
// workedExamples tests expect side-by-side normalisation of kExampleSideBySide to give exactly
// this text.
const QString kExampleFields =
    QStringLiteral("1999\r\n12\r\n5\r\n3\r\n14\r\n22.5\r\n35.62\r\n140.03\r\n58\r\n3.4\r\nPLACE-A\r\nA\r\n"
                   "1999\r\n12\r\n6\r\n21\r\n7\r\n3.1\r\n36.10\r\n139.80\r\n102\r\n4.0\r\nPLACE-B\r\nB");
// Fields with leading spaces and places of two words. One-per-line normalisation drops the spaces,
// so workedExamples expects " 5" to load as "5" and "NEAR COAST" as "NEARCOAST".
const QString kExampleOnePerLine = QStringLiteral(
    "1999\r\n12\r\n 5\r\n 3\r\n14\r\n22.5\r\n35.62\r\n140.03\r\n58\r\n3.4\r\nNEAR COAST\r\nA\r\n"
    "1999\r\n12\r\n 6\r\n21\r\n 7\r\n 3.1\r\n36.10\r\n139.80\r\n102\r\n4.0\r\nPLACE B\r\nB");

// n numbered lines "L1" .. "Ln" joined by CR LF, without a final line end.
QString numberedLines(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("L%1").arg(i);
    // There is no final CR LF, so numberedLines(3) is "L1\r\nL2\r\nL3". Tests append line ends
    // themselves when they check how trailing ones count.
    return lines.join(QLatin1String("\r\n"));
}

// Record r is counted from 1 and fields from 1 to 12. A cell the load never wrote gives "<unset>"
// rather than an empty string, so a comparison tells an unwritten cell from an empty field.
QStringList row(const RecordTable& table, int r) {
    QStringList fields;
    for (int f = 1; f <= 12; ++f)
        fields << (table.at(r, f).isUnset() ? QStringLiteral("<unset>") : table.at(r, f).toText());
    return fields;
}

} // namespace

class TestLoading : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Every test that loads through scratch() shares this one path in the object's temporary
    // folder, so a file left by one test would be seen by the next without init.
    QString scratch() const { return dir.filePath(QStringLiteral("eqmap.tmp")); }
    // Gives an empty array when the file cannot be opened, so a comparison against expected bytes
    // fails instead of matching by accident.
    QByteArray scratchBytes() const {
        QFile file(scratch());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private slots:
    // Runs before each test, so a read-back or the file-exists check in nothingToLoad never sees a
    // file written by an earlier test.
    void init() { QFile::remove(scratch()); }
    // The test expects any run of 1 to 1426 spaces to become one CR LF, both between two letters
    // and before a pasted line end. At 1427 spaces before CR LF, an empty line appears, which is
    // one extra empty field. The same run between two letters still gives a single line end.
    void spaceRuns_data() {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("between");   // "a" + run + "b"
        QTest::addColumn<QString>("beforeEnd"); // "a" + run + CR LF + "b"
        const QString one = QStringLiteral("a\r\nb"), empty = QStringLiteral("a\r\n\r\nb");
        for (int run : {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 49, 1426})
            QTest::addRow("run of %d spaces", run) << run << one << one;
        QTest::newRow("run of 1427 spaces") << 1427 << one << empty;
    }
    // Each run is checked twice. Between fields it becomes a line end on its own. Before the
    // pasted CR LF, the line end it makes must merge with the pasted one, except at the 1427 row.
    void spaceRuns() {
        QFETCH(int, run);
        QFETCH(QString, between);
        QFETCH(QString, beforeEnd);
        const QString spaces(run, u' ');
        QCOMPARE(normaliseSideBySide(QStringLiteral("a") + spaces + QStringLiteral("b")), between);
        QCOMPARE(normaliseSideBySide(QStringLiteral("a") + spaces + QStringLiteral("\r\nb")), beforeEnd);
    }

    // The scan that normalises a list side by side also finds its odd lines, counting the
    // empty fields after its last field with characters as a load does: not at all.
    void shapeInTheNormalisingScan_data() {
        // fields is the count the scan gives. oddLines counts lines not holding twelve fields.
        // firstOddLine is the 1-based number of the first such line and firstOddFields is its
        // field count. linesLeftOut counts lines past what kFieldsTaken allows.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<qint64>("fields");
        QTest::addColumn<qint64>("oddLines");
        QTest::addColumn<qint64>("firstOddLine");
        QTest::addColumn<qint64>("firstOddFields");
        QTest::addColumn<qint64>("linesLeftOut");
        const QString twelve = QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12");
        // 11507 spaces make four line ends: two pairs, each one line end, both put while the
        // pasted line is read. The second closes an empty field on that line; the pasted line
        // end, put with the next line, closes another there.
        const QString emptyField = QString(11507, u' ') + QStringLiteral("\r\n");
        // The plain case sets the baseline: one line of twelve, nothing odd, nothing left out.
        QTest::newRow("twelve fields") << twelve << 12ll << 0ll << 0ll << 0ll << 0ll;
        QTest::newRow("an empty field at the very end: not counted")
            << twelve + emptyField << 12ll << 0ll << 0ll << 0ll << 0ll;
        QTest::newRow("empty fields before the next line: lines 1 and 2 hold 13")
            << twelve + emptyField + twelve << 26ll << 2ll << 1ll << 13ll << 0ll;
        QTest::newRow("a line of 11 after one of 12")
            << twelve + QStringLiteral("\r\n1 2 3 4 5 6 7 8 9 10 11") << 23ll << 1ll << 2ll << 11ll << 0ll;
        QTest::newRow("a line of three fields, two of them longer than eight characters")
            << QStringLiteral("ABCDEFGHIJKLMNOPQ 2 RSTUVWXYZ0123456789\r\n") + twelve << 15ll << 1ll << 1ll
            << 3ll << 0ll;
        QTest::newRow("a LF alone between two lines: a line of one field")
            << twelve + QStringLiteral("\r\n\n\r\n") + twelve << 25ll << 1ll << 2ll << 1ll << 0ll;
        // 1001 lines of twelve give 12012 fields. The trailing "\r\n  " adds no counted field, and
        // only the 1001st line is left out: lineCounts shows the table takes 12000 fields.
        QStringList lines(1001, twelve);
        QTest::newRow("1001 lines of twelve: the last left out")
            << lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n  ") << 12012ll << 0ll << 0ll << 0ll
            << 1ll;
    }
    void shapeInTheNormalisingScan() {
        QFETCH(QString, pasted);
        QFETCH(qint64, fields);
        QFETCH(qint64, oddLines);
        QFETCH(qint64, firstOddLine);
        QFETCH(qint64, firstOddFields);
        QFETCH(qint64, linesLeftOut);
        // The combined scan must give the same text as normaliseSideBySide. Its shape is checked
        // together with the one from the separate sideBySideShape scan, which is given the field
        // count, against the same expected row.
        const SideBySideList list = normaliseSideBySideWithShape(pasted, kFieldsTaken);
        QCOMPARE(list.normalised, normaliseSideBySide(pasted)); // the scratch file's text is the same
        QCOMPARE(list.fields, fields);
        for (const SideBySideShape& shape : {list.shape, sideBySideShape(pasted, fields, kFieldsTaken)}) {
            QCOMPARE(shape.oddLines, oddLines);
            QCOMPARE(shape.firstOddLine, firstOddLine);
            QCOMPARE(shape.firstOddFields, firstOddFields);
            QCOMPARE(shape.linesLeftOut, linesLeftOut);
        }
    }

    // A loaded table's cells read one shared text; a cell copied out of the table keeps its
    // text when the table is gone (the sanitizer build sees a read of freed memory).
    void cellsOutliveTheirTableAsCopies() {
        // Holding the result in an optional lets the test destroy the LoadResult with reset() at a
        // chosen point, while cells and table copies taken from it live on.
        std::optional<LoadResult> result =
            loadThroughScratchFile(normaliseSideBySide(kExampleSideBySide), ListShape::SideBySide, scratch());
        QVERIFY(result->ok);
        // One cell is copy-constructed and the other copy-assigned below, so both copy paths must
        // keep their text.
        const Cell place = result->table.at(2, Field::Place);
        Cell depth;
        depth = result->table.at(1, Field::Depth);
        // The move leaves result holding an emptied table, and the copy shares nothing with it
        // once result is reset. The inner block below then destroys the moved table too. Only the
        // two cells and the copy remain, and they must still read "PLACE-B", 58 (record 1's depth)
        // and "PLACE-A".
        RecordTable moved = std::move(result->table);
        const RecordTable copied = moved;
        result.reset();
        QCOMPARE(moved.at(2, Field::Place).toText(), QStringLiteral("PLACE-B"));
        { RecordTable gone = std::move(moved); }
        QCOMPARE(place.toText(), QStringLiteral("PLACE-B"));
        QCOMPARE(depth.toNumber(), 58.0);
        QCOMPARE(copied.at(1, Field::Place).toText(), QStringLiteral("PLACE-A"));
        QString echo;
        // appendText adds the cell's text to the given string. echo starts empty, so it must then
        // equal the year alone.
        copied.at(2, Field::Year).appendText(echo);
        QCOMPARE(echo, QStringLiteral("1999"));
    }

    // Side by side, every space run and line end becomes a field boundary: one blank line
    // vanishes, and two leave one empty field. One per line, only line ends separate fields;
    // spaces are dropped, and blank lines are kept as empty fields. Tab and U+3000 count as
    // ordinary characters in both.
    void normalise_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("sideBySide");
        QTest::addColumn<QString>("onePerLine");
        QTest::newRow("worked example, fields side by side")
            << kExampleSideBySide << kExampleFields
            << QStringLiteral(
                   "199912531422.535.62140.03583.4PLACE-AA\r\n19991262173.136.10139.801024.0PLACE-BB");
        QTest::newRow("one blank line disappears") << "1999\r\n\r\n12"
                                                   << "1999\r\n12"
                                                   << "1999\r\n\r\n12";
        QTest::newRow("two blank lines leave one empty field") << "1999\r\n\r\n\r\n12"
                                                               << "1999\r\n\r\n12"
                                                               << "1999\r\n\r\n\r\n12";
        QTest::newRow("line of spaces") << "1999\r\n   \r\n12"
                                        << "1999\r\n\r\n12"
                                        << "1999\r\n\r\n12";
        // Side by side, leading spaces become a leading line end, which is an empty first field.
        // One per line simply drops them.
        QTest::newRow("leading spaces") << "  1999"
                                        << "\r\n1999"
                                        << "1999";
        QTest::newRow("trailing spaces and line end") << "12  \r\n"
                                                      << "12\r\n"
                                                      << "12\r\n";
        QTest::newRow("tab and ideographic space are ordinary") << "a\tb\u3000c d"
                                                                << "a\tb\u3000c\r\nd"
                                                                << "a\tb\u3000cd";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << "";
        QTest::newRow("fields longer than eight characters") << "PLACE-ABCDEFGHIJ  0123456789012345\tX"
                                                             << "PLACE-ABCDEFGHIJ\r\n0123456789012345\tX"
                                                             << "PLACE-ABCDEFGHIJ0123456789012345\tX";
        QTest::newRow("LF alone is a character of a field") << "a\nb c"
                                                            << "a\nb\r\nc"
                                                            << "a\nbc";
        // The space becomes a line end, and the CR that follows is not merged with it. The CR
        // stays as the first character of the next field.
        QTest::newRow("CR alone after a space: no pair of line ends") << "a \rb"
                                                                      << "a\r\n\rb"
                                                                      << "a\rb";
        // The line end made from the space and the pasted CR LF merge into a single CR LF.
        QTest::newRow("CR LF after a space: one pair, one line end") << "a \r\nb"
                                                                     << "a\r\nb"
                                                                     << "a\r\nb";
        // Each space becomes its own line end, and the LF between them stays a one-character
        // field: "a", "\n", "b".
        QTest::newRow("LF alone between spaces") << "a \n b"
                                                 << "a\r\n\n\r\nb"
                                                 << "a\nb";
        QTest::newRow("place in two words") << "NEAR COAST"
                                            << "NEAR\r\nCOAST"
                                            << "NEARCOAST";
    }
    void normalise() {
        QFETCH(QString, pasted);
        QFETCH(QString, sideBySide);
        QFETCH(QString, onePerLine);
        QCOMPARE(normaliseSideBySide(pasted), sideBySide);
        QCOMPARE(normaliseOnePerLine(pasted), onePerLine);
    }

    // The test expects replaceAll to make one left-to-right pass with no overlapping matches. In
    // "aaaaa", "aa" matches twice, leaving the last "a", giving "bba".
    void replaceAllScansOnce_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("result");
        QTest::newRow("no overlap") << "aaaaa"
                                    << "aa"
                                    << "b"
                                    << "bba";
        // The replacement "bb" after the first "a" forms a new "ab". A rescan would change it
        // again and give "bbb", so "abb" shows inserted text is never searched.
        QTest::newRow("what was put in is not looked at again") << "aab"
                                                                << "ab"
                                                                << "bb"
                                                                << "abb";
        // "\r\n\r\n" matches once at the start and the third CR LF is left alone, so three line
        // ends become two rather than one.
        QTest::newRow("three line ends become two") << "\r\n\r\n\r\n"
                                                    << "\r\n\r\n"
                                                    << "\r\n"
                                                    << "\r\n\r\n";
        QTest::newRow("match at the end") << "xab"
                                          << "ab"
                                          << ""
                                          << "x";
    }
    void replaceAllScansOnce() {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        QCOMPARE(replaceAll(text, from, to), result);
    }

    void workedExamples() {
        LoadResult side =
            loadThroughScratchFile(normaliseSideBySide(kExampleSideBySide), ListShape::SideBySide, scratch());
        QVERIFY(side.ok);
        // The scratch file holds the normalised text plus one final CR LF, written as UTF-8.
        QCOMPARE(scratchBytes(), (kExampleFields + QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(side.recordCount, 2);
        // Splitting at spaces gives the twelve expected fields of each record, in table order.
        QCOMPARE(row(side.table, 1), QString("1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE-A A").split(' '));
        QCOMPARE(row(side.table, 2), QString("1999 12 6 21 7 3.1 36.10 139.80 102 4.0 PLACE-B B").split(' '));

        LoadResult each =
            loadThroughScratchFile(normaliseOnePerLine(kExampleOnePerLine), ListShape::OnePerLine, scratch());
        QVERIFY(each.ok);
        QCOMPARE(each.recordCount, 2);
        QCOMPARE(each.table.at(1, 11).toText(), QStringLiteral("NEARCOAST"));
        // Per the expected string, tableEcho writes each field followed by a space and ends each
        // record with CR LF. "PLACE B" loads as "PLACEB" because one-per-line normalisation
        // dropped the space.
        QCOMPARE(tableEcho(each.table, each.recordCount),
                 QStringLiteral("1999 12 5 3 14 22.5 35.62 140.03 58 3.4 NEARCOAST A \r\n"
                                "1999 12 6 21 7 3.1 36.10 139.80 102 4.0 PLACEB B \r\n"));
    }

    // Records are ceil(fields / 12), capped at 1000. For example, 25 lines give 3 records, with
    // "L25" alone in record 3, field 1. With 12345 lines the table stops at "L12000", but fields
    // still reports all 12345.
    void lineCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("recordCount");
        QTest::addColumn<QString>("lastField"); // the last cell written
        QTest::addColumn<qint64>("fields");     // what the list gives, empty lines at its end left out
        QTest::newRow("empty text opens no record") << QString() << 0 << "" << qint64(0);
        QTest::newRow("12 lines") << numberedLines(12) << 1 << "L12" << qint64(12);
        QTest::newRow("12 lines and a line end: no phantom record") << numberedLines(12) + "\r\n"
                                                                    << 1 << "L12" << qint64(12);
        QTest::newRow("12 lines and two empty lines") << numberedLines(12) + "\r\n\r\n\r\n"
                                                      << 1 << "L12" << qint64(12);
        QTest::newRow("an empty line inside stays a field") << "L1\r\n\r\nL3" << 1 << "L3" << qint64(3);
        // The LF after the CR LF is a field of its own, so there are 2 fields and the last cell
        // holds "\n".
        QTest::newRow("a lone LF at the end is a character") << "L1\r\n\n" << 1 << "\n" << qint64(2);
        QTest::newRow("25 lines") << numberedLines(25) << 3 << "L25" << qint64(25);
        QTest::newRow("12000 lines") << numberedLines(12000) << 1000 << "L12000" << qint64(12000);
        QTest::newRow("12000 lines and a line end: nothing left out") << numberedLines(12000) + "\r\n"
                                                                      << 1000 << "L12000" << qint64(12000);
        QTest::newRow("12345 lines") << numberedLines(12345) << 1000 << "L12000" << qint64(12345);
    }
    void lineCounts() {
        QFETCH(QString, text);
        QFETCH(int, recordCount);
        QFETCH(QString, lastField);
        QFETCH(qint64, fields);
        // These texts hold no spaces, so both shapes must load identical fields.
        for (ListShape shape : {ListShape::SideBySide, ListShape::OnePerLine}) { // the same for both
            const LoadResult result = loadThroughScratchFile(text, shape, scratch());
            QVERIFY(result.ok);
            // One CR LF is always added, even when the text already ends with one. Trailing empty
            // lines come from that extra line end.
            QCOMPARE(scratchBytes(), (text + "\r\n").toUtf8()); // the file keeps its bytes
            QCOMPARE(result.recordCount, recordCount);
            QCOMPARE(result.fields, fields);
            if (fields == 0) {
                QVERIFY(result.table.at(1, 1).isUnset());
                continue;
            }
            // For 25 fields: lines = 25, lastRow = 24 / 12 + 1 = 3, and lastCol = 24 % 12 + 1 = 1.
            const int lines = int(std::min<qint64>(fields, 12000));
            const int lastRow = (lines - 1) / 12 + 1, lastCol = (lines - 1) % 12 + 1;
            QCOMPARE(result.table.at(lastRow, lastCol).toText(), lastField);
            // Every cell the load did not reach is unset: nothing of an earlier list can remain.
            if (lastCol < 12) QVERIFY(result.table.at(lastRow, lastCol + 1).isUnset());
            // Guarded because row 1001 lies past the table's 1000 records.
            if (lastRow < 1000) QVERIFY(result.table.at(lastRow + 1, 1).isUnset());
        }
    }

    void emptyLinesAtTheEnd_data() {
        QTest::addColumn<QString>("text"); // as the paste box hands it over; normalising changes nothing
        QTest::addColumn<int>("recordCount");
        QTest::addColumn<qint64>("fields");           // LOAD(NN)
        QTest::addColumn<qint64>("sideBySideFields"); // LOAD(IE) of the same lines
        const QString lineEnd = QStringLiteral("\r\n");
        QTest::newRow("24 lines, the last one empty")
            << numberedLines(23) + lineEnd << 2 << qint64(24) << qint64(23);
        QTest::newRow("23 lines: a field is missing") << numberedLines(23) << 2 << qint64(23) << qint64(23);
        QTest::newRow("13 lines and 11 empty ones complete record 2")
            << numberedLines(13) + lineEnd.repeated(11) << 2 << qint64(24) << qint64(13);
        QTest::newRow("13 lines and 10 empty ones do not")
            << numberedLines(13) + lineEnd.repeated(10) << 2 << qint64(13) << qint64(13);
        QTest::newRow("12 lines, the last empty, and empty lines that open no record")
            << numberedLines(11) + lineEnd.repeated(13) << 1 << qint64(12) << qint64(11);
        QTest::newRow("24 lines and empty ones after them")
            << numberedLines(24) + lineEnd.repeated(2) << 2 << qint64(24) << qint64(24);
        QTest::newRow("a lone LF is a character, not an empty line") << numberedLines(23) + "\r\n\n"
                                                                     << 2 << qint64(24) << qint64(24);
        QTest::newRow("12000 lines, the last one empty")
            << numberedLines(11999) + lineEnd << 1000 << qint64(12000) << qint64(11999);
        // The trailing empty line completes record 1001, so fields reports 12012 even though the
        // table keeps 1000 records.
        QTest::newRow("12012 lines, the last one empty: one record left out")
            << numberedLines(12011) + lineEnd << 1000 << qint64(12012) << qint64(12011);
    }
    void emptyLinesAtTheEnd() {
        QFETCH(QString, text);
        QFETCH(int, recordCount);
        QFETCH(qint64, fields);
        QFETCH(qint64, sideBySideFields);
        const ListLoad load = loadList(text, ListShape::OnePerLine, scratch());
        QCOMPARE(int(load.status), int(ListLoad::Status::Loaded));
        QCOMPARE(scratchBytes(), (text + "\r\n").toUtf8()); // the file keeps its bytes
        QCOMPARE(load.fill.recordCount, recordCount);
        QCOMPARE(load.fill.fields, fields);
        // Told only when the fields are not a multiple of twelve or more than the table takes.
        QCOMPARE(load.notices.message().isEmpty(), fields % 12 == 0 && fields <= 12000);
        // The last field the table takes is set, an empty one too, and nothing after it.
        const int taken = int(std::min<qint64>(fields, 12000));
        // For 24 fields this is record 2, field 12, which must be set even though its text is
        // empty.
        QVERIFY(!load.fill.table.at((taken - 1) / 12 + 1, (taken - 1) % 12 + 1).isUnset());
        // The cell right after the last one taken, record 3, field 1 when taken is 24.
        if (taken < 12000) QVERIFY(load.fill.table.at(taken / 12 + 1, taken % 12 + 1).isUnset());

        const LoadResult side = loadThroughScratchFile(text, ListShape::SideBySide, scratch());
        QVERIFY(side.ok);
        QCOMPARE(side.fields, sideBySideFields);
    }

    // A field past the longest a record keeps is cut there and told, and the records after it
    // stay in step; the whole-list check of a conversion tells the same.
    void overLongFieldsAreCut_data() {
        // The place field of record 2 is made placeLength characters long. kept is how many of
        // them the table holds: 1000 at most in every row.
        QTest::addColumn<int>("placeLength");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("kept"); // the place's characters in the table
        const int sideBySide = int(ListShape::SideBySide), onePerLine = int(ListShape::OnePerLine);
        QTest::newRow("1000 characters, side by side: whole") << 1000 << sideBySide << 1000;
        QTest::newRow("1001 characters, side by side: cut") << 1001 << sideBySide << 1000;
        QTest::newRow("5 million characters, side by side: cut") << 5'000'000 << sideBySide << 1000;
        QTest::newRow("5000 characters, one field a line: cut") << 5000 << onePerLine << 1000;
    }
    void overLongFieldsAreCut() {
        QFETCH(int, placeLength);
        QFETCH(int, shape);
        QFETCH(int, kept);
        const QString place(placeLength, u'P');
        QString list = QStringLiteral("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 R1 x\r\n"
                                      "2000 1 2 3 4 5.6 35.5 139.0 40 4.2 %1 x\r\n"
                                      "2000 1 2 3 4 5.6 35.5 139.0 40 4.2 R3 x")
                           .arg(place);
        // None of the fields contains a space, so replacing each space with CR LF gives exactly
        // one field per line.
        if (shape == int(ListShape::OnePerLine)) list.replace(u' ', QLatin1String("\r\n"));
        const ListLoad load = loadList(list, ListShape(shape), scratch());
        QCOMPARE(int(load.status), int(ListLoad::Status::Loaded));
        QCOMPARE(load.fill.recordCount, 3);
        QCOMPARE(load.fill.table.at(2, 11).toText(), place.first(kept));
        // Record 3's place must still be "R3". Characters past the cut must not spill into later
        // fields and shift the records after it.
        QCOMPARE(row(load.fill.table, 3).at(10), QStringLiteral("R3"));
        const bool cut = kept < placeLength;
        QCOMPARE(
            load.notices.cutFields().contains(QStringLiteral("Record 2 holds a field of more than 1000")),
            cut);
        QCOMPARE(load.notices.message().isEmpty(), !cut);
        // listFault checks the whole list without loading it and must report the same cut-field
        // text as the load's notices.
        QCOMPARE(listFault(list, ListShape(shape)), load.notices.cutFields());
    }

    void lockHeldByAnotherViewer() {
        // Another viewer holds the lock from its write to the end of its read-back.
        QFile other(scratch());
        QVERIFY(other.open(QIODevice::ReadWrite));
        other.write("another viewer's list\r\n");
        other.flush();
        // flock on the QFile's descriptor takes an exclusive lock, held until LOCK_UN or until the
        // descriptor closes. The test expects writeAndReadBack to wait on this same lock.
        QCOMPARE(::flock(other.handle(), LOCK_EX), 0);

        QElapsedTimer waited;
        waited.start();
        // With a 200 ms limit the call must give up, report Busy with the path in its message, and
        // leave the other viewer's bytes as they were.
        const ScratchFile::ReadBack busy =
            ScratchFile::writeAndReadBack(scratch(), "mine\r\n", std::chrono::milliseconds(200));
        QVERIFY(!busy.ok);
        QVERIFY(waited.elapsed() >= 200); // it waited its turn, then gave up
        const FileFailure& failure = busy.failure;
        QCOMPARE(failure.kind, FileFailure::Kind::Busy);
        QVERIFY2(failure.message().contains(scratch()), qPrintable(failure.message()));
        QCOMPARE(scratchBytes(), QByteArray("another viewer's list\r\n")); // untouched

        // Released while a load waits: the load goes on and reads its own list.
        std::thread release([&] {
            // The release comes 100 ms into the second call, which is given no limit, so that call
            // must still be waiting when the lock is freed.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::flock(other.handle(), LOCK_UN);
        });
        const ScratchFile::ReadBack loaded = ScratchFile::writeAndReadBack(scratch(), "mine\r\n");
        // Joined before the checks, because a failing check returns from the function, and
        // destroying a still-joinable std::thread calls std::terminate.
        release.join();
        QVERIFY2(loaded.ok, qPrintable(loaded.failure.message()));
        QCOMPARE(loaded.bytes, QByteArray("mine\r\n"));
    }

    // Text of only spaces and line ends holds no field. Both shapes must report NothingToLoad
    // without ever creating the scratch file.
    void nothingToLoad_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "     ";
        QTest::newRow("line breaks and spaces") << "\r\n  \r\n\r\n ";
    }
    void nothingToLoad() {
        QFETCH(QString, pasted);
        for (ListShape shape : {ListShape::SideBySide, ListShape::OnePerLine}) {
            const ListLoad load = loadList(pasted, shape, scratch());
            QCOMPARE(int(load.status), int(ListLoad::Status::NothingToLoad));
            QVERIFY(!QFile::exists(scratch())); // the scratch file is not touched
        }
    }

    void listFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << "list-utf8.txt"
                               << "UTF-8";
        QTest::newRow("Shift_JIS (code page 932)") << "list-cp932.txt"
                                                   << "Shift_JIS";
    }
    void listFiles() {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        // The fixture folder comes from a build-time macro. The test expects read to detect the
        // encoding and give the text with CR LF line ends.
        const ListText list = ListText::read(QStringLiteral(EQMAP_FIXTURES "/") + file);
        QCOMPARE(int(list.status), int(ListText::Status::Read));
        QCOMPARE(list.encoding, encoding);
        const QStringList lines = list.text.split(QStringLiteral("\r\n"));
        // The text ends with CR LF, so splitting gives the three records and an empty fourth
        // piece.
        QCOMPARE(lines.size(), 4); // three records and the empty end
        QVERIFY(lines[0].endsWith(QStringLiteral("東京湾 B")));
        QVERIFY(lines[2].endsWith(QStringLiteral("津軽海峡 ①"))); // a character of code page 932 only
    }

    void notLists_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // The explicit length 11 keeps the NUL and the two bytes after it. Built from the literal
        // alone, the array would stop at the NUL.
        QTest::newRow("a NUL byte") << QByteArray("2000 1 2\0\x01\x02", 11) << int(ListText::Status::NotText);
        // These bytes are ones the test expects neither UTF-8 nor Shift_JIS decoding to accept.
        QTest::newRow("neither UTF-8 nor Shift_JIS")
            << QByteArray("\x81\x20\xa0\xfd\xfe\xff") << int(ListText::Status::NotText);
    }
    void notLists() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QCOMPARE(int(ListText::decode(bytes).status), status);
    }

    void listFileProblems() {
        // Over 100 MB: told without reading it (a sparse file costs no disk).
        QFile large(dir.filePath(QStringLiteral("large.txt")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // Resizing to one byte past kLargest is the smallest size that must be refused. read has
        // to report TooLarge from the size alone.
        QVERIFY(large.resize(ListText::kLargest + 1));
        large.close();
        const ListText tooLarge = ListText::read(large.fileName());
        QCOMPARE(int(tooLarge.status), int(ListText::Status::TooLarge));
        QVERIFY(tooLarge.problem(large.fileName()).contains(large.fileName()));
        QFile::remove(large.fileName());

        const QString missing = dir.filePath(QStringLiteral("missing.txt"));
        // A path that does not exist must report Unreadable, and the problem text must name the
        // path.
        const ListText unreadable = ListText::read(missing);
        QCOMPARE(int(unreadable.status), int(ListText::Status::Unreadable));
        QVERIFY(unreadable.problem(missing).contains(missing));
    }

    void scratchFolder_data() {
        QTest::addColumn<QString>("cacheHome"); // XDG_CACHE_HOME; "unset" for none
        QTest::addColumn<QString>("cache");
        QTest::newRow("XDG_CACHE_HOME set") << "/var/tmp/user-cache"
                                            << "/var/tmp/user-cache/eqmap/";
        // With XDG_CACHE_HOME unset or relative, the expected cache is the home folder's .cache,
        // with the same subfolder and a trailing separator.
        QTest::newRow("XDG_CACHE_HOME unset") << "unset" << QDir::homePath() + "/.cache/eqmap/";
        QTest::newRow("XDG_CACHE_HOME relative, so ignored")
            << "relative/cache" << QDir::homePath() + "/.cache/eqmap/";
    }
    void scratchFolder() {
        QFETCH(QString, cacheHome);
        QFETCH(QString, cache);
        // The variable is saved so the last line can put it back for the tests that run after this
        // one.
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        if (cacheHome == "unset")
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", cacheHome.toUtf8());
        QCOMPARE(ScratchFolder::userCache(), cache);
        // Beside the program when its folder can be written, else the cache.
        QCOMPARE(ScratchFolder::choose(dir.path() + '/'), dir.path() + '/');
        QCOMPARE(ScratchFolder::choose(QStringLiteral("/no/such/program/folder/")), cache);
        qputenv("XDG_CACHE_HOME", saved);
    }

    void scratchFolderIsMadePrivate() {
        const QString folder = dir.filePath(QStringLiteral("cache/eqmap"));
        // Per these checks, make returns a false value both when it creates the folder and its
        // missing parent, and when the folder already exists. The folder gets no group or other
        // permission bits.
        QVERIFY(!ScratchFolder::make(folder));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(!ScratchFolder::make(folder)); // already there
        // A load whose scratch folder is missing makes it.
        QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively();
        // The cache folder and its parent were just removed, so the load must create them again
        // before writing the scratch file.
        const ListLoad load =
            loadList(QStringLiteral("a b"), ListShape::SideBySide, folder + QStringLiteral("/eqmap.tmp"));
        QCOMPARE(int(load.status), int(ListLoad::Status::Loaded));
        QVERIFY(QFile::exists(folder + QStringLiteral("/eqmap.tmp")));
    }

    void lineEndsInTheFile() {
        // A CR alone ends a field when read back; a LF alone stays inside the field.
        const LoadResult result =
            loadThroughScratchFile(QStringLiteral("a\rb\nc\r\nd"), ListShape::OnePerLine, scratch());
        QVERIFY(result.ok);
        QCOMPARE(scratchBytes(), QByteArray("a\rb\nc\r\nd\r\n"));
        QCOMPARE(row(result.table, 1).mid(0, 4), (QStringList{"a", "b\nc", "d", "<unset>"}));
    }

    void narrowEncodingRoundTrip() {
        // A leading BOM must survive as the first character of field 1. The tab, Å and U+3000 must
        // survive inside field 2, and the file must hold exactly the UTF-8 of text plus CR LF.
        const QString text = QStringLiteral("\uFEFF東京湾\r\n\tÅ\u3000");
        const LoadResult result = loadThroughScratchFile(text, ListShape::OnePerLine, scratch());
        QVERIFY(result.ok);
        QCOMPARE(scratchBytes(), (text + "\r\n").toUtf8());
        QCOMPARE(result.table.at(1, 1).toText(), QStringLiteral("\uFEFF東京湾"));
        QCOMPARE(result.table.at(1, 2).toText(), QStringLiteral("\tÅ\u3000"));
    }

    void appFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("appFolder");
        QTest::newRow("ordinary folder") << "/opt/eqmap"
                                         << "/opt/eqmap/";
        QTest::newRow("root keeps its one separator") << "/"
                                                      << "/";
        QTest::newRow("already ends with a separator") << "/opt/eqmap/"
                                                       << "/opt/eqmap/";
    }
    void appFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, appFolder);
        // A separator is added only when the folder lacks one, so "/" stays "/" rather than
        // becoming "//".
        QCOMPARE(withTrailingSeparator(folder), appFolder);
    }

    // Each setup makes opening the scratch path fail with a known errno. The failure must carry
    // the path and that number, and its message must show both.
    void fileFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("errorNumber");
        QTest::newRow("folder missing") << "missing" << ENOENT;
        QTest::newRow("name taken by a folder") << "folder" << EISDIR;
        QTest::newRow("read-only folder") << "read-only" << EACCES;
    }
    void fileFailures() {
        QFETCH(QString, setup);
        QFETCH(int, errorNumber);
        QTemporaryDir base;
        QString path = base.filePath(QStringLiteral("eqmap.tmp"));
        if (setup == "missing") path = base.filePath(QStringLiteral("gone/eqmap.tmp"));
        if (setup == "folder") QVERIFY(QDir(base.path()).mkdir(QStringLiteral("eqmap.tmp")));
        if (setup == "read-only") {
            // A process with effective user id 0 can write into a folder without write permission,
            // so this row would not fail.
            if (::geteuid() == 0) QSKIP("root writes into read-only folders");
            QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        const LoadResult result = loadThroughScratchFile(QStringLiteral("1999"), ListShape::OnePerLine, path);
        // Write permission is restored before the checks, so QTemporaryDir can still remove the
        // folder even when a check fails and returns early.
        QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.path, path);
        QCOMPARE(result.failure.errorNumber, errorNumber);
        QVERIFY(result.failure.message().contains(path));
        QVERIFY(result.failure.message().contains(QString::number(errorNumber)));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI. The .moc file is
// included because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
