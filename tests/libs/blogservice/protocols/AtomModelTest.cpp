#include "JebAtompubApi.h"
#include "JebAtompubFeed.h"

#include <QTimeZone>
#include <thread>

#include <gtest/gtest.h>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// The example feed of RFC 4287, section 1.1, extended by a second entry.
const char* const kRfc4287Feed = R"(<?xml version="1.0" encoding="utf-8"?>
<feed xmlns="http://www.w3.org/2005/Atom">
  <title>Example Feed</title>
  <link href="http://example.org/"/>
  <updated>2003-12-13T18:30:02Z</updated>
  <author><name>John Doe</name></author>
  <id>urn:uuid:60a76c80-d399-11d9-b93C-0003939e0af6</id>
  <entry>
    <title>Atom-Powered Robots Run Amok</title>
    <link href="http://example.org/2003/12/13/atom03"/>
    <link rel="edit" href="http://example.org/edit/1"/>
    <id>urn:uuid:1225c695-cfb8-4ebb-aaaa-80da344efa6a</id>
    <updated>2003-12-13T18:30:02Z</updated>
    <summary>Some text.</summary>
  </entry>
  <entry>
    <Title type="html"><![CDATA[Fish & <b>chips</b>]]></Title>
    <content type="html">&amp;lt;b&amp;gt; &#233;</content>
    <category term="a"/><category term="b"/>
    <app:control xmlns:app="http://www.w3.org/2007/app"><app:draft>YES</app:draft></app:control>
  </entry>
</feed>)";

// The example service document of RFC 5023, section 8.3, with a collection
// that accepts PNG pictures only.
const char* const kRfc5023Service = R"(<?xml version="1.0" encoding='utf-8'?>
<service xmlns="http://www.w3.org/2007/app" xmlns:atom="http://www.w3.org/2005/Atom">
  <workspace>
    <atom:title>Main Site</atom:title>
    <collection href="http://example.org/blog/main">
      <atom:title>My Blog Entries</atom:title>
      <categories href="http://example.com/cats/forMain.cats"/>
    </collection>
    <collection href="http://example.org/blog/pic">
      <atom:title>Pictures</atom:title>
      <accept>image/png</accept>
      <accept>image/jpeg</accept>
      <accept>image/gif</accept>
    </collection>
  </workspace>
  <workspace>
    <title>Sidebar Blog</title>
    <collection href="http://example.org/sidebar/list">
      <atom:title>Remaindered Links</atom:title>
      <accept>application/atom+xml;type=entry</accept>
    </collection>
  </workspace>
</service>)";

TEST(AtomModel, ReadsTheFeedOfRfc4287) {
    TJebAtompubXML xml;
    xml.LoadFromString(Q(kRfc4287Feed));
    ASSERT_EQ(xml.GetKind(), TJebAtompubXML::KindFeed);
    const TJebAtomFeed* feed = xml.GetFeed();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->Title()->Text(), Q("Example Feed"));
    EXPECT_EQ(feed->Author()->Name(), Q("John Doe"));
    ASSERT_EQ(feed->GetLinks().size(), 1u);
    ASSERT_EQ(feed->GetEntries().size(), 2u);

    const TJebAtomEntry& first = *feed->GetEntries()[0];
    EXPECT_EQ(first.GetLinks().size(), 2u);
    EXPECT_FALSE(first.Author()->HasNode());
    EXPECT_EQ(first.Author()->Name(), QString());
    EXPECT_FALSE(first.Control()->IsDraft());
    TVeyAtomPostInfoRec post;
    TJebAtompubApi::ReadPost(first, true, post);
    EXPECT_EQ(post.Permalink, Q("http://example.org/2003/12/13/atom03"));  // no rel
    EXPECT_EQ(post.EditURL, Q("http://example.org/edit/1"));
    EXPECT_EQ(post.Summary, Q("Some text."));
    EXPECT_TRUE(post.IsPublished);

    // A capitalised name, CDATA, an escaped entity read once, a draft
    // value that is not exactly "yes".
    const TJebAtomEntry& second = *feed->GetEntries()[1];
    EXPECT_EQ(second.Title()->Text(), Q("Fish & <b>chips</b>"));
    EXPECT_EQ(second.Title()->RawText(), Q("Fish &amp; &lt;b&gt;chips&lt;/b&gt;"));
    EXPECT_EQ(second.Content()->Text(), Q("&lt;b&gt; é"));
    EXPECT_TRUE(second.Control()->HasNode());
    EXPECT_FALSE(second.Control()->IsDraft());
    ASSERT_EQ(second.Categories().size(), 2u);
    EXPECT_EQ(second.Categories()[1]->Term(), Q("b"));
    const TDateTime before = Now();
    TJebAtompubApi::ReadPost(second, false, post);
    EXPECT_GE(post.Published, before - 1.0 / 86400);  // no published: now
}

