#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <chrono>

// How a fetch from an FDSN event service ended, with what the user is told.
struct FetchResult {
    Q_DECLARE_TR_FUNCTIONS(FetchResult)

  public:
    enum class Status {
        Ok,           // `bytes` holds the answer in FDSN text
        NoEvents,     // every query was answered "no data" (HTTP 204)
        ServiceError, // the service answered with an HTTP error: `httpStatus`, its words in `detail`
        Timeout,      // nothing arrived for `timeout`
        TooLarge,     // the answer grew past `sizeLimit` bytes
        NotFdsnText,  // something else arrived: `detail` says what
        NetworkError, // no answer from the service: the system's reason in `detail`
        Cancelled,    // the user stopped the fetch
    };
    Status status = Status::NetworkError;
    // Ok: the answer as it came; for a query split at 180°, the answers joined: one header line,
    // then the events of both, oldest first.
    QByteArray bytes;
    QString host;       // the service's host, for the message
    int httpStatus = 0; // ServiceError
    QString detail;     // ServiceError, NotFdsnText, NetworkError: already in the user's words
    std::chrono::milliseconds timeout{0}; // Timeout
    qint64 sizeLimit = 0;                 // TooLarge, in bytes

    bool ok() const { return status == Status::Ok; }
    QString message() const;
};
