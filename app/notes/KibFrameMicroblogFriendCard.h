#pragma once

// The users of an account's service that the store knows, as cards to pick
// from; filled by a search over the account's friends and followers.

#include "JovNoteRecords.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;

class TframMicroblogFriendCard : public QWidget {
public:
    explicit TframMicroblogFriendCard(QWidget* parent = nullptr);

    // Empties the cards and shows the text in their place.
    void Reset(const QString& emptyText);
    // The account's friends and followers whose name holds the text; how
    // many were found.
    int Search(int32_t accountId, const QString& text);
    void SetUsers(const TVeyMicroBlogFriendInfoArray& users);
    void SetEmptyText(const QString& text);
    [[nodiscard]] bool HasUsers() const { return !users_.isEmpty(); }
    // The selected users, else the first one shown.
    [[nodiscard]] TVeyMicroBlogFriendInfoArray GetSelectedUsers() const;
    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] QString EmptyText() const;

    std::function<void()> OnChoose;

private:
    QListWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    TVeyMicroBlogFriendInfoArray users_;
};
