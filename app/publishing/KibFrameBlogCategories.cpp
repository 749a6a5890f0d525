/*
 * Shows accounts, blogs and categories as a tree in which the user can tick categories, pick a
 * node or add a category. The rows live in a controller created by the module, and BindTree, which
 * the constructor leaves to the caller, connects the tree to them. SetViewKind picks the row
 * filter and the tick column; kind 4 also pins one blog in blogId_, which then overrides the
 * focused row. A click moves the focus, toggles the tick if that column is shown, then runs the
 * callbacks.
 */
#include "KibFrameBlogCategories.h"

#include "DataSet.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataMyArticle.h"
#include "KibDlgAddCategory.h"
#include "KibLibDlg.h"
#include "KibObjThemeManager.h"
#include "KibTreeNodes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Reads the type from the row's own type column, so an index in another column of that row gives
// the same answer.
bool IsCategoryRow(const QModelIndex& index) {
    return index.siblingAtColumn(TframBlogCategories::colType).data(Qt::EditRole).toInt() ==
           BlogCategoryType::Category;
}

// The tick column: a box on category rows only, a plain cell on the others.
// The box never toggles by itself; the frame's click does, once.
class TCategoryTickDelegate final : public TJebCheckColumnDelegate {
public:
    using TJebCheckColumnDelegate::TJebCheckColumnDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills in the features that are then cut down for
        // rows without a box.
        TJebCheckColumnDelegate::initStyleOption(option, index);
        if (!IsCategoryRow(index))
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        return false;
    }
};

bool IsAccount(int16_t type) {
    return type == BlogCategoryType::WebDiaryAccount || type == BlogCategoryType::Account;
}

bool IsBlog(int16_t type) {
    return type == BlogCategoryType::WebDiaryBlog || type == BlogCategoryType::Blog;
}

// The blog a row stands for: its own id, a category's parent, else 0.
int32_t BlogOfRow(const TVeyBlogListCategoryTreeListRec& row) {
    if (IsBlog(row.CategoryType))
        return row.Id;
    // A category with Id 12 and Pid 5 gives 5, and the blog row with Id 5 also gives 5, so both
    // lead to the same blog.
    if (row.CategoryType == BlogCategoryType::Category)
        return row.Pid;
    return 0;
}

}  // namespace

TframBlogCategories::TframBlogCategories(QWidget* owner, TdmBlogListCategory* module,
                                         TKibBlogCategoriesHooks hooks)
    : QWidget(owner), module_(module ? module : dmBlogListCategory()), hooks_(std::move(hooks)) {
    if (!module_)
        throw Exception(QStringLiteral("The blog category module does not exist."));
    setObjectName(QStringLiteral("framBlogCategories"));
    setFont(QApplication::font());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlBlogCategories"));
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->SetShowHeaders(false);
    tree_->setProperty("ColumnNames",
                       QStringList{"cxdbtcollBlogCategoriesName", "cxdbtlcolBlogCategoriesPID",
                                   "cxdbtlcolBlogCategoriesSelected", "cxdbtlcolBlogCategoriesType",
                                   "cxdbtlcolBlogCategoriesId"});
    tree_->setStyleSheet(QStringLiteral("QTreeView { background: white; }"));
    layout->addWidget(tree_);

    // The panel is a child outside the layout, so it floats over the tree and CentreNoAccountPanel
    // has to place it after each resize.
    noAccount_ = new QFrame(this);
    noAccount_->setObjectName(QStringLiteral("lmdpnfNoBlogAccount"));
    noAccount_->setFrameShape(QFrame::Box);
    noAccount_->setLineWidth(1);
    noAccount_->setStyleSheet(
        QStringLiteral("#lmdpnfNoBlogAccount { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #ffffff, stop:1 #dce6f4); }"));
    noAccount_->setFixedSize(220, 90);
    auto* panel = new QVBoxLayout(noAccount_);
    lblNoBlogAccounts_ =
        new QLabel(ResourceText("You have not yet set up your blog account."), noAccount_);
    lblNoBlogAccounts_->setObjectName(QStringLiteral("lblNoBlogAccounts"));
    lblNoBlogAccounts_->setAlignment(Qt::AlignCenter);
    lblNoBlogAccounts_->setWordWrap(true);
    btnSetup_ = new QPushButton(ResourceText("&Setup"), noAccount_);
    btnSetup_->setObjectName(QStringLiteral("btnSetup"));
    panel->addWidget(lblNoBlogAccounts_);
    panel->addWidget(btnSetup_, 0, Qt::AlignCenter);
    connect(btnSetup_, &QPushButton::clicked, this, [this] {
        if (Hooks().RunAccountWizard)
            Hooks().RunAccountWizard(this);
        else
            ShowInfoMessage(QStringLiteral("The blog account set-up is not available."), this);
    });
    // The hook, if set, decides alone. Otherwise an account known to dmMyArticle() counts, and a
    // missing dmMyArticle() counts as no account, which shows the panel.
    const bool hasAccount = Hooks().HasBlogAccount
                                ? Hooks().HasBlogAccount()
                                : dmMyArticle() && (dmMyArticle()->Master().HasAnyAccount() ||
                                                    dmMyArticle()->HasWebDiaryAccount());
    noAccount_->setVisible(!hasAccount);

    controller_ = module_->CreateController(false);
    controller_->OnDataChanged = [this](bool empty) { DataChanged(empty); };
    controller_->OnFocusLost = [this](const TVeyBlogListCategoryTreeListRec& row) {
        if (OnNodeSelected)
            OnNodeSelected(row);
    };
    tree_->OnNodeClick = [this](const QModelIndex& index) { NodeClicked(index); };
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) { ApplyTheme(theme); });
    theme_->ApplyCurrentTheme();
}

