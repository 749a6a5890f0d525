// The WordPress calls of the client against the real peer, read back from
// its database.

#include "TestPaths.h"
#include "VeyBlogApi.h"
#include "WordPressPeer.h"
#include "WordPressPeerClient.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The id sent with the requests below. The first test also expects it to be the id of the one blog
// the peer lists.
const QString kBlog = QStringLiteral("1");

// Sends each operation through Ok and then, where WordPress keeps the result, checks the stored
// rows with Sql rather than trusting the client's answer alone. The peer, user and password come
// from the base fixture's SetUp, which stops the test when no peer is running.
class WordPressDialect : public TWordPressAdminTest {
protected:
    // Runs one operation on a fresh client and expects it to succeed.
    template <class F>
    void Ok(F&& operation) const {
        // With a client of its own, the status read below can only belong to this operation.
        // Failure is recorded with EXPECT and does not stop the test, so callers assert on an id
        // or a list size before they build on it.
        auto client = Client();
        operation(*client);
        TVeyExecutionStatusRec status;
        client->GetExecutionStatus(status);
        EXPECT_TRUE(status.Success)
            << int(status.ErrorCode) << " " << status.ErrorClass.toStdString() << ": "
            << status.ErrorMessage.toStdString();
    }

    // The statement becomes a subquery inside Query, so it has to yield one column and at most one
    // row. A missing row, an empty column and a failed query all come back as an empty string, so
    // an expected empty result proves little.
    QString Sql(const QString& sql) const { return QString::fromUtf8(peer_.Query(sql)); }

    // Creates a post with a fixed body and returns its id. The keywords are one comma-separated
    // string.
    QString NewPost(const QString& title, const QString& keywords = {}) const {
        TVeyMetaWeblogNewPostRec request;
        request.BlogId = kBlog;
        request.UserName = user_;
        request.Password = password_;
        request.Content.Title = title;
        request.Content.Description = QStringLiteral("body");
        request.Content.Keywords = keywords;
        TVeyMetaWeblogNewPostResultRec result;
        Ok([&](TVeyBlogApi& c) { c.MetaWeblogNewPost(request, result); });
        return result.PostId;
    }
};

TEST_F(WordPressDialect, BlogListTagsStatusListsTemplatesAndAuthors) {
    TJebWPGetUsersBlogsResultRec blogs;
    Ok([&](TVeyBlogApi& c) { c.WPGetUsersBlogs({user_, password_}, blogs); });
    // Stops here unless there is exactly one entry, because the lines below index element 0.
    ASSERT_EQ(blogs.Blogs.size(), 1);
    EXPECT_EQ(blogs.Blogs[0].BlogId, kBlog);
    EXPECT_EQ(blogs.Blogs[0].BlogName, QStringLiteral("Tarnwick Peer"));
    EXPECT_TRUE(blogs.Blogs[0].IsAdmin);
    // The two state values are joined as they are, so between them they must supply exactly one
    // slash.
    EXPECT_EQ(blogs.Blogs[0].XmlRpcURL, peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"));

    // The tags have to exist before they are listed. "tag one" keeps its inner space, while the
    // space after the comma must not become part of the second name.
    NewPost(QStringLiteral("Tagged"), QStringLiteral("tag one, Zw\u00f6lf"));
    TJebWPGetTagsResultRec tags;
    Ok([&](TVeyBlogApi& c) { c.WPGetTags({user_, password_, kBlog}, tags); });
    QStringList names;
    // Tags from earlier runs may be listed too, so names are collected and searched instead of
    // compared by position. The count check covers every listed tag, so a test that leaves an
    // unused tag on the peer would fail here.
    for (const auto& tag : tags.Tags) {
        names.append(tag.Name);
        EXPECT_GE(tag.Count, 1);
        EXPECT_FALSE(tag.TagId.isEmpty());
        EXPECT_TRUE(tag.HtmlURL.startsWith(peer_.Value("WP_URL")));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("tag one")));
    EXPECT_TRUE(names.contains(QStringLiteral("Zw\u00f6lf")));

    TVeyStringArray postStatuses;
    TVeyStringArray pageStatuses;
    Ok([&](TVeyBlogApi& c) { c.WPGetPostStatusList({user_, password_, kBlog}, postStatuses); });
    Ok([&](TVeyBlogApi& c) { c.WPGetPageStatusList({user_, password_, kBlog}, pageStatuses); });
    // Only these four need to be present; further statuses in the answer do no harm.
    for (const char* status : {"draft", "pending", "private", "publish"})
        EXPECT_TRUE(postStatuses.contains(QLatin1String(status))) << status;
    EXPECT_TRUE(pageStatuses.contains(QStringLiteral("publish")));

    TJebWPGetPageTemplatesResultRec templates;
    Ok([&](TVeyBlogApi& c) { c.WPGetPageTemplates({user_, password_, kBlog}, templates); });
    // Guards last() below, which must not be called on an empty list. The default template is
    // expected as the final entry, whatever the theme lists before it.
    ASSERT_FALSE(templates.Templates.isEmpty());
    EXPECT_EQ(templates.Templates.last().Name, QStringLiteral("Default"));
    EXPECT_EQ(templates.Templates.last().Description, QStringLiteral("default"));

    TJebWPGetAuthorsResultRec authors;
    // This request takes the blog id first, then user and password, while the ones above put it
    // last. The members are filled by position and are all strings, so a wrong order would still
    // compile.
    Ok([&](TVeyBlogApi& c) { c.WPGetAuthors({kBlog, user_, password_}, authors); });
    QStringList logins;
    for (const auto& a : authors.Authors)
        logins.append(a.UserLogin);
    EXPECT_TRUE(logins.contains(user_));
    EXPECT_TRUE(logins.contains(peer_.Value("WP_AUTHOR_USER")));
}

