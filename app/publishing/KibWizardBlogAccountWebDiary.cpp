// The blog-account wizard's pages for the hosted web-diary service: the
// sign-in, the sign-up of a user account, the password change, a new web
// diary, the shared web diaries and a refresh of the settings.
#include "JebGlimmora.h"
#include "KibDataBlogListProfile.h"
#include "KibDataBloggingDB.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibLoadDBWebDiary.h"
#include "KibSystemUtils.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardBlogAccountChecks.h"
#include "MessageWindow.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace {

enum : int {
    kPageProgress = 1,
    kPageTargetAlbum = 14,
    kPageConfiguration = 24,
    kPageAccountInfo = 25,
    kPageSetup = 26,
    kPageNewAccount = 27,
    kPageUserConfig = 28,
    kPageNewBlog = 29,
    kPageShowHide = 30,
};

// Request kinds of the service.
constexpr uint8_t kKindSignUp = 2;
constexpr uint8_t kKindCreate = 3;
constexpr uint8_t kKindUserInfoAfterSignUp = 4;
constexpr uint8_t kKindUserInfo = 5;
constexpr uint8_t kKindListAfterSignUp = 6;  // purpose 3
constexpr uint8_t kKindListAfterSignIn = 7;  // purpose 4
constexpr uint8_t kKindListAfterCreate = 8;  // purpose 6
constexpr uint8_t kKindListRetrieve = 13;    // purpose 5

constexpr uint8_t kCustom = 0;
constexpr uint8_t kNext = 1;
constexpr uint8_t kFinish = 2;
constexpr uint8_t kCancel = 2;

constexpr UINT WM_KIB_MAIN_BLOGLIST_REFRESH = 2246;
constexpr int kFieldErrorColour = 11971070;  // a Windows BGR value

const QString kService = QStringLiteral("My Mirrowen");

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* Field(const char* name, bool secret = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QRadioButton* Choice(const QString& caption, const char* name) {
    auto* choice = new QRadioButton(caption);
    choice->setObjectName(QString::fromLatin1(name));
    return choice;
}

QColor FromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void ResetField(QLineEdit* field) {
    field->setToolTip(QString());
    field->setPalette(QPalette());
}

void MarkField(QLineEdit* field, const QString& hint) {
    field->setToolTip(hint);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, FromBgr(kFieldErrorColour));
    field->setPalette(palette);
}

// Marks each field the service refused, focuses the first of them, and
// answers their texts in order.
QStringList MarkFields(std::initializer_list<std::pair<QLineEdit*, QString>> fields) {
    QStringList texts;
    for (const auto& [field, hint] : fields) {
        if (hint.isEmpty())
            continue;
        MarkField(field, hint);
        if (texts.isEmpty())
            field->setFocus();
        texts << hint;
    }
    return texts;
}

uint8_t PurposeOfKind(uint8_t kind) {
    switch (kind) {
        case kKindListAfterSignUp:
            return 3;
        case kKindListAfterSignIn:
            return 4;
        case kKindListRetrieve:
            return 5;
        case kKindListAfterCreate:
            return 6;
        default:
            return 0;
    }
}

}  // namespace

void TfrmKibWizardBlogAccount::SetWebDiaryTasks(IKibWebDiaryTasks* tasks) {
    if (webDiaryTasks_) {
        webDiaryTasks_->OnSignUpComplete = {};
        webDiaryTasks_->OnGetUserInfoComplete = {};
        webDiaryTasks_->OnCreateBlogComplete = {};
        webDiaryTasks_->OnGetBlogListComplete = {};
    }
    webDiaryTasks_ = tasks;
    if (!tasks)
        return;
    // The service's answers come on the UI thread and are handled at once.
    tasks->OnSignUpComplete = [this](const TKibWebDiarySignUpCompleteRec& r) { HandleSignUp(r); };
    tasks->OnGetUserInfoComplete = [this](const TKibWebDiaryUserInfoCompleteRec& r) {
        HandleUserInfo(r);
    };
    tasks->OnCreateBlogComplete = [this](const TKibWebDiaryCreateBlogCompleteRec& r) {
        HandleCreateBlog(r);
    };
    tasks->OnGetBlogListComplete = [this](const TKibWebDiaryBlogListCompleteRec& r) {
        HandleWebDiaryBlogList(r);
    };
}

