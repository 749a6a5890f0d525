#pragma once

#include "DateTime.h"
#include "LannixIntf.h"

#include <functional>
#include <memory>

class TFbConnection;
class TLannixSession;

// What every domain object shares: the session of the root that handed it
// out, and the one way its operations turn exceptions into results.
class TLannixDomain {
public:
    explicit TLannixDomain(std::shared_ptr<TLannixSession> session)
        : session_(std::move(session)) {}

protected:
    // Runs work in the session; a failure fills Result (byte 1 and the text).
    void Run(TJovExecResultRec& Result, const std::function<void(TFbConnection&)>& work);
    // For operations without a result record: false on failure.
    bool Run(const std::function<void(TFbConnection&)>& work);
    [[nodiscard]] const QString& PassKey() const;

private:
    std::shared_ptr<TLannixSession> session_;
};

void FailResult(TJovExecResultRec& Result, const std::exception& e);

// A date or time column as a program date-time; an empty column is no date.
[[nodiscard]] TDateTime DateOf(const QVariant& value);
[[nodiscard]] TDateTime TimeOf(const QVariant& value);

// An entry shared at that time: its first and last shared times ("Last
// Shared"), and with published set its publish state.
void MarkArticleShared(TFbConnection& c, int32_t articleId, TDateTime at, bool published);
