/*
 * Runs the notes area: a module object and the two kinds of view it makes, one showing the notes
 * of a tag, the other micro-blog lists and their messages. A view owns its actions and navigation
 * frame and passes opening and deleting on through callbacks that the module's factory sets. The
 * module opens editors, saves through the note domain, and hands the saved or deleted record back
 * to the active views. The views share one note list frame as data pane, so most of its handlers
 * check that their view is active. The module is kept in one global, which the free functions at
 * the end read and replace.
 */
#include "JovMyNotes.h"

#include "CoreLog.h"
#include "JovForms.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataNoteTag.h"
#include "KibDataNotes.h"
#include "KibDataTavrickDB.h"
#include "KibDlgDeleteNoteConfirmation.h"
#include "KibDlgRename.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrameNoteTag.h"
#include "KibFrmNoteEditor.h"
#include "KibLibDlg.h"
#include "KibWaitCursor.h"
#include "LannixNoteIntf.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace {

// Owner of the module. It is empty before SetJovMyNotes is first called and again while an old
// module is being destroyed, so readers have to allow for null.
std::unique_ptr<TJovMyNotes> gMyNotes;

struct TNoteActionDef {
    const char* Caption;
    const char* Hint;
};
// The position in the table is the action's tag. The constructors and UpdateActions address the
// actions by these numbers, so a new entry in the middle would shift every connection after it.
constexpr TNoteActionDef kNoteActions[] = {
    {"New", "New Note"},
    {"Edit", "Edit Note"},
    {"Delete", "Delete Note"},
    {"Browse", "Browse Note"},
    {"&Copy note to clipboard", "Copy note to clipboard"},
    {"Share", "Share"},
};

const QString kDeleteHint = QStringLiteral(
    "(If these are not your published messages, then only associated message archive will be "
    "deleted.)");

// The result of the inner GetNote is not read: an empty pointer is the one sign that there is no
// store, and each caller tests for it before use.
IPtr<ILannixNote> NoteDomain() {
    IPtr<ILannixNote> domain;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNote(domain.put());
    return domain;
}

// A post counts as published once it has a server id. A post whose id is blank or just spaces does
// not count, and a note without posts gives false.
bool HasPublishedMessage(const TJovNoteInfoRec& note) {
    return std::any_of(note.Posts.begin(), note.Posts.end(), [](const TVeyMicroBlogPostRec& p) {
        return !p.ServerId.trimmed().isEmpty();
    });
}

}  // namespace

// ------------------------------------------------------------ note views

TJovCustomNoteViewController::TJovCustomNoteViewController(uint16_t kind,
                                                           IKibNoteViewHost& host)
    : TJovModuleViewController(kind), host_(host) {
    for (int tag = 0; tag < 6; ++tag) {
        // The actions have no parent, so the destructor has to delete them.
        auto* action = new QAction(QString::fromLatin1(kNoteActions[tag].Caption));
        action->setToolTip(QString::fromLatin1(kNoteActions[tag].Hint));
        actions_[tag] = action;
    }
    // The handlers capture this without a context object; they end with the actions, which the
    // destructor deletes. Tags 3 and 5 get no handler here: the micro-blog view connects them in
    // its own constructor.
    QObject::connect(actions_[0], &QAction::triggered, [this] { NewNote(); });
    QObject::connect(actions_[1], &QAction::triggered, [this] { EditNotes(); });
    QObject::connect(actions_[2], &QAction::triggered, [this] { DeleteNotes(); });
    QObject::connect(actions_[4], &QAction::triggered, [this] { CopyToClipboard(); });
    // Editing and deleting wait for the view's notes; browsing is the
    // micro-blog views' and sharing the message list's.
    for (int tag : {1, 2, 3, 5})
        actions_[tag]->setEnabled(false);
}

TJovCustomNoteViewController::~TJovCustomNoteViewController() {
    // The frame that a derived constructor gave to the navigation display is deleted here, after
    // the derived destructor has run, so derived classes must not delete it themselves.
    delete NavigationDisplay()->GetControl();
    for (QAction* action : actions_)
        delete action;
}

// Goes through the global module rather than host_, so it gives null until SetJovMyNotes has
// stored the module, and also while a replaced one is being torn down.
TframNoteList* TJovCustomNoteViewController::NoteListFrame() {
    return gMyNotes ? gMyNotes->NoteListFrame() : nullptr;
}

QAction* TJovCustomNoteViewController::NoteAction(int tag) const {
    return tag >= 0 && tag < 6 ? actions_[tag] : nullptr;
}

int TJovCustomNoteViewController::GetItemCount() {
    return static_cast<int>(Notes.size());
}

int32_t TJovCustomNoteViewController::GetCurrentId() {
    return 0;
}

// The actions first: the focus event's listeners read them.
void TJovCustomNoteViewController::DoFocusChanged() {
    UpdateActions();
    TJovModuleViewController::DoFocusChanged();
}

void TJovCustomNoteViewController::UpdateActions() {}

TJovNoteInfoRec TJovCustomNoteViewController::GetNewNoteDefaults() {
    TJovNoteInfoRec note;
    note.OwnNote = true;
    return note;
}

// Matches by NoteId, so saving the same note twice updates its entry instead of adding a second
// one. The focus event follows in both cases, as the actions may depend on the new content.
void TJovCustomNoteViewController::AddNoteToView(const TJovNoteInfoRec& note) {
    const auto shown = std::find_if(Notes.begin(), Notes.end(), [&](const TJovNoteInfoRec& n) {
        return n.NoteId == note.NoteId;
    });
    if (shown == Notes.end())
        Notes.append(note);
    else
        *shown = note;
    DoFocusChanged();
}

