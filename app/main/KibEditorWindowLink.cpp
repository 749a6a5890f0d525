#include "KibEditorWindowLink.h"

#include "EditorWindowLog.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibAppPathController.h"
#include "KibDataArticleTag.h"
#include "KibDataHTMLProperty.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibDlgHTMLPropertyEditor.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibFrameArticleTag.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibSearchTypes.h"
#include "KibWizardLinkArchive.h"
#include "LannixBlogListIntf.h"
#include "LannixIntf.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// The information pane's tag view: the article's tags ticked in the
// library's tag tree.
class TKibEditorTagFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibEditorTagFrame(QWidget* parent) : view_(new TframArticleTagView(parent, true)) {
        view_->SetShowRoot(false);
        view_->SetShowHeaders(false);
        view_->SetShowDeleteColumn(false);
        view_->SetShowSelection(true);
        view_->BindFields();
        view_->ShowUserTagsOnly();
        view_->OnSelectionChanged = [this](bool) {
            if (OnChange)
                OnChange();
        };
    }
    ~TKibEditorTagFrame() override { delete view_.data(); }

    QWidget* Widget() override { return view_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        view_->SetSelectedTags(properties.GetTags());
    }
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        TVeyTagInfoArray tags;
        view_->GetSelectedTags(tags);
        properties.SetTags(tags);
    }
    void SetNameFilter(const QString& text) override { view_->SetNameFilter(text); }
    int AddTag(const QString& name) override { return view_->AddTag(name); }

    [[nodiscard]] TframArticleTagView* View() const { return view_; }

private:
    QPointer<TframArticleTagView> view_;
};

QString SearchEngineName(int16_t engine) {
    return engine == kSearchEngineWikipedia ? QStringLiteral("Wikipedia")
                                            : QStringLiteral("Google");
}

// The web search box at the right of the title: Enter searches with the
// service the button shows; the button asks for the service menu.
class TKibTitleSearchBox final : public IKibEditorPaneFrame {
public:
    explicit TKibTitleSearchBox(QWidget* parent) : box_(new QWidget(parent)) {
        box_->setObjectName(QStringLiteral("framWebSearchTextBox"));
        auto* row = new QHBoxLayout(box_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        engine_ = new QToolButton(box_);
        engine_->setObjectName(QStringLiteral("btnEngine"));
        engine_->setAutoRaise(true);
        text_ = new QLineEdit(box_);
        text_->setObjectName(QStringLiteral("edtSearch"));
        text_->setPlaceholderText(QStringLiteral("Search the web"));
        text_->setClearButtonEnabled(true);
        text_->setMinimumWidth(180);
        row->addWidget(engine_);
        row->addWidget(text_);
        SetSearchEngine(kSearchEngineGoogle);
        QObject::connect(engine_, &QToolButton::clicked, box_, [this] {
            if (OnEngineMenu)
                OnEngineMenu(engine_->mapToGlobal(QPoint(0, engine_->height())));
        });
        QObject::connect(text_, &QLineEdit::returnPressed, box_, [this] {
            if (OnSearchRequest)
                OnSearchRequest(text_->text(), engineId_);
        });
    }
    ~TKibTitleSearchBox() override { delete box_.data(); }

    QWidget* Widget() override { return box_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}
    void SetSearchEngine(int16_t engine) override {
        engineId_ = engine;
        engine_->setText(SearchEngineName(engine));
    }
    int16_t SearchEngine() override { return engineId_; }

private:
    QPointer<QWidget> box_;
    QToolButton* engine_ = nullptr;
    QLineEdit* text_ = nullptr;
    int16_t engineId_ = kSearchEngineGoogle;
};

// Blog list types: 5 is the built-in page, whose template ships with the
// program.
constexpr uint8_t kBuiltInPageType = 5;
constexpr uint8_t kTemplateListKind = 15;

// The preview page's blog list; a blog's template is its folder's
// "index.htm" once downloaded.
class TKibTemplateBlogTree final : public IKibTemplateBlogTree {
public:
    TKibTemplateBlogTree(QWidget* parent, QString templateRoot)
        : tree_(new TframSelectBlogListTree(parent)), root_(std::move(templateRoot)) {
        TKibBlogListTreeViewOptions options;
        options.ColumnHeaders = false;
        options.Border = false;
        tree_->SetViewOptions(options);
        tree_->SetSelectionColumnVisible(false);
        tree_->SetListKind(kTemplateListKind);
        tree_->setFixedHeight(180);
        tree_->OnBlogClick = [this](const TVeyFocusedBlogList& blog) {
            if (IsBlogType(blog.NodeType) && OnPick)
                OnPick();
        };
    }
    ~TKibTemplateBlogTree() override { delete tree_.data(); }

