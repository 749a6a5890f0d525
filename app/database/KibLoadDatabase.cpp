#include "KibLoadDatabase.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HarrowinIntf.h"
#include "IniFile.h"
#include "JebGlimmora.h"
#include "JebZipClassIntf.h"
#include "JovFileDataUtils.h"
#include "KibAppPathController.h"
#include "KibFrames.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibLibraryPictures.h"
#include "KibLoadDBWebDiary.h"
#include "KibLoadDatabaseStore.h"
#include "KibWizardUpgradeDBTips.h"
#include "Library.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kProduct = QStringLiteral("Pennolo");
const QString kJournalExtension = QStringLiteral(".JOV");

QPointer<TfrmLoadDatabase> gWindow;

// "DBLogin.ini" holds the remembered passwords: it and a folder made for it
// are the user's alone. Later saves keep the file's mode.
void ProtectLoginFile(const QString& file) {
    if (file.isEmpty())
        return;
    QString reason;
    if (!MakeOwnerOnlyPath(QFileInfo(file).absolutePath(), &reason) ||
        !MakeOwnerOnlyFile(file, &reason))
        qCWarning(lcCore) << "login settings not limited to their owner:" << file << reason;
}

QPixmap HarrowinIcon(int number) {
    QPixmap pixmap;
    pixmap.loadFromData(LibraryPictureBytes([number](IHarrowinIntf& images, QIODevice* stream) {
                            (void)images.GetResourceStream(number, stream);
                        }),
                        "PNG");
    return pixmap;
}

QString DatabaseFolder() {
    const TKibAppPathController* paths = KibAppPathController();
    QString folder = paths ? paths->GetDatabaseFolder().trimmed() : QString();
    if (folder.isEmpty())
        folder = ProgramFolder();
    return folder;
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool IsJournalFile(const QString& path) {
    return QFileInfo(path).suffix().toUpper() == QStringLiteral("JOV");
}

QLabel* Label(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// The caption of a field stays on one line.
QLabel* FieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// Paths keep their start and their file name; the tooltip holds them whole.
constexpr int kElidedPathWidth = 280;

QString ElidedPath(const QWidget& widget, const QString& path) {
    return widget.fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle,
                                           kElidedPathWidth);
}

void AddPathItem(QComboBox& combo, const QString& display, const QString& path) {
    combo.addItem(display, path);
    combo.setItemData(combo.count() - 1, path, Qt::ToolTipRole);
}

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The message of a failed job with the system's reason under it.
QString WithReason(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + reason;
}

const char* const kNextCaptions[] = {"&Next",   "&Sign In", "C&reate", "&Update",
                                     "Back&up", "&Restore", "&Finish"};
const char* const kCloseCaptions[] = {"&Cancel", "E&xit", "&Skip"};

}  // namespace

// Creation

TfrmLoadDatabase::TfrmLoadDatabase(TKibLoadDatabaseStore& store, QWidget* parent)
    : TfrmJovDialog(parent), store_(store) {
    setObjectName(QStringLiteral("frmLoadDatabase"));
    setWindowTitle(QStringLiteral("Tesmar Pennolo"));
    SetFreeOnClose(false);
    gWindow = this;
    FormCreate();
}

// What the web-diary pages ask of the window.
class TfrmLoadDatabase::TWebDiaryHost final : public IKibWebDiaryHost {
public:
    explicit TWebDiaryHost(TfrmLoadDatabase& window) : w_(window) {}
    void ActivatePage(QWidget* page) override {
        w_.pages_->setCurrentWidget(page);
        if (w_.movie_)
            w_.movie_->stop();
    }
    void ShowProgress(const QString& text) override {
        w_.status_->setText(text);
        w_.ShowProgressPage(false);
    }
    // Close stays: it cancels a request that never answers. Back and Next
    // come back as they were.
    void SetWindowEnabled(bool enabled) override {
        if (!enabled && w_.pages_->isEnabled()) {
            back_ = w_.back_->isEnabled();
            next_ = w_.next_->isEnabled();
        }
        w_.pages_->setEnabled(enabled);
        w_.back_->setEnabled(enabled && back_);
        w_.next_->setEnabled(enabled && next_);
    }
    void HideEntryButtons() override { w_.SetEntryButtons(false, false); }
    void SetButtons(bool back, bool next, bool close, int nextKind, int closeKind) override {
        back_ = back;
        next_ = next;
        w_.pages_->setEnabled(true);
        w_.back_->setEnabled(back);
        w_.next_->setEnabled(next);
        w_.close_->setEnabled(close);
        w_.SetNextKind(nextKind);
        w_.SetCloseKind(closeKind);
    }
    void SetCaption(const QString& caption) override { w_.setWindowTitle(caption); }
    [[nodiscard]] bool RecentListEmpty() const override { return w_.recent_.empty(); }
    [[nodiscard]] bool CameThroughCreate() const override { return w_.cameThroughCreate_; }
    void SetModalResult(int result) override { w_.SetModalResult(result); }
    void RunPostOpenCallback() override { w_.flow_->RunPostOpenCallback(); }
    void SignIn(bool automatic) override { w_.SignIn(automatic); }

private:
    TfrmLoadDatabase& w_;
    bool back_ = false;
    bool next_ = true;
};

TfrmLoadDatabase::~TfrmLoadDatabase() {
    // The zip worker may still report: stop it while the window exists.
    backup_.reset();
}

int TfrmLoadDatabase::ExecuteWebDiarySignIn(TJovBlogAccountInfoRec& account,
                                            IKibWebDiaryTasks& tasks) {
    webDiaryHost_ = std::make_unique<TWebDiaryHost>(*this);
    webDiary_ =
        std::make_unique<TKibWebDiaryPages>(*webDiaryHost_, tasks, MakeWebDiaryStore(), pages_);
    for (QWidget* page :
         {webDiary_->cxtsSNSAccount, webDiary_->cxtsTestConfirm, webDiary_->cxtsSignupInfo})
        pages_->addWidget(page);
    TKibWebDiaryAccountRec known;
    known.Id = account.Id;
    known.Name = account.Name;
    known.UserName = account.UserName;
    known.Password = account.Password;
    known.HostId = account.HostId;
    webDiary_->PrepareAccountDialog(known);
    if (ShowModal() != 1)
        return 0;
    const TKibWebDiaryAccountRec& signedIn = webDiary_->Account();
    account.Id = signedIn.Id;
    account.Name = signedIn.Name;
    account.UserName = signedIn.UserName;
    account.Password = signedIn.Password;
    account.HostId = signedIn.HostId;
    account.CapabilityFlags = signedIn.CapabilityFlags;
    account.SimpleHTML = signedIn.SimpleHTML;
    account.Permalink = signedIn.Permalink;
    return 1;
}

// Steps: 0 Next, 1 Back, 2 Close.
bool TfrmLoadDatabase::WebDiaryStep(int step) {
    if (!webDiary_)
        return false;
    QWidget* page = pages_->currentWidget();
    switch (step) {
        case 0:
            (void)webDiary_->Next();
            break;
        case 1:
            // An account whose user name cannot be typed again keeps its page.
            if (page == webDiary_->cxtsSignupInfo ||
                (page == webDiary_->cxtsSNSAccount && webDiary_->cxteSNSUserName->isEnabled()))
                webDiary_->ShowWebDiaryChoicePage();
            break;
        default:
            SetModalResult(mrCancel);
            break;
    }
    return true;
}

