// Comments that downloads bring in for a stored post (JEB_VKD_POST_COMMENT).
#include "FbDatabase.h"
#include "LannixBlogPost.h"
#include "LannixCipher.h"
#include "LannixOptions.h"
#include "LannixQuery.h"

#include <QDateTime>
#include <QSet>

#include <stdexcept>

namespace {

// What a new comment row copies from its post.
struct TPostRow {
    int32_t BlogId = 0;
    QString ServerPostId;
};

bool ReadPost(TFbConnection& c, int32_t postId, TPostRow& row) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select cast(CVKDPP_CVKDBL_ID as Integer), CVKDPP_POST_ID from "
                            "JEB_VKD_POST_PROPERTY where CVKDPP_ID = :POST"),
             {{"POST", postId}});
    if (q.Eof())
        return false;
    row.BlogId = q.Field(0).toInt();
    row.ServerPostId = q.Field(1).toString();
    return true;
}

// Gathers the keys of the whole blog, not of one post, so a comment already stored under another
// post of the blog counts as known. One read here spares a query per comment.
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

// Stores a downloaded comment as approved and without a parent, with the same text in both content
// columns. A comment without a date gets the present time, and the author is cut to 255
// characters. The caller must have ruled out known keys, as nothing is checked here.
void AddComment(TFbConnection& c, int32_t postId, const TPostRow& post,
                const TVeyIncomingCommentItemRec& comment) {
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "insert into JEB_VKD_POST_COMMENT (CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH, "
            "CVKDPCM_COMMENT_PID, CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CONTENT, "
            "CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_STATUS, CVKDPCM_PUBLISH_DATE, "
            "CVKDPCM_CVKDPP_ID, CVKDPCM_SERVER_POST_ID, CVKDPCM_CVKDBL_ID, CVKDPCM_AUTHOR_NAME, "
            "CVKDPCM_TASK_STATUS) values (:ID, :KEY, '', '', :CONTENT, :CONTENT, :LINK, "
            ":STATUS, :DATE, :POST, :SERVER_POST, :BLOG, :AUTHOR, 0)"),
        {{"ID", comment.CommentId},
         {"KEY", comment.Key},
         {"CONTENT", comment.Content},
         {"LINK", comment.Permalink},
         {"STATUS", kCommentApproved},
         {"DATE", IsNoDateTime(comment.Date) ? QDateTime::currentDateTime()
                                             : QDateTimeFromDateTime(comment.Date)},
         {"POST", postId},
         {"SERVER_POST", post.ServerPostId},
         {"BLOG", post.BlogId},
         {"AUTHOR", comment.Author.left(255)}});
}

// Notes when the post's comments were last fetched; GetPostsForCommentDownload reads these two
// columns back. Without a usable time the earlier mark stays.
void NoteCheckTime(TFbConnection& c, int32_t postId, TDateTime when) {
    if (IsNoDateTime(when) || when <= 0)
        return;
    const QDateTime at = QDateTimeFromDateTime(when);
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_COMMENT_DATE_SYNC = :D, "
                            "CVKDPP_COMMENT_TIME_SYNC = :T where CVKDPP_ID = :POST"),
             {{"D", at.date()}, {"T", at.time()}, {"POST", postId}});
}

}  // namespace

// Adds the comments that the blog does not have yet and notes the check time, even if none was
// new. If b is already stored, the incoming keys a, a, b and an empty one add a single comment.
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
            // Without a key a comment could not be recognised next time and would be stored again
            // at each download.
            if (comment.Key.isEmpty() || known.contains(comment.Key))
                continue;
            AddComment(c, Info.PostId, post, comment);
            // Catches a key that comes twice in the same batch, which the set read at the start
            // cannot know.
            known.insert(comment.Key);
            ++added;
        }
        NoteCheckTime(c, Info.PostId, Info.CheckTime);
    });
    // A failure reports 0, even if some inserts had been run.
    Count = Result.Result == 0 ? added : 0;
}

