// The item parsers per service: one answer each, written from the services'
// keys, read into records and compared field by field (every field that is
// not empty, so a value in the wrong field shows as well as a missing one).

#include "JebLibUtils.h"
#include "Support.h"

#include <QJsonArray>
#include <QTimeZone>

using namespace MicroBlogTest;

namespace {

void Put(QStringList& out, const QString& name, const QString& value) {
    if (!value.isEmpty())
        out << name + u'=' + value;
}
void Put(QStringList& out, const QString& name, bool value) {
    if (value)
        out << name + QStringLiteral("=true");
}
void Put(QStringList& out, const QString& name, int32_t value) {
    if (value != 0)
        out << name + u'=' + QString::number(value);
}

QStringList Fields(const TJebMBMicroBlogUserRec& u, const QString& p = QStringLiteral("User.")) {
    QStringList out;
    Put(out, p + "Id", u.Id);
    Put(out, p + "ScreenName", u.ScreenName);
    Put(out, p + "Name", u.Name);
    Put(out, p + "Location", u.Location);
    Put(out, p + "Description", u.Description);
    Put(out, p + "ProfileImageUrl", u.ProfileImageUrl);
    Put(out, p + "Url", u.Url);
    Put(out, p + "Protected", u.Protected);
    Put(out, p + "FollowersCount", u.FollowersCount);
    Put(out, p + "FriendsCount", u.FriendsCount);
    Put(out, p + "StatusesCount", u.StatusesCount);
    return out;
}

template <class S>
QStringList StatusFields(const S& s, const QString& p) {
    QStringList out;
    Put(out, p + "Id", s.Id);
    Put(out, p + "Text", s.Text);
    Put(out, p + "HtmlText", s.HtmlText);
    Put(out, p + "Source", s.Source);
    Put(out, p + "ThumbnailPic", s.ThumbnailPic);
    Put(out, p + "MiddlePic", s.MiddlePic);
    Put(out, p + "OriginalPic", s.OriginalPic);
    Put(out, p + "Truncated", s.Truncated);
    Put(out, p + "InReplyToStatusId", s.InReplyToStatusId);
    Put(out, p + "InReplyToUserId", s.InReplyToUserId);
    Put(out, p + "Favorited", s.Favorited);
    Put(out, p + "InReplyToUserName", s.InReplyToUserName);
    Put(out, p + "InReplyToScreenName", s.InReplyToScreenName);
    out << Fields(s.User, p + "User.");
    return out;
}

QStringList Fields(const TJebMBMicroBlogStatusRec& s) {
    return StatusFields(s, {}) + StatusFields(s.Retweeted, QStringLiteral("Retweeted."));
}

QStringList Fields(const TJebMBMicroBlogStatusInfoRec& s) {
    QStringList out;
    Put(out, "Status.Id", s.Id);
    Put(out, "Status.Text", s.Text);
    Put(out, "Status.Source", s.Source);
    Put(out, "Status.Truncated", s.Truncated);
    Put(out, "Status.InReplyToStatusId", s.InReplyToStatusId);
    Put(out, "Status.InReplyToUserId", s.InReplyToUserId);
    Put(out, "Status.Favorited", s.Favorited);
    Put(out, "Status.InReplyToUserName", s.InReplyToUserName);
    Put(out, "Status.InReplyToScreenName", s.InReplyToScreenName);
    return out;
}

QStringList Fields(const TJebMBMicroBlogExtendedUserProfileRec& p) {
    QStringList out = Fields(p.User);
    Put(out, "ProfileBackgroundColor", p.ProfileBackgroundColor);
    Put(out, "ProfileTextColor", p.ProfileTextColor);
    Put(out, "ProfileLinkColor", p.ProfileLinkColor);
    Put(out, "ProfileSidebarFillColor", p.ProfileSidebarFillColor);
    Put(out, "ProfileSidebarBorderColor", p.ProfileSidebarBorderColor);
    Put(out, "ProfileFriendsCount", p.ProfileFriendsCount);
    Put(out, "FavouritesCount", p.FavouritesCount);
    Put(out, "UtcOffset", p.UtcOffset);
    Put(out, "TimeZone", p.TimeZone);
    Put(out, "ProfileBackgroundImageUrl", p.ProfileBackgroundImageUrl);
    Put(out, "ProfileBackgroundTile", p.ProfileBackgroundTile);
    Put(out, "ProfileStatusesCount", p.ProfileStatusesCount);
    return out + Fields(p.Status);
}

QStringList Fields(const TJebMBMicroBlogDirectMessageInfoRec& m) {
    QStringList out;
    Put(out, "Id", m.Id);
    Put(out, "SenderId", m.SenderId);
    Put(out, "Text", m.Text);
    Put(out, "RecipientId", m.RecipientId);
    Put(out, "SenderScreenName", m.SenderScreenName);
    Put(out, "SenderName", m.SenderName);
    Put(out, "RecipientScreenName", m.RecipientScreenName);
    Put(out, "RecipientName", m.RecipientName);
    return out + Fields(m.Sender, "Sender.") + Fields(m.Recipient, "Recipient.");
}

QStringList Fields(const TJebMBMicroBlogBasicCommentRec& c, const QString& p) {
    QStringList out;
    Put(out, p + "Id", c.Id);
    Put(out, p + "Text", c.Text);
    Put(out, p + "Source", c.Source);
    Put(out, p + "Favorited", c.Favorited);
    Put(out, p + "Truncated", c.Truncated);
    return out + Fields(c.User, p + "User.");
}

QStringList Fields(const TJebMBMicroBlogCommentInfoRec& c) {
    return Fields(c.Comment, "Comment.") + StatusFields(c.Status, "Status.") +
           Fields(c.ReplyComment, "ReplyComment.");
}

TKibMicroBlogServiceSettings Hosts(int32_t service) {
    TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(service);
    settings.WebHost = {QStringLiteral("http"), QStringLiteral("web.test")};
    settings.LinkHost = {QStringLiteral("http"), QStringLiteral("link.test")};
    return settings;
}

// A probe of the service holding the answer; the test fails when the
// answer is refused.
IPtr<TProbe> Holding(int32_t service, const QByteArray& answer) {
    auto probe = MakeInterfaced<TProbe>(service);
    EXPECT_TRUE(probe->Check(answer)) << Text(StatusOf(*probe));
    return probe;
}

// QQ's answers carry their items inside "data"; the item is its first one.
QByteArray QQAnswer(const QString& item) {
    return XmlAnswer("<root><ret>0</ret><msg>ok</msg><data>" + item + "</data></root>");
}

pugi::xml_node Item(TProbe& api) {
    if (api.ServiceType() == kKibMBQQ)
        return api.XmlRoot().child("data").first_child();
    return api.XmlRoot();
}

TEST(Parsers, TwitterStatusesAndTheirEntities) {
    TScopedServiceSettings hosts(kKibMBTwitter, Hosts(kKibMBTwitter));
    auto api = Holding(
        kKibMBTwitter,
        XmlAnswer(
            "<statuses>"
            "<status><created_at>Tue Apr 07 22:52:51 +0000 2009</created_at><id>1</id>"
            "<text>@al: #tag &lt;b&gt; see http://t.co/x and http://t.co/p</text>"
            "<source>&lt;a href=\"http://app.test\" rel=\"nofollow\"&gt;App&lt;/a&gt;</source>"
            "<truncated>false</truncated><favorited>true</favorited>"
            "<in_reply_to_status_id>7</in_reply_to_status_id>"
            "<user><id>u1</id><screen_name>bo</screen_name><name>Bo B</name>"
            "<url>http%3A%2F%2Fbo.test</url><protected>true</protected>"
            "<followers_count>3</followers_count><friends_count>x</friends_count></user>"
            "<entities><hashtags><hashtag start=\"5\" end=\"9\"><text>tag</text></hashtag>"
            "</hashtags><user_mentions><user_mention><screen_name>al</screen_name>"
            "</user_mention></user_mentions><urls><url><url>http://t.co/x</url>"
            "<display_url>youtu.be/v1</display_url>"
            "<expanded_url>http://youtu.be/v1</expanded_url></url></urls>"
            "<media><creative><type>photo</type><url>http://t.co/p</url>"
            "<media_url>http://pbs.test/p.jpg</media_url></creative></media></entities>"
            "<retweeted_status><id>2</id><text>hi al http://t.co/y</text>"
            "<user><id>u2</id><protected>true</protected></user>"
            "<entities><user_mention><screen_name>al</screen_name></user_mention>"
            "<url><url>http://t.co/y</url><display_url>y</display_url>"
            "<expanded_url>http://yfrog.com/z</expanded_url></url></entities>"
            "</retweeted_status></status>"
            "<status><id>3</id><text>a &lt; b http://x.test</text><user><id>u3</id></user>"
            "</status></statuses>"));
    TJebMBMicroBlogStatusArray statuses;
    ASSERT_TRUE(api->AppendXmlStatuses({}, api->XmlRoot(), statuses));
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(
        Fields(statuses[0]),
        (QStringList{"Id=1",
                     "Text=@al: #tag <b> see http://t.co/x and http://t.co/p",
                     "HtmlText=@<a href=\"http://web.test/al\">al</a>: "
                     "<a href=\"http://link.test/#!/search/%23tag\">#tag</a> &lt;b&gt; see "
                     "<a href=\"http://youtu.be/v1\">youtu.be/v1</a> and "
                     "<a href=\"http://pbs.test/p.jpg\"><img src=\"http://pbs.test/p.jpg\" /></a>"
                     "<br /><a href=\"https://www.youtube.com/embed/v1?feature=player_embedded\">"
                     "https://www.youtube.com/embed/v1?feature=player_embedded</a>",
                     "Source=<a href=\"http://app.test\">App</a>",
                     "OriginalPic=http://pbs.test/p.jpg",
                     "InReplyToStatusId=7",
                     "Favorited=true",
                     "InReplyToUserName=al",
                     "User.Id=u1",
                     "User.ScreenName=bo",
                     "User.Name=Bo B",
                     "User.Url=http://bo.test",
                     "User.Protected=true",
                     "User.FollowersCount=3",
                     "User.FriendsCount=-1",
                     "User.StatusesCount=-1",
                     "Retweeted.Id=2",
                     "Retweeted.Text=hi al http://t.co/y",
                     "Retweeted.HtmlText=hi <a href=\"http://web.test/al\">al</a> "
                     "<a href=\"http://yfrog.com/z\">y</a><BR /><img "
                     "src=\"https://yfrog.com/z:iphone\" />",
                     "Retweeted.User.Id=u2",
                     "Retweeted.User.FollowersCount=-1",
                     "Retweeted.User.FriendsCount=-1",
                     "Retweeted.User.StatusesCount=-1"}));
    EXPECT_TRUE(IsSafeDisplayHtml(statuses[0].HtmlText));
    EXPECT_NEAR(
        statuses[0].CreatedAt,
        DateTimeFromQDateTime(
            QDateTime(QDate(2009, 4, 7), QTime(22, 52, 51), QTimeZone::utc()).toLocalTime()),
        1e-6);
    // Without entities nothing is linked, and the text is escaped.
    EXPECT_EQ(statuses[1].HtmlText, "a &lt; b http://x.test");
    EXPECT_TRUE(statuses[1].Retweeted.Id.isEmpty()) << "a status after one with a forward";
}

TEST(Parsers, BasicAuthServicesStatuses) {
    const struct {
        const char* name;
        int32_t service;
        QString xml;
        QStringList fields;
    } cases[] = {
        {"Jiwai",
         kKibMBJiwai,
         "<status><id>1</id><text>@me hi http://a.test</text><device>sms</device>"
         "<source>web</source><user><id>u</id><screen_name>s</screen_name><name>n</name>"
         "<friends_count>4</friends_count></user></status>",
         {"Id=1", "Text=@me hi http://a.test",
          "HtmlText=@me hi <a href=\"http://a.test\">http://a.test</a>", "Source=sms",
          "InReplyToUserName=me", "User.Id=u", "User.ScreenName=s", "User.Name=n",
          "User.FollowersCount=-1"}},
        {"Zuosa",
         kKibMBZuosa,
         "<status><id>2</id><text>a\u00a0b</text><source>api</source><user><id>u</id>"
         "<statuses_count>9</statuses_count></user></status>",
         {"Id=2", "Text=a b", "HtmlText=a b", "Source=api", "User.Id=u", "User.FollowersCount=-1"}},
        {"Minicloud: swapped names, url markup",
         kKibMBMinicloud,
         "<status><id>3</id><text>[url=http://l.test/a]http://s.test[/url] {无此}</text>"
         "<in_reply_to_user_name>un</in_reply_to_user_name>"
         "<in_reply_to_screen_name>sn</in_reply_to_screen_name>"
         "<user><id>u</id><name>handle</name><screen_name>Nice Name</screen_name>"
         "<followers_count>2</followers_count></user></status>",
         {"Id=3", "Text=http://s.test {无此}",
          "HtmlText=<a href=\"http://s.test\">http://s.test</a> {无此}", "InReplyToUserName=un",
          "InReplyToScreenName=sn", "User.Id=u", "User.ScreenName=handle", "User.Name=Nice Name",
          "User.FollowersCount=2"}},
        {"Follow5",
         kKibMBFollow5,
         "<status><id>4</id><text>t</text><in_reply_to_user_id>9</in_reply_to_user_id>"
         "<in_reply_to_screen_name>nine</in_reply_to_screen_name>"
         "<user><id>u</id><name>nick</name><location>x</location></user></status>",
         {"Id=4", "Text=t", "HtmlText=t", "InReplyToUserId=9", "InReplyToUserName=nine",
          "InReplyToScreenName=9", "User.Id=u", "User.ScreenName=nick", "User.Name=u"}},
        {"Fanfou: photo after the text before its link",
         kKibMBFanfou,
         "<status><id>5</id><text>look &lt;here&gt; http://fan.test/p</text>"
         "<in_reply_to_user_id>r</in_reply_to_user_id>"
         "<photo><thumburl>http://p.test/t</thumburl><imageurl>http://p.test/m\"</imageurl>"
         "<largeurl>http://p.test/l</largeurl></photo></status>",
         {"Id=5", "Text=look <here> http://fan.test/p",
          "HtmlText=look &lt;here&gt; <br /><a href=\"http://p.test/l\"><img "
          "src=\"http://p.test/m&quot;\"></a>",
          "ThumbnailPic=http://p.test/t", "MiddlePic=http://p.test/m\"",
          "OriginalPic=http://p.test/l", "InReplyToUserId=r", "InReplyToScreenName=r",
          "User.FollowersCount=-1"}},
    };
    for (const auto& c : cases) {
        auto api = Holding(c.service, XmlAnswer(c.xml));
        api->SetUserInfo({QString(), QStringLiteral("me"), QStringLiteral("me")});
        TJebMBMicroBlogStatusRec status;
        api->ParseXmlStatus(api->XmlRoot(), status);
        EXPECT_EQ(Fields(status), c.fields) << c.name;
        EXPECT_TRUE(IsSafeDisplayHtml(status.HtmlText)) << c.name;
    }
}

TEST(Parsers, SinaStatusesAndCommentsAsStatuses) {
    TScopedServiceSettings hosts(kKibMBSina, Hosts(kKibMBSina));
    auto api = Holding(
        kKibMBSina,
        XmlAnswer("<statuses><status><id>1</id><text>Ann: hi &lt;b&gt;</text>"
                  "<source><a href=\"http://app.test\" onclick=\"x()\">App</a></source>"
                  "<original_pic>http://p.test/o</original_pic>"
                  "<bmiddle_pic>http://p.test/m</bmiddle_pic>"
                  "<user><id>9</id><name>Ann</name><screen_name>Ann S</screen_name>"
                  "<url>http://1</url><protected>true</protected></user>"
                  "<retweeted_status><id>2</id><text>Bob says</text><user><id>8</id>"
                  "<name>Bob</name></user></retweeted_status></status>"
                  "<comment><id>3</id><text>c</text><status><id>4</id><text>orig</text>"
                  "<user><id>7</id><name>o</name><screen_name>O</screen_name></user></status>"
                  "<reply_comment><id>5</id><user><id>6</id><name>r</name>"
                  "<screen_name>R</screen_name></user></reply_comment></comment>"
                  "<comment><id>10</id><text>c</text><status><id>4</id><text>orig</text>"
                  "<user><id>7</id><name>o</name></user></status></comment></statuses>"));
    TJebMBMicroBlogStatusRec status;
    api->ParseXmlStatus(api->XmlRoot().child("status"), status);
    EXPECT_EQ(Fields(status),
              (QStringList{"Id=1",
                           "Text=Ann: hi <b>",
                           "HtmlText=<a href=\"http://web.test/9\">Ann</a>: hi &lt;b&gt;<br />"
                           "<a href=\"http://p.test/o\"><img src=\"http://p.test/m\" /></a>",
                           "Source=<a href=\"http://app.test\">App</a>",
                           "MiddlePic=http://p.test/m",
                           "OriginalPic=http://p.test/o",
                           "User.Id=9",
                           "User.ScreenName=Ann",
                           "User.Name=Ann S",
                           "User.FollowersCount=-1",
                           "User.FriendsCount=-1",
                           "User.StatusesCount=-1",
                           "Retweeted.Id=2",
                           "Retweeted.Text=Bob says",
                           "Retweeted.HtmlText=<a href=\"http://web.test/8\">Bob</a> says",
                           "Retweeted.User.Id=8",
                           "Retweeted.User.ScreenName=Bob",
                           "Retweeted.User.FollowersCount=-1",
                           "Retweeted.User.FriendsCount=-1",
                           "Retweeted.User.StatusesCount=-1"}));

    TKibXmlNodeList comments;
    api->FindChildren(api->XmlRoot(), "comment", false, comments);
    ASSERT_EQ(comments.size(), 2u);
    api->ParseXmlStatus(comments[0], status);
    EXPECT_EQ(status.Retweeted.Id, "4") << "the commented status is forwarded";
    EXPECT_EQ(QStringList({status.InReplyToStatusId, status.InReplyToUserId,
                           status.InReplyToUserName, status.InReplyToScreenName}),
              QStringList({"5", "6", "r", "R"}));
    api->ParseXmlStatus(comments[1], status);
    EXPECT_TRUE(status.Retweeted.Id.isEmpty());
    EXPECT_EQ(
        QStringList({status.InReplyToStatusId, status.InReplyToUserId, status.InReplyToUserName}),
        QStringList({"4", "7", "o"}));
}

TEST(Parsers, QQStatuses) {
    TScopedServiceSettings hosts(kKibMBQQ, Hosts(kKibMBQQ));
    auto api = Holding(
        kKibMBQQ, XmlAnswer("<root><ret>0</ret><msg>ok</msg><data><info><tweetid>1</tweetid>"
                            "<timestamp>1300000000</timestamp><from>QQ &amp; web</from>"
                            "<text>@bob hi &lt;a href=\"javascript:x\"&gt;go&lt;/a&gt;</text>"
                            "<image>http://q.test/i</image><name>ann</name><nick>Ann</nick>"
                            "<head>http://q.test/h</head>"
                            "<video><player>javascript:alert(1)</player></video>"
                            "<source><id>2</id><text>orig</text><timestamp>1200000000</timestamp>"
                            "<time>1</time><name>bob</name></source></info>"
                            "<info><id>3</id><time>1300000500</time><text>x</text>"
                            "<video><player>http://v.test/p.swf?a=1&amp;amp;b=2</player></video>"
                            "<source><text></text></source></info></data></root>"));
    TJebMBMicroBlogStatusArray statuses;
    ASSERT_TRUE(api->AppendXmlStatuses({}, api->XmlRoot(), statuses));
    ASSERT_EQ(statuses.size(), 2);
    // QQ's pages run oldest first; the parser keeps the page time of the last read.
    const TJebMBMicroBlogStatusRec& first = statuses[1];
    EXPECT_EQ(Fields(first), (QStringList{"Id=1",
                                          "Text=@bob hi  go",
                                          "HtmlText=@bob hi go<br /><a "
                                          "href=\"http://q.test/i/2000\"><img "
                                          "src=\"http://q.test/i/460\" /></a>",
                                          "Source=QQ &amp; web",
                                          "ThumbnailPic=http://q.test/i/160",
                                          "MiddlePic=http://q.test/i/460",
                                          "OriginalPic=http://q.test/i/2000",
                                          "InReplyToUserId=bob",
                                          "InReplyToUserName=bob",
                                          "User.Id=ann",
                                          "User.ScreenName=ann",
                                          "User.Name=Ann",
                                          "User.ProfileImageUrl=http://q.test/h/100",
                                          "User.Url=http://web.test/ann",
                                          "Retweeted.Id=2",
                                          "Retweeted.Text=orig",
                                          "Retweeted.HtmlText=orig",
                                          "Retweeted.User.Id=bob",
                                          "Retweeted.User.ScreenName=bob",
                                          "Retweeted.User.Url=http://web.test/bob"}));
    EXPECT_NEAR(first.Retweeted.CreatedAt, TJebLibUtils::UnixStrToDateTime("1200000000"), 1e-6);
    EXPECT_EQ(
        statuses[0].HtmlText,
        "x<br /><a href=\"http://v.test/p.swf?a=1&amp;b=2\">http://v.test/p.swf?a=1&amp;b=2</a>");
    EXPECT_TRUE(statuses[0].Retweeted.Id.isEmpty()) << "a forward without text";
    EXPECT_EQ(api->PageTime(), "1300000000");
}

TEST(Parsers, RenrenStatusesByElement) {
    TScopedServiceSettings hosts(kKibMBRenren, Hosts(kKibMBRenren));
    auto api =
        Holding(kKibMBRenren,
                XmlAnswer("<r><status><status_id>1</status_id><uid>5</uid><message>m</message>"
                          "<forward_message>fw</forward_message><source_name>app</source_name>"
                          "<source_url>javascript:x</source_url><place><name>Pl</name>"
                          "<location>Loc</location></place><root_status_id>0</root_status_id>"
                          "<root_message>root http://r.test</root_message><root_uid>6</root_uid>"
                          "<root_username>Ro</root_username></status>"
                          "<feed_post><post_id>2</post_id><actor_id>7</actor_id><name>Ac</name>"
                          "<title>T</title><description>D &lt;i&gt;</description>"
                          "<source><href>http://s.test</href><text>Src</text></source>"
                          "<attachment><feed_media><media_type>photo</media_type>"
                          "<src>http://p.test/s</src></feed_media></attachment></feed_post>"
                          "<other><id>9</id></other></r>"));
    const pugi::xml_node root = api->XmlRoot();
    TJebMBMicroBlogStatusRec status;
    api->ParseXmlStatus(root.child("status"), status);
    EXPECT_EQ(
        Fields(status),
        (QStringList{
            "Id=1", "Text=fw", "HtmlText=fw", "Source=app", "User.Id=5", "User.ScreenName=Pl",
            "User.Name=Pl", "User.Location=Loc", "User.Url=http://web.test/5/profile",
            "Retweeted.Id=0", "Retweeted.Text=root http://r.test",
            "Retweeted.HtmlText=root <a href=\"http://r.test\">http://r.test</a>",
            "Retweeted.User.Id=6", "Retweeted.User.ScreenName=Ro", "Retweeted.User.Name=Ro"}));
    api->ParseXmlStatus(root.child("feed_post"), status);
    EXPECT_EQ(
        Fields(status),
        (QStringList{"Id=2", "Text=T\r\nD <i>", "HtmlText=T<br />D &lt;i&gt;",
                     "Source=<a href=\"http://s.test\">Src</a>", "ThumbnailPic=http://p.test/s",
                     "MiddlePic=http://p.test/s", "OriginalPic=http://p.test/s", "User.Id=7",
                     "User.ScreenName=Ac", "User.Name=Ac", "User.Url=http://web.test/7/profile"}));
    api->ParseXmlStatus(root.child("other"), status);
    EXPECT_TRUE(Fields(status).isEmpty());
}

TEST(Parsers, JsonStatuses) {
    TScopedServiceSettings netease(kKibMB163, Hosts(kKibMB163));
    TScopedServiceSettings plurk(kKibMBPlurk, Hosts(kKibMBPlurk));
    const struct {
        const char* name;
        int32_t service;
        const char* json;
        QStringList fields;
    } cases[] = {
        {"163 without id reads its forward",
         kKibMB163,
         R"({"retweeted_status":{"id":"5","text":"pic http://link.test/ab more","cursor_id":"a:b",
             "flag":"RETWEET","in_reply_to_status_id":"4","in_reply_to_status_text":"was",
             "in_reply_to_screen_name":"os","user":{"id":"u","screen_name":"sn"}}})",
         {"Id=5", "Text=pic  more", "HtmlText=pic  more<br /><img src=\"http://link.test/ab\" />",
          "OriginalPic=http://link.test/ab", "User.Id=u", "User.ScreenName=sn",
          "User.Url=http://web.test/sn", "User.FollowersCount=-1", "User.FriendsCount=-1",
          "Retweeted.Id=4", "Retweeted.Text=was", "Retweeted.HtmlText=was",
          "Retweeted.User.ScreenName=os", "Retweeted.User.Url=http://web.test/os"}},
        {"163 keys written twice keep the last; flags and counts by their values",
         kKibMB163,
         R"({"id":"1","text":"a","id":"2","text":"b & c","truncated":"TRUE","flag":"reply",
             "favorited":true,"favorited":false,"in_reply_to_user_name":"rn",
             "user":{"id":"u","screen_name":"x","screen_name":"sn","description":"a &amp; b",
                     "followers_count":2147483648,"friends_count":"7"}})",
         {"Id=2", "Text=b & c", "HtmlText=b &amp; c", "Truncated=true",
          "InReplyToScreenName=rn", "User.Id=u", "User.ScreenName=sn",
          "User.Description=a & b", "User.Url=http://web.test/sn", "User.FollowersCount=-1",
          "User.FriendsCount=7"}},
        {"Sohu's replied-to text is the forward",
         kKibMBSohu,
         R"({"id":"1","text":"re <x>","in_reply_to_status_id":"2","in_reply_to_user_id":"3",
             "in_reply_to_status_text":"@me: orig","user":{"id":"u","screen_name":"Nm"}})",
         {"Id=1", "Text=re <x>", "HtmlText=re &lt;x&gt;", "User.Id=u", "User.ScreenName=u",
          "User.Name=Nm", "User.FollowersCount=-1", "User.FriendsCount=-1", "User.StatusesCount=-1",
          "Retweeted.Id=2", "Retweeted.Text=@me: orig", "Retweeted.HtmlText=@me: orig",
          "Retweeted.InReplyToScreenName=me", "Retweeted.User.Id=3",
          "Retweeted.User.ScreenName=3"}},
        {"Plurk response",
         kKibMBPlurk,
         R"({"plurk_id":"10","id":"11","content":"hi","user_id":"7","favorite":true})",
         {"Id=11", "Text=hi", "HtmlText=hi", "InReplyToStatusId=10", "Favorited=true",
          "User.Id=7"}},
        {"Plurk user and plurk",
         kKibMBPlurk,
         R"({"user":{"id":"7","nick_name":"nk","full_name":"Full","has_profile_image":1,"avatar":"3"},
             "plurk":{"plurk_id":"12","content":"c"}})",
         {"Id=12", "Text=c", "HtmlText=c", "User.Id=7", "User.ScreenName=nk", "User.Name=Full",
          "User.ProfileImageUrl=http://link.test/7-medium3.gif", "User.Url=http://web.test/nk"}},
    };
    for (const auto& c : cases) {
        auto api = Holding(c.service, QByteArray(c.json));
        TJebMBMicroBlogStatusRec status;
        api->ParseJsonStatus(api->JsonRoot(), status);
        EXPECT_EQ(Fields(status), c.fields) << c.name;
    }
    auto api = Holding(kKibMB163, R"({"id":"1","cursor_id":"12:34"})");
    TJebMBMicroBlogStatusRec status;
    api->ParseJsonStatus(api->JsonRoot(), status);
    EXPECT_EQ(api->NextCursor(), "12%3A34");
}

