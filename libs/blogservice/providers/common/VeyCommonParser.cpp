/*
 * Gives site providers their common machinery: an HTTP caller, an HTML parser, a status record and
 * a login cache shared by the whole process. A public operation tests a capability bit and passes
 * on to a Do method, which reports "unsupported" unless a provider overrides it. A request resets
 * the status, runs and records its failure, so callers test the returned flag or Succeeded before
 * they use the bytes. Parser events reach the virtual handlers while a parse call runs. Cancel may
 * come from another thread: it sets flags, wakes Sleep and disconnects the caller.
 */
#include "VeyCommonParser.h"

#include "BrackelIntf.h"
#include "CodePage.h"
#include "Exception.h"
#include "JebHTMLParser.h"
#include "JebLibUtils.h"
#include "OskelleLog.h"
#include "VeyCustomGetTemplateClass.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <chrono>

namespace {

const QString kUserAgent = QStringLiteral("Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");
constexpr int32_t kConnectTimeout = 120000;
constexpr int32_t kReadTimeout = 60000;

// Guards defaultEnvironment, which is copied in and out as a whole under this lock.
std::mutex environmentLock;
TVeyProviderEnvironment defaultEnvironment;

bool Valid(const QString& text) {
    return !text.isEmpty();
}

}  // namespace

// ------------------------------------------------------------- login cache

TVeyLoginSessionManager& TVeyLoginSessionManager::Instance() {
    // Built on first use; C++ makes this initialisation safe when several threads arrive at once.
    static TVeyLoginSessionManager manager;
    return manager;
}

