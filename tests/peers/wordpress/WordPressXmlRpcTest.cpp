/*
 * Drives the blog API client against a running WordPress over XML-RPC and judges the outcome from
 * both ends: by the result records the client decodes and, after writes, by WordPress's own tables
 * read through peer_.Query. Each test fills a request record, makes one call on a client and reads
 * the execution status from that same client, since errors are reported there and not as a return
 * value. NewPost is the shared starting point for tests that need a post, and the id it returns
 * ties the later calls and SQL queries together. The peer is shared and keeps its data between
 * tests, so checks on lists search for their own entry rather than rely on positions or totals.
 */
#include "TestPaths.h"
#include "VeyBlogApi.h"
#include "WordPressPeer.h"
#include "WordPressPeerClient.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The base class supplies the peer, the account in user_ and password_, and Client(); this layer
// adds the two steps the tests repeat.
class WordPressXmlRpc : public TWordPressAdminTest {
protected:
    // Must be given the client that made the call, because the status is read back from it. The
    // check is an EXPECT, so a failed call prints code, class and message, and the test then
    // carries on with whatever the result record holds.
    static void ExpectSuccess(const TVeyGeneral& client) {
        TVeyExecutionStatusRec status;
        client.GetExecutionStatus(status);
        EXPECT_TRUE(status.Success)
            << int(status.ErrorCode) << " " << status.ErrorClass.toStdString() << ": "
            << status.ErrorMessage.toStdString();
    }

    // Publishes through metaWeblog into blog 1 and returns the new post's id. A failure is
    // recorded but does not stop the caller, so a test that builds SQL from the id should first
    // assert that it is not empty. Callers with no date of their own pass NoDateTime.
    QString NewPost(const QString& title, const QString& body, const TVeyStringArray& categories,
                    TDateTime date) const {
        TVeyMetaWeblogNewPostRec request;
        request.BlogId = QStringLiteral("1");
        request.UserName = user_;
        request.Password = password_;
        request.Content.Title = title;
        request.Content.Description = body;
        request.Content.Categories = categories;
        request.Content.DateCreated = date;
        TVeyMetaWeblogNewPostResultRec result;
        auto client = Client();
        client->MetaWeblogNewPost(request, result);
        ExpectSuccess(*client);
        return result.PostId;
    }
};

// Covers the characters that XML must escape, both kinds of quote and a non-ASCII letter. The
// literal "&amp;lt;" shows up uneven escaping: one decoding too many would turn it into "&lt;",
// one too few would leave "&amp;amp;lt;".
const QString kTitle = QStringLiteral("Fish & <chips> \"quoted\" 'single' &amp;lt; caf\u00e9");
// Markup, entities, a line break and Chinese text together, so that a step that strips tags, joins
// lines or loses UTF-8 changes the string.
const QString kBody =
    QStringLiteral("<p>Hello <b>world</b> &amp; friends &lt;3</p>\n<p>\u4e2d\u6587</p>");

TEST_F(WordPressXmlRpc, ListsTheAccountsBlogs) {
    TVeyBloggerGetUsersBlogsResultRec result;
    auto client = Client();
    client->BloggerGetUsersBlogs({QStringLiteral("tarnwick"), user_, password_}, result);
    ExpectSuccess(*client);
    // Fatal on purpose: the lines below index element 0.
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(result.Blogs[0].BlogId, QStringLiteral("1"));
    EXPECT_EQ(result.Blogs[0].BlogName, QStringLiteral("Tarnwick Peer"));
    EXPECT_TRUE(result.Blogs[0].IsAdmin);
    EXPECT_EQ(result.Blogs[0].XmlRpcURL, peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"));
}

// The password contains & and angle brackets, so it has to be escaped in the request. Sent raw, it
// would break the XML, and the failure would no longer be about the credentials.
TEST_F(WordPressXmlRpc, RefusesAWrongPassword) {
    TVeyBloggerGetUsersBlogsResultRec result;
    auto client = Client();
    client->BloggerGetUsersBlogs(
        {QStringLiteral("tarnwick"), user_, QStringLiteral("wrong&<password>")}, result);
    TVeyExecutionStatusRec status;
    client->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 109);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebServerError"));
    // A refused call must leave the list as empty as it was before.
    EXPECT_TRUE(result.Blogs.isEmpty());
}

