#pragma once

// Starts microblog_fake.py for one test: one micro-blog service with a
// 127.0.0.1 port per host role, its state, paging, Basic and OAuth checks
// and scripted faults, and the transcript of every request it received.
// Given a certificate and key, its API port also answers https (QQ's token
// steps), as one host serves both schemes.

#include "FakeOAuthPeers.h"
// The protocol layer's settings where the test links that layer; the
// program's journeys point Quisset at the fake through its host file instead.
#if __has_include("KibMicroBlogSettings.h")
#include "KibMicroBlogSettings.h"
#define TARNWICK_FAKE_MICROBLOG_SETTINGS 1
#endif

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

class TFakeMicroBlogService : public TFakeOAuthPeer {
public:
    explicit TFakeMicroBlogService(const QJsonObject& script, const QString& certFile = {},
                                   const QString& keyFile = {})
        : TFakeOAuthPeer("microblog_fake.py", script,
                         certFile.isEmpty() ? QStringList() : QStringList{certFile, keyFile}),
          tls_(!certFile.isEmpty()) {
        QFile roles(QFileInfo(ScriptPath()).absolutePath() + QStringLiteral("/roles.json"));
        if (Port() != 0 && roles.open(QIODevice::ReadOnly))
            roles_ = QJsonDocument::fromJson(roles.readAll()).object();
    }

    // 0 when the fake did not start; roles "api", "upload", "web", "picture".
    [[nodiscard]] int RolePort(const QString& role) const { return roles_.value(role).toInt(); }
    [[nodiscard]] QString Url(const QString& path,
                              const QString& role = QStringLiteral("api")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(RolePort(role)).arg(path);
    }
#ifdef TARNWICK_FAKE_MICROBLOG_SETTINGS
    // Every host role of the service pointed at the fake; the keys stay.
    [[nodiscard]] TKibMicroBlogServiceSettings Settings(int32_t serviceType) const {
        TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(serviceType);
        const auto host = [this](const char* role) {
            return TKibMicroBlogHostRec{
                QStringLiteral("http"),
                QStringLiteral("127.0.0.1:%1").arg(RolePort(QLatin1String(role)))};
        };
        settings.ApiHost = host("api");
        settings.UploadHost = host("upload");
        settings.WebHost = host("web");
        settings.PictureHosts = {host("picture"), host("picture"), host("picture")};
        // The token steps on the API port, unless TLS serves them there.
        settings.TokenHost = {QString(), QString()};
        if (tls_) {
            settings.TokenHost = host("api");
            settings.TokenHost.Scheme = QStringLiteral("https");
        }
        return settings;
    }

#endif

    // Control paths: the script again from its file, a new script, the state.
    [[nodiscard]] QByteArray Control(const QByteArray& what, const QByteArray& body = {}) const {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), RolePort(QStringLiteral("api")));
        if (!socket.waitForConnected(10000))
            return {};
        const QByteArray method = body.isEmpty() ? "GET" : "POST";
        socket.write(method + " /_control/" + what + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                     "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\n\r\n" + body);
        QByteArray answer;
        while (socket.waitForReadyRead(10000) || socket.bytesAvailable())
            answer += socket.readAll();
        return answer.mid(answer.indexOf("\r\n\r\n") + 4);
    }
    [[nodiscard]] QJsonObject State() const {
        return QJsonDocument::fromJson(Control("state")).object();
    }
    void Replace(const QJsonObject& script) const {
        (void)Control("script", QJsonDocument(script).toJson(QJsonDocument::Compact));
    }

    [[nodiscard]] bool Tls() const { return tls_; }

private:
    QJsonObject roles_;
    bool tls_ = false;
};
