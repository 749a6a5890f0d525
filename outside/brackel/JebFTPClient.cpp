/*
 * Runs FTP requests through libcurl and offers them to the program as work that can be cancelled.
 * TJebFTPClient turns a path into a TRequest, Run carries it out on a fresh handle while the
 * callbacks fill a TTransfer, and ResultOf turns libcurl's code and the server's last reply into a
 * result record. TJebFTPClientWork builds a client for each request: tests and folder listings run
 * on worker threads and answer through events, while transfers block their caller. A TFTPJob ties
 * a request to its client so that another thread can cancel it; Progress polls the client's flag
 * during a call.
 */
#include "JebFTPClient.h"

#include "BrackelCurl.h"
#include "BrackelGuardedEvent.h"
#include "BrackelLog.h"
#include "IniFile.h"
#include "JebFTPWorkIntf.h"
#include "JebHTTPCaller.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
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

// Names tried as folders when only NLST answers: each costs a connection.
constexpr qsizetype kMaxFolderTries = 100;

// State of one curl_easy_perform, handed to the callbacks as their user pointer. The pointers are
// borrowed and must outlive that call. Run and FetchOverWeb fill the first members by position, so
// their order matters.
struct TTransfer {
    QByteArray* Body = nullptr;
    const QByteArray* Upload = nullptr;
    qsizetype Sent = 0;
    QByteArray LastReply;
    // Must be set before a transfer starts: Progress dereferences it without a test.
    std::atomic<bool>* Cancelled = nullptr;
    QIODevice* Source = nullptr;  // a file sent as it is read
    // A TLS probe stops at the first reply after the handshake.
    bool StopAfterTls = false;
    // Set once the server has answered 234, the reply that agrees to start TLS. The handshake
    // comes after that reply, so this alone proves nothing about the certificate.
    bool TlsAccepted = false;
    bool TlsVerified = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    // Without a Body the bytes are dropped but still counted as taken. Any count other than size *
    // count would make libcurl end the transfer with a write error.
    if (transfer->Body)
        transfer->Body->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    // Source wins over Upload. Run installs this callback when at least one of the two is set, so
    // Upload is not null once Source is.
    if (transfer->Source) {
        const qint64 read = transfer->Source->read(buffer, static_cast<qint64>(size * count));
        // A read error is -1; cast to size_t it would pass for a huge count, so it becomes
        // libcurl's abort code. A read of 0 means the end of the upload.
        return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
    }
    const qsizetype left = transfer->Upload->size() - transfer->Sent;
    // With 10 bytes to send and room for 4, the calls hand over 4, 4 and 2 bytes; the next finds
    // nothing left and returns 0, which tells libcurl that the upload is complete.
    const auto chunk = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    memcpy(buffer, transfer->Upload->constData() + transfer->Sent, static_cast<size_t>(chunk));
    transfer->Sent += chunk;
    return static_cast<size_t>(chunk);
}

// Replies of the server: the last complete line is what the user sees.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    // The data has no closing NUL, so its length is passed along. Trimming takes off the CR LF,
    // which would otherwise end up in LastReply and in the messages built from it.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.isEmpty())
        return size * count;
    // Replies of a probe, in order: the greeting leaves TlsAccepted false, "234 ..." sets it, and
    // the next reply can arrive only over the finished TLS connection. Returning 0 there makes
    // libcurl stop with an error, so Run looks at TlsVerified before it looks at the code.
    // LastReply still holds the 234 line.
    if (transfer->StopAfterTls) {
        if (transfer->TlsAccepted) {
            // The handshake and the certificate passed: no login is needed.
            transfer->TlsVerified = true;
            return 0;
        }
        transfer->TlsAccepted = line.startsWith("234");
    }
    transfer->LastReply = line;
    return size * count;
}

// A value other than 0 makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, which ResultOf
// reports as cancelled. The flag is atomic because another thread sets it while this one is inside
// libcurl.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TTransfer*>(user)->Cancelled->load() ? 1 : 0;
}

// The three-digit code of a reply line, 0 for none.
int ReplyCode(const QByteArray& reply) {
    // "530 Login incorrect" gives 530 and "230-Welcome" gives 230; a line of text such as
    // "Welcome" fails the conversion and gives 0.
    if (reply.size() < 3)
        return 0;
    bool ok = false;
    const int code = reply.left(3).toInt(&ok);
    return ok ? code : 0;
}

// 4xx replies are temporary refusals and 5xx permanent ones. An absent reply has code 0 and is no
// refusal.
bool IsRefusal(const QByteArray& reply) {
    const int code = ReplyCode(reply);
    return code >= 400 && code < 600;
}