void TfrmKibWizardBlogAccount::BuildWebDiaryPages(QWidget* const* pages) {
    {  // 24
        auto* layout = new QVBoxLayout(pages[kPageConfiguration]);
        rbConfigUser_ = Choice(QStringLiteral("Configure %1 user account").arg(kService),
                               "cxrbConfigUserAccount");
        rbConfigWebDiary_ = Choice(QStringLiteral("Configure web diary"), "cxrbConfigWebDiary");
        rbConfigUser_->setChecked(true);
        layout->addWidget(rbConfigUser_);
        layout->addWidget(
            Text(QStringLiteral("Change your user account password"), pages[kPageConfiguration]));
        layout->addWidget(rbConfigWebDiary_);
        layout->addWidget(Text(QStringLiteral("Set up your personal web diaries to share your "
                                              "feelings with your friends and family."),
                               pages[kPageConfiguration]));
        layout->addStretch();
    }
    {  // 25
        auto* layout = new QVBoxLayout(pages[kPageAccountInfo]);
        auto* form = new QFormLayout;
        edSNSUser_ = Field("cxtedSNSUsername");
        edSNSPassword_ = Field("cxtedSNSPassword", true);
        form->addRow(QStringLiteral("Username:"), edSNSUser_);
        form->addRow(QStringLiteral("Password:"), edSNSPassword_);
        layout->addLayout(form);
        layout->addWidget(Text(QStringLiteral("Please enter %1 account credentials to join our "
                                              "web diary community.")
                                   .arg(kService),
                               pages[kPageAccountInfo]));
        layout->addStretch();
    }
    {  // 26
        auto* layout = new QVBoxLayout(pages[kPageSetup]);
        rbNewWebDiaryAccount_ =
            Choice(QStringLiteral("I need to create a new %1 account").arg(kService),
                   "cxrbNewWebDairyAccount");
        rbUseExisting_ =
            Choice(QStringLiteral("I want to use my existing %1 account").arg(kService),
                   "cxrbUseExistingWebDiaryAccount");
        rbNewWebDiaryAccount_->setChecked(true);
        layout->addWidget(rbNewWebDiaryAccount_);
        layout->addWidget(Text(QStringLiteral("If you don't have a %1 account yet, you may create "
                                              "a new one in the next step.")
                                   .arg(kService),
                               pages[kPageSetup]));
        layout->addWidget(rbUseExisting_);
        layout->addWidget(Text(QStringLiteral("If you have already signed up a %1 account, you "
                                              "may enter your %1 account credentials in the next "
                                              "step.")
                                   .arg(kService),
                               pages[kPageSetup]));
        layout->addStretch();
    }
    {  // 27
        auto* layout = new QVBoxLayout(pages[kPageNewAccount]);
        layout->addWidget(Text(
            QStringLiteral("Enter your credentials to create a new %1 user account.").arg(kService),
            pages[kPageNewAccount]));
        auto* form = new QFormLayout;
        edSignupUser_ = Field("cxtedSignupUsername");
        edSignupPassword_ = Field("cxtedSignupPassword", true);
        edSignupConfirm_ = Field("cxtedSignupConfirmPassword", true);
        edSignupEmail_ = Field("cxtedSignupEmail");
        edSignupActualName_ = Field("cxtedSignupActualName");
        form->addRow(QStringLiteral("Username:"), edSignupUser_);
        form->addRow(QStringLiteral("Password:"), edSignupPassword_);
        form->addRow(QStringLiteral("Confirm Password:"), edSignupConfirm_);
        form->addRow(QStringLiteral("Email:"), edSignupEmail_);
        form->addRow(QStringLiteral("Actual Name:"), edSignupActualName_);
        layout->addLayout(form);
        layout->addWidget(Text(QStringLiteral("All fields are required."), pages[kPageNewAccount]));
        layout->addStretch();
    }
    {  // 28
        auto* layout = new QVBoxLayout(pages[kPageUserConfig]);
        rbAddBlog_ = Choice(QStringLiteral("Sign up personal web diary"), "cxrbAddBlog");
        rbManageBlog_ = Choice(QStringLiteral("Manage existing web diary"), "cxrbManageBlog");
        rbRefreshBlog_ = Choice(QStringLiteral("Retrieve web diary settings"), "cxrbRefreshBlog");
        rbAddBlog_->setChecked(true);
        layout->addWidget(rbAddBlog_);
        layout->addWidget(Text(QStringLiteral("You may sign up your personal web diary to share "
                                              "your feelings online. "),
                               pages[kPageUserConfig]));
        layout->addWidget(rbManageBlog_);
        layout->addWidget(
            Text(QStringLiteral("Select the web diaries that you want to share your entry."),
                 pages[kPageUserConfig]));
        layout->addWidget(rbRefreshBlog_);
        layout->addWidget(Text(QStringLiteral("Get the latest web diary settings from server, "
                                              "including new shared web diaries, tags and etc."),
                               pages[kPageUserConfig]));
        layout->addStretch();
    }
    {  // 29
        auto* layout = new QVBoxLayout(pages[kPageNewBlog]);
        layout->addWidget(
            Text(QStringLiteral("Please choose a name and title for your personal web diary."),
                 pages[kPageNewBlog]));
        auto* form = new QFormLayout;
        edBlogName_ = Field("cxtedBlogName");
        auto* address = new QHBoxLayout;
        address->addWidget(new QLabel(QStringLiteral("http://")));
        address->addWidget(edBlogName_, 1);
        const QString suffix = TKibSNSAccountManager::ServiceAddress();
        if (!suffix.isEmpty())
            address->addWidget(
                new QLabel(QLatin1Char('.') + KibAccountChecks::HomepageHost(suffix)));
        form->addRow(QStringLiteral("Web Diary Name:"), address);
        edBlogTitle_ = Field("cxtedBlogTitle");
        form->addRow(QStringLiteral("Title Of Diary:"), edBlogTitle_);
        rbPublicBlog_ =
            Choice(QStringLiteral("Public - Everyone can visit my web diary"), "cxrbPublicBlog");
        rbPrivateBlog_ =
            Choice(QStringLiteral("Private - Only my friends, family and I can visit my web diary"),
                   "cxrbPrivateBlog");
        rbPublicBlog_->setChecked(true);
        auto* visibility = new QVBoxLayout;
        visibility->addWidget(rbPublicBlog_);
        visibility->addWidget(rbPrivateBlog_);
        form->addRow(QStringLiteral("Visibility:"), visibility);
        layout->addLayout(form);
        layout->addStretch();
    }
    {  // 30
        auto* layout = new QVBoxLayout(pages[kPageShowHide]);
        pnBlogShowHide_ = new QWidget(pages[kPageShowHide]);
        pnBlogShowHide_->setObjectName(QStringLiteral("pnBlogShowHide"));
        auto* inner = new QVBoxLayout(pnBlogShowHide_);
        inner->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pnBlogShowHide_, 1);
    }
}

