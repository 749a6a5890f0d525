/*
 * Edits a list of locations held in the client data set of a TdmLocation module, which the grid
 * shows through a TDataSetModel. The data set's cursor, not the grid's selection, decides which
 * row the rename, delete and use commands act on. A change of the grid's current row therefore
 * moves that cursor by bookmark, and FocusLocation carries a cursor move back to the grid. Changes
 * go to the module as they are made, so closing has nothing left to apply.
 */
#include "KibDlgAddLocation.h"

#include "DataSetModel.h"
#include "KibDataLocation.h"
#include "KibDlgRename.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// A null module means the shared one from dmLocation(), which must then exist, as the pointer is
// dereferenced here. The form keeps only a reference, so the module has to outlive it.
TfrmKibDlgAddLocation::TfrmKibDlgAddLocation(QWidget* parent, TdmLocation* module)
    : TfrmJovWizard(parent), module_(module ? *module : *dmLocation()) {
    setObjectName(QStringLiteral("frmKibDlgAddLocation"));
    setWindowTitle(QStringLiteral("Location Setup"));
    setToolTip(QStringLiteral("Location Setup"));
    SetPageTitle(QStringLiteral("Location Setup"), QStringLiteral("Add, edit or remove location"));
    SetTabsVisible(false);
    resize(460, 420);

    QWidget* page = cxtsMain();
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Location:"), page));
    edit_ = new QLineEdit(page);
    edit_->setObjectName(QStringLiteral("cxedLocation"));
    row->addWidget(edit_, 1);
    auto* add = new QPushButton(QStringLiteral("&Add"), page);
    add->setObjectName(QStringLiteral("btnAdd"));
    add->setToolTip(QStringLiteral("Add"));
    row->addWidget(add);
    layout->addLayout(row);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { AddTypedLocation(); });
    connect(add, &QPushButton::clicked, this, [this] { AddTypedLocation(); });

    grid_ = new QTableView(page);
    grid_->setObjectName(QStringLiteral("cxgldbtvLocation"));
    // The column order matters: 0 is the name, which stretches, and 1 is the use switch, which the
    // double-click handler tests for. The grid is the model's parent and deletes it.
    auto* locations =
        new TDataSetModel(module_.cdsLocation(),
                          {QStringLiteral("CVKDLC_LOCATION"), QStringLiteral("CVKDLC_USE")}, grid_);
    locations->SetCaptions({QStringLiteral("Location"), QStringLiteral("Use")});
    grid_->setModel(locations);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(grid_, 1);
    // The first press of a double click has already made the row current, so the data set's cursor
    // stands on it by the time this runs.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        if (index.column() == 1) {
            // "Y" turns into "N"; whatever else the field holds, an empty value included, turns
            // into "Y".
            SetFocusedUse(
                module_.cdsLocation().FieldValue(QStringLiteral("CVKDLC_USE")).toString() != u"Y");
            return;
        }
        RenameFocusedLocation();
    });
    // This has to follow setModel, which gives the grid a new selection model; a connection made
    // earlier would listen to the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                auto* model = dynamic_cast<TDataSetModel*>(grid_->model());
                // There is no current row when the list becomes empty, and then the cursor is left
                // where it is.
                if (current.isValid() && model)
                    module_.cdsLocation().GotoBookmark(model->BookmarkOfRow(current.row()));
            });

    auto* buttons = new QHBoxLayout();
    auto* edit = new QPushButton(QStringLiteral("&Edit..."), page);
    edit->setObjectName(QStringLiteral("cxgldbtvcolLocationEdit"));
    auto* remove = new QPushButton(QStringLiteral("&Delete"), page);
    remove->setObjectName(QStringLiteral("cxgldbtvcolLocationDelete"));
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(edit, &QPushButton::clicked, this, [this] { RenameFocusedLocation(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteFocusedLocation(); });

    acOk()->setText(QStringLiteral("&Close"));
    acOk()->setToolTip(QStringLiteral("Close"));
    ApplyNextButton({false, 0, QString(), false});
    ApplyBackButton({false, 0, QString(), false});
    ApplyCancelButton({true, 0, QStringLiteral("&Close"), true});
    // Closing reports mrOk even through the cancel action, since there are no pending edits to
    // drop. The result alone serves a modal run; a form shown without one is closed explicitly.
    connect(acCancel(), &QAction::triggered, this, [this] {
        SetModalResult(mrOk);
        if (!IsShownModal())
            close();
    });

    // Held in a replaceable function so that a caller can supply the name without the dialog. On
    // cancel it returns false and leaves name untouched.
    AskNewName = [this](const QString& current, QString& name) {
        TfrmKibDlgRename dialog(this);
        dialog.SetFreeOnClose(false);
        if (dialog.Execute(QStringLiteral("Rename Location"), QStringLiteral("New Location:"),
                           current, QStringLiteral("location"), 0, 0) != mrOk)
            return false;
        name = dialog.NewName();
        return true;
    };
    RegisterThemeClient();
}

