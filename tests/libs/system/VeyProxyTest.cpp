#include "Exception.h"
#include "JebClipboardUtils.h"
#include "JebProxyIntf.h"
#include "JebSetupProxy.h"
#include "JebSystemManager.h"
#include "KibLibraryGetters.h"
#include "VeyGetProxy.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct TEntryText {
    QString Host;
    int Port = 0;
    bool Use = false;
};

struct TServerCase {
    const char* Name = "";
    bool HasEnable = false;
    bool Enabled = false;
    QString Server = {};
    TEntryText Http = {}, Https = {}, Ftp = {}, Gopher = {}, Socks = {};
};

void ExpectEntry(const TVeyGetProxy& proxy, TVeyGetProxy::TEntry which, const TEntryText& want) {
    const TVeyUseProxyRec& entry = proxy.Entry(which);
    EXPECT_EQ(entry.Proxy.Host, want.Host) << which;
    EXPECT_EQ(entry.Proxy.Port, want.Port) << which;
    EXPECT_EQ(entry.UseProxy, want.Use) << which;
    EXPECT_EQ(entry.ProxyType, VeyProxyTypeHTTP);
}

class ProxyServerTest : public ::testing::TestWithParam<TServerCase> {};

TEST_P(ProxyServerTest, ReadsTheEntries) {
    const TServerCase& c = GetParam();
    TVeySystemProxySettings settings;
    settings.HasEnable = c.HasEnable;
    settings.Enabled = c.Enabled;
    settings.Server = c.Server;
    const TVeyGetProxy proxy(settings);
    EXPECT_EQ(const_cast<TVeyGetProxy&>(proxy).IsProxyEnabled(), c.HasEnable && c.Enabled);
    ExpectEntry(proxy, TVeyGetProxy::HTTP, c.Http);
    ExpectEntry(proxy, TVeyGetProxy::HTTPS, c.Https);
    ExpectEntry(proxy, TVeyGetProxy::FTP, c.Ftp);
    ExpectEntry(proxy, TVeyGetProxy::Gopher, c.Gopher);
    ExpectEntry(proxy, TVeyGetProxy::Socks, c.Socks);
}

const TEntryText kAll{"10.0.0.1", 8080, true};

