/*
 * Turns the program's arguments into a CommandLine: an action, which is the window, render,
 * convert, fetch, figure, help, version or an error, together with that action's settings. parse
 * builds the option table, registers it with QCommandLineParser alongside Qt's own GUI options
 * (hidden from the help), and stops early for help or version. The mode comes from whichever
 * option names an input. A shared pass then refuses stray files and any option that mode does not
 * take, and only after that does the mode's parser from kModeParsers read and check its own
 * values. Each check yields a one-line Error, and the first one found becomes the result with
 * Action::Error.
 */
#include "cli/CommandLine.h"

#include "fdsn/FdsnServices.h"
#include "figure/FigureFile.h"
#include "figure/FigureFrames.h"
#include "figure/FigureSection.h"
#include "maps/BaseMaps.h"
#include "picture/FramePattern.h"
#include "picture/PictureFile.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Qt's own options for any GUI program, which QApplication takes off the command line itself.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "display",
    "session",     "geometry",           "title"};
// These take no value, so they are registered apart from the value options above. Registering both
// lists keeps QCommandLineParser::parse from failing on them as unknown options, and QApplication
// reads them itself.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Builds the list of services shown in the --fetch description: the name of each built-in service,
// in their order, joined by ", ".
QString serviceNames() {
    QStringList names;
    for (const FdsnService& service : FdsnServices::builtIn())
        names << service.name;
    return names.join(QLatin1String(", "));
}

// The modes of the command line: the window, and one for each option that names a mode's input.
// A new mode is a Mode, the option row that `selects` it, and its parser in kModeParsers.
enum class Mode { Window, Render, Convert, Fetch, Figure };
using Modes = unsigned;
// Each mode is one bit, placed by its position in the enum: Window 1, Render 2, Convert 4, Fetch
// 8, Figure 16. A set of modes is an OR of these bits, and testing whether a set holds a mode is a
// single AND.
constexpr Modes bit(Mode mode) {
    return 1u << unsigned(mode);
}
// The modes that read a list or catalogue and write what they make to -o.
constexpr Modes kListModes = bit(Mode::Render) | bit(Mode::Convert) | bit(Mode::Fetch) | bit(Mode::Figure);

// eqmap's own options, one for each row of the table.
enum class Key {
    // Each key needs exactly one row in optionTable, because Given::longName dereferences its
    // search result without checking for the end.
    Help,
    Version,
    Render,
    Convert,
    Fetch,
    Figure,
    Output,
    Shape,
    Map,
    Record,
    All,
    X3,
    Frames,
    Delay,
    Format,
    Zone,
    MinMag,
    Region,
    From,
    To,
    MinDepth,
    MaxDepth,
    DepthUnit,
    Timeout,
    View,
    Size,
    WidthMm,
    Dpi,
    Line,
    HalfWidth,
    Exaggeration,
    SectionLine,
    Title,
    Legend,
    Colour,
    DepthSteps,
    Labels
};

// One option of eqmap's own. The help lists them in the table's order.
struct Option {
    // The key by which the parsers ask for this option, independent of its spelling on the command
    // line.
    Key key;
    QStringList names; // the long name last: errors name the option by it
    QString description{};
    QString valueName{}; // empty for an option without a value
    Modes modes = 0;     // the modes that take it (help and version end the parse before any mode)
    // Why a mode other than the window refuses it, "%1" the option; the window's reason is one
    // for every option.
    QString refusal{};
    // Only the four input options (--render, --convert, --fetch, --figure) set this. parse counts
    // those given and refuses more than one.
    std::optional<Mode> selects = {}; // the mode it names the input of
};

// Copies the names in the order given, so the table's convention of putting the long name last
// survives into QCommandLineOption and Given::longName.
QStringList optionNames(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list;
}

