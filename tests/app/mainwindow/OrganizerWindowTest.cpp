/*
 * Drives the main window through its organizer, its ribbon and its close handling, and then the
 * close question dialog on its own. The fixture logs in to a copied test store, installs that root
 * and the modules as program globals, and records message texts instead of showing them. Tests
 * that depend on stored options or host callbacks set them first and then call Open(), so the new
 * window starts from them. Results are read from the ribbon actions, the scheduler frame and the
 * stored options.
 */
#include "JebRibbon.h"
#include "JovFileDataUtils.h"
#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "JovMyScheduler.h"
#include "KibDataArticleTag.h"
#include "KibDataImages.h"
#include "KibDataScheduler.h"
#include "KibDataTavrickDB.h"
#include "KibDlgCloseMainFormQuery.h"
#include "KibFormMain.h"
#include "KibFrameScheduler.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibNoteModuleHost.h"
#include "KibPhotoModules.h"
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
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// The main window with the organizer over the task layer's test store.
class OrganizerWindowTest : public ::testing::Test {
protected:
    // The order matters: the settings root and the store copy lie under dir_, the login must
    // succeed before its root becomes LannixRoot(), and the modules follow after that. A failed
    // login leaves SetUp at the ASSERT; gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        saved_ = LannixRoot();
        LannixRoot() = root;
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        SetJovMyArticles(std::make_unique<TJovMyArticles>());
        SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
        SetJovMyNotes(std::make_unique<TJovMyNotes>(noteHost_, NoNoteEditorHost(), NoNoteViewHost()));
        SetdmSchedulerResource(std::make_unique<TdmSchedulerResource>());
        dmSchedulerResource()->LoadResources();
        SetJovMyScheduler(std::make_unique<TJovMyScheduler>());
        // The hook captures the fixture, so TearDown has to clear it before the object goes. Each
        // message is answered with OK at once, so none waits for a user.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            Asked.append(r.Text);
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override {
        // The window goes first, while the host and modules it was opened with still exist. After
        // it, what SetUp installed is taken away in reverse order.
        window_.reset();
        SetKibMessageAnswerHook({});
        SetJovMyScheduler(nullptr);
        SetdmSchedulerResource(nullptr);
        SetJovMyNotes(nullptr);
        SetJovMyPhotos(nullptr);
        SetJovMyArticles(nullptr);
        SetdmArticleTag(nullptr);
        LannixRoot() = saved_;
        settings_.reset();
    }
    // Assigning over a live window_ would build the new window before destroying the old one, so
    // the loops below reset it first. Tests that check visibility call show() themselves.
    void Open() {
        window_ = std::make_unique<TfrmKibMain>(host_);
        window_->PrepareFirstShow();
    }

    // Declared first so that it is destroyed last: the settings folder and the copied store lie
    // inside it.
    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    IPtr<ILannix> saved_;
    TKibNoteModuleHost noteHost_;
    TTestMainWindowHost host_;
    std::unique_ptr<TfrmKibMain> window_;
    QStringList Asked;
};

TEST_F(OrganizerWindowTest, TheStoredViewAndIntervalApplyAtFirstShow) {
    struct Case {
        int StoredView;
        int StoredMinutes;
        int Kind;
        const char* Pressed;  // interval item, none when empty
    };
    // Stored 0 and 1 both open the day view. An interval of 20 minutes has no ribbon item, so that
    // row expects TimeScale() 20 and no item pressed.
    const Case cases[] = {{0, 30, kSchedulerDayView, "dxbbInterval30"},
                          {1, 60, kSchedulerDayView, "dxbbInterval60"},
                          {3, 20, kSchedulerWeekView, ""},
                          {7, 5, kSchedulerYearView, "dxbbInterval5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StoredView);
        TJovFileDataUtilsAppOptions options;
        ASSERT_TRUE(options.SetMyOrganizerLastActiveView(uint8_t(c.StoredView)));
        ASSERT_TRUE(options.SetMyOrganizerDayViewMinutes(c.StoredMinutes));
        Open();
        ASSERT_NE(window_->Scheduler(), nullptr);
        EXPECT_EQ(window_->Scheduler()->ViewKind(), c.Kind);
        EXPECT_EQ(window_->Scheduler()->TimeScale(), c.StoredMinutes);
        // Goes through all six items, so a second one left pressed is caught too. An empty Pressed
        // equals none of the names, which requires every item to be unchecked.
        for (int minutes : {60, 30, 15, 10, 6, 5}) {
            const QString name = QStringLiteral("dxbbInterval%1").arg(minutes);
            EXPECT_EQ(window_->Action(name)->isChecked(), name == QLatin1String(c.Pressed));
        }
        // Applying a view stores it, but the stored 1 is kept as it was.
        EXPECT_EQ(options.GetMyOrganizerLastActiveView(), c.StoredView);
        window_.reset();
    }
    Open();
    window_->Action(QStringLiteral("dxbbMonthView"))->trigger();
    EXPECT_EQ(window_->Scheduler()->ViewKind(), kSchedulerMonthView);
    EXPECT_EQ(TJovFileDataUtilsAppOptions().GetMyOrganizerLastActiveView(), kSchedulerMonthView);
    EXPECT_EQ(window_->Action(QStringLiteral("dxbsiSchedulerView"))->toolTip(), "Month View");
    window_->Action(QStringLiteral("dxbbInterval15"))->trigger();
    EXPECT_EQ(TJovFileDataUtilsAppOptions().GetMyOrganizerDayViewMinutes(), 15);
}

TEST_F(OrganizerWindowTest, TheRibbonEventCommandsRunTheDateView) {
    Open();
    TframScheduler* scheduler = window_->Scheduler();
    scheduler->SetEventEditor([](TKibSchedulerEventInfoRec& e, QWidget*) {
        e.Caption = QStringLiteral("From the ribbon");
        return true;
    });
    QAction* edit = window_->Action(QStringLiteral("dxblbEditEvent"));
    EXPECT_FALSE(edit->isEnabled());
    window_->Action(QStringLiteral("dxbbNewAllDayEvent"))->trigger();
    // Asks for the visible range instead of fixed dates. One occurrence shows that the command
    // added the event and that nothing else lies in the range.
    const auto shown = scheduler->Occurrences(scheduler->FirstVisible(), scheduler->LastVisible());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].AllDay);
    scheduler->SelectOccurrences(shown);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(window_->Action(QStringLiteral("dxblbRemoveEvent"))->isEnabled());
}

