/*
 * Sends blog requests through short-lived protocol clients and shares the one in use with other
 * threads. A conversion builds a client, drops those held before, points the new one at the host's
 * endpoint, stores it and applies a pending cancel; then it sends and copies the client's outcome
 * into the caller's status. One non-recursive mutex guards the held clients, host, handlers and
 * flags, so helpers that lock it must be called without it. SetHost belongs before a conversion,
 * because it picks the encoding and the host kind that status handling reads.
 */
#include "VeyConvertBlogApi.h"

#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogApi.h"

#include <QDate>
#include <QTime>

TVeyConvertBlogApi::TVeyConvertBlogApi() = default;

TVeyConvertBlogApi::~TVeyConvertBlogApi() {
    // Released here rather than by member destruction, which would follow declaration order
    // instead of the fixed order used there.
    ReleaseClients();
}

void TVeyConvertBlogApi::SetHTTPCallerFactory(TJebRpcCaller::THTTPCallerFactory factory) {
    std::lock_guard guard(lock_);
    httpCallerFactory_ = std::move(factory);
}

// ------------------------------------------------------------------ frame

IPtr<TVeyBlogApi> TVeyConvertBlogApi::NewXmlRpcClient() const {
    IPtr<TVeyBlogApi> client = MakeInterfaced<TVeyBlogApi>();
    std::lock_guard guard(lock_);
    if (httpCallerFactory_)
        client->Caller().SetHTTPCallerFactory(httpCallerFactory_);
    return client;
}

void TVeyConvertBlogApi::ReleaseClients() {
    IPtr<IVeyGeneral> rss;
    IPtr<IVeyGeneral> atom;
    IPtr<IVeyBlogApi> xmlRpc;
    IPtr<IVeyGeneral> provider;
    {
        // Only the moves happen under the lock. A client's teardown may take time or call back
        // into this object, which would deadlock if lock_ were still held.
        std::lock_guard guard(lock_);
        rss = std::move(rssClient_);
        atom = std::move(atomPubClient_);
        xmlRpc = std::move(xmlRpcClient_);
        provider = std::move(siteProvider_);
    }
    // Released outside the lock in the order RSS, AtomPub, XML-RPC, provider.
    try {
        rss = nullptr;
        atom = nullptr;
        xmlRpc = nullptr;
        provider = nullptr;
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "releasing a blog client failed: %s", e.what());
    } catch (...) {
        qCWarning(lcOskelle, "releasing a blog client failed");
    }
}

void TVeyConvertBlogApi::PrepareXmlRpcClient(TVeyBlogApi* client, const TVeyHostRec& host,
                                             uint8_t kind) {
    // Must run before the new client is stored, since it empties all four slots. That leaves one
    // slot filled, so Cancel and IsCancelled pick the current client.
    ReleaseClients();
    const TVeyEndPointRec& endPoint = host.EndPoint(kind);
    client->SetBlog(
        {host.HostId, host.HostKind, host.HostName, endPoint.Port, endPoint.Path, endPoint.SSL});
    client->SetProxy(endPoint.SSL, host.Proxy);
    bool cancelNow = false;
    {
        std::lock_guard guard(lock_);
        // A later SetOnProgress or SetHost does not touch a client already prepared; the next one
        // gets the new values.
        client->SetOnProgress(onProgress_);
        client->SetEncoding(encoding_);
        xmlRpcClient_ = IPtr<IVeyBlogApi>(client);
        // A Cancel that came while no client was held is not lost; a
        // template retrieval never cancels its XML-RPC steps.
        cancelNow = cancelled_ && taskType_ != VeyTaskTypeGetTemplate;
    }
    // Another thread's Cancel either set the flag before the block above, and is seen here, or
    // comes after it and finds the stored client, so none slips between.
    if (cancelNow)
        client->Cancel();
}

IPtr<TVeyBlogApi> TVeyConvertBlogApi::XmlRpcClientFor(const TVeyHostRec& host, uint8_t kind) {
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, kind);
    return client;
}

void TVeyConvertBlogApi::CallForDone(const TVeyHostRec& host, uint8_t kind, bool& done,
                                     TVeyExecutionStatusRec& status,
                                     const std::function<void(TVeyBlogApi&, bool&)>& send) {
    // Cleared first, so the caller reads false even if preparing or sending throws.
    done = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, kind);
    bool answer = false;
    send(*client, answer);
    CopyExecutionStatus(*client, status);
    if (status.Success)
        done = answer;
}

