// The common base without a peer: service set-up, the unsupported answers,
// the readers over a checked answer, dates, page addresses and the stop
// rules of the appenders.

#include "JebLibUtils.h"
#include "KibJSONClass.h"
#include "Support.h"
#include "../../support/ScopedTimeZone.h"

#include <QDateTime>
#include <cstdlib>
#include <functional>

using namespace MicroBlogTest;

namespace {

QByteArray Xml(const QString& body) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + body).toUtf8();
}

TEST(CommonApi, ServiceTypeChoosesEncodingAndFormatAndUserInfoTheOwnName) {
    struct TCase {
        int32_t type;
        uint8_t encoding;
        uint8_t format;
        const char* ownName;
    };
    const TCase cases[] = {
        {1, 0, 1, "login"},  {2, 3, 1, "login"},  {3, 3, 1, "screen"},  {4, 3, 1, "login"},
        {5, 3, 1, "screen"}, {6, 3, 1, "screen"}, {7, 3, 1, "login"},   {8, 3, 1, "screen"},
        {9, 3, 1, "screen"}, {10, 3, 1, "login"}, {11, 3, 2, "screen"}, {12, 3, 2, "screen"},
        {13, 3, 2, ""},      {14, 3, 2, ""},      {15, 3, 1, ""},       {16, 5, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.type);
        auto api = MakeInterfaced<TProbe>(0);
        api->SetEncoding(5);
        api->SetServiceType(c.type);
        EXPECT_EQ(api->ServiceType(), c.type);
        EXPECT_EQ(api->GetEncoding(), c.encoding);
        EXPECT_EQ(api->AnswerFormat(), c.format);
        api->SetUserInfo({"id", "login", "screen"});
        EXPECT_EQ(api->OwnName(), QString::fromLatin1(c.ownName));
    }
}

