/*
 * Runs the blog account wizard: it adds, configures, refreshes and removes blog accounts, assigns
 * upload storage, downloads templates and backs up posts. Prepare picks the first page for a mode,
 * NextPage and PreviousPage move between pages, and ShowPage sends a window message that ends in
 * ApplyPage. Server work goes through StartTask to the task interface; its answers come back as
 * messages into Deliver, are queued, and are handled one at a time by HandleTaskEvent, which
 * chooses the next page. taskKind_, taskState_ and purpose_ tie an answer to its request, so they
 * have to be set before the request starts. Once a blog list has arrived, StoreAccount saves the
 * account and leads on to the optional storage, template and backup steps.
 */
#include "KibWizardBlogAccount.h"

#include "DataSetModel.h"
#include "JebGlimmora.h"
#include "JebRegEdit.h"
#include "KibDataBlogTemplate.h"
#include "KibDataBloggingDB.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibFrameCustomBSP.h"
#include "KibFrameCustomBlogServer.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibLoadDBWebDiary.h"
#include "KibOAuthWebLogin.h"
#include "KibSystemUtils.h"
#include "KibWizardBlogAccountChecks.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <mutex>

// Used for details that do not stop the wizard, such as an unreadable setting, and for warnings
// about a task event that threw or a login window that could not open.
Q_LOGGING_CATEGORY(lcAccountWizard, "tarnwick.publishing.accountwizard")

using namespace KibAccountChecks;

namespace {

// Message numbers the form sends or posts to itself and takes apart in FormMessage. Two messages
// with the same number could not be told apart there.
constexpr UINT WM_KIB_SHOW_PAGE = 3337;
constexpr UINT WM_KIB_ACCOUNT_TASK_EVENT = 3343;
constexpr UINT WM_KIB_VALIDATING_API_LINK = 2291;
// Flag added to the event code in wParam to mark a posted blog list, whose data waits in
// blogListResult_. Without the flag, lParam is read as a pointer to an event. An event code that
// had this bit itself would be taken for a blog list, so codes have to stay below 0x100.
constexpr WPARAM kPostedBlogList = 0x100;

// Positions of the pages in the page control, equal to the Index column of kPages. The numbers
// left out here belong to empty pages or to web-diary pages, which are addressed by plain numbers
// such as 24, 26 and 29. kPageCount is one more than the highest index and sizes the array in
// BuildPages.
enum : int {
    kPageMain = 0,
    kPageProgress = 1,
    kPageSelectEngine = 2,
    kPageDetails = 3,
    kPageBlogList = 4,
    kPageBlogURL = 7,
    kPageEndPoint = 8,
    kPageEditAccount = 9,
    kPageConfigureType = 10,
    kPageRSDNotSupport = 11,
    kPageSpecialHint = 12,
    kPageSkipOrNext = 13,
    kPageTargetAlbum = 14,
    kPageChooseCustom = 15,
    kPageCustomBSP = 16,
    kPageTemplate = 17,
    kPageBackup = 18,
    kPageRefresh = 19,
    kPageAuthNeeded = 20,
    kPageBrowserLaunched = 21,
    kPageAddAccountType = 31,
    kPageCount = 32,
};

// Caption kinds.
constexpr uint8_t kCustom = 0;
// Kinds for the Next button; the values below for the Cancel button start again at 1. The same
// number therefore means Next or Close, depending on which button SetButtons hands it to.
constexpr uint8_t kNext = 1;
constexpr uint8_t kFinish = 2;
constexpr uint8_t kClose = 1;
constexpr uint8_t kCancel = 2;
// PressCancel recognises this kind by its caption and goes on to the next optional step instead of
// closing the wizard.
constexpr uint8_t kSkip = 3;

// Flows.
constexpr uint8_t kFlowAdd = 5;
// Value of flow_ for work on a stored account. It allows the Verify button to appear after a
// password edit, and it makes FinishTemplates end on a result page rather than on the backup step.
constexpr uint8_t kFlowConfigure = 4;

// Posted by the Delete button of the account grid, so that the removal starts after the click has
// been handled.
constexpr UINT WM_KIB_REMOVE_FOCUSED_ACCOUNT = 3339;

// Request kinds.
constexpr uint8_t kKindNewAccountBlogs = 1;
// Request kinds kept in taskKind_. They decide which cancel call is used, where a cancelled or
// failed request leads, and whether a late template or import event still counts. Kinds 2 to 8 and
// 13 belong to the web-diary requests, so a new kind must stay out of those numbers.
constexpr uint8_t kKindDiscovery = 10;
constexpr uint8_t kKindEndPointTest = 11;
constexpr uint8_t kKindRefreshBlogs = 12;
constexpr uint8_t kKindVerify = 14;
constexpr uint8_t kKindTemplate = 15;
constexpr uint8_t kKindBackup = 9;
constexpr uint8_t kKindPrepareLogin = 16;
constexpr uint8_t kKindLogin = 17;

// Library codes of a blog-list answer.
constexpr int32_t kCodeCancelled = 4;

// Milliseconds a status text stays readable before PauseThen goes on. Shared by all wizards in the
// process.
int gPauseMs = 1000;
// When set, HandleAuthorization calls this in place of the built-in login window. It is shared by
// all wizards, and an empty function means the built-in one.
TfrmKibWizardBlogAccount::TAuthorizationWindow gAuthorizationWindow;

// One lock for the wizard's event handling; a message box inside the
// handler runs a nested loop on the same thread, which it allows.
std::recursive_mutex& WizardLock() {
    // Created on first use and shared by all wizard objects. The pause timer and Deliver both take
    // it before they touch the event queue.
    static std::recursive_mutex lock;
    return lock;
}

const QString kProduct = QStringLiteral("Pennolo");
const QString kWebDiaryName = QStringLiteral("My Mirrowen");
const QString kRetrieving = QStringLiteral("Retrieving web diaries...");

// One row per page: the object name of the page widget, and the heading and subheading that
// ApplyPage puts above it.
struct TPageText {
    int Index;
    const char* Name;
    const char* Title;
    const char* Description;
};

// The rows have to stay in index order without a gap: BuildPages adds the pages row by row, while
// ApplyPage selects a page by its Index. Rows with empty texts hold the places of unused numbers,
// so that the pages after them keep their positions.
const TPageText kPages[] = {
    {0, "cxtsMain", "Blog Account Setup", "Add, configure or remove blog account"},
    {1, "cxtsProgress", "Requesting Service", "Connecting to server..."},
    {2, "cxtsSelectEngine", "Choose Blog Server", "Select the blog server that hosts your blogs"},
    {3, "cxtsAccountDetails", "Blog Account Properties",
     "Specify blog account details such as login credentials"},
    {4, "cxtsBlogList", "Setup Complete", "Your blog account has been successfully set up"},
    {5, "cxtsAddNew", "", ""},
    {6, "cxtsPostOption", "", ""},
    {7, "cxtsBlogURL", "Blog Homepage", "The URL of your blog homepage where everyone visits"},
    {8, "cstsEndPoint", "Remote Publishing Interface",
     "Specify remote publishing interface information such as URL and port"},
    {9, "cxtsEditAccount", "Existing Blog Accounts", "Choose an account for configuration"},
    {10, "cxtsSelectConfigureType", "Configure Blog Account",
     "View or change the settings of existing blog account"},
    {11, "cxtsRSDNotSupport", "Manual Setup", "Specify more details to set up your blog account"},
    {12, "cxtsSpecialHint", "Attention", "Special requirements for your blog account"},
    {13, "cxtsSkipOrNext", "Assign Storage for File Upload",
     "Assign storage for blogs to store uploaded photos or other files"},
    {14, "cxtsTargetAlbumSetup", "Assign Storage for File Upload",
     "Click at the button to the right of each blog to assign storage for file upload"},
    {15, "cxtsChooseCustomSetup", "Specify Blog Service",
     "Choose blog server or service provider manually"},
    {16, "cxtsCustomBSP", "Choose Blog Service Provider",
     "Select the blog service provider that hosts your blogs"},
    {17, "cxtsGetTemplateSkipOrNext", "Post Preview",
     "Preview post based on templates from each post"},
    {18, "cxtsBackupBlogsSkipOrNext", "Back Up Posts",
     "Retrieve previously published posts for local backup"},
    {19, "cxtsAccountRefreshOptions", "Refresh Blog Account Information",
     "Retrieve the lastest blog account information"},
    {20, "cxtsInformAuthNeeded", "Authorization Required",
     "Pennolo needs your permission to manage your blog account"},
    {21, "cxtsWebAuthBrowserLaunched", "Web Browser Launched",
     "Sign in to your account via web browser to complete authorization"},
    {22, "cxtsReserved22", "", ""},
    {23, "cxtsReserved23", "", ""},
    {24, "cxtsWebDiaryConfiguration", "Web Diary", "Manage your web diary options"},
    {25, "cxtsWebDiaryAccountInfo", "Existing User Account",
     "Sign in My Mirrowen with your existing user account"},
    {26, "cxtsWebDiarySetup", "My Mirrowen User Account",
     "Sign in with your existing account or sign up a new one"},
    {27, "cxtsNewWebAccountInfo", "New User Account", "Sign up a new user account at My Mirrowen"},
    {28, "cxtsUserAccountConfig", "Configure Web Diary", "Set up your personal web diaries"},
    {29, "cxtsNewBlogInfo", "Sign Up Personal Web Diary",
     "Create a new public or private web diary"},
    {30, "cxtsBlogShowHide", "Manage Existing Web Diary",
     "Select the web diaries that you want to share your entry"},
    {31, "cxtsAddAccountType", "New Blog Account", "Add or sign up a new blog account"},
};

// Texts for the different uses of the blog list page. Selection marks a form in which the user
// ticks blogs; it also turns on Back, Cancel and the action menu.
struct TResultForm {
    const char* Title;
    const char* Description;
    bool Selection;
};

// Indexed by the argument of ShowResultPage: 0 set-up or backup finished, 1 account refreshed, 2
// choose blogs for templates, 3 templates finished, 4 choose blogs for backup. ResultPageNext
// tests the same numbers, so a new form belongs at the end.
const TResultForm kResultForms[] = {
    {"Setup Complete", "Your blog account has been successfully set up", false},
    {"Refresh Blog Account Information", "Blog account information has been successfully updated",
     false},
    {"Refresh Blog Template", "Select the blog to retrieve the latest blog template", true},
    {"Blog Template Refreshed Successfully",
     "The latest blog templates of the selected blogs have been successfully updated", false},
    {"Back Up Posts", "Retrieve previously published posts for local backup", true},
};

// A known error code decides the text whatever the purpose was. With an unknown code, purpose 2,
// the credential check, gets the validation text and the other purposes get the download text.
// HandleBlogList passes code 0 and purpose 0 for an empty list to reach that last text.
QString BlogListFailureText(int32_t code, uint8_t purpose) {
    switch (code) {
        case 53:
            return QStringLiteral(
                "Pennolo is not able to establish a connection, please check "
                "your firewall settings.");
        case 95:
            return QStringLiteral("The server has responded with an invalid reply.");
        case 111:
            return QStringLiteral(
                "Pennolo is unable to connect to your blog server. Your server "
                "may be inaccessible, or you may have entered an invalid remote "
                "publishing URL.");
        case 136:
            return QStringLiteral("Captcha authetication failed.");
        case 139:
            return QStringLiteral(
                "Your Blogger account email is not verified yet, please sign in "
                "your Blogger account using web browser and verify your "
                "registered email.");
        case 141:
            return QStringLiteral("Captcha authetication aborted.");
        case 144:
            return QStringLiteral(
                "You have not agreed to Picasa's usage terms yet, please sign in your Picasa web "
                "account and check out the usage terms. Upon agreeing to the usage terms, you may "
                "continue with current set up process.\n\r\n\rDo you want to retry now?");
        default:
            break;
    }
    if (purpose == 2)
        return QStringLiteral(
            "Account validation failed. Please verify your username and "
            "password.");
    return QStringLiteral(
        "Pennolo is unable to download the blogs from your blog account. Please make sure that "
        "you have already set up at least one blog under your current blog account, or verify if "
        "your account information is entered correctly.");
}

// arg() is applied to the literal and not to the joined string, so a percent sign in lead cannot
// be mistaken for the place of the homepage.
QString HomepageQuestion(const QString& lead, const QString& homepage) {
    return lead + QStringLiteral(
                      ":\r\n\r\n%1\r\n\r\nDo you want to correct your blog homepage URL?\r\n\r\n"
                      "Click \"Yes\" to enter another blog hompage URL.\r\nClick \"No\" to proceed "
                      "with manual blog account configuration.")
                      .arg(homepage);
}

// Gives an empty array for an empty name and for a file that cannot be opened. A caller cannot
// tell these from an empty file; for the account pictures all of them mean that there is no
// picture.
QByteArray ReadFile(const QString& name) {
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Turns a picture in a format that Qt can read into a PNG of exactly 50 by 50 pixels. The aspect
// ratio is not kept: a picture of 100 by 50 is squeezed to half its width. Empty or unreadable
// data gives an empty array.
QByteArray Icon50(const QByteArray& picture) {
    QImage image;
    if (picture.isEmpty() || !image.loadFromData(picture))
        return {};
    QByteArray out;
    // The buffer writes straight into out and must be open for writing before the image is saved
    // to it.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    return out;
}

// Only web addresses open in the browser.
void OpenLink(const QString& address) {
    const QUrl url(address);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        (void)QDesktopServices::openUrl(url);
}

QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A label that opens its address in the web browser when clicked.
QLabel* Link(const QString& text, const QString& address, QWidget* parent) {
    // Both texts are escaped because the label shows rich text. The call of arg() with two values
    // replaces both places in one pass, so a "%2" inside an address stays as it is.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()),
        parent);
    label->setTextFormat(Qt::RichText);
    // With this off, Qt emits linkActivated instead of opening the link itself, which lets
    // OpenLink check the scheme first.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { OpenLink(link); });
    return label;
}

// Homepages of the kind the wizard understands; clicking one shows it.
const char* const kExampleHomepages[] = {
    "http://yourname.wordpress.com/",    "http://yourname.blogspot.com/",
    "http://www.example.com/blog/",      "http://blog.example.com/",
    "http://www.example.com/wordpress/",
};

// The proxy and FTP-account commands are the program's; without them the
// buttons stay disabled.
QAction* MainCommand(QAction* TdmMainFunction::*command) {
    // Gives null when the main command module does not exist. The argument is a pointer to a
    // member, so the same lookup serves every command.
    TdmMainFunction* commands = dmMainFunction();
    return commands ? commands->*command : nullptr;
}

void RunMainCommand(QAction* TdmMainFunction::*command) {
    // Looked up again at the moment of the click, since the command may have been disabled or its
    // module removed after the button was set up.
    if (QAction* action = MainCommand(command); action && action->isEnabled())
        action->trigger();
}

// A double-click on a choice checks it and goes on, as Next does.
class TDoubleClickNext final : public QObject {
public:
    // The callback decides whether going on is allowed; the filter just turns the double-click
    // into a call. The owner deletes the filter.
    TDoubleClickNext(QObject* owner, std::function<void()> next)
        : QObject(owner), next_(std::move(next)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* choice = qobject_cast<QRadioButton*>(watched);
        if (!choice || !choice->isEnabled())
            return false;
        // The choice has to be checked before next_ runs, because NextPage reads the checked
        // button to pick the page. Returning true keeps the button from handling the double-click
        // as well.
        choice->setChecked(true);
        next_();
        return true;
    }

private:
    std::function<void()> next_;
};

}  // namespace

