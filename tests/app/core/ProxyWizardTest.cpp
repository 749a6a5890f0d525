/*
 * Runs the proxy wizard modally against an in-memory settings store and checks page changes,
 * validation, saving and cancelling. RunWizard queues a script of user actions, which runs once
 * the modal loop has started, and gathers the result, the message texts and the number of change
 * notifications. The tests then compare that record with what the store holds. The wizard reads
 * the stored choice when the first page is left and writes it back when the second page is
 * accepted.
 */
#include "KibWizardProxySetup.h"

#include "KibLibDlg.h"
#include "LannixProxyServerIntf.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Stored choices per kind (0 HTTP, 1 HTTPS, 2 FTP), as the task layer keeps them.
class TProxyStore final : public TInterfacedObjectOf<IVeyDBTaskProxyServer> {
public:
    // Both arrays are indexed by kind. In these tests a use value of 2 opens the wizard on the
    // custom proxy, and 1 is what it saves for the system proxy.
    uint8_t use[3] = {0, 0, 0};
    TVeyProxyInfoRec proxy[3];
    // Counts writes of any kind, so a cancelled run can be shown to have written nothing.
    int saves = 0;
    // When not empty, the reads fail with this text; writes are not affected.
    QString failure;

    void GetHTTPProxy(uint8_t& u, TVeyProxyInfoRec& p, TJovExecResultRec& r) override {
        Get(0, u, p, r);
    }
    void GetHTTPSProxy(uint8_t& u, TVeyProxyInfoRec& p, TJovExecResultRec& r) override {
        Get(1, u, p, r);
    }
    void GetFTPProxy(uint8_t& u, TVeyProxyInfoRec& p, TJovExecResultRec& r) override {
        Get(2, u, p, r);
    }
    void SetHTTPProxy(uint8_t u, const TVeyProxyInfoRec& p) override { Set(0, u, p); }
    void SetHTTPSProxy(uint8_t u, const TVeyProxyInfoRec& p) override { Set(1, u, p); }
    void SetFTPProxy(uint8_t u, const TVeyProxyInfoRec& p) override { Set(2, u, p); }

private:
    // A failed read reports result 1 with the message and leaves u and p untouched, so the caller
    // must look at r before using them.
    void Get(int k, uint8_t& u, TVeyProxyInfoRec& p, TJovExecResultRec& r) {
        if (!failure.isEmpty()) {
            r.Result = 1;
            r.Error.ErrorMessage = failure;
            return;
        }
        u = use[k];
        p = proxy[k];
    }
    void Set(int k, uint8_t u, const TVeyProxyInfoRec& p) {
        use[k] = u;
        proxy[k] = p;
        ++saves;
    }
};

// What a run leaves behind once the wizard itself is gone: its modal result, the message texts in
// order, and how often OnSettingsChanged fired.
struct TWizardRun {
    int result = 0;
    QStringList messages;
    int applied = 0;
};

// Runs the wizard on kind with the given steps queued inside its modal run.
TWizardRun RunWizard(IPtr<TProxyStore> store, uint8_t kind,
                     const std::function<void(TfrmKibWizardProxySetup&)>& steps) {
    EnsureWidgetTestApp();
    TWizardRun run;
    // Answers message boxes at once with a default answer; a real box would block the queued steps
    // waiting for a user.
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        run.messages << request.Text;
        return TKibMessageAnswer{};
    });
    TfrmKibWizardProxySetup wizard(store);
    // The wizard is a local object, so it must not delete itself when it closes.
    wizard.SetFreeOnClose(false);
    wizard.OnSettingsChanged = [&] { ++run.applied; };
    // Queued before Execute because Execute does not return until the wizard closes. If the steps
    // leave it open, it is cancelled here; otherwise the test would hang.
    QTimer::singleShot(0, &wizard, [&] {
        steps(wizard);
        if (wizard.ModalResult() == mrNone)
            wizard.acCancelExecute();
    });
    run.result = wizard.Execute(kind);
    // The hook refers to the local run and has to be gone before this function returns.
    SetKibMessageAnswerHook({});
    return run;
}

}  // namespace

// Changes a stored custom choice to the system proxy. The empty address and port would be refused
// for a custom proxy, but here the wizard closes with mrOk and no message, stores 1 and notifies
// once.
TEST(ProxyWizard, NoProxyOrSystemProxySaveWithoutValidation) {
    auto store = MakeInterfaced<TProxyStore>();
    store->use[1] = 2;
    const TWizardRun run = RunWizard(store, 1, [](TfrmKibWizardProxySetup& w) {
        EXPECT_TRUE(w.rbHTTPSProxy()->isChecked());
        // isVisibleTo asks whether the button would show if the wizard did, so the answer does not
        // depend on the window being on screen.
        EXPECT_FALSE(w.rbFTPProxy()->isVisibleTo(&w));
        w.acNextExecute();
        EXPECT_EQ(w.cxpcWizardPage()->currentWidget(), w.cxtsProxySettings());
        EXPECT_EQ(w.lblPageMainTitle()->text(), "HTTPS Proxy");
        EXPECT_TRUE(w.rbUseCustomProxy()->isChecked());
        EXPECT_EQ(w.cxcbProxyType()->itemText(0), "HTTP");
        EXPECT_EQ(w.cxcbProxyType()->count(), 4);
        w.rbUseSystemProxy()->setChecked(true);
        EXPECT_FALSE(w.cxtedProxyAddress()->isEnabled());
        w.cxtedProxyAddress()->clear();
        w.cxtedPort()->clear();
        w.acNextExecute();
    });
    EXPECT_EQ(run.result, mrOk);
    EXPECT_TRUE(run.messages.isEmpty());
    EXPECT_EQ(store->use[1], 1);
    EXPECT_EQ(run.applied, 1);
}

