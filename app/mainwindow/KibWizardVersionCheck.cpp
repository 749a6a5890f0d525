/*
 * Runs the update check window, from asking for the version data to opening a download link in the
 * shell. StartCheck shows the waiting page and sends the request; the answer returns through
 * OnVersionCheckResult, which forwards a success as a window message, and FormMessage then picks
 * the found or the no-update page. ShowResult skips the request for a result already at hand. The
 * page methods leave the links and the question in members, which acNextExecute reads when Next is
 * pressed. Closing the window detaches it from the task manager before its owner is told.
 */
#include "KibWizardVersionCheck.h"

#include "CoreLog.h"
#include "KibLibDlg.h"
#include "KibLibSys.h"
#include "KibRoTaskManager.h"
#include "dmApplicationMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These follow the page order in the wizard: cxtsMain is 0 and the page added in the constructor
// is 1. Both outcomes of a check share page 0.
constexpr int kFoundPage = 0;
constexpr int kCheckingPage = 1;

// One flag drives both Enabled and Visible, so a button is never shown greyed out. Callers with
// their own caption pass kind 0; the others pass a nonzero kind and leave the caption empty.
TJovButtonPropertiesRec Button(bool visible, uint8_t kind, const QString& caption = {}) {
    TJovButtonPropertiesRec rec;
    rec.Enabled = visible;
    rec.Visible = visible;
    rec.CaptionKind = kind;
    rec.Caption = caption;
    return rec;
}

QString RunningVersion() {
    const QString version =
        TKibLibSys::GetFileVersionText(QCoreApplication::applicationFilePath(), 1);
    // The version call can answer with a placeholder text as well as an empty string; both become
    // N/A.
    return version.isEmpty() || version == QStringLiteral("Version Unknown") ? QStringLiteral("N/A")
                                                                             : version;
}

}  // namespace

TfrmKibWizardVersionCheck::TfrmKibWizardVersionCheck(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardVersionCheck"));
    setWindowTitle(QStringLiteral("Check For Update"));
    // A window of its own beside the main window, with its own task-bar button.
    setWindowFlag(Qt::Window);
    setModal(false);

    auto* found = new QVBoxLayout(cxtsMain());
    lblVersionCheck = new QLabel(cxtsMain());
    lblVersionCheck->setObjectName(QStringLiteral("lblVersionCheck"));
    lblVersionCheck->setWordWrap(true);
    mmNewUpdate = new QPlainTextEdit(cxtsMain());
    mmNewUpdate->setObjectName(QStringLiteral("mmNewUpdate"));
    mmNewUpdate->setReadOnly(true);
    mmNewUpdate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    found->addWidget(lblVersionCheck);
    found->addWidget(mmNewUpdate, 1);

    cxtsPrgress = new QWidget;
    cxtsPrgress->setObjectName(QStringLiteral("cxtsPrgress"));
    auto* checking = new QVBoxLayout(cxtsPrgress);
    jvgifaniProgress = new QLabel(QStringLiteral("..."), cxtsPrgress);
    jvgifaniProgress->setObjectName(QStringLiteral("jvgifaniProgress"));
    jvgifaniProgress->setAlignment(Qt::AlignCenter);
    checking->addStretch(1);
    checking->addWidget(jvgifaniProgress);
    checking->addStretch(1);
    AddPage(cxtsPrgress);

    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    resize(480, 360);
    RegisterThemeClient();
}

TfrmKibWizardVersionCheck::~TfrmKibWizardVersionCheck() {
    Unhook();
}

// Clears the manager's single callback only if this window set it, so a window that never hooked
// leaves another receiver's callback alone. A second call does nothing, which lets both closeEvent
// and the destructor call it.
void TfrmKibWizardVersionCheck::Unhook() {
    if (!hooked_)
        return;
    hooked_ = false;
    if (TdmRoTaskManager* manager = dmRoTaskManager())
        manager->OnVersionChecked = {};
}

