#pragma once

#include "catalogue/Catalogue.h"
#include "figure/FigurePainter.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <functional>

struct Conversion;
class QWidget;

// Takes a catalogue into the window: from a file opened or dropped, from the paste box, or as a
// fetch's answer. It reads the catalogue (a progress dialog with Cancel when that takes a while),
// asks how to import it (ImportDialog), and hands the converted list to the window, which pastes
// and loads it. A file that holds a list goes into the paste box as it is, not loaded.
class ImportFlow {
    Q_DECLARE_TR_FUNCTIONS(ImportFlow)
  public:
    // What the flow asks of the window.
    struct Window {
        QWidget* widget = nullptr; // the parent of the flow's dialogs
        // Tells the user something.
        std::function<void(QMessageBox::Icon, const QString&)> tell;
        // Tells what a load of misaligned lines found, offering an import; true when taken.
        std::function<bool(const QString&)> offerImport;
        // Replaces the paste box's text (LF or CR LF line ends) as one edit, and focuses the box.
        std::function<void(const QString&)> paste;
        // Loads the paste box as LOAD(IE) does; false when nothing was loaded (the user was told).
        std::function<bool()> load;
        // The base map shown (1 .. 7).
        std::function<int()> currentMap;
        // Keeps every event that an import or fetch let through, beyond the load's cap, for figures.
        std::function<void(std::vector<FigureEvent>)> keepCatalogue = {};
    };

    explicit ImportFlow(Window window) : window_(std::move(window)) {}

    const Window& window() const { return window_; }

    // A list file into the paste box as if pasted; a catalogue through the import dialog, loaded.
    void openFile(const QString& path);
    // After a load of the paste (`paste`, UTF-8) found misaligned lines and has `notice` to say:
    // when the paste looks like a catalogue, offers to import it, and imports it if the user
    // takes the offer. False when it is no catalogue: the notice is still to be told.
    bool offerToImportPaste(const QByteArray& paste, const QString& notice);
    // Reads a catalogue, asks how to import it, and takes the converted list. `source` names it
    // in messages.
    void importCatalogue(const QByteArray& bytes, Catalogue::Format format, const QString& source);
    // A converted list into the paste box, loaded as LOAD(IE) loads it; then its notice.
    void takeConversion(const Conversion& conversion);

  private:
    Window window_;
};
