// The notes and micro-blog data modules in the creation list, and their
// links to the network task manager, which sits above them.

#include "DataSetModel.h"
#include "DateTime.h"
#include "JebGlimmora.h"
#include "JovMyNotes.h"
#include "KibComposition.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataMyArticle.h"
#include "KibDataNoteTag.h"
#include "KibDataNotes.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteList.h"
#include "KibFrameNoteTag.h"
#include "KibLibDlg.h"
#include "KibLoadDatabase.h"
#include "KibProgram.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskNoteRecords.h"
#include "KibWebDiaryTasks.h"
#include "KibWizardInsertNote.h"
#include "LannixOptionsIntf.h"

#include <QHeaderView>
#include <QLocale>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace {

// Relations of the task manager's users: 4 followed, 8 follower.
uint8_t FriendKind(uint8_t relation) {
    // Followed wins when both bits are set: relation 12 gives 1, 8 gives 2, and a value with
    // neither bit gives 0, which SaveFriend below turns away.
    if (relation & 4)
        return 1;
    if (relation & 8)
        return 2;
    return 0;
}

TVeyMicroBlogPostUserRec PostUser(const QString& userId, const QString& screenName,
                                  const QString& displayName, const QByteArray& picture) {
    TVeyMicroBlogPostUserRec user;
    user.UserId = userId;
    user.UserName = screenName;
    user.DisplayName = displayName;
    user.Picture = picture;
    return user;
}

// Joins the two modules in both directions. The account module's hooks look up the task manager on
// each call instead of keeping tasks, so they fall silent once it is gone. Without an account
// module nothing is linked, the task manager's own hooks included.
void LinkAccounts(TdmRoTaskManager& tasks) {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts)
        return;
    accounts->Hooks.GetSupportedServices = [](TVeyMicroBlogServerInfoArray& services) {
        if (TdmRoTaskManager* m = dmRoTaskManager())
            m->GetSupportedServices(services);
    };
    accounts->Hooks.DeleteStatuses = [](const QList<TKibMicroBlogStatusDeletionRec>& items) {
        TdmRoTaskManager* m = dmRoTaskManager();
        if (!m)
            return;
        TVeyRoTaskDeleteMicroBlogStatusArray requests;
        for (const TKibMicroBlogStatusDeletionRec& d : items) {
            // The account's data travels inside each request, sign-in fields included. A field
            // added to either record has to be added here by hand, or the request carries its
            // default.
            TVeyRoTaskDeleteMicroBlogStatusRec r;
            r.StatusId = d.StatusId;
            r.PostKind = d.PostType;
            r.OnService = d.OwnMessage;
            r.RemoveFromStore = d.FromMessageList;
            r.LocalOnly = d.ArchiveOnly;
            r.Account.AccountId = d.Account.AccountId;
            r.Account.ServiceProvider = d.Account.ServiceProvider;
            r.Account.AccountUserId = d.Account.AccountUserId;
            r.Account.Username = d.Account.Username;
            r.Account.DisplayName = d.Account.DisplayName;
            r.Account.Password = d.Account.Password;
            r.Account.Token = d.Account.Token;
            r.Account.TokenSecret = d.Account.TokenSecret;
            r.Account.AppKey = d.Account.AppKey;
            r.Account.PrivateKey = d.Account.PrivateKey;
            r.Account.Homepage = d.Account.Homepage;
            requests.append(r);
        }
        m->DeleteMicroBlogStatuses(requests);
    };
    accounts->Hooks.RemoveAutoUpdate = [](int32_t accountId) {
        if (TdmRoTaskManager* m = dmRoTaskManager())
            m->RemoveMicroBlogAutoUpdate(accountId);
    };
    tasks.SaveFriend = [](const TKibRoTaskMicroBlogUserRec& u) {
        TdmMicroBlogAccount* a = dmMicroBlogAccount();
        // Users who are neither followed nor followers are not saved, and false tells the task
        // manager so. Otherwise success means that the account module gave back a number above 0.
        const uint8_t kind = FriendKind(u.Relation);
        if (!a || kind == 0)
            return false;
        TVeyMicroBlogPostUserRec user =
            PostUser(u.UserId, u.ScreenName, u.DisplayName, u.Picture16);
        return a->SaveFriend(u.AccountId, user, kind) > 0;
    };
    tasks.DeleteFriend = [](int32_t accountId, const QString& userId) {
        return dmMicroBlogAccount() && dmMicroBlogAccount()->DeleteFriend(accountId, userId);
    };
    tasks.SaveUserDetail = [](const TVeyMicroBlogGetUserDetailCompleteRec& d) {
        if (!dmMicroBlogAccount())
            return;
        TVeyMicroBlogPostUserRec user =
            PostUser(d.User.UserId, d.User.ScreenName, d.User.DisplayName, d.User.Picture);
        user.PictureURL = d.User.PictureURL;
        (void)dmMicroBlogAccount()->SaveUser(d.AccountId, user);
    };
    tasks.UserPicture = [](int32_t accountId, const QString& userId) {
        return dmMicroBlogAccount() ? dmMicroBlogAccount()->GetUserPicture(accountId, userId)
                                    : QByteArray();
    };
    // The followers' group (3) carries the account's follower count.
    tasks.SetFriendGroupCount = [](int32_t accountId, uint8_t group, int32_t count) {
        if (group == 3 && dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->SetFollowerCount(accountId, count);
    };
}

