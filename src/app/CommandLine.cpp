#include "CommandLine.h"

#include "Form1.h"
#include "FramePattern.h"
#include "MapCatalogue.h"
#include "PictureFile.h"
#include "ScratchFolder.h"
#include "Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

static void initMapResources() {
    Q_INIT_RESOURCE(maps);
}

namespace {

// Writes a line (or the help) whole; false when the stream did not take it (a full disk, a
// closed pipe), which the program reports as a failure.
bool print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// The one way the program tells the user something on the command line: one line on standard
// error, "eqmap: " first.
void printError(const QString& text) {
    print(stderr, QStringLiteral("eqmap: %1\n").arg(QString(text).replace(u'\n', u' ')));
}

// Help and version go to standard output; the status says whether they got there.
int printOutput(const QString& text) {
    if (print(stdout, text)) return 0;
    printError(CommandLine::tr("standard output could not be written: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

// Qt's own options for any GUI program, which QApplication takes off the command line itself.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "display",
    "session",     "geometry",           "title"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Standard error carries the render's own lines only; what Qt would say in passing (such as a
// missing runtime folder) is dropped, unless it is an error of Qt's.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) print(stderr, message + u'\n');
}

int render(char* program, const QStringList& arguments) {
    // Drawn off screen: no display is needed, and the picture is the window's pixel for pixel.
    // Qt's options are not for the render: its application sees the program's name alone.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQt);
    int argc = 1;
    char* argv[] = {program, nullptr};
    QGuiApplication app(argc, argv);
    installTranslations();
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action != CommandLine::Action::Render) return 2; // told apart before
    const RenderRequest& request = line.render;
    initMapResources();
    const QString folder =
        ScratchFolder::choose(withTrailingSeparator(QCoreApplication::applicationDirPath()));
    const RenderOutcome outcome = Renderer::render(request, folder);
    for (const QString& notice : outcome.notices)
        printError(notice);
    if (!outcome.ok) {
        printError(outcome.error);
        return 1;
    }
    return 0;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Shows earthquake hypocentre lists on maps of Japan and the Far East in a bird's-eye view.\n"
           "Without options it opens the window; with --render it draws a picture without it."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are options of our own, so that their descriptions come in the language
    // installed like every other line of the help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     tr("Shows the version of eqmap."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(tr("FILE"), tr("A list or catalogue to open in the window's paste box."),
                                 tr("[FILE]"));
    const QCommandLineOption renderList(
        QStringLiteral("render"),
        tr("Draws a picture of the list in LIST (- for standard input) without the "
           "window, and saves it."),
        tr("LIST"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("The picture's file: PNG, GIF or BMP, as its name ends."),
                                    tr("PICTURE"));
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
    for (const QCommandLineOption& option : {renderList, output, shape, map, record, all, x3, frames, delay})
        parser.addOption(option);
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
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1 || (!files.isEmpty() && parser.isSet(renderList)))
        return error(tr("Unexpected argument \"%1\": the window opens one file, and a render takes its list "
                        "with --render.")
                         .arg(files.constLast()));
    if (!parser.isSet(renderList)) {
        for (const QCommandLineOption& option : {output, shape, map, record, all, x3, frames, delay})
            if (parser.isSet(option))
                return error(
                    tr("The option \"%1\" goes with --render only.").arg(option.names().constLast()));
        if (!files.isEmpty()) line.file = files.constFirst();
        return line; // the window
    }

    RenderRequest& request = line.render;
    request.list = parser.value(renderList);
    if (!parser.isSet(output)) return error(tr("--render needs the picture's file: -o PICTURE."));
    request.output = parser.value(output);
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
        bool number = false;
        request.map = parser.value(map).toInt(&number);
        if (!number || request.map < 1 || request.map > int(kBaseMaps.size()))
            return error(tr("Unknown map \"%1\": 1 to 7.").arg(parser.value(map)));
    }
    if (parser.isSet(record) && parser.isSet(all)) return error(tr("--record and --all cannot go together."));
    request.all = parser.isSet(all);
    if (parser.isSet(record)) {
        bool number = false;
        request.record = parser.value(record).toInt(&number);
        if (!number || request.record < 1)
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

void setUpApplication() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.eqmap.Eqmap"));
    installTranslations(); // the window's tooltips are translated as it is made
}

int runEqmap(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("eqmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EQMAP_VERSION));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The mode comes from the parsed command line, whichever spelling of an option was used; the
    // texts are read again once the translations are in.
    switch (CommandLine::parse(arguments).action) {
    case CommandLine::Action::Window:
        break;
    case CommandLine::Action::Render:
        return render(argv[0], arguments);
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
    case CommandLine::Action::Error: {
        QCoreApplication reader(argc, argv);
        installTranslations();
        const CommandLine line = CommandLine::parse(arguments);
        if (line.action == CommandLine::Action::Error) {
            printError(line.text);
            return 2;
        }
        return printOutput(line.text);
    }
    }

    auto pictures = Form1::startDecodingPictures();
    QApplication app(argc, argv);
    setUpApplication();
    Form1 window(std::move(pictures));
    window.show();
    // A file given on the command line (as a file manager's "Open with" gives it) goes into the
    // paste box as a dropped one does, once the window is up to show what it has to say.
    if (const QString file = CommandLine::parse(arguments).file; !file.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, file] { window.openFile(file); }, Qt::QueuedConnection);
    return app.exec();
}
