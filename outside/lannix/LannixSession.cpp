#include "LannixSession.h"

#include "LannixLog.h"

#include "FbDatabase.h"

#include <QHash>
#include <QUuid>

TLannixSession::TLannixSession(std::unique_ptr<TFbConnection> connection, QString passKey)
    : connection_(std::move(connection)), passKey_(std::move(passKey)) {}

TLannixSession::~TLannixSession() {
    try {
        connection_->Close();
    } catch (const std::exception& e) {
        // The attachment goes with the engine's own clean-up.
        qCWarning(lcLannix, "Closing the store failed: %s", e.what());
    }
}

std::shared_ptr<TLannixSession> TLannixSession::Attach(const QString& path,
                                                       const QString& passKey) {
    auto connection = std::make_unique<TFbConnection>();
    connection->Open(path);
    // A worker's root (publishing, downloads) runs the same few statements
    // again and again. The program's own root keeps none, so a schema change
    // made beside it is never hidden by a statement prepared before.
    connection->SetKeepStatements(true);
    connection->Transaction().Start();
    return std::make_shared<TLannixSession>(std::move(connection), passKey);
}

QString TLannixSession::DatabasePath() const {
    return connection_->DatabasePath();
}

void TLannixSession::Run(const std::function<void(TFbConnection&)>& work) {
    std::lock_guard guard(lock_);
    TFbTransaction& transaction = connection_->Transaction();
    if (!transaction.Active())
        transaction.Start();
    try {
        work(*connection_);
        transaction.CommitRetaining();
    } catch (...) {
        try {
            transaction.RollbackRetaining();
        } catch (const std::exception& e) {
            // The first error is the one to report.
            qCWarning(lcLannix, "Rolling back after a failure failed too: %s", e.what());
        }
        throw;
    }
}

namespace {

std::mutex gSignInLock;
QHash<QString, TLannixSignIn>& SignIns() {
    static QHash<QString, TLannixSignIn> table;
    return table;
}

}  // namespace

QString RegisterSignIn(const TLannixSignIn& signIn) {
    const QString key = QUuid::createUuid().toString(QUuid::Id128).toUpper() +
                        QUuid::createUuid().toString(QUuid::Id128).toUpper();
    std::lock_guard guard(gSignInLock);
    SignIns().insert(key, signIn);
    return key;
}

void ForgetSignIn(const QString& key) {
    std::lock_guard guard(gSignInLock);
    SignIns().remove(key);
}

std::optional<TLannixSignIn> FindSignIn(const QString& key) {
    std::lock_guard guard(gSignInLock);
    const auto it = SignIns().constFind(key);
    if (it == SignIns().constEnd())
        return std::nullopt;
    return *it;
}
