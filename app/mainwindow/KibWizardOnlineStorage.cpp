#include "KibWizardOnlineStorage.h"

#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibLibDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* NewPage(TfrmJovWizard& wizard, const char* name) {
    auto* page = Named(new QWidget, name);
    (void)wizard.AddPage(page);
    return page;
}

}  // namespace

TfrmKibWizardOnlineStorage::TfrmKibWizardOnlineStorage(IKibOnlineStorageTasks* tasks,
                                                       QWidget* parent)
    : TfrmJovWizard(parent), data_(std::make_unique<TdmOnlineStorageWizard>(tasks)) {
    setObjectName(QStringLiteral("frmKibWizardOnlineStorage"));
    setWindowTitle(QStringLiteral("Online Storage Setup"));
    if (const TdmImages* images = dmImages())
        images->AssignPng32ToImage(12, imgNewPost());

    // 0: which storage.
    auto* start = new QVBoxLayout(cxtsMain());
    rbFTPStorage = Named(new QRadioButton(QStringLiteral("File Server Storage (FTP Account)")),
                         "rbFTPStorage");
    rbBlogStorage = Named(new QRadioButton(QStringLiteral("Blog Server Storage")), "rbBlogStorage");
    rbFTPStorage->setChecked(true);
    start->addWidget(rbFTPStorage);
    start->addWidget(rbBlogStorage);
    start->addStretch(1);

    // 1: a request runs.
    auto* requesting = new QVBoxLayout(NewPage(*this, "cxtsRequesting"));
    lblProgress = Named(new QLabel, "lblProgress");
    lblProgress->setAlignment(Qt::AlignCenter);
    requesting->addStretch(1);
    requesting->addWidget(lblProgress);
    requesting->addStretch(1);

    // 2: add, configure or remove.
    auto* setup = new QVBoxLayout(NewPage(*this, "cxtsFTPAccountSetup"));
    rbAddAccount = Named(new QRadioButton(QStringLiteral("Add a new FTP account")), "rbAddAccount");
    rbConfigureAccount =
        Named(new QRadioButton(QStringLiteral("Configure an existing FTP account")),
              "rbConfigureAccount");
    rbRemoveAccount =
        Named(new QRadioButton(QStringLiteral("Remove FTP accounts")), "rbRemoveAccount");
    rbAddAccount->setChecked(true);
    for (QRadioButton* rb : {rbAddAccount, rbConfigureAccount, rbRemoveAccount})
        setup->addWidget(rb);
    setup->addStretch(1);

    // 3: the server.
    auto* server = new QFormLayout(NewPage(*this, "cxtsFTPServerSettings"));
    edtHostName = Named(new QLineEdit, "edtHostName");
    edtPort = Named(new QSpinBox, "edtPort");
    edtPort->setRange(1, 65535);
    chkPassive = Named(new QCheckBox(QStringLiteral("Use passive mode")), "chkPassive");
    server->addRow(QStringLiteral("FTP Server Host Name:"), edtHostName);
    server->addRow(QStringLiteral("Port:"), edtPort);
    server->addRow(QString(), chkPassive);

    // 4: the account.
    auto* properties = new QFormLayout(NewPage(*this, "cxtsFTPAccountProperties"));
    edtAccountName = Named(new QLineEdit, "edtAccountName");
    edtAccountName->setMaxLength(50);
    edtUsername = Named(new QLineEdit, "edtUsername");
    edtUsername->setMaxLength(30);
    edtPassword = Named(new QLineEdit, "edtPassword");
    edtPassword->setMaxLength(50);
    edtPassword->setEchoMode(QLineEdit::Password);
    properties->addRow(QStringLiteral("FTP Account Name:"), edtAccountName);
    properties->addRow(QStringLiteral("Username:"), edtUsername);
    properties->addRow(QStringLiteral("Password:"), edtPassword);

    // 5: the stored accounts, to configure or to remove.
    auto* existing = new QVBoxLayout(NewPage(*this, "cxtsExistingFTPAccounts"));
    lstAccounts = Named(new QListWidget, "lstAccounts");
    btnRemove = Named(new QPushButton(QStringLiteral("&Remove")), "btnRemove");
    existing->addWidget(lstAccounts, 1);
    existing->addWidget(btnRemove, 0, Qt::AlignRight);
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveFocusedAccount(); });
    connect(lstAccounts, &QListWidget::itemDoubleClicked, this, [this] {
        if (!removing_)
            acNext()->trigger();
    });

    // 6: the default folder.
    auto* folders = new QVBoxLayout(NewPage(*this, "cxtsFTPStorageFolders"));
    lblRemotePath = Named(new QLabel, "lblRemotePath");
    lstFolders = Named(new QListWidget, "lstFolders");
    btnGoUp = Named(new QPushButton(QStringLiteral("Go &Up")), "btnGoUp");
    auto* folderBar = new QHBoxLayout;
    folderBar->addWidget(lblRemotePath, 1);
    folderBar->addWidget(btnGoUp);
    folders->addLayout(folderBar);
    folders->addWidget(lstFolders, 1);
    connect(lstFolders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenFolderRow(lstFolders->row(item)); });
    connect(btnGoUp, &QPushButton::clicked, this, [this] {
        if (data_->GoUp())
            ShowRequesting(QStringLiteral("Connecting to FTP server..."));
    });

    // 7: the web URL.
    auto* web = new QFormLayout(NewPage(*this, "cxtsWebURL"));
    edtWebURL = Named(new QLineEdit, "edtWebURL");
    web->addRow(QStringLiteral("Web URL:"), edtWebURL);

    // 8: done.
    auto* complete = new QVBoxLayout(NewPage(*this, "cxtsSetupComplete"));
    lblComplete = Named(new QLabel, "lblComplete");
    lblComplete->setWordWrap(true);
    complete->addWidget(lblComplete);
    complete->addStretch(1);

    // 9: blog server storage.
    auto* blog = new QVBoxLayout(NewPage(*this, "cxtsBlogServerStorage"));
    auto* blogText = new QLabel(QStringLiteral(
        "Blog accounts whose blogs take media uploads store the files of their posts on the blog "
        "server. Set them up with the blog account wizard."));
    blogText->setWordWrap(true);
    chkShowUnavailable = Named(new QCheckBox(QStringLiteral(
                                   "Show blog accounts that do not support blog server storage ")),
                               "chkShowUnavailable");
    chkShowUnavailable->setChecked(TdmOnlineStorageWizard::ShowUnavailableBlogAccounts());
    blog->addWidget(blogText);
    blog->addWidget(chkShowUnavailable);
    blog->addStretch(1);

    data_->OnError = [this](uint8_t kind, const QString& text) { Error(kind, text); };
    data_->OnProgress = [this](const QString& text) { lblProgress->setText(text); };
    data_->OnRemotePathChanged = [this](const QString& path) {
        lblRemotePath->setText(path);
        ShowFolders();
    };
    data_->OnWebURLVerified = [this] { Verified(); };
    data_->OnShowPage = [this](const TJovPageInfoRec& info) { Show(info); };

    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    resize(520, 400);
    RegisterThemeClient();
}

