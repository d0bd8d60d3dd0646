#pragma once

#include <QStringList>

// The work of the command line, each with its application object and without a display; `program`
// is argv[0] and `arguments` the whole command line. Each returns the exit status runEqmap
// returns (see Program.h) and says what went wrong in one line on standard error.

// --render: the picture of a list or a catalogue, drawn as the window draws it.
int renderCommand(char* program, const QStringList& arguments);
// --convert: a catalogue (or the viewer's own list) written as the viewer's own list.
int convertCommand(char* program, const QStringList& arguments);
// --fetch: a service's answer, converted and written.
int fetchCommand(char* program, const QStringList& arguments);
// --figure: a figure of any region at any size, of every event that passes.
int figureCommand(char* program, const QStringList& arguments);
// The help or the version on standard output, or why the command line cannot be followed.
int printCommandLine(int argc, char* argv[], const QStringList& arguments);
