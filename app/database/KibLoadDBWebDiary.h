#pragma once

#include "LannixBlogAccountIntf.h"
#include "LannixIntf.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TMessageWindow;

constexpr uint32_t WM_KIB_LOADDB_BLOGLIST_READY = 3379;
constexpr int32_t kWebDiaryHostId = 89;

// The error a network task reports; Show displays it to the user.
struct TKibWebDiaryTaskError {
    QString Message;
    std::function<void()> Show;
};

struct TKibWebDiarySignUpCompleteRec {
    uint8_t Result = 2;  // 0 signed up, 1 rejected by the service, 2 failed
    TKibWebDiaryTaskError Error;
    QString UserNameMessage;
    QString EmailMessage;
};

struct TKibWebDiaryUserInfoCompleteRec {
    uint8_t Result = 1;  // 0 succeeded
    TKibWebDiaryTaskError Error;
    QString Identification1;
    QString Identification2;
    QString Address;
    bool HasBlog = false;
};

struct TKibWebDiaryServiceBlog {
    QString BlogId;
    QString Name;
    int32_t Kind = 0;  // the service's: 1, 2 or other
    QString Text1;
    QString Text2;
    QString Text3;
    QList<QPair<QString, QString>> Categories;
    QStringList Labels;
    QStringList Tags;
};

// The answer to a new web diary: 0 created, 1 refused by the service with
// texts on the fields, 2 failed.
struct TKibWebDiaryCreateBlogCompleteRec {
    uint8_t Result = 2;
    TKibWebDiaryTaskError Error;
    QString BlogKey;
    QString TitleMessage;
    QString NameMessage;
    QString OtherMessage;
};

struct TKibWebDiaryBlogListCompleteRec {
    bool Success = false;
    QString ErrorText;
    QString PictureFile;
    QString ThumbnailFile;
    QList<TKibWebDiaryServiceBlog> Blogs;
};

// The network task manager's web-diary calls; each starts a task and
// returns its id at once, the result arrives through the matching event on
// the UI thread.
class IKibWebDiaryTasks {
public:
    virtual ~IKibWebDiaryTasks() = default;
    virtual QString GetUserInfo(const QString& userName, const QString& password) = 0;
    virtual QString SignUpWebDiary(const QString& userName, const QString& password,
                                   const QString& email, const QString& actualName) = 0;
    virtual QString SignInWebDiary(const QString& address, const QString& userName,
                                   const QString& password) = 0;
    virtual uint8_t GetHostCapabilities(int32_t hostId) = 0;
    // A new web diary of the signed-in account; the task manager adds the
    // account's host and credentials.
    virtual QString CreateWebDiary(const QString& name, const QString& title, bool isPublic) = 0;

    std::function<void(const TKibWebDiarySignUpCompleteRec&)> OnSignUpComplete;
    std::function<void(const TKibWebDiaryCreateBlogCompleteRec&)> OnCreateBlogComplete;
    std::function<void(const TKibWebDiaryUserInfoCompleteRec&)> OnGetUserInfoComplete;
    std::function<void(const TKibWebDiaryBlogListCompleteRec&)> OnGetBlogListComplete;
};

struct TKibWebDiaryBlogRec {
    int32_t Id = 0;
    QString BlogId;
    QString Name;
    uint8_t Kind = 1;
    QString Text1;
    QString Text2;
    QString Text3;
    double Date = -70000.0;
    QList<QPair<QString, QString>> Categories;
    QStringList Labels;
    QList<QPair<QString, int32_t>> Tags;  // text and kind 15
};

// The web-diary account with its pictures and blogs, as the window keeps it.
struct TKibWebDiaryAccountRec {
    int32_t Id = 0;
    QString AccountKey;
    QString Name;
    QString UserName;
    QString UserNameHash;
    QString Password;  // handed on to the tasks and the store only, never logged
    int32_t HostId = 0;
    uint8_t CapabilityFlags = 0;
    uint8_t SimpleHTML = 0;
    QString Permalink;
    QByteArray Picture;
    QByteArray Thumbnail;
    QList<TKibWebDiaryBlogRec> Blogs;
};

// What the load-database window does for these pages.
class IKibWebDiaryHost {
public:
    virtual ~IKibWebDiaryHost() = default;
    virtual void ActivatePage(QWidget* page) = 0;
    virtual void ShowProgress(const QString& text) = 0;  // with the animated picture
    virtual void SetWindowEnabled(bool enabled) = 0;
    virtual void HideEntryButtons() = 0;
    // Next kinds: 0 "&Next", 1 "&Sign In", 3 "&Update"; Close 0 "&Cancel", 1 "E&xit".
    virtual void SetButtons(bool back, bool next, bool close, int nextKind, int closeKind) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    [[nodiscard]] virtual bool RecentListEmpty() const = 0;
    [[nodiscard]] virtual bool CameThroughCreate() const = 0;
    virtual void SetModalResult(int result) = 0;
    virtual void RunPostOpenCallback() = 0;
    virtual void SignIn(bool automatic) = 0;
};

