#pragma once

// The focus friends to pick a message filter from: the "All" row and the
// friends the user focused on for the shown account. Friends the user
// pinned (type 2) carry a remove button.

#include "KibDataMicroBlogList.h"

#include <QList>
#include <QWidget>
#include <functional>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

class TframMicroblogFriendList : public QWidget {
public:
    explicit TframMicroblogFriendList(QWidget* parent = nullptr);
    ~TframMicroblogFriendList() override;

    // The rows of the account again.
    void ShowAccount(int32_t accountId);
    void Prepare() { ShowAccount(account_); }
    bool LocateFriend(int32_t id);
    // The friend's filter; an unknown id gives the "All" row's.
    void GetFocusFriendFilter(int32_t id, TVeyMicroBlogFocusFriendFilterInfoRec& filter);
    // Whether the account's rows hold the friend.
    [[nodiscard]] bool HasFriend(int32_t id) const;
    void FullExpand();

    [[nodiscard]] QTreeView* Tree() const { return tree_; }
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] int RowOf(int32_t id) const;
    // Rows count top to bottom over the expanded tree. Column 0 picks the
    // row's friend; column 1 removes a pinned friend.
    void ClickRow(int row, int column);

    std::function<void(const TVeyMicroBlogFocusFriendFilterInfoRec& filter)> OnFriendSelected;

    static constexpr int kRemoveColumn = 1;

private:
    void Rebuild();
    [[nodiscard]] int32_t IdAt(int row) const;

    TVeyMicroBlogFocusedFriendDataController* controller_ = nullptr;
    QTreeView* tree_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    // The rows top to bottom, as the tree shows them expanded.
    QList<const QStandardItem*> rows_;
    int32_t account_ = 0;
};
