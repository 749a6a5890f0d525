#include "KibFrameNoteList.h"

#include "DataSetModel.h"
#include "KibDataNotes.h"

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
    if (TdmNotes* notes = dmNotes()) {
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
