// Photo services: sign-in, verification, album lists and photo uploads over
// the protocol described in KordelPhotoManager.h.

#include "KordelPhotoManager.h"

#include "Exception.h"
#include "IniFile.h"
#include "KordelLog.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Call compares this value with the error code the HTTP caller reports, besides putting it in its
// own failures. The two meanings have to stay the same number, or a cancelled transfer would be
// reported as an ordinary failure.
constexpr uint8_t kServiceCancelled = 4;
constexpr uint8_t kServiceFailed = 1;
constexpr int32_t kServerKindAlbums = 1;
// Stored with the web copy of a photo both when PhotoToAlbum uploads one and when BackupPhoto
// brings one in, so this value does not tell the two directions apart.
constexpr uint8_t kServiceUploadMethod = 0;

// The fields are positional: success flag, code, error class name, message. A caller may pass an
// empty message, as Call does for a 401 answer without text.
TVeyExecutionStatusRec ServiceFailure(uint8_t code, const QString& message) {
    return {false, code, QStringLiteral("EKordelServiceError"), message};
}

QByteArray ServiceJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The field names are part of the protocol. The methods that build their body field by field, such
// as ListAlbumPhotos and AccountCall, use the same two names, so a change here has to be made
// there as well.
QJsonObject ServiceCredentials(const QString& userName, const QString& password) {
    return {{QStringLiteral("username"), userName}, {QStringLiteral("password"), password}};
}

// A base ending in "/api" and one ending in "/api/" both give "/api/token" for the operation
// "token". A base with no path at all works the same way, since the slash is added when it is
// absent.
QString ServiceEndpoint(const QString& base, const QString& operation) {
    return base.endsWith(u'/') ? base + operation : base + u'/' + operation;
}

}  // namespace

QString TKordelPhotoManager::ProviderFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1String(kVeyPMServicesFile);
}

// The file is read anew on each call, so an edited entry takes effect at the next request without
// a restart. Providers keep the order in which the sections are returned, and nothing removes a
// repeated id: GetServers lists both entries, while FindProvider settles on the first.
QList<TKordelPhotoManager::TProvider> TKordelPhotoManager::ReadProviders() {
    QList<TProvider> providers;
    const TIniFile ini(ProviderFile());
    for (const QString& section : ini.ReadSections()) {
        TProvider p;
        // A missing Id reads as 0, which the test below rejects together with negative numbers.
        // This leaves 0 free to mean "no provider" elsewhere.
        p.Id = ini.ReadInteger(section, QStringLiteral("Id"), 0);
        p.Name = ini.ReadString(section, QStringLiteral("Name"), section);
        p.Homepage = ini.ReadString(section, QStringLiteral("Homepage"), QString());
        p.SignUp = ini.ReadString(section, QStringLiteral("SignUp"), QString());
        p.AuthMethod = ini.ReadInteger(section, QStringLiteral("AuthMethod"), 3);
        p.BaseURL = ini.ReadString(section, QStringLiteral("BaseURL"), QString());
        // A section without a BaseURL has an empty scheme and is dropped by the same test, so a
        // provider that gets through has an address to build endpoints on.
        const QString scheme = QUrl(p.BaseURL).scheme().toLower();
        // A provider is only reached over the web.
        if (p.Id <= 0 || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            continue;
        providers.append(p);
    }
    return providers;
}

// The provider argument is written only on a match. After false it still holds what the caller put
// there, so the result has to be tested before any field is used.
bool TKordelPhotoManager::FindProvider(int32_t id, TProvider& provider) {
    for (const TProvider& p : ReadProviders())
        if (p.Id == id) {
            provider = p;
            return true;
        }
    return false;
}

// The array is emptied before the kind is looked at, so a request for another kind yields an empty
// list and not the caller's earlier entries.
void TKordelPhotoManager::GetServers(int32_t kind, TVeyPMServerArray& servers) {
    servers.clear();
    if (kind != kServerKindAlbums)
        return;
    for (const TProvider& p : ReadProviders())
        servers.append({p.Id, p.Name, p.Homepage, p.SignUp, p.AuthMethod, 0});
}

// Queues work for the one service thread and registers a cancel token under the task id. The token
// is shared by the map, the queued job and the HTTP caller, so setting it reaches a job that is
// still waiting as well as one in the middle of a transfer. Once finished_ is set, the work is
// dropped and its completion event does not come.
void TKordelPhotoManager::PostService(int32_t taskId,
                                      std::function<void(const TJebCancelToken&)> work) {
    const TJebCancelToken cancel = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard guard(lock_);
        if (finished_)
            return;
        serviceTasks_.insert(taskId, cancel);
        // The job holds a bare pointer to the manager, so the manager has to outlive the service
        // thread. The token is captured by value, which keeps it alive even if the map entry is
        // replaced or removed before the job runs.
        serviceWork_.push_back([this, taskId, cancel, work = std::move(work)] {
            work(cancel);
            std::lock_guard done(lock_);
            // The same task id may have been registered again while this job ran. Comparing tokens
            // leaves the newer entry in place, so that the later request can still be cancelled.
            if (serviceTasks_.value(taskId) == cancel)
                serviceTasks_.remove(taskId);
        });
        // The thread starts with the first request and then serves all later ones. The test is
        // made under lock_, so two requests posted at the same moment cannot both start one.
        if (!serviceThread_.joinable())
            serviceThread_ = std::thread([this] { RunServices(); });
    }
    serviceWake_.notify_one();
}