TEST_F(WordPressXmlRpc, PostsEditsReadsAndDeletes) {
    // Every part of the date has a different value, so swapped fields show: with month and day
    // exchanged, the table would hold 2021-04-03 instead of 2021-03-04.
    const TDateTime date = EncodeDateTime(2021, 3, 4, 5, 6, 7);
    const QString id =
        NewPost(kTitle, kBody, {QStringLiteral("Alpha"), QStringLiteral("Beta")}, date);
    // The id goes into every query below, and toInt() would turn an empty one into 0, which
    // matches no post.
    ASSERT_FALSE(id.isEmpty());

    // WordPress's own table holds the texts exactly as written, once decoded.
    const QString where = QStringLiteral(" FROM wp_posts WHERE ID = %1").arg(id.toInt());
    // Query returns raw bytes, so they are decoded as UTF-8 before they are compared with the
    // QString constants.
    EXPECT_EQ(QString::fromUtf8(peer_.Query(QStringLiteral("SELECT post_title") + where)), kTitle);
    EXPECT_EQ(QString::fromUtf8(peer_.Query(QStringLiteral("SELECT post_content") + where)), kBody);
    // The stored time equals the one that was sent, hour included; a time zone shift on the way in
    // would show here, and one on the way back at the DateCreated check below.
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT post_date") + where),
              QByteArray("2021-03-04 05:06:07"));
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT post_status") + where), QByteArray("publish"));
    // Walks from the post through its relationships and taxonomy rows to the term names. ORDER BY
    // inside GROUP_CONCAT fixes the order, and since the taxonomy is not filtered, an extra term
    // of another kind would also break the match.
    EXPECT_EQ(
        peer_.Query(QStringLiteral(
                        "SELECT GROUP_CONCAT(t.name ORDER BY t.name) FROM wp_terms t JOIN "
                        "wp_term_taxonomy x ON x.term_id = t.term_id JOIN wp_term_relationships r "
                        "ON r.term_taxonomy_id = x.term_taxonomy_id WHERE r.object_id = %1")
                        .arg(id.toInt())),
        QByteArray("Alpha,Beta"));

    TVeyMetaWeblogGetPostResultRec post;
    auto reader = Client();
    reader->MetaWeblogGetPost({id, user_, password_}, post);
    ExpectSuccess(*reader);
    EXPECT_EQ(post.Title, kTitle);
    EXPECT_EQ(post.Description, kBody);
    EXPECT_EQ(post.DateCreated, date);
    EXPECT_EQ(post.PostId, id);
    // Status 0 is how the client reports the post that the table calls "publish"; the edit below
    // sends 1, which the table then shows as "draft".
    EXPECT_EQ(post.PostStatus, 0);
    EXPECT_EQ(post.Categories, (TVeyStringArray{QStringLiteral("Alpha"), QStringLiteral("Beta")}));

    // Only title, body and status are filled in; the categories and the date keep the record's
    // defaults, and neither is checked after the edit.
    TVeyMetaWeblogEditPostRec edit;
    edit.PostId = id;
    edit.UserName = user_;
    edit.Password = password_;
    edit.Content.Title = QStringLiteral("Edited & <again>");
    edit.Content.Description = kBody;
    edit.PostStatus = 1;
    // Starts as false, so a true value can only have come from the call.
    bool edited = false;
    auto editor = Client();
    editor->MetaWeblogEditPost(edit, edited);
    ExpectSuccess(*editor);
    EXPECT_TRUE(edited);
    EXPECT_EQ(QString::fromUtf8(peer_.Query(QStringLiteral("SELECT post_title") + where)),
              QStringLiteral("Edited & <again>"));
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT post_status") + where), QByteArray("draft"));

    TVeyBloggerGetPostResultRec bloggerPost;
    auto bloggerReader = Client();
    bloggerReader->BloggerGetPost({QStringLiteral("k"), id, user_, password_}, bloggerPost);
    ExpectSuccess(*bloggerReader);
    EXPECT_EQ(bloggerPost.PostId, id);
    // Tests for containment, not equality, so Content may carry more than the body itself.
    EXPECT_TRUE(bloggerPost.Content.contains(kBody));

    bool deleted = false;
    auto deleter = Client();
    deleter->BloggerDeletePost({QStringLiteral("k"), id, user_, password_, true}, deleted);
    ExpectSuccess(*deleter);
    EXPECT_TRUE(deleted);
    // Deleting moves the post to the trash instead of removing its row, which is why the query by
    // id still finds it.
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT post_status") + where), QByteArray("trash"));
}

