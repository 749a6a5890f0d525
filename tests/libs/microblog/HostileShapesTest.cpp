// Answers shaped to exhaust a reader, made here by generators: a status
// nested deeper than the stack goes, one status of half a megabyte with tens
// of thousands of entities, and a timeline that never ends. Each is read to
// its end or stopped at its bound.

#include "../../support/fakes/FakeMicroBlogService.h"
#include "KibMicroBlogGeneralApi.h"
#include "Support.h"
#include "VeyMBRequestBuilder.h"

#include <QJsonArray>

using namespace MicroBlogTest;

namespace {

using Api = TKibMicroBlogCommonApi;

TKibMicroBlogServiceSettings TwitterHosts() {
    TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(kKibMBTwitter);
    settings.WebHost = {QStringLiteral("http"), QStringLiteral("web.test")};
    settings.LinkHost = {QStringLiteral("http"), QStringLiteral("link.test")};
    return settings;
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The statuses of one Twitter answer.
TJebMBMicroBlogStatusArray ReadTwitter(const QString& statuses) {
    auto api = MakeInterfaced<TProbe>(kKibMBTwitter);
    EXPECT_TRUE(api->Check(XmlAnswer("<statuses>" + statuses + "</statuses>")))
        << Text(StatusOf(*api));
    TJebMBMicroBlogStatusArray read;
    EXPECT_TRUE(api->AppendXmlStatuses({}, api->XmlRoot(), read));
    return read;
}

QString TwitterStatus(const QString& text, const QString& entities) {
    return "<status><id>1</id><text>" + Escaped(text) + "</text><user><id>u1</id></user>" +
           "<entities>" + entities + "</entities></status>";
}

QString Hashtag(qsizetype start, qsizetype end, const QString& tag) {
    return QStringLiteral("<hashtag start=\"%1\" end=\"%2\"><text>%3</text></hashtag>")
        .arg(start)
        .arg(end)
        .arg(tag);
}

QString Mention(qsizetype start, qsizetype end, const QString& name) {
    const QString place =
        start < 0 ? QString() : QStringLiteral(" start=\"%1\" end=\"%2\"").arg(start).arg(end);
    return "<user_mention" + place + "><screen_name>" + name + "</screen_name></user_mention>";
}

QString Url(qsizetype start, qsizetype end, const QString& url, const QString& expanded) {
    return QStringLiteral(
               "<url start=\"%1\" end=\"%2\"><url>%3</url><display_url>%4</display_url>"
               "<expanded_url>%5</expanded_url></url>")
        .arg(start)
        .arg(end)
        .arg(url, expanded.mid(7), expanded);
}

QString TagLink(const QString& tag) {
    return Api::WebLink("http://link.test/#!/search/%23" + tag, u'#' + tag);
}

QString UserLink(const QString& name) {
    return Api::WebLink("http://web.test/" + name, name);
}

// 100,000 elements inside one another, a hashtag at the bottom: the deep
// search finds it without a frame per level.
TEST(HostileShapes, ElementsNestedBeyondTheStackAreSearchedToTheBottom) {
    TScopedServiceSettings hosts(kKibMBTwitter, TwitterHosts());
    constexpr int kDepth = 100000;
    QString nested;
    nested.reserve(kDepth * 8 + 100);
    for (int i = 0; i < kDepth; ++i)
        nested += QStringLiteral("<n>");
    nested += Hashtag(0, 5, QStringLiteral("deep"));
    for (int i = 0; i < kDepth; ++i)
        nested += QStringLiteral("</n>");
    const TJebMBMicroBlogStatusArray read =
        ReadTwitter(TwitterStatus(QStringLiteral("#deep down"), nested));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].HtmlText, TagLink("deep") + " down");
}

// Half a megabyte of text with 30,000 entities, each at its place: every one
// linked, the text between them escaped.
TEST(HostileShapes, AHugeStatusHasEveryEntityPlacedInOnePass) {
    TScopedServiceSettings hosts(kKibMBTwitter, TwitterHosts());
    QString text;
    QString entities;
    QString expected;
    for (int k = 0; text.size() < 500 * 1024; ++k) {
        const QString filler = QStringLiteral("a <b> & c %1 ").arg(k);
        const QString tag = QStringLiteral("t%1").arg(k);
        const QString name = QStringLiteral("u%1").arg(k);
        const QString url = QStringLiteral("http://t.co/%1").arg(k);
        const QString expanded = QStringLiteral("http://x.test/%1").arg(k);
        text += filler;
        expected += Escaped(filler);
        entities += Hashtag(text.size(), text.size() + tag.size() + 1, tag);
        text += u'#' + tag + u' ';
        expected += TagLink(tag) + u' ';
        entities += Mention(text.size(), text.size() + name.size() + 1, name);
        text += u'@' + name + u' ';
        expected += u'@' + UserLink(name) + u' ';
        entities += Url(text.size(), text.size() + url.size(), url, expanded);
        text += url + u' ';
        expected += Api::WebLink(expanded, expanded.mid(7)) + u' ';
    }
    text += QStringLiteral("end");
    expected += QStringLiteral("end");
    const TJebMBMicroBlogStatusArray read = ReadTwitter(TwitterStatus(text, entities));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].Text == text) << "the text differs";
    const QString& html = read[0].HtmlText;
    qsizetype differs = 0;
    while (differs < std::min(html.size(), expected.size()) && html[differs] == expected[differs])
        ++differs;
    EXPECT_EQ(differs, expected.size()) << html.mid(differs - 60, 200).toStdString();
    EXPECT_EQ(html.size(), expected.size());
}

