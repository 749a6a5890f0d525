/*
 * Shows the choice made in the navigation as one page of a stack: a table of notes, columns of
 * latest or archived messages, the outbox, or a table of lists. ShowList sorts a list by its type,
 * sets account_ and archive_ and picks the page; LoadMessages and LoadKind then fill the columns
 * from the data sets of dmNotes(). Commands such as copying and dragging first look at the current
 * page, because the selection lives in a different widget on each. Events in the message panels
 * arrive through the callbacks set in BindPanel and are passed on through the frame's own.
 */
#include "KibFrameNoteList.h"

#include "DataSetModel.h"
#include "Exception.h"
#include "IKibNoteEditorHost.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteTag.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibDlg.h"
#include "KibNoteEditorRules.h"
#include "KibWaitCursor.h"
#include "KibWizardSelectRecipient.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The Important column shows a mark for an important note, nothing else.
class TImportantMark final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A value of 1 gives the star; anything else, null included, gives an empty cell, because
    // toInt() yields 0 for what it cannot convert.
    QString displayText(const QVariant& value, const QLocale&) const override {
        return value.toInt() == 1 ? QStringLiteral("\u2605") : QString();
    }
    // The base call fills the option from the model, alignment included, so the centring has to
    // come after it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

}  // namespace

namespace {

const QString kId = QStringLiteral("CVKDN_ID");

// A message's page on its service; a reply's is the page of the message it
// answers.
QString MessageLink(const TVeyMicroBlogPostRec& post) {
    TdmNotes* notes = dmNotes();
    if (!notes || !notes->Hooks.StatusPermalink)
        return {};
    // An id made only of blanks counts as no reply, so such a message links to its own page.
    if (!post.ReplyToStatusId.trimmed().isEmpty())
        return notes->Hooks.StatusPermalink(post.ServiceProvider, post.ReplyToUserId,
                                            post.ReplyToUserName, post.ReplyToUserName,
                                            post.ReplyToStatusId);
    return notes->Hooks.StatusPermalink(post.ServiceProvider, post.User.UserId, post.User.UserName,
                                        post.User.DisplayName, post.ServerId);
}

}  // namespace

// Pairs each note with each target, note by note, so 2 notes and 3 targets give at most 6 records.
// limitOf is asked for each pair and returns the length limit, together with the account's name
// and its way of counting. A pair over the limit is left out and reported in tooLong; the same
// note can still go to another account.
TVeyRoTaskPublisMicroBlogStatusArray KibRecordsForNotes(
    const TJovNoteInfoArray& notes, const TVeyRoTaskPublisMicroBlogStatusArray& targets,
    const std::function<int(int32_t accountId, QString& name, uint8_t& countType)>& limitOf,
    QStringList& tooLong) {
    TVeyRoTaskPublisMicroBlogStatusArray records;
    for (const TJovNoteInfoRec& note : notes)
        for (const TVeyRoTaskPublisMicroBlogStatusRec& target : targets) {
            QString name;
            uint8_t countType = 0;
            const int limit = limitOf(target.AccountId, name, countType);
            // A limit of 0 or less means no limit. A text exactly as long as the limit passes:
            // with a limit of 140, length 140 is kept and 141 is left out.
            if (limit > 0 && limit < KibServiceTextLength(note.Content, countType)) {
                const QString text =
                    QStringLiteral("\"%1\" account only supports up to %2 characters.")
                        .arg(name)
                        .arg(limit);
                // Several long notes for one account produce the same text, which is listed once.
                if (!tooLong.contains(text))
                    tooLong.append(text);
                continue;
            }
            TVeyRoTaskPublisMicroBlogStatusRec record = target;
            record.Note = note;
            records.append(record);
        }
    return records;
}