void TfrmLoadDatabase::FormCreate() {
    login_ = std::make_unique<TJovFileDataUtilsLogin>();
    ProtectLoginFile(login_->FileName());
    flow_ = std::make_unique<TKibLoadDatabaseFlow>(store_, *login_, *this);
    try {
        IPtr<IJebZipClass> zip;
        GetZipClass(zip);
        if (zip)
            backup_ = std::make_unique<TKibDatabaseBackup>(zip);
    } catch (const std::exception& e) {
        // Without the system library there is no backup; opening still works.
        qCWarning(lcCore) << "no zip object, so no backup:" << ExceptionMessage(e);
    }
    if (backup_) {
        backup_->SetOnProgress([this](int percent) { progressBar_->setValue(percent); });
        backup_->SetOnFinished(
            [this](TKibBackupOutcome outcome, const QString& result, const QString& error) {
                BackupFinished(outcome, result, error);
            });
    }

    pages_ = Named(new QStackedWidget(this), "cxpcLoadDatabase");
    const char* const sheets[] = {
        "cxtsOpenDatabase", "cxtsNewDatabase",    "cxtsProgressiveCreate", "cxtsPasswordOption",
        "cxtsImportFiles",  "cxtsBackupDatabase", "cxtsRestoreDatabase",   "cxtsRestoreSuccess"};
    for (const char* sheet : sheets) {
        auto* page = Named(new QWidget(pages_), sheet);
        page->setAutoFillBackground(true);
        pages_->addWidget(page);
    }
    BuildOpenPage(pages_->widget(pgOpen));
    BuildCreatePage(pages_->widget(pgCreate));
    BuildProgressPage(pages_->widget(pgProgress));
    BuildPasswordPage(pages_->widget(pgPasswordOption));
    BuildImportPage(pages_->widget(pgImport));
    BuildBackupPage(pages_->widget(pgBackup));
    BuildRestorePage(pages_->widget(pgRestore));
    BuildRestoreDonePage(pages_->widget(pgRestoreDone));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(pages_, 1);
    BuildButtons();

    // Path boxes show their end; the tooltip holds the whole path.
    for (QLineEdit* box : {location_, backupFile_, restoreFolder_})
        connect(box, &QLineEdit::textChanged, box,
                [box](const QString& text) { box->setToolTip(QDir::toNativeSeparators(text)); });

    tmAutoCreateDB_ = new QTimer(this);
    tmAutoCreateDB_->setSingleShot(true);
    tmAutoCreateDB_->setInterval(10);
    connect(tmAutoCreateDB_, &QTimer::timeout, this, [this] { tmAutoCreateDBTimer(); });

    for (QWidget* note :
         std::initializer_list<QWidget*>{warningIcon_, notExist_, notProtectedIcon_, notProtected_})
        note->hide();
    location_->setText(DatabaseFolder());
    QStringList databases;
    if (login_->ReadRecentDatabases(&databases)) {
        for (qsizetype i = databases.size() - 1; i >= 0; --i)
            ListDatabase(databases.at(i), true);
    }
    FillRecentBackups();
    QString restoreFolder;
    login_->GetRestoreFolder(restoreFolder);
    restoreFolder_->setText(restoreFolder.trimmed().isEmpty() ? DatabaseFolder()
                                                              : restoreFolder.trimmed());
    RegisterThemeClient();
    resize(560, 470);
}

void TfrmLoadDatabase::BuildOpenPage(QWidget* page) {
    recentDatabase_ = Named(new QComboBox(page), "cxextlcbRecentDatabase");
    recentDatabase_->setMinimumWidth(280);
    recentDatabase_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    browseDB_ = Named(new QPushButton(QStringLiteral("Browse..."), page), "btnBrowseDB");
    removeRecent_ =
        Named(new QPushButton(QStringLiteral("Remove"), page), "cxgdbtvcolRecentDBDelete");
    removeRecent_->setToolTip(QStringLiteral("Remove this journal from the list"));
    passwordLabel_ = FieldLabel(QStringLiteral("Password:"), page);
    passwordLabel_->setObjectName(QStringLiteral("lblPassword"));
    password_ = Named(new QLineEdit(page), "cxtePassword");
    password_->setEchoMode(QLineEdit::Password);
    rememberPassword_ =
        Named(new QCheckBox(QStringLiteral("&Remember password"), page), "cxchkRememberPassword");
    autoSignIn_ = Named(new QCheckBox(QStringLiteral("S&ign in this Pennolo automatically"), page),
                        "cxchkSignInPageAutoSignIn");
    warningIcon_ = Named(new QLabel(page), "imgWarning");
    warningIcon_->setPixmap(HarrowinIcon(kHarrowinWarningIcon));
    notExist_ = Label(QStringLiteral("This journal does not exist!"), page, "lblNotExist");
    notProtectedIcon_ = Named(new QLabel(page), "imgNotProtected");
    notProtectedIcon_->setPixmap(HarrowinIcon(kHarrowinOpenLockIcon));
    notProtected_ = Label(QStringLiteral("Anyone can open this journal!"), page, "lblNotProtected");
    notProtected_->setStyleSheet(QStringLiteral("color: red;"));
    startupMode_ = Named(new QComboBox(page), "cxcbStartupMode");
    TJovStartupModeInfoArray modes;
    TJovFileDataUtilsAppOptions::GetStartupModes(modes);
    for (const TJovStartupModeInfoRec& mode : modes)
        startupMode_->addItem(mode.Caption);
    const TJovFileDataUtilsAppOptions appOptions;
    const int stored = appOptions.GetStartupMode();
    startupMode_->setCurrentIndex(stored < startupMode_->count() ? stored : 0);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 8);
    grid->addWidget(FieldLabel(QStringLiteral("Journal:"), page), 0, 0);
    grid->addWidget(recentDatabase_, 0, 1);
    grid->addWidget(browseDB_, 0, 2);
    grid->addWidget(removeRecent_, 0, 3);
    auto* note = new QHBoxLayout;
    note->addWidget(warningIcon_);
    note->addWidget(notExist_, 1);
    note->addWidget(notProtectedIcon_);
    note->addWidget(notProtected_, 1);
    grid->addLayout(note, 1, 1, 1, 3);
    grid->addWidget(passwordLabel_, 2, 0);
    grid->addWidget(password_, 2, 1, 1, 3);
    grid->addWidget(rememberPassword_, 3, 1, 1, 3);
    grid->addWidget(autoSignIn_, 4, 1, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("Start-up:"), page), 5, 0);
    grid->addWidget(startupMode_, 5, 1, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    connect(browseDB_, &QPushButton::clicked, this, [this] { btnBrowseDBClick(); });
    connect(removeRecent_, &QPushButton::clicked, this, [this] { RemoveSelectedRecent(); });
    connect(recentDatabase_, &QComboBox::activated, this,
            [this] { cxextlcbRecentDatabasePropertiesChange(); });
    connect(password_, &QLineEdit::textEdited, this, [this] { passwordTag_ = 1; });
    connect(rememberPassword_, &QCheckBox::toggled, this,
            [this] { cxchkRememberPasswordPropertiesChange(); });
    connect(autoSignIn_, &QCheckBox::toggled, this,
            [this] { cxchkSignInPageAutoSignInPropertiesChange(); });
    connect(startupMode_, &QComboBox::activated, this, [](int index) {
        TJovFileDataUtilsAppOptions options;
        options.SetStartupMode(static_cast<uint8_t>(index));
    });
}

void TfrmLoadDatabase::BuildCreatePage(QWidget* page) {
    auto* description =
        Label(QStringLiteral("%1 will store all your important data, including journal entries, "
                             "pictures and other digital media inside a single password-protected "
                             "journal file, which will make it easy for you to perform search, "
                             "organization or backup of all your important data.")
                  .arg(kProduct),
              page, "lblCreateDescription");
    location_ = Named(new QLineEdit(page), "cxbeDBLocation");
    auto* browse =
        Named(new QPushButton(QStringLiteral("Browse..."), page), "cxbtnBrowseDBLocation");
    name_ = Named(new QLineEdit(page), "cxteDBName");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 8);
    grid->addWidget(description, 0, 0, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("Journal Location:"), page), 1, 0);
    grid->addWidget(location_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("Journal Name:"), page), 2, 0);
    grid->addWidget(name_, 2, 1, 1, 2);
    grid->addWidget(
        Label(QStringLiteral("You can give an easy-to-remember name to this journal."), page), 3, 1,
        1, 2);
    grid->setRowStretch(4, 1);
    connect(browse, &QPushButton::clicked, this, [this] { cxbtnBrowseDBLocationClick(); });
}

