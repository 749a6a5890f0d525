#include "VeyConvertBlogApi.h"

#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogApi.h"

#include <QDate>
#include <QTime>

namespace {

void SetUnsupported(TVeyExecutionStatusRec& status) {
    status = TVeyExecutionStatusRec{false, VeyErrorCodeUnsupported, QString(), QString()};
}

}  // namespace

TVeyConvertBlogApi::TVeyConvertBlogApi() = default;

TVeyConvertBlogApi::~TVeyConvertBlogApi() {
    ReleaseClients();
}

void TVeyConvertBlogApi::SetHTTPCallerFactory(TJebRpcCaller::THTTPCallerFactory factory) {
    std::lock_guard guard(lock_);
    httpCallerFactory_ = std::move(factory);
}

// ------------------------------------------------------------------ frame

IPtr<TVeyBlogApi> TVeyConvertBlogApi::NewXmlRpcClient() const {
    IPtr<TVeyBlogApi> client = MakeInterfaced<TVeyBlogApi>();
    std::lock_guard guard(lock_);
    if (httpCallerFactory_)
        client->Caller().SetHTTPCallerFactory(httpCallerFactory_);
    return client;
}

void TVeyConvertBlogApi::ReleaseClients() {
    IPtr<IVeyGeneral> rss;
    IPtr<IVeyGeneral> atom;
    IPtr<IVeyBlogApi> xmlRpc;
    IPtr<IVeyGeneral> provider;
    {
        std::lock_guard guard(lock_);
        rss = std::move(rssClient_);
        atom = std::move(atomPubClient_);
        xmlRpc = std::move(xmlRpcClient_);
        provider = std::move(siteProvider_);
    }
    // Released outside the lock in the order RSS, AtomPub, XML-RPC, provider.
    try {
        rss = nullptr;
        atom = nullptr;
        xmlRpc = nullptr;
        provider = nullptr;
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "releasing a blog client failed: %s", e.what());
    } catch (...) {
        qCWarning(lcOskelle, "releasing a blog client failed");
    }
}

void TVeyConvertBlogApi::PrepareXmlRpcClient(TVeyBlogApi* client, const TVeyHostRec& host,
                                             uint8_t kind) {
    ReleaseClients();
    const TVeyEndPointRec& endPoint = host.EndPoint(kind);
    client->SetBlog(
        {host.HostId, host.HostKind, host.HostName, endPoint.Port, endPoint.Path, endPoint.SSL});
    client->SetProxy(endPoint.SSL, host.Proxy);
    bool cancelNow = false;
    {
        std::lock_guard guard(lock_);
        client->SetOnProgress(onProgress_);
        client->SetEncoding(encoding_);
        xmlRpcClient_ = IPtr<IVeyBlogApi>(client);
        // A Cancel that came while no client was held is not lost; a
        // template retrieval never cancels its XML-RPC steps.
        cancelNow = cancelled_ && taskType_ != VeyTaskTypeGetTemplate;
    }
    if (cancelNow)
        client->Cancel();
}

void TVeyConvertBlogApi::CopyExecutionStatus(TVeyBlogApi& client,
                                             TVeyExecutionStatusRec& status) const {
    client.GetExecutionStatus(status);
    if (CurrentHost().HostKind == 106 && status.ErrorCode == 106) {
        status.ErrorCode = 104;
        status.ErrorMessage = QStringLiteral(
            "由于您的博客内含有违规内容，已违反互联网信息服务管理办法有关条例，目前账号已被封禁。"
            "请尽快删除相关内容，处理完毕后，可在网上申请解封。 ");
    }
}

TVeyHostRec TVeyConvertBlogApi::CurrentHost() const {
    std::lock_guard guard(lock_);
    return host_;
}

bool TVeyConvertBlogApi::CheckCategoryRequired(const TVeyHostRec& host,
                                               const TVeyStringArray& categories,
                                               TVeyExecutionStatusRec& status) {
    if (!categories.isEmpty())
        return false;
    QString message;
    switch (host.HostKind) {
        case 110:
            message = QStringLiteral("发布畅享博客，分类不能为空。");
            break;
        case 113:
            message = QStringLiteral("发布51CTO技术博客，分类不能为空。");
            break;
        case 114:
            message = QStringLiteral("发布EDN博客，分类不能为空。");
            break;
        case 149:
            message = QStringLiteral("发布CU博客，分类不能为空。");
            break;
        case 2033:
            message = QStringLiteral("发布使用DEDECMS5.7引擎的博客，分类不能为空。");
            break;
        default:
            return false;
    }
    status = TVeyExecutionStatusRec{false, 2, QStringLiteral("EJebServerError"), message};
    return true;
}

