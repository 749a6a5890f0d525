#pragma once

// The converter: one generic blog operation turned into one call of one
// protocol client. Conversions run synchronously on the caller's thread (one
// task thread); Cancel and IsCancelled may come from any other thread. No
// operation raises for a protocol failure: it arrives in the result's status.
// A conversion that meets a malformed answer raises to the mapper's caller.
// The slot order is the contract between the libraries.

#include "Interfaces.h"
#include "JebGeneralIntf.h"
#include "VeyGenericBlogRecords.h"
#include "VeyHostRec.h"

#include <functional>

// The captcha event handed to the site providers.
using TVeyCaptchaRequireEvent =
    std::function<void(TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer)>;

// The call-back events of the site providers: (address, request, out result,
// override code, page flag); the mapper supplies the handlers.
using TVeyOnGetUsersBlogsEvent =
    std::function<void(const QString& url, TVeyUIGetBlogListsResultRec& result,
                       int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnGetCategoriesEvent = std::function<void(
    const QString& url, const TVeyUIGetBlogListCategoriesInfoRec& request,
    TVeyUIGetBlogListCategoriesResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnNewPostEvent =
    std::function<void(const QString& url, const TVeyUINewPostInfoRec& request,
                       TVeyUINewPostResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnGetPostEvent =
    std::function<void(const QString& url, const TVeyUIGetPostInfoRec& request,
                       TVeyUIGetPostResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnEditPostEvent =
    std::function<void(const QString& url, const TVeyUIEditPostInfoRec& request,
                       TVeyUIEditPostResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnGetRecentPostsEvent = std::function<void(
    const QString& url, const TVeyUIGetRecentPostsInfoRec& request,
    TVeyUIGetRecentPostsResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnDeletePostEvent =
    std::function<void(const QString& url, const TVeyUIDeletePostInfoRec& request,
                       TVeyUIDeletePostResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnNewMediaObjectEvent =
    std::function<void(const QString& url, const TVeyUIUploadMediaInfoRec& request,
                       TVeyUIUploadMediaResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;
using TVeyOnNewCategoryEvent =
    std::function<void(const QString& url, const TVeyUINewCategoryInfoRec& request,
                       TVeyUINewCategoryResultRec& result, int32_t overrideCode, uint8_t pageFlag)>;

#define VEY_CONV(name, Info, Result) \
    virtual void name(TVeyHostRec host, Info request, Result& result) = 0
#define VEY_CONV_NOREQ(name, Result) virtual void name(TVeyHostRec host, Result& result) = 0

// The post events of a converter, the same slots in the same order in the
// converter and in the custom blog API front; Head holds the slots each puts
// before them.
template <class Head>
struct IVeyPostEventSettersOf : Head {
    virtual void SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) = 0;
    virtual void SetOnDeletePost(TVeyOnDeletePostEvent handler) = 0;
    virtual void SetOnEditPost(TVeyOnEditPostEvent handler) = 0;
    virtual void SetOnGetCategories(TVeyOnGetCategoriesEvent handler) = 0;
    virtual void SetOnGetPost(TVeyOnGetPostEvent handler) = 0;
    virtual void SetOnGetRecentPosts(TVeyOnGetRecentPostsEvent handler) = 0;
    virtual void SetOnGetUsersBlogs(TVeyOnGetUsersBlogsEvent handler) = 0;
    virtual void SetOnNewMediaObject(TVeyOnNewMediaObjectEvent handler) = 0;
    virtual void SetOnNewPost(TVeyOnNewPostEvent handler) = 0;
    virtual void SetOnNewCategory(TVeyOnNewCategoryEvent handler) = 0;

protected:
    ~IVeyPostEventSettersOf() = default;
};

struct IVeyConvertBlogApiFrame : IInterface {
    // Frame: setters store and reach only clients prepared later.
    virtual void SetProxyRec(const TVeyProxyRec& proxy) = 0;
    virtual void SetHost(TVeyHostRec host) = 0;
    virtual void SetOnProgress(TVeyProgressEvent handler) = 0;

protected:
    ~IVeyConvertBlogApiFrame() = default;
};

struct IVeyConvertBlogApi : IVeyPostEventSettersOf<IVeyConvertBlogApiFrame> {
    static constexpr TGUID IID = TGUID::Literal("{AF33EB33-E0B9-474B-B084-0741FF66864D}");

    virtual void SetCancelScope(uint8_t scope) = 0;
    virtual void SetTaskType(uint8_t taskType) = 0;
    [[nodiscard]] virtual TVeyProgressEvent GetOnProgress() = 0;
    // Any thread.
    [[nodiscard]] virtual bool IsCancelled() = 0;
    virtual bool Cancel() = 0;
    virtual void DownloadFileA(const QString& url, QString& localFileName,
                               TVeyExecutionStatusRec& status) = 0;
    virtual void DownloadFileB(const QString& url, QIODevice* stream,
                               TVeyExecutionStatusRec& status) = 0;

    // Blogger 1.0
    VEY_CONV_NOREQ(BloggerGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(BloggerGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(BloggerNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(BloggerEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(BloggerDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(BloggerGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV_NOREQ(BloggerGetUserInfo, TVeyUIGetUserInfoResultRec);
    VEY_CONV(BloggerSetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec);
    VEY_CONV(BloggerGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec);

    // MovableType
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

    // MetaWeblog
    VEY_CONV(MetaWeblogEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(MetaWeblogGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(MetaWeblogGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(MetaWeblogNewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(MetaWeblogNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(MetaWeblogGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);

    VEY_CONV(NoOperation, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);

    // LiveJournal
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

    // Blogger 2.0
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

    // b2 and XOOPS
    VEY_CONV(B2GetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(XoopsEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(XoopsGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(XoopsGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(XoopsDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(XoopsNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(XoopsGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);

    // Update pings, trackback (no host record), pingback (no host record)
    VEY_CONV(WeblogUpdatesPing, TVeyUIWeblogUpdatesPingInfoRec, TVeyUIWeblogUpdatesPingResultRec);
    VEY_CONV(WeblogUpdatesExtendedPing, TVeyUIWeblogUpdatesPingInfoRec,
             TVeyUIWeblogUpdatesPingResultRec);
    virtual void PostTrackBack(TVeyUIPostTrackBackRec request,
                               TVeyUIPostTrackBackResultRec& result) = 0;
    virtual void PostPingBack(TVeyUIPostPingBackRec request,
                              TVeyUIPostPingBackResultRec& result) = 0;

    // Atom and RSS (the RSS conversion takes no host record)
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
    virtual void RSSGetComments(TVeyUIGetCommentsInfoRec request,
                                TVeyUIGetCommentsResultRec& result) = 0;

    // AtomPub
    VEY_CONV_NOREQ(AtomPubGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(AtomPubUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);

    // OBlog variants of MetaWeblog, LiveJournal login as the blog list
    VEY_CONV(OBlogNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(OBlogGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV_NOREQ(LJLoginBlogList, TVeyUIGetBlogListsResultRec);

    // MovableType family of codes 1001-1008
    VEY_CONV_NOREQ(MTGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(MTGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(MTNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(MTEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(MTDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(MTGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(MTNewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_CONV(MTGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);

    // WordPress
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
    VEY_CONV(WPGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec);
    VEY_CONV(WPGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec);
    VEY_CONV(WPGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec);

    // Hosted web-diary service
    VEY_CONV(LumivoGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec);
    VEY_CONV(LumivoGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
             TVeyUIGetBlogListCategoriesResultRec);
    VEY_CONV(SignUp, TVeyUISignUpInfoRec, TVeyUISignUpResultRec);
    VEY_CONV(CreateBlog, TVeyUICreateBlogInfoRec, TVeyUICreateBlogResultRec);
    VEY_CONV(SorvellGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec);
    VEY_CONV(SorvellGetAlertCount, TVeyUIGetAlertCountInfoRec, TVeyUIGetAlertCountResultRec);
    VEY_CONV_NOREQ(SorvellGetFirstAlert, TVeyUIGetFirstAlertResultRec);
    VEY_CONV(SorvellGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);

    // Per-site providers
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

    // Douban
    VEY_CONV_NOREQ(DBPrepareLogin, TVeyUILoginResultRec);
    VEY_CONV(DBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_CONV_NOREQ(DBGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(DBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(DBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(DBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(DBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(DBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);

    // Facebook
    VEY_CONV_NOREQ(FBPrepareLogin, TVeyUILoginResultRec);
    VEY_CONV(FBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_CONV_NOREQ(FBGetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_CONV(FBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_CONV(FBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_CONV(FBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_CONV(FBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_CONV(FBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_CONV(FBUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);

protected:
    ~IVeyConvertBlogApi() = default;
};

#undef VEY_CONV
#undef VEY_CONV_NOREQ
