// The entry of the window module (eqmap-window.so), which the program opens when it is asked
// for the window and never for its command-line work. Only this function is exported.
#include "Window.h"

extern "C" __attribute__((visibility("default"))) int eqmap_window_main(int argc, char** argv,
                                                                        const char* file) {
    return runWindow(argc, argv, file ? QString::fromUtf8(file) : QString());
}
