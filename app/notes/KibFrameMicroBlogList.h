#pragma once

// The tree of the user's micro-blog accounts and their lists: the root,
// "Time Machine", and per account its Latest, Archive and Connections rows,
// each with the count of new messages where there are any.

#include "KibDataMicroBlogList.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TDataSetModel;

class TframMicroBlogList : public QWidget {
public:
    explicit TframMicroBlogList(QWidget* parent = nullptr);
    ~TframMicroBlogList() override;

    // The rows of the list module again (also after every change to them).
    void Reload();
    [[nodiscard]] TVeyNoteMicroBlogListInfoRec GetFocusedList() const;
    [[nodiscard]] int32_t GetFocusedId() const;
    [[nodiscard]] int32_t GetFocusedAccountId() const;
    // Kinds 0 to 2: the first row of the kind; others the account's row.
    bool LocateKind(int32_t accountId, int kind);
    // The id of that row without focusing it; 0 when there is none.
    [[nodiscard]] int32_t IdOfKind(int32_t accountId, int kind) const;
    bool LocateId(int32_t id);
    void SetNewUpdateCount(int32_t accountId, int32_t count);
    void ExcludeKinds(uint16_t mask);
    [[nodiscard]] QTreeView* Tree() const { return tree_; }
    // While no account exists the tree gives way to a panel inviting to set
    // one up.
    void ShowNoAccount(bool show);
    [[nodiscard]] bool NoAccountShown() const;
    [[nodiscard]] QWidget* NoAccountPanel() const { return noAccount_; }
    [[nodiscard]] QPushButton* SetupButton() const { return setup_; }
    // The row's shown text and whether it is bold (tests, the journey).
    [[nodiscard]] QString TitleOf(int32_t id) const;
    [[nodiscard]] bool IsBold(int32_t id) const;

    std::function<void(const TVeyNoteMicroBlogListInfoRec& list)> OnListSelected;
    std::function<void(int kind, int x, int y)> OnContextMenu;
    // Delete pressed without Shift, Ctrl or Alt on a row.
    std::function<void(const TVeyNoteMicroBlogListInfoRec& list)> OnDeleteKey;
    std::function<void()> OnSetupAccount;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildNoAccountPanel();
    void Rebuild();
    void Focused();
    [[nodiscard]] QStandardItem* ItemOf(int32_t id) const;

    QStackedLayout* stack_ = nullptr;
    QTreeView* tree_ = nullptr;
    QWidget* cover_ = nullptr;
    QWidget* noAccount_ = nullptr;
    QPushButton* setup_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    TDataSetModel* source_ = nullptr;
    TVeyNoteMicroBlogListDataController* counts_ = nullptr;
    QHash<int32_t, TVeyNoteMicroBlogListInfoRec> lists_;
    QHash<int32_t, QStandardItem*> items_;
    uint16_t excluded_ = 0;
    bool rebuilding_ = false;
};
