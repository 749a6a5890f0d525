/*
 * Leads the user through adding, configuring or removing a microblog account, then through
 * optional back-up, follow and share steps. Steps that need the service start a task, show the
 * progress page and return; the answer comes back through the event sink to HandleEvent, whose
 * On... methods pick the next page or task. account_ and provider_ collect the data on the way.
 * mode_ is 0 for adding, 1 for configuring and 2 for removing, and backupStep_ marks the place in
 * the back-up chain. running_ tells whether a task is open, which decides how closing the window
 * is handled.
 */
#include "KibWizardMicroBlogAccount.h"

#include "KibDataMainFunction.h"

#include "DataSetModel.h"
#include "Exception.h"
#include "JebFormBody.h"
#include "KibLibDlg.h"
#include "KibMicroBlogServiceIcon.h"
#include "KibOAuthWebLogin.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcMicroBlogWizard, "tarnwick.publishing.microblogwizard")

namespace {

// Handled in FormMessage. The page switch, the task result and the removal are sent, so they are
// finished when the sender goes on; the progress step is posted and handled later.
constexpr UINT WM_KIB_WIZARD_SHOW_PAGE = 3337;
constexpr UINT WM_KIB_WIZARD_TASK_RESULT = 3338;
constexpr UINT WM_KIB_WIZARD_REMOVE_ITEM = 3339;
constexpr UINT WM_KIB_PROGRESS_STEP = 3391;

// The values are the tab indexes of the pages from BuildPages, so order and count must agree with
// its table of names. kPageUnused gets an empty widget, which keeps the later indexes in place.
enum : int {
    kPageMain = 0,
    kPageSelectSupportedHost = 1,
    kPageSelectExistingAccount = 2,
    kPageAccountInfo = 3,
    kPageUnused = 4,
    kPageProgress = 5,
    kPageAccountSummary = 6,
    kPageDownloadFriends = 7,
    kPageFollowUs = 8,
    kPageStartAuthorize = 9,
    kPageAuthVerifier = 10,
    kPageConfigureSuccess = 11,
    kPageUseOwnAppKey = 12,
};

// Caption kinds of the wizard's buttons.
constexpr uint8_t kNext = 1;
constexpr uint8_t kFinish = 2;
// The two buttons are counted separately: 2 is kFinish for Next and kCancel for Cancel. Where
// kFinish is passed as the cancel kind, the button therefore gets the same kind as with kCancel.
constexpr uint8_t kClose = 1;
constexpr uint8_t kCancel = 2;
constexpr uint8_t kSkip = 3;

constexpr int kFriendCountMax = 9999999;

const QString kAppKeyHint = QStringLiteral("Enter the App Key of your own application");
const QString kProduct = QStringLiteral("Pennolo");

// Takes the place of the built-in sign-in window when set. While it is empty, WebLogin opens
// TfrmKibOAuthWebLogin. It is shared by all instances of the wizard.
TfrmKibWizardMicroBlogAccount::TWebLogin gWebLogin;
// Creates the object that carries out the service requests. Without a factory
// ShowMicroBlogAccountWizard only shows an error and returns mrNone.
std::function<std::unique_ptr<IKibMicroBlogWizardTasks>()> gTasksFactory;

QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Only web addresses open in the browser.
void OpenLink(const QString& address) {
    // Other schemes and empty text are dropped without a message. Comparing with lower case is
    // enough, because QUrl keeps the scheme in lower case.
    const QUrl url(address);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        (void)QDesktopServices::openUrl(url);
}

// Common set-up of the provider and the account grid. The model is set before the connection is
// made, because setModel replaces the selection model and a connection to the old one would be
// lost.
QTableView* Grid(const char* name, TDataSetModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMouseTracking(true);
    // The grid's current row is the data set's focused row.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [model](const QModelIndex& current) {
                         if (current.isValid())
                             model->DataSet().GotoBookmark(model->BookmarkOfRow(current.row()));
                     });
    return grid;
}

// Shows the data set's focused row as the grid's current row.
void FollowCursor(QTableView* grid, TDataSetModel* model) {
    // This is the direction opposite to the connection made in Grid. The model is synchronized
    // first, so that its rows agree with the data set when the bookmark is turned into a row.
    model->Synchronize();
    TClientDataSet& ds = model->DataSet();
    // An empty data set gives -1, and a negative row leaves the grid as it is.
    const int row = ds.IsEmpty() ? -1 : model->RowOfBookmark(ds.GetBookmark());
    if (row >= 0)
        grid->setCurrentIndex(model->index(row, 0));
}

// Takes the fractional part of Now() times 100000, cut to a whole number: a fraction of 0.5 gives
// "50000". The result stays below 100000 and repeats from day to day.
QString InviteTime() {
    const double now = Now();
    const double fraction = now - std::floor(now);
    return QString::number(static_cast<qint64>(fraction * 100000));
}

}  // namespace

void TfrmKibWizardMicroBlogAccount::SetWebLogin(TWebLogin login) {
    gWebLogin = std::move(login);
}

void SetKibMicroBlogWizardTasksFactory(
    std::function<std::unique_ptr<IKibMicroBlogWizardTasks>()> factory) {
    gTasksFactory = std::move(factory);
}

int ShowMicroBlogAccountWizard(uint8_t startKind, int32_t accountId) {
    TdmMicroBlogAccount* data = dmMicroBlogAccount();
    std::unique_ptr<IKibMicroBlogWizardTasks> tasks = gTasksFactory ? gTasksFactory() : nullptr;
    if (!data || !tasks) {
        ShowErrorMessage(QStringLiteral("The microblog account set-up is not available."));
        return mrNone;
    }
    // The accounts are read afresh: another window may have changed them.
    (void)data->Reload();
    // Declared after tasks and therefore destroyed before it, so the wizard's destructor can still
    // detach its event sink from the task object.
    TfrmKibWizardMicroBlogAccount wizard(*tasks, *data);
    // The wizard lives on the stack, so closing it must not delete it.
    wizard.SetFreeOnClose(false);
    // Kind 3 of the list views is the start page.
    return wizard.Execute(startKind == 3 ? 0 : startKind, accountId);
}

// Creation and destruction

TfrmKibWizardMicroBlogAccount::TfrmKibWizardMicroBlogAccount(IKibMicroBlogWizardTasks& tasks,
                                                             TdmMicroBlogAccount& data,
                                                             QWidget* parent)
    : TfrmJovWizard(parent), tasks_(tasks), data_(data) {
    setObjectName(QStringLiteral("frmKibWizardMicroBlogAccount"));
    setWindowTitle(QStringLiteral("Microblog Account Setup"));
    resize(560, 470);
    account_.Token.clear();
    account_.TokenSecret.clear();
    // The pages come before the event sink and the start page, since both work with the controls
    // created here.
    BuildPages();
    connect(acCancel(), &QAction::triggered, this, [this] { PressCancel(); });
    // Verification and friend lists come as message 3338; the rest is
    // handled as it arrives.
    tasks_.SetEventSink([this](const TKibMicroBlogWizardEventRec& event) {
        // The sent message carries the address of the caller's event. That works because
        // SendMessage waits for FormMessage, and Deliver has copied the event into its queue by
        // the time the call returns.
        switch (event.Code) {
            case KibMicroBlogEvent::AccountVerified:
            case KibMicroBlogEvent::FriendListProgress:
            case KibMicroBlogEvent::FriendListComplete:
                (void)SendMessage(Handle(), WM_KIB_WIZARD_TASK_RESULT, event.Code,
                                  reinterpret_cast<LPARAM>(&event));
                break;
            default:
                Deliver(event);
                break;
        }
    });
    RegisterThemeClient();
    // A default; Execute may replace the page before the dialog is shown.
    ShowStartPage();
}

TfrmKibWizardMicroBlogAccount::~TfrmKibWizardMicroBlogAccount() {
    // The sink holds a pointer to this object, so it is removed first; an answer arriving later
    // would otherwise call into a destroyed wizard.
    tasks_.SetEventSink({});
    account_.Picture.clear();
    account_.Picture16.clear();
}

