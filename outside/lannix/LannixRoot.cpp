/*
 * Signs a root in to a store, or attaches it to a store that is already signed in, and holds the
 * resulting session for the domain getters. IsPasswordProtected usually runs first and parks its
 * open connection, which a Login for the same file can take over instead of attaching again. Login
 * checks the password digest, deciphers the pass key and registers the sign-in under a key that
 * goes out in the token; AttachToken finds the store again by that key. The root's lock guards the
 * session, the key and the parked probe, and the slow work is done outside it.
 */
#include "LannixRoot.h"

#include "LannixLog.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixQuery.h"
#include "LannixSession.h"
#include "LannixTokenColumns.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

namespace {

// The engine cannot read the file's on-disk structure: made by an older
// database technology.
constexpr long kFbWrongOds = 335544379;

// HasDigest is kept apart from Digest so that a store without a PASSWORD row is not taken for one
// whose stored value is empty.
struct TStoredSecurity {
    bool HasDigest = false;
    QString Digest;
    QString PassKeyCipher;
};

TStoredSecurity ReadSecurity(TFbConnection& connection) {
    TStoredSecurity stored;
    TFbQuery q(connection);
    q.SetSQL(
        QStringLiteral("select CNIX_CODE, CNIX_VALUE from JEB_VK_DB_INFO_EX "
                       "where CNIX_CODE in ('PASSWORD', 'PASSKEY')"));
    for (q.Open(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("CNIX_CODE")).toString();
        const QString value = q.FieldByName(QStringLiteral("CNIX_VALUE")).toString();
        if (code == QLatin1String("PASSWORD")) {
            stored.HasDigest = true;
            stored.Digest = value;
        } else {
            // The else relies on the where clause admitting just two codes; a third code in the
            // query needs a branch of its own here.
            stored.PassKeyCipher = value;
        }
    }
    return stored;
}

// Login calls this only after the digest has matched.
QString DecipherPassKey(const QString& cipher, const QString& password) {
    if (cipher.isEmpty())
        return {};
    const QString passKey = LannixCipher::Decrypt(cipher, password);
    // Stores before the pass key was tied to the password keep it key-less.
    return passKey.isEmpty() ? LannixCipher::Decrypt(cipher, QString()) : passKey;
}

// The file as the system knows it: a file put in its place since is another.
struct TFileIdentity {
    // Both members at zero mean "unknown": IdentityOf returns that when stat fails, and TakeParked
    // refuses it.
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

TFileIdentity IdentityOf(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

}  // namespace

// The probe's attach, kept for the sign-in that follows it in the same turn
// of the event loop: attaching is the larger part of both.
struct TLannixProbe {
    // Guards Connection, which the timer and TakeParked both try to move out; whoever comes second
    // finds it null. FileName and Identity are set before the probe is shared and only read
    // afterwards.
    std::mutex Lock;
    QString FileName;
    TFileIdentity Identity;
    std::unique_ptr<TFbConnection> Connection;
};

// Ends only a sign-in this root issued. After AttachToken the key is empty, so another root's
// sign-in stays registered.
TLannix::~TLannix() {
    if (!ownKey_.isEmpty())
        ForgetSignIn(ownKey_);
}

// The returned pointer shares ownership, so a domain keeps its session alive even if Replace swaps
// it meanwhile.
std::shared_ptr<TLannixSession> TLannix::Session() const {
    std::lock_guard guard(lock_);
    return session_;
}

void TLannix::Replace(std::shared_ptr<TLannixSession> session, QString ownKey) {
    // Declared outside the locked block, so the old session is let go only after the lock is
    // released.
    std::shared_ptr<TLannixSession> old;
    QString oldKey;
    {
        std::lock_guard guard(lock_);
        old = std::exchange(session_, std::move(session));
        oldKey = std::exchange(ownKey_, std::move(ownKey));
    }
    if (!oldKey.isEmpty())
        ForgetSignIn(oldKey);
}

// Engine errors pass to the caller here, while Login turns them into codes. A missing PROTECTED
// row counts as not protected.
bool TLannix::IsPasswordProtected(const QString& FileName) {
    auto connection = std::make_unique<TFbConnection>();
    connection->Open(FileName);
    connection->Transaction().Start();
    bool isProtected = false;
    {
        // The inner block ends the query before the commit and before the connection is moved
        // away.
        TFbQuery q(*connection);
        RunQuery(q,
                 QStringLiteral("select CNI_VALUE from JEB_VK_DB_INFO where CNI_CODE = :CNI_CODE"),
                 {{"CNI_CODE", QStringLiteral("PROTECTED")}});
        isProtected = !q.Eof() && q.Field(0).toInt() == 1;
    }
    connection->Transaction().Commit();
    Park(FileName, std::move(connection));
    return isProtected;
}

void TLannix::Park(const QString& FileName, std::unique_ptr<TFbConnection> connection) {
    auto probe = std::make_shared<TLannixProbe>();
    probe->FileName = FileName;
    probe->Identity = IdentityOf(FileName);
    probe->Connection = std::move(connection);
    std::shared_ptr<TLannixProbe> old;
    {
        std::lock_guard guard(lock_);
        old = std::exchange(probe_, probe);
    }
    old.reset();
    // Not kept while the user answers a question or works with the file:
    // the next turn of the event loop lets it go.
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [kept = std::weak_ptr<TLannixProbe>(probe)] {
            // The weak pointer keeps the timer from prolonging the probe's life. If a sign-in took
            // the connection first, there is nothing left to move; otherwise it closes at the end
            // of this block, after the probe's lock is released.
            if (const auto probe = kept.lock()) {
                std::unique_ptr<TFbConnection> connection;
                {
                    std::lock_guard guard(probe->Lock);
                    connection = std::move(probe->Connection);
                }
            }
        });
}

std::unique_ptr<TFbConnection> TLannix::TakeParked(const QString& FileName) {
    std::shared_ptr<TLannixProbe> probe;
    {
        std::lock_guard guard(lock_);
        // The slot is emptied whatever follows, so a parked connection is offered once; one that
        // fails the checks below is closed on return.
        probe = std::exchange(probe_, nullptr);
    }
    if (!probe)
        return nullptr;
    std::unique_ptr<TFbConnection> connection;
    {
        std::lock_guard guard(probe->Lock);
        connection = std::move(probe->Connection);
    }
    // The name alone is not enough, as another file may have been put under it since the probe.
    // The last test matters when stat failed both times: two unknown identities compare equal and
    // would otherwise pass as the same file.
    if (!connection || probe->FileName != FileName || !connection->Connected() ||
        probe->Identity != IdentityOf(FileName) || probe->Identity == TFileIdentity{})
        return nullptr;
    return connection;
}

uint8_t TLannix::Login(const QString& FileName, const QString& Password, uint8_t Kind,
                       TJovDBAuthenticateToken& Token) {
    try {
        if (!QFileInfo(FileName).isFile())
            return kLannixLoginFileMissing;
        std::unique_ptr<TFbConnection> connection = TakeParked(FileName);
        if (!connection) {
            connection = std::make_unique<TFbConnection>();
            connection->Open(FileName);
        }
        connection->Transaction().Start();
        const TStoredSecurity stored = ReadSecurity(*connection);
        if (!stored.HasDigest)
            return kLannixLoginNoPassword;
        // The digest is compared without regard to letter case, so a store may hold it in either.
        if (LannixCipher::TextSHA1(Password).compare(stored.Digest, Qt::CaseInsensitive) != 0)
            return kLannixLoginWrongPassword;
        const QString passKey = DecipherPassKey(stored.PassKeyCipher, Password);
        // Ends the reading part, so that the rollback below undoes only a failed widening of the
        // columns.
        connection->Transaction().CommitRetaining();
        try {
            // A new store signs in while it is built: its groups set the widths.
            if (Kind != kLannixLoginKindNewDatabase)
                WidenTokenColumns(*connection, passKey);
        } catch (const std::exception& e) {
            // A read-only file still signs in; a long token's save reports the width.
            qCWarning(lcLannix, "The token columns could not be brought up to date: %s", e.what());
            connection->Transaction().RollbackRetaining();
        }
        auto session = std::make_shared<TLannixSession>(std::move(connection), passKey);
        const QString key = RegisterSignIn({FileName, passKey});
        // Comes after every step that can refuse the sign-in, so a failed Login leaves the
        // previous session in place.
        Replace(std::move(session), key);
        Token.SessionKey = key;
        Token.DatabaseFile = FileName;
        return kLannixLoginOk;
    } catch (const EFbError& e) {
        // Caught ahead of the general handler because the status code, which tells an outdated
        // file from other failures, is available only on this type.
        qCWarning(lcLannix, "Sign-in to the store failed: %s", e.what());
        return e.HasStatusCode(kFbWrongOds) ? kLannixLoginOutdatedFile : kLannixLoginEngineError;
    } catch (const std::exception& e) {
        qCWarning(lcLannix, "Sign-in to the store failed: %s", e.what());
        return kLannixLoginEngineError;
    }
}

uint8_t TLannix::AttachToken(TJovDBAuthenticateToken& Token) {
    {
        std::lock_guard guard(lock_);
        // A token this root issued itself needs no second attach.
        if (session_ && !ownKey_.isEmpty() && ownKey_ == Token.SessionKey)
            return 0;
    }
    const std::optional<TLannixSignIn> signIn = FindSignIn(Token.SessionKey);
    if (!signIn)
        return 1;
    try {
        // The empty key marks the sign-in as not this root's own. Attach is evaluated before
        // Replace runs, so if it throws, the old session remains.
        Replace(TLannixSession::Attach(signIn->DatabasePath, signIn->PassKey), QString());
        return 0;
    } catch (const std::exception& e) {
        qCWarning(lcLannix, "Attaching the signed-in store failed: %s", e.what());
        return kLannixLoginEngineError;
    }
}
