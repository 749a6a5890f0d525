#include "JebFTPClient.h"

#include "BrackelCurl.h"
#include "BrackelGuardedEvent.h"
#include "BrackelLog.h"
#include "JebFTPWorkIntf.h"

#include <QFile>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kTlsScheme = QStringLiteral("ftps://");
const QString kPlainScheme = QStringLiteral("ftp://");

struct TTransfer {
    QByteArray* Body = nullptr;
    const QByteArray* Upload = nullptr;
    qsizetype Sent = 0;
    QByteArray LastReply;
    std::atomic<bool>* Cancelled = nullptr;
    QIODevice* Source = nullptr;  // a file sent as it is read
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    if (transfer->Body)
        transfer->Body->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    if (transfer->Source) {
        const qint64 read = transfer->Source->read(buffer, static_cast<qint64>(size * count));
        return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
    }
    const qsizetype left = transfer->Upload->size() - transfer->Sent;
    const auto chunk = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    memcpy(buffer, transfer->Upload->constData() + transfer->Sent, static_cast<size_t>(chunk));
    transfer->Sent += chunk;
    return static_cast<size_t>(chunk);
}

// Replies of the server: the last complete line is what the user sees.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (!line.isEmpty())
        transfer->LastReply = line;
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TTransfer*>(user)->Cancelled->load() ? 1 : 0;
}

TJebFTPResultRec ResultOf(CURLcode code, const QByteArray& lastReply, const char* detail) {
    TJebFTPResultRec result;
    result.Text = QString::fromUtf8(lastReply);
    switch (code) {
        case CURLE_OK:
            result.Code = kJebFTPConnected;
            return result;
        case CURLE_LOGIN_DENIED:
            result.Code = kJebFTPLoginDenied;
            result.Message =
                QStringLiteral("Login failed. Please check your username and password.");
            return result;
        case CURLE_COULDNT_RESOLVE_HOST:
            result.Code = kJebFTPHostNotFound;
            break;
        case CURLE_COULDNT_CONNECT:
            result.Code = kJebFTPNoConnection;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            result.Code = kJebFTPTimedOut;
            break;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
            result.Code = kJebFTPAccessDenied;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            result.Code = kJebFTPCancelled;
            result.Message = QStringLiteral("Cancelled.");
            return result;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            result.Code = kJebFTPConnectionLost;
            break;
        default:
            result.Code = kJebFTPFailed;
            break;
    }
    result.Message = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    return result;
}

bool IsSafeName(const QString& path) {
    return !path.contains(u'\r') && !path.contains(u'\n') && !path.contains(QChar(0));
}

}  // namespace

TJebFTPClient::TJebFTPClient(TJebFTPAccountRec account) : account_(std::move(account)) {
    host_ = account_.Host.trimmed();
    if (host_.startsWith(kTlsScheme, Qt::CaseInsensitive)) {
        tls_ = true;
        host_ = host_.mid(kTlsScheme.size());
    } else if (host_.startsWith(kPlainScheme, Qt::CaseInsensitive)) {
        host_ = host_.mid(kPlainScheme.size());
    }
    while (host_.endsWith(u'/'))
        host_.chop(1);
}

QString TJebFTPClient::ParentPath(const QString& folder) {
    QString path = folder.trimmed();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString TJebFTPClient::JoinPath(const QString& folder, const QString& name) {
    QString base = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + name;
}

QByteArray TJebFTPClient::UrlOf(const QString& path, bool folder) const {
    // Every segment is encoded, so a name cannot reach the command line raw.
    QByteArray url = "ftp://" + QUrl::toAce(host_) + ':' + QByteArray::number(account_.Port);
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        url += '/' + QUrl::toPercentEncoding(part);
    if (folder || parts.isEmpty())
        url += '/';
    return url;
}

TJebFTPResultRec TJebFTPClient::Run(const QByteArray& url, QByteArray* body,
                                    const QByteArray* upload, const QByteArray& afterCommand,
                                    QIODevice* source) {
    TCurlEasy easy(curl_easy_init());
    if (!easy)
        return {kJebFTPFailed, QString(),
                QStringLiteral("The FTP connection could not be set up.")};
    CURL* h = easy.get();
    TTransfer transfer{body, upload, 0, QByteArray(), &cancelled_, source};
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray user = account_.UserName.toUtf8();
    const QByteArray password = account_.Password.toUtf8();
    const QByteArray caFile = account_.CAFile.toUtf8();
    TCurlSList quote;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, account_.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_FTP_RESPONSE_TIMEOUT, account_.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (!account_.Passive)
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    if (tls_) {
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    }
    if (upload || source) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(h, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(source ? source->size() : upload->size()));
    } else if (body) {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MLSD");
    } else {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
    if (!afterCommand.isEmpty()) {
        quote.Add(afterCommand);
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, quote.Get());
    }
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK)
        qCDebug(lcBrackel) << "FTP call to" << host_ << "ended:" << curl_easy_strerror(code)
                           << transfer.LastReply;
    return ResultOf(code, transfer.LastReply, error);
}

