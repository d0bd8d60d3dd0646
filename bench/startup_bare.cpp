// The yardstick for startup_form1: a bare window of the viewer's size with one push button,
// shown and ended at its first paint in the same way.
#include "FirstPaint.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(804, 701);
    QPushButton button(QStringLiteral("LOAD(IE)"), &window);
    button.setGeometry(488, 632, 65, 17);
    QuitAtFirstPaint quitter(&window);
    window.show();
    const int rc = app.exec();
    reportPeak();
    return rc;
}
