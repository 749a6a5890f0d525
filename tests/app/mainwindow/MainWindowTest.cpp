/*
 * Drives the main window through its own calls and through messages sent to
 * KibMainMessageWindow(), then checks the active module, the navigation groups, the status bar and
 * the layout that survives a restart. The window fixture logs in to a copied store, publishes the
 * store root and the module objects through global accessors and then builds the window over them,
 * so tear-down destroys the window before it clears those globals. What the article views ask for
 * is read back from a recording pane reached through gPane. Tests that swap a module object drop
 * the window first and open a new one. The plain tests further down use no store: they call the
 * static decision functions, the module objects and the calendar widgets directly.
 */
#include "BlogSideFixture.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JovDesktopAlert.h"
#include "JovFileStorage.h"
#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "KibDataArticleTag.h"
#include "KibDataBlogListProfile.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibDataTemplate.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibFormMain.h"
#include "KibFrameCalendar.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibFrames.h"
#include "KibLibraryLoader.h"
#include "KibMainMessages.h"
#include "KibMicroBlogWizardBinding.h"
#include "KibNoteModuleHost.h"
#include "KibPhotoModules.h"
#include "KibPublishRecords.h"
#include "KibWizardMicroBlogAccount.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "NoNoteEditorHost.h"
#include "NoNoteViewHost.h"
#include "NoWebAlbumSetup.h"
#include "TestMainWindowHost.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <set>

namespace {

// The article list as the views drive it: what it was asked to show and
// which rows were kept or dropped.
class TRecordingPane final : public TJovArticleDataPane {
public:
    // The frame is a child of the given parent, so Qt deletes it together with that parent and the
    // pane itself never does.
    explicit TRecordingPane(QWidget* parent) : frame_(new QWidget(parent)) {}
    QWidget* Frame() override { return frame_; }
    void ShowView(const TJovArticleShowViewRec& view) override { Shown.push_back(view); }
    // Returns whatever the test put into Count, so a total can be tested without adding any rows.
    int GetCount() override { return Count; }
    // Ids are appended without looking for duplicates, so an article kept twice shows up twice and
    // an exact comparison also proves the number of calls.
    bool AddArticleRow(const TJovArticleInfoRec& info) override {
        Added.push_back(info.ArticleId);
        return true;
    }
    void RemoveArticleRow(int32_t id) override { Removed.push_back(id); }
    int FocusDate(TDateTime) override { return 0; }
    void SetCheckedIds(const TJovIntArray&) override {}

    std::vector<TJovArticleShowViewRec> Shown;
    std::vector<int32_t> Added;
    std::vector<int32_t> Removed;
    int Count = 0;

private:
    QWidget* frame_;
};

// Points at the pane made last and does not own it. It is valid for as long as the receiver of the
// factory's unique_ptr keeps the pane, so it must not be used between dropping a window and
// opening the next.
TRecordingPane* gPane = nullptr;

// The window over the task layer's test store, with its module objects.
class MainWindowTest : public ::testing::Test {
protected:
    // The order matters: the application object must exist before any widget, the store must be
    // logged in before it is published, and the pane factory and module objects must be set before
    // Open() builds the window.
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        // A failed ASSERT returns from SetUp at once. GoogleTest then skips the test body but
        // still runs TearDown, where window_ is simply null.
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        // The previous root is kept before it is overwritten, so that TearDown can put it back for
        // whichever test runs next.
        saved_ = LannixRoot();
        LannixRoot() = root;
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        // The raw pointer has to be taken before the return, because returning the pane moves its
        // ownership to the caller.
        SetJovArticlePaneFactory([](QWidget* parent) {
            auto pane = std::make_unique<TRecordingPane>(parent);
            gPane = pane.get();
            return pane;
        });
        SetJovMyArticles(std::make_unique<TJovMyArticles>());
        SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
        SetJovMyNotes(std::make_unique<TJovMyNotes>(noteHost_, NoNoteEditorHost(), NoNoteViewHost()));
        Open();
    }
    // The window goes first, since it works with the module objects, the data modules and the
    // store root that are cleared after it. The template module is cleared here as well, although
    // only ClosedTemplateEditors sets it; setting null is harmless for the others.
    void TearDown() override {
        window_.reset();
        gPane = nullptr;
        SetdmTemplate(nullptr);
        SetJovMyNotes(nullptr);
        SetJovMyPhotos(nullptr);
        SetJovMyArticles(nullptr);
        SetJovArticlePaneFactory(nullptr);
        SetdmArticleTag(nullptr);
        LannixRoot() = saved_;
        settings_.reset();
    }

    // A start of the program: a new window, prepared for its first show.
    void Open() {
        // The new window is constructed before the assignment releases an old one. Callers that
        // already have a window therefore reset it first, or two windows would exist for a moment.
        window_ = std::make_unique<TfrmKibMain>(host_);
        window_->PrepareFirstShow();
    }
    // The layout is saved while the window still exists, and the old window is gone before the new
    // one reads the files.
    void Restart() {
        window_->SaveLayout();
        window_.reset();
        Open();
    }
    // The index picks a settings file. As used in these tests, 1 holds the options, 4 the MainForm
    // values, 6 the navigation bar layout, 14 the ribbon layout and 15 the ribbon tab.
    QString File(int index) const { return JovFileStorage()->GetFilePath(uint8_t(index)); }
    // SendMessage returns after the handler has run, so effects can be checked on the next line
    // and the address of a local variable may be passed as a parameter.
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(KibMainMessageWindow(), msg, wParam, lParam);
    }
    TJebNavBar& Bar(uint8_t module) { return *window_->NavBar(module); }
    // Compares groups by tag and not by position, because the order of the groups is part of the
    // stored layout. In the article bar, tag 1 is the web-diary group and tag 0 the one with the
    // date and tag views.
    int ActiveTag(uint8_t module) { return Bar(module).GroupTag(Bar(module).ActiveGroup()); }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    IPtr<ILannix> saved_;
    TKibNoteModuleHost noteHost_;
    TTestMainWindowHost host_;
    // Declared last so that it is destroyed first: the window keeps using host_, whose callbacks
    // some tests set only after the window was built.
    std::unique_ptr<TfrmKibMain> window_;
};

