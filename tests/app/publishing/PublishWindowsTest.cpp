/*
 * Drives the schedule dialog, blog tree, share wizard, outbox list and scheduled-task store the
 * way a user or caller would, and checks the values and messages that come back. ScheduleDialog
 * runs a real modal loop: WhenModal queues the clicks, Execute blocks, and the queued steps close
 * the dialog. PublishWindows works on the blog-side store and replaces that dialog with a schedule
 * asker, so the tree and wizard tests choose time, interval and mode directly. Clock, message
 * hook, asker and image module are global, so whatever a test installs has to be taken out before
 * the objects it refers to are gone. Shot saves pictures along the way and takes no part in the
 * checks.
 */
#include "BlogSideStore.h"
#include "DataSetModel.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataImages.h"
#include "KibDlgSetScheduleTime.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibraryLoader.h"
#include "KibScheduler.h"
#include "KibWizardUploadBlog.h"
#include "LannixArticleIntf.h"
#include "LannixDBInfoIntf.h"
#include "WidgetShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

void Shot(QWidget& widget, const char* name) {
    SaveWidgetShot(widget, name);
}

// Runs the steps once the window is the modal one.
void WhenModal(QWidget* window, std::function<void()> steps) {
    // The window is the timer's context object, so a pending shot dies with the window instead of
    // calling into a destroyed one. If another window is modal, or none yet, the function re-arms
    // itself for another 10 ms; the steps therefore run once, when this window is on top.
    QTimer::singleShot(10, window, [window, steps] {
        if (QApplication::activeModalWidget() != window) {
            WhenModal(window, steps);
            return;
        }
        steps();
    });
}

// The dialog's clock, put back afterwards.
class ScheduleDialog : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // Both hooks capture the fixture, so a test can move the clock through now and read the
        // messages in shown. The message hook answers IDOK, so no message box waits for a user.
        TfrmKibDlgSetScheduleTime::SetClock([this] { return now; });
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown << request.Text;
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, which is destroyed right after TearDown; left
        // in place, they would be called with a dangling pointer by a later test.
        SetKibMessageAnswerHook({});
        TfrmKibDlgSetScheduleTime::SetClock({});
    }
    // Runs the dialog with the given steps done once it shows.
    bool Run(const std::function<void(TfrmKibDlgSetScheduleTime&)>& steps, TDateTime& time,
             int& interval, int& mode) {
        TfrmKibDlgSetScheduleTime dialog;
        // The dialog lives on the stack, so it must not delete itself when it closes.
        dialog.SetFreeOnClose(false);
        // Queued before Execute because Execute does not return until the dialog closes. Capturing
        // by reference works for the same reason: steps and dialog outlive the modal loop.
        WhenModal(&dialog, [&] { steps(dialog); });
        return dialog.Execute(0, time, interval, mode);
    }

    // Thirty seconds into the minute on purpose: it tells a comparison by minute from one by
    // second. With 12:00 chosen, the time already lies 30 seconds back and must still be accepted.
    TDateTime now = EncodeDateTime(2026, 12, 17, 12, 0, 30);
    QStringList shown;
};

TEST_F(ScheduleDialog, APastMinuteIsRefusedAndTheCurrentOneTaken) {
    // The -1 values are not valid results, so the checks for 0 at the end prove that Execute wrote
    // both outputs.
    TDateTime time = NoDateTime;
    int interval = -1;
    int mode = -1;
    bool stayedOpen = false;
    const bool ok = Run(
        [&](TfrmKibDlgSetScheduleTime& d) {
            EXPECT_EQ(d.cxteTime()->time(), QTime(12, 0));  // preset: now
            Shot(d, "schedule-dialog");
            // One minute before the clock's minute. The first OK is refused with a message, the
            // dialog stays open and the editor returns to 12:00; the second OK then accepts that
            // value.
            d.cxteTime()->setTime(QTime(11, 59));
            d.btnOk()->click();
            stayedOpen = d.isVisible();
            EXPECT_EQ(d.cxteTime()->time(), QTime(12, 0));  // back to now
            d.btnOk()->click();
        },
        time, interval, mode);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shown,
              QStringList({"You cannot set the time to publish earlier than current time."}));
    // The seconds of the clock are dropped: now is 12:00:30, the result is exactly 12:00.
    EXPECT_DOUBLE_EQ(time, EncodeDateTime(2026, 12, 17, 12, 0));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(interval, 0);
}

