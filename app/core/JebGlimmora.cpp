#include "JebGlimmora.h"

#include "CoreLog.h"
#include "HolvaneIntf.h"
#include "JebRegEdit.h"
#include "JovFileDataUtils.h"
#include "KibDialogs.h"
#include "MessageWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace {

std::unique_ptr<TJebGlimmora> gGlimmora;

// The theme's picture, or a drawn one where the desktop has no icon theme.
QIcon TrayPicture() {
    if (const QIcon own = QGuiApplication::windowIcon(); !own.isNull())
        return own;
    const QIcon themed = QIcon::fromTheme(QStringLiteral("accessories-text-editor"));
    if (!themed.isNull())
        return themed;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb3));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("P"));
    painter.end();
    return QIcon(picture);
}

template <class F, class... Args>
void Call(const F& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

}  // namespace

// TJovSystemTrayManager

TJovSystemTrayManager::TJovSystemTrayManager() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setIcon(TrayPicture());
    icon_->setToolTip(QStringLiteral("Tesmar Pennolo"));
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         const QPoint at = QCursor::pos();
                         if (reason == QSystemTrayIcon::Trigger)
                             TrayMouseUp(TButton::Left, at.x(), at.y());
                         else if (reason == QSystemTrayIcon::Context)
                             TrayMouseUp(TButton::Right, at.x(), at.y());
                     });
}

TJovSystemTrayManager::~TJovSystemTrayManager() = default;

bool TJovSystemTrayManager::TrayAvailable() const {
    return icon_ && QSystemTrayIcon::isSystemTrayAvailable();
}

void TJovSystemTrayManager::ShowTrayIcon() {
    if (!icon_ || icon_->isVisible() || retryPending_)
        return;
    TryShow();
}

void TJovSystemTrayManager::TryShow() {
    retryPending_ = false;
    if (!icon_)
        return;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_->show();
        if (icon_->isVisible()) {
            retries_ = 0;
            return;
        }
    }
    // The tray may come up after the program: try again later, without
    // holding up the window.
    if (retries_ >= kMaxRetries) {
        retries_ = 0;
        qCDebug(lcCore) << "no system tray; the icon stays hidden";
        if (OnTrayMissing)
            OnTrayMissing();
        return;
    }
    ++retries_;
    retryPending_ = true;
    QTimer::singleShot(kRetryIntervalMs, icon_.get(), [this] { TryShow(); });
}

void TJovSystemTrayManager::MinimizeToTray() {
    if (!OnMinimize)
        return;
    inTray_ = true;
    bool minimized = false;
    OnMinimize(minimized);
    inTray_ = minimized;
}

void TJovSystemTrayManager::Restore() {
    if (!OnRestore)
        return;
    inTray_ = false;
    bool restored = false;
    OnRestore(restored);
    inTray_ = !restored;
}

void TJovSystemTrayManager::TrayMouseUp(TButton button, int x, int y) {
    if (button == TButton::Left)
        Restore();
    else if (button == TButton::Right && OnPopup)
        OnPopup(x, y);
}

void TJovSystemTrayManager::UnhookEvents() {
    if (icon_)
        QObject::disconnect(icon_.get(), &QSystemTrayIcon::activated, nullptr, nullptr);
}

// TJebGlimmora

TJebGlimmora::TJebGlimmora()
    : controllerWindow_(std::make_unique<TMessageWindow>()),
      startTimer_(std::make_unique<QTimer>()),
      appOptions_(std::make_unique<TJovFileDataUtilsAppOptions>()),
      trayManager_(std::make_unique<TJovSystemTrayManager>()) {
    controllerWindow_->setObjectName(QStringLiteral("JebGlimmoraWindow"));
    controllerWindow_->SetHandler([this](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        WndProc(msg, static_cast<intptr_t>(wParam));
        return 0;
    });
    startTimer_->setInterval(1000);
    startTimer_->setSingleShot(false);
    QObject::connect(startTimer_.get(), &QTimer::timeout, controllerWindow_.get(),
                     [this] { StartTimerTick(); });
    trayManager_->OnRestore = [this](bool& restored) { OnTrayRestore(restored); };
    trayManager_->OnMinimize = [this](bool& minimized) { OnTrayMinimize(minimized); };
    trayManager_->OnPopup = [this](int x, int y) { OnTrayPopup(x, y); };
    trayManager_->OnTrayMissing = [this] { OnTrayMissing(); };
}

TJebGlimmora::~TJebGlimmora() {
    controllerWindow_.reset();
    ReleaseTrayManager();
    dialogs_ = nullptr;
    startTimer_.reset();
    appOptions_.reset();
}