void TJovCustomNoteViewController::RemoveNoteFromView(const TJovNoteInfoRec& note) {
    // An id that is not in the view removes nothing, but the focus event is still sent.
    Notes.removeIf([&](const TJovNoteInfoRec& n) { return n.NoteId == note.NoteId; });
    DoFocusChanged();
}

// The base class has no selection and leaves the array empty, which makes EditNotes and
// DeleteNotes do nothing until a view overrides this.
void TJovCustomNoteViewController::GetSelectedNotes(bool, TJovNoteInfoArray&) {}

void TJovCustomNoteViewController::NewNote() {
    if (OnNewNote)
        OnNewNote(GetNewNoteDefaults());
}

void TJovCustomNoteViewController::EditNotes() {
    TJovNoteInfoArray notes;
    GetSelectedNotes(true, notes);
    if (OnOpenNotes && !notes.isEmpty())
        OnOpenNotes(notes, 0);
}

void TJovCustomNoteViewController::DeleteNotes() {
    // One flag decides two things: which records the list hands out, and whether the module asks
    // its question about notes or about published messages. Both must use the same value.
    const bool noteMode = IsNoteView();
    TJovNoteInfoArray notes;
    GetSelectedNotes(noteMode, notes);
    if (OnDeleteNotes && !notes.isEmpty())
        OnDeleteNotes(noteMode, notes);
}

void TJovCustomNoteViewController::CopyToClipboard() {
    if (TframNoteList* list = NoteList())
        list->CopyFocusedNote();
}

// -------------------------------------------------------------- tag view

TJovNoteTagViewController::TJovNoteTagViewController(IKibNoteViewHost& host)
    : TJovCustomNoteViewController(1, host) {
    tags_ = new TframNoteTag(nullptr, true);
    NavigationDisplay()->SetControl(tags_);
    // The actions follow the tag even in an inactive view, but notes are loaded by the active view
    // alone, since the data pane is shared. An inactive view catches up when ApplySelection is
    // called.
    tags_->OnTagChanged = [this](const QString& name, int type) {
        UpdateActions();
        if (!Active())
            return;
        LoadNotes();
        if (OnTagChanged)
            OnTagChanged(name, type);
    };
    // TagNote fills the record. If there is no data module, or the id comes back as 0, the view
    // stays as it is. Otherwise AddNoteToView adds or updates the note, or takes it out when it no
    // longer fits the focused tag.
    tags_->OnNotesDropped = [this](int32_t noteId, const QString& tagName, bool specialDrop) {
        TJovNoteInfoRec note;
        if (dmNotes())
            dmNotes()->TagNote(noteId, tagName, specialDrop ? 1 : 0, note);
        if (note.NoteId != 0)
            AddNoteToView(note);
    };
    tagActions_[0] = new QAction(QStringLiteral("&New Tag"));
    tagActions_[0]->setToolTip(QStringLiteral("New Tag"));
    tagActions_[1] = new QAction(QStringLiteral("&Delete Tag"));
    tagActions_[1]->setToolTip(QStringLiteral("Delete tag"));
    QObject::connect(tagActions_[0], &QAction::triggered, [this] {
        // An existing name (any case) is focused by the tag frame, not added.
        TfrmKibDlgRename dialog;
        // The dialog lives on the stack, so it must not free itself when it closes.
        dialog.SetFreeOnClose(false);
        if (dialog.Execute(QStringLiteral("Note Tag Name"), QStringLiteral("Tag Name:"), {},
                           QStringLiteral("Tag Name"), 0, 0) == mrOk)
            (void)tags_->AddTag(dialog.NewName());
    });
    QObject::connect(tagActions_[1], &QAction::triggered,
                     [this] { tags_->AskAndDeleteFocusedTag(); });
    // The tag tree's own menu holds the two.
    tags_->cxdbtlTagView()->setContextMenuPolicy(Qt::ActionsContextMenu);
    tags_->cxdbtlTagView()->addActions({tagActions_[0], tagActions_[1]});
    UpdateActions();
}

TJovNoteTagViewController::~TJovNoteTagViewController() {
    for (QAction* action : tagActions_)
        delete action;
}

// The rows are counted in the data pane because LoadNotes empties Notes and lets the list load its
// own rows. Notes then holds just what AddNoteToView has put in since.
int TJovNoteTagViewController::GetItemCount() {
    TframNoteList* list = NoteList();
    return list ? list->RowCount() : TJovCustomNoteViewController::GetItemCount();
}

int32_t TJovNoteTagViewController::GetCurrentId() {
    TframNoteList* list = NoteList();
    return list ? list->GetCurrentId() : 0;
}

void TJovNoteTagViewController::RefreshNavigation() {
    tags_->ExpandAll();
}

void TJovNoteTagViewController::PrepareNavigation() {
    tags_->CollapseAll();
}

void TJovNoteTagViewController::ReloadNavigation() {
    // The handler is taken off while the tree is bound again, so focus moves during Bind do not
    // each load notes into the pane. Nothing is loaded here afterwards; that is left to
    // ApplySelection.
    auto changed = std::exchange(tags_->OnTagChanged, nullptr);
    tags_->Bind();
    tags_->OnTagChanged = std::move(changed);
}

void TJovNoteTagViewController::ApplySelection() {
    LoadNotes();
}

// Without a data pane there is nothing to load, but the focus event is still sent so that the
// actions are brought up to date.
void TJovNoteTagViewController::LoadNotes() {
    Notes.clear();
    if (TframNoteList* list = NoteList())
        list->LoadNotesOfTag(tags_->GetFocusedTagName(), tags_->GetFocusedTagType());
    DoFocusChanged();
}