void TfrmLoadDatabase::BuildProgressPage(QWidget* page) {
    animation_ = Named(new QLabel(page), "imgProgress");
    animation_->setAlignment(Qt::AlignCenter);
    progressBar_ = Named(new QProgressBar(page), "cxpbProgress");
    progressBar_->setTextVisible(false);
    status_ = Label(QString(), page, "lblProgressStatus");
    status_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addStretch(1);
    layout->addWidget(animation_);
    layout->addWidget(progressBar_);
    layout->addWidget(status_);
    layout->addStretch(2);
}

// The pictures are read when the window first shows them: a sign-in from the
// command line never shows the window.
void TfrmLoadDatabase::BuildHeader() {
    if (header_)
        return;
    header_ = new TframAboutImageForVey(this);
    header_->setFocusPolicy(Qt::NoFocus);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header_);
}

QMovie* TfrmLoadDatabase::Movie() {
    if (movie_)
        return movie_;
    auto* buffer = new QBuffer(this);
    buffer->setData(LibraryPictureBytes(
        [](IHarrowinIntf& images, QIODevice* stream) { images.GetProgressAnimation(stream); }));
    buffer->open(QIODevice::ReadOnly);
    movie_ = new QMovie(buffer, QByteArray(), this);
    if (movie_->isValid())
        animation_->setMovie(movie_);
    return movie_;
}

void TfrmLoadDatabase::BuildPasswordPage(QWidget* page) {
    auto* group = Named(new QGroupBox(QStringLiteral("Privacy Setting"), page), "cxgbPrivacy");
    noPassword_ = Named(new QRadioButton(QStringLiteral("Allow anyone to open my Pennolo"), group),
                        "rbNoPassword");
    passwordProtect_ =
        Named(new QRadioButton(QStringLiteral("Only allow me to open my Pennolo"), group),
              "rbPasswordProtect");
    passwordProtect_->setChecked(true);
    newPasswordLabel_ = FieldLabel(QStringLiteral("Password:"), group);
    confirmLabel_ = FieldLabel(QStringLiteral("Confirm Password:"), group);
    newPassword_ = Named(new QLineEdit(group), "cxteNewPassword");
    confirmPassword_ = Named(new QLineEdit(group), "cxteConfirmPassword");
    for (QLineEdit* box : {newPassword_, confirmPassword_}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(50);
    }
    createRemember_ = Named(new QCheckBox(QStringLiteral("&Remember password"), group),
                            "cxchkCreateDBRememberPassword");
    createAutoSignIn_ = Named(
        new QCheckBox(QStringLiteral("S&ign in this Pennolo automatically"), page), "cxCheckBox1");
    auto* grid = new QGridLayout(group);
    grid->addWidget(noPassword_, 0, 0, 1, 2);
    grid->addWidget(passwordProtect_, 1, 0, 1, 2);
    grid->addWidget(newPasswordLabel_, 2, 0);
    grid->addWidget(newPassword_, 2, 1);
    grid->addWidget(confirmLabel_, 3, 0);
    grid->addWidget(confirmPassword_, 3, 1);
    grid->addWidget(createRemember_, 4, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(group);
    layout->addWidget(createAutoSignIn_);
    layout->addStretch(1);

    const auto enablePasswords = [this](bool enabled) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 newPasswordLabel_, newPassword_, confirmLabel_, confirmPassword_, createRemember_})
            w->setEnabled(enabled);
    };
    connect(noPassword_, &QRadioButton::clicked, this,
            [enablePasswords] { enablePasswords(false); });
    connect(noPassword_, &QRadioButton::toggled, this, [enablePasswords](bool on) {
        if (on)
            enablePasswords(false);
    });
    connect(passwordProtect_, &QRadioButton::toggled, this, [this, enablePasswords](bool on) {
        if (!on)
            return;
        enablePasswords(true);
        if (createAutoSignIn_->isChecked())
            createRemember_->setChecked(true);
    });
    connect(createAutoSignIn_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && createRemember_->isEnabled())
            createRemember_->setChecked(true);
    });
    connect(createRemember_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            createAutoSignIn_->setChecked(false);
    });
}

void TfrmLoadDatabase::BuildImportPage(QWidget* page) {
    auto* text = Label(
        QStringLiteral("If you have been keeping your journal in files created by Notepad or other "
                       "applications (such as files stored in TXT, RTF or even HTML format), you "
                       "could now import all of them into your newly created journal database and "
                       "start organizing your journal in an easy way."),
        page);
    wantImport_ =
        Named(new QRadioButton(QStringLiteral("I want to import my journal files now"), page),
              "cxrbWantImport");
    notNow_ = Named(
        new QRadioButton(
            QStringLiteral("Later (you could import via File->Import in the main window)"), page),
        "cxrbNotNow");
    notNow_->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(text);
    layout->addWidget(wantImport_);
    layout->addWidget(notNow_);
    layout->addStretch(1);
}