namespace {

// The stored post of the blog that carries the server's id; 0 for none.
int32_t PostOfServerKey(TFbConnection& c, int32_t blogId, const QString& postKey) {
    // An empty key would also match posts whose stored server id is empty.
    if (postKey.isEmpty())
        return 0;
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select first 1 cast(CVKDPP_ID as Integer) from JEB_VKD_POST_PROPERTY "
                            "where CVKDPP_CVKDBL_ID = :BLOG and CVKDPP_POST_ID = :KEY order by "
                            "CVKDPP_ID"),
             {{"BLOG", blogId}, {"KEY", postKey}});
    return q.Eof() ? 0 : q.Field(0).toInt();
}

QVariant DateOrNow(TDateTime date) {
    return IsNoDateTime(date) ? QDateTime::currentDateTime() : QDateTimeFromDateTime(date);
}

}  // namespace

// Inserts a comment or updates the one with the same blog and key, so saving twice makes no second
// row. Saved gives the outcome: kCommentKnown for equal content, kCommentUpdated for changed
// content, and for a new row whether its post was found.
void TLannixBlogPost::SaveBlogPostComment(const TVeyBlogPostCommentRec& Comment, uint8_t& Saved,
                                          int32_t& CommentId, TJovExecResultRec& Result) {
    // Set before anything can go wrong, so the early return and a failure both leave
    // kCommentNotSaved and 0.
    Saved = kCommentNotSaved;
    CommentId = 0;
    // Without a key there is nothing to find the comment by; it is passed over and Result goes
    // back to its default.
    if (Comment.Comment.Key.isEmpty()) {
        Result = {};
        return;
    }
    uint8_t saved = kCommentNotSaved;
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        const TVeyIncomingCommentItemRec& item = Comment.Comment;
        TFbQuery find(c);
        RunQuery(find,
                 QStringLiteral("select cast(CVKDPCM_ID as Integer), CVKDPCM_CONTENT from "
                                "JEB_VKD_POST_COMMENT where CVKDPCM_CVKDBL_ID = :BLOG and "
                                "CVKDPCM_COMMENT_ID_HASH = :KEY"),
                 {{"BLOG", Comment.BlogId}, {"KEY", item.Key}});
        if (!find.Eof()) {
            id = find.Field(0).toInt();
            // Only the content decides. Equal content leaves the row as it is; otherwise content
            // and status are written together.
            const bool same = find.Field(1).toString() == item.Content;
            find.Close();
            saved = kCommentKnown;
            // Leaves the body only; the code after Run still hands out the id and the outcome.
            if (same)
                return;
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral("update JEB_VKD_POST_COMMENT set CVKDPCM_CONTENT = :CONTENT, "
                               "CVKDPCM_TEXT_CONTENT = :CONTENT, CVKDPCM_STATUS = :STATUS where "
                               "CVKDPCM_ID = :ID"),
                {{"CONTENT", item.Content}, {"STATUS", Comment.Status}, {"ID", id}});
            saved = kCommentUpdated;
            return;
        }
        find.Close();
        // May give 0, as a comment can arrive for a post that is not stored. It is still kept,
        // with a null post and the server's key beside it, so it counts for the blog but shows in
        // no post's list.
        const int32_t postId = PostOfServerKey(c, Comment.BlogId, Comment.PostKey);
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "insert into JEB_VKD_POST_COMMENT (CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH, "
                "CVKDPCM_COMMENT_PID, CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CONTENT, "
                "CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_STATUS, CVKDPCM_PUBLISH_DATE, "
                "CVKDPCM_CVKDPP_ID, CVKDPCM_SERVER_POST_ID, CVKDPCM_CVKDBL_ID, "
                "CVKDPCM_AUTHOR_NAME, CVKDPCM_AUTHOR_URL, CVKDPCM_AUTHOR_EMAIL, CVKDPCM_AUTHOR_IP, "
                "CVKDPCM_USER_ID, CVKDPCM_TASK_STATUS) values (:ID, :KEY, :PID, :PKEY, :CONTENT, "
                ":CONTENT, :LINK, :STATUS, :DATE, :POST, :SERVER_POST, :BLOG, :AUTHOR, :AURL, "
                ":AMAIL, :AIP, :USER, 0)"),
            {{"ID", item.CommentId},
             {"KEY", item.Key},
             {"PID", Comment.ParentId},
             {"PKEY", Comment.ParentKey},
             {"CONTENT", item.Content},
             {"LINK", item.Permalink},
             {"STATUS", Comment.Status},
             {"DATE", DateOrNow(item.Date)},
             {"POST", postId > 0 ? QVariant(postId) : QVariant()},
             {"SERVER_POST", Comment.PostKey},
             {"BLOG", Comment.BlogId},
             {"AUTHOR", item.Author.left(255)},
             {"AURL", Comment.AuthorURL},
             {"AMAIL", Comment.AuthorEmail.left(200)},
             {"AIP", Comment.AuthorIP.left(100)},
             {"USER", Comment.UserId.left(100)}});
        // The insert returns no id, so the new row is looked up by the same pair that proved
        // absent above.
        TFbQuery back(c);
        RunQuery(
            back,
            QStringLiteral("select cast(CVKDPCM_ID as Integer) from JEB_VKD_POST_COMMENT where "
                           "CVKDPCM_CVKDBL_ID = :BLOG and CVKDPCM_COMMENT_ID_HASH = :KEY"),
            {{"BLOG", Comment.BlogId}, {"KEY", item.Key}});
        id = back.Eof() ? 0 : back.Field(0).toInt();
        saved = postId > 0 ? kCommentSavedWithPost : kCommentSavedWithoutPost;
    });
    if (Result.Result != 0)
        return;
    Saved = saved;
    CommentId = id;
}

