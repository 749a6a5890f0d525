#pragma once

#include "MessageWindow.h"

#include <QString>
#include <cstdint>
#include <memory>

class QLocalServer;
class QLockFile;

constexpr UINT WM_JEB_ACTIVATE_INSTANCE = WM_USER + 5555;  // 6579

// The single-instance guard. The first instance owns a lock file named after
// the guard and listens on a local socket of the same name; a later start
// finds the lock held, hands message 6579 to the first instance through the
// socket and is told to end; the first posts it to its own application
// window. Both live in the user's runtime folder, so only the same user's
// starts can reach each other.
class TKibLibSys {
public:
    // An empty name creates no guard at all.
    TKibLibSys(const QString& name, HWND ownHandle);
    ~TKibLibSys();
    TKibLibSys(const TKibLibSys&) = delete;
    TKibLibSys& operator=(const TKibLibSys&) = delete;

    // True in a later start: the first instance has been told and this
    // process is to end with exit code 0.
    [[nodiscard]] bool IsSecondInstance() const { return second_; }
    // True while this process holds the guard.
    [[nodiscard]] bool HoldsGuard() const;

    // "FileVersion" (kind 0) or "ProductVersion" (kind 1) of a file that
    // carries our version block, else "Version Unknown".
    [[nodiscard]] static QString GetFileVersionText(const QString& fileName, int kind);

    // The folder of the lock file and the socket.
    [[nodiscard]] static QString GuardFolder();

private:
    void CheckSingleInstance(const QString& name);
    [[nodiscard]] bool TryBecomeFirst(const QString& name);
    [[nodiscard]] bool HandOver(const QString& name) const;
    void OnConnection();

    HWND ownHandle_ = 0;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    bool second_ = false;
};

// The version block that GetFileVersionText looks for in a file.
#define TARNWICK_VERSION_BLOCK(fileVersion, productVersion) \
    "\x01TARNWICK-VERSIONINFO\x01"                          \
    "FileVersion=" fileVersion "\x01ProductVersion=" productVersion "\x01"