void TfrmLoadDatabase::BuildBackupPage(QWidget* page) {
    auto* group = Named(new QGroupBox(QStringLiteral("Back Up Journal"), page), "cxgbBackup");
    backupDatabase_ = Named(new QComboBox(group), "cxextlcbBackupDatabase");
    backupDatabase_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* browse =
        Named(new QPushButton(QStringLiteral("Browse..."), group), "cxbtnBrowseBackupDatabase");
    backupFile_ = Named(new QLineEdit(group), "cxteBackupFileName");
    auto* change =
        Named(new QPushButton(QStringLiteral("Change..."), group), "cxbtnChangeBackupFileName");
    auto* grid = new QGridLayout(group);
    grid->addWidget(FieldLabel(QStringLiteral("Journal:"), group), 0, 0);
    grid->addWidget(backupDatabase_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(FieldLabel(QStringLiteral("Backup File:"), group), 1, 0);
    grid->addWidget(backupFile_, 1, 1);
    grid->addWidget(change, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(backupDatabase_, &QComboBox::activated, this, [this] { ProposeBackupFile(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = BrowseJournal();
        if (file.isEmpty())
            return;
        ListBackupSource(file);
        backupDatabase_->setCurrentIndex(0);
        ProposeBackupFile();
    });
    connect(change, &QPushButton::clicked, this, [this] {
        QString file = backupFile_->text();
        if (TdmApplicationMain* module = dmApplicationMain();
            module && module->ChooseBackupFile(SelectedDatabase(), file))
            backupFile_->setText(file);
    });
}

void TfrmLoadDatabase::BuildRestorePage(QWidget* page) {
    auto* group = Named(new QGroupBox(QStringLiteral("Restore Journal"), page), "cxgbRestore");
    recentBackup_ = Named(new QComboBox(group), "cxextlcbRecentBackup");
    recentBackup_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* browse =
        Named(new QPushButton(QStringLiteral("Browse..."), group), "cxbtnBrowseBackupForRestore");
    auto* remove =
        Named(new QPushButton(QStringLiteral("Remove"), group), "cxgdbtvcolRecentBackupDBDelete");
    restoreFolder_ = Named(new QLineEdit(group), "cxteRestoreFolder");
    auto* change =
        Named(new QPushButton(QStringLiteral("Change..."), group), "cxbtnChangeRestoreFolder");
    auto* grid = new QGridLayout(group);
    grid->addWidget(FieldLabel(QStringLiteral("Backup File:"), group), 0, 0);
    grid->addWidget(recentBackup_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(remove, 0, 3);
    grid->addWidget(FieldLabel(QStringLiteral("Restore To:"), group), 1, 0);
    grid->addWidget(restoreFolder_, 1, 1);
    grid->addWidget(change, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString current = SelectedBackup();
        const QString folder =
            current.isEmpty() ? DatabaseFolder() : QFileInfo(current).absolutePath();
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("Browse Backup File"), folder,
                                         QStringLiteral("Pennolo Backup Journal (*.jebbackup)"));
        if (file.isEmpty())
            return;
        ListBackupFile(file, true);
        recentBackup_->setCurrentIndex(0);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QString file = SelectedBackup();
        if (file.isEmpty())
            return;
        login_->RemoveRecentBackup(file);
        recentBackups_.removeAll(file);
        FillRecentBackups();
    });
    connect(change, &QPushButton::clicked, this, [this] {
        QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Select a location to restore your journal."),
            restoreFolder_->text());
        if (folder.isEmpty())
            folder = restoreFolder_->text();
        folder = folder.trimmed().isEmpty() ? DatabaseFolder() : folder.trimmed();
        restoreFolder_->setText(folder);
        login_->SetRestoreFolder(folder);
    });
}

void TfrmLoadDatabase::BuildRestoreDonePage(QWidget* page) {
    auto* group = Named(new QGroupBox(QStringLiteral("Journal Successfully Restored"), page),
                        "cxgbRestoreSuccess");
    auto* icon = new QLabel(group);
    icon->setPixmap(HarrowinIcon(kHarrowinSuccessIcon));
    restoredPath_ = FieldLabel(QString(), group);
    restoredPath_->setObjectName(QStringLiteral("lblRestoredJournal"));
    restoredPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* reveal = Named(new QPushButton(QStringLiteral("Show"), group), "cxbtnRevealRestored");
    signInRestored_ =
        Named(new QCheckBox(QStringLiteral("Sign in this journal"), group), "cxchkSignInRestored");
    signInRestored_->setChecked(true);
    auto* grid = new QGridLayout(group);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(FieldLabel(QStringLiteral("Journal:"), group), 0, 1);
    grid->addWidget(restoredPath_, 0, 2);
    grid->addWidget(reveal, 0, 3);
    grid->addWidget(signInRestored_, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(reveal, &QPushButton::clicked, this, [this] { RevealRestored(); });
}

void TfrmLoadDatabase::BuildButtons() {
    auto* entryMenu = new QMenu(this);
    QAction* backupItem = entryMenu->addAction(QStringLiteral("Back&up"));
    backupItem->setObjectName(QStringLiteral("miBackupDatabase"));
    QAction* restoreItem = entryMenu->addAction(QStringLiteral("&Restore"));
    restoreItem->setObjectName(QStringLiteral("miRestoreDatabase"));
    connect(backupItem, &QAction::triggered, this, [this] { ShowBackupPage(true); });
    connect(restoreItem, &QAction::triggered, this, [this] { ShowRestorePage(true); });

    createNew_ = Named(new QPushButton(QStringLiteral("&Create New"), this), "btnCreateNew");
    openExisting_ =
        Named(new QPushButton(QStringLiteral("&Open Existing"), this), "btnOpenExisting");
    for (QPushButton* button : {createNew_, openExisting_})
        button->setMenu(entryMenu);
    // The button's own press opens its page; the menu hangs on a second click area.
    createNew_->setMenu(nullptr);
    openExisting_->setMenu(nullptr);
    auto* more = Named(new QPushButton(QStringLiteral("..."), this), "btnEntryMenu");
    more->setMenu(entryMenu);
    more->setToolTip(QStringLiteral("Back up or restore a journal"));
    entryMenuButton_ = more;
    back_ = Named(new QPushButton(QStringLiteral("< &Back"), this), "btnBack");
    next_ = Named(new QPushButton(QStringLiteral("&Next"), this), "btnNext");
    close_ = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnClose");
    next_->setDefault(true);
    connect(createNew_, &QPushButton::clicked, this, [this] { acNewExecute(); });
    connect(openExisting_, &QPushButton::clicked, this, [this] { btnOpenExistingClick(); });
    connect(back_, &QPushButton::clicked, this, [this] { PreviousStep(); });
    connect(next_, &QPushButton::clicked, this, [this] { NextStep(); });
    connect(close_, &QPushButton::clicked, this, [this] { acCloseExecute(); });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(createNew_);
    row->addWidget(openExisting_);
    row->addWidget(more);
    row->addStretch(1);
    row->addWidget(back_);
    row->addWidget(next_);
    row->addWidget(close_);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Window state

void TfrmLoadDatabase::SetPostOpenCallback(std::function<void()> callback) {
    postOpen_ = std::move(callback);
    flow_->SetPostOpenCallback(postOpen_);
}

void TfrmLoadDatabase::SetSignedInCallback(std::function<void()> callback) {
    flow_->SetSignedInCallback(std::move(callback));
}

void TfrmLoadDatabase::SetNextKind(int kind) {
    nextKind_ = kind;
    next_->setText(QString::fromLatin1(kNextCaptions[kind]));
}

void TfrmLoadDatabase::SetCloseKind(int kind) {
    closeKind_ = kind;
    close_->setText(QString::fromLatin1(kCloseCaptions[kind]));
    close_->setFlat(kind == 0);
}

void TfrmLoadDatabase::SetEntryButtons(bool shown, bool forExisting) {
    openExisting_->setVisible(shown && forExisting);
    createNew_->setVisible(shown && !forExisting);
    // The drop-down belongs to the entry buttons and goes with them.
    entryMenuButton_->setVisible(shown);
}

void TfrmLoadDatabase::SetPage(TPage page) {
    pages_->setCurrentIndex(page);
    if (page == pgProgress && Movie()->isValid())
        movie_->start();
    else if (movie_)
        movie_->stop();
    if (isVisible())
        FocusForActivePage();
}

TfrmLoadDatabase::TPage TfrmLoadDatabase::ActivePage() const {
    return static_cast<TPage>(pages_->currentIndex());
}

QString TfrmLoadDatabase::SelectedDatabase() const {
    const int row = recentDatabase_->currentIndex();
    return row >= 0 && row < static_cast<int>(recent_.size()) ? recent_[row].Path : QString();
}

void TfrmLoadDatabase::EnableInput(bool enabled, bool closeEnabled) {
    pages_->widget(pgOpen)->setEnabled(enabled);
    createNew_->setEnabled(enabled);
    openExisting_->setEnabled(enabled);
    next_->setEnabled(enabled);
    // Backup and restore stay out of reach while work runs.
    entryMenuButton_->setEnabled(enabled);
    close_->setEnabled(enabled || closeEnabled);
    const TPage page = ActivePage();
    back_->setEnabled(enabled && page != pgOpen && page != pgCreate && page != pgImport);
}

void TfrmLoadDatabase::FocusForActivePage() {
    switch (ActivePage()) {
        case pgOpen:
            if (SelectedDatabase().isEmpty())
                browseDB_->setFocus();
            else if (!password_->isHidden()) {
                password_->setFocus();
                password_->selectAll();
            } else
                next_->setFocus();
            break;
        case pgCreate:
            (location_->text().isEmpty() ? location_ : name_)->setFocus();
            break;
        case pgPasswordOption:
            if (newPassword_->isEnabled())
                newPassword_->setFocus();
            break;
        case pgBackup:
            backupDatabase_->setFocus();
            break;
        default:
            break;
    }
}

// Lists

void TfrmLoadDatabase::FillRecentCombo() {
    recentDatabase_->clear();
    for (const TRecentRow& row : recent_)
        AddPathItem(
            *recentDatabase_,
            recentDatabase_->fontMetrics().elidedText(row.Name, Qt::ElideMiddle, kElidedPathWidth),
            row.Path);
    const bool any = !recent_.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{recentDatabase_, password_, rememberPassword_,
                                                      autoSignIn_, removeRecent_})
        w->setEnabled(any);
    if (any) {
        recentDatabase_->setCurrentIndex(0);
        recentDatabase_->setToolTip(recent_.front().Path);
    }
}

void TfrmLoadDatabase::FillBackupSources() {
    backupDatabase_->clear();
    for (const TRecentRow& row : backupSources_)
        AddPathItem(
            *backupDatabase_,
            ElidedPath(*backupDatabase_, QStringLiteral("%1  (%2)").arg(row.Name, row.Path)),
            row.Path);
}

void TfrmLoadDatabase::FillRecentBackups() {
    if (recentBackups_.isEmpty()) {
        QStringList files;
        if (login_->ReadRecentBackups(&files)) {
            for (qsizetype i = files.size() - 1; i >= 0; --i)
                ListBackupFile(files.at(i), false);
            return;
        }
    }
    FillRecentBackupCombo();
}

void TfrmLoadDatabase::FillRecentBackupCombo() {
    recentBackup_->clear();
    for (const QString& file : recentBackups_)
        AddPathItem(*recentBackup_, ElidedPath(*recentBackup_, file), file);
    recentBackup_->setEnabled(!recentBackups_.isEmpty());
}

QString TfrmLoadDatabase::SelectedBackup() const {
    return recentBackup_->currentData().toString();
}

void TfrmLoadDatabase::ListDatabase(const QString& path, bool alsoForBackup) {
    if (!IsJournalFile(path))
        return;
    const auto add = [&path](std::vector<TRecentRow>& rows) {
        std::erase_if(rows, [&path](const TRecentRow& row) {
            return row.Path.compare(path, Qt::CaseInsensitive) == 0;
        });
        rows.insert(rows.begin(), {JournalDisplayName(path), path});
    };
    add(recent_);
    FillRecentCombo();
    if (alsoForBackup) {
        add(backupSources_);
        FillBackupSources();
    }
}

void TfrmLoadDatabase::ListBackupSource(const QString& path) {
    if (!IsJournalFile(path))
        return;
    std::erase_if(backupSources_, [&path](const TRecentRow& row) {
        return row.Path.compare(path, Qt::CaseInsensitive) == 0;
    });
    backupSources_.insert(backupSources_.begin(), {JournalDisplayName(path), path});
    FillBackupSources();
}

void TfrmLoadDatabase::SelectDatabase(const QString& path) {
    for (size_t i = 0; i < recent_.size(); ++i) {
        if (recent_[i].Path.compare(path, Qt::CaseInsensitive) != 0)
            continue;
        recentDatabase_->setCurrentIndex(static_cast<int>(i));
        TJovDBOpenResultRec result;
        ProbeDatabase(recent_[i].Path, result);
        return;
    }
}

void TfrmLoadDatabase::ListBackupFile(const QString& file, bool remember) {
    if (!file.endsWith(QString::fromLatin1(kKibBackupExtension), Qt::CaseInsensitive))
        return;
    recentBackups_.removeIf(
        [&file](const QString& row) { return row.compare(file, Qt::CaseInsensitive) == 0; });
    recentBackups_.prepend(file);
    if (remember)
        login_->AddRecentBackup(file);
    FillRecentBackupCombo();
}

void TfrmLoadDatabase::RemoveSelectedRecent() {
    const QString path = SelectedDatabase();
    if (path.isEmpty())
        return;
    login_->RemoveRecentDatabase(path);
    std::erase_if(recent_, [&path](const TRecentRow& row) { return row.Path == path; });
    FillRecentCombo();
    TJovDBOpenResultRec result;
    ProbeDatabase(SelectedDatabase(), result);
}

// Start

int TfrmLoadDatabase::Execute(const QStringList& arguments) {
    if (TJebGlimmora* controller = JebGlimmora(); controller && controller->TrayManager())
        controller->TrayManager()->ShowTrayIcon();
    startup_ = ReadStartupParams(arguments);
    QString commandLineFile;
    if (!startup_.DatabaseFile.isEmpty()) {
        commandLineFile = NormaliseStartupDatabase(startup_.DatabaseFile);
        ListDatabase(commandLineFile, false);
    }
    ShowOpenPage();
    TJovDBOpenResultRec result;
    ProbeDatabase(commandLineFile.isEmpty() ? SelectedDatabase() : commandLineFile, result);
    lastResult_ = result;
    if (result.Ok) {
        if (startup_.HasPassword && !password_->isHidden()) {
            password_->setText(startup_.Password);
            passwordTag_ = 2;
        }
        if (autoSignIn_->isChecked() || !commandLineFile.isEmpty()) {
            const QString path = result.DatabasePath;
            TKibLoadDatabaseFlow::TOpenOptions options;
            options.RememberPassword = rememberPassword_->isChecked();
            options.AutoSignIn = autoSignIn_->isChecked();
            // A password given at start may be a new one: that is kept again.
            options.KeepRemembered = passwordTag_ != 2;
            TJovDBOpenResultRec opened;
            opened.DatabasePath = path;
            // Start-up runs outside the event loop, where nothing would catch
            // an engine error: it is shown once the window is up.
            try {
                if (!result.Protected) {
                    opened = flow_->OpenDatabase(path, store_.DefaultPassword(), options);
                } else if (passwordTag_ == 0 || passwordTag_ == 2) {
                    options.PasswordEnciphered = passwordTag_ == 0;
                    opened = flow_->OpenDatabase(path, password_->text(), options);
                } else {
                    opened.ResultCode = KibOpenCode::NoPassword;
                }
            } catch (const std::exception& e) {
                qCWarning(lcCore) << "automatic sign-in failed:" << ExceptionMessage(e);
                opened.Ok = false;
                opened.ResultCode = KibOpenCode::ClientError;
                opened.Message = ExceptionMessage(e);
                pendingResult_ = opened;
                autoAction_ = TAutoAction::ShowResult;
            }
            lastResult_ = opened;
            if (opened.Ok)
                return mrOk;
            if (opened.ResultCode == KibOpenCode::UpgradeNotNow) {
                autoAction_ = TAutoAction::Open;
            } else if (passwordTag_ == 2 && opened.ResultCode == KibOpenCode::WrongPassword) {
                // The password given at start was refused: say so, and let
                // the user type the right one.
                password_->clear();
                passwordTag_ = 1;
                pendingResult_ = opened;
                autoAction_ = TAutoAction::ShowResult;
            }
        }
    } else if (!commandLineFile.isEmpty() && result.ResultCode != KibOpenCode::Missing) {
        // A file named at start that cannot be opened is reported as one
        // chosen with Browse is.
        pendingResult_ = result;
        autoAction_ = TAutoAction::ShowResult;
    } else if (result.ResultCode == KibOpenCode::NoPath) {
        const QString path = DefaultDatabasePath(DatabaseFolder());
        if (QFileInfo::exists(path)) {
            ListDatabase(path, false);
            ProbeDatabase(path, result);
            ShowOpenPage();
        } else {
            autoAction_ = TAutoAction::CreateDefault;
            defaultPathToCreate_ = path;
            location_->setText(QFileInfo(path).absolutePath());
            name_->setText(JournalDisplayName(path));
            createAutoSignIn_->setChecked(true);
        }
    }
    return ShowModal();
}

void TfrmLoadDatabase::showEvent(QShowEvent* event) {
    BuildHeader();
    FitToScreen();
    TfrmJovDialog::showEvent(event);
    if (autoAction_ != TAutoAction::None)
        tmAutoCreateDB_->start();
    else
        FocusForActivePage();
}

void TfrmLoadDatabase::tmAutoCreateDBTimer() {
    const TAutoAction action = std::exchange(autoAction_, TAutoAction::None);
    if (action == TAutoAction::CreateDefault) {
        cameThroughCreate_ = true;
        automaticCreation_ = true;
        pathToCreate_ = defaultPathToCreate_;
        noPassword_->setChecked(true);
        CreateDatabase();
    } else if (action == TAutoAction::Open) {
        SignIn(false);
    } else if (action == TAutoAction::ShowResult) {
        ShowOpenResult(pendingResult_);
    }
}

void TfrmLoadDatabase::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The frame of the window manager comes on top of the window's own size.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize available = screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
    setMaximumSize(available);
    if (width() > available.width() || height() > available.height())
        resize(size().boundedTo(available));
}

void TfrmLoadDatabase::keyPressEvent(QKeyEvent* event) {
    // Esc is the Close button, whatever its caption on this page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (close_->isVisible() && close_->isEnabled())
            acCloseExecute();
        return;
    }
    TfrmJovDialog::keyPressEvent(event);
}

