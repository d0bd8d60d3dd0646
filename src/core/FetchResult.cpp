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
    case Status::Timeout: {
        const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(timeout).count();
        return tr("%1 sent nothing for %n second(s); the fetch was given up.", nullptr, int(seconds))
            .arg(host);
    }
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
