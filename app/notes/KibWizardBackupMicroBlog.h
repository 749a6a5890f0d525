#pragma once

// Refreshes an account's following list (mode 1) or follower list (mode 3)
// from the service, then the pictures of its people; ends by itself when
// everything arrived.

#include "JovForms.h"
#include "JovNoteRecords.h"
#include "KibFriendTasks.h"

#include <memory>

class QLabel;
class QProgressBar;

class TfrmKibWizardBackupMicroBlog : public TfrmJovWizard {
public:
    explicit TfrmKibWizardBackupMicroBlog(
        QWidget* parent = nullptr, std::unique_ptr<IKibFriendTasks> tasks = MakeKibFriendTasks());
    ~TfrmKibWizardBackupMicroBlog() override;

    // True when the wizard ended with OK.
    bool Execute(int32_t accountId, uint8_t mode);
    // Reads the account and sends the first request without running
    // modally; false for an unknown account.
    bool Start(int32_t accountId, uint8_t mode);

    [[nodiscard]] uint8_t Mode() const { return mode_; }
    [[nodiscard]] int32_t TaskId() const { return taskId_; }
    [[nodiscard]] QLabel* lblProgressStatus() const { return status_; }
    [[nodiscard]] QProgressBar* pbStatus() const { return progress_; }
    // Whether the wizard has ended, and with OK.
    [[nodiscard]] bool Ended() const { return ended_; }
    [[nodiscard]] bool EndedOk() const { return endedOk_; }

    static constexpr int kProgressPage = 1;

private:
    void Answered(const TKibFriendTaskEventRec& event);
    void GroupComplete(const TKibFriendTaskEventRec& event);
    void PictureArrived();
    void CancelRequested();
    void End(bool ok);

    std::unique_ptr<IKibFriendTasks> tasks_;
    TVeyMicroBlogAccountRec account_;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    uint8_t mode_ = 0;
    int32_t taskId_ = 0;
    bool ended_ = false;
    bool endedOk_ = false;
};

// The account module's refresh runner: the following list with the flag,
// else the follower list; true when the wizard ended with OK.
bool RunKibMicroBlogBackupWizard(int32_t accountId, bool flag);