// A server that takes no login or data in the clear says so: RFC 4217 gives
// 534 and 522; servers also refuse the login with 530 or 550 and a text that
// names TLS. Only a refused login is read for the words: other replies may
// quote a file name.
bool DemandsTls(CURLcode code, const QByteArray& reply) {
    const int replyCode = ReplyCode(reply);
    if (replyCode == 534 || replyCode == 522)
        return true;
    if (code != CURLE_LOGIN_DENIED || !IsRefusal(reply))
        return false;
    // A login refused with "530 Please use TLS" matches. "550 tls.txt: not found" to a request for
    // a file does not get this far, since its code is not CURLE_LOGIN_DENIED. The word boundaries
    // keep out words that merely contain "ssl" or "tls".
    static const QRegularExpression words(QStringLiteral(R"(\b(tls|ssl|encrypt\w*)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(QString::fromUtf8(reply.mid(3))).hasMatch();
}

QString Answered(const QByteArray& reply) {
    return QStringLiteral(" The FTP server answered: \"%1\"").arg(QString::fromUtf8(reply));
}

// What failed, in the words of this program; the server's reply follows.
QString Sentence(CURLcode code) {
    // Serves the codes that ResultOf has no complete message for. CURLE_QUOTE_ERROR can speak of
    // removing a file because Remove is the one request that sends a quoted command.
    switch (code) {
        case CURLE_REMOTE_ACCESS_DENIED:
            return QStringLiteral("The folder cannot be opened.");
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return QStringLiteral("The file or folder was not found.");
        case CURLE_UPLOAD_FAILED:
            return QStringLiteral("The file could not be stored.");
        case CURLE_QUOTE_ERROR:
            return QStringLiteral("The file could not be removed.");
        case CURLE_FTP_COULDNT_RETR_FILE:
            return QStringLiteral("The folder could not be listed.");
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
            return QStringLiteral("The FTP server's data connection could not be opened.");
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return QStringLiteral("The connection to the FTP server was lost.");
        default:
            return QStringLiteral("The FTP request failed.");
    }
}

// Builds the result from three sources: libcurl's code picks the kind, the server's last reply
// goes into Text whatever the outcome, and detail, libcurl's error buffer, may be null or empty.
// Pass tls as true when TLS was already asked for, so that the user is not told to choose it.
TJebFTPResultRec ResultOf(CURLcode code, const QByteArray& lastReply, const char* detail,
                          bool tls = false) {
    TJebFTPResultRec result;
    result.Text = QString::fromUtf8(lastReply);
    // The reply is quoted only if it refuses something. After a lost connection the last reply may
    // be a cheerful "226 Transfer complete", which would explain nothing.
    const QString said = IsRefusal(lastReply) ? Answered(lastReply) : QString();
    const QString curlText = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    // Comes before the switch because many servers refuse a clear login with 530, which libcurl
    // reports as CURLE_LOGIN_DENIED: the user would be told to check a password that may be right.
    if (!tls && code != CURLE_OK && code != CURLE_ABORTED_BY_CALLBACK &&
        DemandsTls(code, lastReply)) {
        result.Code = kJebFTPTLSRequired;
        result.Message = QStringLiteral("The FTP server demands TLS: choose \"FTP with TLS "
                                        "(explicit)\" for this storage.") +
                         said;
        return result;
    }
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
            result.Message = QStringLiteral("The FTP server's name could not be found: %1")
                                 .arg(curlText);
            return result;
        case CURLE_COULDNT_CONNECT:
            result.Code = kJebFTPNoConnection;
            result.Message = curlText;
            return result;
        case CURLE_OPERATION_TIMEDOUT:
            result.Code = kJebFTPTimedOut;
            // An empty reply means that not even the greeting came; otherwise the server was there
            // and fell silent later.
            result.Message = lastReply.isEmpty()
                                 ? QStringLiteral("The FTP server did not answer.")
                                 : QStringLiteral("The FTP server stopped answering.");
            return result;
        case CURLE_ABORTED_BY_CALLBACK:
            result.Code = kJebFTPCancelled;
            result.Message = QStringLiteral("Cancelled.");
            return result;
        case CURLE_USE_SSL_FAILED:
            result.Code = kJebFTPTLSNotOffered;
            result.Message = QStringLiteral("The FTP server does not offer TLS.") + said;
            return result;
        case CURLE_PEER_FAILED_VERIFICATION:
            result.Code = kJebFTPFailed;
            result.Message =
                QStringLiteral("The FTP server's certificate is not trusted (%1). If the server "
                               "uses a certificate of its own, name it as the certificate to "
                               "trust in the storage's server settings.")
                    .arg(curlText);
            return result;
        case CURLE_SSL_CONNECT_ERROR:
            result.Code = kJebFTPFailed;
            result.Message =
                QStringLiteral("The TLS connection to the FTP server failed: %1").arg(curlText);
            return result;
        // These codes get their message after the switch. For CURLE_REMOTE_ACCESS_DENIED with "550
        // Permission denied" it reads: The folder cannot be opened. The FTP server answered: "550
        // Permission denied".
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
            result.Code = kJebFTPAccessDenied;
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            result.Code = kJebFTPConnectionLost;
            break;
        default:
            result.Code = kJebFTPFailed;
            break;
    }
    // libcurl's own text may tell of an earlier step; the server's reply
    // says why this one was refused.
    result.Message = said.isEmpty() ? Sentence(code) + u' ' + curlText : Sentence(code) + said;
    return result;
}

// CR and LF end an FTP command and NUL ends a C string: either would let a
// name or a password send commands of its own.
bool IsSafeText(const QString& text) {
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

// For requests turned down here before the server is asked: Text stays empty, as there is no
// reply.
TJebFTPResultRec Refused(const QString& message) {
    return {kJebFTPFailed, QString(), message};
}

// Nothing for a path that may go to the server, else why not. Dot segments
// would be resolved before the server sees them, and a file would land
// outside the storage folder.
QString PathProblem(const QString& path, const char* what) {
    // The name goes into the message with NUL and line breaks turned into blanks, so that the
    // message stays on one line. Both values go through a single arg call, so a "%1" inside a name
    // is not replaced in turn.
    if (!IsSafeText(path))
        return QStringLiteral("The %1 name \"%2\" holds a line break or a NUL character, which "
                              "FTP cannot carry.")
            .arg(QString::fromLatin1(what), QString(path).replace(QChar(0), u' ').simplified());
    // Compares whole segments: "/a/../b" is refused, while "/a/..b" and "/a/b.txt" pass. Empty
    // segments are skipped here as in UrlOf, so "/a//b" counts as "/a/b".
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts))
        if (part == u'.' || part == QStringLiteral(".."))
            return QStringLiteral("The %1 name \"%2\" holds \".\" or \"..\": a storage folder is "
                                  "named from the server's root, without them.")
                .arg(QString::fromLatin1(what), path);
    return {};
}

