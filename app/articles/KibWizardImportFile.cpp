/*
 * Leads the user from a list of files through a choice of tags to the import and its counts. The
 * rows live in files_, and display_ is a second cursor on them that feeds the grid, so a status
 * written through one shows through the other. StartImport copies the rows into a request for the
 * thread, whose callbacks return as window messages or direct calls that update rows and progress.
 * A single grid is moved from page to page. While importing_ is set, cancelling or closing only
 * asks the thread to stop; the finish or error message clears it.
 */
#include "KibWizardImportFile.h"

#include "CoreLog.h"
#include "DataSetModel.h"
#include "JebGlimmora.h"
#include "JovArticleTaskIntf.h"
#include "KibDataArticle.h"
#include "KibDataArticleTag.h"
#include "KibFrameArticleTag.h"
#include "KibLibDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <mutex>

namespace {

// One lock for every row update of every wizard.
std::mutex statusMutex;

// SetFileStatus indexes this list with a status value, so the order must follow the values of the
// kImport status constants.
const char* const kStatusTexts[] = {"Waiting...", "Importing...", "Successful", "Failed",
                                    "Aborted"};

// These extensions are the ones ImportFileTypeOf accepts. Change both together, or a type is
// either not offered in the dialog or turned down by AddFile.
const QString kFilter = QStringLiteral(
    "Supported File Formats (*.jebdoc *.rtf *.txt *.htm *.html);;Tesmar Documents (*.jebdoc);;"
    "RTF Files (*.rtf);;Text Files (*.txt);;HTML (*.htm *.html)");

}  // namespace

// The steps take their copy of the task before it is moved into task_. Only this constructor sets
// task_, so a wizard built from bare steps notifies no task when it goes.
TfrmKibWizardImportFile::TfrmKibWizardImportFile(IPtr<IJovArticleTaskUI> task, QWidget* parent)
    : TfrmKibWizardImportFile(ArticleTaskImportSteps(task), parent) {
    task_ = std::move(task);
}

TfrmKibWizardImportFile::TfrmKibWizardImportFile(TKibImportSteps steps, QWidget* parent)
    : TfrmJovWizard(parent), steps_(std::move(steps)) {
    setObjectName(QStringLiteral("frmKibWizardImportFile"));
    setWindowTitle(QStringLiteral("Import Files"));
    files_.AddField(QStringLiteral("FileId"), TFieldType::Integer);
    files_.AddField(QStringLiteral("ImportFile"), TFieldType::String, 500);
    files_.AddField(QStringLiteral("FileImportStatus"), TFieldType::Integer);
    files_.AddField(QStringLiteral("FileType"), TFieldType::Integer);
    files_.AddField(QStringLiteral("ErrorMessage"), TFieldType::String, 200);
    files_.CreateDataSet();
    // The clone keeps a position of its own, so lookups through files_ do not move the cursor that
    // the delete button uses.
    display_.CloneCursor(files_, true);
    thread_ = std::make_unique<TKibThreadImportFile>();
    // The callbacks are set while the thread is idle; it begins work only when StartImport calls
    // Start.
    ConnectThread();
    Build();
    connect(acCancel(), &QAction::triggered, this, [this] { CancelClick(); });
}

// The order counts: the thread goes first, while the rows, labels and window that its callbacks
// use still exist, then the grid's model, and the task is told last.
TfrmKibWizardImportFile::~TfrmKibWizardImportFile() {
    // The thread's last calls run here while the wait delivers them.
    thread_.reset();
    // The list model watches display_, which dies before the child widgets.
    if (grid_) {
        QAbstractItemModel* model = grid_->model();
        grid_->setModel(nullptr);
        delete model;
    }
    if (task_)
        task_->NotifyWindowClosed();
}

