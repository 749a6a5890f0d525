#include "KibWizardImportPost.h"

#include "KibDataImportPostWizard.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibRoTaskError.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskNoteRecords.h"
#include "VeyBlogManagerRecords.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every blog account's blogs, ticked for the backup.
constexpr uint8_t kAllBlogsList = 7;
constexpr uint8_t kChoiceSkip = 0;
constexpr uint8_t kChoiceAll = 1;
constexpr uint8_t kChoiceLast = 2;

const char* const kKindNames[] = {"Post", "Page", "Comment"};

// One "Post Options" style group: its radio buttons in the order given, and
// the "Only last:" number box enabled only while that choice is made.
QGroupBox* ChoiceGroup(const QString& title, const QString& noun,
                       std::initializer_list<std::pair<QRadioButton**, const char*>> choices,
                       QRadioButton* last, QSpinBox*& count) {
    auto* box = new QGroupBox(title);
    auto* rows = new QVBoxLayout(box);
    for (const auto& [button, caption] : choices) {
        if (*button == last) {
            auto* row = new QHBoxLayout;
            row->addWidget(*button);
            count = new QSpinBox;
            count->setRange(1, 99999);
            count->setValue(10);
            count->setEnabled(false);
            row->addWidget(count);
            auto* word = new QLabel(noun);
            word->setEnabled(false);
            row->addWidget(word);
            row->addStretch(1);
            rows->addLayout(row);
            QObject::connect(*button, &QRadioButton::toggled, count, [count, word](bool on) {
                count->setEnabled(on);
                word->setEnabled(on);
            });
        } else {
            rows->addWidget(*button);
        }
        (*button)->setText(QString::fromLatin1(caption));
    }
    return box;
}

uint8_t ChoiceOf(const QRadioButton* all, const QRadioButton* last) {
    return last->isChecked() ? kChoiceLast : all->isChecked() ? kChoiceAll : kChoiceSkip;
}

