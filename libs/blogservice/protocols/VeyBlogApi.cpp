#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include "JebXmlRpcCommon.h"

namespace {

QString S(const char* text) {
    return QString::fromLatin1(text);
}

// The text of a value as the reading rules take it.
QString Text(const IPtr<IJebRpcResult>& value) {
    return value->AsUnescapedString();
}

QString IdText(const IPtr<IJebRpcResult>& value) {
    return value->IsInteger() ? QString::number(value->AsInteger()) : Text(value);
}

bool Has(IJebRpcStruct* st, const char* key) {
    return st->HasKey(S(key));
}
IPtr<IJebRpcResult> Get(IJebRpcStruct* st, const char* key) {
    return st->GetItem(S(key));
}

QString TextIfPresent(IJebRpcStruct* st, const char* key, const QString& otherwise = {}) {
    return Has(st, key) ? Text(Get(st, key)) : otherwise;
}

}  // namespace

TVeyBlogApi::TVeyBlogApi() : cancelToken_(std::make_shared<std::atomic<bool>>(false)) {
    caller_.SetCancelToken(cancelToken_);
    caller_.SetOnRequestTrace([this](const QString& text) { TraceRequest(text); });
    caller_.SetOnResponseTrace([this](const QString& text) { TraceResponse(text); });
}

TVeyBlogApi::~TVeyBlogApi() {
    Cancel();
}

void TVeyBlogApi::SetBlog(const TVeyBlogRec& blog) {
    blog_ = blog;
    QString host = blog.HostName;
    if (host.contains(S("http://")))
        host.remove(host.indexOf(S("http://"), 0, Qt::CaseInsensitive), 7);
    if (host.contains(S("https://")))
        host.remove(host.indexOf(S("https://"), 0, Qt::CaseInsensitive), 8);
    host_ = host;
    ssl_ = blog.SSL;
}

bool TVeyBlogApi::IsCancelled() {
    return cancelToken_->load();
}

bool TVeyBlogApi::Cancel() {
    try {
        {
            std::lock_guard guard(statusLock_);
            cancelToken_->store(true);
            // A request already answered keeps the status the server gave.
            if (running_ && !answered_) {
                SetAbortedStatus(status_);
                status_.ErrorMessage = S("Operation aborted");
            }
        }
        caller_.Cancel();
        IPtr<IVeyGeneral> delegate;
        {
            std::lock_guard guard(delegateLock_);
            delegate = douban_ ? douban_ : facebook_;
        }
        if (delegate)
            delegate->Cancel();
    } catch (const std::exception& e) {
        qCWarning(lcOskelle) << "cancelling a blog request failed:" << ExceptionMessage(e);
    } catch (...) {
        qCWarning(lcOskelle) << "cancelling a blog request failed";
    }
    return true;
}

void TVeyBlogApi::ResetStatus() {
    TVeyGeneral::ResetStatus();
    {
        std::lock_guard guard(statusLock_);
        running_ = true;
        answered_ = false;
        // A cancelled client runs no more requests.
        if (cancelToken_->load()) {
            SetAbortedStatus(status_);
            status_.ErrorMessage = S("Operation aborted");
        }
    }
    ssl_ = UseSSL();
    nextReadTimeout_ = 0;
    nextConnectTimeout_ = 0;
    requestSent_ = false;
    caller_.SetOnProgress([this](int32_t& percent) { ReportProgress(percent); });
    caller_.SetTraceEnabled(false);
}

void TVeyBlogApi::ApplyEndpoint() {
    caller_.Host = host_;
    caller_.Path = blog_.Path;
    caller_.Port = blog_.Port;
    caller_.SSL = ssl_;
    caller_.ReadTimeout = nextReadTimeout_ > 0 ? nextReadTimeout_ : readTimeout_;
    caller_.ConnectTimeout = nextConnectTimeout_ > 0 ? nextConnectTimeout_ : connectTimeout_;
    nextReadTimeout_ = 0;
    nextConnectTimeout_ = 0;
    const TVeyUseProxyRec& proxy = ActiveProxy();
    caller_.SetProxyKind(ProxyKind());
    caller_.ProxyHost = proxy.UseProxy ? proxy.Proxy.Host : QString();
    caller_.ProxyPort = proxy.Proxy.Port;
    caller_.ProxyUserName = proxy.Proxy.Account.UserName;
    caller_.ProxyPassword = proxy.Proxy.Account.Password;
    caller_.ProxyAuthentication = proxy.Proxy.NeedAuthentication;
    caller_.Encoding = GetEncoding();
}

