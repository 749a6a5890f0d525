/*
 * Provides three modal bookmark dialogs, for managing, renaming and picking, and the prefix search
 * that two of them share. The managing dialog passes each insert, delete, rename or jump straight
 * to the task given to Execute and mirrors it in its list. It opens the rename dialog for a new
 * name, while the picking dialog works on a plain list of names and touches no task. In the
 * managing dialog the text box and the list drive each other, so signal blockers keep one from
 * answering changes made by the other.
 */
#include "KibDlgBookmark.h"

#include "JovArticleTaskIntf.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kEnterName = QStringLiteral("Please enter a name for this bookmark.");

// Plain ASCII letters, digits and four punctuation marks; accented letters are refused, as is the
// space, which eventFilter turns into an underscore first.
bool IsNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == ':' || u == '_';
}

QPushButton* MakeButton(QBoxLayout* layout, QWidget* parent, const QString& caption,
                        const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

}  // namespace

// With three entries the rows are tried in the order 1, 2, 0. Because the search begins at the
// second entry, the first one wins only when no other matches. An empty list skips the loop, which
// also avoids a remainder by zero, and an empty text matches nothing.
int SelectBookmarkByPrefix(QListWidget& list, const QString& text) {
    const int count = list.count();
    int found = -1;
    if (!text.isEmpty())
        for (int step = 1; step <= count && found < 0; ++step) {
            const int row = step % count;
            if (list.item(row)->text().startsWith(text, Qt::CaseInsensitive))
                found = row;
        }
    if (found < 0)
        list.clearSelection();
    // With -1 this leaves no current row either, so callers that look at currentItem see that
    // nothing was found.
    list.setCurrentRow(found);
    return found;
}

// ---- insert bookmark ----

TfrmKibDlgInsertBookmark::TfrmKibDlgInsertBookmark(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgInsertBookmark"));
    // Execute can then return to a caller that still reads the dialog or holds it on the stack.
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Insert Bookmark"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Bookmark name:"), this));
    edtName_ = new QLineEdit(this);
    edtName_->setObjectName(QStringLiteral("edtName"));
    // The filter sees key presses before the line edit does, which lets it replace or drop
    // characters.
    edtName_->installEventFilter(this);
    left->addWidget(edtName_);
    lstBookmarks_ = new QListWidget(this);
    lstBookmarks_->setObjectName(QStringLiteral("lstBookmarks"));
    left->addWidget(lstBookmarks_, 1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    btnAdd_ = MakeButton(right, this, QStringLiteral("&Add"), "btnAdd");
    btnDelete_ = MakeButton(right, this, QStringLiteral("&Delete"), "btnDelete");
    btnEdit_ = MakeButton(right, this, QStringLiteral("&Edit..."), "btnEdit");
    btnGoTo_ = MakeButton(right, this, QStringLiteral("&Go to"), "btnGoTo");
    right->addStretch();
    QPushButton* cancel = MakeButton(right, this, acCancel()->text(), "btnCancel");
    layout->addLayout(right);
    resize(360, 300);

    connect(btnAdd_, &QPushButton::clicked, this, [this] { Add(); });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(btnEdit_, &QPushButton::clicked, this, [this] { Edit(); });
    connect(btnGoTo_, &QPushButton::clicked, this, [this] { GoTo(); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // textChanged also fires when code sets the text, hence the blockers in showEvent and
    // ListClicked.
    connect(edtName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        SelectBookmarkByPrefix(*lstBookmarks_, text);
        FollowSelection();
    });
    connect(lstBookmarks_, &QListWidget::itemClicked, this, [this] { ListClicked(); });
    connect(lstBookmarks_, &QListWidget::itemDoubleClicked, this, [this] { GoTo(); });
    // Nothing is selected yet, so this greys out the three buttons that need a selection.
    FollowSelection();
}

// The task has to be stored first, since ReloadList reads the names from it. Changes reach the
// task while the dialog is open, so the result only tells how it was closed.
int TfrmKibDlgInsertBookmark::Execute(IJovArticleTaskUI& task) {
    task_ = IPtr<IJovArticleTaskUI>(&task);
    ReloadList();
    return ShowModal();
}

// Clearing the list also drops the selection, so FollowSelection then disables Edit, Delete and Go
// to. Without a task the list stays empty.
void TfrmKibDlgInsertBookmark::ReloadList() {
    lstBookmarks_->clear();
    edtName_->setEnabled(true);
    if (!task_)
        return;
    QStringList names;
    task_->GetBookmarks(names);
    lstBookmarks_->addItems(names);
    FollowSelection();
}

void TfrmKibDlgInsertBookmark::showEvent(QShowEvent* event) {
    TfrmJovDialog::showEvent(event);
    {
        // Clearing the box would otherwise start a prefix search; the selection is reset
        // explicitly below instead.
        const QSignalBlocker blocker(edtName_);
        edtName_->clear();
    }
    lstBookmarks_->clearSelection();
    lstBookmarks_->setCurrentRow(-1);
    btnAdd_->setEnabled(true);
    edtName_->setEnabled(true);
    FollowSelection();
    edtName_->setFocus();
}

// Returning true swallows the key, false lets the line edit handle it. Keys without a single
// printable character, such as arrows, Backspace and control shortcuts, pass through untouched.
bool TfrmKibDlgInsertBookmark::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtName_ || event->type() != QEvent::KeyPress)
        return TfrmJovDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter is consumed here, so it adds the typed name and goes no further to a default
        // button.
        Add();
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || key->key() == Qt::Key_Backspace || !text[0].isPrint())
        return false;
    if (text[0] == QLatin1Char(' ')) {
        // Typing "a b" therefore yields "a_b". insert emits textChanged as typing does, so the
        // list search still follows.
        edtName_->insert(QStringLiteral("_"));
        return true;
    }
    // Anchors keep to characters every browser takes in a name.
    return !IsNameCharacter(text[0]);
}

