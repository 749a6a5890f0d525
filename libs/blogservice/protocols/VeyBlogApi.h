#pragma once

// The XML-RPC blog client: one object that speaks the XML-RPC blog dialects.
// An operation never raises; its outcome is read with GetExecutionStatus.

#include "JebXmlRpcCaller.h"
#include "VeyBlogApiRecords.h"
#include "VeyGeneral.h"

class TVeyBlogApi : public TVeyGeneral {
public:
    TVeyBlogApi();
    ~TVeyBlogApi() override;

    void SetBlog(const TVeyBlogRec& blog);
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

    [[nodiscard]] TJebRpcCaller& Caller() { return caller_; }

protected:
    [[nodiscard]] IPtr<IJebRpcResult> Execute(IJebRpcFunction* request);
    // Runs the body of an operation; any exception becomes the status.
    template <class F>
    void Guarded(F&& body) {
        try {
            body();
        } catch (const Exception& e) {
            RecordException(e.ClassName(), e.Message());
        } catch (const std::exception& e) {
            RecordException(ExceptionClassName(e), ExceptionMessage(e));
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
                                         uint8_t postStatus);
    IPtr<IJebRpcStruct> BuildOBlogContentStruct(const TVeyMetaWeblogContentRec& content);
    void ReadRecentPostStruct(IJebRpcStruct* st, TVeyMetaWeblogContentRec& post);
    void ReadPostStruct(IJebRpcStruct* st, TVeyMetaWeblogGetPostResultRec& post);
    void ReadCategories(IJebRpcResult* answer, TVeyMetaWeblogGetCategoriesItemResultArray& list);

    TJebRpcCaller caller_;
    TVeyBlogRec blog_;
    std::atomic<bool> cancelled_{false};
};