// Each of the three refused attempts has exactly one wrong field, gives one message and leaves the
// wizard open. The fourth, with an anonymous account, is saved.
TEST(ProxyWizard, CustomProxyIsValidatedInOrder) {
    auto store = MakeInterfaced<TProxyStore>();
    store->use[0] = 2;
    store->proxy[0] = {QStringLiteral("proxy.lan"), 0,    QStringLiteral("ann"),
                       QStringLiteral("pw"),        true, 0};
    const TWizardRun run = RunWizard(store, 0, [](TfrmKibWizardProxySetup& w) {
        w.acNextExecute();
        EXPECT_FALSE(w.cxchkUseAnonymous()->isChecked());
        EXPECT_EQ(w.cxedPassword()->echoMode(), QLineEdit::Password);
        w.cxtedPort()->clear();
        w.acNextExecute();  // empty port
        w.cxtedPort()->setText(QStringLiteral("3128"));
        // A user name made only of spaces counts as missing.
        w.cxedUsername()->setText(QStringLiteral("  "));
        w.acNextExecute();  // blank user
        w.cxedUsername()->setText(QStringLiteral("ann"));
        w.cxedPassword()->clear();
        w.acNextExecute();  // no password
        EXPECT_EQ(w.ModalResult(), mrNone);
        // Choosing anonymous empties and disables the account fields, which lifts the demand for a
        // user name and password that refused the last attempt.
        w.cxchkUseAnonymous()->setChecked(true);
        EXPECT_EQ(w.cxedUsername()->text(), "");
        EXPECT_FALSE(w.cxedUsername()->isEnabled());
        w.cxcbProxyType()->setCurrentIndex(3);
        w.acNextExecute();
    });
    EXPECT_EQ(run.messages, (QStringList{"Proxy port must be larger than 0.",
                                         "Please enter a username.", "Please enter a password."}));
    EXPECT_EQ(run.result, mrOk);
    EXPECT_EQ(store->proxy[0].Host, "proxy.lan");
    EXPECT_EQ(store->proxy[0].Port, 3128);
    EXPECT_EQ(store->proxy[0].UserName, "");
    EXPECT_EQ(store->proxy[0].Password, "");
    // The flag stays true even for an anonymous save. What marks the account as anonymous is the
    // empty user name and password; the next test opens such a record.
    EXPECT_TRUE(store->proxy[0].NeedAuthentication);
    EXPECT_EQ(store->proxy[0].ProxyType, 3);
}

TEST(ProxyWizard, PortTakesDigitsOnlyAndEmptyAccountsReopenAnonymous) {
    auto store = MakeInterfaced<TProxyStore>();
    store->use[0] = 2;
    store->proxy[0].Host = QStringLiteral("p");
    const TWizardRun run = RunWizard(store, 0, [](TfrmKibWizardProxySetup& w) {
        w.acNextExecute();
        EXPECT_TRUE(w.cxchkUseAnonymous()->isChecked());
        QLineEdit* port = w.cxtedPort();
        port->clear();
        for (const char* key : {"8", "x", "0", "-"}) {
            // Sent as key events because QLineEdit applies its input checks to typing, whereas
            // setText bypasses a validator. Of 8, x, 0 and - only the digits remain, giving 80.
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
            QCoreApplication::sendEvent(port, &event);
        }
        EXPECT_EQ(port->text(), "80");
        w.acBackExecute();
        EXPECT_EQ(w.cxpcWizardPage()->currentIndex(), 0);
        EXPECT_EQ(w.lblPageMainTitle()->text(), "Proxy Type");
    });
    // Going back does not close the wizard, so RunWizard cancels it, and neither a save nor a
    // notification may follow.
    EXPECT_EQ(run.result, mrCancel);
    EXPECT_EQ(store->saves, 0);
    EXPECT_EQ(run.applied, 0);
}

// The read happens on Next, so its error appears there and the settings page is never shown with
// values that were not loaded.
TEST(ProxyWizard, AFailedReadKeepsTheFirstPage) {
    auto store = MakeInterfaced<TProxyStore>();
    store->failure = QStringLiteral("Store is locked");
    const TWizardRun run = RunWizard(store, 0, [](TfrmKibWizardProxySetup& w) {
        w.acNextExecute();
        EXPECT_EQ(w.cxpcWizardPage()->currentIndex(), 0);
    });
    EXPECT_EQ(run.messages, QStringList{"Store is locked"});
    EXPECT_EQ(run.result, mrCancel);
}
