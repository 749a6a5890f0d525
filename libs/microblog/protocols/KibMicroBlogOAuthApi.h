#pragma once

// The services that sign every request by OAuth 1.0: Twitter, Fanfou, Sina,
// QQ, NetEase, Sohu and Plurk. Every URL comes ready in the request; this
// class signs it against the service's signing host, puts the signature
// where the service reads it, and reads the answers through the common
// parsers. Query and form text are sent exactly as they were signed, in
// canonical pair form. One operation at a time on the task thread; Cancel
// may come from another. Nothing raises.

#include "JebOAuth.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogOperations.h"
#include "VeyBlogApiIntf.h"

class QIODevice;

class TKibMicroBlogOAuthApi : public TKibMicroBlogCommonApi {
public:
    TKibMicroBlogOAuthApi();
    ~TKibMicroBlogOAuthApi() override;

    // Program-wide: how the authorize page is opened (unset: the system
    // browser) and the pause before each signed request (tests set 0).
    static void SetOpenURLEvent(TKibOpenURLEvent handler);
    static void SetRequestPauseMs(int ms);
    // The wait before QQ's new status is read back (1000 ms).
    static void SetRereadPauseMs(int ms);

    void ResetStatus() override;
    bool IsCancelled() override;
    bool Cancel() override;
    void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) override { oauthInfo_ = info; }
    void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) override {
        customUserInfo_ = info;
    }

    void PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) override;
    void Login(const TKibMicroBlogLoginInfoRec& info, TKibMicroBlogLoginResultRec& result) override;
    KIB_MB_OPERATIONS(KIB_MB_OVERRIDE)

    [[nodiscard]] QString GetConsumerKey() const;
    [[nodiscard]] QString GetConsumerSecret() const;
    [[nodiscard]] QString GetSigningHost() const;
    [[nodiscard]] QString GetRequestTokenURL() const;
    [[nodiscard]] QString GetAuthorizeURL() const;
    [[nodiscard]] QString GetAccessTokenURL() const;
    // The forms of the service, and each as the text that is signed and sent.
    [[nodiscard]] TJebFormBody UpdateStatusForm(
        const TJebMBMicroBlogUpdateStatusRec& request) const;
    [[nodiscard]] TJebFormBody FriendShipForm(const QString& target, bool follow) const;
    [[nodiscard]] TJebFormBody FavoriteForm(const QString& statusId) const;
    [[nodiscard]] TJebFormBody BlockForm(const QString& userId) const;
    [[nodiscard]] TJebFormBody ReplyCommentForm(
        const TJebMBMicroBlogReplyCommentRec& request) const;
    [[nodiscard]] QString UpdateStatusBody(const TJebMBMicroBlogUpdateStatusRec& request) const {
        return TJebOAuthRequest::FormText(UpdateStatusForm(request));
    }
    [[nodiscard]] QString FriendShipBody(const QString& target, bool follow) const {
        return TJebOAuthRequest::FormText(FriendShipForm(target, follow));
    }
    [[nodiscard]] QString FavoriteBody(const QString& statusId) const {
        return TJebOAuthRequest::FormText(FavoriteForm(statusId));
    }
    [[nodiscard]] QString BlockBody(const QString& userId) const {
        return TJebOAuthRequest::FormText(BlockForm(userId));
    }
    [[nodiscard]] QString ReplyCommentBody(const TJebMBMicroBlogReplyCommentRec& request) const {
        return TJebOAuthRequest::FormText(ReplyCommentForm(request));
    }
    // The name between "<user>" and "</user>" that is not the account's own.
    [[nodiscard]] QString GetOtherUserNick(const QString& answer) const;

    // Signs and sends one GET or form POST; raises what the request raises.
    void SendRequest(const QString& url, TJebHttpMethod method, QByteArray& answer,
                     const TJebFormBody& form = TJebFormBody());
    // Signs an upload: only the form is signed, never the parts.
    void SendMultipart(const QString& url, const QString& contentType, const TJebFormBody& form,
                       QIODevice* stream, QByteArray& answer);

protected:
    // Sohu's XML comments have the keys of its JSON ones.
    void ParseXmlComment(pugi::xml_node node, TJebMBMicroBlogCommentInfoRec& comment) override;

private:
    [[nodiscard]] QString TokenEndpoint(const char* path, const char* plurkPath) const;
    [[nodiscard]] QString AuthorizationLine(const QString& plurkVerifier) const;
    void SendTokenRequest(const QString& endpoint, QByteArray& answer);
    void Pause();
    void RecordFailure(const std::exception& e);
    void ParseOneStatus(TJebMBMicroBlogStatusRec& status);
    // What follows an accepted upload: NetEase's post, QQ's read-back.
    void PublishedWithPicture(const TJebMBMicroBlogUpdateStatusWithPicRec& request,
                              TJebMBMicroBlogUpdateStatusWithPicResultRec& result);
    void ParseProfile(TJebMBMicroBlogExtendedUserProfileRec& profile);
    void Favorite(uint8_t code, const TJebMBMicroBlogIdRec& request,
                  TJebMBMicroBlogStatusResultRec& result);
    void Block(uint8_t code, const TJebMBMicroBlogUserIdRec& request,
               TJebMBMicroBlogProfileResultRec& result);
    // QQ answers a new status with its id only: the status is read again.
    void RereadQQStatus(const QString& id, QByteArray& answer);
    // A service message that replaces whatever failure was recorded.
    void ReplaceWithServerError(const QString& message, uint8_t code = 0);
    void ApplyDuplicateRule();
    // Comments answer XML on every service, JSON ones included.
    [[nodiscard]] uint8_t CommentFormat(const QByteArray& answer) const;
    void Wait(int ms);
    void ReadUserPages(uint8_t code, const TJebMBMicroBlogUserListRec& request,
                       TJebMBMicroBlogUserListResultRec& result);
    // The paged reads of statuses; answer is the last page's.
    template <class Request, class Result>
    void ReadStatusPages(uint8_t code, const Request& request, Result& result, bool since,
                         bool guardAfter, bool cutBeforeStop, const char* guardName);

    TKibIndyCaller requestCaller_;
    QStringList requestLines_;
    TKibCustomHeaderRec headerRec_;
    TJebOAuthRequest request_;
    int32_t timeOffset_ = 0;
    TKibMicroBlogOAuthInfoRec oauthInfo_;
    TKibMicroBlogCustomUserInfoRec customUserInfo_;
    int32_t requestCount_ = 0;
    std::atomic<bool> aborted_{false};
};
