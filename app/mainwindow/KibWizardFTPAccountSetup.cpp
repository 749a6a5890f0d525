/*
 * Walks the user through adding, configuring, refreshing or removing a web album account, in one
 * window whose next page depends on state rather than on a fixed order. Start picks the first
 * page; NextPage, PreviousPage and acCancelExecute move on from it, and ShowPage sets the titles,
 * the buttons and the meaning of Cancel. Requests run in the two task helpers, whose answers come
 * back through TaskEvent or AlbumsArrived. accountId_, newAccount_, method_ and selectedAlbums_
 * carry the account between the steps, and StoreAccount writes it to the store first and then to
 * the album module's data sets.
 */
#include "KibWizardFTPAccountSetup.h"

#include "DataSet.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibMainMessageWindow.h"
#include "KibMainMessages.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskNoteRecords.h"
#include "KibRoTaskPhotoBackup.h"
#include "KibRoTaskPhotoServices.h"
#include "VeyPhotoManagerIntf.h"
#include "dmApplicationMain.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Messages the wizard handles in its own FormMessage. Posting one lets the present handler return
// before the step runs; sending one runs the step before the sender goes on.
constexpr UINT kWebAlbumGotoPage = 3337;
constexpr UINT kWebAlbumStartStep = 3338;
constexpr UINT kWebAlbumRemoveConfirmed = 3339;
constexpr UINT kWebAlbumTaskEvent = 3343;
// The main window is told after every backed-up photo.
constexpr UINT kWebAlbumMainChanged = 2323;

// Page codes of message 3337.
constexpr WPARAM kWaGotoInfo = 11;
constexpr WPARAM kWaGotoAuthorization = 13;
constexpr WPARAM kWaGotoBrowserLaunched = 14;
constexpr WPARAM kWaGotoAlbumList = 16;
constexpr WPARAM kWaGotoUpdated = 23;

// Event codes of message 3343.
enum : int {
    // The code travels as wParam and settles what lParam holds: the address of a record, a plain
    // number or nothing. AttachEvents and TaskEvent must agree on this for each code.
    kWaEventStartAuthorize = 0,
    kWaEventAuthorized = 1,
    kWaEventAlbumBegin = 4,
    kWaEventProgress = 6,
    kWaEventPhotoSaved = 7,
    kWaEventBackupDone = 8,
    kWaEventVerified = 9,
    kWaEventPhotoFailed = 10
};

// Method 1 signs in through the web browser and keeps a token; method 2 sends user name and
// password with the request. A method that is neither logs in with the credentials first to get a
// token, as the default branch of AfterValidation shows.
constexpr uint8_t kWaMethodBrowser = 1;
constexpr uint8_t kWaMethodPassword = 2;
// The kind Start must be given, along with mode 2 or 3, for its id to be taken as an account.
constexpr uint8_t kWaTargetAccount = 3;
constexpr int32_t kWaPicasaProvider = 3;
// Error types of a failed album request, as AlbumsArrived compares them. Type 4 is passed over
// without a message.
constexpr uint8_t kWaCodeCancelled = 4;
constexpr uint8_t kWaCodeBadUser = 109;
constexpr uint8_t kWaCodeUnknownUser = 136;

// Cancel caption kinds.
constexpr uint8_t kWaCancelClose = 1;
// The kind settles both the caption and what acCancelExecute does, so the two cannot be changed
// apart.
constexpr uint8_t kWaCancelCancel = 2;
constexpr uint8_t kWaCancelSkip = 3;

const QString kWaAccountNameLabel = QStringLiteral("Web Album Account Name");
const QString kWaPicasaHomepage = QStringLiteral("https://picasaweb.google.com/");

// One opener shared by all instances of the wizard. While it is empty, StartAuthorized opens the
// address through the application's ShellOpen.
std::function<void(const QString&)>& WebAlbumAddressOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

