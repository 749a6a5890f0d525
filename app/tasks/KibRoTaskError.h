#pragma once

// The task error object: turns a library's execution status into the text a
// user reads, and knows how to show itself. Filled by one thread (usually a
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

class TKibRoTaskError final : public TInterfacedObject, public IKibRoTaskError {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    void Show() override;
    void SetStatus(const TVeyExecutionStatusRec& status) override;
    void SetError(const QString& message, const QString& details) override;
    void GetErrorInfo(TKibErrorInfoRec& info) override;
    QString GetText() override;

private:
    TKibErrorInfoRec info_;
};

// A server's text is shown as the message only when it says something and
// is short enough to read in a box.
[[nodiscard]] bool IsUsableServerText(const QString& text);

// Loads the error into the error-details window and shows it modally.
void ShowTaskErrorDetails(const TKibErrorInfoRec& info);

[[nodiscard]] IPtr<IKibRoTaskError> CreateTaskError(const TVeyExecutionStatusRec& status);
[[nodiscard]] IPtr<IKibRoTaskError> CreateTaskErrorFromText(const QString& message,
                                                            const QString& details);

// Success gives 0 without an error, code 4 gives 2 without one, any other
// code 1 with an error made from the status.
[[nodiscard]] TKibTaskStatusInfoRec TaskStatusFrom(const TVeyExecutionStatusRec& status);

// The status, task and account of a micro-blog account's completion record.
template <class Result, class Complete>
void SetAccountCompletion(Result& result, const Complete& r) {
    result.Status = TaskStatusFrom(r.Header.Status);
    result.TaskId = r.Header.TaskID;
    result.AccountId = r.AccountId;
}