// Only a frame built with full gets the outbox and listens to the post counts. The pages are used
// by number, so the order in which they are added here matters.
TframNoteList::TframNoteList(QWidget* parent, bool full, const TKibNoteTaskListFactory& tasks)
    : QWidget(parent), full_(full) {
    setObjectName(QStringLiteral("framNoteList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("cxpcNoteList"));
    layout->addWidget(pages_);
    grid_ = new QTableView(pages_);
    grid_->setObjectName(QStringLiteral("cxgdbtvNotes"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(false);
    // A table's mouse events arrive at its viewport, so the filter that starts drags has to sit
    // there and not on the table.
    grid_->viewport()->installEventFilter(this);
    pages_->addWidget(grid_);
    panel_ = new TfrmMicroblogStatusPanel(pages_);
    panel_->setObjectName(QStringLiteral("frmLatestStatusPanel"));
    archivePanel_ = new TfrmMicroblogStatusPanel(pages_);
    archivePanel_->setObjectName(QStringLiteral("frmArchiveStatusPanel"));
    // After the table on page 0, the latest panel becomes page 1 and the archive panel page 2; the
    // outbox or its label follows as page 3.
    for (TfrmMicroblogStatusPanel* panel : {panel_, archivePanel_}) {
        pages_->addWidget(panel);
        BindPanel(panel);
    }
    if (full && tasks)
        tasks_ = tasks(pages_);
    if (tasks_) {
        pages_->addWidget(tasks_->Widget());
        tasks_->OnCountChanged = [this](int count) {
            if (OnTaskCount)
                OnTaskCount(count);
        };
        BindTaskMenu();
    } else {
        // The label takes the outbox's place in the stack, so the pages behind it keep their
        // numbers.
        auto* none = new QLabel(tr("The scheduled messages are not available."), pages_);
        none->setAlignment(Qt::AlignCenter);
        pages_->addWidget(none);
    }
    BuildListRoot();
    TdmNotes* notes = dmNotes();
    if (notes && full) {
        // The notes module holds a single callback of this kind, and the lambda captures this. The
        // destructor therefore clears it, and only in a full frame, so that another frame does not
        // cut off the one that listens.
        notes->OnPostCountsChanged = [this](const TJovPostCountsRec& counts) {
            if (counts.RowKind != 0)
                return;
            if (OnPostCounts)
                OnPostCounts(counts.Id, counts.Fifth);
            // The shown account's new messages wait in each column's strip.
            if (counts.Id == account_ && account_ != 0) {
                // The entries follow the column numbers: column 2 takes byKind[1], the replies.
                // There must be one entry for each of the kColumns columns.
                const int32_t byKind[] = {counts.AllFriends, counts.Replies, counts.DirectMessages,
                                          counts.MyMessages, counts.Fifth};
                for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind)
                    panel_->SetNewMessageCount(kind, byKind[kind - 1]);
            }
        };
    }
    if (notes) {
        // The order of the fields fixes the column numbers used below: the content is column 0 and
        // stretches, the priority is column 2 and gets the star.
        model_ = new TDataSetModel(notes->cdsNotes(), {QStringLiteral("CVKDN_CONTENT"),
                                                       QStringLiteral("CVKDN_DATE_TIME_MODIFIED"),
                                                       QStringLiteral("CVKDN_PRIORITY")});
        model_->SetCaptions(
            {QStringLiteral("Note"), QStringLiteral("Modified"), QStringLiteral("Important")});
        grid_->setModel(model_);
        grid_->setItemDelegateForColumn(2, new TImportantMark(grid_));
        grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // setModel() gives the table a new selection model, so this connection must be made after
        // it and would have to be made again after another setModel().
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            if (OnFocusChanged)
                OnFocusChanged();
        });
    }
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        const int32_t id = IdAt(at.row());
        if (id == 0 || !OnOpenNote || !dmNotes())
            return;
        TJovNoteInfoRec note;
        dmNotes()->GetNoteInfo(id, true, note);
        if (note.NoteId != 0)
            OnOpenNote(note);
    });
}

// Both panels get the same handlers, which read account_ and archive_ when they run, not when they
// are bound. Only OnReadNewMessages passes its panel along, because ReadNewMessages serves the
// latest panel alone.
void TframNoteList::BindPanel(TfrmMicroblogStatusPanel* panel) {
    panel->OnSelectionChanged = [this](int kind, int32_t id) { MessageFocused(kind, id); };
    panel->OnShowMore = [this](int kind) { LoadMoreMessages(kind); };
    panel->OnReadNewMessages = [this, panel](int kind, int32_t, bool fromStrip) {
        ReadNewMessages(panel, kind, fromStrip);
    };
    panel->SetViewMode(displayMode_, 0, kind_);
    const auto answer = [this](uint8_t mode) {
        return [this, mode](int kind, int32_t id) {
            // The editor gets a copy: the stored note stays as it is.
            TJovNoteInfoRec note = MessageNote(kind, id);
            note.NoteId = 0;
            // A message that could not be read has no posts, and then no editor is asked for.
            if (OnAnswerMessage && !note.Posts.isEmpty())
                OnAnswerMessage(note, mode);
        };
    };
    panel->OnFocusSender = [this](int kind, int32_t id) {
        const TJovNoteInfoRec note = MessageNote(kind, id);
        bool focused = false;
        TVeyMicroBlogFocusFriendFilterInfoRec filter;
        if (OnFocusSender && !note.Posts.isEmpty())
            OnFocusSender(note, focused, filter);
    };
    panel->OnRetweet = answer(1);
    panel->OnReply = answer(2);
    panel->OnDirectMessage = answer(3);
}

