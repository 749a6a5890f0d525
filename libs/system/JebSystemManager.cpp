#include "JebSystemManager.h"

#include "Exception.h"
#include "HolvaneLog.h"
#include "JebClipboardUtils.h"
#include "JebDownloadIntf.h"
#include "JebLibUtils.h"
#include "JebSetupProxy.h"
#include "KibLibraryLoader.h"
#include "MessageWindow.h"

#include <QIODevice>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace {

constexpr int32_t AutomaticDownloadMode = 1;
constexpr int32_t ManualDownloadMode = 3;

enum class TSection { None, Version, VersionNo, URL, NewMsg, OldMsg, DialogMsg, Yes, No };

TSection SectionOfHead(const QString& line) {
    if (line.contains(QLatin1StringView("version:")))
        return TSection::Version;
    static const struct {
        const char* head;
        TSection section;
    } heads[] = {{"version_no:", TSection::VersionNo}, {"url:", TSection::URL},
                 {"new_msg:", TSection::NewMsg},       {"old_msg:", TSection::OldMsg},
                 {"dialog_msg:", TSection::DialogMsg}, {"dialog_action_yes:", TSection::Yes},
                 {"dialog_action_no:", TSection::No}};
    for (const auto& h : heads) {
        if (line == QLatin1StringView(h.head))
            return h.section;
    }
    return TSection::None;
}