TfrmKibWizardOnlineStorage::~TfrmKibWizardOnlineStorage() = default;

void TfrmKibWizardOnlineStorage::Start(bool ftpPage) {
    data_->LoadAll();
    if (ftpPage) {
        // A new account from its host box on.
        data_->WizardMode = 2;
        data_->AddingAccount = true;
        TdmOnlineStorageWizard::GetDefaultAccount(data_->Account);
        LoadAccountPages();
        Show(data_->GetFTPServerSettingsPageInfo());
        edtHostName->setFocus();
    } else {
        Show(data_->GetStartPageInfo());
    }
}

bool TfrmKibWizardOnlineStorage::ExecuteNew() {
    Start(false);
    return ShowModal() == mrOk;
}

bool TfrmKibWizardOnlineStorage::ExecuteFtp() {
    Start(true);
    return ShowModal() == mrOk;
}

void TfrmKibWizardOnlineStorage::Show(const TJovPageInfoRec& info) {
    ApplyPageInfo(info);
}

void TfrmKibWizardOnlineStorage::ShowAccountSetup() {
    const bool any = data_->HasFTPAccounts();
    rbConfigureAccount->setEnabled(any);
    rbRemoveAccount->setEnabled(any);
    if (!any)
        rbAddAccount->setChecked(true);
    Show(data_->GetFTPAccountSetupPageInfo());
}

void TfrmKibWizardOnlineStorage::FillAccounts() {
    lstAccounts->clear();
    TClientDataSet& d = data_->cdsFTPAccountListDisplay;
    for (int row = 0; row < d.RecordCount(); ++row) {
        auto* item = new QListWidgetItem(
            d.ValueAt(row, d.FieldIndex(QStringLiteral("Name"))).toString(), lstAccounts);
        item->setData(Qt::UserRole, d.ValueAt(row, d.FieldIndex(QStringLiteral("Id"))));
    }
    if (lstAccounts->count() > 0)
        lstAccounts->setCurrentRow(0);
}