TEST_F(MainWindowTest, ModulesTabsAndViewsAsBuilt) {
    TJebRibbon& ribbon = *window_->Ribbon();
    EXPECT_EQ(window_->objectName(), QStringLiteral("frmKibMain"));
    EXPECT_TRUE(ribbon.IsTabVisible(window_->TabOfModule(kModuleNote)));
    EXPECT_TRUE(ribbon.IsTabVisible(window_->TabOfModule(kModuleScheduler)));
    EXPECT_FALSE(ribbon.IsTabVisible(ribbon.TabIndex(QStringLiteral("dxribtHelp"))));
    EXPECT_FALSE(ribbon.IsTabVisible(ribbon.TabIndex(QStringLiteral("dxribtShowHideModules"))));
    // The date view first, the tag view second; no default, so "Entry" first.
    EXPECT_EQ(window_->ViewPageControl()->cximgcbViewItem()->itemData(0).toInt(), 3);
    // The item data is the view id, which differs from the position: index 0 carries id 3 and
    // index 1 carries id 1. SelectView() takes the id, setCurrentIndex() the position.
    EXPECT_EQ(window_->ViewPageControl()->cximgcbViewItem()->itemData(1).toInt(), 1);
    EXPECT_EQ(ActiveTag(kModuleArticle), 0);
    // My Photo starts with its default web-album group; Di Zira with its tag
    // view.
    ASSERT_EQ(window_->PhotoViews().size(), 2u);
    EXPECT_EQ(window_->ActivePhotoView()->Kind(), 1);
    EXPECT_EQ(window_->NoteViews().front().Kind, 2);
    EXPECT_EQ(ActiveTag(kModuleNote), 1);
    // Each navigation bar is a named object in its page.
    for (const char* name : {"dxnbScheduler", "dxnbMyArticleNav", "dxnbMyNotes", "dxnbMyPhoto",
                             "lmdpnfScheduler", "framScheduler", "framNoteList", "framMyPhoto"})
        EXPECT_NE(window_->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(MainWindowTest, ShowModuleFallsBackToMyArticleForHiddenTabs) {
    window_->ShowNoteModule(false, true, false);
    window_->ShowModule(kModuleNote, false);
    EXPECT_EQ(window_->GetActiveModule(), kModuleArticle);
    // Page indexes do not follow the module numbers. My Article is page 1, My Photo 2, Di Zira 3
    // and the organizer 4, although the organizer is module 0.
    EXPECT_EQ(window_->ModulePages()->currentIndex(), 1);
    window_->ShowModule(kModulePhoto, false);
    EXPECT_EQ(window_->GetActiveModule(), kModulePhoto);
    EXPECT_EQ(window_->ModulePages()->currentIndex(), 2);

    // My Photo is active and stays visible here, yet hiding the organizer still ends in My
    // Article. The choice is also written to the options file at once, without a saved layout or a
    // restart.
    window_->ShowOrganizerModule(false, true, true);
    EXPECT_EQ(window_->GetActiveModule(), kModuleArticle);
    const TIniFile options(File(1));
    // The default passed is true, so a key that was never written would fail this check instead of
    // passing by chance.
    EXPECT_FALSE(options.ReadBool(QStringLiteral("General"),
                                  QStringLiteral("ShowHideMyOrganizerModule"), true));
    // Showing the organizer again also switches to it, without a call to ShowModule().
    window_->ShowOrganizerModule(true, true, true);
    EXPECT_EQ(window_->GetActiveModule(), kModuleScheduler);
    EXPECT_EQ(window_->ModulePages()->currentIndex(), 4);
}

TEST_F(MainWindowTest, StatusPanels) {
    TJebRibbonStatusBar& status = *window_->StatusBar();
    window_->ShowAlertCount(3);
    EXPECT_TRUE(status.IsItemVisible(QStringLiteral("dxbbAlertCount")));
    // A count of 0 hides the panel but still updates its caption, so the text is checked even
    // though the panel cannot be seen.
    window_->ShowAlertCount(0);
    EXPECT_FALSE(status.IsItemVisible(QStringLiteral("dxbbAlertCount")));
    EXPECT_EQ(status.Button(QStringLiteral("dxbbAlertCount"))->text(), QStringLiteral("0 Alerts"));
    window_->ShowPrintJobCount(2);
    EXPECT_EQ(status.Button(QStringLiteral("dxbbPrintTaskAlert"))->text(),
              QStringLiteral("2 print jobs"));

    // The organizer is active when the total is refreshed, so the pane's 12 must not replace the
    // 7. Switching to My Article then reads the pane's count, and the same panel changes to 12.
    window_->ShowTotal(7);
    window_->ShowModule(kModuleScheduler, false);
    gPane->Count = 12;
    window_->RefreshActiveTotal();
    EXPECT_EQ(status.Item(QStringLiteral("dxribsbMainPanel0"))->text(), QStringLiteral("Total: 7"));
    window_->ShowModule(kModuleArticle, false);
    EXPECT_EQ(status.Item(QStringLiteral("dxribsbMainPanel0"))->text(),
              QStringLiteral("Total: 12"));

    window_->ShowOutboxProgress(1);
    EXPECT_TRUE(status.IsBusy());
    window_->ShowOutboxProgress(0);
    EXPECT_FALSE(status.IsBusy());
}

// The lists and the calendar have separate total panels, and the active module decides which of
// the two is visible.
TEST_F(MainWindowTest, TheCalendarShowsItsOwnCountInPlaceOfTheLists) {
    TJebRibbonStatusBar& status = *window_->StatusBar();
    window_->ShowModule(kModuleArticle, false);
    window_->ShowTotal(2);
    window_->ShowModule(kModuleScheduler, false);
    EXPECT_FALSE(status.IsItemVisible(QStringLiteral("dxribsbMainPanel0")));
    ASSERT_TRUE(status.IsItemVisible(QStringLiteral("dxribsbSchedulerTotal")));
    // The 2 given to ShowTotal() must not leak into the calendar's panel, which starts from its
    // own 0.
    EXPECT_EQ(status.Item(QStringLiteral("dxribsbSchedulerTotal"))->text(),
              QStringLiteral("Total: 0"));
    window_->ShowSchedulerTotal(3);
    EXPECT_EQ(status.Item(QStringLiteral("dxribsbSchedulerTotal"))->text(),
              QStringLiteral("Total: 3"));
    window_->ShowModule(kModuleArticle, false);
    EXPECT_TRUE(status.IsItemVisible(QStringLiteral("dxribsbMainPanel0")));
    EXPECT_FALSE(status.IsItemVisible(QStringLiteral("dxribsbSchedulerTotal")));
}

TEST_F(MainWindowTest, NavigationPaneAndRibbonToggles) {
    // The first start shows module 0, the organizer.
    EXPECT_EQ(window_->GetActiveModule(), kModuleScheduler);
    // Toggling acts on the bar of the active module, so My Article is shown first. The photo bar
    // staying open proves that the collapsed state is kept per bar.
    window_->ShowModule(kModuleArticle, false);
    window_->ToggleNavigationPane();
    EXPECT_TRUE(Bar(kModuleArticle).IsCollapsed());
    // The caption names what the next click will do, so a collapsed pane offers to show itself.
    EXPECT_EQ(window_->Action(QStringLiteral("acNavPaneShowHide"))->text(),
              QStringLiteral("Show Navigation Pane"));
    EXPECT_FALSE(Bar(kModulePhoto).IsCollapsed());
    window_->ToggleNavigationPane();
    EXPECT_EQ(window_->Action(QStringLiteral("acNavPaneShowHide"))->text(),
              QStringLiteral("Hide Navigation Pane"));
    window_->ToggleRibbon();
    EXPECT_TRUE(window_->Ribbon()->IsMinimized());
    EXPECT_EQ(window_->Action(QStringLiteral("acRibbonShowHide"))->text(),
              QStringLiteral("Maximize the Ribbon"));
}

// Without a web diary, Setup in the web-diary view runs the account wizard
// that the program handed to the article module before its views were made.
TEST_F(MainWindowTest, SetupInTheWebDiaryViewRunsTheHandedAccountWizard) {
    std::vector<int> modes;
    TKibPublishRequests publishing;
    // Records the mode of each run and returns 0 in place of opening a wizard, so nothing waits
    // for input.
    publishing.Hooks.RunAccountWizard = [&](QWidget*, int mode, int32_t) {
        modes.push_back(mode);
        return 0;
    };
    // The views must be made after the hooks are handed over. The window is dropped, a fresh
    // module object gets the publishing record, and only then does Open() create the views.
    window_.reset();
    SetJovMyArticles(std::make_unique<TJovMyArticles>());
    JovMyArticles()->SetPublishing(&publishing);
    Open();
    // The cast is not checked at run time, but a null view stays null through it, so the assertion
    // below still catches a view that was not created.
    auto* view =
        static_cast<TJovBlogListViewController*>(window_->ArticleView(kArticleViewBlogList));
    ASSERT_NE(view, nullptr);
    auto* setup = view->Frame()->Tree()->findChild<QPushButton*>(QStringLiteral("btnSetup"));
    ASSERT_NE(setup, nullptr);
    setup->click();
    // The expected vector has one element with the value 0, so this checks both the mode and that
    // the wizard ran exactly once.
    EXPECT_EQ(modes, std::vector<int>{0});
    // The hook refers to the local variables modes and publishing, which are gone by the time
    // TearDown runs. The window is therefore dropped while both still exist.
    window_.reset();
}

// The window over a store whose blog tree is loaded, as the program has it.
class MainWindowBlogTree : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so the failure has to be asked
        // for here before the store is used.
        if (HasFatalFailure())
            return;
        const QString path = dir_.filePath(QStringLiteral("Journal.JOV"));
        {
            // Blog accounts: without any the tree shows its set-up panel.
            TFbConnection connection;
            // The rows go in through a connection of their own, which is closed before the data
            // module logs in. The later Reload() and Load() then find the accounts in the store.
            connection.Open(path);
            connection.Transaction().Start();
            for (const QString& sql : BlogSideFixture(QStringLiteral("current_date")))
                connection.ExecuteImmediate(sql);
            connection.Close();
        }
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        // The data module becomes global only after its login succeeded; a failed login leaves it
        // to be freed with the local pointer.
        SetdmTavrickDB(std::move(database));
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        dmMyArticle()->Reload();
        SetdmBlogListProfile(std::make_unique<TdmBlogListProfile>());
        dmBlogListProfile()->Load();
        // The visible set starts with the single entry 11. The task-list test empties it at its
        // end to cover the other case.
        dmBlogListProfile()->SaveWebDiaryVisibility({11});
        // The views take the blog tree as they are made.
        window_.reset();
        SetJovMyArticles(std::make_unique<TJovMyArticles>());
        Open();
    }
    // The window is released before the data modules its blog tree was built from, and these go in
    // the reverse of the order they were set. The base class comes last because it closes down the
    // store root and the settings.
    void TearDown() override {
        window_.reset();
        SetdmBlogListProfile(nullptr);
        SetdmMyArticle(nullptr);
        SetdmTavrickDB(nullptr);
        MainWindowTest::TearDown();
    }
    // The reference belongs to the current window and must be fetched again after the window is
    // replaced.
    [[nodiscard]] TJovBlogListViewController& Blog() {
        return *static_cast<TJovBlogListViewController*>(
            window_->ArticleView(kArticleViewBlogList));
    }
    [[nodiscard]] int32_t FocusedNode() {
        TVeyBlogListViewItemInfoRec focused;
        Blog().GetFocusedItem(focused);
        return focused.Id;
    }
    // Looks at the latest request alone and tests for an empty list first, since back() on an
    // empty vector is undefined. Callers clear Shown beforehand, or an earlier request for the
    // task list would satisfy the check.
    [[nodiscard]] static bool PaneShowsTheTaskList() {
        return gPane && !gPane->Shown.empty() && gPane->Shown.back().Kind == 3 &&
               gPane->Shown.back().SubKind == 2 && gPane->Shown.back().Id == -2;
    }
};