QString AccountProblem(const TJebFTPAccountRec& account) {
    // Holds references into account, so the table must not outlive this call. The CA file is left
    // out because it names a local file and is not sent to the server.
    const struct {
        const QString& Text;
        const char* Name;
    } fields[] = {{account.Host, "FTP server name"},
                  {account.UserName, "user name"},
                  {account.Password, "password"}};
    for (const auto& field : fields)
        if (!IsSafeText(field.Text))
            return QStringLiteral("The %1 holds a line break or a NUL character, which FTP "
                                  "cannot carry.")
                .arg(QString::fromLatin1(field.Name));
    return {};
}

}  // namespace

// What sets one request apart from another; Run adds the account, time-outs and callbacks. The
// pointers are borrowed until Run returns. Run tests the modes in a fixed order: upload, then
// NLST, then ListCommand, and with none of them it signs in and enters the folder without a
// transfer.
struct TJebFTPClient::TRequest {
    QByteArray Url;
    QByteArray* Body = nullptr;
    const QByteArray* Upload = nullptr;
    QIODevice* Source = nullptr;
    // Sent as it stands once the folder of Url has been entered; the text must already be free of
    // line breaks.
    QByteArray AfterCommand;
    const char* ListCommand = nullptr;  // MLSD or LIST; none: no data connection
    bool NamesOnly = false;             // NLST
    bool ProbeTls = false;
};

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