// Creates the controls once, page by page. Texts, buttons and visibility that depend on the mode
// or the provider are set later by the Show... methods.
void TfrmKibWizardMicroBlogAccount::BuildPages() {
    static const char* const kNames[] = {"cxtsMain",
                                         "cxtsSelectSupportedHost",
                                         "cxtsSelectExistingAccount",
                                         "cxtsAccountInfo",
                                         "cxtsUnused",
                                         "cxtsProgressAnimation",
                                         "cxtsAccountSummary",
                                         "cxtsDownloadFriendsSkipOrNext",
                                         "cxtsFollowUs",
                                         "cxtsStartAuthorize",
                                         "cxtsAuthVerifier",
                                         "cxtsConfigureSuccess",
                                         "cxtsUseOwnAppKey"};
    QWidget* pages[13] = {};
    for (int i = 0; i < 13; ++i) {
        // Page 0 is supplied by the base class; the others are new and go to AddPage in index
        // order, which the enumeration above relies on.
        pages[i] = i == 0 ? cxtsMain() : new QWidget;
        pages[i]->setObjectName(QString::fromLatin1(kNames[i]));
        if (i != 0)
            AddPage(pages[i]);
    }

    {  // 0
        auto* layout = new QVBoxLayout(pages[kPageMain]);
        rbNew_ = new QRadioButton(QStringLiteral("Add a new microblog account"));
        rbNew_->setObjectName(QStringLiteral("cxrbNewAccount"));
        rbConfigure_ = new QRadioButton(QStringLiteral("Configure an existing microblog account"));
        rbConfigure_->setObjectName(QStringLiteral("cxrbConfigureAccount"));
        rbRemove_ = new QRadioButton(QStringLiteral("Remove an existing microblog account"));
        rbRemove_->setObjectName(QStringLiteral("cxrbRemoveAccount"));
        for (QRadioButton* option : {rbNew_, rbConfigure_, rbRemove_})
            SetHeadingFont(option);
        // The two notes are members so that ShowStartPage can disable them together with their
        // options.
        lblConfigure_ = Note(QStringLiteral("Change the name, sign-in or message source of a "
                                            "microblog account."),
                             pages[kPageMain]);
        lblRemove_ = Note(QStringLiteral("Remove a microblog account from this computer."),
                          pages[kPageMain]);
        layout->addWidget(rbNew_);
        layout->addWidget(
            Note(QStringLiteral("Set up a microblog account you already have."), pages[kPageMain]));
        layout->addWidget(rbConfigure_);
        layout->addWidget(lblConfigure_);
        layout->addWidget(rbRemove_);
        layout->addWidget(lblRemove_);
        layout->addStretch();
        rbNew_->setChecked(true);
        // The wizard watches its own options; eventFilter turns a double click on one of them into
        // Next.
        for (QRadioButton* option : {rbNew_, rbConfigure_, rbRemove_})
            option->installEventFilter(this);
    }
    {  // 1
        auto* layout = new QVBoxLayout(pages[kPageSelectSupportedHost]);
        // The column order counts: the click handler below addresses the columns by number, and
        // column 3 is hidden because it only holds the address that belongs to the caption in
        // column 2.
        providerModel_ =
            new TDataSetModel(data_.cdsServiceProvider(),
                              {QStringLiteral("ProviderName"), QStringLiteral("ProviderURL"),
                               QStringLiteral("Register"), QStringLiteral("ProviderRegisterURL")},
                              this);
        providerModel_->SetCaptions({QStringLiteral("Name"), QStringLiteral("Homepage"), QString(),
                                     QStringLiteral("Register URL")});
        providerGrid_ = Grid("cxgdbtvMicroBlogServiceProvider", providerModel_,
                             pages[kPageSelectSupportedHost]);
        providerGrid_->setItemDelegateForColumn(
            0, new TKibMicroBlogServiceIconDelegate(QStringLiteral("ProviderId"), providerGrid_));
        providerGrid_->setColumnHidden(3, true);
        providerGrid_->setWordWrap(false);
        providerGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        connect(providerGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                GoNext();
        });
        // Column 1 shows the address it opens. Column 2 shows only a caption, so its address is
        // read from the hidden column 3 of the same row.
        connect(providerGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
            if (index.column() == 1)
                OpenLink(index.data().toString());
            else if (index.column() == 2)
                OpenLink(providerModel_->index(index.row(), 3).data().toString());
        });
        layout->addWidget(providerGrid_);
    }
    {  // 2
        auto* layout = new QVBoxLayout(pages[kPageSelectExistingAccount]);
        accountModel_ =
            new TDataSetModel(data_.cdsMicroBlogAccount(),
                              {QStringLiteral("AccountName"), QStringLiteral("Homepage")}, this);
        accountModel_->SetCaptions({QStringLiteral("Name"), QStringLiteral("Homepage")});
        accountGrid_ =
            Grid("cxgdbtvMicroBlogAccount", accountModel_, pages[kPageSelectExistingAccount]);
        accountGrid_->setItemDelegateForColumn(
            0, new TKibMicroBlogServiceIconDelegate(QStringLiteral("HostId"), accountGrid_));
        // A double click goes on only while configuring; in remove mode the Remove button is the
        // way to act on a row.
        connect(accountGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid() && mode_ == 1)
                GoNext();
        });
        connect(accountGrid_, &QTableView::clicked, this, [](const QModelIndex& index) {
            if (index.column() == 1)
                OpenLink(index.data().toString());
        });
        // There is no member for this button. ShowAccountListPage looks it up by the object name
        // given here, so the name must be changed in both places or in neither.
        auto* remove = new QPushButton(QStringLiteral("&Remove"));
        remove->setObjectName(QStringLiteral("cxgdbtvMicroBlogAccountDelete"));
        connect(remove, &QPushButton::clicked, this, [this] { ConfirmRemoveAccount(); });
        layout->addWidget(accountGrid_);
        layout->addWidget(remove, 0, Qt::AlignRight);
    }
    {  // 3
        auto* layout = new QVBoxLayout(pages[kPageAccountInfo]);
        auto* nameHeading = new QLabel(QStringLiteral("Microblog Account Name"));
        SetHeadingFont(nameHeading);
        edName_ = new QLineEdit;
        edName_->setObjectName(QStringLiteral("cxedAccountName"));
        edName_->setMaxLength(50);
        layout->addWidget(nameHeading);
        layout->addWidget(edName_);
        // Groups username and password, so that ShowAccountPage can hide both with one call for
        // sign-in kinds that use no password.
        credentials_ = new QWidget(pages[kPageAccountInfo]);
        auto* form = new QFormLayout(credentials_);
        auto* heading = new QLabel(QStringLiteral("Username && Password"));
        SetHeadingFont(heading);
        edUser_ = new QLineEdit;
        edUser_->setObjectName(QStringLiteral("cxedUsername"));
        edUser_->setMaxLength(100);
        edPassword_ = new QLineEdit;
        edPassword_->setObjectName(QStringLiteral("cxedPassword"));
        edPassword_->setMaxLength(50);
        edPassword_->setEchoMode(QLineEdit::Password);
        // The caption's && shows as one ampersand, as in a mnemonic text.
        heading->setBuddy(edUser_);
        form->addRow(heading);
        form->addRow(QStringLiteral("Username:"), edUser_);
        form->addRow(QStringLiteral("Password:"), edPassword_);
        layout->addWidget(credentials_);
        auto* buttons = new QHBoxLayout;
        auto* proxy = new QPushButton(QStringLiteral("&Proxy Settings..."));
        proxy->setObjectName(QStringLiteral("btnProxySetting"));
        // The program's proxy set-up command, offered while it can run.
        if (QAction* setup = dmMainFunction() ? dmMainFunction()->acProxySetup : nullptr) {
            proxy->setEnabled(setup->isEnabled());
            // The button follows the command's enabled state. It is also the context object of the
            // connection, which therefore ends with the button, even though the command lives on.
            connect(setup, &QAction::changed, proxy,
                    [proxy, setup] { proxy->setEnabled(setup->isEnabled()); });
            connect(proxy, &QPushButton::clicked, setup, &QAction::trigger);
        } else {
            proxy->setEnabled(false);
        }
        btnVerify_ = new QPushButton(QStringLiteral("&Verify"));
        btnVerify_->setObjectName(QStringLiteral("btnVerifyAccount"));
        // Stays hidden until the password is edited during configuration; the textChanged handler
        // below shows it.
        btnVerify_->setVisible(false);
        buttons->addWidget(proxy);
        buttons->addStretch();
        buttons->addWidget(btnVerify_);
        layout->addLayout(buttons);
        layout->addStretch();
        auto* privacy = Note(
            QStringLiteral("Privacy Policy: Your account password is encrypted and stored in the "
                           "local database, please rest assured that Pennolo will not store your "
                           "account password on the server without your permission."),
            pages[kPageAccountInfo]);
        privacy->setObjectName(QStringLiteral("lblPrivacy"));
        privacy->setStyleSheet(QStringLiteral("color: rgb(85, 85, 85)"));
        layout->addWidget(privacy);
        connect(btnVerify_, &QPushButton::clicked, this, [this] {
            // Makes OnAccountVerified stop after its message instead of storing the account.
            verifyOnly_ = true;
            StartVerify();
        });
        connect(edPassword_, &QLineEdit::textChanged, this, [this] {
            // ClearAccountPage and ConfigureAccount raise loading_ while they fill the edits, so
            // the button appears only when the user changes the password, and only for an existing
            // account with password sign-in.
            if (!loading_ && mode_ == 1 && provider_.AutheticationType == 0)
                btnVerify_->setVisible(true);
        });
    }
    {  // 5
        auto* layout = new QVBoxLayout(pages[kPageProgress]);
        lblProgress_ = Note(QString(), pages[kPageProgress]);
        lblProgress_->setObjectName(QStringLiteral("lblProgressDescription"));
        lblProgress_->setAlignment(Qt::AlignHCenter);
        progress_ = new QProgressBar(pages[kPageProgress]);
        progress_->setObjectName(QStringLiteral("pbStatus"));
        layout->addStretch();
        layout->addWidget(lblProgress_);
        layout->addWidget(progress_);
        layout->addStretch();
    }
    {  // 6
        auto* layout = new QVBoxLayout(pages[kPageAccountSummary]);
        auto* heading = new QLabel(QStringLiteral("Congratulations!"));
        SetHeadingFont(heading);
        layout->addWidget(heading);
        layout->addWidget(Note(QStringLiteral("Your microblog account has been successfully set "
                                              "up. Share Lumivo with your friends and followers:"),
                               pages[kPageAccountSummary]));
        auto* group = new QGroupBox(QStringLiteral("Tweet"));
        auto* inner = new QVBoxLayout(group);
        tweet_ = new QPlainTextEdit;
        tweet_->setObjectName(QStringLiteral("cxmmNormalTweetMessage"));
        inner->addWidget(tweet_);
        layout->addWidget(group);
        shareWithFans_ = new QCheckBox(QStringLiteral("Share Lumivo with friends now"));
        shareWithFans_->setObjectName(QStringLiteral("cxchkShareWithFans"));
        // Checked from the start, so FinishWizard publishes the message unless the user clears the
        // box.
        shareWithFans_->setChecked(true);
        layout->addWidget(shareWithFans_);
    }
    {  // 7
        auto* layout = new QVBoxLayout(pages[kPageDownloadFriends]);
        layout->addWidget(Note(
            QStringLiteral("In the next step your messages, the people you follow and your "
                           "followers are backed up to this computer. You may skip this step."),
            pages[kPageDownloadFriends]));
        // Builds the controls for one list. The last four parameters are references to member
        // pointers that the lambda fills, so the same code serves friends and followers.
        auto row = [&](const char* boxName, const QString& boxText, const char* onlyName,
                       const char* countName, const QString& unit, QCheckBox*& box,
                       QCheckBox*& only, QSpinBox*& count, QLabel*& label) {
            box = new QCheckBox(boxText);
            box->setObjectName(QString::fromLatin1(boxName));
            only = new QCheckBox(QStringLiteral("Only download"));
            only->setObjectName(QString::fromLatin1(onlyName));
            count = new QSpinBox;
            count->setObjectName(QString::fromLatin1(countName));
            // The count starts at 1 because NextPage gives 0 and -1 meanings of their own in the
            // limits: no limit and no download.
            count->setRange(1, kFriendCountMax);
            count->setValue(100);
            label = new QLabel(unit);
            auto* line = new QHBoxLayout;
            line->addSpacing(20);
            line->addWidget(only);
            line->addWidget(count);
            line->addWidget(label);
            line->addStretch();
            layout->addWidget(box);
            layout->addLayout(line);
            connect(box, &QCheckBox::toggled, this, [this] { UpdateBackupOptions(); });
            connect(only, &QCheckBox::toggled, this, [this] { UpdateBackupOptions(); });
        };
        row("cxchkDownloadFriend", QStringLiteral("Download friend list"),
            "cxchkOnlyDownloadSpecificFriend", "cxsedFriendCount", QStringLiteral("friends"),
            downloadFriend_, onlyFriend_, friendCount_, lblFriends_);
        row("cxchkDownloadFollower", QStringLiteral("Download follower list"),
            "cxchkOnlyDownloadSpecificFollower", "cxsedFollowerCount", QStringLiteral("followers"),
            downloadFollower_, onlyFollower_, followerCount_, lblFollowers_);
        layout->addStretch();
        // The signals fire only on later changes, so the enabled states are set once by hand.
        UpdateBackupOptions();
    }
    {  // 8
        auto* layout = new QVBoxLayout(pages[kPageFollowUs]);
        lblFollowUs_ = Note(QString(), pages[kPageFollowUs]);
        lblFollowUs_->setObjectName(QStringLiteral("lblFollowUs"));
        layout->addWidget(lblFollowUs_);
        layout->addStretch();
    }
    {  // 9
        auto* layout = new QVBoxLayout(pages[kPageStartAuthorize]);
        lblAuthorize_ = Note(QString(), pages[kPageStartAuthorize]);
        lblAuthorize_->setObjectName(QStringLiteral("jvllblAuthorizeInfo"));
        lblAuthorize_->setTextFormat(Qt::RichText);
        layout->addWidget(lblAuthorize_);
        layout->addStretch();
    }
    {  // 10
        auto* layout = new QVBoxLayout(pages[kPageAuthVerifier]);
        lblVerifierInfo_ = Note(QString(), pages[kPageAuthVerifier]);
        lblVerifierInfo_->setObjectName(QStringLiteral("lblAuthVerifierInfo"));
        lblVerifier_ = new QLabel(QStringLiteral("Verification Code:"));
        edVerifier_ = new QLineEdit;
        edVerifier_->setObjectName(QStringLiteral("cxtedAuthVerifier"));
        edVerifier_->setMaxLength(100);
        layout->addWidget(lblVerifierInfo_);
        layout->addWidget(lblVerifier_);
        layout->addWidget(edVerifier_);
        layout->addStretch();
    }
    {  // 11
        auto* layout = new QVBoxLayout(pages[kPageConfigureSuccess]);
        layout->addWidget(Note(QStringLiteral("Your microblog account settings have been verified "
                                              "and updated successfully."),
                               pages[kPageConfigureSuccess]));
        layout->addStretch();
    }
    {  // 12
        auto* layout = new QVBoxLayout(pages[kPageUseOwnAppKey]);
        rbSystemKey_ = new QRadioButton(QStringLiteral("Set Lumivo as message source"));
        rbSystemKey_->setObjectName(QStringLiteral("cxrbUseSystemAppKey"));
        rbOwnKey_ = new QRadioButton(QStringLiteral("Set my own custom message source"));
        rbOwnKey_->setObjectName(QStringLiteral("cxrbUseOwnAppKey"));
        rbSystemKey_->setChecked(true);
        edAppKey_ = new QLineEdit;
        edAppKey_->setObjectName(QStringLiteral("cxbedAppKey"));
        edAppKey_->setMaxLength(32);
        // For the hint in this field: eventFilter removes it on focus or mouse press and restores
        // it when the field is left empty.
        edAppKey_->installEventFilter(this);
        edAppSecret_ = new QLineEdit;
        edAppSecret_->setObjectName(QStringLiteral("cxtedPrivateKey"));
        edAppSecret_->setEchoMode(QLineEdit::Password);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("App Key:"), edAppKey_);
        form->addRow(QStringLiteral("App Secret:"), edAppSecret_);
        layout->addWidget(rbSystemKey_);
        layout->addWidget(Note(QStringLiteral("Messages you publish show Lumivo as their source."),
                               pages[kPageUseOwnAppKey]));
        layout->addWidget(rbOwnKey_);
        layout->addLayout(form);
        layout->addStretch();
        connect(rbOwnKey_, &QRadioButton::toggled, this, [this] { UpdateKeyEdits(); });
        // State 1 becomes 3 once something other than blanks is typed, and 3 becomes 1 when the
        // field is emptied. textEdited reports only the user's input, so the setText calls in
        // SetAppKeyHint and ConfigureAccount do not change the state.
        connect(edAppKey_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (appKeyState_ == 1 && !text.trimmed().isEmpty())
                appKeyState_ = 3;
            else if (appKeyState_ == 3 && text.isEmpty())
                appKeyState_ = 1;
        });
        UpdateKeyEdits();
    }
}

