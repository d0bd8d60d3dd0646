// Pictures without the window: `eqmap --render`, run as a program with no display, draws what
// the window's COPY puts on the clipboard after the same steps, pixel for pixel; bad input gets
// one line on standard error, a non-zero exit status and no file.
#include "FormDriver.h"
#include "ListFixtures.h"
#include "cli/CommandLine.h"
#include "picture/FramePattern.h"
#include "window/Form1.h"
#include "window/Translations.h"

#include "EqmapProcess.h"

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString kWorkedExample =
    QStringLiteral("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \n"
                   "1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B\n");

// 25 records, record 7 the one drawn as the plot's worked example.
QString plotExample() {
    // Starts from the fixture list of 25 records and splits it on newlines so a single record can
    // be swapped. Index 6 is the seventh line, which is why the data rows ask for record 7.
    QStringList lines = records(25).split(u'\n');
    // The replacement record has single spaces and a one-letter last field, so the parser also
    // meets a spacing unlike kWorkedExample's.
    lines[6] = QStringLiteral("1999 7 8 9 05 12.3 35.5 139.0 40 4.2 SAMPLE X");
    // Joins the lines again and adds a final newline, as the other lists built here do.
    return lines.join(u'\n') + u'\n';
}

// Turns every space into a newline, so it is only meant for text already collapsed to single
// spaces. For example, "1999 12 5" becomes "1999\n12\n5", which is the one-field-a-line shape that
// --shape nn reads.
QString onePerLine(const QString& list) {
    return QString(list).replace(u' ', u'\n');
}

} // namespace