template <class Widget>
Widget* WebAlbumNamed(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* WebAlbumNote(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

// Puts the radio button and its description in a box of their own. WebAlbumChoiceEnabled relies on
// that box being the button's direct parent.
void WebAlbumChoice(QVBoxLayout& layout, QRadioButton* choice, const QString& description) {
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(choice);
    inner->addWidget(WebAlbumNote(description));
    layout.addWidget(box);
    layout.addSpacing(8);
}

// Disables the box, so the description greys out together with its radio button.
void WebAlbumChoiceEnabled(QRadioButton* choice, bool enabled) {
    choice->parentWidget()->setEnabled(enabled);
}

QTreeWidget* WebAlbumList(const char* name, const QStringList& headers) {
    auto* list = WebAlbumNamed(new QTreeWidget, name);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

// Only the Next and Cancel captions vary between the pages; Back keeps its own. The three flags
// switch the buttons on or off, in the order Back, Next, Cancel.
TJovPageInfoRec WebAlbumPage(int index, const QString& title, const QString& description, bool back,
                             bool next, bool cancel, const QString& nextCaption,
                             const QString& cancelCaption) {
    TJovPageInfoRec info;
    info.PageIndex = index;
    info.Title = title;
    info.Description = description;
    info.Back = {back, 0, QStringLiteral("&Back"), true};
    info.Next = {next, 0, nextCaption, true};
    info.Cancel = {cancel, 0, cancelCaption, true};
    return info;
}

// ShowPage turns these captions back into kinds by comparing the text, so a caption changed here
// must be changed there as well.
QString WebAlbumCancelCaption(uint8_t kind) {
    switch (kind) {
        case kWaCancelClose:
            return QStringLiteral("&Close");
        case kWaCancelSkip:
            return QStringLiteral("&Skip");
        default:
            return QStringLiteral("&Cancel");
    }
}

// The store's host ids come back as decimals: compared as numbers here.
bool HasAccountOf(int32_t providerId, const QString& userName) {
    // Looks for an account with the same provider and the same user name, ignoring case: "Anna"
    // and "anna" on one provider are the same account, while the same name on two providers is
    // not. Without the album module the answer is false.
    TdmPhotoAlbum* album = dmPhotoAlbum();
    if (!album)
        return false;
    TClientDataSet& accounts = album->PhotoServiceAcc();
    if (!accounts.Active())
        album->LoadAccounts();
    const int host = accounts.FieldIndex(QStringLiteral("CVKDWPA_HOST_ID"));
    const int user = accounts.FieldIndex(QStringLiteral("CVKDWPA_USERNAME"));
    for (int row = 0; row < accounts.RecordCount(); ++row)
        if (accounts.ValueAt(row, host).toInt() == providerId &&
            accounts.ValueAt(row, user).toString().compare(userName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives a null pointer when there is no root object, so callers test the result before they use
// it.
IPtr<ILannixOnlineStorage> WebAlbumStorage() {
    IPtr<ILannixOnlineStorage> storage;
    if (LannixRoot())
        LannixRoot()->GetOnlineStorage(storage.put());
    return storage;
}

}  // namespace

// The opener replaces the launch of the system browser for later authorizations, and an empty
// function brings the launch back.
void TfrmKibWizardFTPAccountSetup::SetAddressOpener(std::function<void(const QString&)> opener) {
    WebAlbumAddressOpener() = std::move(opener);
}

// The order matters: FillProviders needs the list made by BuildPages and the helper made from the
// task manager, and AttachEvents needs both helpers.
TfrmKibWizardFTPAccountSetup::TfrmKibWizardFTPAccountSetup(QWidget* parent)
    : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardFTPAccountSetup"));
    setWindowTitle(QStringLiteral("Web Album Account Setup"));
    if (const TdmImages* images = dmImages())
        images->AssignPng32ToImage(12, imgNewPost());
    BuildPages();
    // Without a task manager both helpers stay null. The pages still work, but no request starts,
    // so uses of tasks_ and backup_ must go on testing for null.
    if (TdmRoTaskManager* manager = dmRoTaskManager()) {
        tasks_ = std::make_unique<TKibRoTaskPhotoAccounts>(*manager, manager->PhotoManager());
        backup_ = std::make_unique<TKibRoTaskPhotoBackup>(*manager);
    }
    FillProviders();
    AttachEvents();
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
}

// The helpers' handlers capture this and send to Handle(), so both helpers are destroyed while the
// window can still be reached.
TfrmKibWizardFTPAccountSetup::~TfrmKibWizardFTPAccountSetup() {
    // The events go before the window does.
    backup_.reset();
    tasks_.reset();
}

void TfrmKibWizardFTPAccountSetup::BuildPages() {
    // The start page: add, configure or remove.
    auto* start = new QVBoxLayout(cxtsMain());
    // The start page uses the main area the base class already has; the other pages are added
    // below. What AddPage returns is dropped and pages are later named by the cxts constants, so
    // the order of the AddPage calls has to stay in step with them.
    rbAddAccount = WebAlbumNamed(new QRadioButton(QStringLiteral("Add a new web album account")),
                                 "rbAddPhotoSharingAccount");
    rbConfigureAccount =
        WebAlbumNamed(new QRadioButton(QStringLiteral("Configure an existing web album account")),
                      "rbConfigPhotoSharingAccount");
    rbRemoveAccount =
        WebAlbumNamed(new QRadioButton(QStringLiteral("Remove an existing web album account")),
                      "rbRemovePhotoSharingAccount");
    rbAddAccount->setChecked(true);
    WebAlbumChoice(
        *start, rbAddAccount,
        QStringLiteral("Add a new web album account to Pennolo. You may need to authorize "
                       "Pennolo in order to publish or manage your photos via Pennolo."));
    WebAlbumChoice(*start, rbConfigureAccount,
                   QStringLiteral("View or change the settings of existing web album accounts. "));
    WebAlbumChoice(*start, rbRemoveAccount,
                   QStringLiteral("Remove an existing web album account from Pennolo. When the "
                                  "account is removed, it will not affect your online web album "
                                  "account."));
    start->addStretch(1);
    // Qt makes radio buttons exclusive only among children of one parent. Each button here sits in
    // its own box, so without the group all three could be checked at once.
    auto* setupKinds = new QButtonGroup(this);
    for (QRadioButton* choice : {rbAddAccount, rbConfigureAccount, rbRemoveAccount})
        setupKinds->addButton(choice);

    // The stored accounts.
    auto* accounts = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsSelectPhotoShareAccount"));
    (void)AddPage(accounts->parentWidget());
    // The third column has no heading; FillAccounts fills and shows it only when accounts are
    // being removed.
    lstAccounts = WebAlbumList("lstAccounts",
                               {QStringLiteral("Name"), QStringLiteral("Homepage"), QString()});
    accounts->addWidget(lstAccounts);
    connect(lstAccounts, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                // A click means something by column: the third removes the account in removing
                // mode, the second opens the homepage if there is one. A click on the name only
                // selects the row.
                if (!item)
                    return;
                if (removing_ && column == 2) {
                    RemoveFocusedAccount();
                } else if (column == 1 && !item->text(1).isEmpty()) {
                    if (dmApplicationMain())
                        dmApplicationMain()->ShellOpen(item->text(1), false);
                }
            });
    // In removing mode a double click does nothing, since Next is switched off on that page as
    // well.
    connect(lstAccounts, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!removing_)
            GoNext();
    });

    // The providers.
    auto* providers = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsPhotoServiceType"));
    (void)AddPage(providers->parentWidget());
    lstProviders = WebAlbumList(
        "lstProviders",
        {QStringLiteral("Service"), QStringLiteral("Homepage"), QStringLiteral("Register")});
    providers->addWidget(lstProviders);
    // The homepage address is the visible text of column 1, while column 2 shows "Sign Up" and
    // keeps its address in the item's user data. A click on the service name opens nothing.
    connect(lstProviders, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int column) {
        if (!item || column == 0 || !dmApplicationMain())
            return;
        const QString url = column == 1 ? item->text(1) : item->data(2, Qt::UserRole).toString();
        if (!url.isEmpty())
            dmApplicationMain()->ShellOpen(url, false);
    });
    connect(lstProviders, &QTreeWidget::itemDoubleClicked, this, [this] { GoNext(); });

    // The account's details.
    auto* infoPage = WebAlbumNamed(new QWidget, "cxtsPhotoServiceInfo");
    (void)AddPage(infoPage);
    auto* info = new QVBoxLayout(infoPage);
    auto* nameHeading = new QLabel(QStringLiteral("<b>Web Album Account Name</b>"));
    info->addWidget(nameHeading);
    info->addWidget(WebAlbumNote(
        QStringLiteral("Type in the name by which you would like to refer to this web album "
                       "account. For example: \"My Photos\" or \"Online Photos\".")));
    edtAccountName = WebAlbumNamed(new QLineEdit, "edtAccountName");
    edtAccountName->setMaxLength(50);
    info->addWidget(edtAccountName);
    // The user name and password sit in one panel so that ShowInfo can hide them together for
    // browser sign-in.
    pnlCredentials = WebAlbumNamed(new QWidget, "pnlCredentials");
    auto* credentials = new QFormLayout(pnlCredentials);
    lblUserName = new QLabel(QStringLiteral("&Username:"));
    edtUserName = WebAlbumNamed(new QLineEdit, "edtUserName");
    edtUserName->setMaxLength(100);
    lblUserName->setBuddy(edtUserName);
    lblPassword = new QLabel(QStringLiteral("&Password:"));
    edtPassword = WebAlbumNamed(new QLineEdit, "edtPassword");
    edtPassword->setMaxLength(50);
    edtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(edtPassword);
    credentials->addRow(lblUserName, edtUserName);
    credentials->addRow(lblPassword, edtPassword);
    info->addWidget(pnlCredentials);
    auto* privacy = WebAlbumNamed(
        new QLabel(QStringLiteral(
            "Privacy Policy: Your account password is encrypted and stored in the local database, "
            "please rest assured that Pennolo will not store your account password on the server "
            "without your permission.")),
        "lblPrivacy");
    privacy->setWordWrap(true);
    privacy->setStyleSheet(QStringLiteral("color: #555555"));
    info->addWidget(privacy);
    btnProxySettings =
        WebAlbumNamed(new QPushButton(QStringLiteral("&Proxy Settings...")), "btnProxySettings");
    TdmMainFunction* functions = dmMainFunction();
    // The button is enabled according to the hook present while the page is built; the click tests
    // the hook again before calling it.
    btnProxySettings->setEnabled(functions && functions->Hooks.RunProxySetupWizard);
    connect(btnProxySettings, &QPushButton::clicked, this, [] {
        if (TdmMainFunction* f = dmMainFunction(); f && f->Hooks.RunProxySetupWizard)
            (void)f->Hooks.RunProxySetupWizard(0);
    });
    info->addWidget(btnProxySettings, 0, Qt::AlignLeft);
    info->addStretch(1);

    // The browser authorization.
    auto* authorization = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsAuthorization"));
    (void)AddPage(authorization->parentWidget());
    lblAuthorization = WebAlbumNamed(new QLabel, "lblAuthorization");
    lblAuthorization->setWordWrap(true);
    lblAuthorization->setTextFormat(Qt::RichText);
    authorization->addWidget(lblAuthorization);
    authorization->addStretch(1);

    auto* launched = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsCompleteAuthorize"));
    (void)AddPage(launched->parentWidget());
    launched->addWidget(WebAlbumNote(
        QStringLiteral("After completing the authorization, Pennolo will be able to start "
                       "retrieving your account information in the next step.")));
    launched->addStretch(1);

    // A request runs.
    auto* processing = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsProcessing"));
    (void)AddPage(processing->parentWidget());
    aniProgress = WebAlbumNamed(new QProgressBar, "aniProgress");
    aniProgress->setTextVisible(false);
    // A range of 0 to 0 makes Qt draw a bar that just moves, for requests whose length is not
    // known.
    aniProgress->setRange(0, 0);
    aniProgress->setFixedWidth(240);
    lblStatus = WebAlbumNamed(new QLabel, "lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    pbProgress = WebAlbumNamed(new QProgressBar, "pbProgress");
    // The counting bar stays hidden for plain requests; StartBackup shows it, and the end or the
    // skipping of the backup hides it again.
    pbProgress->hide();
    processing->addStretch(1);
    processing->addWidget(aniProgress, 0, Qt::AlignHCenter);
    processing->addWidget(lblStatus);
    processing->addWidget(pbProgress);
    processing->addStretch(1);

    // The account's albums.
    auto* albums = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsPhotoAlbumList"));
    (void)AddPage(albums->parentWidget());
    lstAlbums = WebAlbumList("lstAlbums", {QStringLiteral("Album"), QStringLiteral("URL")});
    albums->addWidget(lstAlbums);
    btnRefresh = WebAlbumNamed(new QPushButton(QStringLiteral("&Refresh")), "btnRefresh");
    albums->addWidget(btnRefresh, 0, Qt::AlignRight);
    // ShowPage hides this button for new accounts and in mode 3, so it serves an existing account
    // whose stored albums are on show.
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(lstAlbums, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int column) {
        if (item && column == 1 && !item->text(1).isEmpty() && dmApplicationMain())
            dmApplicationMain()->ShellOpen(item->text(1), false);
    });
    connect(lstAlbums, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
        if (item && !item->text(1).isEmpty() && dmApplicationMain())
            dmApplicationMain()->ShellOpen(item->text(1), false);
    });

    // Configure or refresh.
    auto* configure = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsPhotoServiceConfigureType"));
    (void)AddPage(configure->parentWidget());
    rbConfigureProperties =
        WebAlbumNamed(new QRadioButton(QStringLiteral("Configure web album account properties")),
                      "rbConfigureProperties");
    rbRefreshAccount =
        WebAlbumNamed(new QRadioButton(QStringLiteral("Refresh web album account information")),
                      "rbRefreshAccount");
    rbConfigureProperties->setChecked(true);
    WebAlbumChoice(*configure, rbConfigureProperties,
                   QStringLiteral("View or change web album account name and login credentials."));
    WebAlbumChoice(
        *configure, rbRefreshAccount,
        QStringLiteral("Retrieve the latest web album account information, such as photo "
                       "album lists, groups and tags."));
    configure->addStretch(1);
    // These two buttons also have separate parents and need a group to exclude each other.
    auto* configureKinds = new QButtonGroup(this);
    configureKinds->addButton(rbConfigureProperties);
    configureKinds->addButton(rbRefreshAccount);

    auto* updated = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsVerifySuccess"));
    (void)AddPage(updated->parentWidget());
    updated->addWidget(WebAlbumNote(
        QStringLiteral("Your web album account settings have been verified and updated "
                       "successfully.")));
    updated->addStretch(1);

    auto* backup = new QVBoxLayout(WebAlbumNamed(new QWidget, "cxtsBackupPhotoSkipOrNext"));
    (void)AddPage(backup->parentWidget());
    backup->addWidget(WebAlbumNote(QStringLiteral(
        "In order to preserve your previously shared photos, it is highly recommended that you "
        "allow Pennolo to retrieve the photos and store in your database. Nevertheless, you may "
        "skip this step and perform the back up later.\r\n\r\nClick \"Next\" to back up photos "
        "from each web album.\r\n\r\nClick \"Skip\" if you do not wish to back up your photos "
        "now.")));
    backup->addStretch(1);
}

