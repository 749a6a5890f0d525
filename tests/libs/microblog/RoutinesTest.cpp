// Quisset's pattern routines and emoticon tables.

#include "Exception.h"
#include "JebRegExpr.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogMoods.h"
#include "KibMicroBlogSettings.h"

#include <gtest/gtest.h>

namespace {

struct TEdgesCall {
    QString substituted, first, last, context;
};

QString ReplaceWithEdges(const QString& text, const QString& pattern, QList<TEdgesCall>& calls) {
    QString result = "stale";
    TJebRegExpr::ReplaceMatchesWithEdges(
        text, pattern, "<$1>", "ctx",
        [&](const QString& substituted, const QString& first, const QString& last,
            const QString& context) {
            calls.append({substituted, first, last, context});
            return substituted + last;
        },
        result);
    return result;
}

TEST(Routines, ReplaceWithEdgesHandsTheMatchsFirstAndLastCharacter) {
    struct TCase {
        const char* text;
        const char* pattern;
        const char* result;
        QList<QStringList> calls;  // substituted, first, last
    };
    const TCase cases[] = {
        {"/a b", "/(.+?)([ /]|$)", "<a> b", {{"<a>", "/", " "}}},
        {"/a", "/(.+?)([ /]|$)", "<a>", {{"<a>", "/", ""}}},
        {"x /hi/yo z", "/(.+?)([ /]|$)", "x <hi>/yo z", {{"<hi>", "/", "/"}}},
        {"[name] {other}",
         "[\\[{](.+?)[\\]}]",
         "<name>] <other>",
         {{"<name>", "[", "]"}, {"<other>", "{", ""}}},
        {"no match here", "/(.+?)([ /]|$)", "no match here", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        QList<TEdgesCall> calls;
        EXPECT_EQ(ReplaceWithEdges(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), calls),
                  QString::fromUtf8(c.result));
        ASSERT_EQ(calls.size(), c.calls.size());
        for (qsizetype i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].substituted, c.calls[i][0]);
            EXPECT_EQ(calls[i].first, c.calls[i][1]);
            EXPECT_EQ(calls[i].last, c.calls[i][2]);
            EXPECT_EQ(calls[i].context, "ctx");
        }
    }
}

TEST(Routines, ReplaceWithContextAndFirstGroup) {
    QString result;
    TJebRegExpr::ReplaceMatchesWithContext(
        "a @bob and @eve", "@(\\w+)", "$1", "one", "two",
        [](const QString& name, const QString& first, const QString& second) {
            return "[" + name + "|" + first + "|" + second + "]";
        },
        result);
    EXPECT_EQ(result, "a [bob|one|two] and [eve|one|two]");
    TJebRegExpr::ReplaceMatchesWithContext("plain", "@(\\w+)", "$1", "", "", {}, result);
    EXPECT_EQ(result, "plain");

    QString group = "kept";
    TJebRegExpr::FirstGroupMatch("no digits", "(\\d+)", group);
    EXPECT_EQ(group, "kept");
    TJebRegExpr::FirstGroupMatch("id 42 and 43", "(\\d+)", group);
    EXPECT_EQ(group, "42");

    EXPECT_THROW(TJebRegExpr::FirstGroupMatch("x", "(", group), Exception);
    EXPECT_THROW(TJebRegExpr::ReplaceMatchesWithContext("x", "[", "", "", "", {}, result),
                 Exception);
    QList<TEdgesCall> calls;
    EXPECT_THROW(ReplaceWithEdges("x", "(?<", calls), Exception);
}

// Picture hosts of a service for one test, put back afterwards.
class TScopedPictureHosts {
public:
    TScopedPictureHosts(int32_t service, QList<TKibMicroBlogHostRec> hosts)
        : service_(service), saved_(MicroBlogServiceSettings(service)) {
        TKibMicroBlogServiceSettings settings = saved_;
        settings.PictureHosts = std::move(hosts);
        SetMicroBlogServiceSettings(service, settings);
    }
    ~TScopedPictureHosts() { SetMicroBlogServiceSettings(service_, saved_); }

private:
    int32_t service_;
    TKibMicroBlogServiceSettings saved_;
};

