#pragma once

// The whole program: reads the command line and opens the window, or prints, renders, converts or
// fetches. Returns the exit status: 0; 1 when the work fails; 2 for a command line it cannot
// follow; 3 when a conversion or fetch finds no event.
int runEqmap(int argc, char* argv[]);

// The names the program goes by, which runEqmap sets first: its settings are kept in
// eqmap/eqmap.conf in the user's configuration folder (~/.config unless XDG_CONFIG_HOME says
// otherwise).
void nameProgram();
