#pragma once

// The error a task result carries: filled by one thread (usually a
// library's, inside a completion callback), then only read on the UI thread.

#include "Interfaces.h"
#include "KibWizardAlertDetails.h"

#include <QString>
#include <cstdint>

struct TVeyExecutionStatusRec;

// Never queried; used only as the static type of a field.
struct IKibRoTaskError : IInterface {
    // UI thread: nothing for a cancel, the details window or an error box.
    virtual void Show() = 0;
    virtual void SetStatus(const TVeyExecutionStatusRec& status) = 0;
    virtual void SetError(const QString& message, const QString& details) = 0;
    virtual void GetErrorInfo(TKibErrorInfoRec& info) = 0;
    // The message when it explains the error, else the details.
    [[nodiscard]] virtual QString GetText() = 0;

protected:
    ~IKibRoTaskError() = default;
};

inline constexpr uint8_t kKibTaskSucceeded = 0;
inline constexpr uint8_t kKibTaskFailed = 1;
inline constexpr uint8_t kKibTaskCancelled = 2;

// The head of every result record that the task manager hands to the UI.
struct TKibTaskStatusInfoRec {
    uint8_t Result = kKibTaskSucceeded;
    IPtr<IKibRoTaskError> Error;
};