// This view and the micro-blog view set different callbacks on the same list frame, so the
// handlers of both can be in place together. The Active() checks keep the hidden view from
// answering.
void TJovNoteTagViewController::HookDataPaneEvents() {
    TframNoteList* list = NoteList();
    if (!list)
        return;
    list->OnOpenNote = [this](const TJovNoteInfoRec& note) {
        if (!Active())
            return;
        // The module's factory sets OnOpenNotes and not OnOpenNote, so unless someone else sets
        // the latter, the note goes on as a list of one with mode 0.
        if (OnOpenNote)
            OnOpenNote(note);
        else if (OnOpenNotes)
            OnOpenNotes({note}, 0);
    };
    list->OnFocusChanged = [this] {
        if (Active())
            DoFocusChanged();
    };
}

// The new note starts with what the focused tag asks for, so that it appears there once saved.
// With tag type 1 focused it gets priority 1, which NoteMatchesTag then accepts; with a user tag
// focused it gets that tag's name and type.
TJovNoteInfoRec TJovNoteTagViewController::GetNewNoteDefaults() {
    TJovNoteInfoRec note = TJovCustomNoteViewController::GetNewNoteDefaults();
    const int type = tags_->GetFocusedTagType();
    if (type == kNoteUserTagType)
        note.Tags.append({tags_->GetFocusedTagName(), static_cast<uint8_t>(type)});
    if (type == 1)
        note.Priority = 1;
    return note;
}

// Types 1, 5, 7 and 10 are computed from the note; other types need a tag with the same name and
// type. Types 5 and 7 are opposites: a note whose single post has a blank server id falls under 5,
// and moves to 7 once the post has an id.
bool TJovNoteTagViewController::NoteMatchesTag(const TJovNoteInfoRec& note, int type,
                                               const QString& name) {
    switch (type) {
        case 1:
            return note.Priority == 1;
        case 5:
            return !HasPublishedMessage(note);
        case 7:
            return HasPublishedMessage(note);
        case 10:
            return true;
        default:
            return std::any_of(note.Tags.begin(), note.Tags.end(), [&](const TVeyTagInfoRec& t) {
                return t.Name == name && t.Type == type;
            });
    }
}

void TJovNoteTagViewController::AddNoteToView(const TJovNoteInfoRec& note) {
    // A saved note may have left the focused tag. With type 7 focused, for example, a note without
    // a published post is removed from the view instead of added.
    if (!NoteMatchesTag(note, tags_->GetFocusedTagType(), tags_->GetFocusedTagName())) {
        RemoveNoteFromView(note);
        return;
    }
    // The row is written before the base class sends the focus event, so what runs on that event
    // comes after the row change. RemoveNoteFromView keeps the same order.
    if (dmNotes())
        dmNotes()->UpsertNoteRow(note);
    TJovCustomNoteViewController::AddNoteToView(note);
}

void TJovNoteTagViewController::RemoveNoteFromView(const TJovNoteInfoRec& note) {
    if (dmNotes())
        dmNotes()->RemoveNoteRow(note);
    TJovCustomNoteViewController::RemoveNoteFromView(note);
}

void TJovNoteTagViewController::GetSelectedNotes(bool notes, TJovNoteInfoArray& out) {
    if (TframNoteList* list = NoteList())
        list->GetSelectedNotes(notes, out);
}

void TJovNoteTagViewController::UpdateActions() {
    // Type 0 stands for no focused tag. Editing and deleting need a real tag, not a folder, and a
    // page with rows.
    const int type = tags_ ? tags_->GetFocusedTagType() : 0;
    TframNoteList* list = NoteList();
    const bool rows = list && !list->IsPageEmpty();
    NoteAction(1)->setEnabled(type != 0 && type != kNoteTagFolderType && rows);
    NoteAction(2)->setEnabled(type != 0 && type != kNoteTagFolderType && rows);
    NoteAction(3)->setEnabled(false);
    // The test for null is needed because the constructor sets OnTagChanged, which calls this
    // method, before it makes the tag actions.
    if (tagActions_[1])
        tagActions_[1]->setEnabled(type == kNoteUserTagType);
}

void TJovNoteTagViewController::SelectTag(int type, const QString& name) {
    (void)tags_->LocateTag(type, name);
}

void TJovNoteTagViewController::GetSelectedTag(QString& name, int& type) {
    name = tags_->GetFocusedTagName();
    type = tags_->GetFocusedTagType();
}

// ------------------------------------------------------------ micro-blog list view

namespace {

// Name becomes the action's object name, under which it can be looked up. A null Name marks a tag
// without an action.
struct TListActionDef {
    const char* Name;
    const char* Caption;
};
// By Tag; Tag 6 has no action.
constexpr TListActionDef kListActionDefs[TJovMicroBlogListViewController::kListActions] = {
    {"dxbbAddMicroBlogAccount", "&Add Microblog Account"},
    {"dxbbConfigureMicroBlogAccount", "&Configure Microblog Account"},
    {"dxbbRefreshMicroBlogAccount", "&Refresh my following list and follower list"},
    {"dxbbDeleteMicroBlogAccount", "&Delete Microblog Account"},
    {"dxbbCopyMicroBlogURL", "Copy &URL to clipboard"},
    {"dxbbBrowseMicroBlogHomepage", "&View Microblog Page"},
    {nullptr, nullptr},
    {"dxbbAddFriend", "Add New Following"},
    {"dxbbReplySelectedFollower", "Reply"},
    {"dxblbCopyNotePermalink", "Copy &URL to clipboard"},
    {"dxblbReplySelectedFriend", "Reply"},
    {"dxbbPrivateMessage", "Direct Message"},
    {"dxbbPMSelectedFollower", "Direct Message"},
    {"dxblbFocusSelectedFriend", "Focus"},
    {"dxbbFocusSelectedFollower", "Focus"},
    {"dxblbRemoveFromFriend", "Remove from friend list"},
    {"dxblbAddToFriend", "Add to friend list"},
    {"dxbbRefreshFriendList", "&Refresh My Following List"},
    {"dxbbRefreshFollowerList", "&Refresh My Follower List"},
    {"dxbbCancelSelectedMicroblogTask", "Cancel Selected Task"},
    {"dxbbRefreshMicroblogTaskList", "Refresh"},
};


}  // namespace

