/*
 * Builds the navigation views of the article module (category, status, tag, date and blog list)
 * and links each to the article list pane. A focus change in a view's frame becomes a view record,
 * which the pane loads through ShowView. An article change goes through the view's Decide and
 * Apply, which add, drop or leave one row; the blog list view shows its whole node again instead.
 * Each view keeps its last focus in one shared ini file, read in ReloadNavigation and written in
 * the destructor only after such a read. Focus events are held back while a tree is being filled.
 */
#include "JovMyArticles.h"

#include "CoreLog.h"
#include "IniFile.h"
#include "JovFileStorage.h"
#include "KibDataBloggingDB.h"
#include "KibDataMyArticle.h"
#include "KibDlgRename.h"
#include "KibFrameArticleCategory.h"
#include "KibFrameArticleTag.h"
#include "KibFrameCalendar.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibFrameStatusView.h"
#include "LannixArticleIntf.h"
#include "MessageWindow.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QWidget>

namespace {

// Posted to the blog list view's message window by ApplyNode: wParam carries the blog id, lParam
// the comment kind.
constexpr UINT WM_KIB_BLOGLIST_MARK_COMMENTS_READ = 3403;
// The file number asked of JovFileStorage. All views share this one ini file, each with its own
// section, so section names must stay distinct.
constexpr int kMyArticlesViewsFile = 5;

// A function-local static is built on first use, so a factory can be set even while other statics
// are still being initialised. It stays empty until SetJovArticlePaneFactory is called.
TJovArticlePaneFactory& PaneFactory() {
    static TJovArticlePaneFactory factory;
    return factory;
}

// Shared by all blog list views. The default looks up the article module at each call and does
// nothing while none is loaded.
std::function<void(int32_t, uint8_t)>& MarkCommentsRead() {
    static std::function<void(int32_t, uint8_t)> mark = [](int32_t blogId, uint8_t kind) {
        if (dmMyArticle())
            dmMyArticle()->MarkCommentsRead(blogId, kind);
    };
    return mark;
}

std::unique_ptr<TJovMyArticles> gMyArticles;

// The blank list shown until the article list frame is plugged in.
class TJovEmptyArticlePane final : public TJovArticleDataPane {
public:
    explicit TJovEmptyArticlePane(QWidget* parent)
        : frame_(NewEmptyNamedFrame(QStringLiteral("framMyArticle"), parent)) {}
    QWidget* Frame() override { return frame_; }
    void ShowView(const TJovArticleShowViewRec&) override {}
    int GetCount() override { return 0; }
    // False tells Apply that no row was taken, so an article change on the blank list is reported
    // as not kept.
    bool AddArticleRow(const TJovArticleInfoRec&) override { return false; }
    void RemoveArticleRow(int32_t) override {}
    int FocusDate(TDateTime) override { return 0; }
    void SetCheckedIds(const TJovIntArray&) override {}

private:
    QWidget* frame_;
};

// Empty while there is no file storage. It is asked again at each use, so a storage change between
// loading and saving is followed.
QString ViewsFile() {
    return JovFileStorage() ? JovFileStorage()->GetFilePath(kMyArticlesViewsFile) : QString();
}

// Cuts off the time of day, so two moments of one day compare equal: 45000.25 and 45000.75 both
// give 45000.
int DayNumber(TDateTime value) {
    return static_cast<int>(value);
}

// The action has no parent, so the view that asks for it must delete it.
QAction* NewAction(const char* objectName, int tag) {
    auto* action = new QAction(nullptr);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setData(tag);
    return action;
}

// The blog tree's task list node.
constexpr int32_t kOutboxKey = -2;

// Unhooks a frame's focus event for the scope; hooked again also after a failure.
struct TUnhook {
    // The destructor sets true and not the earlier value, so these scopes must not be nested on
    // one flag: the inner one would hook the events again too early.
    explicit TUnhook(bool& hooked) : hooked_(hooked) { hooked_ = false; }
    ~TUnhook() { hooked_ = true; }
    bool& hooked_;
};

}  // namespace

// Affects only the panes made afterwards; a pane that exists already stays as it is.
void SetJovArticlePaneFactory(TJovArticlePaneFactory factory) {
    PaneFactory() = std::move(factory);
}

// Never returns null: with no factory, or one that returns null, the caller gets the blank pane.
std::unique_ptr<TJovArticleDataPane> NewJovArticlePane(QWidget* parent) {
    if (PaneFactory())
        if (std::unique_ptr<TJovArticleDataPane> pane = PaneFactory()(parent))
            return pane;
    return std::make_unique<TJovEmptyArticlePane>(parent);
}

// TJovCustomArticleViewController

int TJovCustomArticleViewController::GetItemCount() {
    return pane_ ? pane_->GetCount() : 0;
}

// The default for views without a filter of their own: the changed article is taken into the list
// whatever it holds.
bool TJovCustomArticleViewController::ApplyArticleChange(const TJovArticleInfoRec& info) {
    return KeepArticle(info);
}

bool TJovCustomArticleViewController::KeepArticle(const TJovArticleInfoRec& info) {
    return pane_ && pane_->AddArticleRow(info);
}

