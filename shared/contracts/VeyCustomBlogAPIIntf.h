#pragma once

// The custom blog API front: one front per site-provider conversion. SetHost
// picks the provider of the host; every operation but GetTemplate passes
// through to it, and a host without a provider ends them with {failure, 128}.
// Used by one task thread; Cancel and IsCancelled may come from any other.
// Nothing raises: the outcome is read with GetExecutionStatus.

#include "JebGeneralIntf.h"
#include "VeyConvertBlogApiIntf.h"
#include "VeyCustomBlogAPIRecords.h"

struct IVeyCustomBlogAPIHost : IVeyGeneral {
    virtual void SetHost(const TVeyCBACustomHostInfoRec& host) = 0;

protected:
    ~IVeyCustomBlogAPIHost() = default;
};

struct IVeyCustomBlogAPI : IVeyPostEventSettersOf<IVeyCustomBlogAPIHost> {
    static constexpr TGUID IID = TGUID::Literal("{11F2B526-4804-4E48-A337-A014CE0C260E}");

    virtual void GetUsersBlogs(TVeyCBAGetUsersBlogsResultRec& result) = 0;
    virtual void NewPost(const TVeyCBANewPostInfoRec& request, TVeyCBANewPostResultRec& result) = 0;
    virtual void EditPost(const TVeyCBAEditPostInfoRec& request,
                          TVeyCBAEditPostResultRec& result) = 0;
    virtual void GetRecentPosts(const TVeyCBAGetRecentPostsInfoRec& request,
                                TVeyCBAGetRecentPostsResultRec& result) = 0;
    virtual void GetPost(const TVeyCBAGetPostInfoRec& request, TVeyCBAGetPostResultRec& result) = 0;
    virtual void GetCategories(const TVeyCBAGetCategoriesInfoRec& request,
                               TVeyCBAGetCategoriesResultRec& result) = 0;
    virtual void NewMediaObject(const TVeyCBANewMediaObjectInfoRec& request,
                                TVeyCBANewMediaObjectResultRec& result) = 0;
    virtual void DeletePost(const TVeyCBADeletePostInfoRec& request, bool& result) = 0;
    virtual void GetTemplate(const TVeyCBAGetTemplateInfoRec& request,
                             TVeyCBAGetTemplateResultRec& result) = 0;
    virtual void NewCategory(const TVeyCBANewCategoryInfoRec& request,
                             TVeyCBANewCategoryResultRec& result) = 0;

protected:
    ~IVeyCustomBlogAPI() = default;
};