TJovMicroBlogListViewController::TJovMicroBlogListViewController(IKibNoteViewHost& host)
    : TJovCustomNoteViewController(2, host) {
    lists_ = new TframMicroBlogList();
    NavigationDisplay()->SetControl(lists_);
    lists_->OnListSelected = [this](const TVeyNoteMicroBlogListInfoRec& list) {
        if (Active())
            SetCurrentList(list);
    };
    lists_->OnContextMenu = [this](int kind, int x, int y) {
        if (OnContextMenu)
            OnContextMenu(kind, x, y);
    };
    // The key takes the same path as the delete command, with its question, but does not pass
    // through the action, so a disabled action does not stop it. ExecuteAction therefore checks
    // the list type itself.
    lists_->OnDeleteKey = [this](const TVeyNoteMicroBlogListInfoRec&) { ExecuteAction(3); };
    lists_->OnSetupAccount = [this] {
        if (host_.HasAccountWizard())
            host_.RunAccountWizard(1, 0);
    };
    NoteAction(2)->setEnabled(false);
    for (int tag = 0; tag < kListActions; ++tag) {
        const TListActionDef& def = kListActionDefs[tag];
        // The slot of a skipped tag stays without an action, so code that walks listActions_ has
        // to test for null.
        if (!def.Name)
            continue;
        auto* action = new QAction(QString::fromLatin1(def.Caption));
        action->setObjectName(QString::fromLatin1(def.Name));
        // The tooltip is the caption without its shortcut mark: "&Add Microblog Account" becomes
        // "Add Microblog Account".
        action->setToolTip(QString(action->text()).remove(u'&'));
        action->setData(tag);
        QObject::connect(action, &QAction::triggered, [this, tag] { ExecuteAction(tag); });
        listActions_[tag] = action;
    }
    // The inherited commands on the shown messages.
    QObject::connect(NoteAction(3), &QAction::triggered, [this] {
        if (TframNoteList* list = NoteList())
            list->OpenSelectedMessageLinks();
    });
    QObject::connect(NoteAction(5), &QAction::triggered, [this] {
        if (TframNoteList* list = NoteList())
            list->PublishSelectedNotes();
    });
    // This comes last because UpdateActions reads the list frame and the actions made above.
    UpdateActions();
}

TJovMicroBlogListViewController::~TJovMicroBlogListViewController() {
    for (QAction* action : listActions_)
        delete action;
}

QAction* TJovMicroBlogListViewController::ListAction(int tag) const {
    return tag >= 0 && tag < kListActions ? listActions_[tag] : nullptr;
}

void TJovMicroBlogListViewController::GetSelectedNotes(bool notes, TJovNoteInfoArray& out) {
    if (TframNoteList* list = NoteList())
        list->GetSelectedNotes(notes, out);
}

void TJovMicroBlogListViewController::ExecuteAction(int tag) {
    // The focused list is copied once, so a command keeps working on the same account even if the
    // focus moves while a question or wizard is open.
    const TVeyNoteMicroBlogListInfoRec focused = lists_->GetFocusedList();
    TframNoteList* list = NoteList();
    switch (tag) {
        case 0:
            if (host_.HasAccountWizard())
                host_.RunAccountWizard(1, 0);
            break;
        case 1:
            if (host_.HasAccountWizard() && focused.ListType == kMicroBlogAccountListType)
                host_.RunAccountWizard(2, focused.AccountId);
            break;
        case 3: {
            // The type and the data module are checked before the question, so the user is not
            // asked about something that cannot be deleted. A failed delete shows a message if it
            // gave an error text.
            if (focused.ListType != kMicroBlogAccountListType || !dmMicroBlogAccount())
                break;
            if (AskYesNo(
                    QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(focused.Name)) !=
                IDYES)
                break;
            QString error;
            if (!dmMicroBlogAccount()->DeleteAccount(focused.AccountId, error) && !error.isEmpty())
                ShowErrorMessage(error);
            break;
        }
        case 4:
            if (focused.ListType == kMicroBlogAccountListType && !focused.Permalink.isEmpty())
                QGuiApplication::clipboard()->setText(focused.Permalink);
            break;
        case 5:
            if (focused.ListType == kMicroBlogAccountListType)
                (void)TframNoteCardView::OpenWebLink(focused.Permalink);
            break;
        case 9:
            if (list) {
                QStringList links;
                list->GetSelectedMessageLinks(links);
                // The clipboard is left alone when no selected message has a link; otherwise it
                // gets one link per line.
                if (!links.isEmpty())
                    QGuiApplication::clipboard()->setText(links.join(QStringLiteral("\r\n")));
            }
            break;
        case 17:
        case 18:
            // Tag 17 passes true and tag 18 false, which selects the following or the follower
            // list. The shown list is loaded again when the wizard returns true; account id 0
            // means no account is focused.
            if (dmMicroBlogAccount() && focused.AccountId != 0 &&
                dmMicroBlogAccount()->RunBackupWizard(focused.AccountId, tag == 17))
                ApplySelection();
            break;
        case 19:
            if (list)
                list->CancelSelectedTasks();
            break;
        case 20:
            if (list)
                list->RefreshTaskList();
            break;
        default:
            // The friends' and followers' commands belong to their views.
            if (IsFriendCommand(tag))
                host_.RunFriendCommand(tag, *this);
            break;
    }
}