// Carries out a Decide result on the pane. True means the pane took the row; Drop and Ignore both
// return false, but Ignore leaves a row that is already there untouched.
bool TJovCustomArticleViewController::Apply(TJovArticleChange change,
                                            const TJovArticleInfoRec& info) {
    switch (change) {
        case TJovArticleChange::Keep:
            return KeepArticle(info);
        case TJovArticleChange::Drop:
            if (pane_)
                pane_->RemoveArticleRow(info.ArticleId);
            return false;
        case TJovArticleChange::Ignore:
            break;
    }
    return false;
}

void TJovCustomArticleViewController::ShowView(const TJovArticleShowViewRec& view) {
    if (pane_)
        pane_->ShowView(view);
}

// TJovArticleCategoryViewController

TJovArticleCategoryViewController::TJovArticleCategoryViewController()
    : TJovCustomArticleViewController(kArticleViewCategory) {
    // Made without a parent and deleted in the destructor. It is also the context object of the
    // action connections below, so those end with it.
    frame_ = new TframArticleCategory(nullptr, false);
    NavigationDisplay()->SetControl(frame_);
    actions_[0] = NewAction("acNewCategory", 0);
    actions_[1] = NewAction("acDeleteCategory", 1);
    QObject::connect(actions_[0], &QAction::triggered, frame_, [this] {
        TfrmKibDlgRename dialog;
        // The dialog lives on the stack and must not delete itself when it closes. Its name is
        // also still read after Execute has returned.
        dialog.SetFreeOnClose(false);
        if (dialog.Execute(QStringLiteral("Pennolo Category Name"),
                           QStringLiteral("Category Name:"), QString(),
                           QStringLiteral("Category Name"), KibRenameCategory, 0) == 1)
            (void)frame_->AddCategory(dialog.NewName());
    });
    QObject::connect(actions_[1], &QAction::triggered, frame_,
                     [this] { frame_->DeleteFocusedCategory(); });
    frame_->OnFocusedChanged = [this](int, const QString&) { FocusChanged(); };
    frame_->OnContextPopup = [this](std::optional<int> type, int x, int y) {
        if (OnContextMenu)
            OnContextMenu(type, x, y);
    };
}

TJovArticleCategoryViewController::~TJovArticleCategoryViewController() {
    // Saved only if ReloadNavigation ran to its end; otherwise a view that was never filled would
    // overwrite the stored focus. It must come before the frame is deleted, as the frame supplies
    // the id.
    if (SettingsLoaded() && frame_) {
        TIniFile ini(ViewsFile());
        ini.WriteInteger(QStringLiteral("CategoryView"), QStringLiteral("LastFocusedCategory"),
                         frame_->GetFocusedId());
    }
    delete actions_[0];
    delete actions_[1];
    delete frame_;
}

// Tells whether a changed article belongs under the focused node. Type 1 takes articles without a
// category, type 3 those that carry the focused id; types 0 and 2 leave the list alone. With type
// 3 and id 7, an article in categories 4 and 7 is kept, and one in 4 alone is dropped.
TJovArticleChange TJovArticleCategoryViewController::Decide(int nodeType, int32_t focusedId,
                                                            const TJovArticleInfoRec& info) {
    switch (nodeType) {
        case 0:
        case 2:
            return TJovArticleChange::Ignore;
        case 1:
            return info.Categories.isEmpty() ? TJovArticleChange::Keep : TJovArticleChange::Drop;
        case 3:
            for (const auto& category : info.Categories)
                if (category.Id == focusedId)
                    return TJovArticleChange::Keep;
            return TJovArticleChange::Drop;
        default:
            return TJovArticleChange::Drop;
    }
}

bool TJovArticleCategoryViewController::ApplyArticleChange(const TJovArticleInfoRec& info) {
    return Apply(Decide(frame_->GetFocusedType(), frame_->GetFocusedId(), info), info);
}

// Views that are not active still get focus events from their trees, but must not replace what the
// active view shows in the pane.
void TJovArticleCategoryViewController::FocusChanged() {
    if (!Active())
        return;
    ApplySelection();
}

void TJovArticleCategoryViewController::ApplySelection() {
    // Fixed nodes cannot be deleted, so the delete action follows the focus.
    actions_[1]->setEnabled(!frame_->IsFocusedFixedNode());
    // The record's fields in order: view code, name, id (or year), type (or month), date. The code
    // tells the pane which of the others count; the category view uses code 6 with the name and
    // id.
    ShowView({6, frame_->GetFocusedName(), frame_->GetFocusedId(), 0, NoDateTime});
    DoFocusChanged();
}

// Fills the tree and restores the stored focus without telling the pane. The caller has to use
// ApplySelection afterwards if the list should follow.
void TJovArticleCategoryViewController::ReloadNavigation() {
    // The handler is taken out while the tree is filled, as binding and focusing would otherwise
    // load the list for passing nodes. The guard puts it back on every way out, also after an
    // exception.
    const auto saved = std::move(frame_->OnFocusedChanged);
    struct TRehook {
        TJovArticleCategoryViewController* self;
        std::function<void(int, const QString&)> saved;
        ~TRehook() { self->frame_->OnFocusedChanged = std::move(saved); }
    } rehook{this, saved};
    frame_->BindFields();
    const TIniFile ini(ViewsFile());
    frame_->FocusCategory(
        ini.ReadInteger(QStringLiteral("CategoryView"), QStringLiteral("LastFocusedCategory"), -2));
    // Comes last: from here on the destructor may write the focus back.
    SetSettingsLoaded();
}