// Builds the key that stands for an account, so a record needs no password. Each part is preceded
// by its length in bytes: "ab" and "c" hash as 2:ab1:c, "a" and "bc" as 1:a2:bc, so shifted parts
// do not give the same key.
QByteArray TVeyLoginSessionManager::AccountKey(uint8_t providerId, const QString& site,
                                               const QString& userName, const QString& password) {
    // Drawn once per process. The keys therefore match only within one run and are of no use if
    // stored.
    static const QByteArray salt = [] {
        QByteArray bytes(32, '\0');
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes;
    }();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(QByteArray::number(providerId) + ':');
    for (const QString& part : {site, userName, password}) {
        const QByteArray bytes = part.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result();
}

// Gives the record's position, or -1 for an unknown account. The key is hashed before the lock is
// taken, to hold the lock only for the search.
int32_t TVeyLoginSessionManager::IndexOf(uint8_t providerId, const QString& site,
                                         const QString& userName, const QString& password) const {
    const QByteArray key = AccountKey(providerId, site, userName, password);
    std::lock_guard guard(lock_);
    for (const TJebHostSessionInfoRec& record : records_)
        if (record.AccountKey == key)
            return record.Index;
    return -1;
}

// Makes sure that the account has a record and hands out a copy of it. Changes to that copy reach
// the cache only through Update.
void TVeyLoginSessionManager::FindOrAdd(uint8_t providerId, const QString& site,
                                        const QString& userName, const QString& password,
                                        const QString& sessionText,
                                        TJebHostSessionInfoRec& record) {
    const QByteArray key = AccountKey(providerId, site, userName, password);
    std::lock_guard guard(lock_);
    TJebHostSessionInfoRec* found = nullptr;
    for (TJebHostSessionInfoRec& r : records_)
        if (r.AccountKey == key) {
            found = &r;
            break;
        }
    if (!found) {
        TJebHostSessionInfoRec added;
        // The index is the position in the list. Records are appended and never removed here, so
        // it stays right for as long as the process runs.
        added.Index = int32_t(records_.size());
        added.ProviderId = providerId;
        added.Site = site;
        added.UserName = userName;
        added.AccountKey = key;
        records_.append(added);
        // Taken after the append, which may move the records in memory.
        found = &records_.last();
    }
    // The text of a valid session wins over the caller's; the caller's text replaces only that of
    // a session not marked valid.
    if (!found->Valid)
        found->SessionText = sessionText;
    record = *found;
}

void TVeyLoginSessionManager::Update(const TJebHostSessionInfoRec& record) {
    std::lock_guard guard(lock_);
    // A record whose index lies outside the list is ignored.
    if (record.Index < 0 || record.Index >= records_.size())
        return;
    // Only text and validity are written back; account, site and key stay as FindOrAdd set them.
    records_[record.Index].SessionText = record.SessionText;
    records_[record.Index].Valid = record.Valid;
}

int32_t TVeyLoginSessionManager::Count() const {
    std::lock_guard guard(lock_);
    return int32_t(records_.size());
}

// ------------------------------------------------------------------- proxy

void SetDefaultProviderEnvironment(const TVeyProviderEnvironment& environment) {
    // Reaches only parsers built afterwards, since the constructor takes a copy.
    std::lock_guard guard(environmentLock);
    defaultEnvironment = environment;
}

TVeyProviderEnvironment DefaultProviderEnvironment() {
    std::lock_guard guard(environmentLock);
    return defaultEnvironment;
}

// ------------------------------------------------------------ construction

TVeyCommonParser::TVeyCommonParser() : environment_(DefaultProviderEnvironment()) {
    // A factory in the environment takes the place of the global one, here and for the fresh
    // callers of HttpGetStream.
    caller_ = environment_.NewCaller ? environment_.NewCaller() : GetHTTPCallerIntf();
    if (!caller_)
        throw Exception(QStringLiteral("no HTTP caller for the site provider"));
    caller_->KeepCookies();
    // Must precede the first request, so that Cancel can reach the caller through the shared
    // token.
    BindCaller(*caller_);
    caller_->SetUserAgent(kUserAgent);
    // This callback and those below hold a bare this, so they may run only while the object lives.
    caller_->SetOnProgress([this](int32_t& percent) { DoHTTPProgress(percent); });
    caller_->SetOnRedirect([this](const QString& url) {
        // The handler gets a copy; what it writes into target does not go back to the caller.
        QString target = url;
        DoHTTPRedirect(target);
    });
    caller_->SetTimeoutA(kConnectTimeout);
    caller_->SetTimeoutB(kReadTimeout);
    // Site pages lead through redirects to what the provider wants.
    caller_->SetHandleRedirects(true);

    parser_ = std::make_unique<TJebHTMLParser>();
    parser_->SetOnTag([this](const QString& tagName, int32_t position, bool& collectRaw,
                             bool& wantAlways, bool& mark, int32_t, QString& value,
                             const QString& name) {
        // The parser's order of arguments differs from the handler's. The parser's mark flag
        // arrives as the handler's fifth parameter, through which a provider asks for the text
        // after a tag.
        DoHTMLTag(tagName, position, name, value, mark, wantAlways, collectRaw);
    });
    parser_->SetOnText([this](const QString& tagName, const QString& name, int32_t, QString& text,
                              const QString& value) { DoHTMLText(tagName, name, value, text); });
    parser_->SetOnRaw([this](const QString& raw) { DoHTMLRaw(raw); });
    TVeyGeneral::ResetStatus();
}

// Defined here, where the included header makes TJebHTMLParser complete, as std::unique_ptr needs
// for deleting it.
TVeyCommonParser::~TVeyCommonParser() = default;

// Gives a caller the token shared by all callers of this object, so one store in Cancel reaches
// the lasting caller and a fresh one alike.
void TVeyCommonParser::BindCaller(IJebHTTPCaller& caller) {
    caller.SetCancelToken(token_);
}

// ------------------------------------------------------------------ cancel

bool TVeyCommonParser::IsCancelled() {
    return cancelled_.load();
}

bool TVeyCommonParser::Cancel() {
    // Only the first call does the work; later ones find the flag set and return at once.
    if (cancelled_.exchange(true))
        return true;
    token_->store(true);
    {
        // Marks the running operation as aborted. SetFailure respects this and does not replace
        // it.
        std::lock_guard guard(statusLock_);
        status_.Success = false;
        status_.ErrorCode = CodeAborted;
    }
    { std::lock_guard guard(waitLock_); }
    // Taking and dropping waitLock_ just above closes a gap: a sleeper that has tested cancelled_
    // but does not wait yet still holds that lock, so this wake-up cannot fall in between and be
    // lost.
    wake_.notify_all();
    // Disconnect is safe from another thread; a running request ends at once.
    if (caller_->IsConnected())
        caller_->Disconnect();
    return true;
}

// True when the whole time has passed, false when a cancel cut it short. Callers must stop on
// false.
bool TVeyCommonParser::Sleep(int32_t ms) {
    if (environment_.Sleep)
        return environment_.Sleep(ms) && !cancelled_.load();
    std::unique_lock guard(waitLock_);
    // With a condition, wait_for returns the condition's last value, true for a cancel, hence the
    // negation. A wake-up without a cancel goes on waiting.
    return !wake_.wait_for(guard, std::chrono::milliseconds(ms),
                           [this] { return cancelled_.load(); });
}

void TVeyCommonParser::Progress(int32_t percent) {
    // Remembered so that a provider can compare a new value with it and keep the bar from stepping
    // back.
    progressValue_ = percent;
    DoProgress(percent);
}

// ------------------------------------------------------------------ events

void TVeyCommonParser::SetUseProxy(const TVeyUseProxyRec& proxy) {
    useProxy_ = proxy;
}

void TVeyCommonParser::SetOnVerifyCode(TVeyCaptchaRequireEvent handler) {
    onVerifyCode_ = std::move(handler);
}

// ------------------------------------------------------- public operations

void TVeyCommonParser::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    // The first capability byte holds the bits for reading and posting, the second those for
    // deleting, uploading and the way categories are added. The return leaves before the
    // unsupported status is set.
    if (capabilities_[0] & CanGetUsersBlogs)
        return DoGetUsersBlogs(host, result);
    SetUnsupported();
}

void TVeyCommonParser::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    if (capabilities_[0] & CanGetCategories)
        return DoGetCategories(host, request, result);
    SetUnsupported();
}

void TVeyCommonParser::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    if (capabilities_[0] & CanGetPost)
        return DoGetPost(host, request, result);
    SetUnsupported();
}

void TVeyCommonParser::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    if (capabilities_[0] & CanGetRecentPosts)
        return DoGetRecentPosts(host, request, result);
    SetUnsupported();
}