IKibDialogs* TJebGlimmora::Dialogs() {
    if (!dialogs_)
        dialogs_ = MakeInterfaced<TKibDialogs>();
    return dialogs_.get();
}

void TJebGlimmora::ReleaseTrayManager() {
    if (!trayManager_)
        return;
    trayManager_->OnRestore = nullptr;
    trayManager_->OnMinimize = nullptr;
    trayManager_->OnPopup = nullptr;
    trayManager_->OnTrayMissing = nullptr;
    trayManager_.reset();
}

void TJebGlimmora::Start() {
    if (Hooks.IsMainWindowVisible && Hooks.IsMainWindowVisible())
        return;
    Call(Hooks.PrepareFirstShow);
    switch (appOptions_->GetStartupMode()) {
        case 0:
            Call(Hooks.ShowMainWindow);
            Call(Hooks.MaximizeIfMinimized);
            break;
        case 1:
            // Without an editor to open, the main window stands in for it.
            if (Hooks.NewArticle)
                Hooks.NewArticle();
            else
                Call(Hooks.ShowMainWindow);
            break;
        case 2:
        case 3:
            if (trayManager_ && trayManager_->TrayAvailable()) {
                trayManager_->ShowTrayIcon();
                trayManager_->MinimizeToTray();
            } else {
                Call(Hooks.ShowMainWindow);
            }
            break;
        default:
            break;
    }
    (void)snsAccountManager_.RefreshEnabled(false);
    Call(Hooks.RefreshSNSAccounts, true);
    Call(Hooks.StartNetworkTasks);
    startTimer_->start();
    started_ = true;
}

void TJebGlimmora::StartTimerTick() {
    startTimer_->stop();
    Call(Hooks.SetThreadsReady);
    Call(Hooks.ReleaseScheduler);
    (void)SendMessage(controllerWindow_->Handle(), WM_JEB_PENDING_TASKS, 1, 0);
    Call(Hooks.CheckForUpdate, false);
}

bool TJebGlimmora::PromptPendingTasks(bool atStart) {
    const int pending = Hooks.CountPendingTasks ? Hooks.CountPendingTasks() : 0;
    if (pending <= 0)
        return true;
    const QString text =
        QCoreApplication::translate(
            "Tarnwick",
            "You have %1 entry(s) waiting in your Task List. Do you want to process them now?")
            .arg(pending);
    if (atStart) {
        if (!Hooks.AskYesNo || !Hooks.AskYesNo(text))
            return true;
        Call(Hooks.StartPendingTasks);
    } else {
        const int answer = Hooks.AskYesNoCancel ? Hooks.AskYesNoCancel(text) : 0;
        if (answer == 0)
            return true;
        if (answer > 0)
            Call(Hooks.StartPendingTasks);
    }
    Call(Hooks.ShowOutbox);
    return false;
}

bool TJebGlimmora::CanClose() {
    if (!started_)
        return true;
    if (!PromptPendingTasks(false))
        return false;
    return !Hooks.CloseSecondaryWindows || Hooks.CloseSecondaryWindows();
}

void TJebGlimmora::Shutdown(bool ask) {
    if (ask && !CanClose())
        return;
    terminating_ = true;
    BeginShutdown();
    ReleaseTrayManager();
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::quit();
}

void TJebGlimmora::BeginShutdown() {
    shuttingDown_ = true;
    if (trayManager_)
        trayManager_->UnhookEvents();
    Call(Hooks.StopNetworkTasks);
    Call(OnShutdown);
}

void TJebGlimmora::PostShutdown() {
    QMetaObject::invokeMethod(
        controllerWindow_.get(), [this] { WndProc(WM_JEB_APP_SHUTDOWN, 0); }, Qt::QueuedConnection);
}

void TJebGlimmora::WndProc(uint32_t message, intptr_t wParam) {
    if (message == WM_JEB_APP_SHUTDOWN)
        Shutdown(false);
    else if (message == WM_JEB_PENDING_TASKS)
        (void)PromptPendingTasks(wParam != 0);
}

void TJebGlimmora::OnTrayRestore(bool& restored) {
    restored = false;
    if (!started_)
        return;
    Call(Hooks.ShowMainWindow);
    restored = true;
}

void TJebGlimmora::OnTrayMinimize(bool& minimized) {
    minimized = false;
    if (!started_)
        return;
    Call(Hooks.HideMainWindow);
    minimized = true;
}

void TJebGlimmora::OnTrayMissing() {
    if (!started_ || shuttingDown_)
        return;
    if (Hooks.IsMainWindowVisible && Hooks.IsMainWindowVisible())
        return;
    Call(Hooks.ShowMainWindow);
}

void TJebGlimmora::OnTrayPopup(int x, int y) {
    if (shuttingDown_)
        return;
    Call(Hooks.PopupTrayMenu, started_, x, y);
}