// The pages must be added in the order of TPage, because NextPage and PreviousPage compare the
// current index with those values.
void TfrmKibWizardImportFile::Build() {
    resize(620, 460);
    pages_[pgFileList] = cxtsMain();
    auto* listLayout = new QVBoxLayout(pages_[pgFileList]);
    auto* row = new QHBoxLayout();
    fileName_ = new QLineEdit(pages_[pgFileList]);
    fileName_->setObjectName(QStringLiteral("edtFileName"));
    auto* browse = new QPushButton(QStringLiteral("..."), pages_[pgFileList]);
    auto* add = new QPushButton(QStringLiteral("&Add"), pages_[pgFileList]);
    add->setObjectName(QStringLiteral("btnAdd"));
    auto* remove = new QPushButton(QStringLiteral("&Delete"), pages_[pgFileList]);
    remove->setObjectName(QStringLiteral("btnDelete"));
    row->addWidget(fileName_, 1);
    row->addWidget(browse);
    row->addWidget(add);
    row->addWidget(remove);
    listLayout->addLayout(row);
    connect(fileName_, &QLineEdit::returnPressed, this, [this] { AddFromBox(); });
    connect(add, &QPushButton::clicked, this, [this] { AddFromBox(); });
    connect(browse, &QPushButton::clicked, this, [this] { OpenFileDialog(); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QModelIndex index = grid_->currentIndex();
        auto* model = dynamic_cast<TDataSetModel*>(grid_->model());
        if (!index.isValid() || !model)
            return;
        // The grid's current row and the position of display_ are separate things, so the cursor
        // is moved to the chosen row before the delete.
        display_.GotoBookmark(model->BookmarkOfRow(index.row()));
        display_.Delete();
    });

    grid_ = new QTableView(pages_[pgFileList]);
    grid_->setObjectName(QStringLiteral("grdFiles"));
    // The second column shows ErrorMessage under the caption "Status": that field holds the status
    // text for each state, not just for errors.
    auto* files = new TDataSetModel(
        display_, {QStringLiteral("ImportFile"), QStringLiteral("ErrorMessage")}, grid_);
    files->SetCaptions({QStringLiteral("File"), QStringLiteral("Status")});
    grid_->setModel(files);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->resizeSection(1, 200);
    listLayout->addWidget(grid_, 1);

    pages_[pgTags] = new QWidget(this);
    auto* tagLayout = new QVBoxLayout(pages_[pgTags]);
    // Without the tag module the page holds only a label and tagView_ is not created; StartImport
    // tests for this and uses tags_ instead.
    if (dmArticleTag()) {
        tagView_ = new TframArticleTagView(pages_[pgTags], true);
        tagView_->SetShowRoot(false);
        tagView_->SetShowHeaders(false);
        tagView_->SetBorder(true);
        tagView_->SetShowDeleteColumn(false);
        tagView_->SetShowSelection(true);
        // Bound, the view lists the store's tags to tick, as the editor's does.
        tagView_->BindFields();
        tagView_->ShowUserTagsOnly();
        // A bound view works on the store's own check marks, so ticks left by an earlier use are
        // cleared before the user begins.
        tagView_->SetSelectedTags({});
        tagLayout->addWidget(tagView_, 1);
        auto* addTag = new QPushButton(QStringLiteral("Add Tag"), pages_[pgTags]);
        connect(addTag, &QPushButton::clicked, this, [this] { tagView_->AskAndAddTag(); });
        tagLayout->addWidget(addTag, 0, Qt::AlignLeft);
    } else {
        tagLayout->addWidget(new QLabel(QStringLiteral("No tags to offer."), pages_[pgTags]));
    }
    AddPage(pages_[pgTags]);

    pages_[pgProgress] = new QWidget(this);
    auto* progressLayout = new QVBoxLayout(pages_[pgProgress]);
    progress_ = new QProgressBar(pages_[pgProgress]);
    progress_->setObjectName(QStringLiteral("pbOverall"));
    progressLabel_ = new QLabel(pages_[pgProgress]);
    progressLabel_->setObjectName(QStringLiteral("lblOverall"));
    progressLabel_->setWordWrap(true);
    progressLayout->addWidget(progress_);
    progressLayout->addWidget(progressLabel_);
    AddPage(pages_[pgProgress]);

    pages_[pgResult] = new QWidget(this);
    auto* resultLayout = new QVBoxLayout(pages_[pgResult]);
    auto* countsGrid = new QGridLayout();
    const char* const captions[] = {"Successful:", "Failed:", "Aborted:"};
    // Each caption sits beside its number: captions in columns 0, 2 and 4, numbers in 1, 3 and 5.
    // CountLabel and the finish message rely on the order succeeded, failed, aborted.
    for (int i = 0; i < 3; ++i) {
        countsGrid->addWidget(new QLabel(QString::fromLatin1(captions[i]), pages_[pgResult]), 0,
                              i * 2);
        counts_Labels_[i] = new QLabel(QStringLiteral("0"), pages_[pgResult]);
        countsGrid->addWidget(counts_Labels_[i], 0, i * 2 + 1);
    }
    resultLayout->addLayout(countsGrid);
    AddPage(pages_[pgResult]);
    SetTabsVisible(false);
}

