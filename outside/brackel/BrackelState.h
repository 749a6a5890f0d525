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

// Logins are keyed by a digest of the account, so no password is kept.
[[nodiscard]] QByteArray LoginKey(uint8_t providerId, const QString& site, const QString& userName,
                                  const QString& password);
[[nodiscard]] std::optional<QStringList> KeptLogin(const QByteArray& key);
void KeepLogin(const QByteArray& key, const QStringList& cookieLines);
void ForgetLogin(const QByteArray& key);