// Kept as one line of the blog row: "newest id", tab, the download time as
// an ISO text, tab, the mode.
void TLannixBlogPost::SaveLastSyncInfo(int32_t BlogId, const TKibLastSyncInfoRec& Info,
                                       TJovExecResultRec& Result) {
    // For newest id 57, no time and mode 2 the line is 57, tab, tab, 2. The empty middle part
    // keeps its place, and GetSyncInfo relies on finding three parts.
    Run(Result, [&](TFbConnection& c) {
        const QString when =
            IsNoDateTime(Info.DownloadTime)
                ? QString()
                : QDateTimeFromDateTime(Info.DownloadTime).toString(Qt::ISODateWithMs);
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update JEB_VKD_BLOG_LIST set CVKDBL_COMMENT_SYNC = :SYNC where CVKDBL_ID = :BLOG"),
            {{"SYNC", QStringList{Info.NewestCommentId, when, QString::number(Info.Mode)}.join(
                          QLatin1Char('\t'))},
             {"BLOG", BlogId}});
        if (q.RowsAffected() == 0)
            throw std::runtime_error("The blog is not in the store.");
    });
}

// Info is left at its defaults after a failure, and also, without an error, for a blog that has no
// sync line yet.
void TLannixBlogPost::GetSyncInfo(int32_t BlogId, TKibLastSyncInfoRec& Info,
                                  TJovExecResultRec& Result) {
    Info = {};
    TKibLastSyncInfoRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select CVKDBL_COMMENT_SYNC from JEB_VKD_BLOG_LIST where CVKDBL_ID = :BLOG"),
                 {{"BLOG", BlogId}});
        if (q.Eof())
            throw std::runtime_error("The blog is not in the store.");
        // An empty or null column splits into one part. This split keeps empty parts, so a missing
        // time still leaves three.
        const QStringList parts = q.Field(0).toString().split(QLatin1Char('\t'));
        if (parts.size() != 3)
            return;
        read.NewestCommentId = parts[0];
        // An empty time text does not parse, and DownloadTime then keeps its default.
        const QDateTime when = QDateTime::fromString(parts[1], Qt::ISODateWithMs);
        if (when.isValid())
            read.DownloadTime = DateTimeFromQDateTime(when);
        read.Mode = static_cast<uint8_t>(parts[2].toUInt());
    });
    if (Result.Result == 0)
        Info = read;
}