void TfrmKibWizardBlogAccount::ApplyWebDiaryPage(int index) {
    switch (index) {
        case kPageConfiguration:
            SetButtons(false, true, true, kNext, kCancel);
            break;
        case kPageAccountInfo:
            SetButtons(true, true, true, kCustom, kCancel,
                       passwordForm_ ? QStringLiteral("&Save") : QStringLiteral("Sign &In"));
            break;
        case kPageSetup:
            SetButtons(false, true, true, kNext, kCancel);
            break;
        case kPageNewAccount:
            SetButtons(true, true, true, kCustom, kCancel, QStringLiteral("Sign &Up"));
            edSignupUser_->setFocus();
            break;
        case kPageUserConfig:
            SetButtons(configFrom24_, true, true, kNext, kCancel);
            break;
        case kPageNewBlog:
            SetButtons(mode_ != 7, true, true, kCustom, kCancel, QStringLiteral("Sign &Up"));
            edBlogName_->setFocus();
            break;
        case kPageShowHide: {
            DockBlogTree(pnBlogShowHide_);
            if (blogTree_) {
                if (blogTree_->Controller())
                    blogTree_->Controller()->ShowWebDiaryBlogs();
                blogTree_->SetSelectionColumnVisible(true);
                blogTree_->UncheckAll();
                TJovIntArray shared;
                if (dmBlogListProfile())
                    dmBlogListProfile()->GetProfileBlogIds(kWebDiaryVisibilityId, shared);
                TVeySelectedBlogListInfoArray checked;
                for (int32_t id : shared) {
                    TVeySelectedBlogListInfoRec blog;
                    blog.Id = id;
                    checked.append(blog);
                }
                blogTree_->SelectBlogs(checked);
                blogTree_->FullExpand();
            }
            SetButtons(showHideFrom28_, true, showHideFrom28_, kFinish, kCancel);
            break;
        }
        default:
            break;
    }
}

