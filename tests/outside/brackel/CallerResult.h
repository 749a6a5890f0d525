#pragma once

#include "Brackel.h"

#include <QByteArray>
#include <QString>

#include <string>

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What a GET through the caller gave: its answer and the caller's last error.
struct TResult {
    bool ok = false;
    QByteArray body;
    TVeyExecutionStatusRec status;
};

inline TResult GetFrom(IJebHTTPCaller& caller, const std::string& url) {
    TResult r;
    r.ok = caller.GetText(Q(url), r.body);
    caller.GetLastError(r.status);
    return r;
}
