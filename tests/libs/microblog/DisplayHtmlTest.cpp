// Status text to display HTML: links, picture blocks, reply names, plain
// text without anchors, emoticons, and hostile service texts that must come
// out as text.

#include "Support.h"

using namespace MicroBlogTest;

namespace {

TKibMicroBlogServiceSettings WithPictureHost(int32_t service) {
    TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(service);
    settings.PictureHosts = {{QStringLiteral("http"), QStringLiteral("pics.test")}};
    settings.SpriteUrl = QStringLiteral("http://pics.test/sprite.png");
    return settings;
}

QString Mood(const char* path) {
    return QStringLiteral(
               "<img style=\"border: none; vertical-align: text-bottom;\" src=\"http://pics.test") +
           QString::fromUtf8(path) + QStringLiteral("\" />");
}

TEST(DisplayHtml, LinksStopAtTheirSetAndTextIsEscaped) {
    auto api = MakeInterfaced<TProbe>(kKibMBJiwai);
    const struct {
        const char* name;
        QString text;
        QString html;
    } cases[] = {
        {"comma after a link", "see http://a.test/x, more",
         "see <a href=\"http://a.test/x\">http://a.test/x</a>, more"},
        {"bracket after a link", "(http://a.test/x)",
         "(<a href=\"http://a.test/x\">http://a.test/x</a>)"},
        {"https stays text", "https://a.test/x", "https://a.test/x"},
        {"query ampersand", "http://a.test/?a=1&b=2",
         "<a href=\"http://a.test/?a=1&amp;b=2\">http://a.test/?a=1&amp;b=2</a>"},
        {"markup is text", "a <b> & \"c\"", "a &lt;b&gt; &amp; &quot;c&quot;"},
        {"a quote ends the link", "http://a.test/\"><img onerror=x>",
         "<a href=\"http://a.test/\">http://a.test/</a>&quot;&gt;&lt;img onerror=x&gt;"},
        {"a bare scheme stays text", "http:// and http://", "http:// and http://"},
        {"two links and a bare scheme", "http://a.b,http:// http://c.d\u6e2f",
         "<a href=\"http://a.b\">http://a.b</a>,http:// <a href=\"http://c.d\">http://c.d</a>"
         "\u6e2f"},
        {"a scheme inside a link's run", "http://http://x",
         "<a href=\"http://http://x\">http://http://x</a>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api->LinkifyText(c.text), c.html) << c.name;
        EXPECT_TRUE(IsSafeDisplayHtml(api->LinkifyText(c.text))) << c.name;
    }
}

TEST(DisplayHtml, PictureBlocks) {
    const struct {
        const char* name;
        QString html, big, thumb, result;
    } cases[] = {
        {"no big picture, thumbnail ignored", "t", "", "http://p.test/s", "t"},
        {"big alone, no text", "", "http://p.test/b", "", "<img src=\"http://p.test/b\" />"},
        {"big and thumbnail", "t", "http://p.test/b", "http://p.test/s",
         "t<br /><a href=\"http://p.test/b\"><img src=\"http://p.test/s\" /></a>"},
        {"not a web address", "t", "javascript:alert(1)", "", "t"},
        {"a quote in the address", "t", "http://p.test/b\"onerror=\"x", "",
         "t<br /><img src=\"http://p.test/b&quot;onerror=&quot;x\" />"},
        {"a blank in the address", "t", "http://p.test/b onerror=x", "", "t"},
    };
    for (const auto& c : cases) {
        const QString html = TKibMicroBlogCommonApi::AppendPictureBlock(c.html, c.big, c.thumb);
        EXPECT_EQ(html, c.result) << c.name;
        EXPECT_TRUE(IsSafeDisplayHtml(html)) << c.name;
    }
}

TEST(DisplayHtml, ReplyNames) {
    const struct {
        const char* name;
        int32_t service;
        QString own, text, reply;
    } cases[] = {
        {"leading name and colon", kKibMBJiwai, "", "@bob: hi", "bob"},
        {"full-width comma", kKibMBJiwai, "", "@bob，hi", "bob"},
        {"name alone", kKibMBJiwai, "", "@bob", ""},
        {"own name wins", kKibMBJiwai, "me", "@bob: hi @me", "me"},
        {"own name not mentioned", kKibMBJiwai, "me", "@bob: hi", "bob"},
        {"Sohu's form", kKibMBSohu, "", "对 @ 小明 说：你好", "小明"},
        {"Sohu's form elsewhere", kKibMBJiwai, "", "对 @ 小明 说：你好", ""},
        {"empty text", kKibMBJiwai, "me", "", ""},
    };
    for (const auto& c : cases) {
        auto api = MakeInterfaced<TProbe>(c.service);
        api->SetUserInfo({QString(), c.own, c.own});
        EXPECT_EQ(api->ExtractReplyName(c.text), c.reply) << c.name;
    }
}

TEST(DisplayHtml, PlainTextLosesAnchors) {
    auto jiwai = MakeInterfaced<TProbe>(kKibMBJiwai);
    EXPECT_EQ(jiwai->NormalizeStatusText("x <A href=\"u\">link</a> y &amp; <a x>z</a>"),
              "x  link y &  z");
    EXPECT_EQ(jiwai->NormalizeStatusText("</a> before <a href=u>"), "</a> before <a href=u>");
    auto minicloud = MakeInterfaced<TProbe>(kKibMBMinicloud);
    EXPECT_EQ(minicloud->NormalizeStatusText("go [url=http://a.test/l]http://a.test/s[/url] &amp;"),
              "go http://a.test/s &amp;");
}

TEST(DisplayHtml, EmoticonsReplaceTextNeverMarkup) {
    TScopedServiceSettings sina(kKibMBSina, WithPictureHost(kKibMBSina));
    TScopedServiceSettings qq(kKibMBQQ, WithPictureHost(kKibMBQQ));
    TScopedServiceSettings sohu(kKibMBSohu, WithPictureHost(kKibMBSohu));
    TScopedServiceSettings minicloud(kKibMBMinicloud, WithPictureHost(kKibMBMinicloud));
    const QString sinaMood =
        Mood("/t35/style/images/common/face/ext/normal/02/lxhzhuanfa_thumb.gif");
    const QString smile = Mood("/www/mb/images/face/14.gif");
    using Api = TKibMicroBlogCommonApi;
    const struct {
        const char* name;
        QString html, result;
    } sinaCases[] = {
        {"a code", "a[转发]b", "a" + sinaMood + "b"},
        {"an unknown code stays", "[无此]", "[无此]"},
        {"no bracket", "plain", "plain"},
        {"a code inside an address stays", "<a href=\"http://x.test/[转发]\">t</a>",
         "<a href=\"http://x.test/[转发]\">t</a>"},
    };
    for (const auto& c : sinaCases)
        EXPECT_EQ(Api::ConvertSinaEmoticons(c.html), c.result) << c.name;

    EXPECT_EQ(Api::ConvertMinicloudEmoticons("{微笑}!"), Mood("/web_res_v1/emotion/01.gif") + "!");
    EXPECT_EQ(Api::ConvertMinicloudEmoticons("{无此]"), "{无此}");
    EXPECT_EQ(Api::ConvertSohuEmoticons("[伞]"),
              "<span style=\"overflow: hidden; display: inline-block; width: 20px; height: 20px; "
              "margin-bottom: .3em; line-height: 0!important; text-decoration: none!important; "
              "vertical-align: middle; background: url(http://pics.test/sprite.png) no-repeat; "
              "background-position:-140px -60px;\"></span>");

    const struct {
        const char* name;
        QString html, result;
    } qqCases[] = {
        {"a code and a blank", "/微笑 hi", smile + " hi"},
        {"a code before a slash", "/微笑/微笑", smile + smile},
        {"plain slashes", "a/b/c", "a/b/c"},
        {"slashes beside a link", "看<a href=\"http://url.test/a/b\">http://url.test/a/b</a> 好/",
         "看<a href=\"http://url.test/a/b\">http://url.test/a/b</a> 好/"},
        {"line breaks go", "a\r\n/微笑", "a" + smile},
    };
    for (const auto& c : qqCases) {
        EXPECT_EQ(Api::ConvertQQEmoticons(c.html), c.result) << c.name;
        EXPECT_TRUE(IsSafeDisplayHtml(Api::ConvertQQEmoticons(c.html))) << c.name;
    }
}

TEST(DisplayHtml, ServiceAnchorsShrinkToWebLinks) {
    auto qq = MakeInterfaced<TProbe>(kKibMBQQ);
    const struct {
        const char* name;
        QString text, html;
    } cases[] = {
        {"QQ's own anchor", "hi <a href=\"http://url.test/x\" target=\"_blank\">url.test/x</a>",
         "hi <a href=\"http://url.test/x\">url.test/x</a>"},
        {"a script address", "<a href=\"javascript:alert(1)\">click</a>", "click"},
        {"extra attributes", "<a onclick='x()' href='https://ok.test/'>ok</a>",
         "<a href=\"https://ok.test/\">ok</a>"},
        {"markup beside", "<script>x</script><embed src=\"http://x.test\">", "x"},
        {"entities kept as text", "a &lt;b&gt;", "a &lt;b&gt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qq->LinkifyText(c.text), c.html) << c.name;
        EXPECT_TRUE(IsSafeDisplayHtml(qq->LinkifyText(c.text))) << c.name;
    }
}

TEST(DisplayHtml, PictureServiceLinksShowTheirPicture) {
    using Api = TKibMicroBlogCommonApi;
    EXPECT_EQ(Api::PictureServiceImage("http://yfrog.com/abc"),
              "<BR /><img src=\"https://yfrog.com/abc:iphone\" />");
    EXPECT_EQ(Api::PictureServiceImage("http://instagr.am/p/xy/"),
              "<BR /><img src=\"https://instagr.am/p/xy/media/?size=l\" />");
    EXPECT_EQ(Api::PictureServiceImage("http://instagr.am/p/xy"),
              "<BR /><img src=\"https://instagr.am/p//media/?size=l\" />");
    EXPECT_EQ(Api::PictureServiceImage("http://twitpic.com/q\"1"),
              "<BR /><img src=\"https://twitpic.com/show/large/q&quot;1\" />");
    EXPECT_EQ(Api::PictureServiceImage("http://other.test/abc"), "");
    EXPECT_EQ(Api::PictureServiceImage(""), "");
}

}  // namespace
