/*
 * Guides the user through setting up online storage: adding, changing or removing an FTP account,
 * or listing the blog accounts that offer server storage. The window holds the fields, while data_
 * holds the account being edited, checks values and runs the requests. Next copies checked fields
 * into data_; answers return through the callbacks wired in the constructor, several of which send
 * a window message that FormMessage turns into a page change. An account passes through server,
 * login, folder listing and web URL before SaveAccount stores it. AddingAccount,
 * advanceAfterListing_ and loadedHost_ carry decisions from one step to a later one.
 */
#include "KibWizardOnlineStorage.h"

#include "IniFile.h"
#include "JebFTPWorkIntf.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibMainMessageWindow.h"
#include "KibMainMessages.h"
#include "KibWizardAssignOnlineStorage.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardImportPost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// The wizard's own messages: a page to show (LParam: the control to focus),
// a confirmed removal, and a progress text (WParam: the QString).
constexpr UINT WM_KIB_WIZARD_GOTO_PAGE = 3337;
constexpr UINT WM_KIB_WIZARD_REMOVE_CONFIRMED = 3339;
constexpr UINT WM_KIB_TASK_EVENT = 3343;

// Returns the widget it was given, with its own type, so creation, naming and assignment fit in
// one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The constructor calls this in page order, 1 to 9, after cxtsMain as page 0. The page constants
// used in NextPage and PreviousPage rely on that order.
QWidget* NewPage(TfrmJovWizard& wizard, const char* name) {
    auto* page = Named(new QWidget, name);
    (void)wizard.AddPage(page);
    return page;
}