// Runs the queued jobs one at a time in the order they were posted, so a slow request delays those
// behind it. When finished_ is set, the loop ends after the current job, and jobs still in the
// queue are not run.
void TKordelPhotoManager::RunServices() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock guard(lock_);
            // The predicate is checked before sleeping, so a notification sent while the thread
            // was busy with a job is not lost: the job it announced is found in the queue.
            serviceWake_.wait(guard, [this] { return finished_ || !serviceWork_.empty(); });
            if (finished_ || serviceWork_.empty())
                return;
            // The job is moved out and lock_ released before it runs. The jobs take lock_
            // themselves, and holding it through a network request would also block every caller
            // of PostService.
            work = std::move(serviceWork_.front());
            serviceWork_.pop_front();
        }
        // An exception leaving a thread function ends the whole program, so it is caught here and
        // logged, and the thread goes on to the next job.
        try {
            work();
        } catch (...) {
            qCWarning(lcKordel, "A photo-service request failed: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
}

// Sends one POST and turns its outcome into a status. With a file, the file is the content and
// body is ignored; otherwise body is sent as JSON. An empty token leaves out the Authorization
// header, which is how password accounts and sign-in requests are sent. The call blocks until the
// transfer ends, so it belongs on a worker thread.
TVeyExecutionStatusRec TKordelPhotoManager::Call(const TJebCancelToken& cancel, const QString& url,
                                                 const QString& token, const QByteArray& body,
                                                 QIODevice* file, QByteArray& reply) {
    // Cleared first, so that a return before the request is sent cannot leave the reply of an
    // earlier call in the buffer; FileToAlbum uses one buffer for two calls.
    reply.clear();
    if (cancel->load())
        return ServiceFailure(kServiceCancelled, QStringLiteral("The request was cancelled."));
    const IPtr<IJebHTTPCaller> caller = http_ ? http_() : IPtr<IJebHTTPCaller>();
    if (!caller)
        return ServiceFailure(kServiceFailed, QStringLiteral("No HTTP caller is available."));
    caller->ResetRequest();
    caller->SetCancelToken(cancel);
    caller->SetAccept(QStringLiteral("application/json"));
    caller->SetContentType(file ? QStringLiteral("application/octet-stream")
                                : QStringLiteral("application/json"));
    if (!token.isEmpty())
        caller->AddHeaderLine(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    // The buffer lives on the stack and is read during PostForText, which is finished with it when
    // it returns. A caller that went on sending in the background could not be given this device.
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    const bool ok = caller->PostForText(url, file ? file : &buffer, reply);
    // Tested again before the outcome is looked at: a request cancelled during the transfer counts
    // as cancelled even if the service's answer was a success.
    if (cancel->load())
        return ServiceFailure(kServiceCancelled, QStringLiteral("The request was cancelled."));
    if (ok)
        return {true, 0, QString(), QString()};
    // The service explains a refusal in a JSON field "message". A reply that is not JSON, such as
    // a proxy's HTML page, parses to an empty object and gives an empty message, and the cases
    // below then choose their own text where they have one.
    const QString message =
        QJsonDocument::fromJson(reply).object().value(QStringLiteral("message")).toString();
    switch (caller->GetResponseCode()) {
        case 401:
            return ServiceFailure(kVeyPMErrorUnauthorized, message);
        case 403:
            return ServiceFailure(kVeyPMErrorBadUser,
                                  message.isEmpty()
                                      ? QStringLiteral("The user name or password is wrong.")
                                      : message);
        case 404:
            return ServiceFailure(
                kVeyPMErrorUnknownUser,
                message.isEmpty() ? QStringLiteral("The service knows no such user.") : message);
        default:
            break;
    }
    TVeyExecutionStatusRec status;
    // Reached for statuses without a meaning of their own here, such as 500, and for failures
    // without an HTTP answer. The cancelled code is tested before the response code of 0, because
    // a broken-off request may have no answer either and would then be blamed on the address.
    caller->GetLastError(status);
    if (status.ErrorCode == kServiceCancelled)
        return ServiceFailure(kServiceCancelled, QStringLiteral("The request was cancelled."));
    // No HTTP answer at all: the address is what the user has to check.
    if (caller->GetResponseCode() == 0)
        return ServiceFailure(
            kVeyPMErrorNoAnswer,
            QUrl(url)
                .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString());
    return ServiceFailure(kServiceFailed, message.isEmpty() ? status.ErrorMessage : message);
}

// Asks the service for an authorization page. The returned name is built from the task id, 12
// giving "KordelAuthorize12", and comes back at once; the address follows in the event. The ticket
// that arrives with the address is kept for the later Login call.
QString TKordelPhotoManager::PrepareLogin(const TVeyPMPrepareLoginRec& request) {
    TVeyPMAuthorizeStartRec record;
    record.Header = request.Header;
    const int32_t provider = request.ProviderId;
    // The values are copied into the job because request is a reference that may be gone by the
    // time the service thread gets to it.
    PostService(request.Header.TaskID, [this, record, provider](const TJebCancelToken& cancel) {
        TVeyPMAuthorizeStartRec result = record;
        TProvider p;
        QByteArray reply;
        if (!FindProvider(provider, p)) {
            result.Header.Status = ServiceFailure(
                kServiceFailed, QStringLiteral("The photo service is not configured."));
        } else {
            result.Header.Status =
                Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("authorize")), {}, "{}",
                     nullptr, reply);
        }
        if (result.Header.Status.Success) {
            const QJsonObject answer = QJsonDocument::fromJson(reply).object();
            const QString ticket = answer.value(QStringLiteral("ticket")).toString();
            result.Address = answer.value(QStringLiteral("address")).toString();
            const QString scheme = QUrl(result.Address).scheme().toLower();
            // An answer without a ticket is as useless as one without a web address: the user
            // could open the page, but DoLogin would have nothing to exchange for a token. Both
            // are turned into a failure, and the address is cleared so that the host does not open
            // it.
            if (ticket.isEmpty() ||
                (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                result.Address.clear();
                result.Header.Status = ServiceFailure(
                    kServiceFailed, QStringLiteral("The service gave no authorization page."));
            } else {
                std::lock_guard guard(lock_);
                // Filed under the provider and not under the task, since the login that follows is
                // a different task and shares only the provider id with this one.
                tickets_.insert(provider, ticket);
            }
        }
        result.Started = result.Header.Status.Success ? 1 : 0;
        Fire(onAuthorizeStart_, result);
    });
    return QStringLiteral("KordelAuthorize%1").arg(request.Header.TaskID);
}

QString TKordelPhotoManager::Login(const TVeyPMLoginRec& request) {
    return PostRequest("KordelLogin", request, &TKordelPhotoManager::DoLogin);
}

// Exchanges either a ticket or a user name and password for an access token. Whatever the outcome,
// the completion event is handed to Fire, with the reason for a failure in the header's status.
void TKordelPhotoManager::DoLogin(const TVeyPMLoginRec& request, const TJebCancelToken& cancel) {
    TVeyPMLoginCompleteRec result;
    result.Header = request.Header;
    TProvider p;
    QByteArray reply;
    if (!FindProvider(request.ProviderId, p)) {
        result.Header.Status =
            ServiceFailure(kServiceFailed, QStringLiteral("The photo service is not configured."));
    } else {
        QJsonObject body;
        // Both texts empty means the user signed in on the service's own page, so the ticket kept
        // by PrepareLogin is sent. With one of them filled, the two go out as user name and
        // password. The lock covers just the lookup and is released before the network call.
        if (request.Text1.isEmpty() && request.Text2.isEmpty()) {
            std::lock_guard guard(lock_);
            body.insert(QStringLiteral("ticket"), tickets_.value(request.ProviderId));
        } else {
            body = ServiceCredentials(request.Text1, request.Text2);
        }
        result.Header.Status = Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("token")), {},
                                    ServiceJson(body), nullptr, reply);
    }
    if (result.Header.Status.Success) {
        const QJsonObject answer = QJsonDocument::fromJson(reply).object();
        result.Text1 = answer.value(QStringLiteral("user_id")).toString();
        result.Text2 = answer.value(QStringLiteral("token")).toString();
        result.Text3 = answer.value(QStringLiteral("name")).toString();
        // A success without a token cannot be used for later requests, so it is reported as
        // unauthorized. The user id and name already read stay in the record, which is why the
        // host has to go by the status.
        if (result.Text2.isEmpty())
            result.Header.Status = ServiceFailure(kVeyPMErrorUnauthorized,
                                                  QStringLiteral("The service gave no token."));
    }
    Fire(onLoginComplete_, result);
}