TEST(CommonApi, EveryOperationOfTheBaseIsUnsupportedWithItsCode) {
    auto api = MakeInterfaced<TProbe>(kKibMBSina);
    IKibMicroBlogCommonApi& intf = *api;
    const std::function<void()> calls[] = {
        [&] {
            TJebMBMicroBlogGetPublicStatusResultRec r;
            intf.GetPublicStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogGetUserStatusResultRec r;
            intf.GetUserStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogUpdateStatusResultRec r;
            intf.UpdateStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogVerifyCredentialsResultRec r;
            intf.VerifyCredentials({}, r);
        },
        [&] {
            TJebMBMicroBlogGetFriendsStatusResultRec r;
            intf.GetFriendsStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogShowStatusResultRec r;
            intf.ShowStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogDestroyStatusResultRec r;
            intf.DestroyStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogShowUserResultRec r;
            intf.ShowUser({}, r);
        },
        [&] {
            TJebMBMicroBlogGetFriendsResultRec r;
            intf.GetFriends({}, r);
        },
        [&] {
            TJebMBMicroBlogGetFollowersResultRec r;
            intf.GetFollowers({}, r);
        },
        [&] {
            TJebMBMicroBlogGetFavoritesResultRec r;
            intf.GetFavorites({}, r);
        },
        [&] {
            TJebMBMicroBlogGetRepliesResultRec r;
            intf.GetReplies({}, r);
        },
        [&] {
            TJebMBMicroBlogDirectMessagesResultRec r;
            intf.SendDirectMessage({}, r);
        },
        [&] {
            QByteArray r;
            intf.Search({}, r);
        },
        [&] {
            TJebMBMicroBlogGetSpecUserStatusResultRec r;
            intf.GetSpecUserStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogGetDirectMessagesResultRec r;
            intf.GetDirectMessages({}, r);
        },
        [&] {
            TJebMBMicroBlogDestroyDirectMessasgeResultRec r;
            intf.DestroyDirectMessage({}, r);
        },
        [&] {
            TJebMBMicroBlogFriendShipCreateResultRec r;
            intf.FriendShipCreate({}, r);
        },
        [&] {
            TJebMBMicroBlogFriendShipDestroyResultRec r;
            intf.FriendShipDestroy({}, r);
        },
        [&] {
            TJebMBMicroBlogFriendShipExistsResultRec r;
            intf.FriendShipExists({}, r);
        },
        [&] {
            TJebMBMicroBlogFavoritesCreateResultRec r;
            intf.FavoritesCreate({}, r);
        },
        [&] {
            TJebMBMicroBlogFavoritesDestroyResultRec r;
            intf.FavoritesDestroy({}, r);
        },
        [&] {
            TJebMBMicroBlogBlocksCreateResultRec r;
            intf.BlocksCreate({}, r);
        },
        [&] {
            TJebMBMicroBlogBlocksDestroyResultRec r;
            intf.BlocksDestroy({}, r);
        },
        [&] {
            TJebMBMicroBlogGetCommentsResultRec r;
            intf.GetComments({}, r);
        },
        [&] {
            TJebMBMicroBlogReplyCommentResultRec r;
            intf.ReplyComment({}, r);
        },
        [&] {
            TJebMBMicroBlogDeleteCommentResultRec r;
            intf.DeleteComment({}, r);
        },
        [&] {
            TJebMBMicroBlogGetRetweetedStatusResultRec r;
            intf.GetRetweetedStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec r;
            intf.GetSpecUserRetweetedStatus({}, r);
        },
        [&] {
            TJebMBMicroBlogUpdateStatusWithPicResultRec r;
            intf.UpdateStatusWithPic({}, r);
        },
    };
    uint8_t code = kKibMBOpGetPublicStatus;
    for (const auto& call : calls) {
        SCOPED_TRACE(int(code));
        api->ResetStatus();
        call();
        EXPECT_EQ(api->OperationCode(), code);
        const TVeyExecutionStatusRec status = StatusOf(*api);
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorCode, 128);
        EXPECT_EQ(status.ErrorClass, "JebUnSupportedMethod");
        EXPECT_EQ(status.ErrorMessage, "just supported it later, thank you!");
        ++code;
    }
    EXPECT_EQ(code, kKibMBOpUpdateStatusWithPic + 1);

    // The two login steps only set their code.
    api->ResetStatus();
    TKibMicroBlogPrepareLoginResultRec prepared;
    intf.PrepareLogin(prepared);
    EXPECT_EQ(api->OperationCode(), kKibMBOpPrepareLogin);
    TKibMicroBlogLoginResultRec login;
    intf.Login({}, login);
    EXPECT_EQ(api->OperationCode(), kKibMBOpLogin);
    EXPECT_TRUE(StatusOf(*api).Success);
}

TEST(CommonApi, XmlReadersUnescapeOnceAndKeepCData) {
    auto api = MakeInterfaced<TProbe>(kKibMBSina);
    ASSERT_TRUE(api->Check(
        Xml("<status><text>  a &amp;lt; b &amp; c  </text><raw><![CDATA[x &amp; <y>]]></raw>"
            "<source><a href=\"http://s\">web</a></source><empty/><user><deep>d</deep></user>"
            "<flag att=\"v\">TRUE</flag><n>12</n></status>")));
    const pugi::xml_node root = api->XmlRoot();
    struct TCase {
        const char* name;
        bool deep;
        const char* value;
    };
    const TCase cases[] = {
        {"text", false, "a &lt; b & c"},
        {"raw", false, "x &amp; <y>"},
        {"deep", false, ""},
        {"deep", true, "d"},
        {"missing", true, ""},
        {"empty", false, ""},
    };
    for (const TCase& c : cases) {
        QString value = "stale";
        api->XmlValue(root, QString::fromLatin1(c.name), value, c.deep);
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.name << " deep " << c.deep;
    }
    QString markup;
    api->ChildMarkup(root, "source", markup);
    EXPECT_EQ(markup, "<a href=\"http://s\">web</a>");
    QString attribute;
    TKibMicroBlogCommonApi::AttributeValue(root.child("flag"), "att", attribute);
    EXPECT_EQ(attribute, "v");
    EXPECT_FALSE(TKibMicroBlogCommonApi::FindChildNode(root.child("empty"), "x"));
    EXPECT_TRUE(TKibMicroBlogCommonApi::FindChildNode(root, "user"));
    TKibXmlNodeList nodes;
    TKibMicroBlogCommonApi::FindChildren(root, "deep", false, nodes);
    EXPECT_TRUE(nodes.empty());
    TKibMicroBlogCommonApi::FindChildren(root, "deep", true, nodes);
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_FALSE(TKibMicroBlogCommonApi::SubNode(root, 99));
}

