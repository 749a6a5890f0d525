#include "KibFrameOptionPages.h"

#include "CoreLog.h"
#include "Exception.h"
#include "JebRegEdit.h"
#include "JovFileDataUtils.h"
#include "JovOptions.h"
#include "KibDataTavrickDB.h"
#include "KibDlgRequestPassword.h"
#include "KibLibDlg.h"
#include "KibRememberedPassword.h"
#include "dmApplicationMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kProtected = QStringLiteral("PROTECTED");

QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TdmTavrickDB& Database() {
    TdmTavrickDB* database = dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("No journal is open."));
    return *database;
}

}  // namespace

// TframGeneralOptions

TframGeneralOptions::TframGeneralOptions(const TJovOptionPageContext& context, QWidget* parent)
    : TJovOptionFrame(context, parent) {
    setObjectName(QStringLiteral("framGeneralOptions"));
    auto* layout = new QVBoxLayout(this);

    gbGeneral = Named(new QGroupBox(Tr("Others"), this), "gbGeneral");
    auto* others = new QVBoxLayout(gbGeneral);
    cxchkAutoRun = Named(
        new QCheckBox(Tr("&Automatically run when I log on (through the desktop's autostart)"),
                      gbGeneral),
        "cxchkAutoRun");
    others->addWidget(cxchkAutoRun);

    gbStartupMode = Named(new QGroupBox(Tr("Startup Mode"), this), "gbStartupMode");
    auto* startup = new QGridLayout(gbStartupMode);
    startup->addWidget(new QLabel(Tr("Current Mode:"), gbStartupMode), 0, 0);
    cxcbStartupMode = Named(new QComboBox(gbStartupMode), "cxcbStartupMode");
    TJovStartupModeInfoArray modes;
    TJovFileDataUtilsAppOptions::GetStartupModes(modes);
    for (const TJovStartupModeInfoRec& mode : modes)
        cxcbStartupMode->addItem(mode.Caption);
    startup->addWidget(cxcbStartupMode, 0, 1);
    lblCloseMainFormAction =
        Named(new QLabel(Tr("When main form is closed:"), gbStartupMode), "lblCloseMainFormAction");
    startup->addWidget(lblCloseMainFormAction, 1, 0);
    cxcbCloseAction = Named(new QComboBox(gbStartupMode), "cxcbCloseAction");
    cxcbCloseAction->addItems(
        {Tr("Prompt me"), Tr("Minimize to tray"), QStringLiteral("Exit Tesmar Pennolo")});
    startup->addWidget(cxcbCloseAction, 1, 1);
    startup->setColumnStretch(1, 1);

    // Offers nothing yet: kept hidden.
    gbTheme = Named(new QGroupBox(Tr("Theme"), this), "gbTheme");
    gbTheme->hide();

    layout->addWidget(gbGeneral);
    layout->addWidget(gbStartupMode);
    layout->addWidget(gbTheme);
    layout->addStretch(1);
}

void TframGeneralOptions::LoadSettings() {
    cxchkAutoRun->setChecked(TJebRegEdit::IsStartWithSystem());
    cxcbStartupMode->setCurrentIndex(AppOptions().GetStartupMode());
    cxcbCloseAction->setCurrentIndex(AppOptions().GetCloseMainFormAction());
}

bool TframGeneralOptions::SaveSettings() {
    const QString program =
        ProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPath;
    if (!TJebRegEdit::SetStartWithSystem(cxchkAutoRun->isChecked(), program))
        throw Exception(QStringLiteral("The autostart entry could not be written: %1")
                            .arg(TJebRegEdit::AutoStartFile()));
    (void)AppOptions().SetStartupMode(
        static_cast<uint8_t>(std::max(0, cxcbStartupMode->currentIndex())));
    (void)AppOptions().SetCloseMainFormAction(
        static_cast<uint8_t>(std::max(0, cxcbCloseAction->currentIndex())));
    return true;
}

// TframDBOption