void TJovArticleCategoryViewController::ReloadData() {
    ReloadNavigation();
    frame_->Refresh();
}

void TJovArticleCategoryViewController::RefreshNavigation() {
    frame_->Refresh();
}

void TJovArticleCategoryViewController::PrepareNavigation() {
    frame_->FullExpand();
}

void TJovArticleCategoryViewController::SelectCategory(int32_t id) {
    frame_->FocusCategory(id);
}

// TJovArticleStatusViewController

TJovArticleStatusViewController::TJovArticleStatusViewController()
    : TJovCustomArticleViewController(kArticleViewStatus) {
    frame_ = new TframArticleStatus(nullptr);
    NavigationDisplay()->SetControl(frame_);
    // Checks Active at the time of the event, since the view can be switched off while its tree
    // lives on.
    frame_->OnStatusChanged = [this](int) {
        if (Active())
            ApplySelection();
    };
}

TJovArticleStatusViewController::~TJovArticleStatusViewController() {
    if (SettingsLoaded() && frame_) {
        TIniFile ini(ViewsFile());
        ini.WriteInteger(QStringLiteral("StatusView"), QStringLiteral("LastFocusedStatusType"),
                         frame_->GetFocusedStatusType());
    }
    delete frame_;
}

// Types 1 and 3 take every article, 4 drafts, 5 locked ones, 6 those without a publishing date and
// 7 those with one. A draft without that date is thus kept under 4 and 6 but dropped under 7. Type
// 0 changes nothing, and an unknown type drops the row.
TJovArticleChange TJovArticleStatusViewController::Decide(int statusType,
                                                          const TJovArticleInfoRec& info) {
    // An article counts as published as soon as ExtraDateTime holds a date; the Draft flag plays
    // no part in it.
    const bool published = !IsNoDateTime(info.ExtraDateTime);
    switch (statusType) {
        case 0:
            return TJovArticleChange::Ignore;
        case 1:
        case 3:
            return TJovArticleChange::Keep;
        case 4:
            return info.Draft ? TJovArticleChange::Keep : TJovArticleChange::Drop;
        case 5:
            return info.Locked ? TJovArticleChange::Keep : TJovArticleChange::Drop;
        case 6:
            return published ? TJovArticleChange::Drop : TJovArticleChange::Keep;
        case 7:
            return published ? TJovArticleChange::Keep : TJovArticleChange::Drop;
        default:
            return TJovArticleChange::Drop;
    }
}

bool TJovArticleStatusViewController::ApplyArticleChange(const TJovArticleInfoRec& info) {
    return Apply(Decide(frame_->GetFocusedStatusType(), info), info);
}

void TJovArticleStatusViewController::ApplySelection() {
    ShowView({5, QString(), 0, frame_->GetFocusedStatusType(), NoDateTime});
    DoFocusChanged();
}

void TJovArticleStatusViewController::ReloadNavigation() {
    auto saved = std::move(frame_->OnStatusChanged);
    frame_->BeginTreeUpdate();
    struct TRehook {
        TframArticleStatus* frame;
        std::function<void(int)> saved;
        ~TRehook() {
            // The tree update ends before the handler goes back, so a status change raised by
            // EndTreeUpdate stays unreported too.
            frame->EndTreeUpdate();
            frame->OnStatusChanged = std::move(saved);
        }
    } rehook{frame_, std::move(saved)};
    frame_->BindToDataModule();
    const TIniFile ini(ViewsFile());
    // Without a stored value the focus goes to type 1, under which Decide keeps every article.
    frame_->SelectStatus(
        ini.ReadInteger(QStringLiteral("StatusView"), QStringLiteral("LastFocusedStatusType"), 1));
    SetSettingsLoaded();
}

void TJovArticleStatusViewController::RefreshNavigation() {
    frame_->ExpandAll();
}

void TJovArticleStatusViewController::PrepareNavigation() {
    frame_->CollapseAll();
}

// TJovArticleTagViewController

TJovArticleTagViewController::TJovArticleTagViewController()
    : TJovCustomArticleViewController(kArticleViewTag) {
    frame_ = new TframArticleTagView(nullptr, false);
    NavigationDisplay()->SetControl(frame_);
    actions_[0] = NewAction("acNewTag", 0);
    actions_[1] = NewAction("acDeleteTag", 1);
    QObject::connect(actions_[0], &QAction::triggered, frame_, [this] { frame_->AskAndAddTag(); });
    QObject::connect(actions_[1], &QAction::triggered, frame_,
                     [this] { frame_->DeleteFocusedTag(); });
    frame_->OnFocusedChanged = [this](const QString&, int) { FocusChanged(); };
}

