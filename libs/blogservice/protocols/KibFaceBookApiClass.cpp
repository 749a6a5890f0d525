#include "KibFaceBookApiClass.h"

#include "Exception.h"
#include "JebGuardedValue.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

TJebGuardedValue<TKibFaceBookSettings>& Stored() {
    static TJebGuardedValue<TKibFaceBookSettings> settings;
    return settings;
}

constexpr uint8_t NoTokenCode = 108;

// An id goes into the address as one path segment, whatever it holds.
QString Segment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString Text(const QJsonValue& object, const char* name) {
    return TKibJSONClass::GetFieldText(object, QLatin1String(name));
}

// A note's fields as the service takes them, for a new note and an edit alike.
void FillNoteForm(TJebMultiPartFormDataStream& form, const QString& accessToken,
                  const TKibFBPostInfoRec& note) {
    form.SetUTF8(true);
    form.AddFormField(QStringLiteral("access_token"), accessToken);
    form.AddFormField(QStringLiteral("subject"), note.Subject);
    form.AddFormField(QStringLiteral("message"), note.Message);
}

}  // namespace

TKibFaceBookSettings FaceBookSettings() {
    return Stored().Get();
}

void SetFaceBookSettings(const TKibFaceBookSettings& settings) {
    Stored().Set(settings);
}

TKibFaceBookApiClass::TKibFaceBookApiClass()
    : TJebIndyClientOf<IVeyGeneral>(0), settings_(FaceBookSettings()) {
    onAuthorize_ = settings_.OnAuthorize;
    headers_.HeaderLines = &lines_;
}

void TKibFaceBookApiClass::ResetStatus() {
    TJebIndyClientOf<IVeyGeneral>::ResetStatus();
    lines_.clear();
}

// ------------------------------------------------------------------ login

void TKibFaceBookApiClass::GetLoginURL(QString& url) {
    url.clear();
    if (settings_.WebHost.trimmed().isEmpty() || settings_.AppId.trimmed().isEmpty()) {
        SetError(QStringLiteral("EJebConfigError"),
                 QStringLiteral("The Facebook service is not set up: no web host or application "
                                "id is set."));
        return;
    }
    url = QStringLiteral("https://") + settings_.WebHost +
          QStringLiteral(
              "/dialog/oauth?client_id=%1&redirect_uri=%2&response_type=token&scope="
              "user_notes,user_photos,publish_stream,offline_access")
              .arg(settings_.AppId, settings_.RedirectURL);
}

QString TKibFaceBookApiClass::TokenIn(const QString& url) {
    return TJebLibUtils::GetBetween(url, QStringLiteral("#access_token="),
                                    QStringLiteral("&expires_in"), false);
}

void TKibFaceBookApiClass::TokenFromURL(const QString& url, QString& token) {
    token = TokenIn(url);
    if (!token.isEmpty())
        return;
    std::lock_guard guard(statusLock_);
    status_.Success = false;
    status_.ErrorCode = NoTokenCode;
    statusRecorded_ = true;
}

void TKibFaceBookApiClass::Authorize(QString& token) {
    TKibAPIAuthorizationInfoRec info;
    this->Guarded([&] {
        GetLoginURL(info.URL);
        if (info.URL.isEmpty())
            return;
        if (onAuthorize_)
            onAuthorize_(info);
    });
    {
        std::lock_guard guard(statusLock_);
        if (statusRecorded_)
            return;
    }
    // A dialog that ended without a token is a failed login, not a success.
    TokenFromURL(info.URL, token);
}

// ------------------------------------------------------------------ frame

template <class F>
void TKibFaceBookApiClass::Run(F&& work) {
    ResetStatus();
    this->Guarded([&] {
        RequireHosts();
        work();
    });
}

void TKibFaceBookApiClass::RequireHosts() const {
    if (settings_.GraphHost.trimmed().isEmpty())
        throw Exception(QStringLiteral("The Facebook service is not set up: no Graph host is set."),
                        QStringLiteral("EJebConfigError"));
}

