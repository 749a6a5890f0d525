// A user with two micro-blog accounts opens "Microblog Account": both are
// listed with their service's icon and name; one removed stays gone once the
// accounts are read from the store again, its list rows too.

#include "JourneyHarness.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibLibDlg.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>

using namespace journey;

namespace {

// More than one colour in the cell: something is drawn beside the text.
bool HasPicture(QTableView& grid, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    const QImage shot =
        grid.viewport()->grab(QRect(cell.topLeft(), QSize(20, cell.height()))).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    return colours.size() > 2;
}

int32_t StoreMicroBlogAccount(const QString& name, int32_t service) {
    TVeyMicroBlogAccountRec account;
    account.AccountName = name;
    account.Username = name.toLower().remove(u' ');
    account.Password = QStringLiteral("pass");
    account.Token = QStringLiteral("token-") + account.Username;
    account.ServiceProvider = service;
    QString error;
    EXPECT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    return account.AccountId;
}

int RowsOfAccount(int32_t accountId) {
    TClientDataSet all;
    all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
    int rows = 0;
    for (all.First(); !all.Eof(); all.Next())
        rows += all.FieldValue(QStringLiteral("AccountId")).toInt() == accountId ? 1 : 0;
    return rows;
}

// Removing accounts asks nothing of the services; while the program has no
// micro-blog library (its command then stays disabled) the wizard is opened
// over the program's account module with these, which refuse every request.
class TNoMicroBlogTasks final : public IKibMicroBlogWizardTasks {
public:
    void SetEventSink(std::function<void(const TKibMicroBlogWizardEventRec&)>) override {}
    int32_t PrepareMicroBlogLogin(int32_t, const QString&, const QString&) override { return 0; }
    int32_t MicroBlogLogin(int32_t, const QString&, const QString&, const QString&, const QString&,
                           const QString&) override {
        return 0;
    }
    int32_t VerifyMicroBlogAccount(int32_t, const QString&, const QString&, const QString&,
                                   const QString&, const QString&, const QString&) override {
        return 0;
    }
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t, const TKibMicroblogAccountInfoRec&) override {
        return 0;
    }
    int32_t BackupMicroBlogFriends(int32_t, const TKibMicroblogAccountInfoRec&, int32_t) override {
        return 0;
    }
    int32_t BackupMicroBlogFollowers(int32_t, const TKibMicroblogAccountInfoRec&,
                                     int32_t) override {
        return 0;
    }
    int32_t BackupMicroBlogMessages(int32_t, const TKibMicroblogAccountInfoRec&, uint8_t) override {
        return 0;
    }
    int32_t BackupMicroBlogStatuses(int32_t, const TKibMicroblogAccountInfoRec&,
                                    const TKibMicroblogUserNameInfoRec&) override {
        return 0;
    }
    int32_t FollowMicroBlogOfficialAccount(int32_t, const TKibMicroblogAccountInfoRec&,
                                           const TKibMicroblogUserNameInfoRec&) override {
        return 0;
    }
    void CancelMicroBlogTask(int32_t) override {}
    void CancelUserDetailDownload(int32_t) override {}
    void AddMicroBlogAutoUpdate(int32_t, const TKibMicroblogAccountInfoRec&) override {}
    QString GetMicroBlogUserHomepage(int32_t, const QString&, const QString&,
                                     const QString&) override {
        return {};
    }
    bool HasWebDiaryAccount() override { return false; }
    bool SignUpWebDiary() override { return false; }
    QString GetInviteLink() override { return {}; }
    bool SaveNote(TKibMicroBlogShareStatusRec&, QString& error) override {
        error = QStringLiteral("no notes here");
        return false;
    }
    void PublishMicroBlogStatuses(const QList<TKibMicroBlogShareStatusRec>&, int32_t, uint8_t,
                                  uint8_t) override {}
};

