// The WordPress blog list, pages, categories, authors, Blogger 1.0 posts,
// trackback and pingback through the mapper with the WordPress vector,
// read back from the peer's database.

#include "WordPressMapperSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QString kBlog = QStringLiteral("1");

// As the post and page tests share wp_posts, one reader serves both; comments, terms and users are
// read with direct SQL.
class MapperWordPressPages : public TPeerAdminMapperTest {
protected:
    // Reads one column of the wp_posts row with this ID. A deleted row gives an empty string,
    // which the page deletion test counts on.
    QString Column(const char* column, const QString& id) const {
        return Cast("wp_posts", "ID", column, id);
    }
};

// The tag comes first, because a tag gets into the blog's list by being used: the post's unique
// keyword creates it, and the blog list must then contain it.
TEST_F(MapperWordPressPages, TheBlogListCarriesTagsAndPageTemplates) {
    TVeyUINewPostInfoRec post;
    post.BlogId = kBlog;
    post.Title = QStringLiteral("Tagged");
    post.Description = QStringLiteral("x");
    post.Keywords = QStringLiteral("listtag") + Run();
    TVeyUINewPostResultRec created;
    mapper_->NewPost(post, 0, created, 0);
    ExpectSuccess(created.Status);

    TVeyUIGetBlogListsResultRec blogs;
    mapper_->GetUsersBlogs(0, blogs, VeyApi::WPGetUsersBlogs);
    ExpectSuccess(blogs.Status);
    // The peer account sees a single blog. The check is fatal since the reference below is taken
    // from the first entry.
    ASSERT_EQ(blogs.Blogs.size(), 1);
    const TVeyBloggerGetUsersBlogsItemResultRec& blog = blogs.Blogs.first();
    EXPECT_EQ(blog.BlogId, kBlog);
    EXPECT_TRUE(blog.Tags.contains(post.Keywords));
    // Calling last() on an empty list is not allowed, so this has to stop the test. The default
    // template is expected at the end of the list.
    ASSERT_FALSE(blog.PageTemplates.isEmpty());
    EXPECT_EQ(blog.PageTemplates.last().ServerTemplateId, QStringLiteral("default"));
    EXPECT_EQ(blog.PageTemplates.last().Description, QStringLiteral("Default"));
}