void TfrmKibDlgInsertBookmark::FollowSelection() {
    // SelectedName answers a null string for "no selection", and that is what the callers test
    // for.
    const bool selected = !SelectedName().isNull();
    for (QPushButton* button : {btnEdit_, btnDelete_, btnGoTo_})
        button->setEnabled(selected);
}

// An item can stay current after its selection was cleared, so both conditions are needed.
QString TfrmKibDlgInsertBookmark::SelectedName() const {
    const QListWidgetItem* item = lstBookmarks_->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Copies the clicked name into the box and brings the buttons up to date. Delete and Edit call it
// as well, after they have changed the list.
void TfrmKibDlgInsertBookmark::ListClicked() {
    if (lstBookmarks_->count() == 0) {
        for (QPushButton* button : {btnEdit_, btnDelete_, btnGoTo_})
            button->setEnabled(false);
        btnAdd_->setEnabled(true);
        return;
    }
    if (const QString name = SelectedName(); !name.isNull()) {
        // Without the blocker the prefix search could move the selection: with "ab" in row 0 and
        // "abc" in row 1, a click on "ab" would search from row 1 and land on "abc".
        const QSignalBlocker blocker(edtName_);
        edtName_->setText(name);
    }
    FollowSelection();
}

// A blank name or one already listed is reported and the dialog stays open. Success closes it with
// mrOk.
void TfrmKibDlgInsertBookmark::Add() {
    const QString name = edtName_->text();
    if (name.trimmed().isEmpty()) {
        ShowInfoMessage(kEnterName, this);
        edtName_->setFocus();
        return;
    }
    // The comparison is exact, so "Top" and "top" count as two bookmarks although the prefix
    // search ignores case.
    for (int row = 0; row < lstBookmarks_->count(); ++row)
        if (lstBookmarks_->item(row)->text() == name) {
            ShowInfoMessage(
                QStringLiteral("The bookmark of %1 already exist. Please use another name.")
                    .arg(name),
                this);
            edtName_->setFocus();
            return;
        }
    lstBookmarks_->addItem(name);
    if (task_)
        task_->InsertBookmark(name);
    SetModalResult(mrOk);
}

void TfrmKibDlgInsertBookmark::Delete() {
    const QString name = SelectedName();
    if (name.isNull())
        return;
    if (AskYesNo(QStringLiteral("Are you sure you want to delete this bookmark?"), this) != IDYES)
        return;
    if (task_)
        task_->DeleteBookmark(name);
    // The list is read again from the task, so it shows what the task really holds after the
    // deletion.
    ReloadList();
    ListClicked();
}

// Renames the selected entry in the task first and then in the list row, without reloading, so the
// row keeps its place.
void TfrmKibDlgInsertBookmark::Edit() {
    QListWidgetItem* item = lstBookmarks_->currentItem();
    const QString name = SelectedName();
    if (name.isNull() || !item)
        return;
    // Starts as the old name, which gives an AskNewName handler something to edit.
    QString renamed = name;
    bool ok = false;
    if (AskNewName) {
        ok = AskNewName(renamed);
    } else {
        TfrmKibDlgEditBookmark dialog(this);
        dialog.SetBookmarkName(name);
        ok = dialog.ShowModal() == mrOk;
        // Read on cancel too, but then the result is dropped because ok is false.
        renamed = dialog.BookmarkName();
    }
    if (!ok)
        return;
    if (task_)
        task_->RenameBookmark(name, renamed);
    item->setText(renamed);
    ListClicked();
}

// The dialog stays open after the jump, as no modal result is set.
void TfrmKibDlgInsertBookmark::GoTo() {
    const QString name = SelectedName();
    if (!name.isNull() && task_)
        task_->GoToBookmark(name);
}

// ---- edit bookmark ----

TfrmKibDlgEditBookmark::TfrmKibDlgEditBookmark(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgEditBookmark"));
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Edit Bookmark"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Bookmark name:"), this));
    edtName_ = new QLineEdit(this);
    edtName_->setObjectName(QStringLiteral("edtName"));
    layout->addWidget(edtName_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk_ = MakeButton(buttons, this, acOk()->text(), "btnOk");
    btnOk_->setDefault(true);
    QPushButton* cancel = MakeButton(buttons, this, acCancel()->text(), "btnCancel");
    layout->addLayout(buttons);
    // Goes through the base dialog's OK action instead of setting a result here, unlike Cancel.
    connect(btnOk_, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(edtName_, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOk_->setEnabled(!text.trimmed().isEmpty()); });
    // The box starts empty. Filling it in SetBookmarkName emits textChanged, which enables the
    // button again.
    btnOk_->setEnabled(false);
}

