/*
 * Hands out the blog post interface for the current session and counts stored comments by blog and
 * status. Without a session, HandOutDomain is given null instead of an object.
 */
#include "LannixBlogPost.h"

#include "FbDatabase.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

void TLannix::GetBlogPost(ILannixBlogPost** result) {
    const auto session = Session();
    HandOutDomain<ILannixBlogPost>(session ? MakeInterfaced<TLannixBlogPost>(session) : nullptr,
                                   result);
}

// One pass over the table does the three counts: each sum adds 1 per matching row, so a blog with
// two approved comments and one spam gives 2, 0, 1. A blog without comments gets no record, and on
// failure Statistics keeps what the caller had in it.
void TLannixBlogPost::GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) {
    TKibBlogListPostCommentStatisticArray statistics;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDPCM_CVKDBL_ID as Integer), "
            "cast(sum(case when CVKDPCM_STATUS = :APPROVED then 1 else 0 end) as Integer), "
            "cast(sum(case when CVKDPCM_STATUS = :PENDING then 1 else 0 end) as Integer), "
            "cast(sum(case when CVKDPCM_STATUS = :SPAM then 1 else 0 end) as Integer) "
            "from JEB_VKD_POST_COMMENT group by CVKDPCM_CVKDBL_ID order by 1"));
        BindParams(
            q,
            {{"APPROVED", kCommentApproved}, {"PENDING", kCommentPending}, {"SPAM", kCommentSpam}});
        for (q.Open(); !q.Eof(); q.Next()) {
            TKibBlogListPostCommentStatisticRec rec;
            rec.BlogId = q.Field(0).toInt();
            rec.Approved = q.Field(1).toInt();
            rec.Pending = q.Field(2).toInt();
            rec.Spam = q.Field(3).toInt();
            statistics.append(rec);
        }
    });
    if (ok)
        Statistics = statistics;
}