TEST(CommonApi, TwitterAndZuosaDecodeCharacterReferences) {
    for (const int32_t type : {kKibMBTwitter, kKibMBZuosa, kKibMBSina}) {
        auto api = MakeInterfaced<TProbe>(type);
        ASSERT_TRUE(api->Check(Xml("<s><t>&amp;#20013;&amp;amp;</t></s>")));
        QString value;
        api->XmlValue(api->XmlRoot(), "t", value);
        EXPECT_EQ(value,
                  type == kKibMBSina ? QStringLiteral("&#20013;&amp;") : QStringLiteral("中&"))
            << type;
    }
}

// The answers were read by Oskelle's Qt-based JSON reader; each answer's
// value of "v", or its refusal, stays what that reader made of it.
TEST(CommonApi, JsonAnswersReadAsBefore) {
    const char* const answers[] = {
        R"({"v":"1","v":"2"})",
        R"({"v":12345678901234567890})",
        R"({"v":9007199254740993})",
        R"({"v":-0})",
        R"({"v":1.5e3})",
        R"({"v":0.1})",
        R"({"v":-1e-7})",
        R"({"v":{"b":1,"a":[true,null,"\u00e9"]}})",
        R"({"v":[{"k":2,"k":3}]})",
        "\v {\"v\":\"x\\u0041\"}\n",
        "{\"v\":\"\xff\"}",
        "\"a\nb\"",
        "[1,",
        "{\"a\" 1}",
        "1 2",
        "[1]]",
        "{\"v\":tru}",
        "{\"v\":1e400}",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        QString before;
        bool refused = false;
        try {
            TKibJSONClass old;
            old.Parse(QString::fromUtf8(answer).trimmed());
            before = TKibJSONClass::GetFieldText(old.GetRoot(), QStringLiteral("v"));
        } catch (const std::exception& e) {
            before = ExceptionMessage(e);
            refused = true;
        }
        auto json = MakeInterfaced<TProbe>(kKibMB163);
        EXPECT_EQ(json->Check(answer), !refused);
        QString now;
        if (refused) {
            const TVeyExecutionStatusRec status = StatusOf(*json);
            EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebJSONError"));
            now = status.ErrorMessage;
        } else {
            json->JsonValue(json->JsonRoot(), "v", now);
        }
        EXPECT_EQ(now.toStdString(), before.toStdString());
    }
    // A surrogate escape without its pair, which simdjson refuses, still reads:
    // as the replacement character rather than the lone half Qt kept.
    auto json = MakeInterfaced<TProbe>(kKibMB163);
    ASSERT_TRUE(json->Check(R"({"v":"a\ud800b\\ud800"})"));
    QString value;
    json->JsonValue(json->JsonRoot(), "v", value);
    EXPECT_EQ(value, QStringLiteral(u"a\ufffdb\\ud800"));
}

// A date read from its bytes is the one its text gives.
TEST(CommonApi, JsonDatesAsTheirText) {
    auto json = MakeInterfaced<TProbe>(kKibMB163);
    for (const char* date : {"\"Tue Apr 07 22:52:51 +0800 2009\"",
                             "\"Sun Mar 29 01:30:00 -0330 2026\"",
                             "\" ue Apr 07 22:52:51 +0800 2009\"",
                             "\"\u00e9u Apr 07 22:52:51 +0800 2009\"",
                             "\"Tue Apr 07 22:52:51 +0800 2009 \""}) {
        ASSERT_TRUE(json->Check(QByteArray("{\"d\":") + date + '}')) << date;
        const TKibJsonValue field = TKibMicroBlogCommonApi::JsonChild(json->JsonRoot(), "d");
        EXPECT_EQ(json->JsonDate(field), json->ParseDate(json->JsonText(field))) << date;
    }
    // No such day: both read it as now, each at its own moment (a slow run
    // sees the clock move between the two).
    ASSERT_TRUE(json->Check(R"({"d":"Tue Feb 30 22:52:51 +0800 2009"})"));
    const TKibJsonValue field = TKibMicroBlogCommonApi::JsonChild(json->JsonRoot(), "d");
    constexpr double kSecond = 1.0 / 86400;
    EXPECT_NEAR(json->JsonDate(field), json->ParseDate(json->JsonText(field)), kSecond);
}