TEST(AtomModel, RecognisesRootsAndKeepsOtherDocumentsReadable) {
    struct TCase {
        const char* text;
        uint8_t kind;
    };
    const TCase cases[] = {
        {"<Feed xmlns='http://www.w3.org/2005/Atom'/>", TJebAtompubXML::KindFeed},
        {"<atom:feed xmlns:atom='http://www.w3.org/2005/Atom'><entry/></atom:feed>",
         TJebAtompubXML::KindNone},
        {"<ENTRY/>", TJebAtompubXML::KindEntry},
        {"<app:service xmlns:app='http://www.w3.org/2007/app'/>", TJebAtompubXML::KindNone},
        {"<html><entry/></html>", TJebAtompubXML::KindNone},
    };
    TJebAtompubXML xml;  // one holder, reloaded
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        xml.LoadFromString(Q(c.text));
        EXPECT_EQ(xml.GetKind(), c.kind);
        EXPECT_EQ(xml.GetFeed() != nullptr, c.kind == TJebAtompubXML::KindFeed);
        EXPECT_EQ(xml.GetEntry() != nullptr, c.kind == TJebAtompubXML::KindEntry);
    }
    EXPECT_EQ(xml.ChildrenByName("entry").size(), 1u);
    EXPECT_THROW(xml.LoadFromString(Q("<feed><entry></feed>")), Exception);
}

TEST(AtomModel, ReadsTheServiceDocumentOfRfc5023) {
    TJebAtompubXML xml;
    xml.LoadFromString(Q(kRfc5023Service));
    const TJebAtomService* service = xml.GetService();
    ASSERT_NE(service, nullptr);
    const auto& workspaces = service->GetWorkspaces();
    ASSERT_EQ(workspaces.size(), 2u);
    EXPECT_EQ(workspaces[0]->Title()->Text(), Q("Main Site"));
    EXPECT_FALSE(workspaces[1]->Title()->HasNode());  // written without the prefix
    const auto& collections = workspaces[0]->GetCollections();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_TRUE(collections[0]->GetAccepts().empty());
    EXPECT_EQ(collections[0]->CategoriesLink()->Href(), Q("http://example.com/cats/forMain.cats"));
    EXPECT_FALSE(collections[1]->CategoriesLink()->HasNode());
    ASSERT_EQ(collections[1]->GetAccepts().size(), 3u);
    EXPECT_EQ(collections[1]->GetAccepts()[0]->Text(), Q("image/png"));
}

TEST(AtomModel, BuildsAnEntryThatReadsBackTheSame) {
    TJebAtompubApi client;
    TVeyAtomPostInfoRec post;
    post.Title = Q("Fish & chips <3");
    post.Content = Q("<p>a &amp; b</p>");
    post.Summary = Q("short");
    post.Published = EncodeDateTime(2009, 3, 4, 10, 0, 0);
    post.Categories = {Q("a"), Q("b,c")};
    post.IsPublished = false;
    const QString text = client.BuildEntry(post, Q("http://example.org"));
    EXPECT_TRUE(text.contains(Q("<title type=\"text\">Fish &amp; chips &lt;3</title>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(Q("xmlns:app=\"http://www.w3.org/2007/app\"")));
    EXPECT_TRUE(text.contains(Q("<app:control><app:draft>yes</app:draft></app:control>")));
    EXPECT_TRUE(text.contains(Q("scheme=\"http://example.org\"")));
    EXPECT_TRUE(text.contains(Q("version=\"1.9.21.0\"")));

    TJebAtompubXML xml;
    xml.LoadFromString(text);
    ASSERT_NE(xml.GetEntry(), nullptr);
    TVeyAtomPostInfoRec back;
    TJebAtompubApi::ReadPost(*xml.GetEntry(), false, back);
    EXPECT_EQ(back.Title, post.Title);
    EXPECT_EQ(back.Content, post.Content);
    EXPECT_EQ(back.Categories, post.Categories);
    EXPECT_FALSE(back.IsPublished);
    EXPECT_NEAR(back.Published, post.Published, 1e-6);

    post.IsPublished = true;
    EXPECT_FALSE(client.BuildEntry(post, Q("http://example.org")).contains(Q("control")));
}

