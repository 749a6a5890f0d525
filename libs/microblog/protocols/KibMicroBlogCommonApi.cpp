#include "KibMicroBlogCommonApi.h"

#include "JebHTTPErrorCodes.h"

#include "CodePage.h"
#include "Exception.h"
#include "JebLibUtils.h"
#include "JebRegExpr.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"

#include <QDateTime>

#include <cctype>
#include <optional>

TARNWICK_DECLARE_EXCEPTION(EKibXmlError, Exception);

namespace {

const QString UnsupportedClass = QStringLiteral("JebUnSupportedMethod");
const QString UnsupportedMessage = QStringLiteral("just supported it later, thank you!");
const QString BrowserAgent = QStringLiteral("Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");
const QString FormType = QStringLiteral("application/x-www-form-urlencoded");
constexpr uint8_t UnsupportedCode = 128;
constexpr int kUtf8CodePage = 65001;
// Read by the error analysis as an empty answer.
const QString EmptyAnswer = QStringLiteral("Empty response");

// Values stay as written, so that the readers unescape once and leave CDATA alone.
constexpr unsigned XmlParseOptions = pugi::parse_default & ~pugi::parse_escapes;

// Whether an answer is UTF-8, by what it starts with: a byte order mark, an
// XML declaration that names UTF-8 or no encoding, or JSON (which declares
// nothing). Nothing when the start does not tell; the markup is read then.
std::optional<bool> Utf8ByItsStart(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    qsizetype at = 0;
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
        ++at;
    const QByteArrayView rest = QByteArrayView(bytes).sliced(at);
    if (rest.startsWith('{') || rest.startsWith('['))
        return false;
    if (!rest.startsWith("<?xml"))
        return std::nullopt;
    constexpr qsizetype kDeclarationRoom = 256;
    const qsizetype end = rest.first(std::min(rest.size(), kDeclarationRoom)).indexOf("?>");
    if (end < 0)
        return std::nullopt;
    const QByteArray declaration = rest.first(end).toByteArray().toLower();
    return !declaration.contains("encoding") || declaration.contains("utf-8");
}

// The bytes as text by the encoding setting; 0: UTF-8 when the answer says
// so, otherwise the system code page.
QString AnswerText(const QByteArray& bytes, int encoding) {
    if (encoding != 0)
        return TJebLibUtils::RawToStringByEncoding(bytes, encoding);
    const std::optional<bool> byStart = Utf8ByItsStart(bytes);
    const bool utf8 = byStart ? *byStart : TJebLibUtils::IsUTF8DeclaredRaw(bytes);
    return utf8 ? QString::fromUtf8(bytes) : DecodeFromCodePage(bytes);
}

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The answer without its outer blanks when its text is exactly its bytes
// read as UTF-8: valid UTF-8 without a byte order mark, in a form read as
// UTF-8. Then the readers take the bytes as they came, with no text made of
// them first. Nothing when the bytes need decoding, or start or end with a
// byte that may begin a wider blank.
std::optional<QByteArrayView> PlainUtf8(const QByteArray& bytes, bool utf8) {
    if (!utf8 || bytes.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    QByteArrayView view(bytes);
    while (!view.isEmpty() && IsAsciiSpace(view.front()))
        view = view.sliced(1);
    while (!view.isEmpty() && IsAsciiSpace(view.back()))
        view.chop(1);
    if (!view.isEmpty() && (static_cast<unsigned char>(view.front()) >= 0x80 ||
                            static_cast<unsigned char>(view.back()) >= 0x80))
        return std::nullopt;
    if (!IsValidUtf8(view))
        return std::nullopt;
    return view;
}

}  // namespace

TKibMicroBlogCommonApi::TKibMicroBlogCommonApi()
    : TJebIndyClientOf<IKibMicroBlogCommonApi>(2), xml_(std::make_unique<pugi::xml_document>()) {
    headers_.HeaderLines = &lines_;
}

TKibMicroBlogCommonApi::~TKibMicroBlogCommonApi() {
    Cancel();
    lines_.clear();
}

void TKibMicroBlogCommonApi::ResetStatus() {
    TJebIndyClientOf<IKibMicroBlogCommonApi>::ResetStatus();
    caller_.SetRetryOnce(false);
}

bool TKibMicroBlogCommonApi::FilterStatus(const TVeyExecutionStatusRec& status, const QString&,
                                          const QString&) {
    // After a request that went well there is no answer of the service to
    // read: the exception's own text is the failure.
    if (status.Success || (Dialect() != TKibMBDialect::Twitter && !IsSina()))
        return false;
    // The failure is then in the status already, in the service's own words.
    return !AnalyzeErrorText(status.ErrorMessage);
}

void TKibMicroBlogCommonApi::ReportProgress(int32_t& percent) {
    DoProgress(percent);
}

bool TKibMicroBlogCommonApi::Cancel() {
    continue_ = false;
    if (cancelled_.exchange(true))
        return true;
    // Aborted before the request is dropped: the dropped request would
    // otherwise record its own failure first, and whoever reads the status
    // as the operation ends would see that in place of the cancel.
    SetAbortedNow();
    caller_.Cancel();
    return true;
}

void TKibMicroBlogCommonApi::SetUseProxy(const TVeyUseProxyRec& proxy) {
    activeProxy_ = proxy;
}

void TKibMicroBlogCommonApi::SetServiceType(int32_t serviceType) {
    // Once per operation: the user's hosts as they are now.
    ReloadMicroBlogHostSettings();
    serviceType_ = serviceType;
    quirks_ = &KibMBProtocolQuirks(serviceType);
    if (quirks_->CodePage >= 0) {
        SetEncoding(quirks_->CodePage);
        answerFormat_ = quirks_->AnswerFormat;
    }
}

void TKibMicroBlogCommonApi::SetUserInfo(const TKibMicroBlogUserInfoRec& info) {
    userInfo_ = info;
    if (quirks_->OwnName == TKibMBOwnName::UserName)
        ownName_ = info.UserName;
    else if (quirks_->OwnName == TKibMBOwnName::ScreenName)
        ownName_ = info.ScreenName;
}

bool TKibMicroBlogCommonApi::IsSina() const {
    return Dialect() == TKibMBDialect::Sina;
}

// ------------------------------------------------------------ operations

void TKibMicroBlogCommonApi::SetUnsupported(uint8_t code) {
    operationCode_ = code;
    std::lock_guard guard(statusLock_);
    // A cancel that came first keeps its status.
    if (!status_.Success && status_.ErrorCode == 4)
        return;
    status_ = TVeyExecutionStatusRec{false, UnsupportedCode, UnsupportedClass, UnsupportedMessage};
    statusRecorded_ = true;
}

int TKibMicroBlogCommonApi::HttpStatusOf(const TVeyExecutionStatusRec& wire) {
    // The HTTP caller gives the answer's status line as the message.
    if (wire.Success || wire.ErrorCode != JebHTTPError::HTTPStatus)
        return 0;
    const QStringList words = wire.ErrorMessage.split(u' ', Qt::SkipEmptyParts);
    return words.size() >= 2 && words[0].startsWith(QLatin1String("HTTP/")) ? words[1].toInt() : 0;
}

void TKibMicroBlogCommonApi::BeginOperation(uint8_t code) {
    operationCode_ = code;
    ResetStatus();
}

void TKibMicroBlogCommonApi::PrepareLogin(TKibMicroBlogPrepareLoginResultRec&) {
    operationCode_ = kKibMBOpPrepareLogin;
}

void TKibMicroBlogCommonApi::Login(const TKibMicroBlogLoginInfoRec&, TKibMicroBlogLoginResultRec&) {
    operationCode_ = kKibMBOpLogin;
}

#define KIB_UNSUPPORTED(Operation, Request, Result, Code)             \
    void TKibMicroBlogCommonApi::Operation(const Request&, Result&) { \
        SetUnsupported(Code);                                         \
    }

KIB_UNSUPPORTED(GetPublicStatus, TJebMBMicroBlogGetPublicStatusRec,
                TJebMBMicroBlogGetPublicStatusResultRec, kKibMBOpGetPublicStatus)
KIB_UNSUPPORTED(GetUserStatus, TJebMBMicroBlogGetUserStatusRec,
                TJebMBMicroBlogGetUserStatusResultRec, kKibMBOpGetUserStatus)
KIB_UNSUPPORTED(UpdateStatus, TJebMBMicroBlogUpdateStatusRec, TJebMBMicroBlogUpdateStatusResultRec,
                kKibMBOpUpdateStatus)
KIB_UNSUPPORTED(VerifyCredentials, TJebMBMicroBlogVerifyCredentialsRec,
                TJebMBMicroBlogVerifyCredentialsResultRec, kKibMBOpVerifyCredentials)
KIB_UNSUPPORTED(GetFriendsStatus, TJebMBMicroBlogGetFriendsStatusRec,
                TJebMBMicroBlogGetFriendsStatusResultRec, kKibMBOpGetFriendsStatus)
KIB_UNSUPPORTED(ShowStatus, TJebMBMicroBlogShowStatusRec, TJebMBMicroBlogShowStatusResultRec,
                kKibMBOpShowStatus)
KIB_UNSUPPORTED(DestroyStatus, TJebMBMicroBlogDestroyStatusRec,
                TJebMBMicroBlogDestroyStatusResultRec, kKibMBOpDestroyStatus)
KIB_UNSUPPORTED(ShowUser, TJebMBMicroBlogShowUserRec, TJebMBMicroBlogShowUserResultRec,
                kKibMBOpShowUser)
KIB_UNSUPPORTED(GetFriends, TJebMBMicroBlogGetFriendsRec, TJebMBMicroBlogGetFriendsResultRec,
                kKibMBOpGetFriends)
KIB_UNSUPPORTED(GetFollowers, TJebMBMicroBlogGetFollowersRec, TJebMBMicroBlogGetFollowersResultRec,
                kKibMBOpGetFollowers)
KIB_UNSUPPORTED(GetFavorites, TJebMBMicroBlogGetFavoritesRec, TJebMBMicroBlogGetFavoritesResultRec,
                kKibMBOpGetFavorites)
KIB_UNSUPPORTED(GetReplies, TJebMBMicroBlogGetRepliesRec, TJebMBMicroBlogGetRepliesResultRec,
                kKibMBOpGetReplies)
KIB_UNSUPPORTED(SendDirectMessage, TJebMBMicroBlogDirectMessagessRec,
                TJebMBMicroBlogDirectMessagesResultRec, kKibMBOpSendDirectMessage)
KIB_UNSUPPORTED(Search, TJebMBMicroBlogSearchRec, QByteArray, kKibMBOpSearch)
KIB_UNSUPPORTED(GetSpecUserStatus, TJebMBMicroBlogGetSpecUserStatusRec,
                TJebMBMicroBlogGetSpecUserStatusResultRec, kKibMBOpGetSpecUserStatus)
KIB_UNSUPPORTED(GetDirectMessages, TJebMBMicroBlogGetDirectMessagesRec,
                TJebMBMicroBlogGetDirectMessagesResultRec, kKibMBOpGetDirectMessages)
KIB_UNSUPPORTED(DestroyDirectMessage, TJebMBMicroBlogDestroyDirectMessasgeRec,
                TJebMBMicroBlogDestroyDirectMessasgeResultRec, kKibMBOpDestroyDirectMessage)
KIB_UNSUPPORTED(FriendShipCreate, TJebMBMicroBlogFriendShipCreateRec,
                TJebMBMicroBlogFriendShipCreateResultRec, kKibMBOpFriendShipCreate)
KIB_UNSUPPORTED(FriendShipDestroy, TJebMBMicroBlogFriendShipDestroyRec,
                TJebMBMicroBlogFriendShipDestroyResultRec, kKibMBOpFriendShipDestroy)
KIB_UNSUPPORTED(FriendShipExists, TJebMBMicroBlogFriendShipExistsRec,
                TJebMBMicroBlogFriendShipExistsResultRec, kKibMBOpFriendShipExists)
KIB_UNSUPPORTED(FavoritesCreate, TJebMBMicroBlogFavoritesCreateRec,
                TJebMBMicroBlogFavoritesCreateResultRec, kKibMBOpFavoritesCreate)
KIB_UNSUPPORTED(FavoritesDestroy, TJebMBMicroBlogFavoritesDestroyRec,
                TJebMBMicroBlogFavoritesDestroyResultRec, kKibMBOpFavoritesDestroy)
KIB_UNSUPPORTED(BlocksCreate, TJebMBMicroBlogBlocksCreateRec, TJebMBMicroBlogBlocksCreateResultRec,
                kKibMBOpBlocksCreate)
KIB_UNSUPPORTED(BlocksDestroy, TJebMBMicroBlogBlocksDestroyRec,
                TJebMBMicroBlogBlocksDestroyResultRec, kKibMBOpBlocksDestroy)
KIB_UNSUPPORTED(GetComments, TJebMBMicroBlogGetCommentsRec, TJebMBMicroBlogGetCommentsResultRec,
                kKibMBOpGetComments)
KIB_UNSUPPORTED(ReplyComment, TJebMBMicroBlogReplyCommentRec, TJebMBMicroBlogReplyCommentResultRec,
                kKibMBOpReplyComment)
KIB_UNSUPPORTED(DeleteComment, TJebMBMicroBlogDeleteCommentRec,
                TJebMBMicroBlogDeleteCommentResultRec, kKibMBOpDeleteComment)
KIB_UNSUPPORTED(GetRetweetedStatus, TJebMBMicroBlogGetRetweetedStatusRec,
                TJebMBMicroBlogGetRetweetedStatusResultRec, kKibMBOpGetRetweetedStatus)
KIB_UNSUPPORTED(GetSpecUserRetweetedStatus, TJebMBMicroBlogGetSpecUserRetweetedStatusRec,
                TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec,
                kKibMBOpGetSpecUserRetweetedStatus)
KIB_UNSUPPORTED(UpdateStatusWithPic, TJebMBMicroBlogUpdateStatusWithPicRec,
                TJebMBMicroBlogUpdateStatusWithPicResultRec, kKibMBOpUpdateStatusWithPic)

#undef KIB_UNSUPPORTED

// --------------------------------------------------------- request frame

void TKibMicroBlogCommonApi::PrepareRequestHeaders(bool form) {
    headers_.UserAgent = BrowserAgent;
    headers_.ContentType = form ? FormType : QString();
    headers_.Accept.clear();
    headers_.OptionA = true;
    headers_.OptionB = true;
    headers_.CustomOption = headerFlag_ != 0;
    lines_.clear();
}

TJebFormBody TKibMicroBlogCommonApi::PrefixedForm(const QString& prefix) {
    TJebFormBody form;
    for (const QString& pair : prefix.split(QLatin1Char('&'), Qt::SkipEmptyParts))
        form.Add(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1),
                 TJebFormEscape::Raw);
    return form;
}

