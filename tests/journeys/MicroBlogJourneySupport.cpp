#include "MicroBlogJourneySupport.h"

#include "HolvaneIntf.h"
#include "IniFile.h"
#include "JourneyHarness.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFrmNoteEditor.h"
#include "KibLibraryGetters.h"
#include "KibWizardMicroBlogAccount.h"
#include "KibWizardSelectRecipient.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTabWidget>

namespace journey {

bool PointQuissetAt(const TFakeMicroBlogService& fake) {
    IPtr<IHolvane> holvane;
    GetSystemService(holvane);
    if (!holvane)
        return false;
    QString folder;
    holvane->GetUserDataFolder(folder);
    TIniFile ini(folder + QStringLiteral("/MicroBlogHosts.ini"));
    const auto host = [&](const char* role) {
        return QStringLiteral("http://127.0.0.1:%1").arg(fake.RolePort(QLatin1String(role)));
    };
    return ini.WriteString("MicroBlogHosts", "Twitter.Api", host("api")) &&
           ini.WriteString("MicroBlogHosts", "Twitter.Upload", host("upload")) &&
           ini.WriteString("MicroBlogHosts", "Twitter.Web", host("web")) &&
           ini.WriteString("MicroBlogHosts", "Twitter.Token", host("api")) &&
           ini.WriteString("MicroBlogHosts", "Twitter.Link", host("web"));
}

void ServeQuissetFrom(const TFakeMicroBlogService& fake) {
    ASSERT_NE(fake.Port(), 0) << "the loopback micro-blog service did not start";
    ASSERT_TRUE(PointQuissetAt(fake));
    ASSERT_TRUE(dmMicroBlogAccount());
}

QJsonObject ScriptUser(const char* screen, const char* name) {
    return QJsonObject{{"id", screen}, {"screen_name", screen}, {"name", name}};
}

QJsonObject SignedInOAuth(const char* user, const char* token, const char* secret) {
    return QJsonObject{{"consumer_key", "Gh3uNq8WeYt5PaXc1JrMkD"},
                       {"consumer_secret", "Pq7sXd2KfN9vTb4WmL6cRz8HgY3jUa5EoQ1tVn0Bw6S"},
                       {"user", user},
                       {"tokens", QJsonObject{{token, QJsonArray{secret, user}}}}};
}

void SetSignedInUser(TVeyMicroBlogAccountRec& account, const char* screen, const char* display,
                     const char* token, const char* secret) {
    account.ServiceProvider = 1;
    account.AccountUserId = QString::fromUtf8(screen);
    account.Username = QString::fromUtf8(screen);
    if (display)
        account.DisplayName = QString::fromUtf8(display);
    account.Token = QString::fromUtf8(token);
    account.TokenSecret = QString::fromUtf8(secret);
}

int32_t StoreAliceAccount(const QString& name) {
    TVeyMicroBlogAccountRec account;
    if (int32_t id = 0; dmMicroBlogAccount()->FindAccountByName(name, id))
        (void)dmMicroBlogAccount()->GetAccount(id, false, account);
    account.AccountName = name;
    SetSignedInUser(account, "alice", "Alice", "at0", "ats0");
    QString error;
    EXPECT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    return account.AccountId;
}

TfrmKibNoteEditor* VisibleNoteEditor() {
    TfrmKibNoteEditor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<TfrmKibNoteEditor*>(w); e && e->isVisible())
            editor = e;
    return editor;
}

TfrmKibNoteEditor* OpenNoteEditor() {
    TfrmKibNoteEditor* editor = nullptr;
    (void)WaitFor([&] { return (editor = VisibleNoteEditor()) != nullptr; },
                  std::chrono::seconds(10));
    return editor;
}

void CloseNoteEditors() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<TfrmKibNoteEditor*>(w))
            e->CloseByProgram();
}

void PublishNoteTo(TfrmKibNoteEditor& editor, int32_t account) {
    TModalAnswer sendTo(Named(QStringLiteral("frmKibWizardSelectRecipient")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardSelectRecipient&>(w);
        wizard.AccountList()->SelectAccounts({{account, NoDateTime}});
        wizard.acNext()->trigger();
    });
    editor.Item("acPublish")->trigger();
    ASSERT_TRUE(WaitFor([&] { return sendTo.Answered(); }, std::chrono::seconds(20)));
}

QString PageOf(TfrmKibWizardMicroBlogAccount& wizard) {
    QWidget* page = wizard.cxpcWizardPage()->currentWidget();
    return page ? page->objectName() : QString();
}

bool WaitPage(TfrmKibWizardMicroBlogAccount& wizard, const char* page,
              std::chrono::milliseconds limit) {
    return WaitFor([&] { return PageOf(wizard) == QLatin1String(page); }, limit);
}

QStringList Transcript(const TFakeMicroBlogService& fake) {
    QStringList lines;
    for (const QJsonObject& r : fake.Requests())
        lines.append(r.value("method").toString() + u' ' + r.value("path").toString());
    return lines;
}

}  // namespace journey
