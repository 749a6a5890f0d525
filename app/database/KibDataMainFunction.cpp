#include "KibDataMainFunction.h"

#include "JebGlimmora.h"
#include "JovOptionFrames.h"
#include "JovOptions.h"
#include "KibLibDlg.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

std::unique_ptr<TdmMainFunction> gModule;
// The blog-account wizard that this module is running, if any.
int gBlogAccountWizardRuns = 0;

QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                    const QString& hint = QString()) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    return action;
}

class TRunGuard {
public:
    explicit TRunGuard(int& counter) : counter_(counter) { ++counter_; }
    ~TRunGuard() { --counter_; }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;

private:
    int& counter_;
};

bool Answers(const std::function<bool()>& hook) {
    return hook && hook();
}

void ShellOpen(const QString& address) {
    if (TdmApplicationMain* module = dmApplicationMain())
        module->ShellOpen(address, false);
}

}  // namespace

TdmMainFunction* dmMainFunction() {
    return gModule.get();
}

void SetdmMainFunction(std::unique_ptr<TdmMainFunction> module) {
    gModule = std::move(module);
}

TdmMainFunction::TdmMainFunction() {
    setObjectName(QStringLiteral("dmMainFunction"));
    acImportBlog = MakeAction(this, "acImportBlog", Tr("Backup"));
    acProxySetup = MakeAction(this, "acProxySetup", Tr("Proxy Server"));
    acOptions = MakeAction(this, "acOptions", Tr("Options"));
    acNewBlogAccount = MakeAction(this, "acNewBlogAccount", Tr("Blog Account"));
    acImportPhoto = MakeAction(this, "acImportPhoto", Tr("Backup"));
    acImageUploadMethod = MakeAction(this, "acImageUploadMethod", Tr("Web Album Account"));
    acAbout = MakeAction(this, "acAbout", Tr("About"));
    acSpellCheckOption =
        MakeAction(this, "acSpellCheckOption", QStringLiteral("acSpellCheckOption"));
    acSpellCheckOption->setToolTip(QString());
    acNewMicroBlogAccount = MakeAction(this, "acNewMicroBlogAccount", Tr("Microblog Account"));
    acWriteMicroBlog = MakeAction(this, "acWriteMicroBlog", Tr("Update Message"));
    acOnlineStorageSetup = MakeAction(this, "acOnlineStorageSetup", Tr("Online Storage"));
    acCheckForUpdate = MakeAction(this, "acCheckForUpdate", Tr("Check For Update"));
    acContactUs = MakeAction(this, "acContactUs", Tr("Contact Us"));
    acHelp = MakeAction(this, "acHelp", Tr("Help"));
    acBrowseLumivoSpace =
        MakeAction(this, "acBrowseLumivoSpace", Tr("Mirrowen"), Tr("Visit Mirrowen"));
    acProxySetupButton =
        MakeAction(this, "acProxySetupButton", Tr("Proxy Settings..."), Tr("Proxy Settings"));
    acBlogListProfileSetup = MakeAction(this, "acBlogListProfileSetup", Tr("Blog Group"));
    acWebDiaryAccountSetup = MakeAction(this, "acWebDiaryAccountSetup", Tr("Account"));
    acGoMainForm = MakeAction(this, "acGoMainForm", Tr("Show Pennolo"));

    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(acImportBlog, &TdmMainFunction::acImportBlogExecute);
    on(acProxySetup, &TdmMainFunction::acProxySetupExecute);
    on(acProxySetupButton, &TdmMainFunction::acProxySetupExecute);
    on(acOptions, &TdmMainFunction::acOptionsExecute);
    on(acImportPhoto, &TdmMainFunction::acImportPhotoExecute);
    on(acAbout, &TdmMainFunction::acAboutExecute);
    on(acSpellCheckOption, &TdmMainFunction::acSpellCheckOptionExecute);
    on(acWriteMicroBlog, &TdmMainFunction::acWriteMicroBlogExecute);
    on(acCheckForUpdate, &TdmMainFunction::acCheckForUpdateExecute);
    on(acContactUs, &TdmMainFunction::acContactUsExecute);
    on(acHelp, &TdmMainFunction::acHelpExecute);
    on(acBrowseLumivoSpace, &TdmMainFunction::OpenHostedServiceHome);
    on(acBlogListProfileSetup, &TdmMainFunction::acBlogListProfileSetupExecute);
    on(acGoMainForm, &TdmMainFunction::acGoMainFormExecute);
    on(acImageUploadMethod, &TdmMainFunction::RunFtpAccountWizardNew);
    on(acOnlineStorageSetup, &TdmMainFunction::RunOnlineStorageWizard);
    on(acNewMicroBlogAccount, &TdmMainFunction::RunMicroBlogAccountWizard);
    connect(acNewBlogAccount, &QAction::triggered, this,
            [this] { (void)RunBlogAccountWizard(false); });
    connect(acWebDiaryAccountSetup, &QAction::triggered, this,
            [this] { (void)RunWebDiarySignUp(); });

    DataModuleCreate();
    UpdateActions();
    // The action framework's idle update: states follow without notification.
    if (QCoreApplication::instance()) {
        updateTimer_ = std::make_unique<QTimer>();
        updateTimer_->setInterval(250);
        connect(updateTimer_.get(), &QTimer::timeout, this, [this] { UpdateActions(); });
        updateTimer_->start();
    }
}

