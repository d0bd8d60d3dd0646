#include "cli/Program.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "window/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

// Qt looks for plugins in the program's own folder too, after its plugin folder: for a copy in
// /tmp, a folder anyone can write to, it would load what another user put in /tmp/platformthemes/
// or /tmp/generic/ under a key the desktop asks for. Qt adds that folder as the application
// object is made, and then replays on top of its list only the removal of a folder it knew before:
// so the folder is shown to it first, through QT_PLUGIN_PATH, and taken out, before any
// application object is made. What is left is Qt's own plugin folder and the user's QT_PLUGIN_PATH.
// (This leans on how Qt replays the list; the tests plant a plugin beside a copy to check it.)
void loadPluginsFromQtsFoldersOnly() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const QString folder = QDir(QString::fromStdString(self.parent_path().string())).canonicalPath();
    const QByteArray given = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", given + (given.isEmpty() ? "" : ":") + QFile::encodeName(folder));
    QStringList paths = QCoreApplication::libraryPaths();
    if (given.isEmpty())
        qunsetenv("QT_PLUGIN_PATH");
    else
        qputenv("QT_PLUGIN_PATH", given);
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
}

} // namespace

void nameProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("eqmap"));
    QCoreApplication::setApplicationName(QStringLiteral("eqmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EQMAP_VERSION));
}

int runEqmap(int argc, char* argv[]) {
    nameProgram(); // before any settings are read
    loadPluginsFromQtsFoldersOnly();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The mode comes from the parsed command line, whichever spelling of an option was used; the
    // texts are read again once the translations are in.
    switch (CommandLine::parse(arguments).action) {
    case CommandLine::Action::Window:
        break;
    case CommandLine::Action::Render:
        return renderCommand(argv[0], arguments);
    case CommandLine::Action::Convert:
        return convertCommand(argv[0], arguments);
    case CommandLine::Action::Fetch:
        return fetchCommand(argv[0], arguments);
    case CommandLine::Action::Figure:
        return figureCommand(argv[0], arguments);
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
    case CommandLine::Action::Error:
        return printCommandLine(argc, argv, arguments);
    }

    return runWindow(argc, argv, CommandLine::parse(arguments).file);
}