// The text is read as Latin-1, so characters outside that set need another conversion. The label
// has no parent until a layout takes it.
QLabel* Note(const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

// A choice and its description in one box, enabled together.
void AddChoice(QVBoxLayout& layout, QRadioButton* choice, const char* description) {
    // The box becomes the parent of both the radio button and its note; SetChoiceEnabled counts on
    // that to grey them together.
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(choice);
    inner->addWidget(Note(description));
    layout.addWidget(box);
    layout.addSpacing(8);
}

void SetChoiceEnabled(QRadioButton* choice, bool enabled) {
    // Meant for buttons placed by AddChoice. For a button that sits directly on a page, the parent
    // would be the page, and all of it would be switched.
    choice->parentWidget()->setEnabled(enabled);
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
    rbFTPStorage =
        Named(new QRadioButton(QStringLiteral("File Server Storage (FTP Account)")), "rbFTP");
    rbBlogStorage =
        Named(new QRadioButton(QStringLiteral("Blog Server Storage")), "rbNewMediaList");
    rbFTPStorage->setChecked(true);
    AddChoice(*start, rbFTPStorage,
              "Configure your online FTP accounts that would store image, video, mp3 or any other "
              "files to be uploaded.");
    AddChoice(*start, rbBlogStorage,
              "Find out which of your blog accounts provide blog server storage. Blog server "
              "storage would store image, video, mp3 or any other files to be uploaded.");
    start->addStretch(1);
    // The choices sit in boxes of their own: one group keeps them exclusive.
    auto* storageKinds = new QButtonGroup(this);
    storageKinds->addButton(rbFTPStorage);
    storageKinds->addButton(rbBlogStorage);

    // 1: a request runs.
    auto* requesting = new QVBoxLayout(NewPage(*this, "cxtsProgress"));
    aniProgress = Named(new QProgressBar, "aniProgress");
    aniProgress->setTextVisible(false);
    aniProgress->setFixedWidth(240);
    lblProgress = Named(new QLabel, "lblProgress");
    lblProgress->setAlignment(Qt::AlignCenter);
    requesting->addStretch(1);
    requesting->addWidget(aniProgress, 0, Qt::AlignHCenter);
    requesting->addWidget(lblProgress);
    requesting->addStretch(1);

    // 2: add, configure or remove.
    auto* setup = new QVBoxLayout(NewPage(*this, "cxtsFTPSetupType"));
    rbAddAccount = Named(new QRadioButton(QStringLiteral("Add a new FTP account")), "rbAddNewFTP");
    rbConfigureAccount =
        Named(new QRadioButton(QStringLiteral("Configure an existing FTP account")), "rbConfigFTP");
    rbRemoveAccount =
        Named(new QRadioButton(QStringLiteral("Remove an existing FTP account")), "rbRemoveFTP");
    rbAddAccount->setChecked(true);
    AddChoice(*setup, rbAddAccount, "Set up an FTP account to store the files you upload.");
    AddChoice(*setup, rbConfigureAccount,
              "Change the server, the login or the storage folder of an FTP account.");
    AddChoice(*setup, rbRemoveAccount, "Remove an FTP account from this program.");
    setup->addStretch(1);
    // As on the first page, each button has a box of its own for a parent, and Qt's automatic
    // exclusivity works only among siblings. Without the group, two of these could be checked at
    // once.
    auto* setupKinds = new QButtonGroup(this);
    for (QRadioButton* choice : {rbAddAccount, rbConfigureAccount, rbRemoveAccount})
        setupKinds->addButton(choice);

    // 3: the server.
    auto* server = new QFormLayout(NewPage(*this, "cxtsFTPServerInfo"));
    edtHostName = Named(new QLineEdit, "edtHostName");
    edtPort = Named(new QSpinBox, "edtPort");
    // Larger values are no TCP port.
    edtPort->setRange(1, 65535);
    edtPort->setValue(21);
    chkPassive = Named(new QCheckBox(QStringLiteral("Establish FTP connection in passive mode")),
                       "chkPassive");
    server->addRow(QStringLiteral("FTP Server:"), edtHostName);
    server->addRow(QStringLiteral("&Port:"), edtPort);
    server->addRow(chkPassive);
    server->addRow(
        Note("If your computer is behind a firewall that blocks incoming connections, "
             "you should establish FTP connection in passive mode."));
    cbSecurity = Named(new QComboBox, "cbSecurity");
    // The index of the chosen text is compared with kSecurityAuto, kSecurityTLS and
    // kSecurityPlain, so the order of these texts has to match the constants.
    cbSecurity->addItems({QStringLiteral("FTP with TLS (explicit) when the server offers it"),
                          QStringLiteral("FTP with TLS (explicit)"),
                          QStringLiteral("FTP without encryption")});
    lblPlainWarning = Named(
        new QLabel(QStringLiteral("The password and the files travel unencrypted: anyone on the "
                                  "network between this computer and the server can read them.")),
        "lblPlainWarning");
    lblPlainWarning->setWordWrap(true);
    edtCertificate = Named(new QLineEdit, "edtCertificate");
    edtCertificate->setPlaceholderText(
        QStringLiteral("Only for a server whose certificate is its own"));
    btnCertificate = Named(new QPushButton(QStringLiteral("&Browse...")), "btnCertificate");
    auto* certificate = new QHBoxLayout;
    certificate->addWidget(edtCertificate, 1);
    certificate->addWidget(btnCertificate);
    server->addRow(QStringLiteral("&Encryption:"), cbSecurity);
    server->addRow(lblPlainWarning);
    auto* certificateLabel = new QLabel(QStringLiteral("Trusted &certificate:"));
    certificateLabel->setBuddy(edtCertificate);
    server->addRow(certificateLabel, certificate);
    // Connected after the list is filled and the warning and certificate widgets exist. Filling an
    // empty combo box already changes its index, and SecurityChanged uses those widgets.
    connect(cbSecurity, &QComboBox::currentIndexChanged, this,
            [this](int index) { SecurityChanged(index); });
    connect(btnCertificate, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Trusted Certificate"), edtCertificate->text(),
            QStringLiteral("Certificates (*.pem *.crt *.cer);;All files (*)"));
        // A cancelled file dialog returns an empty string, and the path already in the field
        // stays.
        if (!file.isEmpty())
            edtCertificate->setText(file);
    });

    // 4: the account.
    auto* properties = new QFormLayout(NewPage(*this, "cxtsFTPAccountInfo"));
    edtAccountName = Named(new QLineEdit, "edtAccountName");
    edtAccountName->setMaxLength(50);
    edtUsername = Named(new QLineEdit, "edtUsername");
    edtUsername->setMaxLength(100);
    edtPassword = Named(new QLineEdit, "edtPassword");
    edtPassword->setMaxLength(50);
    edtPassword->setEchoMode(QLineEdit::Password);
    btnProxySettings =
        Named(new QPushButton(QStringLiteral("&Proxy Settings...")), "btnProxySettings");
    properties->addRow(QStringLiteral("FTP Account &Name:"), edtAccountName);
    properties->addRow(QStringLiteral("&Username: "), edtUsername);
    properties->addRow(QStringLiteral("&Password:"), edtPassword);
    properties->addRow(QString(), btnProxySettings);
    // The program's proxy wizard, with what applies its settings.
    TdmMainFunction* functions = dmMainFunction();
    // The button's state is settled once, here; the click looks the hook up again before calling
    // it.
    btnProxySettings->setEnabled(functions && functions->Hooks.RunProxySetupWizard);
    connect(btnProxySettings, &QPushButton::clicked, this, [] {
        if (TdmMainFunction* f = dmMainFunction(); f && f->Hooks.RunProxySetupWizard)
            (void)f->Hooks.RunProxySetupWizard(0);
    });

    // 5: the stored accounts, to configure or to remove.
    auto* existing = new QVBoxLayout(NewPage(*this, "cxtsFTPAccounts"));
    lstAccounts = Named(new QTreeWidget, "lstAccounts");
    lstAccounts->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Host")});
    lstAccounts->setRootIsDecorated(false);
    btnRemove = Named(new QPushButton(QStringLiteral("&Remove")), "btnRemove");
    existing->addWidget(lstAccounts, 1);
    existing->addWidget(btnRemove, 0, Qt::AlignRight);
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveFocusedAccount(); });
    // Next is off while removing: a double click still opens the account.
    connect(lstAccounts, &QTreeWidget::itemDoubleClicked, this,
            [this] { ConfigureFocusedAccount(); });

    // 6: the default folder.
    auto* folders = new QVBoxLayout(NewPage(*this, "cxtsFTPBrowseDir"));
    // Read-only, because it mirrors the path data_ reports after a listing. GoToWebURL later takes
    // the FTP path from this field.
    edtCurrentFolder = Named(new QLineEdit, "edtCurrentFolder");
    edtCurrentFolder->setReadOnly(true);
    lstFolders = Named(new QTreeWidget, "lstFolders");
    lstFolders->setHeaderHidden(true);
    btnGoUp = Named(new QPushButton(QStringLiteral("Go Up")), "btnGoUp");
    auto* folderBar = new QHBoxLayout;
    folderBar->addWidget(edtCurrentFolder, 1);
    folderBar->addWidget(btnGoUp);
    folders->addLayout(folderBar);
    folders->addWidget(lstFolders, 1);
    // The item carries its row in the folder table, stored by FillFolders, so the lookup does not
    // depend on the item's place in the tree.
    connect(lstFolders, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        OpenFolderRow(item->data(0, Qt::UserRole).toInt());
    });
    connect(btnGoUp, &QPushButton::clicked, this, [this] {
        // The waiting page appears only when GoUp returns true; otherwise the folder list stays as
        // it is.
        if (data_->GoUp())
            ShowRequesting(QStringLiteral("Connecting to FTP server..."));
    });

    // 7: the web URL.
    auto* webPage = NewPage(*this, "cxtsFTPAdvancedInfo");
    auto* webColumn = new QVBoxLayout(webPage);
    auto* webText = new QLabel(
        QStringLiteral("The default FTP storage folder is mapped to by the Web URL below:"));
    webText->setWordWrap(true);
    auto* web = new QFormLayout;
    edtWebURL = Named(new QLineEdit, "edtWebURL");
    edtFTPPath = Named(new QLineEdit, "edtFTPPath");
    edtFTPPath->setReadOnly(true);
    btnVerifyWebURL = Named(new QPushButton(QStringLiteral("&Verify Web URL")), "btnVerifyWebURL");
    web->addRow(QStringLiteral("Web URL:"), edtWebURL);
    web->addRow(QStringLiteral("FTP Path:"), edtFTPPath);
    webColumn->addWidget(webText);
    webColumn->addLayout(web);
    webColumn->addWidget(btnVerifyWebURL, 0, Qt::AlignRight);
    webColumn->addStretch(1);
    connect(btnVerifyWebURL, &QPushButton::clicked, this, [this] { StartVerification(); });

    // 8: done.
    auto* complete = new QVBoxLayout(NewPage(*this, "cxtsFTPResult"));
    lstResultFolders = Named(new QTreeWidget, "lstResultFolders");
    lstResultFolders->setHeaderLabel(QStringLiteral("FTP Storage Folders"));
    complete->addWidget(lstResultFolders, 1);

    // 9: blog server storage.
    auto* blog = new QVBoxLayout(NewPage(*this, "cxtsBlogServerList"));
    fraBlogTree = new TframSelectBlogListTree;
    TKibBlogListTreeViewOptions view;
    view.ColumnHeaders = true;
    view.RootLines = true;
    view.Border = true;
    fraBlogTree->SetViewOptions(view);
    fraBlogTree->SetSelectionColumnVisible(false);
    fraBlogTree->SetNewMediaColumnVisible(true);
    fraBlogTree->OnSetupWebDiary = [this](uint8_t) { SetupBlogAccount(); };
    lblNoBlogAccount =
        Named(new QLabel(QStringLiteral("You have not yet set up your blog account.")),
              "lblNoBlogAccount");
    chkShowUnavailable = Named(new QCheckBox(QStringLiteral(
                                   "Show blog accounts that do not support blog server storage ")),
                               "chkShowUnavailable");
    // Checked before the connection below is made, so the toggled handler does not run for this
    // initial state. That is why the list kind is set by hand afterwards.
    chkShowUnavailable->setChecked(TdmOnlineStorageWizard::ShowUnavailableBlogAccounts());
    blog->addWidget(lblNoBlogAccount);
    blog->addWidget(fraBlogTree, 1);
    blog->addWidget(chkShowUnavailable);
    connect(chkShowUnavailable, &QCheckBox::toggled, this, [this](bool all) {
        // 7: every blog account; 9: those with blog server storage.
        fraBlogTree->SetListKind(all ? 7 : 9);
    });
    fraBlogTree->SetListKind(chkShowUnavailable->isChecked() ? 7 : 9);
    UpdateBlogPanel();

    const HWND handle = Handle();
    data_->OnError = [this](uint8_t kind, const QString& text) { Error(kind, text); };
    // The message carries the address of the text, not a copy. SendMessage returns only after
    // FormMessage has read it, so the reference is still valid; a posted message would arrive with
    // the text possibly gone.
    data_->OnProgress = [handle](const QString& text) {
        (void)SendMessage(handle, WM_KIB_TASK_EVENT, reinterpret_cast<WPARAM>(&text), 0);
    };
    // A listing has arrived: the path and the folder tree are refreshed first, since GoToWebURL
    // reads the path field. The range of 0 to 1 ends the busy animation.
    data_->OnRemotePathChanged = [this, handle](const QString& path) {
        edtCurrentFolder->setText(path);
        FillFolders(*lstFolders, data_->cdsFTPDirListDisplay);
        aniProgress->setRange(0, 1);
        // The exchange reads and clears the flag at once. A listing started by Next on a
        // highlighted folder goes on to the web URL, and the following one stops at the folder
        // page again.
        if (std::exchange(advanceAfterListing_, false))
            GoToWebURL();
        else
            (void)SendMessage(handle, WM_KIB_WIZARD_GOTO_PAGE, kStorageFolders, 0);
    };
    // Puts the encryption choice in line with the scheme of the reported host. The choice is then
    // TLS or plain, no longer automatic, so the next StartFolderListing asks for the list without
    // another probe.
    data_->OnHostNameChanged = [this](const QString& host) {
        edtHostName->setText(host);
        cbSecurity->setCurrentIndex(KibFTPHostUsesTLS(host) ? kSecurityTLS : kSecurityPlain);
    };
    data_->OnWebURLVerified = [this] { Verified(); };
    // Lets data_ change the page by itself, through the same Show that the window uses.
    data_->OnShowPage = [this](const TJovPageInfoRec& info) { Show(info); };

    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    // Gives the pages defined contents before one of the Start methods picks the account to work
    // on.
    TdmOnlineStorageWizard::GetDefaultAccount(data_->Account);
    LoadAccountPages();
    resize(540, 420);
    RegisterThemeClient();
}

