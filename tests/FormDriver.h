#pragma once

// Drives the viewer window as a user would: finds its controls by name and clicks them, pastes
// into the paste box. Shared by the window's tests.
#include "window/Form1.h"
#include "window/ImageControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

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
