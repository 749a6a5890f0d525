#pragma once

// What the micro-blog account tests share: a scripted stand-in of the task
// manager's micro-blog requests, whose every request answers once, and the
// account and list modules on a copy of the test store.

#include "BlogSideStore.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibWizardMicroBlogAccountTasks.h"
#include "LannixMicroBlogAccountIntf.h"

#include <QWidget>

// An error whose Show is the error box the task error object shows.
class TShownError final : public TInterfacedObjectOf<IKibRoTaskError> {
public:
    explicit TShownError(QString text) : text_(std::move(text)) {}
    void Show() override { ShowErrorMessage(text_); }
    void SetStatus(const TVeyExecutionStatusRec&) override {}
    void SetError(const QString& message, const QString&) override { text_ = message; }
    void GetErrorInfo(TKibErrorInfoRec&) override {}
    QString GetText() override { return text_; }

private:
    QString text_;
};

// Records each request with what it received. A request is answered once
// through Answer; answering with nothing outstanding fails the test.
class TScriptedMicroBlogTasks final : public IKibMicroBlogWizardTasks {
public:
    void SetEventSink(std::function<void(const TKibMicroBlogWizardEventRec&)> sink) override {
        Sink = std::move(sink);
    }
    int32_t PrepareMicroBlogLogin(int32_t providerId, const QString& appKey,
                                  const QString& appSecret) override {
        return Start(QStringLiteral("prepare %1 %2 %3").arg(providerId).arg(appKey, appSecret));
    }
    int32_t MicroBlogLogin(int32_t providerId, const QString& requestToken,
                           const QString& appSecret, const QString& appKey, const QString& verifier,
                           const QString& tokenSecret) override {
        return Start(QStringLiteral("login %1 %2 %3 %4 %5 %6")
                         .arg(providerId)
                         .arg(requestToken, appSecret, appKey, verifier, tokenSecret));
    }
    int32_t VerifyMicroBlogAccount(int32_t providerId, const QString& userName,
                                   const QString& appSecret, const QString& appKey,
                                   const QString& tokenSecret, const QString& token,
                                   const QString& password) override {
        return Start(QStringLiteral("verify %1 [%2] [%3] [%4] [%5] [%6] [%7]")
                         .arg(providerId)
                         .arg(userName, appSecret, appKey, tokenSecret, token, password));
    }
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t hostId,
                                             const TKibMicroblogAccountInfoRec& a) override {
        return Start(QStringLiteral("latest %1 %2 %3").arg(hostId).arg(a.AccountId).arg(a.Token));
    }
    int32_t BackupMicroBlogFriends(int32_t hostId, const TKibMicroblogAccountInfoRec& a,
                                   int32_t limit) override {
        return Start(QStringLiteral("friends %1 %2 %3").arg(hostId).arg(a.AccountId).arg(limit));
    }
    int32_t BackupMicroBlogFollowers(int32_t hostId, const TKibMicroblogAccountInfoRec& a,
                                     int32_t limit) override {
        return Start(QStringLiteral("followers %1 %2 %3").arg(hostId).arg(a.AccountId).arg(limit));
    }
    int32_t BackupMicroBlogMessages(int32_t hostId, const TKibMicroblogAccountInfoRec& a,
                                    uint8_t group) override {
        return Start(QStringLiteral("messages %1 %2 %3").arg(hostId).arg(a.AccountId).arg(group));
    }
    int32_t BackupMicroBlogStatuses(int32_t hostId, const TKibMicroblogAccountInfoRec& a,
                                    const TKibMicroblogUserNameInfoRec& user) override {
        return Start(
            QStringLiteral("statuses %1 %2 %3").arg(hostId).arg(a.AccountId).arg(user.ScreenName));
    }
    int32_t FollowMicroBlogOfficialAccount(int32_t hostId, const TKibMicroblogAccountInfoRec& a,
                                           const TKibMicroblogUserNameInfoRec& official) override {
        return Start(QStringLiteral("follow %1 %2 %3")
                         .arg(hostId)
                         .arg(a.AccountId)
                         .arg(official.ScreenName));
    }
    void CancelMicroBlogTask(int32_t taskId) override {
        Calls << QStringLiteral("cancel %1").arg(taskId);
    }
    void CancelUserDetailDownload(int32_t accountId) override {
        Calls << QStringLiteral("drop pictures %1").arg(accountId);
    }
    void AddMicroBlogAutoUpdate(int32_t hostId, const TKibMicroblogAccountInfoRec& a) override {
        Calls << QStringLiteral("auto update %1 %2").arg(hostId).arg(a.AccountId);
    }
    QString GetMicroBlogUserHomepage(int32_t, const QString& userId, const QString&,
                                     const QString&) override {
        return QStringLiteral("http://127.0.0.1/u/") + userId;
    }
    bool HasWebDiaryAccount() override { return WebDiary; }
    bool SignUpWebDiary() override {
        Calls << QStringLiteral("sign up");
        return true;
    }
    QString GetInviteLink() override { return InviteLink; }
    bool SaveNote(TKibMicroBlogShareStatusRec& status, QString& error) override {
        Calls << QStringLiteral("save note ") + status.Text.left(12);
        if (!NoteSaves) {
            error = QStringLiteral("Error saving note.");
            return false;
        }
        status.NoteId = 501;
        return true;
    }
    void PublishMicroBlogStatuses(const QList<TKibMicroBlogShareStatusRec>& statuses,
                                  int32_t interval, uint8_t flag1, uint8_t flag2) override {
        for (const TKibMicroBlogShareStatusRec& s : statuses)
            Calls << QStringLiteral("publish kind %1 note %2 account %3 [%4] %5 %6 %7")
                         .arg(s.Kind)
                         .arg(s.NoteId)
                         .arg(s.AccountId)
                         .arg(s.StatusId)
                         .arg(interval)
                         .arg(flag1)
                         .arg(flag2);
    }

    // Answers the outstanding request.
    void Answer(TKibMicroBlogWizardEventRec event) {
        ASSERT_NE(Outstanding, 0) << "answered twice or never asked";
        event.TaskId = Outstanding;
        Outstanding = 0;
        Sink(event);
    }
    // Events that answer nothing: progress and pictures.
    void Notify(const TKibMicroBlogWizardEventRec& event) const { Sink(event); }
    [[nodiscard]] QString Last() const { return Calls.isEmpty() ? QString() : Calls.last(); }

    std::function<void(const TKibMicroBlogWizardEventRec&)> Sink;
    QStringList Calls;
    int32_t Outstanding = 0;
    int32_t NextId = 100;
    bool WebDiary = true;
    bool NoteSaves = true;
    QString InviteLink = QStringLiteral("http://127.0.0.1/invite?u=jo");