void TfrmKibWizardBlogAccount::DockBlogTree(QWidget* panel) {
    if (!blogTree_ && dmMyArticle()) {
        blogTree_ = new TframSelectBlogListTree(panel);
        // The tree's request to sign up a web diary opens that page.
        blogTree_->OnSetupWebDiary = [this](uint8_t) {
            if (!WebDiaryAvailable())
                return;
            newBlogFromTree_ = IsCurrentPage(kPageTargetAlbum);
            ShowPage(kPageNewBlog);
        };
    }
    if (!blogTree_)
        return;
    blogTree_->SetStorageColumnsVisible(false);
    if (blogTree_->parentWidget() != panel)
        blogTree_->setParent(panel);
    panel->layout()->addWidget(blogTree_);
    blogTree_->show();
    blogTree_->Reload();
}

void TfrmKibWizardBlogAccount::ShowWebDiarySignIn(bool passwordForm) {
    passwordForm_ = passwordForm;
    ShowPage(kPageAccountInfo);
    edSNSUser_->setReadOnly(!addingAccount_);
    if (edSNSUser_->isReadOnly())
        edSNSPassword_->setFocus();
    else
        edSNSUser_->setFocus();
}

void TfrmKibWizardBlogAccount::Warn(const QString& text, QLineEdit* field) {
    (void)ShowWarningMessage(text, this);
    if (field)
        field->setFocus();
}

bool TfrmKibWizardBlogAccount::CheckSignUp() {
    const QString user = edSignupUser_->text().trimmed();
    if (user.isEmpty()) {
        Warn(QStringLiteral("Please enter your username."), edSignupUser_);
        return false;
    }
    if (user.size() < 5) {
        Warn(QStringLiteral("Username must have at least 5 characters."), edSignupUser_);
        return false;
    }
    const QString password = edSignupPassword_->text();
    if (password.trimmed().isEmpty()) {
        Warn(QStringLiteral("Please enter your password."), edSignupPassword_);
        return false;
    }
    if (password.contains(QLatin1Char('\\'))) {
        Warn(QStringLiteral("\"%1\" is not allowed for password.").arg(QLatin1Char('\\')),
             edSignupPassword_);
        return false;
    }
    const QString confirm = edSignupConfirm_->text();
    if (confirm.trimmed().isEmpty()) {
        Warn(QStringLiteral("Please confirm your password."), edSignupConfirm_);
        return false;
    }
    if (confirm.trimmed() != password.trimmed()) {
        Warn(QStringLiteral("Your password does not match."), edSignupConfirm_);
        return false;
    }
    if (edSignupEmail_->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("Please enter your email."), edSignupEmail_);
        return false;
    }
    if (edSignupActualName_->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("Please enter your actual name."), edSignupActualName_);
        return false;
    }
    return true;
}