// Adds a child of an existing category, finds it by search and deletes it. Each step uses the id
// returned by the creation, so the order is fixed.
TEST_F(WordPressDialect, CategoriesNewSuggestedAndDeleted) {
    TJebWPGetCategoriesResultRec before;
    Ok([&](TVeyBlogApi& c) { c.WPGetCategories({kBlog, user_, password_}, before); });
    QString alphaId;
    for (const auto& cat : before.Categories) {
        if (cat.CategoryName == QStringLiteral("Alpha"))
            alphaId = cat.CategoryId;
        if (cat.CategoryName == QStringLiteral("Fish & Chips")) {
            EXPECT_TRUE(cat.HtmlURL.startsWith(peer_.Value("WP_URL")));
        }
    }
    // "Alpha" must already exist on the peer: its id becomes the parent of the new category and is
    // compared with the stored one.
    ASSERT_FALSE(alphaId.isEmpty());

    TJebWPNewCategoryResultRec made;
    Ok([&](TVeyBlogApi& c) {
        // Name, slug, parent id and description, by position. The ampersand and the angle brackets
        // have to be escaped in the request's XML to arrive whole.
        c.WPNewCategory({kBlog,
                         user_,
                         password_,
                         {QStringLiteral("Gamma & Co"), QStringLiteral("gamma-co"), alphaId,
                          QStringLiteral("Third <one>")}},
                        made);
    });
    ASSERT_FALSE(made.CategoryId.isEmpty());
    // Shared tail of the queries below. Name and slug are columns of wp_terms, but the parent is
    // in wp_term_taxonomy, hence the join. toInt() puts the id in as a bare number.
    const QString term = QStringLiteral(
                             " FROM wp_terms t JOIN wp_term_taxonomy x ON x.term_id = "
                             "t.term_id WHERE t.term_id = %1")
                             .arg(made.CategoryId.toInt());
    EXPECT_EQ(Sql(QStringLiteral("SELECT t.name") + term), QStringLiteral("Gamma &amp; Co"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT t.slug") + term), QStringLiteral("gamma-co"));
    // Query wraps the value in HEX(), which turns a number into its hexadecimal digits: 26 would
    // give "1A", decoded to one control byte. Cast to text, it gives "3236", which decodes to
    // "26".
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAST(x.parent AS CHAR)") + term), alphaId);

    TJebWPCategoryInfoArray suggested;
    Ok([&](TVeyBlogApi& c) {
        c.WPSuggestCategories({kBlog, user_, password_, QStringLiteral("Gam"), 5}, suggested);
    });
    // One hit means that no other category on the peer matches "Gam".
    ASSERT_EQ(suggested.size(), 1);
    EXPECT_EQ(suggested[0].CategoryId, made.CategoryId);
    // WordPress keeps and answers the name as stored, escaped.
    EXPECT_EQ(suggested[0].CategoryName, QStringLiteral("Gamma &amp; Co"));

    // The deletion also clears the way for the next run, whose search for "Gam" must again find
    // one category.
    bool deleted = false;
    Ok([&](TVeyBlogApi& c) {
        c.WPDeleteCategory({kBlog, user_, password_, made.CategoryId}, deleted);
    });
    EXPECT_TRUE(deleted);
    // A count answers "0" when the row is gone. Selecting the name would answer an empty string,
    // which a failed query does as well.
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAST(COUNT(*) AS CHAR)") + term), QStringLiteral("0"));
}

TEST_F(WordPressDialect, SetsAndReadsTheTagline) {
    // WordPress stores the tagline HTML-escaped, so plain words show the round trip.
    const QString tagline = QStringLiteral("Worte \u00fcber den Sommer, \u00e9t\u00e9");
    // The new value is checked in three places: in the answer to the call, in the database, and in
    // a separate read through another client.
    TJebWPOptionInfoArray set;
    Ok([&](TVeyBlogApi& c) {
        c.WPSetOptions({user_, password_, kBlog, {{QStringLiteral("blog_tagline"), tagline}}}, set);
    });
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set[0].Name, QStringLiteral("blog_tagline"));
    EXPECT_EQ(set[0].Value, tagline);
    // The XML-RPC option "blog_tagline" is stored under the name "blogdescription".
    EXPECT_EQ(Sql(QStringLiteral("SELECT option_value FROM wp_options WHERE option_name = "
                                 "'blogdescription'")),
              tagline);

    TJebWPOptionInfoArray got;
    Ok([&](TVeyBlogApi& c) {
        c.WPGetOptions({user_, password_, kBlog, {QStringLiteral("blog_tagline")}}, got);
    });
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Value, tagline);
}