void TVeyConvertBlogApi::CopyExecutionStatus(TVeyBlogApi& client,
                                             TVeyExecutionStatusRec& status) const {
    client.GetExecutionStatus(status);
    // The kind is that of the last SetHost, not of the host passed to the conversion. For kind
    // 106, code 106 becomes 104 with a text saying the account is banned over its content; Success
    // stays as the client reported it.
    if (CurrentHost().HostKind == 106 && status.ErrorCode == 106) {
        status.ErrorCode = 104;
        status.ErrorMessage = QStringLiteral(
            "由于您的博客内含有违规内容，已违反互联网信息服务管理办法有关条例，目前账号已被封禁。"
            "请尽快删除相关内容，处理完毕后，可在网上申请解封。 ");
    }
}

TVeyHostRec TVeyConvertBlogApi::CurrentHost() const {
    std::lock_guard guard(lock_);
    return host_;
}

// True means the conversion must stop, with status already filled in; false means no objection and
// status untouched. An empty list for kind 113 gives true, for an unlisted kind false.
bool TVeyConvertBlogApi::CheckCategoryRequired(const TVeyHostRec& host,
                                               const TVeyStringArray& categories,
                                               TVeyExecutionStatusRec& status) {
    if (!categories.isEmpty())
        return false;
    QString message;
    switch (host.HostKind) {
        case 110:
            message = QStringLiteral("发布畅享博客，分类不能为空。");
            break;
        case 113:
            message = QStringLiteral("发布51CTO技术博客，分类不能为空。");
            break;
        case 114:
            message = QStringLiteral("发布EDN博客，分类不能为空。");
            break;
        case 149:
            message = QStringLiteral("发布CU博客，分类不能为空。");
            break;
        case 2033:
            message = QStringLiteral("发布使用DEDECMS5.7引擎的博客，分类不能为空。");
            break;
        default:
            return false;
    }
    status = TVeyExecutionStatusRec{false, 2, QStringLiteral("EJebServerError"), message};
    return true;
}

QString TVeyConvertBlogApi::GetEndPointURL(const TVeyHostRec& host) {
    const TVeyEndPointRec& e = host.EndPoint(VeyEndPointKind::Atom);
    const bool defaultPort = e.SSL ? e.Port == 443 : e.Port == 80;
    QString url = QLatin1String(e.SSL ? "https://" : "http://") + host.HostName;
    if (!defaultPort)
        url += QLatin1Char(':') + QString::number(e.Port);
    return url + e.Path;
}

TDateTime TVeyConvertBlogApi::ParseDateTimeText(const QString& text) {
    // Positions count from 1, as in year 1-4, month 6-7, day 9-10, hour 12-13. In
    // "2009-03-07T14:05:09Z", field(6, 2) reads "03". Separators and text after position 19 are
    // not looked at.
    const auto field = [&text](int from, int length) {
        bool ok = false;
        const int value = text.mid(from - 1, length).toInt(&ok, 10);
        // The size test catches a cut-off last field: "2009-03-07T14:05:9" would otherwise pass as
        // second 9.
        if (!ok || text.size() < from - 1 + length)
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return value;
    };
    const QDate date(field(1, 4), field(6, 2), field(9, 2));
    const QTime time(field(12, 2), field(15, 2), field(18, 2));
    // Digits alone do not make a date: February 30 gets through field() and is refused here.
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return DateTimeFromQDateTime(QDateTime(date, time));
}

// Flags outside the known range go out as -1, and PingFlagFromServer turns -1 into 255, so 255
// survives a round trip.
int16_t TVeyConvertBlogApi::PingFlagToServer(uint8_t flag) {
    return flag <= 1 ? int16_t(flag) : int16_t(-1);
}

int16_t TVeyConvertBlogApi::CommentFlagToServer(uint8_t flag) {
    return flag <= 2 ? int16_t(flag) : int16_t(-1);
}

uint8_t TVeyConvertBlogApi::PingFlagFromServer(int16_t value) {
    return value == 0 || value == 1 ? uint8_t(value) : uint8_t(255);
}

// The range is tested before narrowing: 256 cast directly would become 0, but here it yields 255.
uint8_t TVeyConvertBlogApi::CommentFlagFromServer(int16_t value) {
    return value >= 0 && value <= 2 ? uint8_t(value) : uint8_t(255);
}

// ------------------------------------------------------- state and events

