#pragma once

#include "../../../support/fakes/FakeOAuthPeers.h"
#include "JebHTTPIntf.h"
#include "KibDoubanApiClass.h"
#include "KibFaceBookApiClass.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "TestPaths.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace OAuthTest {

inline const QString kKey = QStringLiteral("0b5d0a5e4c1f4b3a9e8d7c6b5a493827");
inline const QString kSecret = QStringLiteral("83c1f0e2a4b6d8e0");
inline const QString kNamespace = QStringLiteral("http://db.test.invalid/ns");

inline std::string Text(const TVeyExecutionStatusRec& status) {
    return std::to_string(status.ErrorCode) + " " + status.ErrorClass.toStdString() + ": " +
           status.ErrorMessage.toStdString();
}

template <class Client>
TVeyExecutionStatusRec StatusOf(Client& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

inline void LoadBrackel() {
    const QString beside = ProgramFolder() + QStringLiteral("Brackel.so");
    if (!QFile::exists(beside))
        QFile::copy(TestOutputDir() + QStringLiteral("/Brackel.so"), beside);
    ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u) << LastLibraryError().toStdString();
}

inline IPtr<IJebHTTPSettings> HTTPSettings() {
    const auto getter = reinterpret_cast<void (*)(IInterface**)>(
        GetProcAddress(GetModuleHandleW(QStringLiteral("Brackel.so")), "GetHTTPSettings"));
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw));
}

// Runs a snippet under Debian's python3 (which has oauthlib) and returns
// its standard output without the trailing line break.
inline QString Python(const QString& code) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The Douban settings point at a fake for one test and come back after.
class TDoubanAt {
public:
    explicit TDoubanAt(const TFakeOAuthPeer& fake) : TDoubanAt(fake.Host()) {}
    explicit TDoubanAt(const QString& host) : saved_(DoubanSettings()) {
        TKibDoubanSettings at;
        at.AccountHost = host;
        at.APIHost = host;
        at.Namespace = kNamespace;
        at.ConsumerKey = kKey;
        at.ConsumerSecret = kSecret;
        at.InviteHost = QStringLiteral("invite.test.invalid");
        SetDoubanSettings(at);
    }
    ~TDoubanAt() { SetDoubanSettings(saved_); }
    template <class F>
    void Change(F&& edit) {
        TKibDoubanSettings at = DoubanSettings();
        edit(at);
        SetDoubanSettings(at);
    }

private:
    TKibDoubanSettings saved_;
};

inline QJsonObject DoubanScript(QJsonObject extra = {}) {
    QJsonObject script{{"consumer_key", kKey},
                       {"consumer_secret", kSecret},
                       {"namespace", kNamespace},
                       {"user", QJsonObject{{"id", "1001"},
                                            {"uid", "ann"},
                                            {"name", "Ann"},
                                            {"location", "Lakeside"},
                                            {"description", "Writes"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        script.insert(it.key(), it.value());
    return script;
}

// Stands for the user in the browser: the fake's approval page.
inline void Answer(const QString& authorizationURL, bool approve) {
    TKibIndyCaller caller;
    caller.SetURL(authorizationURL +
                  (approve ? QStringLiteral("&answer=approve") : QStringLiteral("&answer=reject")));
    QByteArray reply;
    caller.GetText(reply);
}

inline const QString kToken = QStringLiteral("EAAB-token-77");
inline const QString kAppId = QStringLiteral("123456789012345");
inline const QString kRedirect = QStringLiteral("https://www.tesmar.invalid/connect/");

// The Graph fake over https with a test authority that Brackel trusts
// while this object lives; the Facebook settings point at it.
class TGraphFake {
public:
    explicit TGraphFake(QJsonObject extra = {})
        : tls_(certificates_.ServerTls()),
          fake_("graph_fake.py", Script(extra),
                {QString::fromStdString(tls_.certFile), QString::fromStdString(tls_.keyFile)}),
          saved_(FaceBookSettings()),
          caFile_(HTTPSettings()->GetCAFile()) {
        HTTPSettings()->SetCAFile(QString::fromStdString(certificates_.CAFile()));
        TKibFaceBookSettings at;
        at.WebHost = fake_.Host();
        at.GraphHost = fake_.Host();
        at.AppId = kAppId;
        at.RedirectURL = kRedirect;
        SetFaceBookSettings(at);
    }
    ~TGraphFake() {
        SetFaceBookSettings(saved_);
        HTTPSettings()->SetCAFile(caFile_);
    }
    [[nodiscard]] const TFakeOAuthPeer& Peer() const { return fake_; }
    template <class F>
    void Change(F&& edit) {
        TKibFaceBookSettings at = FaceBookSettings();
        edit(at);
        SetFaceBookSettings(at);
    }

private:
    static QJsonObject Script(QJsonObject extra) {
        QJsonObject script{
            {"app_id", kAppId},
            {"redirect", kRedirect},
            {"token", kToken},
            {"user",
             QJsonObject{{"id", "4"}, {"name", "Mark"}, {"link", "https://web.invalid/mark"}}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            script.insert(it.key(), it.value());
        return script;
    }

    TTestCertificates certificates_;
    TTestTls tls_;
    TFakeOAuthPeer fake_;
    TKibFaceBookSettings saved_;
    QString caFile_;
};

}  // namespace OAuthTest