void TVeyCommonParser::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    if (capabilities_[0] & CanNewPost)
        return DoNewPost(host, request, result);
    SetUnsupported();
}

void TVeyCommonParser::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    if (capabilities_[0] & CanEditPost)
        return DoEditPost(host, request, result);
    SetUnsupported();
}

bool TVeyCommonParser::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (capabilities_[1] & CanDeletePost)
        return DoDeletePost(host, request);
    SetUnsupported();
    // The operation returns a flag besides the status, so an unsupported delete must say false as
    // well.
    return false;
}

void TVeyCommonParser::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    if (capabilities_[1] & CanNewMediaObject)
        return DoNewMediaObject(host, request, result);
    SetUnsupported();
}

// Runs outside a post, so it sets up what AddCategories otherwise finds ready: host, blog id and
// blog URL. The outcome goes into result.Status as well as into the object's own status.
void TVeyCommonParser::NewCategory(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBANewCategoryInfoRec& request,
                                   TVeyCBANewCategoryResultRec& result) {
    // The starting assumption; it is replaced once a category has been made or an error reported.
    SetUnsupported();
    // Tells a provider's AddCategories that no sign-in has taken place yet. It must be cleared
    // again before the next operation.
    inNewCategory_ = true;
    host_ = host;
    blogIdText_ = request.BlogId;
    blogURLText_ = host.BlogURL;
    try {
        const QList<TVeyCBANewCategoryInfoRec> details{{QString(), request.ParentId, request.Name}};
        TVeyCBAGetCategoriesItemResultArray items;
        const bool created = (capabilities_[1] & UsesAddCategoriesEx)
                                 ? AddCategoriesEx(details, items)
                                 : AddCategories(details, items);
        // A success needs an item as well. If nothing was made and no error is set, as with the
        // base AddCategories, the result becomes "unsupported"; an error already reported stays.
        if (created && !items.isEmpty()) {
            result.Category = items.first();
            SetStatusNow(TVeyExecutionStatusRec{});
        } else if (Succeeded())
            SetUnsupported();
    } catch (const std::exception& e) {
        // A standard exception ends as a status, so the lines below still copy it out and clear
        // inNewCategory_.
        SetErrorFromException(e);
    }
    GetExecutionStatus(result.Status);
    inNewCategory_ = false;
}

// ------------------------------------------------------- base behaviours

bool TVeyCommonParser::IsSupportedImageFile(const QString& file) {
    if (!QFileInfo::exists(file))
        return false;
    const QString suffix = QStringLiteral(".") + QFileInfo(file).suffix();
    // Only the last suffix counts, and it is compared with its case: "a.b.png" passes, "a.PNG"
    // does not.
    for (const char* ext : {".jpg", ".jpeg", ".bmp", ".gif", ".png"})
        if (suffix == QLatin1String(ext))
            return true;
    return false;
}

// These handlers do nothing, so a provider overrides just the events it needs.
void TVeyCommonParser::DoHTMLTag(const QString&, int32_t, const QString&, QString&, bool&, bool&,
                                 bool&) {}
void TVeyCommonParser::DoHTMLText(const QString&, const QString&, const QString&, QString&) {}
void TVeyCommonParser::DoHTMLRaw(const QString&) {}

bool TVeyCommonParser::AddCategories(const QList<TVeyCBANewCategoryInfoRec>&,
                                     TVeyCBAGetCategoriesItemResultArray&) {
    // A clean status together with false says "nothing made, no error". NewCategory turns that
    // into "unsupported", while EnsureNewCategory lets the post go on.
    SetStatusNow(TVeyExecutionStatusRec{});
    return false;
}

bool TVeyCommonParser::AddCategoriesEx(const QList<TVeyCBANewCategoryInfoRec>&,
                                       TVeyCBAGetCategoriesItemResultArray&) {
    SetStatusNow(TVeyExecutionStatusRec{});
    return false;
}

// The Do defaults answer for a provider whose capability bit is set but which has no override.
void TVeyCommonParser::DoGetUsersBlogs(const TVeyCBACustomHostInfoRec&,
                                       TVeyCBAGetUsersBlogsResultRec&) {
    SetUnsupported();
}
void TVeyCommonParser::DoGetCategories(const TVeyCBACustomHostInfoRec&,
                                       const TVeyCBAGetCategoriesInfoRec&,
                                       TVeyCBAGetCategoriesResultRec&) {
    SetUnsupported();
}
void TVeyCommonParser::DoGetPost(const TVeyCBACustomHostInfoRec&, const TVeyCBAGetPostInfoRec&,
                                 TVeyCBAGetPostResultRec&) {
    SetUnsupported();
}
void TVeyCommonParser::DoGetRecentPosts(const TVeyCBACustomHostInfoRec&,
                                        const TVeyCBAGetRecentPostsInfoRec&,
                                        TVeyCBAGetRecentPostsResultRec&) {
    SetUnsupported();
}
void TVeyCommonParser::DoNewPost(const TVeyCBACustomHostInfoRec&, const TVeyCBANewPostInfoRec&,
                                 TVeyCBANewPostResultRec&) {
    SetUnsupported();
}
void TVeyCommonParser::DoEditPost(const TVeyCBACustomHostInfoRec&, const TVeyCBAEditPostInfoRec&,
                                  TVeyCBAEditPostResultRec&) {
    SetUnsupported();
}
bool TVeyCommonParser::DoDeletePost(const TVeyCBACustomHostInfoRec&,
                                    const TVeyCBADeletePostInfoRec&) {
    SetUnsupported();
    return false;
}
void TVeyCommonParser::DoNewMediaObject(const TVeyCBACustomHostInfoRec&,
                                        const TVeyCBANewMediaObjectInfoRec&,
                                        TVeyCBANewMediaObjectResultRec&) {
    SetUnsupported();
}

