// Catalogues on the command line: `eqmap --convert` writes the viewer's own list, `--render`
// of a catalogue draws what `--render` of its conversion draws, and `eqmap --fetch` asks a
// service (a server of the test's own on 127.0.0.1) and writes what it answered, converted.
// Bad input: one line on standard error, a non-zero status, no file.
#include "ScriptedServer.h"

#include "EqmapProcess.h"
#include <QDir>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// EQMAP_FIXTURES is a string literal joined to this suffix at compile time. Every fixture path
// below, and the listing in sameBytesAsBefore_data, starts from this folder and its trailing
// slash.
const QString kFixtures = QStringLiteral(EQMAP_FIXTURES "/catalogues/");
// This FDSN text fixture is the input every convert row filters. Its expected lines are the
// constants that follow.
const QString kFdsn = kFixtures + QStringLiteral("fdsn_reversed_extra_column.txt");

// The fixture's three events, oldest first, worked out by hand: UTC + 9 h, seconds trimmed,
// spaces of the place as no-break spaces, "-" for the place the source leaves empty.
const QString kTaiwan = QStringLiteral("2018 2 7 10 26 13.84 24.1000 121.6900 10.5 5.4 Taiwan mb");
// Worked from kNewYearUtc below: 2023-12-31 20:00:00 plus 9 h is 2024-01-01 05:00:00, so the date
// rolls over. The magnitude -1.1 is kept as given.
const QString kNewYear = QStringLiteral("2024 1 1 5 0 0 35.6000 139.7000 48.25 -1.1 - Mj");
// Noto at 07:10:09.48 UTC becomes 16:10:09.48 in JST, the same day.
const QString kNoto =
    QStringLiteral("2024 1 1 16 10 9.48 37.4874 137.2710 10 7.5 Noto\u00a0Peninsula,\u00a0Japan Mww");
// These are the same two events as written with --tz utc. Only the date and hour differ from the
// JST constants.
const QString kNewYearUtc = QStringLiteral("2023 12 31 20 0 0 35.6000 139.7000 48.25 -1.1 - Mj");
const QString kNotoUtc =
    QStringLiteral("2024 1 1 7 10 9.48 37.4874 137.2710 10 7.5 Noto\u00a0Peninsula,\u00a0Japan Mww");

// Empty parts are dropped, so a trailing newline adds no empty entry and outputs compare line by
// line either way.
QStringList linesOf(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}