// Where the account goes once its blogs have arrived.
struct TKibWebDiaryStore {
    std::function<TJovExecResultRec(bool newAccount, TKibWebDiaryAccountRec& account)>
        SaveAccountWithBlogs;
    // The blog's photos go to the service itself (album kind 11).
    std::function<void(const TKibWebDiaryBlogRec& blog)> SetBlogStorage;
    std::function<void(const TKibWebDiaryAccountRec& account)> SetCurrentAccount;
    std::function<QByteArray(const QByteArray&)> PreparePicture;
    std::function<QByteArray(const QByteArray&)> MakeThumbnail;  // 50 by 50
    std::function<QString(const QString&)> LowerCaseTextSHA1;
};

// The blogs of a web-diary blog list as the account keeps them.
[[nodiscard]] QList<TKibWebDiaryBlogRec> WebDiaryAccountBlogs(
    const TKibWebDiaryBlogListCompleteRec& list);

// The account as the database task layer stores it: one entry per blog in
// each of the category, label, tag and page-template lists.
[[nodiscard]] TVeyBlogAccountCompleteInfoRec WebDiaryCompleteInfo(
    const TKibWebDiaryAccountRec& account);

// The store of the open database: saves through the task layer, which
// enciphers the password. Hooks without a provider yet stay empty.
[[nodiscard]] TKibWebDiaryStore MakeWebDiaryStore();

// The sign-in, choice and sign-up pages of the web-diary account and their
// three network tasks in a row.
class TKibWebDiaryPages : public QObject {
public:
    TKibWebDiaryPages(IKibWebDiaryHost& host, IKibWebDiaryTasks& tasks, TKibWebDiaryStore store,
                      QWidget* pageParent = nullptr);
    ~TKibWebDiaryPages() override;

    // The window as the account dialog, before it is shown.
    void PrepareAccountDialog(const TKibWebDiaryAccountRec& account);
    [[nodiscard]] const TKibWebDiaryAccountRec& Account() const { return account_; }
    [[nodiscard]] bool IsAccountDialog() const { return accountDialog_; }

    void ShowWebDiarySignInPage(int hintMode, bool update);
    void ShowWebDiaryChoicePage();
    void ShowWebDiarySignUpPage();
    // Next on whichever of the three pages is active; false when none is.
    bool Next();
    void VerifyWebDiaryAccount();
    void RegisterWebDiaryAccount();
    void SaveWebDiaryAccount();

    void jvllblSNSLoginDescLinkClick() { ShowWebDiarySignUpPage(); }
    void jvllblSNSAccountRegisterLinkClick() { ShowWebDiarySignUpPage(); }
    void cxrbStartWithTestAccountDblClick();
    void cxrbNormalStartDblClick();

    [[nodiscard]] QWidget* ActivePage() const { return active_; }

    QWidget* cxtsSNSAccount = nullptr;
    QWidget* cxtsTestConfirm = nullptr;
    QWidget* cxtsSignupInfo = nullptr;
    QLabel* lblSNSLoginDesc = nullptr;
    QLineEdit* cxteSNSUserName = nullptr;
    QLineEdit* cxteSNSPassword = nullptr;
    QLabel* lblSNSHint = nullptr;
    QLabel* imgSNSHint = nullptr;
    QLabel* jvllblSNSAccountRegister = nullptr;
    QRadioButton* cxrbStartWithTestAccount = nullptr;  // a new account
    QRadioButton* cxrbNormalStart = nullptr;           // an existing account
    QLineEdit* cxteSignupUserName = nullptr;
    QLineEdit* cxteSignupPassword = nullptr;
    QLineEdit* cxteSignupConfirm = nullptr;
    QLineEdit* cxteSignupEmail = nullptr;
    QLineEdit* cxteSignupActualName = nullptr;

private:
    void BuildPages(QWidget* parent);
    void Activate(QWidget* page);
    void SetHintMode(int hintMode);
    [[nodiscard]] int CloseKind() const;
    void Warn(const QString& text, QLineEdit* box);
    void ReturnAfterFailure();
    [[nodiscard]] bool Started(const QString& taskKey);
    void SignUpComplete(const TKibWebDiarySignUpCompleteRec& rec);
    void UserInfoComplete(const TKibWebDiaryUserInfoCompleteRec& rec);
    void BlogListComplete(const TKibWebDiaryBlogListCompleteRec& rec);
    void FillPicturesAndBlogs();

    IKibWebDiaryHost& host_;
    IKibWebDiaryTasks& tasks_;
    TKibWebDiaryStore store_;
    std::unique_ptr<TMessageWindow> messages_;
    TKibWebDiaryAccountRec account_;
    TKibWebDiaryBlogListCompleteRec blogList_;
    QWidget* active_ = nullptr;
    bool accountDialog_ = false;
};
