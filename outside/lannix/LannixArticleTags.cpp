// The article domain's categories of the user's own and its tag list.
#include "FbDatabase.h"
#include "LannixArticle.h"
#include "LannixQuery.h"

namespace {

constexpr uint8_t kUserTag = 15;

}  // namespace

void StoreArticleTagName(TFbConnection& c, const QString& name) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("update or insert into JEB_VKD_TAG_LOOKUP (CVKDTL_NAME) "
                            "values (:NAME) matching (CVKDTL_NAME)"),
             {{"NAME", name}});
}

void TagArticle(TFbConnection& c, int32_t articleId, const QString& name) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral(
                 "update or insert into JEB_VKD_ARTICLE_TAG (CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME) "
                 "values (:ID, :NAME) matching (CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME)"),
             {{"ID", articleId}, {"NAME", name}});
    StoreArticleTagName(c, name);
}

QString TLannixArticle::TagNameOf(const QString& Name) {
    QString name = Name.trimmed();
    if (name.isEmpty())
        throw Exception(QStringLiteral("The tag name is empty."));
    return name;
}

void TLannixArticle::GetViewCategories(TVeyArticleViewCategoryArray& Categories) {
    Categories.clear();
    TVeyArticleViewCategoryArray read;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDACV_ID as Integer), CVKDACV_NAME from JEB_VKD_ARTICLE_CATEGORY_VIEW "
            "order by CVKDACV_NAME"));
        for (q.Open(); !q.Eof(); q.Next())
            read.append({q.Field(0).toInt(), q.Field(1).toString()});
    });
    if (ok)
        Categories = std::move(read);
}

int32_t TLannixArticle::AddViewCategory(const TVeyArticleViewCategoryRec& Category) {
    const QString name = Category.Name.trimmed();
    if (name.isEmpty())
        return 0;
    int32_t id = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // The id comes from the table's generator trigger.
        RunQuery(q,
                 QStringLiteral(
                     "insert into JEB_VKD_ARTICLE_CATEGORY_VIEW (CVKDACV_NAME) values (:NAME) "
                     "returning CVKDACV_ID"),
                 {{"NAME", name}});
        if (!q.Eof())
            id = q.Field(0).toInt();
    });
    return id;
}

bool TLannixArticle::DeleteViewCategory(int32_t Id) {
    bool deleted = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // The assignments of articles go with it (cascade).
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_ARTICLE_CATEGORY_VIEW where CVKDACV_ID = :ID"),
                 {{"ID", Id}});
        deleted = q.RowsAffected() > 0;
    });
    return ok && deleted;
}

void TLannixArticle::GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) {
    TVeyTagInfoArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select CVKDTL_NAME from JEB_VKD_TAG_LOOKUP order by CVKDTL_NAME"));
        for (q.Open(); !q.Eof(); q.Next())
            read.append({q.Field(0).toString(), kUserTag});
    });
    if (Result.Result == 0)
        Tags = std::move(read);
}

void TLannixArticle::DeleteTag(const QString& Name, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        const QString name = TagNameOf(Name);
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_ARTICLE_TAG where "
                                "CVKDAT_TAG_NAME collate UNICODE_ENUS_CI = :NAME"),
                 {{"NAME", name}});
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_TAG_LOOKUP where "
                                "CVKDTL_NAME collate UNICODE_ENUS_CI = :NAME"),
                 {{"NAME", name}});
    });
}
