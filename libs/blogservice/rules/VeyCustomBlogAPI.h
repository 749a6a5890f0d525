#pragma once

// The custom blog API front (IVeyCustomBlogAPI): the converter makes one per
// site-provider conversion. SetHost picks the provider of the host from the
// registry that the site providers fill, and every operation passes through
// to it; the front keeps the provider's status as its own. The proxy chosen
// for this front goes to its own provider and template download only.

#include "JebHTTPIntf.h"
#include "VeyCBACommonIntf.h"
#include "VeyCustomBlogAPIIntf.h"
#include "VeyGeneral.h"

#include <functional>
#include <mutex>
#include <span>

class TVeyCustomGetTemplateClass;

using TVeyCBAProviderFactory = std::function<IPtr<IVeyCBACommon>()>;

class TVeyCustomBlogAPI : public TVeyGeneralOf<IVeyCustomBlogAPI> {
public:
    using THTTPCallerFactory = std::function<IPtr<IJebHTTPCaller>()>;

    TVeyCustomBlogAPI();
    ~TVeyCustomBlogAPI() override;

    bool IsCancelled() override;
    bool Cancel() override;
    void SetHost(const TVeyCBACustomHostInfoRec& host) override;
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
    void GetUsersBlogs(TVeyCBAGetUsersBlogsResultRec& result) override;
    void NewPost(const TVeyCBANewPostInfoRec& request, TVeyCBANewPostResultRec& result) override;
    void EditPost(const TVeyCBAEditPostInfoRec& request, TVeyCBAEditPostResultRec& result) override;
    void GetRecentPosts(const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void GetPost(const TVeyCBAGetPostInfoRec& request, TVeyCBAGetPostResultRec& result) override;
    void GetCategories(const TVeyCBAGetCategoriesInfoRec& request,
                       TVeyCBAGetCategoriesResultRec& result) override;
    void NewMediaObject(const TVeyCBANewMediaObjectInfoRec& request,
                        TVeyCBANewMediaObjectResultRec& result) override;
    void DeletePost(const TVeyCBADeletePostInfoRec& request, bool& result) override;
    void GetTemplate(const TVeyCBAGetTemplateInfoRec& request,
                     TVeyCBAGetTemplateResultRec& result) override;
    void NewCategory(const TVeyCBANewCategoryInfoRec& request,
                     TVeyCBANewCategoryResultRec& result) override;

    // Where the template download's HTTP callers come from (Brackel when unset).
    void SetHTTPCallerFactory(THTTPCallerFactory factory);
    [[nodiscard]] TVeyCBACustomHostInfoRec Host() const;

    // The registry of providers. The site providers register a factory
    // under their class name (it serves every host id that the class is
    // named for) or for single host ids, which win over a class.
    static void RegisterProviderClass(const QString& className, TVeyCBAProviderFactory factory);
    static void UnregisterProviderClass(const QString& className);
    static void RegisterProvider(int32_t hostId, TVeyCBAProviderFactory factory);
    static void UnregisterProvider(int32_t hostId);
    // Names the class that serves the host ids, and the custom hosts of an
    // engine kind (none when 0); the site providers' rows say it as they load.
    static void RegisterProviderHosts(const QString& className, std::span<const int32_t> hostIds,
                                      int32_t hostKind);
    // The class that serves a host; empty when none does.
    [[nodiscard]] static QString ProviderClassName(int32_t hostId, int32_t hostKind);
    // A new provider for the host; nil when none is registered.
    [[nodiscard]] static IPtr<IVeyCBACommon> NewProvider(int32_t hostId, int32_t hostKind);

    // The allow-pings and allow-comments bytes between the generic records
    // and the providers'.
    [[nodiscard]] static uint8_t PingsToProvider(uint8_t generic);
    [[nodiscard]] static uint8_t CommentsToProvider(uint8_t generic);
    [[nodiscard]] static uint8_t PingsFromProvider(uint8_t provider, uint8_t generic);
    [[nodiscard]] static uint8_t CommentsFromProvider(uint8_t provider, uint8_t generic);

private:
    // Resets the status and hands the provider this front's proxy, encoding
    // and events; answers the provider, nil when the host has none (the
    // status then says so).
    [[nodiscard]] IPtr<IVeyCBACommon> PrepareProvider();
    void TakeStatus(IVeyCBACommon& provider);

    mutable std::mutex lock_;
    IPtr<IVeyCBACommon> provider_;
    IPtr<TVeyCustomGetTemplateClass> templateLoader_;
    TVeyCBACustomHostInfoRec host_;
    THTTPCallerFactory httpCallerFactory_;
    TVeyCaptchaRequireEvent onCaptchaRequire_;
    TVeyOnDeletePostEvent onDeletePost_;
    TVeyOnEditPostEvent onEditPost_;
    TVeyOnGetCategoriesEvent onGetCategories_;
    TVeyOnGetPostEvent onGetPost_;
    TVeyOnGetRecentPostsEvent onGetRecentPosts_;
    TVeyOnGetUsersBlogsEvent onGetUsersBlogs_;
    TVeyOnNewMediaObjectEvent onNewMediaObject_;
    TVeyOnNewPostEvent onNewPost_;
    TVeyOnNewCategoryEvent onNewCategory_;
};
