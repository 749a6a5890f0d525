// QQ Zone's site rules, native, checked against our scripts of the same
// rules run in the script engine, and its small text rules.

#include "GistrelTables.h"
#include "JebLibUtils.h"
#include "TestCoreApp.h"
#include "TestPaths.h"
#include "VeyBlogQQZoneClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteProviders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <map>

namespace qqzone_rules_test {

QString Script(const char* name) {
    QFile file(TestSourceDir() + QStringLiteral("/libs/blogservice/providers/qqzone/") +
               QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Engine(const char* script, const char* function, const QString& value) {
    return TJebLibUtils::EvalScriptCall(Script(script), QStringLiteral("JavaScript"),
                                        QString::fromLatin1(function), {value});
}

TEST(QQZoneRules, GtkMatchesTheEngine) {
    EnsureTestApp();
    QString long32;
    for (int i = 0; i < 300; ++i)
        long32 += QChar(char16_t(0x4e00 + i * 37));
    const struct {
        const char* name;
        QString skey;
    } rows[] = {
        {"empty", QString()},
        {"ASCII", QStringLiteral("@aBcD3fGh1")},
        {"non-ASCII", QStringLiteral("钥匙é\U0001F600")},
        {"past 32 bits", QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz")},
        {"long", long32},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TVeyBlogQQZoneClass::ComputeGtk(row.skey), Engine("gtk.js", "get_gtk", row.skey))
            << row.name;
    EXPECT_EQ(TVeyBlogQQZoneClass::ComputeGtk(QString()), "5381");
    EXPECT_EQ(TVeyBlogQQZoneClass::ComputeGtk(QStringLiteral("a")), "177670");
}

TEST(QQZoneRules, HtmlToUbbMatchesTheEngine) {
    EnsureTestApp();
    const struct {
        const char* name;
        QString html, ubb;
    } rows[] = {
        {"br", "a<br>b<BR />c", "a\nb\nc"},
        {"self-closing p", "a<p class=\"x\"/>b<p>c</p>", "a\nbc"},
        {"on-handlers", "<span onclick=\"x()\" onMouseOver='y'>t</span>", "t"},
        {"hr", "<hr size=2>", "[hr]"},
        {"simple tags",
         "<B>b</B><i>i</i><u>u</u><sub>1</sub><sup>2</sup><strike>s</strike><pre>p</pre>",
         "[b]b[/b][i]i[/i][u]u[/u][sub]1[/sub][sup]2[/sup][strike]s[/strike][pre]p[/pre]"},
        {"strong and em", "<strong>s</strong><EM class=\"e\">e</EM>", "[b]s[/b][i]e[/i]"},
        {"blockquote", "<blockquote style=\"margin:0\">q</blockquote>",
         "[blockquote]q[/blockquote]"},
        {"img with smile", "<img src=\"/e/1.gif\" smile=\"12\">", "[s:12]"},
        {"img", "<img alt=\"x\" src=\"http://p.example/a.jpg\" />",
         "[img]http://p.example/a.jpg[/img]"},
        {"a href", "<a href=\"http://e.example/x?a=1&amp;b=2\" target=_blank>go <b>on</b></a>",
         "[url=http://e.example/x?a=1&b=2]go [b]on[/b][/url]"},
        {"other tags", "<div><span style=\"x\">t</span><ul><li>l</li></ul></div>", "tl"},
        {"entities", "&lt;b&gt; &amp; &quot;", "<b> & &quot;"},
        {"apostrophe", "it's", "it&#39;s"},
        {"line breaks and backslash", "a\r\nb\\c", "a\r\nb\\c"},
    };
    for (const auto& row : rows) {
        const QString native = TVeyBlogQQZoneClass::HtmlToUbb(row.html);
        EXPECT_EQ(native.toStdString(), row.ubb.toStdString()) << row.name;
        // Our script is given the HTML as the site's page would hand it over.
        EXPECT_EQ(native.toStdString(),
                  Engine("html2ubb.js", "htmltoubb", QString(row.html).replace(u'\'', "&#39;"))
                      .toStdString())
            << row.name;
    }
}

TEST(QQZoneRules, TagsKeepFiveShortItems) {
    const struct {
        const char* tags;
        const char* list;
    } rows[] = {
        {"a,b,c,d,e,f", "a|b|c|d|e"},
        {"one,sixsix,two", "one|two"},
        {"a b,\"c d\"", "a|b|c d"},
        {"春天 夏天的好风景,秋", "春天|秋"},
        {"", ""},
        {"a,,b", "a|b"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TVeyBlogQQZoneClass::TagList(QString::fromUtf8(row.tags)).toStdString(), row.list)
            << row.tags;
}

TEST(QQZoneRules, AccountKeysAndSiteMessages) {
    EXPECT_EQ(TVeyBlogQQZoneClass::DecodeAccountKey("\\x00\\x27\\xfF").value(),
              QString(QChar(0)) + QChar(0x27) + QChar(0xff));
    for (const char* bad : {"", "\\x0", "\\x00'); x", "abc", "\\u0041", "\\x00\\xZZ"})
        EXPECT_FALSE(TVeyBlogQQZoneClass::DecodeAccountKey(QString::fromLatin1(bad)).has_value())
            << bad;

    using P = std::pair<QString, bool>;
    EXPECT_EQ(TVeyBlogQQZoneClass::ErrorText("{\"msg\" : \"no\"}"), P("no", true));
    EXPECT_EQ(TVeyBlogQQZoneClass::ErrorText("{\"msg\":\"nein\"}"), P("nein", true));
    EXPECT_EQ(TVeyBlogQQZoneClass::ErrorText(
                  QStringLiteral("ptuiCB('3','0','','0','帐号或密码不正确', '10001');")),
              P(QStringLiteral("帐号或密码不正确"), true));
    EXPECT_EQ(TVeyBlogQQZoneClass::ErrorText("<html>down</html>"), P("<html>down</html>", false));
    EXPECT_TRUE(TVeyBlogQQZoneClass::IsWrongCodeAnswer(QStringLiteral("verify code 验证码错误")));
    EXPECT_FALSE(TVeyBlogQQZoneClass::IsWrongCodeAnswer(QStringLiteral("验证码错误")));
}

}  // namespace qqzone_rules_test

namespace qqzone_rules_test {

TEST(QQZoneTables, Host3003SendsEveryOperationToTheProvider) {
    TGistrel tables;
    QString error;
    TVeySupportedHostInfoArray hosts;
    ASSERT_TRUE(tables.GetHostById(3003, hosts, error)) << error.toStdString();
    EXPECT_EQ(hosts.first().HostKind, 13003);
    TVeyResRuleArray rules;
    ASSERT_TRUE(tables.GetHostRules(13003, rules, error)) << error.toStdString();
    std::map<int, int32_t> byOperation;
    for (const TVeyResRuleRec& rule : rules)
        byOperation[rule.Operation] = rule.Code;
    EXPECT_EQ(byOperation,
              (std::map<int, int32_t>{{VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
                                      {VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                                      {VeyOp::NewPost, VeyApi::CBANewPost},
                                      {VeyOp::EditPost, VeyApi::CBAEditPost},
                                      {VeyOp::DeletePost, VeyApi::CBADeletePost},
                                      {VeyOp::GetPost, VeyApi::CBAGetPost},
                                      {VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
                                      {VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                                      {VeyOp::NewCategory, VeyApi::CBANewCategory}}));
    RegisterSiteProviders();
    const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(3003, 13003);
    ASSERT_TRUE(provider);
    EXPECT_NE(dynamic_cast<TVeyBlogQQZoneClass*>(provider.get()), nullptr);
}

}  // namespace qqzone_rules_test