void TfrmKibWizardBlogAccount::NextOnDoubleClick(std::initializer_list<QRadioButton*> choices) {
    // One filter object serves all the radio buttons. It is made at the first call and belongs to
    // the wizard.
    if (!doubleClickNext_)
        doubleClickNext_ = new TDoubleClickNext(this, [this] {
            // A double-click may do no more than the Next button could do at that moment.
            if (acNext()->isEnabled())
                GoNext();
        });
    for (QRadioButton* choice : choices)
        choice->installEventFilter(doubleClickNext_);
}

// Under the blog tree: its check marks and, where storages are assigned, the
// storage's file type and a new FTP account.
QHBoxLayout* TfrmKibWizardBlogAccount::TreeBar(QWidget* page, bool storage) {
    // Each call builds a new bar for one page; the caller adds the layout to that page. The
    // handlers look at blogTree_ when they run and not now, since the bars are built before there
    // is a tree, and both pages work on the same tree.
    auto* bar = new QHBoxLayout;
    auto* action = new QPushButton(QStringLiteral("&Action"), page);
    // ShowResultPage searches for this name among the direct children of the page to hide the
    // button, so both the name and the parent matter.
    action->setObjectName(QStringLiteral("cxbtnAction"));
    // setMenu does not take ownership of the menu, so the button is made its parent to have it
    // deleted along with the button.
    auto* menu = new QMenu(action);
    QAction* all = menu->addAction(QStringLiteral("&Select All"));
    QAction* none = menu->addAction(QStringLiteral("&Unselect All"));
    connect(all, &QAction::triggered, this, [this] {
        if (blogTree_)
            blogTree_->CheckAll(true);
    });
    connect(none, &QAction::triggered, this, [this] {
        if (blogTree_)
            blogTree_->CheckAll(false);
    });
    action->setMenu(menu);
    bar->addWidget(action);
    bar->addStretch();
    if (!storage)
        return bar;  // the file type only picks which storage the tree shows
    bar->addWidget(new QLabel(QStringLiteral("File Types:"), page));
    auto* types = new QComboBox(page);
    types->setObjectName(QStringLiteral("cxcbFileType"));
    // The position in this list is the storage kind given to the tree: 0 photos, 1 music, 2
    // videos, 3 other files. Changing the order would change what a choice means.
    types->addItems({QStringLiteral("Photos"), QStringLiteral("Music"), QStringLiteral("Videos"),
                     QStringLiteral("Other Files")});
    // Set before the signal is connected, so building the page does not call into the tree.
    types->setCurrentIndex(0);
    connect(types, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (blogTree_)
            blogTree_->SetStorageKind(kind);
    });
    bar->addWidget(types);
    auto* ftp = new QPushButton(acNewFTPAccount_->text(), page);
    ftp->setObjectName(QStringLiteral("btnNewFTPAccount"));
    ftp->setEnabled(acNewFTPAccount_->isEnabled());
    // The action follows the program's own command and the button follows the action, so a change
    // of the command reaches the button in two steps. The button is the context of the connection,
    // which ends when the button is deleted.
    connect(acNewFTPAccount_, &QAction::changed, ftp,
            [ftp, this] { ftp->setEnabled(acNewFTPAccount_->isEnabled()); });
    connect(ftp, &QPushButton::clicked, acNewFTPAccount_, &QAction::trigger);
    bar->addWidget(ftp);
    return bar;
}

void TfrmKibWizardBlogAccount::SetAuthorizationWindow(TAuthorizationWindow window) {
    // Applies to authorizations that start afterwards. Passing an empty function brings back the
    // built-in login window.
    gAuthorizationWindow = std::move(window);
}

void TfrmKibWizardBlogAccount::SetPauseInterval(int ms) {
    // Read when a pause starts; one that is already running keeps its length.
    gPauseMs = ms;
}

namespace {

// A registry error is logged and otherwise treated like a setting that is not there. The result is
// trimmed, so a value made of spaces counts as missing for callers that test for an empty string.
QString ReadSetting(const QString& key, const QString& name) {
    QString value;
    try {
        TJebRegEdit registry;
        (void)registry.ReadString(HKEY_CURRENT_USER, key, name, value);
    } catch (const ERegistryException& e) {
        qCDebug(lcAccountWizard) << "setting unreadable:" << name << e.what();
    }
    return value.trimmed();
}

// The makers' page of supported services; without one its link is left out.
QString SupportedServicesAddress() {
    return ReadSetting(QStringLiteral("\\Software\\Tesmar\\Pennolo"),
                       QStringLiteral("SupportedServicesAddress"));
}

// The makers' support address; without one no support mail is offered.
QString SupportAddress() {
    return ReadSetting(QStringLiteral("\\Software\\Tesmar\\Pennolo"),
                       QStringLiteral("SupportAddress"));
}

}  // namespace

QString TfrmKibWizardBlogAccount::WebDiaryServiceAddress() {
    // An empty address means that there is no hosted diary service. CheckHomepage and
    // CheckEndPoint then leave out their test against it, and WebDiaryAvailable reports false.
    return TKibSNSAccountManager::ServiceAddress();
}

// Creation and destruction

TfrmKibWizardBlogAccount::TfrmKibWizardBlogAccount(IKibAccountWizardTasks& tasks, QWidget* parent)
    : TfrmJovWizard(parent), tasks_(tasks), data_(std::make_unique<TdmCreateBlogAccount>()) {
    setObjectName(QStringLiteral("frmKibWizardBlogAccount"));
    setWindowTitle(QStringLiteral("Blog Account Setup"));
    resize(560, 470);
    // A single-shot timer. PauseThen starts it, and its handler continues the interrupted step.
    pauseTimer_ = new QTimer(this);
    pauseTimer_->setSingleShot(true);
    connect(pauseTimer_, &QTimer::timeout, this, [this] {
        const std::lock_guard lock(WizardLock());
        // The flag is cleared before the continuation runs, since that may itself call PauseThen
        // and set it again. For the same reason the continuation is moved into a local first:
        // clearing afterPause_ afterwards would throw away the new one.
        paused_ = false;
        std::function<void()> then = std::move(afterPause_);
        afterPause_ = {};
        if (then)
            then();
        // Events that arrived during the pause were just queued. If the continuation has started
        // another pause, the loop stops at once and they wait for that one.
        DrainEvents();
    });
    // The controller has to exist before BuildPages, which builds the model of the account grid on
    // its view. Without it there is no model, and the grid stays empty.
    if (dmMyArticle()) {
        blogList_ = dmMyArticle()->CreateBlogListController();
        blogList_->ApplyViewFilter(kOwnAccountsView);
    }
    // Both actions are created before BuildPages, because the buttons built there take their text,
    // state or click target from them.
    acGoSetProxy_ = new QAction(QStringLiteral("&Proxy Settings..."), this);
    acGoSetProxy_->setObjectName(QStringLiteral("acGoSetProxy"));
    connect(acGoSetProxy_, &QAction::triggered, this,
            [] { RunMainCommand(&TdmMainFunction::acProxySetup); });
    acNewFTPAccount_ = new QAction(QStringLiteral("&New FTP Account..."), this);
    acNewFTPAccount_->setObjectName(QStringLiteral("acNewFTPAccount"));
    connect(acNewFTPAccount_, &QAction::triggered, this,
            [] { RunMainCommand(&TdmMainFunction::acImageUploadMethod); });
    // Offered while the program can run them.
    const auto follow = [](QAction* own, QAction* main) {
        // A missing command leaves the action disabled for good. Otherwise its state is copied now
        // and again whenever the command reports a change.
        own->setEnabled(main && main->isEnabled());
        if (main)
            connect(main, &QAction::changed, own,
                    [own, main] { own->setEnabled(main->isEnabled()); });
    };
    follow(acGoSetProxy_, MainCommand(&TdmMainFunction::acProxySetup));
    follow(acNewFTPAccount_, MainCommand(&TdmMainFunction::acImageUploadMethod));
    BuildPages();
    // The button is made in BuildPages, so it can be tied to the action from here on.
    btnProxy_->setEnabled(acGoSetProxy_->isEnabled());
    connect(acGoSetProxy_, &QAction::changed, btnProxy_,
            [this] { btnProxy_->setEnabled(acGoSetProxy_->isEnabled()); });
    connect(acCancel(), &QAction::triggered, this, [this] { PressCancel(); });
    // Editing a stored password may be checked against the server.
    connect(edPassword_, &QLineEdit::textEdited, this, [this] {
        // textEdited reports typing but not setText, so filling the form does not bring up the
        // button. It is offered for a stored account that signs in with a password; a browser
        // authorization has no password to check.
        if (flow_ == kFlowConfigure && !loading_ && !webAuthorization_)
            btnVerify_->setVisible(true);
    });
    // Fills the two choice pages once. NextPage later reads the focused entry out of these frames.
    TVeySupportedBlogEngineArray engines;
    tasks_.GetSupportedBlogEngines(engines);
    serverFrame_->Load(engines);
    TVeyCustomBSPArray providers;
    tasks_.GetCustomProviders(providers);
    providerFrame_->Load(providers);
    // The task manager's answers come as message 3343; the blog list is
    // posted so that it is stored after the event returns.
    tasks_.SetEventSink([this](const TKibAccountTaskEventRec& event) {
        if (event.Code == KibAccountEvent::GetBlogListComplete) {
            // Kept in a member because the event no longer exists when the posted message is
            // handled. The other events travel by address, which works because SendMessage returns
            // after the message has been handled, and Deliver makes its own copy.
            blogListResult_ = event.BlogList;
            (void)PostMessage(Handle(), WM_KIB_ACCOUNT_TASK_EVENT, kPostedBlogList | event.Code, 0);
            return;
        }
        (void)SendMessage(Handle(), WM_KIB_ACCOUNT_TASK_EVENT, event.Code,
                          reinterpret_cast<LPARAM>(&event));
    });
    // Comes last, since it writes to widgets that BuildPages creates.
    ResetToStart();
}