    QWidget* Widget() override { return tree_; }
    int32_t FocusedBlogId() override { return Focused().Id; }
    QString FocusedBlogName() override { return Focused().Name; }
    int32_t FocusedAccountId() override { return Focused().Pid; }
    void FocusBlog(int32_t blogId) override { tree_->FocusBlogByKey(blogId); }

    bool LocalTemplate(QString& file, bool& builtInPage) override {
        file.clear();
        const TVeyFocusedBlogList blog = Focused();
        builtInPage = blog.NodeType == kBuiltInPageType;
        const QString root = Root();
        if (root.isEmpty())
            return false;
        if (builtInPage) {
            file = QDir(root).filePath(QStringLiteral("Default")) + u'/';
            return true;
        }
        IPtr<ILannixBlogList> blogs;
        if (IPtr<ILannix>& lannix = LannixRoot())
            lannix->GetBlogList(blogs.put());
        QString folder;
        if (!blogs || !blogs->GetBlogTemplateFolder(blog.Id, root, folder))
            return false;
        const QString index = QDir(folder).filePath(QStringLiteral("index.htm"));
        if (!QFileInfo::exists(index))
            return false;
        file = index;
        return true;
    }

private:
    [[nodiscard]] TVeyFocusedBlogList Focused() const {
        TVeyFocusedBlogList blog;
        tree_->GetFocusedBlog(blog);
        return blog;
    }
    [[nodiscard]] QString Root() const {
        if (!root_.isEmpty())
            return root_;
        TKibAppPathController* paths = KibAppPathController();
        return paths ? paths->GetBlogTemplateFolder() : QString();
    }

    QPointer<TframSelectBlogListTree> tree_;
    QString root_;
};

}  // namespace

uint8_t EditKibHyperlink(IJovArticleTaskUI& task, TJovHyperlinkInfoRec& link, QWidget* owner) {
    TfrmKibDlgHyperlinkEditor dialog(owner);
    dialog.SetFreeOnClose(false);
    dialog.OnGetBookmarks = [&task](QStringList& names) { task.GetBookmarks(names); };
    dialog.OnPickLink = [&dialog](QString& address, QString& title) {
        TfrmKibWizardLinkArchive library(&dialog);
        library.SetFreeOnClose(false);
        if (library.ShowModal() != mrOk)
            return false;
        library.GetPermalink(address);
        library.GetTitle(title);
        // Nothing chosen: the dialog keeps what it shows.
        return !address.isEmpty();
    };
    dialog.OnEditProperties = [&dialog](TJovHTMLPropertiesArray& attributes) {
        TfrmKibDlgHTMLPropertyEditor editor(&dialog);
        editor.SetFreeOnClose(false);
        return editor.Execute(kJovTagAnchor, attributes) == mrOk;
    };
    if (dialog.Execute(link) != mrOk)
        return 2;
    return dialog.RemoveRequested() ? 1 : 0;
}

std::unique_ptr<IKibEditorPaneFrame> MakeKibEditorPaneFrame(TKibEditorFrameKind kind,
                                                            QWidget* parent) {
    // An area that is not there leaves its group hidden; the window goes on.
    try {
        switch (kind) {
            case TKibEditorFrameKind::TagView:
                if (!dmArticleTag())
                    return nullptr;
                return std::make_unique<TKibEditorTagFrame>(parent);
            case TKibEditorFrameKind::WebSearch:
                return std::make_unique<TKibTitleSearchBox>(parent);
            default:
                return nullptr;
        }
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "No editor frame of kind" << int(kind) << error.what();
        return nullptr;
    }
}

std::unique_ptr<IKibTemplateBlogTree> MakeKibTemplateBlogTree(QWidget* parent,
                                                              const QString& templateRoot) {
    if (!dmMyArticle())
        return nullptr;
    return std::make_unique<TKibTemplateBlogTree>(parent, templateRoot);
}

void LinkKibEditorWindow() {
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    hooks.MakeFrame = MakeKibEditorPaneFrame;
    hooks.MakeTemplateBlogTree = [](QWidget* parent) { return MakeKibTemplateBlogTree(parent); };
    hooks.EditHyperlink = EditKibHyperlink;
    (void)SetKibEditorWindowHooks(std::move(hooks));
}