// The task manager's hooks are set in any case and ask for the notes module when called. The notes
// module's own hooks go only into the module that exists now, so this has to run after it is made,
// and again if it is replaced.
void LinkNotes(TdmRoTaskManager& tasks) {
    tasks.HasNotes = [] { return dmNotes() != nullptr; };
    tasks.ReloadNoteTags = [] {
        if (dmNoteTag())
            dmNoteTag()->Reload();
    };
    // New posts of an account (key kind 0) or of a known user (1).
    tasks.ApplyNoteUpdate = [](const TKibMicroblogAccountPostStatisticArray& statistics) {
        if (!dmNotes())
            return;
        for (const TKibMicroblogAccountPostStatisticRec& s : statistics) {
            bool numeric = false;
            // A key that is not a whole number, or a kind above 1, is skipped and the rest still
            // count. Key "17" of kind 0 adds to account 17.
            const int32_t id = s.Key.toInt(&numeric);
            if (!numeric || s.KeyKind > 1)
                continue;
            // Replies and comments go in as one figure: 3 replies and 2 comments are added as 5.
            // The values are matched by position, so their order must follow the record's fields.
            dmNotes()->AddPostCounts(
                {id, s.KeyKind, s.Updates, s.Replies + s.Comments, s.Direct, s.Own, s.Total});
        }
    };
    if (TdmNotes* notes = dmNotes()) {
        notes->Hooks.UserHomepage = [](int32_t hostId, const QString& userId,
                                       const QString& userName, const QString& displayName) {
            TdmRoTaskManager* m = dmRoTaskManager();
            return m ? m->GetMicroBlogUserHomepage(hostId, userId, displayName, userName)
                     : QString();
        };
        notes->Hooks.StatusPermalink = [](int32_t hostId, const QString& userId,
                                          const QString& userName, const QString& displayName,
                                          const QString& statusId) {
            TdmRoTaskManager* m = dmRoTaskManager();
            if (!m || !m->StatusPermalink)
                return QString();
            TVeyMicroBlogGetStatusPermalinkRec request;
            request.ServiceType = hostId;
            request.StatusId = statusId;
            request.Author = {userId, userName, displayName};
            return m->StatusPermalink(request);
        };
    }
}