TEST(AtomModel, CreateNewTakesOnlyTheThreeRootNames) {
    TJebAtompubXML xml;
    xml.CreateNew(Q("Entry"));
    EXPECT_EQ(xml.GetKind(), TJebAtompubXML::KindEntry);
    EXPECT_TRUE(xml.SaveToString().contains(Q("<Entry xmlns=\"http://www.w3.org/2005/Atom\"")));
    TJebAtompubXML other;
    other.CreateNew(Q("rss"));
    EXPECT_EQ(other.GetKind(), TJebAtompubXML::KindNone);
    EXPECT_FALSE(other.SaveToString().contains(Q("rss")));
}

// Dates keep their instant on every machine: the zone written is the real
// one, and a read zone is turned into local time.
TEST(AtomModel, DatesKeepTheirInstant) {
    const TDateTime local = EncodeDateTime(2009, 7, 4, 12, 30, 15);
    const QString text = TJebAtompubApi::FormatAtomDate(local);
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    ASSERT_TRUE(parsed.isValid()) << text.toStdString();
    EXPECT_EQ(parsed.toSecsSinceEpoch(), QDateTimeFromDateTime(local).toSecsSinceEpoch());
    EXPECT_NEAR(TJebAtompubApi::ParseAtomDate(text), local, 1e-6);

    const QDateTime utc(QDate(2003, 12, 13), QTime(18, 30, 2), QTimeZone::utc());
    EXPECT_NEAR(TJebAtompubApi::ParseAtomDate(Q("2003-12-13T18:30:02Z")),
                DateTimeFromQDateTime(utc.toLocalTime()), 1e-6);
    EXPECT_NEAR(TJebAtompubApi::ParseAtomDate(Q("2003-12-13T20:30:02.250+02:00")),
                DateTimeFromQDateTime(utc.toLocalTime()) + 0.25 / 86400, 1e-6);
    const TDateTime before = Now();
    EXPECT_GE(TJebAtompubApi::ParseAtomDate(Q("not a date")), before - 1.0 / 86400);
}

TEST(AtomModel, UrlHelpers) {
    EXPECT_EQ(TJebAtompubApi::WithMaxResults(Q("http://h/f"), 0), Q("http://h/f"));
    EXPECT_EQ(TJebAtompubApi::WithMaxResults(Q("http://h/f"), 25), Q("http://h/f?max-results=25"));
    EXPECT_EQ(TJebAtompubApi::WithMaxResults(Q("http://h/f?alt=atom"), 25),
              Q("http://h/f?alt=atom&max-results=25"));
    EXPECT_EQ(TJebAtompubApi::JoinTerms({Q(" a "), Q(""), Q("b,c")}), Q("a,\"b,c\""));
    EXPECT_EQ(TJebAtompubApi::SiteRoot(Q("http://x.org/a/b")), Q("http://x.org"));
    EXPECT_EQ(TJebAtompubApi::SiteRoot(Q("HTTPS://x.org\\a")), Q("https://x.org"));

    const QString feeds = Q("https://www.blogger.com/feeds/77");
    EXPECT_EQ(TJebAtompubApi::CommentsFeedURL(feeds + Q("/posts/default")),
              feeds + Q("/comments/default"));
    EXPECT_EQ(TJebAtompubApi::PostCommentsFeedURL(feeds + Q("/posts/default/9")),
              feeds + Q("/9/comments/default"));
    EXPECT_EQ(TJebAtompubApi::PostURLFromComment(
                  Q("http://www.blogger.com/feeds/77/9/comments/default/5")),
              Q("http://www.blogger.com/feeds/77/posts/default/9"));
    EXPECT_EQ(TJebAtompubApi::CommentsFeedURL(Q("http://other.org/feeds/77/posts/default")),
              QString());
}

TEST(AtomModel, EightThreadsParsingAtOnceAgree) {
    QString big = Q("<feed xmlns='http://www.w3.org/2005/Atom'>");
    for (int i = 0; i < 300; ++i)
        big +=
            QStringLiteral("<entry><title>T%1 &amp;</title><link rel='edit' href='e%1'/></entry>")
                .arg(i);
    big += Q("</feed>");
    std::vector<std::thread> threads;
    std::atomic<int> agreed{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round) {
                TJebAtompubXML xml;
                xml.LoadFromString(big);
                const auto& entries = xml.GetFeed()->GetEntries();
                if (entries.size() == 300 && entries[299]->Title()->Text() == Q("T299 &") &&
                    xml.SaveToString().size() > big.size() / 2)
                    ++agreed;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(agreed, 80);
}

}  // namespace