// These tags must agree with the ones IKibNoteViewHost names. Tag 9 lies between them but is not
// among them: it copies message links and is handled in ExecuteAction.
bool TJovMicroBlogListViewController::IsFriendCommand(int tag) {
    return tag == 2 || tag == 7 || tag == 8 || (tag >= 10 && tag <= 16);
}

void TJovMicroBlogListViewController::UpdateActions() {
    const int kind = lists_->GetFocusedList().ListType;
    TframNoteList* list = NoteList();
    // Message commands need a list of messages, latest or archive, that has rows in the data pane.
    const bool messages = (kind == kMicroBlogLatestListType || kind == kMicroBlogArchiveListType) &&
                          list && !list->IsEmpty();
    for (int tag : {1, 2, 3, 4})
        NoteAction(tag)->setEnabled(messages);
    // Editing is narrowed further: the loop above has turned it on for any message, and here it
    // stays on just for a message of the user's own. selectedOwn_ comes from the last
    // OnMessageSelected.
    if (messages)
        NoteAction(1)->setEnabled(list->CanMoveFocus() && selectedOwn_);
    NoteAction(5)->setEnabled(messages);
    const bool account = kind == kMicroBlogAccountListType;
    const bool backups = dmMicroBlogAccount() && dmMicroBlogAccount()->Hooks.RunBackupWizard &&
                         lists_->GetFocusedList().AccountId != 0;
    // This includes the test for the list and its task list, so the branch for tag 19 can use both
    // pointers without testing them again.
    const bool outbox = kind == kMicroBlogOutboxListType && list && list->TaskList();
    for (int tag = 0; tag < kListActions; ++tag) {
        QAction* action = listActions_[tag];
        if (!action)
            continue;
        // Every tag that has an action now is covered by a branch below. A new tag without one
        // would stay enabled all the time.
        bool enabled = true;
        if (tag == 1 || tag == 3 || tag == 4 || tag == 5)
            enabled = account;
        else if (tag == 0)
            enabled = host_.HasAccountWizard();
        else if (tag == 9)
            enabled = messages;
        else if (tag == 17 || tag == 18)
            enabled = backups;
        else if (tag == 19)
            enabled = outbox && list->TaskList()->SelectedCount() > 0;
        else if (tag == 20)
            enabled = outbox;
        else if (IsFriendCommand(tag))
            enabled = host_.FriendCommandEnabled(tag, *this);
        // Configuring needs both an account list and a wizard. The chain above has tested the
        // first, so the second is added here.
        if (tag == 1)
            enabled = enabled && host_.HasAccountWizard();
        action->setEnabled(enabled);
    }
    lists_->SetupButton()->setEnabled(host_.HasAccountWizard());
}

void TJovMicroBlogListViewController::ReloadNavigation() {
    lists_->Reload();
}

TVeyNoteMicroBlogListInfoRec TJovMicroBlogListViewController::GetFocusedList() const {
    return lists_->GetFocusedList();
}

void TJovMicroBlogListViewController::LocateList(int32_t accountId, int kind) {
    (void)lists_->LocateKind(accountId, kind);
}

void TJovMicroBlogListViewController::LocateListId(int32_t id) {
    (void)lists_->LocateId(id);
}

TVeyNoteMicroBlogListInfoRec TJovMicroBlogListViewController::GetDataPaneFocusedList() const {
    TframNoteList* list = NoteList();
    return list ? list->GetFocusedList() : TVeyNoteMicroBlogListInfoRec();
}

void TJovMicroBlogListViewController::HideBackupKinds() {
    // The mask is kept as well as applied: ShowCurrentList uses it again on the data pane whenever
    // it shows an account list, so both sides leave out the same kinds.
    mask_ = 24576;
    lists_->ExcludeKinds(mask_);
}

void TJovMicroBlogListViewController::SetCurrentList(const TVeyNoteMicroBlogListInfoRec& list) {
    current_ = list;
    ShowCurrentList();
}

void TJovMicroBlogListViewController::ShowCurrentList() {
    // These two are set first because ApplyMicroBlogAccount compares them to decide whether this
    // view shows the account that changed.
    ShownAccount = current_.AccountId;
    ShownListType = static_cast<uint8_t>(current_.ListType);
    if (TframNoteList* list = NoteList()) {
        // A list starts with every friend's messages, as its focus editor.
        list->SetFriendFilter(0, 0);
        list->ShowList(current_);
        // The kinds are left out after ShowList, as the mask applies to the list being shown. A
        // list id of 0 means that none is chosen, and then this step is skipped.
        if (current_.Id != 0 && current_.ListType == kMicroBlogAccountListType && mask_ != 0)
            list->ExcludeListKinds(mask_);
    }
    // Opening the latest messages of an account sets its count of new ones back to 0.
    if (current_.Id != 0 && current_.ListType == kMicroBlogLatestListType)
        PostNewCount(current_.AccountId, 0);
    if (OnListShown)
        OnListShown(current_);
    DoFocusChanged();
}

void TJovMicroBlogListViewController::PostNewCount(int32_t accountId, int32_t count) {
    // The count is set on a later turn of the event loop, after the list event that may have led
    // here has returned. If the frame is deleted in the meantime, the timer's context object and
    // the QPointer keep the call from reaching it.
    QPointer<TframMicroBlogList> frame = lists_;
    QTimer::singleShot(0, lists_, [frame, accountId, count] {
        if (frame)
            frame->SetNewUpdateCount(accountId, count);
    });
}

