#include "KibMicroBlogGeneralApi.h"

#include "CodePage.h"
#include "Exception.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"

#include <QFile>

namespace {

constexpr uint8_t WrongPasswordCode = 109;

// A name in the system code page, beside a UTF-8 text in the same form.
QString EncodedA(const QString& text) {
    return TJebFormBody::Escape(text, TJebFormEscape::Form, 0);
}

}  // namespace

bool TKibMicroBlogGeneralApi::IsMinicloud() const {
    return Dialect() == TKibMBDialect::Minicloud;
}

TKibMicroBlogGeneralApi::TCredentials TKibMicroBlogGeneralApi::UserCredentials(
    const QString& user, const QString& password) const {
    if (Dialect() == TKibMBDialect::Jiwai || Dialect() == TKibMBDialect::Follow5)
        return {user, password};
    return {};
}

QString TKibMicroBlogGeneralApi::RootValue() const {
    return QString::fromUtf8(XmlRoot().child_value()).trimmed();
}

// ------------------------------------------------------------ the frame

QByteArray TKibMicroBlogGeneralApi::Send(TSend send, const QString& url,
                                         const TCredentials& credentials, const QByteArray& body) {
    PrepareRequestHeaders(send == TSend::Post);
    const QString basic =
        BuildBasicAuthHeader(credentials.UserName, credentials.Password).trimmed();
    if (!basic.isEmpty())
        HeaderLines() << basic;
    Caller().SetURL(url);
    Caller().SetCustomHeader(Headers());
    QByteArray answer;
    if (send == TSend::Get)
        Caller().GetText(answer);
    else if (send == TSend::Post || send == TSend::EmptyPost)
        Caller().PostText(send == TSend::Post ? body : QByteArray(), answer);
    return answer;
}

void TKibMicroBlogGeneralApi::RecordFailure(const std::exception& e) {
    TVeyExecutionStatusRec wire;
    Caller().GetExecutionStatus(wire);
    SetExecutionStatus(wire, ExceptionClassName(e), ExceptionMessage(e));
}

bool TKibMicroBlogGeneralApi::Exchange(TSend send, const QString& url,
                                       const TCredentials& credentials, const QByteArray& body,
                                       QByteArray& answer) {
    try {
        answer.clear();
        if (send != TSend::None)
            answer = Send(send, url, credentials, body);
        return CheckResponse(answer);
    } catch (const std::exception& e) {
        RecordFailure(e);
        return false;
    }
}

// --------------------------------------------------- single requests

void TKibMicroBlogGeneralApi::GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                                              TJebMBMicroBlogGetPublicStatusResultRec& result) {
    BeginOperation(kKibMBOpGetPublicStatus);
    if (Exchange(TSend::Get, request.Url, {}, {}, result.RawResponse))
        AppendXmlStatuses(request.SinceId, XmlRoot(), result.Statuses);
}

QByteArray TKibMicroBlogGeneralApi::UpdateStatusBody(
    const TJebMBMicroBlogUpdateStatusRec& request) const {
    const QString& reply = request.InReplyToStatusId;
    const auto raw = TJebFormEscape::Raw;
    TJebFormBody form = PrefixedForm(request.BodyPrefix);
    switch (Dialect()) {
        case TKibMBDialect::Jiwai:
        case TKibMBDialect::Zuosa:
            if (!reply.isEmpty())
                form.Add("in_reply_to_status_id", reply, raw);
            form.Add("status", request.Status);
            break;
        case TKibMBDialect::Minicloud:
            if (!reply.isEmpty())
                form.Add("digu_id", reply, raw);
            // The service takes the text percent-encoded twice.
            form.Add("content",
                     TJebFormBody::Escape(request.Status, TJebFormEscape::Form, 65001)
                         .replace(QStringLiteral("%"), QStringLiteral("%25")),
                     raw);
            break;
        case TKibMBDialect::Follow5:
            form.Add("api_key", MicroBlogServiceSettings(ServiceType()).AppKey, raw);
            if (!reply.isEmpty())
                form.Add("id", reply, raw);
            form.Add("status", request.Status);
            break;
        default:
            return {};
    }
    return form.Encoded().toUtf8();
}

void TKibMicroBlogGeneralApi::UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                                           TJebMBMicroBlogUpdateStatusResultRec& result) {
    BeginOperation(kKibMBOpUpdateStatus);
    if (Exchange(TSend::Post, request.Url, {request.UserName, request.Password},
                 UpdateStatusBody(request), result.RawResponse))
        ParseXmlStatus(XmlRoot(), result.Status);
}

