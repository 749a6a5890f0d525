// The common base against the loopback micro-blog service: each service's
// error form told from a good answer, the Basic line on the wire, a GBK
// answer, and a cancel that comes in mid-answer.

#include "../../support/fakes/FakeMicroBlogService.h"
#include "Support.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QStringEncoder>
#include <atomic>
#include <chrono>
#include <thread>

using namespace MicroBlogTest;

namespace {

class CommonApiFake : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }
};

QJsonObject Script(int service, const QJsonArray& faults = {}) {
    return QJsonObject{
        {"service", service},
        {"accounts", QJsonObject{{"Aladdin", "open sesame"}}},
        {"statuses",
         QJsonArray{
             QJsonObject{
                 {"id", "3"}, {"user", "Aladdin"}, {"text", "three"}, {"created", 1300000300}},
             QJsonObject{{"id", "2"}, {"user", "bob"}, {"text", "two"}, {"created", 1300000200}},
             QJsonObject{
                 {"id", "1"}, {"user", "Aladdin"}, {"text", "one"}, {"created", 1300000100}}}},
        {"faults", faults}};
}

QString PublicPath(int service) {
    switch (service) {
        case kKibMBTwitter:
            return QStringLiteral("/1/statuses/public_timeline.xml");
        case kKibMBQQ:
            return QStringLiteral("/api/statuses/public_timeline?format=xml&pos=0");
        case kKibMBRenren:
            return QStringLiteral("/restserver.do?method=status.gets");
        case kKibMB163:
        case kKibMBSohu:
            return QStringLiteral("/statuses/public_timeline.json");
        case kKibMBPlurk:
            return QStringLiteral("/APP/Timeline/getPublicPlurks");
        default:
            return QStringLiteral("/statuses/public_timeline.xml");
    }
}