void TfrmKibWizardFTPAccountSetup::AttachEvents() {
    // SendMessage returns only after the window has dealt with the message, so the address of the
    // helper's record stays valid while TaskEvent reads it. With PostMessage the record could be
    // gone by then.
    if (tasks_) {
        // Each event goes through the window's own message, under its lock.
        tasks_->OnPhotoServiceStartAuthorize = [this](const TKibRoTaskStartAuthorizeResultRec& r) {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventStartAuthorize,
                              reinterpret_cast<LPARAM>(&r));
        };
        tasks_->OnPhotoServiceAuthorizeComplete =
            [this](const TVeyRoTaskAccountAuthorizeCompleteRec& r) {
                (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventAuthorized,
                                  reinterpret_cast<LPARAM>(&r));
            };
        tasks_->OnPhotoServiceUserVerified = [this](bool verified) {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventVerified, verified ? 1 : 0);
        };
        // This answer goes straight to AlbumsArrived, which itself checks that the processing page
        // is still up.
        tasks_->OnPhotoAlbumListComplete = [this](const TVeyRoTaskGetAlbumCompleteRec& r) {
            AlbumsArrived(r);
        };
    }
    if (backup_) {
        TKibPhotoBackupEvents& events = backup_->Events();
        events.OnAlbumBegin = [this](const TVeyRoTaskTotalPhotoInAlbumRec& r) {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventAlbumBegin,
                              reinterpret_cast<LPARAM>(&r));
        };
        // The number itself goes into lParam here, not an address.
        events.OnPhotoProgress = [this](int32_t value) {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventProgress, value);
        };
        events.OnPhotoComplete = [this] {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventPhotoSaved, 0);
        };
        events.OnPhotoFailed = [this](const QString& title, const QString& reason) {
            // The text is a local of this handler, and its address lasts just until SendMessage
            // returns; TaskEvent therefore copies it into backupFailures_.
            const QString line = (title.isEmpty() ? QStringLiteral("(untitled)") : title) +
                                 QStringLiteral(": ") + reason;
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventPhotoFailed,
                              reinterpret_cast<LPARAM>(&line));
        };
        events.OnBackupComplete = [this] {
            (void)SendMessage(Handle(), kWebAlbumTaskEvent, kWaEventBackupDone, 0);
        };
    }
}

void TfrmKibWizardFTPAccountSetup::FillProviders() {
    lstProviders->clear();
    TVeyRoTaskPhotoServiceProviderArray providers;
    if (tasks_)
        tasks_->GetPhotoServiceProviders(providers);
    for (const TVeyRoTaskPhotoServiceProviderRec& p : providers) {
        // The item carries what the wizard needs later as user data: the provider id in column 0,
        // the sign-in method in column 1 and the registration address in column 2.
        // FocusedProviderId and FocusedProviderMethod read the first two.
        auto* item = new QTreeWidgetItem(
            lstProviders, {p.ProviderName, p.ProviderURL, QStringLiteral("Sign Up")});
        item->setData(0, Qt::UserRole, p.ProviderId);
        item->setData(1, Qt::UserRole, p.AuthMethod);
        item->setData(2, Qt::UserRole, p.ProviderRegisterURL);
    }
    // The first provider is made current because the id and method are read from the current row;
    // with no current row both come out as 0.
    if (lstProviders->topLevelItemCount() > 0)
        lstProviders->setCurrentItem(lstProviders->topLevelItem(0));
}

// Reads the stored accounts anew each time, so it also serves to refresh the list after a removal.
// The rows come from the data set, which is loaded first if it is not open yet.
void TfrmKibWizardFTPAccountSetup::FillAccounts() {
    lstAccounts->clear();
    TdmPhotoAlbum* album = dmPhotoAlbum();
    if (!album)
        return;
    TClientDataSet& accounts = album->PhotoServiceAcc();
    if (!accounts.Active())
        album->LoadAccounts();
    for (int row = 0; row < accounts.RecordCount(); ++row) {
        const QString name =
            accounts.ValueAt(row, accounts.FieldIndex(QStringLiteral("CVKDWPA_NAME"))).toString();
        const QString homepage =
            accounts.ValueAt(row, accounts.FieldIndex(QStringLiteral("CVKDWPA_HOMEPAGE")))
                .toString();
        auto* item = new QTreeWidgetItem(lstAccounts, {name, homepage, QString()});
        // The account id stays with the row; NextPage hands it to LoadAccount and
        // RemoveFocusedAccount posts it with its message.
        item->setData(0, Qt::UserRole,
                      accounts.ValueAt(row, accounts.FieldIndex(QStringLiteral("CVKDWPA_ID"))));
        if (removing_)
            item->setText(2, QStringLiteral("Remove"));
    }
    // The "Remove" column follows the mode, as the same list serves both configuring and removing.
    lstAccounts->setColumnHidden(2, !removing_);
    if (lstAccounts->topLevelItemCount() > 0)
        lstAccounts->setCurrentItem(lstAccounts->topLevelItem(0));
}

// Shows selectedAlbums_, which LoadAccount fills from the data set and StoreAccount from a server
// answer. The list itself holds no state that is read back, apart from the address in column 1.
void TfrmKibWizardFTPAccountSetup::FillAlbums() {
    lstAlbums->clear();
    for (const TVeySelectedAlbumRec& a : std::as_const(selectedAlbums_))
        (void)new QTreeWidgetItem(lstAlbums, {a.Name, a.Permalink});
}

// Sets kind and caption together without laying out a page, for use next to ShowPage.
void TfrmKibWizardFTPAccountSetup::SetCancelKind(uint8_t kind) {
    cancelKind_ = kind;
    SetCancelCaption(0, WebAlbumCancelCaption(kind));
}

