// The article's pages and post statuses as the post archive and the page
// properties read and write them.
#include "FbDatabase.h"
#include "LannixBlogList.h"
#include "LannixBlogPost.h"
#include "LannixQuery.h"

void TLannixBlogPost::SetPostStatus(int32_t ArticleId, int32_t BlogId, TJovExecResultRec& Result,
                                    int16_t Status) {
    UpdatePostRecord(ArticleId, BlogId, Status, Result);
}

void TLannixBlogPost::GetArticlePostProperties(int32_t ArticleId, uint8_t PostKind,
                                               TJovExecResultRec& Result,
                                               TJovPostPropertiesArray& Records) {
    TJovPostPropertiesArray all;
    LoadPostProperties(ArticleId, all, Result);
    if (Result.Result != 0)
        return;
    TJovPostPropertiesArray chosen;
    for (const TJovPostPropertyInfoRec& record : all) {
        if (record.PostType == PostKind)
            chosen.append(record);
    }
    // The parent page and the template are stored by id alone; their texts
    // come from their own rows.
    Run(Result, [&](TFbConnection& c) {
        for (TJovPostPropertyInfoRec& record : chosen) {
            if (record.PageInfo.ParentId > 0) {
                TFbQuery q(c);
                RunQuery(q,
                         QStringLiteral(
                             "select p.CVKDPP_POST_ID, a.CVKDAR_ARTICLE_TITLE from "
                             "JEB_VKD_POST_PROPERTY p left join JEB_VKD_ARTICLE a on a.CVKDAR_ID = "
                             "p.CVKDPP_CVKDAR_ID where p.CVKDPP_ID = :ID"),
                         {{"ID", record.PageInfo.ParentId}});
                if (!q.Eof()) {
                    record.PageInfo.Text1 = q.Field(0).toString();
                    record.PageInfo.Text2 = q.Field(1).toString();
                }
            }
            if (record.PageTemplate.ServerTemplateId.isEmpty())
                continue;
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "select CVKDBPT_ID, CVKDBPT_DESCRIPTION from JEB_VKD_BLOG_PAGE_TEMPLATE where "
                    "CVKDBPT_CVKDBL_ID = :BLOG and upper(CVKDBPT_TEMPLATE_ID) = upper(:TEMPLATE)"),
                {{"BLOG", record.BlogId}, {"TEMPLATE", record.PageTemplate.ServerTemplateId}});
            if (!q.Eof()) {
                record.PageTemplate.Id = q.Field(0).toInt();
                record.PageTemplate.Description = q.Field(1).toString();
                record.PageTemplate.TemplateType = 1;
            }
        }
    });
    if (Result.Result == 0)
        Records = std::move(chosen);
}

bool TLannixBlogPost::IsPagePublished(int32_t ArticleId, int32_t BlogId) {
    bool published = false;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select count(*) from JEB_VKD_POST_PROPERTY where CVKDPP_CVKDAR_ID = :A and "
                "CVKDPP_CVKDBL_ID = :B and CVKDPP_TYPE = 1 and coalesce(CVKDPP_POST_ID, '') <> ''"),
            {{"A", ArticleId}, {"B", BlogId}});
        published = !q.Eof() && q.Field(0).toInt() > 0;
    });
    return published;
}

void TLannixBlogList::GetPageTemplates(int32_t BlogId, TKibPageTemplateArray& Templates) {
    TKibPageTemplateArray found;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDBPT_ID, CVKDBPT_TEMPLATE_ID, CVKDBPT_DESCRIPTION from "
                "JEB_VKD_BLOG_PAGE_TEMPLATE where CVKDBPT_CVKDBL_ID = :BLOG order by CVKDBPT_ID"),
            {{"BLOG", BlogId}});
        for (; !q.Eof(); q.Next()) {
            // Stored templates are the blog's own; type 0 is the built-in row.
            found.append(TKibPageTemplateRec{q.Field(0).toInt(), q.Field(1).toString(),
                                             q.Field(2).toString(), 1});
        }
    });
    Templates = ok ? std::move(found) : TKibPageTemplateArray{};
}