// The insert-note window's list: the notes of the node its tag tree
// focuses, or the messages of the micro-blog list its list tree focuses.
// The notes come from the notes module's note list, as the main window's
// list does, which shows its own tag again once the window has gone; the
// messages are read from the store alone, so the main window's message
// lists and their counters stay as they are.
class TInsertNoteList final : public IKibInsertNoteList {
public:
    // Members are built in the order they are declared, so pages_ has to stay ahead of the views
    // that take it as parent, and messages_ ahead of messageModel_.
    TInsertNoteList()
        : pages_(std::make_unique<QStackedWidget>()),
          grid_(new QTableView(pages_.get())),
          messages_(new QTableView(pages_.get())),
          messageModel_(new QStandardItemModel(0, 3, messages_)) {
        pages_->setObjectName(QStringLiteral("cxpcInsertNotes"));
        for (QTableView* view : {grid_, messages_}) {
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->setContextMenuPolicy(Qt::CustomContextMenu);
            view->verticalHeader()->hide();
            pages_->addWidget(view);
            QObject::connect(view, &QTableView::doubleClicked, view, [this] {
                if (OnOpenNote)
                    OnOpenNote();
            });
        }
        // The lists below a group node; light, so the main window keeps its
        // counts and jobs.
        lists_ = new TframNoteList(pages_.get(), false);
        pages_->addWidget(lists_);
        grid_->setObjectName(QStringLiteral("cxgdbtvInsertNotes"));
        messages_->setObjectName(QStringLiteral("cxgdbtvInsertMessages"));
        messageModel_->setHorizontalHeaderLabels(
            {QStringLiteral("Message"), QStringLiteral("From"), QStringLiteral("Published")});
        messages_->setModel(messageModel_);
        messages_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        if (TdmNotes* notes = dmNotes()) {
            // The model sits on the notes module's own data set, the one the main window's list
            // shows, so Load changes both. Without the notes module the grid gets no model and
            // counts as empty.
            model_ = std::make_unique<TDataSetModel>(
                notes->cdsNotes(), QStringList{QStringLiteral("CVKDN_CONTENT"),
                                               QStringLiteral("CVKDN_DATE_TIME_MODIFIED")});
            model_->SetCaptions({QStringLiteral("Note"), QStringLiteral("Modified")});
            grid_->setModel(model_.get());
            grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }
    ~TInsertNoteList() override {
        // model_ is declared after pages_ and so is destroyed before the grid; the grid lets go of
        // it first.
        grid_->setModel(nullptr);
        // If Load never touched the shared data set there is nothing to put back. Otherwise the
        // main window's note view, if active, applies its selection again and so shows its own
        // notes.
        if (!showedNotes_)
            return;
        if (TfrmKibMain* main = frmKibMain())
            if (TJovModuleViewController* view = main->NoteView(1); view && view->Active())
                view->ApplySelection();
    }
    QWidget* Widget() override { return pages_.get(); }
    bool IsEmpty() override {
        if (pages_->currentWidget() == messages_)
            return messageModel_->rowCount() == 0;
        if (pages_->currentWidget() == lists_)
            return lists_->cxgdbtvNotesRootMicroBlogList()->model() == nullptr ||
                   lists_->cxgdbtvNotesRootMicroBlogList()->model()->rowCount() == 0;
        return !model_ || model_->rowCount() == 0;
    }

    void Load(const QString& name, int type) {
        pages_->setCurrentWidget(grid_);
        if (TdmNotes* notes = dmNotes()) {
            // Marked before loading, because from here on the shared data set may hold this
            // window's notes and the destructor has to restore the main window's.
            showedNotes_ = true;
            // A tag node that stands for a note state is loaded by that state; state 0 means an
            // ordinary tag, loaded by name and type.
            if (const int state = TframNoteList::NoteStateOfTag(type); state != 0)
                notes->LoadNotes(state);
            else
                notes->LoadNotesByTag(name, type);
        }
        if (!IsEmpty())
            grid_->selectRow(0);
        if (OnChange)
            OnChange();
    }
    // An account's Latest or Archive lists its newest messages; other lists
    // list none.
    void LoadMessages(const TVeyNoteMicroBlogListInfoRec& list) {
        pages_->setCurrentWidget(messages_);
        // The old rows go first, so a list of any other type, or a missing notes module, ends as
        // an empty page.
        messageModel_->removeRows(0, messageModel_->rowCount());
        const bool archive = list.ListType == kMicroBlogArchiveListType;
        TJovNoteInfoArray notes;
        if (TdmNotes* store = dmNotes();
            store && (archive || list.ListType == kMicroBlogLatestListType)) {
            // A failed read is reported over the list and goes no further: the messages read so
            // far, if any, are still listed and OnChange still runs.
            try {
                store->ReadMessages(archive, list.AccountId, kAllMessagesKind, 0, kMessagePage,
                                    notes);
            } catch (const std::exception& e) {
                ShowErrorMessage(QString::fromUtf8(e.what()), messages_);
            }
        }
        for (const TJovNoteInfoRec& note : std::as_const(notes))
            AppendMessage(note);
        if (messageModel_->rowCount() > 0)
            messages_->selectRow(0);
        if (OnChange)
            OnChange();
    }
    // The lists below the root or an account.
    void ShowLists(const TVeyNoteMicroBlogListInfoRec& list) {
        pages_->setCurrentWidget(lists_);
        lists_->ShowList(list);
        if (OnChange)
            OnChange();
    }
    [[nodiscard]] TframNoteList* Lists() const { return lists_; }
    [[nodiscard]] bool ShowsLists() const { return pages_->currentWidget() == lists_; }
    [[nodiscard]] TJovNoteInfoArray Selected() const {
        TJovNoteInfoArray notes;
        // On the page of lists a selection means lists, not notes, so the answer is empty there.
        if (!dmNotes() || ShowsLists())
            return notes;
        QTableView* view = pages_->currentWidget() == messages_ ? messages_ : grid_;
        if (!view->selectionModel())
            return notes;
        QModelIndexList rows = view->selectionModel()->selectedRows();
        // With no row selected the current row stands in, so a command still has a note to work on
        // after the selection was cleared.
        if (rows.isEmpty() && view->currentIndex().isValid())
            rows.append(view->currentIndex());
        for (const QModelIndex& at : std::as_const(rows)) {
            TJovNoteInfoRec note;
            dmNotes()->GetNoteInfo(NoteIdAt(view, at.row()), true, note);
            if (note.NoteId != 0)
                notes.append(note);
        }
        return notes;
    }
    [[nodiscard]] QTableView* Grid() const { return grid_; }
    [[nodiscard]] QTableView* Messages() const { return messages_; }

private:
    static constexpr int kAllMessagesKind = 5;
    static constexpr int kMessagePage = 100;

    // Id 0 is what NoteIdAt gives for no note, so a note without an id gets no row. Sender and
    // date come from the first post alone; a note without posts leaves both cells blank, and a
    // post without a time leaves the date blank.
    void AppendMessage(const TJovNoteInfoRec& note) {
        if (note.NoteId == 0)
            return;
        QString from;
        QString published;
        if (!note.Posts.isEmpty()) {
            const TVeyMicroBlogPostRec& post = note.Posts.first();
            from = post.User.DisplayName.isEmpty() ? post.User.UserName : post.User.DisplayName;
            if (!IsNoDateTime(post.PostTime))
                published =
                    QLocale().toString(QDateTimeFromDateTime(post.PostTime), QLocale::ShortFormat);
        }
        auto* text = new QStandardItem(note.Content);
        // The id is kept in the first column's user role, where NoteIdAt reads it back; the table
        // shows only the text.
        text->setData(note.NoteId, Qt::UserRole);
        messageModel_->appendRow({text, new QStandardItem(from), new QStandardItem(published)});
    }
    [[nodiscard]] int32_t NoteIdAt(QTableView* view, int row) const {
        if (view == messages_)
            return messageModel_->index(row, 0).data(Qt::UserRole).toInt();
        // The grid shows content and date but not the id, so the row is turned into a bookmark and
        // the id read from the data set. A missing model, a negative row or bookmark 0 gives id 0.
        if (!model_ || row < 0)
            return 0;
        const TBookmark mark = model_->BookmarkOfRow(row);
        if (mark == 0)
            return 0;
        TClientDataSet& set = model_->DataSet();
        return set.ValueByBookmark(mark, set.FieldIndex(QStringLiteral("CVKDN_ID"))).toInt();
    }

    // Owns the pages and, through Qt's parent links, the views on them. A window that takes the
    // stack in as a child has to let go of this object before it deletes its child widgets, or the
    // stack would be deleted twice.
    std::unique_ptr<QStackedWidget> pages_;
    QTableView* grid_;      // owned by pages_
    QTableView* messages_;  // owned by pages_
    TframNoteList* lists_;  // owned by pages_
    QStandardItemModel* messageModel_;
    std::unique_ptr<TDataSetModel> model_;
    bool showedNotes_ = false;
};

// The insert-note window's list tree: a tree of its own over the micro-blog
// list module (the main window's tree and its new-message counts stay
// untouched), whose focused list fills the window's list.
class TInsertListView final : public IKibNoteViewController {
public:
    explicit TInsertListView(TInsertNoteList& list)
        : list_(list), lists_(std::make_unique<TframMicroBlogList>()) {
        lists_->ExcludeKinds(kNoNoteKinds);
        // While quiet_ is set the focus is being moved by FindKind or Load, not by the user, so
        // neither the list nor the window is told. An inactive view still reports the focused node
        // but leaves the shared list to the other view.
        lists_->OnListSelected = [this](const TVeyNoteMicroBlogListInfoRec& shown) {
            if (quiet_)
                return;
            if (active_)
                Show(shown);
            if (OnNodeFocused)
                OnNodeFocused(FocusedText(), static_cast<uint8_t>(shown.ListType));
        };
        list_.Lists()->OnListChosen = [this](int32_t id) { (void)lists_->LocateId(id); };
        QTreeView* tree = lists_->Tree();
        QObject::connect(tree, &QTreeView::doubleClicked, tree, [this] {
            if (OnNodeChosen)
                OnNodeChosen();
        });
    }
    QWidget* Tree() override { return lists_.get(); }
    QString FocusedText() override { return lists_->TitleOf(lists_->GetFocusedId()); }
    uint8_t FocusedKind() override {
        return static_cast<uint8_t>(lists_->GetFocusedList().ListType);
    }
    bool FocusKind(uint8_t kind) override {
        QTreeView* tree = lists_->Tree();
        const QModelIndex found = FindKind(tree->model(), QModelIndex(), kind);
        if (!found.isValid())
            return false;
        // FindKind has put the old focus back and ended its quiet, so this move counts as a real
        // one and OnListSelected can fill the list.
        tree->setCurrentIndex(found);
        return true;
    }
    void SetViewKind(uint8_t) override {}
    void SetActive(bool active) override { active_ = active; }
    // The first account's Latest is where a published note is found first.
    void Load() override {
        lists_->Reload();
        if (lists_->GetFocusedId() != 0)
            return;
        QTreeView* tree = lists_->Tree();
        const QModelIndex latest = FindKind(tree->model(), QModelIndex(), kMicroBlogLatestListType);
        if (latest.isValid()) {
            // FindKind clears quiet_ when it ends, so it is set again here. The first focus is
            // thus made without loading any messages; Refresh loads them.
            quiet_ = true;
            tree->setCurrentIndex(latest);
            quiet_ = false;
        }
    }
    void Refresh() override { Show(lists_->GetFocusedList()); }
    // The list focused among those the group shows is focused in the tree.
    void OpenFocusedNode() override {
        if (!list_.ShowsLists())
            return;
        const TVeyNoteMicroBlogListInfoRec chosen = list_.Lists()->GetFocusedList();
        if (chosen.Id != 0)
            (void)lists_->LocateId(chosen.Id);
    }
    TJovNoteInfoArray SelectedNotes() override { return list_.Selected(); }

private:
    // A group (the root, an account) lists its lists, any other list its
    // messages.
    void Show(const TVeyNoteMicroBlogListInfoRec& shown) {
        if (shown.ListType == 0 || shown.ListType == kMicroBlogAccountListType) {
            list_.ShowLists(shown);
            // Neither the outbox nor the connections hold published notes.
            list_.Lists()->ExcludeListKinds(kNoNoteKinds);
        } else {
            list_.LoadMessages(shown);
        }
    }
    // One bit per list type: a type of 3 sets 1 << 3, which is 8. A type of 16 or more would not
    // fit these 16 bits and would no longer be excluded.
    static constexpr uint16_t kNoNoteKinds =
        (1u << kMicroBlogOutboxListType) | (1u << kMicroBlogConnectionsListType);

