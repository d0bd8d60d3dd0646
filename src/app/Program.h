#pragma once

// The whole program: reads the command line and opens the window, or prints, renders, converts or
// fetches. Returns the exit status: 0; 1 when the work fails; 2 for a command line it cannot
// follow; 3 when a conversion or fetch finds no event.
int runEqmap(int argc, char* argv[]);