TEST(Parsers, Users) {
    TScopedServiceSettings qqHosts(kKibMBQQ, Hosts(kKibMBQQ));
    TScopedServiceSettings renrenHosts(kKibMBRenren, Hosts(kKibMBRenren));
    const struct {
        const char* name;
        int32_t service;
        QString xml;
        QStringList basic;
    } cases[] = {
        {"Twitter: standard keys",
         kKibMBTwitter,
         "<user><id>1</id><screen_name>h</screen_name><name>N</name><description>a &amp;amp; "
         "b</description><followers_count>2</followers_count><status><id>s</id><text>t</text>"
         "<in_reply_to_screen_name>x</in_reply_to_screen_name></status></user>",
         {"User.Id=1", "User.ScreenName=h", "User.Name=N", "User.Description=a & b",
          "User.FollowersCount=2", "User.FriendsCount=-1", "User.StatusesCount=-1", "Status.Id=s",
          "Status.Text=t", "Status.InReplyToUserName=x"}},
        {"Minicloud: swapped",
         kKibMBMinicloud,
         "<user><id>1</id><name>h</name><screen_name>N</screen_name></user>",
         {"User.Id=1", "User.ScreenName=h", "User.Name=N", "User.FollowersCount=-1"}},
        {"Sina: http://1 and decoded description",
         kKibMBSina,
         "<user><id>1</id><name>h</name><url>http://1</url><description>a &amp;amp; "
         "b</description><protected>true</protected></user>",
         {"User.Id=1", "User.ScreenName=h", "User.Description=a & b", "User.FollowersCount=-1",
          "User.FriendsCount=-1", "User.StatusesCount=-1"}},
        {"QQ: reply id from the latest tweet",
         kKibMBQQ,
         "<info><name>h</name><nick>N</nick><fansnum>3</fansnum><tweet><id>t</id>"
         "<timestamp>1300000000</timestamp><text>@bob hi</text></tweet></info>",
         {"User.Id=h", "User.ScreenName=h", "User.Name=N", "User.Url=http://web.test/h",
          "User.FollowersCount=3", "User.FriendsCount=-1", "User.StatusesCount=-1", "Status.Id=t",
          "Status.Text=@bob hi", "Status.InReplyToUserId=bob"}},
        {"QQ: a name that ends the text",
         kKibMBQQ,
         "<info><name>h</name><tweet><text>hi @bob</text></tweet></info>",
         {"User.Id=h", "User.ScreenName=h", "User.Url=http://web.test/h", "User.FollowersCount=-1",
          "User.FriendsCount=-1", "User.StatusesCount=-1", "Status.Text=hi @bob"}},
        {"Renren: nested province and city",
         kKibMBRenren,
         "<user><id>4</id><name>R</name><hometown><province>P</province><x><city>C</city></x>"
         "</hometown></user>",
         {"User.Id=4", "User.ScreenName=R", "User.Name=R", "User.Location=PC",
          "User.Url=http://web.test/4/profile"}},
    };
    for (const auto& c : cases) {
        auto api = Holding(c.service, c.service == kKibMBQQ ? QQAnswer(c.xml) : XmlAnswer(c.xml));
        TJebMBMicroBlogBasicUserProfileRec user;
        api->ParseXmlBasicUser(Item(*api), user);
        EXPECT_EQ(Fields(user.User) + Fields(user.Status), c.basic) << c.name;
    }
    auto qq = Holding(kKibMBQQ, QQAnswer("<info><name>h</name><tweet><timestamp>1300000001"
                                         "</timestamp></tweet></info>"));
    TJebMBMicroBlogBasicUserProfileRec user;
    qq->ParseXmlBasicUser(Item(*qq), user);
    EXPECT_EQ(qq->PageTime(), "1300000001");

    auto twitter = Holding(kKibMBTwitter,
                           XmlAnswer("<user><id>1</id><description>a &amp;amp; b</description>"
                                     "<friends_count>x</friends_count><utc_offset>-3</utc_offset>"
                                     "<favourites_count>4</favourites_count></user>"));
    TJebMBMicroBlogExtendedUserProfileRec profile;
    twitter->ParseXmlExtendedUser(twitter->XmlRoot(), profile);
    EXPECT_EQ(Fields(profile),
              (QStringList{"User.Id=1", "User.Description=a & b", "User.FollowersCount=-1",
                           "User.FriendsCount=-1", "User.StatusesCount=-1", "FavouritesCount=4",
                           "UtcOffset=-3"}));
}