TfrmKibWizardBlogAccount::~TfrmKibWizardBlogAccount() {
    // The sink holds a pointer to this object, so it is removed before anything is torn down. An
    // event arriving later would otherwise reach a half-destroyed wizard.
    tasks_.SetEventSink({});
    SetWebDiaryTasks(nullptr);
    if (blogTree_) {
        blogTree_->UncheckAll();
        delete blogTree_;
        blogTree_ = nullptr;
    }
    // The grid's model watches the controller's view: it goes first.
    if (accountModel_) {
        // The view lets go of the model before the model is deleted.
        accountGrid_->setModel(nullptr);
        delete accountModel_;
        accountModel_ = nullptr;
    }
    // The article module may be gone by now; the controller is handed back to it if it still
    // exists.
    if (blogList_ && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(blogList_);
}

QWidget* TfrmKibWizardBlogAccount::NewPage(int index, const char* name) {
    // Page 0 already exists in the base wizard and is just named here; the others are created and
    // appended.
    QWidget* page = index == 0 ? cxtsMain() : new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    if (index != 0)
        AddPage(page);
    return page;
}

// Creates all pages first and fills them afterwards, so the blocks below may stand in an order
// that differs from the page numbers. The widgets live as long as the wizard; later code changes
// their content and visibility and does not rebuild them.
void TfrmKibWizardBlogAccount::BuildPages() {
    QWidget* pages[kPageCount] = {};
    for (const TPageText& text : kPages)
        pages[text.Index] = NewPage(text.Index, text.Name);

    {  // 0
        auto* layout = new QVBoxLayout(pages[kPageMain]);
        // Created without a parent: adding it to the layout makes the page its parent. Radio
        // buttons with the same parent exclude each other, which is why a page can do without a
        // button group.
        rbAdd_ = new QRadioButton(QStringLiteral("Add a new blog account"));
        rbAdd_->setObjectName(QStringLiteral("rbAddNewBlogAccount"));
        rbConfigure_ = new QRadioButton(QStringLiteral("Configure an existing blog account"));
        rbConfigure_->setObjectName(QStringLiteral("rbConfigureAccount"));
        rbRemove_ = new QRadioButton(QStringLiteral("Remove an existing blog account"));
        rbRemove_->setObjectName(QStringLiteral("rbRemoveAccount"));
        layout->addWidget(rbAdd_);
        layout->addWidget(Note(QStringLiteral("Set up a blog account you already have, or sign "
                                              "up a new one."),
                               pages[kPageMain]));
        layout->addWidget(rbConfigure_);
        layout->addWidget(Note(QStringLiteral("View or change the settings of a blog account."),
                               pages[kPageMain]));
        layout->addWidget(rbRemove_);
        layout->addWidget(
            Note(QStringLiteral("Remove a blog account from this computer."), pages[kPageMain]));
        layout->addStretch();
    }
    {  // 1
        auto* layout = new QVBoxLayout(pages[kPageProgress]);
        progress_ = new QProgressBar(pages[kPageProgress]);
        progress_->setObjectName(QStringLiteral("pbProgress"));
        // Equal limits make Qt show a busy indicator instead of a percentage. Steps with a
        // measurable length set a real range later.
        progress_->setRange(0, 0);
        lblProgress_ = Note(QString(), pages[kPageProgress]);
        lblProgress_->setObjectName(QStringLiteral("lblProgressDescription"));
        layout->addStretch();
        layout->addWidget(progress_);
        layout->addWidget(lblProgress_);
        layout->addStretch();
    }
    {  // 2
        auto* layout = new QVBoxLayout(pages[kPageSelectEngine]);
        serverFrame_ = new TframCustomBlogServer(pages[kPageSelectEngine]);
        // Opening an entry in the list counts as pressing Next.
        serverFrame_->OnServerOpen = [this] { GoNext(); };
        serverFrame_->OnHomepageClick = [](const QString& address) { OpenLink(address); };
        layout->addWidget(serverFrame_);
    }
    {  // 3
        auto* form = new QFormLayout(pages[kPageDetails]);
        edName_ = new QLineEdit;
        edName_->setMaxLength(KibAccountChecks::kMaxNameLength);
        edName_->setObjectName(QStringLiteral("cxedAccountName"));
        edUser_ = new QLineEdit;
        edUser_->setMaxLength(KibAccountChecks::kMaxUserNameLength);
        edUser_->setObjectName(QStringLiteral("cxedUsername"));
        edPassword_ = new QLineEdit;
        edPassword_->setMaxLength(KibAccountChecks::kMaxPasswordLength);
        edPassword_->setObjectName(QStringLiteral("cxedPassword"));
        edPassword_->setEchoMode(QLineEdit::Password);
        remember_ = new QCheckBox(QStringLiteral("Save as default username and password"));
        remember_->setObjectName(QStringLiteral("cxchkRememberCredentialForNextCreation"));
        btnVerify_ = new QPushButton(QStringLiteral("&Verify"));
        btnVerify_->setObjectName(QStringLiteral("btnVerifyAccount"));
        btnVerify_->setVisible(false);
        lblUser_ = new QLabel(QStringLiteral("Username:"));
        lblPassword_ = new QLabel(QStringLiteral("Password:"));
        form->addRow(QStringLiteral("Blog Account Name:"), edName_);
        form->addRow(lblUser_, edUser_);
        form->addRow(lblPassword_, edPassword_);
        form->addRow(QString(), remember_);
        form->addRow(QString(), btnVerify_);
        // Purpose 2 asks the server for the blogs just to test the credentials; nothing is stored
        // from the answer.
        connect(btnVerify_, &QPushButton::clicked, this, [this] { FetchBlogs(2); });
        btnProxy_ = new QPushButton(QStringLiteral("&Proxy Settings..."));
        btnProxy_->setObjectName(QStringLiteral("btnProxySettings"));
        form->addRow(QString(), btnProxy_);
        connect(btnProxy_, &QPushButton::clicked, acGoSetProxy_, &QAction::trigger);
    }
    {  // 4
        auto* layout = new QVBoxLayout(pages[kPageBlogList]);
        // An empty frame for the blog tree. The storage page has one like it, and DockBlogTree
        // puts the tree into the one that is about to be shown.
        pnBlogList_ = new QWidget(pages[kPageBlogList]);
        pnBlogList_->setObjectName(QStringLiteral("pnBlogList"));
        auto* inner = new QVBoxLayout(pnBlogList_);
        inner->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pnBlogList_, 1);
        layout->addLayout(TreeBar(pages[kPageBlogList], false));
    }
    {  // 7
        auto* layout = new QVBoxLayout(pages[kPageBlogURL]);
        edBlogURL_ = new QLineEdit;
        edBlogURL_->setObjectName(QStringLiteral("edBlogURL"));
        layout->addWidget(new QLabel(QStringLiteral("Blog Homepage URL:")));
        layout->addWidget(edBlogURL_);
        layout->addWidget(Note(QStringLiteral("For example:"), pages[kPageBlogURL]));
        int example = 0;
        for (const char* address : kExampleHomepages) {
            QLabel* label = Link(QString::fromLatin1(address), QString::fromLatin1(address),
                                 pages[kPageBlogURL]);
            label->setObjectName(QStringLiteral("lblExample%1").arg(++example));
            layout->addWidget(label);
        }
        // Read once while the page is built, so a changed setting shows up in the next wizard.
        if (const QString supported = SupportedServicesAddress(); !supported.isEmpty()) {
            QLabel* link = Link(QStringLiteral("Click here to find out blog services and servers "
                                               "supported by Lumivo."),
                                supported, pages[kPageBlogURL]);
            link->setObjectName(QStringLiteral("lblSupportedServices"));
            layout->addWidget(link);
        }
        layout->addStretch();
        QLabel* privacy = Note(
            QStringLiteral("Privacy Policy: Your account password is encrypted and stored in the "
                           "local database, please rest assured that Pennolo will not store your "
                           "account password on the server without your permission."),
            pages[kPageBlogURL]);
        privacy->setObjectName(QStringLiteral("lblPrivacy"));
        QPalette palette = privacy->palette();
        palette.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
        privacy->setPalette(palette);
        layout->addWidget(privacy);
    }
    {  // 8
        auto* form = new QFormLayout(pages[kPageEndPoint]);
        edEndPoint_ = new QLineEdit;
        edEndPoint_->setMaxLength(KibAccountChecks::kMaxEndPointLength);
        edEndPoint_->setObjectName(QStringLiteral("edEndPoint"));
        edPort_ = new QSpinBox;
        edPort_->setObjectName(QStringLiteral("cxsedPortNo"));
        // The box clamps what it is given, so a port of 0 would turn into 1. That is why the
        // server and provider choices in NextPage put 80 in the place of a missing port.
        edPort_->setRange(1, 65535);
        edPort_->setValue(80);
        lblExplanation_ = Note(QString(), pages[kPageEndPoint]);
        lblExplanation_->setObjectName(QStringLiteral("lblAPILinkSampleURL"));
        form->addRow(QStringLiteral("Remote Publishing URL:"), edEndPoint_);
        form->addRow(QStringLiteral("Port:"), edPort_);
        form->addRow(lblExplanation_);
    }
    {  // 11
        auto* layout = new QVBoxLayout(pages[kPageRSDNotSupport]);
        rbAutoDiscovery_ = new QRadioButton(QStringLiteral("Perform Automated Test"));
        rbAutoDiscovery_->setObjectName(QStringLiteral("rbAutoDiscovery"));
        rbCustom_ = new QRadioButton(QStringLiteral("Specify Blog Service"));
        rbCustom_->setObjectName(QStringLiteral("rbCustom"));
        layout->addWidget(rbAutoDiscovery_);
        layout->addWidget(Note(QStringLiteral("Pennolo tests the remote publishing interface of "
                                              "your blog."),
                               pages[kPageRSDNotSupport]));
        layout->addWidget(rbCustom_);
        layout->addWidget(Note(QStringLiteral("Choose the blog server or the blog service "
                                              "provider yourself."),
                               pages[kPageRSDNotSupport]));
        layout->addStretch();
    }
    {  // 12
        auto* layout = new QVBoxLayout(pages[kPageSpecialHint]);
        lblSpecialHint_ = Note(QString(), pages[kPageSpecialHint]);
        lblSpecialHint_->setObjectName(QStringLiteral("jvllblSpecialHint"));
        lblSpecialHint_->setOpenExternalLinks(false);
        layout->addWidget(lblSpecialHint_);
        layout->addStretch();
    }
    {  // 13
        auto* layout = new QVBoxLayout(pages[kPageSkipOrNext]);
        layout->addWidget(Note(QStringLiteral("Some of your blogs have no storage for uploaded "
                                              "photos or other files yet. Click \"Skip\" to "
                                              "assign storage later."),
                               pages[kPageSkipOrNext]));
        layout->addStretch();
    }
    {  // 14
        auto* layout = new QVBoxLayout(pages[kPageTargetAlbum]);
        pnTargetAlbum_ = new QWidget(pages[kPageTargetAlbum]);
        pnTargetAlbum_->setObjectName(QStringLiteral("pnTargetAlbum"));
        auto* inner = new QVBoxLayout(pnTargetAlbum_);
        inner->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pnTargetAlbum_, 1);
        layout->addLayout(TreeBar(pages[kPageTargetAlbum], true));
    }
    {  // 15
        auto* layout = new QVBoxLayout(pages[kPageChooseCustom]);
        rbCustomServer_ = new QRadioButton(QStringLiteral("Common Blog Server"));
        rbCustomServer_->setObjectName(QStringLiteral("rbCustomServer"));
        rbCustomBSP_ = new QRadioButton(QStringLiteral("Custom Domain by Blog Service Provider"));
        rbCustomBSP_->setObjectName(QStringLiteral("rbCustomBSP"));
        rbCustomServer_->setChecked(true);
        layout->addWidget(rbCustomServer_);
        layout->addWidget(rbCustomBSP_);
        layout->addStretch();
    }
    {  // 16
        auto* layout = new QVBoxLayout(pages[kPageCustomBSP]);
        providerFrame_ = new TframCustomBSP(pages[kPageCustomBSP]);
        providerFrame_->OnProviderOpen = [this] { GoNext(); };
        providerFrame_->OnSignUpClick = [](const QString& address) { OpenLink(address); };
        layout->addWidget(providerFrame_);
    }
    {  // 17, 18
        // Two pages are filled here; both describe an optional download that Skip passes over.
        auto* layout = new QVBoxLayout(pages[kPageTemplate]);
        layout->addWidget(Note(QStringLiteral("Pennolo can download the templates of your blogs "
                                              "to preview posts as they will look. Click "
                                              "\"Skip\" to do it later."),
                               pages[kPageTemplate]));
        layout->addStretch();
        auto* backup = new QVBoxLayout(pages[kPageBackup]);
        backup->addWidget(Note(QStringLiteral("Pennolo can retrieve the posts you published "
                                              "before for local backup. Click \"Skip\" to do it "
                                              "later."),
                               pages[kPageBackup]));
        auto* options = new QGroupBox(QStringLiteral("Option"), pages[kPageBackup]);
        options->setObjectName(QStringLiteral("cxgbOptions"));
        // Kept so that ApplyPage can hide the whole group for hosts without these options. Hidden
        // boxes keep their state, and StartBackup reads them either way.
        cxgbOptions_ = options;
        auto* optionLayout = new QVBoxLayout(options);
        backupComments_ = new QCheckBox(
            QStringLiteral("Back up all comments (supports WordPress and Blogger only)"), options);
        backupComments_->setObjectName(QStringLiteral("cxchkBackupCommentOption"));
        backupPages_ =
            new QCheckBox(QStringLiteral("Back up all pages (supports WordPress only)"), options);
        backupPages_->setObjectName(QStringLiteral("cxchkBackupAllPage"));
        optionLayout->addWidget(backupComments_);
        optionLayout->addWidget(backupPages_);
        backup->addWidget(options);
        backup->addStretch();
    }
    {  // 20, 21
        auto* layout = new QVBoxLayout(pages[kPageAuthNeeded]);
        lblAuthNeeded_ = Note(QString(), pages[kPageAuthNeeded]);
        lblAuthNeeded_->setObjectName(QStringLiteral("lblAuthNeeded"));
        lblAuthNeeded_->setTextFormat(Qt::RichText);
        layout->addWidget(lblAuthNeeded_);
        layout->addStretch();
        auto* launched = new QVBoxLayout(pages[kPageBrowserLaunched]);
        launched->addWidget(Note(QStringLiteral("After completing the authorization, Pennolo will "
                                                "be able to start retrieving your blog account "
                                                "information in the next step. "),
                                 pages[kPageBrowserLaunched]));
        // The page has no input. The user comes back from the browser and presses Next, which
        // calls FetchToken.
        launched->addStretch();
    }
    {  // 31
        auto* layout = new QVBoxLayout(pages[kPageAddAccountType]);
        rbThirdParty_ = new QRadioButton(QStringLiteral("Add my current blog"));
        rbThirdParty_->setObjectName(QStringLiteral("cxrb3rdPartyAccount"));
        rbSystem_ = new QRadioButton(QStringLiteral("Sign up a free blog on My Mirrowen"));
        rbSystem_->setObjectName(QStringLiteral("cxrbSystemAccount"));
        layout->addWidget(rbThirdParty_);
        layout->addWidget(Note(QStringLiteral("Add a blog you already have with its homepage "
                                              "address."),
                               pages[kPageAddAccountType]));
        layout->addWidget(rbSystem_);
        layout->addWidget(Note(QStringLiteral("Get a free blog on the hosted My Mirrowen "
                                              "service."),
                               pages[kPageAddAccountType]));
        layout->addStretch();
    }
    {  // 9
        auto* layout = new QVBoxLayout(pages[kPageEditAccount]);
        accountGrid_ = new QTableView(pages[kPageEditAccount]);
        accountGrid_->setObjectName(QStringLiteral("cxgBlogAccount"));
        accountGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        accountGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
        accountGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        accountGrid_->setShowGrid(false);
        accountGrid_->verticalHeader()->hide();
        accountGrid_->horizontalHeader()->setStretchLastSection(true);
        // The model shows the controller's own view, so accounts that are added or removed there
        // appear in the grid. Column 0 is the name and column 1 the homepage; the click handler
        // below relies on that order.
        if (blogList_) {
            accountModel_ = new TDataSetModel(
                blogList_->View(), {QStringLiteral("Name"), QStringLiteral("Permalink")}, this);
            accountModel_->SetCaptions({QStringLiteral("Name"), QStringLiteral("Homepage")});
            accountGrid_->setModel(accountModel_);
            accountGrid_->setWordWrap(false);
            accountGrid_->horizontalHeader()->resizeSection(0, 200);
            // In removal mode Next is switched off, and a double-click must not get around that.
            connect(accountGrid_, &QTableView::doubleClicked, this, [this] {
                if (!removal_)
                    GoNext();
            });
            connect(accountGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
                // The homepage column is a link.
                if (index.column() == 1)
                    OpenLink(index.data().toString());
            });
        }
        btnDelete_ = new QPushButton(QStringLiteral("&Delete"), pages[kPageEditAccount]);
        btnDelete_->setObjectName(QStringLiteral("btnDeleteAccount"));
        // Posted rather than called, so the confirmation and the removal run after the click
        // handler has returned.
        connect(btnDelete_, &QPushButton::clicked, this,
                [this] { (void)PostMessage(Handle(), WM_KIB_REMOVE_FOCUSED_ACCOUNT, 0, 0); });
        layout->addWidget(accountGrid_, 1);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(btnDelete_);
        layout->addLayout(row);
    }
    {  // 10
        auto* layout = new QVBoxLayout(pages[kPageConfigureType]);
        rbConfigureInfo_ = new QRadioButton(QStringLiteral("Configure blog account properties"));
        rbConfigureInfo_->setObjectName(QStringLiteral("rbConfigureAccountInfo"));
        rbAssignStorage_ = new QRadioButton(QStringLiteral("Assign online storage"));
        rbAssignStorage_->setObjectName(QStringLiteral("rbAssignOnlineStorage"));
        rbConfigureBlogList_ = new QRadioButton(QStringLiteral("Refresh blog account information"));
        rbConfigureBlogList_->setObjectName(QStringLiteral("rbConfigureBlogList"));
        rbConfigureInfo_->setChecked(true);
        layout->addWidget(rbConfigureInfo_);
        layout->addWidget(Note(QStringLiteral("Change the name, the username or the password of "
                                              "the blog account."),
                               pages[kPageConfigureType]));
        layout->addWidget(rbAssignStorage_);
        layout->addWidget(Note(QStringLiteral("Choose where uploaded photos or other files of "
                                              "each blog are stored."),
                               pages[kPageConfigureType]));
        layout->addWidget(rbConfigureBlogList_);
        layout->addWidget(Note(QStringLiteral("Retrieve the blogs, templates or posts of the "
                                              "blog account again."),
                               pages[kPageConfigureType]));
        layout->addStretch();
    }
    {  // 19
        auto* layout = new QVBoxLayout(pages[kPageRefresh]);
        rbRefreshBasic_ = new QRadioButton(QStringLiteral("Basic account information"));
        rbRefreshBasic_->setObjectName(QStringLiteral("rbRefreshBasicInfo"));
        rbRefreshTemplate_ = new QRadioButton(QStringLiteral("Blog template"));
        rbRefreshTemplate_->setObjectName(QStringLiteral("rbRefreshTemplate"));
        rbBackupBlogs_ = new QRadioButton(QStringLiteral("Back up posts"));
        rbBackupBlogs_->setObjectName(QStringLiteral("rbBackupBlogs"));
        rbRefreshBasic_->setChecked(true);
        for (QRadioButton* choice : {rbRefreshBasic_, rbRefreshTemplate_, rbBackupBlogs_}) {
            QFont bold = choice->font();
            bold.setBold(true);
            choice->setFont(bold);
            layout->addWidget(choice);
        }
        // The three buttons stand at positions 0, 1 and 2. Inserting at 1 moves the second button
        // to 2 and the third to 3; inserting at 3 then puts the next note right behind the second
        // button. The last note simply goes to the end.
        layout->insertWidget(1, Note(QStringLiteral("The blogs of the account, their names and "
                                                    "addresses."),
                                     pages[kPageRefresh]));
        layout->insertWidget(3, Note(QStringLiteral("The page layout of each blog, to preview "
                                                    "posts as they will look."),
                                     pages[kPageRefresh]));
        layout->addWidget(Note(QStringLiteral("The posts published before, for local backup."),
                               pages[kPageRefresh]));
        layout->addStretch();
    }
    // Comes before the double-click set-up, which needs its radio buttons to exist, and before the
    // loop that gives an empty layout to each page still without one.
    BuildWebDiaryPages(pages);
    NextOnDoubleClick({rbRefreshBasic_, rbRefreshTemplate_, rbBackupBlogs_, rbThirdParty_,
                       rbSystem_, rbConfigUser_, rbConfigWebDiary_, rbNewWebDiaryAccount_,
                       rbUseExisting_, rbAddBlog_, rbManageBlog_, rbRefreshBlog_});
    // Pages that nothing has filled, such as the reserved ones, get an empty layout, so later code
    // may rely on layout() not being null.
    for (QWidget* page : pages)
        if (page && !page->layout())
            new QVBoxLayout(page);
    const QString support = SupportAddress();
    for (const int index : {kPageSelectEngine, kPageRSDNotSupport, kPageCustomBSP}) {
        // The address "mail" is just a trigger. The real mail address is put together at the
        // moment of the click, so it carries the homepage typed by then and the result of the
        // latest discovery.
        auto* mail = new QLabel(QStringLiteral("<a href=\"mail\">Email us...</a>"), pages[index]);
        mail->setObjectName(QStringLiteral("lblEmailUs%1").arg(index));
        // The label is created even without a support address and then stays hidden.
        mail->setVisible(!support.isEmpty());
        connect(mail, &QLabel::linkActivated, this, [this, support] {
            (void)QDesktopServices::openUrl(
                QUrl(SupportMailAddress(support, edBlogURL_->text(), discovery_.Apis),
                     QUrl::StrictMode));
        });
        pages[index]->layout()->addWidget(mail);
    }
}

