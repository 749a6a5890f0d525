/*
 * Starts a Python script that serves a temporary folder tree over FTP and HTTP, and ends it with
 * the object. The constructor builds the tree, launches the script and blocks until two lines of
 * its output are read, from which the two ports come. Stop, Resume and the destructor all go
 * through Signal, which finds the script's descendants in /proc and signals each. A failed start
 * throws nothing; callers have to check that Port() is above 0.
 */
#pragma once

// A real FTP server of the tests over a temporary root with nested folders,
// and a web server over the same root: pyftpdlib (ftp_peer.py, one user
// "tarn") or vsftpd (tests/peers/vsftpd, anonymous users that may write).

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

enum class TFtpServer { Pyftpdlib, Vsftpd };

class FtpPeer {
public:
    explicit FtpPeer(bool tls) : FtpPeer(TFtpServer::Pyftpdlib, tls) {}
    // options: the peer script's further switches.
    FtpPeer(TFtpServer server, bool tls, const QStringList& options = {}) : server_(server) {
        // mkpath creates the parents as well, so "photos" needs no entry of its own.
        for (const char* folder : {"photos/2026/june", "photos/old", "blog", "Zeta"})
            QDir(root_.path()).mkpath(QString::fromLatin1(folder));
        QFile file(root_.filePath(QStringLiteral("photos/readme.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write("not a folder");
        file.close();
        const QString script = server == TFtpServer::Vsftpd
                                   ? QStringLiteral("/tests/peers/vsftpd/vsftpd_peer.py")
                                   : QStringLiteral("/tests/peers/ftp/ftp_peer.py");
        QStringList args{TestSourceDir() + script, root_.path()};
        if (tls)
            args << QStringLiteral("--tls") << certs_.path();
        args << options;
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!process_.waitForStarted(30000))
            return;
        // One line each for the ports, in either order: "PORT 2121" gives 2121 from the sixth
        // character on. Any other line uses up a round.
        for (int i = 0; i < 2; ++i) {
            // If the script exits early, the loop ends, readLine gives an empty line and the port
            // stays 0.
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
        Resume();
        Signal(SIGKILL);
        process_.waitForFinished(30000);
    }
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] int HttpPort() const { return httpPort_; }
    [[nodiscard]] QString Root() const { return root_.path(); }
    [[nodiscard]] QString CertFile() const { return certs_.filePath(QStringLiteral("cert.pem")); }
    [[nodiscard]] QString UserName() const {
        return server_ == TFtpServer::Vsftpd ? QStringLiteral("anonymous") : QStringLiteral("tarn");
    }
    [[nodiscard]] QString Password() const { return QStringLiteral("secret"); }

    // The server stops answering, and goes on.
    void Stop() { Signal(SIGSTOP); }
    void Resume() { Signal(SIGCONT); }

private:
    // The script and every process below it: vsftpd's session processes
    // leave the script's group.
    void Signal(int signal) {
        const qint64 root = process_.processId();
        // processId() is 0 when no process runs, and kill(0, ...) would signal the test's own
        // process group.
        if (root <= 0)
            return;
        QList<qint64> tree{root};
        QHash<qint64, qint64> parents;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!number || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks.
            const QByteArray text = stat.readAll();
            // For "42 (my prog) S 7 ..." the text after the last ")" and a blank splits into "S",
            // "7" and so on, so the parent is field 1.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                parents.insert(pid, fields.at(1).toLongLong());
        }
        // The list grows while it is walked, so size() is read anew each round: from 10 it finds
        // child 11, then 11's child 12.
        for (qsizetype i = 0; i < tree.size(); ++i)
            for (auto at = parents.cbegin(); at != parents.cend(); ++at)
                if (at.value() == tree.at(i))
                    tree.append(at.key());
        for (const qint64 pid : tree)
            (void)::kill(static_cast<pid_t>(pid), signal);
    }

    TFtpServer server_;
    // Declared before process_, hence destroyed after it: the folders outlast the process object
    // that serves them.
    QTemporaryDir root_;
    QTemporaryDir certs_;
    QProcess process_;
    int port_ = 0;
    int httpPort_ = 0;
};
