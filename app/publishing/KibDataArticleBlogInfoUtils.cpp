#include "KibDataArticleBlogInfoUtils.h"

#include "JebDBTreeList.h"
#include "KibDataArticleCategory.h"
#include "KibDataBlogListCategory.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibDlgAddCategory.h"
#include "KibFrameArticleCategory.h"
#include "KibFrameBlogCategories.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QString kId = QStringLiteral("ID");
const QString kPid = QStringLiteral("PID");
const QString kName = QStringLiteral("Name");
const QString kSelected = QStringLiteral("ISSELECTED");
const QString kServerId = QStringLiteral("SERVERID");

QStringList TickKeys(const TJovBlogCategoryArray& categories) {
    QStringList keys;
    for (const TJovBlogCategoryRec& category : categories)
        keys << category.CategoryId + u'\n' + category.Name;
    keys.sort();
    return keys;
}

}  // namespace

TdmArticleBlogInfoUtils::TdmArticleBlogInfoUtils(QWidget* parent, TdmBlogListCategory* module,
                                                 TKibBlogCategoriesHooks hooks) {
    for (TClientDataSet* data : {&cdsBlogCategories}) {
        data->AddField(kId, TFieldType::Integer);
        data->AddField(kPid, TFieldType::Integer);
        data->AddField(kName, TFieldType::String, 254);
        data->AddField(kSelected, TFieldType::String, 1);
        data->AddField(kServerId, TFieldType::String, 100);
        data->CreateDataSet();
    }
    cdsBlogCategoriesClone.CloneCursor(cdsBlogCategories, true);
    if (dmArticleCategory()) {
        articleCategories_ = new TframArticleCategory(parent, false);
        articleCategories_->SetShowSelection(true);
        articleCategories_->SetShowRoot(false);
        articleCategories_->SetShowHeaders(false);
        articleCategories_->SetShowDeleteColumn(true);
        articleCategories_->BindFields();
        articleCategories_->OnSelectionChanged = [this](int id, const QString&, bool ticked) {
            if (OnChange)
                OnChange(id, ticked ? 1 : 0);
        };
    }
    blogCategories_ = new TframBlogCategories(parent, module, std::move(hooks));
    blogCategories_->SetViewKind(3, 0);
    blogCategories_->OnSelectionChanged = [this](int32_t id, const QString&, bool ticked) {
        if (OnChange)
            OnChange(id, ticked ? 1 : 0);
    };
    // A rebuilt category tree (after a publish, an account) has lost its ticks.
    blogCategories_->OnDataReloaded = [this] { LoadBlogCategorySelection(); };
}

TdmArticleBlogInfoUtils::~TdmArticleBlogInfoUtils() {
    delete QPointer<TframBlogCategories>(blogCategories_).data();
    delete QPointer<TframArticleCategory>(articleCategories_).data();
}

QList<int32_t> TdmArticleBlogInfoUtils::BlogIds() const {
    if (PublishableBlogIds)
        return PublishableBlogIds();
    TVeyBlogListIdArray ids;
    if (dmMyArticle())
        dmMyArticle()->GetPublishableBlogIds(ids);
    return ids;
}

void TdmArticleBlogInfoUtils::SetArticleTask(const IPtr<IJovArticleTaskProperties>& properties) {
    properties_ = properties;
    if (!properties_)
        return;
    if (articleCategories_)
        articleCategories_->SetSelectedCategories(properties_->GetCategories());
    LoadBlogCategorySelection();
}

bool TdmArticleBlogInfoUtils::AddArticleCategory() {
    if (!articleCategories_)
        return false;
    QString name;
    TfrmKibDlgAddCategory dialog(articleCategories_);
    dialog.SetFreeOnClose(false);
    if (!dialog.Execute(name))
        return false;
    return articleCategories_->AddCategory(name) > 0;
}

bool TdmArticleBlogInfoUtils::AddBlogCategory() {
    return blogCategories_->AddCategory();
}

void TdmArticleBlogInfoUtils::CollapseArticleCategories() {
    if (articleCategories_ && articleCategories_->cxdbtlCategoryView())
        articleCategories_->cxdbtlCategoryView()->collapseAll();
}

void TdmArticleBlogInfoUtils::ExpandCategoryTrees() {
    if (articleCategories_)
        articleCategories_->FullExpand();
    blogCategories_->FullExpand();
}

