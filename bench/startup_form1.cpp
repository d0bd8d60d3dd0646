// Start-up of the real viewer window: builds Form1, shows it and quits at its first paint.
// eqmap_bench runs it as a child under the offscreen platform and times it from the outside.
#include "FirstPaint.h"
#include "PeakMemory.h"
#include "core/Memory.h"
#include "window/Form1.h"
#include "window/Window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    keepFreedMemoryForReuse(); // as the viewer's main() does
    QApplication app(argc, argv);
    setUpApplication(); // as the viewer's main() does
    Form1 window;
    QuitAtFirstPaint quitter(&window);
    window.show();
    const int rc = app.exec();
    reportPeak();
    return rc;
}