bool TfrmKibWizardBlogAccount::CheckWebDiaryName() {
    const QString name = edBlogName_->text().trimmed();
    if (name.isEmpty()) {
        Warn(QStringLiteral("Please enter your web diary name."), edBlogName_);
        return false;
    }
    if (name.size() <= 4) {
        Warn(QStringLiteral("Web diary name must have at least 5 characters."), edBlogName_);
        return false;
    }
    bool letter = false;
    for (const QChar c : name) {
        const bool lower = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        letter = letter || lower;
        if (lower || digit)
            continue;
        if (c == QLatin1Char(' '))
            Warn(QStringLiteral("Empty space is not allowed for web diary name."), edBlogName_);
        else
            Warn(QStringLiteral("\"%1\" is not allowed for web diary name.").arg(c), edBlogName_);
        return false;
    }
    if (!letter) {
        Warn(QStringLiteral("Web diary name must have at least 1 alphabetic character."),
             edBlogName_);
        return false;
    }
    if (edBlogTitle_->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("Please enter your web diary title."), edBlogTitle_);
        return false;
    }
    return true;
}

void TfrmKibWizardBlogAccount::StartWebDiaryTask(uint8_t kind,
                                                 const std::function<QString()>& start) {
    taskKind_ = kind;
    if (TKibSNSAccountManager::ServiceAddress().isEmpty()) {
        taskState_ = 3;
        ShowErrorMessage(QStringLiteral("The web diary service cannot be reached."), this);
        WebDiaryRoute(kind, true);
        return;
    }
    taskState_ = 2;
    webDiaryTaskKey_ = webDiaryTasks_ ? start() : QString();
    if (!webDiaryTaskKey_.isEmpty())
        return;
    taskState_ = 3;
    ShowErrorMessage(QStringLiteral("The request could not be started."), this);
    WebDiaryRoute(kind, true);
}

void TfrmKibWizardBlogAccount::SignInWebDiary(uint8_t purpose) {
    purpose_ = purpose;
    ShowProgress(kCancel);
    if (purpose == 6)
        SetProgressText(QStringLiteral("Verifying %1 account...").arg(kService));
    else
        SetProgressText(QStringLiteral("Retrieving web diaries..."));
    const uint8_t kind = purpose == 3   ? kKindListAfterSignUp
                         : purpose == 4 ? kKindListAfterSignIn
                         : purpose == 6 ? kKindListAfterCreate
                                        : kKindListRetrieve;
    const QString address = TKibSNSAccountManager::ServiceAddress();
    const QString user = account_.UserName;
    const QString password = account_.Password;
    StartWebDiaryTask(kind,
                      [&] { return webDiaryTasks_->SignInWebDiary(address, user, password); });
}

// Where a cancelled or failed request of the service goes back to.
void TfrmKibWizardBlogAccount::WebDiaryRoute(uint8_t kind, bool afterError) {
    if (afterError) {
        switch (PurposeOfKind(kind)) {
            case 3:
                ShowPage(kPageNewAccount);
                return;
            case 4:
                ShowWebDiarySignIn(!addingAccount_);
                return;
            case 5:
                ShowPage(kPageUserConfig);
                return;
            case 6:
                ShowPage(kPageNewBlog);
                return;
            default:
                break;
        }
    }
    switch (kind) {
        case kKindSignUp:
        case kKindUserInfoAfterSignUp:
        case kKindListAfterSignUp:
            ShowPage(kPageNewAccount);
            break;
        case kKindCreate:
        case kKindListAfterCreate:
            ShowPage(kPageNewBlog);
            break;
        case kKindUserInfo:
        case kKindListAfterSignIn:
            ShowWebDiarySignIn(!addingAccount_);
            break;
        case kKindListRetrieve:
            ShowPage(kPageUserConfig);
            break;
        default:
            break;
    }
}