TfrmKibWizardOnlineStorage::~TfrmKibWizardOnlineStorage() = default;

// Opens the first page and is also where Back leads from the account choices and the blog list, so
// the stored accounts are loaded anew each time. The storage choice is kept, and the focus goes to
// the checked button.
void TfrmKibWizardOnlineStorage::StartExecute() {
    data_->WizardMode = 0;
    data_->LoadAll();
    Show(data_->GetStartPageInfo());
    (rbFTPStorage->isChecked() ? rbFTPStorage : rbBlogStorage)->setFocus();
}

void TfrmKibWizardOnlineStorage::StartEditFTPAccount(int32_t id) {
    data_->AddingAccount = false;
    data_->WizardMode = 3;
    // The accounts have to be loaded before one can be focused by its id, and LoadAccountPages
    // comes last because it copies data_->Account into the fields.
    data_->LoadAll();
    if (data_->FocusFTPAccount(id))
        (void)data_->GetFocusedFTPAccount();
    LoadAccountPages();
    ShowServerSettings();
}

void TfrmKibWizardOnlineStorage::StartNewFTPAccount() {
    // Also decides where Back leads from the server page, and makes SaveAccount mention an
    // unencrypted connection.
    data_->AddingAccount = true;
    data_->WizardMode = 2;
    data_->LoadAll();
    TdmOnlineStorageWizard::GetDefaultAccount(data_->Account);
    LoadAccountPages();
    ShowServerSettings();
}