// A status without a counter, such as queued or importing, gives null, so a caller has to check
// the result.
QLabel* TfrmKibWizardImportFile::CountLabel(int status) const {
    if (status == kImportSucceeded)
        return counts_Labels_[0];
    if (status == kImportFailed)
        return counts_Labels_[1];
    return status == kImportAborted ? counts_Labels_[2] : nullptr;
}

// The thread runs these callbacks on the UI thread and waits for them. Each message is therefore
// handled before SendMessage returns, and the pointers it carries to the result, counts or error
// stay valid for that time.
void TfrmKibWizardImportFile::ConnectThread() {
    thread_->OnImportStart = [this](int count) {
        (void)SendMessage(Handle(), WM_KIB_IMPORT_STARTED, static_cast<WPARAM>(count), 0);
    };
    thread_->OnFileStart = [this](int32_t fileId) { SetFileStatus(fileId, kImportImporting); };
    thread_->OnFileComplete = [this](TJovImportFileCompleteRec& result) {
        (void)SendMessage(Handle(), WM_KIB_IMPORT_FILE_COMPLETE, reinterpret_cast<WPARAM>(&result),
                          0);
    };
    // The number written back through the reference becomes the Aborted count that the finish
    // message delivers.
    thread_->OnCancelled = [this](int32_t& aborted) { aborted = AbortQueued(); };
    thread_->OnImportFinish = [this](uint8_t kind, TKibImportCountsRec& counts) {
        (void)SendMessage(Handle(), WM_KIB_IMPORT_FINISHED, kind,
                          reinterpret_cast<LPARAM>(&counts));
    };
    thread_->OnImportError = [this](const QString& error) {
        (void)SendMessage(Handle(), WM_KIB_IMPORT_ERROR, reinterpret_cast<WPARAM>(&error), 0);
    };
}

// Shows the first page without entering a modal loop, which Execute adds. The mode only decides
// whether the last page's button reads Continue or Close.
void TfrmKibWizardImportFile::Prepare(bool continueMode) {
    continueMode_ = continueMode;
    ShowPage(pgFileList);
}

void TfrmKibWizardImportFile::Execute(bool continueMode) {
    Prepare(continueMode);
    (void)ShowModal();
}

// The page value indexes both text lists, so a new page needs an entry in each. Back is offered on
// the tag page only, Next on the first two pages, and on the tag page it reads Import because it
// starts the work.
void TfrmKibWizardImportFile::ShowPage(TPage page) {
    static const char* const titles[] = {"File List", "Tag Entry", "Importing File",
                                         "Import Result"};
    static const char* const descriptions[] = {
        "Prepare a list of files to be imported", "Add tags to organize Pennolo entries",
        "Please wait while importing your files",
        "Move your mouse over the icons to see the status of imported files"};
    TJovPageInfoRec info;
    info.PageIndex = page;
    info.Title = QString::fromLatin1(titles[page]);
    info.Description = QString::fromLatin1(descriptions[page]);
    info.Back = {page == pgTags, 0, QStringLiteral("< &Back"), true};
    info.Next = {page <= pgTags, 0,
                 page == pgTags ? QStringLiteral("&Import") : QStringLiteral("&Next"), true};
    QString cancel = QStringLiteral("&Cancel");
    if (page == pgResult)
        cancel = continueMode_ ? QStringLiteral("&Continue") : QStringLiteral("&Close");
    info.Cancel = {true, 0, cancel, true};
    info.FocusControl = page == pgFileList ? fileName_ : nullptr;
    ApplyPageInfo(info);
}

void TfrmKibWizardImportFile::NextPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == pgFileList) {
        // With an empty list the wizard stays on this page even if files are chosen in the dialog,
        // so the user sees the list before pressing Next again.
        if (files_.RecordCount() == 0) {
            ShowInfoMessage(QStringLiteral("No file is selected yet."), this);
            OpenFileDialog();
            return;
        }
        ShowPage(pgTags);
    } else if (currentIndex == pgTags) {
        StartImport();
    }
}

void TfrmKibWizardImportFile::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == pgTags)
        ShowPage(pgFileList);
}

