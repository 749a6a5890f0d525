#pragma once

// The XML-RPC blog client: one object that speaks the XML-RPC blog dialects
// and serves any number of operations. An operation never raises; its outcome
// is read with GetExecutionStatus. Dates in its records are local time; only
// this client converts them to and from the instants on the wire.

#include "JebXmlRpcCaller.h"
#include "OskelleLog.h"
#include "VeyBlogApiIntf.h"
#include "VeyBlogApiRecords.h"
#include "VeyGeneral.h"

#include <functional>
#include <initializer_list>

class TVeyBlogApi : public TVeyGeneralOf<IVeyBlogApi> {
public:
    TVeyBlogApi();
    ~TVeyBlogApi() override;

    void SetBlog(const TVeyBlogRec& blog) override;
    bool IsCancelled() override;
    bool Cancel() override;
    void ResetStatus() override;

    // Blogger 1.0
    void BloggerGetUsersBlogs(TVeyBloggerGetUsersBlogsRec request,
                              TVeyBloggerGetUsersBlogsResultRec& result);
    void BloggerGetRecentPosts(TVeyBloggerGetRecentPostsRec request,
                               TVeyBloggerGetRecentPostsResultRec& result);
    void BloggerNewPost(TVeyBloggerNewPostRec request, TVeyBloggerNewPostResultRec& result);
    void BloggerEditPost(TVeyBloggerEditPostRec request, bool& result);
    void BloggerDeletePost(TVeyBloggerDeletePostRec request, bool& result);
    void BloggerGetPost(TVeyBloggerGetPostRec request, TVeyBloggerGetPostResultRec& result);
    void BloggerGetUserInfo(TVeyBloggerGetUserInfoRec request,
                            TVeyBloggerGetUserInfoResultRec& result);
    void BloggerSetTemplate(TVeyBloggerSetTemplateRec request, bool& result);
    void BloggerGetTemplate(TVeyBloggerGetTemplateRec request,
                            TVeyBloggerGetTemplateResultRec& result);

    // MovableType
    void MTGetCategoryList(TVeyMTGetCategoryListRec request,
                           TVeyMTGetCategoryListResultRec& result);
    void MTGetPostCategories(TVeyMTGetPostCategoriesRec request,
                             TVeyMTGetPostCategoriesResultRes& result);
    void MTGetRecentPostTitles(TVeyMTGetRecentPostTitlesRec request,
                               TVeyMTGetRecentPostTitlesResultRec& result);
    void MTGetTrackbackPings(TVeyMTGetTrackBackPingsRec request,
                             TVeyMTGetTrackBackPingsResultRec& result);
    void MTPublishPost(TVeyMTPublishPostRec request, bool& result);
    void MTSetPostCategories(TVeyMTSetPostCategoriesRec request, bool& result);
    void MTSupportedMethods(TVeyMTSupportMethodsResultRec& result);
    void MTSupportedTextFilters(TVeyMTSupportedTextFiltersResultRec& result);
    void MTSetNextScheduledPost(TVeyMTSetNextScheduledPostRec request, QString& userName,
                                QString& password);

    // MetaWeblog
    void MetaWeblogEditPost(TVeyMetaWeblogEditPostRec request, bool& result);
    void MetaWeblogGetPost(TVeyMetaWeblogGetPostRec request,
                           TVeyMetaWeblogGetPostResultRec& result);
    void MetaWeblogGetRecentPosts(TVeyMetaWeblogGetRecentPostsRec request,
                                  TVeyMetaWeblogGetRecentPostsResultRec& result);
    void MetaWeblogNewMediaObject(TVeyMetaWeblogNewMediaObjectRec request,
                                  TVeyMetaWeblogNewMediaObjectResultRec& result);
    void MetaWeblogNewPost(TVeyMetaWeblogNewPostRec request,
                           TVeyMetaWeblogNewPostResultRec& result);
    void MetaWeblogGetCategories(TVeyMetaWeblogGetCategoriesRec request,
                                 TVeyMetaWeblogGetCategoriesResultRec& result);

