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
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_sockets << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    int openConnections() const {
        return int(std::count_if(m_sockets.cbegin(), m_sockets.cend(), [](const QTcpSocket* socket) {
            return socket->state() != QAbstractSocket::UnconnectedState;
        }));
    }
    void reset() {
        for (QTcpSocket* socket : std::as_const(m_sockets)) {
            socket->abort();
            socket->deleteLater();
        }
        m_sockets.clear();
        m_pending.clear();
        answers.clear();
        requests.clear();
    }

  private:
    void onData(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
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

    QTcpServer m_server;
    QList<QTcpSocket*> m_sockets;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// A service on a thread of its own, so that it sends as fast as the connection takes it while
// the test's thread is busy: it answers one request with `head`, then `block` again and again,
// `pauseMs` apart (0: at once), until the client closes the connection or the server stops.
class StreamingServer {
  public:
    StreamingServer(QByteArray head, QByteArray block, int pauseMs)
        : m_thread(QThread::create([this, head, block, pauseMs] { serve(head, block, pauseMs); })) {}
    ~StreamingServer() {
        m_stop = true;
        m_thread->wait();
    }
    // The port, once listening; 0 when it could not listen.
    quint16 start() {
        m_thread->start();
        while (!m_ready)
            QThread::msleep(5);
        return m_port;
    }
    qint64 sent() const { return m_sent; }

  private:
    void serve(const QByteArray& head, const QByteArray& block, int pauseMs) {
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::LocalHost);
        m_port = listening ? server.serverPort() : 0;
        m_ready = true;
        if (!listening) return;
        while (!m_stop && !server.waitForNewConnection(50)) {
        }
        QTcpSocket* socket = server.nextPendingConnection();
        if (!socket) return;
        QByteArray request;
        while (!m_stop && !request.contains("\r\n\r\n") && socket->waitForReadyRead(50))
            request += socket->readAll();
        socket->write(head);
        while (!m_stop && socket->state() == QAbstractSocket::ConnectedState) {
            m_sent += socket->write(block);
            // Waits for the client to take it: what the server holds stays one block.
            while (!m_stop && socket->bytesToWrite() > 0 &&
                   socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForBytesWritten(50);
            for (int slept = 0; slept < pauseMs && !m_stop; slept += 10)
                QThread::msleep(10);
        }
        socket->abort();
        delete socket;
    }

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_ready = false;
    std::atomic<quint16> m_port = 0;
    std::atomic<qint64> m_sent = 0;
};
