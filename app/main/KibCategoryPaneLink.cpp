/*
 * Adds the blog-category page to the article editor window without replacing what is already
 * linked there: the new frame factory answers one frame kind and passes the others to the factory
 * before it. The page is a thin shell around TdmArticleBlogInfoUtils, which supplies both trees
 * and does the loading and saving. Loading reloads the store's categories, fills the list and only
 * then binds the article. Changes in the trees come back through OnChange, which also refreshes
 * the add button.
 */
#include "KibComposition.h"

#include "KibBlogTaskController.h"
#include "KibDataArticleBlogInfoUtils.h"
#include "KibDataBlogListCategory.h"
#include "KibFrameArticleCategory.h"
#include "KibFrameBlogCategories.h"
#include "KibLibDlg.h"
#include "KibProgramPublishing.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The blog-category tree's host answers, and its "Setup" on the empty tree:
// a new blog account; the module rebuilds the tree when one is added.
TKibBlogCategoriesHooks CategoryHooks() {
    TKibBlogCategoriesHooks hooks;
    hooks.HostSupportsCategories = [](int32_t hostId) {
        // Looked up at each call, so the hooks can be made before a task manager exists; without
        // one the answer is false.
        return dmRoTaskManager() && dmRoTaskManager()->HostSupportsCategories(hostId);
    };
    hooks.RunAccountWizard = [](QWidget* owner) {
        if (const IKibPublishing& publishing = KibProgramPublishing();
            publishing.HasAccountWizard())
            (void)publishing.RunAccountWizard(owner, 0, 0);
        else
            ShowInfoMessage(QStringLiteral("The blog account set-up is not available."), owner);
    };
    return hooks;
}

// The editor window's category page: the article's categories, the blogs'
// categories with their ticks, and the button that adds a blog category.
class TKibCategoryPane final : public IKibEditorPaneFrame {
public:
    explicit TKibCategoryPane(QWidget* parent) : page_(new QWidget(parent)) {
        page_->setObjectName(QStringLiteral("framArticleBlogInfo"));
        auto* layout = new QVBoxLayout(page_);
        layout->setContentsMargins(0, 0, 0, 0);
        utils_ = std::make_unique<TdmArticleBlogInfoUtils>(page_, nullptr, CategoryHooks());
        if (TframArticleCategory* article = utils_->ArticleCategories())
            layout->addWidget(article, 1);
        TframBlogCategories* blogs = utils_->BlogCategories();
        blogs->BindTree();
        layout->addWidget(blogs, 2);
        add_ = new QPushButton(QStringLiteral("Add Category"), page_);
        add_->setObjectName(QStringLiteral("btnAddBlogCategory"));
        layout->addWidget(add_);
        QObject::connect(add_, &QPushButton::clicked, page_, [this] {
            if (utils_->AddBlogCategory() && OnChange)
                OnChange();
        });
        blogs->OnNodeSelected = [this](const TVeyBlogListCategoryTreeListRec&) { UpdateAdd(); };
        utils_->OnChange = [this](int32_t, int32_t) {
            UpdateAdd();
            if (OnChange)
                OnChange();
        };
        UpdateAdd();
    }

    ~TKibCategoryPane() override {
        // The helper goes before the page it was built on. If the Qt parent has already deleted
        // the page, the QPointer is null and the delete does nothing.
        utils_.reset();
        delete page_.data();
    }

    QWidget* Widget() override { return page_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        // The blogs' categories as the store holds them now: an account
        // stored since the start brings its own.
        if (TdmBlogListCategory* module = dmBlogListCategory())
            module->ReloadCategories();
        utils_->LoadBlogCategoryList();
        utils_->SetArticleTask(IPtr<IJovArticleTaskProperties>(&properties));
        utils_->ExpandCategoryTrees();
    }
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        // SaveAllCategories takes no target and works on the bound article, so properties other
        // than the loaded ones must be bound first.
        if (utils_->Properties().get() != &properties)
            utils_->SetArticleTask(IPtr<IJovArticleTaskProperties>(&properties));
        utils_->SaveAllCategories();
    }

private:
    // Needs both add_ and utils_, so the constructor calls it only once the button is made.
    void UpdateAdd() { add_->setEnabled(utils_->BlogCategories()->CanAddCategory(0)); }

    QPointer<QWidget> page_;
    std::unique_ptr<TdmArticleBlogInfoUtils> utils_;
    QPushButton* add_ = nullptr;
};

}  // namespace

void LinkKibCategoryPane() {
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    // The old factory is copied into the capture before the member is overwritten; reading
    // hooks.MakeFrame later instead would make the lambda call itself.
    hooks.MakeFrame = [previous = hooks.MakeFrame](
                          TKibEditorFrameKind kind,
                          QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
        // Tested when a frame is asked for, not at link time: the link runs while the data modules
        // are only being registered, before their creation.
        if (kind == TKibEditorFrameKind::Categories && dmBlogListCategory())
            return std::make_unique<TKibCategoryPane>(parent);
        return previous ? previous(kind, parent) : nullptr;
    };
    (void)SetKibEditorWindowHooks(std::move(hooks));
}