TEST(CommonApi, JsonReadersAndTheServicesBooleans) {
    auto json = MakeInterfaced<TProbe>(kKibMB163);
    ASSERT_TRUE(
        json->Check(R"({"a":"null","b":12,"c":true,"d":null,"l":[1],"o":{"k":"&lt;v&gt;"}})"));
    const TKibJsonValue root = json->JsonRoot();
    QString value;
    json->JsonValue(root, "a", value);
    EXPECT_TRUE(value.isEmpty());
    json->JsonValue(root, "b", value);
    EXPECT_EQ(value, "12");
    json->JsonValue(root, "c", value);
    EXPECT_EQ(value, "true");
    json->JsonValue(root, "d", value);
    EXPECT_TRUE(value.isEmpty());
    json->JsonValue(TKibMicroBlogCommonApi::JsonChild(root, "o"), "k", value);
    EXPECT_EQ(value, "<v>");
    EXPECT_TRUE(TKibMicroBlogCommonApi::JsonChildList(root, "l").isArray());
    EXPECT_TRUE(TKibMicroBlogCommonApi::JsonChildList(root, "o").isUndefined());
    EXPECT_TRUE(TKibMicroBlogCommonApi::JsonChildList(root, "none").isUndefined());

    struct TCase {
        int32_t type;
        const char* text;
        bool value;
    };
    const TCase cases[] = {
        {kKibMBTwitter, "TRUE", true}, {kKibMBRenren, "TRUE", false}, {kKibMBRenren, "1", true},
        {kKibMBPlurk, "是", true},     {kKibMBSina, "是", false},     {kKibMBSina, "1", false},
        {kKibMBSina, "tRuE", true},    {kKibMBPlurk, "True", true},
    };
    for (const TCase& c : cases) {
        auto api = MakeInterfaced<TProbe>(c.type);
        EXPECT_EQ(api->ParseBoolean(QString::fromUtf8(c.text)), c.value) << c.type << " " << c.text;
    }
    for (const auto& [text, count] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"", -1}, {"12", 12}, {"-3", -3}, {"12a", -1}, {"1.5", -1}, {"null", -1}})
        EXPECT_EQ(TKibMicroBlogCommonApi::ParseCount(QString::fromLatin1(text)), count) << text;
}