TEST_F(WordPressXmlRpc, RecentPostsAndCategories) {
    const QString id = NewPost(QStringLiteral("Recent one"), QStringLiteral("<p>x</p>"),
                               {QStringLiteral("Alpha")}, NoDateTime);
    TVeyMetaWeblogGetRecentPostsResultRec recent;
    auto client = Client();
    // The other tests' posts share the peer, some dated an hour ahead, and
    // posts of the same second have no fixed order: ours is found among all.
    client->MetaWeblogGetRecentPosts({QStringLiteral("1"), user_, password_, 1000}, recent);
    ExpectSuccess(*client);
    // Looks the post up by the id that NewPost returned, which stays unique even when another run
    // has left a post with the same title.
    const auto mine = std::find_if(recent.Posts.cbegin(), recent.Posts.cend(),
                                   [&](const auto& post) { return post.PostId == id; });
    ASSERT_NE(mine, recent.Posts.cend());
    EXPECT_EQ(mine->Title, QStringLiteral("Recent one"));

    TVeyBloggerGetRecentPostsResultRec bloggerRecent;
    auto bloggerClient = Client();
    bloggerClient->BloggerGetRecentPosts({QStringLiteral("k"), QStringLiteral("1"), user_,
                                          password_, 1000, QStringLiteral("content")},
                                         bloggerRecent);
    ExpectSuccess(*bloggerClient);
    EXPECT_TRUE(std::any_of(bloggerRecent.Posts.cbegin(), bloggerRecent.Posts.cend(),
                            [&](const auto& post) { return post.PostId == id; }));

    TVeyMetaWeblogGetCategoriesResultRec categories;
    auto catClient = Client();
    catClient->MetaWeblogGetCategories({QStringLiteral("1"), user_, password_}, categories);
    ExpectSuccess(*catClient);
    QStringList names;
    for (const auto& c : categories.Categories)
        names << c.CategoryName;
    EXPECT_TRUE(names.contains(QStringLiteral("Alpha")))
        << names.join(QLatin1Char('|')).toStdString();
    // WordPress keeps the ampersand of a category name as an entity of its own.
    EXPECT_TRUE(names.contains(QStringLiteral("Fish &amp; Chips")));

    // The category's id is assigned by the peer, so it is looked up by name. "Beta" must already
    // exist there, because this test itself posts only under "Alpha".
    TVeyMTGetCategoryListResultRec list;
    auto mt = Client();
    mt->MTGetCategoryList({QStringLiteral("1"), user_, password_}, list);
    ExpectSuccess(*mt);
    QString betaId;
    for (const auto& c : list.Categories) {
        if (c.CategoryName == QStringLiteral("Beta"))
            betaId = c.CategoryId;
    }
    ASSERT_FALSE(betaId.isEmpty());

    bool set = false;
    auto setter = Client();
    // Setting categories replaces the old ones: the post starts with Alpha and is given only Beta.
    setter->MTSetPostCategories({id, user_, password_, {{betaId, QStringLiteral("Beta"), true}}},
                                set);
    ExpectSuccess(*setter);
    EXPECT_TRUE(set);

    TVeyMTGetPostCategoriesResultRes postCategories;
    auto getter = Client();
    getter->MTGetPostCategories({id, user_, password_}, postCategories);
    ExpectSuccess(*getter);
    // A count of one shows that Alpha is gone, not merely that Beta was added; it also protects
    // the indexing below.
    ASSERT_EQ(postCategories.Categories.size(), 1);
    EXPECT_EQ(postCategories.Categories[0].CategoryName, QStringLiteral("Beta"));
    EXPECT_EQ(postCategories.Categories[0].CategoryId, betaId);
}