TframNoteList::~TframNoteList() {
    if (full_ && dmNotes())
        dmNotes()->OnPostCountsChanged = nullptr;
    // The tables let go of their models before these are deleted, and rootModel_ goes before the
    // list controller whose view it reads.
    grid_->setModel(nullptr);
    delete model_;
    roots_->setModel(nullptr);
    delete rootModel_;
    if (rootLists_ && dmMicroBlogList())
        dmMicroBlogList()->RemoveListController(rootLists_);
}

// The lists below the root or an account, on a cursor of their own: the
// navigation tree keeps its focus.
void TframNoteList::BuildListRoot() {
    roots_ = new QTableView(pages_);
    roots_->setObjectName(QStringLiteral("cxgdbtvNotesRootMicroBlogList"));
    roots_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roots_->setSelectionMode(QAbstractItemView::SingleSelection);
    roots_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roots_->verticalHeader()->hide();
    // The table goes in at a fixed index, so the pages before it must already be in the stack; Qt
    // appends a widget whose index is out of range.
    pages_->insertWidget(kListRootPage, roots_);
    TdmMicroBlogList* module = dmMicroBlogList();
    // Without the module the page stays an empty table without a model, which is why other methods
    // test rootLists_ or rootModel_ before they use them.
    if (!module)
        return;
    rootLists_ = module->CreateListController(0);
    rootLists_->ShowNothing();
    rootModel_ = new TDataSetModel(rootLists_->View(), {QStringLiteral("MicroBlogListName")});
    rootModel_->SetCaptions({tr("Microblog")});
    roots_->setModel(rootModel_);
    roots_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(roots_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        const int32_t id = ListOfRootRow(at.row()).Id;
        if (id != 0 && OnListChosen)
            OnListChosen(id);
    });
}

// Reads the fields through the row's bookmark instead of moving the data set to that row. A row
// below 0, no model or a bookmark of 0 gives a default record, which the double click handler
// recognises by its Id of 0.
TVeyNoteMicroBlogListInfoRec TframNoteList::ListOfRootRow(int row) const {
    TVeyNoteMicroBlogListInfoRec list;
    const TBookmark mark = rootModel_ && row >= 0 ? rootModel_->BookmarkOfRow(row) : 0;
    if (mark == 0)
        return list;
    TClientDataSet& set = rootLists_->View();
    const auto value = [&](const char* name) {
        return set.ValueByBookmark(mark, set.FieldIndex(QString::fromLatin1(name)));
    };
    list.Id = value("Id").toInt();
    list.Pid = value("Pid").toInt();
    list.Name = value("MicroBlogListName").toString();
    list.ListType = value("MicroBlogListType").toInt();
    list.Permalink = value("Permalink").toString();
    list.UserId = value("UserId").toString();
    list.AccountId = value("AccountId").toInt();
    list.HostId = value("HostId").toInt();
    return list;
}

// Throws on any page but the list root. On that page, without a current row, the result is the
// default record, because an invalid index has row -1.
TVeyNoteMicroBlogListInfoRec TframNoteList::GetFocusedList() const {
    if (pages_->currentIndex() != kListRootPage)
        throw Exception(QStringLiteral("Active View not a Microblog List View."));
    return ListOfRootRow(roots_->currentIndex().row());
}

void TframNoteList::ExcludeListKinds(uint16_t mask) {
    if (!rootLists_)
        return;
    // A new mask can change which rows are there, so the first one is selected again, if there is
    // one.
    rootLists_->ExcludeKinds(mask);
    if (rootModel_->rowCount() > 0)
        roots_->selectRow(0);
}

void TframNoteList::ShowListRoot(const TVeyNoteMicroBlogListInfoRec& list) {
    // An account's row stays its account's: a focus chosen for it reads the
    // account's messages again.
    account_ = list.Id != 0 && list.ListType == kMicroBlogAccountListType ? list.AccountId : 0;
    archive_ = false;
    // No account's messages stay behind for the next account shown.
    for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind) {
        panel_->SetDataSource(kind, nullptr);
        panel_->SetCounts(kind, 0, 0);
    }
    pages_->setCurrentIndex(kListRootPage);
    if (rootLists_) {
        // Id 0 shows no lists, an account's row shows the lists below it, and any other list
        // brings up the top level.
        if (list.Id == 0)
            rootLists_->ShowNothing();
        else if (list.ListType == kMicroBlogAccountListType)
            rootLists_->FilterChildren(list.Id);
        else
            rootLists_->ShowTopLevel();
        if (rootModel_->rowCount() > 0)
            roots_->selectRow(0);
    }
    if (OnMessageSelected)
        OnMessageSelected({});
}