// The tree is a child widget, destroyed by the QWidget destructor after this body has run and the
// members are gone. Its callback into this frame is therefore dropped here, and it is unbound
// before RemoveController so that it does not keep pointing at the data set of a removed
// controller.
TframBlogCategories::~TframBlogCategories() {
    tree_->OnNodeClick = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
    module_->RemoveController(controller_);
}

// SetShowRoot and SetShowSelection may run earlier: their values are kept in showRoot_ and
// showSelection_ and are applied again here.
void TframBlogCategories::BindTree() {
    // The field order must match the column enum, since the other methods address columns by it:
    // Id is the fifth field and is read as colId, which is 4.
    tree_->Bind(&controller_->DataSet(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("CategoryName"), QStringLiteral("Pid"), QStringLiteral("Selection"),
                 QStringLiteral("CategoryType"), QStringLiteral("Id")});
    tree_->Model()->SetRootValue(-1);
    tree_->SetImages(
        [](const QVariant& image) {
            // A null image must stay without an icon; toInt() would turn it into 0 and ask for
            // icon 0.
            return image.isNull() ? QVariant() : TreeNodeIcon(image.toInt());
        },
        QStringLiteral("ImageIndex"));
    auto* tick = new TCategoryTickDelegate(tree_);
    tick->OnValueChanged = [this](const QModelIndex&) { NotifySelectionChanged(); };
    tree_->setItemDelegateForColumn(colSelected, tick);
    for (const int hidden : {int(colPid), int(colType), int(colId)})
        tree_->setColumnHidden(hidden, true);
    tree_->setColumnHidden(colSelected, !showSelection_);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(colSelected, QHeaderView::Fixed);
    tree_->header()->resizeSection(colSelected, 24);
    tree_->SetShowRoot(showRoot_);
    FullExpand();
}

void TframBlogCategories::BeginUpdate() {
    tree_->BeginUpdate();
}

void TframBlogCategories::EndUpdate() {
    tree_->EndUpdate();
}

// Kinds 0, 3 and 4 show the tick column, 1 and 2 hide it. Another kind is still stored and still
// clears blogId_, but leaves the filter, the columns and the expansion as they were.
void TframBlogCategories::SetViewKind(uint8_t kind, int32_t blogId) {
    blogId_ = 0;
    tree_->setProperty("NameAlignment", int(Qt::AlignLeft));
    viewKind_ = kind;
    switch (kind) {
        case 0:
            controller_->SetTypeFilter(383);
            SetShowSelection(true);
            break;
        case 1:
            controller_->SetTypeFilter(126);
            SetShowSelection(false);
            break;
        case 2:
            controller_->SetTypeFilter(504);
            SetShowSelection(false);
            break;
        case 3:
            controller_->SetTypeFilter(504);
            SetShowSelection(true);
            break;
        case 4:
            controller_->SetTypeFilter(384);
            SetShowSelection(true);
            // From here on blogId_ stands in for the focused row: with blogId 7, GetTargetBlogId
            // returns 7 and AddCategory adds to blog 7 whichever node has the focus.
            blogId_ = blogId;
            controller_->SetBlogFilter(blogId);
            if (!controller_->HasCategories(blogId))
                tree_->setProperty("NameAlignment", int(Qt::AlignHCenter));
            break;
        default:
            return;
    }
    SetShowRoot(true);
    FullExpand();
}

void TframBlogCategories::SetSelections(const TJovBlogCategoryArray& categories) {
    controller_->SetSelections(categories);
}

void TframBlogCategories::GetSelectedCategories(int32_t blogId, TJovBlogCategoryArray& categories) {
    controller_->GetSelectedCategories(blogId, categories);
}

bool TframBlogCategories::CanAddCategory(int32_t blogId) {
    // An id of 0 asks about the focused row: a blog answers for itself, a category for its parent,
    // and an account is refused.
    if (blogId == 0) {
        TVeyBlogListCategoryTreeListRec row;
        GetFocusedRow(row);
        if (row.Id != 0 && IsAccount(row.CategoryType))
            return false;
        blogId = BlogOfRow(row);
    }
    if (blogId == 0 || !Hooks().HostSupportsCategories)
        return false;
    const int32_t host = dmMyArticle() ? dmMyArticle()->GetAccountHostId(blogId) : 0;
    return Hooks().HostSupportsCategories(host);
}