void TKibFaceBookApiClass::Target(const QString& path, const QString& token) {
    // A line break in the token would start a header of its own.
    for (const QChar c : token)
        if (c.unicode() < 0x20)
            throw Exception(QStringLiteral("The access token holds a control character"),
                            QStringLiteral("EJebOAuthError"));
    lines_ = {QStringLiteral("Authorization: Bearer ") + token};
    caller_.SetURL(QStringLiteral("https://") + settings_.GraphHost + path);
    caller_.SetCustomHeader(headers_);
}

void TKibFaceBookApiClass::PostForm(TJebMultiPartFormDataStream& form, QByteArray& reply) {
    form.Finish();
    caller_.PostStreamAs(&form, form.ContentType(), reply);
}

QString TKibFaceBookApiClass::ReplyText(const QByteArray& raw) const {
    return DecodeText(raw, TVeyGeneral::GetEncoding());
}

template <class F>
bool TKibFaceBookApiClass::Exchange(QByteArray& raw, F&& send) {
    try {
        send();
    } catch (const Exception& e) {
        if (e.ClassName() != QLatin1String("EJebHTTPError") || raw.isEmpty())
            throw;
        const QJsonValue root =
            QJsonDocument::fromJson(raw).object().value(QStringLiteral("error"));
        if (root.isUndefined())
            throw;
        qCDebug(lcOskelle) << "a Graph request failed:" << e.Message();
        (void)CheckReply(raw);
        return false;
    }
    return CheckReply(raw);
}

bool TKibFaceBookApiClass::CheckReply(const QByteArray& raw) {
    const QString text = ReplyText(raw);
    try {
        json_ = TKibJSONClass();
        json_.Parse(text);
    } catch (const std::exception& e) {
        qCDebug(lcOskelle) << "a Graph reply is not JSON:" << ExceptionMessage(e);
        SetError(ExceptionClassName(e), ExceptionMessage(e));
        return false;
    }
    const QJsonValue& root = json_.GetRoot();
    if (root.isBool()) {
        if (!root.toBool())
            SetServerError(text);
        return root.toBool();
    }
    const QJsonValue error = TKibJSONClass::GetField(root, QStringLiteral("error"));
    if (error.isUndefined())
        return true;
    if (error.isObject())
        SetError(Text(error, "type"), TJebRegExpr::DecodeUnicodeEscapes(Text(error, "message")));
    else
        SetError(QStringLiteral("EJebServerError"), text);
    return false;
}

void TKibFaceBookApiClass::ReadNote(const QJsonValue& object, TKibFBPostInfoRec& note) const {
    note.Draft = 0;
    note.NoteId = Text(object, "id");
    note.NoteURL = QStringLiteral("https://") + settings_.WebHost +
                   QStringLiteral("/note.php?note_id=") + note.NoteId;
    note.AuthorName = Text(TKibJSONClass::GetField(object, QStringLiteral("from")), "name");
    note.Subject = Text(object, "subject");
    note.Message = Text(object, "message");
    note.Icon = Text(object, "icon");
    note.CreatedTime = ParseGraphTime(Text(object, "created_time"));
    note.UpdatedTime = ParseGraphTime(Text(object, "updated_time"));
}

TDateTime TKibFaceBookApiClass::ParseGraphTime(const QString& text) {
    bool ok[6] = {};
    const auto field = [&text](int from, int length, bool& good) {
        return text.mid(from - 1, length).toInt(&good, 10);
    };
    const QDate date(field(1, 4, ok[0]), field(6, 2, ok[1]), field(9, 2, ok[2]));
    const QTime time(field(12, 2, ok[3]), field(15, 2, ok[4]), field(18, 2, ok[5]));
    for (const bool each : ok)
        if (!each)
            return Now();
    const QDateTime value(date, time);
    return value.isValid() ? DateTimeFromQDateTime(value) : Now();
}

// ------------------------------------------------------------------ Graph calls

void TKibFaceBookApiClass::GetUserBlog(TKibFBGetUserBlogInfoRec request,
                                       TKibFBGetUserBlogResultRec& result) {
    Run([&] {
        Target(QStringLiteral("/me"), request.AccessToken);
        if (!Exchange(result.RawResponse, [&] { caller_.GetText(result.RawResponse); }))
            return;
        const QJsonValue& root = json_.GetRoot();
        result.UserId = Text(root, "id");
        result.UserName = Text(root, "name");
        result.Link = Text(root, "link");
    });
}

