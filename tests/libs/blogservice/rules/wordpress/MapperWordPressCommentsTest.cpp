// The WordPress comment conversions through the mapper with the WordPress
// vector, read back from the peer's database.

#include "WordPressMapperSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QString kBlog = QStringLiteral("1");

// The inherited mapper_ makes the calls under test and the inherited peer_ reaches the same blog's
// database, so an expectation can check what was stored and not only what the call answered.
class MapperWordPressComments : public TPeerAdminMapperTest {
protected:
    // Reads one column of the wp_comments row with this comment_ID. The id goes into a query, so
    // callers first check that it is not empty.
    QString Comment(const char* column, const QString& id) const {
        return Cast("wp_comments", "comment_ID", column, id);
    }

    // Publishes a post to hang comments on and returns its id. A gtest ASSERT cannot be used in a
    // function that returns a value, so a failed publish is only recorded here, and each caller
    // has to stop on an empty id itself.
    QString NewPost(const QString& title) {
        TVeyUINewPostInfoRec post;
        post.BlogId = kBlog;
        post.Title = title;
        post.Description = QStringLiteral("commented");
        // Asked for outright, so the tests do not depend on the blog's default for new posts.
        post.AllowComments = 1;
        TVeyUINewPostResultRec created;
        mapper_->NewPost(post, 0, created, 0);
        EXPECT_TRUE(created.Status.Success) << created.Status.ErrorMessage.toStdString();
        return created.PostId;
    }
};

