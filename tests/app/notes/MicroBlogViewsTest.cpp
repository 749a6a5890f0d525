// The status panel's columns and footers, the note list's message page over
// a real store, and the account tree's new-message counts.

#include "Exception.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "NotesStore.h"

#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

TEST(StatusPanel, FootersLayoutsAndTheColumnsAStateLoads) {
    (void)EnsureWidgetTestApp();
    // Position 0 drops the part before the slash, "Show More" appears while fewer messages are
    // shown than exist, and with nothing shown or a total of -1 the footer stays empty.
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
    // Set holds one bit per column. 30 is 2 + 4 + 8 + 16, columns 1 to 4; layout 1 leaves out
    // column 1 and gives 28, layout 2 leaves out column 4 and gives 14. Mode 1 shows a single
    // column: kind 3 gives bit 3, which is 8, and kind 0 gives bit 5, which is 32.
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
    // Column 1 is chosen while it is still visible, so that the change of layout takes the active
    // column away.
    panel.SelectColumn(1);
    // Layout 1 hides the updates: the lowest visible column is active.
    panel.SetViewMode(0, 1, 1);
    EXPECT_EQ(panel.GetActiveColumn(), 2);
    // Column 3 now shows 20 of 20, so it has nothing more to load.
    panel.SetCounts(3, 20, 20);
    // State 3 names every visible column, while state 2 leaves out a column that is already
    // complete, here column 3.
    EXPECT_EQ(panel.ColumnsToLoad(3), (QList<int>{2, 3, 4}));
    EXPECT_EQ(panel.ColumnsToLoad(2), (QList<int>{2, 4}));
    EXPECT_EQ(panel.FooterText(3), QStringLiteral("20 (20)"));
}

// The strips hold new messages until read; a state asks the columns it
// names for their messages, state 4 shows the overlay in their place.
TEST(StatusPanel, StripsStatesAndGoToTop) {
    TfrmMicroblogStatusPanel panel;
    panel.resize(1200, 500);
    panel.SetViewMode(0, 0, 1);
    QStringList events;
    // Both handlers just note the call and reset no counter, so the 3 messages of column 2 are
    // still waiting after the strip was clicked.
    panel.OnShowMore = [&events](int kind) { events.append(QStringLiteral("more %1").arg(kind)); };
    panel.OnReadNewMessages = [&events](int kind, int32_t count, bool strip) {
        events.append(QStringLiteral("read %1 %2 %3").arg(kind).arg(count).arg(strip));
    };
    panel.SetNewMessageCount(2, 3);
    EXPECT_EQ(panel.HintStrip(2)->text(), QStringLiteral("Click to read 3 new message(s)."));
    // The panel is never shown in this test, so isVisible would be false for its children.
    // isVisibleTo asks whether they would appear together with the panel.
    EXPECT_TRUE(panel.HintStrip(2)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.HintStrip(1)->isVisibleTo(&panel));
    QTest::mouseClick(panel.HintStrip(2), Qt::LeftButton);
    panel.ShowMore(2);
    // The click reports its read with strip 1. ShowMore then finds the messages still waiting and
    // reports a read of its own, with strip 0, before it asks for more.
    EXPECT_EQ(events, (QStringList{"read 2 3 1", "read 2 3 0", "more 2"}));

    // State 3 asks all four columns, state 2 skips column 2 because it is complete, and states 4
    // and 0 ask none. State 0 comes after 4, which shows that the overlay goes away and the cards
    // return.
    const struct {
        int state;
        QStringList asked;
    } states[] = {{3, {"more 1", "more 2", "more 3", "more 4"}},
                  {2, {"more 1", "more 3", "more 4"}},
                  {4, {}},
                  {0, {}}};
    // Waiting messages made ShowMore report a read above. With the count at 0, the table below
    // needs to list "more" entries alone.
    panel.SetNewMessageCount(2, 0);
    panel.SetCounts(2, 20, 20);
    for (const auto& c : states) {
        events.clear();
        panel.ApplyState(c.state);
        EXPECT_EQ(events, c.asked) << c.state;
        EXPECT_EQ(panel.Busy(), c.state == 4);
        EXPECT_EQ(panel.CardView(1)->isVisibleTo(&panel), c.state != 4);
    }
    EXPECT_EQ(panel.GoToTopButton(3)->toolTip(), QStringLiteral("Go to Top"));
}