// True only when the dialog closes with mrOk; cancelling gives false. The Start methods stay
// separate from ShowModal, so the pages can be prepared without showing the dialog.
bool TfrmKibWizardOnlineStorage::Execute() {
    StartExecute();
    return ShowModal() == mrOk;
}

bool TfrmKibWizardOnlineStorage::EditFTPAccount(int32_t id) {
    StartEditFTPAccount(id);
    return ShowModal() == mrOk;
}

bool TfrmKibWizardOnlineStorage::NewFTPAccount() {
    StartNewFTPAccount();
    return ShowModal() == mrOk;
}

bool TfrmKibWizardOnlineStorage::GetAccountSaved() const {
    return data_->IsNewAccountSaved();
}

// Handles the wizard's own messages and passes the others to the base class, which needs them for
// its own work.
LRESULT TfrmKibWizardOnlineStorage::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KIB_TASK_EVENT:
            lblProgress->setText(*reinterpret_cast<const QString*>(wParam));
            // Draws the label at once instead of waiting for the event loop, so the text appears
            // even if the sender keeps this thread busy.
            lblProgress->repaint();
            return 0;
        case WM_KIB_WIZARD_REMOVE_CONFIRMED:
            // Deletes the account that RemoveFocusedAccount focused before it posted this message.
            // The list is refilled after a failure too, so it shows what is really stored.
            if (!data_->DeleteFocusedFTPAccount())
                ShowErrorMessage(QStringLiteral("The FTP account could not be removed."), this);
            FillAccounts();
            return 0;
        case WM_KIB_WIZARD_GOTO_PAGE:
            switch (static_cast<int>(wParam)) {
                case kServerSettings:
                    ShowServerSettings();
                    break;
                case kAccountProperties:
                    ShowAccountProperties();
                    break;
                case kStorageFolders:
                    ShowFolders();
                    break;
                case kWebURL:
                    ShowWebURL();
                    break;
                default:
                    return 0;
            }
            // Runs after the page is shown, because the Show methods set a focus of their own.
            // After a failed login, ShowAccountProperties focuses the account name, and then the
            // control in lParam, the username, takes over. Zero keeps the page's own choice.
            if (auto* focus = reinterpret_cast<QWidget*>(lParam))
                focus->setFocus();
            return 0;
        default:
            return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    }
}

// With no blog account the hint appears and the filter box is disabled. ShowBlogStorage reads that
// disabled state as the sign that there is nothing to list.
void TfrmKibWizardOnlineStorage::UpdateBlogPanel() {
    const bool any = fraBlogTree->GetBlogCount() > 0;
    lblNoBlogAccount->setVisible(!any);
    chkShowUnavailable->setEnabled(any);
}

void TfrmKibWizardOnlineStorage::SetupBlogAccount() {
    TdmMainFunction* functions = dmMainFunction();
    if (!functions || !functions->Hooks.RunBlogAccountWizard)
        return;
    // Only an answer of 1 counts as an account set up; otherwise the list is left untouched.
    if (functions->Hooks.RunBlogAccountWizard(0) != 1)
        return;
    fraBlogTree->Reload();
    // Applies the filter of the check box again after the reload, and the panel is updated last
    // because it counts the accounts in the tree.
    fraBlogTree->SetListKind(chkShowUnavailable->isChecked() ? 7 : 9);
    UpdateBlogPanel();
}

void TfrmKibWizardOnlineStorage::ShowBlogStorage() {
    // Has to come first: the choice of focus below tests the enabled state that this call sets.
    // Without accounts the focus goes to the tree's setup button, if there is one.
    UpdateBlogPanel();
    Show(data_->GetBlogServerStoragePageInfo());
    if (chkShowUnavailable->isEnabled())
        fraBlogTree->setFocus();
    else if (auto* setup = fraBlogTree->findChild<QPushButton*>(QStringLiteral("btnSetup")))
        setup->setFocus();
}

void TfrmKibWizardOnlineStorage::Show(const TJovPageInfoRec& info) {
    ApplyPageInfo(info);
}

void TfrmKibWizardOnlineStorage::ShowServerSettings() {
    Show(data_->GetFTPServerSettingsPageInfo());
    edtHostName->setFocus();
}

// Runs on a change of the combo box and directly from LoadAccountPages. Plain FTP shows the
// warning and disables the certificate controls, as a connection without TLS has no certificate to
// check.
void TfrmKibWizardOnlineStorage::SecurityChanged(int index) {
    lblPlainWarning->setVisible(index == kSecurityPlain);
    edtCertificate->setEnabled(index != kSecurityPlain);
    btnCertificate->setEnabled(index != kSecurityPlain);
    // The scheme in the box follows the choice.
    if (index != kSecurityAuto && edtHostName->text().contains(QStringLiteral("://")))
        edtHostName->setText(KibFTPHostWithScheme(edtHostName->text(), index == kSecurityTLS));
}

