#include "FbDatabase.h"
#include "KibDataIcons.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "SchemaRunner.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

class ThumbnailUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        savedRoot_ = LannixRoot();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        LannixRoot() = savedRoot_;
    }
    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    QStringList Shown;

private:
    IPtr<ILannix> savedRoot_;
};

// The schema runner's host as the program's: the store's own sign-in after
// the first group and the module's data steps.
class TUpgradeHost : public TSchemaHost {
public:
    explicit TUpgradeHost(QString path) : path_(std::move(path)) {}
    void FirstGroupCompleted() override {
        dmTavrickDB()->InitialiseSecurity(QString::fromLatin1(TLannixTestStore::kPassword));
        dmOptions()->SetDefaultEditor(0);
        EXPECT_EQ(
            dmTavrickDB()->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), true), 0);
    }
    void RunUpgradeStep(int version) override { dmTavrickDB()->RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        dmTavrickDB()->WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { dmTavrickDB()->LoadMetadata(); }

private:
    QString path_;
};

// A store of the version before the emotion icons had thumbnails, upgraded
// through that group: its step fills them, telling of the one shortcut clash.
// The group's NOT NULL columns carry a default, as the engine refuses them
// on a table that holds icons otherwise.
TEST_F(ThumbnailUpgradeTest, UpgradeThroughGroupFifteenFillsTheThumbnails) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Old.JOV"));
    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    // A fresh task-layer root for the new store, as closing a store leaves.
    IPtr<ILannix> root;
    GetDBTask(root);
    ASSERT_TRUE(root);
    LannixRoot() = root;
    SetdmOptions(std::make_unique<TdmOptions>());
    struct TNoOptions {
        ~TNoOptions() { SetdmOptions(nullptr); }
    } noOptions;
    const auto build = [&](int toVersion, int fromVersion) {
        TUpgradeHost host(path);
        dmTavrickDB()->SetCreating(fromVersion == 0);
        TSchemaRunner runner(dmTavrickDB()->Connection(), host);
        runner.SetTargetVersion(toVersion);
        return runner.CreateOrUpgradeDatabase(QString::fromLatin1(TLannixTestStore::kPassword),
                                              path, fromVersion)
                   ? QString()
                   : runner.ErrorText() + runner.ErrorDetails();
    };
    ASSERT_EQ(build(14, 0), QString());
    Execute(QStringLiteral("delete from JEB_VKD_EMOTION_ICON"));
    for (const char* row : {"1, 'Happy', 1, ':)', '(:'", "2, 'Sunny', 2, '(sun)', '(nus)'",
                            "3, 'Sad', 1, ':(', '):'"})
        Execute(QStringLiteral("insert into JEB_VKD_EMOTION_ICON (CVKDEI_ID, CVKDEI_NAME, "
                               "CVKDEI_TYPE, CVKDEI_SHORTCUT, CVKDEI_REVERSE_SHORTCUT, "
                               "CVKDEI_ICON) values (%1, 'icon')")
                    .arg(QString::fromLatin1(row)));
    // Its update rule moves "Sunny" onto the shortcut of "Happy".
    Execute(
        QStringLiteral("create trigger TEST_EI_CLASH for JEB_VKD_EMOTION_ICON before update as "
                       "begin if (new.CVKDEI_NAME = 'Sunny') then new.CVKDEI_SHORTCUT = ':)'; "
                       "end"));

    ClearKibUpgradeStepHooks();
    InstallEmotionIconUpgradeStep();
    const QString failed = build(15, 14);
    ClearKibUpgradeStepHooks();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Shortcut existed")});
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(
        QStringLiteral("select CVKDEI_NAME, CVKDEI_IMAGE_THUMBNAIL, CVKDEI_CVKDFT_ID from "
                       "JEB_VKD_EMOTION_ICON order by CVKDEI_ID"));
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
        rows.append(q.Field(0).toString() + u' ' + QString::fromLatin1(q.Field(1).toByteArray()) +
                    u' ' + q.Field(2).toString());
    // The clashing row keeps no thumbnail; its file type is the column's default.
    EXPECT_EQ(rows, (QStringList{"Happy icon 4", "Sunny  4", "Sad icon 4"}));
}

}  // namespace