INSTANTIATE_TEST_SUITE_P(Cases, ProxyServerTest,
                         ::testing::Values(TServerCase{"OneForAll", true, true, "10.0.0.1:8080",
                                                       kAll, kAll, kAll, kAll, kAll},
                                           TServerCase{"PerProtocolInAnyOrder",
                                                       true,
                                                       true,
                                                       "https=h2:443;http=h1:80",
                                                       {"h1", 80, true},
                                                       {"h2", 443, true},
                                                       {},
                                                       {},
                                                       {}},
                                           TServerCase{"DisabledKeepsHosts",
                                                       true,
                                                       false,
                                                       "10.0.0.1:8080",
                                                       {"10.0.0.1", 8080},
                                                       {"10.0.0.1", 8080},
                                                       {"10.0.0.1", 8080},
                                                       {"10.0.0.1", 8080},
                                                       {"10.0.0.1", 8080}},
                                           TServerCase{"NoEnableValueIgnoresTheServer", false, true,
                                                       "10.0.0.1:8080"},
                                           TServerCase{"NoColon", true, true, "proxyhost"},
                                           TServerCase{"PortOfAtMostFiveCharacters",
                                                       true,
                                                       true,
                                                       "p:123456",
                                                       {"p", 12345, true},
                                                       {"p", 12345, true},
                                                       {"p", 12345, true},
                                                       {"p", 12345, true},
                                                       {"p", 12345, true}},
                                           TServerCase{"SocksAndFtp",
                                                       true,
                                                       true,
                                                       "socks=s:1080;ftp=f:21",
                                                       {},
                                                       {},
                                                       {"f", 21, true},
                                                       {},
                                                       {"s", 1080, true}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ProxyServerTest, PortThatIsNoNumberIsAConversionError) {
    for (const char* server : {"http=h1", "http=h1:8o", "h:x"}) {
        TVeySystemProxySettings settings;
        settings.HasEnable = settings.Enabled = true;
        settings.Server = QString::fromLatin1(server);
        EXPECT_THROW(TVeyGetProxy{settings}, EConvertError) << server;
    }
}

// Sets proxy variables for one test and restores the rest afterwards.
class ProxyEnvironment {
public:
    static inline const char* const Names[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                               "HTTPS_PROXY", "ftp_proxy",  "FTP_PROXY",
                                               "no_proxy",    "NO_PROXY"};
    ProxyEnvironment() {
        for (const char* name : Names) {
            saved_ << qgetenv(name);
            qunsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (int i = 0; i < saved_.size(); ++i) {
            if (saved_[i].isEmpty())
                qunsetenv(Names[i]);
            else
                qputenv(Names[i], saved_[i]);
        }
    }

private:
    QList<QByteArray> saved_;
};

struct TEnvCase {
    const char* Name = "";
    QList<std::pair<const char*, const char*>> Variables = {};
    bool Enabled = false;
    TEntryText Http = {}, Https = {}, Ftp = {};
    QString UserName = {}, Password = {};  // of the HTTP entry
    QString Bypass = {};
};

class EnvironmentProxyTest : public ::testing::TestWithParam<TEnvCase> {};

TEST_P(EnvironmentProxyTest, ReadsTheVariables) {
    const TEnvCase& c = GetParam();
    ProxyEnvironment environment;
    for (const auto& [name, value] : c.Variables)
        qputenv(name, value);
    const TVeyGetProxy proxy(ReadEnvironmentProxySettings());
    EXPECT_EQ(const_cast<TVeyGetProxy&>(proxy).IsProxyEnabled(), c.Enabled);
    ExpectEntry(proxy, TVeyGetProxy::HTTP, c.Http);
    ExpectEntry(proxy, TVeyGetProxy::HTTPS, c.Https);
    ExpectEntry(proxy, TVeyGetProxy::FTP, c.Ftp);
    ExpectEntry(proxy, TVeyGetProxy::Socks, {});
    const TVeyProxyRec& http = proxy.Entry(TVeyGetProxy::HTTP).Proxy;
    EXPECT_EQ(http.Account.UserName, c.UserName);
    EXPECT_EQ(http.Account.Password, c.Password);
    EXPECT_EQ(http.NeedAuthentication, !c.UserName.isEmpty());
    EXPECT_EQ(proxy.Bypass(), c.Bypass);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentProxyTest,
    ::testing::Values(TEnvCase{"Nothing", {}, false},
                      TEnvCase{"LowerCaseAddress",
                               {{"http_proxy", "http://proxy.lan:3128/"}},
                               true,
                               {"proxy.lan", 3128, true}},
                      TEnvCase{"UpperCaseOnly",
                               {{"HTTPS_PROXY", "10.1.1.1:8443"}},
                               true,
                               {},
                               {"10.1.1.1", 8443, true}},
                      TEnvCase{"LowerCaseWins",
                               {{"ftp_proxy", "ftp-lower:21"}, {"FTP_PROXY", "ftp-upper:2121"}},
                               true,
                               {},
                               {},
                               {"ftp-lower", 21, true}},
                      TEnvCase{"NoPortTakesTheDefault",
                               {{"http_proxy", "http://proxy.lan"}},
                               true,
                               {"proxy.lan", 1080, true}},
                      TEnvCase{"Credentials",
                               {{"http_proxy", "http://ann:p%40ss:w@proxy.lan:8080"}},
                               true,
                               {"proxy.lan", 8080, true},
                               {},
                               {},
                               "ann",
                               "p@ss:w"},
                      TEnvCase{"BypassAlone",
                               {{"no_proxy", "localhost,.lan"}},
                               false,
                               {},
                               {},
                               {},
                               {},
                               {},
                               "localhost,.lan"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DesktopProxyTest, ReadsGsettingsOnlyWhenItAnswers) {
    TVeySystemProxySettings settings;
    EXPECT_FALSE(ReadDesktopProxySettings(
        [](const QString&, const QStringList&) { return std::optional<QString>(); }, settings));

    QStringList asked;
    const auto manual = [&](const QString& program, const QStringList& args) {
        asked << program + u' ' + args.join(u' ');
        return std::optional<QString>(
            QStringLiteral("org.gnome.system.proxy mode 'manual'\n"
                           "org.gnome.system.proxy ignore-hosts ['localhost', '127.0.0.0/8']\n"
                           "org.gnome.system.proxy.http host 'web.lan'\n"
                           "org.gnome.system.proxy.http port 3128\n"
                           "org.gnome.system.proxy.https host ''\n"
                           "org.gnome.system.proxy.https port 0\n"
                           "org.gnome.system.proxy.socks host 'sock.lan'\n"
                           "org.gnome.system.proxy.socks port 1080\n"));
    };
    ASSERT_TRUE(ReadDesktopProxySettings(manual, settings));
    EXPECT_EQ(asked, QStringList{"gsettings list-recursively org.gnome.system.proxy"});
    TVeyGetProxy proxy(settings);
    EXPECT_TRUE(proxy.IsProxyEnabled());
    ExpectEntry(proxy, TVeyGetProxy::HTTP, {"web.lan", 3128, true});
    ExpectEntry(proxy, TVeyGetProxy::HTTPS, {});
    ExpectEntry(proxy, TVeyGetProxy::Socks, {"sock.lan", 1080, true});

    const auto none = [](const QString&, const QStringList&) {
        return std::optional<QString>(
            QStringLiteral("org.gnome.system.proxy mode 'none'\n"
                           "org.gnome.system.proxy.http host 'web.lan'\n"
                           "org.gnome.system.proxy.http port 3128\n"));
    };
    ASSERT_TRUE(ReadDesktopProxySettings(none, settings));
    TVeyGetProxy off(settings);
    EXPECT_FALSE(off.IsProxyEnabled());
    ExpectEntry(off, TVeyGetProxy::HTTP, {"web.lan", 3128, false});
}

// The choices handed to the Brackel that the test program has loaded.
class ProxyChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        GetHTTPProxy(http_);
        GetFTPProxy(ftp_);
        ASSERT_TRUE(http_ && ftp_);
        manager_ = IPtr<TJebSystemManager>(TJebSystemManager::SingletonInstance());
        setup_ = MakeInterfaced<TJebSetupProxy>();
    }
    // Later tests of this program connect directly again.
    void TearDown() override {
        http_->SetHTTPProxy({});
        http_->SetHTTPSProxy({});
        ftp_->SetFTPProxy({});
        SetSystemProxyReader({});
        setup_ = nullptr;
        manager_ = nullptr;
    }

    void Apply() { setup_->ApplyProxySettings(); }

    TVeyUseProxyRec Http() {
        TVeyUseProxyRec r;
        http_->GetSystemHTTPProxy(r);
        return r;
    }
    TVeyUseProxyRec Https() {
        TVeyUseProxyRec r;
        http_->GetSystemHTTPSProxy(r);
        return r;
    }
    TVeyUseProxyRec Ftp() {
        TVeyUseProxyRec r;
        ftp_->GetSystemFTPProxy(r);
        return r;
    }

    IPtr<IVeyHTTPProxy> http_;
    IPtr<IVeyFTPProxy> ftp_;
    IPtr<TJebSystemManager> manager_;
    IPtr<TJebSetupProxy> setup_;
};

TEST_F(ProxyChoiceTest, EachProtocolGetsItsOwnChoice) {
    QList<uint8_t> asked;
    setup_->SetOnProxyChanged([&](uint8_t protocol, uint8_t& mode, TVeyProxyInfoRec& info) {
        asked << protocol;
        if (protocol == VeyProxyProtocolHTTP) {
            mode = VeyProxyModeUser;
            info = {"localhost", 3128, "ann", "secret", true, VeyProxyTypeSocks5};
        } else if (protocol == VeyProxyProtocolHTTPS) {
            mode = VeyProxyModeUser;
            info = {"127.0.0.9", 8443, {}, {}, false, 9};  // out of range: HTTP
        } else {
            mode = VeyProxyModeNone;
        }
    });
    Apply();
    EXPECT_EQ(asked, (QList<uint8_t>{1, 2, 3}));
    const TVeyUseProxyRec http = Http();
    EXPECT_TRUE(http.UseProxy);
    EXPECT_EQ(http.ProxyType, VeyProxyTypeSocks5);
    // A machine name goes to Brackel as its address.
    EXPECT_EQ(http.Proxy.Host, "127.0.0.1");
    EXPECT_EQ(http.Proxy.Port, 3128);
    EXPECT_TRUE(http.Proxy.NeedAuthentication);
    EXPECT_EQ(http.Proxy.Account.UserName, "ann");
    EXPECT_EQ(http.Proxy.Account.Password, "secret");
    EXPECT_TRUE(Https().UseProxy);
    EXPECT_EQ(Https().ProxyType, VeyProxyTypeHTTP);
    EXPECT_EQ(Https().Proxy.Host, "127.0.0.9");
    EXPECT_FALSE(Ftp().UseProxy);
}

TEST_F(ProxyChoiceTest, SystemSettingsFallBackToTheirSocksProxy) {
    SetSystemProxyReader([] {
        TVeySystemProxySettings s;
        s.HasEnable = s.Enabled = true;
        s.Server = QStringLiteral("https=h2.lan:443;socks=s.lan:1080");
        return s;
    });
    setup_->SetOnProxyChanged(
        [](uint8_t, uint8_t& mode, TVeyProxyInfoRec&) { mode = VeyProxyModeSystem; });
    Apply();
    EXPECT_TRUE(Http().UseProxy);
    EXPECT_EQ(Http().ProxyType, VeyProxyTypeSocks4);
    EXPECT_EQ(Http().Proxy.Host, "s.lan");
    EXPECT_EQ(Https().ProxyType, VeyProxyTypeHTTP);
    EXPECT_EQ(Https().Proxy.Host, "h2.lan");
    EXPECT_EQ(Https().Proxy.Port, 443);
    EXPECT_EQ(Ftp().ProxyType, VeyProxyTypeSocks4);

    // The set-up's own reader keeps what it read first.
    TVeyUseProxyRec socks;
    setup_->GetSystemSocksProxy(socks);
    EXPECT_EQ(socks.Proxy.Host, "s.lan");
    SetSystemProxyReader([] { return TVeySystemProxySettings{}; });
    setup_->GetSystemSocksProxy(socks);
    EXPECT_EQ(socks.Proxy.Host, "s.lan");
}

TEST_F(ProxyChoiceTest, FailuresKeepThePreviousSetting) {
    setup_->SetOnProxyChanged([](uint8_t, uint8_t& mode, TVeyProxyInfoRec& info) {
        mode = VeyProxyModeUser;
        info.Host = QStringLiteral("127.0.0.7");
        info.Port = 81;
    });
    Apply();
    // A broken system setting, a failing callback and an unknown mode change nothing.
    SetSystemProxyReader([] {
        TVeySystemProxySettings s;
        s.HasEnable = s.Enabled = true;
        s.Server = QStringLiteral("http=h1:port");
        return s;
    });
    setup_->SetOnProxyChanged(
        [](uint8_t, uint8_t& mode, TVeyProxyInfoRec&) { mode = VeyProxyModeSystem; });
    Apply();
    setup_->SetOnProxyChanged(
        [](uint8_t, uint8_t&, TVeyProxyInfoRec&) { throw Exception(QStringLiteral("no")); });
    Apply();
    setup_->SetOnProxyChanged([](uint8_t, uint8_t& mode, TVeyProxyInfoRec&) { mode = 7; });
    Apply();
    EXPECT_EQ(Http().Proxy.Host, "127.0.0.7");
    EXPECT_EQ(Ftp().Proxy.Port, 81);
    // The set-up object reads the broken setting as no proxy.
    TVeyUseProxyRec http;
    setup_->GetSystemHTTPProxy(http);
    EXPECT_FALSE(http.UseProxy);
    EXPECT_TRUE(http.Proxy.Host.isEmpty());
}

TEST(SystemManagerTest, IsOneInstanceThatHandsOutNewObjects) {
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    IPtr<TJebSystemManager> first(TJebSystemManager::SingletonInstance());
    IPtr<TJebSystemManager> second(TJebSystemManager::SingletonInstance());
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(ProcessProxyBaseInfo(), nullptr);
    EXPECT_FALSE(first->GetSubSystemFlag());
    IPtr<IJebSMVersionProcess> a, b;
    first->GetVersionProcess(a);
    first->GetVersionProcess(b);
    EXPECT_NE(a.get(), b.get());
    IPtr<IJebManageClipboard> clipboard;
    first->GetClipboardManager(clipboard);
    EXPECT_TRUE(clipboard);
    IPtr<IJebSetupProxy> setup;
    first->GetSetupProxy(setup);
    EXPECT_TRUE(setup);
    first = nullptr;
    second = nullptr;
    // The last reference ends the manager and the process's proxy object.
    EXPECT_EQ(ProcessProxyBaseInfo(), nullptr);
}

}  // namespace
