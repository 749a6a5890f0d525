/*
 * Checks the article status view and the data filter panel by calling their members directly and
 * reading back text, heights, visibility and reported changes. The status test puts a frame over a
 * data module and shows that both follow one current row, whichever side moves it. The panel tests
 * share a fixture that collects reported layout indexes. Within a test the steps build on each
 * other, so their order matters.
 */
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataArticleStatusView.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFrameStatusView.h"
#include "KibFrames.h"

#include "../articles/TreeShape.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QToolButton>

namespace {

// The panel of a fixture is made with the fixture, before its SetUp runs:
// the program's application object is made first by the environment of
// ArticleLibraryPaneTest.cpp, the one such environment of this program (two
// would depend on the order the units are linked in).

QStringList Names(TClientDataSet& cursor) {
    // Rows are read by number, in the cursor's own order, so the expected lists below check the
    // sequence as well as the content.
    QStringList names;
    for (int row = 0; row < cursor.RecordCount(); ++row)
        names.append(cursor.ValueAt(row, cursor.FieldIndex("StatusName")).toString());
    return names;
}

TEST(ArticleStatusView, StatesListInSequenceWithAllEntriesCurrent) {
    (void)EnsureWidgetTestApp();
    TdmArticleStatusView module;
    EXPECT_EQ(module.GetFocusedStatusType(), 1);
    EXPECT_EQ(Names(module.cdsArticleStatus),
              QStringList({"Pennolo", "To be Synchronized", "Draft", "Locked", "Private", "Shared",
                           "All Entries"}));
    // The summary has the same order but leaves out the "Pennolo" row, which is the root of the
    // tree below.
    EXPECT_EQ(
        Names(module.cdsStatusSummaryView),
        QStringList({"To be Synchronized", "Draft", "Locked", "Private", "Shared", "All Entries"}));

    // The frame is given a pointer to the module, so the module is declared first and is destroyed
    // last.
    TframArticleStatus frame(nullptr, &module);
    frame.BindToDataModule();
    // The seven flat rows become one root with six children; TreeShape writes the children in
    // brackets after their parent.
    EXPECT_EQ(TreeShape(*frame.cxdbtlStatusView()->model()),
              "Pennolo(To be Synchronized,Draft,Locked,Private,Shared,All Entries)");
    // Attached after the binding, so the list holds only what the selections below report.
    std::vector<int> reported;
    frame.OnStatusChanged = [&](int type) { reported.push_back(type); };

    // Type 2 has no row: nothing moves.
    for (const int none : {2, 8, -1}) {
        frame.SelectStatus(none);
        EXPECT_EQ(frame.GetFocusedStatusType(), 1) << none;
    }
    EXPECT_TRUE(reported.empty());
    // One selection must reach three places: the module's focused type, a single callback, and the
    // current index of the tree.
    frame.SelectStatus(5);
    EXPECT_EQ(module.GetFocusedStatusType(), 5);
    EXPECT_EQ(reported, std::vector<int>({5}));
    EXPECT_EQ(frame.cxdbtlStatusView()->currentIndex().data().toString(), "Locked");

    // The summary grid's double click moves the shared current row.
    ASSERT_TRUE(module.cdsStatusSummaryView.Locate("StatusType", 4));
    // Takes the type from the summary's current row, so the Locate before it has to succeed. The
    // frame then reads 4 without any SelectStatus call.
    module.SyncFromSummary();
    EXPECT_EQ(frame.GetFocusedStatusType(), 4);

    EXPECT_EQ(TframArticleStatus::NodeImageIndex(1), 59);
    // Type 2 has an image although it has no row; type 8 gives -1.
    EXPECT_EQ(TframArticleStatus::NodeImageIndex(2), 33);
    EXPECT_EQ(TframArticleStatus::NodeImageIndex(8), -1);
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh panel and an
// empty list.
class DataFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        panel.OnLayoutChanged = [this](int index) { layouts.push_back(index); };
        panel.resize(500, 60);
    }

    static TDateTime Day(int y, int m, int d) { return EncodeDateTime(y, m, d); }