// The start page's state, also the state at creation.
void TfrmKibWizardBlogAccount::ResetToStart() {
    // Account id 0 stands for an account that is not stored yet: StoreAccount takes it as new, and
    // RefreshAccountBlogs finds no blogs for it.
    accountId_ = 0;
    hostId_ = 0;
    webAuthorization_ = false;
    accountAdded_ = false;
    manualTestStarted_ = false;
    credentialsRejected_ = false;
    loading_ = false;
    specialHintShown_ = false;
    storageStepTaken_ = false;
    newBlogFromTree_ = false;
    taskKind_ = 0;
    taskKey_ = 0;
    // 0 nothing started, 1 finished, 2 running, 3 failed, 4 cancelled. Closing the window and most
    // late answers are judged by whether this is 2.
    taskState_ = 0;
    rbAdd_->setChecked(true);
    // clear() does not emit textEdited, so emptying the password does not make the Verify button
    // appear.
    edBlogURL_->clear();
    edName_->clear();
    edUser_->clear();
    edPassword_->clear();
    edEndPoint_->clear();
    edPort_->setValue(80);
    btnVerify_->setVisible(false);
    flow_ = kFlowAdd;
}

int TfrmKibWizardBlogAccount::Prepare(uint8_t mode, int32_t accountId, int32_t blogId) {
    // Kept for the whole run, since pages and cancelling behave differently by mode. 0 adds an
    // account, 1 opens the start page, 2 configures, 3 refreshes one account, 5 downloads one
    // blog's template, 6 and 7 concern the web diary. mrNone tells Execute not to open the window.
    mode_ = mode;
    switch (mode) {
        case 0:
            // Without a hosted service there is no web-diary account to ask for.
            if (WebDiaryAvailable() && !JebGlimmora()->SNSAccountManager().HasAccount()) {
                (void)AskYesNo(
                    QStringLiteral("To share your feeling and thoughts with other members of web "
                                   "diary community, you will need to set up your web diary "
                                   "account first. Do you want to set up now?"),
                    this);
                return mrNone;
            }
            addingAccount_ = true;
            ShowPage(kPageAddAccountType);
            return mrOk;
        case 6: {
            // The pages show without a service address; their requests say
            // that the service cannot be reached.
            if (!webDiaryTasks_ || !JebGlimmora())
                break;
            setWindowTitle(QStringLiteral("My Mirrowen Account"));
            const TKibSNSAccountManager& manager = JebGlimmora()->SNSAccountManager();
            addingAccount_ = !manager.HasAccount();
            if (addingAccount_) {
                // Without a stored diary account the wizard begins with signing in or signing up;
                // with one it fills in the stored login and opens the diary options.
                ShowPage(26);
                return mrOk;
            }
            accountId_ = manager.AccountId();
            hostId_ = manager.HostId();
            account_ = manager.Account();
            edSNSUser_->setText(manager.UserName());
            edSNSPassword_->setText(manager.Password());
            ShowPage(24);
            return mrOk;
        }
        case 7: {
            if (!webDiaryTasks_ || !JebGlimmora())
                break;
            setWindowTitle(QStringLiteral("Personal Web Diary"));
            const TKibSNSAccountManager& manager = JebGlimmora()->SNSAccountManager();
            addingAccount_ = false;
            accountId_ = manager.AccountId();
            hostId_ = manager.HostId();
            account_ = manager.Account();
            ShowPage(29);
            return mrOk;
        }
        case 1:
            ShowPage(kPageMain);
            return mrOk;
        case 2:
            addingAccount_ = false;
            // Without an id the user picks the account from the grid first; NextPage then loads it
            // in the same way as here.
            if (accountId == 0) {
                ShowEditAccount(false);
                return mrOk;
            }
            // Loaded before the page is shown, so that the fields, the host and the blog list
            // belong to this account when the user goes on.
            LoadAccount(accountId);
            flow_ = kFlowConfigure;
            ShowPage(kPageConfigureType);
            return mrOk;
        case 3:
            addingAccount_ = false;
            flow_ = kFlowConfigure;
            LoadAccount(accountId);
            ShowPage(kPageRefresh);
            SetButtons(false, true, true, kNext, kCancel);
            return mrOk;
        case 5: {
            addingAccount_ = false;
            LoadAccount(accountId);
            // The queue gets the one blog asked for, taken from the list that LoadAccount has just
            // filled, since the progress text needs its name as well as its id.
            templateQueue_.clear();
            for (const TQueuedBlog& blog : accountBlogs_)
                if (blog.BlogId == blogId)
                    templateQueue_.append(blog);
            templateFailed_ = false;
            // The request starts here, before the window opens; its events are handled as
            // messages.
            StartTemplateStep(kCancel);
            return mrOk;
        }
        default:
            break;
    }
    ShowInfoMessage(QStringLiteral("This part of the blog account set-up is not available yet."),
                    this);
    return mrNone;
}

// The diary needs three things at once: its task object, the program's main object and a service
// address. Page choices that depend on the service are disabled when one of them is missing.
bool TfrmKibWizardBlogAccount::WebDiaryAvailable() const {
    return webDiaryTasks_ && JebGlimmora() && !TKibSNSAccountManager::ServiceAddress().isEmpty();
}

int TfrmKibWizardBlogAccount::Execute(uint8_t mode, int32_t accountId, int32_t blogId) {
    // A mode that cannot run has already told the user why, so the window is not opened.
    if (Prepare(mode, accountId, blogId) == mrNone)
        return mrNone;
    const int result = ShowModal();
    // One blog's template: a failed download is not a success.
    if (mode == 5 && result == mrOk && templateFailed_)
        return mrCancel;
    return result;
}

// Existing accounts

void TfrmKibWizardBlogAccount::ShowEditAccount(bool removal) {
    // Set before the page is shown, because ApplyPage reads it to choose the title, the buttons
    // and whether Delete is visible.
    removal_ = removal;
    ShowPage(kPageEditAccount);
}

// Translates the selected grid row into an account id, or 0 when there is no list or no selection.
// It moves the cursor of the controller's view to that row, so the view's current record is a
// different one afterwards.
int32_t TfrmKibWizardBlogAccount::FocusedGridAccount() const {
    if (!accountModel_ || !blogList_)
        return 0;
    const QModelIndex current = accountGrid_->currentIndex();
    if (!current.isValid())
        return 0;
    TClientDataSet& view = blogList_->View();
    view.GotoBookmark(accountModel_->BookmarkOfRow(current.row()));
    return view.FieldValue(QStringLiteral("Id")).toInt();
}

void TfrmKibWizardBlogAccount::LoadAccount(int32_t accountId) {
    // Marks the fields as being filled by the program, which keeps the password handler from
    // offering a check.
    loading_ = true;
    accountId_ = accountId;
    // Emptied first, so that an account that cannot be read leaves blank fields and host 0 rather
    // than the values of the one before.
    account_ = {};
    if (blogList_)
        (void)blogList_->GetAccountInfo(accountId, account_);
    hostId_ = account_.HostId;
    edName_->setText(account_.Name);
    edPassword_->setText(account_.Password);
    token_ = account_.Token;
    tokenSecret_ = account_.TokenSecret;
    edUser_->setText(StoredBlogUserName(accountId));
    QString homepage = account_.Permalink;
    // The homepage is shown in its normal form if it has one. An address that fails the check is
    // still shown, trimmed, so the user sees what is stored.
    if (NormalizeUrl(homepage) == TUrlCheck::Ok)
        edBlogURL_->setText(homepage);
    else
        edBlogURL_->setText(account_.Permalink.trimmed());
    // Depends on the host set above, and decides whether the details page shows username and
    // password at all.
    webAuthorization_ = tasks_.HostNeedsWebAuthorization(hostId_);
    RefreshAccountBlogs();
    loading_ = false;
}

void TfrmKibWizardBlogAccount::RefreshAccountBlogs() {
    // Cleared before the test, so an account without an id ends up with an empty list. An empty
    // list also disables Next on the template and backup pages.
    accountBlogs_.clear();
    if (!blogList_ || accountId_ == 0)
        return;
    TVeyAccountBlogListInfoArray blogs;
    blogList_->GetAccountBlogs(accountId_, blogs);
    for (const TVeyAccountBlogListInfoRec& blog : blogs)
        accountBlogs_.append({blog.Id, blog.Name});
}

void TfrmKibWizardBlogAccount::StoreBasicInfo() {
    // Writes the edited fields and the tokens to the stored account and closes the wizard. Name
    // and username are trimmed, while the password is stored as typed because spaces may belong to
    // it.
    if (blogList_)
        blogList_->UpdateBlogAccountBasicInfo(accountId_, edName_->text().trimmed(),
                                              edUser_->text().trimmed(), edPassword_->text(),
                                              token_, tokenSecret_);
    SetModalResult(mrOk);
}

// Pages

void TfrmKibWizardBlogAccount::ShowPage(int index) {
    (void)SendMessage(Handle(), WM_KIB_SHOW_PAGE, static_cast<WPARAM>(index), 0);
}

// Changes the buttons and leaves the heading alone: the current title and description are read
// from the labels and handed back. ApplyPage sets its own buttons each time, so callers that want
// others must call this after ShowPage.
void TfrmKibWizardBlogAccount::SetButtons(bool back, bool next, bool cancel, uint8_t nextKind,
                                          uint8_t cancelKind, const QString& nextCaption) {
    TJovPageInfoRec info;
    info.PageIndex = -1;
    info.Title = lblPageMainTitle()->text();
    info.Description = lblPageDescription()->text();
    info.Back = {back, 1, QString(), true};
    info.Next = {next, nextKind, nextCaption, true};
    info.Cancel = {cancel, cancelKind, QString(), true};
    ApplyPageInfo(info);
}

// Shows a page in three layers: heading and tab, then default buttons, then what the page itself
// needs. ShowPage sends its message and waits, so all of this is finished when it returns, and
// callers can override the title or the buttons right after it.
void TfrmKibWizardBlogAccount::ApplyPage(int index) {
    for (const TPageText& text : kPages)
        if (text.Index == index)
            SetPageTitle(QString::fromLatin1(text.Title), QString::fromLatin1(text.Description));
    cxpcWizardPage()->setCurrentIndex(index);
    SetButtons(true, true, true, kNext, kCancel);
    switch (index) {
        case kPageMain: {
            // Returning to the start page drops the account, the typed fields and the request
            // state.
            ResetToStart();
            // Configuring and removing need accounts.
            const bool any = blogList_ && blogList_->HasAnyAccount();
            rbConfigure_->setEnabled(any);
            rbRemove_->setEnabled(any);
            SetButtons(false, true, true, kNext, kCancel);
            break;
        }
        case kPageEditAccount: {
            if (removal_)
                SetPageTitle(QStringLiteral("Remove Blog Account"),
                             QStringLiteral("Only local accounts will be removed"));
            btnDelete_->setVisible(removal_);
            // Removal happens directly in the grid, so Next is off and the last button says Close,
            // which PressCancel turns into mrOk. In mode 2 the grid is the first page, and there
            // is nothing to go back to.
            SetButtons(mode_ != 2, !removal_, true, kNext, removal_ ? kClose : kCancel);
            // The first row is selected at once, so that Next or Delete has an account to work on
            // without a click.
            if (accountModel_ && accountModel_->rowCount() > 0) {
                accountGrid_->setCurrentIndex(accountModel_->index(0, 0));
                accountGrid_->selectRow(0);
            }
            accountGrid_->setFocus();
            break;
        }
        case kPageConfigureType:
            // Back leads to the account grid, so in mode 2 it is offered if the grid has a model.
            SetButtons(mode_ != 2 || accountModel_ != nullptr, true, true, kNext, kCancel);
            break;
        case kPageRefresh:
            SetButtons(mode_ != 3, true, true, kNext, kCancel);
            break;
        case kPageAddAccountType: {
            // The free hosted blog needs the service and its account.
            rbSystem_->setEnabled(WebDiaryAvailable() && JebGlimmora() &&
                                  JebGlimmora()->SNSAccountManager().HasAccount());
            rbThirdParty_->setChecked(true);
            // Back leads to the start page, which was shown before this one in mode 1 alone.
            SetButtons(mode_ == 1, true, true, kNext, kCancel);
            break;
        }
        case kPageBlogURL:
            edBlogURL_->setFocus();
            // The cursor goes to the end, so an address that is to be corrected can be continued
            // at once.
            edBlogURL_->setCursorPosition(static_cast<int>(edBlogURL_->text().size()));
            break;
        case kPageSkipOrNext:
            // The account is already stored when this page appears, hence no Back. Cancel becomes
            // Skip, since nothing is left to abandon.
            SetButtons(false, true, true, kNext, kSkip);
            break;
        case kPageTargetAlbum:
            // While adding, this is one step of several and can be skipped. For a stored account
            // it is the whole job, so it ends with Finish or Cancel.
            if (addingAccount_)
                SetButtons(true, true, true, kNext, kSkip);
            else
                SetButtons(true, true, true, kFinish, kCancel);
            break;
        case kPageTemplate:
            // Next needs at least one blog to download for. Back leads to the storage pages, so it
            // is off when StoreAccount found that all blogs had storage and passed over them.
            SetButtons(previewBackEnabled_, !accountBlogs_.isEmpty(), true, kNext, kSkip);
            break;
        case kPageBackup:
            cxgbOptions_->setVisible(tasks_.GetHostRuleFlags(hostId_));
            SetButtons(true, !accountBlogs_.isEmpty(), true, kNext, kSkip);
            break;
        case kPageSelectEngine:
            serverFrame_->FocusList();
            break;
        case kPageAuthNeeded:
            // The account name is escaped because the label shows rich text; a name with "<" would
            // otherwise be read as markup.
            lblAuthNeeded_->setText(
                QStringLiteral(
                    "Pennolo needs your authorization in order to publish or manage posts in your "
                    "blog account below: <br><br><b>%1</b><br><br>Authorizing Pennolo is a very "
                    "simple process which takes place in your web browser (which would be launched "
                    "automatically in the next step). You have to sign in to your account, and "
                    "authorize Pennolo the right of accessing your account. When you're done, "
                    "return to Pennolo to complete the account setup.")
                    .arg(edName_->text().toHtmlEscaped()));
            break;
        case kPageEndPoint:
            PrepareEndPointPage();
            break;
        case kPageCustomBSP:
            providerFrame_->FocusList();
            break;
        default:
            ApplyWebDiaryPage(index);
            break;
    }
    // Paints at once instead of waiting for the event loop, so the new page is visible while the
    // caller goes on.
    repaint();
}