QRadioButton* Radio(const char* name) {
    auto* button = new QRadioButton;
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The task manager's import events as they were before the wizard took them.
struct TfrmKibWizardImportPost::TSavedEvents {
    TKibRoTaskMessageEvent BatchStart;
    TKibRoTaskMessageEvent BlogStart;
    TKibRoTaskMessageEvent Progress;
    TKibRoTaskMessageEvent Count;
    TKibRoTaskMessageEvent Stored;
    TKibRoTaskMessageEvent Failed;
    std::function<void(const TVeyBlogImportPostCompleteArray*)> Batch;
};

TfrmKibWizardImportPost::TfrmKibWizardImportPost(QWidget* parent)
    : TfrmJovWizard(parent), data_(std::make_unique<TdmImportPostWizard>()) {
    setObjectName(QStringLiteral("frmKibWizardImportPost"));
    setWindowTitle(QStringLiteral("Post Backup"));
    SetFreeOnClose(false);

    // Blog selection.
    auto* blogs = new QVBoxLayout(cxtsMain());
    fraBlogTree = new TframSelectBlogListTree;
    fraBlogTree->SetSelectionColumnVisible(true);
    fraBlogTree->SetListKind(kAllBlogsList);
    blogs->addWidget(fraBlogTree, 1);
    auto* action = new QPushButton(QStringLiteral("&Action"));
    action->setObjectName(QStringLiteral("btnAction"));
    auto* menu = new QMenu(action);
    menu->addAction(QStringLiteral("&Select All"), this, [this] { fraBlogTree->CheckAll(true); });
    menu->addAction(QStringLiteral("&Unselect All"), this,
                    [this] { fraBlogTree->CheckAll(false); });
    menu->addAction(QStringLiteral("&New Blog Account..."), this, [this] {
        if (TdmMainFunction* f = dmMainFunction(); f && f->Hooks.RunBlogAccountWizard)
            (void)f->Hooks.RunBlogAccountWizard(1);
        fraBlogTree->Reload();
    });
    action->setMenu(menu);
    blogs->addWidget(action, 0, Qt::AlignLeft);

    // Options.
    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(QStringLiteral("cxtsOptions"));
    auto* options = new QVBoxLayout(optionsPage);
    rbPostAll = Radio("rbPostAll");
    rbPostLast = Radio("rbPostLast");
    rbPostSkip = Radio("rbPostSkip");
    options->addWidget(
        ChoiceGroup(QStringLiteral("Post Options"), QStringLiteral("posts"),
                    {{&rbPostAll, "All"}, {&rbPostLast, "Only last:"}, {&rbPostSkip, "Skip"}},
                    rbPostLast, edtPostCount));
    rbRepeatSkip = Radio("rbRepeatSkip");
    rbRepeatOverwrite = Radio("rbRepeatOverwrite");
    QSpinBox* unused = nullptr;
    options->addWidget(ChoiceGroup(QStringLiteral("Repeated Entry Options"), QString(),
                                   {{&rbRepeatSkip, "Skip"}, {&rbRepeatOverwrite, "Overwrite"}},
                                   nullptr, unused));
    rbCommentSkip = Radio("rbCommentSkip");
    rbCommentAll = Radio("rbCommentAll");
    rbCommentLast = Radio("rbCommentLast");
    options->addWidget(ChoiceGroup(
        QStringLiteral("Comment Options (supports WordPress and Blogger only)"),
        QStringLiteral("comments"),
        {{&rbCommentSkip, "Skip"}, {&rbCommentAll, "All"}, {&rbCommentLast, "Only last:"}},
        rbCommentLast, edtCommentCount));
    rbPageSkip = Radio("rbPageSkip");
    rbPageAll = Radio("rbPageAll");
    rbPageLast = Radio("rbPageLast");
    options->addWidget(ChoiceGroup(
        QStringLiteral("Page Options (supports WordPress only)"), QStringLiteral("pages"),
        {{&rbPageSkip, "Skip"}, {&rbPageAll, " All"}, {&rbPageLast, "Only last:"}}, rbPageLast,
        edtPageCount));
    options->addStretch(1);
    rbPostAll->setChecked(true);
    rbRepeatSkip->setChecked(true);
    rbCommentAll->setChecked(true);
    rbPageAll->setChecked(true);
    (void)AddPage(optionsPage);

    // Progress.
    auto* progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("cxtsProgress"));
    auto* progress = new QVBoxLayout(progressPage);
    lblBlog = new QLabel;
    lblBlog->setObjectName(QStringLiteral("lblBlog"));
    pbBlog = new QProgressBar;
    lblPost = new QLabel(QStringLiteral("Preparing..."));
    lblPost->setObjectName(QStringLiteral("lblPost"));
    pbPost = new QProgressBar;
    progress->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(lblBlog), static_cast<QWidget*>(pbBlog),
                       static_cast<QWidget*>(lblPost), static_cast<QWidget*>(pbPost)})
        progress->addWidget(w);
    progress->addStretch(1);
    (void)AddPage(progressPage);

    // Result.
    auto* resultPage = new QWidget;
    resultPage->setObjectName(QStringLiteral("cxtsResult"));
    auto* result = new QVBoxLayout(resultPage);
    auto* tabs = new QTabWidget;
    lstStatistics = new QTreeWidget;
    lstStatistics->setObjectName(QStringLiteral("lstStatistics"));
    lstStatistics->setRootIsDecorated(false);
    lstStatistics->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Blog Name"),
                                    QStringLiteral("Total"), QStringLiteral("Saved"),
                                    QStringLiteral("Skipped"), QStringLiteral("Failed")});
    lstFailed = new QTreeWidget;
    lstFailed->setObjectName(QStringLiteral("lstFailed"));
    lstFailed->setRootIsDecorated(false);
    lstFailed->setHeaderLabels(
        {QStringLiteral("Title"), QStringLiteral("Blog Name"), QStringLiteral("Error Details")});
    tabs->addTab(lstStatistics, QStringLiteral("Statistics"));
    tabs->addTab(lstFailed, QStringLiteral("Failed Result"));
    result->addWidget(tabs);
    (void)AddPage(resultPage);

    connect(acCancel(), &QAction::triggered, this, [this] {
        if (running_)
            CancelRun();
        else
            CancelWizard();
    });
    Attach();
    resize(560, 460);
    RegisterThemeClient();
}

TfrmKibWizardImportPost::~TfrmKibWizardImportPost() {
    Detach();
}

