// The archive of posts that went to their servers, as the link library
// lists it.
#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "LannixBlogPost.h"
#include "LannixQuery.h"

// Lists posts newest first into Table. A post shows only if it has a server id and a date, and the
// inner join also needs its article to be still stored.
void TLannixBlogPost::LoadBlogArchive(uint8_t Kind, int32_t Id, uint8_t Flag, TClientDataSet& Table,
                                      TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        // Must come before the conditions are built, as they take any Kind but 1 for a blog.
        if (Kind > 1)
            throw Exception(QStringLiteral("Unknown archive kind %1.").arg(Kind));
        // Both forms use the same :ID, so one bound value serves as an account or as a blog.
        const QString owner = Kind == 1 ? QStringLiteral(
                                              "p.CVKDPP_CVKDBL_ID in (select bl.CVKDBL_ID from "
                                              "JEB_VKD_BLOG_LIST bl where bl.CVKDBL_CVKDBA_ID = "
                                              ":ID)")
                                        : QStringLiteral("p.CVKDPP_CVKDBL_ID = :ID");
        // Flag has a say only with Kind 0: Kind 0 and Flag 1 give type 1, while Kind 1 with Flag 1
        // still gives the rows whose type is 0 or null.
        const QString type = Kind == 0 && Flag == 1
                                 ? QStringLiteral("p.CVKDPP_TYPE = 1")
                                 : QStringLiteral("(p.CVKDPP_TYPE is null or p.CVKDPP_TYPE = 0)");
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select cast(p.CVKDPP_ID as bigint) as CVKDPP_ID, "
                           "cast(p.CVKDPP_CVKDAR_ID as bigint) as CVKDAR_ID, "
                           "coalesce(a.CVKDAR_ARTICLE_TITLE, '') as CVKDAR_ARTICLE_TITLE, "
                           "p.CVKDPP_POST_DATE, coalesce(p.CVKDPP_POST_TIME, cast('00:00:00' as "
                           "time)) as CVKDPP_POST_TIME, p.CVKDPP_PERMALINK "
                           "from JEB_VKD_POST_PROPERTY p join JEB_VKD_ARTICLE a on "
                           "a.CVKDAR_ID = p.CVKDPP_CVKDAR_ID where ") +
                owner + QStringLiteral(" and ") + type +
                QStringLiteral(" and p.CVKDPP_POST_ID is not null and p.CVKDPP_POST_ID <> '' "
                               "and p.CVKDPP_POST_DATE is not null order by "
                               "p.CVKDPP_POST_DATE desc, p.CVKDPP_POST_TIME desc, p.CVKDPP_ID"),
            {{"ID", Id}});
        // Filled within the body, while the query still exists.
        OpenDataSetFromQuery(Table, q);
    });
}