    TframDataFilterPanel panel;
    std::vector<int> layouts;
};

// The height is the sum of the visible parts plus 2, and with no visible part the panel itself is
// hidden.
TEST_F(DataFilterPanel, HeightsFollowTheBarAndTheHint) {
    const int bar = TframDataFilterPanel::kBackgroundHeight;
    const int hint = TframDataFilterPanel::kHintHeight;
    EXPECT_EQ(panel.GetLayoutIndex(), 7);
    EXPECT_EQ(panel.height(), bar + 2);
    // isVisibleTo asks whether the hint would show if the panel did, so the check does not need
    // the panel on screen.
    EXPECT_FALSE(panel.SpecialHint()->isVisibleTo(&panel));

    panel.SetHintText(QStringLiteral("Search: harbour"));
    EXPECT_TRUE(panel.SpecialHint()->isVisibleTo(&panel));
    EXPECT_EQ(panel.height(), bar + hint + 2);
    panel.SetFilterBarVisible(false);
    panel.UpdateHintArea(false);
    EXPECT_EQ(panel.height(), hint + 2);
    EXPECT_FALSE(panel.isHidden());

    // Blank text hides the hint; with the bar hidden too, the whole panel.
    panel.SetHintText(QStringLiteral("   "));
    EXPECT_FALSE(panel.SpecialHint()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.isHidden());
    panel.SetFilterBarVisible(true);
    panel.UpdateHintArea(true);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.height(), bar + 2);
    EXPECT_TRUE(layouts.empty());
}

TEST_F(DataFilterPanel, RangeChangesFireOnceAndTheHintClickGoesBackToAll) {
    EXPECT_TRUE(layouts.empty());  // creation fires nothing
    panel.SetHintText(QStringLiteral("Tag: Alps"));
    panel.UpdateHintArea(true);
    panel.SetLayoutIndex(3);
    EXPECT_EQ(layouts, std::vector<int>({3}));
    EXPECT_TRUE(panel.SpecialHint()->isVisibleTo(&panel));

    // The handler reads this variable by reference, so changing it changes the next click: true
    // keeps layout 3, false lets the panel return to 7.
    bool handle = true;
    panel.OnHintClosing = [&](bool& handled) { handled = handle; };
    panel.HintClicked();
    EXPECT_EQ(panel.GetLayoutIndex(), 3);
    handle = false;
    panel.HintClicked();
    EXPECT_EQ(panel.GetLayoutIndex(), 7);
    EXPECT_EQ(layouts, std::vector<int>({3, 7}));
}

TEST_F(DataFilterPanel, CommentStatusesCycleOverWhatIsAvailable) {
    std::vector<int> changed;
    panel.OnCommentStatusChanged = [&](int status) { changed.push_back(status); };
    // Bit n of the mask stands for status n. With one status there is nothing to switch to, so the
    // drop-down and the next button are absent.
    panel.SetAvailableCommentStatuses(1u << 1);
    EXPECT_TRUE(panel.cxbtnPostCommentStatus()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.HasStatusDropDown());
    EXPECT_FALSE(panel.cxbtnNextStatus()->isVisibleTo(&panel));
    EXPECT_EQ(panel.cxbtnPostCommentStatus()->text(), "Approved");

    panel.SetAvailableCommentStatuses((1u << 1) | (1u << 3));
    EXPECT_TRUE(panel.HasStatusDropDown());
    EXPECT_TRUE(panel.cxbtnPrevStatus()->isVisibleTo(&panel));
    // Status 2 is not in the mask, so next from 1 skips to 3, and next from 3 wraps round to 1.
    EXPECT_EQ(panel.NextCommentStatus(1), 3);
    EXPECT_EQ(panel.NextCommentStatus(3), 1);
    EXPECT_EQ(panel.PrevCommentStatus(1), 3);
    panel.SelectCommentStatus(1);
    EXPECT_EQ(panel.cxbtnNextStatus()->toolTip(), "Switch to \"Spam\"");
    // Starting at 1, next gives 3, next wraps to 1, and previous wraps to 3. The
    // SelectCommentStatus call above adds no entry of its own.
    panel.cxbtnNextStatusClick();
    panel.cxbtnNextStatusClick();
    panel.cxbtnPrevStatusClick();
    EXPECT_EQ(changed, std::vector<int>({3, 1, 3}));
    EXPECT_EQ(panel.cxbtnPostCommentStatus()->text(), "Spam");

    panel.SetAvailableCommentStatuses(0);
    EXPECT_FALSE(panel.cxbtnPostCommentStatus()->isVisibleTo(&panel));
    // With an empty mask a click has no target and reports nothing, so the count stays at 3.
    panel.cxbtnNextStatusClick();
    EXPECT_EQ(changed.size(), 3u);
}