// White space and control characters at both ends.
QString TrimLine(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && line[end - 1].unicode() <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

double StrToFloat(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

}  // namespace

void ReadVersionFile(const QString& Text, TJovVersioinUpdateInfoRec& Info) {
    const QString crlf = QStringLiteral("\r\n");
    TSection section = TSection::None;
    QString text = Text;
    text.replace(crlf, QStringLiteral("\n"));
    for (const QString& raw : text.split(u'\n')) {
        const QString line = TrimLine(raw);
        if (const TSection head = SectionOfHead(line); head != TSection::None) {
            section = head;
            continue;
        }
        switch (section) {
            case TSection::None:
                break;
            case TSection::Version:
                if (!line.isEmpty())
                    Info.Version = StrToFloat(line);
                break;
            case TSection::VersionNo:
                if (!line.isEmpty())
                    Info.VersionNo = line;
                break;
            case TSection::URL:
                if (!line.isEmpty())
                    Info.URL = line;
                break;
            case TSection::Yes:
                if (!line.isEmpty())
                    Info.DialogActionYes = line;
                break;
            case TSection::No:
                if (!line.isEmpty())
                    Info.DialogActionNo = line;
                break;
            case TSection::NewMsg:
                Info.NewMessage += line + crlf;
                break;
            case TSection::OldMsg:
                Info.OldMessage += line + crlf;
                break;
            case TSection::DialogMsg:
                Info.DialogMessage += line + crlf;
                break;
        }
    }
}

void ReadVersionResult(QIODevice* Content, const TVeyExecutionStatusRec& Status, bool Automatic,
                       double CurrentVersion, TJovVersioinUpdateInfoRec& Info) {
    Info = {};
    Info.IsAutomatic = Automatic;
    Info.Status = Status;
    Info.Version = CurrentVersion;
    if (!Status.Success)
        return;
    QByteArray bytes;
    if (Content && Content->seek(0))
        bytes = Content->readAll();
    ReadVersionFile(TJebLibUtils::RawToStringByEncoding(bytes, 3), Info);
    Info.NewVersion = Info.Version > CurrentVersion;
}

// --- the system manager

TJebSystemManager::TJebSystemManager() {
    SetProcessProxyBaseInfo(std::make_unique<TVeyProxyBaseInfo>());
}

TJebSystemManager::~TJebSystemManager() {
    SetProcessProxyBaseInfo(nullptr);
}

void TJebSystemManager::GetClipboardManager(IPtr<IJebManageClipboard>& Manager) {
    Manager = MakeInterfaced<TJebManageClipboard>();
}

void TJebSystemManager::GetSetupProxy(IPtr<IJebSetupProxy>& Setup) {
    Setup = MakeInterfaced<TJebSetupProxy>();
}

void TJebSystemManager::GetVersionProcess(IPtr<IJebSMVersionProcess>& Process) {
    Process = MakeInterfaced<TJebSMVersionProcess>();
}

// --- the version process

// Shared with the completions on the download thread, so that a completion
// that ends after the process object is gone finds it marked dead.
struct TJebSMVersionProcess::TState {
    std::mutex lock;
    std::condition_variable idle;
    bool alive = true;
    int busy = 0;             // completions running the host's callback
    uint64_t generation = 0;  // of the download held; older ones are superseded
    bool automatic = true;
    double current = 0;
    uint64_t timedOut = 0;  // the generation that the time limit stopped
    TJovVersionCheckedEvent onChecked;
};

namespace {

using TState = TJebSMVersionProcess::TState;

// Set while this thread runs a completion, so that a release of the process
// from inside the host's callback does not wait for itself.
thread_local bool tInCompletion = false;

// Ends one completion: frees its slot and, after a manual check, switches
// automatic mode back on.
class TCompletionGuard {
public:
    TCompletionGuard(std::shared_ptr<TState> state, uint64_t generation, bool manual)
        : state_(std::move(state)), generation_(generation), manual_(manual) {
        tInCompletion = true;
    }
    ~TCompletionGuard() {
        tInCompletion = false;
        std::lock_guard lock(state_->lock);
        --state_->busy;
        if (manual_ && generation_ == state_->generation)
            state_->automatic = true;
        state_->idle.notify_all();
    }
    TCompletionGuard(const TCompletionGuard&) = delete;
    TCompletionGuard& operator=(const TCompletionGuard&) = delete;

private:
    std::shared_ptr<TState> state_;
    uint64_t generation_;
    bool manual_;
};

void Complete(const std::shared_ptr<TState>& state, uint64_t generation, bool automatic,
              QIODevice* content, TVeyExecutionStatusRec status) {
    TJovVersionCheckedEvent callback;
    double current = 0;
    {
        std::lock_guard lock(state->lock);
        if (!state->alive || generation != state->generation)
            return;
        if (state->timedOut == generation && !status.Success) {
            status.ErrorCode = 7;
            status.ErrorClass = QStringLiteral("EJebReadTimeout");
            status.ErrorMessage = QStringLiteral("The version file did not arrive in time.");
        }
        // Failed automatic checks, and those overtaken by a manual one, say nothing.
        if (automatic && (!state->automatic || !status.Success))
            return;
        ++state->busy;
        callback = state->onChecked;
        current = state->current;
    }
    TCompletionGuard guard(state, generation, !automatic);
    TJovVersioinUpdateInfoRec info;
    try {
        ReadVersionResult(content, status, automatic, current, info);
    } catch (const std::exception& e) {
        qCWarning(lcHolvane, "The version file cannot be read: %s",
                  qPrintable(ExceptionMessage(e)));
        if (automatic)
            return;
        // A manual check always answers, here with the file's fault.
        TVeyExecutionStatusRec failed;
        failed.Success = false;
        failed.ErrorClass = ExceptionClassName(e);
        failed.ErrorMessage = ExceptionMessage(e);
        ReadVersionResult(nullptr, failed, automatic, current, info);
    }
    if (callback)
        callback(&info);
}

}  // namespace

TJebSMVersionProcess::TJebSMVersionProcess()
    : state_(std::make_shared<TState>()),
      timer_(std::make_unique<QTimer>()),
      limit_(std::make_unique<QTimer>()) {
    // The timers are owned here, so they are the context of their own slots.
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { TimerTick(); });
    limit_->setSingleShot(true);
    QObject::connect(limit_.get(), &QTimer::timeout, limit_.get(), [this] { OnTimeLimit(); });
}

void TJebSMVersionProcess::SetTimeLimit(int Milliseconds) {
    timeLimit_ = std::max(0, Milliseconds);
}

void TJebSMVersionProcess::OnTimeLimit() {
    if (!download_ || !download_->IsRunning())
        return;
    {
        std::lock_guard lock(state_->lock);
        state_->timedOut = state_->generation;
    }
    download_->Stop();
}

void TJebSMVersionProcess::StartDownload(const QString& Address, int32_t Mode) {
    if (!download_->Start(Address, Mode))
        return;
    if (timeLimit_ > 0)
        limit_->start(timeLimit_);
}

TJebSMVersionProcess::~TJebSMVersionProcess() {
    timer_->stop();
    limit_->stop();
    {
        std::lock_guard lock(state_->lock);
        state_->alive = false;
    }
    StopDownload();
    if (tInCompletion)
        return;
    // A completion may be sending its result to this thread; keep delivering.
    const std::shared_ptr<TState> state = state_;
    (void)WaitWithMessages(
        [state](int sliceMs) {
            std::unique_lock lock(state->lock);
            return state->idle.wait_for(lock, std::chrono::milliseconds(sliceMs),
                                        [&] { return state->busy == 0; });
        },
        -1);
    // The download threads release this library's completion after it ran;
    // the library may be unloaded right after this object goes.
    for (const IPtr<IJebDownloadFileThread>& stopped : stopped_)
        (void)WaitWithMessages([&stopped](int sliceMs) { return stopped->WaitForEnd(sliceMs); },
                               -1);
}

