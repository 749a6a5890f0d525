// The notes module's windows and frames given to the main window, the note
// editor's way to the network task manager, and the task manager's news of
// notes given to the note views.

#include "HolvaneIntf.h"
#include "JovMyNotes.h"
#include "KibComposition.h"
#include "KibFormMain.h"
#include "KibFrameMicroblogAccount.h"
#include "KibFrameMicroblogFriendList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrameTaskManager.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogPanel.h"
#include "KibNoteEditorHost.h"
#include "KibNoteFriendViews.h"
#include "KibMainWindowHost.h"
#include "KibNoteModuleHost.h"
#include "KibNoteViewHost.h"
#include "KibPhotoHost.h"
#include "KibProgram.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"
#include "KibWizardSelectRecipient.h"
#include "VeyMicroBlogManagerIntf.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

namespace {

// Both live until the program ends, so the list frames and the notes object can refer to them
// without owning them. KibProgramPhotoHost() runs during static initialisation and must not rely
// on anything set up in main.
TKibNoteEditorHost gNoteEditorHost{KibProgramPhotoHost()};
TKibNoteModuleHost gNoteModuleHost;

// The account list of the user's accounts, as the "Send To" wizard uses it.
class TKibRecipientAccountList final : public IKibRecipientAccountList {
public:
    // The parent widget owns the frame and this wrapper only borrows it, so the wrapper must not
    // be called once the parent has been destroyed. The frame's callback captures this, so the
    // wrapper must also be there for as long as accounts can be double-clicked.
    explicit TKibRecipientAccountList(QWidget* parent) : frame_(new TframMicroblogAccount(parent)) {
        frame_->OnAccountDblClick = [this](int32_t) {
            if (OnAccountDblClick)
                OnAccountDblClick();
        };
    }
    QWidget* Widget() override { return frame_; }
    void SelectAccounts(const TKibAccountWithScheduleInfoArray& accounts) override {
        frame_->SelectAccounts(accounts);
    }
    // Appends to the caller's array, so entries already in it stay. Only the list id and the
    // schedule time go across.
    void GetSelectedAccounts(TKibAccountWithScheduleInfoArray& accounts) override {
        TVeyMicroBlogAccountSimpleInfoArray selected;
        frame_->GetSelectedAccounts(selected);
        for (const TVeyMicroBlogAccountSimpleInfoRec& a : std::as_const(selected))
            accounts.append({a.ListId, a.ScheduleTime});
    }
    int GetSelectedCount() override { return frame_->GetSelectedCount(); }
    void SetSelectionColumnVisible(bool visible) override {
        frame_->SetSelectionColumnVisible(visible);
    }
    bool SelectionMode() const override { return frame_->SelectionMode(); }
    void ShowAllAccounts() override { frame_->ShowAllAccounts(); }
    void ShowSelectedOnly() override { frame_->ShowSelectedOnly(); }
    void ShowSingleAccount(int32_t id, const QString& userName) override {
        frame_->ShowSingleAccount(id, userName);
    }
    void FocusAccount(int32_t id) override { frame_->FocusAccount(id); }
    void First() override { frame_->First(); }
    int32_t GetFocusedId() override { return frame_->GetFocusedId(); }
    TDateTime GetFocusedScheduleTime() override {
        TVeyMicroBlogAccountSimpleInfoRec account;
        frame_->GetFocusedAccount(account);
        return account.ScheduleTime;
    }
    void SelectAll() override { frame_->SelectAll(); }
    void ClearSelection() override { frame_->ClearSelection(); }
    void FocusGrid() override { frame_->FocusGrid(); }
    void SetScheduleTime() override { frame_->SetScheduleTime(); }

private:
    TframMicroblogAccount* frame_;
};

// The focus editor's pop-up: the focus friends of the shown account; a
// pick filters the messages by that friend.
class TKibFocusPopup final : public QObject {
public:
    // The editor is the pop-up's parent and deletes it along with the friend list. The panel is
    // held by plain reference, which holds because the editor is found inside that panel.
    TKibFocusPopup(TKibMicroBlogPanel& panel, QLineEdit& editor, TframNoteList& list)
        : QObject(&editor), panel_(panel), editor_(editor), list_(&list) {
        setObjectName(QStringLiteral("KibFocusPopup"));
        friends_ = new TframMicroblogFriendList(&editor);
        // As a Qt::Popup the list is a window of its own, though still the editor's child; Qt
        // closes it on a click outside, and that Hide event reaches eventFilter below.
        friends_->setWindowFlags(Qt::Popup);
        friends_->resize(268, 240);
        friends_->installEventFilter(this);
        editor_.installEventFilter(this);
        friends_->OnFriendSelected = [this](const TVeyMicroBlogFocusFriendFilterInfoRec& f) {
            // hide() delivers the Hide event at once, so the check for a vanished friend in
            // eventFilter runs first and the pick applied after it has the last word.
            friends_->hide();
            Apply({f.Id, f.FriendName, f.AccountId, f.FriendType == 1});
        };
    }
    [[nodiscard]] TframMicroblogFriendList& Friends() const { return *friends_; }
    void Open() {
        friends_->ShowAccount(Account());
        friends_->FullExpand();
        (void)friends_->LocateFriend(editor_.property("Tag").toInt());
        // The list is at least 200 wide: an editor of 150 gives 200, one of 320 gives 320. Its
        // place is worked out in screen coordinates because a pop-up window is not laid out inside
        // its parent.
        friends_->resize(std::max(editor_.width(), 200), friends_->height());
        friends_->move(editor_.mapToGlobal(QPoint(0, editor_.height())));
        friends_->show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true swallows the press, so the editor itself does not react to it; a disabled
        // editor falls through to the base class and opens nothing.
        if (watched == &editor_ && event->type() == QEvent::MouseButtonPress &&
            editor_.isEnabled()) {
            Open();
            return true;
        }
        // A friend no longer listed gives way to every friend.
        if (watched == friends_ && event->type() == QEvent::Hide) {
            // Tag is read as the id of the friend filtered by, with -1 for all friends. If it is
            // 57 and friend 57 was removed while the list was open, HasFriend(57) is false and the
            // filter becomes -1, "All", for the shown account.
            const int32_t id = editor_.property("Tag").toInt();
            if (id != -1 && !friends_->HasFriend(id))
                Apply({-1, QStringLiteral("All"), Account(), false});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    [[nodiscard]] int32_t Account() const { return list_ ? list_->ShownAccount() : 0; }
    void Apply(const TKibFocusFriendFilterRec& filter) { panel_.ApplyFocusFriendFilter(filter); }

    TKibMicroBlogPanel& panel_;
    QLineEdit& editor_;
    QPointer<TframNoteList> list_;
    TframMicroblogFriendList* friends_ = nullptr;
};

// The note list frame as the micro-blog panel's message list.
class TKibNoteListFrame final : public IKibNoteListFrame {
public:
    // The zero timer runs once control is back in the event loop, by when the frame should have
    // parents for AttachFocusPopup to climb. Its context is the frame, so the call is dropped if
    // the frame is destroyed first, and the lambda holds the frame alone, not this wrapper.
    explicit TKibNoteListFrame(TframNoteList* frame) : frame_(frame) {
        // The panel takes the frame in after it was made.
        QTimer::singleShot(0, frame_, [frame = frame_] { AttachFocusPopup(*frame); });
        HookMoreMenus();
    }
    QWidget* Widget() override { return frame_; }
    void SwitchView(uint8_t displayMode, uint8_t browserMode, bool reload) override {
        frame_->SetDisplayMode(displayMode, browserMode, reload);
    }
    void ApplyFriendFilter(const TKibFocusFriendFilterRec& filter) override {
        if (dmMicroBlogList())
            dmMicroBlogList()->SetMessageFilter(filter.Account, filter.FriendId);
        // An account's own row carries the account's id, not a person's:
        // read as a person it would pick whoever has that store id.
        const bool accountRow = filter.Flag && filter.FriendId == filter.Account;
        // For account 12, its own row (friend id 12, flag set) gives the frame 12 and 0, while
        // friend 40 gives it 12 and 40. The data module above gets the friend id unchanged in both
        // cases.
        frame_->SetFriendFilter(filter.Account, accountRow ? 0 : filter.FriendId);
    }
    void MoveStatusFocus(int direction) override {
        TfrmMicroblogStatusPanel* panel = frame_->StatusPanel();
        if (TframNoteCardView* cards = panel->CardView(panel->GetActiveColumn()))
            cards->MoveFocus(static_cast<uint8_t>(direction));
    }
    void LoadMoreStatuses(int listKind, int count) override {
        frame_->LoadMoreMessages(listKind, count);
    }
    void PurgeArchive(int kind) override {
        if (TKibFriendViews* views = TKibFriendViews::Of(*frame_))
            (void)views->PurgeArchive(frame_->ShownAccount(), static_cast<uint8_t>(kind));
    }
    void ShowFriends(int kind, int count) override {
        if (TKibFriendViews* views = TKibFriendViews::Of(*frame_))
            views->LoadFriends(kind, false, count);
    }
    bool IsPurging() const override {
        // Checks the frame first, so the question can still be asked after the frame has been
        // destroyed, and then the answer is no.
        const TKibFriendViews* views = frame_ ? TKibFriendViews::Of(*frame_) : nullptr;
        return views && views->IsArchiveBusy();
    }

private:
    // A right click on a column's footer opens the "more" menu of its kind:
    // more messages while some are left, the purge in the archive.
    void HookMoreMenus() {
        for (TfrmMicroblogStatusPanel* panel : {frame_->LatestPanel(), frame_->ArchivePanel()}) {
            const bool archive = panel == frame_->ArchivePanel();
            for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind) {
                auto* footer = panel->findChild<QLabel*>(QStringLiteral("Footer%1").arg(kind));
                if (!footer)
                    continue;
                footer->setContextMenuPolicy(Qt::CustomContextMenu);
                // The footer is the connection's context, so the link ends with the label. The
                // lambda also captures this, so the wrapper has to outlive the clicks on the
                // footers.
                QObject::connect(footer, &QWidget::customContextMenuRequested, footer,
                                 [this, footer, kind, archive](const QPoint& at) {
                                     if (!OnMoreMenu)
                                         return;
                                     // The footer's caption tells whether messages are left, read
                                     // at the time of the click. Changing that wording in the
                                     // panel means changing it here too.
                                     const bool more =
                                         footer->text().contains(QStringLiteral("Show More"));
                                     OnMoreMenu(kind, more, archive, footer->mapToGlobal(at));
                                 });
            }
        }
    }

    static void AttachFocusPopup(TframNoteList& frame) {
        TKibMicroBlogPanel* panel = nullptr;
        // Climbs from the frame to the nearest enclosing panel. A frame that is not inside one
        // gets no focus pop-up, which is why the constructor puts this off until the event loop
        // runs.
        for (QWidget* w = frame.parentWidget(); w && !panel; w = w->parentWidget())
            panel = dynamic_cast<TKibMicroBlogPanel*>(w);
        auto* editor = panel ? panel->findChild<QLineEdit*>(QStringLiteral("cxpeFocus")) : nullptr;
        if (editor && !editor->findChild<QObject*>(QStringLiteral("KibFocusPopup")))
            (void)new TKibFocusPopup(*panel, *editor, frame);
    }

    QPointer<TframNoteList> frame_;
};

class TKibTweetBrowser final : public IKibTweetBrowser {
public:
    explicit TKibTweetBrowser(TframWebBrowser* frame) : frame_(frame) {
        frame_->OnCopyEnabled = [this](bool canCopy) {
            if (OnCopyStateChanged)
                OnCopyStateChanged(canCopy);
        };
    }
    QWidget* Widget() override { return frame_; }
    bool CanCopy() override { return frame_ && frame_->CanCopy(); }
    void Copy() override { frame_->CopySelection(); }
    void SelectAll() override { frame_->SelectAll(); }
    void Clear() override { frame_->Clear(); }

private:
    QPointer<TframWebBrowser> frame_;
};

// The outbox page: the job list's scheduled and failed micro-blog jobs.
class TKibNoteTaskList final : public IKibNoteTaskList {
public:
    explicit TKibNoteTaskList(QWidget* parent) : frame_(new TframTaskManager(parent)) {
        frame_->setObjectName(QStringLiteral("framMicroblogTaskManager"));
        frame_->SetFilterKind(1);
        frame_->OnCountChanged = [this](TframTaskManager*, int count) {
            if (OnCountChanged)
                OnCountChanged(count);
        };
    }
    QWidget* Widget() override { return frame_; }
    // Setting the same filter again is the refresh, so SetFilterKind has to reload even when the
    // kind has not changed.
    void Refresh() override { frame_->SetFilterKind(1); }
    void CancelSelected() override { frame_->CancelSelectedTask(); }
    void CancelAll() override { frame_->CancelScheduledTask(); }
    void ResumeSelected() override { frame_->ResumeSelectedTask(); }
    void DeleteSelected() override { frame_->DeleteSelectedTasks(); }
    bool IsEmpty() const override { return frame_->IsEmpty(); }
    int SelectedCount() const override { return frame_->SelectedCount(); }

private:
    TframTaskManager* frame_;
};

std::unique_ptr<IKibNoteTaskList> MakeNoteTaskList(QWidget* parent) {
    return std::make_unique<TKibNoteTaskList>(parent);
}

// The two are made one after the other in either order; the second joins
// them.
QPointer<TframNoteList> gMessageList;
// Both pointers turn null when their frame is destroyed, so JoinListAndBrowser cannot join a dead
// one.
QPointer<TframWebBrowser> gTweetBrowser;

void JoinListAndBrowser() {
    if (gMessageList && gTweetBrowser)
        gMessageList->SetMessageViewer(gTweetBrowser);
}

}  // namespace

void TKibMainWindowHost::NewNote() {
    if (JovMyNotes())
        JovMyNotes()->NewNote();
}

// The parent owns this list. It is not recorded in gMessageList, so the tweet browser is not
// joined to it, but it does become the host's note list frame in place of an earlier one.
QWidget* TKibMainWindowHost::MakeNoteFrame(QWidget* parent) {
    auto* list = new TframNoteList(parent, true, MakeNoteTaskList);
    list->SetPublisher(&gNoteEditorHost);
    AttachFriendViews(*list, KibProgramNoteViewHost());
    KibProgramNoteViewHost().SetNoteListFrame(list);
    return list;
}

// The list has no parent and the returned wrapper does not delete it: whoever takes the wrapper
// has to put Widget() into a parent, which then owns it.
std::unique_ptr<IKibNoteListFrame> TKibMainWindowHost::MakeNoteListFrame() {
    auto* list = new TframNoteList(nullptr, true, MakeNoteTaskList);
    list->SetPublisher(&gNoteEditorHost);
    AttachFriendViews(*list, KibProgramNoteViewHost());
    KibProgramNoteViewHost().SetNoteListFrame(list);
    gMessageList = list;
    JoinListAndBrowser();
    return std::make_unique<TKibNoteListFrame>(list);
}

// An alert opens the list of the account it names (latest by default).
void TKibMainWindowHost::ShowMicroBlogAccount(int32_t account, uint8_t kind) {
    if (TJovMicroBlogListViewController* view = JovMicroBlogListView())
        view->LocateList(account, kind != 0 ? kind : kMicroBlogLatestListType);
}

void TKibMainWindowHost::MicroBlogListReload() {
    if (TJovMicroBlogListViewController* view = JovMicroBlogListView())
        view->ShowCurrentList();
}

std::unique_ptr<IKibTweetBrowser> TKibMainWindowHost::MakeTweetBrowser() {
    auto* browser = new TframWebBrowser();
    browser->setObjectName(QStringLiteral("framTweetBrowser"));
    IPtr<IHolvane> holvane;
    GetSystemService(holvane);
    if (holvane) {
        // Without the service or with an empty path the browser keeps the folder it was made with.
        // A cache folder of /tmp/c gives /tmp/c/Tweet Browser.
        QString cache;
        holvane->GetCacheFolder(cache);
        if (!cache.isEmpty())
            browser->SetFolder(cache + QStringLiteral("/Tweet Browser"));
    }
    gTweetBrowser = browser;
    JoinListAndBrowser();
    return std::make_unique<TKibTweetBrowser>(browser);
}

TKibNoteViewHost& KibProgramNoteViewHost() {
    static TKibNoteViewHost host;
    return host;
}

void TKibNoteViewHost::SetNoteListFrame(TframNoteList* frame) {
    frame_ = frame;
}

TframNoteList* TKibNoteViewHost::NoteListFrame() {
    return frame_.data();
}

// Mode 1 opens the wizard's start page with a new account chosen, as the
// ribbon's command does.
void TKibNoteViewHost::RunAccountWizard(int mode, int32_t accountId) {
    (void)ShowMicroBlogAccountWizard(mode == 2 ? 2 : 0, mode == 2 ? accountId : 0);
}

// Hands the creation list the means to make, find and free the notes object. That object gets
// references to three hosts with static lifetime, so it can be freed and made again without
// rebuilding them.
void LinkKibNoteModule() {
    TKibCreationEntry notes;
    notes.ClassName = QStringLiteral("TJovMyNotes");
    notes.Exists = [] { return JovMyNotes() != nullptr; };
    notes.Create = [] {
        SetJovMyNotes(std::make_unique<TJovMyNotes>(gNoteModuleHost, gNoteEditorHost,
                                                    KibProgramNoteViewHost()));
    };
    notes.Free = [] { SetJovMyNotes(nullptr); };
    RegisterKibGlobalObject(std::move(notes));
    SetKibRecipientAccountListFactory(
        [](QWidget* parent) { return std::make_unique<TKibRecipientAccountList>(parent); });
}

void LinkKibNoteTasks(TdmRoTaskManager& tasks) {
    // The editor host borrows this pointer, so UnlinkKibNoteTasks has to run before the task
    // manager is destroyed. The hooks that reach the notes object look up JovMyNotes() on each
    // call and do nothing while there is none.
    gNoteEditorHost.SetTaskManager(&tasks);
    tasks.RefreshNoteInViews = [](int32_t noteId, int32_t, bool) {
        if (JovMyNotes())
            JovMyNotes()->NotifyNotePublished(noteId);
    };
    // The message lists' links to statuses come from the micro-blog library.
    if (!tasks.StatusPermalink)
        tasks.StatusPermalink = [](const TVeyMicroBlogGetStatusPermalinkRec& request) {
            // A link maker that was set before is kept, and this one is not installed. The manager
            // is fetched on each call, and without it the link is empty.
            IPtr<IVeyMicroBlogManager> manager;
            GetMicroBlogManager(manager);
            QString link;
            if (manager)
                manager->GetStatusPermalink(request, link);
            return link;
        };
    tasks.RemoveMicroBlogStatus = [](const QString& statusId, int32_t accountId, bool) {
        if (JovMyNotes())
            JovMyNotes()->RemoveMicroBlogStatus(statusId, accountId);
    };
    tasks.ShowNewNote = [](const TJovNoteInfoRec& note) {
        if (JovMyNotes())
            JovMyNotes()->NotifyNewMessage(note);
    };
}

// StatusPermalink is left in place: it captures nothing and touches neither the notes object nor
// the editor host.
void UnlinkKibNoteTasks(TdmRoTaskManager& tasks) {
    gNoteEditorHost.SetTaskManager(nullptr);
    tasks.RefreshNoteInViews = nullptr;
    tasks.RemoveMicroBlogStatus = nullptr;
    tasks.ShowNewNote = nullptr;
}
