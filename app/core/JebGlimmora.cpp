#include "JebGlimmora.h"

#include "JovFileDataUtils.h"
#include "MessageWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

namespace {

std::unique_ptr<TJebGlimmora> gGlimmora;

template <class F, class... Args>
void Call(const F& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

}  // namespace

// TJovSystemTrayManager

TJovSystemTrayManager::TJovSystemTrayManager() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_ = std::make_unique<QSystemTrayIcon>();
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

void TJovSystemTrayManager::ShowTrayIcon() {
    if (!icon_)
        return;
    if (icon_->icon().isNull())
        icon_->setIcon(QIcon::fromTheme(QStringLiteral("accessories-text-editor")));
    // The tray may come up after the program: retry a few times.
    static int retries = 0;
    while (!icon_->isVisible()) {
        icon_->show();
        if (icon_->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
            break;
        QThread::msleep(1000);
        if (++retries > 3) {
            retries = 0;
            break;
        }
    }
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
}

TJebGlimmora::~TJebGlimmora() {
    controllerWindow_.reset();
    ReleaseTrayManager();
    startTimer_.reset();
    appOptions_.reset();
}

void TJebGlimmora::ReleaseTrayManager() {
    if (!trayManager_)
        return;
    trayManager_->OnRestore = nullptr;
    trayManager_->OnMinimize = nullptr;
    trayManager_->OnPopup = nullptr;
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
            Call(Hooks.NewArticle);
            break;
        case 2:
        case 3:
            if (trayManager_)
                trayManager_->MinimizeToTray();
            break;
        default:
            break;
    }
    Call(Hooks.RefreshSNSAccounts, true);
    Call(Hooks.StartNetworkTasks);
    startTimer_->start();
    started_ = true;
}

void TJebGlimmora::StartTimerTick() {
    startTimer_->stop();
    Call(Hooks.SetThreadsReady);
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

void TJebGlimmora::OnTrayPopup(int x, int y) {
    if (shuttingDown_)
        return;
    Call(Hooks.PopupTrayMenu, started_, x, y);
}

TJebGlimmora* JebGlimmora() {
    return gGlimmora.get();
}

void SetJebGlimmora(std::unique_ptr<TJebGlimmora> controller) {
    std::unique_ptr<TJebGlimmora> old = std::exchange(gGlimmora, nullptr);
    old.reset();
    gGlimmora = std::move(controller);
}
