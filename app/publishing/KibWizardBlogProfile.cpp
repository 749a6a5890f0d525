/*
 * Walks the user through four pages to add, edit or remove a named group of blogs. NextPage and
 * PreviousPage receive the index of the page being left, and the Open... methods fill a page
 * record for the base class to apply. editedId_ ties the steps together: 0 means a new group,
 * otherwise it is the stored group whose name and blogs were loaded from the grid. An added or
 * edited group is written only in Finish, while a removal is written as soon as its question is
 * answered with Yes. Start has to run before the wizard is shown, because the constructor builds
 * the pages but opens none.
 */
#include "KibWizardBlogProfile.h"

#include "DataSetModel.h"
#include "JebDBTreeList.h"
#include "KibDataBlogListProfile.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These indexes must match the order in which the constructor adds its pages, with cxtsMain() as
// page 0. Moving a page means changing both places.
constexpr int kChoicePage = 0;
constexpr int kNamePage = 1;
constexpr int kBlogPage = 2;
constexpr int kGroupsPage = 3;
// Grid column that carries the Remove button; it is hidden while the grid serves to pick a group
// for configuration.
constexpr int kDeleteColumn = 1;
constexpr uint8_t kBlogTreeListKind = 7;

// Also inserted into the messages of CheckName, so a new caption changes their wording too:
// "Please enter a valid Blog Group Name."
const QString kNameLabel = QStringLiteral("Blog Group Name");

// The left margin of 20 indents the text under its option or heading. The parent owns the label,
// so callers need not keep the pointer.
QLabel* Hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setContentsMargins(20, 0, 0, 8);
    return label;
}

// Double clicks on an option act as Next.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

protected:
    // The action runs first and the event is then passed on, not consumed, so the watched button
    // still gets its double click.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

