#pragma once

// The Facebook Graph client: the browser login's access token, the user's
// notes and photo uploads. One client serves one operation on the caller's
// thread; Cancel may come from another thread. Operations never raise: the
// outcome is the status. The token goes in an "Authorization: Bearer" line,
// never in an address.

#include "JebIndyClient.h"
#include "KibJSONClass.h"
#include "VeyBlogApiIntf.h"

// Hosts are "name[:port]", both reached over https; empty values leave the
// service unusable, and an operation then fails before it sends anything.
struct TKibFaceBookSettings {
    QString WebHost;      // the login dialog, note pages, the site's icon
    QString GraphHost;    // the Graph API
    QString AppId;        // the application's client id
    QString RedirectURL;  // where the login dialog ends
    // Shows the dialog and leaves the browser's final address in the URL;
    // runs on the operation's thread.
    TKibAuthorizeEvent OnAuthorize;
};
[[nodiscard]] TKibFaceBookSettings FaceBookSettings();
void SetFaceBookSettings(const TKibFaceBookSettings& settings);

class TKibFaceBookApiClass : public TJebIndyClientOf<IVeyGeneral> {
public:
    TKibFaceBookApiClass();
    ~TKibFaceBookApiClass() override = default;

    void ResetStatus() override;
    void SetOnAuthorize(TKibAuthorizeEvent handler) { onAuthorize_ = std::move(handler); }

    void Authorize(QString& token);
    void GetLoginURL(QString& url);
    void TokenFromURL(const QString& url, QString& token);
    void GetUserBlog(TKibFBGetUserBlogInfoRec request, TKibFBGetUserBlogResultRec& result);
    void GetNotes(TKibFBGetRecentPostsInfoRec request, TKibFBGetRecentPostsResultRec& result);
    void GetNote(TKibFBGetPostInfoRec request, TKibFBGetPostResultRec& result);
    void NewNote(TKibFBNewPostInfoRec request, TKibFBNewPostResultRec& result);
    void EditNote(TKibFBEditPostInfoRec request, TKibFBEditPostResultRec& result);
    void DeleteNote(TKibFBDeletePostInfoRec request, TKibFBDeletePostResultRec& result);
    void UploadPhoto(TKibFBUploadMediaInfoRec request, TKibFBUploadMediaResultRec& result);

    // False records why: an error object, an error of another shape, a JSON
    // false or text that is not JSON.
    [[nodiscard]] bool CheckReply(const QByteArray& raw);
    void ReadNote(const QJsonValue& object, TKibFBPostInfoRec& note) const;
    [[nodiscard]] static TDateTime ParseGraphTime(const QString& text);
    [[nodiscard]] static QString TokenIn(const QString& url);

private:
    void RequireHosts() const;
    // The Graph address of path and the token's line for the next request.
    void Target(const QString& path, const QString& token);
    void PostForm(class TJebMultiPartFormDataStream& form, QByteArray& reply);
    [[nodiscard]] QString ReplyText(const QByteArray& raw) const;
    // Sends and checks the reply. The Graph API answers a failure with an
    // HTTP error status and an error object, which tells more than the
    // status line does; other failures raise as the wrapper raised them.
    template <class F>
    [[nodiscard]] bool Exchange(QByteArray& raw, F&& send);
    template <class F>
    void Run(F&& work);

    TKibJSONClass json_;
    QStringList lines_;
    TKibCustomHeaderRec headers_;
    TKibFaceBookSettings settings_;
    TKibAuthorizeEvent onAuthorize_;
};