// Adds the list, account and notes modules that the views read from. The tree gets account 60
// alone; account 61 has messages but no tree rows, which makes it the foreign account in these
// tests.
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
        // Fills the tree directly instead of through Initialise, so no service is asked and the
        // name "Stream 60" comes from here.
        dmMicroBlogList()->LoadAccounts({account});
    }
    void TearDown() override {
        // The modules go in the reverse order of their creation, and before the store is closed.
        SetdmNotes(nullptr);
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        NotesStore::TearDown();
    }

    // Builds the list record by hand, so a note list can show the latest messages of account 60
    // without a tree and a focused row.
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
    // The three f statuses land in column 1 and the one of category 2 in column 4, so a category
    // is not the number of its column. The status of account 61 must appear in neither.
    EXPECT_EQ(panel.CardView(1)->RowCount(), 3);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 1);
    EXPECT_TRUE(panel.CardView(1)->Loaded && panel.CardView(4)->Loaded);

    // Empties the loaded messages first, so the rows counted next can only come from the load for
    // a single column.
    dmNotes()->EmptyMessageDataSets(false);
    list.SetDisplayMode(1, 4);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 1);
    EXPECT_EQ(panel.CardView(1)->RowCount(), 0) << "one column loads its kind alone";

    // New messages of the shown account wait in the strips; the strip reads
    // them and the kind's counter starts over.
    dmNotes()->AddPostCounts({60, 0, 4, 0, 0, 0, 0});
    // The first value of the record is the account and the third the count of kind 1, hence 4.
    EXPECT_EQ(panel.NewMessageCount(1), 4);
    dmNotes()->AddPostCounts({61, 0, 9, 0, 0, 0, 0});
    EXPECT_EQ(panel.NewMessageCount(1), 4) << "another account's messages";
    list.SetDisplayMode(0, 1, false);
    QTest::mouseClick(panel.HintStrip(1), Qt::LeftButton);
    // The number is kept twice, in the panel and in dmNotes, and reading through the strip has to
    // bring both to 0.
    EXPECT_EQ(panel.NewMessageCount(1), 0);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 0, 1), 0);

    // Showing the latest messages reads them: the store's counters start over.
    dmNotes()->AddPostCounts({60, 0, 7, 2, 1, 0, 10});
    list.ShowList(Latest());
    // The kinds 1 to 5 were given 7, 2, 1, 0 and 10 above, the last being the sum of the other
    // four, and each has to be back at 0.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(dmNotes()->GetPostCount(60, 0, kind), 0) << kind;

    // An empty record means that no list is shown: the account, the rows and the footer must not
    // keep what was there before.
    list.ShowList({});
    EXPECT_EQ(list.ShownAccount(), 0);
    EXPECT_EQ(panel.CardView(4)->RowCount(), 0);
    EXPECT_TRUE(panel.FooterText(4).isEmpty());
}

TEST_F(MicroBlogViews, AnswersHandOnACopyWithoutTheStoredNote) {
    const int32_t message = Status(60, QStringLiteral("s1"), 1);
    TframNoteList list;
    QList<std::pair<TJovNoteInfoRec, uint8_t>> answered;
    // The handler copies the note into the list, since the reference need not outlive the call.
    list.OnAnswerMessage = [&answered](const TJovNoteInfoRec& note, uint8_t mode) {
        answered.append({note, mode});
    };
    list.SetDisplayMode(1, 1);
    list.ShowList(Latest());
    TframNoteCardView* cards = list.StatusPanel()->CardView(1);
    list.resize(600, 400);
    // The buttons are hit by position, so the window has to be on screen and laid out before their
    // rectangles are read.
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(cards->RowCount(), 1);
    const QList<QRect> buttons = cards->LayoutOfRow(0).Buttons;
    ASSERT_EQ(buttons.size(), 4);
    // The rectangles are positions within the viewport, so the clicks go there and not to the view
    // around it. The fourth button is left alone.
    for (int i : {0, 1, 2})
        QTest::mouseClick(cards->cxgdbcvNotes()->viewport(), Qt::LeftButton, {},
                          buttons[i].center());
    ASSERT_EQ(answered.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answered[i].second, i + 1);
        // The copy has lost the id of its note, while its post keeps the id of the message. An
        // answer therefore knows what it replies to without pointing at the stored note.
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
    // 30 new messages with none read before give 30/30, and reading them leaves 0 unread out of
    // 30.
    tree.SetNewUpdateCount(60, 30);
    EXPECT_EQ(tree.TitleOf(latest), QStringLiteral("Latest (30/30)"));
    EXPECT_TRUE(tree.IsBold(latest));
    tree.SetNewUpdateCount(60, 0);
    EXPECT_EQ(tree.TitleOf(latest), QStringLiteral("Latest (0/30)"));
    EXPECT_FALSE(tree.IsBold(latest));
    // The tree keeps the user's place when its rows change.
    ASSERT_TRUE(tree.LocateId(latest));
    // The new count changes the row's title, and the focus set just before has to survive that.
    tree.SetNewUpdateCount(60, 2);
    EXPECT_EQ(tree.GetFocusedId(), latest);
    EXPECT_EQ(tree.GetFocusedList().AccountId, 60);
}