void TVeyConvertBlogApi::SetProxyRec(const TVeyProxyRec& proxy) {
    IPtr<IVeyBlogApi> client;
    {
        // Only a held XML-RPC client is updated and nothing is stored; later clients take their
        // proxy from the host record.
        std::lock_guard guard(lock_);
        client = xmlRpcClient_;
    }
    if (client)
        client->SetProxyRec(proxy);
}

void TVeyConvertBlogApi::SetHost(TVeyHostRec host) {
    std::lock_guard guard(lock_);
    host_ = std::move(host);
    if (host_.HostKind == 62 || host_.HostKind == 90 || host_.HostKind == 96)
        encoding_ = 3;
    else if (host_.HostKind == 113)
        encoding_ = 47;
}

// The lock matters because a handler may be replaced while another thread reads it to set up a
// client.
#define VEY_SETTER(name, Type, member)            \
    void TVeyConvertBlogApi::name(Type handler) { \
        std::lock_guard guard(lock_);             \
        member = std::move(handler);              \
    }
VEY_SETTER(SetOnProgress, TVeyProgressEvent, onProgress_)
VEY_SETTER(SetOnCaptchaRequire, TVeyCaptchaRequireEvent, onCaptchaRequire_)
VEY_SETTER(SetOnDeletePost, TVeyOnDeletePostEvent, onDeletePost_)
VEY_SETTER(SetOnEditPost, TVeyOnEditPostEvent, onEditPost_)
VEY_SETTER(SetOnGetCategories, TVeyOnGetCategoriesEvent, onGetCategories_)
VEY_SETTER(SetOnGetPost, TVeyOnGetPostEvent, onGetPost_)
VEY_SETTER(SetOnGetRecentPosts, TVeyOnGetRecentPostsEvent, onGetRecentPosts_)
VEY_SETTER(SetOnGetUsersBlogs, TVeyOnGetUsersBlogsEvent, onGetUsersBlogs_)
VEY_SETTER(SetOnNewMediaObject, TVeyOnNewMediaObjectEvent, onNewMediaObject_)
VEY_SETTER(SetOnNewPost, TVeyOnNewPostEvent, onNewPost_)
VEY_SETTER(SetOnNewCategory, TVeyOnNewCategoryEvent, onNewCategory_)
VEY_SETTER(SetCancelScope, uint8_t, cancelScope_)
VEY_SETTER(SetTaskType, uint8_t, taskType_)
#undef VEY_SETTER

TVeyProgressEvent TVeyConvertBlogApi::GetOnProgress() {
    std::lock_guard guard(lock_);
    return onProgress_;
}

bool TVeyConvertBlogApi::IsCancelled() {
    IPtr<IVeyGeneral> client;
    {
        std::lock_guard guard(lock_);
        if (xmlRpcClient_)
            client = IPtr<IVeyGeneral>(xmlRpcClient_.get());
        else if (rssClient_)
            client = rssClient_;
        else if (atomPubClient_)
            client = atomPubClient_;
        else
            client = siteProvider_;
    }
    // With no client held the answer is true; cancelled_ is not consulted.
    return client ? client->IsCancelled() : true;
}

bool TVeyConvertBlogApi::Cancel() {
    // This local reference keeps the client alive for the call below, even if ReleaseClients
    // empties the slot meanwhile.
    IPtr<IVeyGeneral> client;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        if (taskType_ == VeyTaskTypeGetTemplate) {
            // With any other scope client stays null, so a template task just records the flag and
            // returns true.
            if (cancelScope_ == 1 || cancelScope_ == 2)
                client = siteProvider_;
        } else if (xmlRpcClient_) {
            client = IPtr<IVeyGeneral>(xmlRpcClient_.get());
        } else if (rssClient_) {
            client = rssClient_;
        } else if (atomPubClient_) {
            client = atomPubClient_;
        } else {
            client = siteProvider_;
        }
    }
    // With no client held the flag alone stops the next conversion.
    return client ? client->Cancel() : true;
}

void TVeyConvertBlogApi::DownloadFileA(const QString& url, QString& localFileName,
                                       TVeyExecutionStatusRec& status) {
    // This client is not stored, so the held one stays in place and Cancel does not reach the
    // download.
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    client->DownloadFileA(url, localFileName);
    CopyExecutionStatus(*client, status);
}

void TVeyConvertBlogApi::DownloadFileB(const QString& url, QIODevice* stream,
                                       TVeyExecutionStatusRec& status) {
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    client->DownloadFileB(url, stream);
    CopyExecutionStatus(*client, status);
}

// Leaves result exactly as the caller passed it in.
void TVeyConvertBlogApi::NoOperation(TVeyHostRec, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec&) {}