// Pages

void TfrmKibWizardMicroBlogAccount::ShowPage(int index) {
    (void)SendMessage(Handle(), WM_KIB_WIZARD_SHOW_PAGE, static_cast<WPARAM>(index), 0);
}

// Runs inside the handler of WM_KIB_WIZARD_SHOW_PAGE. ShowPage sends that message and waits, so
// the page has changed when it returns and the titles and buttons set next belong to the new page.
void TfrmKibWizardMicroBlogAccount::ApplyPage(int index) {
    cxpcWizardPage()->setCurrentIndex(index);
}

void TfrmKibWizardMicroBlogAccount::SetButtons(bool back, bool next, bool cancel, uint8_t nextKind,
                                               uint8_t cancelKind) {
    // ApplyPageInfo takes a whole page record, so the current title and description are read back
    // and passed along unchanged. PageIndex is -1 because the page itself is switched by ShowPage.
    TJovPageInfoRec info;
    info.PageIndex = -1;
    info.Title = lblPageMainTitle()->text();
    info.Description = lblPageDescription()->text();
    info.Back = {back, 1, QString(), true};
    info.Next = {next, nextKind, QString(), true};
    info.Cancel = {cancel, cancelKind, QString(), true};
    ApplyPageInfo(info);
}

void TfrmKibWizardMicroBlogAccount::SetTitle(const char* title, const char* description) {
    SetPageTitle(QString::fromUtf8(title), QString::fromUtf8(description));
}

void TfrmKibWizardMicroBlogAccount::SetProgressText(const QString& text) {
    // setText alone would only schedule a repaint. Drawing at once shows the text even if the code
    // goes on without returning to the event loop.
    lblProgress_->setText(text);
    lblProgress_->repaint();
}

// Only Cancel while a request runs.
void TfrmKibWizardMicroBlogAccount::ShowProgressPage() {
    // Callers set running_ and start the task after this, so an answer that arrives during the
    // task call already finds the progress page in place.
    ShowPage(kPageProgress);
    SetButtons(false, false, true, kNext, kCancel);
}

void TfrmKibWizardMicroBlogAccount::ShowStartPage() {
    ShowPage(kPageMain);
    SetTitle("Microblog Account Setup", "Add, configure or remove microblog account");
    SetButtons(false, true, true, kNext, kFinish);
    const bool any = !data_.cdsMicroBlogAccount().IsEmpty();
    for (QWidget* w :
         std::initializer_list<QWidget*>{rbConfigure_, lblConfigure_, rbRemove_, lblRemove_})
        w->setEnabled(any);
    // If the last account was removed with Remove still checked, the choice falls back to Add, so
    // Next does not act on a disabled option.
    if ((rbConfigure_->isChecked() || rbRemove_->isChecked()) && !any)
        rbNew_->setChecked(true);
}

void TfrmKibWizardMicroBlogAccount::ShowProviderPage(bool focusGrid) {
    ShowPage(kPageSelectSupportedHost);
    // No provider to choose: the page says so instead of offering Next.
    const bool none = data_.cdsServiceProvider().IsEmpty();
    SetTitle("Supported Service Provider", none ? "No microblog service provider is available yet"
                                                : "Select a microblog service provider");
    // Back leads to the start page, which belongs to the path only for start kind 0. When the
    // wizard was opened directly for adding, this page is the first.
    SetButtons(startKind_ == 0, !none, true, kNext, kFinish);
    providerGrid_->setEnabled(!none);
    // Shows the provider the data set is on, for example the first one after StartAdd.
    FollowCursor(providerGrid_, providerModel_);
    if (focusGrid)
        providerGrid_->setFocus();
}

