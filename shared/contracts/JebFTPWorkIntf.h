#pragma once

// FTP work of the internet-service library: the connection test of an FTP
// account. The result event fires on the library's thread; the record is the
// library's and valid only during the call.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

// An FTP account to test. Folder is where the test lists (empty: the
// login folder); Value and Text2 are carried for the caller.
struct TJebFTPHostInfoRec {
    QString Host;
    int32_t Port = 21;
    int32_t Value = 0;
    QString UserName;
    QString Password;
    QString Folder;
    QString Text2;
};

// Result codes of a connection test (the low seven bits of ResultCode).
inline constexpr uint8_t kJebFTPConnected = 0;
inline constexpr uint8_t kJebFTPFailed = 1;  // any other failure
inline constexpr uint8_t kJebFTPHostNotFound = 2;
inline constexpr uint8_t kJebFTPNoConnection = 3;  // refused or unreachable
inline constexpr uint8_t kJebFTPLoginDenied = 4;
inline constexpr uint8_t kJebFTPAccessDenied = 5;  // the folder
inline constexpr uint8_t kJebFTPTimedOut = 6;
inline constexpr uint8_t kJebFTPConnectionLost = 7;
inline constexpr uint8_t kJebFTPCancelled = 9;

struct TJebFTPTestReturnRec {
    QString Host;
    uint8_t ResultCode = 0;  // 0 connected; the low seven bits give the failure
    QString Text;            // the server's last reply line
    QString Message;         // what went wrong, for the user
};

using TJebFTPTestResultEvent = std::function<void(const TJebFTPTestReturnRec& result)>;

struct IJebFTPWork : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{4E0CB396-CC75-4829-86AE-CC84221CFF17}");

    // Any thread; an empty handler clears the event.
    virtual void SetOnTestResult(TJebFTPTestResultEvent handler) = 0;
    [[nodiscard]] virtual TJebFTPTestResultEvent GetOnTestResult() = 0;
    // Starts a connection test on a thread of its own; the result event
    // fires once per test. A test still running is cancelled first.
    virtual void TestConnection(const TJebFTPHostInfoRec& host) = 0;
    // Cancels the running test; false when none runs.
    virtual bool Cancel() = 0;

protected:
    ~IJebFTPWork() = default;
};
