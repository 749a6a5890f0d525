#include "VeySchedulePlan.h"

#include "Exception.h"
#include "FoundationLog.h"

#include <QTimer>

TVeySchedulePlan::TVeySchedulePlan(int secondMs) : secondMs_(secondMs) {}

TVeySchedulePlan::~TVeySchedulePlan() {
    Stop();
}

void TVeySchedulePlan::Start(int seconds) {
    Stop();
    try {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(std::max(1, seconds) * secondMs_);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
            // Nothing may leave a timer slot into the event loop.
            try {
                Tick();
            } catch (...) {
                qCWarning(lcFoundation, "A schedule tick failed: %s",
                          qPrintable(CurrentExceptionText()));
            }
        });
        timer_->start();
        running_ = true;
        Tick();
    } catch (...) {
        qCWarning(lcFoundation, "Starting the schedule failed: %s",
                  qPrintable(CurrentExceptionText()));
        // A timer that was made is stopped with the plan, not left ticking.
        timer_.reset();
        running_ = false;
    }
}

void TVeySchedulePlan::Stop() {
    try {
        timer_.reset();
    } catch (...) {
        qCWarning(lcFoundation, "Stopping the schedule failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
    running_ = false;
}

void TVeySchedulePlan::Tick() {
    if (onTimer_)
        onTimer_(*this);
}