void TKibMicroBlogGeneralApi::VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                                                TJebMBMicroBlogVerifyCredentialsResultRec& result) {
    BeginOperation(kKibMBOpVerifyCredentials);
    result.Verified = false;
    try {
        result.RawResponse =
            Send(TSend::Get, request.Url, {request.UserName, request.Password}, {});
        if (!CheckResponse(result.RawResponse))
            return;
        ParseXmlExtendedUser(XmlRoot(), result.Profile);
        // A profile, or a service that answers the check with a bare "true".
        result.Verified = !result.Profile.User.Id.isEmpty() ||
                          RootValue().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception& e) {
        TVeyExecutionStatusRec wire;
        Caller().GetExecutionStatus(wire);
        const int http = HttpStatusOf(wire);
        if (http == 403)
            return;  // the account exists but may not use the API: not verified, no failure
        if (http == 401 && !IsAbortedStatus()) {
            SetStatusNow(TVeyExecutionStatusRec{false, WrongPasswordCode, {}, {}});
            return;
        }
        RecordFailure(e);
    }
}

void TKibMicroBlogGeneralApi::ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                                         TJebMBMicroBlogShowStatusResultRec& result) {
    BeginOperation(kKibMBOpShowStatus);
    if (Exchange(TSend::Get, request.Url, {}, {}, result.RawResponse))
        ParseXmlStatus(XmlRoot(), result.Status);
}

void TKibMicroBlogGeneralApi::DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                                            TJebMBMicroBlogDestroyStatusResultRec& result) {
    BeginOperation(kKibMBOpDestroyStatus);
    result.Done = false;
    TSend send = TSend::None;
    if (Dialect() == TKibMBDialect::Jiwai || Dialect() == TKibMBDialect::Zuosa)
        send = TSend::EmptyPost;
    else if (IsMinicloud() || Dialect() == TKibMBDialect::Follow5)
        send = TSend::Get;
    if (!Exchange(send, request.Url, {request.UserName, request.Password}, {}, result.RawResponse))
        return;
    if (Dialect() == TKibMBDialect::Follow5) {
        result.Done = RootValue() == QLatin1String("true");
        return;
    }
    ParseXmlStatus(XmlRoot(), result.Status);
    result.Done = true;
}

void TKibMicroBlogGeneralApi::ShowUser(const TJebMBMicroBlogShowUserRec& request,
                                       TJebMBMicroBlogShowUserResultRec& result) {
    BeginOperation(kKibMBOpShowUser);
    result.Found = false;
    try {
        result.RawResponse =
            Send(TSend::Get, request.Url, UserCredentials(request.UserName, request.Password), {});
        if (CheckResponse(result.RawResponse))
            ParseXmlExtendedUser(XmlRoot(), result.Profile);
    } catch (const std::exception& e) {
        TVeyExecutionStatusRec wire;
        Caller().GetExecutionStatus(wire);
        // A user hidden from this account is not found, and that is no failure.
        if (HttpStatusOf(wire) != 401)
            RecordFailure(e);
        return;
    }
    if (!result.Profile.User.Id.isEmpty()) {
        result.Found = true;
        return;
    }
    if (IsAbortedStatus())
        return;
    if (result.RawResponse.isEmpty())
        SetStatusNow(TVeyExecutionStatusRec{false, 106, QStringLiteral("EJebServerError"), {}});
    else
        SetStatusNow(TVeyExecutionStatusRec{false, 96, QStringLiteral("EJebServerError"),
                                            DecodeResponse(result.RawResponse)});
}

QByteArray TKibMicroBlogGeneralApi::DirectMessageBody(
    const TJebMBMicroBlogDirectMessagessRec& request) const {
    const auto raw = TJebFormEscape::Raw;
    TJebFormBody form = PrefixedForm(request.BodyPrefix);
    switch (Dialect()) {
        case TKibMBDialect::Jiwai:
        case TKibMBDialect::Zuosa:
        case TKibMBDialect::Follow5:
            form.Add("user", EncodedA(request.Recipient), raw).Add("text", request.Text);
            if (!request.InReplyToId.isEmpty())
                form.Add("in_reply_to_id", request.InReplyToId, raw);
            break;
        case TKibMBDialect::Minicloud:
            form.Add("content", request.Text).Add("message", "0", raw);
            form.Add("receiveUserId", EncodedA(request.Recipient), raw);
            break;
        default:
            return {};
    }
    return form.Encoded().toUtf8();
}

