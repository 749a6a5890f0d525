/*
 * Edits the page settings that one article carries per blog, in a tree bound to the dataset of
 * module_. ShowArticleTask loads that dataset, AddPage and RemoveFocused change it, and
 * ApplyToArticle copies it into the article's blog records, so an edit stays out of the article
 * until that last call. OnChanged fires after an addition or a removal. While the dataset is
 * empty, a panel with an Add button floats over the tree.
 */
#include "KibFrameArticleWPPageProperties.h"

#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibTreeNodes.h"
#include "KibWizardWPPageProperties.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TframArticleWPPageProperties::TframArticleWPPageProperties(QWidget* owner)
    : QWidget(owner), module_(std::make_unique<TdmArticleWPPage>()) {
    setObjectName(QStringLiteral("framArticleWPPageProperties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlArticleWPPageProperties"));
    tree_->Bind(&module_->cdsArticleWPPage, QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("DisplayTitle"), QStringLiteral("PageType")});
    tree_->Model()->SetRootValue(0);
    tree_->SetImages(
        [](const QVariant& image) {
            // toInt would turn a null image into 0 and show icon 0, so a null yields an empty
            // variant and no icon.
            return image.isNull() ? QVariant() : TreeNodeIcon(image.toInt());
        },
        QStringLiteral("ImageIndex"));
    tree_->setColumnHidden(1, true);
    tree_->SetShowHeaders(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tree_);

    // The panel is a child of the frame but in no layout; UpdateEmptyPanel places it by hand over
    // the tree.
    emptyPanel_ = new QWidget(this);
    emptyPanel_->setObjectName(QStringLiteral("lmdpnfNoPageProperties"));
    auto* panel = new QVBoxLayout(emptyPanel_);
    emptyLabel_ = new QLabel(QStringLiteral("No page properties yet."), emptyPanel_);
    emptyLabel_->setObjectName(QStringLiteral("lblNoPageProperties"));
    add_ = new QPushButton(QStringLiteral("Add"), emptyPanel_);
    add_->setObjectName(QStringLiteral("cxbtnAddPageProperties"));
    panel->addWidget(emptyLabel_, 0, Qt::AlignHCenter);
    panel->addWidget(add_, 0, Qt::AlignHCenter);

    auto action = [this](QAction*& field, const char* name, const QString& caption) {
        field = new QAction(caption, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setToolTip(caption);
        addAction(field);
    };
    action(acAddPage, "acAddPage", QStringLiteral("Add New Page Properties"));
    action(acEditPage, "acEditPage", QStringLiteral("Configure Page Properties"));
    action(acRemovePage, "acRemovePage", QStringLiteral("Cancel Page Properties"));
    connect(acAddPage, &QAction::triggered, this, [this] { AddPage(0, 0); });
    connect(acEditPage, &QAction::triggered, this, [this] { EditFocused(); });
    connect(acRemovePage, &QAction::triggered, this, [this] { RemoveFocused(); });
    connect(add_, &QPushButton::clicked, acAddPage, &QAction::trigger);
    connect(tree_, &QTreeView::doubleClicked, this, [this] { EditFocused(); });
    tree_->OnFocusedNodeChanged = [this] { UpdateActions(); };
    // Must come after the actions are made, because it ends in UpdateActions, which dereferences
    // acEditPage and acRemovePage.
    UpdateEmptyPanel();
}

TframArticleWPPageProperties::~TframArticleWPPageProperties() {
    // module_ and its dataset are destroyed before the QWidget base deletes the child tree, so the
    // tree has to let go of the dataset here.
    tree_->Bind(nullptr, {}, {}, {});
}

void TframArticleWPPageProperties::ShowArticleTask(IJovArticleTask* Article) {
    article_ = IPtr<IJovArticleTask>(Article);
    IPtr<IJovArticleTaskProperties> properties;
    if (article_)
        article_->GetProperties(properties);
    QString error;
    // Without an article or its properties the id is 0. A failed read does not return early: the
    // tree and the panel are still brought up to date, and ApplyToArticle later checks Loaded().
    if (!module_->SetArticle(properties ? properties->GetArticleId() : 0, error))
        ShowErrorMessage(
            QStringLiteral("The page properties of this article could not be read.\r\n%1")
                .arg(error),
            this);
    tree_->expandAll();
    UpdateEmptyPanel();
}

