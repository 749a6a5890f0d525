// What ordinary users meet against a real WordPress: accounts that are not
// administrators, machines and blogs off UTC, pasted control characters and
// one client for several calls.

#include "../../support/ScopedTimeZone.h"
#include "JebXmlRpcCommon.h"
#include "VeyBlogApi.h"
#include "WordPressPeer.h"
#include "WordPressPeerClient.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

// Returns a copy of the outcome of the client's latest call, so it has to be taken before the same
// client makes another one.
TVeyExecutionStatusRec StatusOf(const TVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

// Works with two accounts, administrator and Author, and lets a test change the blog's time zone,
// which TearDown puts back.
class WordPressUserCases : public ::testing::Test {
protected:
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        // Checked once here, so that tests can use Author() without looking for an empty name.
        ASSERT_FALSE(peer_.Value("WP_AUTHOR_USER").isEmpty()) << "the peer has no Author account";
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so the peer may not have been
    // loaded.
    void TearDown() override {
        // The blog's zone is the peer's for the next test.
        if (peer_.IsValid())
            peer_.SetBlogTimeZone(peer_.Value("WP_TIMEZONE").isEmpty()
                                      ? QStringLiteral("UTC")
                                      : peer_.Value("WP_TIMEZONE"));
    }

    std::unique_ptr<TVeyBlogApi> Client() const { return PeerClient(peer_); }

    struct TAccount {
        QString user;
        QString password;
    };
    TAccount Admin() const { return {peer_.Value("WP_USER"), peer_.Value("WP_PASSWORD")}; }
    TAccount Author() const {
        return {peer_.Value("WP_AUTHOR_USER"), peer_.Value("WP_AUTHOR_PASSWORD")};
    }

    // Status 0 publishes the post. A failure is recorded but does not stop the test, so callers
    // assert that the id is not empty before using it.
    QString NewPost(TVeyBlogApi& client, const TAccount& account,
                    const TVeyMetaWeblogContentRec& content, uint8_t status = 0) const {
        TVeyMetaWeblogNewPostResultRec result;
        client.MetaWeblogNewPost(
            {QStringLiteral("1"), account.user, account.password, content, status}, result);
        const TVeyExecutionStatusRec s = StatusOf(client);
        EXPECT_TRUE(s.Success) << int(s.ErrorCode) << " " << s.ErrorMessage.toStdString();
        return result.PostId;
    }

    // Reads one column of a post as the exact stored bytes. The column name goes into the SQL as
    // written, so pass fixed names only. An id that is not a number becomes 0, which matches no
    // post and gives an empty answer.
    QByteArray Column(const QString& column, const QString& id) const {
        return peer_.Query(
            QStringLiteral("SELECT %1 FROM wp_posts WHERE ID = %2").arg(column).arg(id.toInt()));
    }

    TWordPressPeer peer_;
};

TEST_F(WordPressUserCases, AnAuthorPublishesAndEdits) {
    auto client = Client();
    TVeyMetaWeblogContentRec content;
    content.Title = QStringLiteral("By the author");
    content.Description = QStringLiteral("<p>first</p>");
    const QString id = NewPost(*client, Author(), content);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("post_status"), id), QByteArray("publish"));
    // The join on the login name shows that the post belongs to the Author and not merely that it
    // exists.
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT u.user_login FROM wp_users u JOIN wp_posts p ON "
                                         "p.post_author = u.ID WHERE p.ID = %1")
                              .arg(id.toInt())),
              Author().user.toUtf8());

    content.Title = QStringLiteral("By the author, edited");
    bool edited = false;
    // The whole content is sent again, so the description set above goes along with the new title.
    client->MetaWeblogEditPost({id, Author().user, Author().password, content, 0}, edited);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_TRUE(edited);
    EXPECT_EQ(Column(QStringLiteral("post_title"), id), QByteArray("By the author, edited"));

    // Asking for a sticky post is the one thing an Author may not do, and it says so.
    content.Sticky = true;
    TVeyMetaWeblogNewPostResultRec refused;
    client->MetaWeblogNewPost({QStringLiteral("1"), Author().user, Author().password, content, 0},
                              refused);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_TRUE(StatusOf(*client).ErrorMessage.contains(QStringLiteral("sticky")))
        << StatusOf(*client).ErrorMessage.toStdString();
}

