/*
 * Installs eqmap's catalogue for the system locale, falling back to English, then Qt's qtbase
 * catalogue when found.
 */
#include "window/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    const QLocale locale;
    auto* ours = new QTranslator(app);
    // Tries eqmap_ with each of the locale's UI language names under :/i18n, such as eqmap_ja.
    if (ours->load(locale, QStringLiteral("eqmap"), QStringLiteral("_"), QStringLiteral(":/i18n")) ||
        ours->load(QStringLiteral(":/i18n/eqmap_en.qm")))
        QCoreApplication::installTranslator(ours);
    auto* qt = new QTranslator(app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