void TfrmKibWizardMicroBlogAccount::ShowAccountPage() {
    ShowPage(kPageAccountInfo);
    SetTitle("Microblog Account Properties",
             "Specify microblog account details such as login credentials");
    // Start kind 1 skips the start page but still passes the provider page, so there is a page to
    // return to. Start kind 2 begins here and gets no Back.
    SetButtons(startKind_ == 0 || startKind_ == 1, true, true, kNext, kFinish);
    const bool password = provider_.AutheticationType == 0;
    credentials_->setVisible(password);
    // This method only hides the button; an edit of the password shows it.
    if (!password || mode_ != 1)
        btnVerify_->setVisible(false);
    // The username can be entered only for a new account; when configuring it stays as stored.
    edUser_->setEnabled(mode_ == 0);
    // With start kind 2 ConfigureAccount comes here before ShowModal, when the dialog is not yet
    // on screen.
    if (isVisible())
        edName_->setFocus();
}

void TfrmKibWizardMicroBlogAccount::ShowMessageSourcePage() {
    ShowPage(kPageUseOwnAppKey);
    SetTitle("Message Source", "Use default or your own custom message source");
    SetButtons(true, true, true, kNext, kFinish);
    // An existing account with a stored secret but no key gets the hint in the key field, which
    // also sets appKeyState_ to 1, so ValidateMessageSource asks for a key.
    if (mode_ == 1 && account_.AppKey.isEmpty() && !account_.PrivateKey.isEmpty())
        SetAppKeyHint(true);
    UpdateKeyEdits();
}

void TfrmKibWizardMicroBlogAccount::ShowAuthorizePage() {
    ShowPage(kPageStartAuthorize);
    SetTitle("Authorization Required",
             "Pennolo needs your permission to manage your microblog account");
    // The label shows rich text and the name was typed by the user, so it is escaped; a name such
    // as "A<b" would otherwise be read as markup.
    lblAuthorize_->setText(
        QStringLiteral(
            "Pennolo needs your authorization in order to publish or manage messages in your "
            "microblog account: <br><br><b>%1</b><br><br>Authorizing Pennolo is a very simple "
            "process which takes place in your web browser (which would be launched automatically "
            "in the next step). You have to sign in to your account, and authorize Pennolo the "
            "right of accessing your account. When you're done, return to Pennolo to complete the "
            "account setup.")
            .arg(edName_->text().toHtmlEscaped()));
    SetButtons(true, true, true, kNext, kFinish);
}

void TfrmKibWizardMicroBlogAccount::ShowVerifierPage() {
    // Emptied on each visit, so a code from an earlier attempt is not sent along with a new token.
    edVerifier_->clear();
    ShowPage(kPageAuthVerifier);
    SetTitle("Enter Verification Code", "Please enter the verification code on the web page");
    SetButtons(true, true, true, kNext, kFinish);
    // For sign-in kind 2 the edit is hidden and cannot take the focus. isVisibleTo looks at the
    // edit's own state, which isVisible would mix with that of the dialog.
    if (edVerifier_->isVisibleTo(this) && isVisible())
        edVerifier_->setFocus();
}

void TfrmKibWizardMicroBlogAccount::ShowAccountListPage() {
    FollowCursor(accountGrid_, accountModel_);
    ShowPage(kPageSelectExistingAccount);
    auto* remove = findChild<QPushButton*>(QStringLiteral("cxgdbtvMicroBlogAccountDelete"));
    // mode_ has to be set before this page is opened. Value 2 shows the Remove button and switches
    // Next off; value 1 turns the same list into a choice of the account to configure.
    remove->setVisible(mode_ == 2);
    if (mode_ == 2) {
        SetTitle("Remove Microblog Account", "Only local accounts will be removed");
        SetButtons(true, false, true, kNext, kClose);
    } else {
        SetTitle("Existing Mircoblog Accounts", "Choose an account for configuration");
        SetButtons(true, true, true, kNext, kFinish);
    }
}

void TfrmKibWizardMicroBlogAccount::ShowUpdatedPage() {
    ShowPage(kPageConfigureSuccess);
    SetTitle("Update Successful", "Your microblog account info has been successfully updated");
    SetButtons(false, false, true, kNext, kClose);
}

// Start, add, configure, remove

bool TfrmKibWizardMicroBlogAccount::WebDiaryCheck() {
    if (tasks_.HasWebDiaryAccount())
        return true;
    if (AskYesNo(QStringLiteral("To share your feeling and thoughts with other members of web "
                                "diary community, you will need to set up your web diary account "
                                "first. Do you want to set up now?"),
                 this) == IDYES)
        (void)tasks_.SignUpWebDiary();
    // After a sign-up the user starts the step again.
    return false;
}

void TfrmKibWizardMicroBlogAccount::ClearAccountPage() {
    btnVerify_->setVisible(false);
    loading_ = true;
    edName_->clear();
    edUser_->clear();
    edPassword_->clear();
    loading_ = false;
}

void TfrmKibWizardMicroBlogAccount::StartAdd() {
    mode_ = 0;
    // A fresh record, so that id and tokens of an account handled earlier do not reach the new
    // one. Execute also takes an AccountId above 0 as the sign that there is an account to
    // register for updates.
    account_ = TVeyMicroBlogAccountRec{};
    ClearAccountPage();
    data_.FirstServiceProvider();
    ShowProviderPage(false);
}

void TfrmKibWizardMicroBlogAccount::Inform(const QString& text, QWidget* focus) {
    // The message is modal, so the focus is moved after it has closed, and only to a control that
    // can take it.
    ShowInfoMessage(text, this);
    if (focus && focus->isVisibleTo(this) && focus->isEnabled())
        focus->setFocus();
}

// The first check that fails shows its message and ends the validation, so the user sees one
// problem at a time. NextPage opens the message source page only on true.
bool TfrmKibWizardMicroBlogAccount::ValidateAccountPage() {
    const QString name = edName_->text().trimmed();
    const QString valid = QStringLiteral("Please enter a valid %1.");
    if (name.isEmpty()) {
        Inform(valid.arg(QStringLiteral("Microblog Account Name")), edName_);
        return false;
    }
    int32_t existing = 0;
    if (data_.FindAccountByName(name, existing)) {
        // While configuring, an account may keep its own name: finding the record being edited is
        // no clash.
        if (mode_ == 1 && existing == account_.AccountId)
            return true;
        Inform(QStringLiteral("This %1 has already existed. Please enter a different name.")
                   .arg(QStringLiteral("Microblog Account Name")),
               edName_);
        return false;
    }
    if (provider_.AutheticationType == 0) {
        if (edUser_->text().trimmed().isEmpty()) {
            Inform(valid.arg(QStringLiteral("Username")), edUser_);
            return false;
        }
        if (edPassword_->text().trimmed().isEmpty()) {
            Inform(valid.arg(QStringLiteral("Password")), edPassword_);
            return false;
        }
    }
    // Only password accounts can be compared at this point, since the user typed their name. For
    // other kinds the name is known after sign-in, so OnAccountVerified makes this test with the
    // name the service reports.
    if (mode_ == 0 && provider_.AutheticationType == 0 &&
        data_.FindAccountByUserName(edUser_->text().trimmed(), provider_.ProviderId)) {
        ShowInfoMessage(QStringLiteral("This microblog account has already been set up."), this);
        ShowAccountPage();
        edUser_->setFocus();
        return false;
    }
    return true;
}

// Loads a stored account into the pages, both for the account list and for start kind 2.
void TfrmKibWizardMicroBlogAccount::ConfigureAccount(int32_t accountId) {
    TVeyMicroBlogAccountRec account;
    if (!data_.GetAccount(accountId, false, account)) {
        ShowErrorMessage(QStringLiteral("The microblog account cannot be found."), this);
        return;
    }
    // account_ and mode_ change only once the account has been read. Execute relies on this: it
    // takes a mode_ other than 1 as the sign that the account was not found.
    account_ = account;
    mode_ = 1;
    btnVerify_->setVisible(false);
    loading_ = true;
    edName_->setText(account_.AccountName);
    edUser_->setText(account_.Username);
    edPassword_->setText(account_.Password);
    loading_ = false;
    (void)data_.LocateServiceProvider(account_.ServiceProvider);
    (void)data_.GetServiceProvider(account_.ServiceProvider, provider_);
    edAppSecret_->setText(account_.PrivateKey);
    // Has to come before the stored key is written: switching the hint off empties the field if
    // the hint was in it, and would wipe out the key.
    SetAppKeyHint(false);
    edAppKey_->setText(account_.AppKey);
    // State 0 stands for a stored key, 2 for an account without one.
    appKeyState_ = account_.AppKey.isEmpty() ? 2 : 0;
    // The secret decides here, not the key: an account with a stored PrivateKey opens with the
    // user's own message source selected.
    const bool own = !account_.PrivateKey.isEmpty();
    (own ? rbOwnKey_ : rbSystemKey_)->setChecked(true);
    UpdateKeyEdits();
    ShowAccountPage();
}

void TfrmKibWizardMicroBlogAccount::ConfirmRemoveAccount() {
    if (data_.cdsMicroBlogAccount().IsEmpty())
        return;
    // The question names the focused account. The removal is then sent, not posted, so the data
    // set is still on that account when RemoveFocusedAccount runs.
    if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?")
                     .arg(data_.GetFocusedAccountName()),
                 this) == IDYES)
        (void)SendMessage(Handle(), WM_KIB_WIZARD_REMOVE_ITEM, 0, 0);
}

void TfrmKibWizardMicroBlogAccount::RemoveFocusedAccount() {
    QString error;
    // A refusal without an error text passes silently. The grid is brought back in line with the
    // data set in either case.
    if (!data_.RemoveFocusedAccount(error) && !error.isEmpty())
        ShowErrorMessage(error, this);
    FollowCursor(accountGrid_, accountModel_);
}

// The message source

int TfrmKibWizardMicroBlogAccount::AppKeyState() const {
    // The states as the code sets them: 0 after loading an account with a key, 1 while the hint
    // shows or the field waits empty for input, 2 for an account loaded without a key, and 3 once
    // text has been typed in state 1. Leaving the account page with Next turns 3 into 2.
    return appKeyState_;
}

