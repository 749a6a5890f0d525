#include "VeyBlogApiMapper.h"

#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "VeyTypeApiMapper.h"

namespace {

void Unsupported(TVeyExecutionStatusRec& status) {
    status = TVeyExecutionStatusRec{false, VeyErrorCodeUnsupported, QString(), QString()};
}

bool HasWebScheme(const QString& link) {
    return link.contains(QLatin1String("http:"), Qt::CaseInsensitive) ||
           link.contains(QLatin1String("https:"), Qt::CaseInsensitive);
}

// The task hands either a content type or a file extension; a content
// type read as an extension would become application/octet-stream.
QString MediaContentType(const QString& typeOrExtension) {
    if (typeOrExtension.contains(QLatin1Char('/')))
        return typeOrExtension.trimmed();
    return TJebLibUtils::GetContentTypeByExt(typeOrExtension);
}

}  // namespace

TVeyBlogApiMapper::TVeyBlogApiMapper() : converter_(MakeInterfaced<TVeyConvertBlogApi>()) {
    WireHandlers();
}

TVeyBlogApiMapper::~TVeyBlogApiMapper() {
    // The handlers point back at this mapper: drop them before it goes.
    converter_->SetOnGetUsersBlogs({});
    converter_->SetOnGetCategories({});
    converter_->SetOnNewPost({});
    converter_->SetOnGetPost({});
    converter_->SetOnEditPost({});
    converter_->SetOnGetRecentPosts({});
    converter_->SetOnDeletePost({});
    converter_->SetOnNewMediaObject({});
    converter_->SetOnNewCategory({});
}

void TVeyBlogApiMapper::WireHandlers() {
    using namespace std::placeholders;
    converter_->SetOnGetUsersBlogs(
        std::bind(&TVeyBlogApiMapper::HandleGetUsersBlogs, this, _1, _2, _3, _4));
    converter_->SetOnGetCategories(
        std::bind(&TVeyBlogApiMapper::HandleGetCategories, this, _1, _2, _3, _4, _5));
    converter_->SetOnNewPost(
        std::bind(&TVeyBlogApiMapper::HandleNewPost, this, _1, _2, _3, _4, _5));
    converter_->SetOnGetPost(
        std::bind(&TVeyBlogApiMapper::HandleGetPost, this, _1, _2, _3, _4, _5));
    converter_->SetOnEditPost(
        std::bind(&TVeyBlogApiMapper::HandleEditPost, this, _1, _2, _3, _4, _5));
    converter_->SetOnGetRecentPosts(
        std::bind(&TVeyBlogApiMapper::HandleGetRecentPosts, this, _1, _2, _3, _4, _5));
    converter_->SetOnDeletePost(
        std::bind(&TVeyBlogApiMapper::HandleDeletePost, this, _1, _2, _3, _4, _5));
    converter_->SetOnNewMediaObject(
        std::bind(&TVeyBlogApiMapper::HandleNewMediaObject, this, _1, _2, _3, _4, _5));
    converter_->SetOnNewCategory(
        std::bind(&TVeyBlogApiMapper::HandleNewCategory, this, _1, _2, _3, _4, _5));
}

// ------------------------------------------------------------ the frame

void TVeyBlogApiMapper::SetHost(TVeyHostRec host) {
    // The credentials stay plain: the XML-RPC writer escapes every text once.
    host_ = host;
    converter_->SetHost(std::move(host));
}

void TVeyBlogApiMapper::SetOnProgress(TVeyProgressEvent handler) {
    converter_->SetOnProgress(std::move(handler));
}

void TVeyBlogApiMapper::SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) {
    converter_->SetOnCaptchaRequire(std::move(handler));
}

void TVeyBlogApiMapper::SetTaskType(uint8_t taskType) {
    converter_->SetTaskType(taskType);
}

TVeyProgressEvent TVeyBlogApiMapper::GetOnProgress() {
    return converter_->GetOnProgress();
}

void TVeyBlogApiMapper::SetProxyRec(const TVeyProxyRec& proxy) {
    converter_->SetProxyRec(proxy);
}

bool TVeyBlogApiMapper::Cancel() {
    if (converter_->IsCancelled()) {
        // Nothing is under way, but the next conversion must not send.
        converter_->Cancel();
        return true;
    }
    return converter_->Cancel();
}

bool TVeyBlogApiMapper::IsCancelled() {
    return converter_->IsCancelled();
}

bool TVeyBlogApiMapper::IsProviderEditPost(const TVeyHostRec& host) {
    return host.Rule(VeyOp::EditPost) == VeyApi::CBAEditPost;
}

bool TVeyBlogApiMapper::IsProviderNewPost(const TVeyHostRec& host) {
    return host.Rule(VeyOp::NewPost) == VeyApi::CBANewPost;
}

void TVeyBlogApiMapper::DownloadFileA(const QString& url, QString& localFileName,
                                      TVeyExecutionStatusRec& status) {
    converter_->DownloadFileA(url, localFileName, status);
}