void TKibMicroBlogGeneralApi::SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                                                TJebMBMicroBlogDirectMessagesResultRec& result) {
    BeginOperation(kKibMBOpSendDirectMessage);
    if (Exchange(TSend::Post, request.Url, {request.UserName, request.Password},
                 DirectMessageBody(request), result.RawResponse))
        ParseXmlDirectMessage(XmlRoot(), result.Message);
}

void TKibMicroBlogGeneralApi::DestroyDirectMessage(
    const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
    TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) {
    BeginOperation(kKibMBOpDestroyDirectMessage);
    result.Done = false;
    if (!Exchange(TSend::EmptyPost, request.Url, {request.UserName, request.Password}, {},
                  result.RawResponse))
        return;
    ParseXmlDirectMessage(XmlRoot(), result.Message);
    result.Done = true;
}

void TKibMicroBlogGeneralApi::FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                                               TJebMBMicroBlogFriendShipCreateResultRec& result) {
    BeginOperation(kKibMBOpFriendShipCreate);
    result.Relation = 2;
    TSend send = TSend::None;
    if (Dialect() == TKibMBDialect::Jiwai || Dialect() == TKibMBDialect::Zuosa ||
        Dialect() == TKibMBDialect::Follow5)
        send = TSend::EmptyPost;
    else if (IsMinicloud())
        send = TSend::Get;
    if (!Exchange(send, request.Url, {request.UserName, request.Password}, {},
                  result.RawResponse)) {
        if (Dialect() == TKibMBDialect::Jiwai && result.RawResponse.isEmpty())
            result.Relation = 5;
        return;
    }
    if (IsMinicloud()) {
        bool ok = false;
        const int value = RootValue().toInt(&ok);
        static const uint8_t relations[] = {7, 3, 2, 1, 4, 5, 6};  // for -3 to 3
        const int index = (ok ? value : -1) + 3;
        if (index >= 0 && index < 7)
            result.Relation = relations[index];
        return;
    }
    if (Dialect() == TKibMBDialect::Follow5 && RootValue() == QLatin1String("false"))
        return;
    result.Relation = 4;
    ParseXmlBasicUser(XmlRoot(), result.Profile);
}

void TKibMicroBlogGeneralApi::FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                                                TJebMBMicroBlogFriendShipDestroyResultRec& result) {
    BeginOperation(kKibMBOpFriendShipDestroy);
    result.Done = false;
    TSend send = TSend::None;
    if (Dialect() == TKibMBDialect::Jiwai || Dialect() == TKibMBDialect::Zuosa ||
        Dialect() == TKibMBDialect::Follow5)
        send = TSend::EmptyPost;
    else if (IsMinicloud())
        send = TSend::Get;
    if (!Exchange(send, request.Url, {request.UserName, request.Password}, {}, result.RawResponse))
        return;
    if (Dialect() == TKibMBDialect::Follow5) {
        result.Done = RootValue() == QLatin1String("true");
        return;
    }
    ParseXmlBasicUser(XmlRoot(), result.Profile);
    result.Done = true;
}

void TKibMicroBlogGeneralApi::FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                                               TJebMBMicroBlogFriendShipExistsResultRec& result) {
    BeginOperation(kKibMBOpFriendShipExists);
    if (!Exchange(TSend::Get, request.Url, {}, {}, result.RawResponse))
        return;
    // The answer is "<friends>true</friends>": the value is the root's own.
    QString value;
    XmlValue(XmlRoot(), QStringLiteral("friends"), value);
    if (value.isEmpty() && QString::fromUtf8(XmlRoot().name()) == QLatin1String("friends"))
        value = RootValue();
    result.Exists = ParseBoolean(value);
}

void TKibMicroBlogGeneralApi::FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                                              TJebMBMicroBlogFavoritesCreateResultRec& result) {
    BeginOperation(kKibMBOpFavoritesCreate);
    if (Exchange(TSend::EmptyPost, request.Url, {request.UserName, request.Password}, {},
                 result.RawResponse))
        ParseXmlStatus(XmlRoot(), result.Status);
}

void TKibMicroBlogGeneralApi::FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                                               TJebMBMicroBlogFavoritesDestroyResultRec& result) {
    BeginOperation(kKibMBOpFavoritesDestroy);
    TSend send = TSend::None;
    if (Dialect() == TKibMBDialect::Jiwai || Dialect() == TKibMBDialect::Zuosa)
        send = TSend::EmptyPost;
    else if (IsMinicloud())
        send = TSend::Get;
    if (Exchange(send, request.Url, {request.UserName, request.Password}, {}, result.RawResponse))
        ParseXmlStatus(XmlRoot(), result.Status);
}