// The hint is real text in the edit. The property hintText tells it apart from a key, and
// OwnAppKey tests that property. Switching the hint off empties the field only if the hint was in
// it, so a key the user typed survives the call.
void TfrmKibWizardMicroBlogAccount::SetAppKeyHint(bool shown) {
    QFont font = edAppKey_->font();
    font.setItalic(shown);
    edAppKey_->setFont(font);
    QPalette palette = edAppKey_->palette();
    palette.setColor(QPalette::Text, shown ? QColor(Qt::gray) : QColor(Qt::black));
    edAppKey_->setPalette(palette);
    edAppKey_->setCursor(shown ? Qt::PointingHandCursor : Qt::IBeamCursor);
    edAppKey_->setProperty("hintShown", shown);
    if (shown) {
        appKeyState_ = 1;
        edAppKey_->setText(kAppKeyHint);
    } else if (edAppKey_->property("hintText").toBool()) {
        edAppKey_->clear();
    }
    // Updated last, because the branch above needs to know whether the hint was there before this
    // call.
    edAppKey_->setProperty("hintText", shown);
}

void TfrmKibWizardMicroBlogAccount::UpdateKeyEdits() {
    const bool own = rbOwnKey_->isChecked();
    edAppKey_->setEnabled(own);
    edAppSecret_->setEnabled(own);
}

// An empty result means that no own key is in use, either because the system source is selected or
// because the field shows the hint. Tasks and the stored record get the key from here, which keeps
// the hint text from being taken for one.
QString TfrmKibWizardMicroBlogAccount::OwnAppKey() const {
    if (!rbOwnKey_->isChecked() || edAppKey_->property("hintText").toBool())
        return {};
    return edAppKey_->text().trimmed();
}

QString TfrmKibWizardMicroBlogAccount::OwnAppSecret() const {
    return rbOwnKey_->isChecked() ? edAppSecret_->text().trimmed() : QString();
}

bool TfrmKibWizardMicroBlogAccount::ValidateMessageSource() {
    // With the system source selected the two edits are disabled and their content does not
    // matter.
    if (!rbOwnKey_->isChecked())
        return true;
    const QString valid = QStringLiteral("Please enter a valid %1.");
    if (OwnAppKey().isEmpty() || appKeyState_ == 1) {
        Inform(valid.arg(QStringLiteral("App Key")), edAppKey_);
        return false;
    }
    if (OwnAppSecret().isEmpty()) {
        Inform(valid.arg(QStringLiteral("Private Key")), edAppSecret_);
        return false;
    }
    return true;
}

bool TfrmKibWizardMicroBlogAccount::eventFilter(QObject* watched, QEvent* event) {
    // The key field's events are only observed and still reach the edit. The hint goes before the
    // edit handles the press or the focus, so typed text does not mix with it, and it returns when
    // the field is left empty in state 1.
    if (watched == edAppKey_) {
        const bool hint = edAppKey_->property("hintText").toBool();
        if (hint &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
            SetAppKeyHint(false);
        } else if (event->type() == QEvent::FocusOut && appKeyState_ == 1 &&
                   edAppKey_->text().isEmpty()) {
            SetAppKeyHint(true);
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == rbNew_ || watched == rbConfigure_ || watched == rbRemove_)) {
        auto* option = static_cast<QRadioButton*>(watched);
        // The filter sees the event before the button does, so it has to test for a disabled
        // option itself. Returning true consumes the double click, and the button does not process
        // it a second time.
        if (option->isEnabled()) {
            option->setChecked(true);
            GoNext();
            return true;
        }
    }
    return TfrmJovWizard::eventFilter(watched, event);
}

// Sign-in

TKibMicroblogAccountInfoRec TfrmKibWizardMicroBlogAccount::Credentials() const {
    // Key and secret come from the message source page and the rest from account_, so a request
    // made before or after saving uses the source the user has selected.
    TKibMicroblogAccountInfoRec c;
    c.AccountId = account_.AccountId;
    c.UserName = {account_.AccountUserId, account_.Username, account_.DisplayName};
    c.Password = account_.Password;
    c.Token = account_.Token;
    c.TokenSecret = account_.TokenSecret;
    c.AppKey = OwnAppKey();
    c.PrivateKey = OwnAppSecret();
    return c;
}

// First request of the sign-in for kinds other than 0. It asks for a token and the authorization
// address, which arrive in OnPrepareLoginComplete.
void TfrmKibWizardMicroBlogAccount::StartPrepareLogin() {
    SetProgressText(QStringLiteral("Retrieving authentication token..."));
    progress_->hide();
    ShowProgressPage();
    // Set before the task is started. HandleEvent clears the flag, so setting it afterwards would
    // leave it stuck at true if the answer came during the call.
    running_ = true;
    currentTaskId_ =
        tasks_.PrepareMicroBlogLogin(provider_.ProviderId, OwnAppKey(), OwnAppSecret());
}

// Signs in through a window that returns the verifier, either the one set by SetWebLogin or the
// built-in one.
void TfrmKibWizardMicroBlogAccount::WebLogin() {
    QString verifier;
    bool ok = false;
    if (gWebLogin) {
        ok = gWebLogin(this, provider_.ProviderId, authorizeURL_, verifier);
    } else {
        try {
            // An exception leaves ok false, so it ends like a window the user closed: back on the
            // authorization page, where Next starts a new attempt.
            TfrmKibOAuthWebLogin login(this);
            ok = login.Execute(provider_.ProviderId, TfrmKibOAuthWebLogin::ModeMicroBlog, verifier,
                               authorizeURL_);
        } catch (const Exception& e) {
            ShowErrorMessage(e.Message(), this);
        }
    }
    verifier_ = verifier.trimmed();
    // A blank verifier counts as no sign-in, even if the window reported success.
    if (ok && !verifier_.isEmpty())
        StartLogin();
    else
        ShowAuthorizePage();
}

void TfrmKibWizardMicroBlogAccount::StartLogin() {
    SetProgressText(QStringLiteral("Retrieving account info..."));
    progress_->hide();
    ShowProgressPage();
    // Kind 3 has its code from WebLogin, the others from the edit. For kind 2 that edit is hidden
    // and was cleared by ShowVerifierPage, so an empty code is sent.
    const QString verifier =
        provider_.AutheticationType == 3 ? verifier_ : edVerifier_->text().trimmed();
    running_ = true;
    // The secret comes before the key here, the reverse of PrepareMicroBlogLogin. Both are
    // strings, so the compiler would not notice a swap.
    currentTaskId_ = tasks_.MicroBlogLogin(provider_.ProviderId, account_.Token, OwnAppSecret(),
                                           OwnAppKey(), verifier, account_.TokenSecret);
}

// Serves each kind of sign-in: password accounts come straight from the message source page or the
// Verify button, the others after OnLoginComplete has stored new tokens. Password and tokens are
// both passed, whichever is in use.
void TfrmKibWizardMicroBlogAccount::StartVerify() {
    progress_->hide();
    SetProgressText(QStringLiteral("Validating account info..."));
    ShowProgressPage();
    running_ = true;
    currentTaskId_ = tasks_.VerifyMicroBlogAccount(
        provider_.ProviderId, edUser_->text(), OwnAppSecret(), OwnAppKey(), account_.TokenSecret,
        account_.Token, edPassword_->text());
}

// Merges what the user entered with what the service reported. It leaves AccountId and the tokens
// alone, so these must be settled before the call.
void TfrmKibWizardMicroBlogAccount::BuildAccountRecord(const TKibRoTaskMicroBlogUserRec& verified) {
    account_.Picture.clear();
    account_.Picture16.clear();
    account_.ServiceProvider = provider_.ProviderId;
    account_.AccountName = edName_->text().trimmed();
    // A password is kept only where it is used to sign in. For other kinds the user did not type a
    // username, so the reported one is taken and the password is emptied.
    if (provider_.AutheticationType == 0) {
        account_.Username = edUser_->text();
        account_.Password = edPassword_->text();
    } else {
        account_.Username = verified.ScreenName;
        account_.Password.clear();
    }
    account_.AccountUserId = verified.UserId;
    account_.DisplayName = verified.DisplayName;
    account_.AppKey = OwnAppKey();
    account_.PrivateKey = OwnAppSecret();
    // Comes after user id, display name and username have been set, because the address is built
    // from them.
    account_.Homepage = tasks_.GetMicroBlogUserHomepage(
        provider_.ProviderId, account_.AccountUserId, account_.DisplayName, account_.Username);
    account_.Location = verified.Location;
    account_.AboutMe = verified.Description;
    account_.ProtectUpdate = verified.Protected;
    account_.FollowerCount = verified.FollowersCount;
    account_.Picture = verified.Picture50;
    account_.Picture16 = verified.Picture16;
}

void TfrmKibWizardMicroBlogAccount::StoreAccount(bool followUp) {
    QString error;
    if (!data_.SaveAccount(account_, error)) {
        // Nothing stored: the user corrects the account and tries again.
        ShowErrorMessage(error, this);
        ShowAccountPage();
        return;
    }
    // For an existing account the save is the last step. For a new one the next request follows,
    // and its answer opens the back-up page.
    if (!followUp)
        return;
    SetProgressText(QStringLiteral("Retrieving account info..."));
    running_ = true;
    currentTaskId_ = tasks_.GetMicroBlogStatusGroupLatestIds(provider_.ProviderId, Credentials());
}

// Answers

void TfrmKibWizardMicroBlogAccount::Deliver(const TKibMicroBlogWizardEventRec& event) {
    // Events are handled strictly one after another. A handler may show a message or start a task,
    // and an event that arrives meanwhile enters this method again; it is then only queued, and
    // the outer loop takes it up when the current handler is done.
    pending_.push_back(event);
    if (handling_)
        return;
    handling_ = true;
    while (!pending_.empty()) {
        // Taken out of the queue before it is handled, since the handler may cause further events
        // to be added.
        const TKibMicroBlogWizardEventRec next = std::move(pending_.front());
        pending_.pop_front();
        HandleEvent(next);
    }
    handling_ = false;
}

