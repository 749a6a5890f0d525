/*
 * Drives the sign-up, sign-in and account pages of TKibWebDiaryPages without a network, a database
 * or visible message boxes. The pages work against a fake task side, a fake window and a store
 * made of lambdas, each of which records what it was asked. A request only adds a line to the
 * fake's Calls; the test then plays the answer by calling the matching On...Complete callback, so
 * it decides when each stage ends and how. Saving is posted to the event loop, so Settle must run
 * before a save can be checked.
 */
#include "KibLibDlg.h"
#include "KibLoadDBWebDiary.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"
#include "dmApplicationMain.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <mutex>

namespace {

// The task manager's side: records each call; the test completes them.
class TFakeTasks : public IKibWebDiaryTasks {
public:
    // Passwords are written here in plain text so that tests can check what was passed on. This
    // list is separate from the Qt log that the last test searches.
    QStringList Calls;
    QString GetUserInfo(const QString& user, const QString& password) override {
        Calls << QStringLiteral("userinfo %1 %2").arg(user, password);
        return QStringLiteral("1");
    }
    QString SignUpWebDiary(const QString& user, const QString& password, const QString& email,
                           const QString& name) override {
        Calls << QStringLiteral("signup %1 %2 %3 %4").arg(user, password, email, name);
        return QStringLiteral("2");
    }
    QString SignInWebDiary(const QString& address, const QString& user,
                           const QString& password) override {
        Calls << QStringLiteral("signin %1 %2 %3").arg(address, user, password);
        return QStringLiteral("3");
    }
    // Just host 89 answers 1, so a saved CapabilityFlags of 1 shows that the pages asked with that
    // id.
    uint8_t GetHostCapabilities(int32_t hostId) override { return hostId == 89 ? 1 : 0; }
    QString CreateWebDiary(const QString&, const QString&, bool) override { return {}; }
};

class TFakeHost : public IKibWebDiaryHost {
public:
    // The fields hold the latest state the pages set. The button kinds start at -1, so a kind that
    // was never set cannot pass for a real one.
    QWidget* Page = nullptr;
    QString Progress;
    bool Enabled = true;
    bool BackEnabled = false;
    int NextKind = -1;
    int CloseKind = -1;
    int ModalResult = 0;
    bool CameThrough = false;
    QStringList Events;

    void ActivatePage(QWidget* page) override { Page = page; }
    void ShowProgress(const QString& text) override {
        Progress = text;
        // Showing progress takes the page away, so a later check of Page proves that the pages
        // activated one again.
        Page = nullptr;
    }
    void SetWindowEnabled(bool enabled) override { Enabled = enabled; }
    void HideEntryButtons() override {}
    void SetButtons(bool back, bool, bool, int nextKind, int closeKind) override {
        BackEnabled = back;
        NextKind = nextKind;
        CloseKind = closeKind;
    }
    // Captions, the post-open callback and sign-ins share one list, so comparing the list checks
    // their order and also that nothing else happened.
    void SetCaption(const QString& caption) override { Events << caption; }
    bool RecentListEmpty() const override { return false; }
    bool CameThroughCreate() const override { return CameThrough; }
    void SetModalResult(int result) override { ModalResult = result; }
    void RunPostOpenCallback() override { Events << QStringLiteral("post-open"); }
    // The flag prints as a number: a sign-in that is not automatic reads "sign in 0".
    void SignIn(bool automatic) override { Events << QStringLiteral("sign in %1").arg(automatic); }
};

// A Qt message handler is a plain function and cannot capture, so the list reaches it through this
// pointer. While it is null, messages are dropped.
QStringList* gLog = nullptr;
void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (gLog)
        *gLog << text;
}

class WebDiaryPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        EnsureWidgetTestApp();
        // Answers message boxes with a default reply, so none waits for a user, and keeps their
        // texts for the checks.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{};
        });
        // The copy in saved_ is taken before the ids are filled in, so it shows what the pages
        // sent. The ids 100, 101 and so on go back through the reference, as from a real store.
        // saveResult_ is read at each call, so a test can let one save fail and the next succeed.
        store_.SaveAccountWithBlogs = [this](bool isNew, TKibWebDiaryAccountRec& account) {
            saves_ << isNew;
            saved_ = account;
            for (int i = 0; i < account.Blogs.size(); ++i)
                account.Blogs[i].Id = 100 + i;
            return saveResult_;
        };
        store_.SetBlogStorage = [this](const TKibWebDiaryBlogRec& blog) { storages_ << blog.Id; };
        store_.SetCurrentAccount = [this](const TKibWebDiaryAccountRec& a) {
            current_ = a.UserName;
        };
        // Hands the bytes on unchanged, so a saved picture can be compared with the contents of
        // the file.
        store_.PreparePicture = [](const QByteArray& bytes) { return bytes; };
        store_.MakeThumbnail = [](const QByteArray& bytes) { return "thumb:" + bytes; };
        store_.LowerCaseTextSHA1 = [](const QString& text) {
            return QStringLiteral("sha1(%1)").arg(text);
        };
        // The pages are given the host, the tasks and the store, so these are set up first.
        pages_ = std::make_unique<TKibWebDiaryPages>(host_, tasks_, store_);
    }
    void TearDown() override {
        // The pages go first, since the store's lambdas write into members of this fixture. The
        // message hook captures the fixture as well and must be cleared before it is destroyed.
        pages_.reset();
        SetKibMessageAnswerHook({});
        ResetProgramState();
    }

    void FillSignUp(const QString& user, const QString& password, const QString& confirm,
                    const QString& email = QStringLiteral("ann@127.0.0.1"),
                    const QString& name = QStringLiteral("Ann Example")) {
        pages_->cxteSignupUserName->setText(user);
        pages_->cxteSignupPassword->setText(password);
        pages_->cxteSignupConfirm->setText(confirm);
        pages_->cxteSignupEmail->setText(email);
        pages_->cxteSignupActualName->setText(name);
    }

    // Makes a successful answer with two blogs. The picture file really exists, while the
    // thumbnail's is only named and never written, which covers the missing-file case. Each call
    // builds new records, so a test can answer more than once.
    TKibWebDiaryBlogListCompleteRec BlogList() {
        TKibWebDiaryBlogListCompleteRec rec;
        rec.Success = true;
        rec.PictureFile = dir_.filePath(QStringLiteral("picture.png"));
        // The local file object closes when the function returns, so the bytes are on disk before
        // the pages read them.
        QFile picture(rec.PictureFile);
        EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("PNG");
        rec.ThumbnailFile = dir_.filePath(QStringLiteral("missing.png"));
        TKibWebDiaryServiceBlog first;
        first.BlogId = QStringLiteral("b1");
        first.Name = QStringLiteral("Travels");
        first.Kind = 1;
        first.Categories = {{QStringLiteral("c1"), QStringLiteral("Trips")}};
        first.Labels = {QStringLiteral("label")};
        first.Tags = {QStringLiteral("tag")};
        // The second blog has just an id and a kind, so the pages must also cope with one without
        // name, categories, labels or tags.
        TKibWebDiaryServiceBlog second;
        second.BlogId = QStringLiteral("b2");
        second.Kind = 7;
        rec.Blogs = {first, second};
        return rec;
    }

    // Runs the posted save.
    static void Settle() {
        // Several rounds, because handling one event may post another.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir dir_;
    TFakeHost host_;
    TFakeTasks tasks_;
    TKibWebDiaryStore store_;
    std::unique_ptr<TKibWebDiaryPages> pages_;
    QStringList shown_;
    QList<bool> saves_;
    TKibWebDiaryAccountRec saved_;
    TJovExecResultRec saveResult_;
    QList<int> storages_;
    QString current_;
};