TEST(CommonApi, DatesAreShownInTheLocalZone) {
    struct TCase {
        const char* zone;
        int32_t type;
        const char* text;
        const char* local;  // yyyy-MM-dd hh:mm:ss
    };
    const TCase cases[] = {
        {"Asia/Shanghai", kKibMBSina, "Wed Nov 18 18:54:12 +0800 2009", "2009-11-18 18:54:12"},
        {"Asia/Shanghai", kKibMBTwitter, "Wed Nov 18 10:54:12 +0000 2009", "2009-11-18 18:54:12"},
        {"UTC", kKibMBSina, "Wed Nov 18 18:54:12 +0800 2009", "2009-11-18 10:54:12"},
        {"UTC", kKibMBFanfou, "Sat Jan 01 01:30:00 -0530 2011", "2011-01-01 07:00:00"},
        {"Asia/Shanghai", kKibMBRenren, "2011-05-06 07:08:09", "2011-05-06 07:08:09"},
        {"UTC", kKibMBRenren, "2011-05-06 07:08:09", "2011-05-06 07:08:09"},
        {"Asia/Shanghai", kKibMBPlurk, "Fri, 05 Jun 2009 23:07:13 GMT", "2009-06-06 07:07:13"},
        {"UTC", kKibMBSina, "Wed Foo 18 18:54:12 +0800 2009", "2009-01-18 10:54:12"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        TScopedTimeZone zone(c.zone);
        auto api = MakeInterfaced<TProbe>(c.type);
        const QDateTime local = QDateTimeFromDateTime(api->ParseDate(QString::fromLatin1(c.text)));
        EXPECT_EQ(local.toString("yyyy-MM-dd hh:mm:ss").toStdString(), c.local);
    }
    auto api = MakeInterfaced<TProbe>(kKibMBSina);
    for (const char* bad : {"", "   ", "Wed Nov xx 18:54:12 +0800 2009", "nonsense"}) {
        const TDateTime before = Now();
        const TDateTime value = api->ParseDate(QString::fromLatin1(bad));
        EXPECT_GE(value, before - 1e-6) << bad;
        EXPECT_LE(value, Now() + 1e-6) << bad;
    }
}

TEST(CommonApi, CursorAddressesPerServiceAndOperation) {
    struct TCase {
        int32_t type;
        uint8_t op;
        const char* cursor;
        bool more;
        const char* url;
    };
    const char* templ = "http://h/f?c=%s";
    const TCase cases[] = {
        {kKibMBTwitter, kKibMBOpGetFriends, "", false, ""},
        {kKibMBTwitter, kKibMBOpGetFriends, "-1", true, "http://h/f?c=-1"},
        {kKibMBSohu, kKibMBOpGetFollowers, "77", true, "http://h/f?c=77"},
        {kKibMBSina, kKibMBOpGetFriends, "", true, "http://h/f?c="},
        {kKibMBSina2, kKibMBOpGetFriends, "-1", true, "http://h/f?c=-1"},
        {kKibMBSina, kKibMBOpGetFriends, "0", false, ""},
        {kKibMBSina, kKibMBOpGetFollowers, "12", true, "http://h/f?c=12"},
        {kKibMB163, kKibMBOpGetFriends, "", true, "http://h/f?c=%s"},
        {kKibMB163, kKibMBOpGetFollowers, "-1", false, "http://h/f?c=%s"},
        {kKibMB163, kKibMBOpGetFriends, "5", true, "http://h/f?c=%s&cursor=5"},
        {kKibMB163, kKibMBOpGetDirectMessages, "", true, "http://h/f?c=%s"},
        {kKibMB163, kKibMBOpGetDirectMessages, "-1", true, "http://h/f?c=%s&since_id=-1"},
        {kKibMB163, kKibMBOpGetRetweetedStatus, "9%3A1", true, "http://h/f?c=%s&since_id=9%3A1"},
        {kKibMB163, kKibMBOpGetUserStatus, "", true, "http://h/f?c=%s"},
        {kKibMB163, kKibMBOpGetUserStatus, "-1", true, "http://h/f?c=%s&since_id=-1"},
        {kKibMB163, kKibMBOpGetUserStatus, "9%3A1 x", true, "http://h/f?c=%s&since_id=9%253A1+x"},
        {kKibMBQQ, kKibMBOpGetFriends, "", true, "http://h/f?c=%s"},
        {kKibMBPlurk, kKibMBOpGetFriends, "-1", true, "http://h/f?c=%s"},
        {kKibMBJiwai, kKibMBOpGetFollowers, "8", true, "http://h/f?c=%s"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " op " + std::to_string(c.op) + " [" + c.cursor +
                     "]");
        auto api = MakeInterfaced<TProbe>(c.type);
        api->BeginOperation(c.op);
        QString url;
        EXPECT_EQ(
            api->BuildCursorURL(QString::fromLatin1(templ), QString::fromLatin1(c.cursor), url),
            c.more);
        EXPECT_EQ(url, QString::fromLatin1(c.url));
    }
}

TEST(CommonApi, PageAddressesFillOnlyTheirPlaceholders) {
    struct TCase {
        int32_t type;
        const char* templ;
        int page;
        bool more;
        const char* url;
    };
    const TCase cases[] = {
        {kKibMBSina, "http://h/t.xml?q=%e4%b8%ad&count=20&page=%d", 2, true,
         "http://h/t.xml?q=%e4%b8%ad&count=20&page=2"},
        {kKibMBSina, "http://h/t.xml?screen_name=%d0%a0&page=%d", 3, true,
         "http://h/t.xml?screen_name=%d0%a0&page=3"},
        {kKibMBSina, "http://h/t.xml?count=20", 1, true, "http://h/t.xml?count=20"},
        {kKibMBSina, "http://h/t.xml?count=20", 2, false, "http://h/t.xml?count=20"},
        {kKibMBSina, "http://h/t.xml?q=%da", 2, false, "http://h/t.xml?q=%da"},
        {kKibMBFanfou, "http://h/t.xml?id=%E4%B8%AD&page=%D", 4, true,
         "http://h/t.xml?id=%E4%B8%AD&page=4"},
        {kKibMBFanfou, "http://h/t.xml?page=%d&x=%d", 5, true, "http://h/t.xml?page=5&x=%d"},
        {kKibMBSina, "http://h/t.xml?page=%D", 2, false, "http://h/t.xml?page=%D"},
        {kKibMBTwitter, "http://h/t.xml?count=200&page=%d&x=%s", 7, true,
         "http://h/t.xml?count=200&page=7&x=%s"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.templ);
        auto api = MakeInterfaced<TProbe>(c.type);
        QString url;
        EXPECT_EQ(api->BuildPagedURL(QString::fromLatin1(c.templ), c.page, url, {}), c.more);
        EXPECT_EQ(url, QString::fromLatin1(c.url));
    }

    auto qq = MakeInterfaced<TProbe>(kKibMBQQ);
    const QString templ = "http://h/api/t?format=xml&pageflag=%d&reqnum=70&pagetime=%s&lastid=%s";
    QString url;
    EXPECT_TRUE(qq->BuildPagedURL(templ, 1, url, {}));
    EXPECT_EQ(url, "http://h/api/t?format=xml&pageflag=0&reqnum=70&pagetime=0&lastid=%s");
    EXPECT_TRUE(qq->BuildPagedURL(templ, 9, url, "1300000100"));
    EXPECT_EQ(url, "http://h/api/t?format=xml&pageflag=1&reqnum=70&pagetime=1300000100&lastid=%s");

    auto sina = MakeInterfaced<TProbe>(kKibMBSina);
    EXPECT_FALSE(sina->FormatIdUnlessZero("http://h/s/%s.xml", "0", url));
    EXPECT_TRUE(sina->FormatIdUnlessZero("http://h/s/%s.xml", "12", url));
    EXPECT_EQ(url, "http://h/s/12.xml");
    EXPECT_FALSE(sina->FormatIdIfPresent("http://h/s/%s.xml", "", url));
    EXPECT_TRUE(sina->FormatIdIfPresent("http://h/s/%s.xml", "0", url));
    EXPECT_EQ(url, "http://h/s/0.xml");
}

TEST(CommonApi, PlurkTimesHaveNoLeadingZerosInTheDate) {
    EXPECT_EQ(TKibMicroBlogCommonApi::FormatPlurkTime(EncodeDateTime(2011, 3, 4, 5, 6, 7)),
              "2011-3-4T05:06:07");
    EXPECT_EQ(TKibMicroBlogCommonApi::FormatPlurkTime(EncodeDateTime(2011, 12, 24, 23, 59, 0)),
              "2011-12-24T23:59:00");
}

TEST(CommonApi, PageProgressRisesAndNeverReportsAHundredEarly) {
    auto api = MakeInterfaced<TProbe>(kKibMBSina);
    QList<int32_t> seen;
    api->SetOnProgress([&](int32_t& percent) { seen << percent; });
    for (const int page : {1, 10, 11, 20, 21, 30, 31})
        api->ReportPageProgress(page);
    EXPECT_EQ(seen, (QList<int32_t>{15, 60, 63, 90, 91, 99, 100}));
}

// Statuses of a page: id and text; dates a minute apart, newest first.
QString TwitterPage(std::initializer_list<std::pair<const char*, const char*>> items,
                    int firstMinute) {
    QString body = "<statuses>";
    int minute = firstMinute;
    for (const auto& [id, text] : items)
        body += QStringLiteral(
                    "<status><created_at>Wed Nov 18 10:%1:00 +0000 2009</created_at>"
                    "<id>%2</id><text>%3</text><user><id>u</id></user></status>")
                    .arg(minute--, 2, 10, QLatin1Char('0'))
                    .arg(QString::fromUtf8(id), QString::fromUtf8(text));
    return body + "</statuses>";
}

TJebMBMicroBlogStatusRec WithId(const QString& id) {
    TJebMBMicroBlogStatusRec status;
    status.Id = id;
    return status;
}

QStringList Ids(const TJebMBMicroBlogStatusArray& statuses) {
    QStringList ids;
    for (const TJebMBMicroBlogStatusRec& s : statuses)
        ids << s.Id;
    return ids;
}

TEST(CommonApi, StatusPagesStopWhereAnIncrementalReadMust) {
    TScopedTimeZone zone("UTC");
    const QString deleted = QStringLiteral("此微博已被删除。");
    struct TCase {
        const char* name;
        int32_t type;
        QStringList held;
        QString page;
        const char* stopId;
        const char* since;  // "" none, else yyyy-MM-dd hh:mm:ss UTC
        bool more;
        QStringList after;
    };
    const TCase cases[] = {
        {"a fresh page",
         kKibMBTwitter,
         {},
         TwitterPage({{"5", "a"}, {"4", "b"}}, 50),
         "",
         "",
         true,
         {"5", "4"}},
        {"the since id",
         kKibMBTwitter,
         {},
         TwitterPage({{"5", "a"}, {"4", "b"}, {"3", "c"}}, 50),
         "4",
         "",
         false,
         {"5"}},
        {"a page that begins with a held status",
         kKibMBTwitter,
         {"9", "5"},
         TwitterPage({{"5", "a"}, {"4", "b"}}, 50),
         "",
         "",
         false,
         {"9", "5"}},
        {"a held status later in the page",
         kKibMBTwitter,
         {"4"},
         TwitterPage({{"5", "a"}, {"4", "b"}}, 50),
         "",
         "",
         true,
         {"4", "5", "4"}},
        {"not newer than the since date",
         kKibMBTwitter,
         {},
         TwitterPage({{"5", "a"}, {"4", "b"}, {"3", "c"}}, 50),
         "",
         "2009-11-18 10:49:00",
         false,
         {"5"}},
        {"Sina's deleted placeholder alone",
         kKibMBSina,
         {},
         TwitterPage({{"5", "x"}}, 50).replace(">x<", ">" + deleted + "<"),
         "",
         "",
         false,
         {}},
        {"Sina's placeholder among others",
         kKibMBSina,
         {},
         TwitterPage({{"6", "a"}, {"5", "x"}, {"4", "b"}}, 50).replace(">x<", ">" + deleted + "<"),
         "",
         "",
         true,
         {"6", "4"}},
        {"an empty page", kKibMBTwitter, {"1"}, "<statuses/>", "", "", false, {"1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto api = MakeInterfaced<TProbe>(c.type);
        ASSERT_TRUE(api->Check(Xml(c.page))) << Text(StatusOf(*api));
        TJebMBMicroBlogStatusArray statuses;
        for (const QString& id : c.held)
            statuses.append(WithId(id));
        bool more = false;
        if (std::string(c.since).empty()) {
            more = api->AppendXmlStatuses(QString::fromLatin1(c.stopId), api->XmlRoot(), statuses);
        } else {
            const QDateTime since =
                QDateTime::fromString(QString::fromLatin1(c.since), "yyyy-MM-dd hh:mm:ss");
            more =
                api->AppendXmlStatusesSince(api->XmlRoot(), statuses, DateTimeFromQDateTime(since));
        }
        EXPECT_EQ(more, c.more);
        EXPECT_EQ(Ids(statuses), c.after);
    }
}

TEST(CommonApi, QQPagesAreTakenLastFirstAndKeepTheirPageTime) {
    const QByteArray page = Xml(
        "<root><ret>0</ret><msg>ok</msg><data>"
        "<info><id>30</id><name>a</name><text>new</text><timestamp>1300000300</timestamp></info>"
        "<info><id>20</id><name>b</name><text>mid</text><timestamp>1300000200</timestamp></info>"
        "<info><id>10</id><name>c</name><text>old</text><timestamp>1300000100</timestamp></info>"
        "</data></root>");
    auto qq = MakeInterfaced<TProbe>(kKibMBQQ);
    ASSERT_TRUE(qq->Check(page));
    TJebMBMicroBlogStatusArray statuses;
    EXPECT_TRUE(qq->AppendXmlStatuses({}, qq->XmlRoot(), statuses));
    EXPECT_EQ(Ids(statuses), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(qq->PageTime(), "1300000300");

    // The duplicate test looks at the answer's last item, the first taken.
    TJebMBMicroBlogStatusArray held{WithId("10")};
    EXPECT_FALSE(qq->AppendXmlStatuses({}, qq->XmlRoot(), held));
    EXPECT_EQ(Ids(held), QStringList{"10"});

    // QQ stops only at statuses older than the since date.
    TJebMBMicroBlogStatusArray since;
    EXPECT_TRUE(qq->AppendXmlStatusesSince(qq->XmlRoot(), since,
                                           TJebLibUtils::UnixStrToDateTime("1300000100")));
    EXPECT_EQ(Ids(since), (QStringList{"10", "20", "30"}));
    since.clear();
    EXPECT_FALSE(qq->AppendXmlStatusesSince(qq->XmlRoot(), since,
                                            TJebLibUtils::UnixStrToDateTime("1300000150")));
    EXPECT_TRUE(since.isEmpty());
}

TEST(CommonApi, JsonAndUserPagesStopAtTheirRules) {
    auto plurk = MakeInterfaced<TProbe>(kKibMBPlurk);
    ASSERT_TRUE(plurk->Check(
        R"({"plurks":[{"plurk_id":"2","owner_id":"7","content_raw":"b","posted":"Fri, 05 Jun 2009 23:07:13 GMT"},
                      {"plurk_id":"1","owner_id":"8","content_raw":"a","posted":"Fri, 05 Jun 2009 22:07:13 GMT"}],
            "plurk_users":{"7":{"id":"7"},"8":{"id":"8"}}})"));
    TJebMBMicroBlogStatusArray statuses;
    EXPECT_FALSE(plurk->AppendJsonStatuses("1", plurk->JsonRoot(), statuses));
    ASSERT_EQ(Ids(statuses), QStringList{"2"});
    EXPECT_EQ(statuses[0].User.Id, "7");

    auto sohu = MakeInterfaced<TProbe>(kKibMBSohu);
    ASSERT_TRUE(sohu->Check(R"([{"id":"u1"},{"id":"u2"}])"));
    TJebMBMicroBlogBasicUserProfileArray users;
    EXPECT_TRUE(sohu->AppendJsonUsers(sohu->JsonRoot(), users));
    EXPECT_FALSE(sohu->AppendJsonUsers(sohu->JsonRoot(), users));
    EXPECT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].User.FollowersCount, -1);

    auto renren = MakeInterfaced<TProbe>(kKibMBRenren);
    ASSERT_TRUE(renren->Check(
        Xml("<friends><friend><id>f1</id></friend><user><id>x</id></user></friends>")));
    renren->BeginOperation(kKibMBOpGetFriends);
    TKibXmlNodeList nodes;
    renren->CollectUserNodes(renren->XmlRoot(), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    renren->BeginOperation(kKibMBOpShowUser);
    renren->CollectUserNodes(renren->XmlRoot(), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_STREQ(nodes[0].name(), "user");

    // Direct messages of a service that has none in XML: no items.
    auto follow5 = MakeInterfaced<TProbe>(kKibMBFollow5);
    ASSERT_TRUE(follow5->Check(Xml("<d><direct_message><id>1</id></direct_message></d>")));
    TJebMBMicroBlogDirectMessageInfoArray messages;
    EXPECT_FALSE(follow5->AppendXmlDirectMessagesSince(follow5->XmlRoot(), messages, 0));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