private:
    int32_t Start(const QString& call) {
        EXPECT_EQ(Outstanding, 0) << "a second request while one runs: " << call.toStdString();
        Calls << call;
        Outstanding = ++NextId;
        return Outstanding;
    }
};

// Saves a picture of the window when TARNWICK_SCREENSHOTS names a folder.
inline void Shot(QWidget& widget, const char* name) {
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    widget.grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

inline TVeyMicroBlogServerInfoRec Service(int32_t id, uint8_t kind, const char* name) {
    TVeyMicroBlogServerInfoRec s;
    s.ProviderId = id;
    s.Name = QString::fromLatin1(name);
    s.AutheticationType = kind;
    s.ProviderURL = QStringLiteral("http://127.0.0.1/") + s.Name;
    s.OfficialUserId = QStringLiteral("off-1");
    s.OfficialScreenName = QStringLiteral("Lumivo");
    s.OfficialName = QStringLiteral("Lumivo");
    return s;
}

class MicroBlogSideStore : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        // Services 8 user name and password, 9 a typed code, 10 no code,
        // 11 the web-login window.
        dmMicroBlogAccount()->SetServiceProviders(
            {Service(8, 0, "Loopfeed"), Service(9, 1, "Codefeed"), Service(10, 2, "Plainfeed"),
             Service(11, 3, "Webfeed")});
        ASSERT_TRUE(dmMicroBlogAccount()->Reload());
    }
    void TearDown() override {
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        BlogSideStore::TearDown();
    }

    // A stored account to configure; its id.
    int32_t StoredAccount(int32_t service, const QString& name, const QString& user) {
        TVeyMicroBlogAccountRec a;
        a.AccountName = name;
        a.Username = user;
        a.Password = QStringLiteral("old pass");
        a.Token = QStringLiteral("old-token");
        a.TokenSecret = QStringLiteral("old-secret");
        a.ServiceProvider = service;
        QString error;
        EXPECT_TRUE(dmMicroBlogAccount()->SaveAccount(a, error)) << error.toStdString();
        return a.AccountId;
    }

    TVeyMicroBlogAccountRec ReadStored(int32_t id) {
        IPtr<ILannixMicroBlogAccount> accounts;
        LannixRoot()->GetMicroBlogAccount(accounts.put());
        TVeyMicroBlogAccountRec a;
        TJovExecResultRec result;
        accounts->ReadAccount(id, a, result);
        EXPECT_EQ(result.Result, 0);
        return a;
    }

    [[nodiscard]] int StoredCount() const {
        return Scalar(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_ACCOUNT")).toInt();
    }

    TScriptedMicroBlogTasks tasks_;
};