IPtr<IJebRpcResult> TVeyBlogApi::Execute(IJebRpcFunction* request) {
    {
        std::lock_guard guard(statusLock_);
        answered_ = false;
    }
    ApplyEndpoint();
    requestSent_ = true;
    IPtr<IJebRpcResult> result;
    caller_.Execute(request, result);
    std::lock_guard guard(statusLock_);
    answered_ = true;
    // A cancel that came while the answer was already on its way does not
    // hide it: the server's answer stands.
    if (!status_.Success && status_.ErrorCode == VeyErrorCodeAborted && !statusRecorded_)
        status_ = TVeyExecutionStatusRec{};
    return result;
}

bool TVeyBlogApi::Call(IJebRpcFunction* request, IPtr<IJebRpcResult>& answer) {
    answer = Execute(request);
    return !IsFault(answer.get());
}

IPtr<IJebRpcFunction> TVeyBlogApi::Request(const char* method,
                                           std::initializer_list<QString> texts) {
    auto call = NewRpcFunction(S(method));
    for (const QString& text : texts)
        call->AddString(text);
    return call;
}

void TVeyBlogApi::RecordException(const QString& className, const QString& message) {
    qCDebug(lcOskelle) << "blog operation failed:" << className << message;
    // Nothing was sent (a request that could not be built): the caller's
    // report belongs to an earlier request or to none.
    if (!requestSent_) {
        SetError(className, message);
        return;
    }
    TVeyExecutionStatusRec request;
    caller_.GetExecutionStatus(request);
    SetExecutionStatus(request, className, message);
}

bool TVeyBlogApi::IsFault(IJebRpcResult* result) {
    if (!result->IsError())
        return false;
    // A web page or other text instead of an answer: its words prove
    // nothing about the login, so the text is not analysed.
    if (result->GetFaultCode() == S("1"))
        SetError(S("EJebXmlRpcError"), result->GetFaultString());
    else
        SetServerError(result->GetFaultString());
    return true;
}

void TVeyBlogApi::UnsupportedOperation() {
    SetStatusNow(TVeyExecutionStatusRec{false, 128, {}, {}});
}

bool TVeyBlogApi::TrueAnswer(IJebRpcFunction* call) {
    IPtr<IJebRpcResult> answer;
    return Call(call, answer) && IsTrueAnswer(answer.get());
}

bool TVeyBlogApi::IsTrueAnswer(IJebRpcResult* answer) {
    if (answer->IsBoolean())
        return answer->AsBoolean();
    if (answer->IsInteger())
        return answer->AsInteger() != 0;
    if (answer->IsString()) {
        const QString text = answer->AsString().trimmed();
        return text != S("0") && text.compare(S("false"), Qt::CaseInsensitive) != 0;
    }
    if (answer->IsArray())
        return answer->AsArray()->Count() > 0;
    return false;
}

TDateTime TVeyBlogApi::ReadPostDate(IJebRpcStruct* st) {
    const TDateTime utc = ReadDateMember(st, S("date_created_gmt"));
    if (!IsNoDateTime(utc))
        return TJebXmlRpcCommon::UtcToLocal(utc);
    return ReadDateMember(st, S("dateCreated"));
}

TDateTime TVeyBlogApi::ReadDateMember(IJebRpcStruct* st, const QString& name) {
    if (!st->HasKey(name))
        return NoDateTime;
    const IPtr<IJebRpcResult> value = st->GetItem(name);
    if (value->IsDate())
        return value->AsDate();
    if (value->IsString())
        return TJebXmlRpcCommon::ISO8601ToDateTime(value->AsString());
    return NoDateTime;
}

QString TVeyBlogApi::MemberAsText(IJebRpcStruct* st, const QString& name) {
    return st->HasKey(name) ? ValueAsText(st->GetItem(name).get()) : QString();
}

QString TVeyBlogApi::ValueAsText(IJebRpcResult* value) {
    if (value->IsString())
        return value->AsString();
    if (value->IsInteger())
        return QString::number(value->AsInteger());
    return {};
}

