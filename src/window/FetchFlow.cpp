/*
 * Runs one fetch from dialog to loaded list. The accepted dialog's plan drives an FdsnFetch, and
 * its answer is awaited in a local event loop under a window-modal progress dialog. The answer is
 * then converted and handed to the import. A cancelled fetch ends silently, while a failed fetch
 * or conversion only tells the user.
 */
#include "window/FetchFlow.h"

#include "figure/FigureEvents.h"

#include "catalogue/Conversion.h"
#include "core/RecordTable.h"
#include "fdsn/FdsnFetch.h"
#include "window/FetchDialog.h"
#include "window/ImportFlow.h"
#include "window/PlainMessageBox.h"

#include <QEventLoop>
#include <QProgressDialog>

void FetchFlow::run() {
    const ImportFlow::Window& window = import_.window();
    FetchDialog dialog(window.currentMap(), window.widget);
    // A closed or cancelled dialog fetches nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    const FetchPlan& plan = dialog.plan();

    FetchSettings settings;
    settings.version = QCoreApplication::applicationVersion();
    FdsnFetch fetch(settings);
    FetchResult result;
    {
        // A range of 0 to 0 makes the bar a busy indicator, since the answer's size is not known
        // ahead.
        QProgressDialog progress(QString(), tr("Cancel"), 0, 0, window.widget);
        usePlainLabel(progress, tr("Fetching events from %1…").arg(plan.service.host()));
        progress.setObjectName(QStringLiteral("fetchProgress"));
        progress.setMinimumWidth(420);
        progress.setWindowModality(Qt::WindowModal);
        // Shown at once rather than after the progress dialog's usual delay.
        progress.setMinimumDuration(0);
        // The flow blocks in this loop until `finished` quits it; the block scope destroys the
        // progress dialog before any message box appears.
        QEventLoop waiting;
        QObject::connect(&fetch, &FdsnFetch::finished, &waiting, [&](const FetchResult& answer) {
            result = answer;
            waiting.quit();
        });
        // Progress arrives in bytes and is shown in whole kB by integer division: 2599 bytes shows
        // as 2.
        QObject::connect(&fetch, &FdsnFetch::progress, &progress, [&](qint64 bytes) {
            progress.setLabelText(
                tr("Fetching events from %1… %2 kB received").arg(plan.service.host()).arg(bytes / 1000));
        });
        // Cancel drops the connection at once; `finished` then says Cancelled.
        QObject::connect(&progress, &QProgressDialog::canceled, &fetch, &FdsnFetch::cancel);
        fetch.start(plan.urls, FetchDialog::kQueryLimit);
        progress.show();
        // The loop only runs while the fetch is still running, so a fetch already over does not
        // leave it waiting for a signal that has come and gone.
        if (fetch.isRunning()) waiting.exec();
    }
    // The user asked for the cancel, so nothing is said.
    if (result.status == FetchResult::Status::Cancelled) return;
    if (!result.ok()) {
        // No events is information; any other failure is a warning.
        window.tell(result.status == FetchResult::Status::NoEvents ? QMessageBox::Information
                                                                   : QMessageBox::Warning,
                    result.message() + u'\n' + u'\n' + tr("Nothing was loaded."));
        return;
    }
    const Conversion conversion =
        Conversion::convert(result.bytes, plan.import, plan.service.toString(), RecordTable::kLastRow);
    if (conversion.status != Conversion::Status::Converted) {
        window.tell(QMessageBox::Warning, conversion.error + u'\n' + u'\n' + tr("Nothing was loaded."));
        return;
    }
    // The window keeps the full catalogue for figures only when it takes one; the bytes are read
    // again and selected with the planned filter and zone.
    if (window.keepCatalogue) {
        const Catalogue::Read read =
            Catalogue::read(result.bytes, Catalogue::Format::Auto, {}, plan.import.depthUnit);
        window.keepCatalogue(FigureEvents::fromCatalogue(
            read, Catalogue::select(read, plan.import.filter, plan.import.zone), plan.import.zone));
    }
    // Only now, after every check has passed, does the import paste and load the list.
    import_.takeConversion(conversion);
}