TEST_F(CommonApiFake, TellsEachServiceErrorFormFromAGoodAnswer) {
    struct TCase {
        const char* name;
        int service;
        QJsonObject fault;  // empty: the service's own answer
        bool usable;
        uint8_t code;
        const char* errorClass;
        const char* message;
    };
    const QString hashWithData = QStringLiteral(
        "<?xml version=\"1.0\"?><HASH><error>rate limited</error><error_code>400</error_code>"
        "<status><id>9</id></status></HASH>");
    const TCase cases[] = {
        {"a timeline answer", kKibMBSina, {}, true, 0, "", ""},
        {"a hash root with data",
         kKibMBSina,
         {{"body", hashWithData}},
         false,
         97,
         "EJebServerError",
         "400 rate limited"},
        {"a hash root without a code",
         kKibMBTwitter,
         {{"form", "hash"}, {"message", "gone"}},
         false,
         97,
         "EJebServerError",
         "gone"},
        {"QQ ok", kKibMBQQ, {}, true, 0, "", ""},
        {"QQ no tweet, ret 0",
         kKibMBQQ,
         {{"form", "qq"}, {"msg", "have no tweet"}, {"ret", "0"}},
         true,
         0,
         "",
         ""},
        {"QQ no tweet, ret 2",
         kKibMBQQ,
         {{"form", "qq"}, {"msg", "have no tweet"}, {"ret", "2"}},
         false,
         97,
         "EJebServerError",
         "频率受限"},
        {"QQ ret 3",
         kKibMBQQ,
         {{"form", "qq"}, {"msg", ""}, {"ret", "3"}},
         false,
         97,
         "EJebServerError",
         "鉴权失败, 请再尝试一下！"},
        {"QQ's own message",
         kKibMBQQ,
         {{"form", "qq"}, {"msg", "check sign error"}, {"ret", "1"}},
         false,
         97,
         "EJebServerError",
         "check sign error"},
        {"Renren error",
         kKibMBRenren,
         {{"form", "renren"}, {"code", "10"}, {"message", "no such user"}},
         false,
         97,
         "EJebServerError",
         "error_code: 10; error_msg: no such user"},
        {"JSON error null",
         kKibMB163,
         {{"form", "json"}, {"json", QJsonObject{{"error", QJsonValue()}}}},
         true,
         0,
         "",
         ""},
        {"JSON error text",
         kKibMBSohu,
         {{"form", "json"}, {"message", "limit reached"}},
         false,
         97,
         "EJebServerError",
         "limit reached"},
        {"broken JSON", kKibMBPlurk, {{"body", "{\"plurks\": ["}}, false, 0, "EJebJSONError", ""},
        {"text where XML is expected",
         kKibMBSina,
         {{"form", "text"}, {"message", "Service down"}},
         false,
         0,
         "",
         "Service down"},
        {"an empty body", kKibMBJiwai, {{"form", "empty"}}, false, 106, "", "Empty response"},
    };
    // One service, its script replaced through the control path per case.
    TFakeMicroBlogService fake(Script(kKibMBSina));
    ASSERT_NE(fake.RolePort("api"), 0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        QJsonArray faults;
        if (!fault.isEmpty()) {
            fault.insert("path", "/");
            faults.append(fault);
        }
        fake.Replace(Script(c.service, faults));
        auto probe = MakeInterfaced<TProbe>(c.service);
        EXPECT_EQ(probe->Fetch(fake.Url(PublicPath(c.service))), c.usable);
        const TVeyExecutionStatusRec status = StatusOf(*probe);
        EXPECT_EQ(status.Success, c.usable) << Text(status);
        EXPECT_EQ(status.ErrorCode, c.code) << Text(status);
        EXPECT_EQ(status.ErrorClass, QString::fromUtf8(c.errorClass));
        if (std::string(c.errorClass) != "EJebJSONError") {
            EXPECT_EQ(status.ErrorMessage, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(probe->ContinueFlag(), c.usable);
    }
}

TEST_F(CommonApiFake, TheEmoticonOnlyRowIsNeverUsableAndSaysNothing) {
    TFakeMicroBlogService fake(Script(kKibMBSohu));
    auto probe = MakeInterfaced<TProbe>(kKibMBEmoticonsOnly);
    EXPECT_FALSE(probe->Fetch(fake.Url(PublicPath(kKibMBSohu))));
    EXPECT_TRUE(StatusOf(*probe).Success);
    EXPECT_FALSE(probe->ContinueFlag());
}

TEST_F(CommonApiFake, AfterAFailedCheckPagingFetchesNothing) {
    const QJsonArray faults{QJsonObject{{"path", "/statuses/friends_timeline"},
                                        {"form", "hash"},
                                        {"message", "busy"},
                                        {"times", 1}}};
    TFakeMicroBlogService fake(Script(kKibMBSina, faults));
    auto probe = MakeInterfaced<TProbe>(kKibMBSina);
    // Every host role of the service points at the fake.
    const TKibMicroBlogServiceSettings settings = fake.Settings(kKibMBSina);
    EXPECT_EQ(settings.AppKey, "4718265530");
    const QString templ = MicroBlogHostURL(
        settings.ApiHost, QStringLiteral("/statuses/friends_timeline.xml?count=1&page=%d"));
    EXPECT_EQ(templ, fake.Url("/statuses/friends_timeline.xml?count=1&page=%d"));
    TJebMBMicroBlogStatusArray statuses;
    EXPECT_EQ(probe->FetchPages(templ, "Aladdin", "open sesame", statuses), 1);
    EXPECT_TRUE(statuses.isEmpty());
    // The fault is spent and the service would answer now; the object asks no more.
    EXPECT_EQ(probe->FetchPages(templ, "Aladdin", "open sesame", statuses), 0);
    EXPECT_EQ(fake.Requests().size(), 1);

    auto fresh = MakeInterfaced<TProbe>(kKibMBSina);
    EXPECT_EQ(fresh->FetchPages(templ, "Aladdin", "open sesame", statuses), 4);
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_EQ(statuses[0].Id, "3");
    EXPECT_EQ(statuses[2].Id, "1");
    const QList<QJsonObject> requests = fake.Requests();
    EXPECT_EQ(requests.last().value("query").toString(), "count=1&page=4");
}

TEST_F(CommonApiFake, QQPagesFollowThePageTimeOfTheLastStatus) {
    TFakeMicroBlogService fake(Script(kKibMBQQ));
    auto probe = MakeInterfaced<TProbe>(kKibMBQQ);
    const QString templ = fake.Url(QStringLiteral(
        "/api/statuses/home_timeline?format=xml&pageflag=%d&reqnum=1&pagetime=%s&type=0x1"));
    TJebMBMicroBlogStatusArray statuses;
    EXPECT_EQ(probe->FetchPages(templ, "Aladdin", "open sesame", statuses), 4);
    QStringList ids;
    for (const TJebMBMicroBlogStatusRec& status : statuses)
        ids << status.Id;
    EXPECT_EQ(ids, (QStringList{"3", "2", "1"}));
    QStringList queries;
    for (const QJsonObject& request : fake.Requests())
        queries << request.value("query").toString().section('&', 1, 3);
    EXPECT_EQ(queries, (QStringList{"pageflag=0&reqnum=1&pagetime=0",
                                    "pageflag=1&reqnum=1&pagetime=1300000300",
                                    "pageflag=1&reqnum=1&pagetime=1300000200",
                                    "pageflag=1&reqnum=1&pagetime=1300000100"}));
}

TEST_F(CommonApiFake, SendsTheBasicLineOnlyWithAUser) {
    TFakeMicroBlogService fake(Script(kKibMBJiwai));
    auto probe = MakeInterfaced<TProbe>(kKibMBJiwai);
    const QString url = fake.Url(QStringLiteral("/statuses/friends_timeline.xml"));
    EXPECT_TRUE(probe->Fetch(url, "Aladdin", "open sesame")) << Text(StatusOf(*probe));
    const QJsonObject headers = fake.LastRequest().value("headers").toObject();
    EXPECT_EQ(headers.value("Authorization").toString(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(headers.value("User-Agent").toString(),
              "Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");

    EXPECT_FALSE(probe->Fetch(url));
    EXPECT_FALSE(fake.LastRequest().value("headers").toObject().contains("Authorization"));
    EXPECT_FALSE(StatusOf(*probe).Success);
    EXPECT_TRUE(StatusOf(*probe).ErrorMessage.contains("401")) << Text(StatusOf(*probe));

    EXPECT_EQ(TKibMicroBlogCommonApi::BuildBasicAuthHeader("Aladdin", "open sesame"),
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n");
    EXPECT_TRUE(TKibMicroBlogCommonApi::BuildBasicAuthHeader({}, "open sesame").isEmpty());
}

TEST_F(CommonApiFake, ReadsTwitterInTheSystemCodePage) {
    const QJsonObject script{
        {"service", kKibMBTwitter},
        {"statuses",
         QJsonArray{QJsonObject{
             {"id", "7"}, {"user", "li"}, {"text", "中文微博"}, {"created", 1300000000}}}},
        {"faults", QJsonArray{QJsonObject{{"path", "/"}, {"encoding", "gbk"}}}}};
    TFakeMicroBlogService fake(script);
    auto probe = MakeInterfaced<TProbe>(kKibMBTwitter);
    ASSERT_EQ(probe->GetEncoding(), 0);
    ASSERT_TRUE(probe->Fetch(fake.Url(PublicPath(kKibMBTwitter)))) << Text(StatusOf(*probe));
    QStringEncoder gbk("GBK");
    const QByteArray chinese = gbk.encode(QStringLiteral("中文微博"));
    EXPECT_NE(probe->raw.indexOf(chinese), -1);
    EXPECT_EQ(probe->raw.indexOf(QStringLiteral("中文微博").toUtf8()), -1);
    TKibXmlNodeList nodes;
    probe->CollectStatusNodes(probe->XmlRoot(), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    QString text;
    probe->XmlValue(nodes[0], "text", text);
    EXPECT_EQ(text, "中文微博");

    // The service's own UTF-8 reads the same.
    QJsonObject utf8 = script;
    utf8.remove("faults");
    fake.Replace(utf8);
    ASSERT_TRUE(probe->Fetch(fake.Url(PublicPath(kKibMBTwitter)))) << Text(StatusOf(*probe));
    EXPECT_NE(probe->raw.indexOf(QStringLiteral("中文微博").toUtf8()), -1);
    probe->CollectStatusNodes(probe->XmlRoot(), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    probe->XmlValue(nodes[0], "text", text);
    EXPECT_EQ(text, "中文微博");
}

TEST_F(CommonApiFake, CancelFromAnotherThreadEndsTheAnswerAndAllThatFollows) {
    const QJsonArray faults{QJsonObject{{"path", "/"}, {"stall_ms", 5000}, {"times", 1}}};
    TFakeMicroBlogService fake(Script(kKibMBSina, faults));
    auto probe = MakeInterfaced<TProbe>(kKibMBSina);
    const QString url = fake.Url(PublicPath(kKibMBSina));
    std::atomic<bool> done{false};
    bool usable = true;
    std::thread worker([&] {
        usable = probe->Fetch(url);
        done = true;
    });
    // Mid-answer: the request is in and half of the body has come.
    for (int i = 0; i < 500 && fake.Requests().isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(done);
    QElapsedTimer clock;
    clock.start();
    probe->Cancel();
    while (!done && clock.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const qint64 took = clock.elapsed();
    worker.join();
    EXPECT_LT(took, 200);
    EXPECT_FALSE(usable);
    const TVeyExecutionStatusRec status = StatusOf(*probe);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4) << Text(status);
    EXPECT_EQ(status.ErrorClass, "EJebAbortException");
    EXPECT_TRUE(probe->IsCancelled());
    EXPECT_FALSE(probe->ContinueFlag());

    EXPECT_FALSE(probe->Fetch(url));
    EXPECT_TRUE(probe->raw.isEmpty());
    EXPECT_EQ(fake.Requests().size(), 1);
    EXPECT_EQ(StatusOf(*probe).ErrorCode, 4);
}

TEST_F(CommonApiFake, PostsChangeTheServiceAndTheControlPathReloadsItsScript) {
    TFakeMicroBlogService fake(Script(kKibMBSina));
    auto probe = MakeInterfaced<TProbe>(kKibMBSina);
    probe->BeginOperation(kKibMBOpUpdateStatus);
    const QByteArray answer =
        probe->HttpPostText(fake.Url("/statuses/update.xml?source=4718265530"),
                            "source=app&status=%E4%BD%A0%E5%A5%BD", "Aladdin", "open sesame");
    ASSERT_TRUE(probe->CheckResponse(answer)) << Text(StatusOf(*probe));
    QString text;
    probe->XmlValue(probe->XmlRoot(), "text", text);
    EXPECT_EQ(text, "你好");
    const QJsonObject posted = fake.LastRequest();
    EXPECT_EQ(posted.value("method").toString(), "POST");
    EXPECT_EQ(posted.value("body").toString(), "source=app&status=%E4%BD%A0%E5%A5%BD");
    EXPECT_EQ(posted.value("headers").toObject().value("Content-Type").toString(),
              "application/x-www-form-urlencoded");
    EXPECT_EQ(fake.State().value("statuses").toArray().size(), 4);

    (void)fake.Control("reload");
    EXPECT_EQ(fake.State().value("statuses").toArray().size(), 3);
}

}  // namespace
