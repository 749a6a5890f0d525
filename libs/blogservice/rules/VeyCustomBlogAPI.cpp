#include "VeyCustomBlogAPI.h"

#include "Exception.h"
#include "KibTesterClass.h"
#include "OskelleLog.h"
#include "VeyCustomGetTemplateClass.h"
#include "VeyHostRec.h"

#include <QHash>
#include <map>

namespace {

constexpr uint8_t TraceKind = 2;

struct TRegistry {
    std::mutex lock;
    QHash<QString, TVeyCBAProviderFactory> classes;
    std::map<int32_t, TVeyCBAProviderFactory> hosts;
    std::map<int32_t, QString> classOfHost;
    std::map<int32_t, QString> classOfKind;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

// The class that serves a host, with the registry's lock held.
QString ClassNameLocked(int32_t hostId, int32_t hostKind) {
    if (const auto host = Registry().classOfHost.find(hostId); host != Registry().classOfHost.end())
        return host->second;
    const auto kind = Registry().classOfKind.find(hostKind);
    return kind != Registry().classOfKind.end() ? kind->second : QString();
}

void SetUnsupported(TVeyExecutionStatusRec& status) {
    status = TVeyExecutionStatusRec{false, VeyErrorCodeUnsupported, QString(), QString()};
}

}  // namespace

// ------------------------------------------------------------------ registry

void TVeyCustomBlogAPI::RegisterProviderClass(const QString& className,
                                              TVeyCBAProviderFactory factory) {
    std::lock_guard guard(Registry().lock);
    Registry().classes.insert(className, std::move(factory));
}

void TVeyCustomBlogAPI::UnregisterProviderClass(const QString& className) {
    std::lock_guard guard(Registry().lock);
    Registry().classes.remove(className);
}

void TVeyCustomBlogAPI::RegisterProvider(int32_t hostId, TVeyCBAProviderFactory factory) {
    std::lock_guard guard(Registry().lock);
    Registry().hosts[hostId] = std::move(factory);
}

void TVeyCustomBlogAPI::UnregisterProvider(int32_t hostId) {
    std::lock_guard guard(Registry().lock);
    Registry().hosts.erase(hostId);
}

void TVeyCustomBlogAPI::RegisterProviderHosts(const QString& className,
                                              std::span<const int32_t> hostIds, int32_t hostKind) {
    std::lock_guard guard(Registry().lock);
    for (const int32_t hostId : hostIds)
        Registry().classOfHost[hostId] = className;
    if (hostKind != 0)
        Registry().classOfKind[hostKind] = className;
}

QString TVeyCustomBlogAPI::ProviderClassName(int32_t hostId, int32_t hostKind) {
    std::lock_guard guard(Registry().lock);
    return ClassNameLocked(hostId, hostKind);
}

IPtr<IVeyCBACommon> TVeyCustomBlogAPI::NewProvider(int32_t hostId, int32_t hostKind) {
    TVeyCBAProviderFactory factory;
    {
        std::lock_guard guard(Registry().lock);
        if (const auto host = Registry().hosts.find(hostId); host != Registry().hosts.end())
            factory = host->second;
        else
            factory = Registry().classes.value(ClassNameLocked(hostId, hostKind));
    }
    return factory ? factory() : IPtr<IVeyCBACommon>();
}

// ------------------------------------------------------------ coding tables

uint8_t TVeyCustomBlogAPI::PingsToProvider(uint8_t generic) {
    switch (generic) {
        case 1:
            return 1;
        case 0:
            return 2;
        default:
            return 0;
    }
}

uint8_t TVeyCustomBlogAPI::CommentsToProvider(uint8_t generic) {
    return generic == 1 || generic == 2 ? generic : uint8_t(0);
}

uint8_t TVeyCustomBlogAPI::PingsFromProvider(uint8_t provider, uint8_t generic) {
    switch (provider) {
        case 0:
            return 255;
        case 1:
            return 1;
        case 2:
            return 0;
        default:
            return generic;
    }
}

uint8_t TVeyCustomBlogAPI::CommentsFromProvider(uint8_t provider, uint8_t generic) {
    switch (provider) {
        case 0:
            return 255;
        case 1:
        case 2:
            return provider;
        default:
            return generic;
    }
}

// --------------------------------------------------------------------- front

TVeyCustomBlogAPI::TVeyCustomBlogAPI() = default;

TVeyCustomBlogAPI::~TVeyCustomBlogAPI() = default;

void TVeyCustomBlogAPI::SetHTTPCallerFactory(THTTPCallerFactory factory) {
    std::lock_guard guard(lock_);
    httpCallerFactory_ = std::move(factory);
}

TVeyCBACustomHostInfoRec TVeyCustomBlogAPI::Host() const {
    std::lock_guard guard(lock_);
    return host_;
}

void TVeyCustomBlogAPI::SetHost(const TVeyCBACustomHostInfoRec& host) {
    IPtr<IVeyCBACommon> provider;
    try {
        provider = NewProvider(host.HostId, host.HostKind);
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "the provider of host %d could not be made: %s", host.HostId,
                  qPrintable(ExceptionMessage(e)));
    }
    std::lock_guard guard(lock_);
    host_ = host;
    // A host without a provider keeps the one chosen before.
    if (provider)
        provider_ = provider;
}