QString TKibMicroBlogCommonApi::BuildBasicAuthHeader(const QString& user, const QString& password) {
    if (user.isEmpty())
        return {};
    const QByteArray pair = EncodeToCodePage(user + QLatin1Char(':') + password);
    return QStringLiteral("Authorization: Basic ") + QString::fromLatin1(pair.toBase64()) +
           QStringLiteral("\r\n");
}

QString TKibMicroBlogCommonApi::FormatPlurkTime(TDateTime value) {
    return QDateTimeFromDateTime(value).toString(QStringLiteral("yyyy-M-d'T'hh:mm:ss"));
}

QByteArray TKibMicroBlogCommonApi::HttpGet(const QString& url, const QString& user,
                                           const QString& password) {
    PrepareRequestHeaders(false);
    const QString basic = BuildBasicAuthHeader(user, password).trimmed();
    if (!basic.isEmpty())
        lines_ << basic;
    caller_.SetCustomHeader(headers_);
    caller_.SetURL(url);
    QByteArray answer;
    caller_.GetText(answer);
    return answer;
}

QByteArray TKibMicroBlogCommonApi::HttpPostText(const QString& url, const QByteArray& body,
                                                const QString& user, const QString& password) {
    PrepareRequestHeaders(true);
    const QString basic = BuildBasicAuthHeader(user, password).trimmed();
    if (!basic.isEmpty())
        lines_ << basic;
    caller_.SetCustomHeader(headers_);
    caller_.SetURL(url);
    QByteArray answer;
    caller_.PostText(body, answer);
    return answer;
}