// ------------------------------------------------------------------ status

void TVeyCommonParser::SetFailure(uint8_t code, const QString& errorClass, const QString& message) {
    std::lock_guard guard(statusLock_);
    // Once Cancel has marked the operation as aborted, a failure reported later must not hide it.
    // An aborted status set without Cancel may still be replaced.
    if (!status_.Success && status_.ErrorCode == CodeAborted && cancelled_.load())
        return;
    status_ = TVeyExecutionStatusRec{false, code, errorClass, message};
}

void TVeyCommonParser::SetAbortedStatus() {
    std::lock_guard guard(statusLock_);
    // The error message is left as it was.
    status_.Success = false;
    status_.ErrorCode = CodeAborted;
    status_.ErrorClass = QStringLiteral("EJebAbortException");
}

void TVeyCommonParser::SetServerErrorStatus(uint8_t code) {
    QString message;
    {
        // The lock ends with this block, because SetFailure below takes it again.
        std::lock_guard guard(statusLock_);
        message = status_.ErrorMessage;
    }
    // Two codes have a text of their own; for the others the message already in the status is
    // kept.
    if (code == CodeCaptchaFailed)
        message = QStringLiteral("验证码取得失败！");
    else if (code == CodeNoBlogId)
        message = QStringLiteral("指定的博客ID取不到！");
    SetFailure(code, QStringLiteral("EJebServerError"), message);
}

void TVeyCommonParser::SetUnsupported() {
    SetFailure(CodeUnsupported, QStringLiteral("JebUnSupportedMethod"),
               QStringLiteral("just supported it later, thank you!"));
}

// Sets the failure itself, so a caller only has to return on false.
bool TVeyCommonParser::CheckBlogID(const QString& blogId) {
    if (!blogId.isEmpty())
        return true;
    SetServerErrorStatus(CodeNoBlogId);
    return false;
}

bool TVeyCommonParser::OpenPicture(QFile& file) {
    if (file.open(QIODevice::ReadOnly))
        return true;
    SetFailure(11, QStringLiteral("EJebStreamError"),
               QStringLiteral("The picture %1 cannot be read").arg(file.fileName()));
    return false;
}

// 0 is no proof of success: Record reports a failure without details under code 0 too. Succeeded
// is the test for that.
uint8_t TVeyCommonParser::LastCode() const {
    std::lock_guard guard(statusLock_);
    return status_.Success ? 0 : status_.ErrorCode;
}

bool TVeyCommonParser::Succeeded() const {
    std::lock_guard guard(statusLock_);
    return status_.Success;
}

// -------------------------------------------------------------------- HTTP

bool TVeyCommonParser::Record(IJebHTTPCaller& caller, bool ok) {
    if (ok)
        return true;
    TVeyExecutionStatusRec status;
    caller.GetLastError(status);
    // The call failed but the caller has no error recorded. A general failure is put in its place,
    // so that a false result does not meet a status of success.
    if (status.Success)
        status = TVeyExecutionStatusRec{false, 0, QStringLiteral("Exception"),
                                        QStringLiteral("The request failed")};
    SetExecutionStatus(status, status.ErrorClass, status.ErrorMessage);
    return false;
}

// Fetches an address into stream. A fresh caller serves one request apart from the lasting one and
// gets the cancel token, redirects and the proxy, but not the user agent, timeouts or callbacks
// set in the constructor.
bool TVeyCommonParser::HttpGetStream(const QString& url, QIODevice& stream, bool freshCaller) {
    ResetStatus();
    IPtr<IJebHTTPCaller> caller = caller_;
    if (freshCaller) {
        caller = environment_.NewCaller ? environment_.NewCaller() : GetHTTPCallerIntf();
        BindCaller(*caller);
        caller->SetHandleRedirects(true);
        // Kept after the request, because TempFileNameForResponse asks the caller that answered
        // for its content type. An ordinary request drops it again.
        fresh_ = caller;
    } else {
        fresh_ = {};
    }
    ApplyUseProxyToCaller(*caller, useProxy_, url);
    // A buffer is emptied and rewound, so a reused one holds only the new answer. Other devices
    // are written from wherever they stand.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    }
    return Record(*caller, caller->Get(url, &stream));
}

bool TVeyCommonParser::HttpGetText(const QString& url, bool freshCaller, QByteArray& bytes) {
    bytes.clear();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const bool ok = HttpGetStream(url, buffer, freshCaller);
    // Filled after a failure as well, with whatever had arrived by then.
    bytes = buffer.data();
    return ok;
}

