#pragma once

#include "fdsn/FetchResult.h"

#include <QByteArrayList>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// How a fetch behaves on the wire.
struct FetchSettings {
    QString version; // the program's version: the user agent is eqmap/<version>
    // The fetch is given up when nothing arrives for this long (waiting for the name, the
    // connection, the answer or its next bytes).
    std::chrono::milliseconds timeout{30000};
    qint64 sizeLimit = 100'000'000; // bytes of all the answers together, as decompressed
    int maxRedirects = 5;           // followed per query, never from https to http
    // The whole fetch, every query of it, is given up after this long, however steadily a
    // service trickles its answer.
    std::chrono::milliseconds deadline{600000};
};

// Runs the query URLs of an FdsnQuery one after another and hands back their answers joined:
// one header line, then the events of every answer in time order. An answer is taken as it
// comes, decompressed (gzip, deflate) where the service compressed it. Certificate errors end
// the fetch: they are never ignored. What the network layer holds unread is bounded (kReadBuffer),
// so the fetch's memory stays near its size limit whatever the service sends.
class FdsnFetch : public QObject {
    Q_OBJECT

  public:
    // Bytes of an answer the network layer reads ahead of the fetch.
    static constexpr qint64 kReadBuffer = 1 << 20;

    explicit FdsnFetch(FetchSettings settings, QObject* parent = nullptr);
    ~FdsnFetch() override;

    // Starts the fetch; `finished` follows, always after start() has returned. `limit`, when
    // above 0, is the query's limit: the joined answers keep the oldest `limit` events. A fetch
    // already running is cancelled first (without a signal).
    void start(const QList<QUrl>& urls, int limit = 0);
    // Stops at once: the connection is dropped and `finished` reports Cancelled before cancel()
    // returns. Nothing happens when no fetch is running.
    void cancel();
    bool isRunning() const { return reply_ != nullptr || pendingStart_; }

    // The same fetch for the command line: runs a local event loop until it ends. Needs a
    // QCoreApplication.
    static FetchResult fetch(const QList<QUrl>& urls, const FetchSettings& settings, int limit = 0);

  signals:
    void progress(qint64 bytesReceived); // of all the answers so far, decompressed
    void finished(const FetchResult& result);

  private:
    void startNext();
    void onReadyRead();
    void onMetaData();
    void onFinished();
    void onTimeout();
    void onDeadline();
    void dropReply();
    void finish(const FetchResult& result);
    // A result of `status` carrying what every message may need.
    FetchResult ending(FetchResult::Status status, const QString& detail = {}) const;
    bool overLimit() const { return received_ + body_.size() > settings_.sizeLimit; }

    FetchSettings settings_;
    QNetworkAccessManager network_;
    QTimer idle_;     // restarted whenever something arrives
    QTimer deadline_; // from start() to the end
    QList<QUrl> urls_;
    int limit_ = 0;
    int next_ = 0; // index in urls_ of the query after the running one
    QNetworkReply* reply_ = nullptr;
    bool pendingStart_ = false;
    bool abortLater_ = false; // the reply is delivering metaDataChanged
    QByteArray body_;         // of the running query
    qint64 received_ = 0;     // bytes of the finished queries' answers
    QByteArrayList answers_;  // the finished queries' answers that hold events
    QString host_;
    FetchResult::Stage stage_ = FetchResult::Stage::Connecting; // of the running query
    QUrl redirectedTo_;                                         // where the running query was last redirected
};