// Maps a tag type to the state number LoadNotes() takes. 0 means the type has no state and
// LoadNotesOfTag loads by name and type instead: type 5 loads state 3 and ignores the name, type 2
// gives 0 and uses it.
int TframNoteList::NoteStateOfTag(int type) {
    switch (type) {
        case 10:
            return 1;
        case 1:
            return 2;
        case 5:
            return 3;
        case 7:
            return 4;
        default:
            return 0;
    }
}

void TframNoteList::LoadNotesOfTag(const QString& name, int type) {
    TdmNotes* notes = dmNotes();
    if (!notes)
        return;
    pages_->setCurrentIndex(0);
    // Kept for NewNoteDrag, which hands the name on with the dragged notes.
    tagName_ = name;
    if (const int state = NoteStateOfTag(type); state != 0)
        notes->LoadNotes(state);
    else
        notes->LoadNotesByTag(name, type);
    // The commands act on the focused note: the first one is.
    if (RowCount() > 0)
        grid_->selectRow(0);
    // Selecting a row can already report the focus through currentRowChanged, but an empty tag
    // selects nothing. This call covers both cases, so a listener may be called twice for one
    // load.
    if (OnFocusChanged)
        OnFocusChanged();
}

// 0 stands for no note: no model, a row below 0 or no bookmark. The id is not among the model's
// columns, so it is read from the data set. An invalid index has row -1, so callers may pass its
// row unchecked.
int32_t TframNoteList::IdAt(int row) const {
    if (!model_ || row < 0)
        return 0;
    TClientDataSet& set = model_->DataSet();
    const TBookmark mark = model_->BookmarkOfRow(row);
    return mark == 0 ? 0 : set.ValueByBookmark(mark, set.FieldIndex(kId)).toInt();
}

int32_t TframNoteList::GetCurrentId() const {
    return IdAt(grid_->currentIndex().row());
}

bool TframNoteList::IsPageEmpty() const {
    return RowCount() == 0;
}

int TframNoteList::RowCount() const {
    return model_ ? model_->rowCount() : 0;
}

// Appends to out without clearing it. On the message pages it turns each selected message into a
// note record, and with notes set it then reads the note itself by its id. On page 0 it reads the
// rows of the table, and other pages add nothing. Records whose NoteId is 0 are left out.
void TframNoteList::GetSelectedNotes(bool notes, TJovNoteInfoArray& out) const {
    if (!dmNotes() || !grid_->selectionModel())
        return;
    if (const int page = pages_->currentIndex(); page == kLatestPage || page == kArchivePage) {
        const int kind = StatusPanel()->GetActiveColumn();
        for (int32_t id : SelectedMessageIds()) {
            TJovNoteInfoRec note;
            dmNotes()->GetMessageNoteInfo(archive_, id, kind, true, note);
            if (notes && note.NoteId != 0)
                dmNotes()->GetNoteInfo(note.NoteId, true, note);
            if (note.NoteId != 0)
                out.append(note);
        }
        return;
    }
    if (pages_->currentIndex() != 0)
        return;
    QModelIndexList rows = grid_->selectionModel()->selectedRows();
    // With nothing selected, the focused row counts as the choice, so a command still has a note
    // to work on.
    if (rows.isEmpty() && grid_->currentIndex().isValid())
        rows.append(grid_->currentIndex());
    for (const QModelIndex& at : std::as_const(rows)) {
        TJovNoteInfoRec note;
        dmNotes()->GetNoteInfo(IdAt(at.row()), true, note);
        if (note.NoteId != 0)
            out.append(note);
    }
}

// Gives null unless the note table is shown and has a selected note. The caller owns the object;
// eventFilter passes it to a QDrag, which takes it over.
TJovNoteTagDragRecordControlObject* TframNoteList::NewNoteDrag(bool specialDrop) const {
    if (pages_->currentIndex() != 0 || !grid_->selectionModel())
        return nullptr;
    QList<int32_t> ids;
    QModelIndexList rows = grid_->selectionModel()->selectedRows();
    // selectedRows() promises no order, so the rows are sorted to make the ids run from top to
    // bottom.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& at : std::as_const(rows))
        if (const int32_t id = IdAt(at.row()); id != 0)
            ids.append(id);
    if (ids.isEmpty())
        return nullptr;
    auto* drag = new TJovNoteTagDragRecordControlObject;
    drag->Ids = ids;
    drag->TagName = tagName_;
    drag->SpecialDrop = specialDrop;
    return drag;
}