TJebFTPResultRec TJebFTPClient::ListDirectories(const QString& folder, QStringList& names) {
    names.clear();
    if (!IsSafeName(folder))
        return {kJebFTPFailed, QString(), QStringLiteral("The folder name is not valid.")};
    QByteArray body;
    TJebFTPResultRec result = Run(UrlOf(folder, true), &body, nullptr, {});
    if (!result.Ok())
        return result;
    // MLSD lines: "fact=value;fact=value; name".
    for (const QByteArray& raw : body.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        const qsizetype space = line.indexOf(QStringLiteral("; "));
        if (space < 0)
            continue;
        const QString facts = line.left(space).toLower();
        const QString name = line.mid(space + 2);
        if (facts.contains(QStringLiteral("type=dir")) && name != u'.' &&
            name != QStringLiteral(".."))
            names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return result;
}

TJebFTPResultRec TJebFTPClient::CheckFolder(const QString& folder) {
    if (!IsSafeName(folder))
        return {kJebFTPFailed, QString(), QStringLiteral("The folder name is not valid.")};
    return Run(UrlOf(folder, true), nullptr, nullptr, {});
}

TJebFTPResultRec TJebFTPClient::Store(const QString& path, const QByteArray& data) {
    if (!IsSafeName(path) || path.endsWith(u'/'))
        return {kJebFTPFailed, QString(), QStringLiteral("The file name is not valid.")};
    return Run(UrlOf(path, false), nullptr, &data, {});
}

TJebFTPResultRec TJebFTPClient::StoreFile(const QString& path, const QString& localFile) {
    if (!IsSafeName(path) || path.endsWith(u'/'))
        return {kJebFTPFailed, QString(), QStringLiteral("The file name is not valid.")};
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return {kJebFTPFailed, QString(),
                QStringLiteral("The file \"%1\" cannot be read.").arg(localFile)};
    return Run(UrlOf(path, false), nullptr, nullptr, {}, &file);
}

TJebFTPResultRec TJebFTPClient::Remove(const QString& path) {
    if (!IsSafeName(path) || path.endsWith(u'/'))
        return {kJebFTPFailed, QString(), QStringLiteral("The file name is not valid.")};
    // The command runs in the file's folder, on its plain name.
    const QString name = path.section(u'/', -1);
    return Run(UrlOf(ParentPath(path), true), nullptr, nullptr, "DELE " + name.toUtf8());
}

namespace {

// The probe as the web server gives it; false when it cannot be read.
bool FetchOverWeb(const QByteArray& url, std::atomic<bool>& cancelled, long timeout,
                  QByteArray& body, QString& message) {
    TCurlEasy easy(curl_easy_init());
    if (!easy)
        return false;
    CURL* h = easy.get();
    TTransfer transfer{&body, nullptr, 0, QByteArray(), &cancelled};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_TIMEOUT, timeout);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        message = QStringLiteral("Cancelled.");
    else if (code != CURLE_OK)
        message = QString::fromUtf8(*error ? error : curl_easy_strerror(code));
    return code == CURLE_OK;
}

}  // namespace