void TfrmKibDlgEditBookmark::SetBookmarkName(const QString& name) {
    // Until OK is accepted, BookmarkName answers this old name, whatever has been typed meanwhile.
    name_ = name;
    edtName_->setText(name);
}

void TfrmKibDlgEditBookmark::showEvent(QShowEvent* event) {
    TfrmJovDialog::showEvent(event);
    edtName_->setFocus();
}

// Leaving without the base call keeps the dialog open. The blank test uses the trimmed text, but
// the name is stored as typed.
void TfrmKibDlgEditBookmark::acOkExecute() {
    if (edtName_->text().trimmed().isEmpty()) {
        ShowInfoMessage(kEnterName, this);
        edtName_->setFocus();
        return;
    }
    name_ = edtName_->text();
    TfrmJovDialog::acOkExecute();
}

// ---- bookmark list ----

TfrmKibDlgListBookmark::TfrmKibDlgListBookmark(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgListBookmark"));
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Bookmark List"));
    auto* layout = new QVBoxLayout(this);
    edtFilter_ = new QLineEdit(this);
    edtFilter_->setObjectName(QStringLiteral("edtFilter"));
    layout->addWidget(edtFilter_);
    lstBookmarks_ = new QListWidget(this);
    lstBookmarks_->setObjectName(QStringLiteral("lstBookmarks"));
    layout->addWidget(lstBookmarks_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = MakeButton(buttons, this, acOk()->text(), "btnOk");
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(buttons, this, acCancel()->text(), "btnCancel");
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // textEdited reports typing only, so the text that showEvent puts into the box does not start
    // a search and shift the selected row.
    connect(edtFilter_, &QLineEdit::textEdited, this,
            [this](const QString& text) { SelectBookmarkByPrefix(*lstBookmarks_, text); });
    connect(lstBookmarks_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QSignalBlocker blocker(edtFilter_);
        edtFilter_->setText(item->text());
    });
    connect(lstBookmarks_, &QListWidget::itemDoubleClicked, acOk(), &QAction::trigger);
    resize(300, 320);
}

void TfrmKibDlgListBookmark::SetNames(const QStringList& names) {
    lstBookmarks_->clear();
    lstBookmarks_->addItems(names);
    // Preselecting the first name lets OK succeed at once; with no names there is no row to make
    // current.
    if (!names.isEmpty())
        lstBookmarks_->setCurrentRow(0);
}

int TfrmKibDlgListBookmark::Execute(const QStringList& names) {
    SetNames(names);
    return ShowModal();
}

void TfrmKibDlgListBookmark::showEvent(QShowEvent* event) {
    TfrmJovDialog::showEvent(event);
    // Shows the preselected name in the box, so that text and list agree when the dialog appears.
    if (const QListWidgetItem* item = lstBookmarks_->currentItem())
        edtFilter_->setText(item->text());
    edtFilter_->setFocus();
}

// A filter text without a match has cleared the selection, and OK is then refused. name_ changes
// only on acceptance, so after a cancel it keeps its earlier value.
void TfrmKibDlgListBookmark::acOkExecute() {
    const QListWidgetItem* item = lstBookmarks_->currentItem();
    if (!item || !item->isSelected()) {
        ShowInfoMessage(QStringLiteral("There is no bookmark selected."), this);
        edtFilter_->setFocus();
        return;
    }
    name_ = item->text();
    TfrmJovDialog::acOkExecute();
}
