#pragma once

// Starts douban_fake.py or graph_fake.py on a free 127.0.0.1 port for one
// test and reads back the requests they recorded. They need Debian's
// python3 with python3-oauthlib. The peer ends when this object closes its
// input.

#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class TFakeOAuthPeer {
public:
    // fake: the script in this folder; extra: further arguments after the
    // script and record files.
    TFakeOAuthPeer(const char* fake, const QJsonObject& script, const QStringList& extra = {}) {
        QFile file(dir_.filePath(QStringLiteral("script.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(script).toJson());
        file.close();
        const QString here = TestFakesDir();
        // Debian's interpreter, which has the oauthlib package.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(python, QStringList{here + QLatin1Char('/') + QLatin1String(fake),
                                           file.fileName(), RecordPath()} +
                                   extra);
        if (process_.waitForStarted(30000) && process_.waitForReadyRead(30000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~TFakeOAuthPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    TFakeOAuthPeer(const TFakeOAuthPeer&) = delete;
    TFakeOAuthPeer& operator=(const TFakeOAuthPeer&) = delete;

    // 0 when the fake did not start.
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    [[nodiscard]] QList<QJsonObject> Requests() const {
        QFile file(RecordPath());
        QList<QJsonObject> requests;
        if (!file.open(QIODevice::ReadOnly))
            return requests;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.isEmpty())
                requests.append(QJsonDocument::fromJson(line).object());
        }
        return requests;
    }
    [[nodiscard]] QJsonObject LastRequest() const {
        const QList<QJsonObject> all = Requests();
        return all.isEmpty() ? QJsonObject() : all.last();
    }

protected:
    // The fake's script; files it writes beside it live as long as this object.
    [[nodiscard]] QString ScriptPath() const {
        return dir_.filePath(QStringLiteral("script.json"));
    }

private:
    [[nodiscard]] QString RecordPath() const {
        return dir_.filePath(QStringLiteral("requests.jsonl"));
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