    // The kind of a row is the list's type, found by focusing it quietly.
    QModelIndex FindKind(const QAbstractItemModel* model, const QModelIndex& parent, uint8_t kind) {
        if (!model)
            return {};
        QTreeView* tree = lists_->Tree();
        // The search moves the tree's focus from row to row, so the old place is kept and put
        // back. The blocker silences the selection model and quiet_ silences OnListSelected;
        // without them each visited row could load its messages.
        const QModelIndex before = tree->currentIndex();
        QModelIndex found;
        quiet_ = true;
        {
            const QSignalBlocker still(tree->selectionModel());
            found = FindKindBelow(model, parent, kind);
            tree->setCurrentIndex(before);
        }
        // Cleared whatever it was before, so a caller that wants quiet has to set it after this
        // call, as Load does.
        quiet_ = false;
        return found;
    }
    // Depth first, a row before its children and the upper rows first, so with several accounts
    // the first account's list of that kind is found. The focus is left on the last row visited,
    // which is why FindKind restores it.
    QModelIndex FindKindBelow(const QAbstractItemModel* model, const QModelIndex& parent,
                              uint8_t kind) {
        QTreeView* tree = lists_->Tree();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            tree->setCurrentIndex(at);
            if (lists_->GetFocusedList().ListType == kind)
                return at;
            if (const QModelIndex below = FindKindBelow(model, at, kind); below.isValid())
                return below;
        }
        return {};
    }

