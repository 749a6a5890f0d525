/*
 * Declares the abstract interface through which a caller runs blog operations without knowing the
 * blog's protocol. The caller first gives the host with SetHost, and the handlers, proxy and task
 * type it needs, then calls operations that fill a result the caller owns. The stored host is
 * state shared by the operations that follow, as it supplies the conversion codes when no override
 * is named. Two macros generate the bulk of the operations so that their parameter lists stay
 * alike, and both are undefined at the end to keep them out of files that include this one.
 */
#pragma once

// The API mapper: a host record once, then generic operations on it. Each
// operation takes the code the caller names (override, 0: none) or the one
// in the host's rule vector and calls the one conversion of that code; a code
// the operation does not know gives the status {false, 128, "", ""}. A mapper
// serves one thread at a time; Cancel and IsCancelled may come from another.
// Nothing is raised for a protocol failure (it is in the result's status);
// a malformed answer that a conversion cannot read raises.

#include "VeyConvertBlogApiIntf.h"

// The request comes by value, so an implementation may change its copy without the caller seeing
// it. VEY_MAP(GetPost, A, B) becomes GetPost(A request, uint8_t pageFlag, B& result, int32_t
// overrideCode). No parameter has a default, so a caller must write the 0 for "no override". A
// change here alters each operation made with the macro and breaks the matching overrides.
#define VEY_MAP(name, Info, Result) \
    virtual void name(Info request, uint8_t pageFlag, Result& result, int32_t overrideCode) = 0
// For operations that need nothing beyond the host. With no request, pageFlag moves to the front.
#define VEY_MAP_NOREQ(name, Result) \
    virtual void name(uint8_t pageFlag, Result& result, int32_t overrideCode) = 0