// A press on a selected note followed by a move drags the selected notes.
bool TframNoteList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is only remembered and still reaches the table, which does its usual
        // selecting. A press of another button clears the flag, so only the left one can begin a
        // drag.
        pressed_ = mouse->button() == Qt::LeftButton;
        pressAt_ = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressed_ = false;
    } else if (event->type() == QEvent::MouseMove && pressed_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The row is the one under the press, not under the pointer now. Its selection is tested
        // here and not at the press, because this filter runs before the table has handled the
        // press.
        const QModelIndex at = grid_->indexAt(pressAt_);
        // The distance is the sum of both directions. With a drag distance of 10, a move of 6
        // across and 3 down gives 9 and waits; 6 and 4 give 10 and start the drag.
        if ((mouse->position().toPoint() - pressAt_).manhattanLength() <
                QApplication::startDragDistance() ||
            !at.isValid() || !grid_->selectionModel()->isRowSelected(at.row()))
            return false;
        // Cleared before exec(), which returns only when the drag is over; the release that ends
        // it need not reach this filter, and a left-over flag would let the next move start
        // another drag.
        pressed_ = false;
        TJovNoteTagDragRecordControlObject* data =
            NewNoteDrag(mouse->modifiers().testFlag(Qt::ControlModifier));
        if (!data)
            return false;
        auto* drag = new QDrag(grid_);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
        // The move is used up, so the table does not also treat it as a change of its selection.
        return true;
    }
    return false;
}

void TframNoteList::FocusNote(int32_t noteId) {
    for (int row = 0; row < RowCount(); ++row)
        if (IdAt(row) == noteId) {
            grid_->selectRow(row);
            return;
        }
}

void TframNoteList::CopyFocusedNote() {
    if (const int page = pages_->currentIndex(); page == kLatestPage || page == kArchivePage) {
        TJovNoteInfoArray notes;
        GetSelectedNotes(false, notes);
        QStringList texts;
        for (const TJovNoteInfoRec& note : std::as_const(notes))
            texts.append(note.Content);
        // With nothing selected the clipboard keeps what it has. Several texts are joined in
        // selection order with a blank line between them.
        if (!texts.isEmpty())
            QGuiApplication::clipboard()->setText(texts.join(QStringLiteral("\r\n\r\n")));
        return;
    }
    const int32_t id = GetCurrentId();
    if (id == 0 || !dmNotes())
        return;
    TJovNoteInfoRec note;
    dmNotes()->GetNoteInfo(id, true, note);
    QGuiApplication::clipboard()->setText(note.Content);
}

void TframNoteList::SetMessageViewer(TframWebBrowser* viewer) {
    viewer_ = viewer;
}

// Id 0 or a message that cannot be read clears the viewer. The listener is called either way, and
// for id 0 it gets an empty record.
void TframNoteList::MessageFocused(int kind, int32_t messageId) {
    if (viewer_) {
        TVeyMicroBlogPostRec post;
        if (messageId != 0 && dmNotes() && dmNotes()->GetMicroBlogPost(messageId, post))
            viewer_->ShowMessage(post);
        else
            viewer_->Clear();
    }
    if (OnMessageSelected)
        OnMessageSelected(MessageNote(kind, messageId));
}

int TframNoteList::ActivePage() const {
    return pages_->currentIndex();
}

// Looks in the archive or among the latest messages as archive_ says, so the id must come from the
// list shown now.
TJovNoteInfoRec TframNoteList::MessageNote(int kind, int32_t messageId) const {
    TJovNoteInfoRec note;
    if (messageId != 0 && dmNotes())
        dmNotes()->GetMessageNoteInfo(archive_, messageId, kind, false, note);
    return note;
}

// The returned index is the one ShowPage takes. Pages are added at the end, so the numbers of the
// frame's own pages do not shift.
int TframNoteList::AddPage(QWidget* page) {
    return pages_->addWidget(page);
}

void TframNoteList::ShowPage(int index) {
    if (index >= 0 && index < pages_->count())
        pages_->setCurrentIndex(index);
}

