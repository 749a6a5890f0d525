#pragma once

// The converter and the mapper. The converter makes a fresh protocol client
// for every conversion and holds it until the next one, so that Cancel from
// another thread reaches the request under way; a Cancel that finds no
// client held is kept and stops the next conversion before it sends.

#include "JebAtomApiIntf.h"
#include "JebRSSApiIntf.h"
#include "JebXmlRpcCaller.h"
#include "VeyBlogApiIntf.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyConvertBlogApiIntf.h"

#include <QSet>

#include <functional>
#include <mutex>
#include <type_traits>

class TVeyBlogApi;

// Cancel reaches only the site provider of a template retrieval.
constexpr uint8_t VeyTaskTypeGetTemplate = 25;

#define VEY_CONV(name, Info, Result) \
    void name(TVeyHostRec host, Info request, Result& result) override
#define VEY_CONV_NOREQ(name, Result) void name(TVeyHostRec host, Result& result) override

class TVeyConvertBlogApi : public TInterfacedObjectOf<IVeyConvertBlogApi> {
public:
    TVeyConvertBlogApi();
    ~TVeyConvertBlogApi() override;

    // Where the fresh clients' HTTP callers come from (Brackel when unset).
    void SetHTTPCallerFactory(TJebRpcCaller::THTTPCallerFactory factory);