void TfrmLoadDatabase::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    if (backup_ && backup_->Running()) {
        event->ignore();
        mode_ = TMode::Aborting;
        backup_->Abort();
        return;
    }
    TfrmJovDialog::closeEvent(event);
}

// Probe and sign-in

void TfrmLoadDatabase::LayOutOpenPage(bool isProtected, bool exists, const QString& path) {
    warningIcon_->setVisible(!exists);
    notExist_->setVisible(!exists);
    notProtectedIcon_->setVisible(exists && !isProtected);
    notProtected_->setVisible(exists && !isProtected);
    passwordLabel_->setVisible(!exists || isProtected);
    password_->setVisible(exists && isProtected);
    passwordLabel_->setVisible(exists && isProtected);
    rememberPassword_->setVisible(!exists || isProtected);
    autoSignIn_->setVisible(true);
    password_->clear();
    passwordTag_ = 1;
    const bool selected = !path.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{recentDatabase_, password_, rememberPassword_,
                                                      autoSignIn_})
        w->setEnabled(selected && exists);
    if (!exists) {
        rememberPassword_->setChecked(false);
        autoSignIn_->setChecked(false);
        return;
    }
    recentDatabase_->setEnabled(selected);
    rememberPassword_->setChecked(false);
    if (isProtected) {
        QString remembered;
        login_->ReadRememberedPassword(path, remembered);
        if (!remembered.isEmpty()) {
            password_->setText(remembered);
            passwordTag_ = 0;
            rememberPassword_->setChecked(true);
        }
    }
}

