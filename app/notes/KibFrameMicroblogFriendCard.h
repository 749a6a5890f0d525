#pragma once

// People of a friend or follower list as cards: picture and buttons on the
// left, user name, nick name, about, location and link on the right. One
// delegate draws every card over the list's model, so thousands of people
// cost no widgets. Texts come from the service and are drawn as plain text;
// only web addresses open.

#include "JovNoteRecords.h"
#include "KibDataMicroBlogFriends.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class QListView;
class TDataSetModel;
class TFriendCardDelegate;

class TframMicroblogFriendCard : public QWidget {
public:
    // Card kind 1: friends, 2: followers, other kinds show no buttons. With
    // ownData the frame keeps a list of its own (the "Send To" user page).
    explicit TframMicroblogFriendCard(QWidget* parent = nullptr, uint8_t cardKind = 0,
                                      bool ownData = true);
    ~TframMicroblogFriendCard() override;

    enum class TPart { None, Picture, Button, Text, Link };
    struct THit {
        int Row = -1;
        TPart Part = TPart::None;
        int Button = -1;
    };

    // The list must outlive the frame or be replaced first.
    void SetDataSource(TClientDataSet* dataSet);
    [[nodiscard]] TdmMicroBlogFriends* OwnData() const { return own_.get(); }
    void SetCardKind(uint8_t kind);
    [[nodiscard]] uint8_t CardKind() const { return kind_; }
    // 0 all seven rows, 1 picture, user name and nick name, others none.
    void SetRowLayout(uint8_t layout);
    void SetMultiSelect(bool value);
    void SetBorder(bool value);
    void SetNoDataText(const QString& text);
    void SetDirectMessageVisible(bool value);
    [[nodiscard]] bool DirectMessageVisible() const { return directMessage_; }
    // 0 first, 1 previous, 2 next, 3 last.
    void Navigate(uint8_t kind);
    [[nodiscard]] TVeyMicroBlogFriendRec GetFocusedFriend() const;
    // In selection order.
    [[nodiscard]] TVeyMicroBlogFriendArray GetSelectedFriends() const;
    [[nodiscard]] bool HasSelection() const;
    [[nodiscard]] bool IsEmpty() const;
    void ClearSelection();
    void SelectFirst();
    // Selects the focused card, or the first when none is focused.
    void RestoreSelection();
    void Clear();
    void FocusGrid();

    // The "Send To" user page: a search of the own list.
    void Reset(const QString& emptyText);
    // How many were found.
    int Search(int32_t accountId, const QString& text);
    void SetEmptyText(const QString& text) { SetNoDataText(text); }
    [[nodiscard]] QString EmptyText() const { return noDataText_; }
    [[nodiscard]] bool HasUsers() const { return !IsEmpty(); }
    // The selected people, else the focused one.
    [[nodiscard]] TVeyMicroBlogFriendInfoArray GetSelectedUsers() const;

    // The buttons a card of the kind shows, by their texts, in set order.
    [[nodiscard]] QStringList ShownButtons() const;
    // Whether the row's card shows the button (in set order): Follow only for
    // a follower not followed.
    [[nodiscard]] bool ButtonShown(int row, int button) const;
    [[nodiscard]] THit HitTest(const QPoint& viewportPoint) const;
    [[nodiscard]] QRect ButtonRect(int row, int button) const;
    [[nodiscard]] QRect LinkRect(int row) const;
    // The address the card's link opens; empty when it is not a web address.
    [[nodiscard]] QString LinkOf(int row) const;
    [[nodiscard]] QString TextOf(int row, const char* field) const;
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] QListView* cxgdbcvFriends() const { return view_; }

    using TFriendEvent = std::function<void(TframMicroblogFriendCard*, int32_t id)>;
    TFriendEvent OnReply;
    TFriendEvent OnDirectMessage;
    TFriendEvent OnFocus;
    TFriendEvent OnFollow;
    TFriendEvent OnRemoveFriend;
    std::function<void(Qt::MouseButton button)> OnCardMouseDown;
    std::function<void(Qt::MouseButton button)> OnRightClick;
    std::function<void(int row)> OnCardDblClick;
    // A double click on the "Send To" page chooses the person.
    std::function<void()> OnChoose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TFriendCardDelegate;
    void ButtonClicked(int row, int button);
    void LeftReleased(const QPoint& at);
    void Hover(const QPoint& at);
    [[nodiscard]] QVariant Value(int row, const char* field) const;
    [[nodiscard]] int FocusedRow() const;
    [[nodiscard]] TVeyMicroBlogFriendRec FriendAt(int row) const;
    void FocusRow(int row, bool select, bool scroll = true);

    QListView* view_ = nullptr;
    TFriendCardDelegate* delegate_ = nullptr;
    TDataSetModel* model_ = nullptr;
    std::unique_ptr<TdmMicroBlogFriends> own_;
    QString noDataText_;
    uint8_t kind_ = 0;
    uint8_t rowLayout_ = 0;
    bool directMessage_ = true;
};

// Whether a profile link may be opened: web addresses only.
[[nodiscard]] bool IsOpenableProfileLink(const QString& address);