bool TframBlogCategories::AddCategory() {
    if (!CanAddCategory(blogId_)) {
        ShowInfoMessage(ResourceText("This blog account does no support adding new category."),
                        this);
        return false;
    }
    QString name;
    {
        TfrmKibDlgAddCategory dialog(this);
        // The dialog lives on the stack, so it must not free itself on closing. The name outlives
        // it because it is declared outside this block.
        dialog.SetFreeOnClose(false);
        if (!dialog.Execute(name))
            return false;
    }
    TJovBlogCategoryRec category;
    category.Name = name;
    category.BlogId = GetTargetBlogId();
    if (!module_->AddCategory(category))
        return false;
    // This method does not set category.Id itself, so the tick relies on the id that the module's
    // AddCategory leaves in the record and has to come after that call.
    controller_->SetSelection(category.Id, true);
    return true;
}

void TframBlogCategories::FullExpand() {
    if (tree_ && tree_->Model())
        tree_->expandAll();
}

void TframBlogCategories::SetShowRoot(bool value) {
    showRoot_ = value;
    tree_->SetShowRoot(value);
}

void TframBlogCategories::SetShowSelection(bool value) {
    showSelection_ = value;
    if (tree_->Model())
        tree_->setColumnHidden(colSelected, !value);
}

void TframBlogCategories::GetFocusedRow(TVeyBlogListCategoryTreeListRec& row) {
    // Cleared before the early return, so that a caller can recognise an empty data set by an Id
    // of 0.
    row.Id = 0;
    if (blogId_ != 0) {
        controller_->GetRow(blogId_, row);
        return;
    }
    if (controller_->DataSet().IsEmpty())
        return;
    const QModelIndex focused = tree_->currentIndex();
    // While the tree has no current node, the data set's own current record is used instead.
    const int32_t id = focused.isValid()
                           ? focused.siblingAtColumn(colId).data(Qt::EditRole).toInt()
                           : controller_->DataSet().FieldByName(QStringLiteral("Id")).AsInteger();
    controller_->GetRow(id, row);
}

int32_t TframBlogCategories::GetTargetBlogId() {
    if (blogId_ != 0)
        return blogId_;
    TVeyBlogListCategoryTreeListRec row;
    GetFocusedRow(row);
    return BlogOfRow(row);
}

void TframBlogCategories::NodeClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The focus has to move before the rest: ToggleSelection is given no id, and
    // NotifySelectionChanged looks up the row through currentIndex().
    tree_->setCurrentIndex(index.siblingAtColumn(colName));
    if (showSelection_) {
        controller_->ToggleSelection();
        NotifySelectionChanged();
    }
    if (!OnNodeSelected)
        return;
    const int32_t id = index.siblingAtColumn(colId).data(Qt::EditRole).toInt();
    TVeyBlogListCategoryTreeListRec row;
    controller_->GetRow(id, row);
    // In kind 1 a click on an account moves on to its first child and reports the row focused
    // after that, not the account.
    if (viewKind_ == 1 && IsAccount(row.CategoryType)) {
        controller_->LocateFirstChild(id);
        controller_->GetFocusedRow(row);
    }
    OnNodeSelected(row);
}

void TframBlogCategories::NotifySelectionChanged() {
    // Stays silent without a listener, rows or a current node. The row is fetched again from the
    // controller, so after a click the reported tick is the state that follows the toggle.
    if (!OnSelectionChanged || controller_->DataSet().IsEmpty())
        return;
    const QModelIndex focused = tree_->currentIndex();
    if (!focused.isValid())
        return;
    TVeyBlogListCategoryTreeListRec row;
    controller_->GetRow(focused.siblingAtColumn(colId).data(Qt::EditRole).toInt(), row);
    OnSelectionChanged(row.Id, row.CategoryName, row.Selection);
}

void TframBlogCategories::ApplyTheme(const TJovThemeInfoRec& theme) {
    tree_->setProperty("SkinName", theme.SkinName);
}

void TframBlogCategories::DataChanged(bool empty) {
    // The listener runs first, so ticks it sets again are in place before the tree is expanded.
    if (OnDataReloaded)
        OnDataReloaded();
    if (!empty) {
        FullExpand();
        return;
    }
    if (viewKind_ == 2)
        noAccount_->setVisible(!tree_->Model() || tree_->Model()->NodeCount() == 0);
}

void TframBlogCategories::CentreNoAccountPanel() {
    // In a frame of 501 by 300 the panel of 220 by 90 goes to x = 141, rounded from 140.5, and y =
    // 105. A frame narrower than the panel gives a negative x, which cuts off both sides alike.
    noAccount_->move(qRound((width() - noAccount_->width()) / 2.0),
                     qRound((height() - noAccount_->height()) / 2.0));
    noAccount_->raise();
}

void TframBlogCategories::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CentreNoAccountPanel();
}