// The task manager's events, taken while the window lives and given back
// after, so that no late event reaches a freed window.
void TfrmKibWizardImportPost::Attach() {
    tasks_ = dmRoTaskManager();
    if (!tasks_)
        return;
    saved_ = std::make_unique<TSavedEvents>();
    TdmRoTaskManager& m = *tasks_;
    saved_->BatchStart = std::exchange(m.OnImportBatchStart, [this](WPARAM, LPARAM) {
        lblBlog->setText(QStringLiteral("Start processing %1 blog...").arg(blogs_));
        lblBlog->repaint();
        QThread::msleep(500);
        pbBlog->setMaximum(std::max(blogs_, 1));
    });
    saved_->BlogStart = std::exchange(m.OnTaskStart, [this](WPARAM blog, LPARAM kind) {
        BlogStarted(static_cast<int32_t>(blog), static_cast<uint8_t>(kind));
    });
    saved_->Progress = std::exchange(
        m.OnImportTaskProgress, [this](WPARAM percent, LPARAM) { pbPost->setValue(int(percent)); });
    saved_->Count = std::exchange(m.OnBlogTaskNotice,
                                  [this](WPARAM count, LPARAM) { ItemsCounted(int32_t(count)); });
    saved_->Stored = std::exchange(m.OnImportItemStored, [this](WPARAM, LPARAM) { ItemDone(); });
    saved_->Failed = std::exchange(m.OnImportPostComplete, [](WPARAM record, LPARAM) {
        const auto* r =
            reinterpret_cast<const TVeyRoTaskIndividualBlogListBackupCompleteInfoRec*>(record);
        if (r && r->Status.Result != kKibTaskSucceeded && r->Status.Error)
            r->Status.Error->Show();
    });
    saved_->Batch = std::exchange(
        m.OnImportPostBatchComplete,
        [this](const TVeyBlogImportPostCompleteArray* batch) { BatchComplete(batch); });
}

void TfrmKibWizardImportPost::Detach() {
    if (!tasks_ || !saved_ || dmRoTaskManager() != tasks_)
        return;
    TdmRoTaskManager& m = *tasks_;
    m.OnImportBatchStart = std::move(saved_->BatchStart);
    m.OnTaskStart = std::move(saved_->BlogStart);
    m.OnImportTaskProgress = std::move(saved_->Progress);
    m.OnBlogTaskNotice = std::move(saved_->Count);
    m.OnImportItemStored = std::move(saved_->Stored);
    m.OnImportPostComplete = std::move(saved_->Failed);
    m.OnImportPostBatchComplete = std::move(saved_->Batch);
    saved_.reset();
}

bool TfrmKibWizardImportPost::Execute() {
    ShowBlogPage();
    return ShowModal() == mrOk;
}

void TfrmKibWizardImportPost::ShowPage(int page) {
    static const struct {
        const char* Title;
        const char* Description;
        bool Back, Next, Cancel;
        const char* NextCaption;
    } kPages[] = {
        {"Select Web Diary", "Select the blogs that you would like to backup", false, true, true,
         "&Next"},
        {"Backup Options", "If you have no other preferences, you may accept the default settings",
         true, true, true, "Back&up"},
        {"Processing...", "Please wait...", false, false, true, ""},
        {"Import Result", "Below shows the result of all downloaded blogs", false, true, false,
         "&Finish"},
    };
    const auto& p = kPages[page];
    TJovPageInfoRec info;
    info.PageIndex = page;
    info.Title = QString::fromLatin1(p.Title);
    info.Description = QString::fromLatin1(p.Description);
    info.Back = {p.Back, 0, QStringLiteral("&Back"), true};
    info.Next = {p.Next, 0, QString::fromLatin1(p.NextCaption), page != kProgressPage};
    info.Cancel = {p.Cancel, 0, QStringLiteral("&Cancel"), true};
    ApplyPageInfo(info);
}

void TfrmKibWizardImportPost::ShowBlogPage() {
    fraBlogTree->Reload();
    ShowPage(kBlogPage);
}

