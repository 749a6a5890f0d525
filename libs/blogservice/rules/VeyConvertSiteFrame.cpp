// The frame of the site-provider conversions: a fresh custom blog API front
// per conversion, held until the next one so that Cancel reaches it.
#include "VeyConvertBlogApi.h"

#include "VeyCustomBlogAPI.h"

IPtr<IVeyCustomBlogAPI> TVeyConvertBlogApi::NewSiteProvider() const {
    IPtr<TVeyCustomBlogAPI> front = MakeInterfaced<TVeyCustomBlogAPI>();
    std::lock_guard guard(lock_);
    if (httpCallerFactory_)
        front->SetHTTPCallerFactory(httpCallerFactory_);
    return IPtr<IVeyCustomBlogAPI>(front.get());
}

void TVeyConvertBlogApi::PrepareSiteProvider(IVeyCustomBlogAPI* client, const TVeyHostRec& host,
                                             uint8_t kind) {
    ReleaseClients();
    const TVeyEndPointRec& endPoint = host.EndPoint(kind);
    TVeyCBACustomHostInfoRec info;
    info.TaskId = host.TaskId;
    info.TaskRef = host.TaskRef;
    info.HostId = host.HostId;
    info.HostKind = host.HostKind;
    info.BlogValue = host.BlogValue;
    {
        // The account is the one last given to SetHost.
        std::lock_guard guard(lock_);
        info.UserName = host_.UserName;
        info.Password = host_.Password;
    }
    info.HostName = host.HostName;
    info.Port = endPoint.Port;
    info.Path = endPoint.Path;
    info.SSL = endPoint.SSL ? 1 : 0;
    info.BlogURL = host.BlogURL;
    client->SetHost(info);
    client->SetProxy(endPoint.SSL, host.Proxy);
    bool cancelNow = false;
    {
        std::lock_guard guard(lock_);
        client->SetOnProgress(onProgress_);
        client->SetOnCaptchaRequire(onCaptchaRequire_);
        client->SetOnGetPost(onGetPost_);
        client->SetOnDeletePost(onDeletePost_);
        client->SetOnEditPost(onEditPost_);
        client->SetOnNewMediaObject(onNewMediaObject_);
        client->SetOnGetRecentPosts(onGetRecentPosts_);
        client->SetOnGetUsersBlogs(onGetUsersBlogs_);
        client->SetOnNewPost(onNewPost_);
        client->SetOnGetCategories(onGetCategories_);
        client->SetOnNewCategory(onNewCategory_);
        client->SetEncoding(encoding_);
        siteProvider_ = IPtr<IVeyGeneral>(client);
        // A Cancel that came while no client was held is not lost.
        cancelNow = cancelled_ &&
                    (taskType_ != VeyTaskTypeGetTemplate || cancelScope_ == 1 || cancelScope_ == 2);
    }
    if (cancelNow)
        client->Cancel();
}

IPtr<IVeyCustomBlogAPI> TVeyConvertBlogApi::SiteProviderFor(const TVeyHostRec& host) {
    IPtr<IVeyCustomBlogAPI> front = NewSiteProvider();
    PrepareSiteProvider(front.get(), host, VeyEndPointKind::SiteProvider);
    return front;
}