void TfrmKibWizardOnlineStorage::ShowExistingAccounts(bool removing) {
    removing_ = removing;
    FillAccounts();
    btnRemove->setVisible(removing);
    Show(removing ? data_->GetRemoveFTPAccountsPageInfo()
                  : data_->GetExistingFTPAccountsPageInfo());
}

bool TfrmKibWizardOnlineStorage::FocusAccountRow() {
    const QListWidgetItem* item = lstAccounts->currentItem();
    return item && data_->FocusFTPAccount(item->data(Qt::UserRole).toInt());
}

void TfrmKibWizardOnlineStorage::RemoveFocusedAccount() {
    if (!FocusAccountRow())
        return;
    if (AskYesNo(QStringLiteral("Are you sure you want to remove the FTP account \"%1\"?")
                     .arg(data_->GetFocusedAccountName()),
                 this) != IDYES)
        return;
    if (!data_->DeleteFocusedFTPAccount())
        ShowErrorMessage(QStringLiteral("The FTP account could not be removed."), this);
    FillAccounts();
}

void TfrmKibWizardOnlineStorage::LoadAccountPages() {
    const TVeyUIFTPInfoRec& a = data_->Account;
    edtHostName->setText(a.HostName);
    edtPort->setValue(a.Port > 0 ? a.Port : 21);
    chkPassive->setChecked(a.UsePassive);
    edtAccountName->setText(a.Name);
    edtUsername->setText(a.Username);
    edtPassword->setText(a.Password);
    edtWebURL->setText(a.URL);
}

void TfrmKibWizardOnlineStorage::ShowRequesting(const QString& progress) {
    pageBeforeRequest_ = GetPageIndex() == kRequesting ? pageBeforeRequest_ : GetPageIndex();
    lblProgress->setText(progress);
    Show(data_->GetRequestingServicePageInfo());
}

void TfrmKibWizardOnlineStorage::FillFolders() {
    lstFolders->clear();
    TClientDataSet& d = data_->cdsFTPDirListDisplay;
    for (int row = 0; row < d.RecordCount(); ++row) {
        const bool current = d.ValueAt(row, d.FieldIndex(QStringLiteral("Type"))).toInt() == 0;
        auto* item = new QListWidgetItem(
            d.ValueAt(row, d.FieldIndex(QStringLiteral("DisplayName"))).toString(), lstFolders);
        if (current) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        } else {
            item->setText(QStringLiteral("    ") + item->text());
        }
    }
}

void TfrmKibWizardOnlineStorage::ShowFolders() {
    listed_ = true;
    FillFolders();
    btnGoUp->setEnabled(!data_->IsAtRoot());
    Show(data_->GetFTPStorageFoldersPageInfo());
}

void TfrmKibWizardOnlineStorage::OpenFolderRow(int row) {
    TClientDataSet& d = data_->cdsFTPDirListDisplay;
    if (row < 0 || row >= d.RecordCount())
        return;
    d.SetRecNo(row + 1);
    if (data_->OpenFolder())
        ShowRequesting(QStringLiteral("Connecting to FTP server..."));
}

void TfrmKibWizardOnlineStorage::Error(uint8_t kind, const QString& text) {
    int page = kAccountProperties;
    switch (kind) {
        case KibOnlineStorageError::HostNotReached:
        case KibOnlineStorageError::ConnectionFailed:
            page = kServerSettings;
            break;
        case KibOnlineStorageError::LoginFailed:
        case KibOnlineStorageError::ListingFailed:
            page = listed_ ? kStorageFolders : kAccountProperties;
            break;
        default:
            page = kWebURL;
            break;
    }
    if (!text.isEmpty() && !(kind == KibOnlineStorageError::VerifyCancelled))
        ShowErrorMessage(text, this);
    if (page == kStorageFolders)
        ShowFolders();
    else if (page == kServerSettings)
        Show(data_->GetFTPServerSettingsPageInfo());
    else if (page == kAccountProperties)
        Show(data_->GetFTPAccountPropertiesPageInfo());
    else
        Show(data_->GetWebURLPageInfo());
}

void TfrmKibWizardOnlineStorage::Verified() {
    if (!data_->SaveFTPAccount()) {
        ShowErrorMessage(QStringLiteral("The FTP account could not be saved."), this);
        Show(data_->GetWebURLPageInfo());
        return;
    }
    lblComplete->setText(
        QStringLiteral("The FTP account \"%1\" stores files in %2, which the web reaches at %3.")
            .arg(data_->Account.Name, data_->FullFTPPath(), data_->Account.URL));
    Show(data_->GetSetupCompletePageInfo());
}