void TfrmKibWizardImportPost::NextPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kBlogPage: {
            TVeySelectedBlogListInfoArray ticked;
            fraBlogTree->GetSelectedBlogs(ticked);
            if (fraBlogTree->GetBlogCount() == 0) {
                ShowInfoMessage(QStringLiteral("Please create at least one blog account.\r\nYou "
                                               "may click on the button \"Action\", then click "
                                               "'New Blog Account...' to create a new blog "
                                               "account."),
                                this);
                return;
            }
            if (ticked.isEmpty()) {
                ShowInfoMessage(QStringLiteral("Please select at least one blog."), this);
                return;
            }
            ShowPage(kOptionsPage);
            return;
        }
        case kOptionsPage:
            if (rbPostSkip->isChecked() && rbPageSkip->isChecked() && rbCommentSkip->isChecked()) {
                if (AskYesNo(QStringLiteral("You have selected to skip the back up for posts, "
                                            "pages and comments. Do you want to abort current "
                                            "backup operation?"),
                             this) == IDYES)
                    CancelWizard();
                return;
            }
            StartBackup();
            return;
        case kResultPage:
            FinishWizard();
            return;
        default:
            return;
    }
}

void TfrmKibWizardImportPost::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == kOptionsPage)
        ShowPage(kBlogPage);
}

void TfrmKibWizardImportPost::BuildRequest(TVeyNMImportBlogInputRec& request) const {
    request = {};
    request.Option3 = 1;
    request.Option4 = rbRepeatOverwrite->isChecked() ? 1 : 0;
    request.Option6 = 1;
    request.Posts = {ChoiceOf(rbPostAll, rbPostLast), edtPostCount->value()};
    request.Comments = {ChoiceOf(rbCommentAll, rbCommentLast), edtCommentCount->value()};
    request.Pages = {ChoiceOf(rbPageAll, rbPageLast), edtPageCount->value()};
    TVeySelectedBlogListInfoArray ticked;
    fraBlogTree->GetSelectedBlogs(ticked);
    for (const TVeySelectedBlogListInfoRec& blog : ticked)
        request.Blogs.append({blog.Id, 0});
}

void TfrmKibWizardImportPost::StartBackup() {
    lblBlog->setText(QStringLiteral("Retrieving blog info..."));
    lblPost->setText(QStringLiteral("Preparing to backup..."));
    pbBlog->setValue(0);
    pbPost->setValue(0);
    ShowPage(kProgressPage);
    blogsBegun_ = items_ = itemsDone_ = 0;
    TVeyNMImportBlogInputRec request;
    BuildRequest(request);
    blogs_ = static_cast<int>(request.Blogs.size());
    data_->ClearResults();
    // A kind the service never reports stays "Not Supported".
    for (const auto& blog : request.Blogs) {
        const TKibRoTaskImportLimitRec* kinds[] = {&request.Posts, &request.Pages,
                                                   &request.Comments};
        for (uint8_t kind = 0; kind < 3; ++kind)
            if (kinds[kind]->Choice != kChoiceSkip)
                data_->AddImportResult(blog.BlogId, -1, kind, -1, -1, -1);
    }
    if (!tasks_) {
        ShowErrorMessage(QStringLiteral("The blogs cannot be backed up: the network tasks are "
                                        "not running."),
                         this);
        ShowPage(kOptionsPage);
        return;
    }
    running_ = true;
    taskId_ = tasks_->ImportPosts(request);
    if (taskId_ == 0) {
        running_ = false;
        ShowErrorMessage(QStringLiteral("The blogs cannot be backed up now."), this);
        ShowPage(kOptionsPage);
    }
}

void TfrmKibWizardImportPost::CancelRun() {
    if (tasks_)
        (void)tasks_->CancelBlogTask(taskId_);
    pbBlog->hide();
    pbPost->hide();
    lblBlog->hide();
    lblPost->setText(QStringLiteral("Canceling task..."));
}

void TfrmKibWizardImportPost::closeEvent(QCloseEvent* event) {
    // The run ends through its batch event, with what was done.
    if (running_) {
        event->ignore();
        CancelRun();
        return;
    }
    TfrmJovWizard::closeEvent(event);
}

