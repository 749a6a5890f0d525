// The provider base, through a provider of the test's own: capability bits,
// category creation, captcha rounds, the login cache, proxies per provider,
// temporary files named from an answer, and cancelling.

#include "Support.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <set>
#include <thread>

using namespace providers_test;

namespace {

class TTestProvider : public TVeyCommonParser {
public:
    explicit TTestProvider(uint8_t id = 200) { providerId_ = id; }

    using TVeyCommonParser::DownloadToTempFile;
    using TVeyCommonParser::HttpGetText;
    using TVeyCommonParser::RequestVerifyCode;
    using TVeyCommonParser::ReuseLoginSession;
    using TVeyCommonParser::SetFailure;
    using TVeyCommonParser::SetLoginState;
    using TVeyCommonParser::Sleep;
    using TVeyCommonParser::OnSiteHosts;
    using TVeyCommonParser::URLEncodeText;

    uint8_t* Capabilities() { return capabilities_; }
    const TJebHostSessionInfoRec& Session() const { return session_; }
    QString& SessionText() { return sessionText_; }
    bool VerifyCodeAborted() const { return verifyCodeAborted_; }

    QStringList called;
    QString captchaURL;
    std::function<bool(TVeyCBAGetCategoriesItemResultArray&)> creator;
    bool usedEx = false;

protected:
    void GetVerifyCodeURL(QString& url) override { url = captchaURL; }
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override {
        called << QStringLiteral("AddCategories:") + details.value(0).Name;
        return creator ? creator(items) : TVeyCommonParser::AddCategories(details, items);
    }
    bool AddCategoriesEx(const QList<TVeyCBANewCategoryInfoRec>& details,
                         TVeyCBAGetCategoriesItemResultArray& items) override {
        usedEx = true;
        return AddCategories(details, items);
    }
    void DoGetUsersBlogs(const TVeyCBACustomHostInfoRec&, TVeyCBAGetUsersBlogsResultRec&) override {
        called << "DoGetUsersBlogs";
    }
    void DoGetCategories(const TVeyCBACustomHostInfoRec&, const TVeyCBAGetCategoriesInfoRec&,
                         TVeyCBAGetCategoriesResultRec&) override {
        called << "DoGetCategories";
    }
    void DoGetPost(const TVeyCBACustomHostInfoRec&, const TVeyCBAGetPostInfoRec&,
                   TVeyCBAGetPostResultRec&) override {
        called << "DoGetPost";
    }
    void DoGetRecentPosts(const TVeyCBACustomHostInfoRec&, const TVeyCBAGetRecentPostsInfoRec&,
                          TVeyCBAGetRecentPostsResultRec&) override {
        called << "DoGetRecentPosts";
    }
    void DoNewPost(const TVeyCBACustomHostInfoRec&, const TVeyCBANewPostInfoRec&,
                   TVeyCBANewPostResultRec&) override {
        called << "DoNewPost";
    }
    void DoEditPost(const TVeyCBACustomHostInfoRec&, const TVeyCBAEditPostInfoRec&,
                    TVeyCBAEditPostResultRec&) override {
        called << "DoEditPost";
    }
    bool DoDeletePost(const TVeyCBACustomHostInfoRec&, const TVeyCBADeletePostInfoRec&) override {
        called << "DoDeletePost";
        return true;
    }
    void DoNewMediaObject(const TVeyCBACustomHostInfoRec&, const TVeyCBANewMediaObjectInfoRec&,
                          TVeyCBANewMediaObjectResultRec&) override {
        called << "DoNewMediaObject";
    }
};

IPtr<TTestProvider> NewProvider(uint8_t id = 200) {
    return MakeInterfaced<TTestProvider>(id);
}

TEST(ProviderBase, EachOperationRunsOnlyWithItsCapabilityBit) {
    const TVeyCBACustomHostInfoRec host;
    const struct {
        const char* op;
        int byte;
        uint8_t bit;
        std::function<void(TTestProvider&)> call;
    } rows[] = {
        {"DoGetUsersBlogs", 0, 0x04,
         [&](TTestProvider& p) {
             TVeyCBAGetUsersBlogsResultRec r;
             p.GetUsersBlogs(host, r);
         }},
        {"DoGetCategories", 0, 0x08,
         [&](TTestProvider& p) {
             TVeyCBAGetCategoriesResultRec r;
             p.GetCategories(host, {}, r);
         }},
        {"DoGetRecentPosts", 0, 0x10,
         [&](TTestProvider& p) {
             TVeyCBAGetRecentPostsResultRec r;
             p.GetRecentPosts(host, {}, r);
         }},
        {"DoGetPost", 0, 0x20,
         [&](TTestProvider& p) {
             TVeyCBAGetPostResultRec r;
             p.GetPost(host, {}, r);
         }},
        {"DoNewPost", 0, 0x40,
         [&](TTestProvider& p) {
             TVeyCBANewPostResultRec r;
             p.NewPost(host, {}, r);
         }},
        {"DoEditPost", 0, 0x80,
         [&](TTestProvider& p) {
             TVeyCBAEditPostResultRec r;
             p.EditPost(host, {}, r);
         }},
        {"DoDeletePost", 1, 0x01, [&](TTestProvider& p) { (void)p.DeletePost(host, {}); }},
        {"DoNewMediaObject", 1, 0x04,
         [&](TTestProvider& p) {
             TVeyCBANewMediaObjectResultRec r;
             p.NewMediaObject(host, {}, r);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.op);
        const IPtr<TTestProvider> off = NewProvider();
        // Every other bit set: only the operation's own counts.
        off->Capabilities()[0] = uint8_t(0xFF);
        off->Capabilities()[1] = uint8_t(0xFF);
        off->Capabilities()[row.byte] &= uint8_t(~row.bit);
        row.call(*off);
        EXPECT_TRUE(off->called.isEmpty());
        const TVeyExecutionStatusRec status = StatusOf(*off);
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorCode, 128);
        EXPECT_EQ(Std(status.ErrorClass), "JebUnSupportedMethod");
        EXPECT_EQ(Std(status.ErrorMessage), "just supported it later, thank you!");

        const IPtr<TTestProvider> on = NewProvider();
        on->Capabilities()[row.byte] = row.bit;
        row.call(*on);
        EXPECT_EQ(on->called, QStringList{QString::fromLatin1(row.op)});
        EXPECT_TRUE(StatusOf(*on).Success);
    }
}

TEST(ProviderBase, NewCategoryReportsWhatItsCreatorLeft) {
    const struct {
        const char* name;
        bool ex;
        std::function<bool(TVeyCBAGetCategoriesItemResultArray&)> creator;
        uint8_t code;
        bool success;
        const char* created;
    } rows[] = {
        {"no creator", false, nullptr, 128, false, ""},
        {"false with success", false, [](auto&) { return false; }, 128, false, ""},
        {"false with a failure", false, [](auto&) { return false; }, 98, false, ""},
        {"created", false,
         [](TVeyCBAGetCategoriesItemResultArray& items) {
             items.append({QStringLiteral("Travel"), {}, {}, QStringLiteral("7"), {}, 0});
             return true;
         },
         0, true, "7"},
        {"created through the second creator", true,
         [](TVeyCBAGetCategoriesItemResultArray& items) {
             items.append({QStringLiteral("Travel"), {}, {}, QStringLiteral("8"), {}, 0});
             return true;
         },
         0, true, "8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IPtr<TTestProvider> p = NewProvider();
        if (row.ex)
            p->Capabilities()[1] = TVeyCommonParser::UsesAddCategoriesEx;
        p->creator = row.creator;
        if (row.code == 98) {
            TTestProvider* raw = p.get();
            p->creator = [raw](auto&) {
                raw->SetFailure(98, QStringLiteral("EJebServerError"), QStringLiteral("refused"));
                return false;
            };
        }
        TVeyCBANewCategoryResultRec result;
        if (std::string(row.name) == "false with a failure") {
            // The creator's failure: a page it could not read.
            TSiteReplay bench(*Settings(), {{"site", kSite}});
            bench.Expect(Get("site", "/categories", "no", 500));
            TTestProvider* raw = p.get();
            p->creator = [raw](auto&) {
                QByteArray page;
                (void)raw->HttpGetText(Q(kSite + "/categories"), page);
                return false;
            };
            p->NewCategory({}, {QStringLiteral("1"), {}, QStringLiteral("Travel")}, result);
            EXPECT_EQ(result.Status.ErrorCode, 12);
            EXPECT_EQ(bench.Verdict(), "");
        } else {
            p->NewCategory({}, {QStringLiteral("1"), {}, QStringLiteral("Travel")}, result);
            EXPECT_EQ(result.Status.Success, row.success);
            EXPECT_EQ(result.Status.ErrorCode, row.code);
            EXPECT_EQ(Std(result.Category.CategoryId), row.created);
            EXPECT_EQ(p->usedEx, row.ex);
        }
        const TVeyExecutionStatusRec status = StatusOf(*p);
        EXPECT_EQ(status.Success, result.Status.Success);
        EXPECT_EQ(status.ErrorCode, result.Status.ErrorCode);
    }
}

TEST(ProviderBase, CaptchaRoundsFollowTheAnswers) {
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> script;
        bool handler;
        int images;
        bool result;
        uint8_t code;
    } rows[] = {
        {"two new pictures, then a code", {{2, ""}, {2, ""}, {1, "k7x2"}}, true, 3, true, 0},
        {"an empty code, then one more attempt", {{1, ""}, {1, ""}}, true, 2, false, 103},
        {"aborted", {{0, ""}}, true, 1, false, 4},
        {"failed", {{3, ""}}, true, 1, false, 103},
        {"no handler", {}, false, 1, false, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSiteReplay bench(*Settings(), {{"site", kSite}});
        for (int i = 0; i < row.images; ++i) {
            TReplayExchange pin = Get("site", "/pin?n=1");
            pin.Body = TinyPng();
            pin.ContentType = "image/png";
            bench.Expect(pin);
        }
        const IPtr<TTestProvider> p = NewProvider();
        p->captchaURL = Q(kSite + "/pin?n=1");
        TScriptedCaptcha captcha(row.script);
        if (row.handler)
            p->SetOnVerifyCode(
                [&captcha](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                    captcha.Answer(request, answer);
                });
        TVeyVerifyCodeInfoRec info;
        EXPECT_EQ(p->RequestVerifyCode(QString(), info), row.result);
        const TVeyExecutionStatusRec status = StatusOf(*p);
        EXPECT_EQ(status.ErrorCode, row.code);
        if (row.result) {
            EXPECT_EQ(Std(info.VerifyCode), "k7x2");
        }
        if (row.code == 103 && row.script.front().first == 3) {
            EXPECT_EQ(Std(status.ErrorMessage), "验证码取得失败！");
        }
        EXPECT_EQ(p->VerifyCodeAborted(), row.code == 4);
        if (row.handler) {
            EXPECT_EQ(captcha.Calls(), row.images);
            EXPECT_EQ(captcha.ImagesThatExisted(), row.images);
            // Each picture is a PNG file of ours, gone once answered.
            for (const std::string& file : captcha.ImageFiles()) {
                EXPECT_TRUE(Q(file).endsWith(QLatin1String(".png"))) << file;
                EXPECT_FALSE(QFileInfo::exists(Q(file))) << file;
            }
        }
        EXPECT_EQ(bench.Verdict(), "");
    }
}

TEST(ProviderBase, TemporaryFilesTakeOnlyAPlainExtensionFromTheAnswer) {
    const struct {
        const char* name;
        std::string contentType;
        std::string finalPath;
        const char* suffix;
    } rows[] = {
        {"by the type", "image/gif", "/x", "gif"},
        {"by the address", "application/x-unknown", "/files/pic.jpeg?v=2", "jpeg"},
        {"a dotted folder, no dot in the name", "application/x-unknown", "/a.b/pic", ""},
        {"too long", "application/x-unknown", "/f.abcdefghij", ""},
        {"not plain", "application/x-unknown", "/f.j%20g", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSiteReplay bench(*Settings(), {{"site", kSite}});
        TReplayExchange moved = Get("site", "/get", "", 302);
        moved.Location = kSite + row.finalPath;
        TReplayExchange file = Get("site", row.finalPath, "bytes");
        file.ContentType = row.contentType;
        bench.Expect({moved, file});
        const IPtr<TTestProvider> p = NewProvider();
        QString path;
        ASSERT_TRUE(p->DownloadToTempFile(Q(kSite + "/get"), path));
        const QFileInfo info(path);
        EXPECT_EQ(Std(info.suffix()), row.suffix);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("JEB")));
        EXPECT_EQ(info.size(), 5);
        QFile::remove(path);
        EXPECT_EQ(bench.Verdict(), "");
    }
}

// Addresses a page names are followed on the site's own hosts and domains only.
TEST(ProviderBase, OnlyTheSitesOwnAddressesAreFollowed) {
    const QStringList hosts = {QStringLiteral("http://qing.site.test"),
                               QStringLiteral("https://login.site.test:8443")};
    const QStringList domains = {QStringLiteral("blogs.test")};
    const struct {
        const char* url;
        bool followed;
    } rows[] = {
        {"http://qing.site.test/crossdomain?ticket=1", true},
        {"https://LOGIN.site.test/x", true},
        {"http://jane.blogs.test/post/1", true},
        {"http://blogs.test/", true},
        {"http://evil.test/qing.site.test", false},
        {"http://qing.site.test.evil.test/", false},
        {"http://notblogs.test/", false},
        {"http://site.test/", false},
        {"ftp://qing.site.test/", false},
        {"javascript:alert(1)", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TTestProvider::OnSiteHosts(QString::fromUtf8(row.url), hosts, domains),
                  row.followed)
            << row.url;
}

TEST(ProviderBase, FormEncodingKeepsTheFamilysCharacters) {
    const struct {
        const char* in;
        bool utf8;
        const char* out;
    } rows[] = {
        // Blanks at the ends are the text's own (a password's).
        {"  a b&c+d/=  ", true, "++a+b%26c%2bd%2f%3d++"},
        {"!$'()*-.@_~", false, "!$'()*-.@_%7e"},
        {"é", true, "%c3%a9"},
        {"中", false, "%d6%d0"},
        {"   ", true, "+++"},
        {"", true, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Std(TTestProvider::URLEncodeText(QString::fromUtf8(row.in), row.utf8)), row.out)
            << row.in;
}

TEST(LoginCache, OneAccountSharesARecordAndAFailedLoginClearsIt) {
    const QString user = QStringLiteral("cache-%1").arg(QDateTime::currentMSecsSinceEpoch());
    TVeyLoginSessionManager& cache = TVeyLoginSessionManager::Instance();
    const IPtr<TTestProvider> first = NewProvider(201);
    QString text = QStringLiteral("ticket-1");
    EXPECT_FALSE(first->ReuseLoginSession(user, QStringLiteral("pw"), text, QString()));
    first->SessionText() = QStringLiteral("ticket-1");
    first->SetLoginState(true, QString());
    const int32_t index = cache.IndexOf(201, QString(), user, QStringLiteral("pw"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(cache.IndexOf(201, QString(), user, QStringLiteral("other")), -1);

    const IPtr<TTestProvider> second = NewProvider(201);
    QString restored;
    (void)second->ReuseLoginSession(user, QStringLiteral("pw"), restored, QString());
    EXPECT_EQ(second->Session().Index, index);
    EXPECT_EQ(Std(restored), "ticket-1");
    second->SetLoginState(false, QString());

    TJebHostSessionInfoRec record;
    cache.FindOrAdd(201, QString(), user, QStringLiteral("pw"), QStringLiteral("ticket-2"), record);
    EXPECT_EQ(record.Index, index);
    EXPECT_FALSE(record.Valid);
    EXPECT_EQ(Std(record.SessionText), "ticket-2");
    // The record stands for the account by a digest only.
    EXPECT_FALSE(record.AccountKey.contains("pw"));
    EXPECT_EQ(record.AccountKey.size(), 32);
}

TEST(LoginCache, ManyThreadsAddAndUpdateOneRecordEach) {
    TVeyLoginSessionManager& cache = TVeyLoginSessionManager::Instance();
    const QString prefix = QStringLiteral("threads-%1-").arg(QDateTime::currentMSecsSinceEpoch());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&cache, &prefix, t] {
            for (int i = 0; i < 50; ++i) {
                TJebHostSessionInfoRec record;
                cache.FindOrAdd(202, QString(), prefix + QString::number(i % 10),
                                QStringLiteral("pw"), QString::number(t), record);
                record.Valid = (i + t) % 2 == 0;
                cache.Update(record);
            }
        });
    for (std::thread& t : threads)
        t.join();
    std::set<int32_t> indexes;
    for (int i = 0; i < 10; ++i)
        indexes.insert(
            cache.IndexOf(202, QString(), prefix + QString::number(i), QStringLiteral("pw")));
    EXPECT_EQ(indexes.size(), 10u);
    EXPECT_EQ(indexes.count(-1), 0u);
}

TEST(ProviderBase, TwoProvidersTakeTwoSocksProxies) {
    TSiteReplay bench(*Settings(), {{"site", kSite}});
    bench.Expect({Get("plain-listener", "/one", "1"), Get("plain-listener", "/two", "2")});
    TTestSocksProxy proxyA, proxyB;
    const auto through = [](const TTestSocksProxy& proxy) {
        TVeyUseProxyRec choice;
        choice.UseProxy = true;
        choice.ProxyType = VeyProxyTypeSocks5;
        choice.Proxy.Host = QStringLiteral("127.0.0.1");
        choice.Proxy.Port = proxy.Port();
        return choice;
    };
    const IPtr<TTestProvider> a = NewProvider();
    const IPtr<TTestProvider> b = NewProvider();
    a->SetUseProxy(through(proxyA));
    b->SetUseProxy(through(proxyB));
    QByteArray page;
    EXPECT_TRUE(a->HttpGetText(Q(bench.PlainUrl("/one")), page));
    EXPECT_TRUE(b->HttpGetText(Q(bench.PlainUrl("/two")), page));
    EXPECT_EQ(proxyA.Relayed("5"), 1);
    EXPECT_EQ(proxyB.Relayed("5"), 1);
    EXPECT_EQ(bench.Verdict(), "");
}

TEST(ProviderBase, CancelActsOnceEndsAWaitAndStays) {
    const IPtr<TTestProvider> p = NewProvider();
    std::thread canceller([&p] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        p->Cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(p->Sleep(30000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    canceller.join();
    EXPECT_TRUE(p->IsCancelled());
    EXPECT_EQ(StatusOf(*p).ErrorCode, 4);
    EXPECT_TRUE(p->Cancel());
    EXPECT_TRUE(p->IsCancelled());
    // Nothing more goes out once cancelled.
    TSiteReplay bench(*Settings(), {{"site", kSite}});
    QByteArray page;
    EXPECT_FALSE(p->HttpGetText(Q(kSite + "/after"), page));
    EXPECT_EQ(StatusOf(*p).ErrorCode, 4);
    EXPECT_TRUE(bench.Requests().empty());
}

TEST(ProviderBase, ACancelRacingARequestEndsIt) {
    TSiteReplay bench(*Settings(), {{"site", kSite}});
    TReplayExchange slow = Get("site", "/slow", "late");
    slow.HoldMs = 30000;
    bench.Expect(slow);
    const IPtr<TTestProvider> p = NewProvider();
    std::thread canceller([&p, &bench] {
        while (bench.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        p->Cancel();
    });
    QByteArray page;
    EXPECT_FALSE(p->HttpGetText(Q(kSite + "/slow"), page));
    canceller.join();
    EXPECT_EQ(StatusOf(*p).ErrorCode, 4);
}

}  // namespace