// The answer comes as a notice carrying the provider id, not as a completion record with a task
// header. The value argument is that provider id, and the text is sent as the password.
QString TKordelPhotoManager::VerifyUser(int32_t value, const QString& userName,
                                        const QString& text) {
    int32_t task = 0;
    {
        std::lock_guard guard(lock_);
        // Counting downwards gives each check its own negative id, so its entry in serviceTasks_
        // does not replace that of a host's task. The returned name drops the sign: task -3 gives
        // "KordelVerify3".
        task = --nextServiceTask_;  // below the hosts' task ids
    }
    PostService(task, [this, value, userName, text](const TJebCancelToken& cancel) {
        TProvider p;
        QByteArray reply;
        bool verified = false;
        if (FindProvider(value, p)) {
            const TVeyExecutionStatusRec status =
                Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("verify")), {},
                     ServiceJson(ServiceCredentials(userName, text)), nullptr, reply);
            // The field has to be a JSON boolean; the string "true" counts as false. An unknown
            // provider, a failed request and a plain refusal all end as false, and the notice does
            // not tell them apart.
            verified =
                status.Success &&
                QJsonDocument::fromJson(reply).object().value(QStringLiteral("verified")).toBool();
        }
        // The handler is copied under lock_ and called after the lock is released, so it may call
        // back into the manager, and replacing the handler meanwhile does not disturb this call. A
        // cancelled check gives no notice at all.
        TVeyPMOnServiceNoticeEvent handler;
        {
            std::lock_guard guard(lock_);
            handler = onServiceNotice_;
        }
        const uint8_t notice = verified ? 1 : 0;
        if (handler && !cancel->load())
            handler(notice, value);
    });
    return QStringLiteral("KordelVerify%1").arg(-task);
}