// The wizard in its remove mode up to the account list; what `onList` does
// there, then the wizard closed.
bool OnAccountList(const std::function<void(TfrmKibWizardMicroBlogAccount&, QTableView&)>& onList) {
    bool reached = false;
    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardMicroBlogAccount")), [&](QWidget& w) {
        auto& form = static_cast<TfrmKibWizardMicroBlogAccount&>(w);
        form.cxrbRemoveAccount()->setChecked(true);
        form.GoNext();
        QTableView* grid = form.cxgdbtvMicroBlogAccount();
        reached = WaitFor([&] { return grid->isVisible(); }, std::chrono::seconds(20));
        if (reached)
            onList(form, *grid);
        w.close();
    });
    // The wizard from its first page, where the user picks the removal; the
    // program's command opens it on the new account's services instead.
    TNoMicroBlogTasks tasks;
    (void)dmMicroBlogAccount()->Reload();
    TfrmKibWizardMicroBlogAccount form(tasks, *dmMicroBlogAccount(), MainWindow());
    form.SetFreeOnClose(false);
    (void)form.Execute(0);
    return WaitFor([&] { return wizard.Answered(); }, std::chrono::seconds(20)) && reached;
}

TEST(NotesJourneys, TwoAccountsAreListedWithTheirServiceAndOneRemovedStaysGone) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    ASSERT_TRUE(dmMicroBlogAccount() && dmMicroBlogList());
    // Two services the library offers; without it two of the image
    // library's service icons.
    TVeyMicroBlogServerInfoArray services;
    if (dmRoTaskManager())
        dmRoTaskManager()->GetSupportedServices(services);
    const int32_t host1 = services.size() >= 2 ? services[0].ProviderId : 1;
    const int32_t host2 = services.size() >= 2 ? services[1].ProviderId : 2;
    const int32_t first = StoreMicroBlogAccount(QStringLiteral("Journey Stream"), host1);
    const int32_t second = StoreMicroBlogAccount(QStringLiteral("Journey Other"), host2);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(RowsOfAccount(second), 4);
    ClearMessages();
    SetMessageAnswers({{QStringLiteral("Are you sure you want to remove"), IDYES}});

    ASSERT_TRUE(OnAccountList([&](TfrmKibWizardMicroBlogAccount&, QTableView& grid) {
        Shot(QStringLiteral("notes-two-accounts"), grid.window());
        for (const char* name : {"Journey Stream", "Journey Other"}) {
            const int row = FindRow(&grid, QString::fromLatin1(name));
            ASSERT_GE(row, 0) << name << " is not listed";
            EXPECT_TRUE(HasPicture(grid, row)) << name << " has no service icon";
        }
        const int row = FindRow(&grid, QStringLiteral("Journey Other"));
        SelectRow(&grid, row);
        Click(grid.window()->findChild<QPushButton*>(
            QStringLiteral("cxgdbtvMicroBlogAccountDelete")));
        EXPECT_TRUE(WaitFor([&] { return FindRow(&grid, QStringLiteral("Journey Other")) < 0; },
                            std::chrono::seconds(20)));
        Shot(QStringLiteral("notes-one-removed"), grid.window());
    })) << "the account list was not reached: "
        << MessagesShown().join(QLatin1Char('|')).toStdString();

    // Read again as after a restart: the store and the tree have it no more.
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_ACCOUNT where "
                                         "CVKDMBA_ID = %1")
                              .arg(second)),
              QStringLiteral("0"));
    dmMicroBlogAccount()->Initialise();
    EXPECT_EQ(RowsOfAccount(second), 0);
    EXPECT_EQ(RowsOfAccount(first), 4);
    ASSERT_TRUE(OnAccountList([&](TfrmKibWizardMicroBlogAccount&, QTableView& grid) {
        EXPECT_GE(FindRow(&grid, QStringLiteral("Journey Stream")), 0);
        EXPECT_LT(FindRow(&grid, QStringLiteral("Journey Other")), 0);
        Shot(QStringLiteral("notes-after-reload"), grid.window());
    }));
}

}  // namespace