TEST_F(ScheduleDialog, ApplyModesAndIntervals) {
    struct Case {
        bool skip;
        bool withInterval;
        int typed;
        int mode;
        int interval;
    };
    // The skip box selects mode 1 over mode 2. A typed 9 with the interval box off gives 0, a
    // typed 1 is raised to 2, and 200000 is cut to 144000.
    for (const Case c : {Case{true, false, 9, 1, 0}, Case{false, true, 1, 2, 2},
                         Case{true, true, 200000, 1, 144000}}) {
        TDateTime time = EncodeDateTime(2026, 12, 18, 8, 30);
        int interval = -1;
        int mode = -1;
        ASSERT_TRUE(Run(
            [&](TfrmKibDlgSetScheduleTime& d) {
                // The skip box can be used only once rbAll is chosen, so the radio button has to
                // be set before the box.
                EXPECT_FALSE(d.cxchkSkipScheduled()->isEnabled());
                d.rbAll()->setChecked(true);
                EXPECT_TRUE(d.cxchkSkipScheduled()->isEnabled());
                d.cxchkSkipScheduled()->setChecked(c.skip);
                d.cxchkInterval()->setChecked(c.withInterval);
                EXPECT_EQ(d.cxseInterval()->isEnabled(), c.withInterval);
                d.cxseInterval()->setValue(c.typed);
                d.btnOk()->click();
            },
            time, interval, mode));
        EXPECT_EQ(mode, c.mode) << c.typed;
        EXPECT_EQ(interval, c.interval) << c.typed;
        EXPECT_DOUBLE_EQ(time, EncodeDateTime(2026, 12, 18, 8, 30));
    }
    // Cancel leaves the outputs alone.
    TDateTime time = 5.0;
    // Values that no accepted run above produces, so an output written on Cancel would show.
    int interval = 7;
    int mode = 7;
    EXPECT_FALSE(
        Run([](TfrmKibDlgSetScheduleTime& d) { d.btnCancel()->click(); }, time, interval, mode));
    EXPECT_EQ(time, 5.0);
    EXPECT_EQ(mode, 7);
}

// Typing over the whole time or date starts at its first section.
TEST_F(ScheduleDialog, TypedTimesAndDatesReplaceTheSelectedOnes) {
    TDateTime time = NoDateTime;
    int interval = -1;
    int mode = -1;
    ASSERT_TRUE(Run(
        [&](TfrmKibDlgSetScheduleTime& d) {
            // Focus first, then select all, then type: the digits must replace the whole selection
            // from the first section on. The date is typed without separators, so its sections
            // have to advance by themselves after four and two digits.
            d.cxdeDate()->setFocus();
            d.cxdeDate()->selectAll();
            QTest::keyClicks(d.cxdeDate(), QStringLiteral("20261219"));
            d.cxteTime()->setFocus();
            d.cxteTime()->selectAll();
            QTest::keyClicks(d.cxteTime(), QStringLiteral("09:05"));
            EXPECT_EQ(d.cxteTime()->time(), QTime(9, 5));
            EXPECT_EQ(d.cxdeDate()->date(), QDate(2026, 12, 19));
            d.btnOk()->click();
        },
        time, interval, mode));
    EXPECT_DOUBLE_EQ(time, EncodeDateTime(2026, 12, 19, 9, 5));
}

class PublishWindows : public BlogSideStore {
protected:
    void TearDown() override {
        // The asker is static and the tests give it lambdas that refer to their own locals, so it
        // must not outlive the test.
        TframSelectBlogListTree::SetScheduleAsker({});
        BlogSideStore::TearDown();
    }
    // Reads the times in the fixed order 11, 12, 21, which the tests index as 0, 1 and 2. A fresh
    // record per blog keeps one blog's time from showing up under the next.
    static QList<TDateTime> Times(TframSelectBlogListTree& tree) {
        QList<TDateTime> times;
        for (const int32_t id : {11, 12, 21}) {
            TVeySelectedBlogListInfoRec rec;
            tree.GetBlogInfo(id, rec);
            times << rec.ScheduleTime;
        }
        return times;
    }
};