// The outbox message turns the library to the task list from any module and
// any node of the blog tree, also when the task list was focused already.
TEST_F(MainWindowBlogTree, TheOutboxMessageTurnsTheLibraryToTheTaskList) {
    ASSERT_NE(gPane, nullptr);
    const struct {
        const char* Case;
        uint8_t Module;
        int32_t Node;  // focused in the blog tree first; 0 leaves it
    } rows[] = {
        {"from the start", kModuleScheduler, 0},
        {"from another node", kModulePhoto, -1},
        {"from the task list itself", kModuleScheduler, -2},
        {"from the article module's date view", kModuleArticle, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        // Focusing a node takes three steps: show My Article, activate the web-diary group, then
        // focus the node. The assertion makes sure the row really starts from that node, so that a
        // failed preparation is not mistaken for a message that works.
        if (row.Node != 0) {
            window_->ShowModule(kModuleArticle, false);
            Bar(kModuleArticle).SetActiveGroup(Bar(kModuleArticle).GroupIndexByTag(1));
            Blog().FocusBlogList(row.Node);
            ASSERT_EQ(FocusedNode(), row.Node);
        }
        // For this row the module is right already and the group is wrong, so the message has to
        // change the group on its own.
        if (row.Module == kModuleArticle)
            Bar(kModuleArticle).SetActiveGroup(Bar(kModuleArticle).GroupIndexByTag(0));
        window_->ShowModule(row.Module, false);
        // Cleared after the preparation, which may have made the pane show something itself. In
        // the row that starts on node -2 the focus does not change, so a new request proves that
        // the list is shown again regardless.
        gPane->Shown.clear();
        Send(WM_KIB_MAIN_SHOW_OUTBOX, 0, 2);
        EXPECT_EQ(window_->GetActiveModule(), kModuleArticle);
        EXPECT_EQ(ActiveTag(kModuleArticle), 1);
        EXPECT_EQ(FocusedNode(), -2);
        EXPECT_TRUE(PaneShowsTheTaskList());
    }
    // An empty web-diary visibility set leaves the user's own blogs in the
    // tree, so the outbox node is still focused with the task list.
    dmBlogListProfile()->SaveWebDiaryVisibility({});
    window_->ShowModule(kModuleScheduler, false);
    gPane->Shown.clear();
    Send(WM_KIB_MAIN_SHOW_OUTBOX, 0, 2);
    EXPECT_EQ(FocusedNode(), -2);
    EXPECT_TRUE(PaneShowsTheTaskList());
}

TEST_F(MainWindowTest, MessagesAndTheirConditions) {
    EXPECT_EQ(TfrmKibMain::HandledMessages().size(), 39u);
    // The set drops duplicates: if one number were listed twice among the 39, it would hold 38.
    // Together with the size check above, this proves that the numbers are distinct.
    EXPECT_EQ(
        std::set<UINT>(TfrmKibMain::HandledMessages().begin(), TfrmKibMain::HandledMessages().end())
            .size(),
        39u);
    EXPECT_FALSE(TfrmKibMain::HandlesMessage(2251));

    // 2246 acts on the navigation only with a show flag in LParam.
    EXPECT_EQ(Send(WM_KIB_MAIN_BLOGLIST_REFRESH, 5, 0), 0);
    EXPECT_EQ(ActiveTag(kModuleArticle), 0);
    // The WParam is the same 5 as before, so the changed group can only come from the show flag.
    Send(WM_KIB_MAIN_BLOGLIST_REFRESH, 5, 1);
    EXPECT_EQ(ActiveTag(kModuleArticle), 1);

    // 2321 with the show flag and WParam 0 shows the web album with no album.
    Bar(kModulePhoto).SetActiveGroup(0);
    Send(WM_KIB_MAIN_WEBALBUM_REFRESH, 0, 1);
    auto* web = static_cast<TJovPhotoViewController*>(window_->PhotoView(1));
    EXPECT_EQ(window_->ActivePhotoView(), web);
    EXPECT_EQ(web->ShownAlbum(), -1);

    // 3453 acts for LParam 2 only.
    window_->ShowModule(kModulePhoto, false);
    Send(WM_KIB_MAIN_SHOW_OUTBOX, 0, 1);
    EXPECT_EQ(window_->GetActiveModule(), kModulePhoto);
    Send(WM_KIB_MAIN_SHOW_OUTBOX, 0, 2);
    EXPECT_EQ(window_->GetActiveModule(), kModuleArticle);

    // 2333 is dropped while the window closes.
    int shown = 0;
    host_.ShowVersionResultCall = [&](const void*) { ++shown; };
    // Its address merely serves as a non-null pointer. The callback counts the call and does not
    // read the record.
    const int record = 1;
    window_->SetClosing(true);
    Send(WM_KIB_MAIN_VERSION_RESULT_SHOW, reinterpret_cast<WPARAM>(&record));
    EXPECT_EQ(shown, 0);
    // The same message with the same record is sent again, so the flag is the one difference
    // between being dropped and being shown.
    window_->SetClosing(false);
    Send(WM_KIB_MAIN_VERSION_RESULT_SHOW, reinterpret_cast<WPARAM>(&record));
    EXPECT_EQ(shown, 1);

    // 3381 re-applies the account's lists only while Di Zira is the active tab.
    auto* list = static_cast<TJovNoteViewController*>(window_->NoteView(2));
    // The view is marked active and holds the matching account 4, yet the first message is still
    // ignored, because another module's tab is in front.
    list->SetActive(true);
    list->ShownAccount = 4;
    list->ShownListType = 7;
    int applied = 0;
    list->SetOnFocusChanged([&](int32_t) { ++applied; });
    Send(WM_KIB_MAIN_NOTES, 4);
    EXPECT_EQ(applied, 0);
    // ShowModule() falls back to My Article when a tab is hidden, so the tab is made visible
    // before the switch.
    window_->Ribbon()->SetTabVisible(window_->TabOfModule(kModuleNote), true);
    window_->ShowModule(kModuleNote, false);
    Send(WM_KIB_MAIN_NOTES, 4);
    EXPECT_EQ(applied, 1);
    // The account still matches but list type 9 is not one that gets applied again, so the counter
    // stays at 1.
    list->ShownListType = 9;
    Send(WM_KIB_MAIN_NOTES, 4);
    EXPECT_EQ(applied, 1);

    // A number outside the table does nothing.
    const uint8_t before = window_->GetActiveModule();
    // 2251 is the number that HandlesMessage() denied above. Non-zero parameters are passed so
    // that it is not ignored merely for carrying nothing.
    EXPECT_EQ(Send(2251, 1, 2), 0);
    EXPECT_EQ(window_->GetActiveModule(), before);
}

// A closed template editor: a saved template is kept as a file, an unsaved new
// one goes, an unknown id changes nothing.
TEST_F(MainWindowTest, ClosedTemplateEditors) {
    SetdmTemplate(std::make_unique<TdmTemplate>());
    TClientDataSet& set = dmTemplate()->cdsTemplate;
    set.CreateDataSet();
    // The pairs are id and FileState, where 1 means saved. Closing 1 with LParam 0 removes it, as
    // it is new and unsaved; 2 was saved earlier and stays; 3 is closed with LParam 1, so its
    // state turns from 0 to 1; 9 does not exist. Records 2 and 3 remain.
    for (const auto& [id, state] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}}) {
        set.Append();
        set.SetFieldValue(QStringLiteral("CVKDTP_ID"), id);
        set.SetFieldValue(QStringLiteral("FileState"), state);
        set.Post();
    }
    // Locate() moves the set to the record it finds, and FieldValue() then reads from there. The
    // result -1 means that no such record is left, which no stored state here can be confused
    // with.
    const auto state = [&](int id) {
        return set.Locate(QStringLiteral("CVKDTP_ID"), id)
                   ? set.FieldValue(QStringLiteral("FileState")).toInt()
                   : -1;
    };
    Send(WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE, 1, 0);
    Send(WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE, 2, 0);
    Send(WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE, 3, 1);
    Send(WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE, 9, 0);
    EXPECT_EQ(set.RecordCount(), 2);
    EXPECT_EQ(state(1), -1);
    EXPECT_EQ(state(2), 1);
    EXPECT_EQ(state(3), 1);
}

