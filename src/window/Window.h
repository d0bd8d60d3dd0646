#pragma once

#include <QString>

// What the program sets on its application object before it makes the window: the desktop entry
// it belongs to, and the translations. (The window sets the icon.)
void setUpApplication();

// The window's whole run: the application, the window, and `file` (when not empty) opened in it
// once it is up. Returns the application's exit status.
int runWindow(int argc, char* argv[], const QString& file);
