#include "VeyApiTesterFunction.h"

#include "JebDownloadIntf.h"
#include "JebGuardedValue.h"
#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapper.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {

TJebGuardedValue<TVeyApiTesterSettings>& Stored() {
    static TJebGuardedValue<TVeyApiTesterSettings> settings;
    return settings;
}

const QString kDraftTitle = QStringLiteral("Tesmar Lumivo Connectivity Test Draft");
const QString kDraftKeywords = QStringLiteral("Lumivo Tesmar");

const QString kDraftText = QStringLiteral(
    "<p>Hello! This draft was written by the connectivity test of Tesmar Lumivo.</p>"
    "<p>It is still here because your blog account might not support deleting articles "
    "through its interface, or because the connectivity test met an unexpected situation.</p>"
    "<p>You may remove this draft after logging in to your blog.</p>");

// The method table of the supported-methods check: index n is the code.
const std::array<const char*, 61> kMethods = {"blogger.getUsersBlogs",
                                              "blogger.getRecentPosts",
                                              "blogger.newPost",
                                              "blogger.editPost",
                                              "blogger.deletePost",
                                              "blogger.getPost",
                                              "blogger.getUserInfo",
                                              "blogger.setTemplate",
                                              "blogger.getTemplate",
                                              "blogger2.getBlogs",
                                              "blogger2.getPosts",
                                              "blogger2.newPost",
                                              "blogger2.editPost",
                                              "blogger2.getPost",
                                              "blogger2.getTemplate",
                                              "blogger2.setTemplate",
                                              "blogger2.getTemplates",
                                              "blogger2.getUserInfo",
                                              "blogger2.setUserInfo",
                                              "blogger2.getBlogCategories",
                                              "blogger2.setBlogCategories",
                                              "blogger2.publish",
                                              "blogger2.deletePost",
                                              "metaWeblog.newPost",
                                              "metaWeblog.editPost",
                                              "metaWeblog.getPost",
                                              "metaWeblog.getRecentPosts",
                                              "metaWeblog.newMediaObject",
                                              "metaWeblog.getCategories",
                                              "mt.getRecentPostTitles",
                                              "mt.getCategoryList",
                                              "mt.getPostCategories",
                                              "mt.setPostCategories",
                                              "mt.supportedMethods",
                                              "mt.supportedTextFilters",
                                              "mt.getTrackbackPings",
                                              "mt.publishPost",
                                              "xoops.newPost",
                                              "xoops.editPost",
                                              "xoops.getPost",
                                              "xoops.getRecentPosts",
                                              "xoops.getCategories",
                                              "xoops.deletePost",
                                              "b2.getCategories",
                                              "LJ.XMLRPC.login",
                                              "LJ.XMLRPC.checkfriends",
                                              "LJ.XMLRPC.editevent",
                                              "LJ.XMLRPC.editfriendgroups",
                                              "LJ.XMLRPC.editfriends",
                                              "LJ.XMLRPC.friendof",
                                              "LJ.XMLRPC.getchallenge",
                                              "LJ.XMLRPC.getdaycounts",
                                              "LJ.XMLRPC.getevents",
                                              "LJ.XMLRPC.getfriends",
                                              "LJ.XMLRPC.getfriendgroups",
                                              "LJ.XMLRPC.postevent",
                                              "LJ.XMLRPC.syncitems",
                                              "LJ.XMLRPC.consolecommand",
                                              "LJ.XMLRPC.sessionexpire",
                                              "LJ.XMLRPC.sessiongenerate",
                                              "LJ.XMLRPC.postevent"};

// The WordPress calls that a WordPress host takes whatever its list says.
constexpr std::array<std::pair<int, int>, 27> kWordPressRules = {{
    {1, 401},  {7, 68},   {15, 424}, {35, 426}, {37, 69},  {38, 67},  {41, 402},
    {42, 403}, {43, 404}, {44, 405}, {45, 406}, {46, 407}, {47, 408}, {48, 409},
    {49, 410}, {50, 411}, {51, 412}, {52, 413}, {53, 414}, {54, 415}, {55, 416},
    {56, 417}, {57, 418}, {58, 422}, {59, 423}, {60, 425}, {62, 427},
}};

