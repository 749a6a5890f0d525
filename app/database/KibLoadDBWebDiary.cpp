#include "KibLoadDBWebDiary.h"

#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibSystemUtils.h"
#include "MessageWindow.h"
#include "dmApplicationMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kServiceName = QStringLiteral("My Mirrowen");
constexpr int kMarkedBackground = 11971070;  // 0x00BBGGRR

QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* Box(QWidget* parent, const char* name, bool masked, int maxLength = 0) {
    auto* box = Named(new QLineEdit(parent), name);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLabel* InfoIcon(QWidget* parent, const char* name) {
    auto* icon = Named(new QLabel(parent), name);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    return icon;
}

void MarkBox(QLineEdit* box, const QString& hint) {
    box->setToolTip(hint);
    QPalette palette = box->palette();
    if (hint.isEmpty()) {
        box->setPalette(QPalette());
        return;
    }
    const auto bgr = static_cast<uint32_t>(kMarkedBackground);
    palette.setColor(QPalette::Base, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    box->setPalette(palette);
}

uint8_t WebDiaryKind(int32_t serviceKind) {
    switch (serviceKind) {
        case 1:
            return 2;
        case 2:
            return 3;
        default:
            return 1;
    }
}

QByteArray ReadPicture(const QString& fileName) {
    if (fileName.isEmpty())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

TKibWebDiaryPages::TKibWebDiaryPages(IKibWebDiaryHost& host, IKibWebDiaryTasks& tasks,
                                     TKibWebDiaryStore store, QWidget* pageParent)
    : host_(host), tasks_(tasks), store_(std::move(store)) {
    BuildPages(pageParent);
    messages_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != WM_KIB_LOADDB_BLOGLIST_READY)
            return 0;
        SaveWebDiaryAccount();
        return 1;
    });
    tasks_.OnSignUpComplete = [this](const TKibWebDiarySignUpCompleteRec& rec) {
        SignUpComplete(rec);
    };
    tasks_.OnGetUserInfoComplete = [this](const TKibWebDiaryUserInfoCompleteRec& rec) {
        UserInfoComplete(rec);
    };
    tasks_.OnGetBlogListComplete = [this](const TKibWebDiaryBlogListCompleteRec& rec) {
        BlogListComplete(rec);
    };
}

TKibWebDiaryPages::~TKibWebDiaryPages() {
    tasks_.OnSignUpComplete = {};
    tasks_.OnGetUserInfoComplete = {};
    tasks_.OnGetBlogListComplete = {};
    account_.Password.fill(QLatin1Char(' '));
}

