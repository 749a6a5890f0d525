/*
 * Drives the micro-blog panel with a fake note list and a fake browser in place of the real
 * frames. Calls the panel makes on the list land in a log that the fixture owns, while the tests
 * raise the list's and browser's On... callbacks by hand to stand in for the user. Most tests
 * build the panel alone with Make() after preparing settings, and the last one lets a whole main
 * window build it through host factories. Message boxes are answered by a hook, so no test waits
 * for a click.
 */
#include "JebRibbon.h"
#include "JovFileDataUtils.h"
#include "KibFormMain.h"
#include "KibLibDlg.h"
#include "KibMicroBlogPanel.h"
#include "TestMainWindowHost.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Lives in the fixture and not in the fake, because the panel owns the fake: what was logged can
// still be read after the panel is gone.
struct TListLog {
    // Display mode, browser mode and reload flag of each SwitchView call. The modes are widened
    // from uint8_t to int, so a failed comparison prints them as numbers and not as characters.
    std::vector<std::tuple<int, int, bool>> Switches;
    std::vector<int> Purged;
    bool Purging = false;
    int32_t Friend = 0;
    std::vector<std::pair<int, int>> More;     // list kind, count
    std::vector<std::pair<int, int>> Friends;  // kind, count
    std::vector<int> Moves;
    int Clears = 0;
};

// Records what the panel asks of the list and does none of it. The callbacks the tests raise, such
// as OnMoreMenu, come from the interface, so a test plays both sides of the frame.
class TFakeNoteList final : public IKibNoteListFrame {
public:
    explicit TFakeNoteList(TListLog& log) : log_(log) {}
    QWidget* Widget() override { return &widget_; }
    void SwitchView(uint8_t display, uint8_t browser, bool reload) override {
        log_.Switches.emplace_back(display, browser, reload);
    }
    void ApplyFriendFilter(const TKibFocusFriendFilterRec& f) override { log_.Friend = f.FriendId; }
    void MoveStatusFocus(int direction) override { log_.Moves.push_back(direction); }
    void LoadMoreStatuses(int kind, int count) override { log_.More.emplace_back(kind, count); }
    void ShowFriends(int kind, int count) override { log_.Friends.emplace_back(kind, count); }
    void PurgeArchive(int kind) override { log_.Purged.push_back(kind); }
    bool IsPurging() const override { return log_.Purging; }

private:
    TListLog& log_;
    // A plain member, so it dies with the fake. A parent widget that took it as a child must not
    // be destroyed first, since Qt would then delete memory that was not allocated on its own.
    QWidget widget_;
};

class TFakeBrowser final : public IKibTweetBrowser {
public:
    // The copy count belongs to the test, while Clears sits in the fake and can be read only as
    // long as the browser lives.
    explicit TFakeBrowser(int& copies) : copies_(copies) {}
    QWidget* Widget() override { return &widget_; }
    bool CanCopy() override { return CanCopyNow; }
    void Copy() override { ++copies_; }
    void SelectAll() override {}
    void Clear() override { ++Clears; }
    bool CanCopyNow = false;
    int Clears = 0;

private:
    int& copies_;
    QWidget widget_;
};

class MicroBlogPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        // Answer is read when a question is asked, not when the hook is set, so a test may change
        // it between two questions.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            Asked.append(r.Text);
            return TKibMessageAnswer{Answer, false};
        });
    }
    void TearDown() override {
        // The panel goes first, while its settings and the message hook are still in place. The
        // hook captures this and so has to be removed before the fixture ends.
        panel_.reset();
        SetKibMessageAnswerHook({});
        settings_.reset();
    }
    // Called by each test that needs the bare panel, and not from SetUp, so that settings can be
    // stored before the panel reads them. The raw pointers are taken before the move, and they
    // dangle once panel_ is reset.
    void Make() {
        auto browser = std::make_unique<TFakeBrowser>(copies_);
        browser_ = browser.get();
        auto list = std::make_unique<TFakeNoteList>(log_);
        list_ = list.get();
        panel_ = std::make_unique<TKibMicroBlogPanel>(std::move(list), std::move(browser));
        panel_->resize(900, 500);
        panel_->show();
        // Lets the pending show and layout events run, so that widths and visibility read
        // afterwards are real.
        QApplication::processEvents();
    }
    QString Hint(const char* button) const {
        // Widgets are found by object name, and an unknown name gives null and a crash here.
        // Renaming a button in the panel means renaming it in these tests.
        return panel_->findChild<QToolButton*>(QString::fromLatin1(button))->toolTip();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    TListLog log_;
    int copies_ = 0;
    TFakeBrowser* browser_ = nullptr;
    TFakeNoteList* list_ = nullptr;
    std::unique_ptr<TKibMicroBlogPanel> panel_;
    QStringList Asked;
    int Answer = IDYES;
};

