#pragma once

// The whole program: reads the command line and opens the window, or prints, renders, converts
// or fetches. Returns the exit status: 0; 1 when the work fails; 2 for a command line it cannot
// follow; 3 when a conversion or fetch finds no event.
int runEqmap(int argc, char* argv[]);

// What the program sets on its application object before it makes the window: the desktop entry
// it belongs to, and the translations. (The window sets the icon.)
void setUpApplication();