QString TVeyConvertBlogApi::GetEndPointURL(const TVeyHostRec& host) {
    const TVeyEndPointRec& e = host.EndPoint(VeyEndPointKind::Atom);
    const bool defaultPort = e.SSL ? e.Port == 443 : e.Port == 80;
    QString url = QLatin1String(e.SSL ? "https://" : "http://") + host.HostName;
    if (!defaultPort)
        url += QLatin1Char(':') + QString::number(e.Port);
    return url + e.Path;
}

TDateTime TVeyConvertBlogApi::ParseDateTimeText(const QString& text) {
    const auto field = [&text](int from, int length) {
        bool ok = false;
        const int value = text.mid(from - 1, length).toInt(&ok, 10);
        if (!ok || text.size() < from - 1 + length)
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return value;
    };
    const QDate date(field(1, 4), field(6, 2), field(9, 2));
    const QTime time(field(12, 2), field(15, 2), field(18, 2));
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return DateTimeFromQDateTime(QDateTime(date, time));
}

int16_t TVeyConvertBlogApi::PingFlagToServer(uint8_t flag) {
    return flag <= 1 ? int16_t(flag) : int16_t(-1);
}

int16_t TVeyConvertBlogApi::CommentFlagToServer(uint8_t flag) {
    return flag <= 2 ? int16_t(flag) : int16_t(-1);
}

uint8_t TVeyConvertBlogApi::PingFlagFromServer(int16_t value) {
    return value == 0 || value == 1 ? uint8_t(value) : uint8_t(255);
}

uint8_t TVeyConvertBlogApi::CommentFlagFromServer(int16_t value) {
    return value >= 0 && value <= 2 ? uint8_t(value) : uint8_t(255);
}

// ------------------------------------------------------- state and events

void TVeyConvertBlogApi::SetProxyRec(const TVeyProxyRec& proxy) {
    IPtr<IVeyBlogApi> client;
    {
        std::lock_guard guard(lock_);
        client = xmlRpcClient_;
    }
    if (client)
        client->SetProxyRec(proxy);
}

void TVeyConvertBlogApi::SetHost(TVeyHostRec host) {
    std::lock_guard guard(lock_);
    host_ = std::move(host);
    if (host_.HostKind == 62 || host_.HostKind == 90 || host_.HostKind == 96)
        encoding_ = 3;
    else if (host_.HostKind == 113)
        encoding_ = 47;
}

#define VEY_SETTER(name, Type, member)            \
    void TVeyConvertBlogApi::name(Type handler) { \
        std::lock_guard guard(lock_);             \
        member = std::move(handler);              \
    }
VEY_SETTER(SetOnProgress, TVeyProgressEvent, onProgress_)
VEY_SETTER(SetOnCaptchaRequire, TVeyCaptchaRequireEvent, onCaptchaRequire_)
VEY_SETTER(SetOnDeletePost, TVeyOnDeletePostEvent, onDeletePost_)
VEY_SETTER(SetOnEditPost, TVeyOnEditPostEvent, onEditPost_)
VEY_SETTER(SetOnGetCategories, TVeyOnGetCategoriesEvent, onGetCategories_)
VEY_SETTER(SetOnGetPost, TVeyOnGetPostEvent, onGetPost_)
VEY_SETTER(SetOnGetRecentPosts, TVeyOnGetRecentPostsEvent, onGetRecentPosts_)
VEY_SETTER(SetOnGetUsersBlogs, TVeyOnGetUsersBlogsEvent, onGetUsersBlogs_)
VEY_SETTER(SetOnNewMediaObject, TVeyOnNewMediaObjectEvent, onNewMediaObject_)
VEY_SETTER(SetOnNewPost, TVeyOnNewPostEvent, onNewPost_)
VEY_SETTER(SetOnNewCategory, TVeyOnNewCategoryEvent, onNewCategory_)
VEY_SETTER(SetCancelScope, uint8_t, cancelScope_)
VEY_SETTER(SetTaskType, uint8_t, taskType_)
#undef VEY_SETTER

TVeyProgressEvent TVeyConvertBlogApi::GetOnProgress() {
    std::lock_guard guard(lock_);
    return onProgress_;
}

bool TVeyConvertBlogApi::IsCancelled() {
    IPtr<IVeyGeneral> client;
    {
        std::lock_guard guard(lock_);
        if (xmlRpcClient_)
            client = IPtr<IVeyGeneral>(xmlRpcClient_.get());
        else if (rssClient_)
            client = rssClient_;
        else if (atomPubClient_)
            client = atomPubClient_;
        else
            client = siteProvider_;
    }
    return client ? client->IsCancelled() : true;
}