void TJovMicroBlogListViewController::HookDataPaneEvents() {
    TframNoteList* list = NoteList();
    if (!list)
        return;
    list->OnMessageSelected = [this](const TJovNoteInfoRec& note) {
        if (!Active())
            return;
        // Only the user's own messages open in the editor.
        selectedOwn_ = note.OwnNote;
        DoFocusChanged();
        if (OnMessageSelected)
            OnMessageSelected(note);
    };
    list->OnAnswerMessage = [this](const TJovNoteInfoRec& note, uint8_t mode) {
        if (OnOpenNotes)
            OnOpenNotes({note}, mode);
    };
    // A list picked in the data pane is located in the navigation frame, so that both sides show
    // the same choice.
    list->OnListChosen = [this](int32_t listId) {
        if (Active())
            LocateListId(listId);
    };
    list->OnPostCounts = [this](int32_t accountId, int32_t count) {
        PostNewCount(accountId, count);
    };
    list->OnFocusSender = [this](const TJovNoteInfoRec& note, bool& focused,
                                 TVeyMicroBlogFocusFriendFilterInfoRec& filter) {
        FocusSender(note, focused, filter);
    };
}

// Works out the person behind a message, stores them in the focus list, then asks whether to focus
// on them now. The answer goes back through focused and filter, and filter is filled just on a
// yes. Each early return leaves focused false, so the list keeps its present filter.
void TJovMicroBlogListViewController::FocusSender(const TJovNoteInfoRec& note, bool& focused,
                                                  TVeyMicroBlogFocusFriendFilterInfoRec& filter) {
    focused = false;
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (note.Posts.isEmpty() || !accounts)
        return;
    const TVeyMicroBlogPostRec& post = note.Posts.first();
    // By the message's kind: a friend's message, a reply or a private one
    // names its sender; where the sender is the account itself, the person
    // it went to.
    bool friendKind = false;
    const TVeyMicroBlogPostUserRec* person = nullptr;
    switch (post.Category) {
        case 2:
            person = &post.User;
            friendKind = true;
            break;
        case 6:
        case 10:
            person = &post.User;
            break;
        case 3:
        case 4:
        case 9:
            // Example: with AccountId 5, a message whose User.Id is 8 gives User. If User.Id is 5,
            // the account wrote it itself, and SecondUser is taken.
            person = post.User.Id != post.AccountId ? &post.User : &post.SecondUser;
            break;
        default:
            return;
    }
    // Without a user id and a user name there is nothing to identify the person by.
    if (person->UserId.isEmpty() && person->UserName.isEmpty())
        return;
    TVeyMicroBlogFocusFriendInfoRec item;
    item.Value1 = person->Id;
    item.Value2 = post.AccountId;
    item.Text1 = person->UserId;
    item.Text2 = person->UserName;
    item.Text3 = person->DisplayName;
    item.Flag1 = friendKind ? 1 : 0;
    TVeyMicroBlogFocusFriendDataController focus;
    focus.Add(item);
    if (!person->Picture.isEmpty()) {
        // QBuffer needs an array it may write to, while the post is const, hence the copy. It has
        // to outlive the buffer, so it is declared first. Index 0 is the one item added above.
        QByteArray bytes = person->Picture;
        QBuffer picture(&bytes);
        picture.open(QIODevice::ReadOnly);
        focus.SetAvatar(0, &picture);
    }
    // The friend is stored before the question because the filter needs the id the store gives
    // back. If the user says no, the friend stays in the focus list and the filter is untouched.
    const QList<int32_t> stored = accounts->AddFocusFriends(focus, false);
    if (stored.isEmpty() || stored.first() <= 0)
        return;
    const QString name = person->DisplayName.isEmpty() ? person->UserName : person->DisplayName;
    focused = AskYesNo(QStringLiteral("\"%1\" has been successfully added to the focus list, do "
                                      "you want to focus on \"%1\" now? You may also change the "
                                      "focus via the combo box on the upper right corner later.")
                           .arg(name),
                       NoteList()) == IDYES;
    if (!focused)
        return;
    // The filter takes the id returned by AddFocusFriends, not the person's own id.
    filter = {stored.first(), 2, name, QString(), post.AccountId, 0};
    if (OnFocusFriend)
        OnFocusFriend(filter);
}

// ------------------------------------------------------------ the module

TJovMyNotes::TJovMyNotes(IKibNoteModuleHost& host, IKibNoteEditorHost& editors,
                         IKibNoteViewHost& views)
    // The tag view is where the module starts while the micro-blog list view
    // has no pane of its own yet.
    : host_(host),
      editors_(editors),
      views_(views),
      supported_{{QStringLiteral("MicroBlogAccountView"), 2, QString(), false},
                 {QStringLiteral("NoteTagView"), 1, QString(), true}},
      list_([this](uint16_t kind) -> TJovModuleViewController* {
          TJovCustomNoteViewController* view = nullptr;
          // Kind 1 is the tag view and kind 2 the micro-blog view, the same numbers their
          // constructors pass to the base class. Any other kind gives null.
          if (kind == 1)
              view = new TJovNoteTagViewController(views_);
          else if (kind == 2)
              view = new TJovMicroBlogListViewController(views_);
          if (!view)
              return nullptr;
          view->OnNewNote = [this](const TJovNoteInfoRec& note) { OpenNoteRecord(note, 0); };
          view->OnOpenNotes = [this](const TJovNoteInfoArray& notes, uint8_t mode) {
              OpenNotes(notes, mode);
          };
          view->OnDeleteNotes = [this](bool noteMode, const TJovNoteInfoArray& notes) {
              DeleteNotes(noteMode, notes);
          };
          return view;
      }) {}

TJovMyNotes::~TJovMyNotes() = default;

template <typename F>
void TJovMyNotes::ForActiveNoteViews(F&& f) {
    for (int i = 0; i < list_.Count(); ++i) {
        // The cast relies on the factory in the constructor, which makes nothing but note views.
        // An entry can still be null, and inactive views are passed over.
        auto* view = static_cast<TJovCustomNoteViewController*>(list_.View(i));
        if (view && view->Active())
            f(*view);
    }
}