TEST_F(PublishWindows, ScheduleModesWithAnIntervalFollowTreeOrder) {
    const TDateTime noon = EncodeDateTime(2026, 12, 17, 12, 0);
    // TDateTime counts in days, so a minute is 1/1440 of one.
    const TDateTime minute = 1.0 / 1440;
    TframSelectBlogListTree tree;
    tree.SetSelectionColumnVisible(true);
    tree.SetScheduleColumnsVisible(true);
    tree.SetListKind(7);
    tree.resize(520, 300);
    int askedMode = 2;
    // Stands in for the dialog and reports acceptance by returning true. The mode is read from
    // askedMode at call time, so assigning askedMode is enough to change the next SetScheduleTime.
    TframSelectBlogListTree::SetScheduleAsker(
        [&](QWidget*, TDateTime& time, int& interval, int& mode) {
            time = noon;
            interval = 10;
            mode = askedMode;
            return true;
        });
    tree.FocusBlogByKey(12);
    askedMode = 0;
    // Mode 0 touches the focused blog alone; the interval of 10 has no effect on a single blog.
    tree.SetScheduleTime();
    EXPECT_EQ(Times(tree), (QList<TDateTime>{NoDateTime, noon, NoDateTime}));
    // Mode 1: the scheduled blog keeps its time and takes no place in the run.
    tree.FocusBlogByKey(11);
    askedMode = 1;
    // Blog 12 already has noon and is skipped without using up a slot, so 11 gets noon and 21 gets
    // noon plus 10 minutes, not plus 20.
    tree.SetScheduleTime();
    const QList<TDateTime> one = Times(tree);
    EXPECT_NEAR(one[0], noon, 1e-7);
    EXPECT_NEAR(one[1], noon, 1e-7);
    EXPECT_NEAR(one[2], noon + 10 * minute, 1e-7);
    askedMode = 2;
    // Mode 2 overwrites existing times as well: 11, 12 and 21 get noon plus 0, 10 and 20 minutes.
    // The comparison allows 1e-7 of a day, under a hundredth of a second, for rounding in the
    // sums.
    tree.SetScheduleTime();
    const QList<TDateTime> all = Times(tree);
    EXPECT_NEAR(all[0], noon, 1e-7);
    EXPECT_NEAR(all[1], noon + 10 * minute, 1e-7);
    EXPECT_NEAR(all[2], noon + 20 * minute, 1e-7);
    Shot(tree, "blog-tree");

    tree.FocusBlogByKey(21);
    // The first call clears the time silently; the second finds none and gives the message, which
    // is why exactly one text is expected.
    tree.ClearScheduleTime();
    tree.ClearScheduleTime();
    EXPECT_EQ(Shown, QStringList({"Schedule for this blog has already been cancelled."}));
    EXPECT_TRUE(IsNoDateTime(Times(tree)[2]));
}

// Every node shows the picture its row names: the fixed nodes theirs, an
// account the default account picture, a blog the blog picture.
TEST_F(PublishWindows, EveryNodeOfTheBlogTreeShowsThePictureOfItsRow) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    // The nodes take their pictures from this global image module, so it must be set before the
    // tree is walked and is released again at the end.
    SetdmImages(std::make_unique<TdmImages>());
    TframSelectBlogListTree tree;
    tree.SetListKind(2);
    tree.FullExpand();
    tree.resize(320, 360);
    TDataSetTreeModel* model = tree.cxdbtlBlogList()->Model();
    TClientDataSet& rows = tree.Controller()->View();
    QSet<int> pictures;
    // Declared as std::function because the lambda calls itself for the children; an auto variable
    // could not be used in its own initializer.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex node = model->index(row, 0, parent);
            const std::string name = node.data().toString().toStdString();
            // The row is looked up through the node's bookmark, so the expected index comes from
            // the data and not from the node being checked.
            const int index =
                rows.ValueByBookmark(model->BookmarkOf(node),
                                     rows.FieldIndex(QStringLiteral("BlogListIconIndex")))
                    .toInt();
            pictures << index;
            const QIcon icon = node.data(Qt::DecorationRole).value<QIcon>();
            // QImage comparison also looks at the format, so both sides are converted to the same
            // one before they are compared.
            EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                      dmImages()->cximgl16x16.Image(index).convertToFormat(QImage::Format_ARGB32))
                << name;
            walk(node);
        }
    };
    walk({});
    // Keeps the walk from passing on an empty or one-sided tree: a fixed node, an account and a
    // blog picture must all have been met.
    EXPECT_TRUE(pictures.contains(102) && pictures.contains(149) && pictures.contains(151))
        << pictures.size();
    Shot(tree, "blog-tree-icons");
    SetdmImages(nullptr);
}

