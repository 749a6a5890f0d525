#pragma once

// A small FTP client on libcurl for the online-storage work: folder
// listings, storing and removing a file. "ftps://" before the host asks for
// TLS (AUTH TLS) with a verified certificate; a plain host name is plain FTP.

#include "JebFTPWorkIntf.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

struct TJebFTPAccountRec {
    QString Host;  // a name, or "ftps://" and a name
    int32_t Port = 21;
    QString UserName;
    QString Password;
    bool Passive = true;
    // Certificates to trust besides the system's; tests use their own.
    QString CAFile;
    long TimeoutSeconds = 30;
};

// What a LIST answer says: its folders, and its links, which may be
// folders. Recognised is false when no line had a known form.
struct TJebFTPListingRec {
    QStringList Folders;
    QStringList Links;
    bool Recognised = false;
};

struct TJebFTPResultRec {
    uint8_t Code = 0;  // the result codes of the FTP work contract
    QString Text;      // the server's last reply line
    QString Message;   // for the user

    [[nodiscard]] bool Ok() const { return Code == 0; }
};

class TJebFTPClient {
public:
    explicit TJebFTPClient(TJebFTPAccountRec account);

    // The sub-folders of folder ("/" for the root), sorted: MLSD, else LIST,
    // else NLST with each name tried as a folder.
    TJebFTPResultRec ListDirectories(const QString& folder, QStringList& names);
    // Signs in and enters folder, without a data connection.
    TJebFTPResultRec CheckFolder(const QString& folder);
    TJebFTPResultRec Store(const QString& path, const QByteArray& data);
    // Sends localFile as it reads it, never whole in memory.
    TJebFTPResultRec StoreFile(const QString& path, const QString& localFile);
    // Sends source as it reads it, up to its size.
    TJebFTPResultRec StoreStream(const QString& path, QIODevice& source);
    TJebFTPResultRec Remove(const QString& path);
    // Whether the server offers TLS with a certificate that verifies; stops
    // before the login. Ok: it does; kJebFTPTLSNotOffered: it does not.
    TJebFTPResultRec ProbeTLS();

    // Stores a probe file in folder, reads it back through webUrl (the web
    // address of folder) and removes it again.
    TJebFTPResultRec VerifyWebURL(const QString& folder, const QString& webUrl);

    // Any thread: the running call ends with the cancelled code, and so does
    // every later one.
    void Cancel() { cancelled_ = true; }

    // The folder above folder; "/" stays "/".
    [[nodiscard]] static QString ParentPath(const QString& folder);
    // "Name" and "/a/b" joined as "/a/b/Name".
    [[nodiscard]] static QString JoinPath(const QString& folder, const QString& name);
    // The Unix ("drwxr-xr-x 2 o g 4096 Jan 1 12:00 name") and DOS
    // ("01-01-24 12:00PM <DIR> name") forms of a LIST answer.
    [[nodiscard]] static TJebFTPListingRec ParseListing(const QByteArray& body);

    struct TRequest;

private:
    [[nodiscard]] QByteArray UrlOf(const QString& path, bool folder) const;
    TJebFTPResultRec Run(const TRequest& request);
    TJebFTPResultRec List(const QString& folder, const char* command, QByteArray& body);

    TJebFTPAccountRec account_;
    bool tls_ = false;
    QString host_;
    std::atomic<bool> cancelled_ = false;
};

// The FTP work of the internet-service library on this client: connection
// tests (with the web URL check) and folder listings, each on a thread of
// its own.
[[nodiscard]] IPtr<IJebFTPWork> NewJebFTPClientWork();
