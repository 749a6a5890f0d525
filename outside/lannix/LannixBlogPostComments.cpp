/*
 * Loads, counts, deletes and re-marks the stored comments of blogs, and counts their posts.
 * Callers speak in comment kinds: StoreStatusOf turns a kind into the stored status for filters
 * and updates, and the select in kCommentColumns turns it back for the views. Comment lists and
 * counts are built from a fixed SQL head plus condition texts that start with "and", after which
 * the parameters those texts brought in are bound.
 */
#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "LannixBlogPost.h"
#include "LannixQuery.h"

namespace {

// The store's status code of a comment kind; -1 for every kind.
int16_t StoreStatusOf(uint8_t kind) {
    // The -1 has two readings: filters take it as no restriction, while SetCommentStatus refuses
    // it.
    switch (kind) {
        case kCommentKindApproved:
            return kCommentApproved;
        case kCommentKindPending:
            return kCommentPending;
        case kCommentKindSpam:
            return kCommentSpam;
        default:
            return -1;
    }
}

// The same periods as the post lists, on the publish date.
QString PeriodCondition(int16_t period, const QString& alias) {
    // %1 stays open for the unit, and the alias must include its dot. A date in the future gives a
    // negative difference, and a null date matches no period.
    const QString diff = QStringLiteral("datediff(%1, ") + alias +
                         QStringLiteral("CVKDPCM_PUBLISH_DATE, current_date)");
    switch (period) {
        case 0:
            return QStringLiteral(" and ") + diff.arg(u"day") + QStringLiteral(" = 0");
        case 1:
            return QStringLiteral(" and ") + diff.arg(u"day") + QStringLiteral(" = 1");
        case 2:
            // Both bounds are needed: on the 10th this takes the 4th to the 10th, and the lower
            // one keeps out later dates.
            return QStringLiteral(" and ") + diff.arg(u"day") + QStringLiteral(" >= 0 and ") +
                   diff.arg(u"day") + QStringLiteral(" < 7");
        case 3:
            return QStringLiteral(" and ") + diff.arg(u"month") + QStringLiteral(" = 0");
        // Firebird compares calendar months here, not spans of 30 days: seen on 1 February, 31
        // January is one month back.
        case 4:
            return QStringLiteral(" and ") + diff.arg(u"month") + QStringLiteral(" = 1");
        case 5:
            return QStringLiteral(" and ") + diff.arg(u"year") + QStringLiteral(" = 0");
        case 6:
            return QStringLiteral(" and ") + diff.arg(u"year") + QStringLiteral(" = 1");
        default:
            return {};
    }
}

// Whoever adds this text must bind STATUS when StoreStatusOf gives 0 or more, and only then, since
// without a known kind the parameter is not in the SQL.
QString KindCondition(uint8_t kind, const QString& alias) {
    return StoreStatusOf(kind) < 0
               ? QString()
               : QStringLiteral(" and ") + alias + QStringLiteral("CVKDPCM_STATUS = :STATUS");
}

// The kind the views know goes out in place of the store's status code; the
// title is the commented article's.
const QString kCommentColumns = QStringLiteral(
    "select c.CVKDPCM_ID, c.CVKDPCM_PID, c.CVKDPCM_COMMENT_ID, c.CVKDPCM_COMMENT_ID_HASH, "
    "c.CVKDPCM_COMMENT_PID, c.CVKDPCM_COMMENT_PID_HASH, coalesce(a.CVKDAR_ARTICLE_TITLE, '') as "
    "CVKDAR_ARTICLE_TITLE, c.CVKDPCM_CONTENT, c.CVKDPCM_TEXT_CONTENT, "
    "c.CVKDPCM_PERMALINK, cast(case c.CVKDPCM_STATUS when :APPROVED then 1 when :PENDING then 2 "
    "when :SPAM then 3 else 0 end as smallint) as CVKDPCM_STATUS, c.CVKDPCM_PUBLISH_DATE, "
    "c.CVKDPCM_UPDATE_DATE, c.CVKDPCM_CVKDPP_ID, c.CVKDPCM_SERVER_POST_ID, c.CVKDPCM_CVKDBL_ID, "
    "c.CVKDPCM_AUTHOR_NAME, c.CVKDPCM_AUTHOR_URL, c.CVKDPCM_AUTHOR_EMAIL, c.CVKDPCM_AUTHOR_IP, "
    "c.CVKDPCM_USER_ID, c.CVKDPCM_TASK_STATUS, c.CVKDPCM_DATETIME_MODIFIED, "
    "c.CVKDPCM_DATETIME_CREATED from JEB_VKD_POST_COMMENT c left join JEB_VKD_POST_PROPERTY p "
    "on p.CVKDPP_ID = c.CVKDPCM_CVKDPP_ID left join JEB_VKD_ARTICLE a on a.CVKDAR_ID = "
    "p.CVKDPP_CVKDAR_ID where c.CVKDPCM_CVKDBL_ID = :BLOG");

// Uses full table names, because the account count reads two tables without aliases. The
// comparison with an empty text also drops rows with a null id, so posts without a server id do
// not count.
const QString kPublishedPosts = QStringLiteral(
    " and (JEB_VKD_POST_PROPERTY.CVKDPP_TYPE is null or JEB_VKD_POST_PROPERTY.CVKDPP_TYPE = 0)"
    " and JEB_VKD_POST_PROPERTY.CVKDPP_POST_ID <> ''");

}  // namespace

