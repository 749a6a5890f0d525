#pragma once

// The addresses of every operation of the fifteen micro-blog services: 15
// service types by 36 operations, both numbered from 1. An empty cell is an
// operation the service does not offer. Paths and queries are fixed; hosts
// and the application keys inside Follow5's and Sina's queries come from the
// service settings. Any thread.

#include <QString>
#include <QStringList>
#include <cstdint>

class TVeyMBServiceURLTable {
public:
    static constexpr int32_t ServiceCount = 15;
    static constexpr int32_t OperationCount = 36;

    TVeyMBServiceURLTable() = delete;

    // Path and query of a cell, the application key filled in; empty when
    // unsupported or outside the table.
    [[nodiscard]] static QString Path(int32_t serviceType, int32_t operation);
    [[nodiscard]] static bool IsSupported(int32_t serviceType, int32_t operation);
    // The absolute address: the cell's host role, then the path. Empty when
    // unsupported or when that host is not configured.
    [[nodiscard]] static QString Cell(int32_t serviceType, int32_t operation);
};

// Fills the "%s" of a cell with the values in order, in one pass: a value
// that itself holds "%s" is not filled again. Missing values leave "%s".
[[nodiscard]] QString FormatCell(const QString& cell, const QStringList& values);