TEST_F(MicroBlogPanelTest, ModesCycleAndTheButtonsNameTheirNeighbours) {
    Make();
    // Each start begins with the browser in "Timeline".
    EXPECT_EQ(panel_->BrowserMode(), 5);
    // The very first switch comes from building the panel: browser shown, mode 5, and no reload.
    EXPECT_EQ(log_.Switches.front(), std::make_tuple(1, 5, false));
    struct Case {
        uint8_t Mode;
        const char* Next;
        const char* Previous;
    };
    // Together the rows describe a ring: Timeline (5), Updates (1), Conversation, mode 3, My
    // Message and back to Timeline. Mode 5 therefore has 1 after it, and the order is not that of
    // the numbers.
    const Case cases[] = {{5, "Switch to \"Updates\"", "Switch to \"My Message\""},
                          {1, "Switch to \"Conversation\"", "Switch to \"Timeline\""},
                          {3, "Switch to \"My Message\"", "Switch to \"Conversation\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        panel_->SetBrowserMode(c.Mode);
        EXPECT_EQ(Hint("cxbtnNextViewMode"), c.Next);
        EXPECT_EQ(Hint("cxbtnPrevViewMode"), c.Previous);
    }
    panel_->SetBrowserMode(5);
    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnNextViewMode"))->click();
    EXPECT_EQ(panel_->BrowserMode(), 1);
    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnPrevViewMode"))->click();
    EXPECT_EQ(panel_->BrowserMode(), 5);
    // A switch made by a button asks for a reload, unlike the one at the start.
    EXPECT_EQ(log_.Switches.back(), std::make_tuple(1, 5, true));

    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnExcerptView"))->click();
    EXPECT_FALSE(panel_->BrowserShown());
    // Hiding the browser sends display mode 0 together with browser mode 1, although mode 5 was on
    // just before.
    EXPECT_EQ(log_.Switches.back(), std::make_tuple(0, 1, true));
}

TEST_F(MicroBlogPanelTest, AStoredWidthOfZeroGivesTheDefaultAndTheFriendIsKept) {
    // Has to be stored before Make(), as the width is checked on the freshly built panel. Zero
    // counts as "no width" and gives 280, not a collapsed browser.
    ASSERT_TRUE(TJovFileDataUtilsAppOptions().SetMicroblogTweetBrowserCardPanelWidth(0));
    Make();
    EXPECT_EQ(panel_->findChild<QWidget*>(QStringLiteral("lmdpnfNoteContainer"))->width(), 280);
    panel_->ApplyFocusFriendFilter({42, QStringLiteral("Ada"), 3, false});
    EXPECT_EQ(log_.Friend, 42);
    panel_.reset();
    // Read after the panel is destroyed, so the 42 can only come from the stored settings.
    EXPECT_EQ(TJovFileDataUtilsAppOptions().GetMicroblogArchiveFriendFilter(), 42);
}

TEST_F(MicroBlogPanelTest, PurgeAsksAndNeverStartsTwiceAndCopyNeedsASelection) {
    Make();
    Answer = IDNO;
    panel_->PurgeArchive(4);
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to purge this archive?"});
    EXPECT_TRUE(log_.Purged.empty());
    Answer = IDYES;
    // The answer is already Yes here, so it is the running purge alone that stops the second
    // request. Of the three calls only the last, with Yes and an idle list, reaches the log.
    log_.Purging = true;
    panel_->PurgeArchive(4);
    EXPECT_TRUE(log_.Purged.empty());
    log_.Purging = false;
    panel_->PurgeArchive(4);
    EXPECT_EQ(log_.Purged, std::vector<int>{4});

    panel_->CopyBrowserContent();
    EXPECT_EQ(copies_, 0);
    // The flag is flipped without any notice to the panel, so CopyBrowserContent has to ask the
    // browser again at each call.
    browser_->CanCopyNow = true;
    panel_->CopyBrowserContent();
    EXPECT_EQ(copies_, 1);
}

TEST_F(MicroBlogPanelTest, TheMoreMenuLoadsAndPurgesTheListKindItWasOpenedFor) {
    Make();
    // The first flag enables the "show next" commands and the second shows the purge command. The
    // kind, 7 here and 3 below, has to be remembered until a command is picked: 100 more go to
    // kind 7 and the purge to kind 3.
    list_->OnMoreMenu(7, true, false, QPoint(10, 10));
    QMenu* more = panel_->Menu("dxbpmenuMoreMBlogAction");
    EXPECT_TRUE(more->isVisible());
    EXPECT_TRUE(panel_->Item("dxbbShowNext500")->isEnabled());
    EXPECT_FALSE(panel_->Item("dxbbPurgeAll")->isVisible());
    panel_->Item("dxbbShowNext100")->trigger();
    // Triggering an action from code does not close its popup, so the menu is hidden by hand
    // before it is opened for another kind.
    more->hide();
    list_->OnMoreMenu(3, false, true, QPoint(10, 10));
    EXPECT_FALSE(panel_->Item("dxbbShowNext50")->isEnabled());
    EXPECT_TRUE(panel_->Item("dxbbPurgeAll")->isVisible());
    Answer = IDNO;
    panel_->Item("dxbbPurgeAll")->trigger();
    EXPECT_TRUE(log_.Purged.empty());
    Answer = IDYES;
    panel_->Item("dxbbPurgeAll")->trigger();
    more->hide();
    EXPECT_EQ(log_.More, (std::vector<std::pair<int, int>>{{7, 100}}));
    EXPECT_EQ(log_.Purged, std::vector<int>{3});

    list_->OnMoreFriendsMenu(2, QPoint(10, 10));
    EXPECT_TRUE(panel_->Menu("dxpmenuMoreMBlogFollowerAction")->isVisible());
    // "All" travels as a count of -1. The friends command sends kind 1 even though the menu was
    // opened with 2, so its kind comes from the command and not from the opening call.
    panel_->Item("dxbbShowAllFollowers")->trigger();
    panel_->Item("dxbbShowNext50Friends")->trigger();
    panel_->Menu("dxpmenuMoreMBlogFollowerAction")->hide();
    EXPECT_EQ(log_.Friends, (std::vector<std::pair<int, int>>{{2, -1}, {1, 50}}));
}

TEST_F(MicroBlogPanelTest, ItemKindsOpenTheirMenusWithTheCommandsTheFlagAllows) {
    Make();
    const struct {
        int Kind;
        bool Enabled;
        const char* Menu;  // null: nothing opens
        const char* Item;  // a friend or follower command
    } rows[] = {{14, false, "dxbpmenuFollower", "dxbbPMSelectedFollower"},
                {14, true, "dxbpmenuFollower", "dxblbAddToFriend"},
                {13, true, "dxbpmenuFriend", "dxblbRemoveFromFriend"},
                {13, false, "dxbpmenuFriend", "dxblbFocusSelectedFriend"},
                {4, true, "dxbpmenuMicroBlog", nullptr},
                {5, false, "dxbpmenuMicroBlog", nullptr},
                {2, true, nullptr, nullptr}};
    // Kind 14 opens the follower menu, 13 the friend menu, 4 and 5 share the micro-blog menu, and
    // 2 opens none. Each menu is hidden again at the end of its round, or the next row would find
    // it still visible.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Kind);
        list_->OnItemContextMenu(row.Kind, row.Enabled, QPoint(10, 10));
        QMenu* open = nullptr;
        for (const char* name : {"dxbpmenuFollower", "dxbpmenuFriend", "dxbpmenuMicroBlog"})
            if (panel_->Menu(name)->isVisible())
                open = panel_->Menu(name);
        // A null menu name turns into a null QString, which equals the empty one used when no menu
        // is open, so the last row needs no case of its own.
        EXPECT_EQ(open ? open->objectName() : QString(), QString::fromLatin1(row.Menu));
        if (row.Item) {
            // Every command of the menu follows the flag.
            for (QAction* action : open->actions())
                EXPECT_EQ(action->isEnabled(), row.Enabled) << action->objectName().toStdString();
        }
        if (open)
            open->hide();
    }
    // The argument says "hide", so true makes the command disappear.
    list_->OnHidePrivateMessage(true);
    EXPECT_FALSE(panel_->Item("dxbbPrivateMessage")->isVisible());
    list_->OnHidePrivateMessage(false);
    EXPECT_TRUE(panel_->Item("dxbbPrivateMessage")->isVisible());
}

