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
    bool isRunning() const { return m_reply != nullptr || m_pendingStart; }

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
    void finish(FetchResult result);
    // A result of `status` carrying what every message may need.
    FetchResult ending(FetchResult::Status status, const QString& detail = {}) const;
    bool overLimit() const { return m_received + m_body.size() > m_settings.sizeLimit; }

    FetchSettings m_settings;
    QNetworkAccessManager m_network;
    QTimer m_idle;     // restarted whenever something arrives
    QTimer m_deadline; // from start() to the end
    QList<QUrl> m_urls;
    int m_limit = 0;
    int m_next = 0; // index in m_urls of the query after the running one
    QNetworkReply* m_reply = nullptr;
    bool m_pendingStart = false;
    bool m_abortLater = false; // the reply is delivering metaDataChanged
    QByteArray m_body;         // of the running query
    qint64 m_received = 0;     // bytes of the finished queries' answers
    QByteArrayList m_answers;  // the finished queries' answers that hold events
    QString m_host;
    FetchResult::Stage m_stage = FetchResult::Stage::Connecting; // of the running query
    QUrl m_redirectedTo; // where the running query was last redirected
};
