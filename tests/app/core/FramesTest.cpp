#include "KibFrames.h"
#include "KibObjThemeManager.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

TEST(FramesTest, CardOffersShowMoreOnlyWhileItemsAreHidden) {
    TframCardPanel card;
    int shows = 0;
    int headers = 0;
    card.OnShowMoreClick = [&](TframCardPanel*) { ++shows; };
    card.OnHeaderClick = [&](TframCardPanel*) { ++headers; };
    card.SetShowMoreCount(5, 12);
    EXPECT_EQ(card.FooterText(), QStringLiteral("5 (12) Show More"));
    EXPECT_TRUE(card.MoreActionShown());
    card.FooterClick();
    card.SetShowMoreCount(12, 12);
    EXPECT_EQ(card.FooterText(), QStringLiteral("12 (12)"));
    EXPECT_FALSE(card.MoreActionShown());
    card.FooterClick();  // acts like a header click
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(headers, 1);
    card.SetShowMoreCount(0, 0);
    EXPECT_TRUE(card.FooterText().isEmpty());
    card.SetHintText(QStringLiteral("hint"));
    EXPECT_TRUE(card.Hint()->isVisibleTo(&card));
    card.SetHintText(QString());
    EXPECT_FALSE(card.Hint()->isVisibleTo(&card));
    ResetThemeManager();
}

TEST(FramesTest, HintOfKind2LightsUpUnderTheMouse) {
    TframSpecialHint hint;
    const QColor normal = hint.CurrentBackColor();
    hint.MouseEnter();
    EXPECT_EQ(hint.CurrentBackColor(), normal) << "kind 1 never changes";
    hint.SetHintKind(2);
    EXPECT_EQ(hint.CurrentBackColor(), QColor(0xFF, 0xEA, 0xA9));
    hint.MouseEnter();
    EXPECT_EQ(hint.CurrentBackColor(), QColor(0xFF, 0xFF, 0xE1));
    hint.MouseExit();
    EXPECT_EQ(hint.CurrentBackColor(), QColor(0xFF, 0xEA, 0xA9));
}

TEST(FramesTest, ViewPageControlSwitchesPages) {
    TframViewPageControl views;
    std::vector<std::pair<int, int>> changes;
    views.OnViewChanged = [&](int now, int before) { changes.emplace_back(now, before); };
    const auto first = views.AddView(10, QStringLiteral("List"), 0, -1);
    const auto second = views.AddView(20, QStringLiteral("Cards"), 1, -1);
    const auto shared = views.AddView(30, QStringLiteral("Also list"), 2, first.PageIndex);
    EXPECT_EQ(first.PageIndex, 0);
    EXPECT_EQ(second.PageIndex, 1);
    EXPECT_EQ(shared.Page, first.Page);

    views.SelectView(99);
    EXPECT_EQ(views.GetSelectedViewId(), 10);
    EXPECT_TRUE(changes.empty()) << "no event when selected by the program";
    views.cximgcbViewItem()->setCurrentIndex(1);
    views.cximgcbViewItem()->setCurrentIndex(2);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{20, 10}, {30, 20}}));
    EXPECT_EQ(views.GetSelectedPageIndex(), 0);
}

}  // namespace