// Entities without their place are searched for, a bounded number per
// status; the ones past the bound stay plain text.
TEST(HostileShapes, UnplacedEntitiesAreSearchedForUpToTheirBound) {
    TScopedServiceSettings hosts(kKibMBTwitter, TwitterHosts());
    QString text(500 * 1024, u'x');
    QString entities;
    for (int k = 0; k < 1000; ++k) {
        text += QStringLiteral(" @p%1").arg(k, 4, 10, QLatin1Char('0'));
        entities += Mention(-1, -1, QStringLiteral("p%1").arg(k, 4, 10, QLatin1Char('0')));
    }
    const TJebMBMicroBlogStatusArray read = ReadTwitter(TwitterStatus(text, entities));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].HtmlText.count(QStringLiteral("<a href")), 64);
    EXPECT_TRUE(read[0].HtmlText.contains("@" + UserLink("p0063") + " @p0064 "));
}

// The places are counted in characters; a wrong place falls back to the
// search; a second entity over the same text is not linked twice.
TEST(HostileShapes, EntityPlacesAreCharactersAndAreChecked) {
    TScopedServiceSettings hosts(kKibMBTwitter, TwitterHosts());
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const struct {
        const char* name;
        QString text;
        QString entities;
        QString html;
    } cases[] = {
        {"a character beyond the first plane before the tag", smile + " #a @b",
         Hashtag(2, 4, "a") + Mention(5, 7, "b"),
         smile + " " + TagLink("a") + " @" + UserLink("b")},
        {"a mention whose place is wrong is searched for", "hi @bo and @bo", Mention(0, 3, "bo"),
         "hi @" + UserLink("bo") + " and @" + UserLink("bo")},
        {"two entities over one text", "#ab", Hashtag(0, 3, "ab") + Mention(0, 3, "ab"),
         TagLink("ab")},
        {"a place past the text", "#a", Hashtag(5, 9, "a"), "#a"},
    };
    for (const auto& c : cases) {
        const TJebMBMicroBlogStatusArray read = ReadTwitter(TwitterStatus(c.text, c.entities));
        ASSERT_EQ(read.size(), 1) << c.name;
        EXPECT_EQ(read[0].HtmlText, c.html) << c.name;
    }
}

// A timeline read without a count, as the automatic backups ask, from a
// service with more statuses than the cap: the read ends at the cap.
TEST(HostileShapes, ATimelineWithoutACountEndsAtTheItemCap) {
    LoadBrackel();
    TVeyMBMMicroBlogInfoRec account;
    account.ServiceType = kKibMBJiwai;
    const auto asking = [&](int32_t count) {
        TVeyMBMGetFriendsStatusRec r;
        r.Count = count;
        return VeyMBRequest::FriendsStatus(account, r).MaxCount;
    };
    for (const int32_t asked : {0, -1, VeyMBRequest::kTimelineItemCap * 10})
        EXPECT_EQ(asking(asked), VeyMBRequest::kTimelineItemCap) << asked;
    EXPECT_EQ(asking(5), 5);

    QJsonArray statuses;
    for (int i = VeyMBRequest::kTimelineItemCap + 50; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", "bob"},
                                    {"text", QStringLiteral("status %1").arg(i)},
                                    {"created", 1300000000 + i}});
    TFakeMicroBlogService fake(QJsonObject{{"service", kKibMBJiwai},
                                           {"accounts", QJsonObject{{"Aladdin", "open sesame"}}},
                                           {"statuses", statuses}});
    ASSERT_NE(fake.Port(), 0);
    auto api = MakeInterfaced<TKibMicroBlogGeneralApi>();
    api->SetServiceType(kKibMBJiwai);
    TJebMBMicroBlogGetFriendsStatusRec request;
    request.UserName = "Aladdin";
    request.Password = "open sesame";
    request.Url = fake.Url(QStringLiteral("/statuses/friends_timeline.xml?page=%d"));
    request.MaxCount = asking(0);
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    api->GetFriendsStatus(request, result);
    EXPECT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    EXPECT_EQ(result.Statuses.size(), VeyMBRequest::kTimelineItemCap);
    EXPECT_EQ(fake.Requests().size(), VeyMBRequest::kTimelineItemCap / 20);
}

}  // namespace