// Pages use the same mapper methods as posts; the second argument is 1 for a page where the post
// tests pass 0. The test creates a parent and a child, reads and edits the parent, finds it in the
// recent list and deletes the child.
TEST_F(MapperWordPressPages, PagesTravelThroughThePostOperationsWithThePageFlag) {
    TVeyUINewPostInfoRec page;
    page.BlogId = kBlog;
    page.Title = QStringLiteral("About & us ") + Run();
    page.Description = QStringLiteral("<p>Page body</p>");
    page.Slug = QStringLiteral("about-") + Run();
    page.PageOrder = 3;
    TVeyUINewPostResultRec created;
    mapper_->NewPost(page, 1, created, 0);
    ExpectSuccess(created.Status);
    const QString id = created.PostId;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Column("post_type", id), QStringLiteral("page"));
    EXPECT_EQ(Column("post_parent", id), QStringLiteral("0"));
    EXPECT_EQ(Column("post_title", id), page.Title);
    EXPECT_EQ(Column("menu_order", id), QStringLiteral("3"));
    // PostStatus was left alone, which publishes; the child below sets it to 1 and is stored as a
    // draft.
    EXPECT_EQ(Column("post_status", id), QStringLiteral("publish"));
    // The template is kept in wp_postmeta and not in the page's row. The request named none, and
    // "default" is expected.
    const QString templateMeta =
        Sql(QStringLiteral("SELECT meta_value FROM wp_postmeta WHERE post_id = %1 AND meta_key = "
                           "'_wp_page_template'")
                .arg(id));
    EXPECT_EQ(templateMeta, QStringLiteral("default"));

    // Copies the parent's record, then changes what must differ. The slug is cleared so that the
    // child does not ask for the one the parent already uses.
    TVeyUINewPostInfoRec child = page;
    child.Title = QStringLiteral("Child");
    child.Slug.clear();
    // Ties the child to the page made above, whose own post_parent is "0" because no parent was
    // given.
    child.PageParentId = id;
    child.PostStatus = 1;
    TVeyUINewPostResultRec childCreated;
    mapper_->NewPost(child, 1, childCreated, 0);
    ExpectSuccess(childCreated.Status);
    EXPECT_EQ(Column("post_parent", childCreated.PostId), id);
    EXPECT_EQ(Column("post_status", childCreated.PostId), QStringLiteral("draft"));

    TVeyUIGetPostResultRec got;
    // Reads the parent back before the edit, so title, order and slug are still those of the first
    // request.
    mapper_->GetPost({kBlog, id, {}}, 1, got, 0);
    ExpectSuccess(got.Status);
    EXPECT_EQ(got.Title, page.Title);
    EXPECT_EQ(got.PageParentId, QStringLiteral("0"));
    EXPECT_EQ(got.PageOrder, 3);
    EXPECT_EQ(got.Slug, page.Slug);

    TVeyUIEditPostInfoRec edit;
    edit.BlogId = kBlog;
    edit.PostId = id;
    edit.Title = QStringLiteral("Edited page");
    edit.Description = QStringLiteral("<p>New body</p>");
    // A made-up address the peer would not produce. Getting it back shows that the result's
    // permalink is taken from the request.
    edit.Permalink = QStringLiteral("http://kept.invalid/");
    TVeyUIEditPostResultRec edited;
    mapper_->EditPost(edit, 1, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(edited.Permalink, edit.Permalink);
    EXPECT_EQ(Column("post_title", id), QStringLiteral("Edited page"));

    TVeyUIGetRecentPostsInfoRec recent;
    recent.BlogId = kBlog;
    // Large enough that the page just made should be on the list even when earlier runs left pages
    // behind.
    recent.Count = 100;
    TVeyUIGetRecentPostsResultRec pages;
    mapper_->GetRecentPosts(recent, 1, pages, 0);
    ExpectSuccess(pages.Status);
    // Searched by id, since the position depends on what other pages the peer holds.
    const auto found = std::find_if(pages.Items.begin(), pages.Items.end(),
                                    [&](const auto& item) { return item.PostId == id; });
    ASSERT_NE(found, pages.Items.end());
    EXPECT_EQ(found->Title, QStringLiteral("Edited page"));

    TVeyUIDeletePostResultRec deleted;
    TVeyUIDeletePostInfoRec gone;
    gone.BlogId = kBlog;
    gone.PostId = childCreated.PostId;
    mapper_->DeletePost(gone, 1, deleted, 0);
    ExpectSuccess(deleted.Status);
    EXPECT_TRUE(deleted.Done);
    // WordPress may move a deleted page to the trash or remove the row, depending on its setup, so
    // both a "trash" status and an empty answer pass.
    const QString status = Column("post_status", childCreated.PostId);
    EXPECT_TRUE(status.isEmpty() || status == QStringLiteral("trash")) << status.toStdString();
}

// WordPress keeps term names with the ampersand escaped. The test checks that escaped form in the
// database and the plain form in what the mapper answers, first for a category and then for an
// author.
TEST_F(MapperWordPressPages, CategoriesAndAuthorsComeBackDecoded) {
    const QString name = QStringLiteral("Fish & Chips ") + Run();
    TVeyUINewCategoryInfoRec request;
    request.BlogId = kBlog;
    request.Category = {name, QString(), QStringLiteral("0"), QStringLiteral("Fried & salted")};
    TVeyUINewCategoryResultRec created;
    mapper_->NewCategory(request, 0, created, VeyApi::WPNewCategory);
    ExpectSuccess(created.Status);
    ASSERT_FALSE(created.CategoryId.isEmpty());
    // The stored name differs from the one sent: its ampersand became the escaped entity.
    // Comparing with the plain name here would fail.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT name FROM wp_terms WHERE term_id = %1").arg(created.CategoryId)),
        QString(name).replace(QLatin1String("&"), QLatin1String("&amp;")));

    TVeyUIGetBlogListCategoriesResultRec categories;
    mapper_->GetBlogListCategories({kBlog, QString()}, 0, categories, VeyApi::WPGetCategories);
    ExpectSuccess(categories.Status);
    // Matched by the id from the creation call, so a match on the name does not hide a name that
    // was decoded wrongly.
    const auto found =
        std::find_if(categories.Categories.begin(), categories.Categories.end(),
                     [&](const auto& c) { return c.CategoryId == created.CategoryId; });
    ASSERT_NE(found, categories.Categories.end());
    // The plain ampersand is back, so the escaping seen in wp_terms does not reach the caller.
    EXPECT_EQ(found->CategoryName, name);
    // WordPress answers the name as the description.
    EXPECT_EQ(found->Description, name);

    // Writes an already escaped display name straight into the table, so the author list has
    // something to decode whatever the account was called before.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("UPDATE wp_users SET display_name = 'Ann &amp; Co' WHERE user_login = '%1'")
            .arg(peer_.Value("WP_AUTHOR_USER"))));
    TVeyUIGetAuthorsResultRec authors;
    mapper_->GetAuthors({kBlog}, 0, authors, VeyApi::WPGetAuthors);
    ExpectSuccess(authors.Status);
    const auto author =
        std::find_if(authors.Authors.begin(), authors.Authors.end(),
                     [&](const auto& a) { return a.UserLogin == peer_.Value("WP_AUTHOR_USER"); });
    ASSERT_NE(author, authors.Authors.end());
    EXPECT_EQ(author->DisplayName, QStringLiteral("Ann & Co"));
    // The address stays empty for this call, even though the user was found by login.
    EXPECT_TRUE(author->EMail.isEmpty());
}

