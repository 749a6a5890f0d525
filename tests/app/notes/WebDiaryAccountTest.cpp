/*
 * Checks how TKibSNSAccountManager tells its observers about the web diary switch and how it plans
 * the diary account. The fixture wires the manager's hooks to the test store's options and to
 * planned_, a list of text lines that records each planning call in order. Service settings go
 * through TRegistry, whose file is kept inside a temporary configuration folder, so the
 * environment variable must be set before the first registry access and put back at the end.
 */
#include "JebGlimmora.h"
#include "LannixBlogAccount.h"
#include "LannixCipher.h"
#include "LannixOptionsIntf.h"
#include "LannixSession.h"
#include "NotesStore.h"
#include "Registry.h"

namespace {

class WebDiary : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        if (HasFatalFailure())
            return;
        // The registry file lives in the configuration folder: a folder of
        // the case's own.
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty array both for an unset and for an empty variable; this flag lets
        // TearDown tell them apart.
        hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.path().toLocal8Bit());
        root_->GetOptions(options_.put());
        ASSERT_TRUE(options_);
        manager_.Hooks.ReadIntegerOption = [this](const QString& code, int32_t defaultValue) {
            // The value starts as the default, so a read that leaves it untouched still yields the
            // default.
            int32_t value = defaultValue;
            TJovExecResultRec result;
            options_->GetIntegerOption(code, value, result, defaultValue);
            return value;
        };
        manager_.Hooks.AddPlanningTask = [this](int32_t id, int32_t host, const QString& login,
                                                const QString&) {
            planned_ << QStringLiteral("add %1 %2 %3").arg(id).arg(host).arg(login);
        };
        manager_.Hooks.RemovePlanningTask = [this](int32_t id) {
            planned_ << QStringLiteral("remove %1").arg(id);
        };
    }
    void TearDown() override {
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", savedConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        NotesStore::TearDown();
    }

    static void SetService(const QString& name, const QString& value) {
        TRegistry registry;
        ASSERT_TRUE(
            registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\WebDiary"), true));
        registry.WriteString(name, value);
        registry.CloseKey();
    }

    QTemporaryDir home_;
    QByteArray savedConfig_;
    bool hadConfig_ = false;
    IPtr<ILannixOptions> options_;
    TKibSNSAccountManager manager_;
    QStringList planned_;
};

TEST_F(WebDiary, TheStoredOptionReachesEveryObserverAndARemovedOneHearsNothing) {
    QList<int> first, second;
    TKibSNSAccountUpdateObserver* a = manager_.AddUpdateObserver();
    a->OnWebDiaryStateChanged = [&](uint8_t state, int32_t) { first << state; };
    TKibSNSAccountUpdateObserver* b = manager_.AddUpdateObserver();
    b->OnWebDiaryStateChanged = [&](uint8_t state, int32_t) { second << state; };
    EXPECT_EQ(manager_.RefreshEnabled(false), 1);  // no option stored: on
    TJovExecResultRec result;
    options_->WriteInteger(QStringLiteral("ENABLE_WEB_DIARY"), 0, result);
    ASSERT_EQ(result.Result, 0);
    EXPECT_EQ(manager_.RefreshEnabled(false), 0);
    // From here only the first observer is left, which is why its list ends with three states and
    // the second stays at two.
    manager_.RemoveUpdateObserver(b);
    // The stored option is still 0, yet a refresh with true is expected to answer 1 and to
    // announce it.
    EXPECT_EQ(manager_.RefreshEnabled(true), 1);
    EXPECT_EQ(first, (QList<int>{1, 0, 1}));
    EXPECT_EQ(second, (QList<int>{1, 0}));
}

TEST_F(WebDiary, AStoredAccountReplacesTheDefaultHostsPlanningEntry) {
    SetService(QStringLiteral("ServiceHostName"), QStringLiteral("diary.invalid"));
    SetService(QStringLiteral("ServiceAddress"), QStringLiteral("http://127.0.0.1:9"));
    IPtr<ILannixBlogAccount> accounts;
    root_->GetBlogAccount(accounts.put());
    // The requested id is ignored: account 1 is read each time, and the load succeeds only once
    // that row exists.
    manager_.ReadAccount = [&](int32_t, TJovBlogAccountInfoRec& account) {
        TJovExecResultRec result;
        accounts->GetWebDiaryAccountEx(1, account, result);
        return result.Result == 0;
    };
    EXPECT_FALSE(manager_.LoadAccount(true));
    // With no account stored, the entry planned has id -1, host 89 and the configured host name in
    // place of a login.
    EXPECT_EQ(planned_, (QStringList{"add -1 89 diary.invalid"}));
    const QString key = static_cast<TLannix*>(root_.get())->Session()->PassKey();
    // The user name is enciphered together with the account id and the password under the
    // session's key, so both must be made for this very row and session to read back as plain
    // text.
    Execute(QStringLiteral("update or insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                           "CVKDBA_USER_NAME, CVKDBA_PASSWORD, CVKDBA_CVKDBH_ID) values (1, "
                           "'Diary', '%1', '%2', 89) matching (CVKDBA_ID)")
                .arg(TLannixBlogAccount::EncipherUserName(1, QStringLiteral("writer")),
                     LannixCipher::Encrypt(QStringLiteral("pw"), key)));
    // Emptied so that the next comparison sees only what the second load plans: the default entry
    // goes first, then account 1 comes.
    planned_.clear();
    ASSERT_TRUE(manager_.LoadAccount(true));
    EXPECT_EQ(manager_.UserName(), QStringLiteral("writer"));
    EXPECT_EQ(manager_.Password(), QStringLiteral("pw"));
    EXPECT_EQ(planned_, (QStringList{"remove -1", "add 1 89 writer"}));
}

}  // namespace
