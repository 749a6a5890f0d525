/*
 * Shows followed people and followers as two card panels and keeps one of them active. BuildSide
 * wires each panel and its cards so that what happens there reaches the owner's callbacks with the
 * side number added. Header, footer and card clicks go through ActivateSide, which moves
 * highlight, focus and selection from the old side to the new one. Most other methods pass their
 * call on to the panel or cards of the given side.
 */
#include "KibFrmMicroblogConnections.h"

#include "KibFrameMicroblogFriendCard.h"
#include "KibFrames.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

TfrmMicroblogConnections::TfrmMicroblogConnections(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMicroblogConnections"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    friends_ = new TframCardPanel(this);
    friends_->setObjectName(QStringLiteral("framMicroblogFriend"));
    followers_ = new TframCardPanel(this);
    followers_->setObjectName(QStringLiteral("framMicroblogFollower"));
    layout->addWidget(friends_);
    layout->addWidget(followers_);
    // Both panels must exist by now, as BuildSide finds its panel through Panel(side).
    BuildSide(1);
    BuildSide(2);
    followers_->OnHintClick = [this](TframCardPanel*) {
        ActivateSide(2);
        followers_->HideHint();
        if (OnFollowerHintClick)
            OnFollowerHintClick();
    };
    // Side 1 is already active at the start, so ActivateSide(1) would return at once; the first
    // highlight is set directly.
    friends_->SetHighlighted(true);
}

void TfrmMicroblogConnections::BuildSide(int side) {
    TframCardPanel* panel = Panel(side);
    panel->setProperty("Tag", side);
    panel->SetHeaderText(side == 1 ? QStringLiteral("Following") : QStringLiteral("Follower"));
    panel->SetFooterText(QString());
    panel->SetMoreActionVisible(true);
    panel->OnHeaderClick = [this, side](TframCardPanel*) {
        ActivateSide(side);
        if (OnPanelClick)
            OnPanelClick(side);
    };
    panel->OnMoreAction = [this, side](TframCardPanel*, int x, int y) {
        ActivateSide(side);
        if (OnPanelMoreActions)
            OnPanelMoreActions(side, x, y);
    };
    panel->OnShowMoreClick = [this, side](TframCardPanel*) {
        ActivateSide(side);
        if (OnShowMore)
            OnShowMore(side);
    };
    QWidget* background = panel->GetBackgroundPanel();
    auto* cards = new TframMicroblogFriendCard(background, uint8_t(side), false);
    cards->setObjectName(side == 1 ? QStringLiteral("framFriendCards")
                                   : QStringLiteral("framFollowerCards"));
    // The background's closing stretch gives way to the cards.
    auto* box = static_cast<QVBoxLayout*>(background->layout());
    // takeAt hands the removed item to the caller, so it must be deleted here. This relies on the
    // background having a vertical box layout whose last item is the stretch.
    delete box->takeAt(box->count() - 1);
    box->addWidget(cards, 1);
    (side == 1 ? friendCards_ : followerCards_) = cards;
    // Makes a card handler that adds the side to the id. It refers to the owner's callback member
    // and does not copy it: the members are still empty during construction, and a copy would stay
    // empty after the owner sets them.
    const auto forward = [this, side](TCardEvent& event) {
        return [this, side, &event](TframMicroblogFriendCard*, int32_t id) {
            (void)this;
            if (event)
                event(side, id);
        };
    };
    cards->OnReply = forward(OnReply);
    cards->OnDirectMessage = forward(OnDirectMessage);
    cards->OnFocus = forward(OnFocus);
    cards->OnFollow = forward(OnFollow);
    cards->OnRemoveFriend = forward(OnRemoveFriend);
    cards->OnCardMouseDown = [this, side](Qt::MouseButton) { ActivateSide(side); };
    // The selection is asked for at the moment of the click, so the owner learns whether there are
    // cards to act on.
    cards->OnRightClick = [this, side, cards](Qt::MouseButton) {
        if (OnCardRightClick)
            OnCardRightClick(side, cards->HasSelection());
    };
    cards->OnCardDblClick = [this, side](int row) {
        if (OnCardDblClick)
            OnCardDblClick(side, row);
    };
}

// Every number other than 2 gives the friends' side, here and in Cards, so the result is never
// null once the constructor is done.
TframCardPanel* TfrmMicroblogConnections::Panel(int side) const {
    return side == 2 ? followers_ : friends_;
}

TframMicroblogFriendCard* TfrmMicroblogConnections::Cards(int side) const {
    return side == 2 ? followerCards_ : friendCards_;
}

// The old side is cleared while active_ still names it; changing active_ first would clear the new
// side instead. A call for the side already active changes nothing, so clicking within it keeps
// its selection.
void TfrmMicroblogConnections::ActivateSide(int side) {
    if (side == active_ || (side != 1 && side != 2))
        return;
    Cards(active_)->ClearSelection();
    Panel(active_)->SetHighlighted(false);
    active_ = side;
    Cards(side)->FocusGrid();
    Cards(side)->RestoreSelection();
    Panel(side)->SetHighlighted(true);
}

void TfrmMicroblogConnections::SetDataSource(int side, TClientDataSet* dataSet) {
    Cards(side)->SetDataSource(dataSet);
}

void TfrmMicroblogConnections::SetShowMoreCount(int side, int loaded, int total) {
    Panel(side)->SetShowMoreCount(loaded, total);
}

void TfrmMicroblogConnections::SetFollowerHint(int count) {
    if (count > 0)
        followers_->SetHintText(
            QStringLiteral("You have %1 followers now, click to refresh.").arg(count));
    else
        followers_->HideHint();
}

// Only the friends' cards follow the flag; the followers' cards keep the action in either case.
void TfrmMicroblogConnections::HideDirectMessage(bool hide) {
    friendCards_->SetDirectMessageVisible(!hide);
    followerCards_->SetDirectMessageVisible(true);
}

// Repeats the steps by hand because ActivateSide does nothing for the side that is already active.
void TfrmMicroblogConnections::Refresh() {
    const int side = active_;
    Cards(side)->FocusGrid();
    Cards(side)->SelectFirst();
    Panel(side)->SetHighlighted(true);
}

void TfrmMicroblogConnections::ApplyTheme(const TJovThemeInfoRec& theme) {
    friends_->ApplyTheme(theme);
    followers_->ApplyTheme(theme);
}

void TfrmMicroblogConnections::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rounds up, so the friends' side gets the odd pixel: a width of 801 gives it 401, and the
    // followers share out what is left after the 2 pixel gap.
    const int half = (width() + 1) / 2;
    friends_->setFixedWidth(half);
}