    TInsertNoteList& list_;
    std::unique_ptr<TframMicroBlogList> lists_;
    bool active_ = false;
    bool quiet_ = false;
};

// The insert-note window's tag tree: a tag frame of its own over the note
// tags, whose focused node fills the window's list.
class TInsertTagView final : public IKibNoteViewController {
public:
    explicit TInsertTagView(TInsertNoteList& list)
        : list_(list), tags_(std::make_unique<TframNoteTag>(nullptr, true)) {
        tags_->OnTagChanged = [this](const QString& name, int type) {
            if (active_)
                list_.Load(name, type);
            if (OnNodeFocused)
                OnNodeFocused(name, static_cast<uint8_t>(type));
        };
        tags_->OnClick = [this] {
            if (OnTreeClosed)
                OnTreeClosed();
        };
        QTreeView* tree = tags_->cxdbtlTagView();
        QObject::connect(tree, &QTreeView::doubleClicked, tree, [this] {
            if (OnNodeChosen)
                OnNodeChosen();
        });
        // The grid belongs to the list and may outlive this view, so the tree is the connection's
        // context and the link ends with it. For a scroll area the point is given in viewport
        // coordinates, hence the mapping through viewport().
        QObject::connect(list_.Grid(), &QWidget::customContextMenuRequested, tree,
                         [this](const QPoint& at) {
                             if (OnRightClick)
                                 OnRightClick(list_.Grid()->viewport()->mapToGlobal(at));
                         });
    }
    QWidget* Tree() override { return tags_.get(); }
    QString FocusedText() override { return tags_->GetFocusedTagName(); }
    uint8_t FocusedKind() override { return static_cast<uint8_t>(tags_->GetFocusedTagType()); }
    bool FocusKind(uint8_t kind) override {
        QTreeView* tree = tags_->cxdbtlTagView();
        const QModelIndex found = FindKind(tree->model(), QModelIndex(), kind);
        if (!found.isValid())
            return false;
        tree->setCurrentIndex(found);
        return true;
    }
    void SetViewKind(uint8_t) override {}
    void SetActive(bool active) override { active_ = active; }
    void Load() override { tags_->ExpandAll(); }
    void Refresh() override { list_.Load(FocusedText(), FocusedKind()); }
    void OpenFocusedNode() override {
        // Moves to the first child of the focused node after opening it; a node without children
        // keeps the focus. With nothing focused, the invalid index stands for the root, so the
        // first top node is taken.
        QTreeView* tree = tags_->cxdbtlTagView();
        const QModelIndex at = tree->currentIndex();
        tree->expand(at);
        if (const QModelIndex child = tree->model()->index(0, 0, at); child.isValid())
            tree->setCurrentIndex(child);
    }
    TJovNoteInfoArray SelectedNotes() override { return list_.Selected(); }
    void NewNote() override {
        if (JovMyNotes())
            JovMyNotes()->NewNote();
    }
    void EditNote() override {
        if (JovMyNotes())
            JovMyNotes()->OpenNotes(list_.Selected(), 0);
    }
    void DeleteNote() override {
        if (!JovMyNotes())
            return;
        JovMyNotes()->DeleteNotes(true, list_.Selected());
        // The deleted notes may still be in the loaded list, so it is loaded again; Load then
        // selects the first note that remains.
        Refresh();
    }

private:
    // The tree's hidden third column holds each node's kind.
    static QModelIndex FindKind(const QAbstractItemModel* model, const QModelIndex& parent,
                                uint8_t kind) {
        if (!model)
            return {};
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            // The kind is read straight from the model, so unlike the list tree's search this one
            // does not move the focus. Children hang below the first column's index, while the
            // kind sits in column 2 of the same row.
            if (model->index(row, 2, parent).data().toInt() == kind)
                return at;
            if (const QModelIndex below = FindKind(model, at, kind); below.isValid())
                return below;
        }
        return {};
    }

    TInsertNoteList& list_;
    std::unique_ptr<TframNoteTag> tags_;
    bool active_ = false;
};

