#pragma once

// The FTP peer of the tests (ftp_peer.py) over a temporary root with nested
// folders, and a web server over the same root.

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The peer over a temporary root with nested folders.
class FtpPeer {
public:
    explicit FtpPeer(bool tls) {
        for (const char* folder : {"photos/2026/june", "photos/old", "blog", "Zeta"})
            QDir(root_.path()).mkpath(QString::fromLatin1(folder));
        QFile file(root_.filePath(QStringLiteral("photos/readme.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write("not a folder");
        file.close();
        QStringList args{TestSourceDir() + QStringLiteral("/tests/peers/ftp/ftp_peer.py"),
                         root_.path()};
        if (tls)
            args << QStringLiteral("--tls") << certs_.path();
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!process_.waitForStarted(30000))
            return;
        for (int i = 0; i < 2; ++i) {
            while (process_.state() == QProcess::Running && !process_.canReadLine())
                process_.waitForReadyRead(30000);
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT "))
                port_ = line.mid(5).toInt();
            else if (line.startsWith("HTTP "))
                httpPort_ = line.mid(5).toInt();
        }
    }
    ~FtpPeer() {
        process_.kill();
        process_.waitForFinished(30000);
    }

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] int HttpPort() const { return httpPort_; }
    [[nodiscard]] QString Root() const { return root_.path(); }
    [[nodiscard]] QString CertFile() const { return certs_.filePath(QStringLiteral("cert.pem")); }

private:
    QTemporaryDir root_;
    QTemporaryDir certs_;
    QProcess process_;
    int port_ = 0;
    int httpPort_ = 0;
};
