#include "window/PlainMessageBox.h"

#include <QLabel>
#include <QProgressDialog>

PlainMessageBox::PlainMessageBox(Icon icon, const QString& title, const QString& text,
                                 StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, QString(), buttons, parent) {
    // Set before the text, so that no HTML of it is ever laid out; the informative label takes
    // the format from the main one.
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool PlainMessageBox::ask(QWidget* parent, const QString& title, const QString& question) {
    PlainMessageBox box(Question, title, question, Yes | No, parent);
    box.setDefaultButton(No);
    return box.exec() == Yes;
}

void usePlainLabel(QProgressDialog& progress, const QString& text) {
    auto* label = new QLabel(&progress);
    label->setTextFormat(Qt::PlainText);
    progress.setLabel(label);
    progress.setLabelText(text);
}