// "/a/b/" gives "/a", "a/b" gives "a", and "/a", "a", "/" and an empty path give "/".
QString TJebFTPClient::ParentPath(const QString& folder) {
    QString path = folder.trimmed();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

// An empty folder means the root: "" and "x" give "/x", while "/a" and "/a/" both give "/a/x". The
// name is added unchecked, so callers test it or the joined path.
QString TJebFTPClient::JoinPath(const QString& folder, const QString& name) {
    QString base = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + name;
}

// Reads the two common forms of LIST output. Recognised becomes true as soon as one line fits,
// plain files included: a folder that holds just files is then known to have no subfolders, and
// ListDirectories need not try each name.
TJebFTPListingRec TJebFTPClient::ParseListing(const QByteArray& body) {
    // Type and permissions, then anything up to the date; the name follows
    // the time or year after one blank.
    static const QRegularExpression unix(QStringLiteral(
        R"(^([dl\-bcps])[rwxsStTl\-]{9}\S*\s+.*?\s[A-Za-z]{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    static const QRegularExpression dos(QStringLiteral(
        R"(^\d{1,2}-\d{1,2}-\d{2,4}\s+\d{1,2}:\d{2}\s*(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));
    TJebFTPListingRec listing;
    for (const QByteArray& raw : body.split('\n')) {
        QString line = QString::fromUtf8(raw);
        while (line.endsWith(u'\r'))
            line.chop(1);
        // The "total 12" line that opens a Unix listing fits neither form and says nothing about
        // an entry.
        if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("total ")))
            continue;
        // "drwxr-xr-x 2 u g 4096 Jan 5 12:30 my photos" gives type "d" and the name "my photos".
        // Exactly one blank is taken after the time, so further blanks count as part of the name.
        if (const QRegularExpressionMatch m = unix.match(line); m.hasMatch()) {
            listing.Recognised = true;
            const QChar type = m.captured(1).at(0);
            QString name = m.captured(2);
            // From "www -> web/site" only "www" is kept. This must come before the test for a
            // slash, or a link would be dropped for the slash in its target.
            if (type == u'l') {
                const qsizetype arrow = name.indexOf(QStringLiteral(" -> "));
                if (arrow > 0)
                    name.truncate(arrow);
            }
            if (name == u'.' || name == QStringLiteral("..") || name.contains(u'/'))
                continue;
            // Folders are certain, but a link may lead to a file, so it goes into its own list for
            // ListDirectories to try. Other types are passed over.
            if (type == u'd')
                listing.Folders.append(name);
            else if (type == u'l')
                listing.Links.append(name);
        } else if (const QRegularExpressionMatch d = dos.match(line); d.hasMatch()) {
            listing.Recognised = true;
            const QString name = d.captured(2);
            // "01-31-24 09:15AM <DIR> photos" adds "photos". For a file the same column holds its
            // size, so the line only helps to recognise the form.
            if (d.captured(1) == QStringLiteral("<DIR>") && name != u'.' &&
                name != QStringLiteral("..") && !name.contains(u'/'))
                listing.Folders.append(name);
        }
    }
    return listing;
}

QByteArray TJebFTPClient::UrlOf(const QString& path, bool folder) const {
    // Every segment is encoded, so a name cannot reach the command line raw.
    QByteArray url = "ftp://" + QUrl::toAce(host_) + ':' + QByteArray::number(account_.Port);
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        url += '/' + QUrl::toPercentEncoding(part);
    // The closing slash decides how libcurl reads the URL: with it every segment is a folder to
    // enter, without it the last one is a file. "/a b/c" ends as "/a%20b/c/" for a folder and
    // "/a%20b/c" for a file.
    if (folder || parts.isEmpty())
        url += '/';
    return url;
}

// Carries out one request and blocks until it ends. Each call has its own handle and so connects
// and signs in anew; nothing but account_, host_, tls_ and cancelled_ carries over. It does not
// reset cancelled_, so a cancel set earlier also stops the calls after it.
TJebFTPResultRec TJebFTPClient::Run(const TRequest& request) {
    if (const QString problem = AccountProblem(account_); !problem.isEmpty())
        return Refused(problem);
    TCurlEasy easy(curl_easy_init());
    if (!easy)
        return Refused(QStringLiteral("The FTP connection could not be set up."));
    CURL* h = easy.get();
    TTransfer transfer{request.Body, request.Upload, 0, QByteArray(), &cancelled_, request.Source};
    transfer.StopAfterTls = request.ProbeTls;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray user = account_.UserName.toUtf8();
    const QByteArray password = account_.Password.toUtf8();
    const QByteArray caFile = account_.CAFile.toUtf8();
    // libcurl keeps a pointer to this list instead of a copy, so it has to live until
    // curl_easy_perform has returned.
    TCurlSList quote;
    GuardLoopbackOnly(h);
    curl_easy_setopt(h, CURLOPT_URL, request.Url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    // Clients run on several threads, and libcurl must not use signals for its time-outs there.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Connecting, waiting for a reply and a stalled transfer are timed one by one. The whole has
    // no limit, so a large file may take as long as it keeps moving.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, account_.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_FTP_RESPONSE_TIMEOUT, account_.TimeoutSeconds);
    // A transfer that moves no byte for the reply time-out has stopped; a
    // slow one goes on.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, account_.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    // libcurl leaves the progress callback alone by default; without this line a cancel would have
    // no effect on a running call.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (!account_.Passive)
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    if (tls_ || request.ProbeTls) {
        // CURLUSESSL_ALL makes TLS a condition for commands and data alike: if the server refuses
        // it, the call fails with CURLE_USE_SSL_FAILED before the password is sent, instead of
        // going on in the clear.
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // A named file takes the place of libcurl's default CA bundle; an empty name leaves the
        // default in use.
        if (!caFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    }
    if (request.Upload || request.Source) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(h, CURLOPT_READDATA, &transfer);
        // With the length known, libcurl reports an upload that ends short as an error. It is the
        // full size of Source, so the device has to stand at its start.
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.Source ? request.Source->size()
                                                                : request.Upload->size()));
    } else if (request.NamesOnly) {
        curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    } else if (request.ListCommand) {
        // Takes the place of libcurl's own LIST command; the output is passed to WriteBody
        // unparsed.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.ListCommand);
    } else {
        // No data connection is opened: libcurl signs in and enters the folders of the URL. This
        // is all CheckFolder needs, and Remove and ProbeTLS build on it.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
    if (!request.AfterCommand.isEmpty()) {
        quote.Add(request.AfterCommand);
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, quote.Get());
    }
    const CURLcode code = curl_easy_perform(h);
    // A probe that succeeds ends with an error code, because ReadHeader broke it off on purpose.
    // Checking the code first would report it as a failure.
    if (request.ProbeTls && transfer.TlsVerified)
        return {kJebFTPConnected, QString::fromUtf8(transfer.LastReply), QString()};
    if (code != CURLE_OK)
        qCDebug(lcBrackel) << "FTP call to" << host_ << "ended:" << curl_easy_strerror(code)
                           << transfer.LastReply;
    return ResultOf(code, transfer.LastReply, error, tls_ || request.ProbeTls);
}