void TfrmLoadDatabase::ProbeDatabase(const QString& path, TJovDBOpenResultRec& result) {
    probing_ = true;
    QString probed = path;
    if (probed.isEmpty())
        probed = SelectedDatabase();
    result = flow_->ProbeDatabase(probed);
    if (result.ResultCode == KibOpenCode::NoPath) {
        LayOutOpenPage(true, true, QString());
        password_->setEnabled(false);
    } else if (result.ResultCode == KibOpenCode::Missing) {
        LayOutOpenPage(false, false, probed);
        recentDatabase_->setEnabled(true);
    } else if (result.Ok) {
        LayOutOpenPage(result.Protected, true, probed);
        autoSignIn_->setChecked(login_->GetAutoSignIn(probed) != 0);
        if (autoSignIn_->isChecked())
            rememberPassword_->setChecked(true);
    }
    recentDatabase_->setToolTip(probed);
    probing_ = false;
}

void TfrmLoadDatabase::SignIn(bool upgradeWithoutAsking) {
    cameThroughCreate_ = false;
    const QString path = SelectedDatabase();
    TKibLoadDatabaseFlow::TOpenOptions options;
    options.UpgradeWithoutAsking = upgradeWithoutAsking;
    options.RememberPassword = rememberPassword_->isChecked();
    options.AutoSignIn = autoSignIn_->isChecked();
    EnableInput(false, false);
    TJovDBOpenResultRec result;
    if (!password_->isHidden()) {
        options.PasswordEnciphered = passwordTag_ == 0;
        result = flow_->OpenDatabase(path, password_->text(), options);
    } else {
        result = flow_->OpenDatabase(path, store_.DefaultPassword(), options);
    }
    lastResult_ = result;
    if (result.ResultCode != KibOpenCode::BackupFirst)
        EnableInput(true, false);
    if (result.Ok) {
        SetModalResult(mrOk);
        return;
    }
    if (result.ResultCode == KibOpenCode::BackupFirst)
        BackupBeforeUpgrade(path);
    ShowOpenResult(result);
}

void TfrmLoadDatabase::ShowOpenResult(const TJovDBOpenResultRec& result) {
    using namespace KibOpenCode;
    const QString text = KibLoadDatabaseText::ForResult(result);
    switch (result.ResultCode) {
        case ClientError:
        case InUse:
        case Network:
        case NotADatabase:
            ShowError(text);
            break;
        case UndecipherablePassword:
            ShowError(text);
            password_->clear();
            passwordTag_ = 1;
            break;
        case Missing: {
            const bool yes = AskYesNo(text);
            if (result.DatabasePath.isEmpty()) {
                if (yes) {
                    ShowCreatePage(QString());
                } else {
                    ShowOpenPage();
                    btnBrowseDBClick();
                }
            } else if (yes) {
                ShowCreatePage(result.DatabasePath);
            } else {
                ShowOpenPage();
            }
            break;
        }
        case Newer:
            ShowWarning(text);
            ShowOpenPage();
            break;
        case WrongPassword:
            ShowError(text);
            ShowOpenPage();
            break;
        case AlphaEdition:
        case TooOld:
        case OutdatedFormat:
            ShowInfo(text);
            ShowOpenPage();
            break;
        case NoPassword:
        case SchemaFailed:
        case UpgradeCancelled:
            ShowOpenPage();
            break;
        default:
            break;
    }
    if (isVisible())
        FocusForActivePage();
}

// Pages

void TfrmLoadDatabase::ShowOpenPage() {
    SetEntryButtons(true, false);
    back_->setEnabled(false);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetNextKind(1);
    SetCloseKind(1);
    SetPage(pgOpen);
}

void TfrmLoadDatabase::ShowCreatePage(const QString& path) {
    if (recent_.empty())
        SetEntryButtons(true, true);
    else
        SetEntryButtons(false, false);
    back_->setEnabled(false);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetCloseKind(recent_.empty() ? 1 : 0);
    SetNextKind(0);
    QString target = path;
    if (target.isEmpty()) {
        target = WithSlash(location_->text()) + kProduct + kJournalExtension;
        if (QFileInfo::exists(target))
            target.clear();
    }
    if (!target.isEmpty()) {
        location_->setText(QFileInfo(target).absolutePath());
        QString name = QFileInfo(target).fileName();
        name.remove(kJournalExtension, Qt::CaseInsensitive);
        name_->setText(name);
    }
    SetPage(pgCreate);
}

void TfrmLoadDatabase::ShowPasswordPage(bool selectNoPassword) {
    if (selectNoPassword)
        noPassword_->setChecked(true);
    SetEntryButtons(false, false);
    back_->setEnabled(true);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetNextKind(2);
    SetCloseKind(recent_.empty() ? 1 : 0);
    SetPage(pgPasswordOption);
}

void TfrmLoadDatabase::ShowImportPage() {
    SetEntryButtons(false, false);
    back_->setEnabled(false);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetNextKind(0);
    SetCloseKind(recent_.empty() ? 1 : 0);
    SetPage(pgImport);
}

void TfrmLoadDatabase::ShowProgressPage(bool withBar) {
    progressBar_->setVisible(withBar);
    animation_->setVisible(!withBar);
    SetPage(pgProgress);
    pages_->widget(pgProgress)->repaint();
}