TframDBOption::TframDBOption(const TJovOptionPageContext& context, QWidget* parent,
                             const QString& loginFile)
    : TJovOptionFrame(context, parent),
      login_(loginFile.isEmpty() ? std::make_unique<TJovFileDataUtilsLogin>()
                                 : std::make_unique<TJovFileDataUtilsLogin>(loginFile)) {
    setObjectName(QStringLiteral("framDBOption"));
    auto* layout = new QVBoxLayout(this);

    gboxDefaultPath = Named(new QGroupBox(Tr("Pennolo Location"), this), "gboxDefaultPath");
    auto* where = new QHBoxLayout(gboxDefaultPath);
    cxDefaultPath = Named(new QLineEdit(gboxDefaultPath), "cxDefaultPath");
    cxDefaultPath->setReadOnly(true);
    cxbtnBrowseDatabaseFile = Named(new QToolButton(gboxDefaultPath), "cxbtnBrowseDatabaseFile");
    cxbtnBrowseDatabaseFile->setText(QStringLiteral("..."));
    cxbtnBrowseDatabaseFile->setToolTip(Tr("Browse Pennolo"));
    where->addWidget(cxDefaultPath, 1);
    where->addWidget(cxbtnBrowseDatabaseFile);

    gbPasswordOption = Named(new QGroupBox(Tr("Privacy Setting"), this), "gbPasswordOption");
    auto* privacy = new QGridLayout(gbPasswordOption);
    rbNoPassword = Named(new QRadioButton(Tr("Allow anyone to open my Pennolo"), gbPasswordOption),
                         "rbNoPassword");
    rbPasswordProtect =
        Named(new QRadioButton(Tr("Only allow me to open my Pennolo"), gbPasswordOption),
              "rbPasswordProtect");
    auto* choice = new QButtonGroup(this);
    choice->addButton(rbNoPassword);
    choice->addButton(rbPasswordProtect);
    lblPassword = Named(new QLabel(Tr("Password:"), gbPasswordOption), "lblPassword");
    btnChangePassword =
        Named(new QPushButton(Tr("&Change..."), gbPasswordOption), "btnChangePassword");
    cxchkRememberPassword =
        Named(new QCheckBox(Tr("&Remember password"), gbPasswordOption), "cxchkRememberPassword");
    privacy->addWidget(rbNoPassword, 0, 0, 1, 3);
    privacy->addWidget(rbPasswordProtect, 1, 0, 1, 3);
    privacy->addWidget(lblPassword, 2, 1);
    privacy->addWidget(btnChangePassword, 2, 2, Qt::AlignLeft);
    privacy->addWidget(cxchkRememberPassword, 3, 1, 1, 2);
    privacy->setColumnMinimumWidth(0, 16);
    privacy->setColumnStretch(2, 1);

    gbGeneral = Named(new QGroupBox(Tr("Others"), this), "gbGeneral");
    auto* others = new QVBoxLayout(gbGeneral);
    cxchkAutoSignIn = Named(new QCheckBox(Tr("S&ign in this Pennolo automatically"), gbGeneral),
                            "cxchkAutoSignIn");
    others->addWidget(cxchkAutoSignIn);

    layout->addWidget(gboxDefaultPath);
    layout->addWidget(gbPasswordOption);
    layout->addSpacing(6);
    layout->addWidget(gbGeneral);
    layout->addStretch(1);

    connect(rbNoPassword, &QRadioButton::clicked, this, [this] { rbNoPasswordClick(); });
    connect(rbPasswordProtect, &QRadioButton::clicked, this, [this] { rbPasswordProtectClick(); });
    connect(cxchkRememberPassword, &QCheckBox::toggled, this,
            [this] { cxchkRememberPasswordPropertiesChange(); });
    connect(btnChangePassword, &QPushButton::clicked, this,
            [this] { (void)ChangePasswordDialog(); });
    connect(cxbtnBrowseDatabaseFile, &QToolButton::clicked, this,
            [this] { cxbtnBrowseDatabaseFileClick(); });
}

TframDBOption::~TframDBOption() = default;

void TframDBOption::EnablePasswordControls(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(btnChangePassword),
          static_cast<QWidget*>(cxchkRememberPassword)})
        control->setEnabled(enabled);
}