void TfrmKibWizardFTPAccountSetup::ShowPage(int page) {
    // In these cases the album list ends the wizard: it has Finish but no Back, Cancel or Refresh
    // button. For an existing account in other modes the list is one page among several, and all
    // of them are there.
    const bool addingOrRefreshOnly = mode_ == 3 || newAccount_;
    TJovPageInfoRec info;
    switch (page) {
        case cxtsSelectPhotoSharingSetup:
            info = WebAlbumPage(page, QStringLiteral("Web Album Account Setup"),
                                QStringLiteral("Add, configure or remove web album account"), false,
                                true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        case cxtsSelectPhotoShareAccount:
            info =
                removing_
                    ? WebAlbumPage(page, QStringLiteral("Remove Web Album Account"),
                                   QStringLiteral("Only local accounts will be removed"), true,
                                   false, true, QStringLiteral("&Next"), QStringLiteral("&Close"))
                    : WebAlbumPage(page, QStringLiteral("Existing Web Album Accounts"),
                                   QStringLiteral("Choose an account for configuration"), true,
                                   true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        case cxtsPhotoServiceType:
            // Mode 0 opens the wizard on this page, so there is no start page to go back to.
            info = WebAlbumPage(page, QStringLiteral("Supported Service Provider"),
                                QStringLiteral("Select a web album service provider"), mode_ != 0,
                                true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        case cxtsPhotoServiceInfo:
            info =
                WebAlbumPage(page, QStringLiteral("Web Album Account Properties"),
                             QStringLiteral("Specify web album account details such as login "
                                            "credentials"),
                             true, true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        case cxtsAuthorization:
            info = WebAlbumPage(
                page, QStringLiteral("Authorization Required"),
                QStringLiteral("Pennolo needs your permission to manage your web album "
                               "account"),
                true, true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        case cxtsCompleteAuthorize:
            info =
                WebAlbumPage(page, QStringLiteral("Web Browser Launched"),
                             QStringLiteral("Sign in to your account via web browser to complete "
                                            "authorization"),
                             true, true, true, QStringLiteral("&Next"), QStringLiteral("&Cancel"));
            break;
        // Cancel keeps the meaning Skip if a backup has set it before; any other kind becomes a
        // plain Cancel. StartBackup depends on this and sets Skip before it asks for the page.
        case cxtsProcessing:
            info =
                WebAlbumPage(page, QStringLiteral("Requesting Service"),
                             QStringLiteral("Connecting to server..."), false, false, true,
                             QStringLiteral("&Next"),
                             WebAlbumCancelCaption(cancelKind_ == kWaCancelSkip ? kWaCancelSkip
                                                                                : kWaCancelCancel));
            break;
        case cxtsPhotoAlbumList:
            info = addingOrRefreshOnly
                       ? WebAlbumPage(page, QStringLiteral("Web Album List"),
                                      QStringLiteral("This is the list of web album"), false, true,
                                      false, QStringLiteral("&Finish"), QStringLiteral("&Close"))
                       : WebAlbumPage(page, QStringLiteral("Web Album List"),
                                      QStringLiteral("This is the list of web album"), true, true,
                                      true, QStringLiteral("&Finish"), QStringLiteral("&Cancel"));
            btnRefresh->setVisible(!addingOrRefreshOnly);
            break;
        case cxtsPhotoServiceConfigureType:
            // Mode 2 opens the wizard here, so Back is off; in other modes Back leads to the
            // account list.
            info = WebAlbumPage(page, QStringLiteral("Configure Web Album Account"),
                                QStringLiteral("View or change the settings of existing web album "
                                               "account"),
                                mode_ != 2, true, true, QStringLiteral("&Next"),
                                QStringLiteral("&Cancel"));
            break;
        case cxtsVerifySuccess:
            info =
                WebAlbumPage(page, QStringLiteral("Update Successful"),
                             QStringLiteral("Your web album account info has been successfully "
                                            "updated"),
                             false, false, true, QStringLiteral("&Next"), QStringLiteral("&Close"));
            break;
        case cxtsBackupPhotoSkipOrNext:
            info =
                WebAlbumPage(page, QStringLiteral("Back Up Photos"),
                             QStringLiteral("Retrieve previously shared photos for local backup"),
                             true, true, true, QStringLiteral("&Next"), QStringLiteral("&Skip"));
            break;
        // An unknown page number leaves the present page and cancelKind_ as they are.
        default:
            return;
    }
    const QString cancel = info.Cancel.Caption;
    // The kind is read back from the caption, so acCancelExecute does what the button says. The
    // comparison is exact: a caption other than "&Close" or "&Skip" counts as Cancel.
    cancelKind_ = cancel == QLatin1String("&Close")  ? kWaCancelClose
                  : cancel == QLatin1String("&Skip") ? kWaCancelSkip
                                                     : kWaCancelCancel;
    ApplyPageInfo(info);
}

void TfrmKibWizardFTPAccountSetup::ShowStart() {
    TdmPhotoAlbum* album = dmPhotoAlbum();
    if (album && !album->PhotoServiceAcc().Active())
        album->LoadAccounts();
    // Configuring and removing need at least one stored account. With none, both choices are
    // disabled and the check goes back to adding, so that Next cannot lead to an empty list.
    const bool any = album && album->PhotoServiceAcc().RecordCount() > 0;
    WebAlbumChoiceEnabled(rbConfigureAccount, any);
    WebAlbumChoiceEnabled(rbRemoveAccount, any);
    if (!any)
        rbAddAccount->setChecked(true);
    ShowPage(cxtsSelectPhotoSharingSetup);
}

// Leaves the adding path: newAccount_ is cleared, so later steps treat the chosen account as an
// existing one. removing_ has to be set before FillAccounts and ShowPage, as both read it.
void TfrmKibWizardFTPAccountSetup::ShowAccounts(bool removing) {
    removing_ = removing;
    newAccount_ = false;
    FillAccounts();
    ShowPage(cxtsSelectPhotoShareAccount);
    lstAccounts->setFocus();
}

void TfrmKibWizardFTPAccountSetup::ShowProviders() {
    // Id 0 stands for an account not stored yet. The token and user id go as well, so that nothing
    // from an account looked at before gets into the new one.
    accountId_ = 0;
    edtAccountName->clear();
    edtUserName->clear();
    edtPassword->clear();
    token_.clear();
    userId_.clear();
    if (lstProviders->topLevelItemCount() > 0)
        lstProviders->setCurrentItem(lstProviders->topLevelItem(0));
    ShowPage(cxtsPhotoServiceType);
    lstProviders->setFocus();
}

// Shows the details page, both on the way forward and after a failed request. The fields keep
// their text, so the user can correct it and try again.
void TfrmKibWizardFTPAccountSetup::ShowInfo(QWidget* focus) {
    // A new account takes its method from the provider chosen; a stored one keeps the method
    // LoadAccount read.
    if (accountId_ == 0)
        method_ = FocusedProviderMethod();
    // With browser sign-in the program is not given a user name or password, so the panel is
    // hidden and Validate skips its checks.
    const bool credentials = method_ != kWaMethodBrowser;
    pnlCredentials->setVisible(credentials);
    // The user name of an existing account is shown but cannot be edited.
    edtUserName->setEnabled(newAccount_);
    ShowPage(cxtsPhotoServiceInfo);
    (focus ? focus : edtAccountName)->setFocus();
}

void TfrmKibWizardFTPAccountSetup::ShowProcessing(const QString& status) {
    lblStatus->setText(status);
    // The page is laid out only when it is not up yet. When a token request is followed by an
    // album request, only the status text changes and the buttons stay as they are.
    if (!IsCurrentPage(cxtsProcessing))
        ShowPage(cxtsProcessing);
}

// Refills the list before the page shows, so it matches selectedAlbums_ after loading, storing,
// skipping or a cancelled refresh.
void TfrmKibWizardFTPAccountSetup::ShowAlbumList() {
    FillAlbums();
    ShowPage(cxtsPhotoAlbumList);
}

// 0 means no provider is current; NextPage refuses to go on with it.
int32_t TfrmKibWizardFTPAccountSetup::FocusedProviderId() const {
    const QTreeWidgetItem* item = lstProviders->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

uint8_t TfrmKibWizardFTPAccountSetup::FocusedProviderMethod() const {
    const QTreeWidgetItem* item = lstProviders->currentItem();
    return item ? static_cast<uint8_t>(item->data(1, Qt::UserRole).toInt()) : 0;
}

// Mode 0 adds an account at once, mode 2 configures the one given and mode 3 refreshes it. Other
// modes, and modes 2 and 3 with a kind other than 3, open the start page.
void TfrmKibWizardFTPAccountSetup::Start(uint8_t mode, int32_t id, uint8_t kind) {
    mode_ = mode;
    switch (mode) {
        case 0:
            newAccount_ = true;
            ShowProviders();
            return;
        case 2:
        case 3:
            if (kind == kWaTargetAccount) {
                // The account is loaded first because both the page and the request below work
                // from the fields and members it fills.
                LoadAccount(id);
                if (mode == 2) {
                    ShowPage(cxtsPhotoServiceConfigureType);
                } else {
                    Refresh();
                }
                return;
            }
            // Without an account as its target, mode 2 or 3 has nothing to work on and falls to
            // the start page.
            [[fallthrough]];
        default:
            ShowStart();
            return;
    }
}

int TfrmKibWizardFTPAccountSetup::Execute(uint8_t mode, int32_t id, uint8_t kind) {
    // The first page is chosen before the modal loop begins; in mode 3 the refresh has been
    // requested by then too.
    Start(mode, id, kind);
    return ShowModal();
}

// True only on the adding path and once StoreAccount has taken over an id. An existing account
// that was changed or refreshed gives false.
bool TfrmKibWizardFTPAccountSetup::GetAccountSaved() const {
    return newAccount_ && accountId_ != 0;
}

// taskKey_ does not tell which helper issued it, so the key is offered to both. An empty key means
// no task to cancel.
void TfrmKibWizardFTPAccountSetup::CancelCurrentTask() {
    if (tasks_ && !taskKey_.isEmpty())
        tasks_->CancelPhotoServiceTask(taskKey_);
    if (backup_ && !taskKey_.isEmpty())
        backup_->CancelPhotoServiceTask(taskKey_);
}

// Makes a stored account the wizard's current one: its values go to the fields, its sign-in data
// to the members and its albums to selectedAlbums_. Without the album module nothing changes.
void TfrmKibWizardFTPAccountSetup::LoadAccount(int32_t id) {
    TdmPhotoAlbum* album = dmPhotoAlbum();
    if (!album)
        return;
    album->FocusAccount(id);
    TVeyPhotoServiceAccountRec account;
    TJovExecResultRec read;
    if (const IPtr<ILannixOnlineStorage> storage = WebAlbumStorage())
        storage->ReadPhotoServiceAccount(id, account, read);
    accountId_ = account.Id;
    edtAccountName->setText(account.Name);
    edtUserName->setText(account.UserName);
    edtPassword->setText(account.Password);
    method_ = account.AuthMethod;
    token_ = account.Token;
    userId_ = account.UserId;
    // The provider is not kept in a member of its own. Requests and AccountFromForm read it from
    // this list's current row, so the row must follow the account.
    for (int i = 0; i < lstProviders->topLevelItemCount(); ++i)
        if (lstProviders->topLevelItem(i)->data(0, Qt::UserRole).toInt() == account.HostId)
            lstProviders->setCurrentItem(lstProviders->topLevelItem(i));
    // The filters limit the data set to this account, which is why the loop below can take each
    // row it meets.
    album->FilterWebAlbums(id);
    album->FilterWebGroups(id);
    // The old albums go first; otherwise the list and a backup would mix two accounts.
    selectedAlbums_.clear();
    TClientDataSet& albums = album->WebAlbum();
    for (albums.First(); !albums.Eof(); albums.Next()) {
        TVeySelectedAlbumRec a;
        a.Id = albums.FieldValue(QStringLiteral("CVKDWPAB_ID")).toInt();
        a.Pid = id;
        a.ServerAlbumId = albums.FieldValue(QStringLiteral("CVKDWPAB_ALBUM_ID")).toString();
        a.Name = albums.FieldValue(QStringLiteral("CVKDWPAB_NAME")).toString();
        a.AlbumType = static_cast<uint8_t>(albums.FieldValue(QStringLiteral("AlbumType")).toInt());
        a.Permalink = albums.FieldValue(QStringLiteral("CVKDWPAB_PERMALINK")).toString();
        selectedAlbums_.append(a);
    }
}

// Checks run in the order of the fields, and the first failure shows its message, puts the focus
// on the field and stops. Nothing is changed, so the check can run again on every Next.
bool TfrmKibWizardFTPAccountSetup::Validate() {
    const auto refuse = [this](const QString& text, QLineEdit* edit) {
        ShowInfoMessage(text, this);
        edit->setFocus();
        return false;
    };
    const QString name = edtAccountName->text().trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("Please enter a valid %1.").arg(kWaAccountNameLabel),
                      edtAccountName);
    // The name may already belong to this very account: when account 7 keeps its name, existing is
    // 7 and the name passes. For a new account accountId_ is 0, so a name held by account 7 is
    // refused.
    int32_t existing = 0;
    if (dmImageUploadMethod() && dmImageUploadMethod()->FindPhotoServiceAccount(name, existing) &&
        existing != accountId_)
        return refuse(QStringLiteral("This %1 has already existed. Please enter a different name.")
                          .arg(kWaAccountNameLabel),
                      edtAccountName);
    // The checks of the credentials follow what the page shows, so a hidden user name or password
    // cannot block browser sign-in.
    const bool credentials = pnlCredentials->isVisibleTo(this);
    if (credentials && edtUserName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Username")),
                      edtUserName);
    // Only a new account can become a duplicate here, since the user name of an existing one
    // cannot be edited.
    if (newAccount_ && credentials && FocusedProviderId() != 0 &&
        HasAccountOf(FocusedProviderId(), edtUserName->text().trimmed()))
        return refuse(QStringLiteral("This web album account has already been set up."),
                      edtUserName);
    // A password made of spaces alone is refused, but spaces around a real password are kept:
    // AccountFromForm stores it untrimmed.
    if (credentials && edtPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Password")),
                      edtPassword);
    return true;
}

// Chooses the next step by sign-in method. Browser accounts go to the authorization page, password
// accounts are checked or asked for albums directly, and other methods fetch a token first.
void TfrmKibWizardFTPAccountSetup::AfterValidation() {
    switch (method_) {
        case kWaMethodBrowser:
            // The label shows rich text, so the name is escaped; a name such as "<b>" would
            // otherwise be read as markup.
            lblAuthorization->setText(
                QStringLiteral(
                    "Pennolo needs your authorization in order to publish or manage photos in "
                    "your web album account below: <br><br><b>%1</b><br><br>Authorizing Pennolo "
                    "is a very simple process which takes place in your web browser (which "
                    "would be launched automatically in the next step). You have to sign in to "
                    "your account, and authorize Pennolo the right of accessing your account. "
                    "When you're done, return to Pennolo to complete the account setup.")
                    .arg(edtAccountName->text().trimmed().toHtmlEscaped()));
            ShowPage(cxtsAuthorization);
            return;
        case kWaMethodPassword:
            // An existing account only has its credentials checked, and Verified stores the
            // change. Its albums are not fetched again.
            if (!newAccount_) {
                ShowProcessing(QStringLiteral("Verifying user info..."));
                if (tasks_)
                    taskKey_ = tasks_->VerifyPhotoServiceUser(accountId_, edtUserName->text(),
                                                              edtPassword->text());
                return;
            }
            // For a new password account the album request doubles as the check of the
            // credentials; there is no token or user id to send yet.
            RequestAlbums(method_, QString(), edtUserName->text(), edtPassword->text(), QString());
            return;
        default:
            RequestToken();
            return;
    }
}

// The login is posted rather than started here, so the processing page is set up and this handler
// has returned before FormMessage makes the request.
void TfrmKibWizardFTPAccountSetup::RequestToken() {
    ShowProcessing(QStringLiteral("Retrieving authentication token..."));
    (void)PostMessage(Handle(), kWebAlbumStartStep, 0, 0);
}

// Builds the sign-in record and starts the request; AlbumsArrived gets the answer. For a new
// account accountId_ is still 0. The key returned is kept so that Cancel can reach the task.
void TfrmKibWizardFTPAccountSetup::RequestAlbums(uint8_t method, const QString& token,
                                                 const QString& userName, const QString& password,
                                                 const QString& userId) {
    ShowProcessing(QStringLiteral("Retrieving photo album list..."));
    if (!tasks_)
        return;
    TVeyPhotoServiceAuthenticateRec auth;
    auth.AuthMethod = method;
    auth.Token = token;
    auth.UserName = userName;
    auth.Password = password;
    taskKey_ = tasks_->GetPhotoAlbumList(accountId_, FocusedProviderId(), userId, auth);
}

void TfrmKibWizardFTPAccountSetup::Refresh() {
    // Set before the request, because Cancel and AlbumsArrived read it to tell a refresh from the
    // adding of an account.
    refreshing_ = true;
    RequestAlbums(method_, token_, edtUserName->text(), edtPassword->text(), userId_);
}

// Gathers the account as it now stands in the fields and members. The lists of albums and groups
// stay empty; AlbumsArrived adds them before it stores.
TVeyPhotoServiceAccountRec TfrmKibWizardFTPAccountSetup::AccountFromForm() const {
    TVeyPhotoServiceAccountRec account;
    account.Id = accountId_;
    account.Name = edtAccountName->text().trimmed();
    account.AuthMethod = method_;
    account.Token = token_;
    // Browser accounts are stored without user name and password, whatever text the hidden fields
    // may still hold from another account.
    account.UserName = method_ == kWaMethodBrowser ? QString() : edtUserName->text().trimmed();
    account.Password = method_ == kWaMethodBrowser ? QString() : edtPassword->text();
    account.UserId = userId_;
    account.HostId = FocusedProviderId();
    return account;
}

// Saves the account to the store and then mirrors it in the album module's data sets. With
// updateOnly the album and group rows are left alone; otherwise they are replaced by those in the
// record. False means the store was missing or refused, and then the data sets are untouched.
bool TfrmKibWizardFTPAccountSetup::StoreAccount(bool updateOnly,
                                                TVeyPhotoServiceAccountRec& account) {
    const IPtr<ILannixOnlineStorage> storage = WebAlbumStorage();
    TJovExecResultRec stored;
    if (!storage || !storage->SavePhotoServiceAccount(updateOnly, account, stored))
        return false;
    // The id is taken from the record after the save, and the rows below are tied to it.
    // GetAccountSaved relies on it as well.
    accountId_ = account.Id;
    // Without the album module the account counts as stored, since the store itself has it.
    TdmPhotoAlbum* album = dmPhotoAlbum();
    if (!album)
        return true;
    // The data sets are opened before rows are written to them or their filters are set.
    if (!album->PhotoServiceAcc().Active())
        album->LoadAccounts();
    album->SaveAccountRow(account.HostId, account.Name, account.Id, account.AuthMethod,
                          account.Homepage, account.Password, account.UserName, account.UserId,
                          account.Token);
    if (!album->WebAlbum().Active())
        album->LoadWebAlbums();
    if (!album->WebGroup().Active())
        album->LoadWebGroups();
    album->FilterWebAlbums(account.Id);
    album->FilterWebGroups(account.Id);
    if (updateOnly)
        return true;
    // The old rows are removed first, so albums that no longer exist at the service do not stay
    // behind.
    album->RemoveAccountWebAlbums(account.Id);
    selectedAlbums_.clear();
    for (const TVeyPhotoServiceAlbumRec& a : std::as_const(account.Albums)) {
        TVeySelectedAlbumRec selected;
        selected.Id = a.Id;
        selected.Pid = account.Id;
        selected.ServerAlbumId = a.ServerAlbumId;
        // The service's default album has a special key. It gets type 4, a fixed name and the key
        // VEY_DEFAULT_ALBUM in the data set; other albums get type 5 and keep their own title and
        // key.
        const bool isDefault = VeyIsDefaultAlbumKey(a.ServerAlbumId);
        selected.AlbumType = isDefault ? 4 : 5;
        selected.Name = isDefault ? QStringLiteral(":: Default ::") : a.Title;
        selected.Permalink = a.Permalink;
        selectedAlbums_.append(selected);
        album->SaveWebAlbumRow(isDefault ? QStringLiteral("VEY_DEFAULT_ALBUM") : a.ServerAlbumId,
                               selected.Name, a.Id, account.Id, a.Permalink, a.Description);
    }
    // Groups are replaced in the same way as albums, removed first and then written from the
    // answer.
    album->RemoveAccountWebGroups(account.Id);
    for (const TVeyPhotoServiceGroupRec& g : std::as_const(account.Groups))
        (void)album->SaveWebGroupRow(g.GroupId, g.Name, g.Id, account.Id, g.Description);
    return true;
}

void TfrmKibWizardFTPAccountSetup::RemoveFocusedAccount() {
    const QTreeWidgetItem* item = lstAccounts->currentItem();
    if (!item)
        return;
    // The removal itself is posted, because FillAccounts clears the list and so deletes the very
    // item whose click is being handled here.
    if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(item->text(0)),
                 this) != mrYes)
        return;
    (void)PostMessage(Handle(), kWebAlbumRemoveConfirmed,
                      static_cast<WPARAM>(item->data(0, Qt::UserRole).toInt()), 0);
}

// Waits without freezing the window: events are handled in slices of up to 20 ms until the time is
// over. Clicks and messages that arrive meanwhile are handled too, so the page may have changed
// when this returns.
void TfrmKibWizardFTPAccountSetup::Pause(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Starts the download of the thumbnails of all albums in selectedAlbums_. The progress comes back
// as events; the wizard stays on the processing page until the backup ends or is skipped.
void TfrmKibWizardFTPAccountSetup::StartBackup() {
    // The counter and the failures belong to one backup, so both are reset before the first event
    // can arrive.
    albumCounter_ = 0;
    backupFailures_.clear();
    // Set before the page shows, because ShowPage keeps Skip only if it is already in force. Skip
    // then leads to the album list instead of back to the account's details.
    SetCancelKind(kWaCancelSkip);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->show();
    ShowProcessing(QStringLiteral("Retriving lists of photo thumbnails to be downloaded..."));
    SetCancelKind(kWaCancelSkip);
    TVeyRoTaskPhotoImportInfoRec request;
    request.Accounts.append({accountId_, selectedAlbums_});
    request.ThumbnailOnly = 1;
    // An empty key means no task was started, be it for want of a helper or because the helper
    // gave none. No end event will come then, so the page has to be left here.
    taskKey_ = backup_ ? backup_->BackupPhotos(request) : QString();
    if (taskKey_.isEmpty()) {
        // Nothing runs: the albums are there all the same.
        pbProgress->hide();
        ShowInfoMessage(QStringLiteral("The photos cannot be backed up now; you may back them up "
                                       "later with Backup Photo."),
                        this);
        ShowAlbumList();
    }
}

// Runs the wizard's own messages on its window and hands unknown ones to the base class. They
// arrive posted, from a step that had to return first, or sent, from the helpers' events.
LRESULT TfrmKibWizardFTPAccountSetup::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case kWebAlbumGotoPage:
            switch (wParam) {
                case kWaGotoInfo:
                    ShowInfo();
                    break;
                case kWaGotoAuthorization:
                    ShowPage(cxtsAuthorization);
                    break;
                case kWaGotoBrowserLaunched:
                    ShowPage(cxtsCompleteAuthorize);
                    break;
                case kWaGotoAlbumList:
                    ShowAlbumList();
                    break;
                case kWaGotoUpdated:
                    ShowPage(cxtsVerifySuccess);
                    break;
                default:
                    break;
            }
            return 0;
        case kWebAlbumStartStep:
            // Browser accounts log in with empty credentials, as the user has signed in on the web
            // page; for other methods the text of the fields goes along.
            if (wParam == 0 && tasks_) {
                const bool browser = method_ == kWaMethodBrowser;
                taskKey_ = tasks_->LoginPhotoService(FocusedProviderId(),
                                                     browser ? QString() : edtUserName->text(),
                                                     browser ? QString() : edtPassword->text());
            } else if (wParam == 1) {
                pbProgress->show();
            }
            return 0;
        case kWebAlbumRemoveConfirmed:
            if (TdmPhotoAlbum* album = dmPhotoAlbum())
                album->DeleteWebPhotoAccount(static_cast<int32_t>(wParam));
            // The main window is told after the account is deleted. A removal sends 0 where
            // AlbumsArrived sends the id of the account it stored.
            if (const HWND main = KibMainMessageWindow())
                (void)SendMessage(main, WM_KIB_MAIN_WEBALBUM_REFRESH, 0, 1);
            // The list is read again, which also makes the first remaining account the current
            // one.
            FillAccounts();
            return 0;
        case kWebAlbumTaskEvent: {
            std::lock_guard guard(eventLock_);
            TaskEvent(static_cast<int>(wParam), lParam);
            return 0;
        }
        default:
            return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    }
}

void TfrmKibWizardFTPAccountSetup::TaskEvent(int code, LPARAM record) {
    // An answer that comes after the user cancelled its request changes nothing.
    if ((code == kWaEventVerified || code == kWaEventAuthorized) && !IsCurrentPage(cxtsProcessing))
        return;
    // Each case casts lParam to the type that AttachEvents sent with the code; a new code needs
    // its type set in both places.
    switch (code) {
        case kWaEventStartAuthorize:
            StartAuthorized(*reinterpret_cast<const TKibRoTaskStartAuthorizeResultRec*>(record));
            return;
        case kWaEventAuthorized:
            Authorized(*reinterpret_cast<const TVeyRoTaskAccountAuthorizeCompleteRec*>(record));
            return;
        case kWaEventVerified:
            Verified(record != 0);
            return;
        case kWaEventAlbumBegin: {
            const auto& album = *reinterpret_cast<const TVeyRoTaskTotalPhotoInAlbumRec*>(record);
            // The bar is filled for the album before and then starts again at 0 with the new
            // album's photo count. For the second of three albums with 40 photos the text says
            // "Web Album(2 of 3)" and "Downloading 0 of 40 photo thumbnails."
            pbProgress->setValue(pbProgress->maximum());
            ++albumCounter_;
            pbProgress->setRange(0, album.PhotoCount);
            pbProgress->setValue(0);
            QString name;
            // The event brings only the album's id, so the name is looked up in the albums the
            // backup was started with. An id not found there gives an empty name.
            for (const TVeySelectedAlbumRec& a : std::as_const(selectedAlbums_))
                if (a.Id == album.Album.AlbumId)
                    name = a.Name;
            albumHeading_ = QStringLiteral("Web Album(%1 of %2):\r\n%3")
                                .arg(albumCounter_)
                                .arg(selectedAlbums_.size())
                                .arg(name);
            // An album that failed is noted and the backup goes on; the notes are shown together
            // at the end.
            if (!album.Error.isEmpty())
                backupFailures_.append(QStringLiteral("Web album %1: %2").arg(name, album.Error));
            lblStatus->setText(albumHeading_ + QStringLiteral("\r\n") +
                               QStringLiteral("Downloading %1 of %2 photo thumbnails.")
                                   .arg(0)
                                   .arg(album.PhotoCount));
            return;
        }
        case kWaEventProgress:
            pbProgress->setValue(static_cast<int>(record));
            return;
        case kWaEventPhotoSaved:
            // The bar is also the counter for the text. A failed photo moves it too, so after one
            // saved and one failed photo the next saved one is reported as the third.
            pbProgress->setValue(pbProgress->value() + 1);
            lblStatus->setText(albumHeading_ + QStringLiteral("\r\n") +
                               QStringLiteral("Downloading %1 of %2 photo thumbnails.")
                                   .arg(pbProgress->value())
                                   .arg(pbProgress->maximum()));
            if (const HWND main = KibMainMessageWindow())
                (void)SendMessage(main, kWebAlbumMainChanged, 0, 0);
            return;
        case kWaEventPhotoFailed:
            // The text is copied, since the address sent is valid only during this message.
            backupFailures_.append(*reinterpret_cast<const QString*>(record));
            pbProgress->setValue(pbProgress->value() + 1);
            return;
        case kWaEventBackupDone:
            // The result is reported while the processing page is still up, and only then does the
            // album list take its place.
            if (backupFailures_.isEmpty())
                lblStatus->setText(
                    QStringLiteral("All photo thumbnails have been downloaded successfully."));
            else
                ReportBackupFailures();
            // The photo tags are read again if their module is there, after the downloads have
            // ended.
            if (dmPhotoTag())
                dmPhotoTag()->Reload();
            // The processing page is shared with plain requests, which do without this bar.
            pbProgress->hide();
            ShowAlbumList();
            return;
        default:
            return;
    }
}

// The account is kept with its albums; what did not come is said before
// the album list shows.
void TfrmKibWizardFTPAccountSetup::ReportBackupFailures() {
    // At most five failures are listed. With eight, the message shows the first five and then "and
    // 3 more."; with five or fewer there is no such line.
    constexpr qsizetype kShown = 5;
    QStringList lines{QStringLiteral("Some photo thumbnails could not be downloaded:")};
    lines += backupFailures_.mid(0, kShown);
    if (backupFailures_.size() > kShown)
        lines << QStringLiteral("and %1 more.").arg(backupFailures_.size() - kShown);
    lblStatus->setText(lines.front());
    ShowInfoMessage(lines.join(QStringLiteral("\r\n")), this);
}

// Second step of the browser sign-in: the address has been prepared, the browser is opened on it,
// and the wizard waits on a page for the user to come back and press Next.
void TfrmKibWizardFTPAccountSetup::StartAuthorized(const TKibRoTaskStartAuthorizeResultRec& r) {
    // Every way out shows a page, which sets the buttons again that NextPage had switched off.
    // Only a real failure brings a message; another result just returns to the authorization page.
    if (r.Status.Result != kKibTaskSucceeded) {
        if (r.Status.Result == kKibTaskFailed && r.Status.Error)
            ShowErrorMessage(r.Status.Error->GetText(), this);
        ShowPage(cxtsAuthorization);
        return;
    }
    if (WebAlbumAddressOpener())
        WebAlbumAddressOpener()(r.Address);
    else if (dmApplicationMain())
        dmApplicationMain()->ShellOpen(r.Address, false);
    ShowPage(cxtsCompleteAuthorize);
}

// The token request has been answered, for browser sign-in as well as for methods that log in with
// credentials. A new account goes on to its album list, while an existing one only has its new
// token stored.
void TfrmKibWizardFTPAccountSetup::Authorized(const TVeyRoTaskAccountAuthorizeCompleteRec& r) {
    switch (r.Result.Result) {
        case kKibTaskSucceeded: {
            lblStatus->setText(QStringLiteral("Authentication token successfully retrieved."));
            // Leaves the status text up for a second before the page or the text changes.
            Pause(1000);
            // The user id and the token are set before AccountFromForm runs, since it copies both
            // into the record to be stored.
            userId_ = r.UserInfo.Text1;
            token_ = r.UserInfo.Text3;
            if (!newAccount_) {
                TVeyPhotoServiceAccountRec account = AccountFromForm();
                if (!StoreAccount(true, account)) {
                    ShowErrorMessage(QStringLiteral("The web album account could not be stored."),
                                     this);
                    ShowInfo();
                    return;
                }
                ShowPage(cxtsVerifySuccess);
                return;
            }
            RequestAlbums(method_, token_, QString(), QString(), userId_);
            return;
        }
        case kKibTaskFailed:
            ShowErrorMessage(r.Result.Message, this);
            // Goes back to the page where the user can try again: the authorization for browser
            // accounts, the details for those with a password.
            if (method_ == kWaMethodBrowser)
                ShowPage(cxtsAuthorization);
            else
                ShowInfo();
            return;
        // Other results, a cancelled task among them, change nothing here.
        default:
            return;
    }
}

// Answers the check AfterValidation asked for on an existing password account. The new values are
// stored only after the service has accepted them; on a refusal the user returns to the details
// with the text intact.
void TfrmKibWizardFTPAccountSetup::Verified(bool verified) {
    if (!verified) {
        ShowErrorMessage(QStringLiteral("Your user info may be incorrect or you may have "
                                        "insufficient user privilege. Please verify your user "
                                        "info or user privilege and try again."),
                         this);
        ShowInfo();
        return;
    }
    TVeyPhotoServiceAccountRec account = AccountFromForm();
    // updateOnly is true, so the stored albums and groups stay as they were.
    if (!StoreAccount(true, account)) {
        ShowErrorMessage(QStringLiteral("The web album account could not be stored."), this);
        ShowInfo();
        return;
    }
    ShowPage(cxtsVerifySuccess);
}

// Ends both the adding of an account and a refresh. The answer is stored together with its albums
// and groups, the main window is told, and the next page depends on which of the two it was.
void TfrmKibWizardFTPAccountSetup::AlbumsArrived(const TVeyRoTaskGetAlbumCompleteRec& r) {
    if (!IsCurrentPage(cxtsProcessing))
        return;  // cancelled: the user is elsewhere already
    // The flag is cleared at once and its old value kept, so that a later Cancel is not taken for
    // the cancelling of this refresh.
    const bool wasRefreshing = std::exchange(refreshing_, false);
    if (r.Status.Result == kKibTaskCancelled)
        return;  // the cancel already chose the page
    if (r.Status.Result != kKibTaskSucceeded) {
        // The record keeps its default values when the status brings no error object, and then no
        // message is shown either.
        TKibErrorInfoRec error;
        if (r.Status.Error)
            r.Status.Error->GetErrorInfo(error);
        // A cancellation reported as an error is not shown as one.
        if (error.ErrorType != kWaCodeCancelled && r.Status.Error)
            ShowErrorMessage(r.Status.Error->GetText(), this);
        const bool userName =
            error.ErrorType == kWaCodeBadUser || error.ErrorType == kWaCodeUnknownUser;
        ShowInfo(userName && pnlCredentials->isVisibleTo(this) ? edtUserName : edtAccountName);
        return;
    }
    // An account without albums is stored too: the service simply has none yet.
    lblStatus->setText(QStringLiteral("Photo album list successfully retrieved."));
    Pause(1000);
    TVeyPhotoServiceAccountRec account = AccountFromForm();
    // Provider 3 has one fixed homepage. For the others the address of the first album that is not
    // the default one is taken; if there is none, the homepage stays empty.
    if (account.HostId == kWaPicasaProvider) {
        account.Homepage = kWaPicasaHomepage;
    } else {
        for (const TVeyPhotoServiceAlbumRec& a : r.Albums)
            if (!VeyIsDefaultAlbumKey(a.ServerAlbumId)) {
                account.Homepage = a.Permalink;
                break;
            }
    }
    // The albums and groups must be in the record before StoreAccount runs, as it replaces the
    // stored rows with exactly these.
    account.Albums = r.Albums;
    account.Groups = r.GroupRecords;
    if (!StoreAccount(false, account)) {
        ShowErrorMessage(
            QStringLiteral("Retrieving photo album list failed. Please try again later."), this);
        ShowInfo();
        return;
    }
    // Sent only after a successful store, so the main window finds the account's new rows when it
    // reloads.
    if (const HWND main = KibMainMessageWindow())
        (void)SendMessage(main, WM_KIB_MAIN_WEBALBUM_REFRESH, static_cast<WPARAM>(accountId_), 1);
    // The backup is offered only after an account has been added. A refresh and mode 3 go straight
    // to the album list.
    if (newAccount_ && !wasRefreshing && mode_ != 3)
        ShowPage(cxtsBackupPhotoSkipOrNext);
    else
        ShowAlbumList();
}

// Decides the next page from the current one and the state. Where a request has to run first, the
// page changes only when its answer arrives.
void TfrmKibWizardFTPAccountSetup::NextPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case cxtsSelectPhotoSharingSetup:
            if (rbAddAccount->isChecked()) {
                // Set before ShowProviders, because the later pages and the checks of the details
                // depend on it.
                newAccount_ = true;
                ShowProviders();
            } else {
                ShowAccounts(rbRemoveAccount->isChecked());
            }
            return;
        case cxtsSelectPhotoShareAccount:
            // Without a current row nothing happens, so an empty account list cannot lead on.
            if (const QTreeWidgetItem* item = lstAccounts->currentItem()) {
                LoadAccount(item->data(0, Qt::UserRole).toInt());
                ShowPage(cxtsPhotoServiceConfigureType);
            }
            return;
        case cxtsPhotoServiceType:
            if (FocusedProviderId() != 0) {
                ShowInfo();
                return;
            }
            // No service ships with the program: without one Next would do nothing.
            if (lstProviders->topLevelItemCount() == 0)
                ShowInfoMessage(
                    QStringLiteral("No web album service is set up. Enter one in \"%1\" and open "
                                   "this wizard again.")
                        .arg(QStandardPaths::writableLocation(
                                 QStandardPaths::GenericConfigLocation) +
                             u'/' + QLatin1String(kVeyPMServicesFile)),
                    this);
            return;
        case cxtsPhotoServiceInfo:
            if (Validate())
                AfterValidation();
            return;
        case cxtsAuthorization:
            // The buttons are cut back while the login is prepared, so that Next does not ask for
            // it twice. StartAuthorized shows a page whatever the result, and that sets them
            // again.
            SetButtonsEnabled(false, false, true);
            if (tasks_)
                taskKey_ = tasks_->PreparePhotoServiceLogin(FocusedProviderId());
            return;
        case cxtsCompleteAuthorize:
            // The user has come back from the browser; whether the authorization was really given
            // shows only in the answer to this request.
            RequestToken();
            return;
        case cxtsPhotoAlbumList:
            FinishWizard();
            return;
        case cxtsPhotoServiceConfigureType:
            // The other choice opens the stored album list first; the request is made by the
            // Refresh button on that page.
            if (rbConfigureProperties->isChecked()) {
                ShowInfo();
            } else {
                ShowAlbumList();
            }
            return;
        case cxtsBackupPhotoSkipOrNext:
            StartBackup();
            return;
        default:
            return;
    }
}