void TVeyBlogApiMapper::DownloadFileB(const QString& url, QIODevice* stream,
                                      TVeyExecutionStatusRec& status) {
    converter_->DownloadFileB(url, stream, status);
}

void TVeyBlogApiMapper::WeblogUpdatesPing(TVeyUIWeblogUpdatesPingInfoRec request,
                                          TVeyUIWeblogUpdatesPingResultRec& result,
                                          uint8_t pingType) {
    if (pingType == 1)
        converter_->WeblogUpdatesPing(host_, request, result);
    else if (pingType == 2)
        converter_->WeblogUpdatesExtendedPing(host_, request, result);
}

// Only WordPress removes media over XML-RPC; its attachments are posts.
bool TVeyBlogApiMapper::DeleteMedia(const QString& blogId, const QString& mediaId,
                                    TVeyExecutionStatusRec& status) {
    status = {};
    if (mediaId.isEmpty() || !IsWordPressHost())
        return false;
    const int32_t code = ChooseCode(VeyOp::UploadMedia, 0, 0);
    if (code != VeyApi::MetaWeblogNewMediaObject && code != VeyApi::WPNewMediaObject)
        return false;
    // The upload's own end point: the blog's one XML-RPC address.
    const uint8_t endPoint = VeyEndPointKind::MetaWeblog;
    converter_->WPDeleteMedia(host_, blogId, mediaId, endPoint, status);
    return status.Success;
}

bool TVeyBlogApiMapper::IsWordPressHost() const {
    return VeyIsWordPressHost(host_);
}

int32_t TVeyBlogApiMapper::ChooseCode(int entry, uint8_t pageFlag, int32_t overrideCode) const {
    if (pageFlag == 1) {
        switch (entry) {
            case VeyOp::GetRecentPosts:
                entry = VeyOp::GetPages;
                break;
            case VeyOp::NewPost:
                entry = VeyOp::NewPage;
                break;
            case VeyOp::EditPost:
                entry = VeyOp::EditPage;
                break;
            case VeyOp::DeletePost:
                entry = VeyOp::DeletePage;
                break;
            case VeyOp::GetPost:
                entry = VeyOp::GetPage;
                break;
            default:
                break;
        }
    }
    return overrideCode != 0 ? overrideCode : host_.Rule(entry);
}

void TVeyBlogApiMapper::PrepareNewPost(TVeyUINewPostInfoRec& request) {
    if (request.Content.trimmed().isEmpty())
        request.Content = request.MoreText;
    if (request.Description.trimmed().isEmpty()) {
        request.Description = request.Content;
        request.MoreText.clear();
    }
}

void TVeyBlogApiMapper::PrepareEditPost(TVeyUIEditPostInfoRec& request) const {
    if (request.Description.isEmpty()) {
        request.Description = request.Content;
        request.MoreText.clear();
    }
    if (host_.HostKind == 101 && request.Categories.isEmpty())
        request.Categories = {QString()};
}

template <class Post>
void TVeyBlogApiMapper::AdjustDate(Post& request) const {
    if (request.DateCreated == NoDateTime || (request.DateFlags & VeyDateFlagKeepAsGiven) ||
        !IsWordPressHost())
        return;
    request.DateCreated -= request.TimeOffsetMinutes / 1440.0;
}

// ----------------------------------------------------- post operations