#define VEY_FRONT_SETTER(name, Type, member)     \
    void TVeyCustomBlogAPI::name(Type handler) { \
        std::lock_guard guard(lock_);            \
        member = std::move(handler);             \
    }
VEY_FRONT_SETTER(SetOnCaptchaRequire, TVeyCaptchaRequireEvent, onCaptchaRequire_)
VEY_FRONT_SETTER(SetOnDeletePost, TVeyOnDeletePostEvent, onDeletePost_)
VEY_FRONT_SETTER(SetOnEditPost, TVeyOnEditPostEvent, onEditPost_)
VEY_FRONT_SETTER(SetOnGetCategories, TVeyOnGetCategoriesEvent, onGetCategories_)
VEY_FRONT_SETTER(SetOnGetPost, TVeyOnGetPostEvent, onGetPost_)
VEY_FRONT_SETTER(SetOnGetRecentPosts, TVeyOnGetRecentPostsEvent, onGetRecentPosts_)
VEY_FRONT_SETTER(SetOnGetUsersBlogs, TVeyOnGetUsersBlogsEvent, onGetUsersBlogs_)
VEY_FRONT_SETTER(SetOnNewMediaObject, TVeyOnNewMediaObjectEvent, onNewMediaObject_)
VEY_FRONT_SETTER(SetOnNewPost, TVeyOnNewPostEvent, onNewPost_)
VEY_FRONT_SETTER(SetOnNewCategory, TVeyOnNewCategoryEvent, onNewCategory_)
#undef VEY_FRONT_SETTER

bool TVeyCustomBlogAPI::IsCancelled() {
    IPtr<TVeyCustomGetTemplateClass> loader;
    IPtr<IVeyCBACommon> provider;
    {
        std::lock_guard guard(lock_);
        loader = templateLoader_;
        provider = provider_;
    }
    if (loader)
        return loader->IsCancelled();
    return provider ? provider->IsCancelled() : true;
}

bool TVeyCustomBlogAPI::Cancel() {
    IPtr<TVeyCustomGetTemplateClass> loader;
    IPtr<IVeyCBACommon> provider;
    {
        std::lock_guard guard(lock_);
        loader = templateLoader_;
        provider = provider_;
    }
    if (loader) {
        loader->Cancel();
        return true;
    }
    return provider ? provider->Cancel() : true;
}