QString TKordelPhotoManager::GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec& request) {
    return PostRequest("KordelAlbums", request, &TKordelPhotoManager::DoAlbums);
}

// Fetches the albums and groups of one account. After a failure both lists are empty and the
// status says why, so an empty list with a success status does mean that the service reported
// none.
void TKordelPhotoManager::DoAlbums(const TVeyPMGetAlbumAndGroupListRec& request,
                                   const TJebCancelToken& cancel) {
    TVeyPMGetAlbumAndGroupListCompleteRec result;
    result.Header = request.Header;
    result.AccountId = request.AccountId;
    TProvider p;
    QByteArray reply;
    const TVeyPhotoServiceAuthenticateRec& auth = request.Authentication;
    if (!FindProvider(request.Value, p)) {
        result.Header.Status =
            ServiceFailure(kServiceFailed, QStringLiteral("The photo service is not configured."));
    } else {
        // With a token the body is an empty object and the token travels in the header; without
        // one the user name and password go in the body instead.
        const QJsonObject body =
            auth.Token.isEmpty() ? ServiceCredentials(auth.UserName, auth.Password) : QJsonObject();
        result.Header.Status = Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("albums")),
                                    auth.Token, ServiceJson(body), nullptr, reply);
    }
    if (result.Header.Status.Success) {
        const QJsonObject answer = QJsonDocument::fromJson(reply).object();
        for (const QJsonValue& value : answer.value(QStringLiteral("albums")).toArray()) {
            const QJsonObject a = value.toObject();
            TVeyPMAlbumRec album;
            // The default album gets a fixed key in place of the service's id. Other ids go
            // through QVariant because services send them as numbers or as strings: 42 and "42"
            // both become "42", whereas a plain toString() on the number would give an empty
            // string.
            album.ServerAlbumId = a.value(QStringLiteral("default")).toBool()
                                      ? QString::fromLatin1(kVeyPMDefaultServiceAlbum)
                                      : a.value(QStringLiteral("id")).toVariant().toString();
            album.Title = a.value(QStringLiteral("title")).toString();
            album.Description = a.value(QStringLiteral("description")).toString();
            album.Permalink = a.value(QStringLiteral("permalink")).toString();
            // An album with neither the default mark nor an id could not be addressed later and is
            // left out. Groups have no such test, and one without an id is listed with an empty
            // one.
            if (!album.ServerAlbumId.isEmpty())
                result.Albums.append(album);
        }
        for (const QJsonValue& value : answer.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject g = value.toObject();
            result.Groups.append({g.value(QStringLiteral("id")).toVariant().toString(),
                                  g.value(QStringLiteral("name")).toString(),
                                  g.value(QStringLiteral("permalink")).toString()});
        }
    }
    Fire(onGetAlbumAndGroupListComplete_, result);
}