void TfrmKibWizardBlogAccount::ShowProgress(uint8_t cancelKind) {
    ShowPage(kPageProgress);
    // Just one button stays active during a request. Its caption, Cancel or Skip, later tells
    // PressCancel whether to go back or to move on.
    SetButtons(false, false, true, kNext, cancelKind);
    // Returns to the busy indicator, since an earlier step may have left a range with numbers.
    progress_->setRange(0, 0);
}

void TfrmKibWizardBlogAccount::SetProgressText(const QString& text) {
    // The label is painted immediately so that the text is readable even if the next step starts
    // right away.
    lblProgress_->setText(text);
    lblProgress_->repaint();
}

void TfrmKibWizardBlogAccount::SetProgressBarShown(bool shown) {
    progress_->setVisible(shown);
}

void TfrmKibWizardBlogAccount::ShowDetailsPage(bool focusCredentials) {
    ShowPage(kPageDetails);
    // Hosts that authorize through the browser have no password here, so just the account name
    // remains on the page.
    const bool credentials = !webAuthorization_;
    lblUser_->setVisible(credentials);
    edUser_->setVisible(credentials);
    lblPassword_->setVisible(credentials);
    edPassword_->setVisible(credentials);
    remember_->setVisible(addingAccount_ && credentials);
    btnVerify_->setVisible(false);
    // The username of a stored account cannot be changed; the password and the account name can.
    edUser_->setEnabled(addingAccount_);
    if (addingAccount_) {
        SetButtons(true, true, true, kNext, kCancel);
        // The saved defaults are filled in when both fields are empty, so coming back to this page
        // keeps what the user typed.
        if (edUser_->text().isEmpty() && edPassword_->text().isEmpty()) {
            QString user;
            QString password;
            data_->GetDefaultCredentials(user, password);
            edUser_->setText(user);
            edPassword_->setText(password);
            remember_->setChecked(!user.isEmpty());
        }
    } else if (mode_ == 3) {
        SetButtons(false, true, true, kNext, kCancel);
    } else {
        // With browser authorization the authorization page still follows, so the button says
        // Next; otherwise DetailsNext stores the changes and the button says Finish.
        SetButtons(true, true, true, webAuthorization_ ? kNext : kFinish, kCancel);
    }
    QWidget* focus = edName_;
    if (focusCredentials) {
        // isVisibleTo ignores whether the wizard window itself is already on screen, which
        // isVisible would not. For a stored account the username is disabled, so the password gets
        // the focus; with browser authorization both are hidden and it stays on the name.
        if (edUser_->isVisibleTo(this) && edUser_->isEnabled())
            focus = edUser_;
        else if (edPassword_->isVisibleTo(this))
            focus = edPassword_;
    }
    focus->setFocus();
}

void TfrmKibWizardBlogAccount::ShowEndPointPage() {
    ShowPage(kPageEndPoint);
}

void TfrmKibWizardBlogAccount::PrepareEndPointPage() {
    // A detected address is shown for information and must not be edited; one that was chosen or
    // typed may be.
    edEndPoint_->setReadOnly(endPointDetected_);
    edPort_->setReadOnly(endPointDetected_);
    if (endPointDetected_) {
        lblExplanation_->setText(
            QStringLiteral("Pennolo has successfully detected the Remote "
                           "Publishing URL information of your blog "
                           "server."));
    } else {
        lblExplanation_->setText(explanation_.isEmpty()
                                     ? QStringLiteral("Remote publishing URL is the URL that "
                                                      "allows Pennolo to publish and manage "
                                                      "your blogs.")
                                     : explanation_);
    }
    if (!edEndPoint_->isEnabled() || edEndPoint_->text().isEmpty())
        return;
    // Fills the placeholders of the address from the homepage and the username. The result also
    // names the part the user should look at: a negative length selects the whole text, otherwise
    // just that stretch is selected.
    const TPlaceholderRec replaced = ReplacePlaceholders(edEndPoint_->text(), endPointSource_ == 1,
                                                         edBlogURL_->text(), edUser_->text());
    edEndPoint_->setText(replaced.Text);
    if (replaced.SelLength < 0)
        edEndPoint_->selectAll();
    else
        edEndPoint_->setSelection(replaced.SelStart, replaced.SelLength);
    edEndPoint_->setFocus();
}

void TfrmKibWizardBlogAccount::ShowResultPage(int form) {
    // The page is shown first, because ApplyPage sets the general title and buttons that are
    // replaced here.
    ShowPage(kPageBlogList);
    const TResultForm& f = kResultForms[form];
    SetPageTitle(QString::fromLatin1(f.Title), QString::fromLatin1(f.Description));
    DockBlogTree(pnBlogList_);
    resultForm_ = form;
    if (blogTree_) {
        // Reloaded so that blogs stored a moment ago appear in the tree, then narrowed to the
        // current account.
        blogTree_->Reload();
        blogTree_->SetListKind(7);  // accounts and their blogs
        if (accountId_ != 0)
            blogTree_->FilterByAccount(accountId_);
        blogTree_->SetSelectionColumnVisible(f.Selection);
        // Templates start with nothing ticked and the backup with everything ticked.
        // ResultPageNext reads these ticks when the user goes on.
        if (form == 2)
            blogTree_->UncheckAll();
        else if (form == 4)
            blogTree_->CheckAll();
    }
    // The action menu only works on the tick marks of the selection forms.
    if (auto* action = pnBlogList_->parentWidget()->findChild<QPushButton*>(
            QStringLiteral("cxbtnAction"), Qt::FindDirectChildrenOnly))
        action->setVisible(f.Selection);
    pnBlogList_->setFixedHeight(f.Selection ? 220 : 250);
    // A form that just reports a result offers Finish and nothing else; a form with ticks offers
    // Back, Next and Cancel.
    SetButtons(f.Selection, true, f.Selection, f.Selection ? kNext : kFinish, kCancel);
}

// Navigation

void TfrmKibWizardBlogAccount::NextPage(int currentIndex, TJovPageInfoRec&) {
    // A case either shows the next page itself or starts a request, in which case the answer event
    // picks the page. Returning without doing either leaves the user on the same page.
    switch (currentIndex) {
        case kPageMain:
            addingAccount_ = rbAdd_->isChecked();
            if (addingAccount_)
                ShowPage(kPageAddAccountType);
            else
                ShowEditAccount(rbRemove_->isChecked());
            break;
        case kPageEditAccount: {
            const int32_t id = FocusedGridAccount();
            // Nothing is selected in the grid, so the wizard stays where it is.
            if (id == 0)
                return;
            LoadAccount(id);
            flow_ = kFlowConfigure;
            ShowPage(kPageConfigureType);
            break;
        }
        case kPageConfigureType:
            if (rbConfigureInfo_->isChecked()) {
                ShowDetailsPage(false);
                break;
            }
            // Read again before the storage and refresh steps, which work on the blogs as they are
            // stored now.
            RefreshAccountBlogs();
            if (rbAssignStorage_->isChecked())
                ShowStoragePage();
            else
                ShowPage(kPageRefresh);
            break;
        case kPageSkipOrNext:
            // Remembered so that Back on the template page returns to the storage tree and not to
            // the question before it.
            storageStepTaken_ = true;
            ShowStoragePage();
            break;
        case kPageTargetAlbum:
            StoragePageNext();
            break;
        case kPageRefresh:
            if (rbRefreshBasic_->isChecked())
                FetchBlogs(1);
            else if (rbRefreshTemplate_->isChecked())
                ShowResultPage(2);
            else
                ShowResultPage(4);
            break;
        case kPageAddAccountType:
            if (rbThirdParty_->isChecked()) {
                ShowPage(kPageBlogURL);
            } else if (rbSystem_->isChecked()) {
                // LoadAccount empties account_ before filling it, so the diary's username has to
                // be set after this call.
                LoadAccount(TKibSNSAccountManager::kAccountId);
                account_.UserName = JebGlimmora()->SNSAccountManager().UserName();
                ShowPage(29);
            }
            break;
        case kPageBlogURL:
            (void)CheckHomepage();
            break;
        case kPageDetails:
            DetailsNext();
            break;
        case kPageSpecialHint:
            ShowDetailsPage(false);
            break;
        case kPageRSDNotSupport:
            if (rbAutoDiscovery_->isChecked()) {
                // Tells where the endpoint came from: 0 typed or found by discovery, 1 a chosen
                // blog server, 2 a chosen provider. Next on the endpoint page uses it to test the
                // link, save the server or fetch the blogs, and Back uses it to find the page the
                // user came from.
                endPointSource_ = 0;
                explanation_.clear();
                endPointDetected_ = false;
                // Result 1 means that the blog describes its interface but its server is not
                // supported. The first interface is then filled in and locked; in other cases the
                // user starts with an empty field and port 80.
                if (discovery_.DiscoveryResult == 1 && !discovery_.Apis.isEmpty()) {
                    const TVeyApiInfoRec& api = discovery_.Apis.first();
                    edEndPoint_->setText(api.ApiHost + api.ApiPath);
                    edPort_->setValue(api.ApiPort);
                    endPointDetected_ = true;
                } else {
                    edEndPoint_->clear();
                    edPort_->setValue(80);
                }
                ShowEndPointPage();
            } else {
                ShowPage(kPageChooseCustom);
            }
            break;
        case kPageChooseCustom:
            ShowPage(rbCustomServer_->isChecked() ? kPageSelectEngine : kPageCustomBSP);
            break;
        case kPageSelectEngine: {
            if (!serverFrame_->GetFocusedEngine(engine_))
                return;
            endPointSource_ = 1;
            endPointDetected_ = false;
            // The address is shown without its scheme, and a server without a port of its own gets
            // 80.
            edEndPoint_->setText(StripScheme(engine_.Text2));
            edPort_->setValue(engine_.Number > 0 ? engine_.Number : 80);
            explanation_ = engine_.Text4;
            ShowEndPointPage();
            break;
        }
        case kPageCustomBSP: {
            TVeyCustomBSPRec provider;
            if (!providerFrame_->GetFocusedProvider(provider))
                return;
            endPointSource_ = 2;
            endPointDetected_ = false;
            // A provider is already a known host, so no discovery is needed later; FetchBlogs goes
            // straight to the blog list.
            hostId_ = provider.Id;
            edEndPoint_->setText(provider.ApiHost + provider.ApiPath);
            edPort_->setValue(provider.ApiPort > 0 ? provider.ApiPort : 80);
            explanation_ = provider.LastText;
            const QString endPoint = edEndPoint_->text();
            // An address with a placeholder has to be completed by the user, so the endpoint page
            // is shown. Without one there is nothing to fill in, and the blogs are fetched
            // directly.
            if (endPoint.contains(QLatin1String("..username.."), Qt::CaseInsensitive) ||
                endPoint.contains(QLatin1String("..blogname.."), Qt::CaseInsensitive) ||
                endPoint.contains(QLatin1String("..bloghost..")))
                ShowEndPointPage();
            else if (CheckDetails())
                FetchBlogs(0);
            break;
        }
        case kPageEndPoint:
            if (!CheckEndPoint())
                return;
            if (endPointSource_ == 0) {
                StartEndPointTest();
            } else if (endPointSource_ == 1) {
                SaveCustomHost();
            } else {
                const QString marker = QLatin1String(kBlogNameMarker);
                // The blog name cannot be derived from the other fields, so a marker still in the
                // address stops the user here and is selected for typing over.
                const qsizetype at = edEndPoint_->text().indexOf(marker);
                if (at >= 0) {
                    Inform(QStringLiteral("Please replace your blog name into the remote "
                                          "publishing URL."),
                           edEndPoint_);
                    edEndPoint_->setSelection(static_cast<int>(at),
                                              static_cast<int>(marker.size()));
                    return;
                }
                if (CheckDetails())
                    FetchBlogs(0);
            }
            break;
        case kPageAuthNeeded:
            StartAuthorization();
            break;
        case kPageBrowserLaunched:
            FetchToken();
            break;
        case kPageTemplate:
            // When adding an account, the templates of all its blogs are fetched. In the refresh
            // flow the queue is built from the ticked blogs instead.
            templateQueue_ = accountBlogs_;
            StartTemplateStep(kSkip);
            break;
        case kPageBackup: {
            QList<int32_t> ids;
            for (const TQueuedBlog& blog : accountBlogs_)
                ids.append(blog.BlogId);
            StartBackup(ids);
            break;
        }
        case kPageBlogList:
            ResultPageNext();
            break;
        default:
            (void)WebDiaryNext(currentIndex);
            break;
    }
}

void TfrmKibWizardBlogAccount::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kPageSelectEngine:
            ShowPage(kPageChooseCustom);
            break;
        case kPageDetails:
            // A stored account came here from the configuration choices, so its fields are kept.
            if (!addingAccount_) {
                ShowPage(kPageConfigureType);
                break;
            }
            // The homepage may be changed next, and these entries belong to the old one. As the
            // fields are empty, ShowDetailsPage offers the saved defaults again.
            edName_->clear();
            edUser_->clear();
            edPassword_->clear();
            btnVerify_->setVisible(false);
            ShowPage(specialHintShown_ ? kPageSpecialHint : kPageBlogURL);
            break;
        case kPageEditAccount:
            ShowPage(kPageMain);
            break;
        case kPageConfigureType:
            // Another account may be chosen next, so the choice and the fields of this one are
            // reset.
            rbConfigureInfo_->setChecked(true);
            edBlogURL_->clear();
            edName_->clear();
            edUser_->clear();
            edPassword_->clear();
            ShowEditAccount(false);
            break;
        case kPageRefresh:
            ShowPage(kPageConfigureType);
            break;
        case kPageBlogList:
            ShowPage(kPageRefresh);
            break;
        case kPageBlogURL:
            ShowPage(kPageAddAccountType);
            break;
        case kPageEndPoint:
            // The address is dropped because the next choice brings its own, and the fields are
            // unlocked in case discovery had locked them.
            edEndPoint_->clear();
            edPort_->setValue(80);
            endPointDetected_ = false;
            edEndPoint_->setReadOnly(false);
            edPort_->setReadOnly(false);
            ShowPage(endPointSource_ == 0   ? kPageRSDNotSupport
                     : endPointSource_ == 1 ? kPageSelectEngine
                                            : kPageCustomBSP);
            break;
        case kPageRSDNotSupport:
            rbAutoDiscovery_->setChecked(true);
            ShowDetailsPage(false);
            break;
        case kPageSpecialHint:
            ShowPage(kPageBlogURL);
            break;
        case kPageChooseCustom:
            ShowPage(kPageRSDNotSupport);
            break;
        case kPageCustomBSP:
            ShowPage(kPageChooseCustom);
            break;
        case kPageTemplate:
            if (storageStepTaken_)
                ShowStoragePage();
            else
                ShowPage(kPageSkipOrNext);
            break;
        case kPageTargetAlbum:
            LeaveStoragePage();
            if (addingAccount_) {
                ShowPage(kPageSkipOrNext);
            } else {
                // Read again from the store after the unsaved assignments were dropped, so that
                // the pages that follow start from stored values.
                LoadAccount(accountId_);
                ShowPage(kPageConfigureType);
            }
            break;
        case kPageBackup:
            ShowPage(kPageTemplate);
            break;
        case kPageAddAccountType:
            ShowPage(kPageMain);
            break;
        case kPageAuthNeeded:
            ShowDetailsPage(false);
            break;
        case kPageBrowserLaunched:
            ShowPage(kPageAuthNeeded);
            break;
        default:
            (void)WebDiaryBack(currentIndex);
            break;
    }
}