uint8_t TVeyBlogApi::PostStatusFromText(const QString& text) {
    // A scheduled post is published at its time.
    if (text == S("publish") || text == S("future"))
        return VeyPostStatusPublish;
    if (text == S("draft"))
        return VeyPostStatusDraft;
    if (text == S("private"))
        return VeyPostStatusPrivate;
    if (text == S("pending"))
        return VeyPostStatusPending;
    if (text == S("trash"))
        return VeyPostStatusTrash;
    return VeyPostStatusOther;
}

// ------------------------------------------------------------ Blogger 1.0

void TVeyBlogApi::BloggerGetUsersBlogs(TVeyBloggerGetUsersBlogsRec request,
                                       TVeyBloggerGetUsersBlogsResultRec& result) {
    Operation([&] {
        auto call =
            Request("blogger.getUsersBlogs", {request.AppKey, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const QString requestURL = caller_.LastURL();
        const auto blogs = answer->AsArray();
        result.Blogs.resize(blogs->Count());
        for (int i = 0; i < blogs->Count(); ++i) {
            const auto st = blogs->GetItem(i)->AsStruct();
            auto& blog = result.Blogs[i];
            blog.BlogId = IdText(Get(st.get(), "blogid"));
            blog.BlogName = TextIfPresent(st.get(), "blogname", blog.BlogId);
            blog.URL = TextIfPresent(st.get(), "url");
            if (Has(st.get(), "isAdmin")) {
                const auto v = Get(st.get(), "isAdmin");
                if (v->IsBoolean())
                    blog.IsAdmin = v->AsBoolean();
                else if (v->IsString())
                    blog.IsAdmin = v->AsString().toLower() == S("true");
            }
            blog.XmlRpcURL = TextIfPresent(st.get(), "xmlrpc", requestURL);
            if (Has(st.get(), "showTitle"))
                blog.ShowTitle = Get(st.get(), "showTitle")->AsBoolean();
            if (Has(st.get(), "lastPublished"))
                blog.LastPublished = Get(st.get(), "lastPublished")->AsDate();
            if (Has(st.get(), "blogtype"))
                blog.BlogType = uint8_t(Get(st.get(), "blogtype")->AsInteger());
        }
    });
}

void TVeyBlogApi::BloggerGetRecentPosts(TVeyBloggerGetRecentPostsRec request,
                                        TVeyBloggerGetRecentPostsResultRec& result) {
    Operation([&] {
        auto call = Request("blogger.getRecentPosts",
                            {request.AppKey, request.BlogId, request.UserName, request.Password});
        call->AddInteger(request.NumberOfPosts);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto posts = answer->AsArray();
        result.Posts.resize(posts->Count());
        for (int i = 0; i < posts->Count(); ++i) {
            auto& post = result.Posts[i];
            post.DateCreated = NoDateTime;
            const auto st = posts->GetItem(i)->AsStruct();
            post.UserId = TextIfPresent(st.get(), "userid");
            post.PostId = IdText(Get(st.get(), "postid"));
            if (st->HasKey(request.ContentMember)) {
                const auto body = st->GetItem(request.ContentMember);
                post.Content = body->IsString() ? body->AsString() : body->AsBase64Raw();
            }
            post.DateCreated = ReadPostDate(st.get());
            post.Title = TextIfPresent(st.get(), "title");
            if (Has(st.get(), "categories")) {
                const auto cats = Get(st.get(), "categories");
                if (cats->IsArray()) {
                    const auto list = cats->AsArray();
                    for (int c = 0; c < list->Count(); ++c)
                        post.Categories.append(Text(list->GetItem(c)));
                }
            }
        }
    });
}

void TVeyBlogApi::BloggerNewPost(TVeyBloggerNewPostRec request,
                                 TVeyBloggerNewPostResultRec& result) {
    Operation([&] {
        auto call = Request("blogger.newPost", {request.AppKey, request.BlogId, request.UserName,
                                                request.Password, request.Content});
        call->AddBoolean(request.Publish);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.PostId = IdText(answer);
    });
}

void TVeyBlogApi::BloggerEditPost(TVeyBloggerEditPostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("blogger.editPost", {request.AppKey, request.PostId, request.UserName,
                                                 request.Password, request.Content});
        call->AddBoolean(request.Publish);
        result = TrueAnswer(call.get());
    });
}

void TVeyBlogApi::BloggerDeletePost(TVeyBloggerDeletePostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("blogger.deletePost",
                            {request.AppKey, request.PostId, request.UserName, request.Password});
        call->AddBoolean(request.Publish);
        result = TrueAnswer(call.get());
    });
}