void TJebSMVersionProcess::SetVersionFileURL(const QString& Address) {
    address_ = Address;
}

void TJebSMVersionProcess::SetOnVersionChecked(TJovVersionCheckedEvent Event) {
    std::lock_guard lock(state_->lock);
    state_->onChecked = std::move(Event);
}

void TJebSMVersionProcess::StopDownload() {
    limit_->stop();
    IPtr<IJebDownloadFileThread> previous = std::exchange(download_, nullptr);
    if (!previous)
        return;
    // Finished ones need no wait any more.
    stopped_.removeIf(
        [](const IPtr<IJebDownloadFileThread>& stopped) { return stopped->WaitForEnd(0); });
    stopped_.append(previous);
    try {
        if (previous->IsRunning())
            previous->Stop();
    } catch (...) {
        // A download that cannot be stopped ends on its own.
        qCWarning(lcHolvane, "Stopping the version download failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

bool TJebSMVersionProcess::PrepareDownload(bool Manual) {
    StopDownload();
    try {
        IPtr<IJebDownloadFileThread> download;
        BindLibraryInterface(download, QStringLiteral("Brackel.dll"),
                             QStringLiteral("GetDownloadFileThread"), IJebDownloadFileThread::IID);
        if (!download)
            return false;
        uint64_t generation = 0;
        bool automatic = false;
        {
            std::lock_guard lock(state_->lock);
            generation = ++state_->generation;
            // Together with the new generation: the end of an earlier manual
            // check, still running on its thread, must not switch this one
            // back to automatic (its result would then never reach the wizard).
            if (Manual)
                state_->automatic = false;
            automatic = state_->automatic;
        }
        download->SetCallbacks([state = state_, generation, automatic](
                                   QIODevice* content, const TVeyExecutionStatusRec& status) {
            Complete(state, generation, automatic, content, status);
        });
        download_ = std::move(download);
        return true;
    } catch (...) {
        qCWarning(lcHolvane, "The version download cannot be prepared: %s",
                  qPrintable(CurrentExceptionText()));
        return false;
    }
}

void TJebSMVersionProcess::StartAutoCheck(const QString& Address, int32_t Interval,
                                          double CurrentVersion, int32_t Kept) {
    {
        std::lock_guard lock(state_->lock);
        state_->automatic = true;
        state_->current = CurrentVersion;
    }
    address_ = Address;
    kept_ = Kept;
    const int64_t ms = int64_t(std::max(Interval, 24)) * 3600000 / 24;
    timer_->setInterval(int(std::min<int64_t>(ms, std::numeric_limits<int>::max())));
    timer_->start();
    TimerTick();
}

void TJebSMVersionProcess::CheckNow(const QString& Address, double CurrentVersion) {
    {
        std::lock_guard lock(state_->lock);
        state_->automatic = false;
        state_->current = CurrentVersion;
    }
    if (!PrepareDownload(true)) {
        std::lock_guard lock(state_->lock);
        state_->automatic = true;
        return;
    }
    if (download_->Start(Address, ManualDownloadMode)) {
        if (timeLimit_ > 0)
            limit_->start(timeLimit_);
        return;
    }
    // The download never began: its one answer comes from here.
    uint64_t generation = 0;
    {
        std::lock_guard lock(state_->lock);
        generation = state_->generation;
    }
    TVeyExecutionStatusRec failed;
    failed.Success = false;
    failed.ErrorMessage = QStringLiteral("The download could not be started.");
    Complete(state_, generation, false, nullptr, failed);
}

void TJebSMVersionProcess::TimerTick() {
    if (!IsAutomatic())
        return;
    if (PrepareDownload(false))
        StartDownload(address_, AutomaticDownloadMode);
}

int TJebSMVersionProcess::TimerInterval() const {
    return timer_->interval();
}

bool TJebSMVersionProcess::TimerActive() const {
    return timer_->isActive();
}

bool TJebSMVersionProcess::IsAutomatic() const {
    std::lock_guard lock(state_->lock);
    return state_->automatic;
}

bool TJebSMVersionProcess::IsDownloading() {
    return download_ && download_->IsRunning();
}