void TKibWebDiaryPages::BuildPages(QWidget* parent) {
    cxtsSNSAccount = Named(new QWidget(parent), "cxtsSNSAccount");
    {
        auto* grid = new QGridLayout(cxtsSNSAccount);
        lblSNSLoginDesc = Named(
            new QLabel(Tr("Please enter My Mirrowen account credentials to join our web diary "
                          "community."),
                       cxtsSNSAccount),
            "lblSNSLoginDesc");
        lblSNSLoginDesc->setWordWrap(true);
        connect(lblSNSLoginDesc, &QLabel::linkActivated, this,
                [this] { jvllblSNSLoginDescLinkClick(); });
        cxteSNSUserName = Box(cxtsSNSAccount, "cxteSNSUserName", false);
        cxteSNSPassword = Box(cxtsSNSAccount, "cxteSNSPassword", true);
        imgSNSHint = InfoIcon(cxtsSNSAccount, "imgSNSHint");
        lblSNSHint = Named(new QLabel(cxtsSNSAccount), "lblSNSHint");
        lblSNSHint->setStyleSheet(QStringLiteral("color: red"));
        lblSNSHint->setWordWrap(true);
        jvllblSNSAccountRegister =
            Named(new QLabel(Tr("Don't have a My Mirrowen account? <a href=\"#\">Register now</a>"),
                             cxtsSNSAccount),
                  "jvllblSNSAccountRegister");
        connect(jvllblSNSAccountRegister, &QLabel::linkActivated, this,
                [this] { jvllblSNSAccountRegisterLinkClick(); });
        grid->addWidget(lblSNSLoginDesc, 0, 0, 1, 3);
        grid->addWidget(new QLabel(Tr("Username:"), cxtsSNSAccount), 1, 0);
        grid->addWidget(cxteSNSUserName, 1, 1, 1, 2);
        grid->addWidget(new QLabel(Tr("Password:"), cxtsSNSAccount), 2, 0);
        grid->addWidget(cxteSNSPassword, 2, 1, 1, 2);
        grid->addWidget(imgSNSHint, 3, 0);
        grid->addWidget(lblSNSHint, 3, 1, 1, 2);
        grid->addWidget(jvllblSNSAccountRegister, 4, 0, 1, 3);
        grid->setRowStretch(5, 1);
    }

    cxtsTestConfirm = Named(new QWidget(parent), "cxtsTestConfirm");
    {
        auto* layout = new QVBoxLayout(cxtsTestConfirm);
        auto bold = [this](QRadioButton* button) {
            QFont f = button->font();
            f.setBold(true);
            button->setFont(f);
            return button;
        };
        cxrbStartWithTestAccount = bold(Named(
            new QRadioButton(Tr("I need to create a new My Mirrowen account"), cxtsTestConfirm),
            "cxrbStartWithTestAccount"));
        cxrbNormalStart = bold(Named(
            new QRadioButton(Tr("I want to use my existing My Mirrowen account"), cxtsTestConfirm),
            "cxrbNormalStart"));
        cxrbStartWithTestAccount->setChecked(true);
        auto explain = [this](const QString& text) {
            auto* label = new QLabel(text, cxtsTestConfirm);
            label->setWordWrap(true);
            label->setIndent(20);
            return label;
        };
        layout->addWidget(cxrbStartWithTestAccount);
        layout->addWidget(
            explain(Tr("If you don't have a My Mirrowen account yet, you may "
                       "create a new one in the next step.")));
        layout->addWidget(cxrbNormalStart);
        layout->addWidget(
            explain(Tr("If you have already signed up a My Mirrowen account, you may enter your My "
                       "Mirrowen account credentials in the next step.")));
        layout->addStretch(1);
    }

    cxtsSignupInfo = Named(new QWidget(parent), "cxtsSignupInfo");
    {
        auto* grid = new QGridLayout(cxtsSignupInfo);
        grid->addWidget(
            new QLabel(Tr("Enter your credentials to create a new My Mirrowen account."),
                       cxtsSignupInfo),
            0, 0, 1, 3);
        cxteSignupUserName = Box(cxtsSignupInfo, "cxteSignupUserName", false, 100);
        cxteSignupPassword = Box(cxtsSignupInfo, "cxteSignupPassword", true, 100);
        cxteSignupConfirm = Box(cxtsSignupInfo, "cxteSignupConfirm", true, 100);
        cxteSignupEmail = Box(cxtsSignupInfo, "cxteSignupEmail", false, 100);
        cxteSignupActualName = Box(cxtsSignupInfo, "cxteSignupActualName", false, 100);
        int row = 1;
        for (const auto& [caption, box] : {std::pair{"Username:", cxteSignupUserName},
                                           std::pair{"Password:", cxteSignupPassword},
                                           std::pair{"Confirm Password:", cxteSignupConfirm},
                                           std::pair{"Email:", cxteSignupEmail},
                                           std::pair{"Actual Name:", cxteSignupActualName}}) {
            grid->addWidget(new QLabel(Tr(caption), cxtsSignupInfo), row, 0);
            grid->addWidget(box, row, 1, 1, 2);
            ++row;
        }
        grid->addWidget(InfoIcon(cxtsSignupInfo, "imgSignupHint"), row, 0);
        grid->addWidget(new QLabel(Tr("All fields are required."), cxtsSignupInfo), row, 1);
        grid->setRowStretch(row + 1, 1);
    }
}

void TKibWebDiaryPages::Activate(QWidget* page) {
    active_ = page;
    host_.ActivatePage(page);
}