// --------------------------------------------------------- answer check

QString TKibMicroBlogCommonApi::DecodeResponse(const QByteArray& bytes) const {
    // Twitter's bytes carry no code page here: UTF-8 unless the answer
    // declares another, which is read in the system code page.
    if (Dialect() == TKibMBDialect::Twitter)
        return AnswerText(bytes, 0).trimmed();
    QString text = AnswerText(bytes, TVeyGeneral::GetEncoding()).trimmed();
    if (Dialect() == TKibMBDialect::QQ && text.startsWith(QLatin1String("<root>")))
        text.prepend(QStringLiteral("<?xml version=\"1.0\"?>"));
    else if (Dialect() == TKibMBDialect::Plurk)
        text = TJebRegExpr::DecodeUnicodeEscapes(text);
    return text;
}

pugi::xml_node TKibMicroBlogCommonApi::XmlRoot() const {
    return xml_->document_element();
}

bool TKibMicroBlogCommonApi::CheckResponse(const QByteArray& bytes) {
    return CheckResponseAs(bytes, answerFormat_);
}

bool TKibMicroBlogCommonApi::ReadsAsUtf8(const QByteArray& bytes) const {
    if (Dialect() == TKibMBDialect::Twitter) {
        const std::optional<bool> byStart = Utf8ByItsStart(bytes);
        return byStart && *byStart;
    }
    // QQ's and Plurk's answers are mended before they are read.
    if (Dialect() == TKibMBDialect::QQ || Dialect() == TKibMBDialect::Plurk)
        return false;
    const int encoding = TVeyGeneral::GetEncoding();
    return encoding != 0 && TJebLibUtils::EncodingToCodePage(encoding) == kUtf8CodePage;
}

