#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <thread>

// Waits in tests for what another thread or the event loop brings about. The
// limit is far above any normal run, even under a sanitizer on a machine
// whose every core is busy (a 3 MB page in the browser pane took over 30 s
// there): it only ends a wait for something that never comes.
inline constexpr std::chrono::milliseconds kTestWaitLimit{180000};

// Asks pred until it holds or the limit passes, pausing between the asks.
template <class Pred, class Pause>
bool PollUntil(Pred& pred, std::chrono::milliseconds limit, Pause pause) {
    const QDeadlineTimer deadline(limit);
    for (;;) {
        // What was seen is the answer: asked again, a state that holds only
        // for a moment would turn a success into a failure.
        if (pred())
            return true;
        if (deadline.hasExpired())
            return false;
        pause();
    }
}

template <class Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = kTestWaitLimit) {
    return PollUntil(pred, limit,
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

// The same on the thread that runs the event loop, which keeps handling events.
template <class Pred>
bool ProcessEventsUntil(Pred pred, std::chrono::milliseconds limit = kTestWaitLimit) {
    return PollUntil(pred, limit,
                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
}