// Built at each parse, so that its texts come in the language installed. A new option is a row
// here, with the modes that take it, and its reading in those modes' parsers.
std::vector<Option> optionTable() {
    // Refusal texts shared by several rows. Each keeps "%1", which parse fills with the refused
    // option's long name, e.g. "--shape".
    const QString renderOnly = CommandLine::tr("The option \"%1\" goes with --render only.");
    const QString notFetched =
        CommandLine::tr("The option \"%1\" does not go with --fetch: a service answers in FDSN text.");
    // The modes that take --format and --depth-unit: render, convert and figure, i.e. every list
    // mode except fetch.
    const Modes renderOrConvert = bit(Mode::Render) | bit(Mode::Convert) | bit(Mode::Figure);
    const QString figureOnly = CommandLine::tr("The option \"%1\" goes with --figure only.");
    // A row without a refusal is either taken by every list mode, so that only the window refuses
    // it and with its own text, or selects a mode, or is help or version, which end the parse
    // first.
    return {
        // Help and version are options of our own, so that their descriptions come in the
        // language installed like every other line of the help.
        {.key = Key::Help,
         .names = optionNames({"h", "help"}),
         .description = CommandLine::tr("Shows this help.")},
        {.key = Key::Version,
         .names = optionNames({"v", "version"}),
         .description = CommandLine::tr("Shows the version of eqmap.")},
        {.key = Key::Render,
         .names = optionNames({"render"}),
         .description =
             CommandLine::tr("Draws a picture of the list or catalogue in LIST (- for standard input) "
                             "without the window, and saves it."),
         .valueName = CommandLine::tr("LIST"),
         .modes = bit(Mode::Render),
         .selects = Mode::Render},
        {.key = Key::Convert,
         .names = optionNames({"convert"}),
         .description = CommandLine::tr("Converts the catalogue in INPUT (- for standard input) to a list of "
                                        "twelve fields a record, every record that passes the filters."),
         .valueName = CommandLine::tr("INPUT"),
         .modes = bit(Mode::Convert),
         .selects = Mode::Convert},
        {.key = Key::Fetch,
         .names = optionNames({"fetch"}),
         .description = CommandLine::tr("Fetches the events of a time range and region from an FDSN event "
                                        "service: %1, or the service's address ending in /fdsnws/event/1/.")
                            .arg(serviceNames()),
         .valueName = CommandLine::tr("SERVICE"),
         .modes = bit(Mode::Fetch),
         .selects = Mode::Fetch},
        {.key = Key::Figure,
         .names = optionNames({"figure"}),
         .description =
             CommandLine::tr("Draws a figure of every event of the catalogue or list in INPUT (- for "
                             "standard input) that passes the filters, of any region at any size, "
                             "and saves it as PDF, SVG or PNG (with its world file, NAME.pgw)."),
         .valueName = CommandLine::tr("INPUT"),
         .modes = bit(Mode::Figure),
         .selects = Mode::Figure},
        {.key = Key::Output,
         .names = optionNames({"o", "output"}),
         .description =
             CommandLine::tr("With --render, the picture's file: PNG, GIF or BMP, as its name ends. "
                             "With --convert or --fetch, the list's file (- for standard output). "
                             "With --figure, the figure's file: PDF, SVG or PNG."),
         .valueName = CommandLine::tr("FILE"),
         .modes = kListModes},
        {.key = Key::Shape,
         .names = optionNames({"shape"}),
         .description = CommandLine::tr("ie for a list with a record on each line, fields side by side "
                                        "(LOAD(IE), the default); nn for one field on each line (LOAD(NN))."),
         .valueName = CommandLine::tr("SHAPE"),
         .modes = bit(Mode::Render),
         .refusal = renderOnly},
        {.key = Key::Map,
         .names = optionNames({"map"}),
         .description = CommandLine::tr("The base map: 1 to 6 the regional maps from the Ryukyu Islands to "
                                        "Hokkaido, 7 the Far East (4, central Honshu, by default)."),
         .valueName = CommandLine::tr("N"),
         .modes = bit(Mode::Render) | bit(Mode::Figure),
         .refusal = CommandLine::tr("The option \"%1\" goes with --render or --figure only.")},
        {.key = Key::Record,
         .names = optionNames({"record"}),
         .description = CommandLine::tr("Draws record N of the list (1 by default)."),
         .valueName = CommandLine::tr("N"),
         .modes = bit(Mode::Render),
         .refusal = renderOnly},
        {.key = Key::All,
         .names = optionNames({"all"}),
         .description = CommandLine::tr("Draws every record of the list, as ALL does."),
         .modes = bit(Mode::Render),
         .refusal = renderOnly},
        {.key = Key::X3,
         .names = optionNames({"x3"}),
         .description =
             CommandLine::tr("Triples the depth lines, as the x3 Depth box does (on the Far East map)."),
         .modes = bit(Mode::Render),
         .refusal = renderOnly},
        {.key = Key::Frames,
         .names = optionNames({"frames"}),
         .description = CommandLine::tr("Draws one picture for each record: each as --record draws it, "
                                        "build-up with the records before it, as stepping down with STAY "
                                        "ticked does. The picture's name holds the frame's number "
                                        "(frames/eq-%04d.png), or ends in .gif for one animated picture. "
                                        "With --figure, one event a frame or the events building up in "
                                        "time order, the newest marked."),
         .valueName = CommandLine::tr("each|build-up"),
         .modes = bit(Mode::Render) | bit(Mode::Figure),
         .refusal = CommandLine::tr("The option \"%1\" goes with --render or --figure only.")},
        {.key = Key::Delay,
         .names = optionNames({"delay"}),
         .description = CommandLine::tr("The time between the frames of an animated GIF, in milliseconds "
                                        "(200 by default)."),
         .valueName = CommandLine::tr("MS"),
         .modes = bit(Mode::Render) | bit(Mode::Figure),
         .refusal = CommandLine::tr("The option \"%1\" goes with --render or --figure only.")},
        {.key = Key::Format,
         .names = optionNames({"format"}),
         .description =
             CommandLine::tr("The input's format: auto (found from the content, the default), fdsn, "
                             "csv, geojson, quakeml, jma, table, ie or nn."),
         .valueName = CommandLine::tr("FORMAT"),
         .modes = renderOrConvert,
         .refusal = notFetched},
        {.key = Key::Zone,
         .names = optionNames({"tz"}),
         .description = CommandLine::tr("The zone of the times written and of --from and --to: jst (Japan "
                                        "Standard Time, the default) or utc."),
         .valueName = CommandLine::tr("ZONE"),
         .modes = kListModes},
        {.key = Key::MinMag,
         .names = optionNames({"min-mag"}),
         .description = CommandLine::tr("Keeps the events of magnitude M or more."),
         .valueName = CommandLine::tr("M"),
         .modes = kListModes},
        {.key = Key::Region,
         .names = optionNames({"region"}),
         .description = CommandLine::tr("Keeps the events on base map N (1 to 7), or in the box S,N,W,E of "
                                        "latitudes and longitudes."),
         .valueName = CommandLine::tr("REGION"),
         .modes = kListModes},
        {.key = Key::From,
         .names = optionNames({"from"}),
         .description = CommandLine::tr("Keeps the events from time T on (2024-01-01, 2024-01-01T16:10)."),
         .valueName = CommandLine::tr("T"),
         .modes = kListModes},
        {.key = Key::To,
         .names = optionNames({"to"}),
         .description = CommandLine::tr("Keeps the events before time T."),
         .valueName = CommandLine::tr("T"),
         .modes = kListModes},
        {.key = Key::MinDepth,
         .names = optionNames({"min-depth"}),
         .description = CommandLine::tr("Keeps the events D km deep or more."),
         .valueName = CommandLine::tr("D"),
         .modes = kListModes},
        {.key = Key::MaxDepth,
         .names = optionNames({"max-depth"}),
         .description = CommandLine::tr("Keeps the events D km deep or less."),
         .valueName = CommandLine::tr("D"),
         .modes = kListModes},
        {.key = Key::DepthUnit,
         .names = optionNames({"depth-unit"}),
         .description =
             CommandLine::tr("The unit of the input's depths, m or km, for a file that gives them in "
                             "another unit than its format states (QuakeML states metres, the "
                             "others kilometres)."),
         .valueName = CommandLine::tr("UNIT"),
         .modes = renderOrConvert,
         .refusal = notFetched},
        {.key = Key::Timeout,
         .names = optionNames({"timeout"}),
         .description =
             CommandLine::tr("With --fetch, gives up when the service says nothing for SECONDS (30 "
                             "by default)."),
         .valueName = CommandLine::tr("SECONDS"),
         .modes = bit(Mode::Fetch),
         .refusal = CommandLine::tr("The option \"%1\" goes with --fetch only.")},
        {.key = Key::View,
         .names = optionNames({"view"}),
         .description = CommandLine::tr("With --figure, oblique (the viewer's bird's-eye view, hypocentres "
                                        "below their epicentres; the default), plan (epicentres on "
                                        "latitudes and longitudes) or section (a cross-section along "
                                        "--line, distance across and depth down; no world file)."),
         .valueName = CommandLine::tr("VIEW"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Size,
         .names = optionNames({"size"}),
         .description =
             CommandLine::tr("With --figure, the size in pixels, WxH (1600x1200), or W alone for the "
                             "height of the region's shape (800 by default)."),
         .valueName = CommandLine::tr("SIZE"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::WidthMm,
         .names = optionNames({"width-mm"}),
         .description = CommandLine::tr("With --figure, the width in millimetres at the --dpi resolution, "
                                        "the height of the region's shape."),
         .valueName = CommandLine::tr("MM"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Dpi,
         .names = optionNames({"dpi"}),
         .description = CommandLine::tr("With --figure, dots per inch (96 by default): lines are given in "
                                        "points, and a PDF's or SVG's page measures the pixels at it."),
         .valueName = CommandLine::tr("N"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Line,
         .names = optionNames({"line"}),
         .description =
             CommandLine::tr("With --figure, a cross-section's line from A to A' in degrees, along "
                             "the great circle: for --view section, or marked by --section-line."),
         .valueName = CommandLine::tr("LAT1,LON1,LAT2,LON2"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::HalfWidth,
         .names = optionNames({"half-width"}),
         .description = CommandLine::tr("With --line, the band on either side of the line whose events a "
                                        "section draws, in km."),
         .valueName = CommandLine::tr("KM"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Exaggeration,
         .names = optionNames({"exaggeration"}),
         .description = CommandLine::tr("With --view section, the depth's scale over the distance's (1 by "
                                        "default)."),
         .valueName = CommandLine::tr("X"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::SectionLine,
         .names = optionNames({"section-line"}),
         .description = CommandLine::tr("With --figure in plan or oblique view, marks --line and its "
                                        "--half-width band on the map."),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Title,
         .names = optionNames({"title"}),
         .description = CommandLine::tr("With --figure, the title above the map (by default the time "
                                        "range and the count of the events drawn)."),
         .valueName = CommandLine::tr("TEXT"),
         // Without a mode it is Qt's -title, the window's title, which QApplication takes itself.
         .modes = bit(Mode::Figure) | bit(Mode::Window),
         .refusal = figureOnly},
        {.key = Key::Legend,
         .names = optionNames({"legend"}),
         .description =
             CommandLine::tr("With --figure, all (the default: frame ticks, scale bar, colour bar, "
                             "magnitude legend, title and attribution around the map) or none "
                             "(the map alone)."),
         .valueName = CommandLine::tr("WHICH"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Colour,
         .names = optionNames({"colour"}),
         .description = CommandLine::tr("With --figure, colours the events by depth (the default), by time "
                                        "(oldest to newest) or none (one colour)."),
         .valueName = CommandLine::tr("BY"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::DepthSteps,
         .names = optionNames({"depth-steps"}),
         .description = CommandLine::tr("With --figure, depth classes in km, one colour each: rising "
                                        "bounds separated by commas (0,30,70,150,300,700)."),
         .valueName = CommandLine::tr("KM,KM,..."),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
        {.key = Key::Labels,
         .names = optionNames({"labels"}),
         .description = CommandLine::tr("With --figure, labels (magnitude and depth) for all events or for "
                                        "those of magnitude N and more (MN, M6); none by default. A label "
                                        "that would overprint another is left out."),
         .valueName = CommandLine::tr("WHICH"),
         .modes = bit(Mode::Figure),
         .refusal = figureOnly},
    };
}

// The options found on the command line, asked for by key.
class Given {
  public:
    // Holds references only. The parser and the table must outlive the Given, as they do in parse,
    // where all three are locals of the same scope.
    Given(const QCommandLineParser& parser, const std::vector<Option>& options)
        : parser_(parser), options_(options) {}
    // Asks by the long name, which QCommandLineParser treats as any of the option's names: "-o x"
    // and "--output x" both set Output.
    bool isSet(Key key) const { return parser_.isSet(longName(key)); }
    QString value(Key key) const { return parser_.value(longName(key)); }
    // The option as errors name it: "--output" for -o.
    QString name(Key key) const { return QStringLiteral("--") + longName(key); }

  private:
    // A linear search of the table; the key must have a row, since the found iterator is
    // dereferenced. constLast relies on the long name being last, so Output yields "output" and
    // not "o".
    QString longName(Key key) const {
        return std::find_if(options_.begin(), options_.end(), [key](const Option& o) { return o.key == key; })
            ->names.constLast();
    }
    // Borrowed, not owned: the parser that has already parsed the arguments.
    const QCommandLineParser& parser_;
    // Borrowed, not owned: the same table the parser was built from, so the long names match.
    const std::vector<Option>& options_;
};

// The user's error in one line; empty when there is none.
using Error = QString;

bool number(const QString& text, std::optional<double>& into) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return false;
    into = value;
    return true;
}

// The import's options, common to --render, --convert and --fetch.
Error readImport(const Given& given, ImportOptions& import) {
    // formatFromName returns nothing for a name it does not know. The error then quotes the text
    // exactly as typed.
    if (given.isSet(Key::Format)) {
        const auto found = Catalogue::formatFromName(given.value(Key::Format));
        if (!found)
            return CommandLine::tr(
                       "Unknown format \"%1\": auto, fdsn, csv, geojson, quakeml, jma, table, ie or nn.")
                .arg(given.value(Key::Format));
        import.format = *found;
    }
    if (given.isSet(Key::Zone)) {
        // Lower-cased so that "UTC", "Utc" and "utc" all match, while the error message still
        // quotes the original text.
        const QString value = given.value(Key::Zone).toLower();
        if (value == QLatin1String("jst"))
            import.zone = Catalogue::Zone::Jst;
        else if (value == QLatin1String("utc"))
            import.zone = Catalogue::Zone::Utc;
        else
            return CommandLine::tr("Unknown zone \"%1\": jst or utc.").arg(given.value(Key::Zone));
    }
    if (given.isSet(Key::DepthUnit)) {
        const QString value = given.value(Key::DepthUnit).toLower();
        if (value == QLatin1String("m"))
            import.depthUnit = Catalogue::DepthUnit::Metres;
        else if (value == QLatin1String("km"))
            import.depthUnit = Catalogue::DepthUnit::Kilometres;
        else
            return CommandLine::tr("Unknown depth unit \"%1\": m or km.").arg(given.value(Key::DepthUnit));
    }
    // number writes the magnitude into the filter's optional only when it succeeds, so a failed
    // parse leaves the filter without a minimum.
    if (given.isSet(Key::MinMag) && !number(given.value(Key::MinMag), import.filter.minMag))
        return CommandLine::tr("Magnitude \"%1\" is not a number.").arg(given.value(Key::MinMag));
    // One loop serves both depth bounds, sharing the parse and the error message. Each pair points
    // at the optional it fills inside import.filter.
    for (const auto& [key, into] : {std::pair{Key::MinDepth, &import.filter.minDepth},
                                    std::pair{Key::MaxDepth, &import.filter.maxDepth}})
        if (given.isSet(key) && !number(given.value(key), *into))
            return CommandLine::tr("Depth \"%1\" is not a number of km.").arg(given.value(key));
    // parseRegion yields either a map number or a box of S,N,W,E degrees. Exactly one of
    // filter.map and filter.box is set from it.
    if (given.isSet(Key::Region)) {
        const auto parsed = Catalogue::parseRegion(given.value(Key::Region));
        if (!parsed)
            return CommandLine::tr("Unknown region \"%1\": a map 1 to 7, or S,N,W,E in degrees.")
                .arg(given.value(Key::Region));
        if (const int* m = std::get_if<int>(&*parsed))
            import.filter.map = *m;
        else
            import.filter.box = std::get<Catalogue::Box>(*parsed);
    }
    // Each time option is parsed straight into its optional. An empty result from parseTime leaves
    // that optional empty and ends the parse with an error.
    for (const auto& [key, into] :
         {std::pair{Key::From, &import.filter.from}, std::pair{Key::To, &import.filter.to}}) {
        if (!given.isSet(key)) continue;
        *into = Catalogue::parseTime(given.value(key));
        if (!*into)
            return CommandLine::tr(
                       "Time \"%1\" is not a date and time such as 2024-01-01 or 2024-01-01T16:10.")
                .arg(given.value(key));
    }
    // Equal times are refused too. --from keeps events from T on and --to keeps those before T, so
    // "--from 2024-01-01 --to 2024-01-01" would keep nothing.
    if (import.filter.from && import.filter.to && *import.filter.to <= *import.filter.from)
        return CommandLine::tr("--to must come after --from.");
    // An empty QString means there is no error. Every caller tests isEmpty on the result.
    return {};
}

// A list written by --convert or --fetch: to a file, or "-" for standard output.
Error needListFile(const Given& given, Key mode) {
    // The mode's key is used only to name it in the message, e.g. "--fetch needs the list's file".
    if (given.isSet(Key::Output)) return {};
    return CommandLine::tr("%1 needs the list's file: -o LIST (- for standard output).")
        .arg(given.name(mode));
}

// The shared pass in parse has already refused more than one file, so only the first can be
// present.
Error parseWindow(const Given&, const QStringList& files, CommandLine& line) {
    // Without a file, line.file keeps its default.
    if (!files.isEmpty()) line.file = files.constFirst();
    // The window would stay blank until the input ended, which a pipe may never do.
    if (line.file == QLatin1String("-"))
        return CommandLine::tr(
            "The window does not read standard input: give it a file, or draw or convert a "
            "list on a pipe with --render - or --convert -.");
    return {};
}

// The -o check comes before readImport, so a missing output file is the first error reported.
Error parseConvert(const Given& given, const QStringList&, CommandLine& line) {
    if (Error error = needListFile(given, Key::Convert); !error.isEmpty()) return error;
    ImportOptions import;
    if (Error error = readImport(given, import); !error.isEmpty()) return error;
    // The input is passed as typed, "-" included, for the converter to open.
    line.convert = {given.value(Key::Convert), given.value(Key::Output), import};
    return {};
}

Error parseFetch(const Given& given, const QStringList&, CommandLine& line) {
    if (Error error = needListFile(given, Key::Fetch); !error.isEmpty()) return error;
    // The request is filled in place in line.fetch, so a later error still returns with some
    // fields already set. parse then marks the line as an error.
    FetchRequest& request = line.fetch;
    if (Error error = readImport(given, request.import); !error.isEmpty()) return error;
    request.service = given.value(Key::Fetch);
    request.output = given.value(Key::Output);
    // The time range is copied from the filter into the request itself, so the request holds it
    // both here and in import.filter.
    request.from = request.import.filter.from;
    request.to = request.import.filter.to;
    if (given.isSet(Key::Timeout)) {
        bool ok = false;
        const int seconds = given.value(Key::Timeout).toInt(&ok);
        // Whole seconds from 1 to 3600 inclusive: "30" is accepted, while "0", "90s" and "4000"
        // are refused.
        if (!ok || seconds < 1 || seconds > 3600)
            return CommandLine::tr("Timeout \"%1\" is not a number of seconds from 1 to 3600.")
                .arg(given.value(Key::Timeout));
        request.timeout = std::chrono::seconds(seconds);
    }
    // resolve checks the name or address and supplies its own error text, which is returned
    // unchanged. request.service keeps the text as the user typed it.
    if (const FdsnServiceChoice choice = FdsnServices::resolve(request.service); !choice.ok)
        return choice.error;
    return {};
}

Error parseRender(const Given& given, const QStringList&, CommandLine& line) {
    // The output is checked first, so "--render list" without -o fails here before any other
    // option is read.
    if (!given.isSet(Key::Output)) return CommandLine::tr("--render needs the picture's file: -o PICTURE.");
    RenderRequest& request = line.render;
    if (Error error = readImport(given, request.import); !error.isEmpty()) return error;
    request.list = given.value(Key::Render);
    request.output = given.value(Key::Output);
    // The nn format sets one record field per line as the default shape. The --shape block that
    // follows overrides it, so "--format nn --shape ie" draws side by side; this line must
    // therefore come before that block.
    if (request.import.format == Catalogue::Format::ListNn) request.shape = ListShape::OnePerLine;
    if (given.isSet(Key::Shape)) {
        const QString value = given.value(Key::Shape).toLower();
        if (value == QLatin1String("ie"))
            request.shape = ListShape::SideBySide;
        else if (value == QLatin1String("nn"))
            request.shape = ListShape::OnePerLine;
        else
            return CommandLine::tr("Unknown shape \"%1\": ie or nn.").arg(given.value(Key::Shape));
    }
    if (given.isSet(Key::Map)) {
        bool ok = false;
        request.map = given.value(Key::Map).toInt(&ok);
        // The upper bound is the number of base maps, which the message gives as 7.
        if (!ok || request.map < 1 || request.map > int(kBaseMaps.size()))
            return CommandLine::tr("Unknown map \"%1\": 1 to 7.").arg(given.value(Key::Map));
    }
    const bool record = given.isSet(Key::Record), all = given.isSet(Key::All);
    // Both choose which records to draw, so only one of them may be given.
    if (record && all) return CommandLine::tr("--record and --all cannot go together.");
    request.all = all;
    if (record) {
        bool ok = false;
        request.record = given.value(Key::Record).toInt(&ok);
        // toInt refuses "two" and "1.5"; the bound refuses "0" and "-3". Record numbers start at
        // 1.
        if (!ok || request.record < 1)
            return CommandLine::tr("Record \"%1\" is not a record number: 1 or more.")
                .arg(given.value(Key::Record));
    }
    request.exaggerateDepth = given.isSet(Key::X3);
    // Frames: their kind, where they go, and the time between them in an animation.
    if (given.isSet(Key::Frames)) {
        const QString kind = given.value(Key::Frames).toLower();
        if (kind != QLatin1String("each") && kind != QLatin1String("build-up"))
            return CommandLine::tr("Unknown frames \"%1\": each or build-up.").arg(given.value(Key::Frames));
        // Frames draw every record, so the single-record and all-record choices contradict them.
        if (record || all)
            return CommandLine::tr("--frames draws every record: it goes with neither --record nor --all.");
        request.frames =
            kind == QLatin1String("each") ? RenderRequest::Frames::Each : RenderRequest::Frames::BuildUp;
        // The output name decides the form the frames take: numbered files, one animation, or an
        // invalid name whose error is returned as it is.
        const FramePattern pattern = FramePattern::parse(request.output);
        if (pattern.kind() == FramePattern::Kind::Invalid) return pattern.error();
        if (given.isSet(Key::Delay)) {
            if (pattern.kind() != FramePattern::Kind::Animation)
                return CommandLine::tr("--delay goes with one animated GIF only.");
            bool ok = false;
            request.delayMs = given.value(Key::Delay).toInt(&ok);
            // The bounds are inclusive, from 0 up to 655350 milliseconds.
            if (!ok || request.delayMs < 0 || request.delayMs > 655350)
                return CommandLine::tr("Delay \"%1\" is not a time: 0 to 655350 milliseconds.")
                    .arg(given.value(Key::Delay));
        }
    } else if (given.isSet(Key::Delay)) {
        // A delay without frames has nothing to space out, so it is refused rather than ignored.
        return CommandLine::tr("--delay goes with --frames only.");
    }
    // A single picture needs a name whose ending gives a known format. Frame names were already
    // checked through FramePattern above.
    if (request.frames == RenderRequest::Frames::None && PictureFile::formatOf(request.output).isEmpty())
        return PictureFile::unknownFormat(request.output);
    return {};
}

// A section's line, for --view section or for --section-line to mark on a map. A section is placed
// by its line alone: a map or region to frame it is refused, not silently dropped.
Error readSection(const Given& given, FigureRequest& request) {
    // `section` is true only when parseFigure set request.section to an empty SectionLine for
    // --view section, so this must run after the view is read.
    const bool section = request.section.has_value(), marked = given.isSet(Key::SectionLine);
    // A section view and a marked section line are separate uses of --line, and only one may be
    // chosen.
    if (section && marked)
        return CommandLine::tr(
            "--section-line marks a section on a map: it does not go with --view section.");
    if (section && (given.isSet(Key::Map) || given.isSet(Key::Region)))
        return CommandLine::tr(
            "A section is placed by its line: --map and --region do not go with --view section.");
    // Exaggeration stretches the depth axis, and only a section has one.
    if (given.isSet(Key::Exaggeration) && !section)
        return CommandLine::tr("--exaggeration goes with --view section only.");
    // With neither a section nor a marked line, --line and --half-width have no use, so they are
    // refused. Otherwise there is nothing more to read.
    if (!section && !marked) {
        if (given.isSet(Key::Line) || given.isSet(Key::HalfWidth))
            return CommandLine::tr("--line and --half-width go with --view section or --section-line.");
        return {};
    }
    // Both uses need the line and its band. The message names whichever of the two asked for them.
    if (!given.isSet(Key::Line) || !given.isSet(Key::HalfWidth))
        return CommandLine::tr("%1 needs its line and band: --line LAT1,LON1,LAT2,LON2 --half-width KM.")
            .arg(section ? QStringLiteral("--view section") : given.name(Key::SectionLine));
    SectionLine line;
    const QStringList ends = given.value(Key::Line).split(u',');
    std::array<std::optional<double>, 4> values;
    // Parses at most four pieces, and a piece that is not a number leaves its slot empty.
    // "35,139,36" fails on the count and "35,139,36,x" on the empty fourth slot.
    for (qsizetype i = 0; i < ends.size() && i < 4; ++i)
        number(ends[i].trimmed(), values[size_t(i)]);
    if (ends.size() != 4 ||
        !std::all_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
        return CommandLine::tr("Line \"%1\" is not four numbers: LAT1,LON1,LAT2,LON2 in degrees.")
            .arg(given.value(Key::Line));
    line.lat1 = *values[0], line.lon1 = *values[1], line.lat2 = *values[2], line.lon2 = *values[3];
    std::optional<double> halfWidth;
    // !(x > 0) refuses zero and negative widths, so "0" and "-5" both fail.
    if (!number(given.value(Key::HalfWidth), halfWidth) || !(*halfWidth > 0))
        return CommandLine::tr("Half-width \"%1\" is not a distance: a number of km more than 0.")
            .arg(given.value(Key::HalfWidth));
    line.halfWidthKm = *halfWidth;
    // This is reached only for a section, since it was refused above otherwise. Without the
    // option, the SectionLine's own exaggeration stays.
    if (given.isSet(Key::Exaggeration)) {
        std::optional<double> exaggeration;
        if (!number(given.value(Key::Exaggeration), exaggeration) || !(*exaggeration > 0))
            return CommandLine::tr("Exaggeration \"%1\" is not a factor: a number more than 0.")
                .arg(given.value(Key::Exaggeration));
        line.exaggeration = *exaggeration;
    }
    // The geometry check supplies its own message, which is returned as it is.
    if (QString fault = SectionGeometry::fault(line); !fault.isEmpty()) return fault;
    // The same line either becomes the section that is drawn, or the mark laid over a plan or
    // oblique map.
    if (section)
        request.section = line;
    else
        request.style.sectionLine = line;
    return {};
}

// --colour, --depth-steps and --labels: how a figure's events look.
Error readSymbols(const Given& given, FigureStyle& style) {
    // Lower-cased, so "Depth" and "DEPTH" also match. Without the option the style keeps its own
    // colouring.
    if (given.isSet(Key::Colour)) {
        const QString value = given.value(Key::Colour).toLower();
        if (value == QLatin1String("depth"))
            style.colour = ColourBy::Depth;
        else if (value == QLatin1String("time"))
            style.colour = ColourBy::Time;
        else if (value == QLatin1String("none"))
            style.colour = ColourBy::None;
        else
            return CommandLine::tr("Unknown colouring \"%1\": depth, time or none.")
                .arg(given.value(Key::Colour));
    }
    if (given.isSet(Key::DepthSteps)) {
        const QString value = given.value(Key::DepthSteps);
        std::vector<double> steps;
        // Each part must be a number strictly above the one before it. Any failure empties
        // `steps`, so the size check below reports it: "0,30,70" passes, "0,30,30" fails at the
        // third part, and "5" fails as a single bound.
        for (const QString& part : value.split(u',')) {
            std::optional<double> step;
            if (!number(part.trimmed(), step) || (!steps.empty() && *step <= steps.back())) {
                steps.clear();
                break;
            }
            steps.push_back(*step);
        }
        if (steps.size() < 2)
            return CommandLine::tr("Depth steps \"%1\" are not depth classes: at least two numbers of km, "
                                   "rising, separated by commas (0,30,70,150,300,700).")
                .arg(value);
        style.depthSteps = std::move(steps);
    }
    if (given.isSet(Key::Labels)) {
        const QString value = given.value(Key::Labels).trimmed();
        std::optional<double> from;
        // "all" sets the threshold to minus infinity, so every magnitude is at or above it. "M6"
        // or "m6.5" takes the number after the M, giving 6 and 6.5. A bare "M" or "Mx" is refused.
        if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            style.labelsFrom = -std::numeric_limits<double>::infinity();
        else if (value.startsWith(u'M', Qt::CaseInsensitive) && number(value.mid(1), from))
            style.labelsFrom = *from;
        else
            return CommandLine::tr("Unknown labels \"%1\": all, or M and a magnitude (M6) for those of it "
                                   "and more.")
                .arg(value);
    }
    return {};
}

Error parseFigure(const Given& given, const QStringList&, CommandLine& line) {
    if (!given.isSet(Key::Output))
        return CommandLine::tr("--figure needs the figure's file: -o FIGURE.pdf|.svg|.png.");
    // The request is filled in place in line.figure, in the order of the checks below.
    FigureRequest& request = line.figure;
    if (Error error = readImport(given, request.import); !error.isEmpty()) return error;
    // The region frames the figure: it filters nothing.
    Catalogue::Filter& filter = request.import.filter;
    // readImport put --region into the filter, but for a figure it frames the map instead of
    // filtering events. std::exchange moves each value into the request and leaves the filter's
    // map and box empty.
    request.map = std::exchange(filter.map, std::nullopt);
    request.box = std::exchange(filter.box, std::nullopt);
    request.input = given.value(Key::Figure);
    request.output = given.value(Key::Output);
    if (given.isSet(Key::Frames)) {
        const QString kind = given.value(Key::Frames).toLower();
        if (kind != QLatin1String("each") && kind != QLatin1String("build-up"))
            return CommandLine::tr("Unknown frames \"%1\": each or build-up.").arg(given.value(Key::Frames));
        request.frames =
            kind == QLatin1String("each") ? FigureRequest::Frames::Each : FigureRequest::Frames::BuildUp;
        // A name of unknown kind counts as PNG here, so FramePattern judges it next. Only a known
        // PDF or SVG name is refused at this step.
        if (FigureFile::kindOf(request.output).value_or(FigureFile::Kind::Png) != FigureFile::Kind::Png)
            return CommandLine::tr("The frames of a figure are PNG or GIF pictures, not PDF or SVG.");
        const FramePattern pattern = FramePattern::parse(request.output);
        // An empty refusal means the frame name is accepted.
        if (QString refused = FigureFrames::refusal(pattern); !refused.isEmpty()) return refused;
        if (given.isSet(Key::Delay)) {
            if (pattern.kind() != FramePattern::Kind::Animation)
                return CommandLine::tr("--delay goes with one animated GIF only.");
            bool ok = false;
            request.delayMs = given.value(Key::Delay).toInt(&ok);
            if (!ok || request.delayMs < 0 || request.delayMs > 655350)
                return CommandLine::tr("Delay \"%1\" is not a time: 0 to 655350 milliseconds.")
                    .arg(given.value(Key::Delay));
        }
    } else if (given.isSet(Key::Delay)) {
        return CommandLine::tr("--delay goes with --frames only.");
    } else if (!FigureFile::kindOf(request.output)) {
        return FigureFile::unknownKind(request.output);
    }
    if (given.isSet(Key::Map)) {
        // A map number from --region already sits in request.map, so --map is allowed only when
        // --region is absent.
        if (given.isSet(Key::Region)) return CommandLine::tr("--map and --region cannot go together.");
        bool ok = false;
        request.map = given.value(Key::Map).toInt(&ok);
        if (!ok || *request.map < 1 || *request.map > int(kBaseMaps.size()))
            return CommandLine::tr("Unknown map \"%1\": 1 to 7.").arg(given.value(Key::Map));
    }
    // A section view leaves request.view unchanged and marks the section with an empty
    // SectionLine, which readSection then fills.
    if (given.isSet(Key::View)) {
        const QString value = given.value(Key::View).toLower();
        if (value == QLatin1String("oblique"))
            request.view = FigureView::Oblique;
        else if (value == QLatin1String("plan"))
            request.view = FigureView::Plan;
        else if (value == QLatin1String("section"))
            request.section = SectionLine{};
        else
            return CommandLine::tr("Unknown view \"%1\": oblique, plan or section.")
                .arg(given.value(Key::View));
    }
    // This must run after the view is read above, since readSection tells a section from a map by
    // request.section.
    if (Error error = readSection(given, request); !error.isEmpty()) return error;
    if (request.section && request.frames != FigureRequest::Frames::None)
        return CommandLine::tr("--frames draws maps: it does not go with --view section.");
    // The resolution is read before --width-mm, which converts millimetres to pixels at this dpi.
    if (given.isSet(Key::Dpi)) {
        bool ok = false;
        request.dotsPerInch = given.value(Key::Dpi).toInt(&ok);
        if (!ok || request.dotsPerInch < 10 || request.dotsPerInch > 2400)
            return CommandLine::tr("Resolution \"%1\" is not a number of dots per inch from 10 to 2400.")
                .arg(given.value(Key::Dpi));
    }
    if (given.isSet(Key::Size) && given.isSet(Key::WidthMm))
        return CommandLine::tr("--size and --width-mm cannot go together.");
    if (given.isSet(Key::Size)) {
        // "1600x1200" gives 1600 by 1200, and "800" gives width 800 with height 0, leaving the
        // height to the region's shape. okHeight starts true so that a single side passes, and
        // "1x2x3" is refused by the count.
        const QStringList sides = given.value(Key::Size).toLower().split(u'x');
        bool ok = false, okHeight = true;
        const int width = sides.constFirst().toInt(&ok);
        const int height = sides.size() == 2 ? sides.constLast().toInt(&okHeight) : 0;
        if (!ok || !okHeight || sides.size() > 2 || width < 1 || width > kLargestFigureSide ||
            (sides.size() == 2 && (height < 1 || height > kLargestFigureSide)))
            return CommandLine::tr("Size \"%1\" is not a figure's: each side from 1 to %2 pixels.")
                .arg(given.value(Key::Size))
                .arg(kLargestFigureSide);
        request.size = QSize(width, height);
        // The product is taken in 64 bits so that two large sides cannot overflow int. Each side
        // alone was already bounded above.
        if (qint64(width) * height > kLargestFigureArea)
            return CommandLine::tr("Size \"%1\" is past a figure's %2 million pixels.")
                .arg(given.value(Key::Size))
                .arg(kLargestFigureArea / 1000000);
    }
    if (given.isSet(Key::WidthMm)) {
        std::optional<double> mm;
        // pixelsAcross returns 0 for a width it cannot give, and text that is not a number yields
        // 0 as well, so both reach the same error.
        const int width =
            number(given.value(Key::WidthMm), mm) ? FigureFile::pixelsAcross(*mm, request.dotsPerInch) : 0;
        if (width == 0)
            return CommandLine::tr(
                       "Width \"%1\" mm is not a figure's at %2 dots per inch: from one pixel to %3.")
                .arg(given.value(Key::WidthMm))
                .arg(request.dotsPerInch)
                .arg(kLargestFigureSide);
        // Height 0, as with --size W alone: the region's shape sets the height.
        request.size = QSize(width, 0);
    }
    // Copied whether or not --title was given.
    request.style.title = given.value(Key::Title);
    if (given.isSet(Key::Legend)) {
        const QString value = given.value(Key::Legend).toLower();
        if (value != QLatin1String("all") && value != QLatin1String("none"))
            return CommandLine::tr("Unknown legend \"%1\": all or none.").arg(given.value(Key::Legend));
        // "all" keeps the frame, scale bar, legends and title, and "none" draws the map alone.
        request.style.legend = value == QLatin1String("all");
    }
    if (Error error = readSymbols(given, request.style); !error.isEmpty()) return error;
    // Checked last, because framing depends on the size and the view read above.
    if (request.box && !FigureFrame::forBox(*request.box, request.size, request.view))
        return CommandLine::tr("The region \"%1\" cannot be framed: south below north, each side at least "
                               "0.001 degrees, and the figure at most %2 pixels a side.")
            .arg(given.value(Key::Region))
            .arg(kLargestFigureSide);
    return {};
}

// Each mode, what it ends in, and its parser, which turns the options given into the mode's
// settings and checks what only the mode checks. It runs once the shared pass has found only
// options the mode takes, and the window's file or none.
struct ModeParser {
    // The mode this row serves. The lookup in parse needs one row for every Mode.
    Mode mode;
    // The action set on the CommandLine when the mode's parser returns no error.
    CommandLine::Action action;
    // Reads the mode's options into the CommandLine and returns the first error found, or an empty
    // one.
    Error (*parse)(const Given&, const QStringList& files, CommandLine&);
};
// Searched by mode, so the order of the rows does not matter.
const ModeParser kModeParsers[] = {
    {Mode::Window, CommandLine::Action::Window, parseWindow},
    {Mode::Render, CommandLine::Action::Render, parseRender},
    {Mode::Convert, CommandLine::Action::Convert, parseConvert},
    {Mode::Fetch, CommandLine::Action::Fetch, parseFetch},
    {Mode::Figure, CommandLine::Action::Figure, parseFigure},
};

} // namespace

// Builds a fresh table on each call, so the help text and every error come in the language
// installed at that moment.
CommandLine CommandLine::parse(const QStringList& arguments) {
    const std::vector<Option> options = optionTable();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Shows earthquake hypocentre lists on maps of Japan and the Far East in a bird's-eye view.\n"
           "Without options it opens the window (with FILE in its paste box); with --render it draws a "
           "picture without it, with --convert it converts a catalogue, with --fetch it fetches one."));
    // Single-dash words read as long options, so "-title X" and "-platform X" parse the way Qt's
    // own GUI options are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addPositionalArgument(tr("FILE"), tr("A list or catalogue to open in the window's paste box."),
                                 tr("[FILE]"));
    for (const Option& option : options)
        parser.addOption(QCommandLineOption(option.names, option.description, option.valueName));
    // Each Qt value option is registered, hidden from the help, so that parse does not fail on it.
    // A name that is also one of ours is skipped, since the parser would then hold two options of
    // one name.
    for (const char* name : kQtValueOptions) {
        const bool ours = std::any_of(options.begin(), options.end(), [&](const Option& option) {
            return option.names.contains(QLatin1String(name));
        });
        if (ours) continue; // -title: ours with --figure, Qt's for the window
        // Giving a value name makes the option take a value, as "-style fusion" does.
        QCommandLineOption qt(QLatin1String(name), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption qt{QLatin1String(name)};
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }

    CommandLine line;
    // Marks the line as an error with the given one-line text, and returns the line for parse to
    // return in turn.
    auto error = [&](const QString& text) {
        line.action = Action::Error;
        line.text = text;
        return line;
    };
    // Fails on an unknown option, or an option missing its value, using Qt's own message.
    if (!parser.parse(arguments)) return error(parser.errorText());
    const Given given(parser, options);
    // Help is tested before version, so when both are given, help wins.
    if (given.isSet(Key::Help)) {
        line.action = Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (given.isSet(Key::Version)) {
        line.action = Action::Version;
        line.text = QStringLiteral("eqmap %1\n").arg(QCoreApplication::applicationVersion());
        return line;
    }

    // The mode, from the option that names its input; then only the options it takes.
    Mode mode = Mode::Window;
    // Counts the input options given. The last one found in table order sets the mode, which
    // matters only when exactly one is given.
    int modes = 0;
    for (const Option& option : options)
        if (option.selects && given.isSet(option.key)) {
            mode = *option.selects;
            ++modes;
        }
    if (modes > 1) return error(tr("--render, --convert, --fetch and --figure cannot go together."));
    const QStringList files = parser.positionalArguments();
    // The window takes at most one positional file, and the list modes none, since their input
    // comes with their option.
    if (files.size() > (mode == Mode::Window ? 1 : 0))
        return error(tr("Unexpected argument \"%1\": the window opens one file, and --render, --convert and "
                        "--fetch take theirs with the option.")
                         .arg(files.constLast()));
    for (const Option& option : options) {
        // An option is skipped when the mode takes it or when it was not given. The first one left
        // in table order is refused: the window uses its one general text, any other mode the
        // option's own refusal.
        if ((option.modes & bit(mode)) || !given.isSet(option.key)) continue;
        return error((mode == Mode::Window
                          ? tr("The option \"%1\" goes with --render, --convert, --fetch or --figure only.")
                          : option.refusal)
                         .arg(given.name(option.key)));
    }
    // Every Mode has a row in kModeParsers, so the search always finds one.
    const ModeParser& parse = *std::find_if(std::begin(kModeParsers), std::end(kModeParsers),
                                            [mode](const ModeParser& p) { return p.mode == mode; });
    // The mode parser's error goes through the same error path, so the line returns as
    // Action::Error with that text.
    if (const Error refused = parse.parse(given, files, line); !refused.isEmpty()) return error(refused);
    // The action is set only once the mode's parser has accepted everything.
    line.action = parse.action;
    return line;
}
