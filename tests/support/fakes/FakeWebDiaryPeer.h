#pragma once

// Starts webdiary_fake.py on a free 127.0.0.1 port for one test and reads
// back what it received. Values are tagged as TFakeXmlRpcPeer tags them.

#include "FakeXmlRpcPeer.h"

class TFakeWebDiaryPeer {
public:
    // script: the JSON object the fake reads (see webdiary_fake.py).
    explicit TFakeWebDiaryPeer(const QJsonObject& script) {
        QFile file(dir_.filePath(QStringLiteral("script.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(script).toJson());
        file.close();
#ifdef TARNWICK_FAKES_DIR
        const QString here = QStringLiteral(TARNWICK_FAKES_DIR);
#else
        const QString here = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath();
#endif
        process_.start(QStringLiteral("python3"),
                       {here + QStringLiteral("/webdiary_fake.py"), file.fileName(), RecordPath()});
        if (process_.waitForStarted(30000) && process_.waitForReadyRead(30000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~TFakeWebDiaryPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    TFakeWebDiaryPeer(const TFakeWebDiaryPeer&) = delete;
    TFakeWebDiaryPeer& operator=(const TFakeWebDiaryPeer&) = delete;

    // 0 when the fake did not start.
    [[nodiscard]] int Port() const {
        return port_;
    }

    // The calls received so far: {"method": ..., "params": [tagged values]}.
    [[nodiscard]] QJsonArray Calls() const {
        QFile file(RecordPath());
        QJsonArray calls;
        if (!file.open(QIODevice::ReadOnly))
            return calls;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.isEmpty())
                calls.append(QJsonDocument::fromJson(line).object());
        }
        return calls;
    }
    // The last call, or an empty object.
    [[nodiscard]] QJsonObject LastCall() const {
        const QJsonArray calls = Calls();
        return calls.isEmpty() ? QJsonObject() : calls.last().toObject();
    }

private:
    [[nodiscard]] QString RecordPath() const {
        return dir_.filePath(QStringLiteral("calls.jsonl"));
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