void TKibFaceBookApiClass::GetNotes(TKibFBGetRecentPostsInfoRec request,
                                    TKibFBGetRecentPostsResultRec& result) {
    Run([&] {
        Target(QStringLiteral("/me/notes?limit=%1").arg(request.Limit), request.AccessToken);
        if (!Exchange(result.RawResponse, [&] { caller_.GetText(result.RawResponse); }))
            return;
        const auto data = TKibJSONClass::GetList(json_.GetRoot(), QStringLiteral("data"));
        if (!data)
            return;
        for (const QJsonValue& item : *data) {
            TKibFBPostInfoRec note;
            ReadNote(item, note);
            result.Notes << note;
        }
    });
}

void TKibFaceBookApiClass::GetNote(TKibFBGetPostInfoRec request, TKibFBGetPostResultRec& result) {
    Run([&] {
        Target(QLatin1Char('/') + Segment(request.NoteId), request.AccessToken);
        if (Exchange(result.RawResponse, [&] { caller_.GetText(result.RawResponse); }) &&
            json_.GetRoot().isObject())
            ReadNote(json_.GetRoot(), result.Note);
    });
}

void TKibFaceBookApiClass::NewNote(TKibFBNewPostInfoRec request, TKibFBNewPostResultRec& result) {
    Run([&] {
        TJebMultiPartFormDataStream form;
        FillNoteForm(form, request.AccessToken, request.Note);
        Target(QStringLiteral("/me/notes"), request.AccessToken);
        if (!Exchange(result.RawResponse, [&] { PostForm(form, result.RawResponse); }))
            return;
        result.NoteId = Text(json_.GetRoot(), "id");
        if (result.NoteId.isEmpty())
            SetBadResponse(TJebRegExpr::DecodeUnicodeEscapes(ReplyText(result.RawResponse)));
    });
}

void TKibFaceBookApiClass::EditNote(TKibFBEditPostInfoRec request,
                                    TKibFBEditPostResultRec& result) {
    Run([&] {
        TJebMultiPartFormDataStream form;
        FillNoteForm(form, request.AccessToken, request.Note);
        Target(QLatin1Char('/') + Segment(request.NoteId), request.AccessToken);
        result.Success = Exchange(result.RawResponse, [&] { PostForm(form, result.RawResponse); });
    });
}

void TKibFaceBookApiClass::DeleteNote(TKibFBDeletePostInfoRec request,
                                      TKibFBDeletePostResultRec& result) {
    result.Success = false;
    Run([&] {
        Target(QLatin1Char('/') + Segment(request.NoteId), request.AccessToken);
        result.Success = caller_.Delete();
    });
}

void TKibFaceBookApiClass::UploadPhoto(TKibFBUploadMediaInfoRec request,
                                       TKibFBUploadMediaResultRec& result) {
    Run([&] {
        QFile file(request.FilePath);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(request.FilePath, file.errorString()),
                            QStringLiteral("EFOpenError"));
        TJebMultiPartFormDataStream form;
        form.SetUTF8(true);
        form.AddFormField(QStringLiteral("access_token"), request.AccessToken);
        form.AddFile(QStringLiteral("source"), request.FileName, &file, request.MimeType);
        form.AddFormField(QStringLiteral("message"), request.FileName);
        form.AddFormField(QStringLiteral("submit"), QStringLiteral("Upload"));
        Target(QStringLiteral("/me/photos"), request.AccessToken);
        if (!Exchange(result.RawResponse, [&] { PostForm(form, result.RawResponse); }))
            return;
        const QString photoId = Text(json_.GetRoot(), "id");
        if (photoId.isEmpty()) {
            SetBadResponse(TJebRegExpr::DecodeUnicodeEscapes(ReplyText(result.RawResponse)));
            return;
        }
        ResetStatus();
        Target(QLatin1Char('/') + Segment(photoId), request.AccessToken);
        if (!Exchange(result.RawResponse, [&] { caller_.GetText(result.RawResponse); }))
            return;
        const auto images = TKibJSONClass::GetList(json_.GetRoot(), QStringLiteral("images"));
        if (images && !images->isEmpty())
            result.URL = Text(images->first(), "source");
    });
}