void TframDBOption::LoadSettings() {
    TdmTavrickDB& database = Database();
    databasePath_ = database.DatabasePath();
    cxDefaultPath->setText(databasePath_);
    wasProtected_ = database.ReadInfoInt(kProtected) != 0;
    (wasProtected_ ? rbPasswordProtect : rbNoPassword)->setChecked(true);
    EnablePasswordControls(wasProtected_);
    currentPassword_ = database.Password();
    newPassword_.clear();
    passwordChanged_ = false;
    cxchkRememberPassword->setChecked(KibRememberedPassword::IsRemembered(*login_, databasePath_));
    cxchkAutoSignIn->setChecked(login_->GetAutoSignIn(databasePath_) != 0);
}

void TframDBOption::rbNoPasswordClick() {
    EnablePasswordControls(false);
}

void TframDBOption::rbPasswordProtectClick() {
    EnablePasswordControls(true);
    // A store that was open to anyone still has the well-known default
    // password: protection means nothing until a new one is chosen.
    if (wasProtected_ || passwordChanged_)
        return;
    if (ChangePasswordDialog() == 0) {
        rbNoPassword->setChecked(true);
        EnablePasswordControls(false);
    }
}

void TframDBOption::cxchkRememberPasswordPropertiesChange() {
    if (!cxchkRememberPassword->isChecked())
        cxchkAutoSignIn->setChecked(false);
}

int TframDBOption::ChangePasswordDialog() {
    TfrmKibDlgRequestPassword dialog(this);
    dialog.SetFreeOnClose(false);
    const QString verify = wasProtected_ ? currentPassword_ : QString();
    int result = 0;
    if (RunPasswordDialog) {
        dialog.Prepare(false, verify);
        result = RunPasswordDialog(dialog);
    } else {
        result = dialog.Execute(false, verify);
    }
    if (result != mrOk)
        return 0;
    dialog.GetNewPassword(newPassword_);
    passwordChanged_ = true;
    return 1;
}

void TframDBOption::cxbtnBrowseDatabaseFileClick() {
    if (TdmApplicationMain* main = dmApplicationMain())
        main->ShowInExplorer(cxDefaultPath->text());
}

bool TframDBOption::ValidateSettings() {
    if (!rbPasswordProtect->isChecked() || wasProtected_ || passwordChanged_)
        return true;
    ShowInfoMessage(QStringLiteral("Please enter a new password."), this);
    return false;
}

void TframDBOption::ChangeStorePassword(TdmTavrickDB& database, const QString& password) {
    if (!database.ChangePassword(password))
        throw Exception(QStringLiteral("The password could not be changed."));
    currentPassword_ = password;
    newPassword_.clear();
    passwordChanged_ = false;
}

bool TframDBOption::SaveSettings() {
    TdmTavrickDB& database = Database();
    const bool protect = rbPasswordProtect->isChecked();
    // The password changes before the flag, so that a failed change never
    // leaves a store marked protected under the default password.
    if (protect) {
        QString remembered = currentPassword_;
        if (passwordChanged_) {
            remembered = newPassword_;
            ChangeStorePassword(database, remembered);
        }
        database.WriteInfo(false, kProtected, 1, true);
        wasProtected_ = true;
        if (cxchkRememberPassword->isChecked())
            (void)KibRememberedPassword::Remember(*login_, databasePath_, remembered);
        else
            KibRememberedPassword::Forget(*login_, databasePath_);
    } else {
        if (wasProtected_)
            ChangeStorePassword(database, TdmTavrickDB::DefaultPassword());
        database.WriteInfo(false, kProtected, 0, true);
        wasProtected_ = false;
        KibRememberedPassword::Forget(*login_, databasePath_);
    }
    (void)login_->SetAutoSignIn(databasePath_, cxchkAutoSignIn->isChecked() ? 1 : 0);
    return true;
}

void RegisterOptionPages() {
    // The database page and the sign-in share where remembered passwords lie.
    KibRememberedPassword::InstallSignInHooks();
    SetJovOptionFrameFactory(
        kOptionPageGeneral,
        [](const TJovOptionPageContext& context, QWidget* parent) -> TJovOptionFrame* {
            return new TframGeneralOptions(context, parent);
        });
    SetJovOptionFrameFactory(
        kOptionPageDatabase,
        [](const TJovOptionPageContext& context, QWidget* parent) -> TJovOptionFrame* {
            return new TframDBOption(context, parent);
        });
}