// Each branch sets account_ before it leaves. An account_ of 0 keeps later calls such as LoadKind
// and ReadNewMessages from loading messages for a list that has none. The root, accounts and the
// outbox are dealt with before OnShowOtherList is asked, so it never sees them.
void TframNoteList::ShowList(const TVeyNoteMicroBlogListInfoRec& list) {
    if (list.Id == 0 || list.ListType == 0 || list.ListType == kMicroBlogAccountListType) {
        ShowListRoot(list);
        return;
    }
    const bool messages =
        list.ListType == kMicroBlogLatestListType || list.ListType == kMicroBlogArchiveListType;
    if (list.Id != 0 && list.ListType == kMicroBlogOutboxListType) {
        account_ = 0;
        archive_ = false;
        pages_->setCurrentIndex(kTaskListPage);
        RefreshTaskList();
        if (OnMessageSelected)
            OnMessageSelected({});
        return;
    }
    // A true result means the callback has taken care of the list, and the frame only forgets its
    // account. If it declines or is not set, the empty latest page below is shown.
    if (!messages && OnShowOtherList && OnShowOtherList(list)) {
        account_ = 0;
        return;
    }
    if (!messages || list.AccountId == 0) {
        account_ = 0;
        archive_ = false;
        pages_->setCurrentIndex(kLatestPage);
        for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind) {
            panel_->SetDataSource(kind, nullptr);
            panel_->SetCounts(kind, 0, 0);
        }
        if (OnMessageSelected)
            OnMessageSelected({});
        return;
    }
    account_ = list.AccountId;
    archive_ = list.ListType == kMicroBlogArchiveListType;
    pages_->setCurrentIndex(archive_ ? kArchivePage : kLatestPage);
    // The loaded marks are reset before loading, because in mode 1 only one column is filled and
    // MessagesRemoved goes by each column's mark.
    StatusPanel()->ResetLoaded();
    LoadMessages();
}

// Mode 0 shows the columns side by side, mode 1 a single one; higher modes are ignored. A kind
// outside 1 to 5 becomes 5, so 0 and 7 both choose column 5. The choice is stored even when
// nothing is reloaded, and the next LoadMessages uses it.
void TframNoteList::SetDisplayMode(uint8_t mode, uint8_t kind, bool reload) {
    if (mode > 1)
        return;
    displayMode_ = mode;
    kind_ = kind >= 1 && kind <= 5 ? kind : 5;
    for (TfrmMicroblogStatusPanel* panel : {panel_, archivePanel_}) {
        panel->SetViewMode(mode, 0, kind_);
        if (mode == 1)
            panel->SelectColumn(kind_);
    }
    if (reload && account_ != 0)
        LoadMessages();
}

void TframNoteList::LoadMessages() {
    if (!dmNotes())
        return;
    TfrmMicroblogStatusPanel* panel = StatusPanel();
    // All columns are tied to the data sets of the current list, including those that mode 1 does
    // not load below.
    for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind)
        panel->SetDataSource(kind, &dmNotes()->GetPostDataSet(archive_, kind));
    // What is shown now is read: the next import counts from zero.
    if (!archive_) {
        dmNotes()->ResetPostCounts(account_);
        for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind)
            panel->SetNewMessageCount(kind, 0);
    }
    // Mode 0 shows the columns side by side and loads them all.
    const QList<int> kinds = displayMode_ == 0 ? QList<int>{1, 2, 3, 4, 5} : QList<int>{kind_};
    for (int kind : kinds)
        LoadKind(kind, true, 20);
    if (TframNoteCardView* cards = panel->CardView(panel->GetActiveColumn()))
        cards->FocusFirst();
}

// With reset the column starts over; without it, count more messages are asked for. The function
// uses dmNotes() unchecked, so each caller tests it first. Without a card view or an account
// nothing happens.
void TframNoteList::LoadKind(int kind, bool reset, int count) {
    TfrmMicroblogStatusPanel* panel = StatusPanel();
    TframNoteCardView* cards = panel->CardView(kind);
    if (!cards || account_ == 0)
        return;
    int rows = 0;
    int total = 0;
    // More messages keep the user's place.
    const int32_t focused = reset ? 0 : cards->GetFocusedMessageId();
    // Each BeginUpdate() needs its EndUpdate(), so the catch block ends the update before it
    // passes the exception on. The focus and the counts are then left alone.
    cards->BeginUpdate();
    try {
        // The friend filter belongs to one account. If it was set for account 3 and account 4 is
        // shown, 0 is passed and no friend is filtered.
        dmNotes()->LoadMessages(archive_, account_, kind, reset, rows, total, 0, count,
                                friendAccount_ == account_ ? friendId_ : 0);
    } catch (const std::exception&) {
        cards->EndUpdate();
        throw;
    }
    cards->EndUpdate();
    // Done after the update has ended, when the view shows the new rows. The result is ignored,
    // since the message may no longer be among them.
    if (focused != 0)
        (void)cards->FocusMessage(focused);
    // The total is kept from falling below the rows shown: 20 rows with a reported total of 0
    // count as 20 of 20.
    panel->SetCounts(kind, rows, std::max(rows, total));
}

// A negative user id is stored as 0, the value for no friend. The filter is kept even if another
// account is shown, and it takes effect once its own account is loaded.
void TframNoteList::SetFriendFilter(int32_t accountId, int32_t userId) {
    friendAccount_ = accountId;
    friendId_ = std::max(0, userId);
    if (account_ != 0 && account_ == accountId && dmNotes())
        LoadMessages();
}