bool TVeyConvertBlogApi::Cancel() {
    IPtr<IVeyGeneral> client;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        if (taskType_ == VeyTaskTypeGetTemplate) {
            if (cancelScope_ == 1 || cancelScope_ == 2)
                client = siteProvider_;
        } else if (xmlRpcClient_) {
            client = IPtr<IVeyGeneral>(xmlRpcClient_.get());
        } else if (rssClient_) {
            client = rssClient_;
        } else if (atomPubClient_) {
            client = atomPubClient_;
        } else {
            client = siteProvider_;
        }
    }
    // With no client held the flag alone stops the next conversion.
    return client ? client->Cancel() : true;
}

void TVeyConvertBlogApi::DownloadFileA(const QString& url, QString& localFileName,
                                       TVeyExecutionStatusRec& status) {
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    client->DownloadFileA(url, localFileName);
    CopyExecutionStatus(*client, status);
}

void TVeyConvertBlogApi::DownloadFileB(const QString& url, QIODevice* stream,
                                       TVeyExecutionStatusRec& status) {
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    client->DownloadFileB(url, stream);
    CopyExecutionStatus(*client, status);
}

void TVeyConvertBlogApi::NoOperation(TVeyHostRec, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec&) {}

// ------------------------------------- families whose conversions come later

#define VEY_LATER(name, Info, Result)                                  \
    void TVeyConvertBlogApi::name(TVeyHostRec, Info, Result& result) { \
        SetUnsupported(result.Status);                                 \
    }
#define VEY_LATER_NOREQ(name, Result)                            \
    void TVeyConvertBlogApi::name(TVeyHostRec, Result& result) { \
        SetUnsupported(result.Status);                           \
    }

