#pragma once

// FTP work of the internet-service library: the connection test of an FTP
// account. The result event fires on the library's thread; the record is the
// library's and valid only during the call.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

struct TJebFTPTestReturnRec {
    QString Host;
    uint8_t ResultCode = 0;  // 0 connected; the low seven bits give the failure
    QString Text;
    QString Message;
};

using TJebFTPTestResultEvent = std::function<void(const TJebFTPTestReturnRec& result)>;

struct IJebFTPWork : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{4E0CB396-CC75-4829-86AE-CC84221CFF17}");

    // Any thread; an empty handler clears the event.
    virtual void SetOnTestResult(TJebFTPTestResultEvent handler) = 0;
    [[nodiscard]] virtual TJebFTPTestResultEvent GetOnTestResult() = 0;
    // Places of the connection test and its cancel.
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;

protected:
    ~IJebFTPWork() = default;
};