void TframNoteList::LoadMoreMessages(int kind, int count) {
    if (dmNotes())
        LoadKind(kind, false, count);
}

// Only the active column counts; cards selected in the other columns are not included. On other
// pages the list is empty, whatever is still selected in the hidden panels.
QList<int32_t> TframNoteList::SelectedMessageIds() const {
    QList<int32_t> ids;
    const int page = pages_->currentIndex();
    if (page != kLatestPage && page != kArchivePage)
        return ids;
    TfrmMicroblogStatusPanel* panel = StatusPanel();
    if (TframNoteCardView* cards = panel->CardView(panel->GetActiveColumn()))
        cards->GetSelectedMessageIds(ids);
    return ids;
}

void TframNoteList::GetSelectedMessages(TVeyMicroBlogPostArray& out) const {
    if (!dmNotes())
        return;
    for (int32_t id : SelectedMessageIds()) {
        TVeyMicroBlogPostRec post;
        if (dmNotes()->GetMicroBlogPost(id, post))
            out.append(post);
    }
}

void TframNoteList::GetSelectedMessageLinks(QStringList& out) const {
    TVeyMicroBlogPostArray posts;
    GetSelectedMessages(posts);
    for (const TVeyMicroBlogPostRec& post : std::as_const(posts))
        if (const QString link = MessageLink(post); !link.isEmpty())
            out.append(link);
}

// OpenWebLink() refuses anything but http and https addresses. Its result is ignored, so one
// refused link does not stop the rest.
void TframNoteList::OpenSelectedMessageLinks() const {
    QStringList links;
    GetSelectedMessageLinks(links);
    for (const QString& link : std::as_const(links))
        (void)TframNoteCardView::OpenWebLink(link);
}

// What counts as empty depends on the page: the note table without rows, a message page without a
// selection even if it has cards. The outbox never counts as empty, and every other page does.
bool TframNoteList::IsEmpty() const {
    switch (pages_->currentIndex()) {
        case 0:
            return RowCount() == 0;
        case kLatestPage:
        case kArchivePage:
            return SelectedMessageIds().isEmpty();
        case kTaskListPage:
            return false;
        default:
            return true;
    }
}

// Unlike IsEmpty, this asks a message page for cards and not for a selection. The note table
// answers true even without rows.
bool TframNoteList::CanMoveFocus() const {
    const int page = pages_->currentIndex();
    if (page == 0)
        return true;
    if (page != kLatestPage && page != kArchivePage)
        return false;
    TfrmMicroblogStatusPanel* panel = StatusPanel();
    const TframNoteCardView* cards = panel->CardView(panel->GetActiveColumn());
    return cards && cards->RowCount() > 0;
}

// Goes through stages that can each end it: an account must exist, a selected message must have
// text, the wizard must return recipients, and the user must accept that messages too long for an
// account are left out. It works from the selected messages, so on the note table it finds nothing
// to publish.
void TframNoteList::PublishSelectedNotes() {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts || !dmNotes())
        return;
    if (accounts->cdsMicroBlogAccount().RecordCount() == 0) {
        if (AskYesNo(tr("You have not yet set up your microblog account. Do you want "
                        "to set up now?"),
                     this) == IDYES &&
            OnSetupAccount)
            OnSetupAccount();
        return;
    }
    TJovNoteInfoArray notes;
    for (int32_t id : SelectedMessageIds()) {
        TJovNoteInfoRec note;
        dmNotes()->GetMessageNoteInfo(archive_, id, StatusPanel()->GetActiveColumn(), true, note);
        if (!note.Content.isEmpty())
            notes.append(note);
    }
    if (notes.isEmpty())
        return;
    TKibSelectedRecipientInfo targets;
    int32_t interval = 0;
    {
        // The block ends the wizard's life before the wait cursor appears and the publishing
        // begins.
        TfrmKibWizardSelectRecipient wizard(window());
        if (!wizard.SelectAccounts(true, targets, interval, true) || targets.Recipients.isEmpty())
            return;
    }
    const TKibWaitCursor wait;
    // base holds the targets once; KibRecordsForNotes copies each of them for every note and puts
    // the note in.
    TVeyRoTaskPublisMicroBlogStatusArray base;
    uint8_t asText = 0;
    int unscheduled = 0;
    if (!BuildPublishRecords(targets, 0, base, asText, unscheduled))
        return;
    QStringList tooLong;
    const TVeyRoTaskPublisMicroBlogStatusArray records = KibRecordsForNotes(
        notes, base,
        [accounts](int32_t accountId, QString& name, uint8_t& countType) {
            TVeyMicroBlogAccountRec account;
            TVeyMicroBlogServerInfoRec service;
            (void)accounts->GetAccount(accountId, true, account, &service);
            name = account.AccountName;
            countType = service.AdditionalInfo.LengthCountType;
            return service.AdditionalInfo.ContentMaxLength;
        },
        tooLong);
    // Any answer but yes stops the whole job, including the messages that fit. After a yes, only
    // the pairs that fit are published.
    if (!tooLong.isEmpty() &&
        ShowWarningMessage(tooLong.join(QStringLiteral("\r\n")) +
                               tr("\r\n\r\nThe messages too long for these accounts are not "
                                  "published to them. Publish the others?"),
                           this) != IDYES)
        return;
    // The records can be empty even after a yes, when no note fits any of the accounts.
    if (!records.isEmpty() && publisher_)
        (void)publisher_->PublishStatuses(records, interval, asText, 0);
}