namespace {

// The rules as one option text: "lower,upper,unit,count" per rule, ';' apart.
const QString kCommentRulesCode = QStringLiteral("CommentRules");

// Date and time are separate columns. Without a date there is no moment at all; with a date and no
// time, Qt takes midnight.
TDateTime StoredDate(const QVariant& date, const QVariant& time) {
    const QDate d = date.toDate();
    if (!d.isValid())
        return NoDateTime;
    return DateTimeFromQDateTime(QDateTime(d, time.toTime()));
}

}  // namespace

// Turns a text such as 0,7,1,5;7,30,2,3 into two rules, the first with LowerDays 0, UpperDays 7,
// Unit 1 and Count 5. No stored text and an empty one both give an empty list without an error.
void TLannixBlogPost::GetCommentDownloadRules(TVeyCommentDownloadRuleArray& Rules,
                                              TJovExecResultRec& Result) {
    TVeyCommentDownloadRuleArray rules;
    Run(Result, [&](TFbConnection& c) {
        const std::optional<QString> text = LannixOptionRows::ReadText(c, kCommentRulesCode);
        if (!text)
            return;
        for (const QString& item : text->split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(QLatin1Char(','));
            // One bad item fails the whole read, and Rules comes back empty rather than short.
            if (parts.size() != 4)
                throw ELannixError(QStringLiteral("A comment rule is damaged: %1").arg(item));
            TVeyCommentDownloadRuleRec rule;
            rule.LowerDays = parts[0].toInt();
            rule.UpperDays = parts[1].toInt();
            rule.Unit = static_cast<uint8_t>(parts[2].toUInt());
            rule.Count = parts[3].toInt();
            rules.append(rule);
        }
    });
    Rules = Result.Result == 0 ? rules : TVeyCommentDownloadRuleArray{};
}

// Must write the form that GetCommentDownloadRules reads, with the four numbers in the same order.
// An empty list gives an empty text, which reads back as no rules.
void TLannixBlogPost::SaveCommentDownloadRules(const TVeyCommentDownloadRuleArray& Rules,
                                               TJovExecResultRec& Result) {
    QStringList items;
    for (const TVeyCommentDownloadRuleRec& rule : Rules)
        items << QStringLiteral("%1,%2,%3,%4")
                     .arg(rule.LowerDays)
                     .arg(rule.UpperDays)
                     .arg(rule.Unit)
                     .arg(rule.Count);
    Run(Result, [&](TFbConnection& c) {
        LannixOptionRows::WriteText(c, kCommentRulesCode, items.join(QLatin1Char(';')));
    });
}

void TLannixBlogPost::GetPostsForCommentDownload(TVeyCommentDownloadPostArray& Posts,
                                                 TJovExecResultRec& Result) {
    TVeyCommentDownloadPostArray posts;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select cast(CVKDPP_ID as Integer), CVKDPP_POST_DATE, CVKDPP_POST_TIME, "
                           "CVKDPP_COMMENT_DATE_SYNC, CVKDPP_COMMENT_TIME_SYNC from "
                           "JEB_VKD_POST_PROPERTY where CVKDPP_POST_ID is not null and "
                           "CVKDPP_POST_ID <> '' order by CVKDPP_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyCommentDownloadPostRec post;
            post.PostID = q.Field(0).toInt();
            post.Published = StoredDate(q.Field(1), q.Field(2));
            // A post published on 1 March and never checked gets 1 March; one checked on 5 March
            // gets that day.
            const TDateTime checked = StoredDate(q.Field(3), q.Field(4));
            // Never fetched: quiet since it was published.
            post.LastChecked = IsNoDateTime(checked) ? post.Published : checked;
            // Without a publish date the age of a post cannot be told, so it is left out even if
            // it has a check time.
            if (IsNoDateTime(post.Published))
                continue;
            posts.append(post);
        }
    });
    Posts = Result.Result == 0 ? posts : TVeyCommentDownloadPostArray{};
}