// The root lists the top level, an account its own lists, a list without
// an id nothing; the root's focused row is readable only while it shows.
TEST_F(MicroBlogViews, TheListRootShowsTheListsBelowTheChosenRow) {
    TframMicroBlogList tree;
    const int32_t root = tree.IdOfKind(0, 0);
    const int32_t account = tree.IdOfKind(60, kMicroBlogAccountListType);
    const int32_t archive = tree.IdOfKind(60, kMicroBlogArchiveListType);
    ASSERT_NE(account, 0);
    TframNoteList list;
    // Throws because the page with the lists is not showing yet, so there is no focused row to
    // read.
    EXPECT_THROW((void)list.GetFocusedList(), Exception);
    QAbstractItemModel& rows = *list.cxgdbtvNotesRootMicroBlogList()->model();
    // Reads the model afresh at each call, so the same lambda serves after every change of the
    // shown list.
    const auto names = [&rows] {
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row)
            shown.append(rows.index(row, 0).data().toString());
        return shown;
    };
    // Id 0 gives nothing although it comes with a list type and an account, the root gives the top
    // level, and the account gives its three lists.
    const struct {
        int32_t Id;
        int ListType;
        QStringList Names;
    } cases[] = {{0, kMicroBlogAccountListType, {}},
                 {root, 0, {"Time Machine", "Stream 60"}},
                 {account, kMicroBlogAccountListType, {"Latest", "Archive", "Connections"}}};
    for (const auto& c : cases) {
        TVeyNoteMicroBlogListInfoRec shown;
        shown.Id = c.Id;
        shown.ListType = c.ListType;
        shown.AccountId = c.ListType == 0 ? 0 : 60;
        list.ShowList(shown);
        EXPECT_EQ(list.ActivePage(), TframNoteList::kListRootPage) << c.Id;
        for (const QString& name : c.Names) {
            EXPECT_TRUE(names().contains(name)) << name.toStdString();
        }
        // With no names the loop above checks nothing, so emptiness needs a check of its own.
        if (c.Names.isEmpty()) {
            EXPECT_TRUE(names().isEmpty());
        }
    }
    // Relies on the table ending with the account: the focused row is then one of that account's
    // lists, with the account's row as its parent.
    const TVeyNoteMicroBlogListInfoRec focused = list.GetFocusedList();
    EXPECT_EQ(focused.Pid, account);
    EXPECT_EQ(focused.AccountId, 60);

    // The bit of the archive type hides that one list. Showing the account again has to bring it
    // back, and the clicks below need its row.
    list.ExcludeListKinds(1u << kMicroBlogArchiveListType);
    EXPECT_FALSE(names().contains(QStringLiteral("Archive")));
    list.ShowList({account, 0, QString(), kMicroBlogAccountListType, {}, {}, 60});
    const int archiveRow = names().indexOf(QStringLiteral("Archive"));
    ASSERT_GE(archiveRow, 0) << "a list shown again starts with every kind";

    QList<int32_t> chosen;
    list.OnListChosen = [&chosen](int32_t id) { chosen.append(id); };
    list.resize(500, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTableView* grid = list.cxgdbtvNotesRootMicroBlogList();
    // archiveRow was looked up after the account was shown again, so it fits the rows now in the
    // grid.
    const QPoint at = grid->visualRect(rows.index(archiveRow, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The click and the double click together give one entry, so a choice is reported once and not
    // for each press of the button.
    EXPECT_EQ(chosen, QList<int32_t>{archive});

    // Messages take the place of the lists here, and the focused list can no longer be read.
    list.ShowList(Latest());
    EXPECT_THROW((void)list.GetFocusedList(), Exception);
}

// A reply's link is the page of the message it answers; one link per card
// however the selection spans; only web pages open.
TEST_F(MicroBlogViews, SelectedMessagesGiveTheirPagesAndOnlyWebPagesOpen) {
    (void)Status(60, QStringLiteral("s1"), 1, 6, QStringLiteral("bob"));
    const int32_t reply =
        Status(60, QStringLiteral("s2"), 2, 6, QStringLiteral("eve"), QStringLiteral("carol"));
    // Makes s2 an answer to r9, so the link of its card has to end in r9 and not in s2.
    Execute(QStringLiteral("update JEB_VKD_MICRO_BLOG_POST set CVKDMBP_REPLY_POST = 'r9' where "
                           "CVKDMBP_ID = %1")
                .arg(reply));
    // Gives bob's message an address that is not a web page, which lets the checks tell collecting
    // a link from opening it.
    dmNotes()->Hooks.StatusPermalink = [](int32_t, const QString& userId, const QString&,
                                          const QString&, const QString& statusId) {
        return userId == QLatin1String("bob")
                   ? QStringLiteral("javascript:alert('%1')").arg(statusId)
                   : QStringLiteral("https://127.0.0.1/%1").arg(statusId);
    };
    QStringList opened;
    TframNoteCardView::SetLinkOpener([&opened](const QString& url) { opened.append(url); });
    // The opener is static and refers to the local list opened. The destructor takes it back even
    // when an ASSERT leaves the test early, and because reset is declared after opened, it runs
    // while opened still exists.
    struct TReset {
        ~TReset() { TframNoteCardView::SetLinkOpener(nullptr); }
    } reset;
    TframNoteList list;
    list.SetDisplayMode(1, 1);
    list.ShowList(Latest());
    TframNoteCardView* cards = list.StatusPanel()->CardView(1);
    ASSERT_EQ(cards->RowCount(), 2);
    // IsEmpty speaks of the selection and not of the rows: two cards are loaded, and the answer
    // follows HasSelection.
    EXPECT_TRUE(list.IsEmpty() == !cards->HasSelection());
    cards->cxgdbcvNotes()->selectAll();
    QStringList links;
    list.GetSelectedMessageLinks(links);
    // Sorted first, so the check does not depend on the order in which the cards give their links.
    links.sort();
    EXPECT_EQ(links, (QStringList{QStringLiteral("https://127.0.0.1/r9"),
                                  QStringLiteral("javascript:alert('s1')")}));
    EXPECT_FALSE(list.IsEmpty());
    // Both links were collected, but just the https one may reach the opener.
    list.OpenSelectedMessageLinks();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://127.0.0.1/r9")});
}

// Service values go into the page escaped for their places, each once: a
// name that reads like a placeholder stays a name; only web links and the
// page folder's pictures are linked.
TEST(MessageViewer, HostileValuesStayTextAndOnlyWebLinksAreLinks) {
    QTemporaryDir folder;
    TVeyMicroBlogPostRec post;
    post.PostId = 7;
    // Markup and a placeholder in one text: both have to appear on the page as plain words.
    post.Text =
        QStringLiteral("<script>alert(1)</script><img src=x onerror=alert(2)> [JebUserLink]");
    post.User.Id = 12;
    post.User.DisplayName = QStringLiteral("[JebTweetContent]");
    // Put in unescaped, the quote would end its attribute and the rest would become a new one.
    post.User.UserName = QStringLiteral("mallory\" onmouseover=\"x");
    post.User.PictureURL = QStringLiteral("javascript:alert(3)");
    post.Retweet.User.Picture.clear();
    post.User.Picture = QByteArray("png");
    post.SourceName = QStringLiteral("evil <client>");
    post.SourceLink = QStringLiteral("javascript:alert(1)");
    post.HasRetweet = true;
    post.Retweet.ServerId = QStringLiteral("99");
    // A single blank counts as no text, so Html is shown in its place.
    post.Retweet.Text = QStringLiteral(" ");
    post.Retweet.Html = QStringLiteral("first text");
    post.Retweet.User.PictureURL = QStringLiteral("https://127.0.0.1/a\".png");
    post.Retweet.SourceName = QStringLiteral("web");
    post.Retweet.SourceLink = QStringLiteral("https://127.0.0.1/web");
    // Besides returning the page, this writes the sender's picture into the folder.
    const QString page = TframWebBrowser::MessagePage(post, {}, folder.path());
    EXPECT_FALSE(page.contains(QStringLiteral("<script"))) << page.toStdString();
    // Looks for an attribute such as onerror= inside a tag. The same words in escaped text do not
    // match, because their opening bracket is gone and the search stops at the end of a tag.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("<[^>]*\\son\\w+=")).match(page).hasMatch());
    EXPECT_FALSE(page.contains(QStringLiteral("javascript:")));
    EXPECT_FALSE(page.contains(QStringLiteral("expression(")));
    // The name appears in an attribute and in the body. If placeholders were filled by searching
    // the finished page again, it could be taken for one and replaced by the message text.
    EXPECT_TRUE(page.contains(QStringLiteral("alt=\"[JebTweetContent]\"")));
    EXPECT_TRUE(page.contains(QStringLiteral(">[JebTweetContent]</span>")));
    EXPECT_TRUE(page.contains(QStringLiteral("[JebUserLink]</span>")));
    // A source whose address is not a web link keeps its name without a link; the next check shows
    // one that keeps both.
    EXPECT_TRUE(page.contains(QStringLiteral("via evil &lt;client&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("via <a href=\"https://127.0.0.1/web\">web</a>")));
    EXPECT_TRUE(page.contains(QStringLiteral("first text"))) << "a blank second text gives way";
    // A quote in a picture's address never ends its attribute.
    EXPECT_FALSE(page.contains(QStringLiteral("a\".png")));
    // The stored picture is a file of the page's folder.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("12.png"))));
    EXPECT_TRUE(page.contains(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("12.png"))).toString().toHtmlEscaped()));
    // Without any picture there is no img for the sender.
    post.User.Picture.clear();
    // Leaves out the second message with its picture address. The sender's own address is still
    // set, but a javascript one does not count as a picture.
    post.HasRetweet = false;
    EXPECT_FALSE(TframWebBrowser::MessagePage(post).contains(QStringLiteral("<img")));
}

