// The command line read without running it: which options each mode takes, what the shared pass
// says of an option a mode refuses, a value missing or an option given twice, and the settings
// each mode's parser hands on. The modes' own work is tested by running eqmap (tst_render,
// tst_convert).
#include "cli/CommandLine.h"

#include <QTest>

#include <cmath>

namespace {

// Rows write SERVICE and the row helpers swap in this text, so expected texts that quote the
// service match what the parser stored; these tests only parse, so nothing contacts it.
const QString kService = QStringLiteral("http://127.0.0.1:1/fdsnws/event/1/");

// A set value prints through QString::number and an empty one as "-", e.g. a minimum magnitude of
// 2.5 prints "2.5" and no depth bounds print "-..-".
QString optional(const std::optional<double>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The qint64 overload prints the from and to times as whole numbers, e.g. 1704067200000 for --from
// 2024-01-01 in the rows below.
QString optional(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The settings a mode's parser filled in, in one line; an error's text as it is.
QString settings(const CommandLine& line) {
    // The import settings are appended to the line of each mode that has them, in a fixed order:
    // format, zone and depth unit as ints, then the filter.
    const auto import = [](const ImportOptions& o) {
        return QStringLiteral(" format %1 zone %2 unit %3 mag %4 depth %5..%6 map %7 from %8 to %9")
            .arg(int(o.format))
            .arg(int(o.zone))
            .arg(int(o.depthUnit))
            .arg(optional(o.filter.minMag), optional(o.filter.minDepth), optional(o.filter.maxDepth))
            .arg(o.filter.map ? QString::number(*o.filter.map) : QStringLiteral("-"))
            .arg(optional(o.filter.from), optional(o.filter.to));
    };
    // One case per action; Help and Version carry no settings, and Error returns the parser's
    // message as it is so sharedPass can compare it word for word.
    switch (line.action) {
    case CommandLine::Action::Window:
        return QStringLiteral("window ") + line.file;
    case CommandLine::Action::Render: {
        const RenderRequest& r = line.render;
        // arg(r.list, r.output) fills %1 and %2 together; each chained arg after it takes the
        // lowest placeholder still left, ending with delayMs in %9.
        return QStringLiteral("render %1 to %2 shape %3 map %4 record %5 all %6 x3 %7 frames %8 delay %9")
                   .arg(r.list, r.output)
                   .arg(int(r.shape))
                   .arg(r.map)
                   .arg(r.record)
                   .arg(int(r.all))
                   .arg(int(r.exaggerateDepth))
                   .arg(int(r.frames))
                   .arg(r.delayMs) +
               import(r.import);
    }
    case CommandLine::Action::Convert:
        return QStringLiteral("convert %1 to %2").arg(line.convert.input, line.convert.output) +
               import(line.convert.import);
    case CommandLine::Action::Fetch: {
        const FetchRequest& f = line.fetch;
        return QStringLiteral("fetch %1 to %2 timeout %3 from %4 to %5")
                   .arg(f.service, f.output)
                   .arg(f.timeout.count())
                   .arg(optional(f.from), optional(f.to)) +
               import(f.import);
    }
    case CommandLine::Action::Figure: {
        const FigureRequest& f = line.figure;
        // The box prints as south,north,west,east, so "--region -30,-10,170,-170" comes back in
        // the same order, and as "-" when the figure has none.
        const QString box = f.box ? QStringLiteral("%1,%2,%3,%4")
                                        .arg(f.box->south)
                                        .arg(f.box->north)
                                        .arg(f.box->west)
                                        .arg(f.box->east)
                                  : QStringLiteral("-");
        return QStringLiteral("figure %1 to %2 view %3 map %4 box %5 size %6x%7 dpi %8")
                   .arg(f.input, f.output)
                   .arg(int(f.view))
                   .arg(f.map ? QString::number(*f.map) : QStringLiteral("-"), box)
                   .arg(f.size.width())
                   .arg(f.size.height())
                   .arg(f.dotsPerInch) +
               import(f.import);
    }
    case CommandLine::Action::Help:
        return QStringLiteral("help");
    case CommandLine::Action::Version:
        return QStringLiteral("version");
    case CommandLine::Action::Error:
        return line.text;
    }
    // Reached only by an action value outside the cases listed above.
    return {};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    // What is refused before any mode reads a value: the first option, in the help's order, that
    // the mode does not take, with the mode's reason; a missing value; two modes at once.
    void sharedPass_data() {
        QTest::addColumn<QStringList>("arguments"); // SERVICE: an address no test answers at
        QTest::addColumn<QString>("error");
        // Each row swaps SERVICE in its arguments for kService and reads the expected error as
        // UTF-8.
        auto row = [](const char* name, QStringList arguments, const char* error) {
            for (QString& argument : arguments)
                argument.replace(QLatin1String("SERVICE"), kService);
            QTest::newRow(name) << arguments << QString::fromUtf8(error);
        };
        // Without a mode, any import, render, output or timeout option gets one message naming the
        // four modes.
        row("an import option on the window", {"--tz", "utc"},
            "The option \"--tz\" goes with --render, --convert, --fetch or --figure only.");
        row("a render option on the window", {"--x3", "list.txt"},
            "The option \"--x3\" goes with --render, --convert, --fetch or --figure only.");
        // -o is reported by its long name, "--output".
        row("-o on the window, named by its long name", {"-o", "x"},
            "The option \"--output\" goes with --render, --convert, --fetch or --figure only.");
        row("--timeout on the window", {"--timeout", "5"},
            "The option \"--timeout\" goes with --render, --convert, --fetch or --figure only.");
        // --map comes first in the arguments, yet --output is named, since refusals follow the
        // help's order rather than the order given.
        row("the window names the first it refuses in the help's order", {"--map", "3", "-o", "x"},
            "The option \"--output\" goes with --render, --convert, --fetch or --figure only.");
        row("a render option with --convert", {"--convert", "c", "-o", "x", "--x3"},
            "The option \"--x3\" goes with --render only.");
        row("a render option with --fetch", {"--fetch", "SERVICE", "-o", "x", "--map", "3"},
            "The option \"--map\" goes with --render or --figure only.");
        // --format and --depth-unit are refused with --fetch with a reason of their own rather
        // than the list of modes that take them.
        row("--format with --fetch", {"--fetch", "SERVICE", "-o", "x", "--format", "fdsn"},
            "The option \"--format\" does not go with --fetch: a service answers in FDSN text.");
        row("--depth-unit with --fetch", {"--fetch", "SERVICE", "-o", "x", "--depth-unit", "m"},
            "The option \"--depth-unit\" does not go with --fetch: a service answers in FDSN text.");
        row("--timeout with --render", {"--render", "l", "-o", "x.png", "--timeout", "5"},
            "The option \"--timeout\" goes with --fetch only.");
        row("--timeout with --convert", {"--convert", "c", "-o", "x", "--timeout", "5"},
            "The option \"--timeout\" goes with --fetch only.");
        row("a mode names the first it refuses in the help's order",
            {"--convert", "c", "-o", "x", "--timeout", "5", "--delay", "3"},
            "The option \"--delay\" goes with --render or --figure only.");
        // The refused --map is reported although the bad format "xls" comes earlier, so refusals
        // are checked before any value is read.
        row("a refused option before a bad value",
            {"--convert", "c", "-o", "x", "--format", "xls", "--map", "3"},
            "The option \"--map\" goes with --render or --figure only.");
        row("a refused option before a missing -o", {"--render", "l", "--timeout", "5"},
            "The option \"--timeout\" goes with --fetch only.");
        // Two modes at once are reported ahead of everything else, a refused --x3 included in the
        // next row.
        row("two modes", {"--render", "l", "--convert", "c", "-o", "x"},
            "--render, --convert, --fetch and --figure cannot go together.");
        row("two modes before a refused option", {"--convert", "c", "--fetch", "SERVICE", "--x3"},
            "--render, --convert, --fetch and --figure cannot go together.");
        row("a figure option with --render", {"--render", "l", "-o", "x.png", "--view", "plan"},
            "The option \"--view\" goes with --figure only.");
        row("a figure with a render option", {"--figure", "l", "-o", "x.png", "--x3"},
            "The option \"--x3\" goes with --render only.");
        row("a figure without its file", {"--figure", "l"},
            "--figure needs the figure's file: -o FIGURE.pdf|.svg|.png.");
        row("a figure as GIF", {"--figure", "l", "-o", "x.gif"},
            "The figure \"x.gif\" was not saved: its name must end in .pdf, .svg or .png.");
        row("a figure framed by a map and a box",
            {"--figure", "l", "-o", "x.pdf", "--map", "4", "--region", "30,40,130,140"},
            "--map and --region cannot go together.");
        // 30 to 30.0001 spans 0.0001 degree of latitude, under the 0.001 degree each side must
        // have.
        row("a figure's box narrower than 0.001 degree",
            {"--figure", "l", "-o", "x.pdf", "--region", "30,30.0001,130,140"},
            "The region \"30,30.0001,130,140\" cannot be framed: south below north, each side at least 0.001 "
            "degrees, "
            "and the figure at most 20000 pixels a side.");
        row("a figure past the largest side", {"--figure", "l", "-o", "x.png", "--size", "20001x100"},
            "Size \"20001x100\" is not a figure's: each side from 1 to 20000 pixels.");
        // 20000 × 20000 is 400 million pixels: each side is within 20000, yet the product is past
        // 100 million.
        row("a figure past 100 million pixels", {"--figure", "l", "-o", "x.png", "--size", "20000x20000"},
            "Size \"20000x20000\" is past a figure's 100 million pixels.");
        // 2000 mm at 300 dots per inch is 2000 / 25.4 × 300, about 23622 pixels, past 20000.
        row("a figure's width in mm past the largest side",
            {"--figure", "l", "-o", "x.png", "--width-mm", "2000", "--dpi", "300"},
            "Width \"2000\" mm is not a figure's at 300 dots per inch: from one pixel to 20000.");
        row("a figure of an unknown view", {"--figure", "l", "-o", "x.svg", "--view", "side"},
            "Unknown view \"side\": oblique, plan or section.");
        row("a figure's unknown colouring", {"--figure", "l", "-o", "x.png", "--colour", "magnitude"},
            "Unknown colouring \"magnitude\": depth, time or none.");
        // Falling steps, a single step and a step that is not a number all draw the same message.
        row("depth steps falling", {"--figure", "l", "-o", "x.png", "--depth-steps", "0,70,30"},
            "Depth steps \"0,70,30\" are not depth classes: at least two numbers of km, rising, separated "
            "by commas (0,30,70,150,300,700).");
        row("one depth step", {"--figure", "l", "-o", "x.png", "--depth-steps", "30"},
            "Depth steps \"30\" are not depth classes: at least two numbers of km, rising, separated by "
            "commas (0,30,70,150,300,700).");
        row("a depth step not a number", {"--figure", "l", "-o", "x.png", "--depth-steps", "0,30,deep"},
            "Depth steps \"0,30,deep\" are not depth classes: at least two numbers of km, rising, "
            "separated by commas (0,30,70,150,300,700).");
        row("labels of a magnitude without its M", {"--figure", "l", "-o", "x.png", "--labels", "6"},
            "Unknown labels \"6\": all, or M and a magnitude (M6) for those of it and more.");
        row("labels with --render", {"--render", "l", "-o", "x.png", "--labels", "all"},
            "The option \"--labels\" goes with --figure only.");
        // A missing value names the option as typed, whether it is -o at the end or a mode such as
        // --fetch.
        row("a value missing at the end", {"--render", "l", "-o"}, "Missing value after '-o'.");
        row("a mode without its input", {"--fetch"}, "Missing value after '--fetch'.");
        // An unknown option is reported even though --help follows it, whereas --help wins over a
        // refused option in settingsOfEachMode.
        row("an unknown option before --help", {"--colours", "--help"}, "Unknown option 'colours'.");
        // -platform is taken as one of Qt's options and so needs a value.
        row("Qt's options need their value too", {"-platform"}, "Missing value after '-platform'.");
        row("a second file for the window", {"a.txt", "b.txt"},
            "Unexpected argument \"b.txt\": the window opens one file, and --render, --convert and --fetch "
            "take theirs with the option.");
        row("a file beside a mode", {"--convert", "c", "-o", "x", "a.txt"},
            "Unexpected argument \"a.txt\": the window opens one file, and --render, --convert and --fetch "
            "take theirs with the option.");
        // Then each mode's own checks, -o first.
        row("--convert without -o, before a bad value", {"--convert", "c", "--format", "xls"},
            "--convert needs the list's file: -o LIST (- for standard output).");
        row("--fetch without -o", {"--fetch", "SERVICE"},
            "--fetch needs the list's file: -o LIST (- for standard output).");
        row("--render without -o", {"--render", "l", "--map", "9"},
            "--render needs the picture's file: -o PICTURE.");
        // --map is given twice and only the last value, 9, is checked.
        row("an option given twice: the last value",
            {"--render", "l", "-o", "x.png", "--map", "3", "--map", "9"}, "Unknown map \"9\": 1 to 7.");
        // The import's --tz mars is reported before the mode's --map 9.
        row("the import's values before the mode's",
            {"--render", "l", "-o", "x.jpg", "--tz", "mars", "--map", "9"},
            "Unknown zone \"mars\": jst or utc.");
        // --to equal to --from is refused, so --to must be strictly later.
        row("--to not after --from",
            {"--convert", "c", "-o", "x", "--from", "2024-01-02", "--to", "2024-01-02"},
            "--to must come after --from.");
        // 3601 is one second past the largest timeout of 3600.
        row("a fetch's timeout out of range", {"--fetch", "SERVICE", "-o", "x", "--timeout", "3601"},
            "Timeout \"3601\" is not a number of seconds from 1 to 3600.");
        row("standard input for the window", {"-"},
            "The window does not read standard input: give it a file, or draw or convert a list on a pipe "
            "with --render - or --convert -.");
    }
    // Each row must end in the Error action, with settings returning the message itself for the
    // comparison.
    void sharedPass() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // The program name goes first, as in argv, ahead of the row's arguments.
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("eqmap")} + arguments);
        QCOMPARE(settings(line), error);
        QCOMPARE(int(line.action), int(CommandLine::Action::Error));
    }