void TKibMicroBlogGeneralApi::BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                                           TJebMBMicroBlogBlocksCreateResultRec& result) {
    BeginOperation(kKibMBOpBlocksCreate);
    if (Exchange(TSend::EmptyPost, request.Url, {request.UserName, request.Password}, {},
                 result.RawResponse))
        ParseXmlExtendedUser(XmlRoot(), result.Profile);
}

void TKibMicroBlogGeneralApi::BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                                            TJebMBMicroBlogBlocksDestroyResultRec& result) {
    BeginOperation(kKibMBOpBlocksDestroy);
    if (Exchange(TSend::EmptyPost, request.Url, {request.UserName, request.Password}, {},
                 result.RawResponse))
        ParseXmlExtendedUser(XmlRoot(), result.Profile);
}

void TKibMicroBlogGeneralApi::ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                                           TJebMBMicroBlogReplyCommentResultRec& result) {
    BeginOperation(kKibMBOpReplyComment);
    if (Exchange(TSend::Post, request.Url, {request.UserName, request.Password}, {},
                 result.RawResponse))
        ParseXmlComment(XmlRoot(), result.Comment);
}

void TKibMicroBlogGeneralApi::DeleteComment(const TJebMBMicroBlogDeleteCommentRec&,
                                            TJebMBMicroBlogDeleteCommentResultRec& result) {
    BeginOperation(kKibMBOpDeleteComment);
    // None of these services can delete a comment: nothing is sent.
    (void)Exchange(TSend::None, {}, {}, {}, result.RawResponse);
}