VEY_LATER_NOREQ(BloggerGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(BloggerGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(BloggerNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(BloggerEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(BloggerDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(BloggerGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER_NOREQ(BloggerGetUserInfo, TVeyUIGetUserInfoResultRec)
VEY_LATER(BloggerSetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec)
VEY_LATER(BloggerGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec)
VEY_LATER(LJCheckFriends, TVeyUICheckFriendsInfoRec, TVeyUICheckFriendsResultRec)
VEY_LATER(LJEditEvent, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(LJDeleteEvent, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(LJEditFriendGroups, TVeyUIEditFriendGroupsInfoRec, TVeyUIEditFriendGroupsResultRec)
VEY_LATER(LJEditFriends, TVeyUIEditFriendsInfoRec, TVeyUIEditFriendsResultRec)
VEY_LATER(LJFriendOf, int32_t, TVeyUIFriendOfResultRec)
VEY_LATER_NOREQ(LJGetChallenge, TVeyUIGetChallengeResultRec)
VEY_LATER(LJGetDayCounts, int32_t, TVeyUIGetDayCountsResultRec)
VEY_LATER(LJGetRecentEvents, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(LJGetEvent, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(LJGetFriends, TVeyUIGetFriendsInfoRec, TVeyUIGetFriendsResultRec)
VEY_LATER(LJGetFriendGroups, int32_t, TVeyUIGetFriendGroupsResultRec)
VEY_LATER(LJPostEvent, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(LJSyncItems, TVeyUISynchronizeItemsInfoRec, TVeyUISynchronizeItemsResultRec)
VEY_LATER(LJConsoleCommand, TVeyUIConsoleCommandInfoRec, TVeyUIConsoleCommandResultRec)
VEY_LATER(LJSessionExpire, TVeyUISessionExpireInfoRec, TVeyUISessionExpireResultRec)
VEY_LATER(LJSessionGenerate, TVeyUISessionGenerateInfoRec, TVeyUISessionGenerateResultRec)
VEY_LATER(Blogger2EditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(Blogger2GetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(Blogger2NewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(Blogger2DeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(Blogger2GetPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER_NOREQ(Blogger2GetBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(Blogger2GetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec)
VEY_LATER(Blogger2SetTemplate, TVeyUISetTemplateInfoRec, TVeyUISetTemplateResultRec)
VEY_LATER(Blogger2GetTemplates, TVeyUIGetTemplatesInfoRec, TVeyUIGetTemplatesResultRec)
VEY_LATER_NOREQ(Blogger2GetUserInfo, TVeyUIGetUserInfoResultRec)
VEY_LATER(Blogger2SetUserInfo, TVeyUISetUserInfoInfoRec, TVeyUISetUserInfoResultRec)
VEY_LATER(Blogger2GetBlogCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(Blogger2SetBlogCategories, TVeyUISetPostCategoriesInfoRec,
          TVeyUISetPostCategoriesResultRec)
VEY_LATER(Blogger2Publish, TVeyUIPublishPostInfoRec, TVeyUIPublishPostResultRec)
VEY_LATER(B2GetCategories, TVeyUIGetBlogListCategoriesInfoRec, TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(XoopsEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(XoopsGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(XoopsGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(XoopsDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(XoopsNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(XoopsGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(WeblogUpdatesPing, TVeyUIWeblogUpdatesPingInfoRec, TVeyUIWeblogUpdatesPingResultRec)
VEY_LATER(WeblogUpdatesExtendedPing, TVeyUIWeblogUpdatesPingInfoRec,
          TVeyUIWeblogUpdatesPingResultRec)
VEY_LATER_NOREQ(AtomGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(AtomGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(AtomNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(AtomEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(AtomDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(AtomGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(AtomGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec)
VEY_LATER(AtomGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec)
VEY_LATER(AtomGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec)
VEY_LATER(AtomNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec)
VEY_LATER(AtomDeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec)
VEY_LATER_NOREQ(AtomPubGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(AtomPubUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
VEY_LATER(OBlogNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(OBlogGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER_NOREQ(LJLoginBlogList, TVeyUIGetBlogListsResultRec)
VEY_LATER_NOREQ(MTGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(MTGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(MTNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(MTEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(MTDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(MTGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(MTNewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
VEY_LATER(MTGetCategories, TVeyUIGetBlogListCategoriesInfoRec, TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER_NOREQ(WPGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(WPGetCommentCount, TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec)
VEY_LATER(WPDeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec)
VEY_LATER(WPEditComment, TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec)
VEY_LATER(WPNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec)
VEY_LATER(WPGetPage, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(WPGetPages, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(WPNewPage, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(WPDeletePage, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(WPEditPage, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(WPGetAuthors, TVeyUIGetAuthorsInfoRec, TVeyUIGetAuthorsResultRec)
VEY_LATER(WPGetCategories, TVeyUIGetBlogListCategoriesInfoRec, TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(WPNewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec)
VEY_LATER(WPUploadFile, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
VEY_LATER(WPGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec)
VEY_LATER(WPGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec)
VEY_LATER(WPGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec)
VEY_LATER(LumivoGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec)
VEY_LATER(LumivoGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(SignUp, TVeyUISignUpInfoRec, TVeyUISignUpResultRec)
VEY_LATER(CreateBlog, TVeyUICreateBlogInfoRec, TVeyUICreateBlogResultRec)
VEY_LATER(SorvellGetUserInfo, TVeyUIGetUserInfoInfoRec, TVeyUIGetUserInfoResultRec)
VEY_LATER(SorvellGetAlertCount, TVeyUIGetAlertCountInfoRec, TVeyUIGetAlertCountResultRec)
VEY_LATER_NOREQ(SorvellGetFirstAlert, TVeyUIGetFirstAlertResultRec)
VEY_LATER(SorvellGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER_NOREQ(CBAGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(CBAGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(CBANewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(CBAEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(CBADeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(CBAGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(CBANewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
VEY_LATER(CBAGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(CBAGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec)
VEY_LATER(CBANewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec)
VEY_LATER_NOREQ(DBPrepareLogin, TVeyUILoginResultRec)
VEY_LATER(DBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec)
VEY_LATER_NOREQ(DBGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(DBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(DBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(DBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(DBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(DBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER_NOREQ(FBPrepareLogin, TVeyUILoginResultRec)
VEY_LATER(FBLogin, TVeyUILoginInfoRec, TVeyUILoginResultRec)
VEY_LATER_NOREQ(FBGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(FBGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(FBGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(FBNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(FBEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(FBDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(FBUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)

void TVeyConvertBlogApi::PostTrackBack(TVeyUIPostTrackBackRec,
                                       TVeyUIPostTrackBackResultRec& result) {
    SetUnsupported(result.Status);
}

void TVeyConvertBlogApi::PostPingBack(TVeyUIPostPingBackRec, TVeyUIPostPingBackResultRec& result) {
    SetUnsupported(result.Status);
}

void TVeyConvertBlogApi::RSSGetComments(TVeyUIGetCommentsInfoRec,
                                        TVeyUIGetCommentsResultRec& result) {
    SetUnsupported(result.Status);
}