int TKibWebDiaryPages::CloseKind() const {
    return host_.RecentListEmpty() ? 1 : 0;
}

void TKibWebDiaryPages::PrepareAccountDialog(const TKibWebDiaryAccountRec& account) {
    accountDialog_ = true;
    host_.SetCaption(Tr("My Mirrowen Account"));
    if (account.Id != 0) {
        account_ = account;
        lblSNSLoginDesc->setText(
            Tr("If you have changed My Mirrowen account password, please update it here."));
        cxteSNSUserName->setText(account.UserName);
        cxteSNSUserName->setEnabled(false);
        cxteSNSPassword->setText(account.Password);
        ShowWebDiarySignInPage(0, true);
    } else {
        lblSNSLoginDesc->setText(
            Tr("Please enter My Mirrowen account credentials to join our "
               "web diary community."));
        SetHintMode(1);
        ShowWebDiaryChoicePage();
    }
    host_.HideEntryButtons();
    const bool signIn = active_ == cxtsSNSAccount;
    host_.SetButtons(false, true, true, signIn ? 3 : 0, signIn ? 0 : CloseKind());
}

void TKibWebDiaryPages::SetHintMode(int hintMode) {
    lblSNSHint->setVisible(false);
    imgSNSHint->setVisible(hintMode != 0);
    jvllblSNSAccountRegister->setVisible(hintMode != 0);
}

void TKibWebDiaryPages::ShowWebDiarySignInPage(int hintMode, bool update) {
    SetHintMode(hintMode);
    host_.HideEntryButtons();
    host_.SetButtons(true, true, true, update ? 3 : 1, accountDialog_ ? 0 : CloseKind());
    Activate(cxtsSNSAccount);
}

void TKibWebDiaryPages::ShowWebDiaryChoicePage() {
    cxteSNSUserName->clear();
    cxteSNSPassword->clear();
    host_.HideEntryButtons();
    host_.SetButtons(!accountDialog_ && !host_.CameThroughCreate(), true, true, 0, CloseKind());
    Activate(cxtsTestConfirm);
}

void TKibWebDiaryPages::ShowWebDiarySignUpPage() {
    host_.HideEntryButtons();
    host_.SetButtons(true, true, true, 0, CloseKind());
    Activate(cxtsSignupInfo);
    cxteSignupUserName->setFocus();
}

void TKibWebDiaryPages::cxrbStartWithTestAccountDblClick() {
    cxrbStartWithTestAccount->setChecked(true);
    (void)Next();
}

void TKibWebDiaryPages::cxrbNormalStartDblClick() {
    cxrbNormalStart->setChecked(true);
    (void)Next();
}

void TKibWebDiaryPages::Warn(const QString& text, QLineEdit* box) {
    (void)ShowWarningMessage(text);
    box->setFocus();
    host_.SetWindowEnabled(true);
}

bool TKibWebDiaryPages::Next() {
    if (active_ == cxtsSNSAccount) {
        if (cxteSNSUserName->text().trimmed().isEmpty())
            Warn(Tr("Please enter your username."), cxteSNSUserName);
        else if (cxteSNSPassword->text().trimmed().isEmpty())
            Warn(Tr("Please enter your password."), cxteSNSPassword);
        else
            VerifyWebDiaryAccount();
        return true;
    }
    if (active_ == cxtsTestConfirm) {
        if (cxrbStartWithTestAccount->isChecked())
            ShowWebDiarySignUpPage();
        else
            ShowWebDiarySignInPage(1, false);
        return true;
    }
    if (active_ != cxtsSignupInfo)
        return false;
    const QString user = cxteSignupUserName->text().trimmed();
    const QString password = cxteSignupPassword->text().trimmed();
    const QString confirm = cxteSignupConfirm->text().trimmed();
    if (user.isEmpty())
        Warn(Tr("Please enter your username."), cxteSignupUserName);
    else if (user.size() < 5)
        Warn(Tr("Username must have at least 5 characters."), cxteSignupUserName);
    else if (password.isEmpty())
        Warn(Tr("Please enter your password."), cxteSignupPassword);
    else if (confirm.isEmpty())
        Warn(Tr("Please confirm your password."), cxteSignupConfirm);
    else if (confirm != password)
        Warn(Tr("Your password does not match."), cxteSignupConfirm);
    else if (cxteSignupEmail->text().trimmed().isEmpty())
        Warn(Tr("Please enter your email."), cxteSignupEmail);
    else if (cxteSignupActualName->text().trimmed().isEmpty())
        Warn(Tr("Please enter your actual name."), cxteSignupActualName);
    else
        RegisterWebDiaryAccount();
    return true;
}