// Uploads one file and returns its web address in url. The way leads from the stored album to its
// account, from there to the provider, and then to a token. The file is sent from where it stands,
// so the caller rewinds it first. The url stays empty unless the whole upload succeeds.
TVeyExecutionStatusRec TKordelPhotoManager::FileToAlbum(const TVeyTaskActionRec& header,
                                                        int32_t albumId, QIODevice& file,
                                                        const QString& name, QString& url) {
    url.clear();
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return ServiceFailure(kServiceFailed, QStringLiteral("The photo store is not open."));
    TVeyPhotoServiceAlbumRec stored;
    TJovExecResultRec read;
    storage->ReadPhotoServiceAlbum(albumId, stored, read);
    TVeyPhotoServiceAccountRec account;
    // Skipped when the album could not be read or names no account. The account record then keeps
    // its initial id, and the test below reports either case with one message.
    if (read.Result == 0 && stored.AccountId != 0)
        storage->ReadPhotoServiceAccount(stored.AccountId, account, read);
    TProvider p;
    if (read.Result != 0 || account.Id == 0 || !FindProvider(account.HostId, p))
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The album's photo service account is not known."));
    // Registered while it runs, so that a cancel of the task stops the transfer.
    const TJebCancelToken cancel = std::make_shared<std::atomic<bool>>(Cancelled(header.TaskID));
    {
        std::lock_guard guard(lock_);
        serviceTasks_.insert(header.TaskID, cancel);
    }
    // Takes the registration back on each way out of the method, early returns included. Its
    // destructor locks lock_, so the object is created after the block that holds the guard has
    // closed. As in PostService, the entry is removed only while it is still this call's token.
    struct TForget {
        TKordelPhotoManager& Manager;
        int32_t Task;
        TJebCancelToken Cancel;
        ~TForget() {
            std::lock_guard guard(Manager.lock_);
            if (Manager.serviceTasks_.value(Task) == Cancel)
                Manager.serviceTasks_.remove(Task);
        }
    } forget{*this, header.TaskID, cancel};
    QByteArray reply;
    QString token = account.AuthMethod == kVeyPMAuthPassword ? QString() : account.Token;
    // The upload carries no body of credentials: a password account signs in first.
    if (token.isEmpty()) {
        const TVeyExecutionStatusRec signedIn = Call(
            cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("token")), {},
            ServiceJson(ServiceCredentials(account.UserName, account.Password)), nullptr, reply);
        if (!signedIn.Success)
            return signedIn;
        token = QJsonDocument::fromJson(reply).object().value(QStringLiteral("token")).toString();
        if (token.isEmpty())
            return ServiceFailure(kVeyPMErrorUnauthorized,
                                  QStringLiteral("The service gave no token."));
    }
    QUrl endpoint(ServiceEndpoint(p.BaseURL, QStringLiteral("upload")));
    // The content of the request is the picture itself, so the album and the name have to travel
    // in the address. The default album is expressed by leaving "album" out. Full encoding makes a
    // name such as "my photo" arrive as "my%20photo".
    QUrlQuery query;
    if (!VeyIsDefaultAlbumKey(stored.ServerAlbumId))
        query.addQueryItem(QStringLiteral("album"), stored.ServerAlbumId);
    query.addQueryItem(QStringLiteral("name"), name.isEmpty() ? QStringLiteral("photo") : name);
    endpoint.setQuery(query);
    const TVeyExecutionStatusRec sent =
        Call(cancel, endpoint.toString(QUrl::FullyEncoded), token, {}, &file, reply);
    if (!sent.Success)
        return sent;
    const QString address =
        QJsonDocument::fromJson(reply).object().value(QStringLiteral("url")).toString();
    // The address is what PhotoToAlbum stores and what RemoveFromAlbum later sends to delete the
    // photo, so an upload without a usable one counts as failed.
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The service gave no address for the photo."));
    url = address;
    return {true, 0, QString(), QString()};
}

// Copies a stored picture into a temporary file, uploads it through FileToAlbum and records where
// it went. The temporary file removes itself when the method returns, which is possible because
// the upload is finished by then.
TVeyExecutionStatusRec TKordelPhotoManager::PhotoToAlbum(const TVeyTaskActionRec& header,
                                                         int32_t photoId,
                                                         const TVeyPMSelectedAlbumRec& album) {
    IPtr<IVeyDBTaskPhoto> photos;
    IPtr<ILannixOnlineStorage> storage;
    PhotoStores(photos, storage);
    if (!photos || !storage)
        return ServiceFailure(kServiceFailed, QStringLiteral("The photo store is not open."));
    TJovPhotoInfoRec info;
    if (!photos->GetPhotoInfo(photoId, 3, info))
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The photo %1 is not stored.").arg(photoId));
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("kordel-XXXXXX")));
    if (!file.open())
        return ServiceFailure(kServiceFailed, QStringLiteral("No room for the photo's file."));
    TJovExecResultRec read;
    photos->LoadPhotoPicture(photoId, &file, read);
    if (read.Result != 0 || file.size() == 0)
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The photo %1 has no picture.").arg(photoId));
    (void)file.seek(0);
    QString address;
    const TVeyExecutionStatusRec sent = FileToAlbum(header, album.Id, file, info.Name, address);
    if (!sent.Success)
        return sent;
    // Written last, because the row carries the address that only the finished upload provides.
    storage->SaveWebPhotoCopy({photoId, album.Id, kServiceUploadMethod, address}, read);
    if (read.Result != 0)
        return ServiceFailure(kServiceFailed, read.Error.ErrorMessage);
    return {true, 0, QString(), QString()};
}

// Without accounts no task is started: the empty name tells the caller so, and no finished event
// will follow.
QString TKordelPhotoManager::BackupPhotos(const TVeyPMBackupPhotoRec& request) {
    if (request.Accounts.isEmpty())
        return {};
    return PostRequest("KordelBackup", request, &TKordelPhotoManager::DoBackup);
}

// Works through the accounts and their albums in order, announcing each account with its number of
// albums before its first album. A photo or album that fails does not stop the run; it is reported
// by its own event, and the finished event still comes.
void TKordelPhotoManager::DoBackup(const TVeyPMBackupPhotoRec& request,
                                   const TJebCancelToken& cancel) {
    for (const TVeyPMBackupAccountRec& account : request.Accounts) {
        if (cancel->load())
            break;
        TVeyPMOnBackupAlbumSelectedEvent selected;
        {
            std::lock_guard guard(lock_);
            selected = onBackupAlbumSelected_;
        }
        if (selected) {
            TVeyPMBackupAlbumSelectedRec record;
            record.Header = request.Header;
            record.AlbumCount = static_cast<int32_t>(account.Albums.size());
            selected(record, account.AccountId);
        }
        // BackupAlbum returns false only after a cancel, so leaving this loop is followed by the
        // test at the top of the outer one, which ends the run. No finished event is sent then.
        for (const TVeyPMSelectedAlbumRec& album : account.Albums)
            if (!BackupAlbum(request, account.AccountId, album, cancel))
                break;
    }
    TVeyPMOnBackupPhotosFinishedEvent finished;
    {
        std::lock_guard guard(lock_);
        finished = onBackupPhotosFinished_;
    }
    if (finished && !cancel->load())
        finished(request.Header.TaskID, 0);
}

