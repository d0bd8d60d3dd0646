#pragma once

// Drives the viewer window as a user would: finds its controls by name and clicks them, pastes
// into the paste box. Shared by the window's tests, with the set-up they share (FormFixture).
#include "window/Form1.h"
#include "window/ImageControl.h"
#include "window/Translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

// The control named `name` ("Command10", "Text1", "Image14", ...); a missing one ends the test
// executable at once (qFatal), since every test after it would fail the same way.
template <class Widget = QWidget> Widget* control(Form1& form, const QString& name) {
    Widget* found = form.findChild<Widget*>(name, Qt::FindDirectChildrenOnly);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
}

inline void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
inline void click(Form1& form, const QString& name) {
    click(control(form, name));
}

inline QPlainTextEdit* pasteBox(Form1& form) {
    return control<QPlainTextEdit>(form, QStringLiteral("Text1"));
}
inline QLineEdit* summaryBox(Form1& form) {
    return control<QLineEdit>(form, QStringLiteral("Text2"));
}
inline QCheckBox* stayBox(Form1& form) {
    return control<QCheckBox>(form, QStringLiteral("Check2"));
}
inline QCheckBox* x3DepthBox(Form1& form) {
    return control<QCheckBox>(form, QStringLiteral("Check1"));
}
// The picture held by "Image1" .. "Image7", base map `map`, in the drawing surface's format.
inline QImage mapPicture(Form1& form, int map) {
    return control<ImageControl>(form, QStringLiteral("Image%1").arg(map))
        ->picture()
        .convertToFormat(QImage::Format_RGB32);
}
// The control that chooses base map `map`: a thumbnail, or "FAR EAST" for map 7.
inline QWidget* mapChooser(Form1& form, int map) {
    return control(form, map == 7 ? QStringLiteral("alljapan") : QStringLiteral("Image1%1").arg(map));
}

// Replaces the paste box's text as a paste would.
inline void paste(Form1& form, const QString& text) {
    pasteBox(form)->setPlainText(QString());
    pasteBox(form)->insertPlainText(text);
}

// The program's Japanese texts in place of the English ones while it lives: its catalogue is
// searched before those installed earlier.
class InJapanese {
  public:
    InJapanese() {
        if (ja_.load(QStringLiteral(":/i18n/eqmap_ja.qm"))) QCoreApplication::installTranslator(&ja_);
    }
    ~InJapanese() { QCoreApplication::removeTranslator(&ja_); }
    InJapanese(const InJapanese&) = delete;
    InJapanese& operator=(const InJapanese&) = delete;
    bool loaded() const { return !ja_.isEmpty(); }

  private:
    QTranslator ja_;
};

// The set-up of the window's tests: a new window for each case, whose loads put the scratch file
// in a folder of the test's own and whose messages are kept in `messages` rather than shown. A
// test class takes it as a base after QObject and calls openWindow() from its init().
struct FormFixture {
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    QStringList messages;

    // The texts as the tests look for them: English, through the program's own catalogues (whose
    // English one holds the plural forms). Once, before the first window.
    static void useEnglish() {
        QLocale::setDefault(QLocale(QLocale::English));
        installTranslations();
    }

    enum class Shown { No, Exposed };
    // Replaces the window with a new one whose loads use `scratchFolder` (by default `folder`,
    // without the scratch file an earlier case left there), with `messages` emptied. Shown, it is
    // on the screen when this returns.
    void openWindow(Shown shown = Shown::Exposed, const QString& scratchFolder = {}) {
        QVERIFY(folder.isValid());
        if (scratchFolder.isEmpty()) QFile::remove(folder.filePath(QStringLiteral("eqmap.tmp")));
        form = std::make_unique<Form1>();
        form->useScratchFolder(scratchFolder.isEmpty() ? folder.path() : scratchFolder);
        messages.clear();
        form->setMessageSink([this](QMessageBox::Icon, const QString& text) { messages << text; });
        if (shown == Shown::No) return;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
};