void TfrmKibWizardMicroBlogAccount::HandleEvent(const TKibMicroBlogWizardEventRec& event) {
    switch (event.Code) {
        case KibMicroBlogEvent::AccountVerified:
            // Cleared before the handler runs, because the handler may start the next task and set
            // the flag again. The same order holds for the other answers that end a task.
            running_ = false;
            OnAccountVerified(event);
            break;
        case KibMicroBlogEvent::PrepareLoginComplete:
            running_ = false;
            OnPrepareLoginComplete(event);
            break;
        case KibMicroBlogEvent::LoginComplete:
            running_ = false;
            OnLoginComplete(event);
            break;
        case KibMicroBlogEvent::LatestIdComplete:
            running_ = false;
            // Opens whatever the result of the request was: the account is already stored at this
            // point, and the back-up does not use the answer.
            ShowBackupPage();
            break;
        case KibMicroBlogEvent::FriendListProgress:
            progress_->setValue(event.Position);
            break;
        case KibMicroBlogEvent::FriendListComplete:
            running_ = false;
            OnFriendListComplete(event);
            break;
        case KibMicroBlogEvent::PictureDownloaded:
            // running_ stays as it is, because pictures are counted through picturesPending_ and
            // are not answers that end a task.
            OnPictureDownloaded();
            break;
        case KibMicroBlogEvent::MessageBackupProgress:
            progress_->setValue(event.Position);
            break;
        case KibMicroBlogEvent::MessageBackupComplete:
            running_ = false;
            OnMessageBackupComplete(event);
            break;
        case KibMicroBlogEvent::FollowComplete:
            running_ = false;
            OnFollowComplete(event);
            break;
        default:
            qCDebug(lcMicroBlogWizard, "Answer %d not handled", event.Code);
            break;
    }
}

namespace {

void ShowTaskError(const TKibTaskStatusInfoRec& status) {
    // A failed task may carry no error object; then no message appears.
    if (status.Error)
        status.Error->Show();
}

}  // namespace

void TfrmKibWizardMicroBlogAccount::OnPrepareLoginComplete(const TKibMicroBlogWizardEventRec& e) {
    if (e.Status.Result != kKibTaskSucceeded) {
        // A cancelled request returns to the authorization page without a message, since the user
        // asked for it.
        if (e.Status.Result == kKibTaskFailed)
            ShowTaskError(e.Status);
        ShowAuthorizePage();
        return;
    }
    SetProgressText(QStringLiteral("Authentication token successfully retrieved."));
    account_.Token = e.Token;
    account_.TokenSecret = e.TokenSecret;
    authorizeURL_ = e.AuthorizeURL;
    // Sign-in kinds 1 and 2 authorize in the user's browser, as the page said.
    if (provider_.AutheticationType == 1 || provider_.AutheticationType == 2)
        OpenLink(authorizeURL_);
    // Kind 1 needs the code the web page displays, kind 2 only waits for the user to say that the
    // authorization is done, and the remaining kinds sign in through WebLogin.
    switch (provider_.AutheticationType) {
        case 1:
            lblVerifierInfo_->setText(QStringLiteral(
                "Please enter the verification code that is displayed on the web page after you "
                "have successfully authorized Pennolo the rights to access and manage your "
                "microblog account."));
            // Shown explicitly, because an earlier pass with a provider of kind 2 may have hidden
            // both controls.
            lblVerifier_->show();
            edVerifier_->show();
            ShowVerifierPage();
            break;
        case 2:
            lblVerifierInfo_->setText(
                QStringLiteral("After completing the authorization, Pennolo will be able to start "
                               "retrieving your account information in the next step."));
            lblVerifier_->hide();
            edVerifier_->hide();
            ShowVerifierPage();
            break;
        default:
            WebLogin();
            break;
    }
}

void TfrmKibWizardMicroBlogAccount::OnLoginComplete(const TKibMicroBlogWizardEventRec& e) {
    if (e.Status.Result != kKibTaskSucceeded) {
        if (e.Status.Result == kKibTaskFailed)
            ShowTaskError(e.Status);
        // Returns to where the verifier came from: the sign-in window for kind 3, the verification
        // page for the others.
        if (provider_.AutheticationType == 3)
            WebLogin();
        else
            ShowVerifierPage();
        return;
    }
    // Replaces the tokens from the preparation, and does so before StartVerify, which sends the
    // ones in account_.
    account_.Token = e.Token;
    account_.TokenSecret = e.TokenSecret;
    // Configuring verifies and stores the new tokens for every kind.
    StartVerify();
}

void TfrmKibWizardMicroBlogAccount::OnAccountVerified(const TKibMicroBlogWizardEventRec& e) {
    // A task can succeed and still report the account as not verified; both count as a failed
    // check and lead back to the account page.
    if (e.Status.Result != kKibTaskSucceeded || !e.Verified) {
        // Reset on failure too, or the next regular run through the wizard would end as a mere
        // check and store nothing.
        verifyOnly_ = false;
        if (e.Status.Result != kKibTaskCancelled)
            ShowTaskError(e.Status);
        ShowAccountPage();
        return;
    }
    if (mode_ == 0) {
        SetProgressText(QStringLiteral("Account validation passed."));
        // Only now is the username known for accounts that signed in without a password, so the
        // test that ValidateAccountPage makes for password accounts is made here for them.
        if (provider_.AutheticationType != 0 &&
            data_.FindAccountByUserName(e.User.ScreenName, provider_.ProviderId)) {
            ShowInfoMessage(QStringLiteral("This microblog account has already been set up."),
                            this);
            ShowAccountPage();
            return;
        }
        account_.AccountId = 0;
        BuildAccountRecord(e.User);
        StoreAccount(true);
        return;
    }
    // The Verify button only checks the account. Changes are stored when the user goes on with
    // Next and the verification runs again.
    if (verifyOnly_) {
        verifyOnly_ = false;
        ShowInfoMessage(QStringLiteral("Account validation passed."), this);
        ShowAccountPage();
        return;
    }
    BuildAccountRecord(e.User);
    StoreAccount(false);
    // If saving failed, StoreAccount has already switched to the account page. Still being on the
    // progress page is therefore the sign that the account was stored.
    if (cxpcWizardPage()->currentIndex() == kPageProgress)
        ShowUpdatedPage();
}

// Wizard steps

void TfrmKibWizardMicroBlogAccount::NextPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kPageMain:
            if (rbNew_->isChecked()) {
                if (WebDiaryCheck())
                    StartAdd();
            } else {
                mode_ = rbConfigure_->isChecked() ? 1 : 2;
                ShowAccountListPage();
            }
            break;
        case kPageSelectSupportedHost:
            // Fills provider_, on which the later steps rely for the service and the kind of
            // sign-in.
            if (!data_.GetFocusedServiceProvider(provider_)) {
                ShowInfoMessage(QStringLiteral("Please select a microblog service provider."),
                                this);
                break;
            }
            ShowAccountPage();
            break;
        case kPageSelectExistingAccount:
            if (mode_ == 1 && !data_.cdsMicroBlogAccount().IsEmpty())
                ConfigureAccount(data_.GetFocusedAccountId());
            break;
        case kPageAccountInfo:
            if (ValidateAccountPage()) {
                // States 0 and 1 are kept; the others become 2, so text typed on an earlier visit
                // no longer counts as state 3.
                if (appKeyState_ != 0 && appKeyState_ != 1)
                    appKeyState_ = 2;
                ShowMessageSourcePage();
            }
            break;
        case kPageUseOwnAppKey:
            if (!ValidateMessageSource())
                break;
            // Username and password can be verified at once, while the other kinds first need the
            // user's authorization.
            if (provider_.AutheticationType == 0)
                StartVerify();
            else
                ShowAuthorizePage();
            break;
        case kPageStartAuthorize:
            StartPrepareLogin();
            break;
        case kPageAuthVerifier:
            // For sign-in kind 2 the edit is hidden, so the user is not asked for a code.
            if (edVerifier_->isVisibleTo(this) && edVerifier_->text().trimmed().isEmpty()) {
                Inform(QStringLiteral("Please enter your %1.")
                           .arg(QStringLiteral("Verification Code")),
                       edVerifier_);
                break;
            }
            StartLogin();
            break;
        case kPageDownloadFriends:
            // -1 leaves the list out, 0 sets no limit and a positive value is the limit. With both
            // boxes ticked and 100 in the count the result is 100; with only the first box ticked
            // it is 0.
            friendLimit_ = !downloadFriend_->isChecked() ? -1
                           : onlyFriend_->isChecked()    ? friendCount_->value()
                                                         : 0;
            followerLimit_ = !downloadFollower_->isChecked() ? -1
                             : onlyFollower_->isChecked()    ? followerCount_->value()
                                                             : 0;
            // Starts the chain from its beginning, also after an attempt that was cancelled.
            backupStep_ = 0;
            NextBackupStep();
            break;
        case kPageFollowUs:
            StartFollow();
            break;
        case kPageAccountSummary:
            FinishWizard();
            break;
        default:
            break;
    }
}

void TfrmKibWizardMicroBlogAccount::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kPageSelectSupportedHost:
        case kPageSelectExistingAccount:
            ShowStartPage();
            break;
        case kPageAccountInfo:
            if (mode_ == 0) {
                // When adding, name and login are emptied on the way back, so the next provider
                // starts with blank fields. When configuring, the page before this one is the list
                // of accounts.
                ShowProviderPage(true);
                ClearAccountPage();
            } else {
                ShowAccountListPage();
            }
            break;
        case kPageFollowUs:
            ShowBackupPage();
            break;
        case kPageStartAuthorize:
            ShowMessageSourcePage();
            break;
        case kPageAuthVerifier:
            ShowAuthorizePage();
            break;
        case kPageUseOwnAppKey:
            ShowAccountPage();
            break;
        default:
            break;
    }
}