    void SetProxyRec(const TVeyProxyRec& proxy) override;
    void SetHost(TVeyHostRec host) override;
    void SetOnProgress(TVeyProgressEvent handler) override;
    void SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) override;
    void SetOnDeletePost(TVeyOnDeletePostEvent handler) override;
    void SetOnEditPost(TVeyOnEditPostEvent handler) override;
    void SetOnGetCategories(TVeyOnGetCategoriesEvent handler) override;
    void SetOnGetPost(TVeyOnGetPostEvent handler) override;
    void SetOnGetRecentPosts(TVeyOnGetRecentPostsEvent handler) override;
    void SetOnGetUsersBlogs(TVeyOnGetUsersBlogsEvent handler) override;
    void SetOnNewMediaObject(TVeyOnNewMediaObjectEvent handler) override;
    void SetOnNewPost(TVeyOnNewPostEvent handler) override;
    void SetOnNewCategory(TVeyOnNewCategoryEvent handler) override;
    void SetCancelScope(uint8_t scope) override;
    void SetTaskType(uint8_t taskType) override;
    TVeyProgressEvent GetOnProgress() override;
    bool IsCancelled() override;
    bool Cancel() override;
    void DownloadFileA(const QString& url, QString& localFileName,
                       TVeyExecutionStatusRec& status) override;
    void DownloadFileB(const QString& url, QIODevice* stream,
                       TVeyExecutionStatusRec& status) override;

    VEY_CONV_NOREQ(BloggerGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(BloggerGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(BloggerNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(BloggerEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(BloggerDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(BloggerGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV_NOREQ(BloggerGetUserInfo, TVeyUIGetUserInfoResultRec);
    VEY_CONV(BloggerSetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec);
    VEY_CONV(BloggerGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec);
    VEY_CONV(MTGetCategoryList, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(MTGetPostCategories, TVeyUIGetPostCategoriesInfoRec, TVeyUIGetPostCategoriesResultRec);
    VEY_CONV(MTGetRecentPostTitles, TVeyUIGetRecentPostTitlesInfoRec,
             TVeyUIGetRecentPostTitlesResultRec);
    VEY_CONV(MTGetTrackbackPings, TVeyUIGetTrackbackPingsInfoRec, TVeyUIGetTrackbackPingsResultRec);
    VEY_CONV(MTPublishPost, TVeyUIPublishPostInfoRec, TVeyUIPublishPostResultRec);
    VEY_CONV(MTSetPostCategories, TVeyUISetPostCategoriesInfoRec, TVeyUISetPostCategoriesResultRec);
    VEY_CONV_NOREQ(MTSupportedMethods, TVeyUICheckSupportedMethodResultRec);
    VEY_CONV_NOREQ(MTSupportedTextFilters, TVeyUICheckSupportedTextFiltersResultRec);
    VEY_CONV(MetaWeblogEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(MetaWeblogGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(MetaWeblogGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(MetaWeblogNewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(MetaWeblogNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(MetaWeblogGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(NoOperation, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(LJCheckFriends, TVeyUICheckFriendsInfoRec, TVeyUICheckFriendsResultRec);
    VEY_CONV(LJEditEvent, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(LJDeleteEvent, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(LJEditFriendGroups, TVeyUIEditFriendGroupsInfoRec, TVeyUIEditFriendGroupsResultRec);
    VEY_CONV(LJEditFriends, TVeyUIEditFriendsInfoRec, TVeyUIEditFriendsResultRec);
    VEY_CONV(LJFriendOf, int32_t, TVeyUIFriendOfResultRec);
    VEY_CONV_NOREQ(LJGetChallenge, TVeyUIGetChallengeResultRec);
    VEY_CONV(LJGetDayCounts, int32_t, TVeyUIGetDayCountsResultRec);
    VEY_CONV(LJGetRecentEvents, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(LJGetEvent, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(LJGetFriends, TVeyUIGetFriendsInfoRec, TVeyUIGetFriendsResultRec);
    VEY_CONV(LJGetFriendGroups, int32_t, TVeyUIGetFriendGroupsResultRec);
    VEY_CONV(LJPostEvent, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(LJSyncItems, TVeyUISynchronizeItemsInfoRec, TVeyUISynchronizeItemsResultRec);
    VEY_CONV(LJConsoleCommand, TVeyUIConsoleCommandInfoRec, TVeyUIConsoleCommandResultRec);
    VEY_CONV(LJSessionExpire, TVeyUISessionExpireInfoRec, TVeyUISessionExpireResultRec);
    VEY_CONV(LJSessionGenerate, TVeyUISessionGenerateInfoRec, TVeyUISessionGenerateResultRec);
    VEY_CONV(Blogger2EditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(Blogger2GetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(Blogger2NewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(Blogger2DeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(Blogger2GetPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV_NOREQ(Blogger2GetBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(Blogger2GetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec);
    VEY_CONV(Blogger2SetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec);
    VEY_CONV(Blogger2GetTemplates, TVeyUIGetTemplatesInfoRec, TVeyUIGetTemplatesResultRec);
    VEY_CONV_NOREQ(Blogger2GetUserInfo, TVeyUIGetUserInfoResultRec);
    VEY_CONV(Blogger2SetUserInfo, TVeyUISetUserInfoInfoRec, TVeyUISetUserInfoResultRec);
    VEY_CONV(Blogger2GetBlogCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(Blogger2SetBlogCategories, TVeyUISetPostCategoriesInfoRec,
             TVeyUISetPostCategoriesResultRec);
    VEY_CONV(Blogger2Publish, TVeyUIPublishPostInfoRec, TVeyUIPublishPostResultRec);
    VEY_CONV(B2GetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(XoopsEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(XoopsGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(XoopsGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(XoopsDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(XoopsNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(XoopsGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(WeblogUpdatesPing, TVeyUIWeblogUpdatesPingInfoRec, TVeyUIWeblogUpdatesPingResultRec);
    VEY_CONV(WeblogUpdatesExtendedPing, TVeyUIWeblogUpdatesPingInfoRec,
             TVeyUIWeblogUpdatesPingResultRec);
    void PostTrackBack(TVeyUIPostTrackBackRec request,
                       TVeyUIPostTrackBackResultRec& result) override;
    void PostPingBack(TVeyUIPostPingBackRec request, TVeyUIPostPingBackResultRec& result) override;
    VEY_CONV_NOREQ(AtomGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(AtomGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(AtomNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(AtomEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(AtomDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(AtomGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(AtomGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec);
    VEY_CONV(AtomGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec);
    VEY_CONV(AtomGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec);
    VEY_CONV(AtomNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec);
    VEY_CONV(AtomDeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec);
    void RSSGetComments(TVeyUIGetCommentsInfoRec request,
                        TVeyUIGetCommentsResultRec& result) override;
    VEY_CONV_NOREQ(AtomPubGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(AtomPubUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(OBlogNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(OBlogGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV_NOREQ(LJLoginBlogList, TVeyUIGetBlogListsResultRec);
    VEY_CONV_NOREQ(MTGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(MTGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(MTNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(MTEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(MTDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(MTGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(MTNewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(MTGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV_NOREQ(WPGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(WPGetCommentCount, TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec);
    VEY_CONV(WPDeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec);
    VEY_CONV(WPEditComment, TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec);
    VEY_CONV(WPNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec);
    VEY_CONV(WPGetPage, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(WPGetPages, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(WPNewPage, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(WPDeletePage, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(WPEditPage, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(WPGetAuthors, TVeyUIGetAuthorsInfoRec, TVeyUIGetAuthorsResultRec);
    VEY_CONV(WPGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(WPNewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec);
    VEY_CONV(WPUploadFile, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    // wp.deletePost on an attachment, at the end point the upload went to.
    void WPDeleteMedia(TVeyHostRec host, const QString& blogId, const QString& mediaId,
                       uint8_t endPoint, TVeyExecutionStatusRec& status);
    VEY_CONV(WPGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec);
    VEY_CONV(WPGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec);
    VEY_CONV(WPGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec);
    VEY_CONV(LumivoGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec);
    VEY_CONV(LumivoGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(SignUp, TVeyUISignUpInfoRec, TVeyUISignUpResultRec);
    VEY_CONV(CreateBlog, TVeyUICreateBlogInfoRec, TVeyUICreateBlogResultRec);
    VEY_CONV(SorvellGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec);
    VEY_CONV(SorvellGetAlertCount, TVeyUIGetAlertCountInfoRec, TVeyUIGetAlertCountResultRec);
    VEY_CONV_NOREQ(SorvellGetFirstAlert, TVeyUIGetFirstAlertResultRec);
    VEY_CONV(SorvellGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV_NOREQ(CBAGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(CBAGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(CBANewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(CBAEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(CBADeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(CBAGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(CBANewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(CBAGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(CBAGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec);
    VEY_CONV(CBANewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec);
    VEY_CONV_NOREQ(DBPrepareLogin, TVeyUILoginResultRec);
    VEY_CONV(DBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_CONV_NOREQ(DBGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(DBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(DBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(DBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(DBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(DBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV_NOREQ(FBPrepareLogin, TVeyUILoginResultRec);
    VEY_CONV(FBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_CONV_NOREQ(FBGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(FBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(FBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(FBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(FBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(FBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(FBUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);

    // Frame helpers.
    [[nodiscard]] static QString GetEndPointURL(const TVeyHostRec& host);
    [[nodiscard]] static TDateTime ParseDateTimeText(const QString& text);
    [[nodiscard]] static int16_t PingFlagToServer(uint8_t flag);
    [[nodiscard]] static int16_t CommentFlagToServer(uint8_t flag);
    [[nodiscard]] static uint8_t PingFlagFromServer(int16_t value);
    [[nodiscard]] static uint8_t CommentFlagFromServer(int16_t value);
    [[nodiscard]] static bool CheckCategoryRequired(const TVeyHostRec& host,
                                                    const TVeyStringArray& categories,
                                                    TVeyExecutionStatusRec& status);

private:
    [[nodiscard]] IPtr<TVeyBlogApi> NewXmlRpcClient() const;
    // Holds the client for endpoint kind k; a Cancel kept from earlier
    // reaches it at once, so it sends nothing.
    void PrepareXmlRpcClient(TVeyBlogApi* client, const TVeyHostRec& host, uint8_t kind);
    // A fresh client, held and set up for the host's endpoint kind k.
    [[nodiscard]] IPtr<TVeyBlogApi> XmlRpcClientFor(const TVeyHostRec& host, uint8_t kind);
    // One call whose answer is a flag: done is set only when the call succeeds.
    void CallForDone(const TVeyHostRec& host, uint8_t kind, bool& done,
                     TVeyExecutionStatusRec& status,
                     const std::function<void(TVeyBlogApi&, bool&)>& send);
    // One call of the dialect on a fresh client: fills the answer and copies
    // the status; true when the call went through.
    template <class Client = TVeyBlogApi, class Request, class Answer>
    bool Ask(const TVeyHostRec& host, uint8_t kind, void (Client::*call)(Request, Answer&),
             std::type_identity_t<Request> request, Answer& answer,
             TVeyExecutionStatusRec& status) {
        IPtr<Client> client = XmlRpcClientFor(host, kind);
        ((*client).*call)(std::move(request), answer);
        CopyExecutionStatus(*client, status);
        return status.Success;
    }
    void ReleaseClients();
    void CopyExecutionStatus(TVeyBlogApi& client, TVeyExecutionStatusRec& status) const;
    template <class Post>
    void FillContent(const TVeyHostRec& host, const Post& post,
                     TVeyMetaWeblogContentRec& content) const;
    void RebuildPermalink(const TVeyHostRec& host, const QString& blogId, const QString& postId,
                          TDateTime date, QString& permalink, bool recent) const;
    [[nodiscard]] TVeyHostRec CurrentHost() const;

    // Helpers of the remaining XML-RPC dialects.
public:
    // Host kinds on which a Blogger 1.0 new or edited post goes without the
    // title composed into its body.
    void SetBloggerPlainContentKind(int32_t kind, bool plain);
    // Pings to a host whose name holds this text report the accepted flag
    // inverted; empty: none.
    void SetInvertedPingDomain(const QString& domain);
    // A sign-up's account texts are escaped once before the client escapes
    // them again, as the service reads them; off sends them escaped once.
    void SetSignUpTextsEscapedTwice(bool twice);
    // The digest the hosted service's signatures use (the system service's
    // when unset).
    void SetTextDigest(std::function<QString(const QString&)> digest);
    // The host of the per-user page address of host kind 48.
    void SetKind48UserPageHost(const QString& host);
    // Whether a blog's own "xmlrpc" address may take the account's later
    // requests: the account's host or a sub-domain of it, and never from
    // https to http.
    [[nodiscard]] static bool MayFollowBlogEndPoint(const TVeyHostRec& host, const QString& url,
                                                    QString& why);
    // A pingback server address: scheme (only at the start), host lower-case,
    // port and path as written. False when it names no host.
    [[nodiscard]] static bool ParsePingBackURL(const QString& url, TVeyBlogRec& blog);
    // The comments of a blog as the comment download takes them: with
    // newerOnly, only those later than since, further pages of 10 while the
    // answers stay full and later; the 501st further page ends the download
    // with a failure that keeps what was collected.
    void DownloadWPComments(const TVeyHostRec& host, const QString& blogId, uint8_t statusCode,
                            int32_t count, TDateTime since, bool newerOnly,
                            TJebWPCommentDetailArray& comments, TVeyExecutionStatusRec& status);
    // The pingback to the server address given, whatever the request's
    // PingBackURL says.
    void PostPingBackTo(const QString& serverURL, const TVeyUIPostPingBackRec& request,
                        TVeyUIPostPingBackResultRec& result);

private:
    // The Blogger 1.0 body: Content, with the title (and the first category)
    // composed in front when there is a title and the kind allows it.
    template <class Post>
    [[nodiscard]] QString BloggerContent(const TVeyHostRec& host, const Post& post) const;
    // The blog-list repairs by host kind after a Blogger 1.0 blog list.
    void RepairBloggerBlog(const TVeyHostRec& host,
                           TVeyBloggerGetUsersBlogsItemResultRec& blog) const;
    // weblogUpdates.ping or extendedPing, the accepted flag read as the host has it.
    void SendPing(const TVeyHostRec& host, const TVeyUIWeblogUpdatesPingInfoRec& request,
                  bool extended, TVeyUIWeblogUpdatesPingResultRec& result);
    template <class Post, class Page>
    void FillWPPage(const Post& post, Page& page) const;
    template <class Item>
    void ReadWPPage(const TVeyHostRec& host, const TJebWPPageInfoRec& page, Item& item) const;
    QSet<int32_t> bloggerPlainContentKinds_;                              // under lock_
    QString invertedPingDomain_;                                          // under lock_
    bool signUpTextsEscapedTwice_ = true;                                 // under lock_
    QString kind48UserPageHost_ = QStringLiteral("blog.host48.invalid");  // under lock_
    std::function<QString(const QString&)> textDigest_;                   // under lock_
    // A hosted-service client that signs its requests with the text digest.
    [[nodiscard]] IPtr<TVeyBlogApi> SigningClientFor(const TVeyHostRec& host);

    // Helpers of Atom, AtomPub and RSS.
    [[nodiscard]] IPtr<IJebAtomApi> NewAtomPubClient() const;
    // Holds the client for endpoint kind k, as PrepareXmlRpcClient does.
    void PrepareAtomPubClient(IJebAtomApi* client, const TVeyHostRec& host, uint8_t kind);
    // A fresh Atom client, held and set up for the host's Atom endpoint.
    [[nodiscard]] IPtr<IJebAtomApi> AtomClientFor(const TVeyHostRec& host);
    [[nodiscard]] IPtr<IJebRSSApi> NewRSSClient() const;
    void PrepareRSSClient(IJebRSSApi* client, bool useSSL);
    void CopyFeedStatus(IVeyGeneral& client, TVeyExecutionStatusRec& status) const;
    template <class Info, class Result>
    void AtomCommentsCall(const TVeyHostRec& host, const Info& request, Result& result,
                          bool filterSince);

    // Helpers of the custom blog API front.
    [[nodiscard]] IPtr<struct IVeyCustomBlogAPI> NewSiteProvider() const;
    // Holds the front for endpoint kind k and hands it the host, proxy,
    // progress, encoding and events; a Cancel kept from earlier reaches it.
    void PrepareSiteProvider(struct IVeyCustomBlogAPI* client, const TVeyHostRec& host,
                             uint8_t kind);
    // A fresh front, held and prepared for the host's site-provider endpoint.
    [[nodiscard]] IPtr<struct IVeyCustomBlogAPI> SiteProviderFor(const TVeyHostRec& host);

    // Helpers of the OAuth services.

    mutable std::mutex lock_;  // the held clients, the host and the flags
    IPtr<IVeyBlogApi> xmlRpcClient_;
    IPtr<IVeyGeneral> atomPubClient_;
    IPtr<IVeyGeneral> rssClient_;
    IPtr<IVeyGeneral> siteProvider_;
    TVeyHostRec host_;
    TVeyProgressEvent onProgress_;
    TVeyCaptchaRequireEvent onCaptchaRequire_;
    uint8_t encoding_ = 0;
    bool cancelled_ = false;
    uint8_t taskType_ = 0;
    uint8_t cancelScope_ = 0;
    TVeyOnGetPostEvent onGetPost_;
    TVeyOnDeletePostEvent onDeletePost_;
    TVeyOnEditPostEvent onEditPost_;
    TVeyOnNewMediaObjectEvent onNewMediaObject_;
    TVeyOnGetRecentPostsEvent onGetRecentPosts_;
    TVeyOnGetUsersBlogsEvent onGetUsersBlogs_;
    TVeyOnNewPostEvent onNewPost_;
    TVeyOnGetCategoriesEvent onGetCategories_;
    TVeyOnNewCategoryEvent onNewCategory_;
    TJebRpcCaller::THTTPCallerFactory httpCallerFactory_;
};

#undef VEY_CONV
#undef VEY_CONV_NOREQ