void TJovMyNotes::ApplyMicroBlogAccount(int32_t account) {
    ForActiveNoteViews([account](TJovCustomNoteViewController& view) {
        if (view.Kind() != 2 || view.ShownAccount != account)
            return;
        // A view is loaded again if it shows this account with one of these list types; with
        // another type, 9 for example, it is left as it is.
        switch (view.ShownListType) {
            case 6:
            case 7:
            case 8:
            case 10:
            case 11:
            case 12:
                view.ApplySelection();
                break;
            default:
                break;
        }
    });
}

void TJovMyNotes::NewNote() {
    TJovNoteInfoRec note;
    note.OwnNote = true;
    OpenNoteRecord(note, 0);
}

void TJovMyNotes::OpenNote(int32_t noteId, int32_t mode, int32_t messageId) {
    // When openNote_ is set it takes over completely: it gets the note id, while mode and
    // messageId are not used.
    if (openNote_) {
        openNote_(noteId);
        return;
    }
    IPtr<ILannixNote> store = NoteDomain();
    if (!store)
        return;
    TJovNoteInfoArray found;
    // A message id takes precedence over the note id. OpenNote(0, 1, 42) looks up message 42,
    // takes the id of the note it belongs to and opens that note with mode 1.
    if (messageId > 0) {
        TVeyMicroBlogPostRec post;
        if (!store->GetMessage(messageId, post))
            return;
        noteId = post.NoteId;
    }
    if (!store->GetNote(noteId, found) || found.isEmpty())
        return;
    OpenNoteRecord(found.first(), static_cast<uint8_t>(mode));
}

// The module keeps no pointers to the editors it opens; it finds them among the open forms, so a
// form missing from that list is not found.
QList<TfrmKibNoteEditor*> TJovMyNotes::Editors() const {
    QList<TfrmKibNoteEditor*> editors;
    for (TfrmJov* form : JovForms())
        if (auto* editor = dynamic_cast<TfrmKibNoteEditor*>(form))
            editors.append(editor);
    return editors;
}

bool TJovMyNotes::FindOpenEditor(int32_t noteId) {
    for (TfrmKibNoteEditor* editor : Editors()) {
        if (!editor->IsNoteId(noteId))
            continue;
        editor->show();
        editor->raise();
        editor->activateWindow();
        return true;
    }
    return false;
}

void TJovMyNotes::OpenNoteRecord(const TJovNoteInfoRec& note, uint8_t mode) {
    const TKibWaitCursor wait;
    // A stored note has one editor at most: if it is open, that window comes to the front and mode
    // is ignored. A new note has id 0 and gets a window of its own each time.
    if (note.NoteId != 0 && FindOpenEditor(note.NoteId))
        return;
    auto* editor = new TfrmKibNoteEditor(editors_, host_.Modules());
    // The callback is in place before the note is shown. It holds this module, which must
    // therefore exist for as long as an editor can save.
    editor->SetSaveCallback(
        [this](TJovNoteInfoRec& saved, QString& error) { return SaveNote(saved, error); });
    editor->ShowNote(note, mode);
    // Opened from another window (the search results), it comes to the front.
    editor->raise();
    editor->activateWindow();
}

void TJovMyNotes::OpenNotes(const TJovNoteInfoArray& notes, uint8_t mode) {
    for (const TJovNoteInfoRec& note : notes)
        OpenNoteRecord(note, mode);
}

// recent_ supplies the id, and the record is read from the store again, so later changes are seen
// and a note that is gone gives false. The output is not touched on false.
bool TJovMyNotes::GetRecentNote(int index, TJovNoteInfoRec& note) {
    if (index < 0 || index >= recent_.size())
        return false;
    IPtr<ILannixNote> store = NoteDomain();
    TJovNoteInfoArray found;
    if (!store || !store->GetNote(recent_[index].NoteId, found) || found.isEmpty())
        return false;
    note = found.first();
    return true;
}

bool TJovMyNotes::SaveNote(TJovNoteInfoRec& note, QString& error) {
    IPtr<ILannixNote> domain = NoteDomain();
    TJovExecResultRec result;
    int32_t id = note.NoteId;
    // Id 0 means the note is not stored yet: InsertNote gives it an id, while an update keeps the
    // one it has.
    if (domain && note.NoteId != 0)
        domain->UpdateNote(note, result);
    else if (domain)
        id = domain->InsertNote(note, result);
    if (!domain || result.Result != 0 || id <= 0) {
        // The user sees the short text; the layer's reason goes to the log.
        qCWarning(lcCore) << "note" << note.NoteId << "not saved:"
                          << (domain ? result.Error.ErrorMessage : QStringLiteral("no store"));
        error = QStringLiteral("Error saving note.");
        return false;
    }
    // The id is written back after success alone. After a failed insert it is still 0, so the next
    // attempt inserts again instead of updating a note that does not exist.
    note.NoteId = id;
    ForActiveNoteViews([&note](TJovCustomNoteViewController& view) {
        // Views of kind 2 are left out of a save; NotifyNotePublished reaches both kinds.
        if (view.Kind() != 2)
            view.AddNoteToView(note);
    });
    AddRecentNote(note);
    return true;
}

void TJovMyNotes::AddRecentNote(const TJovNoteInfoRec& note) {
    // The list is built anew with the saved note in front, its older entry dropped and the length
    // held to kRecentNotes. With 5, 3, 8 in it, saving 3 gives 3, 5, 8.
    QList<TJovNoteInfoRec> recent{note};
    for (const TJovNoteInfoRec& old : std::as_const(recent_)) {
        if (recent.size() >= kRecentNotes)
            break;
        if (old.NoteId != note.NoteId)
            recent.append(old);
    }
    recent_ = std::move(recent);
}

