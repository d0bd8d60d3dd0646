/*
 * Routes opened files and pastes into the window through the Window callbacks. openFile sorts a
 * file by what OpenedFile found: failures are told, lists are pasted with their line ends made LF,
 * and catalogues go to importCatalogue, as do pastes that offerToImportPaste detects and the user
 * agrees to import. importCatalogue reads the bytes under a progress dialog, runs ImportDialog
 * and, when it is accepted, hands its figure events to keepCatalogue and its conversion to
 * takeConversion, which pastes and loads the list.
 */
#include "window/ImportFlow.h"

#include "catalogue/Conversion.h"
#include "catalogue/OpenedFile.h"
#include "core/ListText.h"
#include "window/ImportDialog.h"
#include "window/PlainMessageBox.h"

#include <QProgressDialog>

#include <algorithm>

// A list from a file goes into the paste box as if pasted; nothing is loaded until the user
// presses a load button. A catalogue goes through the import dialog, and is loaded.
void ImportFlow::openFile(const QString& path) {
    OpenedFile opened = OpenedFile::open(path, ListText::Pipes::Refused);
    switch (opened.status) {
    case OpenedFile::Status::Failed:
        window_.tell(QMessageBox::Warning, opened.error);
        return;
    case OpenedFile::Status::Catalogue:
    case OpenedFile::Status::Converted: // not without import options
        importCatalogue(opened.bytes, opened.format, opened.source);
        return;
    case OpenedFile::Status::List:
        break;
    }
    QString text = std::move(opened.text);
    // CR LF is replaced first, then any lone CR; in the other order "a\r\nb" would become
    // "a\n\nb", doubling every line end.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    window_.paste(text);
    // Told after pasting, one notice per line.
    if (!opened.notices.isEmpty()) window_.tell(QMessageBox::Information, opened.notices.join(u'\n'));
}

bool ImportFlow::offerToImportPaste(const QByteArray& paste, const QString& notice) {
    // The paste is taken for a catalogue exactly when an opened file with its bytes would be.
    const Catalogue::Format format = Catalogue::detect(paste);
    if (!OpenedFile::isCatalogue(format)) return false;
    const QString offer = notice + u'\n' + u'\n' +
                          tr("The paste looks like %1: import it to read its events as they are meant.")
                              .arg(Catalogue::formatTitle(format));
    // Returns true whether or not the user takes the offer, since the offer already carried the
    // notice.
    if (window_.offerImport(offer)) importCatalogue(paste, format, tr("The paste"));
    return true;
}

void ImportFlow::importCatalogue(const QByteArray& bytes, Catalogue::Format format, const QString& source) {
    Catalogue::Read read;
    {
        // Shown only when the reading takes over half a second.
        QProgressDialog progress(QString(), tr("Cancel"), 0, 1000, window_.widget);
        usePlainLabel(progress, tr("Reading %1…").arg(source));
        progress.setObjectName(QStringLiteral("readProgress"));
        progress.setMinimumWidth(420);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        progress.setAutoReset(false);
        progress.setValue(0);
        read = Catalogue::read(bytes, format, [&progress](qint64 done, qint64 total) {
            // Capped at 999 of 1000 so the dialog never reaches its maximum while reading; 1 of 4
            // gives 250.
            progress.setValue(total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 999)) : 0);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    }
    switch (read.status) {
    case Catalogue::Read::Status::Read:
        break;
    case Catalogue::Read::Status::Cancelled:
        // Cancel ends the import with no message.
        return;
    case Catalogue::Read::Status::Empty:
    case Catalogue::Read::Status::Refused:
    case Catalogue::Read::Status::NotACatalogue:
        window_.tell(QMessageBox::Warning, source + QStringLiteral(": ") + read.message);
        return;
    }
    // The bytes are passed on so that the dialog can read QuakeML depths again.
    ImportDialog dialog(std::move(read), window_.currentMap(), window_.widget, bytes);
    if (dialog.exec() != QDialog::Accepted) return;
    // keepCatalogue may be unset; when set, it gets every passing event, uncapped, before the
    // load.
    if (window_.keepCatalogue) window_.keepCatalogue(dialog.figureEvents());
    takeConversion(dialog.conversion());
}

void ImportFlow::takeConversion(const Conversion& conversion) {
    if (conversion.records == 0) {
        window_.tell(QMessageBox::Information, conversion.notice + u'\n' + u'\n' +
                                                   tr("No event passes the filters: nothing was loaded."));
        return;
    }
    window_.paste(QString::fromUtf8(conversion.list));
    // When the load fails it has already told the user, so the notice is not shown.
    if (window_.load()) window_.tell(QMessageBox::Information, conversion.notice);
}
