/*
 * Runs the Python album service as a child process for as long as the object lives, and lets a
 * test read back what the service was asked. The constructor learns the port from the first line
 * the service prints; the provider file then carries that port to the program under test. Requests
 * are read from a transcript file in the temporary state folder, which tests clear between steps
 * so that a comparison covers one step alone.
 */
#pragma once

// The loopback album service of the tests (albums_fake.py) over a temporary
// state folder, and the provider file that points the photo library at it.

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class AlbumsPeer {
public:
    AlbumsPeer() {
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {TestSourceDir() + QStringLiteral("/tests/peers/albums/albums_fake.py"),
                        state_.path()});
        if (!process_.waitForStarted(30000))
            return;
        // Waits until a whole line has arrived. If the process ends without one, the loop ends
        // too, the line is empty and port_ stays 0.
        while (process_.state() == QProcess::Running && !process_.canReadLine())
            process_.waitForReadyRead(30000);
        const QByteArray line = process_.readLine().trimmed();
        // A line such as "PORT 40123" is cut after its five leading characters and gives 40123.
        if (line.startsWith("PORT "))
            port_ = line.mid(5).toInt();
    }
    // The process must have ended before state_ removes the folder it works in.
    ~AlbumsPeer() {
        process_.kill();
        process_.waitForFinished(30000);
    }

    // Zero means the service did not start; the fixture checks this first.
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    [[nodiscard]] QString Uploads() const { return state_.filePath(QStringLiteral("uploads")); }

    // Three providers on this peer, one per authorization method: 11
    // browser, 12 user name and password, 13 token.
    void WriteProviders() const {
        // The location follows XDG_CONFIG_HOME on Linux, so the caller has to point that variable
        // at a temporary folder first, or the user's own file is overwritten.
        const QString file =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Tesmar/PhotoServices.ini");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile ini(file);
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        const char* names[] = {"Browser Albums", "Password Albums", "Token Albums"};
        // The counter gives both numbers: i = 0 writes Id 11 with method 1, i = 2 writes Id 13
        // with method 3.
        for (int i = 0; i < 3; ++i)
            ini.write(QStringLiteral("[%1]\r\nId=%2\r\nName=%1\r\nHomepage=%3/\r\nSignUp=%3/signup"
                                     "\r\nAuthMethod=%4\r\nBaseURL=%3/api\r\n")
                          .arg(QString::fromLatin1(names[i]))
                          .arg(11 + i)
                          .arg(Base())
                          .arg(i + 1)
                          .toUtf8());
    }

    // Each request as "METHOD path?query auth body", the body compact JSON.
    [[nodiscard]] QStringList Transcript() const {
        // Reads the file anew with each call, so it can be polled while requests come in. A file
        // that does not exist yet counts as no requests.
        QStringList lines;
        QFile file(state_.filePath(QStringLiteral("transcript.jsonl")));
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            if (raw.trimmed().isEmpty())
                continue;
            const QJsonObject entry = QJsonDocument::fromJson(raw).object();
            QString line = entry.value(QStringLiteral("method")).toString() + u' ' +
                           entry.value(QStringLiteral("path")).toString();
            if (const QString query = entry.value(QStringLiteral("query")).toString();
                !query.isEmpty())
                line += u'?' + query;
            if (const QString auth = entry.value(QStringLiteral("auth")).toString();
                !auth.isEmpty())
                line += u' ' + auth;
            const QJsonValue body = entry.value(QStringLiteral("body"));
            // QJsonObject keeps its keys sorted, so "password" comes before "username" whatever
            // order was sent. Requests without a JSON object as body end after the authorization
            // part.
            if (body.isObject())
                line += u' ' + QString::fromUtf8(
                                   QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact));
            lines.append(line);
        }
        return lines;
    }
    void ClearTranscript() const {
        QFile::remove(state_.filePath(QStringLiteral("transcript.jsonl")));
    }

private:
    QTemporaryDir state_;
    QProcess process_;
    int port_ = 0;
};