void TJovMyNotes::DeleteNotes(bool noteMode, const TJovNoteInfoArray& notes) {
    TKibDeleteNoteQuestionRec question;
    question.Hint = kDeleteHint;
    if (noteMode) {
        question.Caption = QStringLiteral("Delete Note");
        question.Message = QStringLiteral("Do you want to delete selected note(s)?");
        question.Option1 = QStringLiteral("Delete note && associated message archives");
        question.Option2 =
            QStringLiteral("Delete note, associated message archives && published messages");
    } else {
        question.Caption = QStringLiteral("Delete Message");
        question.Message = QStringLiteral("Do you want to delete selected published message(s)?");
        question.Option1 = QStringLiteral("Delete published message && associated message archive");
        question.Option2 = QStringLiteral("Delete associated message archive only");
        question.HintExplainsOption1 = true;
    }
    TfrmKibDlgDeleteNoteConfirmation dialog;
    // The dialog is on the stack and is read again after it closes, for the chosen option, so it
    // must not free itself.
    dialog.SetFreeOnClose(false);
    if (!dialog.Execute(question))
        return;
    DeleteChosen(noteMode, dialog.GetChosenOption(), notes);
}

// The option's text is what happens: in note mode 1 deletes the note here,
// 2 also its published messages (a note without any goes as with 1); in
// message mode 1 deletes the published message, 2 only its archive.
void TJovMyNotes::DeleteChosen(bool noteMode, int option, const TJovNoteInfoArray& notes) {
    const TKibWaitCursor wait;
    QList<TKibNoteStatusDeleteRequestRec> requests;
    for (const TJovNoteInfoRec& note : notes) {
        // With option 2 and three notes, one of them without posts, that one is deleted at once.
        // The other two add one request per post and are not deleted in this loop.
        if (noteMode && (option != 2 || note.Posts.isEmpty())) {
            DeleteNote(note);
            continue;
        }
        for (const TVeyMicroBlogPostRec& post : note.Posts) {
            TKibNoteStatusDeleteRequestRec r;
            r.ServerPostId = post.ServerId;
            r.PostType = post.Category;
            r.AccountId = post.AccountId;
            // The user's own (post type 2, or a note the user wrote); the
            // sender's number is the store's, not the account's.
            r.OwnMessage = note.OwnNote || post.Category == 2;
            r.FromMessageList = !noteMode;
            // ArchiveOnly can be true in message mode alone, as option 2 means something else for
            // notes.
            r.ArchiveOnly = !noteMode && option == 2;
            requests.append(r);
        }
    }
    // All requests go to the host in one call, and none is made when there are none.
    if (!requests.isEmpty())
        host_.DeleteStatuses(requests);
}

void TJovMyNotes::DeleteNote(const TJovNoteInfoRec& note) {
    // The store comes first: if it refuses, the article library keeps its links and the views keep
    // the note. recent_ is not changed here, as GetRecentNote reads the store anyway.
    if (!host_.DeleteStoredNote(note.NoteId))
        return;
    host_.NoteDeleted(note.NoteId, 2);
    ForActiveNoteViews(
        [&note](TJovCustomNoteViewController& view) { view.RemoveNoteFromView(note); });
}

void TJovMyNotes::DeleteNoteById(int32_t noteId) {
    IPtr<ILannixNote> store = NoteDomain();
    // The full record is needed because the views are handed a record, not an id. A note that is
    // not found ends here, without a word to the library or the views.
    TJovNoteInfoArray found;
    if (store && store->GetNote(noteId, found) && !found.isEmpty())
        DeleteNote(found.first());
}

void TJovMyNotes::NotifyNotePublished(int32_t noteId) {
    IPtr<ILannixNote> store = NoteDomain();
    // The note is read from the store again so that the views get its present state, with the
    // posts as they are now stored.
    TJovNoteInfoArray found;
    if (!store || !store->GetNote(noteId, found) || found.isEmpty())
        return;
    ForActiveNoteViews(
        [&found](TJovCustomNoteViewController& view) { view.NoteSaved(found.first()); });
}

void TJovMyNotes::RemoveMicroBlogStatus(const QString& statusId, int32_t accountId) {
    if (!dmNotes())
        return;
    // The message may be among the current messages, in the archive or in both, so both are tried.
    // The list is told once, after both removals.
    for (bool archive : {false, true})
        dmNotes()->RemoveMessageByServerId(archive, statusId, accountId);
    if (TframNoteList* list = NoteListFrame())
        list->MessagesRemoved();
}

void TJovMyNotes::NotifyNewMessage(const TJovNoteInfoRec& note) {
    if (!dmNotes())
        return;
    // A message that cannot be counted is logged and the standard exception goes no further, so
    // the caller can carry on with its other work.
    try {
        dmNotes()->IncrementPostCounts(note);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "message of note" << note.NoteId << "not counted:" << e.what();
    }
}

TJovMyNotes* JovMyNotes() {
    return gMyNotes.get();
}

TJovMicroBlogListViewController* JovMicroBlogListView() {
    if (!gMyNotes)
        return nullptr;
    TJovModuleViewList& views = gMyNotes->ViewList();
    // The module's views are of mixed kinds, so each is tested by its real type and the first
    // match is returned. A null entry fails the cast and is passed over.
    for (int i = 0; i < views.Count(); ++i)
        if (auto* view = dynamic_cast<TJovMicroBlogListViewController*>(views.View(i)))
            return view;
    return nullptr;
}

void SetJovMyNotes(std::unique_ptr<TJovMyNotes> module) {
    // The global is emptied before the old module is destroyed, so code that runs during its
    // destruction gets null. A plain assignment would show it the new module instead. Passing null
    // just closes the module.
    std::unique_ptr<TJovMyNotes> old = std::exchange(gMyNotes, nullptr);
    old.reset();
    gMyNotes = std::move(module);
}
