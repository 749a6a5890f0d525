// Post-row operations of the job list.
#include "FbDatabase.h"
#include "LannixBlogPost.h"
#include "LannixQuery.h"

void TLannixBlogPost::ClearPostKey(int32_t PostId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_ID = null, "
                                "CVKDPP_POST_STATUS = -1 where CVKDPP_ID = :ID"),
                 {{"ID", PostId}});
    });
}
