#pragma once

#include "DataSet.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibFrameBlogCategories.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TdmBlogListCategory;
class TframArticleCategory;

inline constexpr int32_t kBlogCategoryListFirstPlaceholderId = -100001;

// The category panel of the article editor: the article's own categories
// beside the blog categories of every blog, and their way back into the
// article's properties. UI thread only.
class TdmArticleBlogInfoUtils {
public:
    // The frames are made as children of parent; the article-category tree
    // only while the article category module exists. The blog-category tree
    // asks its host answers and runs the account wizard through hooks.
    explicit TdmArticleBlogInfoUtils(QWidget* parent, TdmBlogListCategory* module = nullptr,
                                     TKibBlogCategoriesHooks hooks = {});
    ~TdmArticleBlogInfoUtils();
    TdmArticleBlogInfoUtils(const TdmArticleBlogInfoUtils&) = delete;
    TdmArticleBlogInfoUtils& operator=(const TdmArticleBlogInfoUtils&) = delete;

    [[nodiscard]] TframBlogCategories* BlogCategories() const { return blogCategories_; }
    [[nodiscard]] TframArticleCategory* ArticleCategories() const { return articleCategories_; }

    void SetArticleTask(const IPtr<IJovArticleTaskProperties>& properties);
    [[nodiscard]] const IPtr<IJovArticleTaskProperties>& Properties() const { return properties_; }
    bool AddArticleCategory();
    bool AddBlogCategory();
    void CollapseArticleCategories();
    void ExpandCategoryTrees();
    [[nodiscard]] bool IsCategoryListEmpty() const { return cdsBlogCategories.IsEmpty(); }
    void LoadBlogCategoryList();
    void LoadBlogCategorySelection();
    // Pairs of (server category id, category name).
    void SaveBlogCategories(int32_t blogListId, const QList<QStringList>& categories);
    void SaveAllCategories();

    // Either tree reported a change.
    std::function<void(int32_t first, int32_t second)> OnChange;
    // The publishable blogs in the blog list's order; empty: the blog list.
    std::function<QList<int32_t>()> PublishableBlogIds;

    TClientDataSet cdsBlogCategories{QStringLiteral("cdsBlogCategories")};
    TClientDataSet cdsBlogCategoriesClone{QStringLiteral("cdsBlogCategoriesClone")};

private:
    [[nodiscard]] QList<int32_t> BlogIds() const;

    IPtr<IJovArticleTaskProperties> properties_;
    // The ticks of each blog as they were shown from the article's lists: a
    // blog whose ticks are still these keeps its stored list on saving, also
    // categories the tree has not loaded.
    QHash<int32_t, QStringList> shownTicks_;
    TframBlogCategories* blogCategories_ = nullptr;
    TframArticleCategory* articleCategories_ = nullptr;
};
