#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the tests of fetches: it answers the n-th request
// with the n-th of its scripted answers (the last one again after them), written by hand as a
// service would send them, and keeps the heads of the requests it got.
#include <QByteArrayList>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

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