TEST_F(OrganizerWindowTest, EveryRibbonItemShowsItsPictures) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    SetdmImages(std::make_unique<TdmImages>());
    Open();
    const TdmImages& images = *dmImages();
    // Both sides are converted to ARGB32 because QImage compares the format as well as the pixels,
    // and equal pictures could otherwise count as different.
    const auto same = [](const QIcon& icon, QSize size, const QImage& expected) {
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) ==
               expected.convertToFormat(QImage::Format_ARGB32);
    };
    const QList<QToolButton*> buttons = window_->Ribbon()->findChildren<QToolButton*>();
    // For each table entry the small picture must be the action's 16x16 icon, and the large one
    // must be on each button of that action with its text under the icon. Other buttons of the
    // same action are passed over.
    for (const TKibRibbonImageRec& rec : KibRibbonImages()) {
        QAction* action = window_->Action(QString::fromLatin1(rec.Item));
        ASSERT_NE(action, nullptr) << rec.Item;
        const QImage small = images.cximgl16x16.Image(rec.Small);
        ASSERT_FALSE(small.isNull()) << rec.Item;
        EXPECT_TRUE(same(action->icon(), {16, 16}, small)) << rec.Item;
        bool large = false;
        for (QToolButton* button : buttons) {
            if (button->defaultAction() != action ||
                button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
                continue;
            large = true;
            EXPECT_EQ(button->iconSize(), QSize(32, 32)) << rec.Item;
            EXPECT_TRUE(same(button->icon(), {32, 32}, images.cximgl32x32.Image(rec.Large)))
                << rec.Item;
        }
        // A large picture is only given to a command that has a large button.
        EXPECT_EQ(large, rec.Large >= 0) << rec.Item;
    }
    // A button takes its action's picture again when the action changes.
    QAction* publish = window_->Action(QStringLiteral("dxblbPublishBlogRibbon"));
    // QToolButton takes over the icon and text of its default action when that action changes,
    // which could replace the large picture. The two changes here provoke that, and the 32x32
    // picture has to survive.
    publish->setEnabled(!publish->isEnabled());
    publish->setText(QStringLiteral("Publish"));
    auto* button =
        window_->Ribbon()->findChild<QToolButton*>(QStringLiteral("dxblbPublishBlogRibbonButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(same(button->icon(), {32, 32}, images.cximgl32x32.Image(4)));
    if (const QString shots = qEnvironmentVariable("TARNWICK_SHOTS_DIR"); !shots.isEmpty()) {
        TJebRibbon& ribbon = *window_->Ribbon();
        window_->show();
        for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
            ribbon.SetTabVisible(tab, true);
            ribbon.SetActiveTab(tab);
            QApplication::processEvents();
            EXPECT_TRUE(
                window_->grab().save(shots + QStringLiteral("/ribbon-tab-%1.png").arg(tab)));
        }
    }
    // The window goes before the image module its pictures came from. TearDown does not remove
    // that module, so the test does it here; images must not be used afterwards.
    window_.reset();
    SetdmImages(nullptr);
}

// A row gives the stored action, the way of closing and the answer, then what must follow. Stored
// 0 asks, 1 goes to the tray, 2 exits. Example: stored 0 with answer 2 closes the window; with
// DontAsk 2 is stored afterwards, without it 0 stays.
struct CloseCase {
    const char* Name;
    int Stored;
    bool ByProgram;
    int Answer;  // -1 the dialog cancelled, else the chosen action
    bool DontAsk;
    bool Asked;
    bool Closed;
    int StoredAfter;
};

TEST_F(OrganizerWindowTest, TheCloseQueryFollowsTheStoredActionAndTheAnswer) {
    const CloseCase cases[] = {
        {"ask, cancelled", 0, false, -1, false, true, false, 0},
        {"ask, tray remembered", 0, false, 1, true, true, false, 1},
        {"ask, exit once", 0, false, 2, false, true, true, 0},
        {"ask, exit remembered", 0, false, 2, true, true, true, 2},
        {"tray", 1, false, -1, false, false, false, 1},
        {"tray, but the program exits", 1, true, -1, false, false, true, 1},
        {"exit", 2, false, -1, false, false, true, 2},
        {"an unknown action exits", 5, false, -1, false, false, true, 5},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(TJovFileDataUtilsAppOptions().SetCloseMainFormAction(uint8_t(c.Stored)));
        bool asked = false;
        // Takes the place of the dialog for this row. Returning false means cancelled and leaves
        // both arguments untouched. The asked flag matters as much as the answer, since a stored
        // 1, 2 or 5 must not ask at all.
        host_.AskCloseActionCall = [&](uint8_t& action, bool& dontAsk) {
            asked = true;
            EXPECT_EQ(action, 2);  // exit preselected
            if (c.Answer < 0)
                return false;
            action = uint8_t(c.Answer);
            dontAsk = c.DontAsk;
            return true;
        };
        Open();
        window_->show();
        if (c.ByProgram)
            window_->CloseByProgram();
        window_->close();
        EXPECT_EQ(asked, c.Asked);
        EXPECT_EQ(window_->Closing(), c.Closed);
        // The tray is expected after an answer of 1, or after a stored 1 without CloseByProgram().
        // The first row, stored 0 and cancelled, meets neither, so its window stays visible and
        // not minimised.
        const bool toTray = c.Answer == 1 || (c.Stored == 1 && !c.ByProgram);
        if (c.Closed) {
            EXPECT_FALSE(window_->isVisible());
        } else if (toTray) {
            // No notification area here: the window is minimised instead.
            EXPECT_TRUE(window_->isMinimized());
        } else {
            EXPECT_TRUE(window_->isVisible() && !window_->isMinimized());
        }
        EXPECT_EQ(TJovFileDataUtilsAppOptions().GetCloseMainFormAction(), c.StoredAfter);
        // A refused close leaves nothing that would end the program later.
        window_->SetClosing(false);
        window_.reset();
    }
}

TEST_F(OrganizerWindowTest, APurgeInProgressKeepsTheWindowOpen) {
    // A stored 2 would exit without a question, so it is the purge callback that keeps this window
    // open.
    ASSERT_TRUE(TJovFileDataUtilsAppOptions().SetCloseMainFormAction(2));
    host_.PurgingMicroBlogArchiveCall = [] { return true; };
    Open();
    window_->show();
    window_->close();
    EXPECT_FALSE(window_->Closing());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Asked, QStringList{"Pennolo is purging microblog archive now, please wait for a "
                                 "short moment to complete the purging process."});
}

