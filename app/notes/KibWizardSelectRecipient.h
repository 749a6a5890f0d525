#pragma once

// Where a micro-blog message goes: the target set (the user's accounts, or
// one account and users of its service), the "Send To" wizard that fills it
// and the publish records built from it.

#include "JovForms.h"
#include "KibDataMicroBlogList.h"
#include "KibDataType.h"
#include "KibRoTaskNoteRecords.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class TframMicroblogFriendCard;

struct TKibRecipientInfoRec {
    int32_t Id = 0;  // the account (mode 0) or the user (mode 1)
    QString Name;    // the account name or the user's Username
    QString DisplayName;
    QString UserId;  // on the service: a private message goes to it
    TDateTime ScheduleTime = NoDateTime;
};
using TKibRecipientInfoArray = QList<TKibRecipientInfoRec>;

// Mode 0: each recipient is one of the user's accounts; 1: one account and
// users of its service.
struct TKibSelectedRecipientInfo {
    uint8_t Mode = 0;
    TKibRecipientInfoArray Recipients;
    int32_t AccountId = 0;
    QString AccountName;
    QString DisplayText;
};

void AddRecipient(TKibSelectedRecipientInfo& targets, int32_t id, const QString& name,
                  const QString& displayName, const QString& userId, TDateTime scheduleTime);
void ClearRecipients(TKibSelectedRecipientInfo& targets);
[[nodiscard]] QString QuotedAccountName(const TKibSelectedRecipientInfo& targets);
[[nodiscard]] TKibAccountWithScheduleInfoArray ToAccountSchedules(
    const TKibSelectedRecipientInfo& targets);

// The source message's part of a record for an editor mode: the retweeted
// status, or the reply's sender and status.
void FillPublishSource(TVeyRoTaskPublisMicroBlogStatusRec& record, uint8_t mode,
                       const TJovNoteInfoRec& note);
// One record per recipient, without the note's text (the caller puts each
// note in); false and nothing added for an empty target set.
bool BuildPublishRecords(const TKibSelectedRecipientInfo& targets, uint8_t mode,
                         TVeyRoTaskPublisMicroBlogStatusArray& records, uint8_t& asText,
                         int& unscheduled);

// The accounts list the wizard hosts; the program gives the real one.
class IKibRecipientAccountList {
public:
    virtual ~IKibRecipientAccountList() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void SelectAccounts(const TKibAccountWithScheduleInfoArray& accounts) = 0;
    virtual void GetSelectedAccounts(TKibAccountWithScheduleInfoArray& accounts) = 0;
    [[nodiscard]] virtual int GetSelectedCount() = 0;
    virtual void SetSelectionColumnVisible(bool visible) = 0;
    [[nodiscard]] virtual bool SelectionMode() const = 0;
    virtual void ShowAllAccounts() = 0;
    virtual void ShowSelectedOnly() = 0;
    virtual void ShowSingleAccount(int32_t id, const QString& userName) = 0;
    virtual void FocusAccount(int32_t id) = 0;
    virtual void First() = 0;
    [[nodiscard]] virtual int32_t GetFocusedId() = 0;
    [[nodiscard]] virtual TDateTime GetFocusedScheduleTime() = 0;
    virtual void SelectAll() = 0;
    virtual void ClearSelection() = 0;
    virtual void FocusGrid() = 0;
    virtual void SetScheduleTime() = 0;

    std::function<void()> OnAccountDblClick;
};
using TKibRecipientAccountListFactory =
    std::function<std::unique_ptr<IKibRecipientAccountList>(QWidget* parent)>;
void SetKibRecipientAccountListFactory(TKibRecipientAccountListFactory factory);

class TfrmKibWizardSelectRecipient : public TfrmJovWizard {
public:
    explicit TfrmKibWizardSelectRecipient(QWidget* owner);
    ~TfrmKibWizardSelectRecipient() override;

    bool SelectAccounts(bool share, TKibSelectedRecipientInfo& targets, int32_t& interval,
                        bool selectionColumn);
    bool SelectRecipientUser(bool share, bool directMessage, TKibSelectedRecipientInfo& targets,
                             bool privateMessage);

    [[nodiscard]] IKibRecipientAccountList* AccountList() const { return accounts_.get(); }
    [[nodiscard]] TframMicroblogFriendCard* FriendCard() const { return friends_; }
    [[nodiscard]] QCheckBox* cxchkSchedulePost() const { return schedule_; }
    [[nodiscard]] QCheckBox* cxchkApplyPostInterval() const { return applyInterval_; }
    [[nodiscard]] QSpinBox* cxsedIntervalInMin() const { return interval_; }
    [[nodiscard]] QLineEdit* cxtedTargetUser() const { return targetUser_; }
    static constexpr int kMinInterval = 2;
    static constexpr int kMaxInterval = 144000;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void ShowAccountPage(TJovPageInfoRec& info);
    void ShowUserPage(TJovPageInfoRec& info, bool clear);
    void ShowSchedulePage(TJovPageInfoRec& info, bool fromUsers);
    void PlaceAccountList(QWidget* page);
    void SearchUsers();
    void UpdateUserNext();

    std::unique_ptr<IKibRecipientAccountList> accounts_;
    TframMicroblogFriendCard* friends_ = nullptr;
    QWidget* accountPage_ = nullptr;
    QWidget* accountHost_ = nullptr;
    QWidget* userPage_ = nullptr;
    QWidget* schedulePage_ = nullptr;
    QWidget* timeSheet_ = nullptr;
    QCheckBox* schedule_ = nullptr;
    QCheckBox* scheduleForUser_ = nullptr;
    QCheckBox* applyInterval_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QLineEdit* targetUser_ = nullptr;
    QWidget* action_ = nullptr;
    uint8_t kind_ = 0;
    bool share_ = false;
    bool directMessage_ = false;
    bool scheduleFromUsers_ = false;
};
