#include "KibFrameNoteList.h"

#include "DataSetModel.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kId = QStringLiteral("CVKDN_ID");

}  // namespace

TframNoteList::TframNoteList(QWidget* parent) : QWidget(parent) {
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
    pages_->addWidget(grid_);
    panel_ = new TfrmMicroblogStatusPanel(pages_);
    pages_->addWidget(panel_);
    panel_->OnSelectionChanged = [this](int kind, int32_t id) { MessageFocused(kind, id); };
    panel_->OnShowMore = [this](int kind) { LoadMoreMessages(kind); };
    panel_->SetViewMode(displayMode_, 0, kind_);
    const auto answer = [this](uint8_t mode) {
        return [this, mode](int kind, int32_t id) {
            // The editor gets a copy: the stored note stays as it is.
            TJovNoteInfoRec note = MessageNote(kind, id);
            note.NoteId = 0;
            if (OnAnswerMessage && !note.Posts.isEmpty())
                OnAnswerMessage(note, mode);
        };
    };
    panel_->OnRetweet = answer(1);
    panel_->OnReply = answer(2);
    panel_->OnDirectMessage = answer(3);
    if (TdmNotes* notes = dmNotes()) {
        notes->OnPostCountsChanged = [this](const TJovPostCountsRec& counts) {
            if (OnPostCounts && counts.RowKind == 0)
                OnPostCounts(counts.Id, counts.Fifth);
        };
        model_ = new TDataSetModel(notes->cdsNotes(), {QStringLiteral("CVKDN_CONTENT"),
                                                       QStringLiteral("CVKDN_DATE_TIME_MODIFIED"),
                                                       QStringLiteral("CVKDN_PRIORITY")});
        model_->SetCaptions(
            {QStringLiteral("Note"), QStringLiteral("Modified"), QStringLiteral("Important")});
        grid_->setModel(model_);
        grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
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

TframNoteList::~TframNoteList() {
    if (dmNotes())
        dmNotes()->OnPostCountsChanged = nullptr;
    grid_->setModel(nullptr);
    delete model_;
}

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
    if (const int state = NoteStateOfTag(type); state != 0)
        notes->LoadNotes(state);
    else
        notes->LoadNotesByTag(name, type);
    // The commands act on the focused note: the first one is.
    if (RowCount() > 0)
        grid_->selectRow(0);
    if (OnFocusChanged)
        OnFocusChanged();
}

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

void TframNoteList::GetSelectedNotes(bool, TJovNoteInfoArray& out) const {
    if (!dmNotes() || !grid_->selectionModel())
        return;
    QModelIndexList rows = grid_->selectionModel()->selectedRows();
    if (rows.isEmpty() && grid_->currentIndex().isValid())
        rows.append(grid_->currentIndex());
    for (const QModelIndex& at : std::as_const(rows)) {
        TJovNoteInfoRec note;
        dmNotes()->GetNoteInfo(IdAt(at.row()), true, note);
        if (note.NoteId != 0)
            out.append(note);
    }
}

void TframNoteList::FocusNote(int32_t noteId) {
    for (int row = 0; row < RowCount(); ++row)
        if (IdAt(row) == noteId) {
            grid_->selectRow(row);
            return;
        }
}

void TframNoteList::CopyFocusedNote() {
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

TJovNoteInfoRec TframNoteList::MessageNote(int kind, int32_t messageId) const {
    TJovNoteInfoRec note;
    if (messageId != 0 && dmNotes())
        dmNotes()->GetMessageNoteInfo(archive_, messageId, kind, false, note);
    return note;
}

int TframNoteList::AddPage(QWidget* page) {
    return pages_->addWidget(page);
}

void TframNoteList::ShowPage(int index) {
    if (index >= 0 && index < pages_->count())
        pages_->setCurrentIndex(index);
}

void TframNoteList::ShowList(const TVeyNoteMicroBlogListInfoRec& list) {
    const bool messages = list.ListType == kMicroBlogAccountListType ||
                          list.ListType == kMicroBlogLatestListType ||
                          list.ListType == kMicroBlogArchiveListType;
    if (!messages && OnShowOtherList && OnShowOtherList(list)) {
        account_ = 0;
        return;
    }
    if (!messages || list.AccountId == 0) {
        account_ = 0;
        pages_->setCurrentIndex(1);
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
    pages_->setCurrentIndex(1);
    panel_->ResetLoaded();
    LoadMessages();
}

void TframNoteList::SetDisplayMode(uint8_t mode, uint8_t kind, bool reload) {
    if (mode > 1)
        return;
    displayMode_ = mode;
    kind_ = kind >= 1 && kind <= 5 ? kind : 5;
    panel_->SetViewMode(mode, 0, kind_);
    if (mode == 1)
        panel_->SelectColumn(kind_);
    if (reload && account_ != 0)
        LoadMessages();
}

void TframNoteList::LoadMessages() {
    if (!dmNotes())
        return;
    for (int kind = 1; kind <= TfrmMicroblogStatusPanel::kColumns; ++kind)
        panel_->SetDataSource(kind, &dmNotes()->GetPostDataSet(archive_, kind));
    // What is shown now is read: the next import counts from zero.
    if (!archive_)
        dmNotes()->ResetPostCounts(account_);
    // Mode 0 shows the columns side by side and loads them all.
    const QList<int> kinds = displayMode_ == 0 ? QList<int>{1, 2, 3, 4, 5} : QList<int>{kind_};
    for (int kind : kinds)
        LoadKind(kind, true, 20);
    if (TframNoteCardView* cards = panel_->CardView(panel_->GetActiveColumn()))
        cards->FocusFirst();
}

void TframNoteList::LoadKind(int kind, bool reset, int count) {
    TframNoteCardView* cards = panel_->CardView(kind);
    if (!cards || account_ == 0)
        return;
    int rows = 0;
    int total = 0;
    // More messages keep the user's place.
    const int32_t focused = reset ? 0 : cards->GetFocusedMessageId();
    cards->BeginUpdate();
    try {
        dmNotes()->LoadMessages(archive_, account_, kind, reset, rows, total, 0, count);
    } catch (const std::exception&) {
        cards->EndUpdate();
        throw;
    }
    cards->EndUpdate();
    if (focused != 0)
        (void)cards->FocusMessage(focused);
    panel_->SetCounts(kind, rows, std::max(rows, total));
}

void TframNoteList::LoadMoreMessages(int kind, int count) {
    if (dmNotes())
        LoadKind(kind, false, count);
}