    // MetaWeblog variants and the MovableType family's placeholders
    void MetaWeblogNewPostOBlog(TVeyMetaWeblogNewPostRec request,
                                TVeyMetaWeblogNewPostResultRec& result);
    void MetaWeblogGetCategories2(TVeyMetaWeblogGetCategoriesRec request,
                                  TVeyMetaWeblogGetCategoriesItemResultArray& result);
    void MTStub1(TJebMTGetUsersBlogsRec request, TJebMTGetUsersBlogsResultRec& result);
    void MTStub2(TJebMTGetRecentPostsRec request, TJebMTGetRecentPostsResultRec& result);
    void MTStub3(TJebMTNewPostRec request, TJebMTNewPostResultRec& result);
    void MTStub4(TJebMTEditPostRec request, TJebMTEditPostResultRec& result);
    void MTStub5(TJebMTDeletePostRec request, TJebMTDeletePostResultRec& result);
    void MTStub6(TJebMTGetPostRec request, TJebMTGetPostResultRec& result);
    void MTStub7(TJebMTNewMediaObjectRec request, TJebMTNewMediaObjectResultRec& result);
    void MTStub8(TJebMTGetCategoriesRec request, TJebMTGetCategoriesResultRec& result);

    // Plain GETs of a file (site and alert icons); the rest left open answer "not supported" (128).
    void DownloadFileA(const QString& url, QString& localFileName) override;
    void DownloadFileB(const QString& url, QIODevice* stream) override;
    void LJLogin(TVeyLJXMLRPCLoginRec request, TVeyLJXMLRPCLoginResultRec& result) override;
    void LJCheckfriends(TVeyLJXMLRPCCheckFriendsRec request,
                        TVeyLJXMLRPCCheckFriendsResultRec& result) override;
    void LJEditevent(TVeyLJXMLRPCEditEventRec request,
                     TVeyLJXMLRPCEditEventResultRec& result) override;
    void LJEditfriendgroups(TVeyLJXMLRPCEditFriendGroupsRec request, bool& result) override;
    void LJEditfriends(TVeyLJXMLRPCEditFriendsRec request,
                       TVeyLJXMLRPCEditFriendsResultRec& result) override;
    void LJFriendof(TVeyLJXMLRPCFriendOfRec request,
                    TVeyLJXMLRPCFriendOfResultRec& result) override;
    void LJGetchallenge(TVeyLJXMLRPCGetChallengeResultRec& result) override;
    void LJGetdaycounts(TVeyLJXMLRPCGetDayCountsRec request,
                        TVeyLJXMLRPCGetDayCountsResultRec& result) override;
    void LJGetevents(TVeyLJXMLRPCGetEventsRec request,
                     TVeyLJXMLRPCGetEventsResultRec& result) override;
    void LJGetfriends(TVeyLJXMLRPCGetFriendsRec request,
                      TVeyLJXMLRPCGetFriendsResultRec& result) override;
    void LJGetfriendgroups(TVeyLJXMLRPCGetFriendGroupsRec request,
                           TVeyLJXMLRPCGetFriendGroupsResultRec& result) override;
    void LJPostevent(TVeyLJXMLRPCPostEventRec request,
                     TVeyLJXMLRPCPostEventResultRec& result) override;
    void LJSyncitems(TVeyLJXMLRPCSyncItemsRec request,
                     TVeyLJXMLRPCSyncItemsResultRec& result) override;
    void LJConsolecommand(TVeyLJXMLRPCConsoleCommandRec request,
                          TVeyLJXMLRPCConsoleCommandResultRec& result) override;
    void LJSessionexpire(TVeyLJXMLRPCSessionExpireRec request, bool& result) override;
    void LJSessiongenerate(TVeyLJXMLRPCSessionGenerateRec request, QString& session) override;
    void Blogger2EditPost(TVeyBlogger2EditPostRec request, bool& result) override;
    void Blogger2GetPost(TVeyBlogger2GetPostRec request,
                         TVeyBlogger2GetPostResultRec& result) override;
    void Blogger2NewPost(TVeyBlogger2NewPostRec request,
                         TVeyBlogger2NewPostResultRec& result) override;
    void Blogger2DeletePost(TVeyBlogger2DeletePostRec request, bool& result) override;
    void Blogger2GetPosts(TVeyBlogger2GetPostsRec request,
                          TVeyBlogger2GetPostsResultRec& result) override;
    void Blogger2GetBlogs(TVeyBlogger2GetBlogsRec request,
                          TVeyBlogger2GetBlogsResultRec& result) override;
    void Blogger2GetTemplate(TVeyBlogger2GetTemplateRec request,
                             TVeyBlogger2GetTemplateResultRec& result) override;
    void Blogger2SetTemplate(TVeyBlogger2SetTemplateRec request, bool& result) override;
    void Blogger2GetTemplates(TVeyBlogger2GetTemplatesRec request,
                              TVeyBlogger2GetTemplatesResultRec& result) override;
    void Blogger2GetUserInfo(TVeyBlogger2GetUserInfoRec request,
                             TVeyBlogger2GetUserInfoResultRec& result) override;
    void Blogger2SetUserInfo(TVeyBlogger2SetUserInfoRec request, bool& result) override;
    void Blogger2GetBlogCategories(TVeyBlogger2GetBlogCategoriesRec request,
                                   TVeyBlogger2GetBlogCategoriesResultRec& result) override;
    void Blogger2SetBlogCategories(TVeyBlogger2SetBlogCategoriesRec request,
                                   TVeyBlogger2SetBlogCategoriesResultRec& result) override;
    void Blogger2Publish(TVeyBlogger2PublishRec request, bool& result) override;
    void B2GetCategories(TVeyB2GetCategoriesRec request,
                         TVeyB2GetCategoriesResultRec& result) override;
    void XoopsEditPost(TVeyXoopsEditPostRec request, bool& result) override;
    void XoopsGetPost(TVeyXoopsGetPostRec request, TVeyXoopsGetPostResultRec& result) override;
    void XoopsGetRecentPosts(TVeyXoopsGetRecentPostsRec request,
                             TVeyXoopsGetRecentPostsResultRec& result) override;
    void XoopsDeletePost(TVeyXoopsDeletePostRec request, bool& result) override;
    void XoopsNewPost(TVeyXoopsNewPostRec request, TVeyXoopsNewPostResultRec& result) override;
    void XoopsGetCategories(TVeyXoopsGetCategoriesRec request,
                            TVeyXoopsGetCategoriesResultRec& result) override;
    void WeblogUpdatesPing(TVeyWeblogUpdatesPingRec request,
                           TVeyWeblogUpdatesPingResultRec& result) override;
    void WeblogUpdatesExtendedPing(TVeyWeblogUpdatesPingRec request,
                                   TVeyWeblogUpdatesPingResultRec& result) override;
    void PostTrackBack(TVeyPostTrackBackRec request, bool& result) override;
    void PingBackPing(TVeyPostPingBackRec request, TVeyPostPingBackResultRec& result) override;
    void WPGetUsersBlogs(TJebWPGetUsersBlogsRec request,
                         TJebWPGetUsersBlogsResultRec& result) override;
    void WPGetTags(TJebWPGetTagsRec request, TJebWPGetTagsResultRec& result) override;
    void WPGetCommentCount(TJebWPGetCommentCountRec request,
                           TJebWPGetCommentCountResultRec& result) override;
    void WPGetPostStatusList(TJebWPGetPostStatusListRec request, TVeyStringArray& result) override;
    void WPGetPageStatusList(TJebWPGetPageStatusListRec request, TVeyStringArray& result) override;
    void WPGetPageTemplates(TJebWPGetPageTemplatesRec request,
                            TJebWPGetPageTemplatesResultRec& result) override;
    void WPGetOptions(TJebWPGetOptionsRec request, TJebWPOptionInfoArray& result) override;
    void WPSetOptions(TJebWPSetOptionsRec request, TJebWPOptionInfoArray& result) override;
    void WPDeleteComment(TJebWPDeleteCommentRec request, bool& result) override;
    void WPEditComment(TJebWPEditCommentRec request, bool& result) override;
    void WPNewComment(TJebWPNewCommentRec request, TJebWPNewCommentResultRec& result) override;
    void WPGetCommentStatusList(TJebWPGetCommentStatusListRec request,
                                TJebWPGetCommentStatusListResultRec& result) override;
    void WPGetPage(TJebWPGetPageRec request, TJebWPGetPageResultRec& result) override;
    void WPGetPages(TJebWPGetPagesRec request, TJebWPGetPagesResultRec& result) override;
    void WPGetPageList(TJebWPGetPageListRec request, TJebWPGetPagesResultRec& result) override;
    void WPNewPage(TJebWPNewPageRec request, TJebWPNewPageResultRec& result) override;
    void WPDeletePage(TJebWPDeletePageRec request, bool& result) override;
    void WPEditPage(TJebWPEditPageRec request, bool& result) override;
    void WPGetAuthors(TJebWPGetAuthorsRec request, TJebWPGetAuthorsResultRec& result) override;
    void WPGetCategories(TJebWPGetCategoriesRec request,
                         TJebWPGetCategoriesResultRec& result) override;
    void WPNewCategory(TJebWPNewCategoryRec request, TJebWPNewCategoryResultRec& result) override;
    void WPDeleteCategory(TJebWPDeleteCategoryRec request, bool& result) override;
    void WPSuggestCategories(TJebWPSuggestCategoriesRec request,
                             TJebWPCategoryInfoArray& result) override;
    void WPUploadFile(TJebWPUploadFileRec request, TJebWPUploadFileResultRec& result) override;
    // wp.deletePost: the one WordPress call that removes an attachment.
    void WPDeletePost(TJebWPDeletePostRec request, bool& result);
    void WPGetComment(TJebWPGetCommentRec request, TJebWPGetCommentResultRec& result) override;
    void WPGetComments(TJebWPGetCommentsRec request, TJebWPGetCommentsResultRec& result) override;
    void LumivoGetUserInfo(TVeyLumivoGetUserInfoRec request,
                           TVeyLumivoGetUserInfoResultRec& result) override;
    void LumivoGetCategories(TVeyLumivoGetCategoriesRec request,
                             TVeyLumivoGetCategoriesResultRec& result) override;
    void SNSSignUp(TKibAccountSignUpInfoRec request,
                   TKibAccountSignUpReturnInfoRec& result) override;
    void SNSCreateBlog(TKibAccountCreateBlogInfoRec request,
                       TKibAccountCreateBlogReturnInfoRec& result) override;
    void SorvellSNSGetUserInfo(TVeySorvellSNSGetUserInfoRec request,
                               TVeySorvellSNSGetUserInfoResultRec& result) override;
    void SorvellSNSGetAlert(TVeySorvellSNSGetAlertCountRec request,
                            TVeySorvellSNSGetAlertCountResultRec& result) override;
    void SorvellSNSGetFirstAlert(TVeySorvellSNSGetFirstAlertRec request,
                                 TVeySorvellSNSGetFirstAlertResultRec& result) override;
    void SorvellBlogGetPost(TVeySorvellBlogGetPostRec request,
                            TVeySorvellBlogGetPostResultRec& result) override;

