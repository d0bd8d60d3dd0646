#pragma once

#include <QMessageBox>

class QProgressDialog;

// A message box of the window. What it says often holds words from outside (a file's name, a
// service's answer, a web page's title), which QMessageBox, guessing the format, would show as
// HTML: large coloured headings and links that can hide the program's own words. This box shows
// its text, and any informative text, as they are. Every message box of the window is one.
class PlainMessageBox : public QMessageBox {
    Q_OBJECT
  public:
    PlainMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                    QWidget* parent);

    // Asks `question` with Yes and No, No by default; true for Yes.
    static bool ask(QWidget* parent, const QString& title, const QString& question);
};

// Gives a progress dialog a label that shows `text`, which names a file or a service, as it is,
// never guessed to be HTML.
void usePlainLabel(QProgressDialog& progress, const QString& text);