void TfrmKibWizardMicroBlogAccount::PressCancel() {
    // Cancel depends on the page: it stops a running step, skips an optional one or, on the
    // remaining pages, closes the wizard.
    switch (cxpcWizardPage()->currentIndex()) {
        case kPageProgress:
            // The buttons go off while the task winds down. The page changes when the task's
            // cancelled answer arrives, not here.
            SetButtons(false, false, false, kNext, kCancel);
            SetProgressText(QStringLiteral("Terminating current task..."));
            // In steps 2 and 4 the list task is finished and only pictures are arriving, so no
            // cancelled answer would come. The downloads are dropped and the wizard moves on by
            // itself. Resetting both values makes OnPictureDownloaded ignore pictures that still
            // come in.
            if (backupStep_ == 2 || backupStep_ == 4) {
                tasks_.CancelUserDetailDownload(account_.AccountId);
                picturesPending_ = 0;
                backupStep_ = 0;
                FinishBackup(2);
            } else {
                tasks_.CancelMicroBlogTask(currentTaskId_);
            }
            break;
        case kPageDownloadFriends:
            // Skipping the back-up does not end the wizard: the offer to follow comes next, with
            // Back enabled.
            FinishBackup(1);
            break;
        case kPageFollowUs:
            ShowSummaryPage();
            break;
        // The account is stored by now and the button is switched off, so there is nothing to
        // cancel.
        case kPageAccountSummary:
            break;
        default:
            CancelWizard();
            break;
    }
}

int TfrmKibWizardMicroBlogAccount::Execute(uint8_t startKind, int32_t accountId) {
    startKind_ = startKind;
    if (startKind == 1) {
        // The dialog is not shown without a web diary account. The caller gets mrNone even if the
        // user has just signed up here.
        if (!WebDiaryCheck())
            return mrNone;
        StartAdd();
    } else if (startKind == 2) {
        ConfigureAccount(accountId);
        // ConfigureAccount has already shown the error, so the wizard ends without opening.
        if (mode_ != 1)
            return mrNone;
    } else {
        ShowStartPage();
    }
    const int result = ShowModal();
    // The result is not looked at: once account_ carries an id it is registered for updates, even
    // if the user closed the wizard during one of the optional steps. Start kind 2 leaves this
    // out.
    if (startKind != 2 && account_.AccountId > 0)
        tasks_.AddMicroBlogAutoUpdate(account_.ServiceProvider, Credentials());
    return result;
}

void TfrmKibWizardMicroBlogAccount::closeEvent(QCloseEvent* event) {
    if (cxpcWizardPage()->currentIndex() == kPageProgress && running_) {
        // A running request is cancelled instead.
        event->ignore();
        PressCancel();
        return;
    }
    // On the summary page closing counts as Finish, so a ticked share message is still published.
    // finished_ lets the close that follows go through to the base class.
    if (cxpcWizardPage()->currentIndex() == kPageAccountSummary && !finished_) {
        event->ignore();
        FinishWizard();
        return;
    }
    TfrmJovWizard::closeEvent(event);
}

// In a QDialog the Escape key calls reject() without a close event first, so the two rules of
// closeEvent have to be repeated here.
void TfrmKibWizardMicroBlogAccount::reject() {
    if (cxpcWizardPage()->currentIndex() == kPageProgress && running_) {
        PressCancel();
        return;
    }
    if (cxpcWizardPage()->currentIndex() == kPageAccountSummary && !finished_) {
        FinishWizard();
        return;
    }
    TfrmJovWizard::reject();
}

LRESULT TfrmKibWizardMicroBlogAccount::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KIB_WIZARD_SHOW_PAGE:
            ApplyPage(static_cast<int>(wParam));
            return 1;
        case WM_KIB_WIZARD_TASK_RESULT:
            if (lParam)
                Deliver(*reinterpret_cast<const TKibMicroBlogWizardEventRec*>(lParam));
            return 1;
        case WM_KIB_WIZARD_REMOVE_ITEM:
            RemoveFocusedAccount();
            return 1;
        case WM_KIB_PROGRESS_STEP:
            progress_->setValue(progress_->value() + 1);
            progress_->repaint();
            return 1;
        default:
            return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    }
}

// Back-up, follow and share

void TfrmKibWizardMicroBlogAccount::UpdateBackupOptions() {
    // The inner tick is kept when its list is switched off, and applies again once the list is
    // ticked. The count needs both ticks to be editable.
    const bool friends = downloadFriend_->isChecked();
    onlyFriend_->setEnabled(friends);
    lblFriends_->setEnabled(friends);
    friendCount_->setEnabled(friends && onlyFriend_->isChecked());
    const bool followers = downloadFollower_->isChecked();
    onlyFollower_->setEnabled(followers);
    lblFollowers_->setEnabled(followers);
    followerCount_->setEnabled(followers && onlyFollower_->isChecked());
}

void TfrmKibWizardMicroBlogAccount::ShowBackupPage() {
    ShowPage(kPageDownloadFriends);
    SetTitle("Back Up Your Messages",
             "Retrieve all your messages, list of followers and people that you follow");
    // There is no Back, because the account has already been stored when this page appears. Cancel
    // has the kind kSkip here and leads on through PressCancel.
    SetButtons(false, true, true, kNext, kSkip);
    UpdateBackupOptions();
}

void TfrmKibWizardMicroBlogAccount::StartUserList(bool friends) {
    // Steps 1 and 3 are the requests for the lists. OnFriendListComplete turns them into 2 and 4
    // while the pictures of the list arrive.
    backupStep_ = friends ? 1 : 3;
    // Resets the bar, whose maximum a previous list may have set to its number of pictures, and
    // shows it again after the sign-in steps have hidden it.
    progress_->setMaximum(100);
    progress_->setValue(0);
    progress_->show();
    SetProgressText(friends ? QStringLiteral("Retrieving list of people that you follow...")
                            : QStringLiteral("Retrieving Follower list..."));
    ShowProgressPage();
    running_ = true;
    currentTaskId_ =
        friends
            ? tasks_.BackupMicroBlogFriends(provider_.ProviderId, Credentials(), friendLimit_)
            : tasks_.BackupMicroBlogFollowers(provider_.ProviderId, Credentials(), followerLimit_);
}

void TfrmKibWizardMicroBlogAccount::StartMessages(uint8_t group, uint8_t step) {
    backupStep_ = step;
    progress_->setMaximum(100);
    progress_->setValue(0);
    progress_->show();
    // Groups 4, 3 and 2 are the account's direct messages, replies and own messages. Group 6 falls
    // to the default branch and stands for the messages of the official account, which need a
    // different task call below.
    switch (group) {
        case 4:
            SetProgressText(QStringLiteral("Retrieving your direct messages..."));
            break;
        case 3:
            SetProgressText(QStringLiteral("Retrieving your replies..."));
            break;
        case 2:
            SetProgressText(QStringLiteral("Retrieving your messages..."));
            break;
        default:
            SetProgressText(QStringLiteral("Retreiving messages from your following \"%1\"...")
                                .arg(officialFriend_.ScreenName));
            // Tells OnMessageBackupComplete that this request belongs to the chain and not to the
            // follow step.
            officialMessagesInChain_ = true;
            break;
    }
    ShowProgressPage();
    running_ = true;
    currentTaskId_ =
        group == 6
            ? tasks_.BackupMicroBlogStatuses(provider_.ProviderId, Credentials(), officialFriend_)
            : tasks_.BackupMicroBlogMessages(provider_.ProviderId, Credentials(), group);
}

// Chooses the next step from the one just finished. The full path is friends (1, pictures 2),
// followers (3, pictures 4), direct messages (5), replies (6), own messages (7), official account
// (9) and then the summary. Lists that are not wanted fall through: with friendLimit_ -1 and
// followerLimit_ 100, step 0 goes straight to the followers, and with both at -1 to the direct
// messages.
void TfrmKibWizardMicroBlogAccount::NextBackupStep() {
    switch (backupStep_) {
        case 0:
            if (friendLimit_ != -1) {
                StartUserList(true);
                return;
            }
            [[fallthrough]];
        case 1:
        case 2:
            if (followerLimit_ != -1) {
                StartUserList(false);
                return;
            }
            [[fallthrough]];
        case 3:
        case 4:
            StartMessages(4, 5);
            return;
        case 5:
            StartMessages(3, 6);
            return;
        case 6:
            StartMessages(2, 7);
            return;
        case 7:
            // If the official account is already followed, its messages are fetched and the
            // summary comes next. Otherwise the chain ends with the offer to follow it.
            if (officialFollowed_)
                StartMessages(6, 9);
            else
                FinishBackup(2);
            return;
        default:
            ShowSummaryPage();
            return;
    }
}

void TfrmKibWizardMicroBlogAccount::OnFriendListComplete(const TKibMicroBlogWizardEventRec& e) {
    if (e.Status.Result == kKibTaskCancelled) {
        SetProgressText(QStringLiteral("Task aborted."));
        FinishBackup(1);
        return;
    }
    // A list that failed does not stop the chain, and one without pictures has nothing to wait
    // for. backupStep_ is still 1 or 3 here, so NextBackupStep goes on after that list.
    if (e.Status.Result != kKibTaskSucceeded || e.PictureCount <= 0) {
        NextBackupStep();
        return;
    }
    // Pictures arrive as single events, and OnPictureDownloaded starts the next step when this
    // counter reaches 0: with 3 pictures that is the third event. The bar counts pictures from
    // here on, so its maximum changes from 100 to their number.
    picturesPending_ = e.PictureCount;
    progress_->setMaximum(e.PictureCount);
    progress_->setValue(0);
    if (e.ListKind == kVeyUserGroupFriends) {
        backupStep_ = 2;
        SetProgressText(QStringLiteral("Downloading your followings' pictures..."));
        // A filled name means that the user already follows the official account. It is
        // remembered, so that the chain fetches its messages instead of showing the follow page.
        if (!e.OfficialFriend.ScreenName.isEmpty()) {
            officialFollowed_ = true;
            officialFriend_ = e.OfficialFriend;
        }
    } else {
        backupStep_ = 4;
        SetProgressText(QStringLiteral("Downloading your followers' pictures..."));
    }
}