// A file that cannot be opened reads as an empty array rather than failing, so a missing output
// shows up as a mismatch in the comparison.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// All slots share one temporary folder, made when the object is built and removed with it. The
// fixtures in convert are written again on every row.
class TestConvert : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    // Every test writes through -o to this single path. Refusals are checked by its absence, so it
    // must not survive from an earlier row.
    QString out() const { return folder.filePath(QStringLiteral("out.txt")); }

  private slots:
    // QtTest calls init before every test function and every data row, so a refused run that
    // writes nothing cannot pass on a file left by the row before.
    void init() { QFile::remove(out()); }

    // In these rows, status 0 means a list was written, 1 refused input, 2 a bad or misplaced
    // option, and 3 nothing left after filtering.
    void convert_data() {
        QTest::addColumn<QStringList>("arguments"); // OUT stands for the output file
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines"); // the list written, when status is 0
        QTest::addColumn<QString>("says");      // in standard error
        QTest::newRow("FDSN text in JST") << QStringList{"--convert", kFdsn, "-o", "OUT"} << 0
                                          << QStringList{kTaiwan, kNewYear, kNoto} << "JST";
        // Map 4 drops Taiwan at 24.1 N; the fetch test shows map 4's box starting at 31 N.
        QTest::newRow("in UTC, on map 4")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--tz", "utc", "--region", "4"} << 0
            << QStringList{kNewYearUtc, kNotoUtc} << "UTC";
        // Taiwan at 5.4 and Noto at 7.5 pass; New Year at -1.1 does not.
        QTest::newRow("magnitude 5 and up") << QStringList{"--convert", kFdsn, "-o", "OUT", "--min-mag", "5"}
                                            << 0 << QStringList{kTaiwan, kNoto} << "";
        // Both bounds just miss. New Year at 05:00:00 JST is one second before from, and Noto at
        // 16:10:09.48 equals to and is left out. Taiwan is years earlier, so nothing is left and
        // the status is 3.
        QTest::newRow("from <= t < to, in JST") << QStringList{"--convert", kFdsn,
                                                               "-o",        "OUT",
                                                               "--from",    "2024-01-01T05:00:01",
                                                               "--to",      "2024-01-01T16:10:09.48"}
                                                << 3 << QStringList() << "no events";
        // West 170 and east -170 make a box that wraps across 180. All three events lie between
        // 121 and 140 E, outside it.
        QTest::newRow("a box across 180 degrees keeps none here")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--region", "-60,60,170,-170"} << 3
            << QStringList() << "no events";
        // Only New Year, at 48.25 km, lies within 20 to 100. Taiwan at 10.5 and Noto at 10 are too
        // shallow.
        QTest::newRow("20 to 100 km deep")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--min-depth", "20", "--max-depth", "100"} << 0
            << QStringList{kNewYear} << "";
        // convert replaces BILLION with a file whose DOCTYPE declares nested entities. The refusal
        // message must name the DTD.
        QTest::newRow("QuakeML with a DTD is refused")
            << QStringList{"--convert", "BILLION", "-o", "OUT"} << 1 << QStringList() << "DTD";
        // OWN is a line already in the twelve-field list shape. Filters go with catalogues only,
        // so asking for one here is refused with status 1.
        QTest::newRow("filters on the viewer's own list")
            << QStringList{"--convert", "OWN", "-o", "OUT", "--min-mag", "3"} << 1 << QStringList()
            << "not a catalogue";
        // With no filter the list passes through with its values unchanged, its runs of spaces
        // written as single spaces.
        QTest::newRow("the viewer's own list, as it is")
            << QStringList{"--convert", "OWN", "-o", "OUT"} << 0
            << QStringList{"1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE-A A"} << "";
        // What a script takes as events must be events: text of neither kind is refused.
        QTest::newRow("text that is neither a catalogue nor a list")
            << QStringList{"--convert", "PASSWD", "-o", "OUT"} << 1 << QStringList()
            << "neither a catalogue nor a list";
        QTest::newRow("the viewer's own list out of step")
            << QStringList{"--convert", "SHIFTED", "-o", "OUT"} << 1 << QStringList()
            << "Line 1 of the list holds 13 fields";
        // The place has 1001 characters, one more than the limit the message names.
        QTest::newRow("the viewer's own list with a place longer than any list gives")
            << QStringList{"--convert", "LONG", "-o", "OUT"} << 1 << QStringList()
            << "more than 1000 characters";
        // Cutting the two fields 3.1 and 36.10 out of the second record leaves 22 lines instead of
        // 24. --format nn reads one field a line.
        QTest::newRow("the viewer's own list, one field a line, a field short")
            << QStringList{"--convert", "SHORT", "-o", "OUT", "--format", "nn"} << 1 << QStringList()
            << "22 fields";
        // Without --format, the one-field-a-line list is still read and is written back as two
        // twelve-field lines.
        QTest::newRow("the viewer's own list, one field a line")
            << QStringList{"--convert", "ONEPERLINE", "-o", "OUT"} << 0
            << QStringList{"1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE-A A",
                           "1999 12 6 21 7 3.1 36.10 139.80 102 4.0 PLACE-B B"}
            << "";
        const QString kilometres = kFixtures + QStringLiteral("quakeml_depth_in_km.xml");
        // %1 takes the depth. The time stays in UTC because both rows pass --tz utc.
        const QString tohoku = QStringLiteral("2011 3 11 5 46 23 38.2970 142.3730 %1 9.1 "
                                              "NEAR\u00a0EAST\u00a0COAST\u00a0OF\u00a0HONSHU,\u00a0JAPAN MW");
        // The fixture's depths are under 1, so they are read as metres: 29 m is written as 0.029
        // km, and standard error warns that the source may give kilometres.
        QTest::newRow("QuakeML depths under 1 km: read as metres, and said")
            << QStringList{"--convert", kilometres, "-o", "OUT", "--tz", "utc"} << 0
            << QStringList{tohoku.arg(QStringLiteral("0.029"))} << "may give kilometres";
        // Same file with --depth-unit km: the depth becomes 29 and the notice says the value was
        // read in kilometres.
        QTest::newRow("QuakeML depths in kilometres on request")
            << QStringList{"--convert", kilometres, "-o", "OUT", "--tz", "utc", "--depth-unit", "km"} << 0
            << QStringList{tohoku.arg(QStringLiteral("29"))} << "read in kilometres, as asked";
        QTest::newRow("unknown depth unit")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--depth-unit", "feet"} << 2 << QStringList()
            << "Unknown depth unit";
        // A depth unit, like a filter, is refused for the viewer's own list.
        QTest::newRow("a depth unit on the viewer's own list")
            << QStringList{"--convert", "OWN", "-o", "OUT", "--depth-unit", "km"} << 1 << QStringList()
            << "not a catalogue";
        QTest::newRow("a depth unit does not go with --fetch")
            << QStringList{"--fetch", "http://127.0.0.1:9/fdsnws/event/1/", "-o", "OUT", "--depth-unit", "km"}
            << 2 << QStringList() << "does not go with --fetch";
        QTest::newRow("unknown format") << QStringList{"--convert", kFdsn, "-o", "OUT", "--format", "xls"}
                                        << 2 << QStringList() << "Unknown format";
        QTest::newRow("unknown region") << QStringList{"--convert", kFdsn, "-o", "OUT", "--region", "9"} << 2
                                        << QStringList() << "Unknown region";
        QTest::newRow("a time that is not one")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--from", "soon"} << 2 << QStringList()
            << "not a date";
        // --map next to --convert is an argument error, status 2.
        QTest::newRow("--map goes with --render or --figure only")
            << QStringList{"--convert", kFdsn, "-o", "OUT", "--map", "2"} << 2 << QStringList()
            << "--render or --figure only";
    }
    // The named fixtures are written anew for every row, the placeholder arguments are swapped for
    // their paths, and the tool is run. The test then checks the status, the message, and either
    // the list written or the absence of any file.
    void convert() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QFETCH(QString, says);
        const QString billion = folder.filePath(QStringLiteral("laughs.xml"));
        QFile laughs(billion);
        QVERIFY(laughs.open(QIODevice::WriteOnly));
        // The DOCTYPE defines lol2 as ten references to lol, and the root element uses lol2.
        laughs.write("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                     "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>\n"
                     "<q:quakeml xmlns:q=\"http://quakeml.org/xmlns/quakeml/1.2\">&lol2;</q:quakeml>\n");
        laughs.close();
        const QString own = folder.filePath(QStringLiteral("own.txt"));
        QFile ownList(own);
        QVERIFY(ownList.open(QIODevice::WriteOnly));
        // The fields are separated by extra spaces, with more at the end. The expected output has
        // single spaces, so reading must split on runs of blanks.
        ownList.write("1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \n");
        ownList.close();
        // The lambda writes the bytes under the given name in the folder and returns the path. A
        // failed or short write stops the whole run with qFatal, since no row could rely on the
        // fixture.
        const auto fixture = [this](const char* name, const QByteArray& bytes) {
            QFile file(folder.filePath(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", name);
            return file.fileName();
        };
        // This is colon-separated text in neither a catalogue's nor a list's shape.
        const QString passwd = fixture("passwd", "root:x:0:0:root:/root:/bin/bash\n"
                                                 "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n");
        const QString shifted = fixture("shifted.txt", "1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE A A\n"
                                                       "1999 12 6 21 7 3.1 36.10 139.80 102 4.0 PLACE-B B\n");
        // These are two records of twelve fields, one field a line. The SHORT fixture is cut from
        // the same bytes.
        const QByteArray twoRecords = "1999\n12\n5\n3\n14\n22.5\n35.62\n140.03\n58\n3.4\nPLACE-A\nA\n"
                                      "1999\n12\n6\n21\n7\n3.1\n36.10\n139.80\n102\n4.0\nPLACE-B\nB\n";
        const QString onePerLine = fixture("nn.txt", twoRecords);
        const QString longPlace =
            fixture("long.txt", "1999 12 5 3 14 22.5 35.62 140.03 58 3.4 " + QByteArray(1001, 'P') + " A\n");
        const QString shortList =
            fixture("short.txt", QByteArray(twoRecords).replace("\n3.1\n36.10\n", "\n"));
        // Placeholders become the paths made above; any other argument is kept as given.
        for (QString& argument : arguments)
            argument = argument == QLatin1String("OUT")          ? out()
                       : argument == QLatin1String("BILLION")    ? billion
                       : argument == QLatin1String("OWN")        ? own
                       : argument == QLatin1String("PASSWD")     ? passwd
                       : argument == QLatin1String("SHIFTED")    ? shifted
                       : argument == QLatin1String("ONEPERLINE") ? onePerLine
                       : argument == QLatin1String("SHORT")      ? shortList
                       : argument == QLatin1String("LONG")       ? longPlace
                                                                 : argument;
        // eqmap runs the tool with these arguments. The Run it returns holds the exit status,
        // standard error as text and, in other tests, standard output.
        const Run run = eqmap(arguments);
        QCOMPARE(run.status, status);
        // says is matched as a substring, so the rows that give an empty string check nothing
        // here.
        QVERIFY2(run.error.contains(says), qPrintable(run.error));
        QVERIFY2(!run.error.contains(u'\x1b'), qPrintable(run.error)); // nothing for the terminal to act on
        // A refusal must leave no output file; init made sure none was there before the run.
        if (status != 0) {
            QVERIFY(!QFile::exists(out()));
            // Rows with status 3 are not held to a single line of standard error.
            if (status != 3) QCOMPARE(run.error.count(u'\n'), 1); // one line
            return;
        }
        // The order matters: the list is compared as written, oldest first.
        QCOMPARE(linesOf(fileBytes(out())), lines);
    }

    // Every catalogue of the fixtures converts to the very bytes (the list, and the notice on
    // standard error) that the conversion wrote before its readers were made to stream: the
    // expected files in catalogues/converted were written by that earlier build.
    void sameBytesAsBefore_data() {
        QTest::addColumn<QString>("name");
        // Only plain files directly in the folder are listed, sorted by name, so the converted
        // subfolder is left out.
        const QStringList names = QDir(kFixtures).entryList(QDir::Files, QDir::Name);
        // Requiring at least fifteen catalogues keeps a moved or empty fixture folder from passing
        // with no rows.
        QVERIFY(names.size() >= 15);
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void sameBytesAsBefore() {
        QFETCH(QString, name);
        // A catalogue's expected list is converted/<name>.txt and its expected standard error is
        // converted/<name>.stderr.
        const QString expected = kFixtures + QStringLiteral("converted/") + name;
        QVERIFY2(QFile::exists(expected + QStringLiteral(".txt")), "no expected output: write it");
        const Run run = eqmap({QStringLiteral("--convert"), kFixtures + name, QStringLiteral("-o"), out()});
        QCOMPARE(run.status, 0);
        // Both are compared byte for byte, the notice on standard error included.
        QCOMPARE(fileBytes(out()), fileBytes(expected + QStringLiteral(".txt")));
        QCOMPARE(run.error.toUtf8(), fileBytes(expected + QStringLiteral(".stderr")));
    }

    // A list's shape forced on a catalogue is said; the catalogue read as a list is then out of
    // step, and refused.
    void listFormatForcedOnACatalogue() {
        // Here --format ie is forced on FDSN text. The message must name what the input looks like
        // and the format forced, then the run is refused with status 1 and no file.
        const Run run = eqmap({QStringLiteral("--convert"), kFdsn, QStringLiteral("-o"), out(),
                               QStringLiteral("--format"), QStringLiteral("ie")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.error.contains(QStringLiteral("looks like FDSN event text, but --format ie")),
                 qPrintable(run.error));
        QVERIFY(!QFile::exists(out()));
    }

    void standardInputToStandardOutput() {
        // "-" stands for standard input after --convert and for standard output after -o. The FDSN
        // fixture's bytes are piped in.
        const Run run = eqmap(
            {QStringLiteral("--convert"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
            fileBytes(kFdsn));
        QCOMPARE(run.status, 0);
        // The output must be the same three lines the file row writes in JST.
        QCOMPARE(linesOf(run.output), (QStringList{kTaiwan, kNewYear, kNoto}));
    }

    // Standard input is read in blocks into a buffer that grows as it fills: several megabytes
    // come through whole, as the same bytes from a file do.
    void largeStandardInputWhole() {
        // The header line is kept once. Data lines, skipping empty and # lines, are appended again
        // and again until the text reaches 5 MiB.
        const QList<QByteArray> lines = fileBytes(kFdsn).split('\n');
        QByteArray text = lines.first() + '\n';
        for (int k = 0; text.size() < 5 * 1024 * 1024; ++k)
            for (const QByteArray& line : lines.mid(1))
                if (!line.isEmpty() && !line.startsWith('#')) text += line + '\n';
        const QString file = folder.filePath(QStringLiteral("large.txt"));
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly) && large.write(text) == text.size());
        large.close();
        const Run piped = eqmap(
            {QStringLiteral("--convert"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
            text);
        const Run named =
            eqmap({QStringLiteral("--convert"), file, QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(piped.status, 0);
        QCOMPARE(named.status, 0);
        // More than 30000 lines out shows the piped input was not cut short. The comparison with
        // the named file shows nothing was changed.
        QVERIFY(piped.output.count('\n') > 30000);
        QCOMPARE(piped.output, named.output);
    }

    // Three inputs must draw the same picture with --all and --map 7: a hand-typed list, the
    // conversion of the catalogue, and the catalogue itself.
    void renderOfACatalogueIsRenderOfItsConversion() {
        // The same events typed by hand in the twelve-field shape (the place's spaces as
        // no-break spaces, as the conversion writes them), the conversion, and the catalogue.
        const QString typed = folder.filePath(QStringLiteral("typed.txt"));
        QFile file(typed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringList{kTaiwan, kNewYear, kNoto}.join(u'\n').toUtf8());
        file.close();
        QCOMPARE(eqmap({QStringLiteral("--convert"), kFdsn, QStringLiteral("-o"), out()}).status, 0);
        QStringList pictures;
        for (const QString& list : {typed, out(), kFdsn}) {
            // pictures.size() is read before the append, so the files are picture0, picture1 and
            // picture2, in the order typed, converted, catalogue.
            pictures << folder.filePath(QStringLiteral("picture%1.png").arg(pictures.size()));
            const Run run = eqmap({QStringLiteral("--render"), list, QStringLiteral("-o"), pictures.last(),
                                   QStringLiteral("--all"), QStringLiteral("--map"), QStringLiteral("7")});
            QVERIFY2(run.status == 0, qPrintable(run.error));
        }
        // QImage equality compares pixels, so any change in what is drawn fails.
        QCOMPARE(QImage(pictures[1]), QImage(pictures[0]));
        QCOMPARE(QImage(pictures[2]), QImage(pictures[0]));
    }

    // --render reads a catalogue's depths in the unit asked, as --convert does.
    void renderTakesTheDepthUnit() {
        const QString kilometres = kFixtures + QStringLiteral("quakeml_depth_in_km.xml");
        const QStringList unit{QStringLiteral("--depth-unit"), QStringLiteral("km")};
        // The list converted with km holds a depth of 29.
        QCOMPARE(
            eqmap(QStringList{QStringLiteral("--convert"), kilometres, QStringLiteral("-o"), out()} + unit)
                .status,
            0);
        QStringList pictures;
        // Three renders follow: that list, the catalogue read in km, and the catalogue read the
        // default way, where its depth is taken as metres.
        for (const QStringList& input :
             {QStringList{out()}, QStringList{kilometres} + unit, QStringList{kilometres}}) {
            pictures << folder.filePath(QStringLiteral("depth%1.png").arg(pictures.size()));
            const Run run = eqmap(QStringList{QStringLiteral("--render")} + input +
                                  QStringList{QStringLiteral("-o"), pictures.last(), QStringLiteral("--map"),
                                              QStringLiteral("7"), QStringLiteral("--x3")});
            QVERIFY2(run.status == 0, qPrintable(run.error));
        }
        QCOMPARE(QImage(pictures[1]), QImage(pictures[0]));
        QVERIFY(QImage(pictures[2]) != QImage(pictures[0])); // 29 m is drawn at the surface
    }

    void fetch_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("says");
        // Two events in FDSN text follow the header. Noto at 07:10:09.480 UTC is expected as 16 10
        // 9.48 in JST.
        const QByteArray events = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|"
                                  "ContributorID|MagType|Magnitude|MagAuthor|EventLocationName\n"
                                  "a|2024-01-01T07:10:09.480|37.4874|137.2710|10|us|us|us|a|Mww|7.5|us|Noto\n"
                                  "b|2024-01-02T00:00:00|31.5|134.2|20|us|us|us|b|mb|4.0|us|Off the map\n";
        // The body is wrapped in an HTTP/1.1 response with the given status line. Content-Length
        // comes from the body size, and the connection closes after it.
        auto http = [](const QByteArray& status, const QByteArray& body) {
            return "HTTP/1.1 " + status +
                   "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
        };
        // Map 4's box covers the event at 31.5 N 134.2 E, which its picture does not show.
        QTest::newRow("events, kept on the map")
            << http("200 OK", events) << 0
            << QStringList{QStringLiteral("2024 1 1 16 10 9.48 37.4874 137.2710 10 7.5 Noto Mww")} << "";
        // A 204 carries no body. It gives status 3, as when filters keep nothing.
        QTest::newRow("no events") << QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n") << 3
                                   << QStringList() << "no events";
        // The service's own text must reach the message, with status 1.
        QTest::newRow("service's error")
            << http("503 Service Unavailable", "Error 503: down for maintenance\n") << 1 << QStringList()
            << "down for maintenance";
        // kSilent comes from ScriptedServer.h. With --timeout 2 this row expects status 1 and
        // checks no text.
        QTest::newRow("no answer in time") << kSilent << 1 << QStringList() << "";
        // Escape bytes sit in both the status line and the body. The expected text shows the
        // body's bytes written out as visible \x escapes.
        QTest::newRow("terminal controls in the service's words, shown as escapes")
            << http("400 Bad\x1b[2J Request", "Error 400: \x1b]0;owned\x07"
                                              "bad starttime\x1b[2J\n")
            << 1 << QStringList() << "\\x1b]0;owned\\x07bad starttime\\x1b[2J";
    }
    void fetch() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QFETCH(QString, says);
        // The row's answer is queued in server.answers, and the request heads are read back from
        // server.requests.
        ScriptedServer server;
        QVERIFY(server.listen());
        server.answers << answer;
        const QString service = QStringLiteral("http://127.0.0.1:%1/fdsnws/event/1/").arg(server.port());
        const Run run =
            eqmap({QStringLiteral("--fetch"), service, QStringLiteral("-o"), out(), QStringLiteral("--from"),
                   QStringLiteral("2024-01-01"), QStringLiteral("--to"), QStringLiteral("2024-01-08"),
                   QStringLiteral("--region"), QStringLiteral("4"), QStringLiteral("--min-mag"),
                   QStringLiteral("2.5"), QStringLiteral("--timeout"), QStringLiteral("2")});
        // Exactly one request is made in every row, the silent one included.
        QCOMPARE(server.requests.size(), 1);
        // The query: a JST week as UTC, map 4's covering box, the magnitude, the text format.
        const QByteArray head = server.requests.first();
        // The request line is method, target and version split by spaces. The target is prefixed
        // with a dummy host only so that QUrl can parse its query.
        const QUrlQuery query(
            QUrl(QStringLiteral("http://x") + QString::fromLatin1(head.split(' ').value(1))));
        QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("text"));
        // --from 2024-01-01 in JST is 2023-12-31T15:00:00 UTC, 9 h earlier. --to 2024-01-08
        // likewise gives 2024-01-07T15:00:00.
        QCOMPARE(query.queryItemValue(QStringLiteral("starttime")), QStringLiteral("2023-12-31T15:00:00"));
        QCOMPARE(query.queryItemValue(QStringLiteral("endtime")), QStringLiteral("2024-01-07T15:00:00"));
        // Two bounds of map 4's box are checked: 31 on the south side and 144 on the east.
        QCOMPARE(query.queryItemValue(QStringLiteral("minlatitude")).toDouble(), 31.0);
        QCOMPARE(query.queryItemValue(QStringLiteral("maxlongitude")).toDouble(), 144.0);
        QCOMPARE(query.queryItemValue(QStringLiteral("minmagnitude")).toDouble(), 2.5);
        // The request head must carry the text eqmap/.
        QVERIFY2(head.contains("eqmap/"), head.constData());
        QCOMPARE(run.status, status);
        QVERIFY2(run.error.contains(says), qPrintable(run.error));
        QVERIFY2(!run.error.contains(u'\x1b'), qPrintable(run.error)); // nothing for the terminal to act on
        if (status != 0) {
            QVERIFY(!QFile::exists(out()));
            return;
        }
        // Only Noto is written. Event b, at 31.5 N 134.2 E, is inside the box asked of the service
        // but is dropped.
        QCOMPARE(linesOf(fileBytes(out())), lines);
    }

    // --region takes one box for every command: east of 180 given past 180, as --convert and
    // --render take it, is asked of the service in its two halves.
    void fetchAcross180() {
        ScriptedServer server;
        QVERIFY(server.listen());
        // A single 204 answer is queued.
        server.answers << QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        const QString service = QStringLiteral("http://127.0.0.1:%1/fdsnws/event/1/").arg(server.port());
        // East 200 lies 20 degrees past 180. The box from 170 to 200 must be asked as 170 to 180
        // and -180 to -160, since 200 - 360 = -160.
        const Run run = eqmap({QStringLiteral("--fetch"), service, QStringLiteral("-o"), out(),
                               QStringLiteral("--region"), QStringLiteral("30,60,170,200"),
                               QStringLiteral("--timeout"), QStringLiteral("2")});
        QCOMPARE(run.status, 3); // no events: both halves asked
        QStringList boxes;
        // minlongitude and maxlongitude are collected from each request, in the order received.
        for (const QByteArray& head : std::as_const(server.requests)) {
            const QUrlQuery query(
                QUrl(QStringLiteral("http://x") + QString::fromLatin1(head.split(' ').value(1))));
            boxes << query.queryItemValue(QStringLiteral("minlongitude")) + u' ' +
                         query.queryItemValue(QStringLiteral("maxlongitude"));
        }
        // The half west of 180 must be asked first.
        QCOMPARE(boxes, QStringList({QStringLiteral("170 180"), QStringLiteral("-180 -160")}));
    }
};

// Runs every private slot in order, each data row included.
QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