// Back follows the path the user came by, worked out from the state, as no history of pages is
// kept.
void TfrmKibWizardFTPAccountSetup::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case cxtsSelectPhotoShareAccount:
        case cxtsPhotoServiceType:
            ShowStart();
            return;
        case cxtsPhotoServiceInfo:
            // With id 0 the account is new and came from the provider page; a stored one came from
            // the choice between configuring and refreshing.
            if (accountId_ == 0) {
                ShowPage(cxtsPhotoServiceType);
                lstProviders->setFocus();
            } else {
                ShowPage(cxtsPhotoServiceConfigureType);
            }
            return;
        case cxtsAuthorization:
            ShowInfo();
            return;
        case cxtsCompleteAuthorize:
            ShowPage(cxtsAuthorization);
            return;
        case cxtsPhotoAlbumList:
            ShowPage(cxtsPhotoServiceConfigureType);
            return;
        case cxtsPhotoServiceConfigureType:
            // removing_ is passed on unchanged, so the list comes back in the mode it was left in.
            ShowAccounts(removing_);
            return;
        default:
            // The backup page's Back does nothing.
            return;
    }
}

// Does what the present caption of the button says. Close ends the wizard, Skip leads to the album
// list, and Cancel ends the wizard or, while a request runs, only that request.
void TfrmKibWizardFTPAccountSetup::acCancelExecute() {
    switch (cancelKind_) {
        case kWaCancelClose:
            CancelWizard();
            return;
        // Skip serves both the page that offers the backup and the running backup. The account is
        // stored by then, so its albums can be shown in either case.
        case kWaCancelSkip:
            CancelCurrentTask();
            taskKey_.clear();
            pbProgress->hide();
            ShowAlbumList();
            return;
        default:
            if (!IsCurrentPage(cxtsProcessing)) {
                CancelWizard();
                return;
            }
            // The task is cancelled before the page changes. An answer that still comes then finds
            // another page up, and TaskEvent or AlbumsArrived drops it.
            CancelCurrentTask();
            // Mode 3 consists of the refresh alone, so there is no page to return to.
            if (mode_ == 3) {
                CancelWizard();
            } else if (refreshing_) {
                // Cleared here because AlbumsArrived leaves early once the page has changed and
                // would not reset it.
                refreshing_ = false;
                ShowAlbumList();
            } else {
                ShowInfo();
            }
            return;
    }
}

// Connects the wizard with the main functions through two hooks, so other windows can open it
// without knowing its class. Without the main functions nothing is installed.
void InstallKibWebAlbumAccountWizard() {
    TdmMainFunction* functions = dmMainFunction();
    if (!functions)
        return;
    functions->Hooks.RunFtpAccountWizard = [](int mode) {
        TfrmKibWizardFTPAccountSetup wizard;
        // The wizard lives on the stack of this hook, so closing it must not delete it. The hook
        // gives the mode alone, which leaves the account id and its kind at their defaults.
        wizard.SetFreeOnClose(false);
        return wizard.Execute(static_cast<uint8_t>(mode));
    };
    // Photo backups need an account on a photo service.
    functions->Hooks.HasWebAlbumAccount = [] {
        return dmImageUploadMethod() && dmImageUploadMethod()->HasPhotoServiceAccount();
    };
    // Called once both hooks are set, so the actions are brought up to date with them in place.
    functions->UpdateActions();
}