TJovArticleTagViewController::~TJovArticleTagViewController() {
    // Name and type are stored together, because a tag is found again only by both.
    if (SettingsLoaded() && frame_) {
        TIniFile ini(ViewsFile());
        ini.WriteString(QStringLiteral("TagView"), QStringLiteral("LastFocusedTagName"),
                        frame_->GetFocusedName());
        // Only the low seven bits are the type; the top bit is a flag and is not stored. A type of
        // 143 (0x8F) is written as 15.
        ini.WriteInteger(QStringLiteral("TagView"), QStringLiteral("LastFocusedTagType"),
                         frame_->GetFocusedType() & 0x7F);
    }
    delete actions_[0];
    delete actions_[1];
    delete frame_;
}

// Types 2 and 9 take every article, 3 drafts, 4 locked ones, 5 unpublished, 6 published, 12 those
// without tags, and 15 those with the focused tag. Types 0 and 14 leave the list alone. tagName
// matters for type 15 only.
TJovArticleChange TJovArticleTagViewController::Decide(int tagType, const QString& tagName,
                                                       const TJovArticleInfoRec& info) {
    const auto keepIf = [](bool keep) {
        return keep ? TJovArticleChange::Keep : TJovArticleChange::Drop;
    };
    // The frame's type may carry the flag in its top bit, so it is masked here as well: 0x85 is
    // handled as 5.
    switch (tagType & 0x7F) {
        case 0:
        case 14:
            return TJovArticleChange::Ignore;
        case 2:
        case 9:
            return TJovArticleChange::Keep;
        case 3:
            return keepIf(info.Draft);
        case 4:
            return keepIf(info.Locked);
        case 5:
            return keepIf(IsNoDateTime(info.ExtraDateTime));
        case 6:
            return keepIf(!IsNoDateTime(info.ExtraDateTime));
        case 12:
            return keepIf(info.Tags.isEmpty());
        case 15:
            // Tag names match without regard to case, so an article tagged "Travel" stays in the
            // list of "travel".
            for (const auto& tag : info.Tags)
                if (tag.Name.compare(tagName, Qt::CaseInsensitive) == 0)
                    return TJovArticleChange::Keep;
            return TJovArticleChange::Drop;
        default:
            return TJovArticleChange::Drop;
    }
}

bool TJovArticleTagViewController::ApplyArticleChange(const TJovArticleInfoRec& info) {
    return Apply(Decide(frame_->GetFocusedType(), frame_->GetFocusedName(), info), info);
}

void TJovArticleTagViewController::FocusChanged() {
    if (Active())
        ApplySelection();
}

void TJovArticleTagViewController::ApplySelection() {
    actions_[1]->setEnabled(!frame_->IsFocusedFixedNode());
    // The type goes to the pane unmasked, unlike in Decide and in the ini file.
    ShowView({7, frame_->GetFocusedName(), 0, frame_->GetFocusedType(), NoDateTime});
    DoFocusChanged();
}

void TJovArticleTagViewController::ReloadNavigation() {
    // Held back for the same reason as in the category view: the pane should not load a list for
    // each node touched while the tree fills.
    auto saved = std::move(frame_->OnFocusedChanged);
    struct TRehook {
        TframArticleTagView* frame;
        std::function<void(const QString&, int)> saved;
        ~TRehook() { frame->OnFocusedChanged = std::move(saved); }
    } rehook{frame_, std::move(saved)};
    frame_->BindFields();
    const TIniFile ini(ViewsFile());
    // Masked again on reading, so a stored value with the flag set still finds its type. Without
    // stored values this asks for type 0 and an empty name.
    frame_->FocusTag(
        ini.ReadInteger(QStringLiteral("TagView"), QStringLiteral("LastFocusedTagType"), 0) & 0x7F,
        ini.ReadString(QStringLiteral("TagView"), QStringLiteral("LastFocusedTagName"), QString()));
    SetSettingsLoaded();
}

void TJovArticleTagViewController::RefreshNavigation() {
    frame_->Refresh();
}

void TJovArticleTagViewController::PrepareNavigation() {
    frame_->FullExpand();
}

void TJovArticleTagViewController::SelectTag(int type, const QString& name) {
    frame_->FocusTag(type, name);
}

// TJovArticleDateViewController

TJovArticleDateViewController::TJovArticleDateViewController()
    : TJovCustomArticleViewController(kArticleViewDate) {
    frame_ = new TframCalendar(nullptr);
    NavigationDisplay()->SetControl(frame_);
    // Only the first day of a selected range is shown; the end is not used. hooked_ is false while
    // ReloadNavigation sets up the frame, and one flag covers all three events of this frame.
    frame_->OnDaySelectionChanged = [this](TDateTime start, TDateTime) {
        if (!hooked_ || !Active())
            return;
        ShowView({0, QString(), 0, 0, start});
        DoFocusChanged();
    };
    // View code 9 is a month: the year travels in the id field and the month in the type field, so
    // March 2024 is sent as 2024 and 3.
    frame_->OnMonthChosen = [this](int month, int year) {
        if (!hooked_ || !Active())
            return;
        ShowView({9, QString(), year, month, Date()});
        DoFocusChanged();
    };
    // Moves only the focus within the list already shown; the view itself does not change, so no
    // focus change is reported.
    frame_->OnMonthCalendarDateChanged = [this](TDateTime date) {
        if (hooked_ && Active() && DataPane())
            (void)DataPane()->FocusDate(date);
    };
}