bool TfrmKibWizardBlogAccount::WebDiaryNext(int index) {
    switch (index) {
        case kPageConfiguration:
            if (rbConfigUser_->isChecked()) {
                ShowWebDiarySignIn(true);
            } else {
                configFrom24_ = true;
                ShowPage(kPageUserConfig);
            }
            return true;
        case kPageAccountInfo: {
            const QString user = edSNSUser_->text().trimmed();
            if (user.isEmpty()) {
                Warn(QStringLiteral("Please enter your username."), edSNSUser_);
                return true;
            }
            if (edSNSPassword_->text().isEmpty()) {
                Warn(QStringLiteral("Please enter your password."), edSNSPassword_);
                return true;
            }
            ShowProgress(kCancel);
            SetProgressText(QStringLiteral("Verifying %1 account...").arg(kService));
            const QString password = edSNSPassword_->text();
            StartWebDiaryTask(kKindUserInfo,
                              [&] { return webDiaryTasks_->GetUserInfo(user, password); });
            return true;
        }
        case kPageSetup:
            if (rbNewWebDiaryAccount_->isChecked())
                ShowPage(kPageNewAccount);
            else
                ShowWebDiarySignIn(false);
            return true;
        case kPageNewAccount: {
            if (!CheckSignUp())
                return true;
            ShowProgress(kCancel);
            SetProgressText(QStringLiteral("Registering %1 account...").arg(kService));
            const QString user = edSignupUser_->text().trimmed();
            const QString password = edSignupPassword_->text();
            const QString email = edSignupEmail_->text().trimmed();
            const QString name = edSignupActualName_->text().trimmed();
            StartWebDiaryTask(kKindSignUp, [&] {
                return webDiaryTasks_->SignUpWebDiary(user, password, email, name);
            });
            return true;
        }
        case kPageUserConfig:
            if (rbAddBlog_->isChecked()) {
                ShowPage(kPageNewBlog);
            } else if (rbManageBlog_->isChecked()) {
                showHideFrom28_ = true;
                ShowPage(kPageShowHide);
            } else {
                SignInWebDiary(5);
            }
            return true;
        case kPageNewBlog: {
            if (!CheckWebDiaryName())
                return true;
            ShowProgress(kCancel);
            SetProgressText(QStringLiteral("Creating web diary..."));
            const QString name = edBlogName_->text().trimmed();
            const QString title = edBlogTitle_->text().trimmed();
            const bool open = rbPublicBlog_->isChecked();
            StartWebDiaryTask(kKindCreate,
                              [&] { return webDiaryTasks_->CreateWebDiary(name, title, open); });
            return true;
        }
        case kPageShowHide:
            SaveWebDiaryVisibility();
            SetModalResult(mrOk);
            return true;
        default:
            return false;
    }
}

bool TfrmKibWizardBlogAccount::WebDiaryBack(int index) {
    switch (index) {
        case kPageAccountInfo:
            if (TKibSNSAccountManager* manager =
                    JebGlimmora() ? &JebGlimmora()->SNSAccountManager() : nullptr;
                manager && manager->HasAccount())
                ShowPage(kPageConfiguration);
            else
                ShowPage(kPageSetup);
            return true;
        case kPageNewAccount:
            ShowPage(kPageSetup);
            return true;
        case kPageUserConfig:
            ShowPage(kPageConfiguration);
            return true;
        case kPageNewBlog:
            if (newBlogFromTree_)
                ShowStoragePage();
            else
                ShowPage(kPageUserConfig);
            return true;
        case kPageShowHide:
            ShowPage(kPageUserConfig);
            return true;
        default:
            return false;
    }
}

void TfrmKibWizardBlogAccount::SaveWebDiaryVisibility() {
    TJovIntArray ids;
    if (blogTree_) {
        TVeySelectedBlogListInfoArray checked;
        blogTree_->GetSelectedBlogs(checked);
        for (const TVeySelectedBlogListInfoRec& blog : checked)
            ids.append(blog.Id);
    }
    if (dmBlogListProfile())
        dmBlogListProfile()->SaveWebDiaryVisibility(ids);
    if (mainMessageWindow_)
        if (const HWND main = mainMessageWindow_())
            (void)SendMessage(main, WM_KIB_MAIN_BLOGLIST_REFRESH, 1, 1);
}

// Answers