// Serves both adding and editing: acAddPage passes 0 and 0, EditFocused passes the row's blog and
// the field to focus. If the wizard is cancelled, neither the dataset nor OnChanged is touched.
void TframArticleWPPageProperties::AddPage(int32_t BlogKey, int FocusKind) {
    TKibBlogListPagePropertiesRec properties;
    bool ok = false;
    if (RunWizard) {
        ok = RunWizard(properties, BlogKey, FocusKind);
    } else {
        TfrmKibWizardWPPageProperties wizard(window());
        wizard.BlogTree()->SetPublishing(publishing_);
        wizard.OnGetPageProperties = [this](int32_t blogId, bool& found,
                                            TKibBlogListPagePropertiesRec& stored) {
            // Answers from the dataset and not from the article, so the wizard sees edits that
            // ApplyToArticle has not written yet.
            found = module_->GetPageProperties(blogId, stored);
        };
        ok = wizard.Execute(properties, BlogKey, FocusKind);
    }
    if (!ok)
        return;
    module_->AddPageProperties(properties);
    UpdateEmptyPanel();
    if (OnChanged)
        OnChanged();
    tree_->expandAll();
}

void TframArticleWPPageProperties::ApplyToArticle() {
    // After a failed read the tree does not show the article's pages, and
    // writing it back would turn every page into a post.
    if (!module_->Loaded() || !article_)
        return;
    IPtr<IJovArticleTaskProperties> properties;
    article_->GetProperties(properties);
    if (!properties)
        return;
    IPtr<IVeyBlogPostList> list = properties->GetBlogPostList();
    if (!list)
        return;
    // First every record becomes a plain post, then the pages are marked again; without this pass
    // a removed page would stay a page. With records for blogs 3 and 5 and page properties for 5
    // and 7, blog 3 ends as type 0, 5 as type 1, and 7 gets a new record.
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        IPtr<IVeyBlogPostInfo> record = list->GetItem(i);
        record->SetPostType(0);
        record->SetPageInfo({});
        record->SetPageTemplate({});
        record->SetOrder(0);
    }
    TKibBlogListPagePropertiesArray all;
    module_->GetAllPageProperties(all);
    for (const TKibBlogListPagePropertiesRec& page : all) {
        IPtr<IVeyBlogPostInfo> record = list->FindByBlogId(page.BlogId);
        // AddBlogPost returns the index of the record it added, which GetItem turns into the
        // record.
        if (!record)
            record = list->GetItem(properties->AddBlogPost(page.BlogId));
        record->SetPostType(1);
        record->SetPageInfo(page.ParentPage);
        record->SetPageTemplate(page.Template);
        record->SetOrder(page.PageOrder);
    }
}

void TframArticleWPPageProperties::EditFocused() {
    const int kind = module_->GetFocusedKind();
    // Relies on the order of the WPPageRow values: Account and those below it are not page rows.
    if (kind <= WPPageRow::Account)
        return;
    // Picks the wizard field that matches the row. The order row of blog 7 gives AddPage(7, 3),
    // its template row AddPage(7, 2), and other page rows 1.
    const int focus = kind == WPPageRow::Template ? 2 : kind == WPPageRow::PageOrder ? 3 : 1;
    AddPage(module_->GetFocusedBlogId(), focus);
}

void TframArticleWPPageProperties::RemoveFocused() {
    if (module_->GetFocusedKind() <= WPPageRow::Account)
        return;
    // A published page keeps its properties here; the user is sent to the Post Archive instead.
    if (module_->IsPagePublished()) {
        (void)ShowWarningMessage(
            QStringLiteral("This page has already been published. If you want to cancel the page "
                           "properties, then please delete this page via Post Archive."),
            this);
        return;
    }
    if (AskYesNo(QStringLiteral("Are you sure you want to delete this page properties?"), this) !=
        IDYES)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    module_->RemovePageProperties(module_->GetFocusedBlogId());
    QApplication::restoreOverrideCursor();
    UpdateEmptyPanel();
    if (OnChanged)
        OnChanged();
}

void TframArticleWPPageProperties::UpdateActions() {
    const bool row = module_->GetFocusedKind() > WPPageRow::Account;
    acEditPage->setEnabled(row);
    acRemovePage->setEnabled(row);
}

// Call this after each change to the rows or the size. The tree is disabled while empty, and the
// panel is centred: a 400 wide frame with a 120 wide panel puts it at x = 140.
void TframArticleWPPageProperties::UpdateEmptyPanel() {
    const bool empty = module_->IsEmpty();
    emptyPanel_->setVisible(empty);
    tree_->setEnabled(!empty);
    if (empty) {
        emptyPanel_->adjustSize();
        emptyPanel_->move((width() - emptyPanel_->width()) / 2,
                          (height() - emptyPanel_->height()) / 2);
        emptyPanel_->raise();
    }
    UpdateActions();
}

void TframArticleWPPageProperties::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateEmptyPanel();
}

void TframArticleWPPageProperties::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Passes the focus on to whichever control the user can work with, as the tree is disabled
    // while the panel shows.
    if (emptyPanel_->isVisible())
        add_->setFocus();
    else
        tree_->setFocus();
}