namespace {

// The generic location belongs to the user and not to one application, so the path does not depend
// on this program's name.
QString CertificatesFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1String(kJebFTPCertificatesFile);
}

}  // namespace

// The certificate is the server's: every storage on it trusts the same one.
bool TfrmKibWizardOnlineStorage::StoreCertificate(const QString& host, int32_t port) {
    const QString file = edtCertificate->text().trimmed();
    edtCertificate->setText(file);
    // Checked before anything is written, so an unreadable path does not replace a working entry.
    // An empty field is allowed and means that no certificate is kept for this server.
    if (!file.isEmpty() && !QFileInfo(file).isReadable()) {
        ShowInfoMessage(QStringLiteral("The certificate file \"%1\" cannot be read.").arg(file),
                        this);
        edtCertificate->setFocus();
        return false;
    }
    // LoadAccountPages builds its key with the same function from host and port. The two have to
    // stay alike, or a stored certificate would not be found when the account is opened again.
    const QString key = JebFTPCertificateKey(host, port);
    const QString section = QLatin1String(kJebFTPCertificatesSection);
    TIniFile ini(CertificatesFile());
    // An unchanged value ends here without touching the file. A server without an entry reads as
    // an empty string, so an empty field for such a server counts as unchanged as well.
    if (file == ini.ReadString(section, key, QString()))
        return true;
    (void)QDir().mkpath(QFileInfo(CertificatesFile()).path());
    // Clearing the field removes the entry instead of storing an empty path. The folder is created
    // just before, since it may not exist when the first certificate is kept.
    const bool stored = file.isEmpty() ? ini.DeleteKey(section, key)
                                       : ini.WriteString(section, key, file);
    if (!stored) {
        ShowErrorMessage(QStringLiteral("The certificate to trust could not be kept in \"%1\".")
                             .arg(CertificatesFile()),
                         this);
        return false;
    }
    return true;
}

// The host with the scheme of the encryption chosen; false when a value
// must be corrected first.
bool TfrmKibWizardOnlineStorage::TakeServerSettings() {
    // Works on a local copy, and data_ gets host, port and passive mode only after the host check
    // and the certificate step have passed. A refused value therefore leaves the account
    // unchanged.
    QString host = edtHostName->text();
    bool secure = false;
    QString message;
    if (!TdmOnlineStorageWizard::ValidateHost(host, secure, message)) {
        ShowInfoMessage(message, this);
        edtHostName->setFocus();
        return false;
    }
    // "ftps://" typed in the box asks for TLS.
    if (secure)
        cbSecurity->setCurrentIndex(kSecurityTLS);
    // With a fixed choice the scheme is written into the host, which is how the account remembers
    // its encryption. With the automatic choice the host stays as validated, and
    // StartFolderListing asks for a probe.
    if (cbSecurity->currentIndex() != kSecurityAuto)
        host = KibFTPHostWithScheme(host, cbSecurity->currentIndex() == kSecurityTLS);
    if (!StoreCertificate(host, edtPort->value()))
        return false;
    edtHostName->setText(host);
    data_->SetHostName(host);
    data_->SetPort(edtPort->value());
    data_->SetUsePassive(chkPassive->isChecked());
    return true;
}

void TfrmKibWizardOnlineStorage::ShowAccountProperties() {
    Show(data_->GetFTPAccountPropertiesPageInfo());
    edtAccountName->setFocus();
}

void TfrmKibWizardOnlineStorage::ShowWebURL() {
    Show(data_->GetWebURLPageInfo());
    edtWebURL->setFocus();
}

// Configure and Remove need at least one stored account. Add is checked each time, so a choice
// that was just disabled, for example after the last account was removed, does not stay selected.
void TfrmKibWizardOnlineStorage::ShowAccountSetup() {
    const bool any = data_->HasFTPAccounts();
    SetChoiceEnabled(rbConfigureAccount, any);
    SetChoiceEnabled(rbRemoveAccount, any);
    rbAddAccount->setChecked(true);
    Show(data_->GetFTPAccountSetupPageInfo());
    rbAddAccount->setFocus();
}

void TfrmKibWizardOnlineStorage::FillAccounts() {
    lstAccounts->clear();
    TClientDataSet& d = data_->cdsFTPAccountListDisplay;
    const int name = d.FieldIndex(QStringLiteral("Name"));
    const int host = d.FieldIndex(QStringLiteral("HostName"));
    for (int row = 0; row < d.RecordCount(); ++row) {
        auto* item = new QTreeWidgetItem(
            lstAccounts, {d.ValueAt(row, name).toString(), d.ValueAt(row, host).toString()});
        // Keeps the account's id and not its row, because FocusFTPAccount looks accounts up by id.
        item->setData(0, Qt::UserRole, d.ValueAt(row, d.FieldIndex(QStringLiteral("Id"))));
    }
    // Selects the first account so that Next and Remove have a row to work on. With an empty list
    // there is no current item, and FocusAccountRow returns false.
    if (lstAccounts->topLevelItemCount() > 0)
        lstAccounts->setCurrentItem(lstAccounts->topLevelItem(0));
}

// One page serves both uses: the Remove button is visible only when removing, and the page info
// differs accordingly.
void TfrmKibWizardOnlineStorage::ShowExistingAccounts(bool removing) {
    removing_ = removing;
    FillAccounts();
    btnRemove->setVisible(removing);
    Show(removing ? data_->GetRemoveFTPAccountsPageInfo()
                  : data_->GetExistingFTPAccountsPageInfo());
    lstAccounts->setFocus();
}