TEST_F(MainWindowTest, OnlySixMessagesSwitchTheModule) {
    // 2332 switches too, but only with a local-album view, which My Photo does not offer.
    const std::set<UINT> switching = {3365, 3369, 3374, 3419, 3453};
    for (UINT msg : TfrmKibMain::HandledMessages()) {
        // The module is set back before each message, because a switch left over from the previous
        // one would be counted for the next.
        window_->ShowModule(kModulePhoto, false);
        // Null pointers and a show flag: every handler checks what it is given.
        (void)Send(msg, 0, 2);
        const bool switched = window_->GetActiveModule() != kModulePhoto;
        // Compares in both directions: a listed message that does not switch fails, and so does an
        // unlisted one that does. The number is printed because the loop gives no other clue to
        // which message failed.
        EXPECT_EQ(switched, switching.count(msg) > 0) << msg;
    }
}

TEST_F(MainWindowTest, AStoredMicroBlogAccountIsShownInItsList) {
    SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
    // Connects the saving of an account with the window. Without this call SaveAccount() would
    // store the record but nothing would be shown.
    HookMicroBlogAccountWizard();
    std::vector<std::pair<int32_t, uint8_t>> shown;
    host_.ShowMicroBlogAccountCall = [&](int32_t account, uint8_t tab) {
        shown.emplace_back(account, tab);
    };
    // The tab is hidden until the notes part is there.
    window_->Ribbon()->SetTabVisible(window_->TabOfModule(kModuleNote), true);
    window_->ShowModule(kModulePhoto, false);

    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("Shown");
    account.Username = QStringLiteral("u");
    account.Password = QStringLiteral("p");
    account.ServiceProvider = 8;
    QString error;
    // SaveAccount() writes the new id back into the record, which is why the id is checked and
    // compared only after the call.
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    ASSERT_GT(account.AccountId, 0);
    EXPECT_EQ(window_->GetActiveModule(), kModuleNote);
    ASSERT_NE(window_->NoteView(2), nullptr);
    // Comparing the whole vector proves one single call, with the stored account's id and tab 3.
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, uint8_t>>{{account.AccountId, 3}}));

    // A refused save shows nothing.
    window_->ShowModule(kModulePhoto, false);
    shown.clear();
    // Without a store root the save is refused. The root need not be put back here, since TearDown
    // restores the saved one.
    LannixRoot() = nullptr;
    EXPECT_FALSE(dmMicroBlogAccount()->SaveAccount(account, error));
    EXPECT_EQ(window_->GetActiveModule(), kModulePhoto);
    EXPECT_TRUE(shown.empty());

    // The shared TearDown does not clear the wizard hook or the account module, so this test
    // removes both before the next one starts.
    SetKibMicroBlogWizardTasksFactory(nullptr);
    SetdmMicroBlogAccount(nullptr);
}