TEST(PublishSelectedNotes, OneRecordPerNoteAndTargetAndTooLongNotesLeftOut) {
    // Three notes of 5, 200 and 10 characters, so just the middle one can exceed a limit of 140.
    TJovNoteInfoArray notes(3);
    notes[0].Content = QStringLiteral("short");
    notes[1].Content = QString(200, u'x');
    notes[2].Content = QStringLiteral("also short");
    TVeyRoTaskPublisMicroBlogStatusArray targets(2);
    targets[0].AccountId = 1;
    targets[1].AccountId = 2;
    QStringList tooLong;
    // Account 2 takes 140 characters, account 1 has no limit.
    const TVeyRoTaskPublisMicroBlogStatusArray records = KibRecordsForNotes(
        notes, targets,
        [](int32_t account, QString& name, uint8_t& countType) {
            // The callback fills in the account's name and way of counting and returns its limit,
            // where 0 means that there is none.
            name = QStringLiteral("Account %1").arg(account);
            countType = 0;
            return account == 2 ? 140 : 0;
        },
        tooLong);
    QStringList order;
    for (const TVeyRoTaskPublisMicroBlogStatusRec& r : records)
        order.append(QStringLiteral("%1@%2").arg(r.Note.Content.left(5)).arg(r.AccountId));
    // Notes form the outer order and targets the inner one. Three notes for two accounts would
    // make 6 records, and the long note for account 2 is left out, which gives 5. left(5) cuts
    // "also short" to "also ", hence "also @1".
    EXPECT_EQ(order, (QStringList{"short@1", "short@2", "xxxxx@1", "also @1", "also @2"}));
    // The long note is reported for the account that cannot take it, while account 1 still gets
    // its record.
    EXPECT_EQ(tooLong, QStringList{QStringLiteral("\"Account 2\" account only supports up to 140 "
                                                  "characters.")});
}

}  // namespace
