#pragma once

// Process-wide state of the library: the proxy choice per protocol and the
// kept site logins. All functions are safe from any thread.

#include "JebLibTypes.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

enum class TBrackelProtocol { HTTP, HTTPS, FTP };

void EnsureCurlInitialised();

[[nodiscard]] QString DefaultCAFile();
void SetDefaultCAFile(const QString& path);

// Limits of every request that sets none; < 1 brings the default back.
[[nodiscard]] int64_t ProcessMaxReplySize();
void SetProcessMaxReplySize(int64_t bytes);
[[nodiscard]] int32_t ProcessRequestDeadline();
void SetProcessRequestDeadline(int32_t ms);

[[nodiscard]] TVeyUseProxyRec ProcessProxy(TBrackelProtocol protocol);
void SetProcessProxy(TBrackelProtocol protocol, const TVeyUseProxyRec& proxy);

// The loopback connect-to table of the tests (CURLOPT_CONNECT_TO lines, the
// catch-all last) and a digest of it for the connection cache; both empty
// when no table is set.
[[nodiscard]] bool SetProcessConnectTo(const QStringList& entries, int32_t refusedPort);
[[nodiscard]] QStringList ProcessConnectTo();

// Logins are keyed by a digest of the account salted once per process, so no
// password is kept and no key is the same in two runs.
[[nodiscard]] QByteArray LoginKey(uint8_t providerId, const QString& site, const QString& userName,
                                  const QString& password);
[[nodiscard]] std::optional<QStringList> KeptLogin(const QByteArray& key);
void KeepLogin(const QByteArray& key, const QStringList& cookieLines);
void ForgetLogin(const QByteArray& key);