bool TKibMicroBlogCommonApi::CheckResponseAs(const QByteArray& bytes, uint8_t format) {
    bool result = false;
    localOffset_ = {};
    answerSettings_.reset();
    answerMedia_.reset();
    try {
        if (const std::optional<QByteArrayView> plain = PlainUtf8(bytes, ReadsAsUtf8(bytes))) {
            result = format < kKibMBFormatJson ? CheckXml(*plain) : CheckJson(*plain);
        } else {
            const QByteArray utf8 = DecodeResponse(bytes).toUtf8();
            result = format < kKibMBFormatJson ? CheckXml(utf8) : CheckJson(utf8);
        }
    } catch (const std::exception& e) {
        SetErrorFromException(e);
        result = false;
    }
    if (continue_)
        continue_ = result;
    return result;
}

bool TKibMicroBlogCommonApi::CheckXml(QByteArrayView utf8) {
    if (!utf8.startsWith("<?xml ")) {
        SetError(QString(), utf8.isEmpty() ? EmptyAnswer : QString::fromUtf8(utf8));
        return false;
    }
    xml_->reset();
    const pugi::xml_parse_result parsed =
        xml_->load_buffer(utf8.constData(), utf8.size(), XmlParseOptions, pugi::encoding_utf8);
    if (!parsed)
        throw EKibXmlError(QStringLiteral("Invalid XML at offset %1: %2")
                               .arg(parsed.offset)
                               .arg(QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = XmlRoot();
    QString value;
    if (Dialect() == TKibMBDialect::QQ) {
        XmlValue(root, QStringLiteral("msg"), value);
        if (value == QLatin1String("ok"))
            return true;
        if (!value.isEmpty() && value != QLatin1String("have no tweet")) {
            SetServerError(value);
            return false;
        }
        XmlValue(root, QStringLiteral("ret"), value);
        if (value == QLatin1String("0"))
            return true;
        if (value == QLatin1String("3"))
            SetServerError(QStringLiteral("鉴权失败, 请再尝试一下！"));
        else if (value == QLatin1String("2"))
            SetServerError(QStringLiteral("频率受限"));
        else
            SetServerError(value);
        return false;
    }
    if (Dialect() == TKibMBDialect::Renren) {
        XmlValue(root, QStringLiteral("error_code"), value);
        if (value.isEmpty())
            return true;
        QString message;
        XmlValue(root, QStringLiteral("error_msg"), message);
        SetServerError(QStringLiteral("error_code: ") + value + QStringLiteral("; error_msg: ") +
                       message);
        return false;
    }
    if (QString::fromUtf8(root.name()).toLower() != QLatin1String("hash"))
        return true;
    RecordHashError(root, true);
    return false;
}

void TKibMicroBlogCommonApi::RecordHashError(pugi::xml_node root, bool deep) {
    QString code;
    QString error;
    XmlValue(root, QStringLiteral("error_code"), code, deep);
    XmlValue(root, QStringLiteral("error"), error, deep);
    SetServerError(code.isEmpty() ? error : code + QLatin1Char(' ') + error);
}

bool TKibMicroBlogCommonApi::CheckJson(QByteArrayView utf8) {
    if (!quirks_->ReadsJson)
        return false;
    json_.Parse(utf8);
    if (json_.Root().isUndefined()) {
        SetError(QStringLiteral("EJebJSONError"), EmptyAnswer);
        return false;
    }
    QString error;
    JsonValue(json_.Root(), "error", error);
    if (error.isEmpty())
        return true;
    SetServerError(error);
    return false;
}

bool TKibMicroBlogCommonApi::AnalyzeErrorText(const QString& text) {
    bool result = false;
    try {
        if (answerFormat_ == kKibMBFormatJson) {
            if (quirks_->ReadsJson)
                result = CheckJson(text.toUtf8());
        } else if (text.startsWith(QLatin1String("<?xml "))) {
            xml_->reset();
            const QByteArray utf8 = text.toUtf8();
            const pugi::xml_parse_result parsed = xml_->load_buffer(
                utf8.constData(), utf8.size(), XmlParseOptions, pugi::encoding_utf8);
            if (!parsed)
                throw EKibXmlError(QStringLiteral("Invalid XML at offset %1: %2")
                                       .arg(parsed.offset)
                                       .arg(QString::fromUtf8(parsed.description())));
            const pugi::xml_node root = XmlRoot();
            result = QString::fromUtf8(root.name()).toLower() != QLatin1String("hash");
            if (!result)
                RecordHashError(root, false);
        } else {
            SetError(QString(), text);
        }
    } catch (const std::exception& e) {
        SetErrorFromException(e);
        result = false;
    }
    if (continue_)
        continue_ = result;
    return result;
}
