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
        Timeout,      // nothing arrived for `timeout`, while at `stage`
        Deadline,     // the fetch took longer than `deadline` in all
        TooLarge,     // the answer grew past `sizeLimit` bytes
        NotFdsnText,  // something else arrived: `detail` says what
        NetworkError, // no answer from the service: the system's reason in `detail`
        Cancelled,    // the user stopped the fetch
    };
    Status status = Status::NetworkError;
    // Ok: the answer as it came; for a query split at 180°, the answers joined: one header line,
    // then the events of both, oldest first, each once.
    QByteArray bytes;
    QString host;       // the service's host, for the message
    int httpStatus = 0; // ServiceError: 400 .. 599
    QString detail;     // ServiceError, NotFdsnText, NetworkError: already in the user's words
    // Where a query was when nothing more came.
    enum class Stage {
        Connecting, // looking up the name, connecting, sending the query
        Asked,      // the query sent; its answer's status line and headers not all there
        Receiving,  // the answer coming: `received` bytes of it so far
    };
    std::chrono::milliseconds timeout{0};  // Timeout
    Stage stage = Stage::Connecting;       // Timeout
    qint64 received = 0;                   // Timeout, Deadline: bytes of the answers so far
    std::chrono::milliseconds deadline{0}; // Deadline
    qint64 sizeLimit = 0;                  // TooLarge, in bytes

    bool ok() const { return status == Status::Ok; }
    QString message() const;
};