    // Douban and Facebook, each call on a fresh client of that service.
    void DBAuthorize(KibDouban::TKibDBAuthorizeResultRec& result) override;
    void DBPrepareLogin(KibDouban::TKibDBPrepareLoginResultRec& result) override;
    void DBLogin(KibDouban::TKibDBLoginInfoRec request,
                 KibDouban::TKibDBLoginResultRec& result) override;
    void DBGetUserBlog(KibDouban::TKibDBGetUserBlogInfoRec request,
                       KibDouban::TKibDBGetUserBlogResultRec& result) override;
    void DBGetUserInfo(KibDouban::TKibDBGetUserInfoRec request,
                       KibDouban::TKibDBGetUserInfoResultRec& result) override;
    void DBGetPost(KibDouban::TKibDBGetPostInfoRec request,
                   KibDouban::TKibDBGetPostResultRec& result) override;
    void DBGetRecentPosts(KibDouban::TKibDBGetRecentPostsInfoRec request,
                          KibDouban::TKibDBGetRecentPostsResultRec& result) override;
    void DBNewPost(KibDouban::TKibDBNewPostInfoRec request,
                   KibDouban::TKibDBNewPostResultRec& result) override;
    void DBEditPost(KibDouban::TKibDBEditPostInfoRec request,
                    KibDouban::TKibDBEditPostResultRec& result) override;
    void DBDeletePostEx(KibDouban::TKibDBDeletePostInfoRec request, bool& result) override;
    void FBAuthorize(TKibFBAuthorizeResultRec& result) override;
    void FBGetLoginURL(TKibFBPrepareLoginResultRec& result) override;
    void FBTokenFromURL(TKibFBLoginInfoRec request, TKibFBLoginResultRec& result) override;
    void FBGetUserBlog(TKibFBGetUserBlogInfoRec request,
                       TKibFBGetUserBlogResultRec& result) override;
    void FBGetRecentPosts(TKibFBGetRecentPostsInfoRec request,
                          TKibFBGetRecentPostsResultRec& result) override;
    void FBGetPost(TKibFBGetPostInfoRec request, TKibFBGetPostResultRec& result) override;
    void FBNewPost(TKibFBNewPostInfoRec request, TKibFBNewPostResultRec& result) override;
    void FBEditPost(TKibFBEditPostInfoRec request, TKibFBEditPostResultRec& result) override;
    void FBDeletePost(TKibFBDeletePostInfoRec request, TKibFBDeletePostResultRec& result) override;
    void FBUploadMedia(TKibFBUploadMediaInfoRec request,
                       TKibFBUploadMediaResultRec& result) override;
    // Remembered whole, for the Douban and Facebook clients.
    void SetProxy(bool useSSL, const TKibProxyRec& settings) override;