// The sql must return one number and use one parameter, the one named in param. Run's outcome is
// dropped, so a failure looks like a count of 0.
int32_t TLannixBlogPost::Count(const QString& sql, const QString& param, const QVariant& value) {
    int32_t count = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(sql);
        q.SetParam(param, value);
        q.Open();
        count = q.Eof() ? 0 : q.Field(0).toInt();
    });
    return count;
}

// The query reaches the account through the blog list, joined on the post's blog.
int32_t TLannixBlogPost::GetAccountPostCount(int32_t AccountId) {
    return Count(
        QStringLiteral("select cast(count(*) as Integer) from JEB_VKD_POST_PROPERTY, "
                       "JEB_VKD_BLOG_LIST where JEB_VKD_POST_PROPERTY.CVKDPP_CVKDBL_ID = "
                       "JEB_VKD_BLOG_LIST.CVKDBL_ID and JEB_VKD_BLOG_LIST.CVKDBL_CVKDBA_ID "
                       "= :ID") +
            kPublishedPosts,
        QStringLiteral("ID"), AccountId);
}

int32_t TLannixBlogPost::GetBlogPostCount(int32_t BlogId) {
    return Count(QStringLiteral("select cast(count(*) as Integer) from JEB_VKD_POST_PROPERTY "
                                "where JEB_VKD_POST_PROPERTY.CVKDPP_CVKDBL_ID = :ID") +
                     kPublishedPosts,
                 QStringLiteral("ID"), BlogId);
}

// The head ends in a where condition, so the kind and period texts can be joined on directly. With
// the pending kind and period 1, Table gets yesterday's pending comments, each with status 2 in
// place of the stored code.
void TLannixBlogPost::LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period,
                                   TClientDataSet& Table, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // The kind the views know goes back in place of the store's code.
        q.SetSQL(kCommentColumns + KindCondition(StatusKind, QStringLiteral("c.")) +
                 PeriodCondition(Period, QStringLiteral("c.")) +
                 QStringLiteral(" order by c.CVKDPCM_PUBLISH_DATE desc"));
        // The first three feed the case expression in the column list and are needed whatever the
        // filter; STATUS is a parameter of its own.
        BindParams(q, {{"APPROVED", kCommentApproved},
                       {"PENDING", kCommentPending},
                       {"SPAM", kCommentSpam},
                       {"BLOG", BlogId}});
        if (StoreStatusOf(StatusKind) >= 0)
            q.SetParam(QStringLiteral("STATUS"), StoreStatusOf(StatusKind));
        q.Open();
        OpenDataSetFromQuery(Table, q);
    });
}

