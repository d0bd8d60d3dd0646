// The window: its controls, the click procedures and what the user sees and keeps.
#include "Form1.h"
#include "FormDriver.h"
#include "ListFixtures.h"
#include "PlotRecord.h"
#include "SurfaceView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kTwoRecords =
    QStringLiteral("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \n"
                   "1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B");

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    QStringList messages;

    void click(const char* name) { ::click(*form, QLatin1String(name)); }
    void paste(const QString& text) { ::paste(*form, text); }
    const ViewerState& state() const { return form->state(); }
    double cursor() const { return state().CurrentRecord.toNumber(); }
    QPlainTextEdit* text1() { return pasteBox(*form); }
    QLineEdit* text2() { return summaryBox(*form); }
    // Moves the cursor to `row` of a loaded list the way a user would.
    void moveCursorTo(double row) {
        if (row > state().RecordCount.toNumber()) {
            click("Command8"); // ALL leaves the cursor one past the last record
            QCOMPARE(cursor(), row);
            return;
        }
        while (cursor() < row)
            click("Command4");
    }

  private slots:
    void init() {
        form = std::make_unique<Form1>();
        form->useScratchFolder(folder.path());
        messages.clear();
        form->setMessageSink([this](QMessageBox::Icon, const QString& text) { messages << text; });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void windowAtStart() {
        QCOMPARE(form->windowTitle(), QStringLiteral("TELVORA震源データ表示ツール"));
        QCOMPARE(form->size(), QSize(804, 701));
        QCOMPARE(QApplication::focusWidget(), text1());
        QVERIFY(text1()->toPlainText().isEmpty());
        QVERIFY(text2()->text().isEmpty());
        QVERIFY(!stayBox(*form)->isChecked());
        QCOMPARE(form->keptImage(), mapPicture(*form, 4)); // map 4, nothing drawn
        QCOMPARE(state().View.OriginLon, 140.0);
        QCOMPARE(state().View.OriginLat, 31.0);
        QCOMPARE(state().View.MapScale, 100.0);
        QCOMPARE(state().View.DepthScale, 100.0);
        QVERIFY(state().CurrentRecord.isUnset());
        QVERIFY(state().RecordCount.isUnset());
        // The hidden maps are decoded right after the first paint.
        for (int map = 1; map <= 7; ++map) {
            auto* holder = control<ImageControl>(*form, QStringLiteral("Image%1").arg(map));
            QVERIFY(holder->isHidden());
            QTRY_COMPARE(holder->picture().size(), QSize(800, 600));
        }
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(control<ImageControl>(*form, QStringLiteral("Image1%1").arg(n))->picture().size(),
                     QSize(60, 78));
        QVERIFY(control<SurfaceView>(*form, QStringLiteral("Picture1"))->contentsRect() ==
                QRect(2, 2, 800, 600));
    }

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
        for (int i = 0; i < 6; ++i)
            QTest::addRow("Image1%d", i + 1)
                << QString("Image1%1").arg(i + 1) << "" << QRect(560 + 40 * i, 608, 41, 57);
        QTest::newRow("alljapan") << "alljapan"
                                  << "FAR EAST" << QRect(560, 672, 153, 20);
        QTest::newRow("Check1") << "Check1"
                                << "x3 Depth" << QRect(720, 672, 81, 17);
        for (int i = 0; i < 7; ++i)
            QTest::addRow("Image%d", i + 1)
                << QString("Image%1").arg(i + 1) << "" << QRect(984, 320 + 40 * i, 41, 33);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QWidget* widget = control(*form, name);
        QCOMPARE(widget->geometry(), place);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
    }

    void tabOrder() {
        QList<QWidget*> expected;
        for (const char* name :
             {"Text1", "Picture1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
              "Command9", "Command10", "alljapan", "Check1", "Text2", "Command1", "Command8", "Check2"})
            expected << control(*form, QLatin1String(name));
        QWidget* w = text1();
        for (int i = 1; i <= expected.size(); ++i) {
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() & Qt::TabFocus ? false : true);
            QCOMPARE(w, expected[i % expected.size()]);
        }
        // Tab in the paste box moves on instead of typing a tab.
        text1()->setFocus();
        QTest::keyClick(text1(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[1]);
    }

    void pasteBoxLineBreaks_data() {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR LF") << "\r\n";
    }
    void pasteBoxLineBreaks() {
        QFETCH(QString, lineEnd);
        paste(QString(kTwoRecords).replace("\n", lineEnd));
        QCOMPARE(form->pasteText(), QString(kTwoRecords).replace("\n", "\r\n"));
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 2.0);
        QCOMPARE(cursor(), 1.0);
        QCOMPARE(state().FieldIndex.toNumber(), 1.0);
        QCOMPARE(state().Records.at(2, 11).toText(), QStringLiteral("PLACE-B"));
        QCOMPARE(text1()->toPlainText(), QString(kTwoRecords).replace("\r\n", "\n")); // left as pasted
        QFile file(folder.filePath("eqmap.tmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("\r\n"), 24);
        QVERIFY(messages.isEmpty());
    }

    void loadOnePerLineEchoes() {
        paste("1999\n12\n 5\n 3\n14\n22.5\n35.62\n140.03\n58\n3.4\nNEAR COAST\nA\n1999");
        click("Command9");
        QCOMPARE(state().RecordCount.toNumber(), 2.0);
        // Row 2 holds only its first field: the others add nothing but their spaces.
        const QString echo =
            "1999 12 5 3 14 22.5 35.62 140.03 58 3.4 NEARCOAST A \n1999 " + QString(11, ' ') + '\n';
        QCOMPARE(text1()->toPlainText(), echo);
        QCOMPARE(form->pasteText(), QString(echo).replace("\n", "\r\n"));
    }

    void loadEmptiesTheTable() {
        paste(records(3));
        click("Command10");
        paste("2001 1 2 3 4 5 35 139 10 3 ONLY y");
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 1.0);
        QVERIFY(state().Records.at(2, 1).isUnset());
        QVERIFY(state().Records.at(3, 11).isUnset());
    }

    void longListIsReported() {
        paste(records(1001));
        click("Command10");
        QCOMPARE(state().RecordCount.toNumber(), 1000.0);
        QCOMPARE(state().Records.at(1000, 11).toText(), QStringLiteral("R1000"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("12 lines"), qPrintable(messages[0])); // the fields of record 1001
    }

    void failedLoadChangesNothing() {
        paste(records(3));
        click("Command10");
        click("Command4");
        const QImage drawn = form->keptImage();
        const QString text2 = this->text2()->text();

        QFile::remove(folder.filePath("eqmap.tmp"));
        QVERIFY(QDir(folder.path()).mkdir("eqmap.tmp")); // the scratch file's name taken by a folder
        paste(kTwoRecords);
        click("Command9");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(folder.filePath("eqmap.tmp")));
        QVERIFY(messages[0].contains(QString::number(EISDIR)));
        QCOMPARE(text1()->toPlainText(), kTwoRecords);
        QCOMPARE(state().RecordCount.toNumber(), 3.0);
        QCOMPARE(cursor(), 2.0);
        QCOMPARE(state().Records.at(3, 11).toText(), QStringLiteral("R3"));
        QCOMPARE(form->keptImage(), drawn);
        QCOMPARE(this->text2()->text(), text2);
        QDir(folder.path()).rmdir("eqmap.tmp");
    }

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
        QTest::newRow("↑ before any load") << 0 << 0.0 << "↑" << 1.0;
        QTest::newRow("↓ before any load leaves the cursor unset") << 0 << 0.0 << "↓" << -1.0;
        QTest::newRow("↓↓ from 20 of 25") << 25 << 20.0 << "↓↓" << 25.0;
        QTest::newRow("↓ on the last record") << 25 << 25.0 << "↓" << 25.0;
        QTest::newRow("↑↑ from 5") << 25 << 5.0 << "↑↑" << 1.0;
        QTest::newRow("↑ on record 1") << 25 << 1.0 << "↑" << 1.0;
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
            if (QTest::currentTestFailed()) return;
        }
        const std::map<QString, const char*> buttons = {
            {"↑↑", "Command2"}, {"↑", "Command3"}, {"↓", "Command4"}, {"↓↓", "Command5"}};
        click(buttons.at(button));
        if (after < 0)
            QVERIFY(state().CurrentRecord.isUnset());
        else
            QCOMPARE(cursor(), after);
        // Every arrow redraws the row under the cursor, even when it did not move.
        const int row = int(cursor());
        const QString expected = row >= 1 && row <= loaded ? QStringLiteral("R%1").arg(row) : QString();
        QVERIFY2(text2()->text().endsWith("    " + expected), qPrintable(text2()->text()));
    }

    void plotAll() {
        click("Command8"); // nothing loaded: no plot, cursor 1
        QCOMPARE(cursor(), 1.0);
        QVERIFY(stayBox(*form)->isChecked());
        QVERIFY(text2()->text().isEmpty());

        paste(records(3));
        click("Command10");
        stayBox(*form)->setChecked(false);
        click("Command8");
        QCOMPARE(cursor(), 4.0);
        QVERIFY(stayBox(*form)->isChecked());
        QVERIFY(text2()->text().endsWith("R3"));

        click("Command1"); // CLEAR wipes the plots and nothing else
        QCOMPARE(form->keptImage(), mapPicture(*form, 4));
        QCOMPARE(cursor(), 4.0);
        QVERIFY(text2()->text().endsWith("R3"));
        QVERIFY(stayBox(*form)->isChecked());
    }

    void stayAccumulates() {
        paste("2000 1 2 3 4 5 35.5 139.0 40 4.2 A x\n2000 1 2 3 4 5 36.5 139.0 40 4.2 B x");
        click("Command10");
        const QRgb red = qRgb(255, 0, 0);
        auto crossAt = [&](double lat) { // pixel of the cross's left arm end for a record at 139.0 E
            const QPointF p = baseMap(4).view.forward({lat, 139.0});
            return form->keptImage().pixel(int(p.x()) - 10, 600 - int(p.y()) - 5) == red;
        };
        click("Command3"); // record 1
        click("Command4"); // record 2; STAY unticked: record 1 is gone
        QVERIFY(crossAt(36.5) && !crossAt(35.5));
        ::click(stayBox(*form));
        click("Command3");
        QVERIFY(crossAt(36.5) && crossAt(35.5));
        click("Command1");
        click("Command4"); // after CLEAR only one record is drawn
        QVERIFY(crossAt(36.5) && !crossAt(35.5));
    }

    void x3DepthRedraws() {
        paste(records(1));
        click("Command10");
        click("Command3");
        const QImage before = form->keptImage();
        click("Check1");
        QVERIFY(x3DepthBox(*form)->isChecked());
        QCOMPARE(form->keptImage(), before); // depth scale 100: no change
    }

    void repaintsFromTheKeptImage() {
        paste(records(1));
        click("Command10");
        click("Command3");
        form->showMinimized();
        form->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QWidget* picture1 = control(*form, QStringLiteral("Picture1"));
        const QImage shown = picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(2, 2, 800, 600), form->keptImage());
        form->resize(1200, 900); // enlarging changes nothing inside
        QCOMPARE(picture1->geometry(), QRect(0, 0, 804, 604));
    }

    void copyToClipboard() {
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
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
