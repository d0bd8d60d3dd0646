// The window: its controls, the click procedures and what the user sees and keeps.
#include "DialogDriver.h"
#include "FormDriver.h"
#include "ListFixtures.h"
#include "viewer/PlotRecord.h"
#include "window/Form1.h"
#include "window/SurfaceView.h"
#include "window/Translations.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Two records of twelve space-separated fields each, with the place in field 11. They are joined
// by a single LF and have no line break after the last one, so a test can swap that one separator
// for another kind.
const QString kTwoRecords =
    QStringLiteral("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \n"
                   "1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B");

} // namespace

// The fixture supplies the window (form), its scratch folder (folder) and the messages it reported
// (messages). Because init opens a fresh window before every test function, no cursor, table or
// picture carries over from one slot to the next.
class TestForm1 : public QObject, FormFixture {
    Q_OBJECT

    void click(const char* name) { ::click(*form, QLatin1String(name)); }
    void paste(const QString& text) { ::paste(*form, text); }
    const ViewerState& state() const { return form->state(); }
    // CurrentRecord read as a number. The tests compare it with doubles: 1 after a load, and one
    // past the last record after ALL.
    double cursor() const { return state().CurrentRecord.toNumber(); }
    // Text1, the paste box, as pasteBox finds it. Text2, the next helper, is the summary line that
    // the tests read the current record's place from.
    QPlainTextEdit* text1() { return pasteBox(*form); }
    QLineEdit* text2() { return summaryBox(*form); }
    // Moves the cursor to `row` of a loaded list the way a user would.
    void moveCursorTo(double row) {
        // Only ALL can put the cursor past the last record. It sets the cursor to count + 1, so
        // with 25 loaded this branch serves row 26, and the QCOMPARE confirms that the two agree.
        if (row > state().RecordCount.toNumber()) {
            click("Command8"); // ALL leaves the cursor one past the last record
            QCOMPARE(cursor(), row);
            return;
        }
        // ↓ only moves forward, so this never goes back: the cursor starts at 1 after a load, and
        // callers pass rows of at least 1. The branch above keeps row within the count, so the
        // loop cannot spin on a ↓ that stays on the last record.
        while (cursor() < row)
            click("Command4");
    }

  private slots:
    // Messages and captions are matched against English words, so the language is set once for the
    // whole run.
    void initTestCase() { useEnglish(); }
    void init() { openWindow(); }

    void windowAtStart() {
        QCOMPARE(form->windowTitle(), QStringLiteral("TELVORA震源データ表示ツール"));
        QCOMPARE(form->size(), QSize(804, 701));
        // The layout is fixed: the window cannot be shrunk until controls are cut off, but it
        // can grow and be maximised.
        QCOMPARE(form->minimumSize(), QSize(804, 701));
        QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(QApplication::focusWidget(), text1());
        QVERIFY(text1()->toPlainText().isEmpty());
        QVERIFY(text2()->text().isEmpty());
        QVERIFY(!stayBox(*form)->isChecked());
        // The starting picture is map 4 exactly as its holder keeps it, with no cross or footer
        // drawn yet.
        QCOMPARE(form->keptImage(), mapPicture(*form, 4)); // map 4, nothing drawn
        // The default view is the one map 4 is drawn for: origin at 140 E, 31 N, with both scales
        // at 100.
        QCOMPARE(state().View.OriginLon, 140.0);
        QCOMPARE(state().View.OriginLat, 31.0);
        QCOMPARE(state().View.MapScale, 100.0);
        QCOMPARE(state().View.DepthScale, 100.0);
        // Before any load the cursor and the count are unset rather than zero. The stepping rows
        // below rely on this: ↓ keeps the cursor unset, while ↑ sets it to 1.
        QVERIFY(state().CurrentRecord.isUnset());
        QVERIFY(state().RecordCount.isUnset());
        // The hidden holders have their maps from the start.
        for (int map = 1; map <= 7; ++map) {
            auto* holder = control<ImageControl>(*form, QStringLiteral("Image%1").arg(map));
            QVERIFY(holder->isHidden());
            QCOMPARE(holder->picture().size(), QSize(800, 600));
        }
        // The six choosers Image11 to Image16 each hold a 60×78 picture. Image14 is the one
        // redrawAfterAll clicks to change the map.
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(control<ImageControl>(*form, QStringLiteral("Image1%1").arg(n))->picture().size(),
                     QSize(60, 78));
        // Picture1 is 804×604 with a 2-pixel border, which leaves an 800×600 drawing area at (2,
        // 2). repaintsFromTheKeptImage crops its grabs at that same offset.
        QVERIFY(control<SurfaceView>(*form, QStringLiteral("Picture1"))->contentsRect() ==
                QRect(2, 2, 800, 600));
    }