// Moves data_ to the highlighted account before something acts on it; false means that no row is
// highlighted or that data_ could not find the id.
bool TfrmKibWizardOnlineStorage::FocusAccountRow() {
    const QTreeWidgetItem* item = lstAccounts->currentItem();
    return item && data_->FocusFTPAccount(item->data(0, Qt::UserRole).toInt());
}

void TfrmKibWizardOnlineStorage::RemoveFocusedAccount() {
    if (!FocusAccountRow())
        return;
    // Posted and not sent, so the account is deleted and the list rebuilt after this click handler
    // has returned.
    if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?")
                     .arg(data_->GetFocusedAccountName()),
                 this) == IDYES)
        (void)PostMessage(Handle(), WM_KIB_WIZARD_REMOVE_CONFIRMED, 0, 0);
}

// Fills the server, login, folder and web URL fields from data_->Account, so the account has to be
// in place before the call. A port of 0 or less is shown as 21, the standard FTP port.
void TfrmKibWizardOnlineStorage::LoadAccountPages() {
    const TVeyUIFTPInfoRec& a = data_->Account;
    edtHostName->setText(a.HostName);
    edtPort->setValue(a.Port > 0 ? a.Port : 21);
    chkPassive->setChecked(a.UsePassive);
    edtAccountName->setText(a.Name);
    edtUsername->setText(a.Username);
    edtPassword->setText(a.Password);
    edtCurrentFolder->setText(a.RemotePath);
    edtWebURL->setText(a.URL);
    // The host as it was stored; SaveAccount compares it with the saved one to notice a change
    // from TLS to plain FTP.
    loadedHost_ = a.HostName;
    // A new storage takes TLS where the server offers it.
    cbSecurity->setCurrentIndex(a.HostName.trimmed().isEmpty() ? kSecurityAuto
                                : KibFTPHostUsesTLS(a.HostName) ? kSecurityTLS
                                                                : kSecurityPlain);
    // Called directly because setCurrentIndex sends no signal when the index stays the same, and
    // the warning and certificate controls must match in that case too.
    SecurityChanged(cbSecurity->currentIndex());
    edtCertificate->setText(TIniFile(CertificatesFile())
                                .ReadString(QLatin1String(kJebFTPCertificatesSection),
                                            JebFTPCertificateKey(a.HostName, a.Port), QString()));
}

// Reached from Next on the account list and from a double click. Clearing AddingAccount makes Back
// on the server page return to the list and not to the account choices.
void TfrmKibWizardOnlineStorage::ConfigureFocusedAccount() {
    if (!FocusAccountRow())
        return;
    data_->AddingAccount = false;
    (void)data_->GetFocusedFTPAccount();
    LoadAccountPages();
    ShowServerSettings();
}

void TfrmKibWizardOnlineStorage::ShowRequesting(const QString& progress) {
    lblProgress->setText(progress);
    // Equal limits of 0 make the progress bar run without an end, as the length of a request is
    // unknown. The handlers of an answer set the range back to 0 to 1 to stop it.
    aniProgress->setRange(0, 0);
    Show(data_->GetRequestingServicePageInfo());
}

// The current folder as the root, its sub-folders below; each item keeps
// its row of the folder table.
void TfrmKibWizardOnlineStorage::FillFolders(QTreeWidget& tree, TClientDataSet& d) {
    tree.clear();
    const int type = d.FieldIndex(QStringLiteral("Type"));
    const int display = d.FieldIndex(QStringLiteral("DisplayName"));
    QTreeWidgetItem* current = nullptr;
    for (int row = 0; row < d.RecordCount(); ++row) {
        const QString text = d.ValueAt(row, display).toString();
        QTreeWidgetItem* item = nullptr;
        // A row of type 0 starts a bold root, and later rows hang below it. The second test covers
        // a table whose first row has another type, so a child always has a root. Types 0, 1, 1
        // give one root with two children that carry rows 1 and 2.
        if (d.ValueAt(row, type).toInt() == 0 || !current) {
            item = current = new QTreeWidgetItem(&tree, {text});
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        } else {
            item = new QTreeWidgetItem(current, {text});
        }
        item->setData(0, Qt::UserRole, row);
    }
    tree.expandAll();
    if (current)
        tree.setCurrentItem(current);
}

void TfrmKibWizardOnlineStorage::ShowFolders() {
    // Going up makes no sense at the root, so the button follows the folder listed last.
    btnGoUp->setEnabled(!data_->IsAtRoot());
    Show(data_->GetFTPStorageFoldersPageInfo());
    lstFolders->setFocus();
}

void TfrmKibWizardOnlineStorage::ShowResult() {
    FillFolders(*lstResultFolders, data_->cdsFTPDirListDisplay);
    Show(data_->GetSetupCompletePageInfo());
    lstResultFolders->setFocus();
}

// A sub-folder highlighted with one click is the storage folder: it is
// listed (its own sub-folders are the storage's), then the wizard goes on.
bool TfrmKibWizardOnlineStorage::OpenHighlightedFolder() {
    const QTreeWidgetItem* item = lstFolders->currentItem();
    // The root item has no parent and stands for the folder already listed. Returning false tells
    // NextPage to go straight to the web URL with that folder.
    if (!item || !item->parent())
        return false;
    TClientDataSet& d = data_->cdsFTPDirListDisplay;
    const int row = item->data(0, Qt::UserRole).toInt();
    if (row < 0 || row >= d.RecordCount())
        return false;
    // Rows count from 0 and record numbers from 1, so row 2 becomes record 3.
    d.SetRecNo(row + 1);
    // Set before the request, so that the arriving listing finds it and goes on to the web URL. If
    // the folder cannot be opened it is cleared again, or the next ordinary listing would skip the
    // folder page.
    advanceAfterListing_ = true;
    if (!data_->OpenFolder()) {
        advanceAfterListing_ = false;
        return false;
    }
    ShowRequesting(QStringLiteral("Connecting to FTP server..."));
    return true;
}