// The Blogger 1.0 call has no title parameter, and WordPress looks for a title element inside the
// content instead. The title must therefore end up in post_title, and the element must be gone
// from the stored body.
TEST_F(MapperWordPressPages, ABlogger1PostKeepsItsTitle) {
    TVeyUINewPostInfoRec post;
    post.BlogId = kBlog;
    post.Title = QStringLiteral("Blogger title ") + Run();
    // This call takes its body from Content, where the other post tests fill Description.
    post.Content = QStringLiteral("<p>Blogger body</p>");
    TVeyUINewPostResultRec created;
    mapper_->NewPost(post, 0, created, VeyApi::BloggerNewPost);
    ExpectSuccess(created.Status);
    ASSERT_FALSE(created.PostId.isEmpty());
    EXPECT_EQ(Column("post_title", created.PostId), post.Title);
    EXPECT_TRUE(Column("post_content", created.PostId).contains(QStringLiteral("Blogger body")));
    EXPECT_FALSE(Column("post_content", created.PostId).contains(QStringLiteral("<title>")));
}

// The comment is inserted with SQL, so this test does not depend on the mapper being able to
// create one.
TEST_F(MapperWordPressPages, ACommentIsDeleted) {
    const QString run = Run();
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_comments (comment_post_ID, comment_author, comment_content, "
                       "comment_date, comment_date_gmt, comment_approved) VALUES (%1, 'Eve', '%2', "
                       "NOW(), UTC_TIMESTAMP(), '1')")
            .arg(peer_.Value("WP_TRACKBACK_POST"), run)));
    // The run text is the whole comment content, which makes it a key for finding the id the
    // database assigned.
    const QString id =
        Sql(QStringLiteral(
                "SELECT CAST(comment_ID AS CHAR) FROM wp_comments WHERE comment_content = '%1'")
                .arg(run));
    ASSERT_FALSE(id.isEmpty());
    TVeyUIDeleteCommentResultRec deleted;
    mapper_->DeleteComment({kBlog, id}, 0, deleted, VeyApi::WPDeleteComment);
    ExpectSuccess(deleted.Status);
    EXPECT_TRUE(deleted.Done);
    // As with pages, the row may be gone or be kept with the status "trash"; either counts as
    // deleted.
    const QString approved = Sql(
        QStringLiteral("SELECT comment_approved FROM wp_comments WHERE comment_ID = %1").arg(id));
    EXPECT_TRUE(approved.isEmpty() || approved == QStringLiteral("trash"))
        << approved.toStdString();
}