void TfrmLoadDatabase::ShowProgress(int position, int maximum, const QString& text) {
    if (ActivePage() != pgProgress)
        ShowProgressPage(true);
    progressBar_->setMaximum(qMax(1, maximum));
    progressBar_->setValue(position);
    if (status_->text() != text) {
        status_->setText(text);
        status_->repaint();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmLoadDatabase::ProposeBackupFile() {
    const int row = backupDatabase_->currentIndex();
    if (row < 0 || row >= static_cast<int>(backupSources_.size()))
        return;
    const QString path = backupSources_[row].Path;
    backupDatabase_->setToolTip(path);
    backupFile_->setText(MakeBackupFileName(path, true));
}

void TfrmLoadDatabase::ShowBackupPage(bool rememberPage) {
    if (backup_ && backup_->Running())
        return;
    if (rememberPage) {
        upgradeAfterBackup_ = false;
        returnPage_ = ActivePage();
        returnDatabase_ = SelectedDatabase();
        if (!backupSources_.empty())
            backupDatabase_->setCurrentIndex(0);
        ProposeBackupFile();
    }
    SetEntryButtons(false, false);
    back_->setEnabled(false);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetNextKind(4);
    SetCloseKind(0);
    SetPage(pgBackup);
}

void TfrmLoadDatabase::ShowRestorePage(bool rememberPage) {
    if (backup_ && backup_->Running())
        return;
    if (rememberPage) {
        returnPage_ = ActivePage();
        returnDatabase_ = SelectedDatabase();
        if (!recentBackups_.isEmpty())
            recentBackup_->setCurrentIndex(0);
    }
    SetEntryButtons(false, false);
    back_->setEnabled(false);
    next_->setEnabled(true);
    close_->setEnabled(true);
    SetNextKind(5);
    SetCloseKind(0);
    SetPage(pgRestore);
}

// Navigation

void TfrmLoadDatabase::NextStep() {
    if (WebDiaryStep(0))
        return;
    switch (ActivePage()) {
        case pgOpen:
            SignIn(false);
            break;
        case pgCreate: {
            cameThroughCreate_ = true;
            automaticCreation_ = false;
            const QString location = location_->text().trimmed();
            if (location.isEmpty()) {
                ShowWarning(QStringLiteral("Please enter a journal location."));
                location_->setFocus();
                return;
            }
            QString name = name_->text().trimmed();
            name_->setText(name);
            if (name.isEmpty()) {
                ShowWarning(QStringLiteral("Please enter a journal name."));
                name_->setFocus();
                return;
            }
            if (!IsValidJournalFileName(name)) {
                ShowWarning(QStringLiteral("A journal name cannot contain any of the following "
                                           "characters:\r\n\r\n%1")
                                .arg(InvalidJournalNameCharsText()));
                name_->setFocus();
                return;
            }
            if (!IsValidJournalPath(location)) {
                ShowWarning(QStringLiteral("A journal location cannot contain any of the following "
                                           "characters:\r\n\r\n%1")
                                .arg(InvalidJournalNameCharsText()));
                location_->setFocus();
                return;
            }
            if (name.toUpper().endsWith(kJournalExtension))
                name.chop(kJournalExtension.size());
            pathToCreate_ = WithSlash(location) + name + kJournalExtension;
            if (QFileInfo::exists(pathToCreate_) &&
                !AskYesNo(
                    QStringLiteral("There is an existing journal at the location you "
                                   "selected. Do you want to overwrite the exising journal?"))) {
                name_->setFocus();
                return;
            }
            ShowPasswordPage(true);
            break;
        }
        case pgPasswordOption:
            CreateDatabase();
            break;
        case pgImport:
            if (wantImport_->isChecked()) {
                // The article library's import is not part of this window yet.
                EnableInput(false, false);
                status_->setText(QStringLiteral("Importing..."));
                ShowProgressPage(false);
                EnableInput(true, false);
            }
            FinishLoading();
            break;
        case pgBackup: {
            const int row = backupDatabase_->currentIndex();
            if (row < 0 || row >= static_cast<int>(backupSources_.size())) {
                ShowInfo(QStringLiteral("Please select a journal to be backed up."));
                return;
            }
            const QString path = backupSources_[row].Path;
            if (!QFileInfo(path).isFile()) {
                ShowInfo(QStringLiteral(
                    "The selected journal does not exist. Please select another journal."));
                return;
            }
            StartBackup({0, path, backupFile_->text(), 0});
            break;
        }
        case pgRestore:
            RestoreNext();
            break;
        case pgRestoreDone:
            RestoreDoneNext();
            break;
        default:
            break;
    }
}

void TfrmLoadDatabase::PreviousStep() {
    if (WebDiaryStep(1))
        return;
    if (ActivePage() == pgPasswordOption)
        ShowCreatePage(pathToCreate_);
}

void TfrmLoadDatabase::acCloseExecute() {
    if (WebDiaryStep(2))
        return;
    switch (closeKind_) {
        case 1:
            SetModalResult(mrCancel);
            return;
        case 2:
            flow_->RunPostOpenCallback();
            SetModalResult(mrOk);
            return;
        default:
            break;
    }
    switch (ActivePage()) {
        case pgProgress:
            if (backup_ && backup_->Running()) {
                mode_ = TMode::Aborting;
                backup_->Abort();
            }
            break;
        case pgBackup:
        case pgRestore:
            ReturnFromBackupPages();
            break;
        default:
            ShowOpenPage();
            break;
    }
}

void TfrmLoadDatabase::ReturnFromBackupPages() {
    if (returnPage_ == pgCreate) {
        ShowCreatePage(QString());
    } else if (returnPage_ == pgPasswordOption) {
        ShowPasswordPage(false);
    } else {
        if (!returnDatabase_.isEmpty() && SelectedDatabase() != returnDatabase_)
            SelectDatabase(returnDatabase_);
        ShowOpenPage();
    }
}

void TfrmLoadDatabase::ResetCreatePages() {
    name_->clear();
    const QSignalBlocker blocker(passwordProtect_);
    passwordProtect_->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             newPasswordLabel_, newPassword_, confirmLabel_, confirmPassword_, createRemember_})
        w->setEnabled(true);
    newPassword_->clear();
    confirmPassword_->clear();
    createRemember_->setChecked(false);
    createAutoSignIn_->setChecked(false);
    TJovDBOpenResultRec result;
    ProbeDatabase(SelectedDatabase(), result);
}

void TfrmLoadDatabase::acNewExecute() {
    store_.CloseDatabase();
    ResetCreatePages();
    ShowCreatePage(QString());
}

void TfrmLoadDatabase::btnOpenExistingClick() {
    ResetCreatePages();
    ShowOpenPage();
}

void TfrmLoadDatabase::cxextlcbRecentDatabasePropertiesChange() {
    TJovDBOpenResultRec result;
    ProbeDatabase(SelectedDatabase(), result);
    if (!result.Ok)
        ShowOpenResult(result);
}

void TfrmLoadDatabase::cxchkRememberPasswordPropertiesChange() {
    if (!probing_ && !rememberPassword_->isChecked())
        autoSignIn_->setChecked(false);
}

void TfrmLoadDatabase::cxchkSignInPageAutoSignInPropertiesChange() {
    if (!probing_ && autoSignIn_->isChecked() && rememberPassword_->isEnabled())
        rememberPassword_->setChecked(true);
}

QString TfrmLoadDatabase::BrowseJournal() {
    const QString selected = SelectedDatabase();
    const QString folder =
        selected.isEmpty() ? DatabaseFolder() : QFileInfo(selected).absolutePath();
    return QFileDialog::getOpenFileName(this, QStringLiteral("Browse Journal"), folder,
                                        QStringLiteral("Pennolo Journal (*.JOV *.jov)"));
}

void TfrmLoadDatabase::btnBrowseDBClick() {
    const QString file = BrowseJournal();
    if (!file.isEmpty()) {
        TJovDBOpenResultRec result;
        ProbeDatabase(file, result);
        if (result.Ok) {
            ListDatabase(file, false);
            ProbeDatabase(file, result);
        } else {
            ShowOpenResult(result);
        }
    }
    FocusForActivePage();
}

void TfrmLoadDatabase::cxbtnBrowseDBLocationClick() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select a location for your journal."), location_->text());
    if (!folder.isEmpty())
        location_->setText(folder);
}

// Creating

void TfrmLoadDatabase::CreateDatabase() {
    QString password;
    if (passwordProtect_->isChecked()) {
        if (newPassword_->text().isEmpty()) {
            ShowWarning(QStringLiteral("Please enter a password."));
            newPassword_->setFocus();
            return;
        }
        if (confirmPassword_->text().isEmpty()) {
            ShowWarning(QStringLiteral("Please confirm your password."));
            confirmPassword_->setFocus();
            return;
        }
        if (newPassword_->text() != confirmPassword_->text()) {
            ShowWarning(QStringLiteral("Your password does not match."));
            confirmPassword_->setFocus();
            return;
        }
        password = newPassword_->text();
    }
    EnableInput(false, false);
    struct TEnable {
        TfrmLoadDatabase& window;
        ~TEnable() { window.EnableInput(true, false); }
    } enable{*this};
    TKibLoadDatabaseFlow::TCreateResult created = TKibLoadDatabaseFlow::TCreateResult::Failed;
    try {
        created = flow_->CreateDatabase(pathToCreate_, password,
                                        !password.isEmpty() && createRemember_->isChecked(),
                                        createAutoSignIn_->isChecked());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        ShowCreatePage(QString());
        location_->setFocus();
        return;
    }
    switch (created) {
        case TKibLoadDatabaseFlow::TCreateResult::Created:
            ListDatabase(pathToCreate_, true);
            if (automaticCreation_)
                FinishLoading();
            else
                ShowImportPage();
            return;
        case TKibLoadDatabaseFlow::TCreateResult::DeleteFailed:
            ShowError(QStringLiteral("Error deleting old journal file."));
            break;
        case TKibLoadDatabaseFlow::TCreateResult::BadName:
            ShowError(
                QStringLiteral(
                    "A journal name cannot contain any of the following characters:\r\n\r\n%1")
                    .arg(InvalidJournalNameCharsText()));
            return;
        case TKibLoadDatabaseFlow::TCreateResult::Failed:
            break;
    }
    ShowCreatePage(QString());
    location_->setFocus();
}

