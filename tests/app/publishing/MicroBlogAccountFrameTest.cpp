// The micro-blog account frame over the list module's account rows.
#include "DataSetModel.h"
#include "KibDlgSetScheduleTime.h"
#include "KibFrameMicroblogAccount.h"
#include "KibWizardMicroBlogAccount.h"
#include "MicroBlogAccountTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>

namespace {

// Runs steps once the window is the modal one.
void WhenModal(std::function<bool(QWidget*)> isIt, std::function<void(QWidget*)> steps) {
    QTimer::singleShot(10, qApp, [isIt, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !isIt(modal)) {
            WhenModal(isIt, steps);
            return;
        }
        steps(modal);
    });
}

const TDateTime kNoon = EncodeDateTime(2026, 12, 18, 12, 0, 0, 0);

class MicroBlogAccountFrame : public MicroBlogSideStore {
protected:
    void SetUp() override {
        MicroBlogSideStore::SetUp();
        TfrmKibDlgSetScheduleTime::SetClock([] { return kNoon; });
    }
    void TearDown() override {
        frame_.reset();
        TfrmKibDlgSetScheduleTime::SetClock({});
        SetKibMicroBlogWizardTasksFactory({});
        MicroBlogSideStore::TearDown();
    }
    void MakeFrame() {
        frame_ = std::make_unique<TframMicroblogAccount>(nullptr);
        frame_->resize(400, 300);
    }
    // Three accounts, in list order.
    void ThreeAccounts() {
        ids_ = {StoredAccount(8, "Alpha", "a"), StoredAccount(8, "Beta", "b"),
                StoredAccount(9, "Gamma", "c")};
        MakeFrame();
    }
    [[nodiscard]] QStringList Schedules() const {
        return ColumnOf(frame_->Controller()->View(), "DisplayScheduleInfo");
    }
    [[nodiscard]] QVariant TimeOf(int32_t id) const {
        TClientDataSet all;
        all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
        return all.Locate("Id", id) ? all.FieldValue("ScheduleTime") : QVariant(-1);
    }
    void Tick(int row, bool ticked) const {
        QAbstractItemModel* model = frame_->cxgdbtvMicroBlogAccount()->model();
        ASSERT_TRUE(model->setData(model->index(row, TframMicroblogAccount::colSelection),
                                   ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }

    QList<int32_t> ids_;
    std::unique_ptr<TframMicroblogAccount> frame_;
};

TEST_F(MicroBlogAccountFrame, WithoutAccountsTheInvitationIsCentredAndOpensTheAddWizard) {
    MakeFrame();
    frame_->show();
    QWidget* panel = frame_->lmdpnfNoMicroblogAccount();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(frame_->findChild<QLabel*>("lblNoMicroblogAccount")->text(), "Set up Microblog.");
    EXPECT_EQ(frame_->btnSetup()->text(), "&Setup");
    for (int width : {400, 401, 433}) {
        frame_->resize(width, 301);
        QCoreApplication::processEvents();
        const int left = (width - panel->width()) / 2;
        EXPECT_EQ(panel->x(), left - left % 2) << width;
        EXPECT_EQ(panel->x() % 2, 0);
        EXPECT_EQ(panel->y() % 2, 0);
    }
    Shot(*frame_, "microblog-frame-empty");

    SetKibMicroBlogWizardTasksFactory([this] {
        return std::unique_ptr<IKibMicroBlogWizardTasks>(new TScriptedMicroBlogTasks(tasks_));
    });
    int page = -1;
    uint8_t mode = 9;
    WhenModal([](QWidget* w) { return w->objectName() == "frmKibWizardMicroBlogAccount"; },
              [&](QWidget* w) {
                  auto* wizard = static_cast<TfrmKibWizardMicroBlogAccount*>(w);
                  page = wizard->cxpcWizardPage()->currentIndex();
                  mode = wizard->Mode();
                  wizard->SetModalResult(mrCancel);
              });
    frame_->btnSetup()->click();
    EXPECT_EQ(page, 1);
    EXPECT_EQ(mode, 0);

    // An account stored meanwhile hides the invitation.
    (void)StoredAccount(8, "Alpha", "a");
    EXPECT_FALSE(panel->isVisible());
}

// Kind 1 with interval 30 over three accounts, the second already timed.
TEST_F(MicroBlogAccountFrame, AllButTimedAccountsGetTheTimeAndTheInterval) {
    ThreeAccounts();
    frame_->show();
    frame_->ShowAllAccounts();
    frame_->FocusAccount(ids_[1]);
    const TDateTime own = EncodeDateTime(2026, 12, 20, 8, 15, 0, 0);
    frame_->Controller()->ApplySchedule(0, own, 0);
    frame_->First();
    WhenModal([](QWidget* w) { return w->objectName() == "frmKibDlgSetScheduleTime"; },
              [](QWidget* w) {
                  auto* dialog = static_cast<TfrmKibDlgSetScheduleTime*>(w);
                  EXPECT_EQ(dialog->rbCurrent()->text(), "Apply to current microblog only");
                  dialog->cxdeDate()->setDate(QDate(2026, 12, 19));
                  dialog->cxteTime()->setTime(QTime(9, 0));
                  dialog->rbAll()->setChecked(true);
                  dialog->cxchkSkipScheduled()->setChecked(true);
                  dialog->cxchkInterval()->setChecked(true);
                  dialog->cxseInterval()->setValue(30);
                  Shot(*dialog, "microblog-schedule-dialog");
                  dialog->btnOk()->click();
              });
    frame_->SetScheduleTime();
    const TDateTime chosen = EncodeDateTime(2026, 12, 19, 9, 0, 0, 0);
    EXPECT_NEAR(TimeOf(ids_[0]).toDouble(), chosen, 1e-6);
    EXPECT_NEAR(TimeOf(ids_[1]).toDouble(), own, 1e-6);
    EXPECT_NEAR(TimeOf(ids_[2]).toDouble(), chosen + 30.0 / 1440.0, 1e-6);
    EXPECT_EQ(frame_->GetFocusedId(), ids_[0]);
    frame_->SelectAll();
    frame_->ShowSelectedOnly();
    Shot(*frame_, "microblog-frame-scheduled");
}

// The controller's kinds: 0 the focused row, 2 every row; an interval
// below 1 gives every row the same time.
TEST_F(MicroBlogAccountFrame, ApplyKindsAndIntervals) {
    ThreeAccounts();
    TVeyNoteMicroBlogListDataController& c = *frame_->Controller();
    const TDateTime t = kNoon;
    struct {
        int kind;
        int interval;
        bool secondTimed;
        double offsets[3];  // minutes after t; -1 no time
    } const cases[] = {
        {0, 30, false, {0, -1, -1}},
        {2, 30, true, {0, 30, 60}},
        {2, 0, false, {0, 0, 0}},
        {1, -5, true, {0, 999, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind * 100 + k.interval);
        c.ResetSelections();
        if (k.secondTimed) {
            ASSERT_TRUE(c.FocusRow(ids_[1]));
            c.ApplySchedule(0, t + 999 / 1440.0, 0);
        }
        ASSERT_TRUE(c.FocusRow(ids_[0]));
        c.ApplySchedule(k.kind, t, k.interval);
        for (int i = 0; i < 3; ++i) {
            const QVariant time = TimeOf(ids_[i]);
            if (k.offsets[i] < 0)
                EXPECT_TRUE(time.isNull()) << i;
            else
                EXPECT_NEAR(time.toDouble(), t + k.offsets[i] / 1440.0, 1e-6) << i;
        }
    }
}

TEST_F(MicroBlogAccountFrame, UntickingDropsTheTime) {
    ThreeAccounts();
    int notified = -1;
    frame_->OnSelectionChanged = [&](int count) { notified = count; };
    Tick(1, true);
    EXPECT_EQ(notified, 1);
    frame_->FocusAccount(ids_[1]);
    frame_->Controller()->ApplySchedule(0, kNoon, 0);
    EXPECT_NE(Schedules()[1], "Publish Now");
    Tick(1, false);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(TimeOf(ids_[1]).isNull());
    EXPECT_EQ(Schedules()[1], "Publish Now");
}

TEST_F(MicroBlogAccountFrame, ClearingARowWithoutTimeOnlyTellsSo) {
    ThreeAccounts();
    frame_->First();
    frame_->ClearScheduleTime();
    EXPECT_EQ(Shown, QStringList({"Schedule for this blog has already been cancelled."}));
    frame_->Controller()->ApplySchedule(0, kNoon, 0);
    frame_->ClearScheduleTime();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(TimeOf(ids_[0]).isNull());
}

TEST_F(MicroBlogAccountFrame, SelectionsViewsAndTheirReset) {
    ThreeAccounts();
    TKibAccountWithScheduleInfoArray chosen = {{ids_[2], kNoon}, {ids_[0], NoDateTime}};
    int notified = -1;
    frame_->OnSelectionChanged = [&](int count) { notified = count; };
    frame_->SelectAccounts(chosen);
    EXPECT_EQ(notified, 2);
    TVeyMicroBlogAccountSimpleInfoArray selected;
    frame_->GetSelectedAccounts(selected);
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].Name, "Alpha");  // in row order
    EXPECT_TRUE(IsNoDateTime(selected[0].ScheduleTime));
    EXPECT_EQ(selected[1].ListId, ids_[2]);
    EXPECT_NEAR(selected[1].ScheduleTime, kNoon, 1e-6);

    frame_->ShowSelectedOnly();
    EXPECT_EQ(ColumnOf(frame_->Controller()->View(), "DisplayTitle"),
              QStringList({"Alpha", "Gamma"}));
    EXPECT_FALSE(frame_->cxgdbtvMicroBlogAccount()->isColumnHidden(
        TframMicroblogAccount::colScheduleDateTime));
    frame_->ShowSingleAccount(ids_[2], "carol");
    EXPECT_EQ(ColumnOf(frame_->Controller()->View(), "UserAtAccount"),
              QStringList({"carol@Gamma"}));
    EXPECT_TRUE(frame_->cxgdbtvMicroBlogAccount()->isColumnHidden(TframMicroblogAccount::colName));
    TVeyMicroBlogAccountHostInfoInfoRec host;
    frame_->GetFocusedAccountHostInfo(host);
    EXPECT_EQ(host.Service.Name, "Codefeed");

    frame_->ShowAllAccounts();
    frame_->SetSelectionColumnVisible(false);
    int clicked = 0;
    frame_->OnAccountDblClick = [&](int32_t id) { clicked = id; };
    QTableView* grid = frame_->cxgdbtvMicroBlogAccount();
    emit grid->doubleClicked(grid->model()->index(1, TframMicroblogAccount::colName));
    frame_->FocusAccount(ids_[1]);
    emit grid->doubleClicked(grid->model()->index(1, TframMicroblogAccount::colName));
    EXPECT_EQ(clicked, ids_[1]);

    // A frame that goes leaves no tick and no time for the next user.
    frame_.reset();
    EXPECT_TRUE(TimeOf(ids_[2]).isNull());
    TClientDataSet all;
    all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
    all.SetFilter(QStringLiteral("MicroBlogListType = 3"));
    all.SetFiltered(true);
    EXPECT_EQ(ColumnOf(all, "Selection"), QStringList({"false", "false", "false"}));
}

}  // namespace