TEST(Routines, EmoticonLookupsTakeTheFirstMatchingRow) {
    TScopedPictureHosts hosts(kKibMBQQ, {{"http", "q1.test"}, {"https", "q2.test"}});
    const TKibMoodTable qq = ParseMoodTable(QStringLiteral("# comment\n"
                                                           "/z晕\t/face/a.gif\n"
                                                           "/z晕\t/face/b.gif\t2\n"
                                                           "/微笑\t/face/14.gif\t2\n"
                                                           "broken row\n"),
                                            kKibMBQQ);
    ASSERT_EQ(qq.size(), 3);
    EXPECT_EQ(FindMood(qq, "/z晕")->Picture, "http://q1.test/face/a.gif");
    EXPECT_EQ(qq[2].Picture, "https://q2.test/face/14.gif");
    // QQ codes have no closing mark: the rest of the name follows the picture.
    const TKibMicroBlogMoodInfoRec* prefix = FindMoodPrefix(qq, "/微笑吧");
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->Code, "/微笑");
    EXPECT_EQ(FindMoodPrefix(qq, "/大笑"), nullptr);

    const TKibMoodTable minicloud = ParseMoodTable(
        QStringLiteral("{微笑}\t/e/01.gif\n[:31]\t/e/31.gif\n[:32]\t/e/32.gif\n"), kKibMBMinicloud);
    EXPECT_NE(FindMood(minicloud, "[:31]"), nullptr);
    EXPECT_EQ(FindMood(minicloud, "{:31}"), nullptr);
    EXPECT_NE(FindMood(minicloud, "{微笑}"), nullptr);
    EXPECT_EQ(FindMood(minicloud, "[微笑]"), nullptr);
    EXPECT_EQ(FindMood(minicloud, "[:3"), nullptr);
}

TEST(Routines, BuiltInTablesJoinThePictureHostAndKeepSprites) {
    TScopedPictureHosts sina(kKibMBSina, {{"http", "img.sina.test"}});
    TScopedPictureHosts sohu(kKibMBSohu, {{"http", "s1.sohu.test"}});
    const TKibMoodTablePtr sinaTable = SinaMoodTable();
    ASSERT_FALSE(sinaTable->isEmpty());
    EXPECT_EQ(sinaTable->first().Code, "[转发]");
    EXPECT_EQ(
        sinaTable->first().Picture,
        "http://img.sina.test/t35/style/images/common/face/ext/normal/02/lxhzhuanfa_thumb.gif");
    EXPECT_EQ(FindMood(*sinaTable, "[不在表里]"), nullptr);

    const TKibMicroBlogMoodInfoRec* umbrella = FindMood(*SohuMoodTable(), "[伞]");
    ASSERT_NE(umbrella, nullptr);
    EXPECT_TRUE(IsSpriteMood(*umbrella));
    EXPECT_EQ(umbrella->Picture, "background-position:-140px -60px");
    const TKibMicroBlogMoodInfoRec* candle = FindMood(*SohuMoodTable(), "[白蜡烛]");
    ASSERT_NE(candle, nullptr);
    EXPECT_FALSE(IsSpriteMood(*candle));
    EXPECT_EQ(candle->Picture, "http://s1.sohu.test/i_A/6/219_4a90f4f084.gif");

    EXPECT_EQ(QQMoodTable()->first().Code, "/微笑");
    EXPECT_EQ(QQMoodTable()->last().Code, "/x猪福");
    EXPECT_EQ(NetEaseMoodTable()->first().Code, "[崩溃]");
    EXPECT_EQ(MinicloudMoodTable()->first().Code, "{微笑}");
    EXPECT_EQ(MinicloudMoodTable()->last().Code, "[:32]");

    // A table built before a host change is rebuilt for the new host.
    {
        TScopedPictureHosts moved(kKibMBSina, {{"https", "cdn.sina.test"}});
        EXPECT_TRUE(SinaMoodTable()->first().Picture.startsWith("https://cdn.sina.test/"));
    }
    EXPECT_EQ(sinaTable->first().Picture.left(21), "http://img.sina.test/");
}

TEST(Routines, ServiceSettingsKeepTheIssuedKeysAndAnEmptyHostStaysEmpty) {
    EXPECT_EQ(MicroBlogServiceSettings(kKibMBSina).AppKey, "4718265530");
    EXPECT_EQ(MicroBlogServiceSettings(kKibMBSina2).AppKey, "4718265530");
    EXPECT_EQ(MicroBlogServiceSettings(kKibMBFollow5).AppKey, "B27D05A8E61F39C4");
    EXPECT_TRUE(MicroBlogServiceSettings(99).AppKey.isEmpty());
    EXPECT_TRUE(MicroBlogHostURL({}, "/x").isEmpty());
    EXPECT_EQ(MicroBlogHostURL({"https", "h:8443"}, "/x"), "https://h:8443/x");
}

}  // namespace
