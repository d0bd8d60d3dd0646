#include "Form1.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    auto pictures = Form1::startDecodingPictures();
    QApplication app(argc, argv);
    installTranslations();
    Form1 window(std::move(pictures));
    window.show();
    return app.exec();
}