// Takes over the listed folder as the FTP path and replaces the web URL with the bare prefix. The
// cursor goes behind the prefix without selecting it, so the user can type the rest.
void TfrmKibWizardOnlineStorage::GoToWebURL() {
    edtFTPPath->setText(edtCurrentFolder->text());
    edtWebURL->setText(QStringLiteral("http://"));
    ShowWebURL();
    edtWebURL->end(false);
}

// The double-click way into a folder. Unlike OpenHighlightedFolder it leaves advanceAfterListing_
// alone, so the listing comes back to the folder page for further browsing.
void TfrmKibWizardOnlineStorage::OpenFolderRow(int row) {
    TClientDataSet& d = data_->cdsFTPDirListDisplay;
    if (row < 0 || row >= d.RecordCount())
        return;
    d.SetRecNo(row + 1);
    if (data_->OpenFolder())
        ShowRequesting(QStringLiteral("Connecting to FTP server..."));
}

void TfrmKibWizardOnlineStorage::StartFolderListing() {
    // Every listing of an account starts at the server's root.
    data_->ResetRemotePath();
    ShowRequesting(QStringLiteral("Connecting to FTP server..."));
    // Only the automatic choice needs the probe; with the other two, the host already carries its
    // scheme.
    if (cbSecurity->currentIndex() == kSecurityAuto)
        data_->RequestTLSProbeAndFolderList();
    else
        data_->RequestFolderList();
}

void TfrmKibWizardOnlineStorage::Error(uint8_t kind, const QString& text) {
    aniProgress->setRange(0, 1);
    // A failed listing must not leave the flag set, or the next successful one would jump over the
    // folder page.
    advanceAfterListing_ = false;
    // The user asked for the cancelled verification to stop, so it brings the web URL page back
    // without a message.
    if (!text.isEmpty() && kind != KibOnlineStorageError::VerifyCancelled)
        ShowErrorMessage(text, this);
    int page = -1;
    QWidget* focus = nullptr;
    // Leads to the page where the cause can be corrected: connection trouble to the server page, a
    // refused login to the account page, a failed check to the web URL page. Other kinds keep the
    // current page after the message.
    switch (kind) {
        case KibOnlineStorageError::ListingFailed:
        case KibOnlineStorageError::HostNotReached:
        case KibOnlineStorageError::ConnectionFailed:
        case 7:
            page = kServerSettings;
            focus = edtHostName;
            break;
        case KibOnlineStorageError::LoginFailed:
            page = kAccountProperties;
            focus = edtUsername;
            break;
        case KibOnlineStorageError::VerifyFailed:
        case KibOnlineStorageError::VerifyRefused:
        case KibOnlineStorageError::VerifyRefusedOther:
        case KibOnlineStorageError::VerifyCancelled:
            page = kWebURL;
            focus = edtWebURL;
            break;
        default:
            return;
    }
    (void)SendMessage(Handle(), WM_KIB_WIZARD_GOTO_PAGE, page, reinterpret_cast<LPARAM>(focus));
}

// Stops the animation and returns to the web URL page, where Next saves the account. Verifying is
// optional, as Next does its own check of the address through CheckWebURL.
void TfrmKibWizardOnlineStorage::Verified() {
    aniProgress->setRange(0, 1);
    ShowInfoMessage(QStringLiteral("Web URL verification passed."), this);
    (void)SendMessage(Handle(), WM_KIB_WIZARD_GOTO_PAGE, kWebURL, 0);
}

bool TfrmKibWizardOnlineStorage::CheckWebURL() {
    QString url = edtWebURL->text();
    QString message;
    if (!TdmOnlineStorageWizard::ValidateWebURL(url, message)) {
        ShowInfoMessage(message, this);
        edtWebURL->setFocus();
        return false;
    }
    // Stored addresses end in a slash, so a file name can be appended directly: an address ending
    // in "files" becomes "files/", and one that already ends in a slash stays as it is. Field and
    // account get the same text.
    if (!url.endsWith(u'/'))
        url.append(u'/');
    edtWebURL->setText(url);
    data_->SetURL(url);
    return true;
}

void TfrmKibWizardOnlineStorage::StartVerification() {
    if (!CheckWebURL())
        return;
    // The waiting page comes before the request, so that the page change brought by the answer is
    // the later one and stays.
    ShowRequesting(QStringLiteral("Verifying web URL..."));
    data_->VerifyWebURL();
}

void TfrmKibWizardOnlineStorage::SaveAccount() {
    // A failed save is logged by the data module; the page stays.
    if (!data_->SaveFTPAccount())
        return;
    // Said once, when the storage is set up (or turned to plain FTP).
    const QString host = data_->Account.HostName;
    // A new plain account gets the message, and so does an edited one whose loaded host used TLS.
    // An account that was plain before the edit and stays plain is saved without it.
    if (!KibFTPHostUsesTLS(host) && (data_->AddingAccount || KibFTPHostUsesTLS(loadedHost_)))
        ShowInfoMessage(
            QStringLiteral("\"%1\" uses FTP without encryption: its password and its files "
                           "travel over the network unencrypted, where others may read them. "
                           "Choose \"FTP with TLS (explicit)\" in its server settings when the "
                           "server offers it.")
                .arg(data_->Account.Name),
            this);
    // From now on the saved host is the one to compare with, so saving an edited account again
    // after Back does not repeat the message.
    loadedHost_ = host;
    // The refresh names the saved account by its id. Without a main window the message is skipped,
    // and the result page follows either way.
    if (const HWND main = KibMainMessageWindow())
        (void)SendMessage(main, WM_KIB_MAIN_WEBALBUM_REFRESH,
                          static_cast<WPARAM>(data_->GetFTPAccountId()), 1);
    ShowResult();
}