// Each test either drives a Form1 in this process or runs the built program through eqmap() from
// EqmapProcess.h and checks its status, its standard error and the files it writes. One temporary
// folder serves every test. Tests that compare folder listings wipe it first, so files from
// earlier tests cannot change their result.
class TestRender : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

    // Writes bytes into the shared folder and returns the full path. A failed open stops the whole
    // run with qFatal rather than failing a single test. The QFile closes at the end of the scope,
    // so the bytes are on disk before the program that reads them starts.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(bytes);
        return file.fileName();
    }

  private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English)); // the texts these tests look for
        installTranslations();
    }

    // Builds 4 × 2 × 3 = 12 rows, one per map (4 and 7), x3 setting and list, then adds three
    // single rows. A record of 0 is the test's own signal for --all, or ALL in the window.
    void sameAsTheWindowsCopy_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shape"); // ie or nn
        QTest::addColumn<int>("map");
        QTest::addColumn<bool>("x3");
        QTest::addColumn<int>("record"); // 0 for --all
        for (int map : {4, 7}) {
            for (bool x3 : {false, true}) {
                // Builds the row name's tail, for example " on map 7 with x3", so each of the
                // twelve generated rows has a unique name, as QTest requires.
                const QByteArray suffix =
                    QByteArray(" on map ") + QByteArray::number(map) + (x3 ? " with x3" : "");
                QTest::newRow("loading example, side by side, record 2" + suffix)
                    << kWorkedExample << "ie" << map << x3 << 2;
                // simplified() joins the two records into one line of single spaces and drops the
                // trailing spaces. The replace puts a newline before the second record, and
                // onePerLine turns the remaining spaces into newlines. The result is 24 lines of
                // one field each, for the nn shape.
                QTest::newRow("loading example, one field a line, all" + suffix)
                    << onePerLine(kWorkedExample.simplified().replace(QStringLiteral(" 1999 12 6"),
                                                                      QStringLiteral("\n1999 12 6"))) +
                           u'\n'
                    << "nn" << map << x3 << 0;
                // Record 7 is reached in the window with six presses of the down button starting
                // from record 1.
                QTest::newRow("plot example, record 7" + suffix) << plotExample() << "ie" << map << x3 << 7;
            }
        }
        // A larger list on one map only, without x3, so that a long --all render is also checked
        // against the window.
        QTest::newRow("1000 records, all, on map 7") << records(1000) + u'\n' << "ie" << 7 << false << 0;
        // Footers that run past the footer box, each shorter than the one before: only the
        // last one's part right of the box shows.
        QStringList longPlaces;
        // Each footer is ten characters shorter than the one before: 40, 30, 20 and then 10 W's in
        // the place field.
        for (int length : {40, 30, 20, 10})
            longPlaces
                << QStringLiteral("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 %1 x").arg(QString(length, u'W'));
        QTest::newRow("long places, all, on map 4")
            << longPlaces.join(u'\n') + u'\n' << "ie" << 4 << false << 0;
        // Record 3 alone carries a 20-character footer, so the single-record path is also checked
        // with a footer that runs past the box.
        QTest::newRow("long places, record 3, on map 4")
            << longPlaces.join(u'\n') + u'\n' << "ie" << 4 << false << 3;
    }
    // Drives the window through the same steps a user takes, catches the picture its COPY hands
    // over, then runs the render with matching options. The two pictures must be equal pixel for
    // pixel.
    void sameAsTheWindowsCopy() {
        QFETCH(QString, list);
        QFETCH(QString, shape);
        QFETCH(int, map);
        QFETCH(bool, x3);
        QFETCH(int, record);
        const QString listFile = write(QStringLiteral("list.txt"), list.toUtf8());

        // The window: paste, load, choose the map, then ↓ down to the record or ALL, and COPY.
        Form1 form;
        // Points the window's scratch files into the test folder instead of wherever it would
        // otherwise write them.
        form.useScratchFolder(folder.path());
        // Any message box the window would raise fails the test and shows its text, so a load that
        // is refused cannot pass unseen.
        form.setMessageSink([](QMessageBox::Icon, const QString& text) { QFAIL(qPrintable(text)); });
        QImage copied;
        // Stands in for the system clipboard. QImage::copy() keeps a deep copy of the pixels
        // rather than a shared image. Returning true tells the window the copy succeeded.
        form.setClipboard([&](const QImage& picture) {
            copied = picture.copy();
            return true;
        });
        form.show();
        // Waits until the window is actually shown before any click, so the later steps act on a
        // visible form.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        paste(form, list);
        // The x3 box is set before the load click, so its setting is in place for everything drawn
        // after it.
        x3DepthBox(form)->setChecked(x3);
        // Picks the load button for the list's shape: Command10 for the side-by-side "ie" rows and
        // Command9 for the one-field-a-line "nn" rows.
        click(form, shape == QLatin1String("ie") ? QStringLiteral("Command10") : QStringLiteral("Command9"));
        click(mapChooser(form, map));
        // Record 0 stands for ALL (Command8). Any other record N takes N − 1 presses of Command4
        // from the first record, so record 7 takes six presses.
        if (record == 0)
            click(form, QStringLiteral("Command8"));
        else
            for (int r = 1; r < record; ++r)
                click(form, QStringLiteral("Command4"));
        // Command7 is the COPY that hands the picture to the clipboard hook above. The check that
        // follows makes sure the hook was actually reached.
        click(form, QStringLiteral("Command7"));
        QVERIFY(!copied.isNull());

        // The same steps spelt as command-line options. --shape and --map take the same values the
        // data row gave the window.
        QStringList arguments = {QStringLiteral("--render"), listFile,
                                 QStringLiteral("-o"),       folder.filePath(QStringLiteral("picture.png")),
                                 QStringLiteral("--shape"),  shape,
                                 QStringLiteral("--map"),    QString::number(map)};
        // --all and --record are given one at a time, matching the ALL or down-button path taken
        // above.
        arguments << (record == 0 ? QStringList{QStringLiteral("--all")}
                                  : QStringList{QStringLiteral("--record"), QString::number(record)});
        if (x3) arguments << QStringLiteral("--x3");
        const Run run = eqmap(arguments);
        // Both a zero status and an empty standard error are required: a successful render prints
        // nothing.
        QVERIFY2(run.status == 0, qPrintable(run.error));
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        const QImage rendered(folder.filePath(QStringLiteral("picture.png")));
        // Both pictures are converted to RGB32 first, so that only pixel values are compared and
        // differences in image format are not.
        QCOMPARE(rendered.convertToFormat(QImage::Format_RGB32),
                 copied.convertToFormat(QImage::Format_RGB32));
    }

    // One render to PNG serves as the reference. The same list saved as GIF and as BMP, and read
    // from standard input, must decode to the same pixels.
    void formatsAndStandardInput() {
        // The same picture as GIF and BMP, and from a list on standard input.
        const QString listFile = write(QStringLiteral("list.txt"), kWorkedExample.toUtf8());
        const QString png = folder.filePath(QStringLiteral("a.png"));
        QCOMPARE(
            eqmap({QStringLiteral("--render"), listFile, QStringLiteral("-o"), png, QStringLiteral("--all")})
                .status,
            0);
        const QImage reference = QImage(png).convertToFormat(QImage::Format_RGB32);
        // "a.BMP" has an upper-case extension. Its success shows the extension is matched without
        // regard to case.
        for (const char* name : {"a.gif", "a.BMP"}) {
            const QString picture = folder.filePath(QLatin1String(name));
            QCOMPARE(eqmap({QStringLiteral("--render"), listFile, QStringLiteral("-o"), picture,
                            QStringLiteral("--all")})
                         .status,
                     0);
            QCOMPARE(QImage(picture).convertToFormat(QImage::Format_RGB32), reference);
        }
        const QString fromInput = folder.filePath(QStringLiteral("stdin.png"));
        // A list name of "-" makes the program read the list from standard input. eqmap() is given
        // the list's bytes to feed to it.
        QCOMPARE(eqmap({QStringLiteral("--render"), QStringLiteral("-"), QStringLiteral("-o"), fromInput,
                        QStringLiteral("--all")},
                       kWorkedExample.toUtf8())
                     .status,
                 0);
        QCOMPARE(QImage(fromInput).convertToFormat(QImage::Format_RGB32), reference);
    }

    // Status 1 marks failures found while reading the list or writing the picture. Status 2 marks
    // arguments refused before any of that: for example, --record 0 gives 2, while --record 3 on a
    // two-record list gives 1. The last column is text that the single line on standard error must
    // contain.
    void badInput_data() {
        QTest::addColumn<QStringList>("arguments"); // LIST and OUT stand for a good list and picture
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Shorthand for QTest::newRow, so each row fits on a line or two.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("no such list") << QStringList{"--render", "missing.txt", "-o", "OUT"} << 1
                            << "could not be read";
        row("a list that is not text") << QStringList{"--render", "BINARY", "-o", "OUT"} << 1 << "not text";
        row("a list of nothing") << QStringList{"--render", "EMPTY", "-o", "OUT"} << 1 << "Nothing to load";
        // A script trusts the status: records out of step are not drawn.
        row("a list out of step: a place in two words")
            << QStringList{"--render", "SHIFTED", "-o", "OUT", "--all"} << 1
            << "Line 2 of the list holds 13 fields";
        // badInput replaces "PLACE-B" with 2000 B's, twice the 1000-character bound named in the
        // expected message.
        row("a place longer than any list gives")
            << QStringList{"--render", "LONG", "-o", "OUT", "--all"} << 1 << "more than 1000 characters";
        // "hello world" splits into 2 fields, which the side-by-side shape rejects against the 12
        // it needs.
        row("text of no record, side by side")
            << QStringList{"--render", "HELLO", "-o", "OUT"} << 1 << "holds 2 fields, not 12";
        // Read one field a line, the same text gives 2 lines, and 2 is not a multiple of 12.
        row("text of no record, one field a line")
            << QStringList{"--render", "HELLO", "-o", "OUT", "--shape", "nn"} << 1 << "not a multiple of 12";
        row("unknown map") << QStringList{"--render", "LIST", "-o", "OUT", "--map", "8"} << 2
                           << "Unknown map";
        row("map not a number") << QStringList{"--render", "LIST", "-o", "OUT", "--map", "far"} << 2
                                << "Unknown map";
        row("unknown shape") << QStringList{"--render", "LIST", "-o", "OUT", "--shape", "csv"} << 2
                             << "Unknown shape";
        row("record outside the list")
            << QStringList{"--render", "LIST", "-o", "OUT", "--record", "3"} << 1 << "no record 3";
        row("record zero") << QStringList{"--render", "LIST", "-o", "OUT", "--record", "0"} << 2
                           << "not a record";
        row("picture in a missing folder")
            << QStringList{"--render", "LIST", "-o", "missing/picture.png"} << 1 << "could not be saved";
        row("picture that is not PNG, GIF or BMP")
            << QStringList{"--render", "LIST", "-o", "picture.jpg"} << 2 << ".png, .gif or .bmp";
        row("--record with --all") << QStringList{"--render", "LIST", "-o", "OUT", "--record", "2", "--all"}
                                   << 2 << "cannot go together";
        // These rows check the command line itself, so LIST and OUT are often missing or doubled
        // on purpose.
        row("-o without --render") << QStringList{"-o", "OUT"} << 2 << "goes with --render";
        row("--render without -o") << QStringList{"--render", "LIST"} << 2 << "-o PICTURE";
        row("unknown option") << QStringList{"--colour"} << 2 << "colour";
        row("two files for the window") << QStringList{"LIST", "LIST"} << 2 << "Unexpected argument";
        // A "-" given to the window is refused, and so is a "-" that follows "--". The message
        // points to the two options that do read standard input.
        row("standard input for the window") << QStringList{"-"} << 2 << "--render - or --convert -";
        row("standard input for the window, after --")
            << QStringList{"--", "-"} << 2 << "--render - or --convert -";
        row("a file beside --render")
            << QStringList{"--render", "LIST", "-o", "OUT", "LIST"} << 2 << "Unexpected argument";
        row("--render without its list") << QStringList{"--render"} << 2 << "render";
        // "--render=" counts as giving a list name, so the failure comes from reading that name
        // (status 1) and not from a missing argument (status 2).
        row("--render= without its list")
            << QStringList{"--render=", "-o", "OUT"} << 1 << "could not be read";
        // A picture is written to a regular file only: a pipe or a device of that name is left alone.
        row("picture's name linked to a named pipe")
            << QStringList{"--render", "LIST", "-o", "FIFOLINK"} << 1 << "named pipe";
        row("picture's name taken by a named pipe")
            << QStringList{"--render", "LIST", "-o", "FIFO"} << 1 << "named pipe";
        // Frame rows: the --frames kind must be known, a numbered name must hold exactly one
        // %d-style number, and a name with no number must end in .gif.
        row("frames of an unknown kind")
            << QStringList{"--render", "LIST", "-o", "f-%d.png", "--frames", "some"} << 2 << "Unknown frames";
        row("frames with two numbers in their name")
            << QStringList{"--render", "LIST", "-o", "f-%d-%d.png", "--frames", "each"} << 2 << "one number";
        row("frames with %s in their name")
            << QStringList{"--render", "LIST", "-o", "f-%s.png", "--frames", "each"} << 2 << "one number";
        row("frames without a number, not .gif")
            << QStringList{"--render", "LIST", "-o", "f.png", "--frames", "build-up"} << 2 << ".gif";
        row("frames with --all") << QStringList{"--render", "LIST", "-o",   "f-%d.png",
                                                "--frames", "each", "--all"}
                                 << 2 << "neither --record nor --all";
        row("frames in a missing folder")
            << QStringList{"--render", "LIST", "-o", "missing/f-%d.png", "--frames", "each"} << 1
            << "could not be saved";
        // --delay is accepted only with --frames and an animated GIF name. A negative value is
        // refused as not a time.
        row("--delay without --frames")
            << QStringList{"--render", "LIST", "-o", "a.gif", "--delay", "100"} << 2 << "with --frames only";
        row("--delay for numbered frames")
            << QStringList{"--render", "LIST", "-o", "f-%d.gif", "--frames", "each", "--delay", "100"} << 2
            << "one animated GIF only";
        row("--delay that is not a time")
            << QStringList{"--render", "LIST", "-o", "a.gif", "--frames", "each", "--delay", "-5"} << 2
            << "not a time";
    }
    // Each row starts from an empty folder with fresh fixture files, replaces the placeholders
    // with real paths, and then checks three things: the status, a single line of text on standard
    // error, and an unchanged folder listing.
    void badInput() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, says);
        QDir here(folder.path());
        // Removing and recreating the folder drops pipes, links and pictures left by earlier rows,
        // which would otherwise change the listing compared at the end.
        here.removeRecursively();
        QVERIFY(here.mkpath(QStringLiteral(".")));
        const QString list = write(QStringLiteral("list.txt"), kWorkedExample.toUtf8());
        // Nine bytes that the program must refuse as not text. Their size is given explicitly
        // because the literal holds NULs, which would otherwise end it early.
        const QString binary = write(QStringLiteral("binary.dat"), QByteArray("GIF89a\0\0\x01", 9));
        // Holds only spaces and newlines, so it has no record to load.
        const QString empty = write(QStringLiteral("empty.txt"), " \n\n ");
        const QString shifted = write(
            QStringLiteral("shifted.txt"),
            QString(kWorkedExample).replace(QStringLiteral("PLACE-B"), QStringLiteral("PLACE B")).toUtf8());
        const QString hello = write(QStringLiteral("hello.txt"), "hello world\n");
        const QString longPlace =
            write(QStringLiteral("long-place.txt"),
                  QString(kWorkedExample).replace(QStringLiteral("PLACE-B"), QString(2000, u'B')).toUtf8());
        // Only a path. No picture exists there beforehand, so any file written by a failed run
        // shows up in the listing compared at the end.
        const QString out = folder.filePath(QStringLiteral("out.png"));
        // Whole-argument placeholders become fixture paths. Any other argument containing a dot is
        // made relative to the test folder, for example "picture.jpg" and "missing/f-%d.png".
        // Option names and values such as "--map" and "8" have no dot and pass through unchanged.
        for (QString& argument : arguments) {
            if (argument == QLatin1String("LIST"))
                argument = list;
            else if (argument == QLatin1String("SHIFTED"))
                argument = shifted;
            else if (argument == QLatin1String("HELLO"))
                argument = hello;
            else if (argument == QLatin1String("LONG"))
                argument = longPlace;
            else if (argument == QLatin1String("BINARY"))
                argument = binary;
            else if (argument == QLatin1String("EMPTY"))
                argument = empty;
            else if (argument == QLatin1String("OUT"))
                argument = out;
            else if (argument.startsWith(QLatin1String("FIFO"))) {
                // Makes a named pipe that only the owner can open (mode 0600), called pipe.png, so
                // the render meets a picture name that is not a regular file.
                const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
                QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                // For FIFOLINK, out.png becomes a symbolic link to the pipe and the render is
                // given out.png. For FIFO, the render is given the pipe's own name.
                if (argument == QLatin1String("FIFOLINK")) QVERIFY(QFile::link(fifo, out));
                argument = argument == QLatin1String("FIFOLINK") ? out : fifo;
            } else if (argument.contains(u'.'))
                argument = folder.filePath(argument);
        }
        // Snapshot of the folder's files after all fixtures exist. The run must leave the same
        // list behind.
        const QStringList before = here.entryList(QDir::Files | QDir::NoDotAndDotDot);
        const Run run = eqmap(arguments);
        QCOMPARE(run.status, status);
        // Exactly one newline, and it is the last character: the message fits on a single line.
        QVERIFY2(run.error.endsWith(u'\n') && run.error.count(u'\n') == 1, qPrintable(run.error)); // one line
        QVERIFY2(run.error.contains(says), qPrintable(run.error));
        QCOMPARE(here.entryList(QDir::Files | QDir::NoDotAndDotDot), before); // nothing written
    }

    // Ways of writing the same render that the parser accepts: "--render=" joined to the name, a
    // single-dash long option, "--output=", and Qt's own -platform option placed before the render
    // options.
    void everySpellingTheParserTakes_data() {
        QTest::addColumn<QStringList>("arguments"); // LIST and OUT as above
        QTest::newRow("--render LIST") << QStringList{"--render", "LIST", "-o", "OUT"};
        QTest::newRow("--render=LIST") << QStringList{"--render=LIST", "-o", "OUT"};
        QTest::newRow("-render LIST") << QStringList{"-render", "LIST", "--output=OUT"};
        QTest::newRow("Qt's -platform is not for the render")
            << QStringList{"-platform", "xcb", "--render", "LIST", "-o", "OUT"};
    }
    // Renders a reference with the plain spelling, then each alternative spelling must give an
    // identical picture and print nothing.
    void everySpellingTheParserTakes() {
        QFETCH(QStringList, arguments);
        const QString list = write(QStringLiteral("list.txt"), kWorkedExample.toUtf8());
        const QString out = folder.filePath(QStringLiteral("spelt.png"));
        const QString reference = folder.filePath(QStringLiteral("reference.png"));
        QCOMPARE(eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"), reference}).status, 0);
        // Removes the previous row's picture, so a run that writes nothing cannot pass by finding
        // an old file.
        QFile::remove(out);
        // replace() works inside an argument, so "--render=LIST" and "--output=OUT" get their
        // paths as well as the bare placeholders.
        for (QString& argument : arguments)
            argument.replace(QLatin1String("LIST"), list).replace(QLatin1String("OUT"), out);
        const Run run = eqmap(arguments);
        QVERIFY2(run.status == 0 && run.error.isEmpty(), qPrintable(run.error));
        QCOMPARE(QImage(out), QImage(reference));
    }

    // The first argument plays the program's own name. The "file" column is what the window is
    // expected to be given.
    void windowOpensTheFileGiven_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file"); // empty: the window opens with an empty paste box
        QTest::newRow("no argument") << QStringList{"eqmap"} << "";
        QTest::newRow("a list") << QStringList{"eqmap", "list.txt"} << "list.txt";
        // Qt's "-platform xcb" is skipped over, and a path containing a space comes through as one
        // file.
        QTest::newRow("a list after Qt's options")
            << QStringList{"eqmap", "-platform", "xcb", "/tmp/a b.xml"} << "/tmp/a b.xml";
    }
    void windowOpensTheFileGiven() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        // Only parses the arguments. No process is started for this check.
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(int(line.action), int(CommandLine::Action::Window));
        QCOMPARE(line.file, file);
        if (file.isEmpty()) return;
        // The window takes it as a drop: into the paste box, not loaded.
        const QString list = write(QStringLiteral("given.txt"), kWorkedExample.toUtf8());
        Form1 form;
        form.setMessageSink([](QMessageBox::Icon, const QString& text) { QFAIL(qPrintable(text)); });
        // The text must land in the paste box unchanged while RecordCount stays unset, so the file
        // was not loaded.
        form.openFile(list);
        QCOMPARE(pasteBox(form)->toPlainText(), kWorkedExample);
        QVERIFY(form.state().RecordCount.isUnset());
    }

    // /dev/full fails every write. Printing help or the version to it must end with status 1 and a
    // single line on standard error naming standard output.
    void helpToAFullOutputFails() {
        for (const char* option : {"--help", "--version"}) {
            QProcess process;
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(QStringLiteral(EQMAP_EXECUTABLE), {QLatin1String(option)});
            // waitForFinished returns false if the program is still running after 30 seconds,
            // which fails the test instead of letting it hang.
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitCode(), 1);
            const QString error = QString::fromLocal8Bit(process.readAllStandardError());
            QVERIFY2(error.count(u'\n') == 1 && error.contains(QStringLiteral("standard output")),
                     qPrintable(error));
        }
    }

    // The window is part of the program: a copy of eqmap alone in a folder opens its window and
    // loads no code from a path it works out from where it lies (for a copy in /tmp, another user
    // can make those folders and files first), even under a key the environment asks for.
    void windowLoadsNoPlantedCode_data() {
        // Each row copies the planted module to every path listed here, relative to the temporary
        // folder.
        QTest::addColumn<QStringList>("planted"); // where the planted code goes, beside alone/eqmap
        QTest::addColumn<QString>("qtConf");      // alone/qt.conf, if any
        QTest::newRow("a window module beside it") << QStringList{"alone/eqmap-window.so"} << "";
        QTest::newRow("a window module in ../lib/eqmap") << QStringList{"lib/eqmap/eqmap-window.so"} << "";
        QTest::newRow("a Qt plugin in a folder beside it")
            << QStringList{"alone/generic/libplanted.so"} << "";
        // The qt.conf names FOLDER, which is replaced by the temporary folder's path before it is
        // written, so Qt is sent to the planted plugin's folder.
        QTest::newRow("a qt.conf beside it that sends Qt to other plugins")
            << QStringList{"elsewhere/generic/libplanted.so"} << "[Paths]\nPlugins = FOLDER/elsewhere\n";
    }
    void windowLoadsNoPlantedCode() {
        QFETCH(QStringList, planted);
        QFETCH(QString, qtConf);
        // A temporary folder of the test's own, apart from the shared one, so the copied program
        // has no other neighbours.
        QTemporaryDir here;
        const QString alone = here.filePath(QStringLiteral("alone/eqmap"));
        const QString marker = here.filePath(QStringLiteral("planted-code-ran"));
        for (const QString& place : planted) {
            const QString path = here.filePath(place);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(QFile::copy(QStringLiteral(EQMAP_PLANTED_MODULE), path));
        }
        QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
        // The program is copied alone into alone/, so any module found beside it or in
        // ../lib/eqmap can only be the planted one.
        QVERIFY(QFile::copy(QStringLiteral(EQMAP_EXECUTABLE), alone));
        if (!qtConf.isEmpty()) {
            QFile conf(here.filePath(QStringLiteral("alone/qt.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(QString(qtConf).replace(QLatin1String("FOLDER"), here.path()).toUtf8());
        }
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY and on the offscreen platform, the window comes up with no screen at
        // all.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // Tells the planted module where its marker file is. The marker's existence is read below
        // as the planted code having run.
        environment.insert(QStringLiteral("EQMAP_PLANTED_MARKER"), marker);
        // A generic plugin the environment asks for, as a desktop asks for its platform theme.
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("eqmap-planted"));
        window.setProcessEnvironment(environment);
        // The window is up once it tells that the file it was given is missing.
        window.start(alone, {here.filePath(QStringLiteral("missing.txt"))});
        QByteArray said;
        // Output is accumulated because readAllStandardError returns only what arrived since the
        // last call. The wait also ends if the process stops, so a crash does not hold the test
        // for the full 30 seconds.
        const bool up = QTest::qWaitFor(
            [&] {
                said += window.readAllStandardError();
                return said.contains("missing.txt") || window.state() == QProcess::NotRunning;
            },
            30000);
        // Whether the process is still running is read before kill(). Together with "up", this
        // tells a window that came up apart from one that exited on its own.
        const bool running = window.state() == QProcess::Running;
        window.kill();
        window.waitForFinished(10000);
        // The marker is checked only after the process has ended, so nothing it does later can
        // create the marker after the check.
        QVERIFY2(!QFile::exists(marker), "the planted code was loaded");
        QVERIFY2(up && running, said.constData());
    }

    // List i holds 3 + 40·i records under a prefix of its own, that is 3, 43, 83, 123, 163 and 203
    // records, so no two pictures can match by chance.
    void rendersAtOnceEachGetTheirOwnList() {
        // Started together from one installation, through its one scratch file: each picture
        // is its own list's, the same as when drawn alone.
        const int renders = 6;
        QList<QProcess*> running;
        QStringList pictures, alone;
        for (int i = 0; i < renders; ++i) {
            const QString list = write(QStringLiteral("list%1.txt").arg(i),
                                       records(3 + 40 * i, QStringLiteral("L%1-").arg(i)).toUtf8());
            pictures << folder.filePath(QStringLiteral("together%1.png").arg(i));
            alone << folder.filePath(QStringLiteral("alone%1.png").arg(i));
            // The picture drawn alone runs to completion before its concurrent twin starts. Each
            // later alone-render still overlaps with the background runs already started.
            QCOMPARE(eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"), alone.last(),
                            QStringLiteral("--all")})
                         .status,
                     0);
            // Parented to the test object. The processes are deleted explicitly below, once every
            // one has been checked.
            auto* process = new QProcess(this);
            process->start(QStringLiteral(EQMAP_EXECUTABLE),
                           {QStringLiteral("--render"), list, QStringLiteral("-o"), pictures.last(),
                            QStringLiteral("--all")});
            running << process;
        }
        for (int i = 0; i < renders; ++i) {
            // It may have ended already, while the event loop turned for the renders alone.
            QVERIFY(running[i]->state() == QProcess::NotRunning || running[i]->waitForFinished(60000));
            QCOMPARE(running[i]->exitCode(), 0);
            QCOMPARE(QImage(pictures[i]), QImage(alone[i]));
        }
        qDeleteAll(running);
    }

    // Each row pairs a name pattern with the file frame 7 gets, with the animation's name, or with
    // a refusal.
    void framePatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("frame7"); // frame 7's file; "animation: NAME" for one GIF; "" when refused
        QTest::newRow("%d") << "eq-%d.png"
                            << "eq-7.png";
        // "%4d" pads 7 to the width of four with spaces, giving "   7". "%04d" pads it with zeros,
        // giving "0007".
        QTest::newRow("%4d, padded with spaces") << "eq-%4d.png"
                                                 << "eq-   7.png";
        QTest::newRow("%04d, padded with zeros") << "frames/eq-%04d.bmp"
                                                 << "frames/eq-0007.bmp";
        QTest::newRow("%0d, no width") << "eq-%0d.gif"
                                       << "eq-7.gif";
        // "%%" stands for a single "%" both before and after the number, and "%03d" gives "007".
        QTest::newRow("%% before and after the number") << "100%%-%03d%%.png"
                                                        << "100%-007%.png";
        QTest::newRow("a name without a number, .gif") << "movie.GIF"
                                                       << "animation: movie.GIF";
        QTest::newRow("%% in an animation's name") << "100%%.gif"
                                                   << "animation: 100%.gif";
        QTest::newRow("two numbers") << "eq-%d-%d.png"
                                     << "";
        QTest::newRow("a lone % at the end") << "eq.png%"
                                             << "";
        QTest::newRow("%s") << "eq-%s.png"
                            << "";
        QTest::newRow("%x") << "eq-%x.png"
                            << "";
        QTest::newRow("%-4d") << "eq-%-4d.png"
                              << "";
        // Widths of up to two digits are accepted, while a three-digit width such as 123 is
        // refused.
        QTest::newRow("%123d, a width of three digits") << "eq-%123d.png"
                                                        << "";
        QTest::newRow("%5, no conversion") << "eq-%5.png"
                                           << "";
        QTest::newRow("no number, not .gif") << "eq.png"
                                             << "";
        QTest::newRow("a number, not .png, .gif or .bmp") << "eq-%d.jpg"
                                                          << "";
    }
    // A refusal must name the pattern in its error. An animation's fileName() is its name with
    // "%%" reduced to "%". A numbered pattern is checked through fileName(7).
    void framePatterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, frame7);
        const FramePattern parsed = FramePattern::parse(pattern);
        if (frame7.isEmpty()) {
            QCOMPARE(parsed.kind(), FramePattern::Kind::Invalid);
            QVERIFY2(parsed.error().contains(pattern), qPrintable(parsed.error()));
        } else if (frame7.startsWith(QLatin1String("animation: "))) {
            QCOMPARE(parsed.kind(), FramePattern::Kind::Animation);
            // mid(11) strips the 11 characters of "animation: ", leaving the name expected.
            QCOMPARE(parsed.fileName(), frame7.mid(11));
        } else {
            QCOMPARE(parsed.kind(), FramePattern::Kind::Numbered);
            QCOMPARE(parsed.fileName(7), frame7);
        }
    }

    // Every frame is the picture of its own render (each) or of the window's steps down with
    // STAY ticked (build-up), pixel for pixel, as numbered files or as one animated GIF.
    void framesAreTheirRecordsPictures_data() {
        // The "kind" column is the --frames value. A pattern without "%" is one animated GIF, and
        // one with it is numbered files.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("map");
        QTest::addColumn<bool>("x3");
        QTest::newRow("each, numbered PNG files") << "each"
                                                  << "f-%02d.png" << 4 << false;
        QTest::newRow("each, Far East map with x3, BMP files") << "each"
                                                               << "f-%d.bmp" << 7 << true;
        QTest::newRow("build-up, numbered PNG files") << "build-up"
                                                      << "f-%03d.png" << 4 << false;
        QTest::newRow("each, one animated GIF") << "each"
                                                << "movie.gif" << 4 << false;
        QTest::newRow("build-up, one animated GIF, Far East map with x3") << "build-up"
                                                                          << "movie.gif" << 7 << true;
    }
    // Renders 29 frames and checks that each frame equals either a single-record render (each) or
    // the window's COPY after each down step with STAY ticked (build-up).
    void framesAreTheirRecordsPictures() {
        QFETCH(QString, kind);
        QFETCH(QString, pattern);
        QFETCH(int, map);
        QFETCH(bool, x3);
        QDir here(folder.path());
        here.removeRecursively();
        QVERIFY(here.mkpath(QStringLiteral(".")));
        // The plot's example, and records whose footers run past the box, each shorter than
        // the one before, so that the build-up shows the tails taken back.
        QString list = plotExample();
        // Four more records after the plot example's 25, with footers of 60, 45, 30 and 15 W's.
        for (int length : {60, 45, 30, 15})
            list += QStringLiteral("2000 1 2 3 4 5.6 35.8 139.6 40 4.2 %1 x\n").arg(QString(length, u'W'));
        // 25 records from plotExample() plus the four above. This count must change whenever
        // either list does.
        const int records = 29;
        const QString listFile = write(QStringLiteral("list.txt"), list.toUtf8());
        QStringList common = {QStringLiteral("--map"), QString::number(map)};
        if (x3) common << QStringLiteral("--x3");
        // The same rule the data rows follow: a pattern with no "%" is taken as one animated GIF.
        const bool gif = !pattern.contains(u'%');
        QStringList arguments =
            QStringList{QStringLiteral("--render"), listFile, QStringLiteral("-o"), folder.filePath(pattern),
                        QStringLiteral("--frames"), kind} +
            common;
        // 120 milliseconds is 12 hundredths of a second, the delay checked in the GIF's bytes
        // below.
        if (gif) arguments << QStringLiteral("--delay") << QStringLiteral("120");
        const Run run = eqmap(arguments);
        QVERIFY2(run.status == 0 && run.error.isEmpty(), qPrintable(run.error));

        QList<QImage> frames;
        if (gif) {
            QFile file(folder.filePath(pattern));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // From the GIF89a description: the NETSCAPE2.0 application extension with a loop
            // count of 0 (for ever), and before every frame a graphic control extension with a
            // delay of 12 hundredths of a second.
            QVERIFY(bytes.contains(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)));
            QCOMPARE(bytes.count(QByteArray("\x21\xF9\x04", 3)), qsizetype(records));
            QVERIFY(bytes.contains(QByteArray("\x21\xF9\x04\x04\x0C\x00", 6)));
            // The reader is tied to the file, which readAll() left at its end, so the file is
            // rewound before the reader is used.
            QImageReader reader(&file);
            file.seek(0);
            QCOMPARE(reader.imageCount(), records);
            for (int i = 0; i < records; ++i)
                frames << reader.read().convertToFormat(QImage::Format_RGB32);
        } else {
            // Names are worked out through the same FramePattern the program uses, with the full
            // path so they land in the test folder.
            const FramePattern names = FramePattern::parse(folder.filePath(pattern));
            for (int i = 1; i <= records; ++i)
                frames << QImage(names.fileName(i)).convertToFormat(QImage::Format_RGB32);
            // Frame 30 must not exist: one file per record and none past the last.
            QVERIFY(!QFile::exists(names.fileName(records + 1)));
        }
        QCOMPARE(frames.size(), records);

        // Records 1 and 2, the plot example's record 7, the first long footer (26) and the last
        // record (29).
        const QList<int> checked = {1, 2, 7, 26, records};
        if (kind == QLatin1String("each")) {
            for (int record : checked) {
                // Each pass overwrites the same single.png, so the comparison always reads the
                // render just made.
                const QString single = folder.filePath(QStringLiteral("single.png"));
                const Run alone =
                    eqmap(QStringList{QStringLiteral("--render"), listFile, QStringLiteral("-o"), single,
                                      QStringLiteral("--record"), QString::number(record)} +
                          common);
                QCOMPARE(alone.status, 0);
                QVERIFY2(frames[record - 1] == QImage(single).convertToFormat(QImage::Format_RGB32),
                         qPrintable(QStringLiteral("frame %1").arg(record)));
            }
            // The "each" rows end here. Only build-up is compared against the window.
            return;
        }
        // The window: load, choose the map, tick STAY, then "↓" from record to record, COPY.
        Form1 form;
        form.useScratchFolder(folder.path());
        form.setMessageSink([](QMessageBox::Icon, const QString& text) { QFAIL(qPrintable(text)); });
        QImage copied;
        form.setClipboard([&](const QImage& picture) {
            copied = picture.convertToFormat(QImage::Format_RGB32);
            return true;
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        paste(form, list);
        x3DepthBox(form)->setChecked(x3);
        click(form, QStringLiteral("Command10"));
        click(mapChooser(form, map));
        // STAY stays ticked while the down button steps through the records, which is what
        // build-up frames are matched against.
        stayBox(form)->setChecked(true);
        // Every frame: each is made from what changed since the one before.
        for (int record = 1; record <= records; ++record) {
            if (record > 1) click(form, QStringLiteral("Command4"));
            click(form, QStringLiteral("Command7"));
            QVERIFY2(frames[record - 1] == copied, qPrintable(QStringLiteral("frame %1").arg(record)));
        }
    }

    // Records off the chosen map are still drawn (off the picture), and counted on standard error.
    void recordsOffTheMapAreCounted_data() {
        // The "arguments" column holds options added after --render LIST -o OUT. "says" is text
        // expected on standard error.
        QTest::addColumn<QStringList>("arguments"); // LIST and OUT as in badInput
        QTest::addColumn<QString>("says");          // empty: nothing is said
        QTest::newRow("all, on map 4") << QStringList{"--all"} << "Off map 4: 2 of the 3 records drawn.";
        // Map 7 holds Tokyo and Seoul, so only the record without a place is off it.
        QTest::newRow("all, on map 7, which holds all but the one of no place")
            << QStringList{"--all", "--map", "7"} << "Off map 7: 1 of the 3 records drawn.";
        QTest::newRow("record 2, off map 4")
            << QStringList{"--record", "2"} << "Off map 4: 1 of the 1 record drawn.";
        // Tokyo alone lies on map 4, so nothing is said.
        QTest::newRow("record 1, on map 4") << QStringList{"--record", "1"} << "";
        QTest::newRow("each, on map 1, off which they all lie")
            << QStringList{"--frames", "each", "--map", "1"} << "Off map 1: 3 of the 3 records drawn.";
    }
    // Off-map records never fail a render: the status is 0 and the picture exists. Only the note
    // on standard error changes.
    void recordsOffTheMapAreCounted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        // Tokyo on map 4; Seoul, off map 4 to the west and on map 7; a place that reads as no
        // latitude, drawn at the map's corner and so off it.
        const QString list =
            write(QStringLiteral("spread.txt"), "2000 1 2 3 4 5.6 35.7 139.7 40 4.2 Tokyo x\n"
                                                "2000 1 2 3 4 5.6 37.5 127.0 10 3.0 Seoul x\n"
                                                "2000 1 2 3 4 5.6 north 139.7 10 3.0 Nowhere x\n");
        // With --frames the name needs a number, and "off-3.png" existing shows the last of the
        // three frames was written.
        const bool frames = arguments.contains(QStringLiteral("--frames"));
        const QString out =
            folder.filePath(frames ? QStringLiteral("off-%d.png") : QStringLiteral("off.png"));
        const Run run =
            eqmap(QStringList{QStringLiteral("--render"), list, QStringLiteral("-o"), out} + arguments);
        QCOMPARE(run.status, 0);
        QVERIFY(QFile::exists(frames ? folder.filePath(QStringLiteral("off-3.png")) : out));
        if (says.isEmpty())
            QVERIFY2(!run.error.contains(QStringLiteral("Off map")), qPrintable(run.error));
        else
            QVERIFY2(run.error.contains(says), qPrintable(run.error));
    }

    // Frames of an earlier, longer run stay (they may be the user's), and the render says how
    // many are left above its last frame: only names its pattern gives, in its folder.
    void framesLeftFromBefore_data() {
        // "earlier" lists files created before the render. "left" is the number of those the
        // render must report as numbered above its last frame.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<int>("left"); // said to be left from before
        // The render writes frames 1 to 3, so 0004, 0005 and 0006 are left (three files), while
        // 0002 is overwritten.
        QTest::newRow("each, %04d, frames 2 to 6 before")
            << "each"
            << "eq-%04d.png" << QStringList{"eq-0002.png", "eq-0004.png", "eq-0005.png", "eq-0006.png"} << 3;
        QTest::newRow("build-up, %d, far above") << "build-up"
                                                 << "f-%d.bmp" << QStringList{"f-10.bmp", "f-999.bmp"} << 2;
        // "%3d" gives "f-  4.png" for frame 4. "f-4.png" lacks the padding and is not counted.
        QTest::newRow("%3d, padded with spaces") << "each"
                                                 << "f-%3d.png" << QStringList{"f-  4.png", "f-4.png"} << 1;
        // None of these names comes from "eq-%04d.png": wrong width, wrong extension, another
        // prefix, a sign, or an extra suffix.
        QTest::newRow("names the pattern does not give are not counted")
            << "each"
            << "eq-%04d.png" << QStringList{"eq-4.png",       "eq-00004.png", "eq-0004.gif",
                                            "other-0004.png", "eq-+004.png",  "eq-0004.png.bak"}
            << 0;
    }
    // Each row starts from a fresh frames folder holding the earlier files as plain text, then
    // renders the three records.
    void framesLeftFromBefore() {
        QFETCH(QString, kind);
        QFETCH(QString, pattern);
        QFETCH(QStringList, earlier);
        QFETCH(int, left);
        QDir here(folder.path());
        here.removeRecursively();
        QVERIFY(here.mkpath(QStringLiteral("frames")));
        for (const QString& name : earlier)
            write(QStringLiteral("frames/") + name, "an earlier frame");
        const QString list = write(QStringLiteral("list.txt"), records(3).toUtf8());
        const Run run =
            eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"),
                   folder.filePath(QStringLiteral("frames/") + pattern), QStringLiteral("--frames"), kind});
        QCOMPARE(run.status, 0);
        // With nothing left, the render prints nothing. Otherwise it prints one line, with
        // singular or plural wording, naming the frames folder.
        if (left == 0) {
            QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        } else {
            QVERIFY2(run.error.count(u'\n') == 1 &&
                         run.error.contains(
                             left == 1 ? QStringLiteral("1 file numbered above 3 is left")
                                       : QStringLiteral("%1 files numbered above 3 are left").arg(left)) &&
                         run.error.contains(folder.filePath(QStringLiteral("frames"))),
                     qPrintable(run.error));
        }
        // Parsed with the full path, so its names can be compared with the earlier files' paths
        // directly.
        const FramePattern names = FramePattern::parse(folder.filePath(QStringLiteral("frames/") + pattern));
        for (const QString& name : earlier) {
            const QString earlierFile = folder.filePath(QStringLiteral("frames/") + name);
            // In these rows, frame 2 is the only frame number from 1 to 3 among the earlier names.
            // It alone should now decode as a picture, while the others still hold text and decode
            // as null.
            const bool redrawn = earlierFile == names.fileName(2);
            QVERIFY2(QFile::exists(earlierFile), qPrintable(name)); // none removed
            QCOMPARE(QImage(earlierFile).isNull(), !redrawn);
        }
    }

    // A frame's name where another user planted a link, in a shared folder as /tmp: the link is
    // not followed, the render fails saying why, and the file it leads to is untouched.
    void framesThroughAnotherUsersLink() {
        // Changing the link's owner needs root, so other users skip the test.
        if (::geteuid() != 0) QSKIP("only root can give a link to another user");
        QDir here(folder.path());
        here.removeRecursively();
        // "secret" sits outside the shared folder. The link takes frame 1's name, "eq-0001.png",
        // and leads to secret.
        QVERIFY(here.mkpath(QStringLiteral("shared")));
        const QString shared = folder.filePath(QStringLiteral("shared"));
        const QString secret = write(QStringLiteral("secret.txt"), "KEEP\n");
        const QString link = shared + QStringLiteral("/eq-0001.png");
        QVERIFY(QFile::link(secret, link));
        // lchown changes the owner of the link itself, not of the file it leads to, so the link
        // belongs to a different user than the one running the render.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        // Mode 01777 makes the folder world-writable with the sticky bit set, like /tmp.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString list = write(QStringLiteral("list.txt"), records(3).toUtf8());
        const Run run = eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"),
                               shared + QStringLiteral("/eq-%04d.png"), QStringLiteral("--frames"),
                               QStringLiteral("each")});
        // Status 1, with a message naming the link and saying it is a symbolic link. After that,
        // the secret still reads "KEEP\n" and the link is still in place.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.error.contains(link) && run.error.contains(QStringLiteral("symbolic link")),
                 qPrintable(run.error));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("KEEP\n"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // An installed copy run with no home folder it can write (HOME=/dev/null): the list goes
    // through a private folder of the run's own, which goes with the run.
    void renderWithoutAHomeFolder() {
        QDir here(folder.path());
        here.removeRecursively();
        // A bin/ beside a share/applications/ holding a desktop file gives the copied program the
        // layout of an installed copy.
        QVERIFY(here.mkpath(QStringLiteral("prefix/bin")) &&
                here.mkpath(QStringLiteral("prefix/share/applications")) &&
                here.mkpath(QStringLiteral("tmp")));
        write(QStringLiteral("prefix/share/applications/org.eqmap.Eqmap.desktop"), "[Desktop Entry]\n");
        const QString installed = folder.filePath(QStringLiteral("prefix/bin/eqmap"));
        QVERIFY(QFile::copy(QStringLiteral(EQMAP_EXECUTABLE), installed));
        const QString list = write(QStringLiteral("list.txt"), records(3).toUtf8());
        const QString out = folder.filePath(QStringLiteral("out.png"));
        const QString temporary = folder.filePath(QStringLiteral("tmp"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME points at a device that cannot hold folders. Without XDG_CACHE_HOME there is no
        // other cache folder to turn to.
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/dev/null"));
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        // TMPDIR points into the test folder, so the run's private folder can be looked for once
        // it has ended.
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(installed, {QStringLiteral("--render"), list, QStringLiteral("-o"), out});
        QVERIFY(process.waitForFinished(60000));
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 0 && error.isEmpty(), qPrintable(error));
        QVERIFY(!QImage(out).isNull());
        // Hidden entries are included, so a scratch folder whose name starts with a dot still
        // counts as left behind.
        QVERIFY2(
            QDir(temporary).entryList({QStringLiteral("eqmap-*")}, QDir::AllEntries | QDir::Hidden).isEmpty(),
            "the run's scratch folder is left behind");
    }

    // 1200 records: the render still succeeds with status 0 and writes the picture, and its notice
    // on standard error names 200 records and 200 pasted lines.
    void longListIsCutWithItsNotice() {
        const QString list = write(QStringLiteral("long.txt"), records(1200).toUtf8());
        const QString out = folder.filePath(QStringLiteral("long.png"));
        const Run run =
            eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"), out, QStringLiteral("--all")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.error.contains(QStringLiteral("200 records")) &&
                     run.error.contains(QStringLiteral("200 pasted lines")),
                 qPrintable(run.error));
        QVERIFY(QFile::exists(out));
    }
};

// Runs every private slot of TestRender in order, each _data function filling the rows for the
// test of the same name.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
