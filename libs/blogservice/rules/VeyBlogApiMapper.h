#pragma once

#include "VeyConvertBlogApi.h"

#define VEY_MAP(name, Info, Result) \
    void name(Info request, uint8_t pageFlag, Result& result, int32_t overrideCode) override
#define VEY_MAP_NOREQ(name, Result) \
    void name(uint8_t pageFlag, Result& result, int32_t overrideCode) override

class TVeyBlogApiMapper : public TInterfacedObjectOf<IVeyBlogApiMapper> {
public:
    TVeyBlogApiMapper();
    ~TVeyBlogApiMapper() override;

    // The converter the mapper owns (tests point its clients at loopback).
    [[nodiscard]] TVeyConvertBlogApi& Converter() { return *converter_; }

    void SetHost(TVeyHostRec host) override;
    void SetOnProgress(TVeyProgressEvent handler) override;
    void SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) override;
    void SetTaskType(uint8_t taskType) override;
    TVeyProgressEvent GetOnProgress() override;
    void SetProxyRec(const TVeyProxyRec& proxy) override;
    bool Cancel() override;
    bool IsCancelled() override;
    bool IsProviderEditPost(const TVeyHostRec& host) override;
    bool IsProviderNewPost(const TVeyHostRec& host) override;
    void DownloadFileA(const QString& url, QString& localFileName,
                       TVeyExecutionStatusRec& status) override;
    void DownloadFileB(const QString& url, QIODevice* stream,
                       TVeyExecutionStatusRec& status) override;
    void WeblogUpdatesPing(TVeyUIWeblogUpdatesPingInfoRec request,
                           TVeyUIWeblogUpdatesPingResultRec& result, uint8_t pingType) override;
    bool DeleteMedia(const QString& blogId, const QString& mediaId,
                     TVeyExecutionStatusRec& status) override;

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
    void GetFirstAlert(TVeyUIGetFirstAlertResultRec& result) override;
    void SignUp(TVeyUISignUpInfoRec request, TVeyUISignUpResultRec& result) override;
    void CreateBlog(TVeyUICreateBlogInfoRec request, TVeyUICreateBlogResultRec& result) override;
    VEY_MAP(PrepareLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_MAP(Login, TVeyUILoginInfoRec, TVeyUILoginResultRec);
    VEY_MAP_NOREQ(GetChallenge, TVeyUIGetChallengeResultRec);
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
    void PostTrackBack(TVeyUIPostTrackBackRec request,
                       TVeyUIPostTrackBackResultRec& result) override;
    void PostPingBack(TVeyUIPostPingBackRec request, TVeyUIPostPingBackResultRec& result) override;
    VEY_MAP(GetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec);
    VEY_MAP(GetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec);
    VEY_MAP(GetCommentCount, TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec);
    VEY_MAP(GetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec);
    VEY_MAP(NewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec);
    VEY_MAP(EditComment, TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec);
    VEY_MAP(DeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec);
    VEY_MAP(GetCategories, TVeyUIGetBlogListCategoriesInfoRec,
            TVeyUIGetBlogListCategoriesResultRec);

    [[nodiscard]] bool IsWordPressHost() const;
    [[nodiscard]] int32_t ChooseCode(int entry, uint8_t pageFlag, int32_t overrideCode) const;

private:
    void WireHandlers();
    // The handlers let a site provider run a standard operation of the same
    // host at another address.
    void HandleGetUsersBlogs(const QString& url, TVeyUIGetBlogListsResultRec& result,
                             int32_t overrideCode, uint8_t pageFlag);
    void HandleGetCategories(const QString& url, const TVeyUIGetBlogListCategoriesInfoRec& request,
                             TVeyUIGetBlogListCategoriesResultRec& result, int32_t overrideCode,
                             uint8_t pageFlag);
    void HandleNewPost(const QString& url, const TVeyUINewPostInfoRec& request,
                       TVeyUINewPostResultRec& result, int32_t overrideCode, uint8_t pageFlag);
    void HandleGetPost(const QString& url, const TVeyUIGetPostInfoRec& request,
                       TVeyUIGetPostResultRec& result, int32_t overrideCode, uint8_t pageFlag);
    void HandleEditPost(const QString& url, const TVeyUIEditPostInfoRec& request,
                        TVeyUIEditPostResultRec& result, int32_t overrideCode, uint8_t pageFlag);
    void HandleGetRecentPosts(const QString& url, const TVeyUIGetRecentPostsInfoRec& request,
                              TVeyUIGetRecentPostsResultRec& result, int32_t overrideCode,
                              uint8_t pageFlag);
    void HandleDeletePost(const QString& url, const TVeyUIDeletePostInfoRec& request,
                          TVeyUIDeletePostResultRec& result, int32_t overrideCode,
                          uint8_t pageFlag);
    void HandleNewMediaObject(const QString& url, const TVeyUIUploadMediaInfoRec& request,
                              TVeyUIUploadMediaResultRec& result, int32_t overrideCode,
                              uint8_t pageFlag);
    void HandleNewCategory(const QString& url, const TVeyUINewCategoryInfoRec& request,
                           TVeyUINewCategoryResultRec& result, int32_t overrideCode,
                           uint8_t pageFlag);
    void MoveTo(const QString& url);

    // Calls of the post operations shared by the public operation and the
    // provider handler; `provider` leaves out the provider and Facebook codes.
    void CallNewPost(int32_t code, const TVeyUINewPostInfoRec& request,
                     TVeyUINewPostResultRec& result, bool provider);
    void CallEditPost(int32_t code, const TVeyUIEditPostInfoRec& request,
                      TVeyUIEditPostResultRec& result, bool provider);
    void CallGetPost(int32_t code, const TVeyUIGetPostInfoRec& request,
                     TVeyUIGetPostResultRec& result, bool provider);
    void CallGetRecentPosts(int32_t code, const TVeyUIGetRecentPostsInfoRec& request,
                            TVeyUIGetRecentPostsResultRec& result, bool provider);
    void CallDeletePost(int32_t code, const TVeyUIDeletePostInfoRec& request,
                        TVeyUIDeletePostResultRec& result, bool provider);
    void CallUploadMedia(int32_t code, const TVeyUIUploadMediaInfoRec& request,
                         TVeyUIUploadMediaResultRec& result, bool provider);
    void CallGetCategories(int32_t code, const TVeyUIGetBlogListCategoriesInfoRec& request,
                           TVeyUIGetBlogListCategoriesResultRec& result, bool provider);
    void CallGetUsersBlogs(int32_t code, TVeyUIGetBlogListsResultRec& result, bool provider);
    void CallNewCategory(int32_t code, const TVeyUINewCategoryInfoRec& request,
                         TVeyUINewCategoryResultRec& result, bool provider);

    static void PrepareNewPost(TVeyUINewPostInfoRec& request);
    void PrepareEditPost(TVeyUIEditPostInfoRec& request) const;
    template <class Post>
    void AdjustDate(Post& request) const;

    IPtr<TVeyConvertBlogApi> converter_;
    TVeyHostRec host_;
};

#undef VEY_MAP
#undef VEY_MAP_NOREQ