TJebFTPResultRec TJebFTPClient::VerifyWebURL(const QString& folder, const QString& webUrl) {
    const QString name =
        QStringLiteral("tarnwick-probe-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QByteArray content = QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString path = JoinPath(folder, name);
    TJebFTPResultRec stored = Store(path, content);
    if (!stored.Ok())
        return stored;
    QString base = webUrl.trimmed();
    if (!base.endsWith(u'/'))
        base += u'/';
    QByteArray body;
    QString message;
    const bool fetched = FetchOverWeb(QUrl(base + name).toEncoded(), cancelled_,
                                      account_.TimeoutSeconds, body, message);
    // The probe goes whatever the outcome, a cancel included; a failure to
    // remove it is not the user's.
    const bool wasCancelled = cancelled_.exchange(false);
    const TJebFTPResultRec removed = Remove(path);
    if (!removed.Ok())
        qCWarning(lcBrackel) << "probe file left on the server:" << path << removed.Message;
    if (wasCancelled)
        return {kJebFTPCancelled, QString(), QStringLiteral("Cancelled.")};
    if (!fetched || body != content) {
        qCDebug(lcBrackel) << "web URL not verified:" << message;
        return {kJebFTPFailed, QString(),
                QStringLiteral("Verification failed. Please check your web URL.")};
    }
    return {kJebFTPConnected, QString(), QString()};
}

namespace {

// One request on its worker thread; Cancel reaches the client's running call.
class TFTPJob {
public:
    explicit TFTPJob(QString key) : key_(std::move(key)) {}

    [[nodiscard]] const QString& Key() const { return key_; }
    [[nodiscard]] bool Cancelled() const { return cancelled_.load(); }
    void Cancel() {
        cancelled_ = true;
        std::lock_guard lock(mutex_);
        if (client_)
            client_->Cancel();
    }
    void Attach(TJebFTPClient* client) {
        std::lock_guard lock(mutex_);
        client_ = client;
        if (client_ && cancelled_)
            client_->Cancel();
    }
    // Set before the result event: a cancel then comes too late.
    std::atomic<bool> Reported{false};
    std::atomic<bool> Finished{false};

private:
    const QString key_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    TJebFTPClient* client_ = nullptr;
};

TJebFTPAccountRec AccountOf(const TJebFTPHostInfoRec& host, bool passive) {
    TJebFTPAccountRec account;
    account.Host = host.Host;
    account.Port = host.Port > 0 ? host.Port : 21;
    account.UserName = host.UserName;
    account.Password = host.Password;
    account.Passive = passive;
    return account;
}

QString FolderOf(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

class TJebFTPClientWork final : public TInterfacedObjectOf<IJebFTPWork> {
public:
    ~TJebFTPClientWork() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            for (const auto& job : {test_, listing_})
                if (job)
                    job->Cancel();
            threads.swap(threads_);
        }
        for (std::thread& thread : threads)
            thread.join();
    }

    void SetOnTestResult(TJebFTPTestResultEvent handler) override {
        onTestResult_.Set(std::move(handler));
    }
    TJebFTPTestResultEvent GetOnTestResult() override { return onTestResult_.Get(); }
    void SetOnFolderResult(TJebFTPFolderResultEvent handler) override {
        onFolderResult_.Set(std::move(handler));
    }
    void SetOnConnectState(TJebFTPConnectStateEvent handler) override {
        onConnectState_.Set(std::move(handler));
    }

    void TestConnection(const TJebFTPHostInfoRec& host) override { VerifyWebURL({host, {}, true}); }

    void VerifyWebURL(const TJebFTPWebURLTestRec& test) override {
        Start(test_, QString(), [this, test](TFTPJob& job) {
            TJebFTPClient client(AccountOf(test.Host, test.Passive));
            job.Attach(&client);
            const QString folder = FolderOf(test.Host.Folder);
            const TJebFTPResultRec r = test.WebURL.isEmpty()
                                           ? client.CheckFolder(folder)
                                           : client.VerifyWebURL(folder, test.WebURL);
            job.Attach(nullptr);
            TJebFTPTestReturnRec result{test.Host.Host, r.Code, r.Text, r.Message};
            if (job.Cancelled())
                result.ResultCode = kJebFTPCancelled;
            job.Reported = true;
            if (const TJebFTPTestResultEvent event = onTestResult_.Get())
                event(result);
        });
    }

    bool Cancel() override { return CancelJob(test_, nullptr); }

    void ListFolders(const TJebFTPFolderRequestRec& request) override {
        Start(listing_, request.Key, [this, request](TFTPJob& job) {
            TJebFTPClient client(AccountOf(request.Host, request.Passive));
            job.Attach(&client);
            TJebFTPFolderResultRec result;
            result.Key = request.Key;
            result.Folder = FolderOf(request.Host.Folder);
            // Signing in first tells the window that the server answered.
            TJebFTPResultRec r = client.CheckFolder(QStringLiteral("/"));
            if (!job.Cancelled()) {
                if (const TJebFTPConnectStateEvent event = onConnectState_.Get())
                    event(request.Key, r.Ok());
            }
            if (r.Ok() && !job.Cancelled())
                r = client.ListDirectories(result.Folder, result.Folders);
            job.Attach(nullptr);
            result.ResultCode = job.Cancelled() ? kJebFTPCancelled : r.Code;
            result.Text = r.Text;
            result.Message = r.Message;
            job.Reported = true;
            if (const TJebFTPFolderResultEvent event = onFolderResult_.Get())
                event(result);
        });
    }

    bool CancelFolders(const QString& key) override { return CancelJob(listing_, &key); }

    TJebFTPTestReturnRec StoreFile(const TJebFTPTransferRec& transfer) override {
        return Transfer(transfer, [&](TJebFTPClient& client, const QString& path) {
            return client.StoreFile(path, transfer.LocalFile);
        });
    }

    TJebFTPTestReturnRec RemoveFile(const TJebFTPTransferRec& transfer) override {
        return Transfer(transfer, [](TJebFTPClient& client, const QString& path) {
            return client.Remove(path);
        });
    }

    bool CancelTransfer(const QString& key) override {
        std::lock_guard lock(mutex_);
        bool found = false;
        for (const std::shared_ptr<TFTPJob>& job : transfers_)
            if (job->Key() == key) {
                job->Cancel();
                found = true;
            }
        return found;
    }

private:
    // Transfers run on the caller's thread, several at once.
    TJebFTPTestReturnRec Transfer(
        const TJebFTPTransferRec& transfer,
        const std::function<TJebFTPResultRec(TJebFTPClient&, const QString&)>& work) {
        const auto job = std::make_shared<TFTPJob>(transfer.Key);
        {
            std::lock_guard lock(mutex_);
            transfers_.push_back(job);
        }
        TJebFTPClient client(AccountOf(transfer.Host, transfer.Passive));
        job->Attach(&client);
        const TJebFTPResultRec r =
            transfer.RemoteName.contains(u'/')
                ? TJebFTPResultRec{kJebFTPFailed, QString(),
                                   QStringLiteral("The file name is not valid.")}
                : work(client, TJebFTPClient::JoinPath(FolderOf(transfer.Host.Folder),
                                                       transfer.RemoteName));
        job->Attach(nullptr);
        {
            std::lock_guard lock(mutex_);
            std::erase(transfers_, job);
        }
        TJebFTPTestReturnRec result{transfer.Host.Host, r.Code, r.Text, r.Message};
        if (job->Cancelled())
            result = {transfer.Host.Host, kJebFTPCancelled, r.Text, QStringLiteral("Cancelled.")};
        return result;
    }

    void Start(std::shared_ptr<TFTPJob>& slot, const QString& key,
               std::function<void(TFTPJob&)> work) {
        std::lock_guard lock(mutex_);
        if (slot)
            slot->Cancel();
        JoinFinished();
        auto job = std::make_shared<TFTPJob>(key);
        slot = job;
        threads_.emplace_back([job, work = std::move(work)] {
            try {
                work(*job);
            } catch (const std::exception& e) {
                qCWarning(lcBrackel) << "FTP work failed:" << e.what();
            }
            job->Reported = true;
            job->Finished = true;
        });
        jobs_.push_back(job);
    }

    bool CancelJob(const std::shared_ptr<TFTPJob>& slot, const QString* key) {
        std::lock_guard lock(mutex_);
        if (!slot || slot->Reported || (key && slot->Key() != *key))
            return false;
        slot->Cancel();
        return true;
    }

    // Threads whose work ended are joined at once; the others go on.
    void JoinFinished() {
        for (size_t i = 0; i < jobs_.size();) {
            if (jobs_[i]->Finished) {
                threads_[i].join();
                threads_.erase(threads_.begin() + static_cast<std::ptrdiff_t>(i));
                jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    TGuardedEvent<TJebFTPTestResultEvent> onTestResult_;
    TGuardedEvent<TJebFTPFolderResultEvent> onFolderResult_;
    TGuardedEvent<TJebFTPConnectStateEvent> onConnectState_;
    std::mutex mutex_;
    std::shared_ptr<TFTPJob> test_;
    std::shared_ptr<TFTPJob> listing_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<TFTPJob>> jobs_;
    std::vector<std::shared_ptr<TFTPJob>> transfers_;
};

}  // namespace

IPtr<IJebFTPWork> NewJebFTPClientWork() {
    return MakeInterfaced<TJebFTPClientWork>();
}
