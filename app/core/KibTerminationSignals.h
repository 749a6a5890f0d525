#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

// SIGTERM (a desktop logout) and SIGINT (Ctrl+C in a terminal) end the
// program through its own shut-down instead of the handlers that the
// embedded database engine installs. The signal handler only writes the
// signal number to a pipe; OnSignal runs later in the event loop. Install it
// after the store is attached, as attaching installs the engine's handlers;
// a check every few seconds takes the signals back should the engine
// install them again. The previous handlers return on destruction.
class TKibTerminationSignals : public QObject {
public:
    explicit TKibTerminationSignals(std::function<void(int signal)> onSignal,
                                    QObject* parent = nullptr);
    ~TKibTerminationSignals() override;
    TKibTerminationSignals(const TKibTerminationSignals&) = delete;
    TKibTerminationSignals& operator=(const TKibTerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up (logged).
    [[nodiscard]] bool Installed() const noexcept { return installed_; }
    // Installs the handlers again where another one has replaced them; true
    // when one had to be put back.
    bool Reclaim();

private:
    void ReadSignals();

    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> reclaimTimer_;
    bool installed_ = false;
};
