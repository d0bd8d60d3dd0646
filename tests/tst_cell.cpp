// Cells: which texts read as numbers, the footer's number text, the table's bounds and the order a fill
// appends cells in.
#include "core/Cell.h"
#include "core/RecordTable.h"

#include <QLocale>
#include <QTest>

// Registers Cell as a metatype so a QTest data column can hold it; tableBounds_data adds a Cell
// column and QFETCH reads it back.
Q_DECLARE_METATYPE(Cell)

class TestCell : public QObject {
    Q_OBJECT
  private slots:
    // The default locale is set once before any slot runs, so the "comma decimal" row shows that
    // number reading does not follow the default locale even when that locale writes decimals with
    // a comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); } // ',' as decimal point

    // Each row pairs a text with whether it reads as a number and the value it reads as; for rows
    // that do not read, the value column is 0.0 and is never compared.
    void number_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "140" << true << 140.0;
        QTest::newRow("fraction, point whatever the locale") << "135.25" << true << 135.25;
        QTest::newRow("leading zero time field") << "05" << true << 5.0;
        QTest::newRow("signs") << "-3.5" << true << -3.5;
        QTest::newRow("plus sign") << "+2" << true << 2.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "7." << true << 7.0;
        QTest::newRow("exponent") << "1.5e2" << true << 150.0;
        QTest::newRow("negative exponent") << "25E-1" << true << 2.5;
        // Spaces and tabs around the digits are accepted, while "1 2" below is refused, so only
        // whitespace at the ends is trimmed.
        QTest::newRow("surrounding spaces and tabs") << " \t42 " << true << 42.0;
        QTest::newRow("empty text") << "" << false << 0.0;
        QTest::newRow("spaces only") << "   " << false << 0.0;
        QTest::newRow("comma decimal") << "3,5" << false << 0.0;
        QTest::newRow("word") << "PLACE-A" << false << 0.0;
        QTest::newRow("unit attached") << "40km" << false << 0.0;
        QTest::newRow("inner space") << "1 2" << false << 0.0;
        QTest::newRow("bare sign") << "-" << false << 0.0;
        QTest::newRow("bare point") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        // 1e999 lies beyond the range of double, so this row expects a refusal rather than an
        // infinite value.
        QTest::newRow("overflow") << "1e999" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("infinity word") << "inf" << false << 0.0;
        // These two rows expect refusal for full-width digits and for U+3000 around a digit, so
        // neither counts as a digit or as trimmable space.
        QTest::newRow("full-width digits") << "１２" << false << 0.0;
        QTest::newRow("ideographic space around") << "\u30001\u3000" << false << 0.0;
    }
    // A text that does not read makes toNumber throw StepError; either way toText must hand back
    // the stored text unchanged.
    void number() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const Cell cell(text);
        if (reads) {
            QCOMPARE(cell.toNumber(), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(StepError, cell.toNumber());
        }
        QCOMPARE(cell.toText(), text); // joins use the text exactly as stored
    }

    // A default-constructed cell reads as 0 and gives a null QString, whereas Cell("") in
    // number_data throws when read as a number.
    void unsetCell() {
        const Cell cell;
        QCOMPARE(cell.toNumber(), 0.0);
        QCOMPARE(cell.toText(), QString());
    }

    // A non-negative value gets one leading space where a negative one has its minus sign, e.g. 7
    // gives " 7" and -3 gives "-3".
    void numberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 7.0 << " 7";
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("negative") << -3.0 << "-3";
        // 1001 is one past row 1000, the last row tableBounds accepts, and it still formats as a
        // plain integer.
        QTest::newRow("past a full table") << 1001.0 << " 1001";
    }
    void numberText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The :: reaches the free numberText function rather than this slot of the same name.
        QCOMPARE(::numberText(value), text);
    }

    // A Cell serves as the row cursor: rows 0 to 1000 and fields 0 to 12 lie inside, e.g. row 1000
    // field 12 is accepted while row 1001, row -1, field 13 and field -1 are refused.
    void tableBounds_data() {
        QTest::addColumn<Cell>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("inside");
        // An unset cursor reads as 0, as unsetCell shows, so it addresses row 0.
        QTest::newRow("unset cursor is row 0") << Cell() << 1 << true;
        QTest::newRow("last cell") << Cell(1000.0) << 12 << true;
        QTest::newRow("cursor past a full table") << Cell(1001.0) << 1 << false;
        QTest::newRow("negative row") << Cell(-1.0) << 1 << false;
        QTest::newRow("field 13") << Cell(1.0) << 13 << false;
        QTest::newRow("field -1") << Cell(1.0) << -1 << false;
        QTest::newRow("huge row") << Cell(1e300) << 1 << false;
        // The cursor may hold text that reads as a number, like "3"; text that does not read, like
        // "x", throws StepError just as an index outside the table does.
        QTest::newRow("row as text") << Cell(QStringLiteral("3")) << 1 << true;
        QTest::newRow("row as word") << Cell(QStringLiteral("x")) << 1 << false;
    }
    // Inside, the value written through the non-const atCursor must come back through the const
    // overload, so both reach the same cell; outside, the non-const call itself must throw.
    void tableBounds() {
        QFETCH(Cell, row);
        QFETCH(int, field);
        QFETCH(bool, inside);
        RecordTable table;
        if (inside) {
            table.atCursor(row, field) = Cell(QStringLiteral("kept"));
            QCOMPARE(std::as_const(table).atCursor(row, field).toText(), QStringLiteral("kept"));
        } else {
            QVERIFY_THROWS_EXCEPTION(StepError, table.atCursor(row, field));
        }
    }

    // A fill appends its cells field by field: fields 1..12 of row 1, then those of row 2. Row 0
    // and field 0 of every row stay unset.
    void appendInPlace_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text"); // "" for unset
        QTest::newRow("first cell: row 1, field 1") << 1 << 1 << QStringLiteral("a");
        QTest::newRow("twelfth cell: row 1, field 12") << 1 << 12 << QStringLiteral("l");
        QTest::newRow("thirteenth cell: row 2, field 1") << 2 << 1 << QStringLiteral("m");
        QTest::newRow("last cell appended: row 2, field 2") << 2 << 2 << QStringLiteral("n");
        QTest::newRow("row 0 unset") << 0 << 1 << QString();
        QTest::newRow("field 0 of row 1 unset") << 1 << 0 << QString();
        QTest::newRow("field 0 of row 2 unset") << 2 << 0 << QString();
        QTest::newRow("after the last cell appended: unset") << 2 << 3 << QString();
        QTest::newRow("row after the last: unset") << 3 << 1 << QString();
    }
    // Fourteen one-letter cells a..n are appended; at 12 fields a row, a to l fill fields 1..12 of
    // row 1 and m, n take fields 1 and 2 of row 2, leaving row 2 field 3 and row 3 unset.
    void appendInPlace() {
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QString, text);
        const QString kept = QStringLiteral("abcdefghijklmn");
        RecordTable table;
        for (qsizetype i = 0; i < kept.size(); ++i)
            table.appendInPlace(QStringView(kept).sliced(i, 1));
        const Cell& cell = std::as_const(table).at(row, field);
        // An unset cell is expected exactly where the expected text is empty, and its text must
        // then be empty too.
        QCOMPARE(cell.isUnset(), text.isEmpty());
        QCOMPARE(cell.toText(), text);
    }

    // The 12001st cell would lie past row 1000: refused as an index outside the table, and the
    // table keeps what it held.
    void appendInPlacePastTheLastRow() {
        // 12000 appends fill rows 1 to 1000 with 12 fields each (1000 × 12), so the next cell
        // would need row 1001.
        const QString kept = QStringLiteral("x");
        RecordTable table;
        for (int i = 0; i < 12000; ++i)
            table.appendInPlace(kept);
        QVERIFY_THROWS_EXCEPTION(StepError, table.appendInPlace(kept));
        // After the refused append, row 1000 field 12 still holds "x" and field 0 of that row is
        // still unset.
        QCOMPARE(std::as_const(table).at(1000, 12).toText(), kept);
        QVERIFY(std::as_const(table).at(1000, 0).isUnset());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs each private slot, initTestCase first.
QTEST_GUILESS_MAIN(TestCell)
#include "tst_cell.moc"