TEST_F(WebDiaryPagesTest, SignUpChecksTheBoxesInOrder) {
    // Each case leaves one box wrong and the boxes checked after it filled, so the single warning
    // shows which check spoke. " abcd " is six characters as typed but four without its blanks,
    // one short of the minimum of 5.
    struct TCase {
        const char* name;
        const char* user;
        const char* password;
        const char* confirm;
        const char* email;
        const char* actual;
        const char* warning;
    };
    const TCase cases[] = {
        {"no user name", "  ", "pw", "pw", "e", "n", "Please enter your username."},
        {"four characters", " abcd ", "pw", "pw", "e", "n",
         "Username must have at least 5 characters."},
        {"no password", "abcde", " ", "pw", "e", "n", "Please enter your password."},
        {"no confirmation", "abcde", "pw", "", "e", "n", "Please confirm your password."},
        {"mismatch", "abcde", "pw", "px", "e", "n", "Your password does not match."},
        {"no e-mail", "abcde", "pw", "pw", " ", "n", "Please enter your email."},
        {"no actual name", "abcde", "pw", "pw", "e", "", "Please enter your actual name."},
    };
    pages_->ShowWebDiarySignUpPage();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        FillSignUp(QString::fromLatin1(c.user), QString::fromLatin1(c.password),
                   QString::fromLatin1(c.confirm), QString::fromLatin1(c.email),
                   QString::fromLatin1(c.actual));
        // Next returns true although the input was refused, so its result says nothing about
        // success. The warning, the enabled window and the empty call list do.
        EXPECT_TRUE(pages_->Next());
        EXPECT_EQ(shown_, QStringList{QString::fromLatin1(c.warning)});
        EXPECT_TRUE(host_.Enabled);
        EXPECT_TRUE(tasks_.Calls.isEmpty());
    }
    // Five characters, and blanks around the passwords do not count.
    shown_.clear();
    FillSignUp(QStringLiteral("abcde"), QStringLiteral(" secret "), QStringLiteral("secret"));
    EXPECT_TRUE(pages_->Next());
    EXPECT_TRUE(shown_.isEmpty());
    EXPECT_FALSE(host_.Enabled);
    EXPECT_EQ(host_.Progress, QStringLiteral("Registering My Mirrowen account..."));
    // The comparison ignores the blanks, but the request carries the password as typed, hence the
    // double spaces around "secret".
    EXPECT_EQ(tasks_.Calls,
              QStringList{QStringLiteral("signup abcde  secret  ann@127.0.0.1 Ann Example")});
}

// Follows a new account through the stages in order: sign-up, user info, sign-in for the blog
// list, then the save. Each completion starts the next request, and the progress text changes with
// it.
TEST_F(WebDiaryPagesTest, NewAccountFromSignUpToSavedBlogs) {
    pages_->ShowWebDiaryChoicePage();
    EXPECT_TRUE(pages_->cxrbStartWithTestAccount->isChecked());
    EXPECT_EQ(host_.Page, pages_->cxtsTestConfirm);
    EXPECT_TRUE(pages_->Next());
    EXPECT_EQ(host_.Page, pages_->cxtsSignupInfo);
    FillSignUp(QStringLiteral("annex"), QStringLiteral("pa55"), QStringLiteral("pa55"));
    EXPECT_TRUE(pages_->Next());

    TKibWebDiarySignUpCompleteRec signedUp;
    signedUp.Result = 0;
    tasks_.OnSignUpComplete(signedUp);
    // The credentials typed for the sign-up are used again; the user is not asked a second time.
    EXPECT_EQ(tasks_.Calls.last(), QStringLiteral("userinfo annex pa55"));
    EXPECT_EQ(host_.Progress, QStringLiteral("Verifying My Mirrowen account..."));

    TKibWebDiaryUserInfoCompleteRec info;
    info.Result = 0;
    info.Identification1 = QStringLiteral("Ann");
    info.Identification2 = QStringLiteral("key-42");
    info.Address = QStringLiteral("http://127.0.0.1/annex");
    info.HasBlog = true;
    tasks_.OnGetUserInfoComplete(info);
    // The address comes from the user info just received, not from a box on the page.
    EXPECT_EQ(tasks_.Calls.last(), QStringLiteral("signin http://127.0.0.1/annex annex pa55"));
    EXPECT_EQ(host_.Progress, QStringLiteral("Retrieving web diaries..."));

    tasks_.OnGetBlogListComplete(BlogList());
    EXPECT_TRUE(saves_.isEmpty()) << "saving waits until the event has returned";
    Settle();
    // One save, flagged as new.
    ASSERT_EQ(saves_, QList<bool>{true});
    EXPECT_EQ(saved_.Id, 1);
    EXPECT_EQ(saved_.AccountKey, QStringLiteral("key-42"));
    EXPECT_EQ(saved_.Name, QStringLiteral("Ann"));
    EXPECT_EQ(saved_.UserNameHash, QStringLiteral("sha1(annex)"));
    EXPECT_EQ(saved_.HostId, 89);
    EXPECT_EQ(saved_.CapabilityFlags, 1);
    EXPECT_EQ(saved_.SimpleHTML, 1);
    EXPECT_EQ(saved_.Permalink, info.Address);
    EXPECT_EQ(saved_.Picture, QByteArray("PNG"));
    EXPECT_TRUE(saved_.Thumbnail.isEmpty());  // its file is missing
    ASSERT_EQ(saved_.Blogs.size(), 2);
    // The service's kinds are translated before saving: its 1 is stored as 2 and its 7 as 1.
    EXPECT_EQ(saved_.Blogs[0].Kind, 2);
    EXPECT_EQ(saved_.Blogs[1].Kind, 1);
    EXPECT_EQ(saved_.Blogs[0].Date, -70000.0);
    EXPECT_EQ(saved_.Blogs[0].Tags, (QList<QPair<QString, int32_t>>{{QStringLiteral("tag"), 15}}));
    EXPECT_EQ(storages_, (QList<int>{100, 101}));  // the ids the store gave
    EXPECT_EQ(current_, QStringLiteral("annex"));
    // Once the blogs are saved, the pages ask the window to sign in, and that is the only event.
    EXPECT_EQ(host_.Events, QStringList{QStringLiteral("sign in 0")});
}

