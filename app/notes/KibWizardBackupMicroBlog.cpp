#include "KibWizardBackupMicroBlog.h"

#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibLibDlg.h"
#include "KibWizardAlertDetails.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

TfrmKibWizardBackupMicroBlog::TfrmKibWizardBackupMicroBlog(QWidget* parent,
                                                           std::unique_ptr<IKibFriendTasks> tasks)
    : TfrmJovWizard(parent), tasks_(std::move(tasks)) {
    setObjectName(QStringLiteral("frmKibWizardBackupMicroBlog"));
    auto* progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("cxtsProgress"));
    auto* layout = new QVBoxLayout(progressPage);
    status_ = new QLabel(progressPage);
    status_->setObjectName(QStringLiteral("lblProgressStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(progressPage);
    progress_->setObjectName(QStringLiteral("pbStatus"));
    layout->addStretch(1);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addStretch(1);
    AddPage(progressPage);
    connect(acCancel(), &QAction::triggered, this, [this] { CancelRequested(); });
    if (tasks_)
        tasks_->SetEventSink([this](const TKibFriendTaskEventRec& e) { Answered(e); });
    resize(480, 320);
}

TfrmKibWizardBackupMicroBlog::~TfrmKibWizardBackupMicroBlog() {
    if (tasks_)
        tasks_->SetEventSink({});
}

bool TfrmKibWizardBackupMicroBlog::Execute(int32_t accountId, uint8_t mode) {
    if (!Start(accountId, mode))
        return false;
    if (ended_)
        return endedOk_;
    return TfrmJovWizard::Execute();
}

bool TfrmKibWizardBackupMicroBlog::Start(int32_t accountId, uint8_t mode) {
    if (!dmMicroBlogAccount() || !dmMicroBlogAccount()->GetAccount(accountId, false, account_))
        return false;
    mode_ = mode == 1 ? 1 : 3;
    setWindowTitle(mode_ == 1 ? QStringLiteral("Refresh Following List")
                              : QStringLiteral("Refresh Follower List"));
    if (dmImages())
        dmImages()->AssignPng32ToImage(mode_ == 1 ? 84 : 43, imgNewPost());
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_->setText(QStringLiteral("Preparing to download..."));
    TJovPageInfoRec info;
    info.PageIndex = kProgressPage;
    info.Title = QStringLiteral("Requesting Service");
    info.Description = QStringLiteral("Connecting to server...");
    info.Back = {false, 0, QStringLiteral("&Back"), true};
    info.Next = {false, 0, QStringLiteral("&Next"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    ApplyPageInfo(info);
    if (!tasks_) {
        ShowErrorMessage(QStringLiteral("Microblog services are not available yet."), this);
        End(false);
        return true;
    }
    if (mode_ == 1) {
        status_->setText(QStringLiteral("Retrieving list of people that you follow..."));
        taskId_ = tasks_->BackupFriendGroup(account_);
    } else {
        status_->setText(QStringLiteral("Retrieving your follower count..."));
        taskId_ = tasks_->BackupProfileGroup(account_);
    }
    return true;
}

void TfrmKibWizardBackupMicroBlog::Answered(const TKibFriendTaskEventRec& event) {
    if (ended_)
        return;
    switch (event.Code) {
        case KibFriendEvent::UserGroupComplete:
            if (event.TaskId == taskId_ && taskId_ != 0)
                GroupComplete(event);
            break;
        case KibFriendEvent::UserGroupProgress:
            if (event.TaskId == taskId_ && (mode_ == 1 || mode_ == 3))
                progress_->setValue(std::clamp(event.Position, 0, progress_->maximum()));
            break;
        case KibFriendEvent::PictureDownloaded:
            if (mode_ == 2 || mode_ == 4)
                PictureArrived();
            break;
        default:
            break;
    }
}

void TfrmKibWizardBackupMicroBlog::GroupComplete(const TKibFriendTaskEventRec& event) {
    taskId_ = 0;
    if (event.Status.Result != kKibTaskSucceeded) {
        // An aborted task (the user's cancel) shows nothing.
        TKibErrorInfoRec error;
        if (event.Status.Error)
            event.Status.Error->GetErrorInfo(error);
        if (event.Status.Result != kKibTaskCancelled && error.ErrorType != 4 && event.Status.Error)
            event.Status.Error->Show();
        End(false);
        return;
    }
    if (event.Group == 1) {
        status_->setText(QStringLiteral("Retrieving Follower list..."));
        taskId_ = tasks_->BackupFollowerGroup(account_);
        return;
    }
    if (event.PictureCount <= 0) {
        End(true);
        return;
    }
    progress_->setRange(0, event.PictureCount);
    progress_->setValue(0);
    if (event.Group == 2) {
        status_->setText(QStringLiteral("Downloading your followings' pictures..."));
        mode_ = 2;
    } else {
        status_->setText(QStringLiteral("Downloading your followers' pictures..."));
        mode_ = 4;
    }
}

void TfrmKibWizardBackupMicroBlog::PictureArrived() {
    progress_->setValue(progress_->value() + 1);
    if (progress_->value() >= progress_->maximum())
        End(true);
}

void TfrmKibWizardBackupMicroBlog::CancelRequested() {
    if (ended_ || GetPageIndex() != kProgressPage) {
        End(false);
        return;
    }
    status_->setText(QStringLiteral("Terminating current task..."));
    if (mode_ == 2 || mode_ == 4) {
        // The downloads already running are not waited for.
        tasks_->CancelUserDetailDownload(account_.AccountId);
        End(false);
        return;
    }
    acCancel()->setEnabled(false);
    if (taskId_ != 0)
        tasks_->CancelMicroBlogTask(taskId_);
    else
        End(false);
}

void TfrmKibWizardBackupMicroBlog::End(bool ok) {
    if (ended_)
        return;
    ended_ = true;
    endedOk_ = ok;
    if (ok)
        FinishWizard();
    else
        CancelWizard();
}

bool RunKibMicroBlogBackupWizard(int32_t accountId, bool flag) {
    TfrmKibWizardBackupMicroBlog wizard;
    return wizard.Execute(accountId, flag ? 1 : 3);
}