void TfrmKibWizardMicroBlogAccount::OnPictureDownloaded() {
    // Pictures of a list whose downloads were dropped change nothing.
    if ((backupStep_ != 2 && backupStep_ != 4) || picturesPending_ <= 0)
        return;
    (void)PostMessage(Handle(), WM_KIB_PROGRESS_STEP, 0, 0);
    if (--picturesPending_ == 0)
        NextBackupStep();
}

void TfrmKibWizardMicroBlogAccount::OnMessageBackupComplete(const TKibMicroBlogWizardEventRec& e) {
    if (e.Status.Result == kKibTaskCancelled) {
        SetProgressText(QStringLiteral("Task aborted."));
        ShowBackupPage();
        return;
    }
    // A failed part is left out without a message, and the back-up goes on with the next one.
    if (e.Status.Result != kKibTaskSucceeded) {
        NextBackupStep();
        return;
    }
    switch (e.Backup.Category) {
        case 2:
            SetProgressText(QStringLiteral("Your messages have been successfully backed up..."));
            break;
        case 3:
            SetProgressText(QStringLiteral("Your replies have been successfully backed up..."));
            break;
        case 4:
            SetProgressText(
                QStringLiteral("Your direct messages have been successfully backed up..."));
            break;
        case 6:
            SetProgressText(
                QStringLiteral("Your followings' messages been successfully backed up..."));
            // After the follow step there is no chain to return to, so the summary comes next.
            if (!officialMessagesInChain_) {
                ShowSummaryPage();
                return;
            }
            break;
        default:
            break;
    }
    NextBackupStep();
}

void TfrmKibWizardMicroBlogAccount::FinishBackup(uint8_t backKind) {
    QString official;
    data_.GetOfficialAccountName(provider_.ProviderId, official);
    // An account cannot follow itself, so the offer is left out when the user has set up the
    // official account. The names are compared without regard to case.
    if (!official.isEmpty() && account_.Username.toLower() == official.toLower())
        ShowSummaryPage();
    else
        ShowFollowPage(backKind);
}

void TfrmKibWizardMicroBlogAccount::ShowFollowPage(uint8_t backKind) {
    followBackKind_ = backKind;
    // backKind 1 enables Back, 2 disables it and 0 keeps the button's present state. That state
    // has to be read before SetButtons below changes it.
    const bool back = backKind == 0 ? acBack()->isEnabled() : backKind == 1;
    ShowPage(kPageFollowUs);
    SetTitle("Follow Pennolo", "Get the latest news and development status about Pennolo");
    // The focused provider's name is used if there is one, otherwise the name in provider_.
    const QString service =
        data_.GetFocusedProviderName().isEmpty() ? provider_.Name : data_.GetFocusedProviderName();
    // %1 appears twice in the text, and the single arg call replaces both.
    lblFollowUs_->setText(
        QStringLiteral("Follow Pennolo on %1 to get the latest news, tips and development status "
                       "of Pennolo in your %1 timeline. Press Next to follow, or Skip to go on.")
            .arg(service));
    SetButtons(back, true, true, kNext, kSkip);
}

void TfrmKibWizardMicroBlogAccount::StartFollow() {
    SetProgressText(QStringLiteral("Following Lumivo..."));
    progress_->hide();
    ShowProgressPage();
    const TKibMicroblogUserNameInfoRec official{
        provider_.OfficialUserId, provider_.OfficialScreenName, provider_.OfficialName};
    running_ = true;
    currentTaskId_ =
        tasks_.FollowMicroBlogOfficialAccount(provider_.ProviderId, Credentials(), official);
    SetProgressText(
        QStringLiteral("Adding \"%1\" to your list...").arg(provider_.OfficialScreenName));
}

void TfrmKibWizardMicroBlogAccount::OnFollowComplete(const TKibMicroBlogWizardEventRec& e) {
    // Cancelling goes on to the summary, while a failure returns to the follow page, where the
    // user can try again or skip.
    if (e.Status.Result == kKibTaskCancelled) {
        SetProgressText(QStringLiteral("Task aborted."));
        ShowSummaryPage();
        return;
    }
    if (e.Status.Result != kKibTaskSucceeded) {
        ShowTaskError(e.Status);
        ShowFollowPage(0);
        return;
    }
    SetProgressText(
        QStringLiteral("\"%1\" has been successfully added to your list.").arg(e.User.ScreenName));
    // The request below is made outside the chain, so its answer must lead to the summary and not
    // to the next back-up step.
    officialMessagesInChain_ = false;
    officialFollowed_ = true;
    officialFriend_ = {e.User.UserId, e.User.ScreenName, e.User.DisplayName};
    // If fetching these messages fails, NextBackupStep finds step 9 and goes to the summary as
    // well.
    backupStep_ = 9;
    running_ = true;
    currentTaskId_ =
        tasks_.BackupMicroBlogStatuses(provider_.ProviderId, Credentials(), officialFriend_);
    SetProgressText(QStringLiteral("Retreiving messages from your following \"%1\"...")
                        .arg(officialFriend_.ScreenName));
}

void TfrmKibWizardMicroBlogAccount::ShowSummaryPage() {
    // The followed official account's messages show up in its focus list.
    if (officialFollowed_ && dmMicroBlogAccount()) {
        // The record's fields have neutral names. Here Value2 holds the id of the user's account,
        // and Text1 to Text4 hold the friend's user id, screen name, display name and homepage.
        TVeyMicroBlogFocusFriendInfoRec official;
        official.Value2 = account_.AccountId;
        official.Text1 = officialFriend_.UserId;
        official.Text2 = officialFriend_.ScreenName;
        official.Text3 = officialFriend_.DisplayName;
        official.Text4 = tasks_.GetMicroBlogUserHomepage(
            provider_.ProviderId, officialFriend_.UserId, officialFriend_.DisplayName,
            officialFriend_.ScreenName);
        official.Flag2 = TdmMicroBlogAccount::kAllFocusKinds;
        TVeyMicroBlogFocusFriendDataController focus;
        focus.Add(official);
        dmMicroBlogAccount()->AddFocusFriends(focus, false);
    }
    // Without a web-diary address there is nothing to invite to: the message
    // then carries no link rather than a bare time.
    const QString link = tasks_.GetInviteLink();
    const QString invite =
        link.isEmpty() ? QString()
                       : TJebFormBody().Add(QStringLiteral("t"), InviteTime()).AppendTo(link);
    const QString using_ =
        QStringLiteral("I am using Pennolo to write my blogs and share my microblog messages.");
    // Both values go into one arg call. With two calls in a row, an encoded character such as %20
    // in the address could be taken for a placeholder.
    QString text = invite.isEmpty() ? using_ : QStringLiteral("%1 Join me: %2").arg(using_, invite);
    const QString recommended = invite.isEmpty() ? QStringLiteral("Recommended.")
                                                 : QStringLiteral("Recommended: %1").arg(invite);
    // A retweet needs bit 0 of the provider's Flag and a status to repeat: Flag 3 qualifies, Flag
    // 2 does not, and neither does an empty status id.
    const bool retweet = (provider_.Flag & 1) != 0 && !provider_.OfficialStatusId.isEmpty();
    if (retweet)
        text = QStringLiteral("%1\r\n\r\n# # Retweet Message # #\r\n\r\n%2")
                   .arg(recommended, provider_.OfficialStatusText);
    // PublishShareMessage takes a non-empty comment as the sign for a retweet. That works because
    // recommended has text with or without an invitation.
    retweetComment_ = retweet ? recommended : QString();
    tweet_->setPlainText(text);
    (void)SendMessage(Handle(), WM_KIB_WIZARD_SHOW_PAGE, kPageAccountSummary, 0);
    SetTitle("Setup Complete", "Your microblog account has been successfully set up");
    // Only Next is left, with the caption kind kFinish, since the account is complete and there is
    // nothing to go back to or cancel.
    SetButtons(false, true, false, kFinish, kFinish);
}

void TfrmKibWizardMicroBlogAccount::FinishWizard() {
    if (finished_)
        return;
    // Set before publishing: that step may show a message box, and a close request during it must
    // not publish a second time.
    finished_ = true;
    if (shareWithFans_->isChecked())
        PublishShareMessage();
    TfrmJovWizard::FinishWizard();
}

void TfrmKibWizardMicroBlogAccount::PublishShareMessage() {
    TKibMicroBlogShareStatusRec status;
    const bool retweet = !retweetComment_.isEmpty();
    // Kind 1 repeats the official status named by StatusId and adds the comment; kind 0 is a
    // message of its own and carries no id.
    status.Kind = retweet ? 1 : 0;
    status.StatusId = retweet ? provider_.OfficialStatusId : QString();
    status.Text = retweet ? retweetComment_ : tweet_->toPlainText();
    status.CreatedAt = Now();
    status.ScheduleTime = NoDateTime;
    QString error;
    // The note is saved before anything is sent, and if saving fails nothing is published.
    if (!tasks_.SaveNote(status, error)) {
        ShowErrorMessage(error.isEmpty() ? QStringLiteral("Error saving note.") : error, this);
        return;
    }
    // Filled in for publishing only; SaveNote gets the record without an account id.
    status.AccountId = account_.AccountId;
    tasks_.PublishMicroBlogStatuses({status}, 0, 1, 0);
}
