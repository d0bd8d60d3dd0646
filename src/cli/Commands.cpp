#include "cli/Commands.h"

#include "catalogue/OpenedFile.h"
#include "cli/CommandLine.h"
#include "core/ListText.h"
#include "core/Printable.h"
#include "core/UserFile.h"
#include "fdsn/FdsnFetch.h"
#include "fdsn/FetchPlan.h"
#include "list/ScratchFolder.h"
#include "viewer/ViewerState.h"
#include "window/Translations.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
// error, "eqmap: " first. The line may quote a service, an address or a file's name: their
// control characters are shown as escapes, never sent to the terminal.
void printError(const QString& text) {
    print(stderr, QStringLiteral("eqmap: %1\n").arg(Printable::text(text)));
}

// Help and version go to standard output; the status says whether they got there.
int printOutput(const QString& text) {
    if (print(stdout, text)) return 0;
    printError(CommandLine::tr("standard output could not be written: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

// Standard error carries the render's own lines only; what Qt would say in passing (such as a
// missing runtime folder) is dropped, unless it is an error of Qt's.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, Printable::text(message, Printable::Newlines::Keep) + u'\n');
}

// An application without a display for the work of the command line; Qt's options are not for
// it: it sees the program's name alone.
template <class Application> struct Headless {
    int argc = 1;
    char* argv[2];
    Application app;
    explicit Headless(char* program) : argv{program, nullptr}, app(argc, argv) { installTranslations(); }
};

} // namespace

int renderCommand(char* program, const QStringList& arguments) {
    // Drawn without a display by the smallest platform Qt has that still gives the system's fonts
    // (the text is drawn by the same font engine as in the window, so the picture is the
    // window's pixel for pixel); the off-screen one would load X11 and GLX for nothing.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    qInstallMessageHandler(quietQt);
    Headless<QGuiApplication> headless(program);
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action != CommandLine::Action::Render) return 2; // told apart before
    const RenderRequest& request = line.render;
    const ScratchFolder::RunFolder folder(withTrailingSeparator(QCoreApplication::applicationDirPath()));
    const RenderOutcome outcome = Renderer::render(request, folder.path());
    for (const QString& notice : outcome.notices)
        printError(notice);
    if (!outcome.ok) {
        printError(outcome.error);
        return 1;
    }
    return 0;
}

namespace {

// The converted list to its file, or to standard output for "-".
int writeList(const QString& path, const Conversion& conversion) {
    if (path == QLatin1String("-")) {
        if (std::fwrite(conversion.list.constData(), 1, size_t(conversion.list.size()), stdout) ==
                size_t(conversion.list.size()) &&
            std::fflush(stdout) == 0)
            return 0;
        printError(CommandLine::tr("standard output could not be written: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    if (const FileWrite written = UserFile::replace(path, conversion.list); !written.ok()) {
        printError(CommandLine::tr("The list \"%1\" could not be written: %2").arg(path, written.reason));
        return 1;
    }
    return 0;
}

// What a conversion says, its notice line by line; then the list written, or why not.
int finishConversion(const Conversion& conversion, const QString& output) {
    switch (conversion.status) {
    case Conversion::Status::Failed:
        printError(conversion.error);
        return 1;
    case Conversion::Status::Cancelled:
        return 1;
    case Conversion::Status::OwnList:
    case Conversion::Status::Converted:
        break;
    }
    for (const QString& line : conversion.notice.split(u'\n', Qt::SkipEmptyParts))
        printError(line);
    if (conversion.records == 0) {
        printError(CommandLine::tr("no events: none passes the filters, so no list was written."));
        return 3;
    }
    return writeList(output, conversion);
}

} // namespace

int convertCommand(char* program, const QStringList& arguments) {
    qInstallMessageHandler(quietQt);
    Headless<QCoreApplication> headless(program);
    const ConvertRequest request = CommandLine::parse(arguments).convert;
    OpenedFile opened = OpenedFile::open(request.input, ListText::Pipes::Read, request.import);
    for (const QString& notice : std::as_const(opened.notices))
        printError(notice);
    switch (opened.status) {
    case OpenedFile::Status::Failed:
        if (!opened.error.isEmpty()) printError(opened.error); // a cancelled read has said nothing
        return 1;
    case OpenedFile::Status::Catalogue: // not without the options, which were given
    case OpenedFile::Status::Converted:
        break;
    case OpenedFile::Status::List: {
        // The viewer's own list, written in the one shape of a converted list: only when every
        // record of it is whole, since a script takes what is written as events.
        if (const QString fault = opened.takeList(); !fault.isEmpty()) {
            // Text the detection took for no list at all is told as such, with where it fails as one.
            printError(
                opened.format == Catalogue::Format::Unknown
                    ? CommandLine::tr("%1 is neither a catalogue nor a list of twelve fields a record, so "
                                      "no list was written: %2")
                          .arg(opened.source, fault)
                    : fault);
            return 1;
        }
        break;
    }
    }
    return finishConversion(opened.conversion, request.output);
}

int fetchCommand(char* program, const QStringList& arguments) {
    qInstallMessageHandler(quietQt);
    Headless<QCoreApplication> headless(program);
    const FetchRequest request = CommandLine::parse(arguments).fetch;
    // By default the last seven days on the output's clock.
    FetchAsk ask;
    ask.service = request.service;
    ask.import = request.import;
    ask.import.filter.from = request.from;
    ask.import.filter.to = request.to;
    const FetchPlan plan = FetchPlan::make(ask, QDateTime::currentMSecsSinceEpoch());
    if (!plan.ok) {
        printError(plan.error);
        return 2;
    }
    FetchSettings settings;
    settings.version = QCoreApplication::applicationVersion();
    settings.timeout = request.timeout;
    // A quiet timeout asked for beyond the deadline is not cut short by it.
    settings.deadline = std::max<std::chrono::milliseconds>(settings.deadline, 2 * request.timeout);
    const FetchResult answer = FdsnFetch::fetch(plan.urls, settings, plan.limit);
    if (answer.status == FetchResult::Status::NoEvents) {
        printError(answer.message());
        return 3;
    }
    if (!answer.ok()) {
        printError(answer.message());
        return 1;
    }
    return finishConversion(Conversion::convert(answer.bytes, plan.import, plan.service.toString()),
                            request.output);
}

int figureCommand(char* program, const QStringList& arguments) {
    // Drawn without a display, as --render draws, with the system's fonts.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    qInstallMessageHandler(quietQt);
    Headless<QGuiApplication> headless(program);
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action != CommandLine::Action::Figure) return 2; // told apart before
    const FigureOutcome outcome = FigureJob::run(line.figure);
    for (const QString& notice : outcome.notices)
        printError(notice);
    if (outcome.status != 0) printError(outcome.error);
    return outcome.status;
}

int printCommandLine(int argc, char* argv[], const QStringList& arguments) {
    QCoreApplication reader(argc, argv);
    installTranslations();
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action == CommandLine::Action::Error) {
        printError(line.text);
        return 2;
    }
    return printOutput(line.text);
}
