/*
 * Starts and shuts down the whole program body inside the test process and checks the order in
 * which libraries are loaded, objects are created and freed, and splash steps are reported. Global
 * hooks feed three recorders of the fixture: steps_ from the splash, trace_ from object creation
 * and release, and events_ from the library callbacks handed over in Options(). A test calls
 * StartUp, and ShutDown where the release order matters, then compares the recorders with the
 * expected sequences. The tests after the fixture's own drive the creation list and the splash
 * directly.
 */
#include "CoreTestSupport.h"
#include "JebGlimmora.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibComposition.h"
#include "KibLibraryLoader.h"
#include "KibProgram.h"
#include "KibSplash.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>
#include <stdexcept>

namespace {

// One splash report exactly as the observer received it; the step number starts at 1, so step n
// sits at steps_[n - 1].
struct TStep {
    int Step;
    int Percent;
    QString Text;
};

// Runs the program body in this process with a recording loader.
class ProgramTest : public ::testing::Test {
protected:
    // Everything set here is process-wide, so it must be in place before a test builds its
    // TKibProgram, and TearDown has to undo it.
    void SetUp() override {
        qputenv("TARNWICK_SETTINGS_ROOT",
                CoreTest::FreshFolder(QStringLiteral("program")).toUtf8());
        // The counter outlives a test. Without the reset, steps of an earlier test would be added
        // to the count of 4 that the failed-load test expects.
        ResetSplashStepCount();
        TfrmKibSplash::SetMinimumDisplayMs(0);
        SetKibSplashObserver([this](int step, int percent, const QString& text) {
            steps_.push_back({step, percent, text});
        });
        SetKibObjectTrace(
            [this](const QString& event, const QString& name) { trace_ << event + u' ' + name; });
        // The store's modules come from the composition layer, as in the program.
        RegisterKibDataModules();
    }
    // The observer and the trace capture this, so they are removed before the fixture is
    // destroyed; a later splash step or object creation would otherwise write into dead members.
    void TearDown() override {
        SetKibSplashObserver(nullptr);
        SetKibObjectTrace(nullptr);
        ClearKibRegistrations();
        TfrmKibSplash::SetMinimumDisplayMs(TfrmKibSplash::DefaultMinimumDisplayMs);
        // The program body leaves its modules in their slots.
        ResetProgramState();
    }

    // Builds start-up options whose library callbacks record into events_. The callbacks capture
    // this, so a program made from them must not outlive the fixture. A new UUID on each call
    // keeps instance names distinct between programs and between test runs.
    TKibStartupOptions Options() {
        TKibStartupOptions options;
        options.InstanceName = QStringLiteral("TarnwickTest-") + QUuid::createUuid().toString();
        options.ExeName = QStringLiteral("/opt/tarnwick/tarnwick");
        options.Libraries.Load = [this](const QString& name) {
            // The check comes before the recording, so the library that fails never appears in
            // events_ as loaded.
            if (name == failOn_)
                throw std::runtime_error("cannot be loaded");
            events_ << QStringLiteral("load ") + name;
            // The database module binds the real task layer at creation.
            if (name == QLatin1String("Lannix.dll"))
                (void)LoadServiceLibrary(name);
        };
        options.Libraries.FreeAll = [this] { events_ << QStringLiteral("free libraries"); };
        return options;
    }