TEST_F(MainWindowTest, LayoutAcrossTwoStarts) {
    Bar(kModuleArticle).SetPaneWidth(300);
    Bar(kModuleArticle).SetCollapsed(true);
    window_->ShowModule(kModulePhoto, false);
    Restart();
    EXPECT_EQ(Bar(kModuleArticle).PaneWidth(), 300);
    EXPECT_TRUE(Bar(kModuleArticle).IsCollapsed());
    // The photo bar was never touched, so its width of 230 and open pane show that each bar has
    // its own stored layout.
    EXPECT_EQ(Bar(kModulePhoto).PaneWidth(), 230);
    EXPECT_FALSE(Bar(kModulePhoto).IsCollapsed());
    EXPECT_EQ(window_->GetActiveModule(), kModulePhoto);

    // "ActiveModule" 2 shows Di Zira; a hidden or unknown "ActiveTabIndex"
    // is passed over.
    for (int tab : {2, 99, -3}) {
        // SaveLayout() stores the module that is active now, so the file is edited after it; in
        // the other order the 2 would be overwritten. The ribbon tab is written once the window is
        // gone, just before the new one reads it.
        window_->SaveLayout();
        TIniFile(File(4)).WriteInteger(QStringLiteral("MainForm"), QStringLiteral("ActiveModule"),
                                       2);
        window_.reset();
        TJovFileStorage::WriteRibbonTab(File(15), tab);
        Open();
        EXPECT_EQ(window_->GetActiveModule(), kModuleNote) << tab;
        EXPECT_EQ(window_->ModulePages()->currentIndex(), 3) << tab;
    }
}

