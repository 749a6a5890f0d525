#pragma once

// A blog address of our own on loopback in front of the peer: closed, as a
// blog that is down, until Open() starts passing every connection through.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TJourneyRelay {
public:
    explicit TJourneyRelay(int peerPort) : peerPort_(peerPort) {
        // A port that was free a moment ago, and stays closed for now.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            port_ = probe.serverPort();
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
    }
    TJourneyRelay(const TJourneyRelay&) = delete;
    TJourneyRelay& operator=(const TJourneyRelay&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    bool Open() { return server_.listen(QHostAddress::LocalHost, quint16(port_)); }

private:
    void Accept() {
        while (QTcpSocket* client = server_.nextPendingConnection()) {
            auto* peer = new QTcpSocket(client);
            QObject::connect(client, &QTcpSocket::readyRead, peer, [client, peer] {
                if (peer->state() == QAbstractSocket::ConnectedState)
                    peer->write(client->readAll());
            });
            QObject::connect(peer, &QTcpSocket::connected, client,
                             [client, peer] { peer->write(client->readAll()); });
            QObject::connect(peer, &QTcpSocket::readyRead, client,
                             [client, peer] { client->write(peer->readAll()); });
            QObject::connect(peer, &QTcpSocket::disconnected, client, [client, peer] {
                client->write(peer->readAll());
                client->disconnectFromHost();
            });
            QObject::connect(client, &QTcpSocket::disconnected, client,
                             [client] { client->deleteLater(); });
            peer->connectToHost(QHostAddress::LocalHost, quint16(peerPort_));
        }
    }

    QTcpServer server_;
    int peerPort_ = 0;
    int port_ = 0;
};