// The client takes and returns dates in the machine's local time, while WordPress stores both GMT
// and the blog's local time. Each case checks the two stored values and both ways of reading the
// post back.
TEST_F(WordPressUserCases, DatesMeanTheChosenInstantInEveryZoneCombination) {
    struct TCase {
        const char* machine;
        const char* blog;
        const char* postDate;  // the blog's wall time of the instant
    };
    // 09:10 on the machine's clock on 1 July 2024 (Berlin is UTC+2 in summer).
    const TCase cases[] = {
        {"UTC", "UTC", "2024-07-01 09:10:00"},
        {"Europe/Berlin", "UTC", "2024-07-01 07:10:00"},
        {"UTC", "Europe/Berlin", "2024-07-01 11:10:00"},
        {"Europe/Berlin", "Europe/Berlin", "2024-07-01 09:10:00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " machine, " + c.blog + " blog");
        // Stays in force until the end of this pass, because the date is converted both when the
        // post is sent and when it is read back.
        const TScopedTimeZone zone(c.machine);
        ASSERT_TRUE(peer_.SetBlogTimeZone(QString::fromLatin1(c.blog)));
        const TDateTime chosen = EncodeDateTime(2024, 7, 1, 9, 10, 0);
        // The GMT value depends on the machine's zone alone: 09:10 in Berlin is 07:10 UTC,
        // whatever zone the blog uses.
        const QByteArray utc = QByteArray(std::string(c.machine) == "UTC" ? "2024-07-01 09:10:00"
                                                                          : "2024-07-01 07:10:00");
        auto client = Client();
        TVeyMetaWeblogContentRec content;
        content.Title = QStringLiteral("Scheduled");
        content.DateCreated = chosen;
        const QString id = NewPost(*client, Admin(), content);
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(Column(QStringLiteral("post_date_gmt"), id), utc);
        // With a UTC machine and a Berlin blog, 09:10 is stored as 09:10 GMT and 11:10 local time.
        // With the zones swapped, both columns hold 07:10.
        EXPECT_EQ(Column(QStringLiteral("post_date"), id), QByteArray(c.postDate));

        TVeyMetaWeblogGetPostResultRec post;
        client->MetaWeblogGetPost({id, Admin().user, Admin().password}, post);
        ASSERT_TRUE(StatusOf(*client).Success);
        // Reading has to undo the conversion, so 09:10 comes back in all four cases.
        EXPECT_EQ(TJebXmlRpcCommon::DateTimeToISO8601(post.DateCreated),
                  TJebXmlRpcCommon::DateTimeToISO8601(chosen));

        TVeyMetaWeblogGetRecentPostsResultRec recent;
        // The post is dated 2024, so posts that other tests date at the present come before it.
        // The high limit keeps it within the answer.
        client->MetaWeblogGetRecentPosts(
            {QStringLiteral("1"), Admin().user, Admin().password, 1000}, recent);
        ASSERT_TRUE(StatusOf(*client).Success);
        // Without this flag the test would pass if the post were missing from the list, since the
        // loop would compare nothing.
        bool found = false;
        for (const auto& p : recent.Posts) {
            if (p.PostId == id) {
                found = true;
                EXPECT_EQ(TJebXmlRpcCommon::DateTimeToISO8601(p.DateCreated),
                          TJebXmlRpcCommon::DateTimeToISO8601(chosen));
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(WordPressUserCases, ADeletedPostReadsBackAsTrash) {
    auto client = Client();
    TVeyMetaWeblogContentRec content;
    content.Title = QStringLiteral("Short-lived");
    const QString id = NewPost(*client, Admin(), content);
    ASSERT_FALSE(id.isEmpty());
    bool deleted = false;
    // WordPress ignores the Blogger application key, so any text will do as the first member.
    client->BloggerDeletePost({QStringLiteral("k"), id, Admin().user, Admin().password, true},
                              deleted);
    ASSERT_TRUE(StatusOf(*client).Success);
    EXPECT_TRUE(deleted);
    TVeyMetaWeblogGetPostResultRec post;
    client->MetaWeblogGetPost({id, Admin().user, Admin().password}, post);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    // WordPress moves a deleted post to the trash instead of erasing it, which is why the read
    // above still succeeds.
    EXPECT_EQ(post.PostStatus, VeyPostStatusTrash);

    // An Author's post waiting for review reads as pending, not published.
    content.Title = QStringLiteral("For review");
    const QString pending = NewPost(*client, Author(), content);
    // An Author's post is published at once, so the pending status is set directly in the
    // database.
    ASSERT_TRUE(
        peer_.Execute(QStringLiteral("UPDATE wp_posts SET post_status = 'pending' WHERE ID = %1")
                          .arg(pending.toInt())));
    client->MetaWeblogGetPost({pending, Author().user, Author().password}, post);
    // The post record is reused from the read above, so success is asserted before its status is
    // looked at.
    ASSERT_TRUE(StatusOf(*client).Success);
    EXPECT_EQ(post.PostStatus, VeyPostStatusPending);
}

TEST_F(WordPressUserCases, PastedControlCharactersAndCarriageReturnsSurvive) {
    auto client = Client();
    TVeyMetaWeblogContentRec content;
    content.Title = QStringLiteral("Controls");
    content.Description = QStringLiteral("line\u000Bbreak page\u000Cbreak crlf\r\nlone\rend");
    const QString id = NewPost(*client, Admin(), content);
    ASSERT_FALSE(id.isEmpty());
    // XML cannot carry U+000B and U+000C: they arrive as line feeds; the
    // carriage returns arrive as they were.
    EXPECT_EQ(Column(QStringLiteral("post_content"), id),
              QByteArray("line\nbreak page\nbreak crlf\r\nlone\rend"));
}

// Creates, reads and deletes through the same client. Nothing left over from one call, such as its
// result or status, may affect the next.
TEST_F(WordPressUserCases, OneClientObjectForThreeCalls) {
    auto client = Client();
    TVeyMetaWeblogContentRec content;
    content.Title = QStringLiteral("One client");
    const QString id = NewPost(*client, Admin(), content);
    ASSERT_FALSE(id.isEmpty());
    TVeyMetaWeblogGetPostResultRec post;
    client->MetaWeblogGetPost({id, Admin().user, Admin().password}, post);
    EXPECT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(post.Title, QStringLiteral("One client"));
    bool deleted = false;
    client->BloggerDeletePost({QStringLiteral("k"), id, Admin().user, Admin().password, true},
                              deleted);
    EXPECT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_TRUE(deleted);
}

TEST_F(WordPressUserCases, AnAccountPointingAtTheHomePageSaysSo) {
    // Built by hand, because Client() would set the peer's real XML-RPC path. Path "/" leads to
    // the blog's home page, which answers with HTML.
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&NewPeerHTTPCaller);
    client->SetBlog(
        {0, 0, peer_.Value("WP_HOST"), peer_.Value("WP_PORT").toInt(), QStringLiteral("/"), false});
    TVeyBloggerGetUsersBlogsResultRec blogs;
    client->BloggerGetUsersBlogs({QStringLiteral("k"), Admin().user, Admin().password}, blogs);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 94);
    EXPECT_TRUE(status.ErrorMessage.startsWith(
        QStringLiteral("The address answered with a web page instead of XML-RPC")))
        << status.ErrorMessage.toStdString();
    // The blog's name can only come from the page itself, so the message has to quote part of what
    // was received.
    EXPECT_TRUE(status.ErrorMessage.contains(QStringLiteral("Tarnwick Peer")))
        << status.ErrorMessage.toStdString();
    // Keeps the quoted part short, so that the message does not carry the whole page.
    EXPECT_LT(status.ErrorMessage.size(), 400);
}

}  // namespace