// Asks the service for an album's photos. The list is empty after a failure, so the caller may
// loop over it without looking at the status.
TVeyExecutionStatusRec TKordelPhotoManager::ListAlbumPhotos(int32_t accountId, int32_t albumId,
                                                            const TJebCancelToken& cancel,
                                                            QJsonArray& listed) {
    listed = {};
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return ServiceFailure(kServiceFailed, QStringLiteral("The photo store is not open."));
    TVeyPhotoServiceAccountRec account;
    TVeyPhotoServiceAlbumRec stored;
    TJovExecResultRec read;
    storage->ReadPhotoServiceAccount(accountId, account, read);
    if (read.Result == 0)
        storage->ReadPhotoServiceAlbum(albumId, stored, read);
    if (read.Result != 0)
        return ServiceFailure(kServiceFailed, read.Error.ErrorMessage);
    TProvider p;
    if (account.Id == 0 || !FindProvider(account.HostId, p))
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The photo service is not configured."));
    QJsonObject body;
    if (!VeyIsDefaultAlbumKey(stored.ServerAlbumId))
        body.insert(QStringLiteral("album"), stored.ServerAlbumId);
    // Unlike an upload, this request has a JSON body with room for the credentials, so a password
    // account needs no sign-in beforehand. A token account without a stored token falls back to
    // the same fields, and its empty token then adds no header.
    if (account.AuthMethod == kVeyPMAuthPassword || account.Token.isEmpty()) {
        body.insert(QStringLiteral("username"), account.UserName);
        body.insert(QStringLiteral("password"), account.Password);
    }
    QByteArray reply;
    const QString token = account.AuthMethod == kVeyPMAuthPassword ? QString() : account.Token;
    const TVeyExecutionStatusRec status =
        Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("photos")), token, ServiceJson(body),
             nullptr, reply);
    if (status.Success)
        listed = QJsonDocument::fromJson(reply).object().value(QStringLiteral("photos")).toArray();
    return status;
}

// Brings one listed photo into the store and links it to the album. A request Value of 1 fetches
// the thumbnail, any other value the original. Suppose service photo 7 is already stored as local
// photo 12: with 1 the call succeeds without fetching; otherwise the original is stored, perhaps
// as 30, linked to the album, and the link of 12 is removed.
TVeyExecutionStatusRec TKordelPhotoManager::BackupPhoto(const TVeyPMBackupPhotoRec& request,
                                                        int32_t albumId, const QJsonObject& photo,
                                                        const TJebCancelToken& cancel) {
    IPtr<IVeyDBTaskPhoto> photos;
    IPtr<ILannixOnlineStorage> storage;
    PhotoStores(photos, storage);
    if (!photos || !storage)
        return ServiceFailure(kServiceFailed, QStringLiteral("The photo store is not open."));
    const QString url = photo.value(QStringLiteral("url")).toString();
    // A photo backed up before, known by its id on the service, is not
    // backed up again: its thumbnail is not fetched again, and its original
    // takes the place of the thumbnail copy instead of joining it.
    const QString serviceId = photo.value(QStringLiteral("id")).toVariant().toString();
    // Zero means not backed up yet. A photo without a service id gets zero as well, and is then
    // recognised only by the hash of its bytes further down.
    const int32_t backedUp =
        serviceId.isEmpty() ? 0 : storage->FindWebPhotoByServiceId(albumId, serviceId);
    if (backedUp != 0 && request.Value == 1)
        return {true, 0, QString(), QString()};
    const QString source =
        request.Value == 1 ? photo.value(QStringLiteral("thumbnail")).toString() : url;
    const QString scheme = QUrl(source).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return ServiceFailure(
            kServiceFailed,
            QStringLiteral("The service gave no web address for the photo: \"%1\".").arg(source));
    const IPtr<IJebHTTPCaller> caller = http_ ? http_() : IPtr<IJebHTTPCaller>();
    if (!caller)
        return ServiceFailure(kServiceFailed, QStringLiteral("No HTTP caller is available."));
    caller->ResetRequest();
    caller->SetCancelToken(cancel);
    QByteArray picture;
    // A plain GET without the account's token or password, so the address itself has to be enough
    // to obtain the picture.
    const bool fetched = caller->GetText(source, picture);
    if (cancel->load())
        return ServiceFailure(kServiceCancelled, QStringLiteral("The request was cancelled."));
    if (!fetched) {
        TVeyExecutionStatusRec status;
        caller->GetLastError(status);
        return ServiceFailure(
            kServiceFailed,
            QStringLiteral("The service did not serve the photo: %1").arg(status.ErrorMessage));
    }
    if (picture.isEmpty())
        return ServiceFailure(kServiceFailed, QStringLiteral("The service sent an empty photo."));
    TJovPhotoInfoRec info;
    info.Name = photo.value(QStringLiteral("title")).toString();
    info.Photo = picture;
    // The fetched bytes fill both fields, whichever size was asked for; no smaller picture is made
    // here.
    info.Thumbnail = picture;
    // Taken from the path alone, so that a query does not end up in the suffix:
    // "/p/Cat.JPG?size=2" gives "jpg". A path without a suffix is stored as "jpg" too.
    info.Format = QFileInfo(QUrl(source).path()).suffix().toLower();
    if (info.Format.isEmpty())
        info.Format = QStringLiteral("jpg");
    // Uppercase hexadecimal, and the same string serves for the lookup below and for the saved
    // row. Changing its form would keep pictures stored earlier from being found.
    info.Hash = QString::fromLatin1(
        QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex().toUpper());
    TJovExecResultRec saved;
    uint8_t flag = 0;
    // A picture the store already holds keeps its one row.
    info.PhotoId = photos->GetPhotoIdByHash(info.Hash);
    if (info.PhotoId == 0)
        photos->SavePhoto(1, info, saved, 0, flag);
    // When the picture was found by its hash, SavePhoto is skipped and saved still has its initial
    // result. The id is tested as well, because the link below needs a stored photo even if no
    // error was reported.
    if (saved.Result != 0 || info.PhotoId == 0)
        return ServiceFailure(kServiceFailed, saved.Error.ErrorMessage.isEmpty()
                                                  ? QStringLiteral("The store did not take it.")
                                                  : saved.Error.ErrorMessage);
    // The link records the original's address even when the thumbnail was fetched, since that is
    // the address the photo is known by on the service.
    storage->SaveWebPhotoCopy({info.PhotoId, albumId, kServiceUploadMethod, url}, saved);
    if (saved.Result == 0 && !serviceId.isEmpty())
        storage->SetWebPhotoServiceId(info.PhotoId, albumId, serviceId, saved);
    // The album keeps one copy of the service's photo: the thumbnail's goes.
    if (saved.Result == 0 && backedUp != 0 && backedUp != info.PhotoId)
        storage->DeleteWebPhotoCopy(backedUp, albumId, saved);
    if (saved.Result != 0)
        return ServiceFailure(kServiceFailed, saved.Error.ErrorMessage);
    return {true, 0, QString(), QString()};
}

