#pragma once

// The root of the database task layer and the records every one of its
// domains answers with. The order of the operations is the binary contract
// between the program, the blog library and the layer.

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <cstdint>

// The sign-in token: filled by ILannix::Login, copied field by field by its
// receivers and handed to private roots through AttachToken.
struct TJovDBAuthenticateToken {
    QString SessionKey;
    QString DatabaseFile;
};

struct TJovDBErrorRec {
    int32_t ErrorCode = 0;
    QString ErrorMessage;
    QString ErrorDetails;
};

struct TJovDBWarnRec {
    int32_t Code = 0;
    int32_t Value = 0;
    QString Name;
    QString WarningText;
};
using TJovDBWarnArray = QList<TJovDBWarnRec>;

// Result byte 0 is success; on failure Error holds the text to show.
struct TJovExecResultRec {
    uint8_t Result = 0;
    TJovDBErrorRec Error;
    TJovDBWarnArray Warnings;
};

// Results of ILannix::Login.
inline constexpr uint8_t kLannixLoginOk = 0;
inline constexpr uint8_t kLannixLoginWrongPassword = 1;
inline constexpr uint8_t kLannixLoginNoPassword = 2;  // the file holds no password digest
inline constexpr uint8_t kLannixLoginFileMissing = 3;
inline constexpr uint8_t kLannixLoginEngineError = 4;
inline constexpr uint8_t kLannixLoginOutdatedFile = 7;
// Kinds of a sign-in.
inline constexpr uint8_t kLannixLoginKindNewDatabase = 0;
inline constexpr uint8_t kLannixLoginKindOrdinary = 1;

// The domains. Each is declared with its own header; a getter of a domain
// that is not built hands back nil.
struct ILannixMicroBlog;
struct ILannixDBInfo;
struct ILannixOptions;
struct IVeyDBTaskProxyServer;
struct ILannixArticle;
struct ILannixMicroBlogAccount;
struct ILannixCustomHost;
struct ILannixCustomRules;
struct ILannixBlogAccount;
struct ILannixBlogList;
struct ILannixBlogPost;
struct IVeyDBTaskPhoto;
struct ILannixOnlineStorage;
struct ILannixRichContent;
struct ILannixNote;
struct ILannixScheduler;

// Any thread: the calls of one root are serialised on its store's session, each inside the
// session's transaction. The layer fires no events. Failures are answered, not raised: Login and
// AttachToken give their result code, a getter nil; only IsPasswordProtected raises, as it says.
//
// Every getter hands out a new reference (or nil) that the caller releases.
struct ILannix : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3AA63817-CBCF-4011-A360-B0CAA3505590}");

    virtual void GetMicroBlog(ILannixMicroBlog** result) = 0;
    virtual void GetReserved2(IInterface** result) {
        if (result)
            *result = nullptr;
    }
    virtual void GetNetworkTask(ILannixDBInfo** result) = 0;
    virtual void GetOptions(ILannixOptions** result) = 0;
    virtual void GetProxyServer(IVeyDBTaskProxyServer** result) = 0;
    virtual void GetArticle(ILannixArticle** result) = 0;
    // Custom rule sets; a root without them hands back nil.
    virtual void GetCustomRules(ILannixCustomRules** result) {
        if (result)
            *result = nullptr;
    }
    virtual void GetReserved8(IInterface** result) {
        if (result)
            *result = nullptr;
    }
    virtual void GetMicroBlogAccount(ILannixMicroBlogAccount** result) = 0;
    virtual void GetCustomHost(ILannixCustomHost** result) = 0;
    virtual void GetBlogAccount(ILannixBlogAccount** result) = 0;
    virtual void GetBlogList(ILannixBlogList** result) = 0;
    virtual void GetReserved13(IInterface** result) {
        if (result)
            *result = nullptr;
    }
    virtual void GetBlogPost(ILannixBlogPost** result) = 0;
    virtual void GetReserved15(IInterface** result) {
        if (result)
            *result = nullptr;
    }
    virtual void GetPhoto(IVeyDBTaskPhoto** result) = 0;
    virtual void GetOnlineStorage(ILannixOnlineStorage** result) = 0;
    virtual void GetRichContent(ILannixRichContent** result) = 0;
    virtual void GetNote(ILannixNote** result) = 0;
    virtual void GetScheduler(ILannixScheduler** result) = 0;
    // Read without signing in. Raises the engine's error (EFbError) for a
    // file that cannot be read.
    virtual bool IsPasswordProtected(const QString& FileName) = 0;
    virtual uint8_t Login(const QString& FileName, const QString& Password, uint8_t Kind,
                          TJovDBAuthenticateToken& Token) = 0;
    // 0 when this root now works on the token's database.
    virtual uint8_t AttachToken(TJovDBAuthenticateToken& Token) = 0;

protected:
    ~ILannix() = default;
};
