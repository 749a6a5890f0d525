// The comment browser's queries: accounts and blogs that have comments,
// their commented posts, and the comments of one post.
#include "FbDatabase.h"
#include "LannixBlogPost.h"
#include "LannixQuery.h"

#include <QDateTime>

namespace {

// Filter 1 keeps the comments of the last seven days.
QString FilterCondition(uint8_t filter) {
    // The text starts with "and", so it can only follow a finished condition, and it needs the
    // alias c. The seven days run back from the present moment, not from midnight; any other
    // filter adds nothing.
    return filter == 1 ? QStringLiteral(
                             " and c.CVKDPCM_PUBLISH_DATE >= dateadd(-7 day to "
                             "current_timestamp)")
                       : QString();
}

// Leaves out the select head so that callers can put a count or an existence test in front. It
// refers to p from the outer query and cannot run alone.
QString CommentsOfPost(uint8_t filter) {
    return QStringLiteral("from JEB_VKD_POST_COMMENT c where c.CVKDPCM_CVKDPP_ID = p.CVKDPP_ID") +
           FilterCondition(filter);
}

TDateTime StampOf(const QVariant& value) {
    return value.isNull() ? NoDateTime : DateTimeFromQDateTime(value.toDateTime());
}

// %1 is filled twice with the same text, so the count shown and the test that lets a post in
// agree: no post comes out with a count of 0. %2 picks the posts. ReadPosts takes the columns by
// position, so their order is fixed; the left join keeps a post whose article is gone, with an
// empty title.
const QString kPostSelect = QStringLiteral(
    "select p.CVKDPP_ID, p.CVKDPP_POST_ID, p.CVKDPP_CVKDBL_ID, p.CVKDPP_POST_DATE, "
    "p.CVKDPP_POST_TIME, coalesce(a.CVKDAR_ARTICLE_TITLE, ''), (select count(*) %1) from "
    "JEB_VKD_POST_PROPERTY p left join JEB_VKD_ARTICLE a on a.CVKDAR_ID = p.CVKDPP_CVKDAR_ID "
    "where %2 and exists (select 1 %1) order by p.CVKDPP_POST_DATE desc, p.CVKDPP_POST_TIME "
    "desc, p.CVKDPP_ID");

}  // namespace

// Builds a two-level tree as a flat list, accounts first, then blogs that carry their account's
// id. Both queries share one condition, so an account appears only if at least one of its blogs
// has comments.
void TLannixBlogPost::GetCommentTree(TVeyCommentTreeArray& Rows, TJovExecResultRec& Result) {
    TVeyCommentTreeArray rows;
    Run(Result, [&](TFbConnection& c) {
        const QString withComments = QStringLiteral(
            "exists (select 1 from JEB_VKD_POST_COMMENT c where c.CVKDPCM_CVKDBL_ID = "
            "bl.CVKDBL_ID)");
        TFbQuery accounts(c);
        RunQuery(accounts, QStringLiteral("select ba.CVKDBA_ID, ba.CVKDBA_NAME from "
                                          "JEB_VKD_BLOG_ACCOUNT ba where exists (select 1 from "
                                          "JEB_VKD_BLOG_LIST bl where bl.CVKDBL_CVKDBA_ID = "
                                          "ba.CVKDBA_ID and ") +
                               withComments +
                               QStringLiteral(") order by ba.CVKDBA_NAME, ba.CVKDBA_ID"));
        // Accounts get -1 where blogs carry the account's id. The 4 and 5 tell the two sorts of
        // row apart, which the ids alone cannot do since they come from different tables.
        for (; !accounts.Eof(); accounts.Next())
            rows.append({accounts.Field(0).toInt(), accounts.Field(1).toString(), -1, 4});
        TFbQuery blogs(c);
        RunQuery(blogs,
                 QStringLiteral("select bl.CVKDBL_ID, bl.CVKDBL_NAME, bl.CVKDBL_CVKDBA_ID from "
                                "JEB_VKD_BLOG_LIST bl where ") +
                     withComments + QStringLiteral(" order by bl.CVKDBL_NAME, bl.CVKDBL_ID"));
        for (; !blogs.Eof(); blogs.Next())
            rows.append(
                {blogs.Field(0).toInt(), blogs.Field(1).toString(), blogs.Field(2).toInt(), 5});
    });
    // All or nothing: a tree with accounts but no blogs is not handed out after a failure.
    Rows = Result.Result == 0 ? std::move(rows) : TVeyCommentTreeArray{};
}

// Each post counts once: five comments on one post give 1. RowId is compared with the post's blog,
// so it must be a blog row and not an account row.
void TLannixBlogPost::GetCommentPostCount(uint8_t Filter, int32_t RowId, int32_t& Count,
                                          TJovExecResultRec& Result) {
    int32_t count = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select count(*) from JEB_VKD_POST_PROPERTY p where "
                                "p.CVKDPP_CVKDBL_ID = :ROW and exists (select 1 ") +
                     CommentsOfPost(Filter) + QStringLiteral(")"),
                 {{"ROW", RowId}});
        count = q.Eof() ? 0 : q.Field(0).toInt();
    });
    Count = count;
}