// Counts by the same kind rule as LoadComments but over all dates. The table has no alias here,
// hence the empty prefix. A failed query gives 0.
int32_t TLannixBlogPost::GetCommentCount(int32_t BlogId, uint8_t StatusKind) {
    int32_t count = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select cast(count(*) as Integer) from JEB_VKD_POST_COMMENT "
                                "where CVKDPCM_CVKDBL_ID = :BLOG") +
                 KindCondition(StatusKind, QString()));
        q.SetParam(QStringLiteral("BLOG"), BlogId);
        if (StoreStatusOf(StatusKind) >= 0)
            q.SetParam(QStringLiteral("STATUS"), StoreStatusOf(StatusKind));
        q.Open();
        count = q.Eof() ? 0 : q.Field(0).toInt();
    });
    return count;
}

// The post only leads to its blog: the four counts are subqueries over the whole blog and arrive
// in one row. Type 1 goes to PageCount, null or 0 to PostCount, and both need a server id.
void TLannixBlogPost::RefreshPostInfo(int32_t PostId, TJovBlogListCountersRec& Counters,
                                      TJovExecResultRec& Result) {
    // Cleared at once, so after a failure the caller sees no old counters.
    Counters = {};
    TJovBlogListCountersRec counters;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select p.CVKDPP_CVKDBL_ID, (select cast(count(*) as Integer) from "
                     "JEB_VKD_POST_PROPERTY s where s.CVKDPP_CVKDBL_ID = p.CVKDPP_CVKDBL_ID and "
                     "s.CVKDPP_POST_ID <> '' and (s.CVKDPP_TYPE is null or s.CVKDPP_TYPE = 0)), "
                     "(select cast(count(*) as Integer) from JEB_VKD_POST_PROPERTY s where "
                     "s.CVKDPP_CVKDBL_ID = p.CVKDPP_CVKDBL_ID and s.CVKDPP_POST_ID <> '' and "
                     "s.CVKDPP_TYPE = 1), (select cast(count(*) as Integer) from "
                     "JEB_VKD_POST_COMMENT m where m.CVKDPCM_CVKDBL_ID = p.CVKDPP_CVKDBL_ID), "
                     "(select cast(count(*) as Integer) from JEB_VKD_POST_COMMENT m where "
                     "m.CVKDPCM_CVKDBL_ID = p.CVKDPP_CVKDBL_ID and m.CVKDPCM_STATUS = :PENDING) "
                     "from JEB_VKD_POST_PROPERTY p where p.CVKDPP_ID = :ID"),
                 {{"PENDING", kCommentPending}, {"ID", PostId}});
        // No row means that the post is absent; a blog without comments still gives a row, with
        // zeros.
        if (q.Eof())
            throw Exception(QStringLiteral("The post %1 is not in the journal.").arg(PostId));
        counters.BlogListId = q.Field(0).toInt();
        counters.PostCount = q.Field(1).toInt();
        counters.PageCount = q.Field(2).toInt();
        counters.CommentCount = q.Field(3).toInt();
        counters.PendingCommentCount = q.Field(4).toInt();
    });
    if (Result.Result == 0)
        Counters = counters;
}

void TLannixBlogPost::DeleteComment(int32_t CommentId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_POST_COMMENT where CVKDPCM_ID = :ID"),
                 {{"ID", CommentId}});
        if (q.RowsAffected() == 0)
            throw Exception(QStringLiteral("The comment %1 is not in the journal.").arg(CommentId));
    });
}

void TLannixBlogPost::SetCommentStatus(int32_t CommentId, uint8_t Kind, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        const int16_t status = StoreStatusOf(Kind);
        // Checked before the update, so -1 cannot be stored as a status.
        if (status < 0)
            throw Exception(QStringLiteral("%1 is not a comment status.").arg(Kind));
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update JEB_VKD_POST_COMMENT set CVKDPCM_STATUS = :STATUS where CVKDPCM_ID = :ID"),
            {{"STATUS", status}, {"ID", CommentId}});
        // Firebird counts the matched row even if the status stays the same, so 0 means a missing
        // comment.
        if (q.RowsAffected() == 0)
            throw Exception(QStringLiteral("The comment %1 is not in the journal.").arg(CommentId));
    });
}