TEST_F(WordPressXmlRpc, ListsTrackbackPings) {
    TVeyMTGetTrackBackPingsResultRec pings;
    auto client = Client();
    client->MTGetTrackbackPings({peer_.Value("WP_TRACKBACK_POST")}, pings);
    ExpectSuccess(*client);
    // Other tests may add their own trackbacks to the post.
    const auto seeded = std::find_if(pings.Pings.begin(), pings.Pings.end(), [](const auto& p) {
        // The sender's URL identifies the seeded ping, so its place in the list does not matter.
        return p.PingURL == QStringLiteral("http://127.0.0.1/pinger");
    });
    ASSERT_NE(seeded, pings.Pings.end());
    EXPECT_EQ(seeded->PingIP, QStringLiteral("127.0.0.9"));
}

TEST_F(WordPressXmlRpc, UploadsMediaThatThePeerThenServes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    // The upload works on a copy in the temporary folder. QFile::copy fails if the source is
    // missing or the target exists, so a misplaced test picture stops the test here.
    QFile source(TestDataDir() + QStringLiteral("/peers/wordpress/picture.png"));
    ASSERT_TRUE(source.copy(path));
    QFile local(path);
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    const QByteArray bytes = local.readAll();

    TVeyMetaWeblogNewMediaObjectResultRec result;
    auto client = Client();
    // The file is handed over by its path, with the record's last field left empty; the expected
    // bytes were read separately above.
    client->MetaWeblogNewMediaObject(
        {QStringLiteral("1"),
         user_,
         password_,
         {QStringLiteral("picture.png"), QStringLiteral("image/png"), path, {}}},
        result);
    ExpectSuccess(*client);
    // Only the start of the URL is checked, since WordPress changes the file name when one of that
    // name already exists. The check is fatal because the URL is fetched next.
    ASSERT_TRUE(result.URL.startsWith(peer_.Value("WP_URL"))) << result.URL.toStdString();

    QByteArray served;
    QBuffer reply(&served);
    reply.open(QIODevice::WriteOnly);
    auto http = NewPeerHTTPCaller();
    ASSERT_TRUE(http->Get(result.URL, &reply));
    EXPECT_EQ(http->GetResponseCode(), 200);
    // A byte-for-byte match with the local file proves the transfer in both directions, including
    // zero and high bytes.
    EXPECT_EQ(served, bytes);

    // none.png is never created in the folder, so this upload has to fail, with a message that
    // speaks of the media file.
    TVeyMetaWeblogNewMediaObjectResultRec missing;
    auto second = Client();
    second->MetaWeblogNewMediaObject({QStringLiteral("1"),
                                      user_,
                                      password_,
                                      {QStringLiteral("x.png"),
                                       QStringLiteral("image/png"),
                                       dir.filePath(QStringLiteral("none.png")),
                                       {}}},
                                     missing);
    TVeyExecutionStatusRec status;
    second->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_TRUE(status.ErrorMessage.startsWith(QStringLiteral("Media file \"")));
}

}  // namespace
