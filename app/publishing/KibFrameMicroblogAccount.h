#pragma once

// The user's micro-blog accounts with a tick and a publish time each, for
// the windows that send a status; an invitation to set one up when there
// is none. The rows belong to the micro-blog list module. UI thread only.

#include "DateTime.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;

struct TVeyMicroBlogAccountSimpleInfoRec {
    int32_t ListId = 0;
    int32_t HostId = 0;
    QString Name;
    TDateTime ScheduleTime = NoDateTime;
};
using TVeyMicroBlogAccountSimpleInfoArray = QList<TVeyMicroBlogAccountSimpleInfoRec>;

struct TVeyMicroBlogAccountHostInfoInfoRec {
    int32_t ListId = 0;
    QString Name;
    TVeyMicroBlogServerInfoRec Service;
};

class TframMicroblogAccount : public QWidget {
public:
    enum {
        colIcon,
        colName,
        colUserAtAccount,
        colHomepage,
        colSelection,
        colScheduleDateTime,
        colClearSchedule,
        colSetSchedule
    };

    explicit TframMicroblogAccount(QWidget* owner);
    ~TframMicroblogAccount() override;

    void First();
    void FocusAccount(int32_t id);
    [[nodiscard]] int32_t GetFocusedId();
    void GetFocusedAccount(TVeyMicroBlogAccountSimpleInfoRec& account);
    void GetFocusedAccountHostInfo(TVeyMicroBlogAccountHostInfoInfoRec& info);
    void GetSelectedAccounts(TVeyMicroBlogAccountSimpleInfoArray& accounts);
    [[nodiscard]] int GetSelectedCount();
    void SelectAccounts(const TKibAccountWithScheduleInfoArray& accounts);
    void SelectAll();
    void ClearSelection();
    void FocusGrid();
    void SetSelectionColumnVisible(bool visible);
    void ShowAllAccounts();
    void ShowSelectedOnly();
    void ShowSingleAccount(int32_t id, const QString& userName);
    void SetScheduleTime();
    void ClearScheduleTime();

    std::function<void(int32_t listId)> OnAccountDblClick;
    std::function<void(int selected)> OnSelectionChanged;
    // The popup parent of the schedule dialog; empty: the active window.
    QWidget* OwnerWindow = nullptr;
    // The set-up button's wizard (kind 1); empty: the program's wizard.
    std::function<void()> OnSetup;

    [[nodiscard]] QTableView* cxgdbtvMicroBlogAccount() const { return grid_; }
    [[nodiscard]] QWidget* lmdpnfNoMicroblogAccount() const { return panel_; }
    [[nodiscard]] QPushButton* btnSetup() const { return setup_; }
    [[nodiscard]] TVeyNoteMicroBlogListDataController* Controller() const { return controller_; }
    [[nodiscard]] bool SelectionMode() const { return selectionMode_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void NotifySelectionChanged();
    void UpdatePanel();
    void PlacePanel();
    void SetScheduleColumnsVisible(bool visible);
    void FocusRow(int row);
    void SyncFocus();
    void FollowTicks(int first, int last);
    void Retick();

    TVeyNoteMicroBlogListDataController* controller_ = nullptr;
    TDataSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* lblNoAccount_ = nullptr;
    QPushButton* setup_ = nullptr;
    bool selectionMode_ = true;
    bool singleAccountView_ = false;
    bool toggling_ = false;
    int observer_ = 0;
    QHash<int32_t, bool> ticked_;
};