// Follows one page from creation to deletion. The edit starts from the record that was read back,
// and the final check relies on the draft status set by that edit.
TEST_F(WordPressDialect, PagesNewReadListedEditedAndDeleted) {
    TJebWPPageInfoRec page;
    page.Title = QStringLiteral("About & <us>");
    page.Description = QStringLiteral("<p>Page body</p>");
    // WordPress strips Latin accents from slugs and percent-encodes other letters.
    page.Slug = QStringLiteral("\u0441\u0442\u0440\u0430\u043d\u0438\u0446\u0430-\u0439");
    page.AllowComments = true;
    page.PageOrder = 7;
    page.CustomFields = {{{}, QStringLiteral("mood"), QStringLiteral("calm")}};
    // AllowPings is left at its default, and the page is expected to read back with pings closed.
    page.DateCreated = EncodeDateTime(2022, 5, 6, 7, 8, 9);
    TJebWPNewPageResultRec made;
    // The last member is the status: 0 publishes the page, and the 1 in the edit below makes it a
    // draft.
    Ok([&](TVeyBlogApi& c) { c.WPNewPage({user_, password_, kBlog, page, 0}, made); });
    ASSERT_FALSE(made.PageId.isEmpty());
    const QString where = QStringLiteral(" FROM wp_posts WHERE ID = %1").arg(made.PageId.toInt());
    EXPECT_EQ(Sql(QStringLiteral("SELECT post_type") + where), QStringLiteral("page"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT post_status") + where), QStringLiteral("publish"));
    // The slug's first letter is U+0441, in UTF-8 the bytes D1 81, stored as "%d1%81". Only the
    // start is compared here; the whole slug is compared in decoded form after reading the page
    // back.
    EXPECT_TRUE(
        Sql(QStringLiteral("SELECT post_name") + where).startsWith(QStringLiteral("%d1%81")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAST(menu_order AS CHAR)") + where), QStringLiteral("7"));
    // post_date holds the blog's local time, so the expected text equals the date sent as long as
    // the blog and the machine run in the same zone.
    EXPECT_EQ(Sql(QStringLiteral("SELECT post_date") + where),
              QStringLiteral("2022-05-06 07:08:09"));

    TJebWPGetPageResultRec read;
    Ok([&](TVeyBlogApi& c) { c.WPGetPage({user_, password_, kBlog, made.PageId}, read); });
    EXPECT_EQ(read.Page.PageId, made.PageId);
    EXPECT_EQ(read.Page.Title, page.Title);
    EXPECT_EQ(read.Page.Slug, page.Slug);
    EXPECT_EQ(read.Page.PageStatus, QStringLiteral("publish"));
    EXPECT_EQ(read.Page.StatusCode, 0);
    EXPECT_TRUE(read.Page.AllowComments);
    EXPECT_FALSE(read.Page.AllowPings);
    EXPECT_EQ(read.Page.PageOrder, 7);
    EXPECT_EQ(read.Page.DateCreated, page.DateCreated);
    // Asserted because element 0 is read next. Exactly one field also means that no internal
    // WordPress fields come along.
    ASSERT_EQ(read.Page.CustomFields.size(), 1);
    EXPECT_EQ(read.Page.CustomFields[0].Value, QStringLiteral("calm"));

    TJebWPGetPagesResultRec list;
    Ok([&](TVeyBlogApi& c) { c.WPGetPageList({user_, password_, kBlog}, list); });
    // The peer may hold other pages, so the new one is looked up by id. The assertion below must
    // come before the iterator is dereferenced.
    const auto listed = std::find_if(list.Pages.begin(), list.Pages.end(),
                                     [&](const auto& p) { return p.PageId == made.PageId; });
    ASSERT_NE(listed, list.Pages.end());
    EXPECT_EQ(listed->Title, page.Title);

    TJebWPGetPagesResultRec pages;
    Ok([&](TVeyBlogApi& c) { c.WPGetPages({user_, password_, kBlog, 10}, pages); });
    EXPECT_TRUE(std::any_of(pages.Pages.begin(), pages.Pages.end(),
                            [&](const auto& p) { return p.Slug == page.Slug; }));

    // Copying the page as read keeps its id, which the edit request carries nowhere else, and
    // leaves the other fields as they were.
    TJebWPPageInfoRec edit = read.Page;
    edit.Title = QStringLiteral("Edited page");
    bool edited = false;
    Ok([&](TVeyBlogApi& c) { c.WPEditPage({user_, password_, kBlog, edit, 1}, edited); });
    EXPECT_TRUE(edited);
    EXPECT_EQ(Sql(QStringLiteral("SELECT post_title") + where), QStringLiteral("Edited page"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT post_status") + where), QStringLiteral("draft"));

    bool deleted = false;
    Ok([&](TVeyBlogApi& c) { c.WPDeletePage({user_, password_, kBlog, made.PageId}, deleted); });
    EXPECT_TRUE(deleted);
    // WordPress may keep the row with status "trash" or remove it, which gives an empty answer.
    // Both pass; only a page still in draft fails.
    EXPECT_NE(Sql(QStringLiteral("SELECT post_status") + where), QStringLiteral("draft"));
}

TEST_F(WordPressDialect, UploadedFileIsServedWithItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    // The upload reads a copy in the temporary folder. That folder is removed together with dir,
    // so dir has to outlive the upload.
    ASSERT_TRUE(QFile::copy(TestDataDir() + QStringLiteral("/peers/wordpress/picture.png"), path));
    QFile local(path);
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    const QByteArray bytes = local.readAll();

    TJebWPUploadFileResultRec result;
    Ok([&](TVeyBlogApi& c) {
        // The name sent differs from the local file's name. WordPress renames an upload whose name
        // is taken, for example to "upload-1.png", so the download below uses the returned
        // address.
        c.WPUploadFile({kBlog,
                        user_,
                        password_,
                        {QStringLiteral("upload.png"), QStringLiteral("image/png"), path, false}},
                       result);
    });
    ASSERT_TRUE(result.URL.startsWith(peer_.Value("WP_URL"))) << result.URL.toStdString();
    EXPECT_EQ(result.Type, QStringLiteral("image/png"));

    // Collects the response body. The buffer has to be open for writing before the request starts.
    QByteArray served;
    QBuffer reply(&served);
    reply.open(QIODevice::WriteOnly);
    auto http = NewPeerHTTPCaller();
    ASSERT_TRUE(http->Get(result.URL, &reply));
    // The code and the bytes are checked together, so that an error page cannot pass for the
    // picture.
    EXPECT_EQ(http->GetResponseCode(), 200);
    EXPECT_EQ(served, bytes);
}

// Takes one comment from approved to held, rewritten while held, approved again with a new date,
// and deleted. Each check relies on the state left by the step before.
TEST_F(WordPressDialect, CommentsNewReadEditedCountedAndDeleted) {
    const QString post = NewPost(QStringLiteral("Commented"));
    TJebWPNewCommentResultRec made;
    TJebWPCommentInfoRec comment;
    // Parent "0" marks a comment that replies to no other.
    comment.ParentId = QStringLiteral("0");
    comment.Content = QStringLiteral("First & <b>best</b>");
    comment.Author = QStringLiteral("Reader");
    comment.AuthorURL = QStringLiteral("http://127.0.0.1/reader");
    comment.AuthorEMail = QStringLiteral("reader@example.invalid");
    Ok([&](TVeyBlogApi& c) { c.WPNewComment({user_, password_, kBlog, post, comment}, made); });
    ASSERT_FALSE(made.CommentId.isEmpty());
    const QString where =
        QStringLiteral(" FROM wp_comments WHERE comment_ID = %1").arg(made.CommentId.toInt());
    // WordPress chose this date itself, so it is read before any edit and serves as the reference
    // for the edit that must keep it.
    const QString date = Sql(QStringLiteral("SELECT comment_date_gmt") + where);

    TJebWPGetCommentResultRec read;
    Ok([&](TVeyBlogApi& c) { c.WPGetComment({user_, password_, kBlog, made.CommentId}, read); });
    EXPECT_EQ(read.Comment.CommentId, made.CommentId);
    EXPECT_EQ(read.Comment.PostId, post);
    EXPECT_EQ(read.Comment.PostTitle, QStringLiteral("Commented"));
    // The client's codes differ from the stored values: 1 is stored as "1" (approved), 2 as "0"
    // (held) and 3 as "spam".
    EXPECT_EQ(read.Comment.StatusCode, 1);
    EXPECT_EQ(read.Comment.ParentId, QStringLiteral("0"));
    EXPECT_FALSE(IsNoDateTime(read.Comment.DateCreated));

    // Status only: the text stays.
    TJebWPCommentInfoRec hold;
    hold.CommentId = made.CommentId;
    hold.StatusCode = 2;
    // This text only serves to show up in the database if the status-only edit wrote more than the
    // status.
    hold.Content = QStringLiteral("must not be written");
    bool edited = false;
    // The 1 before the record limits the edit to the status; the 0 in the later calls sends the
    // whole comment.
    Ok([&](TVeyBlogApi& c) { c.WPEditComment({user_, password_, kBlog, 1, hold}, edited); });
    EXPECT_TRUE(edited);
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_approved") + where), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_content") + where), comment.Content);

    // A full edit without a date and with status code 0 keeps both.
    TJebWPCommentInfoRec full = comment;
    full.CommentId = made.CommentId;
    full.Content = QStringLiteral("Rewritten");
    full.Author = QStringLiteral("Other reader");
    Ok([&](TVeyBlogApi& c) { c.WPEditComment({user_, password_, kBlog, 0, full}, edited); });
    EXPECT_TRUE(edited);
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_content") + where), QStringLiteral("Rewritten"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_author") + where), QStringLiteral("Other reader"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_date_gmt") + where), date);
    // Still held from the edit before: status code 0 leaves the status alone and does not approve
    // the comment.
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_approved") + where), QStringLiteral("0"));

    // With a date it is written.
    full.DateCreatedGMT = EncodeDateTime(2020, 1, 2, 3, 4, 5);
    full.StatusCode = 1;
    Ok([&](TVeyBlogApi& c) { c.WPEditComment({user_, password_, kBlog, 0, full}, edited); });
    // The field is already in GMT, so the time reaches comment_date_gmt unchanged.
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_date_gmt") + where),
              QStringLiteral("2020-01-02 03:04:05"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_approved") + where), QStringLiteral("1"));

    TJebWPGetCommentStatusListResultRec statuses;
    Ok([&](TVeyBlogApi& c) { c.WPGetCommentStatusList({user_, password_, kBlog}, statuses); });
    EXPECT_FALSE(statuses.Hold.isEmpty());
    EXPECT_FALSE(statuses.Approve.isEmpty());
    EXPECT_FALSE(statuses.Spam.isEmpty());

    TJebWPGetCommentCountResultRec count;
    Ok([&](TVeyBlogApi& c) { c.WPGetCommentCount({user_, password_, kBlog, post}, count); });
    // The count covers this post alone. Its single comment counts as approved only because the
    // edit above set it back to status 1.
    ASSERT_EQ(count.Counts.size(), 1);
    EXPECT_EQ(count.Counts[0].Approved, 1);
    EXPECT_EQ(count.Counts[0].Total, 1);

    bool deleted = false;
    Ok([&](TVeyBlogApi& c) {
        c.WPDeleteComment({user_, password_, kBlog, made.CommentId}, deleted);
    });
    EXPECT_TRUE(deleted);
    // The comment was approved just before, so any other value means it left the post: "trash"
    // when WordPress keeps the row, empty when it removes it.
    EXPECT_NE(Sql(QStringLiteral("SELECT comment_approved") + where), QStringLiteral("1"));
}

TEST_F(WordPressDialect, DownloadOfAllCommentsFetchesHeldApprovedAndSpam) {
    const QString post = NewPost(QStringLiteral("Busy post"));
    // Eight approved, three held and four spam comments, the spam ones
    // spread between the others by id and date.
    const char* kinds = "s101s1101s101s1";
    // Numbers the seeds from 0 to 14 and also sets the minute of their date, so a higher id always
    // means a later comment.
    int minute = 0;
    for (const char* k = kinds; *k; ++k) {
        const QString approved = *k == 's' ? QStringLiteral("spam") : QString(QLatin1Char(*k));
        // Direct inserts set status and date freely and avoid WordPress's own checks on new
        // comments. The number is padded to two digits for the date, so seed 7 is dated 10:07:00;
        // "%3" occurs twice and both places are filled.
        ASSERT_TRUE(peer_.Execute(
            QStringLiteral("INSERT INTO wp_comments (comment_post_ID, comment_author, "
                           "comment_content, comment_date, comment_date_gmt, comment_approved) "
                           "VALUES (%1, 'Seed', 'seed %2', '2023-01-01 10:%3:00', "
                           "'2023-01-01 10:%3:00', '%4')")
                .arg(post.toInt())
                .arg(minute)
                .arg(minute, 2, 10, QLatin1Char('0'))
                .arg(approved)));
        ++minute;
    }
    // The inserts above do not touch the post's stored counter. 11 is the eight approved plus the
    // three held comments, without spam.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("UPDATE wp_posts SET comment_count = 11 WHERE ID = %1").arg(post.toInt())));

    // The zeros in the filter ask for every status and set no limit.
    TJebWPGetCommentsRec request{user_, password_, kBlog, {post, 0, 0, 0}, 0, 0};
    TJebWPGetCommentsResultRec all;
    Ok([&](TVeyBlogApi& c) { c.WPGetComments(request, all); });
    ASSERT_EQ(all.Comments.size(), 15);
    // Without a limit the spam follows the rest: indexes 0 to 10 are the eleven approved and held
    // comments, 11 to 14 the four spam ones.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(all.Comments[i].StatusCode == 3, i >= 11) << i;

    // With a limit, the spam has to be merged with the rest by age before the cut. Appending it as
    // above would fill all ten places from the eleven other comments and show no spam.
    request.Filter.Number = 10;
    TJebWPGetCommentsResultRec ten;
    Ok([&](TVeyBlogApi& c) { c.WPGetComments(request, ten); });
    ASSERT_EQ(ten.Comments.size(), 10);
    // Strictly falling ids mean newest first and no comment listed twice.
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(ten.Comments[i - 1].CommentId.toInt(), ten.Comments[i].CommentId.toInt());
    // The newest comment of all 15 is spam and leads.
    EXPECT_EQ(ten.Comments[0].StatusCode, 1);
    // The seeds end in "s1": the last one, which is the newest, is approved, and the one before it
    // is spam.
    EXPECT_EQ(ten.Comments[1].StatusCode, 3);

    request.Filter.StatusCode = 2;
    // The request is reused, so the limit of 10 has to be taken off again for the full list of
    // held comments.
    request.Filter.Number = 0;
    TJebWPGetCommentsResultRec held;
    Ok([&](TVeyBlogApi& c) { c.WPGetComments(request, held); });
    EXPECT_EQ(held.Comments.size(), 3);
}

TEST_F(WordPressDialect, TrackbackBecomesATrackbackComment) {
    const QString target = peer_.Value("WP_TRACKBACK_POST");
    // An "&" in the post's address must not cut the form.
    // A fresh address and title: WordPress refuses a repeated trackback.
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString postURL = QStringLiteral("http://127.0.0.1/source?a=%1&title=cut").arg(run);
    bool accepted = false;
    // By position: the trackback address, the post's address, the blog name, an empty excerpt and
    // the title.
    Ok([&](TVeyBlogApi& c) {
        c.PostTrackBack(
            {peer_.Value("WP_URL") + QStringLiteral("/wp-trackback.php?p=") + target, postURL,
             QStringLiteral("Other Blog"), QString(), QStringLiteral("Caf\u00e9 & more ") + run},
            accepted);
    });
    EXPECT_TRUE(accepted);
    // The run number picks out this trackback among those of earlier runs. QString::arg leaves
    // "%%" as it stands, and LIKE treats two wildcards in a row as one. The "&" after the number
    // also matches the stored "&amp;".
    const QString where =
        QStringLiteral(
            " FROM wp_comments WHERE comment_post_ID = %1 AND comment_author_url LIKE '%%a=%2&%%'")
            .arg(target.toInt())
            .arg(run);
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_type") + where), QStringLiteral("trackback"));
    // WordPress stores the address HTML-escaped; the whole of it arrived.
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_author_url") + where),
              QStringLiteral("http://127.0.0.1/source?a=%1&amp;title=cut").arg(run));
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_author") + where), QStringLiteral("Other Blog"));
    // The title stands in for the empty excerpt.
    EXPECT_TRUE(Sql(QStringLiteral("SELECT comment_content") + where)
                    .contains(QStringLiteral("Caf\u00e9 &amp; more")));
}

// WordPress fetches the source page and looks for a link to the target, so both posts must be
// published and the link in place before the ping is sent.
TEST_F(WordPressDialect, PingbackIsAcceptedOnceAndRefusedTheSecondTime) {
    TVeyMetaWeblogNewPostRec request;
    request.BlogId = kBlog;
    request.UserName = user_;
    request.Password = password_;
    request.Content.Title = QStringLiteral("Pingback target");
    request.Content.Description = QStringLiteral("target");
    request.Content.AllowPings = 1;  // the peer closes pings by default
    TVeyMetaWeblogNewPostResultRec target;
    Ok([&](TVeyBlogApi& c) { c.MetaWeblogNewPost(request, target); });
    const QString targetURL = peer_.Value("WP_URL") + QStringLiteral("/?p=") + target.PostId;
    const QString source = NewPost(QStringLiteral("Pingback source"));
    // NewPost writes a fixed body, so the link to the target is added by an edit. The title is
    // sent again along with it.
    TVeyMetaWeblogEditPostRec edit{source, user_, password_, {}, 0};
    edit.Content.Title = QStringLiteral("Pingback source");
    edit.Content.Description =
        QStringLiteral("<p>See <a href=\"%1\">the target</a> here.</p>").arg(targetURL);
    bool edited = false;
    Ok([&](TVeyBlogApi& c) { c.MetaWeblogEditPost(edit, edited); });
    const QString sourceURL = peer_.Value("WP_URL") + QStringLiteral("/?p=") + source;

    TVeyPostPingBackResultRec first;
    Ok([&](TVeyBlogApi& c) { c.PingBackPing({sourceURL, targetURL}, first); });
    EXPECT_TRUE(first.Accepted);
    EXPECT_FALSE(first.Message.isEmpty());
    // The target is new and this ping is its only comment, so the query yields the single row that
    // Query needs.
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_type FROM wp_comments WHERE comment_post_ID = %1")
                      .arg(target.PostId.toInt())),
              QStringLiteral("pingback"));

    TVeyPostPingBackResultRec second;
    // Ok would report the expected refusal as a failure, so this call uses a client directly and
    // reads its status here.
    auto client = Client();
    client->PingBackPing({sourceURL, targetURL}, second);
    TVeyExecutionStatusRec status;
    client->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_FALSE(second.Accepted);
    // WordPress answers a repeated ping with an XML-RPC fault, which the client reports under this
    // error class.
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebServerError"));
}

}  // namespace