TJovArticleDateViewController::~TJovArticleDateViewController() {
    if (SettingsLoaded() && frame_)
        WriteSettings();
    delete frame_;
}

void TJovArticleDateViewController::WriteSettings() {
    TIniFile ini(ViewsFile());
    const QString section = QStringLiteral("DateView");
    // Stored as a whole day number, which ReloadNavigation hands back to GoToDate.
    ini.WriteInteger(section, QStringLiteral("LastFocusedDate"), DayNumber(frame_->GetDate()));
    ini.WriteInteger(section, QStringLiteral("LastActiveYear"), frame_->GetYear());
    ini.WriteInteger(section, QStringLiteral("LastActiveMonth"), frame_->GetFocusedMonth());
    ini.WriteInteger(section, QStringLiteral("LastActiveViewModeFreeEdition"),
                     frame_->GetViewMode());
    ini.WriteBool(section, QStringLiteral("ExpandMonthViewCalendar"),
                  frame_->IsMonthCalendarShown());
}

// Mode 0 compares days and mode 1 year and month; another mode leaves the list alone. An article
// without an entry date belongs to no day or month and is dropped in both.
TJovArticleChange TJovArticleDateViewController::Decide(uint8_t mode, TDateTime focusedDate,
                                                        int year, int month,
                                                        const TJovArticleInfoRec& info) {
    const auto keepIf = [](bool keep) {
        return keep ? TJovArticleChange::Keep : TJovArticleChange::Drop;
    };
    // Both sides are cut to the day, so an entry written at 18:00 still matches a focused date at
    // midnight.
    if (mode == 0)
        return keepIf(!IsNoDateTime(info.EntryDate) &&
                      DayNumber(info.EntryDate) == DayNumber(focusedDate));
    if (mode == 1) {
        if (IsNoDateTime(info.EntryDate))
            return TJovArticleChange::Drop;
        const QDate date = QDateTimeFromDateTime(info.EntryDate).date();
        return keepIf(date.year() == year && date.month() == month);
    }
    return TJovArticleChange::Ignore;
}

// Returns whether the list took the row. The counts are a separate matter and may change even when
// the row is dropped.
bool TJovArticleDateViewController::ApplyArticleChange(const TJovArticleInfoRec& info) {
    const uint8_t mode = frame_->GetViewMode();
    const int year = frame_->GetYear();
    const bool kept =
        Apply(Decide(mode, frame_->GetDate(), year, frame_->GetFocusedMonth(), info), info);
    // The month counts cover the whole year on show, so they are renewed for another month as
    // well. With March 2024 focused, an article of May 2024 is dropped from the list but still
    // renews the counts; one of May 2023 does not.
    if (mode == 1 && !IsNoDateTime(info.EntryDate) &&
        QDateTimeFromDateTime(info.EntryDate).date().year() == year)
        frame_->RefreshMonthCounts();
    return kept;
}

void TJovArticleDateViewController::ApplySelection() {
    if (frame_->GetViewMode() == 1) {
        // Counts are renewed before the month is shown, as articles may have changed while another
        // view was active.
        frame_->RefreshMonthCounts();
        ShowView({9, QString(), frame_->GetYear(), frame_->GetFocusedMonth(), Date()});
    } else {
        ShowView({0, QString(), 0, 0, frame_->GetDate()});
    }
    DoFocusChanged();
}

void TJovArticleDateViewController::ReloadNavigation() {
    // Covers the whole restore: each setter below may raise an event of the frame, and the pane
    // would load a list for every half-restored state.
    const TUnhook unhook(hooked_);
    frame_->RefreshMonths();
    const TIniFile ini(ViewsFile());
    const QString section = QStringLiteral("DateView");
    const QDate today = QDate::currentDate();
    // With nothing stored, the view starts at today, the current year, month 1, mode 0 and with
    // the month calendar shown.
    frame_->GoToDate(
        ini.ReadInteger(section, QStringLiteral("LastFocusedDate"), DayNumber(Date())));
    frame_->SetYear(ini.ReadInteger(section, QStringLiteral("LastActiveYear"), today.year()));
    frame_->SetMonthFilter(ini.ReadInteger(section, QStringLiteral("LastActiveMonth"), 1));
    frame_->SetViewMode(static_cast<uint8_t>(
        ini.ReadInteger(section, QStringLiteral("LastActiveViewModeFreeEdition"), 0)));
    frame_->ShowMonthCalendar(
        ini.ReadBool(section, QStringLiteral("ExpandMonthViewCalendar"), true));
    SetSettingsLoaded();
}

// Loads the list at once, also when the mode is unchanged, and without asking whether the view is
// active.
void TJovArticleDateViewController::SetViewMode(uint8_t mode) {
    frame_->SetViewMode(mode);
    ApplySelection();
}