// One comment goes through its whole life here, and the steps depend on each other: the count
// needs the new comment, the status edit needs the text of the full edit, and the final read
// expects the result of both. The comment record is reused, so comment.Content is the text
// expected in the database at each point.
TEST_F(MapperWordPressComments, ACommentIsWrittenCountedEditedAndReadBack) {
    const QString run = Run();
    const QString post = NewPost(QStringLiteral("Commented ") + run);
    ASSERT_FALSE(post.isEmpty());

    TJebWPCommentInfoRec comment;
    comment.ParentId = QStringLiteral("0");
    comment.Content = QStringLiteral("First & best ") + run;
    TVeyUINewCommentResultRec created;
    mapper_->NewComment({kBlog, post, comment}, 0, created, 0);
    ExpectSuccess(created.Status);
    const QString id = created.CommentId;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Comment("comment_post_ID", id), post);
    EXPECT_EQ(Comment("comment_content", id), comment.Content);

    TVeyUIGetCommentCountResultRec counted;
    mapper_->GetCommentCount({kBlog, post}, 0, counted, 0);
    ExpectSuccess(counted.Status);
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(counted.Counts.size(), 1);
    EXPECT_EQ(counted.Counts[0].Total, 1);
    // The sum accepts either way the blog may file a new comment: approved gives 1 + 0, held for
    // moderation gives 0 + 1.
    EXPECT_EQ(counted.Counts[0].Approved + counted.Counts[0].AwaitingModeration, 1);

    // A full edit puts the comment on hold with a new text.
    comment.CommentId = id;
    // The record's status codes are not the database values: 2 is stored as "0" and, in the status
    // edit below, 1 is stored as "1".
    comment.StatusCode = 2;
    comment.Content = QStringLiteral("Edited ") + run;
    comment.Author = QStringLiteral("Eve");
    TVeyUIEditCommentResultRec edited;
    // The false asks for a full edit, which sends text and author as well as status; the second
    // call passes true to change the status alone.
    mapper_->EditComment({kBlog, false, comment}, 0, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(Comment("comment_approved", id), QStringLiteral("0"));
    EXPECT_EQ(Comment("comment_content", id), comment.Content);
    EXPECT_EQ(Comment("comment_author", id), QStringLiteral("Eve"));

    // A status edit approves it and leaves the text alone.
    TJebWPCommentInfoRec approve;
    approve.CommentId = id;
    approve.StatusCode = 1;
    // A marker text: if the status edit sent it, comment_content would no longer equal the
    // "Edited" text checked below.
    approve.Content = QStringLiteral("not sent");
    mapper_->EditComment({kBlog, true, approve}, 0, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(Comment("comment_approved", id), QStringLiteral("1"));
    EXPECT_EQ(Comment("comment_content", id), comment.Content);

    TVeyUIGetCommentResultRec one;
    // The same comment read through the mapper this time. The post title is not part of the
    // comment row, so this also covers the join to the post.
    mapper_->GetComment({kBlog, id}, 0, one, 0);
    ExpectSuccess(one.Status);
    EXPECT_EQ(one.Comment.CommentId, id);
    EXPECT_EQ(one.Comment.PostId, post);
    EXPECT_EQ(one.Comment.PostTitle, QStringLiteral("Commented ") + run);
    EXPECT_EQ(one.Comment.Content, comment.Content);
    EXPECT_EQ(one.Comment.Author, QStringLiteral("Eve"));
    EXPECT_EQ(one.Comment.CommentStatus, 1);
    EXPECT_EQ(one.Comment.ParentId, QStringLiteral("0"));

    TVeyUIGetCommentResultRec missing;
    // The id is taken to be far above any the peer has handed out. The call must report failure
    // and leave the result's comment empty.
    mapper_->GetComment({kBlog, QStringLiteral("999999")}, 0, missing, 0);
    EXPECT_FALSE(missing.Status.Success);
    EXPECT_TRUE(missing.Comment.CommentId.isEmpty());
}

// Creates "older" first and "newer" second, and expects them back newest first, with no comment
// from another post among them.
TEST_F(MapperWordPressComments, ThePostsCommentsAreItsOwnInAnswerOrder) {
    const QString run = Run();
    const QString post = NewPost(QStringLiteral("Two comments ") + run);
    ASSERT_FALSE(post.isEmpty());
    for (const char* text : {"older", "newer"}) {
        TJebWPCommentInfoRec comment;
        comment.ParentId = QStringLiteral("0");
        comment.Content = QLatin1String(text) + run;
        TVeyUINewCommentResultRec created;
        mapper_->NewComment({kBlog, post, comment}, 0, created, 0);
        ExpectSuccess(created.Status);
        // Two comments made in quick succession can carry the same second, which would leave their
        // order open. Moving the first one back to 2001, in both date columns, makes the order
        // certain.
        if (QLatin1String(text) == QLatin1String("older")) {
            ASSERT_TRUE(peer_.Execute(QStringLiteral("UPDATE wp_comments SET comment_date = "
                                                     "'2001-01-01', comment_date_gmt = "
                                                     "'2001-01-01' WHERE comment_ID = %1")
                                          .arg(created.CommentId)));
        }
    }
    TVeyUIGetPostCommentsInfoRec request;
    request.BlogId = kBlog;
    request.PostId = post;
    // Larger than the two comments made here, so a size of exactly 2 shows that the other posts'
    // comments were left out and not merely cut off.
    request.Count = 10;
    // Asks for approved comments, so the test also relies on the peer approving this account's
    // comments on arrival.
    request.CommentStatus = 1;
    TVeyUIGetPostCommentsResultRec comments;
    mapper_->GetPostComments(request, 0, comments, 0);
    ExpectSuccess(comments.Status);
    ASSERT_EQ(comments.Comments.size(), 2);
    EXPECT_EQ(comments.Comments[0].Content, QStringLiteral("newer") + run);
    EXPECT_EQ(comments.Comments[1].Content, QStringLiteral("older") + run);
    for (const TVeyCommentInfoRec& c : comments.Comments)
        EXPECT_EQ(c.PostId, post);
}

TEST_F(MapperWordPressComments, TheNewerOnlyDownloadTakesNothingAtSinceOrBefore) {
    // Far-future dates keep the other tests' comments older than since.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("DELETE FROM wp_comments WHERE comment_date_gmt >= '2090-01-01'")));
    QStringList rows;
    // Makes 25 rows, one a minute from 11:58 to 12:22. Two lie before since, one exactly at it and
    // 22 after it, so a limit that is off by one changes the count.
    for (int minute = -2; minute <= 22; ++minute)
        rows.append(QStringLiteral("(%1, 'Eve', 'at %2', DATE_ADD('2090-01-01 12:00:00', "
                                   "INTERVAL %2 MINUTE), DATE_ADD('2090-01-01 12:00:00', "
                                   "INTERVAL %2 MINUTE), '1')")
                        .arg(peer_.Value("WP_TRACKBACK_POST"))
                        .arg(minute));
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_comments (comment_post_ID, comment_author, comment_content, "
                       "comment_date, comment_date_gmt, comment_approved) VALUES ") +
        rows.join(QLatin1Char(','))));
    TVeyUIGetCommentsInfoRec request;
    request.BlogId = kBlog;
    request.Count = 10;
    // The rows hold 12:00 in UTC, while the request takes local time, so the same instant is
    // converted first. In a zone one hour ahead of UTC this passes 13:00.
    request.Since = DateTimeFromQDateTime(
        QDateTime(QDate(2090, 1, 1), QTime(12, 0), QTimeZone::utc()).toLocalTime());
    request.CommentStatus = 1;
    request.NewerOnly = 1;
    TVeyUIGetCommentsResultRec result;
    mapper_->GetComments(request, 0, result, 0);
    ExpectSuccess(result.Status);
    // Pages of 10, 10 and 10: the third ends at the comment at since.
    ASSERT_EQ(result.Comments.size(), 22);
    // Newest first: the first page covers minutes 22 to 13, the second 12 to 3, and the third adds
    // 2 and 1 before it meets minute 0.
    EXPECT_EQ(result.Comments.first().Content, QStringLiteral("at 22"));
    EXPECT_EQ(result.Comments.last().Content, QStringLiteral("at 1"));
    EXPECT_EQ(result.Comments.last().PostId, peer_.Value("WP_TRACKBACK_POST"));
    // Rows dated 2090 would otherwise head the newest-first lists of later tests. The same delete
    // at the start covers a run that stopped before this point.
    EXPECT_TRUE(peer_.Execute(
        QStringLiteral("DELETE FROM wp_comments WHERE comment_date_gmt >= '2090-01-01'")));
}

}  // namespace