void TfrmKibWizardImportFile::AddFromBox() {
    const QString path = fileName_->text().trimmed();
    if (path.isEmpty()) {
        OpenFileDialog();
        return;
    }
    // Existence is tested here because AddFile judges a path by its extension alone. On either
    // failure the box keeps its text for the user to correct.
    if (!QFileInfo::exists(path)) {
        ShowInfoMessage(QStringLiteral("The file path is invalid."), this);
        return;
    }
    if (!AddFile(path)) {
        ShowInfoMessage(QStringLiteral("This is file type is not supported."), this);
        return;
    }
    fileName_->clear();
    fileName_->setFocus();
}

// False means an unsupported type only; a file that is already listed returns true and adds no
// second row.
bool TfrmKibWizardImportFile::AddFile(const QString& path) {
    const uint8_t type = ImportFileTypeOf(path);
    if (type == 0)
        return false;
    // The full path makes duplicates comparable: "a.txt" and the same file with its whole
    // directory become one entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (files_.Locate(QStringLiteral("ImportFile"), full))
        return true;
    files_.Append();
    // Ids come from a running counter, not from the row number, so deleting a row leaves the
    // others' ids unchanged. The thread's callbacks find their rows by this id.
    files_.SetFieldValue(QStringLiteral("FileId"), nextFileId_++);
    files_.SetFieldValue(QStringLiteral("ImportFile"), full);
    files_.SetFieldValue(QStringLiteral("FileImportStatus"), kImportQueued);
    files_.SetFieldValue(QStringLiteral("FileType"), type);
    files_.SetFieldValue(QStringLiteral("ErrorMessage"), QString::fromLatin1(kStatusTexts[0]));
    files_.Post();
    return true;
}

void TfrmKibWizardImportFile::OpenFileDialog() {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Select File"), QString(), kFilter);
    // A type that AddFile turns down is passed over without a message, and a cancelled dialog
    // returns an empty list, which adds nothing.
    for (const QString& path : chosen)
        (void)AddFile(path);
    fileName_->clear();
}

void TfrmKibWizardImportFile::MoveGridTo(QWidget* page) {
    grid_->setParent(page);
    page->layout()->addWidget(grid_);
    // Qt hides a widget when its parent changes, so the grid has to be shown again.
    grid_->show();
}

void TfrmKibWizardImportFile::StartImport() {
    // The flag stays set once the import has begun, so a further call does nothing.
    if (started_)
        return;
    started_ = true;
    // Set before the thread starts, so that a cancel or close arriving early already finds the
    // import marked as running.
    importing_ = true;
    MoveGridTo(pages_[pgProgress]);
    ShowPage(pgProgress);
    // This has to follow ShowPage, which applies button states of its own. Only the last of the
    // three, Cancel, stays enabled.
    SetButtonsEnabled(false, false, true);

    TKibImportFileInfoRec request;
    request.EditorKind = 0;
    if (tagView_)
        tagView_->GetSelectedTags(request.Tags);
    else
        request.Tags = tags_;
    // Copies what the worker needs into the request, so it works from this list and does not read
    // the dataset from its own thread.
    for (int row = 0; row < display_.RecordCount(); ++row) {
        TKibImportFileRec file;
        file.FileId = display_.ValueAt(row, display_.FieldIndex(QStringLiteral("FileId"))).toInt();
        file.FileType = static_cast<uint8_t>(
            display_.ValueAt(row, display_.FieldIndex(QStringLiteral("FileType"))).toInt());
        file.FilePath =
            display_.ValueAt(row, display_.FieldIndex(QStringLiteral("ImportFile"))).toString();
        request.Files.append(file);
    }
    thread_->Start(request, steps_);
}

// Finds the row by id, rewrites its status and returns the cursor to where it stood. An id with no
// row changes nothing. The lock is not recursive, so a caller must not already hold it.
void TfrmKibWizardImportFile::SetFileStatus(int32_t fileId, int status, const QString& error) {
    std::lock_guard lock(statusMutex);
    const TBookmark current = files_.GetBookmark();
    if (!files_.Locate(QStringLiteral("FileId"), fileId))
        return;
    QString text = QString::fromLatin1(kStatusTexts[status]);
    // A success can carry a note too, as when bytes of a text file were replaced. A failure with
    // the error "x" reads "Failed: x".
    if ((status == kImportFailed || status == kImportSucceeded) && !error.isEmpty())
        text += QStringLiteral(": ") + error;
    files_.Edit();
    files_.SetFieldValue(QStringLiteral("FileImportStatus"), status);
    // Cut to the 200 characters that the field was declared with.
    files_.SetFieldValue(QStringLiteral("ErrorMessage"), text.left(200));
    files_.Post();
    if (current != 0 && files_.BookmarkValid(current))
        files_.GotoBookmark(current);
}

