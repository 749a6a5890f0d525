#pragma once

// FTP work of the internet-service library: the connection test of an FTP
// account. The result event fires on the library's thread; the record is the
// library's and valid only during the call.

#include "Interfaces.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// An FTP account to test. Folder is where the test lists (empty: the
// login folder); Value and Text2 are carried for the caller.
struct TJebFTPHostInfoRec {
    QString Host;
    int32_t Port = 21;
    int32_t Value = 0;
    QString UserName;
    QString Password;
    QString Folder;
    QString Text2;
};

// Result codes of a connection test (the low seven bits of ResultCode).
inline constexpr uint8_t kJebFTPConnected = 0;
inline constexpr uint8_t kJebFTPFailed = 1;  // any other failure
inline constexpr uint8_t kJebFTPHostNotFound = 2;
inline constexpr uint8_t kJebFTPNoConnection = 3;  // refused or unreachable
inline constexpr uint8_t kJebFTPLoginDenied = 4;
inline constexpr uint8_t kJebFTPAccessDenied = 5;  // the folder
inline constexpr uint8_t kJebFTPTimedOut = 6;
inline constexpr uint8_t kJebFTPConnectionLost = 7;
inline constexpr uint8_t kJebFTPTLSRequired = 8;  // the server takes no login without TLS
inline constexpr uint8_t kJebFTPCancelled = 9;
inline constexpr uint8_t kJebFTPTLSNotOffered = 10;

// The certificates the user trusts for FTP servers with a private or
// self-signed one: a file in the configuration folder, section
// kJebFTPCertificatesSection, one key per server (JebFTPCertificateKey), the
// value a PEM file's path.
inline constexpr const char* kJebFTPCertificatesFile = "Tesmar/FTPCertificates.ini";
inline constexpr const char* kJebFTPCertificatesSection = "Certificates";

// "host:port" of a host as the storages keep it ("ftp://", "ftps://" or none).
[[nodiscard]] inline QString JebFTPCertificateKey(QString host, int32_t port) {
    host = host.trimmed();
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        host = host.mid(scheme + 3);
    while (host.endsWith(u'/'))
        host.chop(1);
    return host.toLower() + u':' + QString::number(port > 0 ? port : 21);
}

struct TJebFTPTestReturnRec {
    QString Host;
    uint8_t ResultCode = 0;  // 0 connected; the low seven bits give the failure
    QString Text;            // the server's last reply line
    QString Message;         // what went wrong, for the user
};

using TJebFTPTestResultEvent = std::function<void(const TJebFTPTestReturnRec& result)>;

// A folder listing: the sub-folders of Folder ("/" the root). Key names the
// request in its events.
struct TJebFTPFolderRequestRec {
    QString Key;
    TJebFTPHostInfoRec Host;
    bool Passive = true;
};

// A web URL test: a probe file stored in Host.Folder must read back from
// WebURL, the web address of that folder.
struct TJebFTPWebURLTestRec {
    TJebFTPHostInfoRec Host;
    QString WebURL;
    bool Passive = true;
};

struct TJebFTPFolderResultRec {
    QString Key;
    uint8_t ResultCode = 0;  // as for a connection test
    QString Text;
    QString Message;
    QString Folder;
    QStringList Folders;
};

// A file stored in or removed from Host.Folder. Key names the transfer for
// CancelTransfer.
struct TJebFTPTransferRec {
    QString Key;
    TJebFTPHostInfoRec Host;
    bool Passive = true;
    QString LocalFile;   // what is stored, read from disk as it is sent
    QString RemoteName;  // the file's name in Host.Folder
};

using TJebFTPFolderResultEvent = std::function<void(const TJebFTPFolderResultRec& result)>;
// Once per listing, when the sign-in succeeded or failed.
using TJebFTPConnectStateEvent = std::function<void(const QString& key, bool connected)>;

struct IJebFTPWork : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{4E0CB396-CC75-4829-86AE-CC84221CFF17}");

    // Any thread; an empty handler clears the event.
    virtual void SetOnTestResult(TJebFTPTestResultEvent handler) = 0;
    [[nodiscard]] virtual TJebFTPTestResultEvent GetOnTestResult() = 0;
    // Starts a connection test on a thread of its own; the result event
    // fires once per test. A test still running is cancelled first.
    virtual void TestConnection(const TJebFTPHostInfoRec& host) = 0;
    // Cancels the running test; false when none runs.
    virtual bool Cancel() = 0;

    virtual void SetOnFolderResult(TJebFTPFolderResultEvent handler) = 0;
    virtual void SetOnConnectState(TJebFTPConnectStateEvent handler) = 0;
    // Starts a listing on a thread of its own; its events fire on that
    // thread, the result once. A listing still running is cancelled first.
    virtual void ListFolders(const TJebFTPFolderRequestRec& request) = 0;
    // False when no listing of that key runs.
    virtual bool CancelFolders(const QString& key) = 0;
    // A connection test that also checks the web URL; Cancel ends it.
    virtual void VerifyWebURL(const TJebFTPWebURLTestRec& test) = 0;

    // Stores or removes one file on the caller's thread and answers when it
    // is done; CancelTransfer from another thread ends it as cancelled.
    virtual TJebFTPTestReturnRec StoreFile(const TJebFTPTransferRec& transfer) {
        return NoTransfer(transfer);
    }
    virtual TJebFTPTestReturnRec RemoveFile(const TJebFTPTransferRec& transfer) {
        return NoTransfer(transfer);
    }
    virtual bool CancelTransfer(const QString& key) {
        (void)key;
        return false;
    }
    // On the caller's thread: whether the server of Host offers TLS with a
    // certificate that verifies, without logging in. Connected: it does;
    // kJebFTPTLSNotOffered: it does not; any other failure as for a test.
    // CancelTransfer (Key) ends it.
    virtual TJebFTPTestReturnRec ProbeTLS(const TJebFTPTransferRec& transfer) {
        return NoTransfer(transfer);
    }

protected:
    ~IJebFTPWork() = default;

private:
    static TJebFTPTestReturnRec NoTransfer(const TJebFTPTransferRec& transfer) {
        return {transfer.Host.Host, kJebFTPFailed, QString(),
                QStringLiteral("This FTP work does not transfer files.")};
    }
};