TEST(Parsers, JsonUsers) {
    TScopedServiceSettings netease(kKibMB163, Hosts(kKibMB163));
    TScopedServiceSettings plurk(kKibMBPlurk, Hosts(kKibMBPlurk));
    const struct {
        const char* name;
        int32_t service;
        const char* json;
        QStringList fields;
    } cases[] = {
        {"163 without url",
         kKibMB163,
         R"({"id":"1","screen_name":"s","followers_count":"2"})",
         {"User.Id=1", "User.ScreenName=s", "User.Url=http://web.test/s", "User.FollowersCount=2",
          "User.FriendsCount=-1", "User.StatusesCount=-1"}},
        {"Sohu without name",
         kKibMBSohu,
         R"({"id":"1","screen_name":"Nm"})",
         {"User.Id=1", "User.ScreenName=1", "User.Name=Nm", "User.FollowersCount=-1",
          "User.FriendsCount=-1", "User.StatusesCount=-1"}},
        {"Plurk avatar 0",
         kKibMBPlurk,
         R"({"id":"7","has_profile_image":"1","avatar":"0"})",
         {"User.Id=7", "User.ProfileImageUrl=http://link.test/7-medium.gif",
          "User.Url=http://web.test/"}},
        {"Plurk without a picture",
         kKibMBPlurk,
         R"({"id":"7","has_profile_image":"0"})",
         {"User.Id=7", "User.ProfileImageUrl=http://web.test/static/default_medium.gif",
          "User.Url=http://web.test/"}},
    };
    for (const auto& c : cases) {
        auto api = Holding(c.service, QByteArray(c.json));
        TJebMBMicroBlogBasicUserProfileRec user;
        api->ParseJsonBasicUser(api->JsonRoot(), user);
        EXPECT_EQ(Fields(user.User), c.fields) << c.name;
    }
    auto api = Holding(kKibMBPlurk,
                       R"({"fans_count":"3","user_info":{"id":"7","nick_name":"n"},
                           "plurks":[{"owner_id":"8","plurk_id":"1","content":"x"}]})");
    TJebMBMicroBlogExtendedUserProfileRec profile;
    api->ParseJsonExtendedUser(api->JsonRoot(), profile);
    EXPECT_EQ(profile.User.FollowersCount, 3);
    EXPECT_TRUE(Fields(profile.Status).isEmpty()) << "no plurk of the user's own";
}