// In the share window a click on a name selects its row and keeps its tick;
// "Set time to publish" on an account row sets the ticked blogs, or says
// what it needs.
TEST_F(PublishWindows, AClickSelectsAndTheTimeGoesToTheTickedBlogsOfAnAccountRow) {
    const TDateTime noon = EncodeDateTime(2026, 12, 17, 12, 0);
    TframSelectBlogListTree::SetScheduleAsker([&](QWidget*, TDateTime& time, int&, int& mode) {
        time = noon;
        mode = 0;
        return true;
    });
    TKibUploadWizardArgs args;
    args.ArticleCount = 1;
    args.Targets.resize(1);
    // Blog 12 arrives ticked through Load, which is the single tick counted below.
    args.Targets[0].BlogId = 12;
    TfrmKibWizardUploadBlog wizard;
    wizard.SetFreeOnClose(false);
    wizard.Load(args);
    wizard.show();
    // Lets the pending show and layout events run; the click further down needs real item
    // rectangles from visualRect.
    QApplication::processEvents();
    TframSelectBlogListTree& tree = *wizard.Tree();
    EXPECT_EQ(tree.CountChecked(), 1);
    TJebDBTreeList& view = *tree.cxdbtlBlogList();
    tree.FocusBlogByKey(12);
    // The index of blog 12 is kept, then the focus goes to 11, so the click has a selection to
    // move. A click that did nothing would leave 11 focused and fail.
    const QModelIndex ticked = view.currentIndex().siblingAtColumn(0);
    tree.FocusBlogByKey(11);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(ticked).center());
    QApplication::processEvents();
    TVeyFocusedBlogList focused;
    tree.GetFocusedBlog(focused);
    EXPECT_EQ(focused.Id, 12);
    EXPECT_EQ(tree.CountChecked(), 1);

    // Moves from blog 12 up to its account row. There the time goes to the ticked blog 12, while
    // 11 and 21 stay without one.
    view.setCurrentIndex(view.currentIndex().parent());
    QApplication::processEvents();
    tree.SetScheduleTime();
    EXPECT_EQ(Times(tree), (QList<TDateTime>{NoDateTime, noon, NoDateTime}));
    tree.UncheckAll();
    tree.SetScheduleTime();  // still on the account row
    EXPECT_EQ(Shown,
              QStringList({"Please select or tick a web diary to set its time to publish."}));
    wizard.hide();
}

TEST_F(PublishWindows, WizardHandsBackTheTickedBlogsOrNothing) {
    TKibUploadWizardArgs args;
    args.ArticleCount = 1;
    args.Primary = {21, 0};  // not among the ticked targets
    args.DraftState = 0;
    args.Targets.resize(1);
    args.Targets[0].BlogId = 12;
    {
        TfrmKibWizardUploadBlog wizard;
        wizard.SetFreeOnClose(false);
        wizard.Load(args);
        Shot(wizard, "publish-wizard");
        // A time to publish is set right here; with a blog ticked, Share
        // has the focus.
        auto* setTime = wizard.findChild<QPushButton*>(QStringLiteral("btnSetSchedule"));
        ASSERT_NE(setTime, nullptr);
        // Asked relative to the wizard, because the wizard itself is not yet shown here and
        // isVisible would answer false.
        EXPECT_TRUE(setTime->isVisibleTo(&wizard));
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.focusWidget(), nullptr);
        EXPECT_EQ(wizard.focusWidget()->objectName(), QStringLiteral("btnNext"));
        wizard.hide();
        wizard.Tree()->UncheckAll();
        wizard.Share();  // nothing ticked: told, not closed
        EXPECT_EQ(wizard.ModalResult(), mrNone);
        TVeySelectedBlogListInfoRec first;
        first.Id = 11;
        TVeySelectedBlogListInfoRec second;
        second.Id = 12;
        // Only the ids are filled in; the name "First" expected in the handed-back target
        // therefore comes from the tree's own data.
        wizard.Tree()->SelectBlogs({first, second});
        wizard.Share();
        ASSERT_EQ(wizard.ModalResult(), mrOk);
        // HandBack overwrites args, so what the checks below see is the result: two targets in
        // place of the one passed in, and a DraftState of 2 in place of 0.
        ASSERT_TRUE(wizard.HandBack(args));
    }
    EXPECT_EQ(Shown, QStringList({"Please select a web diary to share your post."}));
    ASSERT_EQ(args.Targets.size(), 2);
    EXPECT_EQ(args.Targets[0].BlogId, 11);
    EXPECT_EQ(args.Targets[0].BlogName, QStringLiteral("First"));
    EXPECT_EQ(args.Targets[1].BlogId, 12);
    EXPECT_EQ(args.Primary.Id, 21);
    // Blog 21 stays the primary one but is not among targets 11 and 12, so its index becomes -1
    // instead of the 0 it came with.
    EXPECT_EQ(args.Primary.Index, -1);
    EXPECT_EQ(args.DraftState, 2);
    EXPECT_EQ(args.Interval, 0);
    EXPECT_EQ(args.SignatureId, 1);
}