void TKibWebDiaryPages::RegisterWebDiaryAccount() {
    host_.SetWindowEnabled(false);
    host_.ShowProgress(Tr("Registering %s account...").replace(QStringLiteral("%s"), kServiceName));
    if (!Started(tasks_.SignUpWebDiary(cxteSignupUserName->text(), cxteSignupPassword->text(),
                                       cxteSignupEmail->text(), cxteSignupActualName->text())))
        ShowWebDiarySignUpPage();
}

// A request the task manager did not take (no service address, no blog
// manager) would leave the window waiting for an answer that never comes.
bool TKibWebDiaryPages::Started(const QString& taskKey) {
    if (!taskKey.isEmpty())
        return true;
    ShowErrorMessage(Tr("The web diary service cannot be reached."));
    host_.SetWindowEnabled(true);
    return false;
}

void TKibWebDiaryPages::SignUpComplete(const TKibWebDiarySignUpCompleteRec& rec) {
    MarkBox(cxteSignupUserName, QString());
    MarkBox(cxteSignupEmail, QString());
    if (rec.Result == 0) {
        cxteSNSUserName->setText(cxteSignupUserName->text());
        cxteSNSPassword->setText(cxteSignupPassword->text());
        VerifyWebDiaryAccount();
        return;
    }
    if (rec.Result == 1) {
        ShowWebDiarySignUpPage();
        QStringList messages;
        if (!rec.UserNameMessage.isEmpty()) {
            MarkBox(cxteSignupUserName, rec.UserNameMessage);
            cxteSignupUserName->setFocus();
            messages << rec.UserNameMessage;
        }
        if (!rec.EmailMessage.isEmpty()) {
            MarkBox(cxteSignupEmail, rec.EmailMessage);
            if (rec.UserNameMessage.isEmpty())
                cxteSignupEmail->setFocus();
            messages << rec.EmailMessage;
        }
        if (!messages.isEmpty())
            ShowErrorMessage(messages.join(QStringLiteral("\r\n\r\n")));
        else if (rec.Error.Show)
            rec.Error.Show();
        host_.SetWindowEnabled(true);
        return;
    }
    if (rec.Error.Show)
        rec.Error.Show();
    host_.SetWindowEnabled(true);
}

void TKibWebDiaryPages::VerifyWebDiaryAccount() {
    host_.SetWindowEnabled(false);
    host_.ShowProgress(Tr("Verifying %s account...").replace(QStringLiteral("%s"), kServiceName));
    if (!Started(tasks_.GetUserInfo(cxteSNSUserName->text(), cxteSNSPassword->text())))
        ReturnAfterFailure();
}

// The account dialog goes back to its sign-in page: the choice page would
// empty the boxes of an account whose user name cannot be typed again.
void TKibWebDiaryPages::ReturnAfterFailure() {
    if (accountDialog_)
        ShowWebDiarySignInPage(1, !cxteSNSUserName->isEnabled());
    else if (cxrbNormalStart->isChecked())
        ShowWebDiarySignInPage(1, false);
    else
        ShowWebDiaryChoicePage();
}

