#pragma once

// What the OAuth cases share: the fake's script with one signed account,
// the settings that point a service at it, the check that every request it
// saw passed both readings of its signature, and the test authority that
// Brackel trusts while QQ's token steps go over https.

#include "../../support/TestHttpServer.h"
#include "../../support/fakes/FakeMicroBlogService.h"
#include "BrackelIntf.h"
#include "JebHTTPIntf.h"
#include "JebMicroBlogApi.h"
#include "KibIndyCaller.h"
#include "KibMicroBlogOAuthApi.h"
#include "Library.h"
#include "Support.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace OAuthApiTests {

using namespace MicroBlogTest;

inline const QString Key = QStringLiteral("ck-test");
inline const QString Secret = QStringLiteral("cs&test secret");

class OAuthApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }
    void SetUp() override {
        TKibMicroBlogOAuthApi::SetRequestPauseMs(0);
        TKibMicroBlogOAuthApi::SetRereadPauseMs(0);
    }
    void TearDown() override {
        TKibMicroBlogOAuthApi::SetRequestPauseMs(100);
        TKibMicroBlogOAuthApi::SetRereadPauseMs(1000);
        TKibMicroBlogOAuthApi::SetOpenURLEvent({});
    }
};

inline QJsonObject OAuthScript(int service, const QJsonObject& extra = {}) {
    QJsonArray statuses;
    for (int i = 20; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", "bob"},
                                    {"text", QStringLiteral("status %1").arg(i)},
                                    {"created", 1300000000 + i}});
    QJsonObject oauth{{"consumer_key", Key},
                      {"consumer_secret", Secret},
                      {"user", "alice"},
                      {"verifier", "93 07"},
                      {"tokens", QJsonObject{{"at0", QJsonArray{"ats0", "alice"}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        oauth[it.key()] = it.value();
    return QJsonObject{{"service", service},
                       {"oauth", oauth},
                       {"statuses", statuses},
                       {"friends", QJsonObject{{"alice", QJsonArray{"bob"}}}}};
}

// Every host role at the fake, the token steps on the web role (Fanfou's
// web host) or over https (QQ), and the test's consumer credentials.
inline TKibMicroBlogServiceSettings OAuthSettings(const TFakeMicroBlogService& fake, int service) {
    TKibMicroBlogServiceSettings settings = fake.Settings(service);
    settings.ConsumerKey = Key;
    settings.ConsumerSecret = Secret;
    if (service == kKibMBFanfou)
        settings.TokenHost = settings.WebHost;
    else if (!fake.Tls())
        settings.TokenHost = settings.ApiHost;
    return settings;
}

// The fake with the service's settings pointed at it while it lives.
class TOAuthFake : public TFakeMicroBlogService {
public:
    TOAuthFake(int service, const QJsonObject& script)
        : TFakeMicroBlogService(script), scoped_(service, OAuthSettings(*this, service)) {}
    explicit TOAuthFake(int service) : TOAuthFake(service, OAuthScript(service)) {}

private:
    TScopedServiceSettings scoped_;
};

inline IPtr<IJebHTTPSettings> BrackelSettings() {
    const auto getter = reinterpret_cast<void (*)(IInterface**)>(
        GetProcAddress(GetModuleHandleW(QStringLiteral("Brackel.so")), "GetHTTPSettings"));
    IInterface* raw = nullptr;
    if (getter)
        getter(&raw);
    return IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw));
}

// A test authority that Brackel trusts while this lives, and a server
// certificate of it for the fake's https role.
class TTrustedTestCA {
public:
    TTrustedTestCA() : tls_(certificates_.ServerTls()), saved_(BrackelSettings()->GetCAFile()) {
        BrackelSettings()->SetCAFile(QString::fromStdString(certificates_.CAFile()));
    }
    ~TTrustedTestCA() { BrackelSettings()->SetCAFile(saved_); }
    TTrustedTestCA(const TTrustedTestCA&) = delete;
    TTrustedTestCA& operator=(const TTrustedTestCA&) = delete;
    [[nodiscard]] QString CertFile() const { return QString::fromStdString(tls_.certFile); }
    [[nodiscard]] QString KeyFile() const { return QString::fromStdString(tls_.keyFile); }

private:
    TTestCertificates certificates_;
    TTestTls tls_;
    QString saved_;
};

// What the user reads on the authorize page, opened as a browser would.
inline QString ReadVerifier(const QString& url) {
    TKibIndyCaller caller;
    caller.SetURL(url);
    QByteArray page;
    try {
        caller.GetText(page);
    } catch (const std::exception&) {
        return {};
    }
    const auto match =
        QRegularExpression(QStringLiteral("<b>([^<]*)</b>")).match(QString::fromUtf8(page));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Every signed request passed both readings of its pairs, and an upload's
// text parts are the pairs that were signed.
inline void ExpectAllSigned(const TFakeMicroBlogService& fake) {
    for (const QJsonObject& r : fake.Requests()) {
        if (r.value("path").toString().contains(QLatin1String("authorize")))
            continue;
        const QJsonObject verdicts = r.value("oauth").toObject();
        EXPECT_EQ(verdicts.value("oauthlib").toString(), "ok")
            << r.value("path").toString().toStdString() << " "
            << verdicts.value("base_string").toString().toStdString();
        EXPECT_EQ(verdicts.value("raw").toString(), "ok")
            << r.value("path").toString().toStdString();
        if (verdicts.contains("parts")) {
            EXPECT_EQ(verdicts.value("parts").toString(), "ok")
                << r.value("path").toString().toStdString();
        }
    }
}

inline IPtr<TJebMicroBlogApi> SignedFacade(int32_t type) {
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(type);
    facade->SetOAuthInfo({QStringLiteral("at0"), QStringLiteral("ats0")});
    return facade;
}

// One direct message in the fake's script.
inline QJsonObject ScriptMessage(const char* id, const char* sender, const char* recipient,
                                 const QString& text, qint64 created) {
    return QJsonObject{{"id", id},
                       {"sender", sender},
                       {"recipient", recipient},
                       {"text", text},
                       {"created", created}};
}

inline QString AuthorizationOf(const QJsonObject& sent) {
    return sent.value("headers").toObject().value("Authorization").toString();
}

inline bool WriteTinyPng(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAAAABQABpfZFQAAAAABJRU5Erk"
        "Jggg=="));
    return true;
}

// The paths of the requests the fake saw, in order.
inline QStringList Paths(const TFakeMicroBlogService& fake) {
    QStringList paths;
    for (const QJsonObject& r : fake.Requests())
        paths << r.value("method").toString() + u' ' + r.value("path").toString();
    return paths;
}

}  // namespace OAuthApiTests