uint8_t TJovArticleDateViewController::GetViewMode() const {
    return frame_->GetViewMode();
}

void TJovArticleDateViewController::OpenMonth(int month) {
    frame_->FocusMonth(month);
}

void TJovArticleDateViewController::RefreshCalendar() {
    frame_->RefreshCalendar();
}

void TJovArticleDateViewController::SetHighlightDates(bool on) {
    frame_->SetHighlightDates(on);
}

// TJovBlogListViewController

TJovBlogListViewController::TJovBlogListViewController()
    : TJovCustomArticleViewController(kArticleViewBlogList) {
    frame_ = new TframBlogListView(nullptr);
    NavigationDisplay()->SetControl(frame_);
    static const char* const names[] = {"acAddBlogAccount",    "acConfigureBlogAccount",
                                        "acDeleteBlogAccount", "acRefreshAccountInfo",
                                        "acViewBlogPage",      "acCopyBlogNodeURL"};
    // The index is both the action's data and its place in actions_, so the order of the names is
    // fixed: the handlers and UpdateActions address the actions by number.
    for (int i = 0; i < 6; ++i)
        actions_[i] = NewAction(names[i], i);
    // Opens the page of a blog node only. Both data modules are looked up at each trigger, and an
    // empty link is not opened.
    QObject::connect(actions_[4], &QAction::triggered, frame_, [this] {
        const TVeyBlogListViewItemInfoRec& node = frame_->FocusedItem();
        if (!IsBlogNode(node.NodeType) || !dmMyArticle() || !dmApplicationMain())
            return;
        QString link;
        dmMyArticle()->GetNodePermalink(node.Id, link);
        if (!link.isEmpty())
            dmApplicationMain()->ShellOpen(link, false);
    });
    // Takes account nodes as well as blog nodes, unlike the action that opens the page.
    QObject::connect(actions_[5], &QAction::triggered, frame_, [this] {
        const TVeyBlogListViewItemInfoRec& node = frame_->FocusedItem();
        if (!(IsBlogNode(node.NodeType) || IsAccountNode(node.NodeType)) || !dmMyArticle() ||
            !dmApplicationMain())
            return;
        QString link;
        dmMyArticle()->GetNodePermalink(node.Id, link);
        dmApplicationMain()->CopyToClipboard(link);
    });
    // Receives what ApplyNode posts. The callback is checked because SetMarkCommentsRead may have
    // set an empty one, which turns the marking off.
    window_ = std::make_unique<TMessageWindow>([](UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_KIB_BLOGLIST_MARK_COMMENTS_READ && MarkCommentsRead())
            MarkCommentsRead()(static_cast<int32_t>(wParam), static_cast<uint8_t>(lParam));
        return LRESULT(0);
    });
    frame_->OnFocusedItemChanged = [this](const TVeyBlogListViewItemInfoRec& node) {
        if (hooked_ && Active())
            ApplyNode(node);
    };
    // Every node passes its double click on; the action's own check makes it do nothing for nodes
    // that are not blogs.
    frame_->OnNodeDblClick = [this](const TVeyBlogListViewItemInfoRec&, const QString&) {
        actions_[4]->trigger();
    };
    frame_->OnDeleteKey = [this](const TVeyBlogListViewItemInfoRec&) {
        if (actions_[2]->isEnabled())
            actions_[2]->trigger();
    };
    frame_->OnContextMenu = [this](uint8_t type, int x, int y) {
        if (OnContextMenu)
            OnContextMenu(type, x, y);
    };
    // Passed on without asking for Active or hooked_, so the pane gets the ids also while the tree
    // is being reloaded.
    frame_->OnVisibleBlogsLoaded = [this](const TJovIntArray& ids) {
        if (DataPane())
            DataPane()->SetCheckedIds(ids);
    };
    observer_ = std::make_unique<TVeyBlogObserver>();
    // The removed account's id is not needed, as BlogsChanged works from the focused node.
    observer_->OnAccountRemoved = [this](int32_t) { BlogsChanged(); };
    if (TdmBloggingDB* blogs = dmBloggingDB())
        blogs->AddObserver(observer_.get());
}

// The neighbours must be read before ReloadData, while the tree still has the old nodes; 0 means
// there is none. With a next key of 0 and a previous key of 7, the focus goes to 7.
void TJovBlogListViewController::BlogsChanged() {
    // The node after the focused one, else the one before, else the default.
    int32_t key = frame_->GetNextKey();
    if (key == 0)
        key = frame_->GetPreviousKey();
    if (key == 0)
        key = TframBlogListView::GetDefaultKey();
    ReloadData();
    // Done after the reload has hooked the events again, so that the new focus reaches the pane
    // when this view is active.
    FocusBlogList(key);
}

TJovBlogListViewController::~TJovBlogListViewController() {
    // The store was given a plain pointer, so the observer is taken off before the member that
    // owns it is destroyed.
    if (TdmBloggingDB* blogs = dmBloggingDB())
        blogs->RemoveObserver(observer_.get());
    if (SettingsLoaded() && frame_) {
        TIniFile ini(ViewsFile());
        ini.WriteInteger(QStringLiteral("BlogListView"), QStringLiteral("LastFocusedBlogList"),
                         frame_->FocusedItem().Id);
    }
    for (QAction* action : actions_)
        delete action;
    delete frame_;
}

