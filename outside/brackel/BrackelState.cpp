#include "BrackelState.h"

#include "JebHTTPCaller.h"

#include <curl/curl.h>
#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <mutex>

namespace {
std::mutex stateLock;
TVeyUseProxyRec proxies[3];
QHash<QByteArray, QStringList> logins;
QString caFile;
int64_t maxReplySize = TJebHTTPCaller::DefaultMaxReplySize;
int32_t requestDeadline = TJebHTTPCaller::DefaultDeadline;
QStringList connectTo;

QByteArray LoginSalt() {
    static const QByteArray salt = [] {
        QByteArray bytes(32, '\0');
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes;
    }();
    return salt;
}
}  // namespace

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString DefaultCAFile() {
    std::lock_guard lock(stateLock);
    return caFile;
}

void SetDefaultCAFile(const QString& path) {
    std::lock_guard lock(stateLock);
    caFile = path;
}

int64_t ProcessMaxReplySize() {
    std::lock_guard lock(stateLock);
    return maxReplySize;
}

void SetProcessMaxReplySize(int64_t bytes) {
    std::lock_guard lock(stateLock);
    maxReplySize = bytes > 0 ? bytes : TJebHTTPCaller::DefaultMaxReplySize;
}

int32_t ProcessRequestDeadline() {
    std::lock_guard lock(stateLock);
    return requestDeadline;
}

void SetProcessRequestDeadline(int32_t ms) {
    std::lock_guard lock(stateLock);
    requestDeadline = ms > 0 ? ms : TJebHTTPCaller::DefaultDeadline;
}

TVeyUseProxyRec ProcessProxy(TBrackelProtocol protocol) {
    std::lock_guard lock(stateLock);
    return proxies[static_cast<int>(protocol)];
}

void SetProcessProxy(TBrackelProtocol protocol, const TVeyUseProxyRec& proxy) {
    std::lock_guard lock(stateLock);
    proxies[static_cast<int>(protocol)] = proxy;
}

bool SetProcessConnectTo(const QStringList& entries, int32_t refusedPort) {
    static const QRegularExpression entry(
        QStringLiteral("^[A-Za-z0-9.\\-]+:[0-9]{1,5}:127\\.0\\.0\\.1:[0-9]{1,5}$"));
    QStringList table;
    for (const QString& line : entries) {
        if (!entry.match(line).hasMatch())
            return false;
        table << line;
    }
    if (!table.isEmpty()) {
        if (refusedPort < 1 || refusedPort > 65535)
            return false;
        table << QStringLiteral("::127.0.0.1:%1").arg(refusedPort);
    }
    std::lock_guard lock(stateLock);
    connectTo = table;
    return true;
}

QStringList ProcessConnectTo() {
    std::lock_guard lock(stateLock);
    return connectTo;
}

QByteArray LoginKey(uint8_t providerId, const QString& site, const QString& userName,
                    const QString& password) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(LoginSalt());
    hash.addData(QByteArray::number(providerId));
    for (const QString& part : {site, userName, password}) {
        const QByteArray bytes = part.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result();
}

std::optional<QStringList> KeptLogin(const QByteArray& key) {
    std::lock_guard lock(stateLock);
    const auto it = logins.constFind(key);
    if (it == logins.constEnd())
        return std::nullopt;
    return *it;
}

void KeepLogin(const QByteArray& key, const QStringList& cookieLines) {
    std::lock_guard lock(stateLock);
    logins.insert(key, cookieLines);
}

void ForgetLogin(const QByteArray& key) {
    std::lock_guard lock(stateLock);
    logins.remove(key);
}