void TfrmKibWizardImportPost::BlogStarted(int32_t blogId, uint8_t kind) {
    kind_ = std::min<uint8_t>(kind, 2);
    if (kind_ == 0)
        ++blogsBegun_;
    QString name;
    fraBlogTree->GetBlogName(blogId, name);
    pbBlog->setValue(blogsBegun_);
    lblBlog->setText(
        QStringLiteral("Current Blog: %1 (%2 of %3)").arg(name).arg(blogsBegun_).arg(blogs_));
    static const char* const kDownloading[] = {"Downloading posts from server...",
                                               "Downloading pages from server...",
                                               "Downloading comments from server..."};
    lblPost->setText(QString::fromLatin1(kDownloading[kind_]));
    pbPost->setRange(0, 100);
    pbPost->setValue(0);
}

void TfrmKibWizardImportPost::ItemsCounted(int32_t count) {
    itemsDone_ = 0;
    items_ = count;
    pbPost->setRange(0, std::max(count, 1));
    pbPost->setValue(0);
    ShowItems();
}

void TfrmKibWizardImportPost::ItemDone() {
    ++itemsDone_;
    pbPost->setValue(std::min(itemsDone_, pbPost->maximum()));
    ShowItems();
}

void TfrmKibWizardImportPost::ShowItems() {
    lblPost->setText((kind_ == 2 ? QStringLiteral("Completed processing %1 of %2 comment(s).")
                                 : QStringLiteral("Completed processing %1 of %2 post(s)."))
                         .arg(itemsDone_)
                         .arg(items_));
}

void TfrmKibWizardImportPost::BatchComplete(const void* records) {
    const auto* batch = static_cast<const TVeyBlogImportPostCompleteArray*>(records);
    running_ = false;
    if (batch) {
        for (const TVeyBlogImportPostCompleteRec& r : *batch) {
            const uint8_t kind = std::min<uint8_t>(r.Stage, 2);
            data_->AddImportResult(r.BlogID, r.Total, kind, r.Existing, r.Failed, r.New);
            for (const TVeyFailedImportRec& failed : r.FailedItems)
                data_->AddFailedPost(kind, failed.Text1, failed.Text3,
                                     static_cast<uint8_t>(failed.Reason), r.BlogID, NoDateTime,
                                     failed.Text2);
        }
    }
    FillResults();
    ShowPage(kResultPage);
}

void TfrmKibWizardImportPost::FillResults() {
    const auto value = [](TClientDataSet& d, int row, const char* field) {
        return d.ValueAt(row, d.FieldIndex(QString::fromLatin1(field)));
    };
    // Below 0: the service did not report the kind.
    const auto count = [&](TClientDataSet& d, int row, const char* field, const QString& none) {
        const QVariant v = value(d, row, field);
        return v.isNull() || v.toInt() < 0 ? none : QString::number(v.toInt());
    };
    const auto blogName = [this](int32_t id) {
        QString name;
        fraBlogTree->GetBlogName(id, name);
        return name;
    };
    lstStatistics->clear();
    TClientDataSet& results = data_->cdsImportResult;
    const QString dash = QStringLiteral("-");
    for (int row = 0; row < results.RecordCount(); ++row) {
        const int kind = std::clamp(value(results, row, "PostType").toInt(), 0, 2);
        new QTreeWidgetItem(lstStatistics,
                            {QString::fromLatin1(kKindNames[kind]),
                             blogName(value(results, row, "BlogListLocalID").toInt()),
                             count(results, row, "TotalBlogFound", QStringLiteral("Not Supported")),
                             count(results, row, "TotalSuccessDownload", dash),
                             count(results, row, "TotalSkip", dash),
                             count(results, row, "TotalFailDownload", dash)});
    }
    lstFailed->clear();
    TClientDataSet& failed = data_->cdsFailedPost;
    for (int row = 0; row < failed.RecordCount(); ++row)
        new QTreeWidgetItem(lstFailed, {value(failed, row, "PostTitle").toString(),
                                        blogName(value(failed, row, "DBBlogListId").toInt()),
                                        value(failed, row, "ErrorMessage").toString()});
}

void InstallKibImportPostWizard() {
    if (TdmMainFunction* functions = dmMainFunction()) {
        functions->Hooks.RunImportPostWizard = [] {
            TfrmKibWizardImportPost wizard;
            return wizard.Execute() ? 1 : 0;
        };
        functions->UpdateActions();
    }
}
