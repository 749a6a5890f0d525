#pragma once

// The task error object: turns a library's execution status into the text a
// user reads, and knows how to show itself. Filled by one thread (usually a
// library's, inside a completion callback), then only read on the UI thread.

#include "IKibRoTaskError.h"

#include <QString>
#include <cstdint>

struct TVeyExecutionStatusRec;

// The library whose status is read: one code may mean different things in
// each (136 is a failed captcha to the blog manager, an unknown user to the
// photo manager).
enum class TKibErrorLibrary : uint8_t { BlogManager, MicroBlogManager, PhotoManager };

class TKibRoTaskError final : public TInterfacedObject, public IKibRoTaskError {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    void Show() override;
    void SetStatus(const TVeyExecutionStatusRec& status) override;
    void SetLibraryStatus(TKibErrorLibrary library, const TVeyExecutionStatusRec& status);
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

[[nodiscard]] IPtr<IKibRoTaskError> CreateTaskError(
    const TVeyExecutionStatusRec& status, TKibErrorLibrary library = TKibErrorLibrary::BlogManager);
[[nodiscard]] IPtr<IKibRoTaskError> CreateTaskErrorFromText(const QString& message,
                                                            const QString& details);

// Success gives 0 without an error, code 4 gives 2 without one, any other
// code 1 with an error made from the status.
[[nodiscard]] TKibTaskStatusInfoRec TaskStatusFrom(
    const TVeyExecutionStatusRec& status, TKibErrorLibrary library = TKibErrorLibrary::BlogManager);

// The status, task and account of a micro-blog account's completion record.
template <class Result, class Complete>
void SetAccountCompletion(Result& result, const Complete& r) {
    result.Status = TaskStatusFrom(r.Header.Status, TKibErrorLibrary::MicroBlogManager);
    result.TaskId = r.Header.TaskID;
    result.AccountId = r.AccountId;
}
