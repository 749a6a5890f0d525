/*
 * Sends the editor window the messages that announce a finished publish and synced comments, then
 * checks the article's post records, the slug field and the status line. Both messages carry an
 * article id, and one meant for another article must change nothing. The last part opens a second
 * window to check the status text an already published article starts with.
 */
#include "EditorWindowFixture.h"
#include "KibRoTaskPublishComplete.h"
#include "MessageWindow.h"

#include <QLabel>

namespace {

using EditorPostStatus = EditorWithArchive;

TEST_F(EditorPostStatus, AFinishedPublishFillsTheSlugDateLinkAndCategoriesOfItsArticleOnly) {
    TfrmKibRichTextEditor& window = OpenStored();
    IPtr<IJovArticleTaskProperties> properties;
    task_->GetProperties(properties);
    IPtr<IVeyBlogPostList> posts = properties->GetBlogPostList();
    ASSERT_TRUE(posts);
    // The post entry for blog 12 has to exist beforehand, as its date is read on the next line and
    // again after each message.
    posts->AddNew(ArticleId(), 12);
    const TDateTime before = posts->FindByBlogId(12)->GetPostDateTime();
    auto* slug = window.findChild<QLineEdit*>(QStringLiteral("edtSlug"));

    TVeyPublishBlogCompleteRec record;
    record.Kind = 10;
    record.ArticleId = ArticleId();
    record.BlogId = 12;
    record.Slug = QStringLiteral("harbour-notes");
    record.PostDate = EncodeDateTime(2026, 4, 2, 8, 30);
    record.Permalink = QStringLiteral("http://127.0.0.1/?p=7");
    record.Categories = {{QStringLiteral("5"), QStringLiteral("Travel"), QString(), 0}};

    // Another article's record changes nothing here.
    SendMessage(window.Handle(), WM_KIB_ARTICLE_PUBLISHED, WPARAM(&record), ArticleId() + 1);
    EXPECT_TRUE(slug->text().isEmpty());
    EXPECT_DOUBLE_EQ(posts->FindByBlogId(12)->GetPostDateTime(), before);

    // SendMessage returns only after the window has handled the message, so passing the address of
    // a local record is valid.
    SendMessage(window.Handle(), WM_KIB_ARTICLE_PUBLISHED, WPARAM(&record), ArticleId());
    EXPECT_EQ(slug->text(), QStringLiteral("harbour-notes"));
    EXPECT_FALSE(window.IsModified()) << "the slug came from the blog, not from the user";
    IPtr<IVeyBlogPostInfo> post = posts->FindByBlogId(12);
    EXPECT_DOUBLE_EQ(post->GetPostDateTime(), record.PostDate);
    // The archive rebuilds from this record: the post keeps its address.
    EXPECT_EQ(post->GetPermalink(), record.Permalink);
    ASSERT_EQ(post->GetCategories().size(), 1);
    EXPECT_EQ(post->GetCategories()[0].CategoryId, QStringLiteral("5"));
    EXPECT_EQ(post->GetCategories()[0].Name, QStringLiteral("Travel"));
}

TEST_F(EditorPostStatus, TheStatusLineCountsPostsAndNewComments) {
    TfrmKibRichTextEditor& window = OpenStored();
    EXPECT_EQ(window.PostStatusLabel()->text(), QStringLiteral("This entry is not published yet"));
    // The order of the rows matters. The third row sends 9 comments for another article and
    // expects the text left by the second; placed after the first row it would have to expect "3
    // new comment found".
    const struct {
        int32_t Article;
        int32_t Comments;
        QString Shown;
    } cases[] = {
        {ArticleId(), 3, QStringLiteral("3 new comment found")},
        {ArticleId(), 0, QStringLiteral("No new comment")},
        {ArticleId() + 1, 9, QStringLiteral("No new comment")},  // another article's
    };
    for (const auto& c : cases) {
        SendMessage(window.Handle(), WM_KIB_COMMENTS_SYNCED, WPARAM(c.Article), c.Comments);
        EXPECT_EQ(window.PostStatusLabel()->text(), c.Shown) << c.Comments;
        EXPECT_FALSE(window.IsPostStatusBusy());
    }
    CloseWindow();

    task_ = MakeTask();
    task_->NewDocument(1, 0, -2, 0);
    hasAccount_ = true;
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    // Kept as a copy so the new hook can call the factory it replaces; the hook captures it by
    // value and so does not depend on this local.
    const auto make = hooks.MakeFrame;
    hooks.MakeFrame = [this, make](TKibEditorFrameKind kind, QWidget* parent) {
        auto frame = make(kind, parent);
        // The post count is set before the frame is returned to the window, so the first status
        // text already counts 2 posts.
        if (archive_ && kind == TKibEditorFrameKind::Archive)
            archive_->Posts = 2;
        return frame;
    };
    SetKibEditorWindowHooks(std::move(hooks));
    TfrmKibRichTextEditor& again = Open(task_);
    EXPECT_EQ(again.PostStatusLabel()->text(), QStringLiteral("This entry is published to 2 blog"));
}

}  // namespace
