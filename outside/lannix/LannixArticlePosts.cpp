#include "FbDatabase.h"
#include "LannixArticle.h"
#include "LannixQuery.h"

void TLannixArticle::GetArticlePostList(uint8_t Kind, int32_t ArticleId,
                                        TJovArticlePostListInfoArray& List) {
    List.clear();
    TJovArticlePostListInfoArray rows;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        QString sql = QStringLiteral(
            "select cast(CVKDPP_ID as Integer), cast(CVKDPP_CVKDBL_ID as Integer), "
            "CVKDPP_POST_ID, CVKDPP_WANT_PUBLISH, CVKDPP_POST_STATUS, CVKDPP_USE_FOR_PING "
            "from JEB_VKD_POST_PROPERTY where CVKDPP_CVKDAR_ID = :ID");
        if (Kind == 1)
            sql += QStringLiteral(" and CVKDPP_POST_ID is not null and CVKDPP_POST_ID <> ''");
        sql += QStringLiteral(" order by CVKDPP_ID");
        q.SetSQL(sql);
        q.SetParam(QStringLiteral("ID"), ArticleId);
        for (q.Open(); !q.Eof(); q.Next()) {
            TJovArticlePostListInfoRec row;
            row.PostId = q.Field(0).toInt();
            row.BlogListId = q.Field(1).toInt();
            row.ServerPostId = q.Field(2).toString();
            row.WantPublish = q.Field(3).toString() == u"Y" ? 1 : 0;
            row.PostStatus = q.Field(4).isNull() ? int16_t(-1) : int16_t(q.Field(4).toInt());
            row.UseForPing = q.Field(5).toString() == u"Y" ? 1 : 0;
            rows.append(row);
        }
    });
    if (ok)
        List = rows;
}

int32_t TLannixArticle::GetPrimaryBlog(int32_t ArticleId) {
    int32_t blog = 0;
    (void)Run([&](TFbConnection& c) {
        if (const auto cell =
                FirstValue(c,
                           QStringLiteral("select cast(CVKDAR_PING_BLOG_LIST as Integer) from "
                                          "JEB_VKD_ARTICLE where CVKDAR_ID = :ID"),
                           {{"ID", ArticleId}}))
            blog = cell->toInt();
    });
    return blog;
}

void TLannixArticle::HasMediaFiles(const QList<int32_t>& ArticleIds, int32_t LastIndex,
                                   TJovExecResultRec& Result, uint8_t& Flag) {
    // The store keeps no media files of its own beside the article: pictures
    // travel inside the content and go up with the post.
    Result = {};
    Flag = 0;
}
