#include "KibWizardAddFriend.h"

#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "LannixMicroBlogAccountIntf.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

std::function<std::unique_ptr<IKibFriendTasks>()>& TasksFactory() {
    static std::function<std::unique_ptr<IKibFriendTasks>()> factory;
    return factory;
}

std::function<void(bool, int32_t, const QString&)>& FollowedNotice() {
    static std::function<void(bool, int32_t, const QString&)> notice;
    return notice;
}

}  // namespace

void SetKibFollowedNotice(
    std::function<void(bool follow, int32_t accountId, const QString& username)> notice) {
    FollowedNotice() = std::move(notice);
}

bool RunKibFollowWizard(bool follow, int32_t accountId, const QString& userId) {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    TVeyMicroBlogAccountRec account;
    if (!accounts || !accounts->GetAccount(accountId, false, account))
        return false;
    TVeyFollowFriendInfoRec request;
    request.AccountId = account.AccountId;
    request.AppKey = account.AppKey;
    request.PrivateKey = account.PrivateKey;
    request.HostId = accounts->GetHostId(accountId);
    request.AccountUserId = account.AccountUserId;
    request.Username = account.Username;
    request.DisplayName = account.DisplayName;
    request.Password = account.Password;
    request.Token = account.Token;
    request.TokenSecret = account.TokenSecret;
    request.Follow = follow ? 1 : 0;
    if (!userId.isEmpty()) {
        IPtr<ILannixMicroBlogAccount> store;
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetMicroBlogAccount(store.put());
        TVeyMicroBlogFriendInfoRec person;
        if (store)
            store->FindFriend(accountId, userId, person, 0);
        request.FriendUserId = userId;
        request.FriendUsername = person.UserName;
        request.FriendDisplayName = person.DisplayName;
    }
    TfrmKibWizardAddFriend wizard;
    if (wizard.Execute(request) != 0)
        return false;
    if (FollowedNotice())
        FollowedNotice()(follow, accountId, wizard.Request().FriendUsername);
    return true;
}

void SetKibFriendTasksFactory(std::function<std::unique_ptr<IKibFriendTasks>()> factory) {
    TasksFactory() = std::move(factory);
}

std::unique_ptr<IKibFriendTasks> MakeKibFriendTasks() {
    return TasksFactory() ? TasksFactory()() : nullptr;
}