void TKibMicroBlogGeneralApi::UpdateStatusWithPic(
    const TJebMBMicroBlogUpdateStatusWithPicRec& request,
    TJebMBMicroBlogUpdateStatusWithPicResultRec& result) {
    BeginOperation(kKibMBOpUpdateStatusWithPic);
    try {
        TJebMultiPartFormDataStream stream;
        stream.SetUTF8(true);
        stream.open(QIODevice::ReadWrite);
        if (IsMinicloud()) {
            QFile picture(request.PictureFile);
            if (!picture.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                                    .arg(request.PictureFile, picture.errorString()),
                                QStringLiteral("EFOpenError"));
            stream.AddFormField(QStringLiteral("content"), request.Status);
            stream.AddFile(QStringLiteral("image0"), request.PictureName, &picture,
                           request.PictureType);
            stream.AddFormField(QStringLiteral("uploadImg"), QStringLiteral("bfkpmdmnaavs"));
        }
        stream.Finish();
        PrepareRequestHeaders(true);
        const QString basic = BuildBasicAuthHeader(request.UserName, request.Password).trimmed();
        if (!basic.isEmpty())
            HeaderLines() << basic;
        Caller().SetURL(request.Url);
        Caller().SetCustomHeader(Headers());
        Caller().PostStreamAs(&stream, stream.ContentType(), result.RawResponse);
        if (CheckResponse(result.RawResponse))
            ParseXmlStatus(XmlRoot(), result.Status);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

// ------------------------------------------------------------- pages

void TKibMicroBlogGeneralApi::ReadPages(const QString& templ, const TCredentials& credentials,
                                        bool retry, int32_t maxCount, QByteArray& answer,
                                        const std::function<bool(pugi::xml_node root)>& read,
                                        const std::function<qsizetype()>& count,
                                        const std::function<void()>& cut) {
    // Only the page progress is reported, not each request's.
    Caller().SetOnProgress({});
    DoProgress(10);
    try {
        int page = 0;
        while (ContinueFlag()) {
            QString url;
            if (!FormatPageURL(templ, ++page, url))
                break;
            Caller().SetRetryOnce(retry);
            answer = Send(TSend::Get, url, credentials, {});
            ReportPageProgress(page);
            if (!CheckResponse(answer))
                continue;
            if (!read(XmlRoot()))
                break;
            if (maxCount > 0 && count && count() >= maxCount) {
                cut();
                break;
            }
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

#define KIB_STATUS_PAGES(Operation, Request, Result, Code, Retry, Credentials, Append)           \
    void TKibMicroBlogGeneralApi::Operation(const Request& request, Result& result) {            \
        BeginOperation(Code);                                                                    \
        ReadPages(                                                                               \
            request.Url, Credentials, Retry, request.MaxCount, result.RawResponse,               \
            [&](pugi::xml_node root) { return Append; }, [&] { return result.Statuses.size(); }, \
            [&] { result.Statuses.resize(request.MaxCount); });                                  \
    }

KIB_STATUS_PAGES(GetUserStatus, TJebMBMicroBlogGetUserStatusRec,
                 TJebMBMicroBlogGetUserStatusResultRec, kKibMBOpGetUserStatus, true,
                 (TCredentials{request.UserName, request.Password}),
                 AppendXmlStatuses(request.SinceId, root, result.Statuses))
KIB_STATUS_PAGES(GetFriendsStatus, TJebMBMicroBlogGetFriendsStatusRec,
                 TJebMBMicroBlogGetFriendsStatusResultRec, kKibMBOpGetFriendsStatus, true,
                 (TCredentials{request.UserName, request.Password}),
                 AppendXmlStatusesSince(root, result.Statuses, request.SinceDate))
KIB_STATUS_PAGES(GetFavorites, TJebMBMicroBlogGetFavoritesRec, TJebMBMicroBlogGetFavoritesResultRec,
                 kKibMBOpGetFavorites, false, (TCredentials{request.UserName, request.Password}),
                 AppendXmlStatuses(request.SinceId, root, result.Statuses))
KIB_STATUS_PAGES(GetReplies, TJebMBMicroBlogGetRepliesRec, TJebMBMicroBlogGetRepliesResultRec,
                 kKibMBOpGetReplies, true, (TCredentials{request.UserName, request.Password}),
                 AppendXmlStatuses(request.SinceId, root, result.Statuses))
KIB_STATUS_PAGES(GetSpecUserStatus, TJebMBMicroBlogGetSpecUserStatusRec,
                 TJebMBMicroBlogGetSpecUserStatusResultRec, kKibMBOpGetSpecUserStatus, true,
                 TCredentials{}, AppendXmlStatuses(request.SinceId, root, result.Statuses))

#undef KIB_STATUS_PAGES

void TKibMicroBlogGeneralApi::GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                                                TJebMBMicroBlogGetDirectMessagesResultRec& result) {
    BeginOperation(kKibMBOpGetDirectMessages);
    ReadPages(
        request.Url, {request.UserName, request.Password}, true, request.MaxCount,
        result.RawResponse,
        [&](pugi::xml_node root) {
            return AppendXmlDirectMessagesSince(root, result.Messages, request.SinceDate);
        },
        [&] { return result.Messages.size(); }, [&] { result.Messages.resize(request.MaxCount); });
}

void TKibMicroBlogGeneralApi::GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                                          TJebMBMicroBlogGetCommentsResultRec& result) {
    BeginOperation(kKibMBOpGetComments);
    ReadPages(
        request.Url, {request.UserName, request.Password}, true, request.MaxCount,
        result.RawResponse,
        [&](pugi::xml_node root) {
            return AppendXmlComments(request.SinceId, root, result.Comments);
        },
        [&] { return result.Comments.size(); }, [&] { result.Comments.resize(request.MaxCount); });
}

void TKibMicroBlogGeneralApi::Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) {
    BeginOperation(kKibMBOpSearch);
    ReadPages(request.Url, {}, false, 0, answer, [](pugi::xml_node) { return true; }, {}, {});
}

void TKibMicroBlogGeneralApi::ReadUserPages(const TJebMBMicroBlogUserListRec& request, uint8_t code,
                                            TJebMBMicroBlogUserListResultRec& result) {
    BeginOperation(code);
    ReadPages(
        request.Url, UserCredentials(request.UserName, request.Password), false, request.MaxCount,
        result.RawResponse,
        [&](pugi::xml_node root) {
            TKibXmlNodeList nodes;
            FindChildren(root, QStringLiteral("user"), false, nodes);
            for (size_t i = 0; i < nodes.size(); ++i) {
                TJebMBMicroBlogBasicUserProfileRec user;
                ParseXmlBasicUser(nodes[i], user);
                // A service that ignores the page number sends the first page again.
                if (i == 0 && UserArrayHasId(result.Users, user.User.Id))
                    return false;
                if (user.User.Name != request.UserName)
                    result.Users.append(user);
            }
            return nodes.size() > 1;
        },
        [&] { return result.Users.size(); }, [&] { result.Users.resize(request.MaxCount); });
}

void TKibMicroBlogGeneralApi::GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                                         TJebMBMicroBlogGetFriendsResultRec& result) {
    ReadUserPages(request, kKibMBOpGetFriends, result);
}

void TKibMicroBlogGeneralApi::GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                                           TJebMBMicroBlogGetFollowersResultRec& result) {
    ReadUserPages(request, kKibMBOpGetFollowers, result);
}