TJebFTPResultRec TJebFTPClient::List(const QString& folder, const char* command,
                                     QByteArray& body) {
    // WriteBody appends, and ListDirectories passes the same buffer for up to three commands;
    // without clearing it, output of a failed command would be read with the next.
    body.clear();
    TRequest request;
    request.Url = UrlOf(folder, true);
    request.Body = &body;
    request.ListCommand = command;
    request.NamesOnly = command == nullptr;
    return Run(request);
}

namespace {

// The server does not know the listing command: the next one may do.
bool NotImplemented(const TJebFTPResultRec& result) {
    // Tells "try another command" from a final answer. 500, 501, 502 and 504 concern the command
    // or its parameters; a 550 for a missing folder would come back for the next command too, so
    // it ends the search.
    if (result.Ok() || result.Code == kJebFTPCancelled)
        return false;
    const int code = ReplyCode(result.Text.toUtf8());
    return code == 500 || code == 501 || code == 502 || code == 504;
}

void AddMlsdFolders(const QByteArray& body, QStringList& names) {
    // MLSD lines: "fact=value;fact=value; name".
    for (const QByteArray& raw : body.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        // In "type=dir;modify=20240131; my photos" the first "; " parts the facts from the name. A
        // later "; " belongs to the name.
        const qsizetype space = line.indexOf(QStringLiteral("; "));
        if (space < 0)
            continue;
        // The facts are lowered because their names and types may come in either case; the name is
        // cut from the original line. "type=cdir" and "type=pdir", the folder itself and its
        // parent, do not contain "type=dir" and so drop out.
        const QString facts = line.left(space).toLower();
        const QString name = line.mid(space + 2);
        if (facts.contains(QStringLiteral("type=dir")) && name != u'.' &&
            name != QStringLiteral("..") && !name.contains(u'/'))
            names.append(name);
    }
}

}  // namespace