TfrmKibWizardAddFriend::TfrmKibWizardAddFriend(QWidget* parent,
                                               std::unique_ptr<IKibFriendTasks> tasks)
    : TfrmJovWizard(parent), tasks_(std::move(tasks)) {
    setObjectName(QStringLiteral("frmKibWizardAddFriend"));
    if (dmImages())
        dmImages()->AssignPng32ToImage(84, imgNewPost());
    auto* namePage = new QVBoxLayout(cxtsMain());
    auto* label = new QLabel(QStringLiteral("Username:"), cxtsMain());
    name_ = new QLineEdit(cxtsMain());
    name_->setObjectName(QStringLiteral("edtUsername"));
    label->setBuddy(name_);
    namePage->addWidget(label);
    namePage->addWidget(name_);
    namePage->addStretch(1);

    auto* progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("cxtsProgress"));
    auto* progress = new QVBoxLayout(progressPage);
    status_ = new QLabel(progressPage);
    status_->setObjectName(QStringLiteral("lblProgressStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(progressPage);
    progress_->setObjectName(QStringLiteral("pbStatus"));
    progress_->setRange(0, 0);
    progress->addStretch(1);
    progress->addWidget(status_);
    progress->addWidget(progress_);
    progress->addStretch(1);
    AddPage(progressPage);

    // A running request is not cancelled: its answer finds no wizard.
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    if (tasks_)
        tasks_->SetEventSink([this](const TKibFriendTaskEventRec& e) { Answered(e); });
    resize(480, 320);
}

TfrmKibWizardAddFriend::~TfrmKibWizardAddFriend() {
    if (tasks_)
        tasks_->SetEventSink({});
}

int TfrmKibWizardAddFriend::Execute(const TVeyFollowFriendInfoRec& request) {
    Start(request);
    return TfrmJovWizard::Execute() ? 0 : 1;
}

void TfrmKibWizardAddFriend::Start(const TVeyFollowFriendInfoRec& request) {
    request_ = request;
    setWindowTitle(request_.Follow != 0 ? QStringLiteral("Follow A Friend")
                                        : QStringLiteral("Stop Following"));
    if (request_.Follow == 0) {
        StartStopping();
        return;
    }
    if (request_.FriendUserId.isEmpty() && request_.FriendUsername.trimmed().isEmpty()) {
        ShowNamePage();
        return;
    }
    name_->setText(request_.FriendUsername);
    StartFollowing();
}

void TfrmKibWizardAddFriend::ShowNamePage() {
    TJovPageInfoRec info;
    info.PageIndex = kNamePage;
    info.Title = QStringLiteral("Follow");
    info.Description = QStringLiteral("Add someone that you are interested to follow");
    info.Back = {false, 0, QStringLiteral("&Back"), true};
    info.Next = {true, 0, QStringLiteral("&Next"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    info.FocusControl = name_;
    ApplyPageInfo(info);
}

void TfrmKibWizardAddFriend::ShowProgressPage(const QString& status) {
    status_->setText(status);
    TJovPageInfoRec info;
    info.PageIndex = kProgressPage;
    info.Title = QStringLiteral("Requesting Service");
    info.Description = QStringLiteral("Connecting to server...");
    info.Back = {false, 0, QStringLiteral("&Back"), true};
    info.Next = {false, 0, QStringLiteral("&Next"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    ApplyPageInfo(info);
}

void TfrmKibWizardAddFriend::NextPage(int currentIndex, TJovPageInfoRec& info) {
    (void)info;
    if (currentIndex != kNamePage)
        return;
    if (name_->text().trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Username")),
                        this);
        name_->setFocus();
        return;
    }
    StartFollowing();
}

void TfrmKibWizardAddFriend::StartFollowing() {
    const QString typed = name_->text().trimmed();
    // Another name typed is not the person of the id: it goes by the name.
    if (typed.compare(request_.FriendUsername, Qt::CaseInsensitive) != 0)
        request_.FriendUserId.clear();
    request_.FriendUsername = typed;
    ShowProgressPage(QStringLiteral("Adding \"%1\" to your list...").arg(request_.FriendUsername));
    taskId_ = tasks_ ? tasks_->FollowFriend(request_) : 0;
    if (!tasks_) {
        ShowErrorMessage(QStringLiteral("Microblog services are not available yet."), this);
        ShowNamePage();
    }
}

void TfrmKibWizardAddFriend::StartStopping() {
    const QString name =
        request_.FriendDisplayName.isEmpty() ? request_.FriendUsername : request_.FriendDisplayName;
    ShowProgressPage(QStringLiteral("Removing \"%1\" from your list...").arg(name));
    taskId_ = tasks_ ? tasks_->UnfollowFriend(request_) : 0;
    if (!tasks_) {
        ShowErrorMessage(QStringLiteral("Microblog services are not available yet."), this);
        CancelWizard();
    }
}

void TfrmKibWizardAddFriend::Answered(const TKibFriendTaskEventRec& event) {
    if (event.Code != KibFriendEvent::FriendShipComplete || event.TaskId != taskId_ || taskId_ == 0)
        return;
    taskId_ = 0;
    if (event.Status.Result == kKibTaskCancelled)
        return;
    const QString name = event.FriendName.isEmpty() ? request_.FriendUsername : event.FriendName;
    if (event.Status.Result == kKibTaskSucceeded) {
        ShowInfoMessage(
            request_.Follow != 0
                ? QStringLiteral("\"%1\" has been successfully added to your list.").arg(name)
                : QStringLiteral("\"%1\" has been removed from your list.").arg(name),
            this);
        FinishWizard();
        return;
    }
    if (event.Status.Error)
        event.Status.Error->Show();
    else
        ShowErrorMessage(QStringLiteral("The request failed."), this);
    name_->setText(request_.FriendUsername);
    ShowNamePage();
}
