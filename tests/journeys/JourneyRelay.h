#pragma once

// A blog address of our own on loopback in front of the peer: closed, as a
// blog that is down, until Open() starts passing every connection through.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TJourneyRelay {
public:
    explicit TJourneyRelay(int peerPort) : peerPort_(peerPort) {
        // Held bound but not listening, the port refuses connections and no server of a program
        // running beside this one can take it while the blog is down; QTcpServer binds with
        // SO_REUSEADDR as this socket does, so Open() still gets it.
        holder_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (holder_ >= 0 && ::setsockopt(holder_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
            ::bind(holder_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(holder_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
    }
    ~TJourneyRelay() {
        if (holder_ >= 0)
            ::close(holder_);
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
    int holder_ = -1;
    int peerPort_ = 0;
    int port_ = 0;
};
