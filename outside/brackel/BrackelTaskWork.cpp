#include "BrackelTaskWork.h"

#include "BrackelCurl.h"
#include "BrackelLog.h"

#include <QUrl>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The handlers are set on the UI thread and read on the library's threads.
template <class Event>
class TGuardedEvent {
public:
    void Set(Event handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    [[nodiscard]] Event Get() const {
        std::lock_guard lock(mutex_);
        return handler_;
    }

private:
    mutable std::mutex mutex_;
    Event handler_;
};

// A connection test waits for no longer than this to connect or to hear.
constexpr long kFTPTestTimeoutSeconds = 30;

uint8_t FTPResultCode(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return kJebFTPConnected;
        case CURLE_COULDNT_RESOLVE_HOST:
            return kJebFTPHostNotFound;
        case CURLE_COULDNT_CONNECT:
            return kJebFTPNoConnection;
        case CURLE_LOGIN_DENIED:
            return kJebFTPLoginDenied;
        case CURLE_REMOTE_ACCESS_DENIED:
            return kJebFTPAccessDenied;
        case CURLE_OPERATION_TIMEDOUT:
            return kJebFTPTimedOut;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
            return kJebFTPConnectionLost;
        case CURLE_ABORTED_BY_CALLBACK:
            return kJebFTPCancelled;
        default:
            return kJebFTPFailed;
    }
}

// The address of the folder to list; the account goes through its own
// options so that no character of it can change the address.
QByteArray FTPAddress(const TJebFTPHostInfoRec& host) {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(host.Host);
    url.setPort(host.Port > 0 ? host.Port : 21);
    QString folder = host.Folder;
    if (!folder.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    url.setPath(folder);
    return url.toEncoded();
}

struct TFTPTestState {
    std::atomic<bool> Cancelled{false};
    QByteArray LastReply;
};

size_t KeepLastReply(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    QByteArray line(data, static_cast<qsizetype>(length));
    line = line.trimmed();
    if (!line.isEmpty())
        static_cast<TFTPTestState*>(user)->LastReply = line;
    return length;
}

size_t DropBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TFTPTestState*>(user)->Cancelled.load() ? 1 : 0;
}

TJebFTPTestReturnRec RunFTPTest(const TJebFTPHostInfoRec& host, TFTPTestState& state) {
    TJebFTPTestReturnRec result;
    result.Host = host.Host;
    const TCurlEasy easy(curl_easy_init());
    if (!easy) {
        result.ResultCode = kJebFTPFailed;
        result.Message = QStringLiteral("The connection could not be prepared.");
        return result;
    }
    CURL* h = easy.get();
    const QByteArray address = FTPAddress(host);
    const QByteArray user = host.UserName.toUtf8();
    const QByteArray password = host.Password.toUtf8();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kFTPTestTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, kFTPTestTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DropBody);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, KeepLastReply);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
    const CURLcode code = curl_easy_perform(h);
    result.ResultCode = FTPResultCode(code);
    result.Text = QString::fromUtf8(state.LastReply);
    if (code != CURLE_OK)
        result.Message = QString::fromUtf8(*error ? error : curl_easy_strerror(code));
    return result;
}

class TJebFTPWork final : public TInterfacedObjectOf<IJebFTPWork> {
public:
    ~TJebFTPWork() override { StopTest(); }

    void SetOnTestResult(TJebFTPTestResultEvent handler) override {
        onTestResult_.Set(std::move(handler));
    }
    TJebFTPTestResultEvent GetOnTestResult() override { return onTestResult_.Get(); }

    void TestConnection(const TJebFTPHostInfoRec& host) override {
        StopTest();
        std::lock_guard lock(mutex_);
        auto state = std::make_shared<TFTPTestState>();
        state_ = state;
        running_ = true;
        test_ = std::thread([this, host, state] {
            TJebFTPTestReturnRec result;
            try {
                result = RunFTPTest(host, *state);
            } catch (const std::exception& e) {
                qCWarning(lcBrackel, "FTP test of %s failed: %s", qPrintable(host.Host), e.what());
                result.Host = host.Host;
                result.ResultCode = kJebFTPFailed;
                result.Message = QString::fromUtf8(e.what());
            }
            running_ = false;
            if (const TJebFTPTestResultEvent event = onTestResult_.Get())
                event(result);
        });
    }

    bool Cancel() override {
        std::lock_guard lock(mutex_);
        if (!state_ || !running_)
            return false;
        state_->Cancelled = true;
        return true;
    }

private:
    void StopTest() {
        std::thread test;
        {
            std::lock_guard lock(mutex_);
            if (state_)
                state_->Cancelled = true;
            test = std::move(test_);
        }
        if (test.joinable())
            test.join();
    }

    TGuardedEvent<TJebFTPTestResultEvent> onTestResult_;
    std::mutex mutex_;
    std::shared_ptr<TFTPTestState> state_;
    std::thread test_;
    std::atomic<bool> running_{false};
};

class TJebDownloadFile final : public TInterfacedObjectOf<IJebDownloadFile> {
public:
    void SetOnProgress(TJebDownloadFileProgressEvent handler) override {
        onProgress_.Set(std::move(handler));
    }
    TJebDownloadFileProgressEvent GetOnProgress() override { return onProgress_.Get(); }
    bool IsRunning() override { return running_.load(); }
    bool Stop() override { return running_.exchange(false); }

private:
    TGuardedEvent<TJebDownloadFileProgressEvent> onProgress_;
    std::atomic<bool> running_{false};
};

}  // namespace

IPtr<IJebFTPWork> NewFTPWork() {
    return MakeInterfaced<TJebFTPWork>();
}

IPtr<IJebDownloadFile> NewDownloadFile() {
    return MakeInterfaced<TJebDownloadFile>();
}
