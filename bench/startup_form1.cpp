// Start-up of the real viewer window: builds Form1, shows it and quits at its first paint.
// eqmap_bench runs it as a child under the offscreen platform and times it from the outside.
#include "FirstPaint.h"
#include "Form1.h"
#include "PeakMemory.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    auto pictures = Form1::startDecodingPictures(); // as the viewer's main() does
    QApplication app(argc, argv);
    setUpApplication();
    Form1 window(std::move(pictures));
    QuitAtFirstPaint quitter(&window);
    window.show();
    const int rc = app.exec();
    reportPeak();
    return rc;
}