// Node types 6 to 9 and 14. Together with IsBlogNode this decides which actions a node allows, so
// a new node type has to be placed in one of the two if it should have any.
bool TJovBlogListViewController::IsAccountNode(uint8_t type) {
    return (type >= 6 && type <= 9) || type == 14;
}

// Node types 10 to 13 and 15; it never overlaps with IsAccountNode.
bool TJovBlogListViewController::IsBlogNode(uint8_t type) {
    return (type >= 10 && type <= 13) || type == 15;
}

// Turns a tree node into the record for the pane and, for comment nodes, the kind of comments to
// mark as read. Most nodes give view code 3 with their own id and type; the cases below change the
// id or the whole record.
TJovBlogListViewController::TNodeView TJovBlogListViewController::NodeView(
    const TVeyBlogListViewItemInfoRec& node) {
    TNodeView result;
    int32_t id = node.Id;
    switch (node.NodeType) {
        case 0:
            id = 0;
            break;
        case 16:
            // This node stands for its parent, so the list is loaded by the parent's id.
            id = node.Pid;
            break;
        case 17:
        case 18:
        case 19:
        case 20: {
            // Indexed by node type minus 17, and not in running order: type 18 gives kind 2, type
            // 19 gives kind 1. The blog id of these nodes is in Extra, not in Id.
            static const int kinds[] = {0, 2, 1, 3};
            result.CommentKind = kinds[node.NodeType - 17];
            id = node.Extra;
            break;
        }
        case 22:
        case 23:
        case 24: {
            // These nodes borrow the tag view's lists (code 7): types 22, 23 and 24 become tag
            // types 2, 5 and 6, that is all, unpublished and published articles. Type 23 gives {7,
            // "", 0, 5}.
            static const int tagTypes[] = {2, 5, 6};
            result.View = {7, QString(), 0, tagTypes[node.NodeType - 22], NoDateTime};
            return result;
        }
        default:
            break;
    }
    result.View = {3, QString(), id, node.NodeType, NoDateTime};
    return result;
}

// Shows the node's list, sets the actions and reports the focus, all within one update. The guard
// ends the update also if a step throws.
void TJovBlogListViewController::ApplyNode(const TVeyBlogListViewItemInfoRec& node) {
    DoBeginUpdate();
    struct TEnd {
        TJovBlogListViewController* self;
        ~TEnd() { self->DoEndUpdate(); }
    } end{this};
    const TNodeView view = NodeView(node);
    // Kind 0 is a real kind (node type 17), hence the test for 0 or more. The message is posted
    // and not sent, so the marking runs later from the message loop and does not hold up the
    // showing of the list.
    if (view.CommentKind >= 0)
        (void)PostMessage(window_->Handle(), WM_KIB_BLOGLIST_MARK_COMMENTS_READ,
                          static_cast<WPARAM>(node.Extra), view.CommentKind);
    ShowView(view.View);
    UpdateActions(node);
    DoFocusChanged();
}

// Configure and delete need an account; refreshing works for blogs too. For node type 12, a blog,
// the first two are off and the third is on.
void TJovBlogListViewController::UpdateActions(const TVeyBlogListViewItemInfoRec& node) {
    const bool account = IsAccountNode(node.NodeType);
    actions_[1]->setEnabled(account);
    actions_[2]->setEnabled(account);
    actions_[3]->setEnabled(account || IsBlogNode(node.NodeType));
}

// Does not look at the article: for node types 15 and 16 the whole list is loaded again, for
// others nothing happens. It therefore always returns false, as no single row was added.
bool TJovBlogListViewController::ApplyArticleChange(const TJovArticleInfoRec&) {
    const TVeyBlogListViewItemInfoRec& node = frame_->FocusedItem();
    if (node.NodeType == 15 || node.NodeType == 16)
        ApplyNode(node);
    return false;
}

void TJovBlogListViewController::ApplySelection() {
    ApplyNode(frame_->FocusedItem());
}

void TJovBlogListViewController::ReloadNavigation() {
    // Declared before the update guard and so released after it: focus events raised by EndUpdate
    // are still held back.
    const TUnhook unhook(hooked_);
    frame_->BeginUpdate();
    struct TEnd {
        TframBlogListView* frame;
        ~TEnd() { frame->EndUpdate(); }
    } end{frame_};
    frame_->ShowView();
    const TIniFile ini(ViewsFile());
    frame_->FocusBlogByKey(ini.ReadInteger(QStringLiteral("BlogListView"),
                                           QStringLiteral("LastFocusedBlogList"), -10));
    SetSettingsLoaded();
}

// Reads the tree's nodes again without telling the pane. It restores no stored focus; BlogsChanged
// sets one itself afterwards.
void TJovBlogListViewController::ReloadData() {
    {
        const TUnhook unhook(hooked_);
        frame_->BeginUpdate();
        struct TEnd {
            TframBlogListView* frame;
            ~TEnd() { frame->EndUpdate(); }
        } end{frame_};
        frame_->Reload(false);
        frame_->Refresh();
    }
    // Runs after the inner scope, when the update has ended and the events are hooked again.
    frame_->FullExpand();
}