// Reports an album as begin, one event per photo, then end. False means cancelled, never failed:
// an album that could not be listed gets a begin event with zero photos, followed by its end
// event, and returns true.
bool TKordelPhotoManager::BackupAlbum(const TVeyPMBackupPhotoRec& request, int32_t accountId,
                                      const TVeyPMSelectedAlbumRec& album,
                                      const TJebCancelToken& cancel) {
    QJsonArray listed;
    const TVeyExecutionStatusRec listing = ListAlbumPhotos(accountId, album.Id, cancel, listed);
    if (!listing.Success)
        qCWarning(lcKordel, "The photos of album %d could not be listed: %s", album.Id,
                  qPrintable(listing.ErrorMessage));
    TVeyPMOnBackupAlbumBeginEvent begin;
    TVeyPMOnBackupPhotoCompleteEvent complete;
    TVeyPMOnBackupAlbumEndEvent end;
    {
        // The three handlers are taken together, so one album is reported to the same set from
        // begin to end; a handler set meanwhile counts from the next album on.
        std::lock_guard guard(lock_);
        begin = onBackupAlbumBegin_;
        complete = onBackupPhotoComplete_;
        end = onBackupAlbumEnd_;
    }
    if (cancel->load())
        return false;
    if (begin) {
        TVeyPMBackupAlbumBeginRec record;
        record.Header = request.Header;
        // An album that could not be listed says why in its status.
        record.Header.Status = listing;
        record.Value1 = static_cast<int32_t>(listed.size());
        record.AlbumId = album.Id;
        record.AlbumKind = album.AlbumType;
        begin(record);
    }
    for (const QJsonValue& value : std::as_const(listed)) {
        if (cancel->load())
            return false;
        const QJsonObject photo = value.toObject();
        const TVeyExecutionStatusRec status = BackupPhoto(request, album.Id, photo, cancel);
        // A photo interrupted by the cancel is neither logged nor reported, as its failure says
        // nothing about the photo.
        if (cancel->load())
            return false;
        if (!status.Success)
            qCWarning(lcKordel, "A photo of album %d was not backed up: %s", album.Id,
                      qPrintable(status.ErrorMessage));
        // Every photo is reported, a failed one with its reason in the status.
        if (complete) {
            TVeyPMBackupPhotoCompleteRec record;
            record.Header = request.Header;
            record.Header.Status = status;
            record.AccountId = accountId;
            record.Photo.PhotoId = photo.value(QStringLiteral("id")).toVariant().toString();
            record.Photo.Title = photo.value(QStringLiteral("title")).toString();
            record.Photo.URL = photo.value(QStringLiteral("url")).toString();
            record.Photo.ThumbnailURL = photo.value(QStringLiteral("thumbnail")).toString();
            complete(record);
        }
    }
    if (end) {
        TVeyPMBackupSingleAlbumPhotoEndRec record;
        record.Header = request.Header;
        record.AlbumId = album.Id;
        record.AlbumKind = album.AlbumType;
        end(record);
    }
    return !cancel->load();
}