TEST(Outbox, ShowsEachPostWithItsTaskStatus) {
    (void)EnsureWidgetTestApp();
    TVeyTaskList list;
    // One value for each of three task states: the expected TaskStatus of 60, 110 and 160 is 0, 1
    // and 2, the same as the row number.
    const int16_t statuses[] = {60, 110, 160};
    for (int i = 0; i < 3; ++i) {
        TVeyTaskInfoBlogPostRec post;
        post.PostId = i + 1;
        post.ArticleId = 40 + i;
        post.BlogListId = 11;
        post.BlogListName = QStringLiteral("First");
        post.PostTitle = QStringLiteral("Post & <b>%1</b>").arg(i + 1);
        post.PostStatus = statuses[i];
        post.Modified = EncodeDateTime(2026, 12, 17, 12, i);
        list.AddTask(i + 1, post);
    }
    TDataSetModel model(list.Outbox().cdsOutboxPostDisplay,
                        {QStringLiteral("PostTitle"), QStringLiteral("BlogListName"),
                         QStringLiteral("PostStatus"), QStringLiteral("TaskStatus")});
    // An assertion that stops the test, since the loop below reads rows 0 to 2.
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.index(row, 3).data().toInt(), row) << row;
    QTableView view;
    view.setModel(&model);
    view.resize(560, 160);
    view.horizontalHeader()->setStretchLastSection(true);
    Shot(view, "outbox");
}

}  // namespace

namespace {

// The scheduler's rows written through the store come back on the next run.
TEST_F(PublishWindows, ScheduledTasksSurviveARestart) {
    IPtr<ILannixDBInfo> info;
    LannixRoot()->GetNetworkTask(info.put());
    ASSERT_TRUE(info);
    TKibScheduleStore store;
    // The id returned here is the stored row's id, which the task list later reports through
    // RowId.
    store.Add = [&](const TKibScheduleTaskRec& t) {
        TJovExecResultRec result;
        const int32_t id = info->AddScheduledTask(t.TaskId, t.TaskType, t.StartTime, result);
        EXPECT_EQ(result.Result, 0);
        return id;
    };
    store.Update = [&](const TKibScheduleTaskRec& t) {
        TJovExecResultRec result;
        info->UpdateScheduledTask(t.TaskId, t.TaskType, t.StartTime, result);
    };
    store.Delete = [&](int32_t id, int16_t type) {
        TJovExecResultRec result;
        info->DeleteScheduledTask(id, type, result);
    };
    store.Load = [&](TClientDataSet& data) {
        TJovExecResultRec result;
        info->LoadScheduledTasks(data, result);
        EXPECT_EQ(result.Result, 0);
    };
    const TDateTime at = EncodeDateTime(2026, 12, 17, 12, 30);
    {
        // The first task list is destroyed at the end of this block, so whatever the second one
        // knows can only have come through the store.
        TdmScheduledTask first(store);
        first.SetTask({501, 0, at, 1});
        first.SetTask({502, 0, at, 1});
        // Same task id and type as the line before, so the row is moved one day on instead of
        // added again. With 503 removed and 504 kept out of the store, 501 and 502 are the two
        // rows left to load.
        first.SetTask({502, 0, at + 1, 1});  // moved
        first.SetTask({503, 0, at, 1});
        first.RemoveTask(503, 0);
        first.SetTask({504, 0, at, 0});  // memory only
        EXPECT_GT(first.RowId(501, 0), 0);
    }
    // Half a day after at: 501 is due by then, 502 was moved to a full day after and is not.
    TdmScheduledTask next(store, [&] { return at + 0.5; });
    next.LoadTasks();
    EXPECT_EQ(next.Count(), 2);
    TKibCategorizedScheduleTasksRec due;
    ASSERT_TRUE(next.CollectDueTasks(due));
    ASSERT_EQ(due.Tasks.size(), 1);
    EXPECT_EQ(due.Tasks[0].TaskId, 501);
    EXPECT_NEAR(due.Tasks[0].StartTime, at, 1e-6);
    EXPECT_GT(next.RowId(502, 0), 0);
}

}  // namespace
