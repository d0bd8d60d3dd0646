#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the tests of fetches: it answers the n-th request
// with the n-th of its scripted answers (the last one again after them), written by hand as a
// service would send them, and keeps the heads of the requests it got.
#include <QByteArrayList>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

// An answer that is never sent: the request waits for ever.
inline const QByteArray kSilent = "silent";

class ScriptedServer : public QObject {
  public:
    QByteArrayList answers;
    QByteArrayList requests; // the heads: request line and header lines

    bool listen() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_ << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server_.serverPort(); }
    int openConnections() const {
        return int(std::count_if(sockets_.cbegin(), sockets_.cend(), [](const QTcpSocket* socket) {
            return socket->state() != QAbstractSocket::UnconnectedState;
        }));
    }
    void reset() {
        for (QTcpSocket* socket : std::as_const(sockets_)) {
            socket->abort();
            socket->deleteLater();
        }
        sockets_.clear();
        pending_.clear();
        answers.clear();
        requests.clear();
    }

  private:
    void onData(QTcpSocket* socket) {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = pending.left(end);
        pending.clear();
        requests << head;
        QByteArray reply = answers.at(std::min(requests.size(), answers.size()) - 1);
        if (reply == kSilent) return;
        const QByteArray target = head.split(' ').value(1);
        socket->write(reply.replace("{TARGET}", target));
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QList<QTcpSocket*> sockets_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// A service on a thread of its own, so that it sends as fast as the connection takes it while
// the test's thread is busy: it answers one request with `head`, then `block` again and again,
// `pauseMs` apart (0: at once), until the client closes the connection or the server stops.
class StreamingServer {
  public:
    StreamingServer(QByteArray head, QByteArray block, int pauseMs)
        : thread_(QThread::create([this, head, block, pauseMs] { serve(head, block, pauseMs); })) {}
    ~StreamingServer() {
        stop_ = true;
        thread_->wait();
    }
    // The port, once listening; 0 when it could not listen.
    quint16 start() {
        thread_->start();
        while (!ready_)
            QThread::msleep(5);
        return port_;
    }
    qint64 sent() const { return sent_; }

  private:
    void serve(const QByteArray& head, const QByteArray& block, int pauseMs) {
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::LocalHost);
        port_ = listening ? server.serverPort() : 0;
        ready_ = true;
        if (!listening) return;
        while (!stop_ && !server.waitForNewConnection(50)) {
        }
        QTcpSocket* socket = server.nextPendingConnection();
        if (!socket) return;
        QByteArray request;
        while (!stop_ && !request.contains("\r\n\r\n") && socket->waitForReadyRead(50))
            request += socket->readAll();
        socket->write(head);
        while (!stop_ && socket->state() == QAbstractSocket::ConnectedState) {
            sent_ += socket->write(block);
            // Waits for the client to take it: what the server holds stays one block.
            while (!stop_ && socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForBytesWritten(50);
            for (int slept = 0; slept < pauseMs && !stop_; slept += 10)
                QThread::msleep(10);
        }
        socket->abort();
        delete socket;
    }

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> ready_ = false;
    std::atomic<quint16> port_ = 0;
    std::atomic<qint64> sent_ = 0;
};