// The target has to exist before the source, because the source's body links to the target's id,
// and WordPress accepts a pingback only when the source page really contains that link.
TEST_F(MapperWordPressPages, TrackbackAndPingbackBetweenTwoPosts) {
    const QString run = Run();
    TVeyUINewPostInfoRec target;
    target.BlogId = kBlog;
    target.Title = QStringLiteral("Target ") + run;
    target.Description = QStringLiteral("target");
    // WordPress refuses trackbacks and pingbacks to a post whose pings are closed, so they are
    // opened here whatever the blog's default.
    target.AllowPings = 1;
    TVeyUINewPostResultRec targetCreated;
    mapper_->NewPost(target, 0, targetCreated, 0);
    ExpectSuccess(targetCreated.Status);
    // The plain query form of a post address works whatever permalink structure the peer is set
    // to.
    const QString targetURL = peer_.Value("WP_URL") + QStringLiteral("/?p=") + targetCreated.PostId;

    TVeyUINewPostInfoRec source;
    source.BlogId = kBlog;
    source.Title = QStringLiteral("Source ") + run;
    source.Description = QStringLiteral("<p>See <a href=\"%1\">the target</a>.</p>").arg(targetURL);
    TVeyUINewPostResultRec sourceCreated;
    mapper_->NewPost(source, 0, sourceCreated, 0);
    ExpectSuccess(sourceCreated.Status);
    const QString sourceURL = peer_.Value("WP_URL") + QStringLiteral("/?p=") + sourceCreated.PostId;

    TVeyUIPostTrackBackResultRec tracked;
    // The extra tb parameter makes this source address differ from the one the pingback sends.
    // WordPress turns down a second ping to a post from an address it already has, so with equal
    // addresses the pingback below would fail.
    mapper_->PostTrackBack(
        {peer_.Value("WP_URL") + QStringLiteral("/wp-trackback.php?p=") + targetCreated.PostId,
         sourceURL + QStringLiteral("&tb=") + run, QStringLiteral("Source blog"),
         QStringLiteral("An excerpt"), source.Title},
        tracked);
    ExpectSuccess(tracked.Status);
    EXPECT_TRUE(tracked.Done);

    TVeyUIPostPingBackResultRec pinged;
    // The endpoint is passed in directly, so this goes to the converter and not through a mapper
    // method.
    mapper_->Converter().PostPingBackTo(peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"),
                                        {sourceURL, targetURL, QString()}, pinged);
    ExpectSuccess(pinged.Status);
    EXPECT_TRUE(pinged.Accepted);
    // Sorting inside the query makes the expected text independent of arrival order, and the full
    // comparison shows exactly one of each. Moderation status does not matter, as the query does
    // not filter on it.
    EXPECT_EQ(Sql(QStringLiteral("SELECT GROUP_CONCAT(comment_type ORDER BY comment_type) FROM "
                                 "wp_comments WHERE comment_post_ID = %1")
                      .arg(targetCreated.PostId)),
              QStringLiteral("pingback,trackback"));
}

}  // namespace

namespace {

// Calls the converter's download directly, where the mapper's GetComments test goes through a
// request record. The page size of 10 is below the 25 expected comments, so a single page cannot
// satisfy it.
TEST_F(MapperWordPressPages, TheNewerOnlyCommentDownloadRunsOverSeveralPages) {
    // Far-future dates keep the other tests' comments older than since.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("DELETE FROM wp_comments WHERE comment_date_gmt >= '2090-01-01'")));
    QStringList rows;
    // Makes 26 rows: minute 0 falls exactly on since and minutes 1 to 25 are later.
    for (int minute = 0; minute <= 25; ++minute)
        rows.append(QStringLiteral("(%1, 'Eve', 'later %2', DATE_ADD('2090-01-01 12:00:00', "
                                   "INTERVAL %2 MINUTE), DATE_ADD('2090-01-01 12:00:00', "
                                   "INTERVAL %2 MINUTE), '1')")
                        .arg(peer_.Value("WP_TRACKBACK_POST"))
                        .arg(minute));
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_comments (comment_post_ID, comment_author, comment_content, "
                       "comment_date, comment_date_gmt, comment_approved) VALUES ") +
        rows.join(QLatin1Char(','))));
    // Built in UTC to match comment_date_gmt and turned into local time only when it is passed on.
    const QDateTime since(QDate(2090, 1, 1), QTime(12, 0), QTimeZone::utc());
    TJebWPCommentDetailArray comments;
    TVeyExecutionStatusRec status;
    mapper_->Converter().DownloadWPComments(
        host_, kBlog, 1, 10, DateTimeFromQDateTime(since.toLocalTime()), true, comments, status);
    ExpectSuccess(status);
    // 25 later comments; the one at since itself ends the download.
    ASSERT_EQ(comments.size(), 25);
    // Newest first: minutes 25 to 16, then 15 to 6, then 5 to 1 before minute 0 stops the
    // download.
    EXPECT_EQ(comments.first().Content, QStringLiteral("later 25"));
    EXPECT_EQ(comments.last().Content, QStringLiteral("later 1"));
}

}  // namespace
