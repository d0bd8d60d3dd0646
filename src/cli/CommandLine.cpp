#include "cli/CommandLine.h"

#include "fdsn/FdsnServices.h"
#include "maps/BaseMaps.h"
#include "picture/FramePattern.h"
#include "picture/PictureFile.h"

#include <QCommandLineParser>

namespace {

// Qt's own options for any GUI program, which QApplication takes off the command line itself.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "display",
    "session",     "geometry",           "title"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString serviceNames() {
    QStringList names;
    for (const FdsnService& service : FdsnServices::builtIn())
        names << service.name;
    return names.join(QLatin1String(", "));
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Shows earthquake hypocentre lists on maps of Japan and the Far East in a bird's-eye view.\n"
           "Without options it opens the window (with FILE in its paste box); with --render it draws a "
           "picture without it, with --convert it converts a catalogue, with --fetch it fetches one."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are options of our own, so that their descriptions come in the language
    // installed like every other line of the help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     tr("Shows the version of eqmap."));
    parser.addPositionalArgument(tr("FILE"), tr("A list or catalogue to open in the window's paste box."),
                                 tr("[FILE]"));
    const QCommandLineOption renderList(
        QStringLiteral("render"),
        tr("Draws a picture of the list or catalogue in LIST (- for standard input) without the window, "
           "and saves it."),
        tr("LIST"));
    const QCommandLineOption convertInput(
        QStringLiteral("convert"),
        tr("Converts the catalogue in INPUT (- for standard input) to a list of twelve fields a record, "
           "every record that passes the filters."),
        tr("INPUT"));
    const QCommandLineOption fetchService(
        QStringLiteral("fetch"),
        tr("Fetches the events of a time range and region from an FDSN event service: %1, or the service's "
           "address ending in /fdsnws/event/1/.")
            .arg(serviceNames()),
        tr("SERVICE"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        tr("With --render, the picture's file: PNG, GIF or BMP, as its name ends. "
           "With --convert or --fetch, the list's file (- for standard output)."),
        tr("FILE"));
    const QCommandLineOption shape(
        QStringLiteral("shape"),
        tr("ie for a list with a record on each line, fields side by side (LOAD(IE), the "
           "default); nn for one field on each line (LOAD(NN))."),
        tr("SHAPE"));
    const QCommandLineOption map(
        QStringLiteral("map"),
        tr("The base map: 1 to 6 the regional maps from the Ryukyu Islands to Hokkaido, 7 "
           "the Far East (4, central Honshu, by default)."),
        tr("N"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    tr("Draws record N of the list (1 by default)."), tr("N"));
    const QCommandLineOption all(QStringLiteral("all"), tr("Draws every record of the list, as ALL does."));
    const QCommandLineOption x3(
        QStringLiteral("x3"), tr("Triples the depth lines, as the x3 Depth box does (on the Far East map)."));
    const QCommandLineOption frames(
        QStringLiteral("frames"),
        tr("Draws one picture for each record: each as --record draws it, build-up with the records "
           "before it, as stepping down with STAY ticked does. The picture's name holds the "
           "frame's number (frames/eq-%04d.png), or ends in .gif for one animated picture."),
        tr("each|build-up"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   tr("The time between the frames of an animated GIF, in milliseconds "
                                      "(200 by default)."),
                                   tr("MS"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        tr("The input's format: auto (found from the content, the default), fdsn, "
           "csv, geojson, quakeml, jma, table, ie or nn."),
        tr("FORMAT"));
    const QCommandLineOption zone(
        QStringLiteral("tz"),
        tr("The zone of the times written and of --from and --to: jst (Japan Standard Time, the default) or "
           "utc."),
        tr("ZONE"));
    const QCommandLineOption minMag(QStringLiteral("min-mag"), tr("Keeps the events of magnitude M or more."),
                                    tr("M"));
    const QCommandLineOption region(
        QStringLiteral("region"),
        tr("Keeps the events on base map N (1 to 7), or in the box S,N,W,E of latitudes and longitudes."),
        tr("REGION"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  tr("Keeps the events from time T on (2024-01-01, 2024-01-01T16:10)."),
                                  tr("T"));
    const QCommandLineOption to(QStringLiteral("to"), tr("Keeps the events before time T."), tr("T"));
    const QCommandLineOption minDepth(QStringLiteral("min-depth"), tr("Keeps the events D km deep or more."),
                                      tr("D"));
    const QCommandLineOption maxDepth(QStringLiteral("max-depth"), tr("Keeps the events D km deep or less."),
                                      tr("D"));
    const QCommandLineOption depthUnit(
        QStringLiteral("depth-unit"),
        tr("The unit of the input's depths, m or km, for a file that gives them in another unit than its "
           "format states (QuakeML states metres, the others kilometres)."),
        tr("UNIT"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     tr("With --fetch, gives up when the service says nothing for SECONDS "
                                        "(30 by default)."),
                                     tr("SECONDS"));
    const QList<QCommandLineOption> renderOptions{shape, map, record, all, x3, frames, delay};
    const QList<QCommandLineOption> importOptions{format, zone,     minMag,   region,   from,
                                                  to,     minDepth, maxDepth, depthUnit};
    for (const QCommandLineOption& option : {help, version, renderList, convertInput, fetchService, output})
        parser.addOption(option);
    for (const QCommandLineOption& option : renderOptions + importOptions)
        parser.addOption(option);
    parser.addOption(timeout);
    for (const char* name : kQtValueOptions) {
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
    auto error = [&](const QString& text) {
        line.action = Action::Error;
        line.text = text;
        return line;
    };
    auto name = [](const QCommandLineOption& option) {
        return QStringLiteral("--") + option.names().constLast();
    };
    if (!parser.parse(arguments)) return error(parser.errorText());
    if (parser.isSet(help)) {
        line.action = Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = Action::Version;
        line.text = QStringLiteral("eqmap %1\n").arg(QCoreApplication::applicationVersion());
        return line;
    }
    int modes = 0;
    for (const QCommandLineOption& mode : {renderList, convertInput, fetchService})
        modes += parser.isSet(mode) ? 1 : 0;
    if (modes > 1) return error(tr("--render, --convert and --fetch cannot go together."));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1 || (!files.isEmpty() && modes > 0))
        return error(tr("Unexpected argument \"%1\": the window opens one file, and --render, --convert and "
                        "--fetch take theirs with the option.")
                         .arg(files.constLast()));
    if (modes == 0) {
        for (const QCommandLineOption& option : renderOptions + importOptions + QList{output, timeout})
            if (parser.isSet(option))
                return error(
                    tr("The option \"%1\" goes with --render, --convert or --fetch only.").arg(name(option)));
        if (!files.isEmpty()) line.file = files.constFirst();
        // The window would stay blank until the input ended, which a pipe may never do.
        if (line.file == QLatin1String("-"))
            return error(tr("The window does not read standard input: give it a file, or draw or convert a "
                            "list on a pipe with --render - or --convert -."));
        return line; // the window
    }
    const bool rendering = parser.isSet(renderList), fetching = parser.isSet(fetchService);
    const QString mode = rendering ? name(renderList) : fetching ? name(fetchService) : name(convertInput);
    if (!rendering)
        for (const QCommandLineOption& option : renderOptions)
            if (parser.isSet(option))
                return error(tr("The option \"%1\" goes with --render only.").arg(name(option)));
    for (const QCommandLineOption& option : {format, depthUnit})
        if (fetching && parser.isSet(option))
            return error(tr("The option \"%1\" does not go with --fetch: a service answers in FDSN text.")
                             .arg(name(option)));
    if (!fetching && parser.isSet(timeout))
        return error(tr("The option \"%1\" goes with --fetch only.").arg(name(timeout)));
    if (!parser.isSet(output))
        return error(rendering ? tr("--render needs the picture's file: -o PICTURE.")
                               : tr("%1 needs the list's file: -o LIST (- for standard output).").arg(mode));

    // The import's options, common to the three.
    ImportOptions import;
    auto number = [&](const QCommandLineOption& option, std::optional<double>& into) {
        bool ok = false;
        const double value = parser.value(option).toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
        into = value;
        return true;
    };
    if (parser.isSet(format)) {
        const auto found = Catalogue::formatFromName(parser.value(format));
        if (!found)
            return error(tr("Unknown format \"%1\": auto, fdsn, csv, geojson, quakeml, jma, table, ie or nn.")
                             .arg(parser.value(format)));
        import.format = *found;
    }
    if (parser.isSet(zone)) {
        const QString value = parser.value(zone).toLower();
        if (value == QLatin1String("jst"))
            import.zone = Catalogue::Zone::Jst;
        else if (value == QLatin1String("utc"))
            import.zone = Catalogue::Zone::Utc;
        else
            return error(tr("Unknown zone \"%1\": jst or utc.").arg(parser.value(zone)));
    }
    if (parser.isSet(depthUnit)) {
        const QString value = parser.value(depthUnit).toLower();
        if (value == QLatin1String("m"))
            import.depthUnit = Catalogue::DepthUnit::Metres;
        else if (value == QLatin1String("km"))
            import.depthUnit = Catalogue::DepthUnit::Kilometres;
        else
            return error(tr("Unknown depth unit \"%1\": m or km.").arg(parser.value(depthUnit)));
    }
    if (parser.isSet(minMag) && !number(minMag, import.filter.minMag))
        return error(tr("Magnitude \"%1\" is not a number.").arg(parser.value(minMag)));
    if (parser.isSet(minDepth) && !number(minDepth, import.filter.minDepth))
        return error(tr("Depth \"%1\" is not a number of km.").arg(parser.value(minDepth)));
    if (parser.isSet(maxDepth) && !number(maxDepth, import.filter.maxDepth))
        return error(tr("Depth \"%1\" is not a number of km.").arg(parser.value(maxDepth)));
    if (parser.isSet(region)) {
        const auto parsed = Catalogue::parseRegion(parser.value(region));
        if (!parsed)
            return error(
                tr("Unknown region \"%1\": a map 1 to 7, or S,N,W,E in degrees.").arg(parser.value(region)));
        if (const int* m = std::get_if<int>(&*parsed))
            import.filter.map = *m;
        else
            import.filter.box = std::get<Catalogue::Box>(*parsed);
    }
    for (const auto& [option, into] :
         {std::pair{&from, &import.filter.from}, std::pair{&to, &import.filter.to}}) {
        if (!parser.isSet(*option)) continue;
        *into = Catalogue::parseTime(parser.value(*option));
        if (!*into)
            return error(tr("Time \"%1\" is not a date and time such as 2024-01-01 or 2024-01-01T16:10.")
                             .arg(parser.value(*option)));
    }
    if (import.filter.from && import.filter.to && *import.filter.to <= *import.filter.from)
        return error(tr("--to must come after --from."));

    if (fetching) {
        FetchRequest& request = line.fetch;
        request.service = parser.value(fetchService);
        request.output = parser.value(output);
        request.from = import.filter.from;
        request.to = import.filter.to;
        request.import = import;
        if (parser.isSet(timeout)) {
            bool ok = false;
            const int seconds = parser.value(timeout).toInt(&ok);
            if (!ok || seconds < 1 || seconds > 3600)
                return error(tr("Timeout \"%1\" is not a number of seconds from 1 to 3600.")
                                 .arg(parser.value(timeout)));
            request.timeout = std::chrono::seconds(seconds);
        }
        if (const FdsnServiceChoice choice = FdsnServices::resolve(request.service); !choice.ok)
            return error(choice.error);
        line.action = Action::Fetch;
        return line;
    }
    if (!rendering) {
        line.convert = {parser.value(convertInput), parser.value(output), import};
        line.action = Action::Convert;
        return line;
    }

    RenderRequest& request = line.render;
    request.list = parser.value(renderList);
    request.output = parser.value(output);
    request.import = import;
    if (import.format == Catalogue::Format::ListNn) request.shape = ListShape::OnePerLine;
    if (parser.isSet(shape)) {
        const QString value = parser.value(shape).toLower();
        if (value == QLatin1String("ie"))
            request.shape = ListShape::SideBySide;
        else if (value == QLatin1String("nn"))
            request.shape = ListShape::OnePerLine;
        else
            return error(tr("Unknown shape \"%1\": ie or nn.").arg(parser.value(shape)));
    }
    if (parser.isSet(map)) {
        bool ok = false;
        request.map = parser.value(map).toInt(&ok);
        if (!ok || request.map < 1 || request.map > int(kBaseMaps.size()))
            return error(tr("Unknown map \"%1\": 1 to 7.").arg(parser.value(map)));
    }
    if (parser.isSet(record) && parser.isSet(all)) return error(tr("--record and --all cannot go together."));
    request.all = parser.isSet(all);
    if (parser.isSet(record)) {
        bool ok = false;
        request.record = parser.value(record).toInt(&ok);
        if (!ok || request.record < 1)
            return error(tr("Record \"%1\" is not a record number: 1 or more.").arg(parser.value(record)));
    }
    request.exaggerateDepth = parser.isSet(x3);
    // Frames: their kind, where they go, and the time between them in an animation.
    if (parser.isSet(frames)) {
        const QString kind = parser.value(frames).toLower();
        if (kind != QLatin1String("each") && kind != QLatin1String("build-up"))
            return error(tr("Unknown frames \"%1\": each or build-up.").arg(parser.value(frames)));
        if (parser.isSet(record) || parser.isSet(all))
            return error(tr("--frames draws every record: it goes with neither --record nor --all."));
        request.frames =
            kind == QLatin1String("each") ? RenderRequest::Frames::Each : RenderRequest::Frames::BuildUp;
        const FramePattern pattern = FramePattern::parse(request.output);
        if (pattern.kind() == FramePattern::Kind::Invalid) return error(pattern.error());
        if (parser.isSet(delay)) {
            if (pattern.kind() != FramePattern::Kind::Animation)
                return error(tr("--delay goes with one animated GIF only."));
            bool number = false;
            request.delayMs = parser.value(delay).toInt(&number);
            if (!number || request.delayMs < 0 || request.delayMs > 655350)
                return error(
                    tr("Delay \"%1\" is not a time: 0 to 655350 milliseconds.").arg(parser.value(delay)));
        }
    } else if (parser.isSet(delay)) {
        return error(tr("--delay goes with --frames only."));
    }
    if (request.frames == RenderRequest::Frames::None && PictureFile::formatOf(request.output).isEmpty())
        return error(PictureFile::unknownFormat(request.output));
    line.action = Action::Render;
    return line;
}