// The focus is set after the base handler has run, so each time the form appears the user can type
// a location at once.
void TfrmKibDlgAddLocation::showEvent(QShowEvent* event) {
    TfrmJovWizard::showEvent(event);
    edit_->setFocus();
}

// Trimming serves only the test for an empty name; the text is handed over as typed. A name that
// already exists stays in the box to be corrected, while an added one is cleared. On every path
// the box gets the focus back for the next entry.
void TfrmKibDlgAddLocation::AddTypedLocation() {
    const QString text = edit_->text();
    if (text.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a location name."), this);
        edit_->setFocus();
        return;
    }
    if (module_.LocationExists(text)) {
        ShowInfoMessage(QStringLiteral("This location already exist. Please use another name."),
                        this);
    } else {
        (void)module_.AddLocation(module_.cdsLocation(), text, 0, QStringLiteral("Y"));
        edit_->clear();
    }
    edit_->setFocus();
}

// The commands on the focused row call this before they read fields. A record number of 0 or less
// means that the cursor stands on no row, even if the list has some.
bool TfrmKibDlgAddLocation::HasFocusedRow() {
    TClientDataSet& list = module_.cdsLocation();
    return list.Active() && !list.IsEmpty() && list.RecNo() > 0;
}

// Moves the cursor to the id first, then turns its bookmark into a grid row. An unknown id changes
// nothing. Selecting the row fires the current-row handler, which only goes to the same bookmark
// again.
void TfrmKibDlgAddLocation::FocusLocation(int32_t id) {
    TClientDataSet& list = module_.cdsLocation();
    if (!list.Locate(QStringLiteral("CVKDLC_ID"), id))
        return;
    auto* model = dynamic_cast<TDataSetModel*>(grid_->model());
    const int row = model ? model->RowOfBookmark(list.GetBookmark()) : -1;
    if (row >= 0)
        grid_->setCurrentIndex(grid_->model()->index(row, 0));
}

void TfrmKibDlgAddLocation::RenameFocusedLocation() {
    if (!HasFocusedRow())
        return;
    TClientDataSet& list = module_.cdsLocation();
    // The row's own id and use flag go back to AddLocation with the new name, so the existing row
    // is meant; AddTypedLocation passes 0 for a new one.
    const int32_t id = list.FieldValue(QStringLiteral("CVKDLC_ID")).toInt();
    const QString use = list.FieldValue(QStringLiteral("CVKDLC_USE")).toString();
    QString name;
    // With no AskNewName set, the rename ends here just as if the user had cancelled.
    if (!AskNewName ||
        !AskNewName(list.FieldValue(QStringLiteral("CVKDLC_LOCATION")).toString(), name))
        return;
    (void)module_.AddLocation(list, name, id, use);
}

void TfrmKibDlgAddLocation::DeleteFocusedLocation() {
    if (!HasFocusedRow())
        return;
    TClientDataSet& list = module_.cdsLocation();
    const QString name = list.FieldValue(QStringLiteral("CVKDLC_LOCATION")).toString();
    // Any answer but Yes, such as closing the question, keeps the row.
    if (AskYesNo(QStringLiteral("Do you want to delete \"%1\"?").arg(name), this) != IDYES)
        return;
    module_.DeleteLocationRow(list, list.FieldValue(QStringLiteral("CVKDLC_ID")).toInt());
}

void TfrmKibDlgAddLocation::SetFocusedUse(bool use) {
    if (!HasFocusedRow())
        return;
    TClientDataSet& list = module_.cdsLocation();
    const int32_t id = list.FieldValue(QStringLiteral("CVKDLC_ID")).toInt();
    list.Edit();
    list.SetFieldValue(QStringLiteral("CVKDLC_USE"),
                       use ? QStringLiteral("Y") : QStringLiteral("N"));
    // The clock is read once, so date and time belong to the same moment. Two readings around
    // midnight could pair the old date with 00:00.
    const QDateTime now = QDateTime::currentDateTime();
    list.SetFieldValue(QStringLiteral("CVKDLC_DATE_MODIFIED"), now.date());
    list.SetFieldValue(QStringLiteral("CVKDLC_TIME_MODIFIED"), now.time());
    // Post ends the edit before the data set is handed to SaveLocation, so the new values are in
    // the row by then.
    list.Post();
    (void)module_.SaveLocation(list, false, id);
}
