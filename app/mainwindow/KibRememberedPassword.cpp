/*
 * Keeps one remembered password per database, either in the desktop's secret store through
 * QtKeychain or enciphered in the login file. Remember tries the secret store first and, when that
 * works, writes a marker to the login file; Decipher looks at the login entry and either follows
 * the marker or deciphers the text itself. Recall and the sign-in hooks both go through Decipher,
 * and Forget needs the marker to know whether a secret has to be erased.
 */
#include "KibRememberedPassword.h"

#include "CoreLog.h"
#include "JovFileDataUtils.h"
#include "KibLoadDatabaseFlow.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

namespace {

QString& Service() {
    static QString name = QStringLiteral("Tarnwick");
    return name;
}

// Runs a keychain job to its end; the job's own loop keeps the window painted.
bool RunJob(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes; error()
    // and textData() are also read after the loop has ended.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

bool StoreSecret(const QString& database, const QString& password) {
    QKeychain::WritePasswordJob job(Service());
    // With the fallback off the job fails when no secure backend is there, and Remember then takes
    // the enciphered route.
    job.setInsecureFallback(false);
    job.setKey(database);
    job.setTextData(password);
    if (RunJob(job))
        return true;
    qCWarning(lcCore) << "secret store not available, the remembered password stays enciphered in "
                         "the owner-only login file:"
                      << job.errorString();
    return false;
}

bool ReadSecret(const QString& database, QString& password) {
    QKeychain::ReadPasswordJob job(Service());
    job.setInsecureFallback(false);
    job.setKey(database);
    if (!RunJob(job)) {
        qCWarning(lcCore) << "remembered password not read from the secret store:"
                          << job.errorString();
        return false;
    }
    password = job.textData();
    return true;
}

void EraseSecret(const QString& database) {
    QKeychain::DeletePasswordJob job(Service());
    job.setInsecureFallback(false);
    job.setKey(database);
    // A missing entry is no failure here: the secret is gone either way.
    if (!RunJob(job) && job.error() != QKeychain::EntryNotFound)
        qCDebug(lcCore) << "no secret erased:" << job.errorString();
}

}  // namespace

namespace KibRememberedPassword {

QString SecretStoreMarker() {
    return QStringLiteral("<secret store>");
}

QString ServiceName() {
    return Service();
}

void SetServiceName(const QString& name) {
    Service() = name;
}

bool Remember(TJovFileDataUtilsLogin& login, const QString& database, const QString& password) {
    // An empty password means nothing is to be remembered, so an older entry goes too and the call
    // reports success.
    if (password.isEmpty()) {
        Forget(login, database);
        return true;
    }
    if (StoreSecret(database, password))
        return login.WriteRememberedPassword(database, SecretStoreMarker());
    return login.WriteRememberedPassword(database,
                                         TKibLoadDatabaseFlow::EncipherRemembered(password));
}

bool Recall(const TJovFileDataUtilsLogin& login, const QString& database, QString& password) {
    password.clear();
    QString stored;
    login.ReadRememberedPassword(database, stored);
    return Decipher(database, stored, password);
}

bool Decipher(const QString& database, const QString& stored, QString& password) {
    password.clear();
    if (stored.isEmpty())
        return false;
    if (stored == SecretStoreMarker())
        return ReadSecret(database, password) && !password.isEmpty();
    return TKibLoadDatabaseFlow::DecipherRemembered(stored, password);
}

void Forget(TJovFileDataUtilsLogin& login, const QString& database) {
    QString stored;
    // The marker is read before ForgetPassword drops the entry; afterwards nothing would tell that
    // a secret exists.
    login.ReadRememberedPassword(database, stored);
    if (stored == SecretStoreMarker())
        EraseSecret(database);
    login.ForgetPassword(database);
}

bool IsRemembered(const TJovFileDataUtilsLogin& login, const QString& database) {
    QString stored;
    login.ReadRememberedPassword(database, stored);
    return !stored.isEmpty();
}

void InstallSignInHooks() {
    TKibRememberedPasswordHooks hooks;
    // The Recall hook gets Decipher, which takes the stored text from its caller.
    hooks.Recall = &Decipher;
    hooks.Remember = &Remember;
    hooks.Forget = &Forget;
    SetKibRememberedPasswordHooks(std::move(hooks));
}

}  // namespace KibRememberedPassword
