#pragma once

// The common interface of the per-site providers. A provider serves one
// conversion on one task thread; Cancel and IsCancelled may come from any
// other. No operation raises: each records its outcome in the provider's
// status (GetExecutionStatus). Events fire on the calling thread.

#include "JebGeneralIntf.h"
#include "VeyConvertBlogApiIntf.h"
#include "VeyCustomBlogAPIRecords.h"

struct IVeyCBACommon : IVeyGeneral {
    static constexpr TGUID IID = TGUID::Literal("{EF20D214-8FAE-4CDE-8ADB-5CFAB8C14FDF}");

    // The proxy of this provider's own requests.
    virtual void SetUseProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void SetOnVerifyCode(TVeyCaptchaRequireEvent handler) = 0;
    // The call-back events of DeletePost, EditPost, GetCategories, GetPost,
    // GetRecentPosts, GetUsersBlogs, NewMediaObject, NewPost, NewCategory.
    virtual void SetOnOperationA(TVeyOnDeletePostEvent handler) = 0;
    virtual void SetOnOperationB(TVeyOnEditPostEvent handler) = 0;
    virtual void SetOnOperationC(TVeyOnGetCategoriesEvent handler) = 0;
    virtual void SetOnOperationD(TVeyOnGetPostEvent handler) = 0;
    virtual void SetOnOperationE(TVeyOnGetRecentPostsEvent handler) = 0;
    virtual void SetOnOperationF(TVeyOnGetUsersBlogsEvent handler) = 0;
    virtual void SetOnOperationG(TVeyOnNewMediaObjectEvent handler) = 0;
    virtual void SetOnOperationH(TVeyOnNewPostEvent handler) = 0;
    virtual void SetOnOperationI(TVeyOnNewCategoryEvent handler) = 0;
    virtual void ResetStatus() = 0;

    virtual void GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                               TVeyCBAGetUsersBlogsResultRec& result) = 0;
    virtual void GetCategories(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetCategoriesInfoRec& request,
                               TVeyCBAGetCategoriesResultRec& result) = 0;
    virtual void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                         TVeyCBAGetPostResultRec& result) = 0;
    virtual void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetRecentPostsInfoRec& request,
                                TVeyCBAGetRecentPostsResultRec& result) = 0;
    virtual void NewPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                         TVeyCBANewPostResultRec& result) = 0;
    virtual void EditPost(const TVeyCBACustomHostInfoRec& host,
                          const TVeyCBAEditPostInfoRec& request,
                          TVeyCBAEditPostResultRec& result) = 0;
    [[nodiscard]] virtual bool DeletePost(const TVeyCBACustomHostInfoRec& host,
                                          const TVeyCBADeletePostInfoRec& request) = 0;
    virtual void NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewMediaObjectInfoRec& request,
                                TVeyCBANewMediaObjectResultRec& result) = 0;
    virtual void NewCategory(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBANewCategoryInfoRec& request,
                             TVeyCBANewCategoryResultRec& result) = 0;

protected:
    ~IVeyCBACommon() = default;
};