// Counts one file as dealt with, whether imported, failed or aborted. With five files, two
// completed and three aborted, the label ends at "5 of 5".
void TfrmKibWizardImportFile::Advance() {
    progress_->setValue(progress_->value() + 1);
    progressLabel_->setText(
        QStringLiteral("%1 of %2").arg(progress_->value()).arg(progress_->maximum()));
}

int32_t TfrmKibWizardImportFile::AbortQueued() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    files_.DisableControls();
    // The ids are gathered before any row is changed, because SetFileStatus moves the files_
    // cursor and alters the very status tested here. Files already completed keep their result.
    QList<int32_t> queued;
    for (int row = 0; row < files_.RecordCount(); ++row)
        if (files_.ValueAt(row, files_.FieldIndex(QStringLiteral("FileImportStatus"))).toInt() ==
            kImportQueued)
            queued.append(files_.ValueAt(row, files_.FieldIndex(QStringLiteral("FileId"))).toInt());
    for (int32_t fileId : queued) {
        SetFileStatus(fileId, kImportAborted);
        Advance();
    }
    files_.EnableControls();
    QApplication::restoreOverrideCursor();
    return static_cast<int32_t>(queued.size());
}

// The pointers in these messages are valid only during the call, so whatever is needed later, such
// as the counts, is copied out.
LRESULT TfrmKibWizardImportFile::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KIB_IMPORT_STARTED:
            // One step per file, which is why Advance adds exactly 1.
            progress_->setRange(0, static_cast<int>(wParam));
            progress_->setValue(0);
            progressLabel_->setText(QStringLiteral("%1 of %2").arg(0).arg(progress_->maximum()));
            return 0;
        case WM_KIB_IMPORT_FILE_COMPLETE: {
            const auto& result = *reinterpret_cast<const TJovImportFileCompleteRec*>(wParam);
            if (result.Success) {
                TJebGlimmora* controller = JebGlimmora();
                // The article is reloaded only when the controller has started and the article
                // module exists; the row's status is updated in either case.
                if (controller && controller->Started() && dmArticle())
                    dmArticle()->ReloadArticle(result.ArticleInfo);
                SetFileStatus(result.FileId, kImportSucceeded, result.ErrorText);
            } else {
                SetFileStatus(result.FileId, kImportFailed, result.ErrorText);
            }
            Advance();
            return 0;
        }
        // This message also ends a cancelled import. Clearing importing_ is what lets the Cancel
        // button, now Close or Continue, shut the window.
        case WM_KIB_IMPORT_FINISHED: {
            importing_ = false;
            counts_ = *reinterpret_cast<const TKibImportCountsRec*>(lParam);
            counts_Labels_[0]->setText(QString::number(counts_.Succeeded));
            counts_Labels_[1]->setText(QString::number(counts_.Failed));
            counts_Labels_[2]->setText(QString::number(counts_.Aborted));
            MoveGridTo(pages_[pgResult]);
            ShowPage(pgResult);
            SetButtonsEnabled(false, false, true);
            return 0;
        }
        case WM_KIB_IMPORT_ERROR:
            // The progress page keeps the message and lets the user leave.
            importing_ = false;
            progressLabel_->setText(*reinterpret_cast<const QString*>(wParam));
            SetCancelCaption(0, QStringLiteral("&Close"));
            SetButtonsEnabled(false, false, true);
            return 0;
        default:
            return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    }
}

void TfrmKibWizardImportFile::CancelClick() {
    // During an import this only sets the thread's flag. The wizard stays open, and the finish
    // message moves it to the result page once the current file is through.
    if (importing_) {
        thread_->Cancel();
        return;
    }
    CancelWizard();
    // A wizard shown without a modal loop has none to end, so its window is closed directly.
    if (!IsShownModal())
        close();
}

void TfrmKibWizardImportFile::closeEvent(QCloseEvent* event) {
    if (importing_) {
        // The import ends first; the wizard must outlive its thread.
        thread_->Cancel();
        event->ignore();
        return;
    }
    TfrmJovWizard::closeEvent(event);
}

// Escape in a Qt dialog calls reject without passing through closeEvent, so a running import has
// to be guarded here as well.
void TfrmKibWizardImportFile::reject() {
    if (importing_) {
        thread_->Cancel();
        return;
    }
    TfrmJovWizard::reject();
}