void TVeyBlogApiMapper::CallNewPost(int32_t code, const TVeyUINewPostInfoRec& request,
                                    TVeyUINewPostResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerNewPost:
            return c.BloggerNewPost(host_, request, result);
        case VeyApi::Blogger2NewPost:
            return c.Blogger2NewPost(host_, request, result);
        case VeyApi::MetaWeblogNewPost:
            return c.MetaWeblogNewPost(host_, request, result);
        case VeyApi::XoopsNewPost:
            return c.XoopsNewPost(host_, request, result);
        case VeyApi::LJPostEvent:
            return c.LJPostEvent(host_, request, result);
        case VeyApi::OBlogNewPost:
            return c.OBlogNewPost(host_, request, result);
        case VeyApi::AtomNewPost:
            return c.AtomNewPost(host_, request, result);
        case VeyApi::WPNewPage:
            return c.WPNewPage(host_, request, result);
        case VeyApi::DBNewPost:
            return c.DBNewPost(host_, request, result);
        case VeyApi::MTNewPost:
            return c.MTNewPost(host_, request, result);
        case VeyApi::CBANewPost:
            if (!provider)
                return c.CBANewPost(host_, request, result);
            break;
        case VeyApi::FBNewPost:
            if (!provider)
                return c.FBNewPost(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::NewPost(TVeyUINewPostInfoRec request, uint8_t pageFlag,
                                TVeyUINewPostResultRec& result, int32_t overrideCode) {
    TKibTesterClass::Instance().AddTrace(host_.TaskId, KibTraceKindBlog,
                                         QStringLiteral("BlogMapper 1547"));
    const int32_t code = ChooseCode(VeyOp::NewPost, pageFlag, overrideCode);
    PrepareNewPost(request);
    AdjustDate(request);
    result.DatePublished = request.DateCreated;
    CallNewPost(code, request, result, false);
}

void TVeyBlogApiMapper::CallEditPost(int32_t code, const TVeyUIEditPostInfoRec& request,
                                     TVeyUIEditPostResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerEditPost:
            return c.BloggerEditPost(host_, request, result);
        case VeyApi::Blogger2EditPost:
            return c.Blogger2EditPost(host_, request, result);
        case VeyApi::MetaWeblogEditPost:
            return c.MetaWeblogEditPost(host_, request, result);
        case VeyApi::XoopsEditPost:
            return c.XoopsEditPost(host_, request, result);
        case VeyApi::LJEditEvent:
            return c.LJEditEvent(host_, request, result);
        case VeyApi::AtomEditPost:
            return c.AtomEditPost(host_, request, result);
        case VeyApi::WPEditPage:
            return c.WPEditPage(host_, request, result);
        case VeyApi::DBEditPost:
            return c.DBEditPost(host_, request, result);
        case VeyApi::MTEditPost:
            return c.MTEditPost(host_, request, result);
        case VeyApi::CBAEditPost:
            if (!provider)
                return c.CBAEditPost(host_, request, result);
            break;
        case VeyApi::FBEditPost:
            if (!provider)
                return c.FBEditPost(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::EditPost(TVeyUIEditPostInfoRec request, uint8_t pageFlag,
                                 TVeyUIEditPostResultRec& result, int32_t overrideCode) {
    TKibTesterClass::Instance().AddTrace(host_.TaskId, KibTraceKindBlog,
                                         QStringLiteral("BlogMapper 835"));
    const int32_t code = ChooseCode(VeyOp::EditPost, pageFlag, overrideCode);
    PrepareEditPost(request);
    if ((request.DateFlags & VeyDateFlagSendNoDate) &&
        (host_.HostId == 1 || host_.HostId == 2 || host_.HostId == 10001 || IsWordPressHost()))
        request.DateCreated = NoDateTime;
    AdjustDate(request);
    result.DatePublished = request.DateCreated;
    CallEditPost(code, request, result, false);
}

void TVeyBlogApiMapper::CallGetPost(int32_t code, const TVeyUIGetPostInfoRec& request,
                                    TVeyUIGetPostResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerGetPost:
            return c.BloggerGetPost(host_, request, result);
        case VeyApi::Blogger2GetPost:
            return c.Blogger2GetPost(host_, request, result);
        case VeyApi::MetaWeblogGetPost:
            return c.MetaWeblogGetPost(host_, request, result);
        case VeyApi::XoopsGetPost:
            return c.XoopsGetPost(host_, request, result);
        case VeyApi::LJGetEvent:
            return c.LJGetEvent(host_, request, result);
        case VeyApi::AtomGetPost:
            return c.AtomGetPost(host_, request, result);
        case VeyApi::SorvellGetPost:
            return c.SorvellGetPost(host_, request, result);
        case VeyApi::WPGetPage:
            return c.WPGetPage(host_, request, result);
        case VeyApi::DBGetPost:
            return c.DBGetPost(host_, request, result);
        case VeyApi::MTGetPost:
            return c.MTGetPost(host_, request, result);
        case VeyApi::CBAGetPost:
            if (!provider)
                return c.CBAGetPost(host_, request, result);
            break;
        case VeyApi::FBGetPost:
            if (!provider)
                return c.FBGetPost(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetPost(TVeyUIGetPostInfoRec request, uint8_t pageFlag,
                                TVeyUIGetPostResultRec& result, int32_t overrideCode) {
    converter_->SetCancelScope(1);
    CallGetPost(ChooseCode(VeyOp::GetPost, pageFlag, overrideCode), request, result, false);
    if (!HasWebScheme(result.Permalink))
        result.Permalink.clear();
}

void TVeyBlogApiMapper::CallGetRecentPosts(int32_t code, const TVeyUIGetRecentPostsInfoRec& request,
                                           TVeyUIGetRecentPostsResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerGetRecentPosts:
            return c.BloggerGetRecentPosts(host_, request, result);
        case VeyApi::Blogger2GetPosts:
            return c.Blogger2GetPosts(host_, request, result);
        case VeyApi::MetaWeblogGetRecentPosts:
            return c.MetaWeblogGetRecentPosts(host_, request, result);
        case VeyApi::XoopsGetRecentPosts:
            return c.XoopsGetRecentPosts(host_, request, result);
        case VeyApi::LJGetRecentEvents:
            return c.LJGetRecentEvents(host_, request, result);
        case VeyApi::AtomGetRecentPosts:
            return c.AtomGetRecentPosts(host_, request, result);
        case VeyApi::WPGetPages:
            return c.WPGetPages(host_, request, result);
        case VeyApi::DBGetRecentPosts:
            return c.DBGetRecentPosts(host_, request, result);
        case VeyApi::MTGetRecentPosts:
            return c.MTGetRecentPosts(host_, request, result);
        case VeyApi::CBAGetRecentPosts:
            if (!provider)
                return c.CBAGetRecentPosts(host_, request, result);
            break;
        case VeyApi::FBGetRecentPosts:
            if (!provider)
                return c.FBGetRecentPosts(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetRecentPosts(TVeyUIGetRecentPostsInfoRec request, uint8_t pageFlag,
                                       TVeyUIGetRecentPostsResultRec& result,
                                       int32_t overrideCode) {
    if (request.BlogId.isEmpty())
        return;
    CallGetRecentPosts(ChooseCode(VeyOp::GetRecentPosts, pageFlag, overrideCode), request, result,
                       false);
    for (TVeyUIGetRecentPostItemResultRec& item : result.Items) {
        if (HasWebScheme(item.Permalink))
            break;
        item.Permalink.clear();
    }
}

void TVeyBlogApiMapper::CallDeletePost(int32_t code, const TVeyUIDeletePostInfoRec& request,
                                       TVeyUIDeletePostResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerDeletePost:
            return c.BloggerDeletePost(host_, request, result);
        case VeyApi::Blogger2DeletePost:
            return c.Blogger2DeletePost(host_, request, result);
        case VeyApi::XoopsDeletePost:
            return c.XoopsDeletePost(host_, request, result);
        case VeyApi::LJDeleteEvent:
            return c.LJDeleteEvent(host_, request, result);
        case VeyApi::AtomDeletePost:
            return c.AtomDeletePost(host_, request, result);
        case VeyApi::WPDeletePage:
            return c.WPDeletePage(host_, request, result);
        case VeyApi::DBDeletePost:
            return c.DBDeletePost(host_, request, result);
        case VeyApi::MTDeletePost:
            return c.MTDeletePost(host_, request, result);
        case VeyApi::CBADeletePost:
            if (!provider)
                return c.CBADeletePost(host_, request, result);
            break;
        case VeyApi::FBDeletePost:
            if (!provider)
                return c.FBDeletePost(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::DeletePost(TVeyUIDeletePostInfoRec request, uint8_t pageFlag,
                                   TVeyUIDeletePostResultRec& result, int32_t overrideCode) {
    CallDeletePost(ChooseCode(VeyOp::DeletePost, pageFlag, overrideCode), request, result, false);
}

void TVeyBlogApiMapper::CallUploadMedia(int32_t code, const TVeyUIUploadMediaInfoRec& request,
                                        TVeyUIUploadMediaResultRec& result, bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::MetaWeblogNewMediaObject:
        case VeyApi::WPNewMediaObject:
            return c.MetaWeblogNewMediaObject(host_, request, result);
        case VeyApi::AtomPubUploadMedia:
            return c.AtomPubUploadMedia(host_, request, result);
        case VeyApi::MTNewMediaObject:
            return c.MTNewMediaObject(host_, request, result);
        case VeyApi::CBANewMediaObject:
            if (!provider)
                return c.CBANewMediaObject(host_, request, result);
            break;
        case VeyApi::FBUploadMedia:
            if (!provider)
                return c.FBUploadMedia(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::UploadMedia(TVeyUIUploadMediaInfoRec request, uint8_t pageFlag,
                                    TVeyUIUploadMediaResultRec& result, int32_t overrideCode) {
    const int32_t code = ChooseCode(VeyOp::UploadMedia, pageFlag, overrideCode);
    request.Media.MimeType = MediaContentType(request.Media.MimeType);
    CallUploadMedia(code, request, result, false);
}

void TVeyBlogApiMapper::CallGetCategories(int32_t code,
                                          const TVeyUIGetBlogListCategoriesInfoRec& request,
                                          TVeyUIGetBlogListCategoriesResultRec& result,
                                          bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::Blogger2GetBlogCategories:
            return c.Blogger2GetBlogCategories(host_, request, result);
        case VeyApi::MetaWeblogGetCategories:
            return c.MetaWeblogGetCategories(host_, request, result);
        case VeyApi::MTGetCategoryList:
            return c.MTGetCategoryList(host_, request, result);
        case VeyApi::XoopsGetCategories:
            return c.XoopsGetCategories(host_, request, result);
        case VeyApi::B2GetCategories:
            return c.B2GetCategories(host_, request, result);
        case VeyApi::WPGetCategories:
            return c.WPGetCategories(host_, request, result);
        case VeyApi::LumivoGetCategories:
            return c.LumivoGetCategories(host_, request, result);
        case VeyApi::MTGetCategories:
            return c.MTGetCategories(host_, request, result);
        case VeyApi::CBAGetCategories:
            if (!provider)
                return c.CBAGetCategories(host_, request, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetBlogListCategories(TVeyUIGetBlogListCategoriesInfoRec request,
                                              uint8_t pageFlag,
                                              TVeyUIGetBlogListCategoriesResultRec& result,
                                              int32_t overrideCode) {
    const int32_t code = ChooseCode(VeyOp::GetBlogListCategories, pageFlag, overrideCode);
    if (!request.BlogURL.isEmpty())
        host_.BlogURL = request.BlogURL;
    CallGetCategories(code, request, result, false);
}

void TVeyBlogApiMapper::CallGetUsersBlogs(int32_t code, TVeyUIGetBlogListsResultRec& result,
                                          bool provider) {
    TVeyConvertBlogApi& c = *converter_;
    switch (code) {
        case VeyApi::BloggerGetUsersBlogs:
            return c.BloggerGetUsersBlogs(host_, result);
        case VeyApi::Blogger2GetBlogs:
            return c.Blogger2GetBlogs(host_, result);
        case VeyApi::LJLoginBlogList:
            return c.LJLoginBlogList(host_, result);
        case VeyApi::AtomGetUsersBlogs:
            return c.AtomGetUsersBlogs(host_, result);
        case VeyApi::AtomPubGetUsersBlogs:
            return c.AtomPubGetUsersBlogs(host_, result);
        case VeyApi::WPGetUsersBlogs:
            return c.WPGetUsersBlogs(host_, result);
        case VeyApi::DBGetUsersBlogs:
            return c.DBGetUsersBlogs(host_, result);
        case VeyApi::MTGetUsersBlogs:
            return c.MTGetUsersBlogs(host_, result);
        case VeyApi::CBAGetUsersBlogs:
            if (!provider)
                return c.CBAGetUsersBlogs(host_, result);
            break;
        case VeyApi::FBGetUsersBlogs:
            if (!provider)
                return c.FBGetUsersBlogs(host_, result);
            break;
        default:
            break;
    }
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetUsersBlogs(uint8_t pageFlag, TVeyUIGetBlogListsResultRec& result,
                                      int32_t overrideCode) {
    result.Text2.clear();
    CallGetUsersBlogs(ChooseCode(VeyOp::GetBlogLists, pageFlag, overrideCode), result, false);
}

void TVeyBlogApiMapper::CallNewCategory(int32_t code, const TVeyUINewCategoryInfoRec& request,
                                        TVeyUINewCategoryResultRec& result, bool) {
    if (code == VeyApi::WPNewCategory)
        return converter_->WPNewCategory(host_, request, result);
    if (code == VeyApi::CBANewCategory)
        return converter_->CBANewCategory(host_, request, result);
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::NewCategory(TVeyUINewCategoryInfoRec request, uint8_t pageFlag,
                                    TVeyUINewCategoryResultRec& result, int32_t overrideCode) {
    CallNewCategory(ChooseCode(VeyOp::NewCategory, pageFlag, overrideCode), request, result, false);
}

// -------------------------------------------------- single-code operations

// One entry, a list of (code, conversion) pairs, else unsupported.
#define VEY_ONE(entry, code, call)                             \
    if (ChooseCode(entry, pageFlag, overrideCode) == (code)) { \
        call;                                                  \
        return;                                                \
    }

void TVeyBlogApiMapper::GetPostCategories(TVeyUIGetPostCategoriesInfoRec request, uint8_t pageFlag,
                                          TVeyUIGetPostCategoriesResultRec& result,
                                          int32_t overrideCode) {
    VEY_ONE(VeyOp::GetPostCategories, VeyApi::MTGetPostCategories,
            converter_->MTGetPostCategories(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::SetPostCategories(TVeyUISetPostCategoriesInfoRec request, uint8_t pageFlag,
                                          TVeyUISetPostCategoriesResultRec& result,
                                          int32_t overrideCode) {
    VEY_ONE(VeyOp::SetPostCategories, VeyApi::Blogger2SetBlogCategories,
            converter_->Blogger2SetBlogCategories(host_, request, result))
    VEY_ONE(VeyOp::SetPostCategories, VeyApi::MTSetPostCategories,
            converter_->MTSetPostCategories(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetUserInfo(TVeyUIGetUserInfoInfoRec request, uint8_t pageFlag,
                                    TVeyUIGetUserInfoResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetUserInfo, VeyApi::BloggerGetUserInfo,
            converter_->BloggerGetUserInfo(host_, result))
    VEY_ONE(VeyOp::GetUserInfo, VeyApi::Blogger2GetUserInfo,
            converter_->Blogger2GetUserInfo(host_, result))
    VEY_ONE(VeyOp::GetUserInfo, VeyApi::LumivoGetUserInfo,
            converter_->LumivoGetUserInfo(host_, request, result))
    VEY_ONE(VeyOp::GetUserInfo, VeyApi::SorvellGetUserInfo,
            converter_->SorvellGetUserInfo(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::SupportedMethods(uint8_t pageFlag,
                                         TVeyUICheckSupportedMethodResultRec& result,
                                         int32_t overrideCode) {
    VEY_ONE(VeyOp::CheckSupportedMethod, VeyApi::MTSupportedMethods,
            converter_->MTSupportedMethods(host_, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::SupportedTextFilters(uint8_t pageFlag,
                                             TVeyUICheckSupportedTextFiltersResultRec& result,
                                             int32_t overrideCode) {
    VEY_ONE(VeyOp::CheckSupportedTextFilters, VeyApi::MTSupportedTextFilters,
            converter_->MTSupportedTextFilters(host_, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::SetTemplate(TVeyUISetTemplateInfoRec request, uint8_t pageFlag,
                                    TVeyUISetTemplateResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::SetTemplate, VeyApi::BloggerSetTemplate,
            converter_->BloggerSetTemplate(host_, request, result))
    VEY_ONE(VeyOp::SetTemplate, VeyApi::Blogger2SetTemplate,
            converter_->Blogger2SetTemplate(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetTemplate(TVeyUIGetTemplateInfoRec request, uint8_t pageFlag,
                                    TVeyUIGetTemplateResultRec& result, int32_t overrideCode) {
    converter_->SetCancelScope(2);
    VEY_ONE(VeyOp::GetTemplate, VeyApi::BloggerGetTemplate,
            converter_->BloggerGetTemplate(host_, request, result))
    VEY_ONE(VeyOp::GetTemplate, VeyApi::Blogger2GetTemplate,
            converter_->Blogger2GetTemplate(host_, request, result))
    VEY_ONE(VeyOp::GetTemplate, VeyApi::CBAGetTemplate,
            converter_->CBAGetTemplate(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetTrackbackPings(TVeyUIGetTrackbackPingsInfoRec request, uint8_t pageFlag,
                                          TVeyUIGetTrackbackPingsResultRec& result,
                                          int32_t overrideCode) {
    VEY_ONE(VeyOp::GetTrackBackPing, VeyApi::MTGetTrackbackPings,
            converter_->MTGetTrackbackPings(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetRecentPostTitles(TVeyUIGetRecentPostTitlesInfoRec request,
                                            uint8_t pageFlag,
                                            TVeyUIGetRecentPostTitlesResultRec& result,
                                            int32_t overrideCode) {
    VEY_ONE(VeyOp::GetRecentPosts, VeyApi::MTGetRecentPostTitles,
            converter_->MTGetRecentPostTitles(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::PublishPost(TVeyUIPublishPostInfoRec request, uint8_t pageFlag,
                                    TVeyUIPublishPostResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::PublishPost, VeyApi::Blogger2Publish,
            converter_->Blogger2Publish(host_, request, result))
    VEY_ONE(VeyOp::PublishPost, VeyApi::MTPublishPost,
            converter_->MTPublishPost(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::SetUserInfo(TVeyUISetUserInfoInfoRec request, uint8_t pageFlag,
                                    TVeyUISetUserInfoResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::SetUserInfo, VeyApi::Blogger2SetUserInfo,
            converter_->Blogger2SetUserInfo(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetTemplates(TVeyUIGetTemplatesInfoRec request, uint8_t pageFlag,
                                     TVeyUIGetTemplatesResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetTemplates, VeyApi::Blogger2GetTemplates,
            converter_->Blogger2GetTemplates(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetAuthors(TVeyUIGetAuthorsInfoRec request, uint8_t pageFlag,
                                   TVeyUIGetAuthorsResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetAuthors, VeyApi::WPGetAuthors,
            converter_->WPGetAuthors(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetAlertCount(TVeyUIGetAlertCountInfoRec request, uint8_t pageFlag,
                                      TVeyUIGetAlertCountResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetAlertCount, VeyApi::SorvellGetAlertCount,
            converter_->SorvellGetAlertCount(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetFirstAlert(TVeyUIGetFirstAlertResultRec& result) {
    converter_->SorvellGetFirstAlert(host_, result);
}

void TVeyBlogApiMapper::SignUp(TVeyUISignUpInfoRec request, TVeyUISignUpResultRec& result) {
    converter_->SignUp(host_, request, result);
}

void TVeyBlogApiMapper::CreateBlog(TVeyUICreateBlogInfoRec request,
                                   TVeyUICreateBlogResultRec& result) {
    converter_->CreateBlog(host_, request, result);
}

void TVeyBlogApiMapper::PrepareLogin(TVeyUILoginInfoRec, uint8_t pageFlag,
                                     TVeyUILoginResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::PrepareLogin, VeyApi::DBPrepareLogin, converter_->DBPrepareLogin(host_, result))
    VEY_ONE(VeyOp::PrepareLogin, VeyApi::FBPrepareLogin, converter_->FBPrepareLogin(host_, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::Login(TVeyUILoginInfoRec request, uint8_t pageFlag,
                              TVeyUILoginResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::Login, VeyApi::DBLogin, converter_->DBLogin(host_, request, result))
    VEY_ONE(VeyOp::Login, VeyApi::FBLogin, converter_->FBLogin(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetChallenge(uint8_t pageFlag, TVeyUIGetChallengeResultRec& result,
                                     int32_t overrideCode) {
    VEY_ONE(VeyOp::GetChallenge, VeyApi::LJGetChallenge, converter_->LJGetChallenge(host_, result))
    Unsupported(result.Status);
}

#define VEY_LJ(name, entry, code, conversion, Info, Result)                      \
    void TVeyBlogApiMapper::name(Info request, uint8_t pageFlag, Result& result, \
                                 int32_t overrideCode) {                         \
        VEY_ONE(entry, code, converter_->conversion(host_, request, result))     \
        Unsupported(result.Status);                                              \
    }
VEY_LJ(GetDayCounts, VeyOp::GetDayCounts, VeyApi::LJGetDayCounts, LJGetDayCounts, int32_t,
       TVeyUIGetDayCountsResultRec)
VEY_LJ(SynchronizeItems, VeyOp::SynchronizeItems, VeyApi::LJSyncItems, LJSyncItems,
       TVeyUISynchronizeItemsInfoRec, TVeyUISynchronizeItemsResultRec)
VEY_LJ(CheckFriends, VeyOp::CheckFriends, VeyApi::LJCheckFriends, LJCheckFriends,
       TVeyUICheckFriendsInfoRec, TVeyUICheckFriendsResultRec)
VEY_LJ(EditFriendGroups, VeyOp::EditFriendGroups, VeyApi::LJEditFriendGroups, LJEditFriendGroups,
       TVeyUIEditFriendGroupsInfoRec, TVeyUIEditFriendGroupsResultRec)
VEY_LJ(EditFriends, VeyOp::EditFriends, VeyApi::LJEditFriends, LJEditFriends,
       TVeyUIEditFriendsInfoRec, TVeyUIEditFriendsResultRec)
VEY_LJ(FriendOf, VeyOp::FriendOf, VeyApi::LJFriendOf, LJFriendOf, int32_t, TVeyUIFriendOfResultRec)
VEY_LJ(GetFriends, VeyOp::GetFriends, VeyApi::LJGetFriends, LJGetFriends, TVeyUIGetFriendsInfoRec,
       TVeyUIGetFriendsResultRec)
VEY_LJ(GetFriendGroups, VeyOp::GetFriendGroups, VeyApi::LJGetFriendGroups, LJGetFriendGroups,
       int32_t, TVeyUIGetFriendGroupsResultRec)
VEY_LJ(ConsoleCommand, VeyOp::ConsoleCommand, VeyApi::LJConsoleCommand, LJConsoleCommand,
       TVeyUIConsoleCommandInfoRec, TVeyUIConsoleCommandResultRec)
VEY_LJ(SessionExpire, VeyOp::SessionExpire, VeyApi::LJSessionExpire, LJSessionExpire,
       TVeyUISessionExpireInfoRec, TVeyUISessionExpireResultRec)
VEY_LJ(SessionGenerate, VeyOp::SessionGenerate, VeyApi::LJSessionGenerate, LJSessionGenerate,
       TVeyUISessionGenerateInfoRec, TVeyUISessionGenerateResultRec)
VEY_LJ(GetCommentCount, VeyOp::GetCommentCount, VeyApi::WPGetCommentCount, WPGetCommentCount,
       TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec)
VEY_LJ(EditComment, VeyOp::EditComment, VeyApi::WPEditComment, WPEditComment,
       TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec)
VEY_LJ(GetCategories, VeyOp::OBlogGetCategories, VeyApi::OBlogGetCategories, OBlogGetCategories,
       TVeyUIGetBlogListCategoriesInfoRec, TVeyUIGetBlogListCategoriesResultRec)
#undef VEY_LJ

void TVeyBlogApiMapper::PostTrackBack(TVeyUIPostTrackBackRec request,
                                      TVeyUIPostTrackBackResultRec& result) {
    converter_->PostTrackBack(request, result);
}

void TVeyBlogApiMapper::PostPingBack(TVeyUIPostPingBackRec request,
                                     TVeyUIPostPingBackResultRec& result) {
    converter_->PostPingBack(request, result);
}

void TVeyBlogApiMapper::GetComments(TVeyUIGetCommentsInfoRec request, uint8_t pageFlag,
                                    TVeyUIGetCommentsResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetComments, VeyApi::AtomGetComments,
            converter_->AtomGetComments(host_, request, result))
    VEY_ONE(VeyOp::GetComments, VeyApi::RSSGetComments, converter_->RSSGetComments(request, result))
    VEY_ONE(VeyOp::GetComments, VeyApi::WPGetComments,
            converter_->WPGetComments(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetPostComments(TVeyUIGetPostCommentsInfoRec request, uint8_t pageFlag,
                                        TVeyUIGetPostCommentsResultRec& result,
                                        int32_t overrideCode) {
    VEY_ONE(VeyOp::GetPostComments, VeyApi::AtomGetPostComments,
            converter_->AtomGetPostComments(host_, request, result))
    VEY_ONE(VeyOp::GetPostComments, VeyApi::WPGetPostComments,
            converter_->WPGetPostComments(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::GetComment(TVeyUIGetCommentInfoRec request, uint8_t pageFlag,
                                   TVeyUIGetCommentResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::GetComment, VeyApi::AtomGetComment,
            converter_->AtomGetComment(host_, request, result))
    VEY_ONE(VeyOp::GetComment, VeyApi::WPGetComment,
            converter_->WPGetComment(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::NewComment(TVeyUINewCommentInfoRec request, uint8_t pageFlag,
                                   TVeyUINewCommentResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::NewComment, VeyApi::AtomNewComment,
            converter_->AtomNewComment(host_, request, result))
    VEY_ONE(VeyOp::NewComment, VeyApi::WPNewComment,
            converter_->WPNewComment(host_, request, result))
    Unsupported(result.Status);
}

void TVeyBlogApiMapper::DeleteComment(TVeyUIDeleteCommentInfoRec request, uint8_t pageFlag,
                                      TVeyUIDeleteCommentResultRec& result, int32_t overrideCode) {
    VEY_ONE(VeyOp::DeleteComment, VeyApi::AtomDeleteComment,
            converter_->AtomDeleteComment(host_, request, result))
    VEY_ONE(VeyOp::DeleteComment, VeyApi::WPDeleteComment,
            converter_->WPDeleteComment(host_, request, result))
    Unsupported(result.Status);
}
#undef VEY_ONE

// ------------------------------------------------ site-provider handlers

void TVeyBlogApiMapper::MoveTo(const QString& url) {
    SetHostEndPoints(url, host_.HostName, host_.EndPoints);
}

void TVeyBlogApiMapper::HandleGetUsersBlogs(const QString& url, TVeyUIGetBlogListsResultRec& result,
                                            int32_t overrideCode, uint8_t pageFlag) {
    MoveTo(url);
    CallGetUsersBlogs(ChooseCode(VeyOp::GetBlogLists, pageFlag, overrideCode), result, true);
}

void TVeyBlogApiMapper::HandleGetCategories(const QString& url,
                                            const TVeyUIGetBlogListCategoriesInfoRec& request,
                                            TVeyUIGetBlogListCategoriesResultRec& result,
                                            int32_t overrideCode, uint8_t pageFlag) {
    MoveTo(url);
    const int32_t code = ChooseCode(VeyOp::GetBlogListCategories, pageFlag, overrideCode);
    if (!request.BlogURL.isEmpty())
        host_.BlogURL = request.BlogURL;
    CallGetCategories(code, request, result, true);
}

void TVeyBlogApiMapper::HandleNewPost(const QString& url, const TVeyUINewPostInfoRec& request,
                                      TVeyUINewPostResultRec& result, int32_t overrideCode,
                                      uint8_t pageFlag) {
    MoveTo(url);
    const int32_t code = ChooseCode(VeyOp::NewPost, pageFlag, overrideCode);
    TVeyUINewPostInfoRec prepared = request;
    PrepareNewPost(prepared);
    CallNewPost(code, prepared, result, true);
}

void TVeyBlogApiMapper::HandleGetPost(const QString& url, const TVeyUIGetPostInfoRec& request,
                                      TVeyUIGetPostResultRec& result, int32_t overrideCode,
                                      uint8_t pageFlag) {
    MoveTo(url);
    converter_->SetCancelScope(1);
    CallGetPost(ChooseCode(VeyOp::GetPost, pageFlag, overrideCode), request, result, true);
}

void TVeyBlogApiMapper::HandleEditPost(const QString& url, const TVeyUIEditPostInfoRec& request,
                                       TVeyUIEditPostResultRec& result, int32_t overrideCode,
                                       uint8_t pageFlag) {
    MoveTo(url);
    const int32_t code = ChooseCode(VeyOp::EditPost, pageFlag, overrideCode);
    TVeyUIEditPostInfoRec prepared = request;
    PrepareEditPost(prepared);
    CallEditPost(code, prepared, result, true);
}

void TVeyBlogApiMapper::HandleGetRecentPosts(const QString& url,
                                             const TVeyUIGetRecentPostsInfoRec& request,
                                             TVeyUIGetRecentPostsResultRec& result,
                                             int32_t overrideCode, uint8_t pageFlag) {
    MoveTo(url);
    CallGetRecentPosts(ChooseCode(VeyOp::GetRecentPosts, pageFlag, overrideCode), request, result,
                       true);
}

void TVeyBlogApiMapper::HandleDeletePost(const QString& url, const TVeyUIDeletePostInfoRec& request,
                                         TVeyUIDeletePostResultRec& result, int32_t overrideCode,
                                         uint8_t pageFlag) {
    MoveTo(url);
    CallDeletePost(ChooseCode(VeyOp::DeletePost, pageFlag, overrideCode), request, result, true);
}

void TVeyBlogApiMapper::HandleNewMediaObject(const QString& url,
                                             const TVeyUIUploadMediaInfoRec& request,
                                             TVeyUIUploadMediaResultRec& result,
                                             int32_t overrideCode, uint8_t pageFlag) {
    MoveTo(url);
    const int32_t code = ChooseCode(VeyOp::UploadMedia, pageFlag, overrideCode);
    TVeyUIUploadMediaInfoRec prepared = request;
    prepared.Media.MimeType = MediaContentType(prepared.Media.MimeType);
    CallUploadMedia(code, prepared, result, true);
}

void TVeyBlogApiMapper::HandleNewCategory(const QString& url,
                                          const TVeyUINewCategoryInfoRec& request,
                                          TVeyUINewCategoryResultRec& result, int32_t overrideCode,
                                          uint8_t pageFlag) {
    MoveTo(url);
    CallNewCategory(ChooseCode(VeyOp::NewCategory, pageFlag, overrideCode), request, result, true);
}
