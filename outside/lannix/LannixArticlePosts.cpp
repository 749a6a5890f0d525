#include "FbDatabase.h"
#include "LannixArticle.h"

void TLannixArticle::HasMediaFiles(const QList<int32_t>& ArticleIds, int32_t LastIndex,
                                   TJovExecResultRec& Result, uint8_t& Flag) {
    // The store keeps no media files of its own beside the article: pictures
    // travel inside the content and go up with the post.
    Result = {};
    Flag = 0;
}

TJovArticlePostListInfoArray TLannixArticle::GetPostList(uint8_t Kind, int32_t ArticleId) {
    TJovArticlePostListInfoArray rows;
    Run([&](TFbConnection& c) {
        TFbQuery q(c);
        QString sql = QStringLiteral(
            "select cast(CVKDPP_ID as integer), cast(CVKDPP_CVKDBL_ID as integer), CVKDPP_POST_ID, "
            "CVKDPP_WANT_PUBLISH, CVKDPP_POST_STATUS from JEB_VKD_POST_PROPERTY where "
            "CVKDPP_CVKDAR_ID = :ARTICLE");
        if (Kind == 1)
            sql += QStringLiteral(" and CVKDPP_POST_ID is not null and CVKDPP_POST_ID <> ''");
        q.SetSQL(sql + QStringLiteral(" order by CVKDPP_ID"));
        q.SetParam(QStringLiteral("ARTICLE"), ArticleId);
        for (q.Open(); !q.Eof(); q.Next()) {
            TJovArticlePostListInfoRec row;
            row.PostId = q.Field(0).toInt();
            row.BlogListId = q.Field(1).toInt();
            row.ServerPostId = q.Field(2).toString();
            row.WantPublish = q.Field(3).toString() == QLatin1String("Y") ? 1 : 0;
            row.PostStatus = q.Field(4).isNull() ? -1 : static_cast<int16_t>(q.Field(4).toInt());
            rows.append(row);
        }
    });
    return rows;
}

int32_t TLannixArticle::GetPrimaryBlog(int32_t ArticleId) {
    int32_t blog = 0;
    Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select first 1 cast(CVKDPP_CVKDBL_ID as integer) from JEB_VKD_POST_PROPERTY where "
            "CVKDPP_CVKDAR_ID = :ARTICLE and CVKDPP_USE_FOR_PING = 'Y' order by CVKDPP_ID"));
        q.SetParam(QStringLiteral("ARTICLE"), ArticleId);
        q.Open();
        if (!q.Eof())
            blog = q.Field(0).toInt();
    });
    return blog;
}
