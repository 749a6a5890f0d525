// Comments that downloads bring in for a stored post (JEB_VKD_POST_COMMENT).
#include "FbDatabase.h"
#include "LannixBlogPost.h"

#include <QDateTime>
#include <QSet>

#include <stdexcept>

namespace {

struct TPostRow {
    int32_t BlogId = 0;
    QString ServerPostId;
};

bool ReadPost(TFbConnection& c, int32_t postId, TPostRow& row) {
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("select cast(CVKDPP_CVKDBL_ID as Integer), CVKDPP_POST_ID from "
                       "JEB_VKD_POST_PROPERTY where CVKDPP_ID = :POST"));
    q.SetParam(QStringLiteral("POST"), postId);
    q.Open();
    if (q.Eof())
        return false;
    row.BlogId = q.Field(0).toInt();
    row.ServerPostId = q.Field(1).toString();
    return true;
}

QSet<QString> KnownKeys(TFbConnection& c, int32_t blogId) {
    QSet<QString> keys;
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("select CVKDPCM_COMMENT_ID_HASH from JEB_VKD_POST_COMMENT where "
                       "CVKDPCM_CVKDBL_ID = :BLOG"));
    q.SetParam(QStringLiteral("BLOG"), blogId);
    for (q.Open(); !q.Eof(); q.Next())
        keys.insert(q.Field(0).toString());
    return keys;
}

void AddComment(TFbConnection& c, int32_t postId, const TPostRow& post,
                const TVeyIncomingCommentItemRec& comment) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_POST_COMMENT (CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH, "
        "CVKDPCM_COMMENT_PID, CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CONTENT, "
        "CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_STATUS, CVKDPCM_PUBLISH_DATE, "
        "CVKDPCM_CVKDPP_ID, CVKDPCM_SERVER_POST_ID, CVKDPCM_CVKDBL_ID, CVKDPCM_AUTHOR_NAME, "
        "CVKDPCM_TASK_STATUS) values (:ID, :KEY, '', '', :CONTENT, :CONTENT, :LINK, "
        ":STATUS, :DATE, :POST, :SERVER_POST, :BLOG, :AUTHOR, 0)"));
    q.SetParam(QStringLiteral("ID"), comment.CommentId);
    q.SetParam(QStringLiteral("KEY"), comment.Key);
    q.SetParam(QStringLiteral("CONTENT"), comment.Content);
    q.SetParam(QStringLiteral("LINK"), comment.Permalink);
    q.SetParam(QStringLiteral("STATUS"), kCommentApproved);
    q.SetParam(QStringLiteral("DATE"), IsNoDateTime(comment.Date)
                                           ? QDateTime::currentDateTime()
                                           : QDateTimeFromDateTime(comment.Date));
    q.SetParam(QStringLiteral("POST"), postId);
    q.SetParam(QStringLiteral("SERVER_POST"), post.ServerPostId);
    q.SetParam(QStringLiteral("BLOG"), post.BlogId);
    q.SetParam(QStringLiteral("AUTHOR"), comment.Author.left(255));
    q.Execute();
}

void NoteCheckTime(TFbConnection& c, int32_t postId, TDateTime when) {
    if (IsNoDateTime(when) || when <= 0)
        return;
    const QDateTime at = QDateTimeFromDateTime(when);
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_COMMENT_DATE_SYNC = :D, "
                       "CVKDPP_COMMENT_TIME_SYNC = :T where CVKDPP_ID = :POST"));
    q.SetParam(QStringLiteral("D"), at.date());
    q.SetParam(QStringLiteral("T"), at.time());
    q.SetParam(QStringLiteral("POST"), postId);
    q.Execute();
}

}  // namespace

void TLannixBlogPost::SaveIncomingComments(const TVeyPostIncomingCommentRec& Info, int32_t& Count,
                                           TJovExecResultRec& Result) {
    int32_t added = 0;
    Run(Result, [&](TFbConnection& c) {
        added = 0;
        TPostRow post;
        if (!ReadPost(c, Info.PostId, post))
            throw std::runtime_error("The post is not in the store.");
        QSet<QString> known = KnownKeys(c, post.BlogId);
        for (const TVeyIncomingCommentItemRec& comment : Info.Comments) {
            if (comment.Key.isEmpty() || known.contains(comment.Key))
                continue;
            AddComment(c, Info.PostId, post, comment);
            known.insert(comment.Key);
            ++added;
        }
        NoteCheckTime(c, Info.PostId, Info.CheckTime);
    });
    Count = Result.Result == 0 ? added : 0;
}