// Decides by the page being left and shows the next one itself, so the page info passed in is not
// used. Returning without a Show call keeps the page open, as after a failed check.
void TfrmKibWizardOnlineStorage::NextPage(int currentIndex, TJovPageInfoRec&) {
    QString message;
    switch (currentIndex) {
        case kStart:
            if (rbBlogStorage->isChecked()) {
                ShowBlogStorage();
            } else {
                ShowAccountSetup();
            }
            return;
        case kAccountSetup:
            if (rbAddAccount->isChecked()) {
                data_->AddingAccount = true;
                TdmOnlineStorageWizard::GetDefaultAccount(data_->Account);
                LoadAccountPages();
                ShowServerSettings();
            } else {
                data_->AddingAccount = false;
                ShowExistingAccounts(rbRemoveAccount->isChecked());
            }
            return;
        case kExistingAccounts:
            ConfigureFocusedAccount();
            return;
        case kServerSettings:
            if (TakeServerSettings())
                ShowAccountProperties();
            return;
        case kAccountProperties: {
            // All three fields are trimmed in place, the password included, so that the text
            // checked below is exactly the text stored afterwards.
            for (QLineEdit* edit : {edtAccountName, edtUsername, edtPassword})
                edit->setText(edit->text().trimmed());
            QLineEdit* wrong = nullptr;
            // The checks stop at the first wrong field, so message holds the reason for that field
            // and the focus goes there. Nothing is copied to data_ until all three have passed.
            if (!data_->ValidateAccountName(edtAccountName->text(), message))
                wrong = edtAccountName;
            else if (!TdmOnlineStorageWizard::ValidateUsername(edtUsername->text(), message))
                wrong = edtUsername;
            else if (!TdmOnlineStorageWizard::ValidatePassword(edtPassword->text(), message))
                wrong = edtPassword;
            if (wrong) {
                ShowInfoMessage(message, this);
                wrong->setFocus();
                return;
            }
            data_->SetName(edtAccountName->text());
            data_->SetUsername(edtUsername->text());
            data_->SetPassword(edtPassword->text());
            StartFolderListing();
            return;
        }
        case kStorageFolders:
            // True means that a sub-folder is being listed, and OnRemotePathChanged goes on to the
            // web URL when the listing arrives. False means that the folder already listed is the
            // storage folder.
            if (!OpenHighlightedFolder())
                GoToWebURL();
            return;
        case kWebURL:
            if (CheckWebURL())
                SaveAccount();
            return;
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
            StartExecute();
            return;
        case kExistingAccounts:
            ShowAccountSetup();
            return;
        case kServerSettings:
            // An account being changed returns to the list in its configure form, even if it was
            // opened by a double click while removing.
            if (data_->AddingAccount)
                ShowAccountSetup();
            else
                ShowExistingAccounts(false);
            return;
        case kAccountProperties:
            ShowServerSettings();
            return;
        case kStorageFolders:
            ShowAccountProperties();
            return;
        case kWebURL:
            // Shows the last listing again without a new request to the server.
            ShowFolders();
            return;
        case kComplete:
            ShowWebURL();
            return;
        default:
            return;
    }
}

// What Cancel does depends on the request under way: 1 is a folder listing, 2 a web URL
// verification. In both cases only the request ends and the wizard stays open; otherwise Cancel
// closes the wizard.
void TfrmKibWizardOnlineStorage::acCancelExecute() {
    switch (data_->BusyState) {
        case 1:
            // Cleared first, so that a listing ended here cannot make a later one skip the folder
            // page. The account page is then shown at once, without waiting for a report.
            advanceAfterListing_ = false;
            SetButtonsEnabled(false, false, false);
            lblProgress->setText(QStringLiteral("Terminating current task..."));
            data_->CancelFolderList();
            aniProgress->setRange(0, 1);
            ShowAccountProperties();
            return;
        case 2:
            // The cancelled test's report brings page 7 back.
            SetButtonsEnabled(false, false, false);
            // No page change here: the report arrives in Error as VerifyCancelled and leads back
            // to the web URL page. The buttons stay off until then, so a second Cancel cannot
            // interfere.
            lblProgress->setText(QStringLiteral("Canceling Web URL verification..."));
            data_->CancelVerification();
            return;
        default:
            CancelWizard();
            return;
    }
}

void InstallKibOnlineStorageWizard() {
    if (TdmMainFunction* functions = dmMainFunction()) {
        // A new wizard is created for each call and destroyed when its dialog has closed, so no
        // input carries over. With ftpPage set it opens directly on the server page of a new
        // account; the hook returns 1 for a finished wizard and 0 for a cancelled one.
        functions->Hooks.RunOnlineStorageWizard = [](bool ftpPage) {
            TfrmKibWizardOnlineStorage wizard;
            return (ftpPage ? wizard.NewFTPAccount() : wizard.Execute()) ? 1 : 0;
        };
        // Called once the hook is in place, so that an update which looks at the hooks finds this
        // one.
        functions->UpdateActions();
    }
    // These installations do not depend on the main function module and run even when it is
    // absent.
    InstallKibWebAlbumAccountWizard();
    TframSelectBlogListTree::SetStorageAsker(&KibAskBlogStorage);
    InstallKibImportPostWizard();
}