TEST_F(MainWindowTest, StoredArticleViewAndADamagedPaneLayout) {
    // -1 (the default) selects the first view, the date view, and makes it active.
    EXPECT_EQ(window_->ViewPageControl()->GetSelectedViewId(), 3);
    EXPECT_TRUE(window_->ArticleView(kArticleViewDate)->Active());
    // Id 1 is the tag view. The choice is read back from the file after the window is gone, with
    // -1 as default, so a missing entry cannot pass for a stored one.
    window_->ViewPageControl()->SelectView(1);
    window_.reset();
    EXPECT_EQ(TIniFile(File(1)).ReadInteger(QStringLiteral("MyArticle"),
                                            QStringLiteral("MyArticleArticleViewMode"), -1),
              1);

    // A damaged bar layout is ignored, like a damaged ribbon layout.
    TIniFile(File(6)).WriteString(QStringLiteral("NavBar"), QStringLiteral("GroupOrder"),
                                  QStringLiteral("dxnbdBlog,dxnbdBlog,nonsense"));
    // This entry is valid by itself, but the group order beside it repeats one name and has an
    // unknown one. The group with tag 0 is expected to stay active, so the bar layout is rejected
    // as a whole and not entry by entry.
    TIniFile(File(6)).WriteString(QStringLiteral("NavBar"), QStringLiteral("ActiveGroup"),
                                  QStringLiteral("dxnbdBlog"));
    QFile ribbon(File(14));
    ASSERT_TRUE(ribbon.open(QIODevice::WriteOnly));
    ribbon.write("\x01\x02[Ribbon\xff\n=====\n");
    // Closing writes the buffered bytes to disk, so that Open() meets the damaged file and not an
    // empty one.
    ribbon.close();
    Open();
    EXPECT_EQ(Bar(kModuleArticle).GroupOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ActiveTag(kModuleArticle), 0);
    // The stored view lives in another file than the two damaged layouts, so it is still restored.
    EXPECT_EQ(window_->ViewPageControl()->GetSelectedViewId(), 1);
    EXPECT_TRUE(window_->ArticleView(kArticleViewTag)->Active());
    EXPECT_FALSE(window_->ArticleView(kArticleViewDate)->Active());
}

TEST_F(MainWindowTest, SwitchingArticleViewsMovesTheActiveFlag) {
    window_->ViewPageControl()->SelectView(1);
    // Reports the change from view 3 to view 1 by hand, so that the tag view holds the active flag
    // before the combo box moves it back.
    window_->OnArticleViewChanged(1, 3);
    auto* date =
        static_cast<TJovArticleDateViewController*>(window_->ArticleView(kArticleViewDate));
    // Month mode is set while the date view is inactive. Finding mode 0 after the switch proves
    // that choosing the view resets it to the day mode.
    date->Frame()->SetViewMode(1);
    gPane->Shown.clear();
    // Position 0 carries view id 3, the date view. Changing the index makes the combo box report
    // the change just as a user's choice does.
    window_->ViewPageControl()->cximgcbViewItem()->setCurrentIndex(0);
    EXPECT_FALSE(window_->ArticleView(kArticleViewTag)->Active());
    EXPECT_TRUE(date->Active());
    EXPECT_EQ(date->GetViewMode(), 0);
    ASSERT_FALSE(gPane->Shown.empty());
    EXPECT_EQ(gPane->Shown.back().Kind, 0);

    // "Web Diary" takes the blog view and hides the delete command.
    Bar(kModuleArticle).SetActiveGroup(1);
    EXPECT_FALSE(date->Active());
    EXPECT_TRUE(window_->ArticleView(kArticleViewBlogList)->Active());
    EXPECT_FALSE(window_->Action(QStringLiteral("dxblbDeleteArticle"))->isVisible());
    EXPECT_EQ(gPane->Shown.back().Kind, 3);
}

// Articles as the views judge them.
TJovArticleInfoRec Article(int32_t id, TDateTime date = NoDateTime) {
    TJovArticleInfoRec info;
    info.ArticleId = id;
    info.EntryDate = date;
    return info;
}

using TChange = TJovArticleChange;

// Decide() is static and needs no window. Keep adds or updates the row, Drop removes it, and
// Ignore leaves the list as it is.
TEST(ArticleViewControllers, TagDecisions) {
    TJovArticleInfoRec plain = Article(1);
    TJovArticleInfoRec draft = Article(2);
    draft.Draft = true;
    draft.Locked = true;
    // A date here marks the article as published: it makes type 5 drop the article and type 6 keep
    // it, while the plain article has none.
    draft.ExtraDateTime = 45000;
    draft.Tags = {TVeyTagInfoRec{QStringLiteral("ALPS"), 15}};
    const struct {
        const char* Name;
        // The high bit is a flag and is masked off before the type is compared: 15 | 0x80 is 143,
        // which is treated as 15 again.
        int Type;
        // Refers to the two articles above without copying them, so they have to be declared
        // before the table and outlive it.
        const TJovArticleInfoRec& Info;
        TChange Expected;
    } cases[] = {
        {"root ignores", 0, plain, TChange::Ignore},
        {"my tags ignore", 14, plain, TChange::Ignore},
        {"all entries keep", 9, plain, TChange::Keep},
        {"to be synchronized keeps", 2, plain, TChange::Keep},
        {"drafts keep a draft", 3, draft, TChange::Keep},
        {"drafts drop another", 3, plain, TChange::Drop},
        {"locked keeps a locked one", 4, draft, TChange::Keep},
        {"private keeps the unpublished", 5, plain, TChange::Keep},
        {"private drops the published", 5, draft, TChange::Drop},
        {"shared keeps the published", 6, draft, TChange::Keep},
        {"untagged keeps one without tags", 12, plain, TChange::Keep},
        {"untagged drops a tagged one", 12, draft, TChange::Drop},
        {"user tag ignores case", 15, draft, TChange::Keep},
        {"user tag drops others", 15, plain, TChange::Drop},
        {"high bit is not the type", 15 | 0x80, draft, TChange::Keep},
        {"unknown type drops", 7, plain, TChange::Drop},
    };
    // Each row is asked about the name "alps" while the draft carries "ALPS", so the user-tag rows
    // succeed only if case is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(TJovArticleTagViewController::Decide(c.Type, QStringLiteral("alps"), c.Info),
                  c.Expected)
            << c.Name;
}