    std::vector<TStep> steps_;
    QStringList trace_;
    QStringList events_;
    // Name of the library whose load throws; while it is empty, the named libraries all load.
    QString failOn_;
};

// Checks the numbering across both phases of start-up: steps 1 to 12 are spelled out in full, and
// the creation list is sampled at nine points including its first and last step.
TEST_F(ProgramTest, SplashStepsOfTheLoadOrderAndTheCreationList) {
    TKibProgram program(Options());
    ASSERT_TRUE(program.StartUp());
    const std::vector<TStep> libraries = {
        {1, 2, "(2%) Loading Gistrel.dll..."},   {2, 3, "(3%) Loading Brackel.dll..."},
        {3, 5, "(5%) Loading Holvane.dll..."},   {4, 6, "(6%) Loading Eskrow.dll..."},
        {5, 8, "(8%) Loading Lannix.dll..."},    {6, 9, "(9%) Loading Quisset.dll..."},
        {7, 11, "(11%) Loading Dunmere.dll..."}, {8, 12, "(12%) Loading Fenwyr.dll..."},
        {9, 14, "(14%) Loading Kordel.dll..."},  {10, 15, "(15%) Loading Oskelle.dll..."},
        {11, 17, "(17%) Loading resources..."},  {12, 18, "(18%) Loading application..."},
    };
    // Twelve loading steps plus 53 creation entries. The count is asserted first because the loops
    // below index steps_ without a bounds check.
    ASSERT_EQ(steps_.size(), 65u);
    for (size_t i = 0; i < libraries.size(); ++i) {
        EXPECT_EQ(steps_[i].Step, libraries[i].Step);
        EXPECT_EQ(steps_[i].Percent, libraries[i].Percent) << i;
        EXPECT_EQ(steps_[i].Text, libraries[i].Text);
    }
    // The creation list: entry n is step n + 12.
    const std::vector<std::pair<int, int>> list = {{13, 20}, {14, 21}, {15, 23}, {16, 24}, {20, 30},
                                                   {33, 50}, {50, 76}, {64, 97}, {65, 98}};
    // The percentage is step * 100 / 66, rounded to the nearest whole number: step 33 gives 50,
    // step 50 gives 75.76 and so 76, step 65 gives 98.48 and so 98.
    for (const auto& [step, percent] : list) {
        EXPECT_EQ(steps_[step - 1].Percent, percent) << step;
        EXPECT_EQ(steps_[step - 1].Text,
                  QStringLiteral("(%1%) Loading application...").arg(percent));
    }
    // Harrowin first and without a step, then the ten in their order.
    ASSERT_EQ(events_.size(), 11);
    EXPECT_EQ(events_[0], QStringLiteral("load Harrowin.dll"));
    EXPECT_EQ(events_[10], QStringLiteral("load Oskelle.dll"));
    EXPECT_EQ(TfrmKibSplash::Instance(), nullptr);  // closed at the end of the list
}

// The program lives in an inner block, so the recorders are compared only after its destructor has
// run and a release made there would show up too.
TEST_F(ProgramTest, ShutDownFreesInReverseThenTheLibraries) {
    {
        TKibProgram program(Options());
        ASSERT_TRUE(program.StartUp());
        ASSERT_NE(JebGlimmora(), nullptr);
        ASSERT_NE(JovFileStorage(), nullptr);
        program.ShutDown();
        EXPECT_EQ(KibAppPathController(), nullptr);
        EXPECT_EQ(JebGlimmora(), nullptr);
        // The second call must change nothing: repeated frees would break the comparison of
        // trace_, and a second library release the count of 1.
        program.ShutDown();  // once only
    }
    // Only 32 of the 53 creation steps leave a trace. An entry whose object exists already, or
    // which has no object, still counts as a step, as the creation list test below shows.
    const QStringList created = {"TKibAppPathController",
                                 "TJovFileStorage",
                                 "TKibAppVersionController",
                                 "TJebGlimmora",
                                 "TKibScheduler",
                                 "TdmTavrickDB",
                                 "TdmImages",
                                 "TdmApplicationMain",
                                 "TdmOptions",
                                 "TdmCommon",
                                 "TdmArticleMonthViewMode",
                                 "TdmArticle",
                                 "TdmBloggingDB",
                                 "TdmBlogPostMaintenance",
                                 "TdmMyArticle",
                                 "TdmImageUploadMethod",
                                 "TKibBlogTaskController",
                                 "TdmFileType",
                                 "TdmPhotoAlbum",
                                 "TdmToDoTask",
                                 "TdmBlogPostSetup",
                                 "TdmFTPAccounts",
                                 "TdmTrackPingURL",
                                 "TdmMainFunction",
                                 "TdmMicroBlogAccount",
                                 "TdmBlogListCategory",
                                 "TdmBlogTemplate",
                                 "TdmNoteStatus",
                                 "TdmNoteTag",
                                 "TdmMicroBlogList",
                                 "TdmPingProvider",
                                 "TfrmKibDummyMain"};
    QStringList expected;
    for (const QString& name : created)
        expected << QStringLiteral("create ") + name;
    // Later objects may use earlier ones, so the expected release order is the exact mirror of the
    // creation order.
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        expected << QStringLiteral("free ") + *it;
    EXPECT_EQ(trace_, expected);
    EXPECT_EQ(events_.last(), QStringLiteral("free libraries"));
    EXPECT_EQ(events_.count(QStringLiteral("free libraries")), 1);
}

// Lannix would be step 5. A step is reported only after its library has loaded, so the count stops
// at 4. The creation list has not begun by then, hence the empty trace, yet the libraries are
// freed and the splash is closed before the exception reaches the caller.
TEST_F(ProgramTest, LibraryThatCannotBeLoadedStopsStartUpAndCleansUp) {
    failOn_ = QStringLiteral("Lannix.dll");
    TKibProgram program(Options());
    EXPECT_THROW((void)program.StartUp(), std::runtime_error);
    EXPECT_TRUE(trace_.isEmpty());
    EXPECT_EQ(events_.last(), QStringLiteral("free libraries"));
    EXPECT_EQ(TfrmKibSplash::Instance(), nullptr);
    EXPECT_EQ(SplashStepCount(), 4);
}

// Walks one list through its cases: A and C are created, B exists already, the third entry has no
// callbacks at all, D throws and E is never reached. The list frees only what it created itself,
// newest first.
TEST(CreationListTest, SetReferencesCountStepsAndHalfWayStopsFreeOnce) {
    QStringList trace;
    SetKibObjectTrace(
        [&trace](const QString& event, const QString& name) { trace << event + u' ' + name; });
    int frees = 0;
    bool secondExists = true;
    auto entry = [&](const char* name, bool* exists, bool fails) {
        TKibCreationEntry e;
        e.ClassName = QLatin1String(name);
        // A null pointer means that the object does not exist yet, so the entry is to be created.
        e.Exists = [exists] { return exists && *exists; };
        e.Create = [fails] {
            if (fails)
                throw std::runtime_error("constructor failed");
        };
        e.Free = [&frees] { ++frees; };
        return e;
    };
    {
        TKibCreationList list({entry("A", nullptr, false), entry("B", &secondExists, false),
                               TKibCreationEntry{QStringLiteral("(no object)"), {}, {}, {}},
                               entry("C", nullptr, false), entry("D", nullptr, true),
                               entry("E", nullptr, false)});
        int steps = 0;
        EXPECT_THROW(list.CreateAll([&steps](const TKibCreationEntry&) { ++steps; }),
                     std::runtime_error);
        // The callback runs before Create, so the failing D is counted as well: A, B, the empty
        // entry, C and D make 5.
        EXPECT_EQ(steps, 5);  // B and the empty entry still count
        list.FreeAll();
        // A repeated call finds nothing left to free; otherwise frees would exceed 2.
        list.FreeAll();
    }
    // The hook holds a reference to the local trace. It is removed only after the block, so frees
    // made by the list's destructor would still be recorded.
    SetKibObjectTrace(nullptr);
    EXPECT_EQ(trace, QStringList({"create A", "create C", "free C", "free A"}));
    EXPECT_EQ(frees, 2);
}

// The total is 66 while start-up reports 65 steps, so the steps alone end at 98 percent and never
// show 100.
TEST(SplashTest, PercentOfTheFixedSixtySixSteps) {
    EXPECT_EQ(SplashPercent(1), 2);
    EXPECT_EQ(SplashPercent(11), 17);
    EXPECT_EQ(SplashPercent(65), 98);
    EXPECT_EQ(kKibSplashTotalSteps, 66);
}

// HideSplash blocks until the splash has been up for the minimum time, counted from ShowSplash.
// The clock starts before ShowSplash, so it cannot measure less than the splash itself does.
TEST(SplashTest, MinimumDisplayTimeHoldsTheClose) {
    TfrmKibSplash::SetMinimumDisplayMs(300);
    QElapsedTimer clock;
    clock.start();
    TfrmKibSplash::ShowSplash();
    ASSERT_NE(TfrmKibSplash::Instance(), nullptr);
    TfrmKibSplash::Instance()->SetProgressText(QStringLiteral("(2%) Loading Gistrel.dll..."));
    EXPECT_EQ(TfrmKibSplash::Instance()->ProgressText(), "(2%) Loading Gistrel.dll...");
    TfrmKibSplash::HideSplash();
    // Ten milliseconds below the 300 set above, to allow for timer granularity.
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_EQ(TfrmKibSplash::Instance(), nullptr);
    TfrmKibSplash::SetMinimumDisplayMs(TfrmKibSplash::DefaultMinimumDisplayMs);
}

}  // namespace