void TfrmKibWizardBlogAccount::HandleSignUp(const TKibWebDiarySignUpCompleteRec& r) {
    ResetField(edSignupUser_);
    ResetField(edSignupEmail_);
    if (taskKind_ != kKindSignUp || taskState_ != 2)
        return;
    if (r.Result == 0) {
        taskState_ = 1;
        edSNSUser_->setText(edSignupUser_->text().trimmed());
        edSNSPassword_->setText(edSignupPassword_->text());
        SetProgressText(QStringLiteral("Verifying %1 account...").arg(kService));
        const QString user = edSNSUser_->text();
        const QString password = edSNSPassword_->text();
        StartWebDiaryTask(kKindUserInfoAfterSignUp,
                          [&] { return webDiaryTasks_->GetUserInfo(user, password); });
        return;
    }
    if (r.Result == 1) {
        taskState_ = 3;
        ShowPage(kPageNewAccount);
        QStringList texts =
            MarkFields({{edSignupUser_, r.UserNameMessage}, {edSignupEmail_, r.EmailMessage}});
        if (!texts.isEmpty())
            ShowErrorMessage(texts.join(QStringLiteral("\r\n\r\n")), this);
        else if (r.Error.Show)
            r.Error.Show();
        return;
    }
    taskState_ = 4;
    if (r.Error.Show)
        r.Error.Show();
    ShowPage(kPageNewAccount);
}

void TfrmKibWizardBlogAccount::HandleUserInfo(const TKibWebDiaryUserInfoCompleteRec& r) {
    if (mode_ != 6 || (taskKind_ != kKindUserInfo && taskKind_ != kKindUserInfoAfterSignUp) ||
        taskState_ != 2)
        return;
    const uint8_t kind = taskKind_;
    if (r.Result != 0) {
        taskState_ = 3;
        if (r.Error.Show)
            r.Error.Show();
        else if (!r.Error.Message.isEmpty())
            ShowInfoMessage(r.Error.Message, this);
        if (kind == kKindUserInfoAfterSignUp)
            ShowPage(kPageNewAccount);
        else
            ShowWebDiarySignIn(!addingAccount_);
        return;
    }
    taskState_ = 1;
    account_ = {};
    account_.Id = TKibSNSAccountManager::kAccountId;
    account_.Name = r.Identification1;
    account_.Text2 = r.Identification2;
    account_.UserName = edSNSUser_->text().trimmed();
    TKibSystemUtils().LowerCaseTextSHA1(account_.UserName, account_.UserNameHash);
    account_.Password = edSNSPassword_->text();
    account_.HostId = TKibSNSAccountManager::kHostId;
    account_.CapabilityFlags = webDiaryTasks_->GetHostCapabilities(account_.HostId);
    account_.Permalink = r.Address;
    SignInWebDiary(kind == kKindUserInfoAfterSignUp ? 3 : 4);
}

void TfrmKibWizardBlogAccount::HandleCreateBlog(const TKibWebDiaryCreateBlogCompleteRec& r) {
    ResetField(edBlogTitle_);
    ResetField(edBlogName_);
    if (taskKind_ != kKindCreate || taskState_ != 2)
        return;
    if (r.Result == 0) {
        newWebDiaryKey_ = r.BlogKey;
        taskState_ = 1;
        SignInWebDiary(6);
        return;
    }
    if (r.Result == 1) {
        taskState_ = 3;
        ShowPage(kPageNewBlog);
        QStringList texts =
            MarkFields({{edBlogTitle_, r.TitleMessage}, {edBlogName_, r.NameMessage}});
        if (!r.OtherMessage.isEmpty())
            texts << r.OtherMessage;
        if (!texts.isEmpty())
            ShowErrorMessage(texts.join(QStringLiteral("\r\n\r\n")), this);
        else if (r.Error.Show)
            r.Error.Show();
        return;
    }
    taskState_ = 4;
    if (r.Error.Show)
        r.Error.Show();
    ShowPage(kPageNewBlog);
}