    // Each named control's geometry in the fixed layout, with the caption that buttons must show.
    // An empty caption is never checked, because controls() only reads captions from buttons.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Picture1") << "Picture1"
                                  << "" << QRect(0, 0, 804, 604);
        QTest::newRow("Text2") << "Text2"
                               << "" << QRect(0, 608, 553, 18);
        QTest::newRow("Text1") << "Text1"
                               << "" << QRect(0, 632, 361, 73);
        QTest::newRow("Check2") << "Check2"
                                << "STAY" << QRect(368, 640, 49, 17);
        QTest::newRow("Command8") << "Command8"
                                  << "ALL" << QRect(368, 664, 49, 17);
        QTest::newRow("Command1") << "Command1"
                                  << "CLEAR" << QRect(368, 680, 49, 17);
        QTest::newRow("Command2") << "Command2"
                                  << "↑↑" << QRect(424, 632, 57, 17);
        QTest::newRow("Command3") << "Command3"
                                  << "↑" << QRect(424, 648, 57, 17);
        QTest::newRow("Command4") << "Command4"
                                  << "↓" << QRect(424, 664, 57, 17);
        QTest::newRow("Command5") << "Command5"
                                  << "↓↓" << QRect(424, 680, 57, 17);
        QTest::newRow("Command10") << "Command10"
                                   << "LOAD(IE)" << QRect(488, 632, 65, 17);
        QTest::newRow("Command9") << "Command9"
                                  << "LOAD(NN)" << QRect(488, 648, 65, 17);
        QTest::newRow("Command6") << "Command6"
                                  << "DATA CLR" << QRect(488, 664, 65, 17);
        QTest::newRow("Command7") << "Command7"
                                  << "COPY" << QRect(488, 680, 65, 17);
        // The choosers step 40 pixels but are 41 wide, so neighbours share a pixel column: x =
        // 560, 600, …, 760.
        for (int i = 0; i < 6; ++i)
            QTest::addRow("Image1%d", i + 1)
                << QString("Image1%1").arg(i + 1) << "" << QRect(560 + 40 * i, 608, 41, 57);
        QTest::newRow("alljapan") << "alljapan"
                                  << "FAR EAST" << QRect(560, 672, 153, 20);
        QTest::newRow("Check1") << "Check1"
                                << "x3 Depth" << QRect(720, 672, 81, 17);
        // The map holders sit at x 984, which is past the 804-pixel window. They are there only to
        // keep pictures, and windowAtStart checks that they are hidden.
        for (int i = 0; i < 7; ++i)
            QTest::addRow("Image%d", i + 1)
                << QString("Image%1").arg(i + 1) << "" << QRect(984, 320 + 40 * i, 41, 33);
    }
    // geometry() is relative to the form, and resizableFrame checks that it never changes as the
    // window grows or shrinks.
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QWidget* widget = control(*form, name);
        QCOMPARE(widget->geometry(), place);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
    }

    // The order Tab walks through, starting after Text1 and ending back at Text1.
    void tabOrder() {
        QList<QWidget*> expected;
        for (const char* name :
             {"Text1", "Picture1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
              "Command9", "Command10", "alljapan", "Check1", "Text2", "Command1", "Command8", "Check2"})
            expected << control(*form, QLatin1String(name));
        // The walk starts at Text1 and steps along the focus chain, skipping widgets that take no
        // Tab focus, as Tab itself does.
        QWidget* w = text1();
        for (int i = 1; i <= expected.size(); ++i) {
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() & Qt::TabFocus ? false : true);
            // i % size makes the last step expect expected[0], Text1 again, so the chain must
            // close into a loop of exactly these sixteen controls.
            QCOMPARE(w, expected[i % expected.size()]);
        }
        // Tab in the paste box moves on instead of typing a tab.
        text1()->setFocus();
        // Tab pressed inside the paste box must move focus to Picture1 (expected[1]) rather than
        // put a tab character into the list.
        QTest::keyClick(text1(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[1]);
    }

    void pasteBoxLineBreaks_data() {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR LF") << "\r\n";
        // Shift+Enter in the box inserts U+2028 instead of a newline, so a list typed that way
        // must load just like one pasted with LF.
        QTest::newRow("Shift+Enter") << "\u2028"; // the line separator the box puts in
    }
    void pasteBoxLineBreaks() {
        QFETCH(QString, lineEnd);
        // For this row the test first checks that Shift+Enter really types U+2028, so the row is
        // not testing a separator that the box never produces.
        if (lineEnd == "\u2028") { // what Shift+Enter types
            text1()->setFocus();
            QTest::keyClick(text1(), Qt::Key_Return, Qt::ShiftModifier);
            QCOMPARE(text1()->document()->toRawText(), lineEnd);
        }
        paste(QString(kTwoRecords).replace("\n", lineEnd));
        // pasteText hands the load every separator as CRLF, whatever kind was pasted.
        QCOMPARE(form->pasteText(), QString(kTwoRecords).replace("\n", "\r\n"));
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 2.0);
        QCOMPARE(cursor(), 1.0);
        QCOMPARE(state().FieldIndex.toNumber(), 1.0);
        QCOMPARE(state().Records.at(2, 11).toText(), QStringLiteral("PLACE-B"));
        // Loading leaves the box's text alone. Read back as plain text, it has LF line ends for
        // all three separators.
        QCOMPARE(text1()->toPlainText(), QString(kTwoRecords).replace("\r\n", "\n")); // left as pasted
        QFile file(folder.filePath("eqmap.tmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The scratch file holds one field per line. Two records of twelve fields give 24 CRLF
        // line ends.
        QCOMPARE(file.readAll().count("\r\n"), 24);
        QVERIFY(messages.isEmpty());
    }

    // LOAD(NN) reads one field per line. These thirteen lines make one full record plus a second
    // record that holds only its year.
    void loadOnePerLineEchoes() {
        // "NEAR COAST" is one line, and so one field, even though it contains a space. The echo
        // below shows it without the space.
        paste("1999\n12\n 5\n 3\n14\n22.5\n35.62\n140.03\n58\n3.4\nNEAR COAST\nA\n1999");
        click("Command9");
        QCOMPARE(state().RecordCount.toNumber(), 2.0);
        // Row 2 holds only its first field: the others add nothing but their spaces.
        const QString echo =
            "1999 12 5 3 14 22.5 35.62 140.03 58 3.4 NEARCOAST A \n1999 " + QString(11, ' ') + '\n';
        QCOMPARE(text1()->toPlainText(), echo);
        QCOMPARE(form->pasteText(), QString(echo).replace("\n", "\r\n"));
        // The echo is one step that Ctrl+Z takes back.
        text1()->setFocus();
        // The echo replaced the box's text as one edit, so a single Ctrl+Z brings back the lines
        // exactly as they were pasted.
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1()->toPlainText(),
                 "1999\n12\n 5\n 3\n14\n22.5\n35.62\n140.03\n58\n3.4\nNEAR COAST\nA\n1999");
    }

    // The first load fills three rows and the second fills one. Rows 2 and 3 must then be unset,
    // not left over from the first load.
    void loadEmptiesTheTable() {
        paste(records(3));
        click("Command10");
        paste("2001 1 2 3 4 5 35 139 10 3 ONLY y");
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 1.0);
        QVERIFY(state().Records.at(2, 1).isUnset());
        QVERIFY(state().Records.at(3, 11).isUnset());
    }

    // The table holds at most 1000 records. Record 1001 is dropped, and the one message names both
    // the record and the single pasted line it came from.
    void longListIsReported() {
        paste(records(1001));
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 1000.0);
        QCOMPARE(state().Records.at(1000, 11).toText(), QStringLiteral("R1000"));
        QCOMPARE(messages.size(), 1);
        // Record 1001, one pasted line.
        QVERIFY2(messages[0].contains("1 record") && messages[0].contains("1 pasted line"),
                 qPrintable(messages[0]));
    }

    void loadNotices_data() {
        QTest::addColumn<QString>("pasted");
        // In the rows below, an empty notice means no message is expected, and a recordCount of 0
        // sends loadNotices down the branch where nothing was loaded.
        QTest::addColumn<QString>("load");       // "Command10" LOAD(IE), "Command9" LOAD(NN)
        QTest::addColumn<QStringList>("notice"); // what the one message says; none when empty
        QTest::addColumn<QString>("absent");     // what it must not say
        QTest::addColumn<double>("recordCount"); // 0: nothing was loaded
        QTest::addColumn<QString>("lastPlace");  // the summary after ALL ends with it
        const QString one = records(1), two = records(2);
        // Turns every space into a line break, so a twelve-field line becomes twelve lines for
        // LOAD(NN).
        auto onePerLine = [](const QString& list) { return QString(list).replace(' ', '\n'); };
        // Returns the QTestData reference, so each row can be chained with << like a QTest::newRow
        // call.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // A list copied from a page ends with a line break: that opens no record.
        row("records ending with a line break") << records(33) + "\n"
                                                << "Command10" << QStringList() << "" << 33.0 << "R33";
        row("one field a line, ending with a line break") << onePerLine(two) + "\n"
                                                          << "Command9" << QStringList() << "" << 2.0 << "R2";
        // With nothing to load, the message says so and the table stays unset, which is the
        // recordCount 0 branch of loadNotices.
        row("empty paste box") << ""
                               << "Command10" << QStringList{"Nothing to load"} << "" << 0.0 << "";
        row("spaces and line breaks only") << "  \n \n\n   "
                                           << "Command9" << QStringList{"Nothing to load"} << "" << 0.0 << "";
        // Exactly 1000 records, whatever follows them, leave nothing out.
        row("1000 records and a line break") << records(1000) + "\n"
                                             << "Command10" << QStringList() << "" << 1000.0 << "R1000";
        row("1000 records and trailing spaces") << records(1000) + "   "
                                                << "Command10" << QStringList() << "" << 1000.0 << "R1000";
        // With one record per line, the 200 records past the thousandth are also 200 pasted lines,
        // and the message must give both counts.
        row("1200 records") << records(1200) << "Command10" << QStringList{"200 records", "200 pasted lines"}
                            << "" << 1000.0 << "R1000";
        // With one field per line, those 200 records span 2400 lines, so the message must not
        // count pasted lines at all.
        row("1200 records, one field a line")
            << onePerLine(records(1200)) << "Command9" << QStringList{"200 records"} << "pasted line"
            << 1000.0 << "R1000";
        // Lines that do not hold twelve fields put every later record out of step.
        row("a place in two words") << one + "\n2000 1 2 3 4 5.6 35.5 139.0 40 4.2 OFF SANRIKU x"
                                    << "Command10" << QStringList{"Line 2", "13 fields", "1 line of"} << ""
                                    << 3.0 << "";
        row("a missing depth") << "2000 1 2 3 4 5.6 35.5 139.0 4.2 R1 x\n" + two << "Command10"
                               << QStringList{"Line 1", "11 fields", "1 line of"} << "" << 3.0 << "";
        row("a header line") << "YEAR MO DY HR MN SEC LAT LON DEP MAG PLACE\n" + two << "Command10"
                             << QStringList{"Line 1", "11 fields", "1 line of"} << "" << 3.0 << "";
        // A tab does not separate fields, so each line is one field. Three lines make one short
        // record of three fields.
        row("fields separated by tabs") << QString(records(3)).replace(' ', '\t') << "Command10"
                                        << QStringList{"Line 1", "1 field,", "3 lines"} << "" << 1.0 << "";
        row("fields separated by ideographic spaces")
            << QString(records(3)).replace(' ', QChar(0x3000)) << "Command10"
            << QStringList{"Line 1", "1 field,", "3 lines"} << "" << 1.0 << "";
        row("two blank lines between records") << one + "\n\n\n" + records(1, "S") << "Command10"
                                               << QStringList{"Line 4", "13 fields"} << "" << 3.0 << "";
        row("one blank line between records")
            << one + "\n\n" + records(1, "S") << "Command10" << QStringList() << "" << 2.0 << "S1";
        // The last line of the list is the last record's twelfth field, and it is empty.
        row("one field a line, the twelfth fields empty") << onePerLine(QString(two).replace(" x", " "))
                                                          << "Command9" << QStringList() << "" << 2.0 << "R2";
        // 24 fields plus EXTRA make 25, which is not a multiple of 12. The remainder opens a third
        // record, and the message says so.
        row("one field a line, 25 fields")
            << onePerLine(two) + "\nEXTRA"
            << "Command9" << QStringList{"25 fields", "not a multiple of 12"} << "" << 3.0 << "";
    }
    void loadNotices() {
        QFETCH(QString, pasted);
        QFETCH(QString, load);
        QFETCH(QStringList, notice);
        QFETCH(QString, absent);
        QFETCH(double, recordCount);
        QFETCH(QString, lastPlace);
        paste(pasted);
        click(qPrintable(load));
        // Each case produces either exactly one message or none at all, never several.
        QCOMPARE(messages.size(), notice.isEmpty() ? 0 : 1);
        for (const QString& part : notice)
            QVERIFY2(messages[0].contains(part), qPrintable(messages[0]));
        if (!absent.isEmpty()) QVERIFY2(!messages[0].contains(absent), qPrintable(messages[0]));
        // A load with nothing in it must leave every trace untouched: the count stays unset, no
        // scratch file is written, and the box keeps what was pasted.
        if (recordCount == 0) { // nothing to load: nothing changed, not even the scratch file
            QVERIFY(state().RecordCount.isUnset());
            QVERIFY(!QFile::exists(folder.filePath("eqmap.tmp")));
            QCOMPARE(text1()->toPlainText(), pasted);
            return;
        }
        QCOMPARE(state().RecordCount.toNumber(), recordCount);
        // After ALL, the summary shows the last record that holds data. A trailing line break or
        // trailing spaces must not add an empty record to the end.
        if (!lastPlace.isEmpty()) {
            click("Command8"); // ALL: the summary shows the last event, not an empty record
            QVERIFY2(text2()->text().endsWith("    " + lastPlace), qPrintable(text2()->text()));
        }
    }

    void failedLoadChangesNothing() {
        paste(records(3));
        click("Command10");
        click("Command4");
        const QImage drawn = form->keptImage();
        const QString text2 = this->text2()->text();

        QFile::remove(folder.filePath("eqmap.tmp"));
        // A folder now sits where the scratch file goes, so writing it fails with EISDIR.
        QVERIFY(QDir(folder.path()).mkdir("eqmap.tmp")); // the scratch file's name taken by a folder
        paste(kTwoRecords);
        click("Command9");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(folder.filePath("eqmap.tmp")));
        // The message gives both the scratch path and the error number, so the user can tell why
        // the load stopped.
        QVERIFY(messages[0].contains(QString::number(EISDIR)));
        QCOMPARE(text1()->toPlainText(), kTwoRecords);
        // The earlier three-record load survives in full: its count, the cursor at 2, its rows,
        // the picture and the summary.
        QCOMPARE(state().RecordCount.toNumber(), 3.0);
        QCOMPARE(cursor(), 2.0);
        QCOMPARE(state().Records.at(3, 11).toText(), QStringLiteral("R3"));
        QCOMPARE(form->keptImage(), drawn);
        QCOMPARE(this->text2()->text(), text2);
        // Removes the folder so the scratch path is free again.
        QDir(folder.path()).rmdir("eqmap.tmp");
    }

    // DATA CLR empties only the paste box. The table already loaded stays, with its count and
    // rows.
    void dataClear() {
        paste(records(2));
        click("Command10");
        click("Command6");
        QVERIFY(text1()->toPlainText().isEmpty());
        QCOMPARE(state().RecordCount.toNumber(), 2.0);
        QCOMPARE(state().Records.at(2, 11).toText(), QStringLiteral("R2"));
    }

    void stepping_data() {
        QTest::addColumn<int>("loaded");   // records loaded; 0 for none
        QTest::addColumn<double>("start"); // cursor before the click
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("after"); // -1 for unset
        // ↑ before any load sets the cursor to 1, while ↓ leaves it unset, as the next row shows.
        QTest::newRow("↑ before any load") << 0 << 0.0 << "↑" << 1.0;
        QTest::newRow("↓ before any load leaves the cursor unset") << 0 << 0.0 << "↓" << -1.0;
        // Ten on from 20 would be 30, but the cursor stops at the last record, 25.
        QTest::newRow("↓↓ from 20 of 25") << 25 << 20.0 << "↓↓" << 25.0;
        QTest::newRow("↓ on the last record") << 25 << 25.0 << "↓" << 25.0;
        QTest::newRow("↑↑ from 5") << 25 << 5.0 << "↑↑" << 1.0;
        QTest::newRow("↑ on record 1") << 25 << 1.0 << "↑" << 1.0;
        // After ALL the cursor is 26, so ten back from there gives 16, and ↓ gives 25, the last
        // record.
        QTest::newRow("↑↑ after ALL") << 25 << 26.0 << "↑↑" << 16.0;
        QTest::newRow("↓ after ALL") << 25 << 26.0 << "↓" << 25.0;
    }
    void stepping() {
        QFETCH(int, loaded);
        QFETCH(double, start);
        QFETCH(QString, button);
        QFETCH(double, after);
        if (loaded) {
            paste(records(loaded));
            click("Command10");
            moveCursorTo(start);
            // A failed QCOMPARE inside moveCursorTo only returns from that helper. This check
            // stops the test before it clicks on with the cursor in the wrong place.
            if (QTest::currentTestFailed()) return;
        }
        // Maps each button's caption, as used in the data rows, to its control name.
        const std::map<QString, const char*> buttons = {
            {"↑↑", "Command2"}, {"↑", "Command3"}, {"↓", "Command4"}, {"↓↓", "Command5"}};
        click(buttons.at(button));
        if (after < 0)
            QVERIFY(state().CurrentRecord.isUnset());
        else
            QCOMPARE(cursor(), after);
        // Every arrow redraws the row under the cursor, even when it did not move.
        const int row = int(cursor());
        // With nothing loaded no row lies in 1..loaded, so the expected tail is empty and the
        // summary must end in the four spaces alone.
        const QString expected = row >= 1 && row <= loaded ? QStringLiteral("R%1").arg(row) : QString();
        QVERIFY2(text2()->text().endsWith("    " + expected), qPrintable(text2()->text()));
        // The summary box scrolls to its start after every redraw, so a long line shows its
        // beginning.
        QCOMPARE(text2()->cursorPosition(), 0); // the box shows the line from its start
    }

    void plotAll() {
        // ALL with nothing loaded draws nothing, yet it still sets the cursor to 1 and ticks STAY.
        click("Command8"); // nothing loaded: no plot, cursor 1
        QCOMPARE(cursor(), 1.0);
        QVERIFY(stayBox(*form)->isChecked());
        QVERIFY(text2()->text().isEmpty());

        paste(records(3));
        click("Command10");
        // STAY is unticked first, so the check below proves that ALL ticks it itself.
        stayBox(*form)->setChecked(false);
        click("Command8");
        // Three records are loaded, so ALL leaves the cursor at 3 + 1.
        QCOMPARE(cursor(), 4.0);
        QVERIFY(stayBox(*form)->isChecked());
        QVERIFY(text2()->text().endsWith("R3"));

        // CLEAR restores map 4's bare picture but leaves the cursor, the summary and STAY as they
        // were.
        click("Command1"); // CLEAR wipes the plots and nothing else
        QCOMPARE(form->keptImage(), mapPicture(*form, 4));
        QCOMPARE(cursor(), 4.0);
        QVERIFY(text2()->text().endsWith("R3"));
        QVERIFY(stayBox(*form)->isChecked());
    }

    void redrawAfterAll_data() {
        QTest::addColumn<QString>("redraw"); // what redraws after ALL: a map chooser or "Check1"
        QTest::newRow("map choice") << "Image14";
        QTest::newRow("FAR EAST") << "alljapan";
        QTest::newRow("x3 Depth") << "Check1";
    }
    void redrawAfterAll() {
        QFETCH(QString, redraw);
        paste(records(3));
        click("Command10");
        click("Command8");
        QCOMPARE(cursor(), 4.0); // ALL leaves the cursor one past the last record
        // Clicking a chooser, FAR EAST or x3 Depth after ALL brings the cursor back from 4 to 3.
        click(qPrintable(redraw));
        // The redraw brings the cursor back to the last record, as "↓" would, and draws it.
        QCOMPARE(cursor(), 3.0);
        QVERIFY2(text2()->text().endsWith("    R3"), qPrintable(text2()->text()));
        // For the map-changing redraws, the picture must equal CLEAR followed by ↓. On the last
        // record, ↓ keeps the cursor at 3 and draws it alone on the new map.
        if (redraw != "Check1") {
            // The new map with record 3 on it: what CLEAR and then "↓" draw.
            const QImage drawn = form->keptImage();
            click("Command1");
            click("Command4");
            QCOMPARE(form->keptImage(), drawn);
        }
        // Stepping continues from the record the redraw returned to: ↑ takes the cursor from 3 to
        // 2.
        click("Command3"); // the arrows go on from there
        QCOMPARE(cursor(), 2.0);
    }

    void stayAccumulates() {
        paste("2000 1 2 3 4 5 35.5 139.0 40 4.2 A x\n2000 1 2 3 4 5 36.5 139.0 40 4.2 B x");
        click("Command10");
        // The colour this test looks for at a cross's arm, in the kept image.
        const QRgb red = qRgb(255, 0, 0);
        // The map's forward projection counts y upward, while image rows count downward in a
        // 600-pixel-tall picture. Hence the row 600 − y.
        auto crossAt = [&](double lat) { // pixel of the cross's left arm end for a record at 139.0 E
            const QPointF p = baseMap(4).view.forward({lat, 139.0});
            return form->keptImage().pixel(int(p.x()) - 10, 600 - int(p.y()) - 5) == red;
        };
        // The cursor is already at 1 after the load, and ↑ on record 1 stays there but draws it.
        click("Command3"); // record 1
        click("Command4"); // record 2; STAY unticked: record 1 is gone
        QVERIFY(crossAt(36.5) && !crossAt(35.5));
        ::click(stayBox(*form));
        click("Command3");
        QVERIFY(crossAt(36.5) && crossAt(35.5));
        // CLEAR wipes the piled crosses. ↓ from record 1 then draws record 2 on a bare map.
        click("Command1");
        click("Command4"); // after CLEAR only one record is drawn
        QVERIFY(crossAt(36.5) && !crossAt(35.5));
    }

    void footerTailOfTheLastRecordOnly_data() {
        QTest::addColumn<QString>("how"); // "STAY" or "ALL"
        QTest::newRow("STAY, a long footer then a short one") << "STAY";
        QTest::newRow("ALL over records with long places") << "ALL";
    }
    void footerTailOfTheLastRecordOnly() {
        QFETCH(QString, how);
        // Right of the footer box (x 15 to 500), in the rows of the footer line.
        const QRect rightOfBox(501, 570, 299, 30);
        // Sixty letters make record 1's footer run past x 500 into the strip being compared.
        const QString longPlace(60, 'W');
        if (how == "STAY") {
            // Records far from the footer: one with a long place, then one with a short place.
            paste("2000 1 2 3 4 5.6 36.5 139.0 40 4.2 " + longPlace +
                  " x\n2000 1 2 3 4 5.6 35.5 139.0 40 4.2 S x");
            click("Command10");
            click("Command3"); // record 1 alone
            // Confirms that the long footer really reached into the strip. Without that, the
            // comparison at the end would prove nothing.
            QVERIFY(form->keptImage().copy(rightOfBox) != mapPicture(*form, 4).copy(rightOfBox));
            ::click(stayBox(*form));
            click("Command4"); // record 2 over it
        } else {
            // Each footer shorter than the one before, each reaching past the box.
            QStringList lines;
            // Each footer is shorter than the one before, so any leftover tail from an earlier
            // record would show beyond the last one.
            for (int length : {30, 20, 10})
                lines << "2000 1 2 3 4 5.6 35.5 139.0 40 4.2 " + QString(length, 'W') + " x";
            paste(lines.join('\n'));
            click("Command10");
            click("Command8");
        }
        // The strip after the piling must match what the last record draws alone. No part of a
        // longer, earlier footer may remain.
        const QImage piled = form->keptImage().copy(rightOfBox);
        click("Command1"); // CLEAR, then the last record alone
        click("Command4");
        QCOMPARE(piled, form->keptImage().copy(rightOfBox));
    }

    void x3DepthRedraws() {
        paste(records(1));
        click("Command10");
        click("Command3");
        const QImage before = form->keptImage();
        click("Check1");
        QVERIFY(x3DepthBox(*form)->isChecked());
        // At a depth scale of 100, ticking x3 Depth redraws an unchanged picture.
        QCOMPARE(form->keptImage(), before); // depth scale 100: no change
    }

    void repaintsFromTheKeptImage() {
        paste(records(1));
        click("Command10");
        click("Command3");
        // Minimising and restoring forces a repaint, which must come from the kept image.
        form->showMinimized();
        form->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QWidget* picture1 = control(*form, QStringLiteral("Picture1"));
        const QImage shown = picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grab includes Picture1's 2-pixel border, so the drawing is cropped at (2, 2) before
        // it is compared.
        QCOMPARE(shown.copy(2, 2, 800, 600), form->keptImage());
        // Growing the window leaves Picture1 at its fixed 804×604, and it keeps showing the same
        // image.
        form->resize(1200, 900); // the frame grows, and nothing inside changes
        QTRY_COMPARE(form->size(), QSize(1200, 900));
        QCOMPARE(picture1->geometry(), QRect(0, 0, 804, 604));
        const QImage grown = picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grown.copy(2, 2, 800, 600), form->keptImage());
    }

    void resizableFrame() {
        QCOMPARE(form->minimumSize(), QSize(804, 701));
        QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QMap<QString, QRect> places; // every named control, the hidden map holders too
        // Only direct children with names are recorded, which includes the hidden map holders
        // outside the visible area.
        for (QWidget* widget : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!widget->objectName().isEmpty()) places.insert(widget->objectName(), widget->geometry());
        // Checks that the walk found at least the picture, a check box and a hidden holder, so
        // placesKept compares something real.
        QVERIFY(places.contains("Picture1") && places.contains("Check1") && places.contains("Image7"));
        auto placesKept = [&] {
            for (auto place = places.cbegin(); place != places.cend(); ++place)
                if (control(*form, place.key())->geometry() != place.value()) return false;
            return true;
        };

        form->resize(1300, 950);
        QTRY_COMPARE(form->size(), QSize(1300, 950));
        QVERIFY(placesKept());
        // A request below the layout's size is held at the minimum of 804×701.
        form->resize(640, 480); // never smaller than the layout
        QTRY_COMPARE(form->size(), QSize(804, 701));
        QVERIFY(placesKept());
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        QVERIFY(placesKept());
        form->showNormal();
        QTRY_VERIFY(!form->isMaximized());
        QVERIFY(placesKept());
    }

    void savePictureAs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");   // the message on failure; empty when it saves
        QTest::addColumn<QString>("chosen"); // the kind chosen in the dialog, if any
        QTest::newRow("PNG") << "saved.png"
                             << ""
                             << "";
        QTest::newRow("GIF") << "saved.gif"
                             << ""
                             << "";
        QTest::newRow("BMP") << "saved.bmp"
                             << ""
                             << "";
        QTest::newRow("a folder that is missing") << "missing/saved.png"
                                                  << "could not be saved"
                                                  << "";
        // A .jpg name is refused with the list of endings the window writes, and no file is made.
        QTest::newRow("not a picture's name") << "saved.jpg"
                                              << ".png, .gif or .bmp"
                                              << "";
        // Not saved as "saved.pdf.png": the user is told the endings the window writes.
        QTest::newRow("an ending it cannot write, PNG chosen") << "saved.pdf"
                                                               << ".png, .gif or .bmp"
                                                               << "png";
        // When the chosen kind and the name's ending disagree, the file is written under the name
        // as given.
        QTest::newRow("GIF chosen, a PNG name: the name's ending wins") << "saved.png"
                                                                        << ""
                                                                        << "gif";
    }
    void savePictureAs() {
        QFETCH(QString, name);
        QFETCH(QString, says);
        QFETCH(QString, chosen);
        paste(records(2));
        click("Command10");
        click("Command8");
        const QString path = folder.filePath(name);
        // Deletes any saved* file left over from an earlier row, so the nothing-half-written check
        // sees only this row's files.
        for (const QString& left : QDir(folder.path()).entryList({"saved*"}, QDir::Files))
            QFile::remove(folder.filePath(left));
        // Stands in for the save dialog. It answers the save question with the row's path and
        // chosen kind, and every other question with nothing.
        form->setFileChooser([&](Form1::FileQuestion question) {
            return question == Form1::FileQuestion::SavePicture ? Form1::ChosenFile(path, chosen)
                                                                : Form1::ChosenFile();
        });
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        if (says.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
            // The file read back must equal the kept image pixel for pixel.
            QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                     form->keptImage()); // what COPY gives
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(path) && messages[0].contains(says), qPrintable(messages[0]));
            QVERIFY(!QFile::exists(path));
            // A failed save leaves no file at all, not even a partial one or one under an altered
            // name.
            QCOMPARE(QDir(folder.path()).entryList({"saved*"}, QDir::Files),
                     QStringList()); // nothing half-written
        }
    }

    void saveAsWithoutAnEndingAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("format"); // the kind chosen in the dialog
        QTest::addColumn<bool>("replace");   // the user's answer
        QTest::newRow("PNG chosen, kept") << "png" << false;
        QTest::newRow("PNG chosen, replaced") << "png" << true;
        QTest::newRow("GIF chosen, kept") << "gif" << false;
    }
    void saveAsWithoutAnEndingAsksBeforeReplacing() {
        QFETCH(QString, format);
        QFETCH(bool, replace);
        paste(records(2));
        click("Command10");
        click("Command8");
        // The user types "precious"; the file written is "precious.<format>", which is there.
        const QString typed = folder.filePath("precious"), written = typed + u'.' + format;
        QFile old(written);
        // The old file holds 8 bytes, so its size alone shows whether it was kept.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("PRECIOUS") == 8);
        old.close();
        form->setFileChooser([&](Form1::FileQuestion) { return Form1::ChosenFile(typed, format); });
        QStringList asked;
        // Records every path the window asks about and gives the row's answer.
        form->setReplaceQuestion([&](const QString& path) {
            asked << path;
            return replace;
        });
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // The question is asked once, about the name with its ending added, which is the file that
        // would be overwritten.
        QCOMPARE(asked, QStringList{written});
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        // No file is ever written under the bare typed name.
        QVERIFY(!QFile::exists(typed));
        if (replace)
            QCOMPARE(QImage(written).convertToFormat(QImage::Format_RGB32), form->keptImage());
        else
            QCOMPARE(QFileInfo(written).size(), qint64(8)); // "PRECIOUS", untouched
        QFile::remove(written);
    }

    void pictureMenu() {
        paste(records(1));
        click("Command10");
        click("Command3");
        QImage copied;
        // Stands in for the clipboard and keeps whatever picture is copied.
        form->setClipboard([&](const QImage& picture) {
            copied = picture;
            return true;
        });
        QStringList entries;
        // The zero timer fires only once an event loop runs. Here that loop is the open menu's
        // own, so the lambda reads and triggers the menu before the emit below returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                entries << action->text();
            menu->actions().first()->trigger(); // "Copy picture"
            menu->close();
        });
        QWidget* picture = control(*form, QStringLiteral("Picture1"));
        // Emitting the signal stands for a right click on the picture.
        emit picture->customContextMenuRequested(QPoint(400, 300));
        QCOMPARE(entries, (QStringList{"Copy picture", "Save picture as…", "Fetch events…", "Figure…"}));
        QCOMPARE(copied, form->keptImage());
    }

    // One action per command, with its keys and where they work: the picture's while it has the
    // focus, the window's anywhere in it.
    void actions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("on"); // the widget the action belongs to
        QTest::addColumn<int>("context");
        // The shortcut contexts as ints, so they fit the data column. Picture1's actions work only
        // while it has focus.
        const int picture = Qt::WidgetShortcut, window = Qt::WindowShortcut;
        QTest::newRow("copy picture, Ctrl+C")
            << "copyPicture"
            << "Copy picture" << QKeySequence("Ctrl+C") << "Picture1" << picture;
        QTest::newRow("save picture, Ctrl+S")
            << "savePicture"
            << "Save picture as…" << QKeySequence("Ctrl+S") << "Form1" << window;
        QTest::newRow("open a list, Ctrl+O") << "openList"
                                             << "Open a list…" << QKeySequence("Ctrl+O") << "Form1" << window;
        QTest::newRow("fetch events, Ctrl+F")
            << "fetchEvents"
            << "Fetch events…" << QKeySequence("Ctrl+F") << "Form1" << window;
        QTest::newRow("↑↑, Page Up") << "stepBackTen"
                                     << "Back ten records" << QKeySequence("PgUp") << "Picture1" << picture;
        QTest::newRow("↑, Up") << "stepBack"
                               << "Back one record" << QKeySequence("Up") << "Picture1" << picture;
        QTest::newRow("↓, Down") << "stepOn"
                                 << "On one record" << QKeySequence("Down") << "Picture1" << picture;
        QTest::newRow("↓↓, Page Down") << "stepOnTen"
                                       << "On ten records" << QKeySequence("PgDown") << "Picture1" << picture;
    }
    void actions() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, on);
        QFETCH(int, context);
        // Exactly one action carries each object name.
        const QList<QAction*> named = form->findChildren<QAction*>(name);
        QCOMPARE(named.size(), 1);
        QAction* action = named.first();
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), keys);
        QCOMPARE(int(action->shortcutContext()), context);
        QWidget* owner = on == "Form1" ? form.get() : control(*form, on);
        // The action belongs to the widget named in the row, which sets where its shortcut works.
        QVERIFY(owner->actions().contains(action));
        // No other action of the window answers the same keys.
        for (QAction* other : form->findChildren<QAction*>())
            QVERIFY(other == action || other->shortcut() != keys);
    }

    void pictureKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("cursor"); // after the key, from record 15 of 25
        QTest::newRow("Up: ↑") << int(Qt::Key_Up) << 14.0;
        QTest::newRow("Down: ↓") << int(Qt::Key_Down) << 16.0;
        // Ten back from 15 is 5, while ten on from 15 would be 25, the last of 25 records.
        QTest::newRow("Page Up: ↑↑") << int(Qt::Key_PageUp) << 5.0;
        QTest::newRow("Page Down: ↓↓") << int(Qt::Key_PageDown) << 25.0;
    }
    void pictureKeys() {
        QFETCH(int, key);
        QFETCH(double, cursor);
        paste(records(25));
        click("Command10");
        moveCursorTo(15);
        QWidget* picture = control(*form, QStringLiteral("Picture1"));
        // The step keys are widget shortcuts of Picture1, so the picture must hold the focus for
        // them to work.
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key(key));
        QCOMPARE(this->cursor(), cursor);
        QVERIFY(text2()->text().endsWith(QStringLiteral("R%1").arg(cursor)));
        // Ctrl+C there copies the picture.
        QImage copied;
        form->setClipboard([&](const QImage& picture) {
            copied = picture;
            return true;
        });
        QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copied, form->keptImage());
        // In the paste box the arrows are the box's own.
        text1()->setFocus();
        // In the paste box the same keys move the text cursor and leave the record cursor where it
        // was.
        QTest::keyClick(text1(), Qt::Key(key));
        QCOMPARE(this->cursor(), cursor);
    }

    // The Open dialog's first filter shows every kind of file the window reads: lists and the
    // catalogues it imports.
    void openDialogShowsWhatTheWindowReads() {
        QStringList filters;
        // Reads the dialog's filters as soon as it appears, then closes it without choosing a
        // file.
        whenShown<QFileDialog>(form.get(), [&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            dialog->reject();
        });
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!filters.isEmpty());
        // "Lists and catalogues (*.txt *.csv ...)": the patterns are in the parentheses.
        const QString first = filters.first();
        // The last parentheses are used, so any parentheses in the filter's description do not cut
        // the pattern list short.
        const qsizetype open = first.lastIndexOf(u'('), close = first.lastIndexOf(u')');
        QVERIFY2(open >= 0 && close > open, qPrintable(first));
        const QStringList shown = first.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        for (const char* name : {"list.txt", "table.csv", "list.dat", "table.tsv", "usgs.geojson",
                                 "emsc.json", "quakeml.xml", "quakeml.qml"})
            QVERIFY2(QDir::match(shown, QLatin1String(name)), name);
        QVERIFY(messages.isEmpty());
    }

    void listFromAFile_data() {
        QTest::addColumn<QString>("how"); // "open" (Ctrl+O) or "drop"
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");  // empty when the paste box takes the list
        QTest::addColumn<QString>("tells"); // what the user is told of a list taken
        for (const char* how : {"open", "drop"}) {
            QTest::addRow("%s a UTF-8 list", how)
                << how << QStringLiteral(EQMAP_FIXTURES "/list-utf8.txt") << ""
                << "";
            QTest::addRow("%s a Shift_JIS list", how)
                << how << QStringLiteral(EQMAP_FIXTURES "/list-cp932.txt") << ""
                << "read as Shift_JIS";
            QTest::addRow("%s a picture", how)
                << how << QStringLiteral(EQMAP_MAPS_DIR "/map1.gif") << "not text"
                << "";
            // LARGE and FIFO are replaced by files that listFromAFile makes inside the scratch
            // folder.
            QTest::addRow("%s a file over 100 MB", how) << how << "LARGE"
                                                        << "larger than 100 MB"
                                                        << "";
            // Opened, a pipe would hold the window until somebody wrote to it.
            QTest::addRow("%s a named pipe", how) << how << "FIFO"
                                                  << "named pipe"
                                                  << "";
        }
    }
    void listFromAFile() {
        QFETCH(QString, how);
        QFETCH(QString, file);
        QFETCH(QString, says);
        QFETCH(QString, tells);
        if (file == "LARGE") {
            file = folder.filePath("large.txt");
            QFile large(file);
            // 100,000,001 bytes, one byte over 100,000,000, so the size check is tested right at
            // its limit.
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(100'000'001));
        }
        // Should the window open the pipe, a writer comes after 5 s to let the test end.
        std::thread unblock;
        std::atomic<bool> over = false;
        // Runs on every exit, including an early return from a failed QCOMPARE. It tells the
        // writer to stop waiting, joins it, and removes the pipe.
        auto joinUnblock = qScopeGuard([&] {
            over = true;
            if (unblock.joinable()) unblock.join();
            QFile::remove(folder.filePath("list.fifo"));
        });
        if (file == "FIFO") {
            file = folder.filePath("list.fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            // Waits up to 100 × 50 ms = 5 s, or until the test ends. It then opens the pipe for
            // writing without blocking, which releases a reader stuck in open; with no reader, the
            // open simply fails.
            unblock = std::thread([file, &over] {
                for (int waited = 0; waited < 100 && !over; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            });
        }
        // Times the whole open or drop. A window that blocked on the pipe would exceed 3 s, well
        // before the writer's 5 s.
        QElapsedTimer clock;
        clock.start();
        // Text already in the box must survive a refused file unchanged.
        paste("what was pasted before");
        if (how == "open") {
            form->setFileChooser([&](Form1::FileQuestion question) {
                return question == Form1::FileQuestion::OpenList ? file : QString();
            });
            QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        } else {
            // Dragged over the paste box and dropped there, as from a file manager.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            QWidget* target = text1()->viewport();
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(target, &enter);
            // The drop is only delivered after the drag enter has been accepted, as a file
            // manager's drop would be.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(target, &drop);
        }
        // The large file is removed right away instead of lasting to the end of the test.
        QFile::remove(folder.filePath("large.txt"));
        QVERIFY2(clock.elapsed() < 3000, "the window waited on the file");
        if (!says.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(says), qPrintable(messages[0]));
            QCOMPARE(text1()->toPlainText(), QStringLiteral("what was pasted before")); // nothing changed
            return;
        }
        if (tells.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(tells) && messages[0].contains(file), qPrintable(messages[0]));
        }
        // UTF-8 and Shift_JIS sources give the same text in the box, ending with a line break.
        QCOMPARE(text1()->toPlainText(), QStringLiteral("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 東京湾 B\n"
                                                        "2000 1 2 3 4 5.6 34.9 138.6 25 3.1 駿河湾 C\n"
                                                        "2000 1 2 3 4 5.6 41.4 141.5 60 5.0 津軽海峡 ①\n"));
        // Taking a list from a file only fills the box. The table stays unset until a load button
        // is pressed.
        QVERIFY(state().RecordCount.isUnset()); // nothing is loaded until a load button is pressed
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 3.0);
        QCOMPARE(state().Records.at(3, 11).toText(), QStringLiteral("津軽海峡"));
    }

    void copyToClipboard() {
        // Text already on the clipboard shows that COPY replaces it with the picture alone.
        QGuiApplication::clipboard()->setText("list copied from a web page");
        paste(records(1));
        click("Command10");
        click("Command3");
        click("Command7");
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), QSize(800, 600));
        QCOMPARE(copied, form->keptImage());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(messages.isEmpty());

        form->setClipboard([](const QImage&) { return false; });
        const QImage before = form->keptImage();
        click("Command7");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(form->keptImage(), before);
    }

    // Words from outside in a message (a file's or a folder's name) are shown as they are: taken
    // for HTML, they would show as a large red heading and a link, and could hide the program's
    // own words.
    void messagesShowPlainText_data() {
        QTest::addColumn<QString>("how"); // what the user does
        QTest::addColumn<QString>("own"); // the program's own words in the box
        QTest::newRow("a list of that name, missing") << "open"
                                                      << "could not be read";
        QTest::newRow("a load through a scratch folder of that name") << "load"
                                                                      << "Nothing was loaded.";
        QTest::newRow("a picture of that name, there already") << "save"
                                                               << "Do you want to replace it?";
    }
    void messagesShowPlainText() {
        QFETCH(QString, how);
        QFETCH(QString, own);
        // Text that would render as a red heading and a link if the message box read it as HTML.
        // Its slashes make it a path of folders.
        const QString html = QStringLiteral("<h1 style='color:red'>x</h1><a href='http://x'>y</a>");
        QTemporaryDir here;
        // A file of that name (its slashes make folders): a list to open, a picture to replace, or a
        // file where the scratch folder should be.
        const QString named = here.filePath(how == "save" ? html + QStringLiteral(".png") : html);
        if (how != "open") {
            QVERIFY(QDir().mkpath(QFileInfo(named).path()));
            QFile file(named);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A window of its own, not the fixture's, so its messages appear in real boxes and
        // whenShown can read their format.
        Form1 window; // with its own message boxes
        window.useScratchFolder(here.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int format = -1;
        QString shown;
        // Captures the first message box's format and text, then closes it, which for a save means
        // no replacement.
        whenShown<QMessageBox>(&window, [&](QMessageBox* box) {
            format = box->textFormat();
            shown = box->text();
            box->reject();
        });
        if (how == "open") {
            window.setFileChooser([&](Form1::FileQuestion) { return named; });
            QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        } else if (how == "load") {
            // The scratch folder's path now names a file, so the load fails and nothing is loaded.
            window.useScratchFolder(named);
            ::paste(window, records(2));
            ::click(window, QStringLiteral("Command10"));
            QVERIFY(window.state().RecordCount.isUnset());
        } else {
            window.setFileChooser([&](Form1::FileQuestion) { return Form1::ChosenFile(named, "png"); });
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            // The existing file is still the empty one made above, because closing the box
            // declined to replace it.
            QCOMPARE(QFileInfo(named).size(), 0); // not replaced: the box was closed
        }
        // Plain-text format shows the name as it is, markup and all, beside the program's own
        // words.
        QCOMPARE(format, int(Qt::PlainText));
        QVERIFY2(shown.contains(QStringLiteral("<h1 style='color:red'>x</h1>")) && shown.contains(own),
                 qPrintable(shown));
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
