#pragma once

#include "DataSet.h"
#include "JovPostPropertyRecords.h"

#include <QList>

class TVeyBlogListDataController;

// The page properties of one blog: parent page, template and page order.
struct TKibBlogListPagePropertiesRec {
    int32_t BlogId = 0;
    TKibPageInfoRec ParentPage;
    TKibPageTemplateRec Template;
    int32_t PageOrder = 0;
};
using TKibBlogListPagePropertiesArray = QList<TKibBlogListPagePropertiesRec>;

// Row kinds of the page-properties tree.
namespace WPPageRow {
inline constexpr int Account = 0;
inline constexpr int Blog = 1;
inline constexpr int ParentPage = 2;
inline constexpr int Template = 3;
inline constexpr int PageOrder = 4;
}  // namespace WPPageRow

// An article's page properties as a tree: account, blog, and under the blog
// the three properties.
class TdmArticleWPPage {
public:
    TdmArticleWPPage();
    ~TdmArticleWPPage();
    TdmArticleWPPage(const TdmArticleWPPage&) = delete;
    TdmArticleWPPage& operator=(const TdmArticleWPPage&) = delete;

    // False with the store's text when the article's pages could not be
    // read; the table then holds nothing of the article.
    bool SetArticle(int32_t ArticleId, QString& ErrorText);
    void AddPageProperties(const TKibBlogListPagePropertiesRec& Properties);
    bool GetPageProperties(int32_t BlogId, TKibBlogListPagePropertiesRec& Properties);
    void GetAllPageProperties(TKibBlogListPagePropertiesArray& All);
    void RemovePageProperties(int32_t BlogId);
    [[nodiscard]] int32_t GetFocusedBlogId();
    [[nodiscard]] int GetFocusedKind();
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] bool IsPagePublished();
    // Whether the last SetArticle read the article's pages.
    [[nodiscard]] bool Loaded() const { return loaded_; }

    TClientDataSet cdsArticleWPPage{QStringLiteral("cdsArticleWPPage")};
    TClientDataSet cdsArticleWPPageProcess{QStringLiteral("cdsArticleWPPageProcess")};

private:
    void CalcFields(TClientDataSet& ds);
    bool LocateRow(int32_t Pid, int32_t ReferenceId, int Kind);
    int32_t UpsertRow(int32_t Pid, int Kind, const QString& Title, const QString& Value,
                      int32_t ReferenceId, const QString& ServerId, int32_t ImageIndex);

    TVeyBlogListDataController* controller_ = nullptr;
    int32_t articleId_ = 0;
    bool loaded_ = false;
};
