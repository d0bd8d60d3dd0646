#pragma once

#include "Renderer.h"

#include <QCoreApplication>
#include <QStringList>

// What the command line asks of eqmap: the window (no options, or only Qt's own, such as
// -platform or -style), its help or version, or a picture drawn without the window.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

  public:
    enum class Action { Window, Help, Version, Render, Error };
    Action action = Action::Window;
    QString text; // the help, the version line, or the error in one line
    QString file; // for the window: the file to open in the paste box, if any
    RenderRequest render;

    // Reads the arguments, the program's name first. Texts come in the language installed.
    static CommandLine parse(const QStringList& arguments);
};

// The whole program: reads the command line and opens the window, or prints, or renders.
// Returns the exit status: 0, 1 when a render fails, 2 for a command line it cannot follow.
int runEqmap(int argc, char* argv[]);

// What the program sets on its application object before it makes the window: the desktop entry
// it belongs to, and the translations. (The window sets the icon.)
void setUpApplication();
