#pragma once

// The addresses of every operation of the micro-blog services: the service
// table's types by 36 operations, both numbered from 1. Each service holds its
// own row; an empty cell is an operation the service does not offer. Paths
// and queries are fixed; hosts and the application keys inside Follow5's and
// Sina's queries come from the service settings. Any thread.

#include "KibMBServices.h"

class TVeyMBServiceURLTable {
public:
    static constexpr int32_t ServiceCount = kKibMBServiceCount;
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