void TKibSNSAccountUpdateSubject::Update(TKibObserver* observer) {
    auto* follower = dynamic_cast<TKibSNSAccountUpdateObserver*>(observer);
    if (follower && follower->OnWebDiaryStateChanged)
        follower->OnWebDiaryStateChanged(State, State);
}

TKibSNSAccountManager::TKibSNSAccountManager() = default;

TKibSNSAccountManager::~TKibSNSAccountManager() {
    for (const auto& observer : observers_)
        subject_.Detach(observer.get());
}

bool TKibSNSAccountManager::LoadAccount(bool fromDatabase) {
    TJovBlogAccountInfoRec read;
    if (!fromDatabase || !ReadAccount || !ReadAccount(kAccountId, read) ||
        read.UserName.isEmpty()) {
        account_ = {};
        account_.HostId = kHostId;
        RegisterDefaultHost();
        return false;
    }
    account_ = read;
    // The account's own entry takes the default host's place. Without the
    // service's address there is nothing to check.
    if (Hooks.RemovePlanningTask)
        Hooks.RemovePlanningTask(-1);
    if (Hooks.AddPlanningTask && !ServiceAddress().isEmpty())
        Hooks.AddPlanningTask(account_.Id, account_.HostId, account_.UserName, account_.Password);
    return true;
}

void TKibSNSAccountManager::RegisterDefaultHost() {
    const QString host = ServiceHostName();
    if (Hooks.AddPlanningTask && !host.isEmpty())
        Hooks.AddPlanningTask(-1, kHostId, host, host);
}

uint8_t TKibSNSAccountManager::RefreshEnabled(bool skipOption) {
    uint8_t state = 1;
    if (!skipOption && Hooks.ReadIntegerOption)
        state = Hooks.ReadIntegerOption(QStringLiteral("ENABLE_WEB_DIARY"), 1) != 0 ? 1 : 0;
    SetEnabled(state);
    return state;
}

void TKibSNSAccountManager::SetEnabled(uint8_t state) {
    subject_.State = state;
    subject_.Notify();
}

TKibSNSAccountUpdateObserver* TKibSNSAccountManager::AddUpdateObserver() {
    observers_.push_back(std::make_unique<TKibSNSAccountUpdateObserver>());
    subject_.Attach(observers_.back().get());
    return observers_.back().get();
}

void TKibSNSAccountManager::RemoveUpdateObserver(TKibSNSAccountUpdateObserver* observer) {
    subject_.Detach(observer);
    std::erase_if(observers_, [observer](const auto& o) { return o.get() == observer; });
}

bool TKibSNSAccountManager::SignIn(TJovBlogAccountInfoRec& account) {
    account.Id = 0;
    if (HasAccount())
        account = account_;
    return Hooks.SignInWindow && Hooks.SignInWindow(account) == 1;
}

namespace {

const char16_t kServiceKey[] = u"Software\\Tesmar\\Pennolo\\WebDiary";
const char16_t kServiceValue[] = u"ServiceAddress";

}  // namespace

QString TKibSNSAccountManager::ServiceHostName() {
    QString value;
    try {
        TJebRegEdit registry;
        (void)registry.ReadString(HKEY_CURRENT_USER, u'\\' + QString::fromUtf16(kServiceKey),
                                  QStringLiteral("ServiceHostName"), value);
    } catch (const ERegistryException& e) {
        qCDebug(lcCore) << "web-diary host name unreadable:" << e.what();
    }
    return value.trimmed();
}

QString TKibSNSAccountManager::ServiceAddress() {
    QString value;
    try {
        TJebRegEdit registry;
        (void)registry.ReadString(HKEY_CURRENT_USER, u'\\' + QString::fromUtf16(kServiceKey),
                                  QString::fromUtf16(kServiceValue), value);
    } catch (const ERegistryException& e) {
        qCDebug(lcCore) << "web-diary address unreadable:" << e.what();
    }
    return value.trimmed();
}

TJebGlimmora* JebGlimmora() {
    return gGlimmora.get();
}

void SetJebGlimmora(std::unique_ptr<TJebGlimmora> controller) {
    std::unique_ptr<TJebGlimmora> old = std::exchange(gGlimmora, nullptr);
    old.reset();
    gGlimmora = std::move(controller);
}

void TKibSNSAccountManager::GetInviteLink(QString& text) const {
    text.clear();
    QString address = ServiceAddress();
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.isEmpty() || account_.UserName.isEmpty())
        return;
    // The name is one query value: '&', '#' or '=' in it must not end it.
    text = address + QStringLiteral("/jeb_invite.php?u=") +
           QString::fromLatin1(QUrl::toPercentEncoding(account_.UserName));
}