void TJovBlogListViewController::RefreshNavigation() {
    frame_->FullExpand();
}

void TJovBlogListViewController::PrepareNavigation() {
    frame_->FullCollapse();
}

// Does not hold events back: if the focus moves while the view is active, the list follows.
// FocusOutbox adds its own guard for that reason.
void TJovBlogListViewController::FocusBlogList(int32_t id) {
    frame_->BeginUpdate();
    frame_->FocusBlogByKey(id);
    frame_->EndUpdate();
}

void TJovBlogListViewController::FocusOutbox() {
    {
        // Held back here so that the list is not loaded twice, once by the focus event and once by
        // the ApplyNode below.
        const TUnhook unhook(hooked_);
        FocusBlogList(kOutboxKey);
    }
    // Shown also when the focus did not move (the node had it already) or the
    // tree could not take it (its set-up panel is up without accounts).
    if (!Active())
        return;
    // Built by hand rather than read from the tree, whose focused item may be a different node
    // here.
    TVeyBlogListViewItemInfoRec outbox;
    outbox.Id = kOutboxKey;
    outbox.NodeType = BlogListType::TaskList;
    ApplyNode(outbox);
}

void TJovBlogListViewController::ResetTreeFocus() {
    frame_->ResetFocus();
}

// Only the id is used; the rest of the item and the second argument have no effect.
void TJovBlogListViewController::SelectItem(const TVeyBlogListViewItemInfoRec& item, uint8_t) {
    FocusBlogList(item.Id);
}

void TJovBlogListViewController::GetFocusedItem(TVeyBlogListViewItemInfoRec& item) const {
    item = frame_->FocusedItem();
}

HWND TJovBlogListViewController::Handle() const {
    return window_->Handle();
}

// Replaces the callback for every blog list view, also for messages already posted but not yet
// handled. An empty function switches the marking off.
void TJovBlogListViewController::SetMarkCommentsRead(
    std::function<void(int32_t blogId, uint8_t kind)> mark) {
    MarkCommentsRead() = std::move(mark);
}

// TJovMyArticles

TJovMyArticles::TJovMyArticles()
    : supported_{{QStringLiteral("DateView"), kArticleViewDate, QStringLiteral("Calendar"), false},
                 {QStringLiteral("TagView"), kArticleViewTag, QStringLiteral("Tag"), false},
                 {QStringLiteral("BlogListView"), kArticleViewBlogList, QStringLiteral("Web Diary"),
                  false}},
      list_([this](uint16_t kind) -> TJovModuleViewController* {
          // Makes a view for each of the five kinds, two more than supported_ lists. An unknown
          // kind gives null, which is why the loops over list_ check each view.
          switch (kind) {
              case kArticleViewCategory:
                  return new TJovArticleCategoryViewController;
              case kArticleViewStatus:
                  return new TJovArticleStatusViewController;
              case kArticleViewTag:
                  return new TJovArticleTagViewController;
              case kArticleViewDate:
                  return new TJovArticleDateViewController;
              case kArticleViewBlogList: {
                  auto* view = new TJovBlogListViewController;
                  // Handed over before the view is returned, with the value publishing_ has at
                  // that moment.
                  view->Frame()->Tree()->SetPublishing(publishing_);
                  return view;
              }
              default:
                  return nullptr;
          }
      }) {}

TJovMyArticles::~TJovMyArticles() = default;

// Leaves out the blog list, whose RefreshNavigation expands the full tree and would undo what the
// user has collapsed.
void TJovMyArticles::RefreshNavigations() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i);
            view && !dynamic_cast<TJovBlogListViewController*>(view))
            view->RefreshNavigation();
}

// Includes the blog list, unlike RefreshNavigations. The panes do not follow by themselves, as
// each view holds back its events; ApplyActiveSelection then loads the list.
void TJovMyArticles::ReloadNavigations() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i))
            view->ReloadNavigation();
}

void TJovMyArticles::ApplyActiveSelection() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i); view && view->Active())
            view->ApplySelection();
}

// The cast holds because the factory above makes only views derived from
// TJovCustomArticleViewController. A new kind must keep to that; null passes through.
TJovCustomArticleViewController* TJovMyArticles::GetActiveView() const {
    return static_cast<TJovCustomArticleViewController*>(list_.GetActiveView());
}

void TJovMyArticles::NewArticle() {
    if (newArticle_)
        newArticle_();
}

TJovMyArticles* JovMyArticles() {
    return gMyArticles.get();
}

// Takes ownership; null just removes the module.
void SetJovMyArticles(std::unique_ptr<TJovMyArticles> module) {
    // The global is emptied first, so JovMyArticles() returns null while the old views are
    // destroyed and save their settings. The new module is put in place only after that.
    std::unique_ptr<TJovMyArticles> old = std::exchange(gMyArticles, nullptr);
    old.reset();
    gMyArticles = std::move(module);
}