// Builds the pages once; later steps only switch between them and refill their controls. Without a
// data module controller_ stays null and the grid gets no model, so other methods test controller_
// or model_ before they use them.
TfrmKibWizardBlogProfile::TfrmKibWizardBlogProfile(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardBlogProfile"));
    setWindowTitle(QStringLiteral("Blog Group Setup"));
    resize(520, 420);
    if (TdmBlogListProfile* module = dmBlogListProfile()) {
        // The module creates the controller and gets it back through RemoveController in the
        // destructor, so this class holds a plain pointer and does not delete it.
        controller_ = module->CreateController();
        controller_->SetShowAll(false);
    }

    // Page 0: what to do.
    auto* choice = new QVBoxLayout(cxtsMain());
    add_ = new QRadioButton(QStringLiteral("Add a new blog group"), cxtsMain());
    add_->setObjectName(QStringLiteral("rbAddProfile"));
    configure_ = new QRadioButton(QStringLiteral("Configure an existing blog group"), cxtsMain());
    configure_->setObjectName(QStringLiteral("rbConfigureProfile"));
    remove_ = new QRadioButton(QStringLiteral("Remove an existing blog group"), cxtsMain());
    remove_->setObjectName(QStringLiteral("rbRemoveProfile"));
    // One filter serves the three options, because the action does not depend on which was
    // clicked: the first click of the pair has already checked the button that NextPage reads.
    auto* next = new TDoubleClickFilter(this, [this] { GoNext(); });
    for (QRadioButton* option : {add_, configure_, remove_}) {
        SetHeadingFont(option);
        option->installEventFilter(next);
    }
    choice->addWidget(add_);
    choice->addWidget(Hint(QStringLiteral("Add a new blog group to Lumivo. Once the group is "
                                          "added, you may use it to select a group of blogs to "
                                          "publish your post easily."),
                           cxtsMain()));
    choice->addWidget(configure_);
    // Kept as a member so that OpenChoicePage can disable the hint together with its option.
    configureHint_ =
        Hint(QStringLiteral("View or change the settings of existing blog groups."), cxtsMain());
    choice->addWidget(configureHint_);
    choice->addWidget(remove_);
    removeHint_ = Hint(QStringLiteral("Remove an existing blog group from Lumivo. "), cxtsMain());
    choice->addWidget(removeHint_);
    choice->addStretch(1);
    // With one option checked from the start, Next has a choice to act on. The buttons share a
    // parent and therefore exclude each other.
    add_->setChecked(true);

    // Page 1: the name.
    auto* namePage = new QWidget;
    auto* nameLayout = new QVBoxLayout(namePage);
    auto* nameLabel = new QLabel(kNameLabel, namePage);
    SetHeadingFont(nameLabel);
    name_ = new QLineEdit(namePage);
    name_->setObjectName(QStringLiteral("cxedProfileName"));
    name_->setMaxLength(50);
    nameLayout->addWidget(nameLabel);
    nameLayout->addWidget(Hint(QStringLiteral("Type in the name by which you would like to refer "
                                              "to this blog group. For example: \"My Default "
                                              "Group\"."),
                               namePage));
    nameLayout->addWidget(name_);
    nameLayout->addStretch(1);
    AddPage(namePage);

    // Page 2: the blogs.
    auto* blogPage = new QWidget;
    auto* blogLayout = new QVBoxLayout(blogPage);
    tree_ = new TframSelectBlogListTree(blogPage);
    tree_->SetSelectionColumnVisible(true);
    tree_->SetListKind(kBlogTreeListKind);
    blogLayout->addWidget(tree_);
    AddPage(blogPage);

    // Page 3: the groups.
    auto* groupsPage = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groupsPage);
    grid_ = new QTableView(groupsPage);
    grid_->setObjectName(QStringLiteral("cxgProfiles"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setShowGrid(false);
    if (controller_) {
        // The same field is listed twice to get two columns: column 0 shows the name, and column 1
        // has an empty caption and is drawn by the button delegate.
        model_ = std::make_unique<TDataSetModel>(
            controller_->GetDataSource(),
            QStringList{QStringLiteral("ProfileName"), QStringLiteral("ProfileName")});
        model_->SetCaptions(QStringList{QStringLiteral("Group"), QString()});
        // Has to come before the resize modes and the connection below: the columns exist only
        // once the model is set, and setModel also creates the selection model that is connected
        // to.
        grid_->setModel(model_.get());
        auto* button = new TJebGlyphButtonDelegate(
            style()->standardIcon(QStyle::SP_DialogDiscardButton), QStringLiteral("Remove"), grid_);
        // Only the row of the clicked index matters, since DeleteRow moves the data set there
        // itself.
        button->OnClick = [this](const QModelIndex& index) { DeleteRow(index.row()); };
        grid_->setItemDelegateForColumn(kDeleteColumn, button);
        grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid_->horizontalHeader()->setSectionResizeMode(kDeleteColumn,
                                                        QHeaderView::ResizeToContents);
        connect(
            grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Keeps the data set's cursor on the grid's current row. Later steps ask the
                // controller for its focused profile, so without this they would work on a row
                // other than the one highlighted.
                if (current.isValid() && model_)
                    controller_->GetDataSource().GotoBookmark(model_->BookmarkOfRow(current.row()));
            });
    }
    connect(grid_, &QTableView::doubleClicked, this, [this] { GoNext(); });
    groupsLayout->addWidget(grid_);
    AddPage(groupsPage);

    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    RegisterThemeClient();
}

void TfrmKibWizardBlogProfile::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovWizard::ThemeChanged(theme);
    ApplyPageColors(theme);
}

// The order matters: the grid lets go of the model, then the model is destroyed, and only then
// does the controller whose data source it reads go back to the module. The grid is a child widget
// and outlives this body, so it is detached while the model still exists.
TfrmKibWizardBlogProfile::~TfrmKibWizardBlogProfile() {
    grid_->setModel(nullptr);
    model_.reset();
    // The module is looked up again instead of being remembered; if it is gone by now, there is
    // nothing to hand the controller back to.
    if (controller_ && dmBlogListProfile())
        dmBlogListProfile()->RemoveController(controller_);
}

// The page is prepared first, so the right one is in place when the modal loop begins.
bool TfrmKibWizardBlogProfile::Execute(int Mode) {
    Start(Mode);
    return TfrmJovWizard::Execute();
}