// Deletes the photo on the service first and the stored link second. If the service refuses, the
// link stays with its address, so the removal can be tried again.
TVeyExecutionStatusRec TKordelPhotoManager::RemoveFromAlbum(const TVeyTaskActionRec& header,
                                                            int32_t photoId, int32_t albumId) {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return ServiceFailure(kServiceFailed, QStringLiteral("The photo store is not open."));
    TVeyWebPhotoCopyRec copy;
    TVeyPhotoServiceAlbumRec album;
    TVeyPhotoServiceAccountRec account;
    TJovExecResultRec read;
    storage->ReadWebPhotoCopy(photoId, albumId, copy, read);
    // The reads depend on each other and share one result record. The first failure skips the rest
    // and is still in the record for the test below.
    if (read.Result == 0)
        storage->ReadPhotoServiceAlbum(albumId, album, read);
    if (read.Result == 0)
        storage->ReadPhotoServiceAccount(album.AccountId, account, read);
    TProvider p;
    if (read.Result != 0 || account.Id == 0 || !FindProvider(account.HostId, p))
        return ServiceFailure(kServiceFailed,
                              QStringLiteral("The album's photo service account is not known."));
    // A link without an address names nothing the service could delete, so just the local row is
    // removed.
    if (!copy.URL.isEmpty()) {
        QJsonObject body{{QStringLiteral("url"), copy.URL}};
        if (account.AuthMethod == kVeyPMAuthPassword) {
            body.insert(QStringLiteral("username"), account.UserName);
            body.insert(QStringLiteral("password"), account.Password);
        }
        const TJebCancelToken cancel =
            std::make_shared<std::atomic<bool>>(Cancelled(header.TaskID));
        QByteArray reply;
        const TVeyExecutionStatusRec sent =
            Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("delete")),
                 account.AuthMethod == kVeyPMAuthPassword ? QString() : account.Token,
                 ServiceJson(body), nullptr, reply);
        if (!sent.Success)
            return sent;
    }
    storage->DeleteWebPhotoCopy(photoId, albumId, read);
    if (read.Result != 0)
        return ServiceFailure(kServiceFailed, read.Error.ErrorMessage);
    return {true, 0, QString(), QString()};
}

// Looks up what a request for an account needs. Exactly one form of sign-in is filled in: a
// password account gets two more fields in body, next to those already there, and any other
// account gets its token. The one left out is not touched, so the caller passes in an empty token.
bool TKordelPhotoManager::AccountCall(int32_t accountId, TProvider& provider, QString& token,
                                      QJsonObject& body) {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return false;
    TVeyPhotoServiceAccountRec account;
    TJovExecResultRec read;
    storage->ReadPhotoServiceAccount(accountId, account, read);
    if (read.Result != 0 || account.Id == 0 || !FindProvider(account.HostId, provider))
        return false;
    if (account.AuthMethod == kVeyPMAuthPassword) {
        body.insert(QStringLiteral("username"), account.UserName);
        body.insert(QStringLiteral("password"), account.Password);
    } else {
        token = account.Token;
    }
    return true;
}

QString TKordelPhotoManager::AddAlbum(const TVeyPMAddAlbumRec& request) {
    return PostRequest("KordelAddAlbum", request, &TKordelPhotoManager::DoAddAlbum);
}

void TKordelPhotoManager::DoAddAlbum(const TVeyPMAddAlbumRec& request,
                                     const TJebCancelToken& cancel) {
    TVeyPMAddAlbumCompleteRec result;
    result.Header = request.Header;
    result.AccountId = request.AccountId;
    TProvider p;
    QString token;
    // For a password account AccountCall adds the user name and password to these two fields, so
    // the body has to be complete before it is turned into JSON for the call.
    QJsonObject body{{QStringLiteral("title"), request.Name},
                     {QStringLiteral("description"), request.Description}};
    QByteArray reply;
    if (!AccountCall(request.AccountId, p, token, body)) {
        result.Header.Status = ServiceFailure(
            kServiceFailed, QStringLiteral("The photo service account is not known."));
    } else {
        result.Header.Status = Call(cancel, ServiceEndpoint(p.BaseURL, QStringLiteral("album")),
                                    token, ServiceJson(body), nullptr, reply);
    }
    if (result.Header.Status.Success) {
        const QJsonObject a = QJsonDocument::fromJson(reply).object();
        result.Album.ServerAlbumId = a.value(QStringLiteral("id")).toVariant().toString();
        result.Album.Title = a.value(QStringLiteral("title")).toString();
        result.Album.Description = a.value(QStringLiteral("description")).toString();
        result.Album.Permalink = a.value(QStringLiteral("permalink")).toString();
        // Later requests address the album by this id, so an answer without one is reported as a
        // failure even though the service accepted the request. A numeric id is accepted, as in
        // DoAlbums.
        if (result.Album.ServerAlbumId.isEmpty())
            result.Header.Status =
                ServiceFailure(kServiceFailed, QStringLiteral("The service made no album."));
    }
    Fire(onAddAlbumComplete_, result);
}