// Saves an answer under a new temporary name. The file then belongs to the caller, who must delete
// it; file is empty whenever this returns false.
bool TVeyCommonParser::DownloadToTempFile(const QString& url, QString& file) {
    file.clear();
    QByteArray bytes;
    if (!HttpGetText(url, false, bytes))
        return false;
    // Can only follow the request, since the name depends on the answer's content type.
    if (!TempFileNameForResponse(file)) {
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("No temporary file for the answer of %1").arg(url));
        return false;
    }
    QFile out(file);
    // A write that stores fewer bytes than asked counts as a failure, and the partial file is
    // removed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        QFile::remove(file);
        file.clear();
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("The answer of %1 could not be saved").arg(url));
        return false;
    }
    return true;
}

bool TVeyCommonParser::TempFileNameForResponse(QString& file) {
    // fresh_ is set only if the last request used a caller of its own.
    const IPtr<IJebHTTPCaller>& caller = fresh_ ? fresh_ : caller_;
    QString extension = TJebLibUtils::GetExtByContentType(caller->GetContentType());
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // Without a usable content type the extension comes from the address: "/img/code.jpg?x=1"
    // loses its query, then its path, and "jpg" remains.
    if (extension.isEmpty()) {
        const QString path = lastURL_.section(QLatin1Char('?'), 0, 0);
        const QString last = path.section(QLatin1Char('/'), -1);
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            extension = last.mid(dot + 1);
    }
    // The server names the extension only: a name of ours, made anew.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // An extension such as "tar-gz" does not fit the pattern, and the file then gets none.
    if (!plain.match(extension).hasMatch())
        extension.clear();
    file = TJebLibUtils::GetTempFileNameExt(
        QStringLiteral("JEB"), extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    return !file.isEmpty();
}

bool TVeyCommonParser::HttpPostToStream(const QString& url, QIODevice& body, QIODevice& response) {
    ResetStatus();
    // Makes later questions about the answer go to the lasting caller, which sends each post.
    fresh_ = {};
    // A body that has just been written stands at its end, so it is rewound and sent from the
    // start.
    body.seek(0);
    if (auto* buffer = qobject_cast<QBuffer*>(&response)) {
        buffer->buffer().clear();
        buffer->seek(0);
    }
    lastURL_.clear();
    ApplyUseProxyToCaller(*caller_, useProxy_, url);
    return Record(*caller_, caller_->Post(url, &body, &response));
}

bool TVeyCommonParser::HttpPostStream(const QString& url, QIODevice& body, bool,
                                      QByteArray& bytes) {
    QBuffer response;
    response.open(QIODevice::ReadWrite);
    const bool ok = HttpPostToStream(url, body, response);
    bytes = response.data();
    return ok;
}

bool TVeyCommonParser::HttpPostText(const QString& url, const QString& body, bool flag,
                                    QByteArray& bytes) {
    // The form text goes out in the code page, not in UTF-8. The buffer below refers to this array
    // without copying it, so the array must live until the post is done.
    QByteArray data = EncodeToCodePage(body);
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    return HttpPostStream(url, stream, flag, bytes);
}

// ----------------------------------------------------------------- parsing

void TVeyCommonParser::ParseHTMLRaw(const QByteArray& bytes) {
    ResetStatus();
    // An empty page counts as success and raises no events, so a caller cannot tell it from a page
    // without matches.
    if (bytes.isEmpty())
        return;
    try {
        // Needed for each page, because StopParsing leaves the parser switched off.
        parser_->SetContinue(true);
        parser_->LoadBytes(bytes);
        parser_->Parse();
    } catch (const std::exception& e) {
        // Whatever the parser or a handler throws as a standard exception ends here as a status;
        // events delivered before it have already taken effect.
        SetError(ExceptionClassName(e), ExceptionMessage(e));
    }
}

// Takes text that has been decoded already, so the parser need not find out its character set.
// Otherwise it goes the way of ParseHTMLRaw.
void TVeyCommonParser::ParseHTMLText(const QString& text) {
    ResetStatus();
    if (text.isEmpty())
        return;
    try {
        parser_->SetContinue(true);
        parser_->LoadText(text);
        parser_->Parse();
    } catch (const std::exception& e) {
        SetError(ExceptionClassName(e), ExceptionMessage(e));
    }
}

void TVeyCommonParser::SetParserCharset(int32_t kind) {
    parser_->SetCharSet(kind);
}

// Meant for a handler that has found what it needs. The next parse call switches the parser on
// again.
void TVeyCommonParser::StopParsing() {
    parser_->SetContinue(false);
}

QString TVeyCommonParser::TextBetween(const QString& text, const QString& start, const QString& end,
                                      bool ignoreCase) {
    return TJebLibUtils::GetBetween(text, start, end, ignoreCase);
}

QString TVeyCommonParser::TextBetweenRaw(const QByteArray& bytes, const QString& start,
                                         const QString& end, bool ignoreCase) {
    return TJebLibUtils::GetBetweenRaw(bytes, start, end, ignoreCase);
}

// Counts from 1 and gives 0 for text that is absent: a match at index 4 gives 5, and indexOf's -1
// gives 0.
int32_t TVeyCommonParser::PosInPage(const QString& text, const QByteArray& bytes) {
    return int32_t(RawToText(bytes).indexOf(text) + 1);
}

// Tries UTF-8 first, because text in another code page seldom forms valid UTF-8. One decoding
// error sends the whole page through the code page instead. Plain ASCII comes out the same under
// UTF-8.
QString TVeyCommonParser::RawToText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeFromCodePage(bytes);
}

