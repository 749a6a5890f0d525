#pragma once

// Starts xmlrpc_fake.py on a free 127.0.0.1 port for one test and reads back
// what it received. The peer ends when this object closes its input.
// FakeXmlRpc:: builds the tagged values the fakes read and record.

#include "TestPaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

class TFakeXmlRpcPeer {
public:
    // script: the JSON object the fake reads (see xmlrpc_fake.py).
    explicit TFakeXmlRpcPeer(const QJsonObject& script)
        : TFakeXmlRpcPeer(script, "xmlrpc_fake.py") {}
    ~TFakeXmlRpcPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    TFakeXmlRpcPeer(const TFakeXmlRpcPeer&) = delete;
    TFakeXmlRpcPeer& operator=(const TFakeXmlRpcPeer&) = delete;

    // 0 when the fake did not start.
    [[nodiscard]] int Port() const { return port_; }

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

    // Helpers for tagged values.
    static QJsonObject Value(const char* type, const QJsonValue& value) {
        return QJsonObject{{QLatin1String(type), value}};
    }
    static QJsonObject Answer(const QJsonObject& tagged) {
        return QJsonObject{{QStringLiteral("value"), tagged}};
    }
    static QJsonObject Fault(int code, const QString& text) {
        return QJsonObject{{QStringLiteral("fault"), QJsonArray{code, text}}};
    }
    // The member names of a tagged struct, in wire order.
    static QStringList MemberNames(const QJsonValue& tagged) {
        QStringList names;
        for (const auto& m : tagged.toObject().value(QStringLiteral("struct")).toArray())
            names.append(m.toArray().at(0).toString());
        return names;
    }
    // One member of a tagged struct; undefined when absent.
    static QJsonObject Member(const QJsonValue& tagged, const QString& name) {
        for (const auto& m : tagged.toObject().value(QStringLiteral("struct")).toArray())
            if (m.toArray().at(0).toString() == name)
                return m.toArray().at(1).toObject();
        return {};
    }

protected:
    // fake: the script in this folder that serves the peer.
    TFakeXmlRpcPeer(const QJsonObject& script, const char* fake) {
        QFile file(dir_.filePath(QStringLiteral("script.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(script).toJson());
        file.close();
        const QString here = TestFakesDir();
        process_.start(QStringLiteral("python3"), {here + QLatin1Char('/') + QLatin1String(fake),
                                                   file.fileName(), RecordPath()});
        if (process_.waitForStarted(30000) && process_.waitForReadyRead(30000))
            port_ = process_.readLine().trimmed().toInt();
    }

private:
    [[nodiscard]] QString RecordPath() const {
        return dir_.filePath(QStringLiteral("calls.jsonl"));
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

namespace FakeXmlRpc {

inline QJsonObject Str(const QString& text) {
    return TFakeXmlRpcPeer::Value("string", text);
}
inline QJsonObject Int(int n) {
    return TFakeXmlRpcPeer::Value("int", n);
}
inline QJsonObject Bool(bool b) {
    return TFakeXmlRpcPeer::Value("boolean", b);
}
inline QJsonObject Struct(std::initializer_list<std::pair<const char*, QJsonObject>> members) {
    QJsonArray list;
    for (const auto& [name, value] : members)
        list.append(QJsonArray{QLatin1String(name), value});
    return TFakeXmlRpcPeer::Value("struct", list);
}
inline QJsonObject Array(const QList<QJsonObject>& items) {
    QJsonArray list;
    for (const auto& item : items)
        list.append(item);
    return TFakeXmlRpcPeer::Value("array", list);
}

// The fake's script: each method's replies, answered in turn.
inline QJsonObject Script(std::initializer_list<std::pair<const char*, QJsonArray>> answers) {
    QJsonObject byMethod;
    for (const auto& [method, replies] : answers)
        byMethod.insert(QLatin1String(method), replies);
    return QJsonObject{{QStringLiteral("answers"), byMethod}};
}

// A call the fake took: its parameters and its method's name.
inline QJsonArray Params(const QJsonValue& call) {
    return call.toObject().value(QStringLiteral("params")).toArray();
}
inline QString Method(const QJsonValue& call) {
    return call.toObject().value(QStringLiteral("method")).toString();
}

}  // namespace FakeXmlRpc