TEST_F(DataFilterPanel, TheStatusMenuIsOfferedOnceUntilRearmed) {
    int menus = 0;
    uint16_t offered = 0;
    panel.OnCommentStatusMenu = [&](const QPoint&, uint16_t statuses) {
        ++menus;
        offered = statuses;
    };
    // 0x0E sets bits 1, 2 and 3.
    panel.SetAvailableCommentStatuses(0x0E);
    EXPECT_TRUE(panel.cxbtnPostCommentStatusDropDownMenuPopup());
    // The second call still returns true but does not run the callback again; only RearmStatusMenu
    // allows another offer.
    EXPECT_TRUE(panel.cxbtnPostCommentStatusDropDownMenuPopup());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(offered, 0x0E);
    panel.RearmStatusMenu();
    EXPECT_TRUE(panel.cxbtnPostCommentStatusDropDownMenuPopup());
    EXPECT_EQ(menus, 2);
}

TEST_F(DataFilterPanel, DatesBelongToTheChosenRange) {
    struct TRow {
        const char* name;
        QDate today;
        int range;
        TDateTime date;
        bool in;
    };
    const QDate mid(2024, 6, 15);
    // On 1 January yesterday, last month and last year all fall in the previous calendar year,
    // which tests the ranges across the year boundary.
    const QDate newYear(2025, 1, 1);
    // Day gives midnight, so adding 0.75 means 18:00 and shows that the time of day does not
    // matter. Range 2 covers seven days including today: from 15 June it reaches back to 9 June,
    // and 8 June is out.
    const TRow rows[] = {
        {"today", mid, 0, Day(2024, 6, 15) + 0.75, true},
        {"yesterday is not today", mid, 0, Day(2024, 6, 14), false},
        {"yesterday", mid, 1, Day(2024, 6, 14), true},
        {"two days back", mid, 1, Day(2024, 6, 13), false},
        {"six days back", mid, 2, Day(2024, 6, 9), true},
        {"seven days back", mid, 2, Day(2024, 6, 8), false},
        {"this month", mid, 3, Day(2024, 6, 1), true},
        {"same month last year", mid, 3, Day(2023, 6, 20), false},
        {"last month", mid, 4, Day(2024, 5, 31), true},
        {"this year", mid, 5, Day(2024, 1, 1), true},
        {"last year", mid, 6, Day(2023, 12, 31), true},
        {"tomorrow only in All", mid, 5, Day(2024, 6, 16), false},
        {"tomorrow in All", mid, 7, Day(2024, 6, 16), true},
        {"1 January: December before", newYear, 4, Day(2024, 12, 1), true},
        {"1 January: December 31", newYear, 4, Day(2024, 12, 31), true},
        {"1 January: not November", newYear, 4, Day(2024, 11, 30), false},
        {"1 January: last year all of it", newYear, 6, Day(2024, 1, 1), true},
        {"1 January: yesterday", newYear, 1, Day(2024, 12, 31), true},
        {"1 January: this month", newYear, 3, Day(2024, 12, 31), false},
    };
    for (const TRow& row : rows) {
        // The date is copied into the lambda because the panel keeps the function longer than the
        // rows exist.
        panel.Today = [day = row.today] { return day; };
        panel.SetLayoutIndex(row.range);
        EXPECT_EQ(panel.IsDateInLayout(row.date), row.in) << row.name;
    }
}

}  // namespace
