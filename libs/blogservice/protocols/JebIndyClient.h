#pragma once

// The frame of the clients that send through the request wrapper (Atom,
// AtomPub, RSS): the wrapper gets the client's proxy choice and progress at
// every reset, Cancel reaches the wrapper from any thread, and Guarded turns
// whatever an operation raises into the client's status.

#include "Exception.h"
#include "KibIndyCaller.h"
#include "OskelleLog.h"
#include "VeyGeneral.h"

#include <atomic>

template <class Intf>
class TJebIndyClientOf : public TVeyGeneralOf<Intf> {
public:
    explicit TJebIndyClientOf(uint8_t mode) { caller_.SetMode(mode); }
    ~TJebIndyClientOf() override { caller_.Cancel(); }

    void ResetStatus() override {
        TVeyGeneral::ResetStatus();
        caller_.SetProxy(this->HttpProxy(caller_.Proxy().SSL));
        caller_.SetOnProgress([this](int32_t& percent) { this->ReportProgress(percent); });
        if (cancelled_)
            this->SetAbortedNow();
    }
    bool IsCancelled() override { return cancelled_; }
    bool Cancel() override {
        if (cancelled_.exchange(true))
            return true;
        caller_.Cancel();
        this->SetAbortedNow();
        return true;
    }

    [[nodiscard]] TKibIndyCaller& Caller() { return caller_; }

protected:
    template <class F>
    void Guarded(F&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            TVeyExecutionStatusRec status;
            caller_.GetExecutionStatus(status);
            this->SetExecutionStatus(status, ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            qCWarning(lcOskelle) << "a feed client operation failed:" << CurrentExceptionText();
            this->SetError(QStringLiteral("Exception"), CurrentExceptionText());
        }
    }

    TKibIndyCaller caller_;
    std::atomic<bool> cancelled_{false};  // the wrapper refuses every later request
};