TEST(ArticleViewControllers, CategoryStatusAndDateDecisions) {
    TJovArticleInfoRec none = Article(1);
    TJovArticleInfoRec filed = Article(2, EncodeDateTime(2025, 3, 14, 10, 30));
    filed.Categories = {TJovArticleCategoryInfoRec{7, 0, QStringLiteral("Travel"), 0, false}};
    filed.Draft = true;
    // Type 1 keeps articles without a category and type 3 those filed under the given id, here 7
    // but not 8. Type 2 leaves the list alone, and a type that is not known drops the row.
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(1, 0, none), TChange::Keep);
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(1, 0, filed), TChange::Drop);
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(3, 7, filed), TChange::Keep);
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(3, 8, filed), TChange::Drop);
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(2, 7, filed), TChange::Ignore);
    EXPECT_EQ(TJovArticleCategoryViewController::Decide(5, 7, filed), TChange::Drop);

    // Status 0 leaves the list alone, 4 wants a draft, 6 accepts the plain article, and the
    // unknown 9 drops it.
    EXPECT_EQ(TJovArticleStatusViewController::Decide(0, none), TChange::Ignore);
    EXPECT_EQ(TJovArticleStatusViewController::Decide(4, filed), TChange::Keep);
    EXPECT_EQ(TJovArticleStatusViewController::Decide(4, none), TChange::Drop);
    EXPECT_EQ(TJovArticleStatusViewController::Decide(6, none), TChange::Keep);
    EXPECT_EQ(TJovArticleStatusViewController::Decide(9, none), TChange::Drop);

    // The day is midnight while the article was written at 10:30, which adds 10.5 / 24 = 0.4375 to
    // the value. Day mode must therefore compare whole days; an exact comparison would drop the
    // row.
    const TDateTime day = EncodeDateTime(2025, 3, 14);
    EXPECT_EQ(TJovArticleDateViewController::Decide(0, day, 0, 0, filed), TChange::Keep);
    EXPECT_EQ(TJovArticleDateViewController::Decide(0, day + 1, 0, 0, filed), TChange::Drop);
    // Mode 1 looks at the year and month arguments, and both must match. An article without a date
    // belongs to no month and is dropped.
    EXPECT_EQ(TJovArticleDateViewController::Decide(1, day, 2025, 3, filed), TChange::Keep);
    EXPECT_EQ(TJovArticleDateViewController::Decide(1, day, 2024, 3, filed), TChange::Drop);
    EXPECT_EQ(TJovArticleDateViewController::Decide(1, day, 2025, 4, filed), TChange::Drop);
    EXPECT_EQ(TJovArticleDateViewController::Decide(1, day, 2025, 3, none), TChange::Drop);
    EXPECT_EQ(TJovArticleDateViewController::Decide(2, day, 2025, 3, filed), TChange::Ignore);
}

TEST_F(MainWindowTest, ArticleChangesKeepDropOrIgnoreRows) {
    auto* date =
        static_cast<TJovArticleDateViewController*>(window_->ArticleView(kArticleViewDate));
    date->Frame()->GoToDate(EncodeDateTime(2025, 3, 14));
    TJovArticleInfoRec info = Article(5, EncodeDateTime(2025, 3, 14, 9));
    // The message carries the address of the record in WParam. Its date matches the day shown, so
    // the row is added although its time is 9 o'clock.
    EXPECT_EQ(Send(WM_KIB_MAIN_ARTICLE_UPDATED, reinterpret_cast<WPARAM>(&info)), 0);
    EXPECT_EQ(gPane->Added, (std::vector<int32_t>{5}));
    // Month mode of another year: the row goes.
    date->Frame()->SetViewMode(1);
    date->Frame()->SetYear(2024);
    // 2024 does not match the article's 2025, so the decision is Drop: the row is removed and the
    // call returns false.
    EXPECT_FALSE(date->ApplyArticleChange(info));
    EXPECT_EQ(gPane->Removed, (std::vector<int32_t>{5}));
    // The blog view never keeps rows itself.
    Bar(kModuleArticle).SetActiveGroup(1);
    // The list still holds the 5 added earlier and would fail the check for an empty one.
    gPane->Added.clear();
    Send(WM_KIB_MAIN_ARTICLE_UPDATED, reinterpret_cast<WPARAM>(&info));
    EXPECT_TRUE(gPane->Added.empty());
}

TEST(BlogListNodes, TypesAndTheListsTheyShow) {
    for (uint8_t type : {6, 7, 8, 9, 14})
        EXPECT_TRUE(TJovBlogListViewController::IsAccountNode(type)) << int(type);
    // Account and blog types interleave: 14 is an account while 15 is a blog, so a plain range
    // test would not do. The type is printed as int because a uint8_t would be streamed as a
    // character.
    for (uint8_t type : {10, 11, 12, 13, 15})
        EXPECT_TRUE(TJovBlogListViewController::IsBlogNode(type)) << int(type);
    for (uint8_t type : {5, 16})
        EXPECT_FALSE(TJovBlogListViewController::IsAccountNode(type) ||
                     TJovBlogListViewController::IsBlogNode(type))
            << int(type);

    const struct {
        uint8_t Type;
        uint8_t Kind;
        int32_t Id;
        int32_t SubKind;
        // The kind of comment list behind a node, or -1 where the node shows no comments.
        int CommentKind;
    } cases[] = {
        {16, 3, 30, 16, -1},  // the pages of a blog: the parent's id
        {17, 3, 77, 17, 0},  {18, 3, 77, 18, 2}, {19, 3, 77, 19, 1},
        {20, 3, 77, 20, 3},                      // spam: marked read as kind 3, the blog from Extra
        {21, 3, 40, 21, -1}, {22, 7, 0, 2, -1},  // tag-type lists, not a blog view
        {23, 7, 0, 5, -1},   {24, 7, 0, 6, -1},
    };
    // Each node has id 40, parent 30 and Extra 77, so the id in the result tells which field was
    // used. Type 16 takes the parent's 30, types 17 to 20 take 77, type 21 its own 40, and types
    // 22 to 24 use none and give 0.
    for (const auto& c : cases) {
        const auto view = TJovBlogListViewController::NodeView(
            {40, 30, QStringLiteral("n"), QString(), c.Type, 77});
        EXPECT_EQ(view.View.Kind, c.Kind) << int(c.Type);
        EXPECT_EQ(view.View.Id, c.Id) << int(c.Type);
        EXPECT_EQ(view.View.SubKind, c.SubKind) << int(c.Type);
        EXPECT_EQ(view.CommentKind, c.CommentKind) << int(c.Type);
    }
}