// The order of the virtual methods sets their places in the call table. Adding, removing or moving
// one means rebuilding both the implementations and the callers.
struct IVeyBlogApiMapper : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{9AC58A5F-CA0A-4C15-A698-004116F2CA14}");

    // Comes before the operations, since the rule vector they look up their code in belongs to
    // this host. For another blog, set its host first.
    virtual void SetHost(TVeyHostRec host) = 0;
    virtual void SetOnProgress(TVeyProgressEvent handler) = 0;
    virtual void SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) = 0;
    virtual void SetTaskType(uint8_t taskType) = 0;
    [[nodiscard]] virtual TVeyProgressEvent GetOnProgress() = 0;
    virtual void SetProxyRec(const TVeyProxyRec& proxy) = 0;
    // Any thread.
    virtual bool Cancel() = 0;
    [[nodiscard]] virtual bool IsCancelled() = 0;
    // These two queries judge the host passed in, not the one stored by SetHost, so a host can be
    // examined before it is chosen.
    [[nodiscard]] virtual bool IsProviderEditPost(const TVeyHostRec& host) = 0;
    [[nodiscard]] virtual bool IsProviderNewPost(const TVeyHostRec& host) = 0;
    // localFileName is a non-const reference: the call can change it, so pass a named variable and
    // use its value after the call.
    virtual void DownloadFileA(const QString& url, QString& localFileName,
                               TVeyExecutionStatusRec& status) = 0;
    // The raw pointer says nothing about ownership; the stream has to exist for the whole call.
    virtual void DownloadFileB(const QString& url, QIODevice* stream,
                               TVeyExecutionStatusRec& status) = 0;
    // Type 1 plain ping, 2 extended ping, any other: nothing happens.
    virtual void WeblogUpdatesPing(TVeyUIWeblogUpdatesPingInfoRec request,
                                   TVeyUIWeblogUpdatesPingResultRec& result, uint8_t pingType) = 0;
    // Removes a media item that UploadMedia made (its MediaId); false, with
    // nothing sent, where the blog's protocol cannot remove media.
    virtual bool DeleteMedia(const QString& blogId, const QString& mediaId,
                             TVeyExecutionStatusRec& status) = 0;

    VEY_MAP(GetBlogListCategories, TVeyUIGetBlogListCategoriesInfoRec,
            TVeyUIGetBlogListCategoriesResultRec);
    VEY_MAP(GetPostCategories, TVeyUIGetPostCategoriesInfoRec, TVeyUIGetPostCategoriesResultRec);
    VEY_MAP(SetPostCategories, TVeyUISetPostCategoriesInfoRec, TVeyUISetPostCategoriesResultRec);
    VEY_MAP_NOREQ(GetUsersBlogs, TVeyUIGetBlogListsResultRec);
    VEY_MAP(GetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec);
    VEY_MAP_NOREQ(SupportedMethods, TVeyUICheckSupportedMethodResultRec);
    VEY_MAP_NOREQ(SupportedTextFilters, TVeyUICheckSupportedTextFiltersResultRec);
    VEY_MAP(SetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec);
    VEY_MAP(GetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec);
    VEY_MAP(GetTrackbackPings, TVeyUIGetTrackbackPingsInfoRec, TVeyUIGetTrackbackPingsResultRec);
    VEY_MAP(NewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec);
    VEY_MAP(GetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec);
    VEY_MAP(EditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec);
    VEY_MAP(GetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec);
    VEY_MAP(GetRecentPostTitles, TVeyUIGetRecentPostTitlesInfoRec,
            TVeyUIGetRecentPostTitlesResultRec);
    VEY_MAP(DeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec);
    VEY_MAP(PublishPost, TVeyUIPublishPostInfoRec, TVeyUIPublishPostResultRec);
    VEY_MAP(UploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec);
    VEY_MAP(SetUserInfo, TVeyUISetUserInfoInfoRec, TVeyUISetUserInfoResultRec);
    VEY_MAP(GetTemplates, TVeyUIGetTemplatesInfoRec, TVeyUIGetTemplatesResultRec);
    VEY_MAP(GetAuthors, TVeyUIGetAuthorsInfoRec, TVeyUIGetAuthorsResultRec);
    VEY_MAP(NewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec);
    VEY_MAP(GetAlertCount, TVeyUIGetAlertCountInfoRec, TVeyUIGetAlertCountResultRec);
    // This and the next two operations take neither a page flag nor an override, so the caller
    // cannot pick a code for them.
    virtual void GetFirstAlert(TVeyUIGetFirstAlertResultRec& result) = 0;
    virtual void SignUp(TVeyUISignUpInfoRec request, TVeyUISignUpResultRec& result) = 0;
    virtual void CreateBlog(TVeyUICreateBlogInfoRec request, TVeyUICreateBlogResultRec& result) = 0;
    // Takes the same records as Login, so one filled request can serve both steps.
    VEY_MAP(PrepareLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_MAP(Login, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_MAP_NOREQ(GetChallenge, TVeyUIGetChallengeResultRec);
    // The request is a bare number here, as in FriendOf and GetFriendGroups. Request, page flag
    // and override are then all integers, and swapped arguments would still compile, so check
    // their order.
    VEY_MAP(GetDayCounts, int32_t, TVeyUIGetDayCountsResultRec);
    VEY_MAP(SynchronizeItems, TVeyUISynchronizeItemsInfoRec, TVeyUISynchronizeItemsResultRec);
    VEY_MAP(CheckFriends, TVeyUICheckFriendsInfoRec, TVeyUICheckFriendsResultRec);
    VEY_MAP(EditFriendGroups, TVeyUIEditFriendGroupsInfoRec, TVeyUIEditFriendGroupsResultRec);
    VEY_MAP(EditFriends, TVeyUIEditFriendsInfoRec, TVeyUIEditFriendsResultRec);
    VEY_MAP(FriendOf, int32_t, TVeyUIFriendOfResultRec);
    VEY_MAP(GetFriends, TVeyUIGetFriendsInfoRec, TVeyUIGetFriendsResultRec);
    VEY_MAP(GetFriendGroups, int32_t, TVeyUIGetFriendGroupsResultRec);
    VEY_MAP(ConsoleCommand, TVeyUIConsoleCommandInfoRec, TVeyUIConsoleCommandResultRec);
    VEY_MAP(SessionExpire, TVeyUISessionExpireInfoRec, TVeyUISessionExpireResultRec);
    VEY_MAP(SessionGenerate, TVeyUISessionGenerateInfoRec, TVeyUISessionGenerateResultRec);
    // Like PostPingBack, has no override; the request and the result are all that pass between
    // caller and mapper.
    virtual void PostTrackBack(TVeyUIPostTrackBackRec request,
                               TVeyUIPostTrackBackResultRec& result) = 0;
    virtual void PostPingBack(TVeyUIPostPingBackRec request,
                              TVeyUIPostPingBackResultRec& result) = 0;
    VEY_MAP(GetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec);
    VEY_MAP(GetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec);
    VEY_MAP(GetCommentCount, TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec);
    VEY_MAP(GetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec);
    VEY_MAP(NewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec);
    VEY_MAP(EditComment, TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec);
    VEY_MAP(DeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec);
    // Shares both record types with GetBlogListCategories, so a field added for one operation
    // shows up in the other.
    VEY_MAP(GetCategories, TVeyUIGetBlogListCategoriesInfoRec,
            TVeyUIGetBlogListCategoriesResultRec);

protected:
    // Protected and not virtual: deleting a mapper through this interface does not compile, so its
    // lifetime must be managed in another way.
    ~IVeyBlogApiMapper() = default;
};

#undef VEY_MAP
#undef VEY_MAP_NOREQ