TKibNoteViews MakeNoteInsertViews(QWidget*) {
    TKibNoteViews views;
    // Made first because both views keep a reference to it. Moving the unique_ptr into views.List
    // later moves only the pointer, so those references stay good.
    auto list = std::make_unique<TInsertNoteList>();
    views.Tags = std::make_unique<TInsertTagView>(*list);
    // Without the micro-blog list module views.Lists is left unset, and the window gets the tag
    // view alone.
    if (dmMicroBlogList())
        views.Lists = std::make_unique<TInsertListView>(*list);
    views.List = std::move(list);
    return views;
}

// The web-diary account from the store, its option and its planning entries
// through the task manager.
void LinkWebDiary() {
    if (!JebGlimmora())
        return;
    TKibSNSAccountManager& manager = JebGlimmora()->SNSAccountManager();
    // Has to be in place before LoadAccount at the end of this function, as must the hooks below,
    // so that loading can use them.
    manager.ReadAccount = [](int32_t accountId, TJovBlogAccountInfoRec& account) {
        IPtr<ILannixBlogAccount> accounts;
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetBlogAccount(accounts.put());
        TJovExecResultRec result;
        if (accounts)
            accounts->GetWebDiaryAccountEx(1, account, result);
        // The store decides: without its accounts service, or with a result other than 0, there is
        // no account. The blog list below only adds to the record, and its absence still counts as
        // success.
        if (!accounts || result.Result != 0)
            return false;
        // The blog list adds what the account windows take from the record
        // beyond the store's row: tokens, the service's capabilities, icons.
        if (TdmMyArticle* articles = dmMyArticle()) {
            TVeyBlogListDataController* list = articles->CreateBlogListController();
            TJovBlogAccountInfoRec listed;
            // The host is compared as well, so tokens and icons are not taken from a listed
            // account of another service.
            if (list->GetAccountInfo(accountId, listed) && listed.HostId == account.HostId) {
                account.Token = listed.Token;
                account.TokenSecret = listed.TokenSecret;
                account.CapabilityFlags = listed.CapabilityFlags;
                account.SimpleHTML = listed.SimpleHTML;
                account.Permalink = listed.Permalink;
                account.BlogListIconIndex = listed.BlogListIconIndex;
                account.AlertIconIndex = listed.AlertIconIndex;
            }
            articles->RemoveBlogListController(list);
        }
        return true;
    };
    manager.Hooks.ReadIntegerOption = [](const QString& code, int32_t defaultValue) {
        IPtr<ILannixOptions> options;
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetOptions(options.put());
        // Starts as the default, so a missing options service gives that value back whatever the
        // result record holds; a failed read gives it too, even if value was written to.
        int32_t value = defaultValue;
        TJovExecResultRec result;
        if (options)
            options->GetIntegerOption(code, value, result, defaultValue);
        return result.Result == 0 ? value : defaultValue;
    };
    manager.Hooks.AddPlanningTask = [](int32_t id, int32_t hostId, const QString& login,
                                       const QString& password) {
        if (TdmRoTaskManager* m = dmRoTaskManager())
            m->AddPlanningTask(id, hostId, login, password);
    };
    manager.Hooks.RemovePlanningTask = [](int32_t id) {
        if (TdmRoTaskManager* m = dmRoTaskManager())
            m->RemovePlanningTasks(id);
    };
    // The load-database window in its web-diary sign-in mode, its service
    // calls on the task manager while it is open.
    manager.Hooks.SignInWindow = [](TJovBlogAccountInfoRec& account) {
        TdmRoTaskManager* m = dmRoTaskManager();
        if (!m)
            return 0;
        TKibRoTaskWebDiaryTasks tasks(*m);
        tasks.Attach();
        return ShowWebDiarySignIn(account, tasks);
    };
    (void)manager.LoadAccount(true);
}

}  // namespace

