/*
 * Turns a finished fetch's status and fields into one translated sentence for the user; each case
 * reads only the fields that its status sets.
 */
#include "fdsn/FetchResult.h"

#include <QLocale>

QString FetchResult::message() const {
    switch (status) {
    case Status::Ok:
        return tr("Fetched %1 from %2.").arg(QLocale().formattedDataSize(bytes.size()), host);
    case Status::NoEvents:
        return tr("%1 has no events that match the query.").arg(host);
    case Status::ServiceError: {
        // Whose fault: 4xx the query's, 5xx the service's; busy and unavailable say to wait.
        QString what;
        // 429 and 503 are tested before the 5xx range so that they get their own advice to wait;
        // anything below 500 is taken as the query's fault.
        if (httpStatus == 429)
            what = tr("%1 is busy and turned the query away (HTTP 429); try again later").arg(host);
        else if (httpStatus == 503)
            what = tr("%1 is unavailable at the moment (HTTP 503); try again later").arg(host);
        else if (httpStatus >= 500)
            what = tr("%1 failed on the query with an error of its own (HTTP %2)").arg(host).arg(httpStatus);
        else
            what = tr("%1 refused the query (HTTP %2)").arg(host).arg(httpStatus);
        // The service's own words, when there are any, follow after a colon.
        return detail.isEmpty() ? tr("%1.").arg(what) : tr("%1: %2").arg(what, detail);
    }
    case Status::Timeout: {
        // Seconds to three significant digits in the user's locale: 30000 ms reads 30, and 12345
        // ms reads 12.3.
        const QString seconds = QLocale().toString(timeout.count() / 1000.0, 'g', 3);
        switch (stage) {
        case Stage::Connecting:
            return tr("%1 could not be reached in %2 s; the fetch was given up.").arg(host, seconds);
        case Stage::Asked:
            return tr("%1 sent no complete answer in %2 s after the query; the fetch was given up.")
                .arg(host, seconds);
        case Stage::Receiving:
            return tr("%1 stopped sending: nothing more for %2 s after %3; the fetch was given up.")
                .arg(host, seconds, QLocale().formattedDataSize(received));
        }
        return {};
    }
    case Status::Deadline:
        return tr("%1 did not finish its answer within %2 s, the longest a fetch may take (%3 received); "
                  "the fetch was given up.")
            .arg(host, QLocale().toString(deadline.count() / 1000.0, 'g', 4),
                 QLocale().formattedDataSize(received));
    case Status::TooLarge:
        // The limit in SI units with no decimals, as 10000000 bytes reads 10 MB.
        return tr("The answer from %1 is larger than %2; the fetch was stopped.")
            .arg(host, QLocale().formattedDataSize(sizeLimit, 0, QLocale::DataSizeSIFormat));
    case Status::NotFdsnText:
        return tr("%1 did not answer with an event list in FDSN text: %2.").arg(host, detail);
    case Status::NetworkError:
        return tr("Could not fetch from %1: %2").arg(host, detail);
    case Status::Cancelled:
        return tr("The fetch was cancelled.");
    }
    // Reached only for a value outside the enumerators, which gives an empty text.
    return {};
}