void TdmArticleBlogInfoUtils::LoadBlogCategoryList() {
    cdsBlogCategories.DisableControls();
    const auto restore = [this] {
        cdsBlogCategories.SetFiltered(false);
        cdsBlogCategories.SetFilter(QString());
        cdsBlogCategoriesClone.SetFiltered(false);
        cdsBlogCategoriesClone.SetFilter(QString());
        cdsBlogCategories.EnableControls();
    };
    try {
        TVeyBlogListCategoryTreeListArray rows;
        IPtr<ILannixBlogList> list;
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetBlogList(list.put());
        if (list) {
            TJovExecResultRec result;
            list->GetCategoryTree(rows, result);
            if (result.Result != 0)
                throw Exception(result.Error.ErrorMessage);
        }
        cdsBlogCategories.EmptyDataSet();
        // Blogs are the top rows, their categories below them.
        for (const TVeyBlogListCategoryTreeListRec& row : rows) {
            if (row.CategoryType != BlogCategoryType::Blog &&
                row.CategoryType != BlogCategoryType::Category)
                continue;
            cdsBlogCategories.Append();
            cdsBlogCategories.SetFieldValue(kId, row.Id);
            cdsBlogCategories.SetFieldValue(
                kPid, row.CategoryType == BlogCategoryType::Blog ? 0 : row.Pid);
            cdsBlogCategories.SetFieldValue(kName, row.CategoryName);
            cdsBlogCategories.SetFieldValue(kServerId, row.ServerCategoryId);
            cdsBlogCategories.SetFieldValue(kSelected, QStringLiteral("N"));
            cdsBlogCategories.Post();
        }
        cdsBlogCategoriesClone.CloneCursor(cdsBlogCategories, true);
        cdsBlogCategories.SetFilter(QStringLiteral("PID = 0"));
        cdsBlogCategories.SetFiltered(true);
        cdsBlogCategoriesClone.SetFilter(QStringLiteral("PID <> 0"));
        cdsBlogCategoriesClone.SetFiltered(true);
        QList<int32_t> bare;
        for (cdsBlogCategories.First(); !cdsBlogCategories.Eof(); cdsBlogCategories.Next()) {
            const int32_t id = cdsBlogCategories.FieldByName(kId).AsInteger();
            if (!cdsBlogCategoriesClone.Locate(kPid, id))
                bare.append(id);
        }
        int32_t next = kBlogCategoryListFirstPlaceholderId;
        for (const int32_t blog : bare) {
            cdsBlogCategoriesClone.Append();
            cdsBlogCategoriesClone.SetFieldValue(kId, next--);
            cdsBlogCategoriesClone.SetFieldValue(kPid, blog);
            cdsBlogCategoriesClone.SetFieldValue(
                kName, QCoreApplication::translate("Tarnwick", ":: Not Available ::"));
            cdsBlogCategoriesClone.SetFieldValue(kServerId, QString());
            cdsBlogCategoriesClone.SetFieldValue(kSelected, QString());
            cdsBlogCategoriesClone.Post();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TdmArticleBlogInfoUtils::LoadBlogCategorySelection() {
    if (!properties_)
        return;
    const IPtr<IVeyBlogPostList> posts = properties_->GetBlogPostList();
    if (!posts)
        return;
    for (int32_t i = 0; i < posts->GetCount(); ++i) {
        const IPtr<IVeyBlogPostInfo> post = posts->GetItem(i);
        if (!post)
            continue;
        TJovBlogCategoryArray categories = post->GetCategories();
        // Categories from a publish answer name their blog only by the post.
        for (TJovBlogCategoryRec& category : categories)
            category.BlogId = post->GetBlogId();
        blogCategories_->SetSelections(categories);
    }
    shownTicks_.clear();
    for (const int32_t blog : BlogIds()) {
        TJovBlogCategoryArray ticked;
        blogCategories_->GetSelectedCategories(blog, ticked);
        shownTicks_.insert(blog, TickKeys(ticked));
    }
}

void TdmArticleBlogInfoUtils::SaveBlogCategories(int32_t blogListId,
                                                 const QList<QStringList>& categories) {
    TJovBlogCategoryArray array;
    for (const QStringList& pair : categories) {
        TJovBlogCategoryRec category;
        category.CategoryId = pair.value(0);
        category.Name = pair.value(1);
        category.BlogId = blogListId;
        array.append(category);
    }
    if (properties_) {
        if (const IPtr<IVeyBlogPostList> posts = properties_->GetBlogPostList())
            if (const IPtr<IVeyBlogPostInfo> post = posts->FindByBlogId(blogListId))
                post->SetCategories(array);
    }
    LoadBlogCategorySelection();
}

void TdmArticleBlogInfoUtils::SaveAllCategories() {
    if (!properties_)
        return;
    const IPtr<IVeyBlogPostList> posts = properties_->GetBlogPostList();
    if (posts) {
        for (const int32_t blog : BlogIds()) {
            TJovBlogCategoryArray ticked;
            blogCategories_->GetSelectedCategories(blog, ticked);
            const QStringList keys = TickKeys(ticked);
            if (keys == shownTicks_.value(blog))
                continue;
            shownTicks_.insert(blog, keys);
            IPtr<IVeyBlogPostInfo> post = posts->FindByBlogId(blog);
            if (!post) {
                if (ticked.isEmpty())
                    continue;
                post = posts->GetItem(posts->AddNew(properties_->GetArticleId(), blog));
            }
            if (post)
                post->SetCategories(ticked);
        }
    }
    if (articleCategories_) {
        TJovArticleCategoryInfoArray local;
        articleCategories_->GetSelectedCategories(local);
        properties_->SetCategories(local);
    }
}