void TKibWebDiaryPages::UserInfoComplete(const TKibWebDiaryUserInfoCompleteRec& rec) {
    if (rec.Result != 0) {
        if (rec.HasBlog) {
            if (rec.Error.Show)
                rec.Error.Show();
        } else {
            ShowInfoMessage(rec.Error.Message);
            if (TdmApplicationMain* module = dmApplicationMain())
                module->ShellOpen(rec.Address, false);
        }
        host_.SetWindowEnabled(true);
        ReturnAfterFailure();
        return;
    }
    const QString user = cxteSNSUserName->text();
    account_.Id = 1;
    account_.AccountKey = rec.Identification2;
    account_.Name = rec.Identification1;
    account_.UserName = user;
    account_.UserNameHash = store_.LowerCaseTextSHA1 ? store_.LowerCaseTextSHA1(user) : QString();
    account_.Password = cxteSNSPassword->text();
    account_.HostId = kWebDiaryHostId;
    account_.CapabilityFlags = tasks_.GetHostCapabilities(kWebDiaryHostId);
    account_.SimpleHTML = 1;
    account_.Permalink = rec.Address;
    host_.ShowProgress(Tr("Retrieving web diaries..."));
    if (!Started(tasks_.SignInWebDiary(rec.Address, user, cxteSNSPassword->text())))
        ReturnAfterFailure();
}

void TKibWebDiaryPages::BlogListComplete(const TKibWebDiaryBlogListCompleteRec& rec) {
    // The record lives only during the event; the save may end the window.
    blogList_ = rec;
    (void)PostMessage(messages_->Handle(), WM_KIB_LOADDB_BLOGLIST_READY);
}

void TKibWebDiaryPages::FillPicturesAndBlogs() {
    // A retry after a failed save starts from the new list, not on top of the old one.
    account_.Picture.clear();
    account_.Thumbnail.clear();
    account_.Blogs.clear();
    if (QFile::exists(blogList_.PictureFile) && store_.PreparePicture)
        account_.Picture = store_.PreparePicture(ReadPicture(blogList_.PictureFile));
    if (QFile::exists(blogList_.ThumbnailFile) && store_.MakeThumbnail)
        account_.Thumbnail = store_.MakeThumbnail(ReadPicture(blogList_.ThumbnailFile));
    account_.Blogs = WebDiaryAccountBlogs(blogList_);
}

QList<TKibWebDiaryBlogRec> WebDiaryAccountBlogs(const TKibWebDiaryBlogListCompleteRec& list) {
    QList<TKibWebDiaryBlogRec> blogs;
    for (const TKibWebDiaryServiceBlog& blog : list.Blogs) {
        TKibWebDiaryBlogRec rec;
        rec.BlogId = blog.BlogId;
        rec.Name = blog.Name;
        rec.Kind = WebDiaryKind(blog.Kind);
        rec.Text1 = blog.Text1;
        rec.Text2 = blog.Text2;
        rec.Text3 = blog.Text3;
        rec.Categories = blog.Categories;
        rec.Labels = blog.Labels;
        for (const QString& tag : blog.Tags)
            rec.Tags.append({tag, 15});
        blogs.append(rec);
    }
    return blogs;
}

void TKibWebDiaryPages::SaveWebDiaryAccount() {
    if (!blogList_.Success) {
        ShowErrorMessage(blogList_.ErrorText);
        host_.SetWindowEnabled(true);
        ReturnAfterFailure();
        return;
    }
    FillPicturesAndBlogs();
    TJovExecResultRec result;
    if (store_.SaveAccountWithBlogs) {
        result = store_.SaveAccountWithBlogs(cxteSNSUserName->isEnabled(), account_);
    } else {
        result.Result = 1;
        result.Error.ErrorMessage = Tr("The account store is not available.");
    }
    if (result.Result != 0) {
        ShowErrorMessage(result.Error.ErrorMessage);
        host_.SetWindowEnabled(true);
        ReturnAfterFailure();
        return;
    }
    if ((account_.CapabilityFlags & 1) && store_.SetBlogStorage)
        for (const TKibWebDiaryBlogRec& blog : account_.Blogs)
            store_.SetBlogStorage(blog);
    if (store_.SetCurrentAccount)
        store_.SetCurrentAccount(account_);
    if (accountDialog_) {
        host_.SetModalResult(1);
    } else if (host_.CameThroughCreate()) {
        host_.RunPostOpenCallback();
        host_.SetModalResult(1);
    } else {
        host_.SignIn(false);
    }
}