// Only kBlogProfileWizardNewGroup goes straight to an empty name page; other values open the
// choice page.
void TfrmKibWizardBlogProfile::Start(int Mode) {
    newGroupMode_ = Mode == kBlogProfileWizardNewGroup;
    if (newGroupMode_) {
        add_->setChecked(true);
        editedId_ = 0;
        name_->clear();
        OpenNamePage();
        return;
    }
    OpenChoicePage();
}

void TfrmKibWizardBlogProfile::OpenChoicePage() {
    const bool any = controller_ && controller_->GetCount() > 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{configure_, configureHint_, remove_, removeHint_})
        w->setEnabled(any);
    // If the last group was removed and the user comes back with Remove still checked, the choice
    // falls back to Add, so a disabled option does not stay selected.
    if (!any && !add_->isChecked())
        add_->setChecked(true);
    TJovPageInfoRec info;
    info.PageIndex = kChoicePage;
    info.Title = QStringLiteral("Blog Group Setup");
    info.Description = QStringLiteral("Add, configure or remove blog group");
    // In each of these records the first value enables the button and the second selects its
    // caption.
    info.Back = {false, 1, {}, true};
    info.Next = {true, 1, {}, true};
    info.Cancel = {true, 1, {}, true};
    ApplyPageInfo(info);
}

void TfrmKibWizardBlogProfile::OpenNamePage() {
    TJovPageInfoRec info;
    info.PageIndex = kNamePage;
    info.Title = kNameLabel;
    info.Description = QStringLiteral("Name this blog group");
    // In new-group mode the name page is the first page, so there is nothing to go back to.
    info.Back = {!newGroupMode_, 1, {}, true};
    info.Next = {true, 1, {}, true};
    info.Cancel = {true, 2, {}, true};
    info.FocusControl = name_;
    ApplyPageInfo(info);
}

void TfrmKibWizardBlogProfile::OpenBlogPage() {
    TJovPageInfoRec info;
    info.PageIndex = kBlogPage;
    info.Title = QStringLiteral("Select Blog");
    info.Description = QStringLiteral("Select blog for this group");
    info.Back = {true, 1, {}, true};
    info.Next = {true, 2, {}, true};
    info.Cancel = {true, 2, {}, true};
    ApplyPageInfo(info);
}

// One page serves two purposes. For configuration the button column is hidden and Next is enabled;
// for removal the column shows and Next is disabled, since the button in each row does the work.
// removeMode_ keeps the choice for NextPage.
void TfrmKibWizardBlogProfile::OpenGroupsPage(bool removeMode) {
    removeMode_ = removeMode;
    grid_->setColumnHidden(kDeleteColumn, !removeMode);
    // The page opens on the first group each time, whatever was focused earlier.
    if (controller_)
        controller_->GetDataSource().First();
    TJovPageInfoRec info;
    info.PageIndex = kGroupsPage;
    info.Title =
        removeMode ? QStringLiteral("Remove Blog Group") : QStringLiteral("Existing Blog Groups");
    info.Description = removeMode ? QStringLiteral("Choose a blog group to be removed")
                                  : QStringLiteral("Choose a blog group for configuration");
    info.Back = {true, 1, {}, true};
    info.Next = {!removeMode, 1, {}, true};
    info.Cancel = {true, static_cast<uint8_t>(removeMode ? 1 : 2), {}, true};
    info.FocusControl = grid_;
    ApplyPageInfo(info);
}

void TfrmKibWizardBlogProfile::NextPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kChoicePage:
            if (add_->isChecked()) {
                // Clears what an earlier pass may have left. After looking at group 5, going back
                // and choosing Add, a stale id would make Finish save over group 5 instead of
                // adding one.
                editedId_ = 0;
                name_->clear();
                tree_->ClearSelection();
                tree_->SetFocusedRow(0);
                OpenNamePage();
            } else if (configure_->isChecked()) {
                OpenGroupsPage(false);
            } else if (remove_->isChecked()) {
                OpenGroupsPage(true);
            }
            break;
        case kNamePage:
            CheckName();
            break;
        case kBlogPage:
            Finish();
            break;
        case kGroupsPage: {
            // In remove mode, without a controller or with an empty list there is no group to
            // load, and the page stays as it is.
            if (removeMode_ || !controller_ || controller_->GetCount() == 0)
                break;
            TKibBlogListProfileRec group;
            controller_->GetFocusedProfile(group);
            editedId_ = group.Id;
            name_->setText(group.Name);
            // Ticks from a group opened earlier are dropped first, so they cannot end up in this
            // one.
            tree_->ClearSelection();
            TVeySelectedBlogListInfoArray blogs;
            for (const int32_t id : group.BlogIds) {
                // Only the id is filled in; the other fields keep their defaults, so SelectBlogs
                // has just the id to go by.
                TVeySelectedBlogListInfoRec blog;
                blog.Id = id;
                blogs.append(blog);
            }
            tree_->SelectBlogs(blogs);
            OpenNamePage();
            break;
        }
        default:
            break;
    }
}