void TVeyBlogApi::BloggerGetPost(TVeyBloggerGetPostRec request,
                                 TVeyBloggerGetPostResultRec& result) {
    result.DateCreated = NoDateTime;
    Operation([&] {
        auto call = Request("blogger.getPost",
                            {request.AppKey, request.PostId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st =
            answer->IsArray() ? answer->AsArray()->GetItem(0)->AsStruct() : answer->AsStruct();
        result.UserId = TextIfPresent(st.get(), "userid", result.UserId);
        result.Title = TextIfPresent(st.get(), "title", result.Title);
        if (Has(st.get(), "postid"))
            result.PostId = IdText(Get(st.get(), "postid"));
        if (Has(st.get(), "content")) {
            const auto body = Get(st.get(), "content");
            result.Content = body->IsString()   ? body->AsString()
                             : body->IsBase64() ? body->AsBase64Raw()
                                                : QString();
        } else if (Has(st.get(), "description")) {
            result.Content = Text(Get(st.get(), "description"));
        }
        if (Has(st.get(), "date_created_gmt")) {
            result.DateCreated = ReadPostDate(st.get());
        } else {
            const auto date = Get(st.get(), "dateCreated");
            if (date->IsDate()) {
                result.DateCreated = date->AsDate();
            } else {
                bool ok = false;
                const qlonglong seconds = Text(date).trimmed().toLongLong(&ok);
                if (!ok)
                    throw EConvertError(
                        QStringLiteral("'%1' is not a valid integer value").arg(Text(date)));
                // Seconds since 1970 count in UTC.
                result.DateCreated =
                    TJebXmlRpcCommon::UtcToLocal(UnixDateDelta + double(seconds) / 86400.0);
            }
        }
        result.Permalink = TextIfPresent(st.get(), "permalink", result.Permalink);
    });
}

void TVeyBlogApi::BloggerGetUserInfo(TVeyBloggerGetUserInfoRec request,
                                     TVeyBloggerGetUserInfoResultRec& result) {
    Operation([&] {
        auto call =
            Request("blogger.getUserInfo", {request.AppKey, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        if (Has(st.get(), "userid")) {
            const auto id = Get(st.get(), "userid");
            result.UserId = id->IsString() ? id->AsString() : QString::number(id->AsInteger());
        }
        result.FirstName = TextIfPresent(st.get(), "firstname", result.FirstName);
        result.LastName = TextIfPresent(st.get(), "lastname", result.LastName);
        result.NickName = TextIfPresent(st.get(), "nickname", result.NickName);
        result.Email = TextIfPresent(st.get(), "email", result.Email);
        result.URL = TextIfPresent(st.get(), "url", result.URL);
    });
}

void TVeyBlogApi::BloggerSetTemplate(TVeyBloggerSetTemplateRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("blogger.setTemplate",
                            {request.AppKey, request.BlogId, request.UserName, request.Password,
                             request.Template, request.TemplateType});
        result = TrueAnswer(call.get());
    });
}

void TVeyBlogApi::BloggerGetTemplate(TVeyBloggerGetTemplateRec request,
                                     TVeyBloggerGetTemplateResultRec& result) {
    Operation([&] {
        auto call =
            Request("blogger.getTemplate", {request.AppKey, request.BlogId, request.UserName,
                                            request.Password, request.TemplateType});
        const auto answer = Execute(call.get());
        if (answer->IsString()) {
            result.Template = answer->AsString();
        } else if (answer->IsBoolean()) {
            result.Template.clear();
        } else if (!IsFault(answer.get())) {
            (void)answer->GetFaultString();  // raises the value model's error
        }
    });
}

// ------------------------------------------------------------ MovableType

void TVeyBlogApi::MTGetCategoryList(TVeyMTGetCategoryListRec request,
                                    TVeyMTGetCategoryListResultRec& result) {
    Operation([&] {
        auto call =
            Request("mt.getCategoryList", {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        VeyRpc::ReadStructs(answer, result.Categories, [&](IJebRpcStruct* st, auto& item) {
            item.CategoryId = Text(Get(st, "categoryId"));
            item.CategoryName = Text(Get(st, "categoryName"));
        });
    });
}

void TVeyBlogApi::MTGetPostCategories(TVeyMTGetPostCategoriesRec request,
                                      TVeyMTGetPostCategoriesResultRes& result) {
    Operation([&] {
        auto call =
            Request("mt.getPostCategories", {request.PostId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        if (answer->IsStruct()) {
            result.Categories.clear();
            return;
        }
        if (!answer->IsArray())
            return;
        VeyRpc::ReadStructs(answer, result.Categories, [&](IJebRpcStruct* st, auto& cat) {
            cat.CategoryId = Text(Get(st, "categoryId"));
            cat.CategoryName = Text(Get(st, "categoryName"));
            cat.IsPrimary = Has(st, "isPrimary") && IsTrueAnswer(Get(st, "isPrimary").get());
        });
    });
}

void TVeyBlogApi::MTGetRecentPostTitles(TVeyMTGetRecentPostTitlesRec request,
                                        TVeyMTGetRecentPostTitlesResultRec& result) {
    Operation([&] {
        auto call =
            Request("mt.getRecentPostTitles", {request.BlogId, request.UserName, request.Password});
        call->AddInteger(request.NumberOfPosts);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        VeyRpc::ReadStructs(answer, result.Posts, [&](IJebRpcStruct* st, auto& post) {
            post.UserId = Text(Get(st, "userId"));
            post.PostId = IdText(Get(st, "postid"));
            post.Title = Text(Get(st, "title"));
            post.DateCreated =
                Has(st, "date_created_gmt") ? ReadPostDate(st) : Get(st, "dateCreated")->AsDate();
        });
    });
}

void TVeyBlogApi::MTGetTrackbackPings(TVeyMTGetTrackBackPingsRec request,
                                      TVeyMTGetTrackBackPingsResultRec& result) {
    Operation([&] {
        auto call = Request("mt.getTrackbackPings", {request.PostId});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        VeyRpc::ReadStructs(answer, result.Pings, [&](IJebRpcStruct* st, auto& item) {
            item.PingTitle = Text(Get(st, "pingTitle"));
            item.PingURL = Text(Get(st, "pingURL"));
            item.PingIP = Text(Get(st, "pingIP"));
        });
    });
}

void TVeyBlogApi::MTPublishPost(TVeyMTPublishPostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("mt.publishPost", {request.PostId, request.UserName, request.Password});
        result = TrueAnswer(call.get());
    });
}

void TVeyBlogApi::MTSetPostCategories(TVeyMTSetPostCategoriesRec request, bool& result) {
    result = false;
    Operation([&] {
        auto list = NewRpcArray();
        bool primarySent = false;
        for (const auto& cat : request.Categories) {
            if (cat.CategoryId.isEmpty())
                continue;
            auto st = NewRpcStruct();
            st->AddEscapedString(S("categoryId"), cat.CategoryId);
            st->AddEscapedString(S("categoryName"), cat.CategoryName);
            const bool primary = cat.IsPrimary && !primarySent;
            primarySent = primarySent || primary;
            st->AddBoolean(S("isPrimary"), primary);
            list->AddStruct(st.get());
        }
        auto call =
            Request("mt.setPostCategories", {request.PostId, request.UserName, request.Password});
        call->AddArray(list.get());
        result = TrueAnswer(call.get());
    });
}

void TVeyBlogApi::MTSupportedMethods(TVeyMTSupportMethodsResultRec& result) {
    Operation([&] {
        auto call = Request("mt.supportedMethods", {});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto list = answer->AsArray();
        result.Methods.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i)
            result.Methods[i] = Text(list->GetItem(i));
    });
}

void TVeyBlogApi::MTSupportedTextFilters(TVeyMTSupportedTextFiltersResultRec& result) {
    Operation([&] {
        auto call = Request("mt.supportedTextFilters", {});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        VeyRpc::ReadStructs(answer, result.Filters, [&](IJebRpcStruct* st, auto& item) {
            item.Key = Text(Get(st, "key"));
            item.Label = Text(Get(st, "label"));
        });
    });
}

void TVeyBlogApi::MTSetNextScheduledPost(TVeyMTSetNextScheduledPostRec request, QString& userName,
                                         QString& password) {
    Operation([&] {
        auto call = Request("mt.setNextScheduledPost", {request.PostId});
        call->AddDouble(request.Date);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        userName = Text(Get(st.get(), "userName"));
        password = Text(Get(st.get(), "password"));
    });
}