TdmMainFunction::~TdmMainFunction() = default;

void TdmMainFunction::DataModuleCreate() {
    acGoMainForm->setText(Tr("Show Pennolo"));
    acGoMainForm->setToolTip(Tr("Show Pennolo"));
    acWebDiaryAccountSetup->setText(Tr("Account"));
    acWebDiaryAccountSetup->setToolTip(Tr("My Web Diary Account"));
    acImportPhoto->setText(Tr("Backup"));
    acImportPhoto->setToolTip(Tr("Back Up My Web Album Photos"));
}

std::vector<QAction*> TdmMainFunction::Actions() const {
    return {acImportBlog,
            acProxySetup,
            acOptions,
            acNewBlogAccount,
            acImportPhoto,
            acImageUploadMethod,
            acAbout,
            acSpellCheckOption,
            acNewMicroBlogAccount,
            acWriteMicroBlog,
            acOnlineStorageSetup,
            acCheckForUpdate,
            acContactUs,
            acHelp,
            acBrowseLumivoSpace,
            acProxySetupButton,
            acBlogListProfileSetup,
            acWebDiaryAccountSetup,
            acGoMainForm};
}

QAction* TdmMainFunction::Action(const QString& name) const {
    for (QAction* action : Actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void TdmMainFunction::UpdateActions() {
    const TdmMainFunctionHooks& h = Hooks;
    const bool blogWizard = bool(h.RunBlogAccountWizard);
    const bool shell = dmApplicationMain() != nullptr;
    acImportBlog->setEnabled(h.HasWebDiaryAccount && h.RunImportPostWizard && blogWizard);
    acProxySetup->setEnabled(bool(h.RunProxySetupWizard));
    acProxySetupButton->setEnabled(bool(h.RunProxySetupWizard));
    acNewBlogAccount->setEnabled(blogWizard);
    acWebDiaryAccountSetup->setEnabled(blogWizard);
    acImportPhoto->setEnabled(h.HasWebAlbumAccount && h.RunImportPhotoWizard &&
                              h.RunFtpAccountWizard);
    acImageUploadMethod->setEnabled(bool(h.RunFtpAccountWizard));
    acAbout->setEnabled(bool(h.ShowAbout));
    acNewMicroBlogAccount->setEnabled(bool(h.RunMicroBlogAccountWizard));
    acWriteMicroBlogUpdate();
    acOnlineStorageSetup->setEnabled(bool(h.RunOnlineStorageWizard));
    acCheckForUpdate->setEnabled(JebGlimmora() && JebGlimmora()->Hooks.CheckForUpdate);
    acContactUs->setEnabled(shell);
    acHelp->setEnabled(shell);
    acBrowseLumivoSpace->setEnabled(shell);
    acGoMainForm->setEnabled(shell);
    acBlogListProfileSetup->setEnabled(h.HasWebDiaryAccount && h.ShowBlogGroupSetup && blogWizard);
}

void TdmMainFunction::acWriteMicroBlogUpdate() {
    acWriteMicroBlog->setEnabled(Answers(Hooks.HasMicroBlogAccounts));
}

// Wizards

bool TdmMainFunction::RunBlogAccountWizardMode(int mode) {
    if (!Hooks.RunBlogAccountWizard)
        return false;
    const TRunGuard guard(gBlogAccountWizardRuns);
    return Hooks.RunBlogAccountWizard(mode) == 1;
}

bool TdmMainFunction::RunWebDiarySignUp() {
    if (gBlogAccountWizardRuns > 0 || Answers(Hooks.IsBlogAccountWizardOpen))
        return false;
    return RunBlogAccountWizardMode(6);
}

bool TdmMainFunction::RunPersonalWebDiaryWizard() {
    if (gBlogAccountWizardRuns > 0 || Answers(Hooks.IsBlogAccountWizardOpen))
        return false;
    return RunBlogAccountWizardMode(7);
}

bool TdmMainFunction::RunBlogAccountWizard(bool add) {
    return RunBlogAccountWizardMode(add ? 0 : 1);
}

void TdmMainFunction::RunMicroBlogAccountWizard() {
    if (Hooks.RunMicroBlogAccountWizard)
        (void)Hooks.RunMicroBlogAccountWizard(0);
}

bool TdmMainFunction::RunOnlineStorageWizard() {
    return Hooks.RunOnlineStorageWizard && Hooks.RunOnlineStorageWizard(false) == 1;
}

bool TdmMainFunction::RunOnlineStorageFtpWizard() {
    return Hooks.RunOnlineStorageWizard && Hooks.RunOnlineStorageWizard(true) == 1;
}

bool TdmMainFunction::RunFtpAccountWizardNew() {
    return Hooks.RunFtpAccountWizard && Hooks.RunFtpAccountWizard(1) == 1;
}

bool TdmMainFunction::RunFtpAccountWizard() {
    return Hooks.RunFtpAccountWizard && Hooks.RunFtpAccountWizard(0) == 1;
}

// Commands

void TdmMainFunction::AskForBlogAccount() {
    if (AskYesNo(Tr("You have not yet set up your blog account. Do you want to set up now?")) ==
        IDYES)
        (void)RunBlogAccountWizardMode(0);
}

void TdmMainFunction::acImportBlogExecute() {
    if (Answers(Hooks.HasWebDiaryAccount)) {
        if (Hooks.RunImportPostWizard)
            (void)Hooks.RunImportPostWizard();
        return;
    }
    AskForBlogAccount();
}

void TdmMainFunction::acImportPhotoExecute() {
    if (Answers(Hooks.HasWebAlbumAccount)) {
        if (Hooks.RunImportPhotoWizard)
            (void)Hooks.RunImportPhotoWizard();
        return;
    }
    if (AskYesNo(Tr(
            "You have not yet set up your web album account. Do you want to set up now?")) == IDYES)
        (void)RunFtpAccountWizard();
}

void TdmMainFunction::acBlogListProfileSetupExecute() {
    if (Answers(Hooks.HasWebDiaryAccount)) {
        if (Hooks.ShowBlogGroupSetup)
            Hooks.ShowBlogGroupSetup();
        return;
    }
    AskForBlogAccount();
}

void TdmMainFunction::acProxySetupExecute() {
    if (Hooks.RunProxySetupWizard)
        (void)Hooks.RunProxySetupWizard(0);
}

void TdmMainFunction::ShowOptionsPage(int pageId) {
    // The dialog is modal over the active form and freed when it returns.
    const auto dialog = std::make_unique<TfrmJovOptions>(QApplication::activeWindow());
    (void)dialog->ShowPage(pageId);
}

void TdmMainFunction::acOptionsExecute() {
    ShowOptionsPage(kOptionPageGeneral);
}

void TdmMainFunction::acSpellCheckOptionExecute() {
    ShowOptionsPage(14);
}

void TdmMainFunction::acAboutExecute() {
    if (Hooks.ShowAbout)
        Hooks.ShowAbout();
}

void TdmMainFunction::acCheckForUpdateExecute() {
    if (TJebGlimmora* controller = JebGlimmora(); controller && controller->Hooks.CheckForUpdate)
        controller->Hooks.CheckForUpdate(true);
}

QString TdmMainFunction::ContactAddress() {
    return KibWebSiteAddress() + QStringLiteral("/rd/go.html?contact");
}

QString TdmMainFunction::SupportAddress() {
    return KibWebSiteAddress() + QStringLiteral("/rd/go.html?support");
}

QString TdmMainFunction::HomeAddress() {
    return KibWebSiteAddress();
}

void TdmMainFunction::acContactUsExecute() {
    ShellOpen(ContactAddress());
}

void TdmMainFunction::acHelpExecute() {
    ShellOpen(SupportAddress());
}

void TdmMainFunction::OpenHostedServiceHome() {
    ShellOpen(HomeAddress());
}

void TdmMainFunction::acGoMainFormExecute() {
    if (TdmApplicationMain* module = dmApplicationMain())
        module->ShowMainWindow();
}