void TfrmLoadDatabase::FinishLoading() {
    EnableInput(false, false);
    status_->setText(QStringLiteral("Loading application..."));
    ShowProgressPage(false);
    status_->repaint();
    flow_->RunPostOpenCallback();
    SetModalResult(mrOk);
}

// Backup and restore

void TfrmLoadDatabase::BackupBeforeUpgrade(const QString& path) {
    upgradeAfterBackup_ = true;
    returnPage_ = pgOpen;
    returnDatabase_ = path;
    ListDatabase(path, true);
    backupDatabase_->setCurrentIndex(0);
    ProposeBackupFile();
    ShowBackupPage(false);
}

void TfrmLoadDatabase::StartBackup(const TKibBackupDatabaseSettingRec& request) {
    mode_ = TMode::BackingUp;
    EnableInput(false, true);
    SetCloseKind(0);
    status_->setText(QStringLiteral("Performing journal backup..."));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    ShowProgressPage(true);
    store_.CloseDatabase();
    if (TJebGlimmora* controller = JebGlimmora())
        controller->DatabaseOpen = false;
    QString error;
    if (!backup_ || !backup_->StartBackup(request, &error))
        BackupFinished(TKibBackupOutcome::Failed, QString(), error);
}

void TfrmLoadDatabase::BackupFinished(TKibBackupOutcome outcome, const QString& result,
                                      const QString& error) {
    if (restoring_) {
        restoring_ = false;
        EnableInput(true, false);
        if (outcome == TKibBackupOutcome::Done) {
            restoredFile_ = result;
            restoredPath_->setText(ElidedPath(*restoredPath_, result));
            restoredPath_->setToolTip(QDir::toNativeSeparators(result));
            SetEntryButtons(false, false);
            back_->setEnabled(false);
            SetNextKind(6);
            SetCloseKind(0);
            SetPage(pgRestoreDone);
        } else {
            if (outcome == TKibBackupOutcome::Failed)
                ShowError(WithReason(QStringLiteral("Failed to restore journal."), error));
            ShowOpenPage();
        }
        return;
    }
    switch (outcome) {
        case TKibBackupOutcome::Done:
            EnableInput(true, false);
            ListBackupFile(result, true);
            if (upgradeAfterBackup_) {
                // "Back up first" of the upgrade question: the upgrade follows.
                upgradeAfterBackup_ = false;
                SignIn(true);
                break;
            }
            ReturnFromBackupPages();
            ShowInfo(QStringLiteral("The journal has been backed up to \"%1\".")
                         .arg(QDir::toNativeSeparators(result)));
            break;
        case TKibBackupOutcome::Failed:
            upgradeAfterBackup_ = false;
            EnableInput(true, false);
            ShowOpenPage();
            ShowError(WithReason(QStringLiteral("Failed to back up journal."), error));
            break;
        case TKibBackupOutcome::Aborted:
            upgradeAfterBackup_ = false;
            EnableInput(true, false);
            status_->setText(QStringLiteral("Aborting journal backup..."));
            ShowOpenPage();
            break;
    }
}

void TfrmLoadDatabase::RestoreNext() {
    const QString file = SelectedBackup();
    if (file.isEmpty()) {
        ShowInfo(QStringLiteral("Please select a backup file to be restored."));
        return;
    }
    if (!QFileInfo(file).isFile()) {
        ShowInfo(QStringLiteral(
            "The selected backup file does not exist. Please select another backup file."));
        return;
    }
    restoring_ = true;
    EnableInput(false, true);
    SetCloseKind(0);
    status_->setText(QStringLiteral("Restoring journal..."));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    ShowProgressPage(true);
    QString error;
    if (!backup_ || !backup_->StartRestore(file, restoreFolder_->text(), &error))
        BackupFinished(TKibBackupOutcome::Failed, QString(), error);
}

void TfrmLoadDatabase::RevealRestored() {
    const QString folder = QFileInfo(restoredFile_).absolutePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    ShowError(QStringLiteral("No file manager could open the folder \"%1\".")
                  .arg(QDir::toNativeSeparators(folder)));
}

void TfrmLoadDatabase::RestoreDoneNext() {
    if (!signInRestored_->isChecked()) {
        ShowOpenPage();
        return;
    }
    TJovDBOpenResultRec result;
    ProbeDatabase(restoredFile_, result);
    ListDatabase(restoredFile_, true);
    ProbeDatabase(restoredFile_, result);
    ShowOpenPage();
    if (result.Ok && !result.Protected)
        SignIn(false);
}

// Messages

bool TfrmLoadDatabase::BeginMessage(const QString& text) {
    if (messageShown_) {
        // A box of the window is up already: the second one would hide behind it.
        qCWarning(lcCore) << "message not shown while another is up:" << text;
        return false;
    }
    messageShown_ = true;
    return true;
}

void TfrmLoadDatabase::ShowError(const QString& text) {
    if (!BeginMessage(text))
        return;
    const TMessageShown shown{*this};
    ShowErrorMessage(text, this);
}
void TfrmLoadDatabase::ShowWarning(const QString& text) {
    if (!BeginMessage(text))
        return;
    const TMessageShown shown{*this};
    (void)ShowWarningMessage(text, this);
}
void TfrmLoadDatabase::ShowInfo(const QString& text) {
    if (!BeginMessage(text))
        return;
    const TMessageShown shown{*this};
    ShowInfoMessage(text, this);
}
bool TfrmLoadDatabase::AskYesNo(const QString& text) {
    if (!BeginMessage(text))
        return false;
    const TMessageShown shown{*this};
    return ::AskYesNo(text, this) == IDYES;
}

uint8_t TfrmLoadDatabase::AskUpgrade(const QString& path) {
    auto wizard = std::make_unique<TfrmKibWizardUpgradeDBTips>(this);
    wizard->SetFreeOnClose(false);
    const uint8_t answer = wizard->Execute(path);
    wizard.reset();
    repaint();
    return answer;
}

// Start-up

int ShowLoadDatabase(std::function<void()> callback, std::function<void()> signedIn) {
    TKibLoadDatabaseStore* store = KibProgramDatabaseStore();
    if (!store)
        return mrCancel;
    auto window = std::make_unique<TfrmLoadDatabase>(*store);
    if (callback)
        window->SetPostOpenCallback(std::move(callback));
    if (signedIn)
        window->SetSignedInCallback(std::move(signedIn));
    window->setWindowTitle(QStringLiteral("Tesmar Pennolo"));
    const int result = window->Execute(QCoreApplication::arguments());
    return result;
}

int ShowWebDiarySignIn(TJovBlogAccountInfoRec& account, IKibWebDiaryTasks& tasks) {
    TKibLoadDatabaseStore* store = KibProgramDatabaseStore();
    if (!store)
        return 0;
    auto window = std::make_unique<TfrmLoadDatabase>(*store, QApplication::activeWindow());
    return window->ExecuteWebDiarySignIn(account, tasks);
}

TfrmLoadDatabase* frmLoadDatabase() {
    return gWindow.data();
}