    // Shared reading routines.
    [[nodiscard]] static TDateTime ReadDateMember(IJebRpcStruct* st, const QString& name);
    [[nodiscard]] static QString MemberAsText(IJebRpcStruct* st, const QString& name);
    [[nodiscard]] static QString ValueAsText(IJebRpcResult* value);
    [[nodiscard]] static uint8_t PostStatusFromText(const QString& text);
    [[nodiscard]] static bool IsPositive(int32_t value) { return value > 0; }
    [[nodiscard]] bool IsLumivoHost() const { return blog_.HostId == 88 || blog_.HostId == 89; }
    [[nodiscard]] QString ChooseMethodName(const QString& first, const QString& second) const {
        return IsLumivoHost() ? second : first;
    }
    // The hosted service's signature: SHA-1 of the lower-cased text as 40
    // lower-case hex digits. The digest comes from the system service unless
    // one is set.
    using TTextDigest = std::function<QString(const QString& text)>;
    void SetTextDigest(TTextDigest digest) { textDigest_ = std::move(digest); }
    [[nodiscard]] QString SignRequest(const QString& joined) const;

    [[nodiscard]] TJebRpcCaller& Caller() { return caller_; }
    // True-ish answers of the blog verbs: a boolean as it stands, a number
    // other than 0, a text other than "0" and "false" (any case), an array
    // with items; anything else is false.
    [[nodiscard]] static bool IsTrueAnswer(IJebRpcResult* answer);
    // A post's time as local time: "date_created_gmt" (UTC) when the answer
    // has it, else "dateCreated" as it stands.
    [[nodiscard]] static TDateTime ReadPostDate(IJebRpcStruct* st);