// A refused account or a server out of reach fails every further variant
// alike; trying them would only hide the reason behind a later "no such
// method".
bool EndsTheProbe(uint8_t code) {
    return code == 13 || code == 49 || code == 90 || code == 93 || code == 109;
}

void RemoveImageFolder(const QString& filePath) {
    if (filePath.isEmpty())
        return;
    (void)TJebLibUtils::RemoveFolder(QFileInfo(filePath).absolutePath());
}

}  // namespace

TVeyApiTesterSettings ApiTesterSettings() {
    return Stored().Get();
}

void SetApiTesterSettings(const TVeyApiTesterSettings& settings) {
    Stored().Set(settings);
}

TVeyApiTesterFunction::TVeyApiTesterFunction(TMapperFactory factory)
    : rule_(MakeInterfaced<TVeyBlogRule>()), factory_(std::move(factory)) {
    if (!factory_)
        factory_ = [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TVeyBlogApiMapper>()); };
    mapper_ = factory_();
    rule_->GetRulePriorities(candidates_);
}

TVeyApiTesterFunction::~TVeyApiTesterFunction() {
    if (!cancelled_)
        mapper_->Cancel();
}

void TVeyApiTesterFunction::RenewMapper() {
    IPtr<IVeyBlogApiMapper> fresh = factory_();
    fresh->SetHost(host_);
    const std::lock_guard guard(mapperLock_);
    mapper_ = std::move(fresh);
    cancelled_ = false;
}