// ----------------------------------------------------------- login session

bool TVeyCommonParser::Reuse(const QString& site, const QString& userName, const QString& password,
                             QString& sessionText, const QString& loginURL) {
    // Two stores are asked: the caller for its login, then the cache for the session text. The
    // result speaks for the caller alone.
    const bool restored = caller_->RestoreLogin(providerId_, site, userName, password, loginURL);
    // Runs even if nothing was restored, because it fills session_, the record that SetLoginState
    // later writes back.
    TVeyLoginSessionManager::Instance().FindOrAdd(providerId_, site, userName, password,
                                                  sessionText, session_);
    // sessionText changes only for a session known to be valid; otherwise the caller keeps its
    // own.
    if (session_.Valid)
        sessionText = session_.SessionText;
    return restored;
}

bool TVeyCommonParser::ReuseLoginSession(const QString& userName, const QString& password,
                                         QString& sessionText, const QString& loginURL) {
    // An empty site gives one login for each account of the provider; ReuseSiteLoginSession keeps
    // one for each site.
    return Reuse(QString(), userName, password, sessionText, loginURL);
}

bool TVeyCommonParser::ReuseSiteLoginSession(const QString& site, const QString& userName,
                                             const QString& password, QString& sessionText,
                                             const QString& loginURL) {
    return Reuse(site, userName, password, sessionText, loginURL);
}

// Must follow a Reuse call for the same account, since session_ names the cache record to update.
// The text argument goes to the caller only; the cache receives the member sessionText_.
void TVeyCommonParser::SetLoginState(bool loggedIn, const QString& text) {
    caller_->SetLoginState(loggedIn, text);
    session_.Valid = loggedIn;
    session_.SessionText = sessionText_;
    TVeyLoginSessionManager::Instance().Update(session_);
}

// ----------------------------------------------------------------- captcha

void TVeyCommonParser::FireVerifyCode(TVeyVerifyCodeInfoRec& info, uint8_t& answer) {
    // 0 stands for an abort, so without a handler the request for a code ends as aborted.
    answer = 0;
    if (onVerifyCode_) {
        TKibVerifyCodeReturnInfoRec reply;
        reply.VerifyInfo = info;
        onVerifyCode_(info, reply);
        answer = reply.Answer;
        // The handler may write the code into info or into its reply; the one in info comes first.
        if (info.VerifyCode.isEmpty())
            info.VerifyCode = reply.VerifyInfo.VerifyCode;
        // A code typed with a blank around it is still the code.
        info.VerifyCode = info.VerifyCode.trimmed();
    }
    // 0 sets the aborted status and 3 the captcha failure. Other answers leave the status alone
    // for RequestVerifyCode to judge.
    verifyCodeAborted_ = answer == 0;
    if (answer == 0)
        SetAbortedStatus();
    else if (answer == 3)
        SetServerErrorStatus(CodeCaptchaFailed);
}

// Shows the user a code picture and returns true with a code that is not empty. There are two
// attempts; a failed download, an unsupported picture or an empty code uses one up.
bool TVeyCommonParser::RequestVerifyCode(const QString& url, TVeyVerifyCodeInfoRec& info) {
    bool result = false;
    int32_t attempt = 0;
    while (attempt <= 1) {
        // Starts from the argument in each round, so with an empty url each round asks the
        // provider for an address again, up to twice.
        QString imageURL = url;
        for (int i = 0; i < 2 && imageURL.isEmpty(); ++i)
            GetVerifyCodeURL(imageURL);
        info.ImageURL = imageURL;
        if (imageURL.isEmpty())
            break;
        info.Param2 = 0;
        info.Param3 = 0;
        (void)DownloadToTempFile(imageURL, info.ImageFile);
        int32_t next = attempt + 1;
        if (Succeeded() && IsSupportedImageFile(info.ImageFile)) {
            uint8_t answer = 0;
            info.VerifyCode.clear();
            FireVerifyCode(info, answer);
            // Answered: the picture has served.
            QFile::remove(info.ImageFile);
            if (answer == 2) {
                // Answer 2 repeats the round without using up an attempt, so the user may ask for
                // another picture as often as needed.
                next = attempt;
            } else if (answer == 0 || answer == 3) {
                // FireVerifyCode has set the status for both answers already.
                break;
            } else {
                result = !info.VerifyCode.isEmpty();
                if (result)
                    break;
                // Marks an empty code as a failure with the message at hand. The lambda gives up
                // the status lock before SetFailure takes it.
                SetFailure(CodeCaptchaFailed, QStringLiteral("EJebServerError"), [this] {
                    std::lock_guard guard(statusLock_);
                    return status_.ErrorMessage;
                }());
            }
        } else if (!info.ImageFile.isEmpty()) {
            // A file that was saved but cannot be shown as a picture is removed here; one that was
            // shown is removed above.
            QFile::remove(info.ImageFile);
        }
        attempt = next;
        // Keeps a cancelled operation from fetching another picture.
        if (cancelled_.load())
            break;
    }
    return result;
}

