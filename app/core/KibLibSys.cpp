#include "KibLibSys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include "KibWaitCursor.h"

namespace {

constexpr int kHandOverTimeoutMs = 5000;
const QByteArray kActivateLine = QByteArrayLiteral("6579\n");

}  // namespace

QString TKibLibSys::GuardFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

TKibLibSys::TKibLibSys(const QString& name, HWND ownHandle) : ownHandle_(ownHandle) {
    if (!name.isEmpty())
        CheckSingleInstance(name);
}

TKibLibSys::~TKibLibSys() {
    if (server_)
        server_->close();
    server_.reset();
    lock_.reset();  // unlocks and removes the lock file
}

bool TKibLibSys::HoldsGuard() const {
    return lock_ && lock_->isLocked();
}

void TKibLibSys::CheckSingleInstance(const QString& name) {
    const TKibWaitCursor cursor;
    QElapsedTimer clock;
    clock.start();
    // The lock makes test-and-register one step: of two starts in the same
    // instant only one gets it. A later start keeps trying to reach the
    // holder, which may still be setting up its socket, and takes over the
    // lock when its holder has died.
    do {
        if (TryBecomeFirst(name))
            return;
        if (HandOver(name)) {
            second_ = true;
            return;
        }
        QThread::msleep(20);
    } while (clock.elapsed() < kHandOverTimeoutMs);
    // Neither the lock nor its holder can be reached: run without a guard.
}

bool TKibLibSys::TryBecomeFirst(const QString& name) {
    const QString folder = GuardFolder();
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(folder + u'/' + name + QStringLiteral("MUTEX.lock"));
    // Only a dead holder makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString socketPath = folder + u'/' + name;
    // A socket left by a dead holder would block listen; the lock says it is ours.
    QLocalServer::removeServer(socketPath);
    if (server->listen(socketPath)) {
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(),
                         [this] { OnConnection(); });
        server_ = std::move(server);
    }
    lock_ = std::move(lock);
    return true;
}

bool TKibLibSys::HandOver(const QString& name) const {
    QLocalSocket socket;
    socket.connectToServer(GuardFolder() + u'/' + name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kActivateLine);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}

void TKibLibSys::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            while (socket->canReadLine()) {
                // Only the one message of the guard is taken; anything else is dropped.
                if (socket->readLine(64) == kActivateLine)
                    PostMessage(ownHandle_, WM_JEB_ACTIVATE_INSTANCE, 0, 0);
            }
            if (socket->bytesAvailable() > 64)
                socket->abort();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        read();
    }
}

QString TKibLibSys::GetFileVersionText(const QString& fileName, int kind) {
    const QString unknown = QCoreApplication::translate("Tarnwick", "Version Unknown");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return unknown;
    const QByteArray data = file.readAll();
    // Built from two parts, so that this search text is not itself a match.
    const QByteArray marker =
        QByteArrayLiteral("\x01TARNWICK-") + QByteArrayLiteral("VERSIONINFO\x01");
    const QByteArray key = (kind == 0 ? QByteArrayLiteral("\x01"
                                                          "FileVersion=")
                                      : QByteArrayLiteral("\x01"
                                                          "ProductVersion="));
    for (qsizetype start = data.indexOf(marker); start >= 0;
         start = data.indexOf(marker, start + 1)) {
        const qsizetype end = data.indexOf('\0', start);
        const QByteArray block =
            data.mid(start + marker.size() - 1, end < 0 ? 256 : end - start - marker.size() + 1);
        const qsizetype at = block.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype valueStart = at + key.size();
        const qsizetype valueEnd = block.indexOf('\x01', valueStart);
        if (valueEnd >= 0)
            return QString::fromUtf8(block.mid(valueStart, valueEnd - valueStart));
    }
    return unknown;
}
