/*
 * Carries termination signals from the handler into the Qt event loop through a pipe. The handler
 * writes the signal number, a socket notifier wakes the loop, and ReadSignals passes each number
 * to the callback, where ordinary code may run. The pipe and the saved handlers are process-wide,
 * so one object at a time can be in charge. A timer calls Reclaim to put replaced handlers back.
 */
#include "KibTerminationSignals.h"

#include "CoreLog.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT};
constexpr int kReclaimIntervalMs = 2000;

// One pipe per process, as signal dispositions are.
int gPipe[2] = {-1, -1};
// Same index as kSignals; filled by the constructor and used to restore.
struct sigaction gPrevious[std::size(kSignals)];

// May interrupt any code, so it is limited to an async-signal-safe write. errno is put back
// because the interrupted code may be about to read it.
void OnSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a pending request; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
    errno = savedErrno;
}

// The flag is tested first, as sa_handler holds a plain handler only when SA_SIGINFO is unset.
bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == &OnSignal;
}

bool InstallHandler(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where the system supports it, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, previous) == 0)
        return true;
    qCWarning(lcCore, "Cannot handle signal %d: %s", signal, std::strerror(errno));
    return false;
}

bool OpenPipe() {
    // Non-blocking on both ends: a full pipe must not stall the handler, and the read loop ends
    // when the pipe is empty. Close-on-exec keeps the pipe out of started programs.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    qCWarning(lcCore, "Cannot open the signal pipe: %s", std::strerror(errno));
    gPipe[0] = gPipe[1] = -1;
    return false;
}

void ClosePipe() {
    for (int& fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

}  // namespace

TKibTerminationSignals::TKibTerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // An open pipe marks another object in charge. This one then stays uninstalled, and its
    // destructor touches nothing.
    if (gPipe[0] >= 0) {
        qCWarning(lcCore, "The termination signals are handled already");
        return;
    }
    // The pipe comes before the handlers, which write to it.
    if (!OpenPipe())
        return;
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadSignals(); });
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (!InstallHandler(kSignals[i], &gPrevious[i])) {
            // Undoes only what was installed: when SIGINT at index 1 fails, SIGTERM at index 0
            // gets its old handler back. The pipe closes after that.
            for (size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &gPrevious[j], nullptr);
            notifier_.reset();
            ClosePipe();
            return;
        }
    }
    installed_ = true;
    reclaimTimer_ = std::make_unique<QTimer>();
    reclaimTimer_->setInterval(kReclaimIntervalMs);
    connect(reclaimTimer_.get(), &QTimer::timeout, this, [this] { (void)Reclaim(); });
    reclaimTimer_->start();
}

TKibTerminationSignals::~TKibTerminationSignals() {
    if (!installed_)
        return;
    // The timer goes first so that it cannot reinstall a handler, and the old handlers return
    // before the pipe they no longer need is closed.
    reclaimTimer_.reset();
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    notifier_.reset();
    ClosePipe();
}

bool TKibTerminationSignals::Reclaim() {
    if (!installed_)
        return false;
    bool reclaimed = false;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || IsOurs(current))
            continue;
        qCDebug(lcCore, "Signal %d was taken over; handling it again", signal);
        // Passes null so that gPrevious keeps the handlers from before construction. The call
        // stands left of the "or" so that it runs for each replaced signal.
        reclaimed = InstallHandler(signal, nullptr) || reclaimed;
    }
    return reclaimed;
}

void TKibTerminationSignals::ReadSignals() {
    unsigned char numbers[16];
    ssize_t count = 0;
    // Empties the pipe, so signals that piled up give one callback each.
    while ((count = ::read(gPipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            qCInfo(lcCore, "Signal %d received; shutting down", numbers[i]);
            if (onSignal_)
                onSignal_(numbers[i]);
        }
    }
}