TEST(ModuleObjects, SupportedViewsAndViewLists) {
    TJovMyArticles articles;
    ASSERT_EQ(articles.GetSupportedViews().size(), 3u);
    EXPECT_EQ(articles.GetSupportedViews()[2].Name, QStringLiteral("BlogListView"));
    // An unknown kind gives null and not an exception, so callers have to check the result.
    EXPECT_EQ(articles.ViewList().CreateView(9), nullptr);
    EXPECT_EQ(articles.GetActiveView(), nullptr);

    TJovMyPhotos photos(KibProgramPhotoModules(), NoWebAlbumSetup());
    // The view listed first is not the default one, so the default must be found by its flag and
    // not by its position.
    EXPECT_EQ(photos.GetSupportedViews()[0].Kind, 2);
    EXPECT_TRUE(photos.GetSupportedViews()[1].IsDefault);
    TKibNoteModuleHost noteHost;
    TJovMyNotes notes(noteHost, NoNoteEditorHost(), NoNoteViewHost());
    EXPECT_FALSE(notes.GetSupportedViews()[0].IsDefault);
    EXPECT_TRUE(notes.GetSupportedViews()[1].IsDefault);
    // The list owns the view it creates and hands out a plain pointer. After RemoveAndFree() that
    // pointer must not be used any more.
    TJovModuleViewController* view = notes.ViewList().CreateView(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(notes.ViewList().Count(), 1);
    (void)notes.ViewList().RemoveAndFree(view);

    int32_t opened = 0;
    notes.SetOpenNoteHandler([&](int32_t id) { opened = id; });
    notes.OpenNote(12);
    // The handler refers to the local variable opened, which is destroyed before notes, so it is
    // taken out again first.
    notes.SetOpenNoteHandler(nullptr);
    EXPECT_EQ(opened, 12);
}

// The colour of a day cell of a navigator as drawn.
QColor CellColor(TJebDateNavigator& navigator, const QDate& day) {
    // The navigator draws its days in an inner table view, so the colour is read from a picture of
    // that table. A cell whose text is not a number converts to 0 and never matches a day.
    auto* view = navigator.findChild<QTableView*>();
    const QImage image = view->viewport()->grab().toImage();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            // Days of the shown month: the first row holds no day above 7 of it.
            const int number = index.data().toInt();
            // The grid also shows days of the neighbouring months. A 28 in row 1 belongs to the
            // month before and a 3 in row 5 or below to the month after, so both are skipped in
            // favour of the real cell.
            if (number != day.day() || (row == 1 && number > 20) || (row > 4 && number < 15))
                continue;
            // Two pixels in from the corner lies the background, away from the digits in the
            // middle of the cell.
            const QRect cell = view->visualRect(index);
            return image.pixelColor(cell.topLeft() + QPoint(2, 2));
        }
    // An invalid colour means that the day was not found. It equals no real colour, so an equality
    // check on it fails.
    return {};
}

TEST(CalendarFrame, DaysDrawnByTheOptions) {
    (void)EnsureWidgetTestApp();
    TJebDateNavigator navigator;
    navigator.resize(300, 240);
    navigator.show();
    navigator.setSelectedDate(QDate(2025, 3, 10));
    // The three cases are a selected event day (10), an event day that is not selected (14) and a
    // plain day (12).
    navigator.SetEventDays({QDate(2025, 3, 10), QDate(2025, 3, 14)});
    TJovCalendarDrawOptions options;
    navigator.SetDrawOptions(options);
    // Handles the pending events, so that the new options have taken effect before the picture is
    // taken.
    QApplication::processEvents();
    const QColor highlight = ColorToQColor(options.DateBackColor);
    const QColor selected = ColorToQColor(options.DaySelectedBackColor);
    EXPECT_EQ(CellColor(navigator, QDate(2025, 3, 14)), highlight);
    // Selected and holding articles: the selected-day settings win.
    EXPECT_EQ(CellColor(navigator, QDate(2025, 3, 10)), selected);
    EXPECT_NE(CellColor(navigator, QDate(2025, 3, 12)), highlight);

    // Switching the event days off removes the highlight from the 14th but leaves the selection on
    // the 10th, so the two are drawn independently.
    navigator.SetBoldEventDays(false);
    QApplication::processEvents();
    EXPECT_NE(CellColor(navigator, QDate(2025, 3, 14)), highlight);
    EXPECT_EQ(CellColor(navigator, QDate(2025, 3, 10)), selected);

    // Just DateStyle is named, so the other options keep their defaults.
    const TJovDayCellLook look = DayCellLook({.DateStyle = 7}, false, true);
    EXPECT_TRUE(look.StyleKept);
    EXPECT_TRUE(DayCellLook(options, false, true).Italic &&
                DayCellLook(options, false, true).Underline);
    EXPECT_TRUE(DayCellLook(options, true, true).Bold);
}

TEST(CalendarFrame, YearBoxReplacesYearsOutOfRange) {
    (void)EnsureWidgetTestApp();
    TframCalendar frame;
    std::vector<std::pair<int, int>> chosen;
    frame.OnMonthChosen = [&](int month, int year) { chosen.emplace_back(month, year); };
    const int current = QDate::currentDate().year();
    const struct {
        int Typed;
        int Shown;
    } cases[] = {{1799, current}, {1800, 1800}, {9999, 9999}, {10000, current}};
    for (const auto& c : cases) {
        frame.cxsedYearSelection()->setValue(c.Typed);
        EXPECT_EQ(frame.GetYear(), c.Shown) << c.Typed;
        // Guards the back() below, which must not be called on an empty vector. The handler has to
        // report the replaced year, not the typed one.
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back().second, c.Shown) << c.Typed;
    }
    // No month focused: the month calendar is hidden.
    EXPECT_EQ(frame.GetFocusedMonth(), 0);
    EXPECT_TRUE(frame.pnMonthViewCalendar()->isHidden());
    frame.FocusMonth(5);
    EXPECT_FALSE(frame.pnMonthViewCalendar()->isHidden());
    // A new year keeps the focused month: with May focused, entering 2020 moves the calendar to 1
    // May 2020.
    frame.cxsedYearSelection()->setValue(2020);
    EXPECT_EQ(frame.GetMonthCalendarDate(), EncodeDateTime(2020, 5, 1));
}

}  // namespace