TEST(Parsers, DirectMessages) {
    TScopedServiceSettings qqHosts(kKibMBQQ, Hosts(kKibMBQQ));
    const struct {
        const char* name;
        int32_t service;
        QString xml;
        QStringList fields;
    } cases[] = {
        {"Jiwai: no nested users",
         kKibMBJiwai,
         "<direct_message><id>1</id><sender_id>s</sender_id><recipient_id>r</recipient_id>"
         "<sender_screen_name>S</sender_screen_name><text>t</text>"
         "<sender_profile_url>http://p.test/s</sender_profile_url>"
         "<sender><id>x</id></sender></direct_message>",
         {"Id=1", "SenderId=s", "Text=t", "RecipientId=r", "SenderScreenName=S", "Sender.Id=s",
          "Sender.ScreenName=S", "Sender.Url=http://p.test/s", "Recipient.Id=r",
          "Recipient.FollowersCount=-1"}},
        {"Fanfou: sender's name is the screen name; counts -1 against 0",
         kKibMBFanfou,
         "<direct_message><id>1</id><sender_screen_name>SN</sender_screen_name>"
         "<sender><id>s</id><name>sn</name><screen_name>Sn</screen_name></sender>"
         "<recipient><id>r</id><name>rn</name></recipient></direct_message>",
         {"Id=1", "SenderScreenName=sn", "SenderName=SN", "RecipientScreenName=rn", "Sender.Id=s",
          "Sender.ScreenName=sn", "Sender.Name=Sn", "Sender.FollowersCount=-1", "Recipient.Id=r",
          "Recipient.ScreenName=rn"}},
        {"Sina: names in the name fields",
         kKibMBSina,
         "<direct_message><id>1</id><sender_screen_name>S</sender_screen_name>"
         "<recipient_screen_name>R</recipient_screen_name><sender><id>s</id>"
         "<url>http://1</url></sender></direct_message>",
         {"Id=1", "SenderName=S", "RecipientName=R", "Sender.Id=s", "Sender.FollowersCount=-1",
          "Sender.FriendsCount=-1", "Sender.StatusesCount=-1", "Recipient.FollowersCount=-1",
          "Recipient.FriendsCount=-1", "Recipient.StatusesCount=-1"}},
        {"QQ without head",
         kKibMBQQ,
         "<info><id>1</id><name>s</name><toname>r</toname><nick>S</nick><text>t</text>"
         "<tohead>http://q.test/h</tohead></info>",
         {"Id=1", "SenderId=s", "Text=t", "RecipientId=r", "SenderScreenName=s", "SenderName=S",
          "RecipientScreenName=r", "Sender.Id=s", "Sender.ScreenName=s", "Sender.Name=S",
          "Sender.Url=http://web.test/s", "Recipient.Id=r", "Recipient.ScreenName=r",
          "Recipient.ProfileImageUrl=http://q.test/h/100", "Recipient.Url=http://web.test/r"}},
    };
    for (const auto& c : cases) {
        auto api = Holding(c.service, c.service == kKibMBQQ ? QQAnswer(c.xml) : XmlAnswer(c.xml));
        TJebMBMicroBlogDirectMessageInfoRec message;
        api->ParseXmlDirectMessage(Item(*api), message);
        EXPECT_EQ(Fields(message), c.fields) << c.name;
    }
    auto plurk = Holding(kKibMBPlurk, R"({"plurk_id":"1","user_id":"7","content":" hi "})");
    TJebMBMicroBlogDirectMessageInfoRec message;
    plurk->ParseJsonDirectMessage(plurk->JsonRoot(), message);
    EXPECT_EQ(Fields(message), (QStringList{"Id=1", "SenderId=7", "Text=hi"}));
}