bool TVeyCommonParser::RequestTypedCode(QString& code) {
    TVeyVerifyCodeInfoRec info;
    info.VerifyKind = 2;
    // On failure code keeps its old content and the status gives the reason.
    if (!RequestVerifyCode(QString(), info))
        return false;
    code = info.VerifyCode;
    return true;
}

bool TVeyCommonParser::RequestVerifyCodeEx(TVeyVerifyCodeInfoRec& info) {
    return RequestVerifyCode(QString(), info);
}

// ---------------------------------------------------------------- values

void TVeyCommonParser::SetValuesText(const QString& text) {
    // Replaces the old values entirely, so text without a usable line leaves none.
    values_.clear();
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=", or with nothing in front of it, is passed over; so is one whose key
        // is no number, further down.
        if (eq <= 0)
            continue;
        bool ok = false;
        const int32_t key = line.left(eq).trimmed().toInt(&ok);
        // Only the first "=" divides: "1=&postad=0" gives key 1 and the value "&postad=0". If a
        // key comes twice, the later line wins.
        if (ok)
            values_[key] = line.mid(eq + 1);
    }
}

// Writes the lines that SetValuesText reads. A value with a line break in it would not come back
// whole, since the break ends its line.
QString TVeyCommonParser::GetValuesText() const {
    QStringList lines;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        lines << QString::number(it.key()) + QLatin1Char('=') + it.value();
    return lines.join(QStringLiteral("\r\n"));
}

// ------------------------------------------------------- text and numbers

