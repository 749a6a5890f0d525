#pragma once

#include "DataSet.h"

#include <QVariant>
#include <functional>

class TFbConnection;
class EFbError;

// Store parameters from the in-memory date-time values; null for "none".
[[nodiscard]] QVariant DateParam(TDateTime value);
[[nodiscard]] QVariant TimeParam(TDateTime value);
[[nodiscard]] QVariant DateParam(const QVariant& fieldValue);
[[nodiscard]] QVariant TimeParam(const QVariant& fieldValue);
[[nodiscard]] TDateTime DatePart(TDateTime value);
[[nodiscard]] TDateTime TimePart(TDateTime value);

// A unique-key violation whose text names the constraint.
[[nodiscard]] bool IsUniqueViolationOf(const EFbError& error, const QString& constraint);
[[nodiscard]] bool IsUniqueViolationOf(const std::exception& error, const QString& constraint);

// Runs one write inside the connection's single transaction: commits keeping
// it open on success (unless the caller commits later); rolls back keeping it
// open and passes the error on.
void RunWrite(TFbConnection& connection, const std::function<void()>& write, bool commit = true);

// Keeps the controls of a data set disabled for a scope.
class TKibControlsOff {
public:
    explicit TKibControlsOff(TClientDataSet& dataSet) : dataSet_(dataSet) {
        dataSet_.DisableControls();
    }
    ~TKibControlsOff() { dataSet_.EnableControls(); }
    TKibControlsOff(const TKibControlsOff&) = delete;
    TKibControlsOff& operator=(const TKibControlsOff&) = delete;

private:
    TClientDataSet& dataSet_;
};

[[nodiscard]] inline QString YesNo(bool value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}