void TfrmKibWizardBlogAccount::PressCancel() {
    if (!acCancel()->isEnabled())
        return;
    // Read before anything else happens, because showing another page sets the caption anew. One
    // button serves as Cancel, Skip and Close, and the caption tells which it is.
    const bool skip = acCancel()->text() == QStringLiteral("&Skip");
    if (IsCurrentPage(kPageProgress)) {
        const uint8_t kind = taskKind_;
        if (kind == kKindVerify)
            return;  // a credential check runs to its end
        CancelRunningTask();
        // Web-diary requests have their own pages to return to; false reports that the request did
        // not succeed.
        if ((kind >= 2 && kind <= 8) || kind == 13) {
            WebDiaryRoute(kind, false);
            return;
        }
        if (skip) {
            // Skip moves forward past the step that was running: from the backup to the final
            // page, from the templates to the backup question.
            if (kind == kKindBackup)
                ShowResultPage(0);
            else if (kind == kKindTemplate)
                ShowPage(kPageBackup);
            else
                ShowDetailsPage(false);
            return;
        }
        // Cancel leads back to the page the request was started from. In modes 3 and 5 the request
        // is the whole purpose of the window, so the window closes instead.
        switch (kind) {
            case kKindEndPointTest:
                ShowEndPointPage();
                break;
            case kKindRefreshBlogs:
                if (mode_ == 3)
                    SetModalResult(mrCancel);
                else
                    ShowPage(kPageRefresh);
                break;
            case kKindTemplate:
                if (mode_ == 5)
                    SetModalResult(mrCancel);
                else if (mode_ == 1 || mode_ == 2)
                    ShowResultPage(2);
                break;
            default:
                ShowDetailsPage(false);
                break;
        }
        return;
    }
    switch (GetPageIndex()) {
        case kPageSkipOrNext:
            // The user passed over the storage pages, so Back on the template page has to return
            // to this question.
            storageStepTaken_ = false;
            ShowPage(kPageTemplate);
            return;
        case kPageTargetAlbum:
            // Assignments that were not saved are undone for Skip as well as for Cancel.
            LeaveStoragePage();
            if (skip) {
                storageStepTaken_ = true;
                ShowPage(kPageTemplate);
            } else {
                SetModalResult(mrCancel);
            }
            return;
        case kPageTemplate:
            ShowPage(kPageBackup);
            return;
        case kPageBackup:
            ShowResultPage(0);
            return;
        default:
            break;
    }
    const QString text = acCancel()->text();
    // Close is the button of the removal page, where the work is already done, so it counts as
    // success.
    SetModalResult(text == QStringLiteral("&Close") ? mrOk : mrCancel);
}

void TfrmKibWizardBlogAccount::closeEvent(QCloseEvent* event) {
    // The window stays open while a request runs; the user lands on the page that PressCancel
    // picks and can close from there.
    if (IsCurrentPage(kPageProgress) && taskState_ == 2) {
        // A running request is cancelled instead.
        event->ignore();
        PressCancel();
        return;
    }
    TfrmJovWizard::closeEvent(event);
}

void TfrmKibWizardBlogAccount::reject() {
    // Escape reaches a dialog through reject and not through closeEvent, so the same rule is
    // needed here.
    if (IsCurrentPage(kPageProgress) && taskState_ == 2) {
        PressCancel();
        return;
    }
    TfrmJovWizard::reject();
}

// Receives the messages the wizard sends to itself: page changes, the posted removal and the task
// events. Returning 1 marks a message as handled; the others go to the base class.
LRESULT TfrmKibWizardBlogAccount::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KIB_SHOW_PAGE:
            ApplyPage(static_cast<int>(wParam));
            return 1;
        case WM_KIB_REMOVE_FOCUSED_ACCOUNT: {
            // The controller asks first and never removes the web-diary account.
            const int32_t id = FocusedGridAccount();
            // Removal works on the controller's focused node, so the node must be focused first.
            // With no row selected nothing happens.
            if (id != 0 && blogList_ && blogList_->FocusNode(id))
                (void)blogList_->RemoveFocusedAccount();
            // The removed row may have taken the selection with it; choosing the first one lets
            // the user go on deleting.
            if (accountModel_ && accountModel_->rowCount() > 0 &&
                !accountGrid_->currentIndex().isValid())
                accountGrid_->setCurrentIndex(accountModel_->index(0, 0));
            return 1;
        }
        case WM_KIB_VALIDATING_API_LINK:
            SetProgressText(QStringLiteral("Validating API Link..."));
            return 1;
        case WM_KIB_ACCOUNT_TASK_EVENT:
            if (wParam & kPostedBlogList) {
                // The posted message carries no pointer, so the event is put together again from
                // the stored blog list.
                TKibAccountTaskEventRec event;
                event.Code = KibAccountEvent::GetBlogListComplete;
                event.BlogList = blogListResult_;
                Deliver(event);
            } else if (lParam) {
                // The pointer is valid just while the sender waits; Deliver copies the event
                // before it returns.
                Deliver(*reinterpret_cast<const TKibAccountTaskEventRec*>(lParam));
            }
            return 1;
        default:
            return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    }
}

// Checks

void TfrmKibWizardBlogAccount::Inform(const QString& text, QWidget* focus) {
    // The message box takes the focus while it is open, so the field gets it afterwards.
    ShowInfoMessage(text, this);
    if (focus)
        focus->setFocus();
}

// Returns true when the wizard has moved on to another page and false when the user has to correct
// the address. The field is rewritten with the normalized address, which the later requests then
// use.
bool TfrmKibWizardBlogAccount::CheckHomepage() {
    QString homepage = edBlogURL_->text();
    const TUrlCheck check = NormalizeUrl(homepage);
    if (check == TUrlCheck::Empty) {
        Inform(QStringLiteral("Please enter your %1.").arg(QStringLiteral("Blog Homepage URL")),
               edBlogURL_);
        return false;
    }
    if (check == TUrlCheck::Invalid) {
        Inform(QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Blog Homepage URL")),
               edBlogURL_);
        return false;
    }
    edBlogURL_->setText(homepage);
    TKibAccountHostCheckRec known;
    tasks_.CheckSupportedHost(homepage, known);
    // Host 0 means that the server is not known yet; FetchBlogs then runs discovery instead of
    // asking for the blogs directly.
    hostId_ = known.Result == 0 ? known.HostId : 0;
    switch (known.Result) {
        case 1:
            ShowDetailsPage(false);
            return true;
        case 2:
            Inform(QStringLiteral("The blog homepage URL is incorrect. It should be the URL that "
                                  "your visitors browse your blog homepage."),
                   edBlogURL_);
            edBlogURL_->selectAll();
            return false;
        case 3:
            Inform(QStringLiteral("You should add your microblog account via \"Di Zira\"."),
                   edBlogURL_);
            edBlogURL_->selectAll();
            return false;
        default:
            break;
    }
    // Set before the details page is shown, since that page hides username and password according
    // to it.
    webAuthorization_ = tasks_.HostNeedsWebAuthorization(hostId_);
    const QString service = WebDiaryServiceAddress();
    // Blogs of the hosted diary are set up elsewhere, so its own host is refused. The comparison
    // uses the host part alone, so the path and the letter case make no difference.
    if (!service.isEmpty() &&
        HomepageHost(homepage).compare(HomepageHost(service), Qt::CaseInsensitive) == 0) {
        Inform(QStringLiteral("You are not allowed to add new %1 account in the same journal.")
                   .arg(kWebDiaryName),
               edBlogURL_);
        return false;
    }
    if (!known.Notice.trimmed().isEmpty()) {
        // Some hosts need an explanation first. The flag makes Back on the details page return to
        // this notice.
        lblSpecialHint_->setText(known.Notice);
        specialHintShown_ = true;
        ShowPage(kPageSpecialHint);
        return true;
    }
    ShowDetailsPage(false);
    return true;
}

bool TfrmKibWizardBlogAccount::IsDuplicateAccount(int32_t hostId, const QString& userName) {
    // Several host ids can stand for the same service, so the username is looked up under all of
    // them; the host itself is added if the list lacks it. The message is shown here, and callers
    // just have to choose where to go.
    QList<int32_t> hosts = tasks_.GetRelatedHostIds(hostId);
    if (!hosts.contains(hostId))
        hosts.prepend(hostId);
    if (!data_->AccountExists(hosts, userName))
        return false;
    ShowInfoMessage(QStringLiteral("This blog account has already been set up."), this);
    return true;
}

bool TfrmKibWizardBlogAccount::CheckDetails() {
    QString name = edName_->text();
    QString user = edUser_->text();
    int focus = 0;
    // The check may change name and username, so both are written back to the fields. It reports
    // the field at fault by number: 0 name, 1 username, 2 password.
    const QString message =
        CheckAccountFields(name, user, edPassword_->text(), webAuthorization_, focus);
    edName_->setText(name);
    edUser_->setText(user);
    if (!message.isEmpty()) {
        QWidget* fields[] = {edName_, edUser_, edPassword_};
        Inform(message, fields[focus]);
        return false;
    }
    int32_t existing = 0;
    if (dmMyArticle() && dmMyArticle()->FindAccountByName(name, existing)) {
        // A stored account may keep its own name; the name just must not belong to another
        // account.
        if (!addingAccount_ && existing == accountId_)
            return true;
        Inform(QStringLiteral("This %1 has already existed. Please enter a different name.")
                   .arg(QStringLiteral("Blog Account Name")),
               edName_);
        return false;
    }
    // Possible when the host and the username are both known. After discovery or saving a server,
    // the event handlers repeat the test with the new host; with browser authorization the
    // username arrives with the token and is tested then.
    if (addingAccount_ && hostId_ != 0 && !webAuthorization_ && IsDuplicateAccount(hostId_, user)) {
        // This check also runs from the provider and endpoint pages, where the username field is
        // not on screen.
        if (IsCurrentPage(kPageDetails))
            edUser_->setFocus();
        return false;
    }
    return true;
}

bool TfrmKibWizardBlogAccount::CheckEndPoint() {
    QString endPoint = edEndPoint_->text();
    const TUrlCheck check = NormalizeUrl(endPoint);
    if (check != TUrlCheck::Ok) {
        Inform(
            QStringLiteral("Please enter a valid %1.").arg(QStringLiteral("Remote Publishing URL")),
            edEndPoint_);
        return false;
    }
    // Written back so that the test, the saving and the text on screen all use the normalized
    // address.
    edEndPoint_->setText(endPoint);
    TVeyRMURLInfoRec url;
    tasks_.ParseApiUrl(endPoint, edPort_->value(), url);
    // A port written in the address is the endpoint's; otherwise the
    // scheme's.
    const bool https = url.Https != 0;
    const QString afterScheme = StripScheme(endPoint);
    const qsizetype slash = afterScheme.indexOf(QLatin1Char('/'));
    const bool explicitPort =
        afterScheme.left(slash < 0 ? afterScheme.size() : slash).contains(QLatin1Char(':'));
    edPort_->setValue(explicitPort && url.Port > 0 ? url.Port : https ? 443 : 80);
    const QString service = WebDiaryServiceAddress();
    if (!service.isEmpty() && url.Host.compare(HomepageHost(service), Qt::CaseInsensitive) == 0) {
        Inform(QStringLiteral("You are not allowed to add new %1 account in the same journal.")
                   .arg(kWebDiaryName),
               edEndPoint_);
        return false;
    }
    // A server that was saved earlier is recognised by host, path, port and scheme. An unknown one
    // cannot have an account yet, so 0 passes without a look at the username.
    const int32_t existing = data_->FindCustomHost(url.Host, url.Path, edPort_->value(), https);
    return existing == 0 || !IsDuplicateAccount(existing, edUser_->text().trimmed());
}

// Requests

void TfrmKibWizardBlogAccount::StartTask(uint8_t kind, const std::function<int32_t()>& start) {
    // All three are set before the request starts, since its answer may arrive while start() is
    // still running and is judged by them.
    taskKind_ = kind;
    taskState_ = 2;
    taskKey_ = 0;
    // start() runs inside this call, so the callers may capture their locals by reference.
    const int32_t key = start();
    if (taskState_ != 2)
        return;  // answered while it started
    taskKey_ = key;
    // Key 0 means that the request could not be started. No event will follow, so the failure is
    // reported and routed here.
    if (key == 0) {
        taskState_ = 3;
        ShowErrorMessage(QStringLiteral("The blog service is not available."), this);
        FailureRoute(false);
    }
}

void TfrmKibWizardBlogAccount::GetBlogListsFor(int32_t hostId, uint8_t kind) {
    SetProgressText(kind == kKindVerify ? QStringLiteral("Validating account info...")
                                        : kRetrieving);
    const QString homepage = edBlogURL_->text();
    const QString user = edUser_->text();
    const QString password = edPassword_->text();
    // The answer comes back as an event and not as a return value. An account id of 0 is passed
    // for an account that is not stored yet.
    StartTask(kind, [=, this] {
        return tasks_.GetBlogLists(accountId_, hostId, homepage, tokenSecret_, token_, password,
                                   user);
    });
}

void TfrmKibWizardBlogAccount::FetchBlogs(uint8_t purpose) {
    // 0 fetches the blogs of a new account, 1 refreshes a stored one, 2 checks the credentials.
    // HandleBlogList and StoreAccount read it when the answer arrives.
    purpose_ = purpose;
    ShowProgress(kCancel);
    SetProgressBarShown(false);
    if (purpose == 0) {
        // Handed over before either request, because discovery may also have to sign in to the
        // blog.
        tasks_.SetRuleManagerCredentials(edUser_->text(), edPassword_->text());
        // With a known host the blog list can be asked for at once; otherwise discovery has to
        // find the host, and HandleDiscovery goes on from there.
        if (hostId_ != 0) {
            GetBlogListsFor(hostId_, kKindNewAccountBlogs);
        } else {
            const QString homepage = edBlogURL_->text();
            StartTask(kKindDiscovery, [&] { return tasks_.DiscoverBlogEngine(homepage); });
        }
    } else {
        GetBlogListsFor(hostId_, purpose == 1 ? kKindRefreshBlogs : kKindVerify);
    }
}

void TfrmKibWizardBlogAccount::StartEndPointTest() {
    // Lets the continuation after a successful test see that the test is still wanted. It also
    // sends the user back to the endpoint page from the details page after rejected credentials.
    manualTestStarted_ = true;
    ShowProgress(kCancel);
    SetProgressText(QString());
    const QString endPoint = edEndPoint_->text();
    const bool https = endPoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const int32_t port = edPort_->value();
    tasks_.SetRuleManagerCredentials(edUser_->text(), edPassword_->text());
    StartTask(kKindEndPointTest,
              [&] { return tasks_.TestApiLink(StripScheme(endPoint), port, https); });
}