void TfrmKibWizardVersionCheck::ShowCheckingPage() {
    TJovPageInfoRec info;
    info.PageIndex = kCheckingPage;
    info.Title = QStringLiteral("Checking New Update");
    info.Description = QStringLiteral("Connecting to server...");
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardVersionCheck::ShowFoundPage(const TVeyVersionUpdateResultRec& result) {
    downloadLink_ = result.URL.trimmed();
    question_ = result.Message.Text;
    yesLink_ = result.Message.ActionYes.trimmed();
    noLink_ = result.Message.ActionNo.trimmed();
    mmNewUpdate->setPlainText(DetailsText(result, RunningVersion()));
    lblVersionCheck->setText(
        QStringLiteral("Please click \"Download\" to upgrade to the latest version immediately."));
    // ShowNoUpdatePage hides this box on the same page, so it has to be shown again here.
    mmNewUpdate->show();
    TJovPageInfoRec info;
    info.PageIndex = kFoundPage;
    info.Title = QStringLiteral("New Version Found");
    info.Description = QStringLiteral("New version of Pennolo is available now!");
    info.Next = Button(true, 0, QStringLiteral("&Download"));
    info.Cancel = Button(true, 0, QStringLiteral("&Later"));
    info.FocusControl = mmNewUpdate;
    ApplyPageInfo(info);
}

void TfrmKibWizardVersionCheck::ShowNoUpdatePage() {
    // An empty question_ is enough to keep the old yes and no links from being used, since
    // acNextExecute reads them only after a question.
    downloadLink_.clear();
    question_.clear();
    lblVersionCheck->setText(QStringLiteral("No update is available at this moment."));
    mmNewUpdate->hide();
    TJovPageInfoRec info;
    info.PageIndex = kFoundPage;
    info.Title = QStringLiteral("No Update Available");
    info.Description =
        QStringLiteral("This version of Pennolo is already the most current release");
    info.Cancel = Button(true, 1);
    ApplyPageInfo(info);
}

void TfrmKibWizardVersionCheck::StartCheck() {
    ShowCheckingPage();
    if (RequestCheck) {
        RequestCheck();
    } else if (TdmRoTaskManager* manager = dmRoTaskManager()) {
        // The manager may keep the callback longer than the window lives; the QPointer turns null
        // on destruction and a late answer is dropped.
        QPointer<TfrmKibWizardVersionCheck> self(this);
        manager->OnVersionChecked = [self](const TVeyVersionUpdateResultRec* result) {
            if (self)
                self->OnVersionCheckResult(result);
        };
        // Set before the request goes out, so that a close during the call already detaches the
        // callback.
        hooked_ = true;
        manager->CheckForUpdate(true);
    }
    show();
}

void TfrmKibWizardVersionCheck::ShowResult(const TVeyVersionUpdateResultRec& result) {
    ShowFoundPage(result);
    show();
}

void TfrmKibWizardVersionCheck::OnVersionCheckResult(const TVeyVersionUpdateResultRec* result) {
    if (!result)
        return;
    switch (result->Status.Result) {
        // SendMessage returns only after FormMessage has handled the result, so the bare pointer
        // stays valid throughout. A posted message would not give that guarantee.
        case kKibTaskSucceeded:
            (void)SendMessage(Handle(), WM_KIB_WIZARD_PAGE, 0, reinterpret_cast<LPARAM>(result));
            break;
        case kKibTaskFailed:
            ShowErrorMessage(QStringLiteral("Update check failed. Please try again later."), this);
            close();
            break;
        // Any other outcome closes the window without a message.
        default:
            close();
            break;
    }
}

LRESULT TfrmKibWizardVersionCheck::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_WIZARD_PAGE || wParam != 0 || !lParam)
        return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    const auto& result = *reinterpret_cast<const TVeyVersionUpdateResultRec*>(lParam);
    if (result.NewVersion)
        ShowFoundPage(result);
    else
        ShowNoUpdatePage();
    return 0;
}

QString TfrmKibWizardVersionCheck::DetailsText(const TVeyVersionUpdateResultRec& result,
                                               const QString& currentVersion) {
    return QStringList{QStringLiteral("Current version: ") + currentVersion,
                       QString(),
                       QStringLiteral("New version: ") + result.VersionNo,
                       QString(),
                       QStringLiteral("Download link: ") + result.URL.trimmed(),
                       QString(),
                       result.NewMessage}
        .join(u'\n');
}

bool TfrmKibWizardVersionCheck::MayOpenLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

void TfrmKibWizardVersionCheck::Open(const QString& link) {
    if (link.isEmpty())
        return;
    // The version file comes from the network: a link to a local program or
    // file must not reach the shell.
    if (!MayOpenLink(link)) {
        qCWarning(lcCore) << "version file link refused:" << link;
        return;
    }
    if (OpenLink)
        OpenLink(link.trimmed());
    else if (TdmApplicationMain* main = dmApplicationMain())
        main->ShellOpen(link.trimmed(), false);
}

// Without a question, Next opens the download link. With a no link the user gets three choices,
// and Cancel opens nothing; without one, only Yes opens a link. The window closes in every case,
// even when Open refused the link.
void TfrmKibWizardVersionCheck::acNextExecute() {
    if (question_.isEmpty()) {
        Open(downloadLink_);
    } else if (!noLink_.isEmpty()) {
        const int answer = AskYesNoCancel(question_, 1, this);
        if (answer == IDYES)
            Open(yesLink_);
        else if (answer == IDNO)
            Open(noLink_);
    } else if (AskYesNo(question_, this) == IDYES) {
        Open(yesLink_);
    }
    close();
}

// The page record stays untouched because Next ends the wizard instead of leading to another page.
void TfrmKibWizardVersionCheck::NextPage(int, TJovPageInfoRec&) {
    acNextExecute();
}

void TfrmKibWizardVersionCheck::acCancelExecute() {
    close();
}

void TfrmKibWizardVersionCheck::closeEvent(QCloseEvent* event) {
    TfrmJovWizard::closeEvent(event);
    // A refused close keeps the window open, so it must stay hooked to receive its answer.
    if (!event->isAccepted())
        return;
    Unhook();
    if (OnWindowClosed)
        OnWindowClosed();
}

void TfrmKibWizardVersionCheck::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovWizard::ThemeChanged(theme);
    ApplyPageColors(theme);
}
