#pragma once

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Records that travel between separately built libraries. Every deliverable
// compiles this one declaration, so fields, order and widths stay the same.

using TVeyStringArray = QStringList;
using TVeyIntegerArray = QList<int32_t>;

// The system-wide mark of a cancelled operation.
constexpr uint8_t VeyErrorCodeAborted = 4;
inline constexpr char VeyAbortErrorClass[] = "EJebAbortException";

constexpr uint8_t VeyTaskTypeDefault = 76;     // 'L'
constexpr uint8_t VeyTaskTypePhotoAlbum = 75;  // 'K'
constexpr uint8_t VeySourceDefault = 94;
constexpr uint8_t VeySourceGoogleLogin = 92;  // a request of the Google login object
constexpr uint8_t VeyActionPostProcess = 3;
constexpr uint8_t VeyActionAccepted = 5;
constexpr uint8_t VeyActionRunOver = 6;
constexpr uint8_t VeyActionFinished = 8;
constexpr uint8_t VeyActionAbortFailed = 11;
constexpr uint8_t VeyActionAborted = 12;
constexpr uint8_t VeyActionNew = 13;

constexpr int VeyEndPointCount = 15;

struct TVeyEndPointRec {
    uint8_t Kind = 0;  // 1..15, the entry's position in the host's table
    QString Path;
    int32_t Port = 0;
    bool SSL = false;
};

using TVeyEndPointArray = std::array<TVeyEndPointRec, VeyEndPointCount>;

struct TVeyAccountAuthenticationRec {
    int32_t Kind = 0;
    QString UserName;
    QString Password;
    QString AccessToken;
    QString TokenSecret;
};

struct TVeyProxyRec {
    QString Host;  // empty: no proxy set
    int32_t Port = 0;
    bool NeedAuthentication = false;
    TVeyAccountAuthenticationRec Account;
};

// 0 HTTP, 1 SOCKS 4, 2 SOCKS 4a, 3 SOCKS 5.
constexpr uint8_t VeyProxyTypeHTTP = 0;
constexpr uint8_t VeyProxyTypeSocks4 = 1;
constexpr uint8_t VeyProxyTypeSocks4a = 2;
constexpr uint8_t VeyProxyTypeSocks5 = 3;

struct TVeyUseProxyRec {
    bool UseProxy = false;  // false: direct connection
    uint8_t ProxyType = VeyProxyTypeHTTP;
    TVeyProxyRec Proxy;
};

struct TKibProxyRec {
    bool UseProxy = false;
    uint8_t ProxyType = VeyProxyTypeHTTP;
    uint8_t Spare1 = 0;
    uint8_t Spare2 = 0;
    TVeyProxyRec HTTPProxy;   // plain requests with ProxyType 0
    TVeyProxyRec HTTPSProxy;  // https requests with ProxyType 0
    TVeyProxyRec SocksProxy;  // ProxyType 1, 2 or 3
};

struct TVeyExecutionStatusRec {
    bool Success = true;
    uint8_t ErrorCode = 0;
    QString ErrorClass;
    QString ErrorMessage;
};

// The common head of every task request, task event and completion record.
struct TVeyTaskActionRec {
    int32_t TaskID = 0;
    uint8_t TaskType = VeyTaskTypeDefault;
    int32_t ReferenceID = 0;
    int32_t RequestID = 0;
    uint8_t Source = VeySourceDefault;
    QString InfoText;
    uint8_t Action = VeyActionNew;
    TVeyExecutionStatusRec Status;
    IPtr<IInterface> Context;
    QString TraceName;
};

struct TVeyHostInfoRec {
    int32_t HostId = 0;
    int32_t HostKind = 0;
    int32_t ContentKinds = 0;  // 1 posts only, 3 posts and pages
    std::array<int32_t, 65> Rules{};
    QString HostName;
    QString AuthHeader;
    QString EngineName;
    int32_t Reserved = 0;
    TVeyEndPointArray EndPoints;
    TKibProxyRec Proxy;
};

struct TVeyPingHostInfoRec {
    int32_t PingHostId = 0;
    QString Name;
    QString Text2;
    QString PingHostName;
    QString PingPath;
    int32_t PingPort = 0;
    uint8_t PingSSL = 0;
    uint8_t Extended = 0;
    uint8_t Flag2 = 0;
    uint8_t Flag3 = 0;
    uint8_t Flag4 = 0;
};

struct TVeyVerifyCodeInfoRec {
    TVeyTaskActionRec Header;
    int32_t AccountID = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
    QString VerifyCode;  // filled by the one who answers
    QString ImageFile;
    uint8_t VerifyKind = 0;  // 1 a login's captcha, 2 a post's captcha
    QString ImageURL;
    QString ExtraText;
};

struct TKibVerifyCodeReturnInfoRec {
    TVeyVerifyCodeInfoRec VerifyInfo;
    uint8_t Answer = 0;
};

struct TKibAccountSignUpInfoRec {
    QString UserName;
    QString Password;
    QString Email;
    QString NickName;
    QString AppKey;
    int32_t Number = 0;
};

struct TKibAccountSignUpReturnInfoRec {
    int32_t Status = 0;
    QString UserNameMsg;
    QString EmailMsg;
    QString UserURL;
    QString UserID;
};

struct TKibAPIAuthorizationInfoRec {
    uint8_t Answer = 0;
    QString URL;
};

struct TKibAccountCreateBlogInfoRec {
    QString BlogName;
    QString BlogTitle;
    QString BlogText3;
    QString BlogText4;
    int32_t Number = 0;
    QString AppKey;
};

struct TKibAccountCreateBlogReturnInfoRec {
    int32_t Status = 0;
    QString BlogNameMsg;
    QString BlogTitleMsg;
    QString ErrorMsg;
    QString BlogID;
};

void InitTaskActionRec(TVeyTaskActionRec& header);
void MarkTaskActionAborted(TVeyTaskActionRec& header);
// The message is left as it was.
void SetAbortedStatus(TVeyExecutionStatusRec& status);
void FillEndPointArray(int32_t port, bool ssl, const QString& path, TVeyEndPointArray& endPoints);

// 1 selects the Chinese texts of the per-site providers, 0 the international ones.
[[nodiscard]] constexpr uint8_t GetLanguageVariant() {
    return 0;
}
[[nodiscard]] bool IsChineseVariant();
// The name the blog-template download uses for the same question.
[[nodiscard]] inline bool UseAlternatePageSkeleton() {
    return IsChineseVariant();
}

// Set once per loaded library and never changed.
extern const uint8_t LanguageVariant;
