#pragma once

// Temporary stand-in for the records of the foundation's shared records unit,
// which is being written elsewhere. Only the fields used here are declared,
// in their contract order; this header goes away when that unit lands.

#include <QString>
#include <cstdint>

struct TVeyExecutionStatusRec {
    bool Success = true;
    uint8_t ErrorCode = 0;
    QString ErrorClass;
    QString ErrorMessage;
};

struct TVeyAccountAuthenticationRec {
    int32_t Kind = 0;
    QString UserName;
    QString Password;
    QString AccessToken;
    QString TokenSecret;
};

struct TVeyProxyRec {
    QString Host;
    int32_t Port = 0;
    bool NeedAuthentication = false;
    TVeyAccountAuthenticationRec Account;
};

struct TVeyUseProxyRec {
    bool UseProxy = false;
    uint8_t ProxyType = 0;
    TVeyProxyRec Proxy;
};

struct TKibProxyRec {
    bool UseProxy = false;
    uint8_t ProxyType = 0;
    TVeyProxyRec HTTPProxy;
    TVeyProxyRec HTTPSProxy;
    TVeyProxyRec SocksProxy;
};

inline void SetAbortedStatus(TVeyExecutionStatusRec& status) {
    status.Success = false;
    status.ErrorCode = 4;
    status.ErrorClass = QStringLiteral("EJebAbortException");
}
