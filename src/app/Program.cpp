#include "Program.h"

#include "CommandLine.h"
#include "FdsnFetch.h"
#include "FetchPlan.h"
#include "ListText.h"
#include "Printable.h"
#include "ScratchFolder.h"
#include "Translations.h"
#include "UserFile.h"
#include "ViewerState.h"

#include <QDateTime>
#include <QGuiApplication>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

int render(char* program, const QStringList& arguments) {
    // Drawn without a display by the smallest platform Qt has that still gives the system's fonts
    // (the text is drawn by the same font engine as in the window, so the picture is the
    // window's pixel for pixel); the off-screen one would load X11 and GLX for nothing.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    qInstallMessageHandler(quietQt);
    Headless<QGuiApplication> headless(program);
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action != CommandLine::Action::Render) return 2; // told apart before
    const RenderRequest& request = line.render;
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

int convert(char* program, const QStringList& arguments) {
    qInstallMessageHandler(quietQt);
    Headless<QCoreApplication> headless(program);
    const ConvertRequest request = CommandLine::parse(arguments).convert;
    const ListText raw = ListText::readBytes(request.input, ListText::Pipes::Read, Conversion::kLargest);
    if (raw.status != ListText::Status::Read) {
        printError(raw.problem(request.input));
        return 1;
    }
    const QString source = ListText::nameOf(request.input);
    Conversion conversion = Conversion::convert(raw.bytes, request.import, source);
    if (conversion.status == Conversion::Status::OwnList) {
        // The viewer's own list, written in the one shape of a converted list.
        if (raw.bytes.size() > ListText::kLargest) {
            ListText tooLarge;
            tooLarge.status = ListText::Status::TooLarge;
            printError(tooLarge.problem(request.input));
            return 1;
        }
        const ListText list = ListText::decode(raw.bytes);
        if (list.status != ListText::Status::Read) {
            printError(list.problem(request.input));
            return 1;
        }
        if (const QString notice = list.notice(request.input); !notice.isEmpty()) printError(notice);
        conversion = Conversion::ownList(list.text, conversion.format);
    }
    return finishConversion(conversion, request.output);
}

int fetch(char* program, const QStringList& arguments) {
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

// The window lives in a module of its own, so that a render, a conversion or a fetch never loads
// the widget toolkit. The module is found beside the program in a build, and in the program's own
// library folder (given relative to the program's folder) in an installation: always by a full
// path made from where the program itself is, never by a search the environment could turn
// elsewhere.
constexpr const char* kWindowModule = EQMAP_WINDOW_MODULE;
constexpr const char* kWindowModuleFolder = EQMAP_WINDOW_MODULE_FOLDER;

int startWindow(int argc, char* argv[], const QString& file) {
    using WindowMain = int (*)(int, char**, const char*);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder =
        error ? std::filesystem::path(argv[0]).parent_path() : self.parent_path();
    const std::filesystem::path installed = (folder / kWindowModuleFolder).lexically_normal();
    QString failure; // dlopen's or dlsym's own words; empty when no module was found
    for (const std::filesystem::path& module : {folder / kWindowModule, installed / kWindowModule}) {
        if (!std::filesystem::is_regular_file(module, error)) continue;
        // Bound lazily, as the program's own libraries are: only what the window calls is looked up.
        void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle) {
            if (auto run = reinterpret_cast<WindowMain>(dlsym(handle, "eqmap_window_main")))
                return run(argc, argv, file.isEmpty() ? nullptr : file.toUtf8().constData());
        }
        failure = QString::fromLocal8Bit(dlerror());
        break;
    }
    qInstallMessageHandler(quietQt);
    QCoreApplication reader(argc, argv);
    installTranslations();
    if (failure.isEmpty())
        failure = CommandLine::tr("%1 is neither beside the program nor in %2")
                      .arg(QString::fromLocal8Bit(kWindowModule), QString::fromStdString(installed.string()));
    printError(CommandLine::tr("the window could not be opened: %1").arg(failure));
    return 1;
}

} // namespace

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
    case CommandLine::Action::Convert:
        return convert(argv[0], arguments);
    case CommandLine::Action::Fetch:
        return fetch(argv[0], arguments);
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

    return startWindow(argc, argv, CommandLine::parse(arguments).file);
}