void RegisterKibNotes() {
    // The notes data module comes and goes with the note states' table: the
    // notes module object that owns it in the main window area is made
    // after it.
    TKibCreationEntry states;
    states.ClassName = QStringLiteral("TdmNoteStatus");
    // The states' table stands for both modules here, since Create and Free handle the two
    // together.
    states.Exists = [] { return dmNoteStatus() != nullptr; };
    states.Create = [] {
        SetdmNoteStatus(std::make_unique<TdmNoteStatus>());
        SetdmNotes(std::make_unique<TdmNotes>());
    };
    // The reverse of Create: the notes module goes while the states' table is still there.
    states.Free = [] {
        SetdmNotes(nullptr);
        SetdmNoteStatus(nullptr);
    };
    RegisterKibGlobalObject(std::move(states));
    TKibCreationEntry tags;
    tags.ClassName = QStringLiteral("TdmNoteTag");
    tags.Exists = [] { return dmNoteTag() != nullptr; };
    tags.Create = [] { SetdmNoteTag(std::make_unique<TdmNoteTag>()); };
    tags.Free = [] { SetdmNoteTag(nullptr); };
    RegisterKibGlobalObject(std::move(tags));
}

// Needs the modules from RegisterKibNotes to exist already: hooks are set on the notes module
// found now, and a missing module is passed over without a word.
void InitializeKibNotes() {
    // The present hooks are taken out by putting an empty set in their place, one of them is
    // replaced and all go back, so hooks set by others are kept.
    TKibEditorWindowHooks editor = SetKibEditorWindowHooks({});
    editor.MakeNoteViews = MakeNoteInsertViews;
    (void)SetKibEditorWindowHooks(std::move(editor));
    if (TdmRoTaskManager* tasks = dmRoTaskManager()) {
        LinkAccounts(*tasks);
        LinkNotes(*tasks);
    }
    LinkWebDiary();
    // Comes after LinkAccounts, so the account module has its hooks when it initialises; without a
    // task manager it starts without those set here.
    if (dmMicroBlogAccount())
        dmMicroBlogAccount()->Initialise();
    if (dmNoteStatus())
        dmNoteStatus()->Reload();
    if (dmNoteTag())
        dmNoteTag()->Reload();
}