void TfrmKibWizardBlogProfile::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kNamePage:
            // Two paths lead to the name page, and the checked option tells them apart. Without
            // Add the user came from the list of groups, and in configure mode, because remove
            // mode does not lead to a name.
            if (add_->isChecked())
                OpenChoicePage();
            else
                OpenGroupsPage(false);
            break;
        case kBlogPage:
            OpenNamePage();
            break;
        case kGroupsPage:
            OpenChoicePage();
            break;
        default:
            break;
    }
}

// Stands between the name page and the blog page. The trimmed text is written back to the edit, so
// Finish can read the name later without trimming it again.
void TfrmKibWizardBlogProfile::CheckName() {
    const QString name = name_->text().trimmed();
    name_->setText(name);
    if (name.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a valid %1.").arg(kNameLabel), this);
        name_->setFocus();
        return;
    }
    int32_t other = 0;
    // A group may keep its own name: with editedId_ 4, finding id 4 passes, while finding id 9 is
    // a clash. For a new group editedId_ is 0, so the id of a stored group counts as taken.
    if (controller_ && controller_->FindByName(name, other) && other != editedId_) {
        ShowInfoMessage(
            QStringLiteral("This %1 has already existed. Please enter a different name.")
                .arg(kNameLabel),
            this);
        name_->setFocus();
        return;
    }
    OpenBlogPage();
}

// Turns the name and the ticked blogs into one record and closes the wizard only after a
// successful save. On failure the blog page stays open with its selection, so the user can try
// again.
void TfrmKibWizardBlogProfile::Finish() {
    TVeySelectedBlogListInfoArray blogs;
    tree_->GetSelectedBlogs(blogs);
    if (blogs.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please select at least one blog."), this);
        return;
    }
    TKibBlogListProfileRec group{editedId_, name_->text(), kBlogGroupUser, {}};
    for (const TVeySelectedBlogListInfoRec& blog : blogs)
        group.BlogIds.append(blog.Id);
    // Preset for a missing data module: the test then skips SaveProfile and this text is shown.
    // Otherwise SaveProfile receives the string for its own message.
    QString error = QStringLiteral("No database is open.");
    if (!dmBlogListProfile() || !dmBlogListProfile()->SaveProfile(group, &error)) {
        ShowErrorMessage(error, this);
        return;
    }
    FinishWizard();
}

// Moves the cursor to the row but only posts the removal. The call comes from the delegate's click
// handling, and removing the row there would change the model while the view is still working with
// its index.
void TfrmKibWizardBlogProfile::DeleteRow(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    controller_->GetDataSource().GotoBookmark(model_->BookmarkOfRow(row));
    (void)PostMessage(Handle(), WM_KIB_BLOG_GROUP_REMOVE, 0, 0);
}

LRESULT TfrmKibWizardBlogProfile::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_BLOG_GROUP_REMOVE)
        return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    RemoveFocused();
    return 0;
}

void TfrmKibWizardBlogProfile::RemoveFocused() {
    if (!controller_ || controller_->GetCount() == 0)
        return;
    // Name and id are copied before the question is asked, so the group that gets deleted is the
    // one the question named, even if the cursor moves meanwhile.
    TKibBlogListProfileRec group;
    controller_->GetFocusedProfile(group);
    if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(group.Name),
                 this) != IDYES)
        return;
    QString error;
    if (!dmBlogListProfile()->DeleteProfile(group.Id, &error))
        ShowErrorMessage(error, this);
}
