#include "FetchResult.h"

#include <QLocale>

QString FetchResult::message() const {
    switch (status) {
    case Status::Ok:
        return tr("Fetched %1 from %2.").arg(QLocale().formattedDataSize(bytes.size()), host);
    case Status::NoEvents:
        return tr("%1 has no events that match the query.").arg(host);
    case Status::ServiceError:
        return detail.isEmpty()
                   ? tr("%1 refused the query (HTTP %2).").arg(host).arg(httpStatus)
                   : tr("%1 refused the query (HTTP %2): %3").arg(host).arg(httpStatus).arg(detail);
    case Status::Timeout:
        return tr("%1 sent nothing for %2 s; the fetch was given up.")
            .arg(host, QLocale().toString(timeout.count() / 1000.0, 'g', 3));
    case Status::TooLarge:
        return tr("The answer from %1 is larger than %2; the fetch was stopped.")
            .arg(host, QLocale().formattedDataSize(sizeLimit, 0, QLocale::DataSizeSIFormat));
    case Status::NotFdsnText:
        return tr("%1 did not answer with an event list in FDSN text: %2.").arg(host, detail);
    case Status::NetworkError:
        return tr("Could not fetch from %1: %2").arg(host, detail);
    case Status::Cancelled:
        return tr("The fetch was cancelled.");
    }
    return {};
}
