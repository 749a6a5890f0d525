// The status panel's columns and footers, the note list's message page over
// a real store, and the account tree's new-message counts.

#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "NotesStore.h"

#include <QListView>
#include <QtTest/QTest>

namespace {

TEST(StatusPanel, FootersLayoutsAndTheColumnsAStateLoads) {
    (void)EnsureWidgetTestApp();
    struct {
        int32_t Position, Shown, Total;
        const char* Text;
    } footers[] = {{3, 20, 120, "3/20 (120) Show More"},
                   {0, 20, 120, "20 (120) Show More"},
                   {2, 20, 20, "2/20 (20)"},
                   {0, 0, 0, ""},
                   {1, 5, -1, ""}};
    for (const auto& f : footers)
        EXPECT_EQ(TfrmMicroblogStatusPanel::FooterTextOf(f.Position, f.Shown, f.Total),
                  QString::fromLatin1(f.Text))
            << f.Position << " " << f.Shown << " " << f.Total;
    struct {
        uint8_t Mode, Layout;
        int Kind;
        uint8_t Set;
    } sets[] = {{0, 0, 5, 30}, {0, 1, 5, 28}, {0, 2, 5, 14}, {1, 0, 3, 8}, {1, 2, 0, 32}};
    for (const auto& s : sets)
        EXPECT_EQ(TfrmMicroblogStatusPanel::VisibleSetOf(s.Mode, s.Layout, s.Kind), s.Set)
            << int(s.Mode) << " " << int(s.Layout);

    TfrmMicroblogStatusPanel panel;
    panel.SetViewMode(0, 0, 1);
    panel.SelectColumn(1);
    // Layout 1 hides the updates: the lowest visible column is active.
    panel.SetViewMode(0, 1, 1);
    EXPECT_EQ(panel.GetActiveColumn(), 2);
    panel.SetCounts(3, 20, 20);
    EXPECT_EQ(panel.ColumnsToLoad(3), (QList<int>{2, 3, 4}));
    EXPECT_EQ(panel.ColumnsToLoad(2), (QList<int>{2, 4}));
    EXPECT_EQ(panel.FooterText(3), QStringLiteral("20 (20)"));
}

class MicroBlogViews : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        SetdmNotes(std::make_unique<TdmNotes>());
        TVeyMicroBlogAccountRec account;
        account.AccountId = 60;
        account.AccountName = QStringLiteral("Stream 60");
        dmMicroBlogList()->LoadAccounts({account});
    }
    void TearDown() override {
        SetdmNotes(nullptr);
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        NotesStore::TearDown();
    }

    static TVeyNoteMicroBlogListInfoRec Latest() {
        TVeyNoteMicroBlogListInfoRec list;
        list.Id = 1000001;
        list.ListType = kMicroBlogLatestListType;
        list.AccountId = 60;
        return list;
    }
};

TEST_F(MicroBlogViews, ColumnsLoadFiveKindsOneColumnItsKindAloneAndNoListNothing) {
    for (int i = 0; i < 3; ++i)
        (void)Status(60, QStringLiteral("f%1").arg(i), i);
    (void)Status(60, QStringLiteral("own"), 5, 2);
    (void)Status(61, QStringLiteral("other"), 6);
    TframNoteList list;
    TfrmMicroblogStatusPanel& panel = *list.StatusPanel();
    list.SetDisplayMode(0, 1);
    list.ShowList(Latest());
    EXPECT_EQ(list.ActivePage(), 1);
    EXPECT_EQ(panel.CardView(1)->RowCount(), 3);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 1);
    EXPECT_TRUE(panel.CardView(1)->Loaded && panel.CardView(4)->Loaded);

    dmNotes()->EmptyMessageDataSets(false);
    list.SetDisplayMode(1, 4);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 1);
    EXPECT_EQ(panel.CardView(1)->RowCount(), 0) << "one column loads its kind alone";

    // Showing the latest messages reads them: the store's counters start over.
    dmNotes()->AddPostCounts({60, 0, 7, 2, 1, 0, 10});
    list.ShowList(Latest());
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(dmNotes()->GetPostCount(60, 0, kind), 0) << kind;

    list.ShowList({});
    EXPECT_EQ(list.ShownAccount(), 0);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 0);
    EXPECT_TRUE(panel.FooterText(4).isEmpty());
}

TEST_F(MicroBlogViews, AnswersHandOnACopyWithoutTheStoredNote) {
    const int32_t message = Status(60, QStringLiteral("s1"), 1);
    TframNoteList list;
    QList<std::pair<TJovNoteInfoRec, uint8_t>> answered;
    list.OnAnswerMessage = [&answered](const TJovNoteInfoRec& note, uint8_t mode) {
        answered.append({note, mode});
    };
    list.SetDisplayMode(1, 1);
    list.ShowList(Latest());
    TframNoteCardView* cards = list.StatusPanel()->CardView(1);
    list.resize(600, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(cards->RowCount(), 1);
    const QList<QRect> buttons = cards->LayoutOfRow(0).Buttons;
    ASSERT_EQ(buttons.size(), 4);
    for (int i : {0, 1, 2})
        QTest::mouseClick(cards->cxgdbcvNotes()->viewport(), Qt::LeftButton, {},
                          buttons[i].center());
    ASSERT_EQ(answered.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answered[i].second, i + 1);
        EXPECT_EQ(answered[i].first.NoteId, 0);
        ASSERT_EQ(answered[i].first.Posts.size(), 1);
        EXPECT_EQ(answered[i].first.Posts[0].PostId, message);
    }
}

TEST_F(MicroBlogViews, TheLatestRowShowsNewMessagesInBoldUntilRead) {
    TframMicroBlogList tree;
    const int32_t latest = tree.IdOfKind(60, kMicroBlogLatestListType);
    ASSERT_NE(latest, 0);
    EXPECT_EQ(tree.TitleOf(latest), QStringLiteral("Latest"));
    tree.SetNewUpdateCount(60, 30);
    EXPECT_EQ(tree.TitleOf(latest), QStringLiteral("Latest (30/30)"));
    EXPECT_TRUE(tree.IsBold(latest));
    tree.SetNewUpdateCount(60, 0);
    EXPECT_EQ(tree.TitleOf(latest), QStringLiteral("Latest (0/30)"));
    EXPECT_FALSE(tree.IsBold(latest));
    // The tree keeps the user's place when its rows change.
    ASSERT_TRUE(tree.LocateId(latest));
    tree.SetNewUpdateCount(60, 2);
    EXPECT_EQ(tree.GetFocusedId(), latest);
    EXPECT_EQ(tree.GetFocusedList().AccountId, 60);
}

}  // namespace
