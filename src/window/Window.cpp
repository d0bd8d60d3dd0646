#include "window/Window.h"

#include "window/Form1.h"
#include "window/Translations.h"

#include <QApplication>

void setUpApplication() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.eqmap.Eqmap"));
    installTranslations(); // the window's tooltips are translated as it is made
}

int runWindow(int argc, char* argv[], const QString& file) {
    QApplication app(argc, argv);
    setUpApplication();
    Form1 window;
    window.show();
    // A file given on the command line (as a file manager's "Open with" gives it) goes into the
    // paste box as a dropped one does, once the window is up to show what it has to say.
    if (!file.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, file] { window.openFile(file); }, Qt::QueuedConnection);
    return app.exec();
}