QString TVeyCommonParser::TextMD5(const QString& text) {
    // The digest is taken over the code page bytes, so Chinese text gives another result than its
    // UTF-8 form would. It comes out as 32 hex digits in upper case.
    return QString::fromLatin1(
        QCryptographicHash::hash(EncodeToCodePage(text), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

// Base64 may hold "+", "/" and "=", which mean something else in an address; they become %2b, %2f
// and %3d.
QString TVeyCommonParser::Base64URLEncode(const QString& text) {
    const QString base64 = QString::fromLatin1(EncodeToCodePage(text).toBase64());
    return URLEncodeText(base64, false);
}

// Encodes byte by byte, in the form style: a blank becomes "+" and other bytes take lower-case
// hex. As UTF-8, "a b&中" gives a+b%26%e4%b8%ad; through the code page the last character has other
// bytes.
QString TVeyCommonParser::URLEncodeText(const QString& text, bool utf8) {
    // Every character counts: a password may begin or end with a blank.
    if (text.isEmpty())
        return {};
    const QByteArray bytes = utf8 ? text.toUtf8() : EncodeToCodePage(text);
    static const QByteArray kept = "!$'()*-.@_";
    QString out;
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and give
        // wrong hex.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            kept.contains(c))
            out += QLatin1Char(c);
        else if (c == ' ')
            out += QLatin1Char('+');
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Tells whether an http or https address leads to one of the given hosts, or to one of the domains
// or a name below it. Empty entries match nothing.
bool TVeyCommonParser::OnSiteHosts(const QString& url, const QStringList& hosts,
                                   const QStringList& domains) {
    const QUrl address(url.trimmed());
    const QString scheme = address.scheme().toLower();
    const QString host = address.host().toLower();
    if (!address.isValid() || host.isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Entries may be bare names or full settings with a scheme; both come down to the host name in
    // lower case.
    const auto nameOf = [](const QString& text) {
        return text.contains(QLatin1String("://")) ? QUrl(text).host().toLower()
                                                   : text.trimmed().toLower();
    };
    for (const QString& each : hosts)
        if (!each.isEmpty() && host == nameOf(each))
            return true;
    for (const QString& each : domains) {
        const QString domain = nameOf(each);
        // The dot matters: "blog.example.com" lies below "example.com", while "myexample.com" does
        // not.
        if (!domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain)))
            return true;
    }
    return false;
}

// Reads the pages after the first, which the caller has read itself. It ends when enough posts are
// there, when a page adds none, or at the last page or kMaxListPages. Only a failed read gives
// false.
bool TVeyCommonParser::ReadListPages(
    int32_t namedPages, const std::function<qsizetype()>& posts, const std::function<bool()>& full,
    const std::function<bool(int32_t page)>& read,
    const std::function<void(int32_t page, int32_t pages)>& report) {
    const int32_t pages = std::min(namedPages, kMaxListPages);
    for (int32_t page = 2; page <= pages; ++page) {
        if (full())
            return true;
        const qsizetype before = posts();
        if (!read(page))
            return false;
        if (report)
            report(page, pages);
        // A page that brought nothing new ends the list, even if the pager named more pages.
        if (posts() == before)
            return true;
    }
    return true;
}

// Gives a number from 0 to range - 1.
uint32_t TVeyCommonParser::RandomNumber(uint32_t range) {
    // Must come first, because the remainder below would divide by zero.
    if (range == 0)
        return 0;
    if (environment_.Random)
        return environment_.Random(range) % range;
    // Without a hook, bounded already keeps below range; the hook's number is brought there by the
    // remainder.
    return QRandomGenerator::global()->bounded(range);
}

QString TVeyCommonParser::RandomFloatText() {
    // The hook is asked for a whole number below 1000000000, so 123456789 becomes 0.123456789.
    const double value = environment_.Random ? environment_.Random(1000000000u) / 1e9
                                             : QRandomGenerator::global()->generateDouble();
    return QString::number(value, 'g', 15);
}

// Gives the current time if either part is invalid, such as 30 February or 25:00.
TDateTime TVeyCommonParser::DateTimeOrNow(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, time));
}

// The environment's clock comes first, so whatever falls back on the current time follows it.
TDateTime TVeyCommonParser::NowValue() {
    return DateTimeFromQDateTime(environment_.Now ? environment_.Now()
                                                  : QDateTime::currentDateTime());
}

TDateTime TVeyCommonParser::DateOrNow(TDateTime date) {
    return IsNoDateTime(date) ? NowValue() : date;
}

QString TVeyCommonParser::DateTimeToUnixMsText(TDateTime date) {
    const QDateTime local = QDateTimeFromDateTime(date);
    return QString::number(local.toMSecsSinceEpoch());
}

bool TVeyCommonParser::SameTextIgnoreCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A missing file gives 0 and cannot be told from an empty one.
int64_t TVeyCommonParser::GetFileSize(const QString& file) {
    const QFileInfo info(file);
    return info.exists() ? info.size() : 0;
}

bool TVeyCommonParser::FileSizeAtLeast(const QString& file, int64_t limit) {
    return GetFileSize(file) >= limit;
}

// ------------------------------------------------- posts and categories

bool TVeyCommonParser::FindRecentPost(const QString& blogId, const QString& match, int32_t kind,
                                      const TVeyCBACustomHostInfoRec& host, TDateTime date,
                                      TVeyCBAPostInfoRec& post) {
    // A post with a positive date is not searched for at all.
    if (!IsNoDateTime(date) && date > 0)
        return false;
    TVeyCBAGetRecentPostsResultRec recent;
    // Only the ten latest posts are looked at; an older match is not found.
    GetRecentPosts(host, {blogId, 10}, recent);
    if (!Succeeded())
        return false;
    for (const TVeyCBAPostInfoRec& candidate : recent.Posts) {
        // kind picks the field that must equal match: 1 the title, 14 the link, 17 the post id.
        // Any other kind gives false at the first candidate.
        const QString& field = kind == 1    ? candidate.Title
                               : kind == 14 ? candidate.Link
                                            : candidate.PostId;
        if (kind != 1 && kind != 14 && kind != 17)
            return false;
        if (field == match) {
            post = candidate;
            return true;
        }
    }
    return false;
}

// True means that the post has a category, its own or one made here from the first extra name.
// False means that it has none, and callers send their value for that.
bool TVeyCommonParser::EnsureNewCategory(TVeyCBAPostInfoRec& post,
                                         TVeyCBAGetCategoriesItemResultArray& created) {
    // Trimmed before the test, so a name of blanks counts as none.
    post.FirstCategory = post.FirstCategory.trimmed();
    post.FirstCategoryId = post.FirstCategoryId.trimmed();
    if (Valid(post.FirstCategory) || Valid(post.FirstCategoryId))
        return true;
    if (post.ExtraCategoryNames.isEmpty())
        return false;
    // There may be fewer parent ids than names, and value(0) then gives an empty one. The test
    // above has made sure that first() has a name.
    const QList<TVeyCBANewCategoryInfoRec> details{
        {QString(), post.ExtraCategoryIds.value(0), post.ExtraCategoryNames.first()}};
    if (AddCategories(details, created) && !created.isEmpty()) {
        post.FirstCategory = created.first().Name;
        post.FirstCategoryId = created.first().CategoryId;
        return true;
    }
    // The post goes on without a category.
    SetStatusNow(TVeyExecutionStatusRec{});
    // The status was cleared just above, so a category that could not be made does not count as a
    // failure of the post.
    return false;
}

// Copies the categories whose name neither equals text, whatever its case, nor contains it in the
// same case. With "News", both "news" and "Newsletter" go while "my newspaper" stays. An empty
// text drops all, since each name contains it.
void TVeyCommonParser::FilterCategories(const QString& text,
                                        const TVeyCBAGetCategoriesResultRec& source,
                                        TVeyCBAGetCategoriesResultRec& dest) {
    dest.Text = source.Text;
    // source and dest must be different objects, or this would empty the list that is about to be
    // read.
    dest.Categories.clear();
    for (const TVeyCBAGetCategoriesItemResultRec& item : source.Categories)
        if (item.Name.compare(text, Qt::CaseInsensitive) != 0 && !item.Name.contains(text))
            dest.Categories.append(item);
}