TEST_F(WebDiaryPagesTest, RejectedSignUpMarksBothBoxes) {
    pages_->ShowWebDiarySignUpPage();
    FillSignUp(QStringLiteral("annex"), QStringLiteral("pw"), QStringLiteral("pw"));
    EXPECT_TRUE(pages_->Next());
    TKibWebDiarySignUpCompleteRec rejected;
    // The sign-up was answered but refused, with a message for each box. The pages join the two
    // with a blank line in one message box and also put each on its own box as a tooltip.
    rejected.Result = 1;
    rejected.UserNameMessage = QStringLiteral("The user name is taken.");
    rejected.EmailMessage = QStringLiteral("The e-mail is in use.");
    tasks_.OnSignUpComplete(rejected);
    EXPECT_EQ(host_.Page, pages_->cxtsSignupInfo);
    EXPECT_TRUE(host_.Enabled);
    EXPECT_EQ(shown_,
              QStringList{QStringLiteral("The user name is taken.\r\n\r\nThe e-mail is in use.")});
    EXPECT_EQ(pages_->cxteSignupUserName->toolTip(), rejected.UserNameMessage);
    EXPECT_EQ(pages_->cxteSignupEmail->toolTip(), rejected.EmailMessage);

    // A failure shows the task's own error, and the marks go.
    bool errorShown = false;
    // Here the task itself failed. Its error brings its own Show function, which the pages must
    // call instead of composing a text.
    TKibWebDiarySignUpCompleteRec failed;
    failed.Error.Show = [&] { errorShown = true; };
    // The boxes are still filled, so the same page can be sent again without typing.
    EXPECT_TRUE(pages_->Next());
    tasks_.OnSignUpComplete(failed);
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(pages_->cxteSignupUserName->toolTip().isEmpty());
    EXPECT_TRUE(host_.Enabled);
}

TEST_F(WebDiaryPagesTest, AnAccountWithoutABlogOpensTheServicePage) {
    SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
    // The opener may be called on a different thread from the one that waits, so each access to
    // the list takes the lock.
    std::mutex mutex;
    QStringList opened;
    TdmApplicationMain::SetShellOpener([&](const QString& target) {
        const std::lock_guard lock(mutex);
        opened << target;
    });
    pages_->ShowWebDiaryChoicePage();
    pages_->cxrbNormalStartDblClick();  // acts as Next
    EXPECT_EQ(host_.Page, pages_->cxtsSNSAccount);
    EXPECT_EQ(host_.NextKind, 1);
    pages_->cxteSNSUserName->setText(QStringLiteral("annex"));
    EXPECT_TRUE(pages_->Next());
    // The missing password is caught on the page, before a request goes out.
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Please enter your password.")});
    pages_->cxteSNSPassword->setText(QStringLiteral("pw"));
    EXPECT_TRUE(pages_->Next());

    TKibWebDiaryUserInfoCompleteRec info;
    // Message and address together describe an account without a blog: the message is shown, the
    // address is opened outside the program, and the user stays on the account page.
    info.Error.Message = QStringLiteral("You must have at least one blog in your account.");
    info.Address = QStringLiteral("http://127.0.0.1/make-a-blog");
    tasks_.OnGetUserInfoComplete(info);
    EXPECT_EQ(shown_.last(), info.Error.Message);
    EXPECT_EQ(host_.Page, pages_->cxtsSNSAccount);
    EXPECT_TRUE(host_.Enabled);
    (void)WaitUntil([&] {
        const std::lock_guard lock(mutex);
        return !opened.isEmpty();
    });
    // The opener refers to the local list and mutex, so it is removed before they go out of scope.
    // The result of the wait can be ignored, because the comparison below fails if nothing was
    // opened.
    TdmApplicationMain::SetShellOpener({});
    SetdmApplicationMain(nullptr);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(opened, QStringList{info.Address});
}

