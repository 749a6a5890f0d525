#pragma once

// The follow wizard: follows a person by name, or stops following one,
// through the micro-blog service.

#include "JovForms.h"
#include "KibFriendTasks.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;

class TfrmKibWizardAddFriend : public TfrmJovWizard {
public:
    explicit TfrmKibWizardAddFriend(QWidget* parent = nullptr,
                                    std::unique_ptr<IKibFriendTasks> tasks = MakeKibFriendTasks());
    ~TfrmKibWizardAddFriend() override;

    // 0 when the wizard ended with OK, else 1.
    int Execute(const TVeyFollowFriendInfoRec& request);
    // Shows the first page or starts the request without running modally
    // (Execute runs this, then the dialog).
    void Start(const TVeyFollowFriendInfoRec& request);

    [[nodiscard]] QLineEdit* edtUsername() const { return name_; }
    [[nodiscard]] QLabel* lblProgressStatus() const { return status_; }
    [[nodiscard]] int32_t TaskId() const { return taskId_; }
    [[nodiscard]] const TVeyFollowFriendInfoRec& Request() const { return request_; }

    static constexpr int kNamePage = 0;
    static constexpr int kProgressPage = 1;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void ShowNamePage();
    void ShowProgressPage(const QString& status);
    void StartFollowing();
    void StartStopping();
    void Answered(const TKibFriendTaskEventRec& event);

    std::unique_ptr<IKibFriendTasks> tasks_;
    TVeyFollowFriendInfoRec request_;
    QLineEdit* name_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    int32_t taskId_ = 0;
};

// The account module's follow runner: the wizard for a person of the
// account, found by its service id (none: the name page); true when it ended
// with OK, after which the notice tells the program.
bool RunKibFollowWizard(bool follow, int32_t accountId, const QString& userId);
void SetKibFollowedNotice(
    std::function<void(bool follow, int32_t accountId, const QString& username)> notice);