int TVeyApiTesterFunction::MethodCode(const QString& name) {
    for (size_t i = 0; i < kMethods.size(); ++i)
        if (name == QLatin1String(kMethods[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

void TVeyApiTesterFunction::SetHost(const TVeyHostRec& host) {
    host_ = host;
    host_.Rules.fill(0);
    // The login header carries the password in the clear: never over plain
    // HTTP unless the settings say so.
    const bool ssl = host_.EndPoints[0].SSL;
    if (ssl || ApiTesterSettings().BasicOverPlainHTTP)
        host_.AuthHeader = QStringLiteral("Authorization: Basic ") +
                           TJebLibUtils::Base64Encode(host.UserName + u':' + host.Password) +
                           QStringLiteral("\r\n");
    else
        host_.AuthHeader.clear();
    mapper_->SetHost(host_);
}

bool TVeyApiTesterFunction::IsMapperIdle() {
    return !cancelled_;
}

// The tester's own thread may be inside a call of the mapper: the cancel
// goes through the mapper's operation that is made for another thread.
bool TVeyApiTesterFunction::CancelMapper() {
    IPtr<IVeyBlogApiMapper> mapper;
    {
        const std::lock_guard guard(mapperLock_);
        cancelled_ = true;
        mapper = mapper_;
    }
    return mapper->Cancel();
}

bool TVeyApiTesterFunction::Stopped() {
    return cancelled_;
}

int TVeyApiTesterFunction::FirstCandidate(int operation) const {
    const TVeyIntegerArray& list = candidates_[operation - 1];
    return list.size() > 1 ? list[1] : 0;
}

template <class Result, class Call>
bool TVeyApiTesterFunction::Probe(int operation, Result& result, Call call) {
    const TVeyIntegerArray& list = candidates_[operation - 1];
    for (int i = 1; i < list.size();) {
        const int variant = list[i];
        result = Result{};
        call(variant, result);
        if (!result.Status.Success && !Stopped() &&
            analysis_.Analyse(operation, variant, result.Status))
            continue;
        last_.Operation = operation;
        last_.Variant = variant;
        last_.Status = result.Status;
        if (result.Status.Success)
            return true;
        if (Stopped() || EndsTheProbe(result.Status.ErrorCode))
            return false;
        ++i;
    }
    return false;
}

template <class Result, class Call>
bool TVeyApiTesterFunction::ProbeFixed(int operation, int variant, Result& result, Call call) {
    for (;;) {
        result = Result{};
        call(variant, result);
        if (result.Status.Success || Stopped() ||
            !analysis_.Analyse(operation, variant, result.Status))
            break;
    }
    last_.Operation = operation;
    last_.Variant = variant;
    last_.Status = result.Status;
    return result.Status.Success;
}

bool TVeyApiTesterFunction::AccountWriteAllowed(int operation) {
    if (ApiTesterSettings().AccountWritingProbes)
        return true;
    last_.Operation = operation;
    last_.Variant = FirstCandidate(operation);
    last_.Status = {false, 128, QString(), QString()};
    return false;
}

void TVeyApiTesterFunction::RequireBlogId() {
    if (blogId_.isEmpty())
        GetBlogLists();
}

void TVeyApiTesterFunction::RequirePostId() {
    if (postId_.isEmpty())
        NewPost();
}

void TVeyApiTesterFunction::RequireAtomBlogId() {
    if (blogId_.isEmpty())
        AtomGetBlogLists();
}

void TVeyApiTesterFunction::RequireAtomPostId() {
    if (postId_.isEmpty())
        AtomNewPost();
}

TVeyUINewPostInfoRec TVeyApiTesterFunction::TestDraft() const {
    TVeyUINewPostInfoRec draft;
    draft.BlogId = blogId_;
    draft.Title = kDraftTitle;
    draft.Description = kDraftText;
    draft.Content = kDraftText;
    draft.DateCreated = DateTimeFromQDateTime(QDateTime::currentDateTime());
    draft.PostStatus = 1;
    draft.AllowPings = 255;
    draft.AllowComments = 255;
    draft.DateFlags = 0;
    draft.UserId = userId_;
    draft.Categories = {category_.isEmpty() ? QStringLiteral("Tesmar")
                                            : category_.first().CategoryName};
    if (startValue_ != 0) {
        draft.MoreText.clear();
        draft.Excerpt.clear();
        draft.Keywords = kDraftKeywords;
    }
    return draft;
}

void TVeyApiTesterFunction::GetBlogLists() {
    TVeyUIGetBlogListsResultRec result;
    if (!Probe(1, result,
               [this](int v, TVeyUIGetBlogListsResultRec& r) { mapper_->GetUsersBlogs(0, r, v); }))
        return;
    if (result.Blogs.isEmpty())
        return;
    blogId_ = result.Blogs.first().BlogId;
    url_ = result.Blogs.first().URL;
    const QString oblog = ApiTesterSettings().OBlogServiceHost;
    if (!oblog.isEmpty() && url_.contains(oblog, Qt::CaseInsensitive)) {
        engineKind_ = VeyEngineOBlog;
        host_.HostKind = 101;
        mapper_->SetHost(host_);
    }
}

void TVeyApiTesterFunction::GetRecentPosts() {
    RequireBlogId();
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = blogId_;
    request.Count = 3;
    request.ContentMember = QStringLiteral("Content");
    TVeyUIGetRecentPostsResultRec result;
    if (Probe(2, result,
              [&](int v, TVeyUIGetRecentPostsResultRec& r) {
                  mapper_->GetRecentPosts(request, 0, r, v);
              }) &&
        !result.Items.isEmpty())
        userId_ = result.Items.first().UserId;
}

void TVeyApiTesterFunction::NewPost() {
    RequireBlogId();
    const TVeyUINewPostInfoRec draft = TestDraft();
    TVeyUINewPostResultRec result;
    if (!Probe(3, result,
               [&](int v, TVeyUINewPostResultRec& r) { mapper_->NewPost(draft, 0, r, v); }))
        return;
    postId_ = result.PostId;
    if (!result.Permalink.isEmpty())
        url_ = result.Permalink;
}

void TVeyApiTesterFunction::EditPost() {
    RequirePostId();
    const TVeyUINewPostInfoRec draft = TestDraft();
    TVeyUIEditPostInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    request.Title = draft.Title;
    request.Description = draft.Description;
    request.Content = draft.Content;
    request.DateCreated = draft.DateCreated;
    request.PostStatus = draft.PostStatus;
    request.Categories = draft.Categories;
    request.Keywords = draft.Keywords;
    TVeyUIEditPostResultRec result;
    Probe(4, result,
          [&](int v, TVeyUIEditPostResultRec& r) { mapper_->EditPost(request, 0, r, v); });
}

void TVeyApiTesterFunction::DeletePost() {
    RequirePostId();
    TVeyUIDeletePostInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    request.Publish = true;
    TVeyUIDeletePostResultRec result;
    Probe(5, result,
          [&](int v, TVeyUIDeletePostResultRec& r) { mapper_->DeletePost(request, 0, r, v); });
    deleted_ = result.Done ? 1 : 0;
}

void TVeyApiTesterFunction::GetPost() {
    RequirePostId();
    TVeyUIGetPostInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    TVeyUIGetPostResultRec result;
    Probe(6, result, [&](int v, TVeyUIGetPostResultRec& r) { mapper_->GetPost(request, 0, r, v); });
}

void TVeyApiTesterFunction::GetBlogListCategories() {
    RequireBlogId();
    TVeyUIGetBlogListCategoriesInfoRec request;
    request.BlogId = blogId_;
    TVeyUIGetBlogListCategoriesResultRec result;
    category_.clear();
    if (Probe(7, result,
              [&](int v, TVeyUIGetBlogListCategoriesResultRec& r) {
                  mapper_->GetBlogListCategories(request, 0, r, v);
              }) &&
        !result.Categories.isEmpty())
        category_ = {
            {result.Categories.last().CategoryId, result.Categories.last().CategoryName, true}};
}

void TVeyApiTesterFunction::GetUserInfo() {
    TVeyUIGetUserInfoResultRec result;
    Probe(8, result, [&](int v, TVeyUIGetUserInfoResultRec& r) {
        mapper_->GetUserInfo(TVeyUIGetUserInfoInfoRec{}, 0, r, v);
    });
}

void TVeyApiTesterFunction::SetUserInfo() {
    if (!AccountWriteAllowed(9))
        return;
    const TVeyApiTesterSettings settings = ApiTesterSettings();
    const TVeyUISetUserInfoInfoRec request{settings.TestUserName, settings.TestFirstName,
                                           settings.TestLastName, settings.TestEmail, 0};
    TVeyUISetUserInfoResultRec result;
    Probe(9, result,
          [&](int v, TVeyUISetUserInfoResultRec& r) { mapper_->SetUserInfo(request, 0, r, v); });
}

void TVeyApiTesterFunction::GetPostCategories() {
    RequirePostId();
    TVeyUIGetPostCategoriesInfoRec request;
    request.PostId = postId_;
    TVeyUIGetPostCategoriesResultRec result;
    Probe(10, result, [&](int v, TVeyUIGetPostCategoriesResultRec& r) {
        mapper_->GetPostCategories(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::SetPostCategories() {
    RequirePostId();
    if (category_.isEmpty())
        return;
    TVeyUISetPostCategoriesInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    request.Categories = category_;
    TVeyUISetPostCategoriesResultRec result;
    Probe(11, result, [&](int v, TVeyUISetPostCategoriesResultRec& r) {
        mapper_->SetPostCategories(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::GetTemplate() {
    RequireBlogId();
    TVeyUIGetTemplateInfoRec request;
    request.BlogId = blogId_;
    TVeyUIGetTemplateResultRec result;
    if (Probe(12, result,
              [&](int v, TVeyUIGetTemplateResultRec& r) {
                  mapper_->GetTemplate(request, 0, r, v);
              }) &&
        !result.Templates.isEmpty())
        templateHTML_ = result.Templates.first().Body;
}

void TVeyApiTesterFunction::GetTemplates() {
    RequireBlogId();
    TVeyUIGetTemplatesInfoRec request;
    request.BlogId = blogId_;
    TVeyUIGetTemplatesResultRec result;
    Probe(13, result,
          [&](int v, TVeyUIGetTemplatesResultRec& r) { mapper_->GetTemplates(request, 0, r, v); });
}

void TVeyApiTesterFunction::SetTemplate() {
    if (!AccountWriteAllowed(14))
        return;
    RequireBlogId();
    if (templateHTML_.isEmpty()) {
        last_.Operation = 14;
        last_.Variant = FirstCandidate(14);
        last_.Status = {false, 0, QStringLiteral("JebInputParamError"),
                        QStringLiteral("No Template String")};
        return;
    }
    TVeyUISetTemplateInfoRec request;
    request.BlogId = blogId_;
    request.Templates = {{QString(), QStringLiteral("Blogger2 Template Name"), templateHTML_,
                          QStringLiteral("main")}};
    TVeyUISetTemplateResultRec result;
    Probe(14, result,
          [&](int v, TVeyUISetTemplateResultRec& r) { mapper_->SetTemplate(request, 0, r, v); });
}

void TVeyApiTesterFunction::UploadMedia() {
    RequireBlogId();
    TVeyUIUploadMediaInfoRec request;
    request.BlogId = blogId_;
    TVeyExecutionStatusRec status;
    rule_->GetTestImage(request.Media.Name, request.Media.MimeType, status, request.Media.FilePath);
    if (!status.Success) {
        last_ = {last_.TaskId, 15, FirstCandidate(15), status};
        return;
    }
    TVeyUIUploadMediaResultRec result;
    Probe(15, result,
          [&](int v, TVeyUIUploadMediaResultRec& r) { mapper_->UploadMedia(request, 0, r, v); });
    RemoveImageFolder(request.Media.FilePath);
}

void TVeyApiTesterFunction::GetRecentPostTitles() {
    RequireBlogId();
    TVeyUIGetRecentPostTitlesInfoRec request;
    request.BlogId = blogId_;
    request.Count = 1;
    TVeyUIGetRecentPostTitlesResultRec result;
    Probe(16, result, [&](int v, TVeyUIGetRecentPostTitlesResultRec& r) {
        mapper_->GetRecentPostTitles(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::SupportedTextFilters() {
    TVeyUICheckSupportedTextFiltersResultRec result;
    Probe(18, result, [&](int v, TVeyUICheckSupportedTextFiltersResultRec& r) {
        mapper_->SupportedTextFilters(0, r, v);
    });
}

void TVeyApiTesterFunction::CheckFriends() {
    TVeyUICheckFriendsResultRec result;
    Probe(20, result, [&](int v, TVeyUICheckFriendsResultRec& r) {
        mapper_->CheckFriends({QStringLiteral("LastUpdate"), 0, 0}, 0, r, v);
    });
}

void TVeyApiTesterFunction::EditFriendGroups() {
    if (!AccountWriteAllowed(21))
        return;
    TVeyUIEditFriendGroupsInfoRec request;
    request.GroupSets = {{QStringLiteral("EditFriendGroupName"), 50, 1}};
    request.DeleteGroups = {QStringLiteral("EditFriendGroupDelete")};
    TVeyUIEditFriendGroupsResultRec result;
    Probe(21, result, [&](int v, TVeyUIEditFriendGroupsResultRec& r) {
        mapper_->EditFriendGroups(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::EditFriends() {
    if (!AccountWriteAllowed(22))
        return;
    TVeyUIEditFriendsInfoRec request;
    request.AddFriends = {
        {QStringLiteral("Tesmar"), QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), {}}};
    TVeyUIEditFriendsResultRec result;
    Probe(22, result,
          [&](int v, TVeyUIEditFriendsResultRec& r) { mapper_->EditFriends(request, 0, r, v); });
}

void TVeyApiTesterFunction::FriendOf() {
    TVeyUIFriendOfResultRec result;
    Probe(23, result, [&](int v, TVeyUIFriendOfResultRec& r) { mapper_->FriendOf(3, 0, r, v); });
}

void TVeyApiTesterFunction::GetChallenge() {
    TVeyUIGetChallengeResultRec result;
    Probe(24, result,
          [&](int v, TVeyUIGetChallengeResultRec& r) { mapper_->GetChallenge(0, r, v); });
}

void TVeyApiTesterFunction::GetDayCounts() {
    TVeyUIGetDayCountsResultRec result;
    Probe(25, result,
          [&](int v, TVeyUIGetDayCountsResultRec& r) { mapper_->GetDayCounts(0, 0, r, v); });
}

void TVeyApiTesterFunction::GetFriends() {
    TVeyUIGetFriendsResultRec result;
    Probe(26, result, [&](int v, TVeyUIGetFriendsResultRec& r) {
        mapper_->GetFriends({1, true, true, 3}, 0, r, v);
    });
}

void TVeyApiTesterFunction::GetFriendGroups() {
    TVeyUIGetFriendGroupsResultRec result;
    Probe(27, result,
          [&](int v, TVeyUIGetFriendGroupsResultRec& r) { mapper_->GetFriendGroups(0, 0, r, v); });
}

void TVeyApiTesterFunction::SynchronizeItems() {
    TVeyUISynchronizeItemsResultRec result;
    Probe(28, result, [&](int v, TVeyUISynchronizeItemsResultRec& r) {
        mapper_->SynchronizeItems(TVeyUISynchronizeItemsInfoRec{}, 0, r, v);
    });
}

void TVeyApiTesterFunction::PublishPost() {
    RequirePostId();
    const TVeyUIPublishPostInfoRec request{postId_, blogId_};
    TVeyUIPublishPostResultRec result;
    Probe(29, result,
          [&](int v, TVeyUIPublishPostResultRec& r) { mapper_->PublishPost(request, 0, r, v); });
}

void TVeyApiTesterFunction::GetTrackbackPings() {
    const TVeyUIGetTrackbackPingsInfoRec request{postId_};
    TVeyUIGetTrackbackPingsResultRec result;
    Probe(30, result, [&](int v, TVeyUIGetTrackbackPingsResultRec& r) {
        mapper_->GetTrackbackPings(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::ConsoleCommand() {
    if (!AccountWriteAllowed(31))
        return;
    TVeyUIConsoleCommandResultRec result;
    Probe(31, result, [&](int v, TVeyUIConsoleCommandResultRec& r) {
        mapper_->ConsoleCommand(TVeyUIConsoleCommandInfoRec{}, 0, r, v);
    });
}

void TVeyApiTesterFunction::SessionExpire() {
    if (!AccountWriteAllowed(32))
        return;
    TVeyUISessionExpireInfoRec request;
    request.ExpireSessions = {QStringLiteral("ExpireInfoExpire")};
    TVeyUISessionExpireResultRec result;
    Probe(32, result, [&](int v, TVeyUISessionExpireResultRec& r) {
        mapper_->SessionExpire(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::SessionGenerate() {
    if (!AccountWriteAllowed(33))
        return;
    const TVeyUISessionGenerateInfoRec request{0, true, QStringLiteral(" ")};
    TVeyUISessionGenerateResultRec result;
    Probe(33, result, [&](int v, TVeyUISessionGenerateResultRec& r) {
        mapper_->SessionGenerate(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::OBlogGetCategories() {
    RequireBlogId();
    TVeyUIGetBlogListCategoriesInfoRec request;
    request.BlogId = blogId_;
    TVeyUIGetBlogListCategoriesResultRec result;
    Probe(36, result, [&](int v, TVeyUIGetBlogListCategoriesResultRec& r) {
        mapper_->GetCategories(request, 0, r, v);
    });
}

void TVeyApiTesterFunction::WordPressFeed() {
    if (engineKind_ != VeyEngineWordPress || homePage_.isEmpty())
        return;
    IPtr<IJebDownloadSourceCode> downloader;
    GetSourceCode(downloader);
    if (!downloader)
        return;
    QString address = homePage_;
    while (address.endsWith(u'/'))
        address.chop(1);
    address += QStringLiteral("/?feed=rss2&p=1");
    TVeyExecutionStatusRec status;
    for (;;) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        downloader->DownloadToStream(address, &buffer, status, 1);
        if (status.Success || !analysis_.Analyse(35, 108, status))
            break;
    }
    last_.Operation = 35;
    last_.Variant = 108;
    last_.Status = status;
}

void TVeyApiTesterFunction::AtomGetBlogLists() {
    TVeyUIGetBlogListsResultRec result;
    if (!ProbeFixed(1, 109, result, [this](int v, TVeyUIGetBlogListsResultRec& r) {
            mapper_->GetUsersBlogs(0, r, v);
        }))
        return;
    if (result.Blogs.isEmpty())
        return;
    blogId_ = result.Blogs.first().BlogId;
    url_ = result.Blogs.first().URL;
    mediaAddress_ = result.Blogs.first().FurtherText;
}

namespace {

// The test draft as the AtomPub probes send it, new or edited.
template <class TRequest>
void FillAtomDraft(TRequest& request) {
    request.Title = kDraftTitle;
    request.Description = kDraftText;
    request.Keywords = kDraftKeywords;
    request.Categories = {QStringLiteral(" ")};
    request.DateCreated = DateTimeFromQDateTime(QDateTime::currentDateTime());
    request.PostStatus = 1;
}

}  // namespace

void TVeyApiTesterFunction::AtomNewPost() {
    RequireAtomBlogId();
    TVeyUINewPostInfoRec request;
    request.BlogId = blogId_;
    request.UserId = userId_;
    FillAtomDraft(request);
    TVeyUINewPostResultRec result;
    if (!ProbeFixed(3, 103, result,
                    [&](int v, TVeyUINewPostResultRec& r) { mapper_->NewPost(request, 0, r, v); }))
        return;
    postId_ = result.PostId;
    if (!result.Permalink.isEmpty())
        url_ = result.Permalink;
}

void TVeyApiTesterFunction::AtomEditPost() {
    RequireAtomPostId();
    TVeyUIEditPostInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    FillAtomDraft(request);
    TVeyUIEditPostResultRec result;
    ProbeFixed(4, 104, result,
               [&](int v, TVeyUIEditPostResultRec& r) { mapper_->EditPost(request, 0, r, v); });
}

void TVeyApiTesterFunction::AtomGetPost() {
    RequireAtomPostId();
    TVeyUIGetPostInfoRec request;
    request.BlogId = blogId_;
    request.PostId = postId_;
    TVeyUIGetPostResultRec result;
    if (ProbeFixed(6, 106, result,
                   [&](int v, TVeyUIGetPostResultRec& r) { mapper_->GetPost(request, 0, r, v); }) &&
        !result.Permalink.isEmpty())
        url_ = result.Permalink;
}

void TVeyApiTesterFunction::AtomGetRecentPosts() {
    RequireAtomBlogId();
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = blogId_;
    request.Count = 3;
    request.ContentMember = QStringLiteral("Content");
    TVeyUIGetRecentPostsResultRec result;
    if (ProbeFixed(2, 102, result,
                   [&](int v, TVeyUIGetRecentPostsResultRec& r) {
                       mapper_->GetRecentPosts(request, 0, r, v);
                   }) &&
        !result.Items.isEmpty())
        userId_ = result.Items.first().UserId;
}

void TVeyApiTesterFunction::AtomDeletePost() {
    RequireAtomPostId();
    TVeyUIDeletePostInfoRec request;
    request.PostId = postId_;
    request.Publish = true;
    TVeyUIDeletePostResultRec result;
    ProbeFixed(5, 105, result,
               [&](int v, TVeyUIDeletePostResultRec& r) { mapper_->DeletePost(request, 0, r, v); });
    deleted_ = result.Done ? 1 : 0;
}

void TVeyApiTesterFunction::AtomUploadMedia() {
    atomUploaded_ = 0;
    RequireAtomBlogId();
    TVeyUIUploadMediaInfoRec request;
    request.BlogId = blogId_;
    request.Media.Extra = mediaAddress_;
    TVeyExecutionStatusRec status;
    rule_->GetTestImage(request.Media.Name, request.Media.MimeType, status, request.Media.FilePath);
    if (!status.Success) {
        last_ = {last_.TaskId, 15, 110, status};
        if (!request.Media.FilePath.isEmpty())
            QFile::remove(request.Media.FilePath);
        RemoveImageFolder(request.Media.FilePath);
        return;
    }
    TVeyUIUploadMediaResultRec result;
    if (ProbeFixed(15, 110, result, [&](int v, TVeyUIUploadMediaResultRec& r) {
            mapper_->UploadMedia(request, 0, r, v);
        }))
        atomUploaded_ = result.URL.isEmpty() ? 0 : 1;
    RemoveImageFolder(request.Media.FilePath);
}

bool TVeyApiTesterFunction::CheckSupportedMethods(bool force, TJovBlogRuleArray& rules) {
    TVeyUICheckSupportedMethodResultRec result;
    if (!Probe(17, result, [&](int v, TVeyUICheckSupportedMethodResultRec& r) {
            mapper_->SupportedMethods(0, r, v);
        }))
        return false;
    if (!force)
        return false;
    QList<int> codes;
    for (const QString& name : result.Methods)
        codes.append(MethodCode(name));
    if (!codes.contains(1))
        return false;
    const auto hasRule = [&rules](int n) {
        return std::any_of(rules.begin(), rules.end(),
                           [n](const TJovBlogRuleRec& r) { return r.Operation == n; });
    };
    for (int n = 1; n <= VeyOperationCount; ++n) {
        const TVeyIntegerArray& list = candidates_[n - 1];
        for (int i = 1; i < list.size(); ++i)
            if (list[i] != 0 && codes.contains(list[i])) {
                if (!hasRule(n))
                    rules.append({n, list[i]});
                break;
            }
    }
    if (engineKind_ == VeyEngineWordPress)
        for (const auto& [operation, variant] : kWordPressRules) {
            const auto it = std::find_if(
                rules.begin(), rules.end(),
                [op = operation](const TJovBlogRuleRec& r) { return r.Operation == op; });
            if (it != rules.end())
                it->Variant = variant;
            else
                rules.append({operation, variant});
        }
    return true;
}

void TVeyApiTesterFunction::SupportedMethods() {
    TJovBlogRuleArray rules;
    (void)CheckSupportedMethods(false, rules);
}

bool TVeyApiTesterFunction::CheckAtomPubAccount() {
    AtomGetBlogLists();
    if (!last_.Status.Success || mediaAddress_.isEmpty())
        return false;
    AtomUploadMedia();
    return atomUploaded_ != 0;
}

TVeyApiTesterFunctionThread::TVeyApiTesterFunctionThread()
    : function_(std::make_unique<TVeyApiTesterFunction>()) {}

TVeyApiTesterFunctionThread::~TVeyApiTesterFunctionThread() = default;

void TVeyApiTesterFunctionThread::Start(const TVeyHostRec& host) {
    function_->SetHost(host);
    Resume();
}

void TVeyApiTesterFunctionThread::Execute() {
    SetDebugThreadName(QStringLiteral("Api Tester"));
    uint8_t result = 0;
    try {
        result = function_->CheckAtomPubAccount() ? 1 : 0;
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "AtomPub account check raised: %s", e.what());
    }
    if (onDone_)
        onDone_(result);
}