TEST_F(WebDiaryPagesTest, AccountDialogUpdatesTheStoredAccount) {
    TKibWebDiaryAccountRec stored;
    stored.Id = 7;
    stored.UserName = QStringLiteral("annex");
    stored.Password = QStringLiteral("old");
    // With a stored account the page changes its role: the user name is fixed, there is no way
    // back, the register link is hidden and only the password can be edited.
    pages_->PrepareAccountDialog(stored);
    EXPECT_EQ(host_.Events, QStringList{QStringLiteral("My Mirrowen Account")});
    EXPECT_EQ(host_.Page, pages_->cxtsSNSAccount);
    EXPECT_FALSE(pages_->cxteSNSUserName->isEnabled());
    EXPECT_EQ(host_.NextKind, 3);  // "&Update"
    EXPECT_FALSE(host_.BackEnabled);
    EXPECT_TRUE(pages_->jvllblSNSAccountRegister->isHidden());

    pages_->cxteSNSPassword->setText(QStringLiteral("new"));
    EXPECT_TRUE(pages_->Next());
    TKibWebDiaryUserInfoCompleteRec info;
    info.Result = 0;
    info.HasBlog = true;
    tasks_.OnGetUserInfoComplete(info);
    // A failed save returns to a page where the user can try again.
    saveResult_.Result = 1;
    saveResult_.Error.ErrorMessage = QStringLiteral("disk full");
    tasks_.OnGetBlogListComplete(BlogList());
    Settle();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("disk full")});
    EXPECT_TRUE(host_.Enabled);
    // Still 0, so the dialog has not been closed by the failed save.
    EXPECT_EQ(host_.ModalResult, 0);

    saveResult_ = {};
    // A retry goes through the user info and the blog list again rather than repeating only the
    // save.
    EXPECT_TRUE(pages_->Next());
    tasks_.OnGetUserInfoComplete(info);
    tasks_.OnGetBlogListComplete(BlogList());
    Settle();
    EXPECT_EQ(saves_, (QList<bool>{false, false}));  // the account exists
    // Both rounds delivered two blogs. If the second added to the first, four would be saved.
    EXPECT_EQ(saved_.Blogs.size(), 2) << "a retry does not pile up blogs";
    EXPECT_EQ(pages_->Account().Password, QStringLiteral("new"));
    // Set only by the save that succeeded.
    EXPECT_EQ(host_.ModalResult, 1);
}

TEST_F(WebDiaryPagesTest, PasswordsAreMaskedAndNeverLogged) {
    for (QLineEdit* box :
         {pages_->cxteSNSPassword, pages_->cxteSignupPassword, pages_->cxteSignupConfirm})
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();

    QStringList log;
    // Points at a local list, so it must be null again before the test returns. Only EXPECT checks
    // stand in between, and these do not leave the function early, so the reset below is reached.
    gLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    const QString secret = QStringLiteral("s3cr3t-Pa55");
    pages_->ShowWebDiarySignUpPage();
    // Uses one distinctive text for both password boxes, so a plain search finds it wherever it
    // turns up.
    FillSignUp(QStringLiteral("annex"), secret, secret);
    EXPECT_TRUE(pages_->Next());
    TKibWebDiarySignUpCompleteRec signedUp;
    signedUp.Result = 0;
    tasks_.OnSignUpComplete(signedUp);
    TKibWebDiaryUserInfoCompleteRec info;
    info.Result = 0;
    tasks_.OnGetUserInfoComplete(info);
    // Ending with a failed blog list takes the password through the sign-up, the user info and the
    // sign-in, and also covers the error path, where a text is most likely to be reported.
    TKibWebDiaryBlogListCompleteRec failed;
    failed.ErrorText = QStringLiteral("no blogs today");
    tasks_.OnGetBlogListComplete(failed);
    Settle();
    // The former handler returns before the checks, so what they print is not captured.
    qInstallMessageHandler(previous);
    gLog = nullptr;
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    // The message boxes are searched as well as the log, since an error text could repeat what was
    // typed.
    for (const QString& text : shown_)
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

}  // namespace
