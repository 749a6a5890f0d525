#include "FbDatabase.h"
#include "LannixBlogList.h"
#include "LannixCipher.h"
#include "LannixQuery.h"

// Blog categories: one row per category of a blog, its server id beside
// the store's (negative) id; a category under another category names it
// through CVKDBC_PID.

namespace {

// The store's id of the blog's category with this server id; 0 when none.
int32_t CategoryOfServerId(TFbConnection& c, int32_t blogId, const QString& serverId) {
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "select first 1 cast(CVKDBC_ID as Integer) from JEB_VKD_BLOG_CATEGORY where "
            "CVKDBC_CVKDBL_ID = :BLOG and CVKDBC_CATEGORY_ID = :SERVER order by CVKDBC_ID desc"),
        {{"BLOG", blogId}, {"SERVER", serverId}});
    return q.Eof() ? 0 : q.Field(0).toInt();
}

}  // namespace

void LannixBlogRows::StoreCategories(TFbConnection& c, int32_t blogId,
                                     TJovBlogCategoryArray& categories) {
    for (TJovBlogCategoryRec& category : categories) {
        int32_t id = category.Id;
        if (id == 0 && !category.CategoryId.trimmed().isEmpty())
            id = CategoryOfServerId(c, blogId, category.CategoryId);
        TFbQuery q(c);
        if (id != 0) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_BLOG_CATEGORY set CVKDBC_CATEGORY_NAME = :NAME, "
                               "CVKDBC_CATEGORY_ID = :SERVER where CVKDBC_ID = :ID and "
                               "CVKDBC_CVKDBL_ID = :BLOG returning cast(CVKDBC_ID as Integer)"));
            q.SetParam(QStringLiteral("ID"), id);
        } else {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CVKDBL_ID, CVKDBC_CATEGORY_ID, "
                "CVKDBC_CATEGORY_NAME) values (:BLOG, :SERVER, :NAME) returning "
                "cast(CVKDBC_ID as Integer)"));
        }
        BindParams(q, {{"BLOG", blogId}, {"SERVER", category.CategoryId}, {"NAME", category.Name}});
        q.Execute();
        if (q.Eof() || q.Field(0).isNull())
            throw ELannixError(QStringLiteral("The blog has no category %1.").arg(id));
        category.Id = q.Field(0).toInt();
        category.BlogId = blogId;
    }
}

void TLannixBlogList::SaveCategories(TVeySaveBlogListCategoryRec& Categories, uint8_t /*Mode*/,
                                     TJovExecResultRec& Result) {
    TJovBlogCategoryArray stored = Categories.Categories;
    Run(Result,
        [&](TFbConnection& c) { LannixBlogRows::StoreCategories(c, Categories.BlogId, stored); });
    if (Result.Result == 0)
        Categories.Categories = std::move(stored);
}

void TLannixBlogList::GetCategoryTree(TVeyBlogListCategoryTreeListArray& Rows,
                                      TJovExecResultRec& Result) {
    TVeyBlogListCategoryTreeListArray rows;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBA_ID as Integer), CVKDBA_NAME from JEB_VKD_BLOG_ACCOUNT "
            "order by CVKDBA_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyBlogListCategoryTreeListRec row;
            row.Id = q.Field(0).toInt();
            row.CategoryName = q.Field(1).toString();
            row.CategoryType = 5;
            rows.append(row);
        }
        q.Close();
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBL_ID as Integer), cast(CVKDBL_CVKDBA_ID as Integer), CVKDBL_NAME, "
            "CVKDBL_LIST_ID from JEB_VKD_BLOG_LIST order by CVKDBL_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyBlogListCategoryTreeListRec row;
            row.Id = q.Field(0).toInt();
            row.Pid = q.Field(1).toInt();
            row.CategoryName = q.Field(2).toString();
            row.ServerCategoryId = q.Field(3).toString();
            row.CategoryType = 6;
            row.DBBlogListId = row.Id;
            rows.append(row);
        }
        q.Close();
        // Ids count down, so a parent made before its children comes first.
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBC_ID as Integer), cast(coalesce(CVKDBC_PID, CVKDBC_CVKDBL_ID) as "
            "Integer), cast(CVKDBC_CVKDBL_ID as Integer), CVKDBC_CATEGORY_NAME, "
            "CVKDBC_CATEGORY_ID from JEB_VKD_BLOG_CATEGORY order by CVKDBC_ID desc"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyBlogListCategoryTreeListRec row;
            row.Id = q.Field(0).toInt();
            row.Pid = q.Field(1).toInt();
            row.DBBlogListId = q.Field(2).toInt();
            row.CategoryName = q.Field(3).toString();
            row.ServerCategoryId = q.Field(4).toString();
            row.CategoryType = 8;
            rows.append(row);
        }
    });
    Rows = Result.Result == 0 ? std::move(rows) : TVeyBlogListCategoryTreeListArray{};
}