namespace {

void ReadPosts(TFbQuery& q, TVeySimpleCommentPostListArray& posts) {
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TVeySimpleCommentPostListRec rec;
        rec.Post.PostId = q.Field(0).toInt();
        rec.Post.ServerPostId = q.Field(1).toString();
        rec.Post.BlogId = q.Field(2).toInt();
        const TDateTime date = DateOf(q.Field(3));
        // The time means something only with a date, so a null date drops it. Otherwise day number
        // and day fraction add up: 45000 and 18:00 give 45000.75.
        rec.Post.PublishDate = IsNoDateTime(date) ? NoDateTime : date + TimeOf(q.Field(4));
        rec.Post.PostTitle = q.Field(5).toString();
        rec.CommentCount = q.Field(6).toInt();
        posts.append(rec);
    }
}

// The posts of a tree row (where names the row as :ROW) with comments under
// the filter.
void ReadRowPosts(TFbConnection& c, uint8_t filter, const QString& where, int32_t row,
                  TVeySimpleCommentPostListArray& posts) {
    TFbQuery q(c);
    // The where text brings :ROW into the statement, so the row can be bound only after the
    // placeholders are filled and the SQL is set.
    q.SetSQL(kPostSelect.arg(CommentsOfPost(filter), where));
    q.SetParam(QStringLiteral("ROW"), row);
    ReadPosts(q, posts);
}

}  // namespace

// Takes an account row and reaches its posts through the blogs that belong to it.
void TLannixBlogPost::GetGroupCommentPosts(int32_t RowId, uint8_t Filter,
                                           TVeySimpleCommentPostListArray& Posts,
                                           TJovExecResultRec& Result) {
    TVeySimpleCommentPostListArray posts;
    Run(Result, [&](TFbConnection& c) {
        ReadRowPosts(c, Filter,
                     QStringLiteral("p.CVKDPP_CVKDBL_ID in (select CVKDBL_ID from "
                                    "JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = :ROW)"),
                     RowId, posts);
    });
    Posts = std::move(posts);
}

void TLannixBlogPost::GetRowCommentPosts(int32_t RowId, uint8_t Filter,
                                         TVeySimpleCommentPostListArray& Posts,
                                         TJovExecResultRec& Result) {
    TVeySimpleCommentPostListArray posts;
    Run(Result, [&](TFbConnection& c) {
        ReadRowPosts(c, Filter, QStringLiteral("p.CVKDPP_CVKDBL_ID = :ROW"), RowId, posts);
    });
    Posts = std::move(posts);
}

// Oldest first, with the id deciding between equal dates. The left joins keep a comment even if
// its post or article is missing; its title is then empty.
void TLannixBlogPost::GetIncomingComments(int32_t PostId, TVeyIncomingCommentArray& Comments,
                                          TJovExecResultRec& Result) {
    TVeyIncomingCommentArray comments;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // Comments carry no title of their own; the commented post's serves.
        RunQuery(
            q,
            QStringLiteral(
                "select c.CVKDPCM_ID, c.CVKDPCM_COMMENT_ID, c.CVKDPCM_COMMENT_ID_HASH, "
                "coalesce(a.CVKDAR_ARTICLE_TITLE, ''), c.CVKDPCM_AUTHOR_NAME, "
                "c.CVKDPCM_PUBLISH_DATE, c.CVKDPCM_CONTENT, c.CVKDPCM_PERMALINK, "
                "c.CVKDPCM_CVKDPP_ID, c.CVKDPCM_TEXT_CONTENT from JEB_VKD_POST_COMMENT c left join "
                "JEB_VKD_POST_PROPERTY p on p.CVKDPP_ID = c.CVKDPCM_CVKDPP_ID left join "
                "JEB_VKD_ARTICLE a on a.CVKDAR_ID = p.CVKDPP_CVKDAR_ID where c.CVKDPCM_CVKDPP_ID = "
                ":POST order by c.CVKDPCM_PUBLISH_DATE, c.CVKDPCM_ID"),
            {{"POST", PostId}});
        for (; !q.Eof(); q.Next()) {
            TVeyIncomingCommentRec rec;
            rec.CommentId = q.Field(0).toInt();
            rec.ServerCommentId = q.Field(1).toString();
            rec.ServerCommentIdHash = q.Field(2).toString();
            rec.Title = q.Field(3).toString();
            rec.Author = q.Field(4).toString();
            rec.CommentDate = StampOf(q.Field(5));
            // Fields are read by position; 9 is the plain text, selected last for the fallback
            // below.
            rec.Content = q.Field(6).toString();
            // A comment kept as plain text only is shown as that text.
            if (rec.Content.isEmpty())
                rec.Content = q.Field(9).toString().toHtmlEscaped();
            rec.CommentLink = q.Field(7).toString();
            rec.PostId = q.Field(8).toInt();
            // The store keeps no read mark per comment.
            rec.IsRead = true;
            comments.append(rec);
        }
    });
    Comments = std::move(comments);
}
