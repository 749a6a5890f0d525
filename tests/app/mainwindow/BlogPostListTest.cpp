#include "BlogSideStore.h"
#include "KibBlogPostMaintenance.h"
#include "KibDataBlogPost.h"

namespace {

using BlogPostList = BlogSideStore;

QStringList Titles(TdmBlogPost& module) {
    return ColumnOf(module.cdsBlogPost, QStringLiteral("CVKDAR_ARTICLE_TITLE"));
}

TJovPostPropertyInfoRec Saved(int32_t id, int32_t article, int32_t blog, uint8_t type,
                              TDateTime when = Now()) {
    TJovPostPropertyInfoRec info;
    info.PostPropertyId = id;
    info.ArticleId = article;
    info.BlogId = blog;
    info.PostType = type;
    info.PostDateTime = when;
    return info;
}

TEST_F(BlogPostList, PostsNewestFirstPagesByOrderUnderTheMainPageRow) {
    TdmBlogPost module;
    module.LoadForBlog(11, kBlogPostTypePosts, 7);
    // Only posts with a server id; an empty type counts as a post.
    EXPECT_EQ(Titles(module), QStringList({"Bravo", "Alpha"}));
    EXPECT_EQ(module.cdsBlogPost.FieldValue("BlogName").toString(), "First");
    EXPECT_TRUE(module.cdsBlogPost.FieldValue("Published").toBool());
    EXPECT_EQ(module.cdsBlogPost.FieldValue("ArticleFormat").toInt(), 1);  // type 51

    module.LoadForBlog(11, kBlogPostTypePages, 7);
    // Unpublished pages too, by page order.
    EXPECT_EQ(Titles(module), QStringList({"Echo", "Delta"}));
    module.ShowMainPageRow(true);
    EXPECT_EQ(Titles(module), QStringList({"Main Page (no parent)", "Echo", "Delta"}));
    module.First();
    TKibPageInfoRec page{7, "x", "y"};
    module.GetFocusedPage(page);
    EXPECT_EQ(page.ParentId, 0);
    EXPECT_TRUE(page.Text1.isEmpty() && page.Text2.isEmpty());
    module.FocusPost(105);
    module.GetFocusedPage(page);
    EXPECT_EQ(page.ParentId, 105);
    EXPECT_EQ(page.Text1, "pg5");
    EXPECT_EQ(page.Text2, "Echo");
    EXPECT_EQ(module.GetArticleIdOfPost(104), 4);
    EXPECT_EQ(module.GetArticleIdOfPost(999), 0);
    module.ShowMainPageRow(false);
    EXPECT_EQ(Titles(module), QStringList({"Echo", "Delta"}));

    // Both types together, published or not.
    module.Load(kBlogPostListBlog, 11, 7, false, 9);
    EXPECT_EQ(module.cdsBlogPost.RecordCount(), 5);
}

TEST_F(BlogPostList, AccountListTakesEveryBlogOfTheAccount) {
    TdmBlogPost account;
    account.Load(kBlogPostListAccount, 1, 7, true, kBlogPostTypePosts);
    EXPECT_EQ(Titles(account), QStringList({"Foxtrot", "Bravo", "Alpha"}));
    TdmBlogPost blog;
    blog.Load(kBlogPostListBlog, 11, 7, true, kBlogPostTypePosts);

    // A post saved for the account's other blog joins the account list only.
    Execute("update JEB_VKD_POST_PROPERTY set CVKDPP_CVKDBL_ID = 12 where CVKDPP_ID = 103");
    dmBlogPostMaintenance().NotifyPostChanged(Saved(103, 3, 12, 0));
    EXPECT_EQ(account.cdsBlogPost.RecordCount(), 4);
    EXPECT_EQ(blog.cdsBlogPost.RecordCount(), 2);
    // Another account's blog, a page, and a post of a list that never loaded: nothing.
    dmBlogPostMaintenance().NotifyPostChanged(Saved(107, 1, 21, 0));
    dmBlogPostMaintenance().NotifyPostChanged(Saved(104, 4, 11, 1));
    EXPECT_EQ(account.cdsBlogPost.RecordCount(), 4);
    EXPECT_EQ(blog.cdsBlogPost.RecordCount(), 2);
    TdmBlogPost idle;
    dmBlogPostMaintenance().NotifyPostChanged(Saved(101, 1, 11, 0));
    EXPECT_FALSE(idle.cdsBlogPost.Active());

    EXPECT_EQ(account.GetAccountPostCount(1), 3);
    EXPECT_EQ(account.GetBlogPostCount(11), 2);
}

TEST_F(BlogPostList, LiveRowTakesTheArticleAsStored) {
    TdmBlogPost module;
    module.Load(kBlogPostListBlog, 11, 7, false, kBlogPostTypePosts);
    module.RemoveRow(103);
    ASSERT_EQ(module.cdsBlogPost.RecordCount(), 2);
    dmBlogPostMaintenance().NotifyPostChanged(Saved(103, 3, 11, 0));
    ASSERT_TRUE(module.cdsBlogPost.Locate("CVKDPP_ID", 103));
    TClientDataSet& row = module.cdsBlogPost;
    EXPECT_EQ(row.FieldValue("CVKDAR_ARTICLE_TITLE").toString(), "Charlie");
    EXPECT_EQ(row.FieldValue("DraftIconIndex").toInt(), 1);  // article 3 is a draft
    EXPECT_EQ(QDateTimeFromDateTime(row.FieldValue("ArticleDateTime").toDouble()).date(),
              QDate(2024, 3, 1));
    EXPECT_EQ(row.FieldValue("CVKDPP_GUID").toString(), "GUID103");

    // The first article is locked: an edit keeps the lock as stored.
    dmBlogPostMaintenance().NotifyPostChanged(Saved(101, 1, 11, 0));
    ASSERT_TRUE(module.cdsBlogPost.Locate("CVKDPP_ID", 101));
    EXPECT_EQ(row.FieldValue("LockIconIndex").toInt(), 1);
    EXPECT_EQ(module.cdsBlogPost.RecordCount(), 3);
}

TEST_F(BlogPostList, FocusSurvivesAReloadWhileTheRowStays) {
    TdmBlogPost module;
    module.LoadForBlog(11, kBlogPostTypePosts, 7);
    module.FocusPost(101);
    module.LoadForBlog(11, kBlogPostTypePosts, 7);
    EXPECT_EQ(module.cdsBlogPost.FieldValue("CVKDPP_ID").toInt(), 101);
    module.FocusPost(999);  // unknown: stays
    EXPECT_EQ(module.cdsBlogPost.FieldValue("CVKDPP_ID").toInt(), 101);
    QString title;
    module.GetFocusedTitle(title);
    EXPECT_EQ(title, "Alpha");
    // Gone after the reload: the first row.
    Execute("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_ID = '' where CVKDPP_ID = 101");
    module.LoadForBlog(11, kBlogPostTypePosts, 7);
    EXPECT_EQ(module.cdsBlogPost.FieldValue("CVKDPP_ID").toInt(), 102);
}

// Every post of the fixture was made on 15 December 2025.
class BlogPostRanges : public BlogSideStore {
protected:
    QString PostDate() const override { return QStringLiteral("'2025-12-15'"); }
};

TEST_F(BlogPostRanges, EachRangeOnLoadAndByLiveUpdate) {
    struct Case {
        QDate today;
        int16_t range;
        bool listed;
    };
    const Case cases[] = {
        {{2025, 12, 15}, 0, true},  {{2025, 12, 16}, 0, false}, {{2025, 12, 16}, 1, true},
        {{2025, 12, 17}, 1, false}, {{2025, 12, 21}, 2, true},  {{2025, 12, 22}, 2, false},
        {{2025, 12, 14}, 2, false}, {{2025, 12, 31}, 3, true},  {{2026, 1, 10}, 3, false},
        {{2026, 1, 10}, 4, true},   {{2026, 2, 1}, 4, false},   {{2025, 1, 1}, 5, true},
        {{2026, 1, 1}, 5, false},   {{2026, 6, 1}, 6, true},    {{2027, 1, 1}, 6, false},
        {{2030, 1, 1}, 7, true},    {{2030, 1, 1}, 99, true},
    };
    const TDateTime december = EncodeDateTime(2025, 12, 15, 9, 30);
    for (const Case& c : cases) {
        TdmBlogPost module;
        module.SetTodaySource([&c] { return c.today; });
        module.LoadForBlog(11, kBlogPostTypePosts, c.range);
        EXPECT_EQ(module.cdsBlogPost.RecordCount(), c.listed ? 2 : 0)
            << c.today.toString(Qt::ISODate).toStdString() << " range " << c.range;
        // The same period decides a live row.
        module.RemoveRow(101);
        dmBlogPostMaintenance().NotifyPostChanged(Saved(101, 1, 11, 0, december));
        EXPECT_EQ(module.cdsBlogPost.Locate("CVKDPP_ID", 101), c.listed)
            << c.today.toString(Qt::ISODate).toStdString() << " range " << c.range;
    }
}

}  // namespace