void TfrmKibWizardOnlineStorage::NextPage(int currentIndex, TJovPageInfoRec&) {
    QString message;
    switch (currentIndex) {
        case kStart:
            if (rbBlogStorage->isChecked())
                Show(data_->GetBlogServerStoragePageInfo());
            else
                ShowAccountSetup();
            return;
        case kAccountSetup:
            if (rbAddAccount->isChecked()) {
                data_->AddingAccount = true;
                TdmOnlineStorageWizard::GetDefaultAccount(data_->Account);
                LoadAccountPages();
                Show(data_->GetFTPServerSettingsPageInfo());
            } else {
                data_->AddingAccount = false;
                ShowExistingAccounts(rbRemoveAccount->isChecked());
            }
            return;
        case kExistingAccounts:
            if (removing_ || !FocusAccountRow())
                return;
            (void)data_->GetFocusedFTPAccount();
            LoadAccountPages();
            Show(data_->GetFTPServerSettingsPageInfo());
            return;
        case kServerSettings: {
            QString host = edtHostName->text();
            bool secure = false;
            if (!TdmOnlineStorageWizard::ValidateHost(host, secure, message)) {
                ShowErrorMessage(message, this);
                edtHostName->setFocus();
                return;
            }
            edtHostName->setText(host);
            data_->SetHostName(host);
            data_->SetPort(edtPort->value());
            data_->SetUsePassive(chkPassive->isChecked());
            Show(data_->GetFTPAccountPropertiesPageInfo());
            return;
        }
        case kAccountProperties: {
            const QString name = edtAccountName->text().trimmed();
            QLineEdit* wrong = nullptr;
            if (!data_->ValidateAccountName(name, message))
                wrong = edtAccountName;
            else if (!TdmOnlineStorageWizard::ValidateUsername(edtUsername->text(), message))
                wrong = edtUsername;
            else if (!TdmOnlineStorageWizard::ValidatePassword(edtPassword->text(), message))
                wrong = edtPassword;
            if (wrong) {
                ShowErrorMessage(message, this);
                wrong->setFocus();
                return;
            }
            data_->SetName(name);
            data_->SetUsername(edtUsername->text());
            data_->SetPassword(edtPassword->text());
            listed_ = false;
            ShowRequesting(QStringLiteral("Connecting to FTP server..."));
            data_->RequestFolderList();
            return;
        }
        case kStorageFolders:
            Show(data_->GetWebURLPageInfo());
            return;
        case kWebURL: {
            QString url = edtWebURL->text();
            if (!TdmOnlineStorageWizard::ValidateWebURL(url, message)) {
                ShowErrorMessage(message, this);
                edtWebURL->setFocus();
                return;
            }
            edtWebURL->setText(url);
            data_->SetURL(url);
            ShowRequesting(QStringLiteral("Verifying web URL..."));
            data_->VerifyWebURL();
            return;
        }
        case kComplete:
            FinishWizard();
            return;
        default:
            return;
    }
}

void TfrmKibWizardOnlineStorage::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kAccountSetup:
        case kBlogStorage:
            Show(data_->GetStartPageInfo());
            return;
        case kExistingAccounts:
            ShowAccountSetup();
            return;
        case kServerSettings:
            if (data_->AddingAccount)
                ShowAccountSetup();
            else
                ShowExistingAccounts(false);
            return;
        case kAccountProperties:
            Show(data_->GetFTPServerSettingsPageInfo());
            return;
        case kStorageFolders:
            Show(data_->GetFTPAccountPropertiesPageInfo());
            return;
        case kWebURL:
            ShowFolders();
            return;
        default:
            return;
    }
}

void TfrmKibWizardOnlineStorage::acCancelExecute() {
    if (GetPageIndex() != kRequesting) {
        CancelWizard();
        return;
    }
    // The request ends first; its report brings the page back.
    if (data_->BusyState == 2) {
        data_->CancelVerification();
    } else {
        data_->CancelFolderList();
        data_->BusyState = 0;
        if (pageBeforeRequest_ == kStorageFolders && listed_)
            ShowFolders();
        else
            Show(data_->GetFTPAccountPropertiesPageInfo());
    }
}

void InstallKibOnlineStorageWizard() {
    if (TdmMainFunction* functions = dmMainFunction()) {
        functions->Hooks.RunOnlineStorageWizard = [](bool ftpPage) {
            TfrmKibWizardOnlineStorage wizard;
            return (ftpPage ? wizard.ExecuteFtp() : wizard.ExecuteNew()) ? 1 : 0;
        };
        // An FTP account is set up on this wizard's FTP page.
        functions->Hooks.RunFtpAccountWizard = [](int) {
            TfrmKibWizardOnlineStorage wizard;
            return wizard.ExecuteFtp() ? 1 : 0;
        };
        functions->UpdateActions();
    }
}