    // LiveJournal codes as member texts; other codes give an empty text.
    [[nodiscard]] static QString LJLineEndingsText(uint8_t code);
    [[nodiscard]] static QString LJSelectTypeText(uint8_t code);
    [[nodiscard]] static QString LJSecurityText(int32_t code);
    // md5hex(challenge + md5hex(password)).
    [[nodiscard]] static QString LJChallengeResponse(const QString& challenge,
                                                     const QString& password);
    // Off by default: the LiveJournal calls answer a challenge instead of
    // sending the password; on, the password goes in clear over https only.
    void SetLJClearPasswordAllowed(bool allowed) { ljClearPassword_ = allowed; }

    // The text between <name> and the next </name>; empty without both.
    [[nodiscard]] static QString XoopsPart(const QString& description, const QString& name);
    static void ReadXoopsPost(IJebRpcStruct* st, TVeyXoopsGetPostResultRec& post);

    // WordPress pages and comments on the wire.
    static void ReadWPPage(IJebRpcStruct* st, TJebWPPageInfoRec& page);
    [[nodiscard]] static IPtr<IJebRpcStruct> BuildWPPageStruct(const TJebWPPageInfoRec& page);
    static void ReadWPComment(IJebRpcStruct* st, TJebWPCommentDetailRec& comment);
    [[nodiscard]] static uint8_t WPCommentStatusCode(const QString& text);
    // Codes 1 to 3 give their texts; any other code leaves text as it is.
    static void WPCommentStatusText(uint8_t code, QString& text);
    [[nodiscard]] static IPtr<IJebRpcStruct> BuildWPCommentFilter(
        const TJebWPGetCommentsParamRec& filter);
    // Largest numeric comment id first.
    static void SortWPCommentsById(TJebWPCommentDetailArray& comments);

protected:
    // The one way of sending a call: the endpoint and time-outs of the
    // client, the cancel token, and the status of a request that was
    // answered. Raises as the caller does.
    [[nodiscard]] IPtr<IJebRpcResult> Execute(IJebRpcFunction* request);
    // Execute, then false when the answer is a fault (recorded as the status).
    [[nodiscard]] bool Call(IJebRpcFunction* request, IPtr<IJebRpcResult>& answer);
    // A call whose first parameters are texts.
    [[nodiscard]] static IPtr<IJebRpcFunction> Request(const char* method,
                                                       std::initializer_list<QString> texts);
    // Runs an operation: a fresh status, then the body; any exception
    // becomes the status.
    template <class F>
    void Operation(F&& body) {
        ResetStatus();
        Guarded(std::forward<F>(body));
        std::lock_guard guard(statusLock_);
        running_ = false;
    }
    template <class F>
    void Guarded(F&& body) {
        try {
            body();
        } catch (const Exception& e) {
            RecordException(e.ClassName(), e.Message());
        } catch (const std::exception& e) {
            RecordException(ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            qCWarning(lcOskelle) << "a blog operation failed with an unknown exception";
            RecordException(QStringLiteral("Exception"), QStringLiteral("Unknown error"));
        }
    }
    void RecordException(const QString& className, const QString& message);
    // Answers true (and records the server's text) for a fault.
    bool IsFault(IJebRpcResult* result);
    void UnsupportedOperation();

private:
    IPtr<IJebRpcStruct> BuildNewContent(const TVeyMetaWeblogContentRec& content,
                                        uint8_t postStatus);
    IPtr<IJebRpcStruct> BuildEditContent(const TVeyMetaWeblogContentRec& content,
                                         uint8_t postStatus, bool stickyChanged);
    IPtr<IJebRpcStruct> BuildOBlogContentStruct(const TVeyMetaWeblogContentRec& content);
    void ReadRecentPostStruct(IJebRpcStruct* st, TVeyMetaWeblogContentRec& post);
    void ReadPostStruct(IJebRpcStruct* st, TVeyMetaWeblogGetPostResultRec& post);
    void ReadCategories(IJebRpcResult* answer, TVeyMetaWeblogGetCategoriesItemResultArray& list);

    void ApplyEndpoint();
    // Time-outs for the next request alone (0: the client's own).
    void SetNextTimeouts(int32_t connectMs, int32_t readMs) {
        nextConnectTimeout_ = connectMs;
        nextReadTimeout_ = readMs;
    }
    // The leading members of a LiveJournal struct: the user, a fresh
    // challenge's answer (or the password where allowed) and the version.
    // loginMethod: -1 any call but the login, else the login's method.
    // Nil when the challenge could not be had (the status says why).
    IPtr<IJebRpcStruct> LJAuthStruct(const QString& user, const QString& password, int32_t version,
                                     int loginMethod = -1);
    bool LJCall(const char* method, IJebRpcStruct* st, IPtr<IJebRpcResult>& answer);
    // Calls and reads a flexible Boolean: an int other than 0, or a boolean.
    bool FlexibleAnswer(IJebRpcFunction* call);
    // The call went through and its answer is true (IsTrueAnswer).
    bool TrueAnswer(IJebRpcFunction* call);
    void ReadPingAnswer(IJebRpcResult* answer, TVeyWeblogUpdatesPingResultRec& result);
    void CountWPComments(const TJebWPGetCommentCountRec& request,
                         TJebWPGetCommentCountResultRec& result);
    bool FetchWPComments(const TJebWPGetCommentsRec& request,
                         const TJebWPGetCommentsParamRec& filter, TJebWPCommentDetailArray& into);

    // A fresh Douban or Facebook client, held in member while op runs.
    template <class Client, class F>
    void Delegate(IPtr<IVeyGeneral>& member, F&& op);

    TJebRpcCaller caller_;
    TVeyBlogRec blog_;
    QString host_;
    bool ssl_ = false;
    int32_t readTimeout_ = 60000;
    int32_t connectTimeout_ = 120000;
    int32_t nextConnectTimeout_ = 0;
    int32_t nextReadTimeout_ = 0;
    bool requestSent_ = false;
    bool ljClearPassword_ = false;  // the running operation has sent a request
    // Set by Cancel, for good: every later request of this client stops too.
    TJebCancelToken cancelToken_;
    TTextDigest textDigest_;
    bool running_ = false;   // an operation runs (under statusLock_)
    bool answered_ = false;  // its request was answered (under statusLock_)
    TKibProxyRec delegateProxy_;
    std::mutex delegateLock_;  // the two members below, against Cancel
    IPtr<IVeyGeneral> douban_;
    IPtr<IVeyGeneral> facebook_;
};