void TfrmKibWizardBlogAccount::HandleWebDiaryBlogList(const TKibWebDiaryBlogListCompleteRec& r) {
    const uint8_t purpose = PurposeOfKind(taskKind_);
    if (purpose == 0 || taskState_ != 2)
        return;
    if (!r.Success || r.Blogs.isEmpty()) {
        taskState_ = 3;
        ShowErrorMessage(r.ErrorText.isEmpty()
                             ? QStringLiteral("Pennolo is unable to download the blogs from your "
                                              "blog account. Please make sure that you have "
                                              "already set up at least one blog under your "
                                              "current blog account, or verify if your account "
                                              "information is entered correctly.")
                             : r.ErrorText,
                         this);
        WebDiaryRoute(taskKind_, true);
        return;
    }
    taskState_ = 1;
    TKibSNSAccountManager* manager = JebGlimmora() ? &JebGlimmora()->SNSAccountManager() : nullptr;
    if (purpose == 5 || purpose == 6) {
        // The stored record with the manager's user name and second text.
        TJovBlogAccountInfoRec stored;
        if (blogList_ && blogList_->GetAccountInfo(TKibSNSAccountManager::kAccountId, stored)) {
            const QString password = account_.Password;
            account_ = stored;
            if (manager) {
                account_.UserName = manager->UserName();
                account_.Text2 = manager->SecondText();
            }
            if (account_.Password.isEmpty())
                account_.Password = password;
        }
    }
    if (!StoreWebDiaryAccount(r)) {
        WebDiaryRoute(taskKind_, true);
        return;
    }
    switch (purpose) {
        case 3:
            configFrom24_ = false;
            ShowPage(kPageUserConfig);
            break;
        case 4:
            if (addingAccount_) {
                configFrom24_ = false;
                ShowPage(kPageUserConfig);
            } else {
                ShowInfoMessage(QStringLiteral("Your password has been updated."), this);
                SetModalResult(mrOk);
            }
            break;
        default:
            showHideFrom28_ = false;
            ShowPage(kPageShowHide);
            break;
    }
}

bool TfrmKibWizardBlogAccount::StoreWebDiaryAccount(const TKibWebDiaryBlogListCompleteRec& r) {
    TKibWebDiaryAccountRec account;
    account.Id = TKibSNSAccountManager::kAccountId;
    account.Name = account_.Name;
    account.UserName = account_.UserName;
    TKibSystemUtils().LowerCaseTextSHA1(account.UserName, account.UserNameHash);
    account.Password = account_.Password;
    account.HostId = TKibSNSAccountManager::kHostId;
    account.CapabilityFlags = account_.CapabilityFlags;
    account.Permalink = account_.Permalink;
    account.Blogs = WebDiaryAccountBlogs(r);
    TKibWebDiaryStore store = MakeWebDiaryStore();
    TKibSNSAccountManager* manager = JebGlimmora() ? &JebGlimmora()->SNSAccountManager() : nullptr;
    TJovBlogAccountInfoRec stored;
    const bool isNew = !(manager && manager->HasAccount()) &&
                       !(blogList_ && blogList_->GetAccountInfo(account.Id, stored));
    const TJovExecResultRec result = store.SaveAccountWithBlogs(isNew, account);
    if (result.Result != 0) {
        taskState_ = 3;
        ShowErrorMessage(QStringLiteral("The blog account could not be stored.\r\n\r\n") +
                             result.Error.ErrorMessage,
                         this);
        return false;
    }
    if ((account.CapabilityFlags & 1) && store.SetBlogStorage)
        for (const TKibWebDiaryBlogRec& blog : account.Blogs)
            store.SetBlogStorage(blog);
    account_.Id = account.Id;
    account_.HostId = account.HostId;
    account_.UserName = account.UserName;
    account_.Password = account.Password;
    account_.Name = account.Name;
    accountId_ = account.Id;
    hostId_ = account.HostId;
    if (manager) {
        if (!manager->LoadAccount(true))
            manager->SetCurrentAccount(account_);
    }
    if (blogList_)
        blogList_->AddAccountWithBlogs(WebDiaryCompleteInfo(account));
    if (dmBloggingDB())
        dmBloggingDB()->RefreshBlogData();
    if (isNew)
        accountAdded_ = true;
    if (OnAccountSaved)
        OnAccountSaved();
    return true;
}
