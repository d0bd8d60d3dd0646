#pragma once

#include "catalogue/Conversion.h"
#include "figure/FigureJob.h"
#include "viewer/Renderer.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <optional>

// `eqmap --convert INPUT -o OUTPUT`: a catalogue (or list) converted to the viewer's own list.
struct ConvertRequest {
    QString input;  // "-" for standard input
    QString output; // "-" for standard output
    ImportOptions import;
};

// `eqmap --fetch SERVICE -o LIST`: the events of a time range and region from an FDSN event
// service, written as --convert writes them.
struct FetchRequest {
    QString service; // a built-in service's name or a service's base address
    QString output;  // "-" for standard output
    // The time range, ms since 1970-01-01 00:00 of the output's zone; unset: the last 7 days.
    std::optional<qint64> from, to;
    ImportOptions import; // zone and filters; the filters also go into the query
    std::chrono::seconds timeout{30};
};

// What the command line asks of eqmap: the window (no options, only Qt's own such as -platform
// or -style, or a file to open), its help or version, a picture drawn without the window, a
// conversion or a fetch. It is read twice: once to tell the mode, before any application object
// is made, and again with the translations installed, for its texts.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

  public:
    enum class Action { Window, Help, Version, Render, Convert, Fetch, Figure, Error };
    Action action = Action::Window;
    QString text; // the help, the version line, or the error in one line
    QString file; // for the window: the file to open in the paste box, if any
    RenderRequest render;
    ConvertRequest convert;
    FetchRequest fetch;
    FigureRequest figure;

    // Reads the arguments, the program's name first. Texts come in the language installed.
    static CommandLine parse(const QStringList& arguments);
};