void TfrmKibWizardBlogAccount::SaveCustomHost() {
    ShowProgress(kCancel);
    SetProgressText(kRetrieving);
    const QString endPoint = edEndPoint_->text();
    const bool https = endPoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // No task key: the answer names the host.
    taskKind_ = kKindNewAccountBlogs;
    // Set before the call, as in StartTask, so that an answer that comes at once finds a running
    // request. HandleCustomHostSaved goes on to the blog list.
    taskState_ = 2;
    tasks_.SaveCustomHost(engine_, endPoint, https, edPort_->value());
}

void TfrmKibWizardBlogAccount::CancelRunningTask() {
    SetProgressText(QStringLiteral("Terminating current task..."));
    if (taskState_ == 2) {
        // Discovery and the endpoint test belong to the rule tasks, the rest to the blog tasks,
        // and each has its own cancel call. Web-diary requests keep their key in a member of their
        // own.
        if (taskKind_ == kKindDiscovery || taskKind_ == kKindEndPointTest)
            (void)tasks_.CancelRuleTask(taskKey_);
        else if ((taskKind_ >= 2 && taskKind_ <= 8) || taskKind_ == 13)
            (void)tasks_.CancelBlogTask(webDiaryTaskKey_.toInt());
        else
            (void)tasks_.CancelBlogTask(taskKey_);
        // Answers that still arrive after this are dropped by the handlers that ask for state 2.
        taskState_ = 4;
    }
}

void TfrmKibWizardBlogAccount::FailureRoute(bool credentialFocus) {
    // Sends a failed request of the account kinds back to the details page; with credentialFocus
    // the cursor goes to the login fields. Web-diary kinds are left alone here.
    switch (taskKind_) {
        case 1:
        case 9:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            ShowDetailsPage(credentialFocus);
            break;
        default:
            break;
    }
}

void TfrmKibWizardBlogAccount::DetailsNext() {
    if (addingAccount_) {
        // The link test failed because of the credentials. After correcting them the user returns
        // to the endpoint page to repeat the test, not to discovery.
        if (credentialsRejected_ && manualTestStarted_) {
            ShowEndPointPage();
            return;
        }
        // An unticked box clears the stored defaults, so unticking it once is enough to forget
        // them. After rejected credentials they are left as they are.
        if (!credentialsRejected_ && remember_->isVisible()) {
            if (remember_->isChecked())
                data_->SetDefaultCredentials(edUser_->text().trimmed(), edPassword_->text());
            else
                data_->SetDefaultCredentials({}, {});
        }
        if (!CheckDetails())
            return;
        if (webAuthorization_) {
            ShowPage(kPageAuthNeeded);
            return;
        }
        FetchBlogs(0);
        return;
    }
    // In this mode the details page appears after a failed refresh, so Next simply repeats the
    // refresh with the corrected fields.
    if (mode_ == 3) {
        FetchBlogs(1);
        return;
    }
    if (!CheckDetails())
        return;
    // The changes are not stored yet; HandleAuthorization does that once the new token has
    // arrived.
    if (webAuthorization_) {
        ShowPage(kPageAuthNeeded);
        return;
    }
    StoreBasicInfo();
}

void TfrmKibWizardBlogAccount::ResultPageNext() {
    switch (resultForm_) {
        case 2: {
            // A ticked blog is queued if it also belongs to the current account. With 3 and 8
            // ticked and an account that has 3 and 5, just 3 is downloaded.
            templateQueue_.clear();
            if (blogTree_) {
                TVeySelectedBlogListInfoArray checked;
                blogTree_->GetSelectedBlogs(checked);
                for (const TVeySelectedBlogListInfoRec& blog : checked)
                    for (const TQueuedBlog& own : accountBlogs_)
                        if (own.BlogId == blog.Id)
                            templateQueue_.append(own);
            }
            if (templateQueue_.isEmpty()) {
                Inform(QStringLiteral("Please select a blog template."), blogTree_);
                return;
            }
            StartTemplateStep(kCancel);
            return;
        }
        case 4: {
            // The ids are enough for the backup; StartBackup reports an empty selection itself.
            QList<int32_t> ids;
            if (blogTree_) {
                TVeySelectedBlogListInfoArray checked;
                blogTree_->GetSelectedBlogs(checked);
                for (const TVeySelectedBlogListInfoRec& blog : checked)
                    ids.append(blog.Id);
            }
            StartBackup(ids);
            return;
        }
        default:
            // The remaining forms just report a result, so Next, labelled Finish, closes the
            // wizard.
            SetModalResult(mrOk);
            return;
    }
}

// Storage assignment

void TfrmKibWizardBlogAccount::ShowStoragePage() {
    ShowPage(kPageTargetAlbum);
    // Docked before it is set up: the tree is shared with the result page and may still show that
    // page's columns.
    DockBlogTree(pnTargetAlbum_);
    if (!blogTree_)
        return;
    blogTree_->SetSelectionColumnVisible(false);
    blogTree_->SetStorageColumnsVisible(true);
    blogTree_->FilterByAccount(accountId_);
    // Back or Cancel drop what was assigned since.
    blogTree_->SaveSavePoint();
}

void TfrmKibWizardBlogAccount::LeaveStoragePage() {
    if (!blogTree_)
        return;
    // Undoes the assignments made since the page was opened or last saved, then hides the storage
    // columns so that the next user of the tree does not show them.
    blogTree_->RestoreSavePoint();
    blogTree_->SetStorageColumnsVisible(false);
}

void TfrmKibWizardBlogAccount::StoragePageNext() {
    if (blogTree_) {
        QString error;
        if (!blogTree_->SaveStorages(error)) {
            // If the assignments cannot be stored, the page stays open with them still in the
            // tree, and the user can try again.
            ShowErrorMessage(QStringLiteral("The upload storage of your blogs could not be "
                                            "stored.\r\n\r\n") +
                                 error,
                             this);
            return;
        }
        // What has been stored becomes the new state to return to; otherwise a later Back would
        // undo saved assignments in the tree.
        blogTree_->SaveSavePoint();
        blogTree_->SetStorageColumnsVisible(false);
    }
    if (addingAccount_)
        ShowPage(kPageTemplate);
    else
        SetModalResult(mrOk);
}

// Task events

void TfrmKibWizardBlogAccount::Deliver(const TKibAccountTaskEventRec& event) {
    const std::lock_guard lock(WizardLock());
    // The event is copied into the queue even when it can be handled at once, so that the order of
    // arrival is kept.
    pending_.push_back(event);
    // A message box in a handler runs its own event loop, and events that arrive there come
    // through here again. They wait until the handler has finished, or until the pause timer
    // drains the queue.
    if (handling_ || paused_)
        return;  // handled in order after the running one
    DrainEvents();
}

void TfrmKibWizardBlogAccount::DrainEvents() {
    if (handling_)
        return;
    handling_ = true;
    while (!pending_.empty() && !paused_) {
        // Taken out of the queue before it is handled, because the handler may cause further
        // events to be appended.
        const TKibAccountTaskEventRec event = std::move(pending_.front());
        pending_.pop_front();
        // An exception must not leave the loop: handling_ would stay true and later events would
        // never be handled. The user sees the text, and the next event follows.
        try {
            HandleTaskEvent(event);
        } catch (const std::exception& e) {
            qCWarning(lcAccountWizard) << "task event" << event.Code << "failed:" << e.what();
            ShowErrorMessage(QString::fromUtf8(e.what()), this);
        }
    }
    handling_ = false;
}

// Shows a text for a moment and then goes on with the given step. It returns at once, so code
// after the call runs before that step. There is room for one waiting step: another call replaces
// it and starts the time again.
void TfrmKibWizardBlogAccount::PauseThen(const QString& text, std::function<void()> then) {
    SetProgressText(text);
    paused_ = true;
    afterPause_ = std::move(then);
    pauseTimer_->start(gPauseMs);
}

// Progress events just change the text or the bar. Events that end a request set taskState_ first
// and then choose the page, so a page or a message box that checks the state sees the request as
// over.
void TfrmKibWizardBlogAccount::HandleTaskEvent(const TKibAccountTaskEventRec& e) {
    using namespace KibAccountEvent;
    switch (e.Code) {
        case DiscoveryStart:
            // A test the user started by hand is no longer the current one, so its waiting
            // continuation will do nothing.
            manualTestStarted_ = false;
            SetProgressText(QStringLiteral("Checking for Auto-Discovery support..."));
            break;
        case DiscoveryComplete:
            HandleDiscovery(e);
            break;
        case HomepageUnreachable:
            taskState_ = 3;
            if (AskYesNo(HomepageQuestion(QStringLiteral("Pennolo is unable to connect to your "
                                                         "blog homepage"),
                                          edBlogURL_->text()),
                         this) == IDYES)
                ShowPage(kPageBlogURL);
            else
                ShowPage(kPageRSDNotSupport);
            break;
        case GetBlogListComplete:
            HandleBlogList();
            break;
        case ApiTestStart:
            SetProgressBarShown(true);
            SetProgressText(QStringLiteral("Performing automated test..."));
            break;
        case ApiTestComplete:
            SetProgressBarShown(false);
            if (e.Success) {
                // Copied because the event is gone by the time the pause ends.
                const int32_t host = e.HostId;
                PauseThen(QStringLiteral("Automated test completed successfully."), [this, host] {
                    // The flag is cleared by a new discovery and by a return to the start page;
                    // the result of the old test is then ignored. Otherwise a second pause follows
                    // before the blogs of the new host are requested.
                    if (!manualTestStarted_)
                        return;
                    hostId_ = host;
                    PauseThen(kRetrieving,
                              [this, host] { GetBlogListsFor(host, kKindNewAccountBlogs); });
                });
            } else {
                taskState_ = 3;
                PauseThen(QStringLiteral("Automated test failed."), [this] { ShowEndPointPage(); });
            }
            break;
        case ApiLinkTestStart:
            // From here the position is a percentage, so the busy indicator gives way to a real
            // range.
            progress_->setRange(0, 100);
            progress_->setValue(0);
            SetProgressText(QStringLiteral("Performing automated test..."));
            break;
        case ApiLinkTestProgress:
            progress_->setValue(e.Position);
            break;
        case ApiLinkTestResult:
            // A good result needs no step here; ApiTestComplete goes on with the host.
            if (!e.Success) {
                taskState_ = 3;
                ShowErrorMessage(QStringLiteral("Automated test failed."), this);
                ShowEndPointPage();
            }
            break;
        case RuleTaskError:
        case BlogTaskError:
            taskState_ = 3;
            if (e.Error)
                e.Error->Show();
            FailureRoute(false);
            break;
        case NoConnection:
        case BlogNoConnection:
            taskState_ = 3;
            ShowErrorMessage(QStringLiteral("Internet connection is not available. Please check "
                                            "if you are connected to the Internet."),
                             this);
            FailureRoute(false);
            break;
        case InvalidUserInfo:
        case BlogInvalidUserInfo:
            // Remembered so that DetailsNext can lead back to the manual test and leave the saved
            // defaults alone. The details page opens with the cursor in the login fields.
            credentialsRejected_ = true;
            taskState_ = 3;
            ShowErrorMessage(QStringLiteral("Your user info may be incorrect or you may have "
                                            "insufficient user privilege. Please verify your "
                                            "user info or user privilege and try again."),
                             this);
            FailureRoute(true);
            break;
        case InvalidApiLink:
            taskState_ = 3;
            ShowErrorMessage(QStringLiteral("API link is invalid."), this);
            ShowEndPointPage();
            break;
        case CustomHostSaved:
            HandleCustomHostSaved(e);
            break;
        case GetTemplateComplete:
            // A template that arrives after the wizard has turned to another kind of request is
            // dropped.
            if (taskKind_ == kKindTemplate)
                HandleTemplate(e);
            break;
        case GetTemplateProgress:
            if (taskKind_ == kKindTemplate)
                progress_->setValue(e.Position);
            break;
        case PrepareLoginComplete:
        case LoginComplete:
            HandleAuthorization(e);
            break;
        case ImportPosition:
        case ImportTotal:
        case ImportStep:
        case ImportComplete:
        case ImportBlogBegin:
        case ImportError:
            // The import events are of use just while a backup is the current request.
            if (taskKind_ == kKindBackup)
                HandleBackup(e);
            break;
        case BloggerNotActivated:
            taskState_ = 3;
            ShowInfoMessage(QStringLiteral("Your Blogger account %1 is not activated yet. Please "
                                           "activate it and try again.")
                                .arg(edUser_->text()),
                            this);
            FailureRoute(false);
            break;
        default:
            break;
    }
}

void TfrmKibWizardBlogAccount::HandleDiscovery(const TKibAccountTaskEventRec& e) {
    // Kept beyond this event: the manual set-up page fills its endpoint from it, and the support
    // mail lists the interfaces found.
    discovery_ = e;
    // The discovery itself did not finish: status 2 is a cancel and is not reported as an error,
    // while status 1 shows the error if there is one.
    if (e.DiscoveryStatus != 0) {
        taskState_ = e.DiscoveryStatus == 2 ? 4 : 3;
        if (e.Error && e.DiscoveryStatus == 1)
            e.Error->Show();
        FailureRoute(false);
        return;
    }
    if (e.DiscoveryResult == 1) {
        taskState_ = 1;
        PauseThen(QStringLiteral("Auto-Discovery is supported by blog server, but this blog "
                                 "server is not yet supported."),
                  [this] { ShowPage(kPageRSDNotSupport); });
        return;
    }
    rbCustom_->setEnabled(true);
    rbAutoDiscovery_->setChecked(true);
    if (e.DiscoveryResult == 0 && !e.Apis.isEmpty()) {
        taskState_ = 2;
        // The first interface decides the host. The request stays marked as running during the
        // pause, since the blog list follows directly.
        const int32_t host = e.Apis.first().LinkValue;
        PauseThen(QStringLiteral("Auto-Discovery supported."), [this, host] {
            // CheckDetails could not test for a duplicate as long as the host was unknown, so the
            // test is made now, before anything is fetched.
            if (IsDuplicateAccount(host, edUser_->text())) {
                taskState_ = 1;  // nothing more runs
                ShowDetailsPage(true);
                return;
            }
            hostId_ = host;
            GetBlogListsFor(host, kKindNewAccountBlogs);
        });
        return;
    }
    // Discovery finished without a usable interface. The homepage may have been mistyped, so the
    // user can correct it or go on by hand.
    taskState_ = 1;
    if (AskYesNo(HomepageQuestion(QStringLiteral("Pennolo found that your blog account does not "
                                                 "support Auto-Discovery"),
                                  edBlogURL_->text()),
                 this) == IDYES)
        ShowPage(kPageBlogURL);
    else
        ShowPage(kPageRSDNotSupport);
}

void TfrmKibWizardBlogAccount::HandleCustomHostSaved(const TKibAccountTaskEventRec& e) {
    // A success without a host id is of no use for the next step and is treated as a failure.
    if (!e.Success || e.HostId == 0) {
        taskState_ = 3;
        if (e.Error)
            e.Error->Show();
        else
            ShowErrorMessage(QStringLiteral("The blog server could not be saved."), this);
        ShowEndPointPage();
        return;
    }
    // The host id exists from here on, which makes the duplicate test possible.
    if (IsDuplicateAccount(e.HostId, edUser_->text())) {
        taskState_ = 1;
        ShowEndPointPage();
        return;
    }
    hostId_ = e.HostId;
    GetBlogListsFor(e.HostId, kKindNewAccountBlogs);
}

