#pragma once

// Factories of the internet-service library, shared by its exports and tests.

#include "JebDownloadIntf.h"
#include "JebHTTPIntf.h"
#include "JebProxyIntf.h"

[[nodiscard]] IPtr<IJebHTTPCaller> NewHTTPCaller();
[[nodiscard]] IPtr<IJebHTTPSettings> NewHTTPSettings();
[[nodiscard]] IPtr<IVeyHTTPProxy> NewHTTPProxy();
[[nodiscard]] IPtr<IVeyFTPProxy> NewFTPProxy();
[[nodiscard]] IPtr<IJebDownloadSourceCode> NewDownloadSourceCode();
[[nodiscard]] IPtr<IJebDownloadFileThread> NewDownloadFileThread();
[[nodiscard]] IPtr<IJovDownloadManager> NewDownloadManager(const QString& folder);
[[nodiscard]] IPtr<IJovDownloadManager> SharedDownloadManager();

struct IJebAtomToken;

// The login-token service. Its old address is gone: empty means every token
// request fails with a clear text.
struct TJebAtomTokenSettings {
    QString LoginURL;
    QString Source = QStringLiteral("Tesmar-Lumivo-1.9");
};
[[nodiscard]] TJebAtomTokenSettings AtomTokenSettings();
void SetAtomTokenSettings(const TJebAtomTokenSettings& settings);
[[nodiscard]] IPtr<IJebAtomToken> NewAtomToken();