// Asks with MLSD first, whose format is fixed, then with LIST, whose text must be guessed at, and
// last with NLST, which gives bare names. Only a reply that the command is not supported leads
// from MLSD to LIST; another failure is returned at once. When a listing command fails, names is
// empty.
TJebFTPResultRec TJebFTPClient::ListDirectories(const QString& folder, QStringList& names) {
    names.clear();
    if (const QString problem = PathProblem(folder, "folder"); !problem.isEmpty())
        return Refused(problem);
    QByteArray body;
    TJebFTPResultRec result = List(folder, "MLSD", body);
    if (result.Ok()) {
        AddMlsdFolders(body, names);
        names.sort(Qt::CaseInsensitive);
        return result;
    }
    if (!NotImplemented(result))
        return result;
    QStringList candidates;
    result = List(folder, "LIST", body);
    // Two cases lead to NLST: the server does not support LIST, or it answered in a form
    // ParseListing does not know. An empty body is neither: the folder is taken as empty.
    bool bareNames = NotImplemented(result);
    if (result.Ok()) {
        const TJebFTPListingRec listing = ParseListing(body);
        // A listing of a form unknown here: the bare names, each tried.
        bareNames = !listing.Recognised && !body.trimmed().isEmpty();
        names = listing.Folders;
        candidates = listing.Links;
    }
    if (bareNames) {
        result = List(folder, nullptr, body);
        for (const QByteArray& raw : body.split('\n')) {
            // Some servers answer NLST with paths: "/pub/photos" becomes "photos", so that
            // JoinPath does not add the folder twice.
            const QString name = QString::fromUtf8(raw).remove(u'\r').section(u'/', -1);
            if (!name.isEmpty() && name != u'.' && name != QStringLiteral(".."))
                candidates.append(name);
        }
    }
    if (!result.Ok()) {
        names.clear();
        return result;
    }
    // Links and bare names are folders when the server lets us enter them.
    for (const QString& name : candidates.mid(0, kMaxFolderTries)) {
        // A cancelled CheckFolder is not Ok either and would pass for a file, so the flag is
        // looked at before each further try instead of running through the rest of the candidates.
        if (cancelled_)
            return ResultOf(CURLE_ABORTED_BY_CALLBACK, {}, nullptr);
        // A name that cannot be entered is simply left out, whether it is a file, a broken link or
        // a forbidden folder. The result of the listing stays Ok.
        if (PathProblem(name, "folder").isEmpty() && CheckFolder(JoinPath(folder, name)).Ok())
            names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return result;
}

// Ok means that the login succeeded and each folder on the path could be entered. It does not show
// that files may be written there.
TJebFTPResultRec TJebFTPClient::CheckFolder(const QString& folder) {
    if (const QString problem = PathProblem(folder, "folder"); !problem.isEmpty())
        return Refused(problem);
    TRequest request;
    request.Url = UrlOf(folder, true);
    return Run(request);
}

// Asks for TLS whatever tls_ says. Connected means that the handshake and the certificate check
// passed; a server that refuses gives kJebFTPTLSNotOffered. Name and password are not tested.
TJebFTPResultRec TJebFTPClient::ProbeTLS() {
    TRequest request;
    request.Url = UrlOf(QStringLiteral("/"), true);
    request.ProbeTls = true;
    return Run(request);
}

namespace {

// A path with a closing slash would make UrlOf's result a folder, and an empty one would name the
// root; neither can be stored or deleted.
QString FileProblem(const QString& path) {
    if (path.endsWith(u'/') || path.section(u'/', -1).isEmpty())
        return QStringLiteral("The file name is not valid.");
    return PathProblem(path, "file");
}

}  // namespace

TJebFTPResultRec TJebFTPClient::Store(const QString& path, const QByteArray& data) {
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        return Refused(problem);
    TRequest request;
    request.Url = UrlOf(path, false);
    request.Upload = &data;
    return Run(request);
}

// The source must be open for reading and stay so until this returns. It is read in pieces, so a
// large file is not held in memory.
TJebFTPResultRec TJebFTPClient::StoreStream(const QString& path, QIODevice& source) {
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        return Refused(problem);
    TRequest request;
    request.Url = UrlOf(path, false);
    request.Source = &source;
    return Run(request);
}

TJebFTPResultRec TJebFTPClient::StoreFile(const QString& path, const QString& localFile) {
    // Checked before the local file is opened, so that a bad remote name is reported as such even
    // when the file cannot be read.
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        return Refused(problem);
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(QStringLiteral("The file \"%1\" cannot be read.").arg(localFile));
    return StoreStream(path, file);
}

TJebFTPResultRec TJebFTPClient::Remove(const QString& path) {
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        return Refused(problem);
    // The command runs in the file's folder, on its plain name.
    TRequest request;
    request.Url = UrlOf(ParentPath(path), true);
    // For "/a/b.txt" libcurl enters "a" and then sends "DELE b.txt". The name is not
    // percent-encoded as in a URL, since the command goes out as written; FileProblem has made
    // sure that no line break can split it.
    request.AfterCommand = "DELE " + path.section(u'/', -1).toUtf8();
    return Run(request);
}

namespace {

// The probe as the web server gives it; false when it cannot be read.
bool FetchOverWeb(const QByteArray& url, std::atomic<bool>& cancelled, long timeout,
                  QByteArray& body, QString& message) {
    // If no handle can be made, message stays empty and only the return value tells of the
    // failure.
    TCurlEasy easy(curl_easy_init());
    if (!easy)
        return false;
    CURL* h = easy.get();
    TTransfer transfer{&body, nullptr, 0, QByteArray(), &cancelled};
    char error[CURL_ERROR_SIZE] = {};
    GuardLoopbackOnly(h);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Without this a 404 page would count as a successful fetch and its text would land in body.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects are followed, for instance from http to https, but may not lead to another
    // protocol.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The limit covers the whole request, unlike in Run: the probe is a few bytes long, so a fetch
    // that takes longer has failed.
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

// Proves that the FTP folder and the web URL show the same place: stores a small file by FTP,
// fetches it over the web and compares. If the file cannot be stored, that result is returned and
// nothing is left to remove.
TJebFTPResultRec TJebFTPClient::VerifyWebURL(const QString& folder, const QString& webUrl) {
    const QString name =
        QStringLiteral("tarnwick-probe-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128));
    // Name and content are random and independent, so neither an older file nor a page that the
    // web server returns for any address can match by chance.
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
    // A fetch without an error is not enough: some servers answer a missing file with an ordinary
    // page, and then only the comparison fails.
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
    // The flag is set before the lock is taken, and Attach reads it after storing the client.
    // Whichever comes first, the cancel reaches the client: here if it is attached, otherwise from
    // Attach.
    void Cancel() {
        cancelled_ = true;
        std::lock_guard lock(mutex_);
        if (client_)
            client_->Cancel();
    }
    // Pass nullptr before the client is destroyed. The lock makes this wait for a Cancel that is
    // still using the pointer.
    void Attach(TJebFTPClient* client) {
        std::lock_guard lock(mutex_);
        client_ = client;
        if (client_ && cancelled_)
            client_->Cancel();
    }
    // Set before the result event: a cancel then comes too late.
    std::atomic<bool> Reported{false};
    // Set as the thread's last step, so that JoinFinished can join it almost without waiting.
    std::atomic<bool> Finished{false};

private:
    const QString key_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    TJebFTPClient* client_ = nullptr;
};

// The certificate file the user named for this server, if any.
QString TrustedCertificateOf(const QString& host, int32_t port) {
    // Read anew for each request, so a certificate the user names takes effect with the next one.
    // An empty result leaves libcurl's default CA bundle in use.
    const TIniFile ini(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       u'/' + QLatin1String(kJebFTPCertificatesFile));
    return ini
        .ReadString(QLatin1String(kJebFTPCertificatesSection), JebFTPCertificateKey(host, port),
                    QString())
        .trimmed();
}

TJebFTPAccountRec AccountOf(const TJebFTPHostInfoRec& host, bool passive) {
    TJebFTPAccountRec account;
    account.Host = host.Host;
    // A port of 0 or below stands for 21, the FTP port. The certificate is looked up under the
    // resulting port, so a host saved with 0 and one saved with 21 share an entry.
    account.Port = host.Port > 0 ? host.Port : 21;
    account.UserName = host.UserName;
    account.Password = host.Password;
    account.Passive = passive;
    account.CAFile = TrustedCertificateOf(host.Host, account.Port);
    return account;
}

QString FolderOf(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

class TJebFTPClientWork final : public TInterfacedObjectOf<IJebFTPWork> {
public:
    ~TJebFTPClientWork() override {
        // The workers use this object, so they have to end before its members go. Jobs that were
        // replaced have been cancelled by Start; the two slots hold the ones that may still run.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            for (const auto& job : {test_, listing_})
                if (job)
                    job->Cancel();
            // Taken out under the lock but joined after it: an event handler on a worker may call
            // Cancel or CancelFolders, which need mutex_, and would wait for ever if it were held
            // during the join.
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

    // The empty web URL turns the test into a plain CheckFolder, in passive mode.
    void TestConnection(const TJebFTPHostInfoRec& host) override { VerifyWebURL({host, {}, true}); }

    void VerifyWebURL(const TJebFTPWebURLTestRec& test) override {
        // The request is captured by value because the worker runs on after this method has
        // returned.
        Start(test_, QString(), [this, test](TFTPJob& job) {
            TJebFTPClient client(AccountOf(test.Host, test.Passive));
            job.Attach(&client);
            const QString folder = FolderOf(test.Host.Folder);
            const TJebFTPResultRec r = test.WebURL.isEmpty()
                                           ? client.CheckFolder(folder)
                                           : client.VerifyWebURL(folder, test.WebURL);
            job.Attach(nullptr);
            TJebFTPTestReturnRec result{test.Host.Host, r.Code, r.Text, r.Message};
            // A cancel may arrive after the client's last call has ended well. It still decides
            // the code, as the caller of Cancel was told that it worked.
            if (job.Cancelled())
                result.ResultCode = kJebFTPCancelled;
            job.Reported = true;
            if (const TJebFTPTestResultEvent event = onTestResult_.Get())
                event(result);
        });
    }

    bool Cancel() override { return CancelJob(test_, nullptr); }

    // A new request cancels the listing before it, whatever its key. The older one still reports,
    // as cancelled and under its own key, so a handler has to compare Key.
    void ListFolders(const TJebFTPFolderRequestRec& request) override {
        Start(listing_, request.Key, [this, request](TFTPJob& job) {
            TJebFTPClient client(AccountOf(request.Host, request.Passive));
            job.Attach(&client);
            TJebFTPFolderResultRec result;
            result.Key = request.Key;
            result.Folder = FolderOf(request.Host.Folder);
            // Signing in first tells the window that the server answered.
            TJebFTPResultRec r = client.CheckFolder(QStringLiteral("/"));
            // The connect state tells whether the sign-in worked and comes before the folder
            // result. After a cancel it is left out; the folder result follows in either case.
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
        // The lambda may refer to transfer because Transfer calls it before returning.
        return Transfer(transfer, [&](TJebFTPClient& client, const QString& path) {
            return client.StoreFile(path, transfer.LocalFile);
        });
    }

    TJebFTPTestReturnRec RemoveFile(const TJebFTPTransferRec& transfer) override {
        return Transfer(transfer, [](TJebFTPClient& client, const QString& path) {
            return client.Remove(path);
        });
    }

    TJebFTPTestReturnRec ProbeTLS(const TJebFTPTransferRec& transfer) override {
        return Transfer(transfer, [](TJebFTPClient& client, const QString&) {
            return client.ProbeTLS();
        });
    }

    bool CancelTransfer(const QString& key) override {
        // Held while job->Cancel takes the job's own lock. The order is this lock first, then the
        // job's; Attach is called without this one, so the two cannot block each other.
        std::lock_guard lock(mutex_);
        bool found = false;
        // Several transfers may share a key, so the search goes on after the first hit.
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
        // Entered in transfers_ before the client exists, so that a cancel which comes early is
        // kept in the job and passed on by Attach.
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
        // The cancel wins over the outcome of the work; the server's last reply is kept in Text.
        if (job->Cancelled())
            result = {transfer.Host.Host, kJebFTPCancelled, r.Text, QStringLiteral("Cancelled.")};
        return result;
    }

    void Start(std::shared_ptr<TFTPJob>& slot, const QString& key,
               std::function<void(TFTPJob&)> work) {
        // Held to the end, so that the slot, threads_ and jobs_ change together and a cancel sees
        // either the old job or the new one. The old job is told to stop but not waited for.
        std::lock_guard lock(mutex_);
        if (slot)
            slot->Cancel();
        JoinFinished();
        auto job = std::make_shared<TFTPJob>(key);
        slot = job;
        // The thread shares ownership of its job, which therefore lives on when a newer request
        // takes over the slot.
        threads_.emplace_back([job, work = std::move(work)] {
            // An exception that left the thread's function would end the program.
            try {
                work(*job);
            } catch (const std::exception& e) {
                qCWarning(lcBrackel) << "FTP work failed:" << e.what();
            }
            // Set here as well for work that threw before it reported, so that CancelJob no longer
            // claims to have stopped it.
            job->Reported = true;
            job->Finished = true;
        });
        jobs_.push_back(job);
    }

    // The slot comes by reference so that it is read under the lock, not by the caller. Without a
    // key any job in it matches; with one, a listing that has been replaced is no longer found.
    // True means that the job had not reported yet and was told to stop, and its result still
    // comes as an event.
    bool CancelJob(const std::shared_ptr<TFTPJob>& slot, const QString* key) {
        std::lock_guard lock(mutex_);
        if (!slot || slot->Reported || (key && slot->Key() != *key))
            return false;
        slot->Cancel();
        return true;
    }

    // Threads whose work ended are joined at once; the others go on.
    void JoinFinished() {
        // The caller holds mutex_. After an erase the next entry moves to index i, so i grows only
        // when nothing was removed.
        for (size_t i = 0; i < jobs_.size();) {
            if (jobs_[i]->Finished) {
                // The join must precede the erase: destroying a std::thread that has not been
                // joined ends the program.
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
    // Guards the slots and the vectors below. The event members are used without it.
    std::mutex mutex_;
    std::shared_ptr<TFTPJob> test_;
    std::shared_ptr<TFTPJob> listing_;
    // Runs parallel to jobs_: entry i of both belongs to the same request, so they must grow and
    // shrink together.
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<TFTPJob>> jobs_;
    std::vector<std::shared_ptr<TFTPJob>> transfers_;
};

}  // namespace

IPtr<IJebFTPWork> NewJebFTPClientWork() {
    return MakeInterfaced<TJebFTPClientWork>();
}