TEST(CloseMainFormQuery, PresetsTheChoiceAndAnswersItOnOkOnly) {
    (void)EnsureWidgetTestApp();
    struct Case {
        uint8_t Preset;
        bool PressOk;
        bool CheckDontAsk;
        bool Result;
        uint8_t Action;
    };
    using TTray = TfrmKibDlgCloseMainFormQuery::TTray;
    struct TrayCase {
        TTray Tray;
        Case Choice;
    };
    // Preset 7 is no known choice: it becomes 1 with a tray and 2 without one. In the cancelled
    // row the result is false, the action stays 2 and the ticked box is ignored.
    const TrayCase cases[] = {{TTray::Available, {1, true, true, true, 1}},
                              {TTray::Available, {2, true, false, true, 2}},
                              // the design-time choice: the tray
                              {TTray::Available, {7, true, false, true, 1}},
                              {TTray::Available, {2, false, true, false, 2}},
                              // without a tray only Exit is offered, whatever was stored
                              {TTray::Missing, {1, true, false, true, 2}},
                              {TTray::Missing, {7, true, true, true, 2}}};
    for (const auto& [tray, c] : cases) {
        SCOPED_TRACE(int(c.Preset));
        TfrmKibDlgCloseMainFormQuery dialog(nullptr, tray);
        EXPECT_EQ(dialog.rbMinimizeToTray()->isVisibleTo(&dialog), tray == TTray::Available);
        // The dialog lives on the stack, so it must not delete itself when it closes.
        dialog.SetFreeOnClose(false);
        EXPECT_TRUE(dialog.btnCancel()->isDefault());
        // Execute() does not return before the dialog is closed, so the click is queued first and
        // runs from the dialog's event loop. The box is ticked before the click, which ends the
        // dialog.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.chkDontAskAgain()->setChecked(c.CheckDontAsk);
            (c.PressOk ? dialog.btnOK() : dialog.btnCancel())->click();
        });
        uint8_t action = c.Preset;
        bool dontAsk = false;
        EXPECT_EQ(dialog.Execute(action, dontAsk), c.Result);
        EXPECT_EQ(action, c.Action);
        EXPECT_EQ(dontAsk, c.Result && c.CheckDontAsk);
    }
}

}  // namespace
