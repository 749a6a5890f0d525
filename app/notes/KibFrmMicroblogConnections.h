#pragma once

// An account's connections: the people it follows ("Following", side 1) and
// its followers ("Follower", side 2) side by side, each a card panel with
// friend cards. One side is active; card actions go to the owner with it.

#include <QWidget>
#include <cstdint>
#include <functional>

class TClientDataSet;
class TframCardPanel;
class TframMicroblogFriendCard;
struct TJovThemeInfoRec;

class TfrmMicroblogConnections : public QWidget {
public:
    explicit TfrmMicroblogConnections(QWidget* parent = nullptr);

    void ActivateSide(int side);
    [[nodiscard]] int ActiveSide() const { return active_; }
    void SetDataSource(int side, TClientDataSet* dataSet);
    void SetShowMoreCount(int side, int loaded, int total);
    // Above 0 the follower panel invites to refresh; otherwise no hint.
    void SetFollowerHint(int count);
    void HideDirectMessage(bool hide);
    // Activates the active side again and selects its first card.
    void Refresh();
    void ApplyTheme(const TJovThemeInfoRec& theme);

    [[nodiscard]] TframCardPanel* Panel(int side) const;
    [[nodiscard]] TframMicroblogFriendCard* Cards(int side) const;

    std::function<void(int side)> OnPanelClick;
    std::function<void(int side, int x, int y)> OnPanelMoreActions;
    std::function<void(int side)> OnShowMore;
    std::function<void()> OnFollowerHintClick;
    using TCardEvent = std::function<void(int side, int32_t id)>;
    TCardEvent OnReply;
    TCardEvent OnDirectMessage;
    TCardEvent OnFocus;
    TCardEvent OnFollow;
    TCardEvent OnRemoveFriend;
    std::function<void(int side, bool hasSelection)> OnCardRightClick;
    std::function<void(int side, int row)> OnCardDblClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSide(int side);

    TframCardPanel* friends_ = nullptr;
    TframCardPanel* followers_ = nullptr;
    TframMicroblogFriendCard* friendCards_ = nullptr;
    TframMicroblogFriendCard* followerCards_ = nullptr;
    int active_ = 1;
};
