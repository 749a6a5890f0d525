// Post-row operations of the job list.
#include "FbDatabase.h"
#include "LannixBlogPost.h"

void TLannixBlogPost::ClearPostKey(int32_t PostId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_ID = null, "
                           "CVKDPP_POST_STATUS = -1 where CVKDPP_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), PostId);
        q.Execute();
    });
}