TVeyBlogAccountCompleteInfoRec WebDiaryCompleteInfo(const TKibWebDiaryAccountRec& account) {
    TVeyBlogAccountCompleteInfoRec info;
    TJovBlogAccountInfoRec& a = info.Account;
    a.Id = account.Id;
    a.AccountKey = account.AccountKey;
    a.Name = account.Name;
    a.UserName = account.UserName;
    a.UserNameHash = account.UserNameHash;
    a.Password = account.Password;
    a.HostId = account.HostId;
    a.CapabilityFlags = account.CapabilityFlags;
    a.SimpleHTML = account.SimpleHTML;
    a.Permalink = account.Permalink;
    a.AccountIcon = account.Picture;
    a.AlertImage = account.Thumbnail;
    for (const TKibWebDiaryBlogRec& blog : account.Blogs) {
        TVeyBlogListInfoRec rec;
        rec.Id = blog.Id;
        rec.ServerBlogListId = blog.BlogId;
        rec.Name = blog.Name;
        rec.WebDiaryKind = blog.Kind;
        rec.HomePage = blog.Text1;
        rec.AccountId = account.Id;
        info.Blogs.append(rec);
        TVeySaveBlogListCategoryRec categories;
        for (const auto& [key, name] : blog.Categories) {
            TJovBlogCategoryRec stored;
            stored.CategoryId = key;
            stored.Name = name;
            categories.Categories.append(stored);
        }
        TVeySaveBlogListLabelRec labels;
        for (const QString& label : blog.Labels)
            labels.Labels.append({label});
        info.Categories.append(categories);
        info.Labels.append(labels);
        TVeySaveBlogListTagRec tags;
        for (const auto& [text, kind] : blog.Tags)
            tags.Tags.append({text, static_cast<uint8_t>(kind)});
        info.Tags.append(tags);
        info.PageTemplates.append(TVeySaveBlogListPageTemplateRec{});
    }
    return info;
}

namespace {

TJovExecResultRec LayerMissing() {
    TJovExecResultRec result;
    result.Result = 1;
    result.Error.ErrorMessage = Tr("The account store is not available.");
    return result;
}

TJovExecResultRec SaveThroughLayer(bool newAccount, TKibWebDiaryAccountRec& account) {
    IPtr<ILannixBlogAccount> accounts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogAccount(accounts.put());
    if (!accounts)
        return LayerMissing();
    // The service's account is always blog account 1 on its host.
    account.Id = 1;
    account.HostId = kWebDiaryHostId;
    TVeyBlogAccountCompleteInfoRec info = WebDiaryCompleteInfo(account);
    TJovExecResultRec result;
    accounts->SaveAccountWithBlogs(newAccount, info, result);
    if (result.Result != 0)
        return result;
    // The layer hands out the ids; the blogs' storages are set by them.
    account.Id = info.Account.Id;
    for (qsizetype i = 0; i < info.Blogs.size() && i < account.Blogs.size(); ++i)
        account.Blogs[i].Id = info.Blogs[i].Id;
    return result;
}

void SetStorageThroughLayer(const TKibWebDiaryBlogRec& blog) {
    IPtr<ILannixBlogList> blogs;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogList(blogs.put());
    if (!blogs)
        return;
    TVeySelectedAlbumRec album;
    album.Id = blog.Id;
    album.Name = blog.Name;
    album.AlbumType = 11;
    TJovExecResultRec result;
    blogs->SetBlogStorage(blog.Id, kStoragePhoto, album, result);
}

}  // namespace

TKibWebDiaryStore MakeWebDiaryStore() {
    TKibWebDiaryStore store;
    store.SaveAccountWithBlogs = SaveThroughLayer;
    store.SetBlogStorage = SetStorageThroughLayer;
    store.LowerCaseTextSHA1 = [](const QString& text) {
        QString hash;
        TKibSystemUtils().LowerCaseTextSHA1(text, hash);
        return hash;
    };
    return store;
}