void TfrmKibWizardBlogAccount::HandleBlogList() {
    const TVeyTaskGetBlogListCompleteRec& r = blogListResult_;
    const TVeyExecutionStatusRec& status = r.Header.Status;
    if (taskState_ != 2)
        return;  // cancelled or answered already
    if (!status.Success) {
        taskState_ = 3;
        // The user asked for the cancel and has already been taken to another page, so there is
        // neither a message nor a page change.
        if (status.ErrorCode == kCodeCancelled) {
            taskState_ = 4;
            return;
        }
        ShowErrorMessage(BlogListFailureText(status.ErrorCode, purpose_), this);
        if (purpose_ <= 2)
            ShowDetailsPage(purpose_ == 2);
        return;
    }
    // An account without blogs is not stored; the user gets the general download text with its
    // hint to set up a blog first.
    if (r.Blogs.isEmpty()) {
        taskState_ = 3;
        ShowErrorMessage(BlogListFailureText(0, 0), this);
        ShowDetailsPage(false);
        return;
    }
    taskState_ = 1;
    // The credential check ends here: the blogs in the answer are not stored, and the user returns
    // to the details page.
    if (purpose_ == 2) {
        PauseThen(QStringLiteral("Account validation passed."), [this] { ShowDetailsPage(true); });
        return;
    }
    SetProgressText(QStringLiteral("Verifying %1 account...").arg(kWebDiaryName));
    StoreAccount();
}

void TfrmKibWizardBlogAccount::StoreAccount() {
    const TVeyTaskGetBlogListCompleteRec& r = blogListResult_;
    loading_ = true;
    // Built from scratch out of the fields and the answer, so nothing of an earlier account is
    // carried over.
    account_ = {};
    account_.Id = accountId_;
    account_.Name = edName_->text().trimmed();
    account_.UserName =
        edUser_->text().trimmed().isEmpty() ? r.UserName : edUser_->text().trimmed();
    // The hash is made from the lower-cased name, so "Anna" and "anna" give the same value.
    TKibSystemUtils().LowerCaseTextSHA1(account_.UserName, account_.UserNameHash);
    account_.Password = edPassword_->text();
    account_.Token = token_;
    account_.TokenSecret = tokenSecret_;
    account_.HostId = hostId_;
    account_.CapabilityFlags = tasks_.GetHostCapabilities(hostId_);
    account_.Permalink = edBlogURL_->text();
    // The answer holds file names; the pictures themselves are stored with the account. A missing
    // file leaves the picture empty.
    account_.AccountIcon = ReadFile(r.SiteIcon);
    account_.AlertImage = Icon50(ReadFile(r.AlertIcon));
    TKibAddAccountBlogListInfoArray blogs;
    for (const TVeyBlogListInfoRec& blog : r.Blogs)
        blogs.append({blog, QString(), -70000.0});
    TVeyBlogAccountCompleteInfoRec complete;
    bool allStored = false;
    // Decided before saving, because accountId_ gets the stored id further down.
    const bool isNew = accountId_ == 0;
    const TJovExecResultRec result =
        data_->SaveAccount(isNew, account_, complete, blogs, allStored);
    loading_ = false;
    if (result.Result != 0) {
        // Nothing was stored: the user sees why and may try again.
        taskState_ = 3;
        ShowErrorMessage(QStringLiteral("The blog account could not be stored.\r\n\r\n") +
                             result.Error.ErrorMessage,
                         this);
        ShowDetailsPage(false);
        return;
    }
    // From here on the stored record is used, since saving gives the account and its blogs their
    // ids. Later steps address the blogs by these ids.
    account_ = complete.Account;
    accountId_ = complete.Account.Id;
    if (blogList_)
        blogList_->AddAccountWithBlogs(complete);
    // The program's blog lists and their neighbours read the new blogs.
    if (dmBloggingDB())
        dmBloggingDB()->RefreshBlogData();
    // Together with the id set above, this means the account stays even if the user leaves the
    // optional steps that follow.
    if (isNew)
        accountAdded_ = true;
    accountBlogs_.clear();
    for (const TVeyBlogListInfoRec& blog : complete.Blogs)
        accountBlogs_.append({blog.Id, blog.Name});
    if (OnAccountSaved)
        OnAccountSaved();
    if (purpose_ == 1) {
        // A refresh ends here. The blogs are read again through the controller, and the optional
        // steps for new accounts are left out.
        RefreshAccountBlogs();
        ShowResultPage(1);
        return;
    }
    // When all blogs already have storage, the question about it is passed over, and the template
    // page must not offer a way back to it.
    previewBackEnabled_ = !allStored;
    ShowPage(allStored ? kPageTemplate : kPageSkipOrNext);
}

// Post backup

void TfrmKibWizardBlogAccount::StartBackup(const QList<int32_t>& blogIds) {
    // Checked before the page changes, so the user can tick a blog on the same page.
    if (blogIds.isEmpty()) {
        Inform(QStringLiteral("Please select at least one blog."), blogTree_);
        return;
    }
    if (!IsCurrentPage(kPageProgress))
        ShowProgress(kSkip);
    SetProgressText(QStringLiteral("Starting back up process..."));
    // Counters for the caption "Blog (1 of 3)". The blog number starts at 0 and goes up when the
    // posts of a blog begin.
    backupBlog_ = 0;
    backupBlogs_ = static_cast<int>(blogIds.size());
    backupPhase_ = 0;
    backupCaption_.clear();
    TVeyNMImportBlogInputRec input;
    input.Option3 = 1;
    input.Option4 = 1;
    input.Option6 = 1;
    input.Posts.Choice = 1;  // every post
    // 1 takes all of them and 0 none, so pages and comments are included if their boxes are
    // ticked.
    input.Pages.Choice = backupPages_->isChecked() ? 1 : 0;
    input.Comments.Choice = backupComments_->isChecked() ? 1 : 0;
    for (int32_t id : blogIds)
        input.Blogs.append({id, 0});
    StartTask(kKindBackup, [&] { return tasks_.ImportPosts(input); });
}

void TfrmKibWizardBlogAccount::SetBackupText(const QString& line) {
    // Keeps the blog's caption above the changing line, so each step has to supply just its own
    // line.
    SetProgressText(backupCaption_ + QStringLiteral("\r\n") + line);
}

void TfrmKibWizardBlogAccount::HandleBackup(const TKibAccountTaskEventRec& e) {
    using namespace KibAccountEvent;
    static const char* const kProcessed[] = {
        "Processed %1 of %2 posts.", "Processed %1 of %2 pages.", "Processed %1 of %2 comments."};
    // Phase 0 is posts, 1 pages, 2 comments. The index is limited to 2 so that it cannot run past
    // the table.
    const QString processed = QString::fromLatin1(kProcessed[std::min<int>(backupPhase_, 2)]);
    switch (e.Code) {
        case ImportPosition:
            progress_->setValue(e.Position);
            break;
        case ImportTotal:
            progress_->setValue(progress_->maximum());
            // For this event Position holds the total. The first arg() fills %1 and the second %2,
            // so a total of 12 gives "Processed 0 of 12 posts."
            SetBackupText(processed.arg(0).arg(e.Position));
            // The upper limit is at least 1, because limits of 0 and 0 would turn the bar into a
            // busy indicator when there is nothing to import.
            progress_->setRange(0, std::max(e.Position, 1));
            progress_->setValue(0);
            break;
        case ImportStep:
            // The bar itself does the counting: after the third step of 12 the text reads
            // "Processed 3 of 12 posts." The limit keeps extra steps from going past the total.
            progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
            SetBackupText(processed.arg(progress_->value()).arg(progress_->maximum()));
            break;
        case ImportBlogBegin: {
            static const char* const kRetrievingPhase[] = {
                "Retrieving posts...", "Retrieving pages...", "Retrieving comments..."};
            backupPhase_ = std::min<uint8_t>(e.Phase, 2);
            // Each blog begins with its posts, so pages and comments of the same blog do not raise
            // the number.
            if (backupPhase_ == 0)
                ++backupBlog_;
            QString name;
            for (const TQueuedBlog& blog : accountBlogs_)
                if (blog.BlogId == e.BlogId)
                    name = blog.Name;
            // The blog name is filled in last, so a percent sign in it is not taken for a place
            // still to be filled.
            backupCaption_ = QStringLiteral("Blog (%1 of %2):\r\n%3")
                                 .arg(backupBlog_)
                                 .arg(backupBlogs_)
                                 .arg(name);
            SetBackupText(QString::fromLatin1(kRetrievingPhase[backupPhase_]));
            progress_->setRange(0, 100);
            progress_->setValue(0);
            SetProgressBarShown(true);
            break;
        }
        case ImportComplete:
            // The import was cancelled and another page is already showing; the completion must
            // not replace it.
            if (taskState_ == 4)
                break;
            taskState_ = 1;
            SetProgressBarShown(false);
            SetProgressText(QStringLiteral("Blog import completed."));
            ShowResultPage(0);
            break;
        case ImportError:
            if (e.Success)
                break;
            taskState_ = 3;
            if (e.Error)
                e.Error->Show();
            break;
        default:
            break;
    }
}

// Templates

void TfrmKibWizardBlogAccount::StartTemplateStep(uint8_t cancelKind) {
    // Starts at the head of templateQueue_, which the caller has to fill before this call.
    templateIndex_ = 0;
    ShowProgress(cancelKind);
    SetProgressBarShown(true);
    // Comes after ShowProgress, which sets the busy indicator; the template events report a
    // percentage.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    NextTemplate();
}

void TfrmKibWizardBlogAccount::NextTemplate() {
    // Also true at once for an empty queue. Otherwise one template is requested, and
    // HandleTemplate comes back here for the next.
    if (templateIndex_ >= templateQueue_.size()) {
        FinishTemplates(true);
        return;
    }
    const TQueuedBlog blog = templateQueue_[templateIndex_];
    SetProgressText(QStringLiteral("Downloading template from \"%1\".").arg(blog.Name));
    // Stays empty when the template module does not exist.
    QString folder;
    if (dmBlogTemplate())
        dmBlogTemplate()->GetTemplateFolder(blog.BlogId, folder);
    StartTask(kKindTemplate, [&] { return tasks_.GetTemplate(blog.BlogId, folder); });
}

void TfrmKibWizardBlogAccount::HandleTemplate(const TKibAccountTaskEventRec& e) {
    // Holds the result of the latest template. Execute reads it in mode 5, where the queue is made
    // for a single blog.
    templateFailed_ = !e.Success;
    // A cancel ends the whole queue, while a failure further down just passes over this one blog.
    if (e.Cancelled) {
        FinishTemplates(false);
        return;
    }
    // value() gives an empty entry for an index outside the queue instead of failing.
    const QString name = templateQueue_.value(templateIndex_).Name;
    if (!e.Success) {
        taskState_ = 3;
        if (e.Error)
            e.Error->Show();
    } else {
        data_->SaveBlogTemplate(e.BlogId, e.Template);
        // Finding out the template involved a test post; if it could not be removed, the user has
        // to know in which blog it remains.
        if (e.DraftLeft)
            ShowInfoMessage(QStringLiteral("Due to some unforeseen circumstances, Pennolo is "
                                           "unable to remove the \"Test Draft\" published to "
                                           "\"%1\", please sign in your blog account and remove "
                                           "it.")
                                .arg(name),
                            this);
    }
    ++templateIndex_;
    NextTemplate();
}

void TfrmKibWizardBlogAccount::FinishTemplates(bool succeeded) {
    taskState_ = succeeded ? 1 : 3;
    SetProgressBarShown(false);
    // The mode is tested before the flow, because Prepare does not set flow_ for mode 5 and it
    // still has the value for adding. After adding an account the backup question follows; a
    // refresh ends on its own result page.
    if (mode_ == 5)
        SetModalResult(succeeded ? mrOk : mrCancel);
    else if (flow_ == kFlowAdd)
        ShowPage(kPageBackup);
    else
        ShowResultPage(3);
}

// Browser authorization

void TfrmKibWizardBlogAccount::StartAuthorization() {
    // What is left of an earlier authorization must not be sent along with the new one.
    token_.clear();
    tokenSecret_.clear();
    verifier_.clear();
    // The authorization page stays on screen while the login is prepared, and Next is off so that
    // it cannot be started twice.
    SetButtons(false, false, true, kNext, kCancel);
    const int32_t host = hostId_;
    StartTask(kKindPrepareLogin, [&] { return tasks_.PrepareLogin(host); });
}

void TfrmKibWizardBlogAccount::FetchToken() {
    ShowProgress(kCancel);
    SetProgressText(QStringLiteral("Retrieving authentication token..."));
    const int32_t host = hostId_;
    // Exchanges the token from the preparation and the verifier for the final token. After a login
    // in the system's browser the verifier is empty.
    StartTask(kKindLogin,
              [&] { return tasks_.Login(host, token_, tokenSecret_, verifier_.trimmed()); });
}

void TfrmKibWizardBlogAccount::HandleAuthorization(const TKibAccountTaskEventRec& e) {
    const bool prepare = e.Code == KibAccountEvent::PrepareLoginComplete;
    // The answer must belong to the step that is running: a late one, or one that arrives after a
    // cancel, would overwrite the tokens.
    if (taskKind_ != (prepare ? kKindPrepareLogin : kKindLogin) || taskState_ != 2)
        return;
    if (!e.Success) {
        taskState_ = e.Cancelled ? 4 : 3;
        if (!e.Cancelled && e.Error)
            e.Error->Show();
        ShowPage(kPageAuthNeeded);
        return;
    }
    taskState_ = 1;
    // The preparation delivers a temporary token that FetchToken sends back; the login's answer
    // replaces it with the one that is stored.
    token_ = e.Token;
    tokenSecret_ = e.TokenSecret;
    if (prepare) {
        const QString address = e.AuthorizeURL.trimmed();
        if (address.isEmpty()) {
            ShowPage(kPageBrowserLaunched);
        } else {
            // A copy, so that a window that is closed without success does not change verifier_.
            QString verifier = verifier_;
            bool shown = true;
            bool authorized = false;
            if (gAuthorizationWindow) {
                authorized = gAuthorizationWindow(this, hostId_, address, verifier);
            } else {
                try {
                    TfrmKibOAuthWebLogin login(this);
                    authorized = login.Execute(hostId_, TfrmKibOAuthWebLogin::ModeBlogHost,
                                               verifier, address);
                } catch (const Exception& error) {
                    // Without the embedded browser the system's browser does it.
                    qCWarning(lcAccountWizard) << "no authorization window:" << error.Message();
                    shown = false;
                }
            }
            if (!shown) {
                OpenLink(address);
                ShowPage(kPageBrowserLaunched);
            } else if (authorized && !verifier.trimmed().isEmpty()) {
                verifier_ = verifier;
                FetchToken();
            } else {
                ShowPage(kPageAuthNeeded);
            }
        }
        return;
    }
    SetProgressText(QStringLiteral("Authentication token successfully retrieved."));
    // The service tells whose account was authorized. The password is cleared because the tokens
    // take its place.
    edUser_->setText(e.UserName);
    edPassword_->clear();
    // A stored account just needed new tokens, so it is saved and the wizard closes.
    if (!addingAccount_) {
        StoreBasicInfo();
        return;
    }
    // The username is known just now, so the duplicate test that CheckDetails left out for browser
    // authorization is made here.
    if (addingAccount_ && IsDuplicateAccount(hostId_, e.UserName)) {
        ShowDetailsPage(true);
        return;
    }
    FetchBlogs(0);
}