// tasks_ is null in a frame without an outbox, so this and the cancel commands do nothing there.
void TframNoteList::RefreshTaskList() {
    if (tasks_)
        tasks_->Refresh();
}

void TframNoteList::CancelSelectedTasks() {
    if (tasks_)
        tasks_->CancelSelected();
}

// The outbox's own menu: a failed or scheduled job is resumed, cancelled or
// deleted where it is listed.
void TframNoteList::BindTaskMenu() {
    QWidget* page = tasks_->Widget();
    // The page is the action's parent and the context of its connection, so both end with the
    // page.
    const auto add = [page](const char* name, const QString& text, auto work) {
        auto* action = new QAction(text, page);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, page, work);
        page->addAction(action);
        return action;
    };
    QAction* resume =
        add("acResumeMicroBlogTask", tr("Resume"), [this] { tasks_->ResumeSelected(); });
    QAction* cancel =
        add("acCancelMicroBlogTask", tr("Cancel"), [this] { tasks_->CancelSelected(); });
    QAction* remove = add("acDeleteMicroBlogTask", tr("Delete"), [this] {
        if (AskYesNo(tr("Do you want to delete the selected messages from the outbox?"), this) ==
            IDYES)
            tasks_->DeleteSelected();
    });
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page, &QWidget::customContextMenuRequested, page,
            [this, page, resume, cancel, remove](const QPoint& at) {
                const bool any = tasks_->SelectedCount() > 0;
                // The three actions are switched together, from the selection at the moment the
                // menu opens.
                for (QAction* action : {resume, cancel, remove})
                    action->setEnabled(any);
                QMenu menu(page);
                menu.setObjectName(QStringLiteral("dxbpmenuMicroBlogOutbox"));
                menu.addActions({resume, cancel, remove});
                menu.exec(page->mapToGlobal(at));
            });
}

void TframNoteList::CancelAllTasks() {
    if (tasks_)
        tasks_->CancelAll();
}

// Meant to run after rows have left the data sets, while each card view's ShownCount still holds
// the number from before. Columns that were never loaded are passed over.
void TframNoteList::MessagesRemoved() {
    for (TfrmMicroblogStatusPanel* panel : {panel_, archivePanel_})
        for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind)
            if (TframNoteCardView* cards = panel->CardView(kind); cards && cards->Loaded) {
                // With 20 shown before and 18 rows left, 2 were removed, and a total of 50 becomes
                // 48. If there are more rows than before, the difference counts as 0 and the total
                // stays.
                const int removed = std::max(0, cards->ShownCount - cards->RowCount());
                panel->SetCounts(kind, cards->RowCount(), cards->TotalCount - removed);
            }
    // The browser and the commands follow the card that has the focus now.
    TfrmMicroblogStatusPanel* shown = StatusPanel();
    const int kind = shown->GetActiveColumn();
    const TframNoteCardView* cards = shown->CardView(kind);
    MessageFocused(kind, cards && cards->HasSelection() ? cards->GetFocusedMessageId() : 0);
}

void TframNoteList::ReadNewMessages(TfrmMicroblogStatusPanel* panel, int kind, bool fromStrip) {
    // The archive panel is bound to this handler too, but only the latest panel has counts of new
    // messages to clear.
    if (panel != panel_ || account_ == 0 || archive_ || !dmNotes())
        return;
    panel->SetNewMessageCount(kind, 0);
    // From the strip the newest come first; before showing more, the next
    // page follows as asked.
    if (fromStrip)
        LoadKind(kind, true, 20);
    // If the load above throws, this line is not reached and the stored count stays as it was.
    dmNotes()->SetPostCount(account_, kind, 0);
    if (fromStrip)
        if (TframNoteCardView* cards = panel->CardView(kind))
            cards->FocusFirst();
}
