#pragma once

#include <QString>
#include <cstdint>

// The user's proxy choice for one protocol, as the program, the system
// service and the database task layer exchange it.
struct TVeyProxyInfoRec {
    QString Host;
    int32_t Port = 0;
    QString UserName;
    QString Password;
    bool NeedAuthentication = false;
    uint8_t ProxyType = 0;  // 0 the protocol's own, 1 SOCKS 4, 2 SOCKS 4a, 3 SOCKS 5
};

// How a protocol connects.
inline constexpr uint8_t kVeyProxyUseNone = 0;
inline constexpr uint8_t kVeyProxyUseSystem = 1;
inline constexpr uint8_t kVeyProxyUseCustom = 2;