IPtr<IVeyCBACommon> TVeyCustomBlogAPI::PrepareProvider() {
    SetStatusNow(TVeyExecutionStatusRec{});
    IPtr<IVeyCBACommon> provider;
    {
        std::lock_guard guard(lock_);
        provider = provider_;
    }
    if (!provider) {
        TVeyExecutionStatusRec status;
        SetUnsupported(status);
        SetStatusNow(status);
        return {};
    }
    provider->ResetStatus();
    // This front's own proxy choice: two accounts at work never share one.
    provider->SetUseProxy(ActiveProxy());
    provider->SetEncoding(GetEncoding());
    TVeyCaptchaRequireEvent captcha;
    TVeyOnGetPostEvent getPost;
    TVeyOnDeletePostEvent deletePost;
    TVeyOnEditPostEvent editPost;
    TVeyOnNewMediaObjectEvent newMedia;
    TVeyOnGetRecentPostsEvent recentPosts;
    TVeyOnGetUsersBlogsEvent usersBlogs;
    TVeyOnNewPostEvent newPost;
    TVeyOnGetCategoriesEvent categories;
    TVeyOnNewCategoryEvent newCategory;
    {
        std::lock_guard guard(lock_);
        captcha = onCaptchaRequire_;
        getPost = onGetPost_;
        deletePost = onDeletePost_;
        editPost = onEditPost_;
        newMedia = onNewMediaObject_;
        recentPosts = onGetRecentPosts_;
        usersBlogs = onGetUsersBlogs_;
        newPost = onNewPost_;
        categories = onGetCategories_;
        newCategory = onNewCategory_;
    }
    provider->SetOnVerifyCode(std::move(captcha));
    provider->SetOnOperationD(std::move(getPost));
    provider->SetOnOperationA(std::move(deletePost));
    provider->SetOnOperationB(std::move(editPost));
    provider->SetOnOperationG(std::move(newMedia));
    provider->SetOnOperationE(std::move(recentPosts));
    provider->SetOnOperationF(std::move(usersBlogs));
    provider->SetOnOperationH(std::move(newPost));
    provider->SetOnOperationC(std::move(categories));
    provider->SetOnOperationI(std::move(newCategory));
    return provider;
}

void TVeyCustomBlogAPI::TakeStatus(IVeyCBACommon& provider) {
    TVeyExecutionStatusRec status;
    provider.GetExecutionStatus(status);
    SetStatusNow(status);
}

void TVeyCustomBlogAPI::GetUsersBlogs(TVeyCBAGetUsersBlogsResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    provider->GetUsersBlogs(Host(), result);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::NewPost(const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    const TVeyCBACustomHostInfoRec host = Host();
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogCustomApi 171"));
    provider->NewPost(host, request, result);
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogCustomApi 173"));
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::EditPost(const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    const TVeyCBACustomHostInfoRec host = Host();
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogCustomApi 181"));
    provider->EditPost(host, request, result);
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogCustomApi 183"));
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::GetRecentPosts(const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    provider->SetOnProgress(GetOnProgress());
    provider->GetRecentPosts(Host(), request, result);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::GetPost(const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    const TVeyCBACustomHostInfoRec host = Host();
    provider->GetPost(host, request, result);
    TVeyExecutionStatusRec status;
    provider->GetExecutionStatus(status);
    // Some sites answer a blank page the first time.
    if (status.Success && result.Post.Title.trimmed().isEmpty()) {
        result = TVeyCBAGetPostResultRec();
        provider->GetPost(host, request, result);
    }
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::GetCategories(const TVeyCBAGetCategoriesInfoRec& request,
                                      TVeyCBAGetCategoriesResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    provider->GetCategories(Host(), request, result);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::NewMediaObject(const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    provider->NewMediaObject(Host(), request, result);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::DeletePost(const TVeyCBADeletePostInfoRec& request, bool& result) {
    result = false;
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    result = provider->DeletePost(Host(), request);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::NewCategory(const TVeyCBANewCategoryInfoRec& request,
                                    TVeyCBANewCategoryResultRec& result) {
    const IPtr<IVeyCBACommon> provider = PrepareProvider();
    if (!provider)
        return;
    provider->NewCategory(Host(), request, result);
    TakeStatus(*provider);
}

void TVeyCustomBlogAPI::GetTemplate(const TVeyCBAGetTemplateInfoRec& request,
                                    TVeyCBAGetTemplateResultRec& result) {
    IPtr<TVeyCustomGetTemplateClass> loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    {
        std::lock_guard guard(lock_);
        if (httpCallerFactory_)
            loader->SetHTTPCallerFactory(httpCallerFactory_);
        templateLoader_ = loader;
    }
    // Released on every path, so that Cancel goes to the provider again.
    struct TRelease {
        TVeyCustomBlogAPI& front;
        ~TRelease() {
            std::lock_guard guard(front.lock_);
            front.templateLoader_ = nullptr;
        }
    } release{*this};
    (void)PrepareProvider();
    loader->SetUseProxy(ActiveProxy());
    loader->SetOnProgress(GetOnProgress());
    try {
        loader->GetTemplate(request, result.Template);
        TVeyExecutionStatusRec status;
        loader->GetExecutionStatus(status);
        SetStatusNow(status);
    } catch (const std::exception& e) {
        SetStatusNow({false, 0, ExceptionClassName(e), ExceptionMessage(e)});
    }
}
