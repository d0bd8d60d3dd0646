#pragma once

#include <QMessageBox>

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