TEST_F(MicroBlogPanelTest, APickedListSetsTheToolbarBrowserAndStatusCommands) {
    Make();
    std::vector<bool> scheduled;
    panel_->OnStatusCommands = [&](bool list) { scheduled.push_back(list); };
    const TKibFocusFriendFilterRec ada{42, QStringLiteral("Ada"), 3, false};
    // Types 4 and 5 bring the toolbar, and type 1 is the scheduled list. The browser needs both
    // the toolbar and display mode 1: {9, 5, 0} shows the toolbar alone. List id 0 shows nothing,
    // even with type 4.
    const struct {
        int32_t ListId;
        uint8_t Type;
        uint8_t DisplayMode;
        bool Toolbar, Browser, Scheduled;
    } rows[] = {
        {9, 4, 1, true, true, false},   {9, 5, 0, true, false, false},
        {9, 1, 1, false, false, true},  {9, 0, 1, false, false, false},
        {0, 4, 1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.Type) * 10 + row.DisplayMode);
        panel_->SetMicroblogDisplayMode(row.DisplayMode, 5, false);
        // No row uses 99, so the comparison below fails if the call leaves its out parameter
        // alone. The mode set just before must come back even for lists that show no browser.
        uint8_t displayMode = 99;
        scheduled.clear();
        panel_->ApplyMicroblogContext({row.ListId, row.Type, 3}, ada, displayMode);
        EXPECT_EQ(displayMode, row.DisplayMode);
        EXPECT_EQ(panel_->ToolbarShown(), row.Toolbar);
        EXPECT_EQ(panel_->BrowserShown(), row.Browser);
        // Comparing with a one-element vector also checks that the callback ran exactly once for
        // each context.
        EXPECT_EQ(scheduled, std::vector<bool>{row.Scheduled});
    }
    uint8_t displayMode = 0;
    panel_->ApplyMicroblogContext({9, 4, 3}, ada, displayMode);
    EXPECT_EQ(panel_->findChild<QLineEdit*>(QStringLiteral("cxpeFocus"))->text(), "Ada");
}