    // The values each mode's parser reads reach that mode's settings, and only those.
    void settingsOfEachMode_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("settings");
        // The import settings printed when no import option is given: every enum 0 and no filter
        // set.
        const char* const defaults = " format 0 zone 0 unit 0 mag - depth -..- map - from - to -";
        // The helper swaps SERVICE in both the arguments and the expected text, so the fetch row's
        // "fetch SERVICE to x" matches the stored service.
        auto row = [&](const char* name, QStringList arguments, QString expected) {
            for (QString& argument : arguments)
                argument.replace(QLatin1String("SERVICE"), kService);
            QTest::newRow(name) << arguments << expected.replace(QLatin1String("SERVICE"), kService);
        };
        // Qt's own -style fusion and -reverse are passed over and the one remaining argument is
        // the window's file.
        row("the window with Qt's options and a file", {"-style", "fusion", "-reverse", "a.txt"},
            QStringLiteral("window a.txt"));
        // --help wins over the refused --map that comes before it.
        row("help before a refused option", {"--map", "3", "--help"}, QStringLiteral("help"));
        // A single-dash -render and the --output=x.png form are both read; the defaults are map 4,
        // record 1, frames 0 and delay 200.
        row("render's defaults", {"-render", "l", "--output=x.png"},
            QStringLiteral("render l to x.png shape 0 map 4 record 1 all 0 x3 0 frames 0 delay 200") +
                defaults);
        row("render's own options", {"--render", "l", "-o", "x.png", "--map", "7", "--x3", "--record", "3"},
            QStringLiteral("render l to x.png shape 0 map 7 record 3 all 0 x3 1 frames 0 delay 200") +
                defaults);
        // The one import option --format nn sets both the render's shape and the import format.
        row("render's frames, and the shape from --format nn",
            {"--render", "l", "-o", "f.gif", "--frames", "Build-Up", "--delay", "50", "--format", "nn"},
            QStringLiteral(
                "render l to f.gif shape 1 map 4 record 1 all 0 x3 0 frames 2 delay 50 format 8 zone "
                "0 unit 0 mag - depth -..- map - from - to -"));
        // With --render, --region 3 goes to the import filter's map while the render's own map
        // stays at its default 4.
        row("render with --all and an import filter",
            {"--render", "l", "-o", "x.bmp", "--all", "--region", "3"},
            QStringLiteral(
                "render l to x.bmp shape 0 map 4 record 1 all 1 x3 0 frames 0 delay 200 format 0 zone 0 "
                "unit 0 mag - depth -..- map 3 from - to -"));
        // A figure's defaults: no view option, no map or box, 800 pixels wide with height 0, and
        // 96 dots per inch.
        row("figure's defaults", {"--figure", "c", "-o", "f.png"},
            QStringLiteral("figure c to f.png view 0 map - box - size 800x0 dpi 96") + defaults);
        // --region frames a figure and filters nothing: the import's filter keeps no map.
        row("figure's own options, the region out of the filter",
            {"--figure", "c", "-o", "f.pdf", "--view", "PLAN", "--region", "4", "--size", "1600x1200",
             "--dpi", "300", "--min-mag", "3"},
            QStringLiteral(
                "figure c to f.pdf view 1 map 4 box - size 1600x1200 dpi 300 format 0 zone 0 unit 0 mag 3 "
                "depth -..- map - from - to -"));
        // A box from 170 to -170 is kept as given, and 170 mm at 300 dots per inch is 170 / 25.4 ×
        // 300, about 2007.9, giving a width of 2008.
        row("figure's box across 180 and its width in mm",
            {"--figure", "c", "-o", "f.svg", "--region", "-30,-10,170,-170", "--width-mm", "170", "--dpi",
             "300"},
            QStringLiteral("figure c to f.svg view 0 map - box -30,-10,170,-170 size 2008x0 dpi 300") +
                defaults);
        // A mode given twice keeps its last input, d.
        row("a mode given twice: the last input", {"--convert", "c", "--convert", "d", "-o", "x"},
            QStringLiteral("convert d to x") + defaults);
        // --tz UTC and --depth-unit M are read whatever their case, and - serves as both input and
        // output.
        row("convert's import options",
            {"--convert", "-", "-o", "-", "--tz", "UTC", "--depth-unit", "M", "--min-mag", "2.5",
             "--min-depth", "10", "--max-depth", "70", "--from", "2024-01-01"},
            QStringLiteral(
                "convert - to - format 0 zone 1 unit 1 mag 2.5 depth 10..70 map - from 1704067200000 "
                "to -"));
        // --from and --to with --fetch set both the fetch's own range and the import filter's;
        // 1704153600000 − 1704067200000 = 86400000 ms, one day.
        row("fetch's time range and timeout",
            {"--fetch", "SERVICE", "-o", "x", "--timeout", "5", "--from", "2024-01-01", "--to", "2024-01-02",
             "--min-mag", "4"},
            QStringLiteral("fetch SERVICE to x timeout 5 from 1704067200000 to 1704153600000 format 0 zone 0 "
                           "unit 0 mag 4 depth -..- map - from 1704067200000 to 1704153600000"));
    }
    // The :: is needed because QFETCH declares a local named settings that hides the free
    // function.
    void settingsOfEachMode() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, settings);
        QCOMPARE(::settings(CommandLine::parse(QStringList{QStringLiteral("eqmap")} + arguments)), settings);
    }

    // A figure's title and legend reach its style; -title without a mode stays Qt's (the window's
    // title), and another mode refuses them.
    void figureDecorations_data() {
        // An empty error means the line must parse; title and legend are checked only for a
        // figure.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // empty: parsed
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("legend");
        const QStringList figure{QStringLiteral("--figure"), QStringLiteral("c"), QStringLiteral("-o"),
                                 QStringLiteral("f.pdf")};
        // With no decoration options a figure gets an empty title and a legend.
        QTest::newRow("defaults: every decoration, the default title") << figure << ""
                                                                       << "" << true;
        // A non-Latin title passes through unchanged, and --legend ALL is read whatever its case.
        QTest::newRow("a Japanese title, legend all")
            << figure + QStringList{"--title", "東北地方の地震", "--legend", "ALL"} << ""
            << "東北地方の地震" << true;
        // With --figure present, Qt's single-dash -title goes to the figure's title.
        QTest::newRow("-title as one dash, legend none")
            << figure + QStringList{"-title", "x", "--legend", "none"} << ""
            << "x" << false;
        QTest::newRow("an unknown legend")
            << figure + QStringList{"--legend", "some"} << "Unknown legend \"some\": all or none."
            << "" << true;
        QTest::newRow("--legend with --render")
            << QStringList{"--render", "l", "-o", "x.png", "--legend", "none"}
            << "The option \"--legend\" goes with --figure only."
            << "" << true;
        // Without a mode, -title parses without error but leaves no figure whose title could be
        // checked.
        QTest::newRow("the window's -title") << QStringList{"-title", "Viewer"} << ""
                                             << "" << true;
    }
    void figureDecorations() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(QString, title);
        QFETCH(bool, legend);
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("eqmap")} + arguments);
        if (!error.isEmpty()) {
            QCOMPARE(line.action, CommandLine::Action::Error);
            QCOMPARE(line.text, error);
            return;
        }
        // On an unexpected error the parser's message becomes the failure text.
        QVERIFY2(line.action != CommandLine::Action::Error, qPrintable(line.text));
        // Actions other than a figure have no style to check, as with the window's -title.
        if (line.action != CommandLine::Action::Figure) return;
        QCOMPARE(line.figure.style.title, title);
        QCOMPARE(line.figure.style.legend, legend);
    }

    // --colour, --depth-steps and --labels reach the figure's style; without them, the style's
    // defaults (by depth, a continuous scale, no labels).
    void figureSymbols_data() {
        // labelsFrom uses NaN for no labels and minus infinity for every label, since any
        // magnitude is at least minus infinity.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("labelsFrom"); // NaN: no labels
        const QStringList figure{"--figure", "c", "-o", "f.pdf"};
        const double none = NAN, all = -INFINITY;
        QTest::newRow("the defaults") << figure << int(ColourBy::Depth) << QList<double>{} << none;
        QTest::newRow("by time, every label") << figure + QStringList{"--colour", "Time", "--labels", "ALL"}
                                              << int(ColourBy::Time) << QList<double>{} << all;
        QTest::newRow("one colour, labels from M6.5")
            << figure + QStringList{"--colour", "none", "--labels", "m6.5"} << int(ColourBy::None)
            << QList<double>{} << 6.5;
        // Spaces after commas are accepted and a fractional step such as 70.5 is kept.
        QTest::newRow("depth classes with spaces and a fraction")
            << figure + QStringList{"--depth-steps", "0, 30,70.5,700"} << int(ColourBy::Depth)
            << QList<double>{0, 30, 70.5, 700} << none;
    }
    // depthSteps is copied into a QList so it compares with the expected list whatever container
    // holds it.
    void figureSymbols() {
        QFETCH(QStringList, arguments);
        QFETCH(int, colour);
        QFETCH(QList<double>, steps);
        QFETCH(double, labelsFrom);
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("eqmap")} + arguments);
        QCOMPARE(int(line.action), int(CommandLine::Action::Figure));
        const FigureStyle& style = line.figure.style;
        QCOMPARE(int(style.colour), colour);
        QCOMPARE(QList<double>(style.depthSteps.begin(), style.depthSteps.end()), steps);
        // NaN never equals itself, so presence is compared against isnan first and the value only
        // when labels are set.
        QCOMPARE(style.labelsFrom.has_value(), !std::isnan(labelsFrom));
        if (style.labelsFrom) QCOMPARE(*style.labelsFrom, labelsFrom);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every private slot of TestCommandLine.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