TEST(Parsers, Comments) {
    TScopedServiceSettings netease(kKibMB163, Hosts(kKibMB163));
    auto sina = Holding(
        kKibMBSina,
        XmlAnswer("<comment><id>1</id><text>c</text><source>web</source>"
                  "<user><id>u</id><name>h</name></user><status><id>2</id><text>@bob: hi</text>"
                  "<user><id>b</id></user></status></comment>"));
    TJebMBMicroBlogCommentInfoRec comment;
    sina->ParseXmlComment(sina->XmlRoot(), comment);
    EXPECT_EQ(
        Fields(comment),
        (QStringList{"Comment.Id=1", "Comment.Text=c", "Comment.Source=web", "Comment.User.Id=u",
                     "Comment.User.ScreenName=h", "Comment.User.FollowersCount=-1", "Status.Id=2",
                     "Status.Text=@bob: hi", "Status.InReplyToScreenName=bob", "Status.User.Id=b",
                     "Status.User.FollowersCount=-1"}));

    auto netease163 = Holding(kKibMB163, R"({"id":"1","text":"c","user":{"id":"u"}})");
    netease163->ParseJsonComment(netease163->JsonRoot(), comment);
    EXPECT_EQ(comment.Status.User.Url, "http://web.test/");
    EXPECT_EQ(comment.ReplyComment.User.Url, "http://web.test/");
    EXPECT_EQ(comment.Comment.User.Url, "http://web.test/");

    auto sohu = Holding(kKibMBSohu, R"({"id":"1","text":"c","in_reply_to_status_id":"2",
        "in_reply_to_screen_name":"N","user":{"id":"u"}})");
    sohu->ParseJsonComment(sohu->JsonRoot(), comment);
    EXPECT_EQ(Fields(comment),
              (QStringList{"Comment.Id=1", "Comment.Text=c", "Comment.User.Id=u",
                           "Comment.User.ScreenName=u", "Comment.User.FollowersCount=-1",
                           "Status.Id=2", "Status.User.Name=N"}));
}

}  // namespace