TEST_F(MicroBlogPanelTest, TheNavigationFollowsTheListsCount) {
    Make();
    const auto enabled = [this](const char* name) {
        return panel_->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
    };
    // An empty list disables the navigation and clears the browser once. With one note the view
    // modes work but "first" has nowhere to go, and with five the moves are enabled too.
    list_->OnNavigationState(true, 0);
    EXPECT_FALSE(enabled("cxbtnTweetBrowserMode"));
    EXPECT_FALSE(enabled("cxpeFocus"));
    EXPECT_FALSE(enabled("cxbtnLastStatus"));
    EXPECT_EQ(browser_->Clears, 1);
    list_->OnNavigationState(false, 1);
    EXPECT_TRUE(enabled("cxbtnNextViewMode"));
    EXPECT_FALSE(enabled("cxbtnFirstStatus"));
    list_->OnNavigationState(false, 5);
    EXPECT_TRUE(enabled("cxbtnPrevStatus"));
    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnLastStatus"))->click();
    EXPECT_EQ(log_.Moves, std::vector<int>{3});
}

TEST_F(MicroBlogPanelTest, AScheduledListShowsTheCancelCommandsInTheWindow) {
    TTestMainWindowHost host;
    // The factories are set before the window is built, because it gets its frames from them. In
    // this test list_ points into the window's panel, while panel_ stays null.
    host.MakeNoteListFrameCall = [this]() -> std::unique_ptr<IKibNoteListFrame> {
        auto list = std::make_unique<TFakeNoteList>(log_);
        list_ = list.get();
        return list;
    };
    TFakeBrowser* browser = nullptr;
    host.MakeTweetBrowserCall = [&]() -> std::unique_ptr<IKibTweetBrowser> {
        auto made = std::make_unique<TFakeBrowser>(copies_);
        browser = made.get();
        return made;
    };
    // Declared after the host and the browser pointer, so the window is destroyed before what its
    // callbacks refer to.
    auto window = std::make_unique<TfrmKibMain>(host);
    TKibMicroBlogPanel* panel = window->MicroBlogPanel();
    ASSERT_NE(panel, nullptr);
    const auto visible = [&](const char* item) {
        return window->Action(QString::fromLatin1(item))->isVisible();
    };
    uint8_t displayMode = 0;
    // Type 1 is the scheduled list: the window swaps its browse, delete and publish commands for
    // the cancel menu, and type 4 below swaps them back.
    panel->ApplyMicroblogContext({9, 1, 3}, {}, displayMode);
    EXPECT_FALSE(visible("dxblbBrowseMicroblogPostRibbon"));
    EXPECT_FALSE(visible("dxblbDeleteStatusRibbon"));
    EXPECT_FALSE(visible("dxblbPublishMicroblogRibbon"));
    EXPECT_TRUE(visible("dxbsiMicroblogCancelTask"));
    list_->OnScheduledTaskCount(0);
    EXPECT_FALSE(window->Action(QStringLiteral("dxbbCancelAllScheduledTask"))->isEnabled());
    list_->OnScheduledTaskCount(2);
    EXPECT_TRUE(window->Action(QStringLiteral("dxbbCancelAllScheduledTask"))->isEnabled());
    panel->ApplyMicroblogContext({9, 4, 3}, {}, displayMode);
    EXPECT_TRUE(visible("dxblbPublishMicroblogRibbon"));
    EXPECT_FALSE(visible("dxbsiMicroblogCancelTask"));

    // Ctrl+C in Di Zira copies from the browser once it says it can.
    // The tab is hidden until the notes part is there.
    window->Ribbon()->SetTabVisible(window->TabOfModule(kModuleNote), true);
    window->ShowModule(kModuleNote, false);
    ASSERT_EQ(window->GetActiveModule(), kModuleNote);
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(window.get(), &ctrlC);
    EXPECT_EQ(copies_, 0);
    browser->CanCopyNow = true;
    // The flag is set before the notice, so a listener that asks CanCopy() on hearing it already
    // gets yes.
    browser->OnCopyStateChanged(true);
    QApplication::sendEvent(window.get(), &ctrlC);
    HoldTestKeys(*window, Qt::NoModifier);
    EXPECT_EQ(copies_, 1);
    browser->OnContextMenu(QPoint(10, 10));
    EXPECT_TRUE(panel->Menu("dxribpmenuPreviewBrowser")->isVisible());
    panel->Menu("dxribpmenuPreviewBrowser")->hide();
}

}  // namespace
