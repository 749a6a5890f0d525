#pragma once

// Getters of the internet-service library's objects. The library must be
// loaded already; a missing library or export raises.

#include "JebHTTPIntf.h"
#include "JebProxyIntf.h"

[[nodiscard]] IPtr<IJebHTTPCaller> GetHTTPCallerIntf();
[[nodiscard]] IPtr<IVeyHTTPProxy> GetHTTPProxyIntf();
