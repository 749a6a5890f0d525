#include "VeyBlogApi.h"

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

TVeyBlogApi::TVeyBlogApi() {
    caller_.ReadTimeout = 60000;
    caller_.ConnectTimeout = 120000;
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
    caller_.Host = host;
    caller_.Path = blog.Path;
    caller_.Port = blog.Port;
    caller_.SSL = blog.SSL;
}

bool TVeyBlogApi::IsCancelled() {
    return cancelled_;
}

bool TVeyBlogApi::Cancel() {
    cancelled_ = true;
    try {
        SetAbortedStatus(status_);
        caller_.Cancel();
    } catch (...) {
    }
    return true;
}

void TVeyBlogApi::ResetStatus() {
    TVeyGeneral::ResetStatus();
    caller_.SSL = UseSSL();
    const TVeyUseProxyRec& proxy = ActiveProxy();
    caller_.SetProxyKind(ProxyKind());
    caller_.ProxyHost = proxy.UseProxy ? proxy.Proxy.Host : QString();
    caller_.ProxyPort = proxy.Proxy.Port;
    caller_.ProxyUserName = proxy.Proxy.Account.UserName;
    caller_.ProxyPassword = proxy.Proxy.Account.Password;
    caller_.ProxyAuthentication = proxy.Proxy.NeedAuthentication;
    caller_.SetOnProgress([this](int32_t& percent) { ReportProgress(percent); });
    caller_.SetTraceEnabled(false);
    caller_.Encoding = GetEncoding();
}

IPtr<IJebRpcResult> TVeyBlogApi::Execute(IJebRpcFunction* request) {
    IPtr<IJebRpcResult> result;
    caller_.Execute(request, result);
    return result;
}

void TVeyBlogApi::RecordException(const QString& className, const QString& message) {
    TVeyExecutionStatusRec request;
    caller_.GetExecutionStatus(request);
    SetExecutionStatus(request, className, message);
}

bool TVeyBlogApi::IsFault(IJebRpcResult* result) {
    if (!result->IsError())
        return false;
    SetServerError(result->GetFaultString());
    return true;
}

void TVeyBlogApi::UnsupportedOperation() {
    status_ = TVeyExecutionStatusRec{false, 128, {}, {}};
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
    if (text == S("draft"))
        return 1;
    if (text == S("private"))
        return 2;
    return 0;
}

// ------------------------------------------------------------ Blogger 1.0

void TVeyBlogApi::BloggerGetUsersBlogs(TVeyBloggerGetUsersBlogsRec request,
                                       TVeyBloggerGetUsersBlogsResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.getUsersBlogs"));
        call->AddString(request.AppKey);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        const QString requestURL = caller_.LastURL();
        if (IsFault(answer.get()))
            return;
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
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.getRecentPosts"));
        call->AddString(request.AppKey);
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddInteger(request.NumberOfPosts);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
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
            post.DateCreated = ReadDateMember(st.get(), S("dateCreated"));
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
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.newPost"));
        call->AddString(request.AppKey);
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddString(request.Content);
        call->AddBoolean(request.Publish);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        result.PostId = IdText(answer);
    });
}

void TVeyBlogApi::BloggerEditPost(TVeyBloggerEditPostRec request, bool& result) {
    ResetStatus();
    result = false;
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.editPost"));
        call->AddString(request.AppKey);
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddString(request.Content);
        call->AddBoolean(request.Publish);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        if (answer->IsBoolean())
            result = answer->AsBoolean();
        else if (answer->IsInteger())
            result = answer->AsInteger() != 0;
    });
}

void TVeyBlogApi::BloggerDeletePost(TVeyBloggerDeletePostRec request, bool& result) {
    ResetStatus();
    result = false;
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.deletePost"));
        call->AddString(request.AppKey);
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddBoolean(request.Publish);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        if (answer->IsInteger())
            result = answer->AsInteger() != 0;
        else if (answer->IsString())
            result = answer->AsString() != S("0");
        else if (answer->IsArray())
            result = answer->AsArray()->Count() > 0;
        else
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::BloggerGetPost(TVeyBloggerGetPostRec request,
                                 TVeyBloggerGetPostResultRec& result) {
    ResetStatus();
    result.DateCreated = NoDateTime;
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.getPost"));
        call->AddString(request.AppKey);
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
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
        const auto date = Get(st.get(), "dateCreated");
        if (date->IsDate()) {
            result.DateCreated = date->AsDate();
        } else {
            bool ok = false;
            const qlonglong seconds = Text(date).trimmed().toLongLong(&ok);
            if (!ok)
                throw EConvertError(
                    QStringLiteral("'%1' is not a valid integer value").arg(Text(date)));
            result.DateCreated = UnixDateDelta + double(seconds) / 86400.0;
        }
        result.Permalink = TextIfPresent(st.get(), "permalink", result.Permalink);
    });
}

void TVeyBlogApi::BloggerGetUserInfo(TVeyBloggerGetUserInfoRec request,
                                     TVeyBloggerGetUserInfoResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.getUserInfo"));
        call->AddString(request.AppKey);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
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
    ResetStatus();
    result = false;
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.setTemplate"));
        call->AddString(request.AppKey);
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddString(request.Template);
        call->AddString(request.TemplateType);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        result = answer->AsBoolean();
    });
}

void TVeyBlogApi::BloggerGetTemplate(TVeyBloggerGetTemplateRec request,
                                     TVeyBloggerGetTemplateResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("blogger.getTemplate"));
        call->AddString(request.AppKey);
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddString(request.TemplateType);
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
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.getCategoryList"));
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto list = answer->AsArray();
        result.Categories.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const auto st = list->GetItem(i)->AsStruct();
            result.Categories[i].CategoryId = Text(Get(st.get(), "categoryId"));
            result.Categories[i].CategoryName = Text(Get(st.get(), "categoryName"));
        }
    });
}

void TVeyBlogApi::MTGetPostCategories(TVeyMTGetPostCategoriesRec request,
                                      TVeyMTGetPostCategoriesResultRes& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.getPostCategories"));
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        if (answer->IsStruct()) {
            result.Categories.clear();
            return;
        }
        if (!answer->IsArray())
            return;
        const auto list = answer->AsArray();
        result.Categories.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const auto st = list->GetItem(i)->AsStruct();
            auto& cat = result.Categories[i];
            cat.CategoryId = Text(Get(st.get(), "categoryId"));
            cat.CategoryName = Text(Get(st.get(), "categoryName"));
            cat.IsPrimary = false;
            if (Has(st.get(), "isPrimary")) {
                const auto v = Get(st.get(), "isPrimary");
                if (v->IsInteger())
                    cat.IsPrimary = v->AsInteger() != 0;
                else if (v->IsString())
                    cat.IsPrimary = v->AsString() != S("0");
                else
                    cat.IsPrimary = v->AsBoolean();
            }
        }
    });
}

void TVeyBlogApi::MTGetRecentPostTitles(TVeyMTGetRecentPostTitlesRec request,
                                        TVeyMTGetRecentPostTitlesResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.getRecentPostTitles"));
        call->AddString(request.BlogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddInteger(request.NumberOfPosts);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto list = answer->AsArray();
        result.Posts.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const auto st = list->GetItem(i)->AsStruct();
            auto& post = result.Posts[i];
            post.UserId = Text(Get(st.get(), "userId"));
            post.PostId = IdText(Get(st.get(), "postid"));
            post.Title = Text(Get(st.get(), "title"));
            post.DateCreated = Get(st.get(), "dateCreated")->AsDate();
        }
    });
}

void TVeyBlogApi::MTGetTrackbackPings(TVeyMTGetTrackBackPingsRec request,
                                      TVeyMTGetTrackBackPingsResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.getTrackbackPings"));
        call->AddString(request.PostId);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto list = answer->AsArray();
        result.Pings.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const auto st = list->GetItem(i)->AsStruct();
            result.Pings[i].PingTitle = Text(Get(st.get(), "pingTitle"));
            result.Pings[i].PingURL = Text(Get(st.get(), "pingURL"));
            result.Pings[i].PingIP = Text(Get(st.get(), "pingIP"));
        }
    });
}

void TVeyBlogApi::MTPublishPost(TVeyMTPublishPostRec request, bool& result) {
    ResetStatus();
    result = false;
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.publishPost"));
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        if (answer->IsBoolean())
            result = answer->AsBoolean();
        else if (answer->IsInteger())
            result = IsPositive(answer->AsInteger());
    });
}

void TVeyBlogApi::MTSetPostCategories(TVeyMTSetPostCategoriesRec request, bool& result) {
    ResetStatus();
    result = false;
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.setPostCategories"));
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
        call->AddString(request.PostId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddArray(list.get());
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        result = answer->AsBoolean();
    });
}

void TVeyBlogApi::MTSupportedMethods(TVeyMTSupportMethodsResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.supportedMethods"));
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto list = answer->AsArray();
        result.Methods.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i)
            result.Methods[i] = Text(list->GetItem(i));
    });
}

void TVeyBlogApi::MTSupportedTextFilters(TVeyMTSupportedTextFiltersResultRec& result) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.supportedTextFilters"));
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto list = answer->AsArray();
        result.Filters.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const auto st = list->GetItem(i)->AsStruct();
            result.Filters[i].Key = Text(Get(st.get(), "key"));
            result.Filters[i].Label = Text(Get(st.get(), "label"));
        }
    });
}

void TVeyBlogApi::MTSetNextScheduledPost(TVeyMTSetNextScheduledPostRec request, QString& userName,
                                         QString& password) {
    ResetStatus();
    Guarded([&] {
        auto call = NewRpcFunction(S("mt.setNextScheduledPost"));
        call->AddString(request.PostId);
        call->AddDouble(request.Date);
        const auto answer = Execute(call.get());
        if (IsFault(answer.get()))
            return;
        const auto st = answer->AsStruct();
        userName = Text(Get(st.get(), "userName"));
        password = Text(Get(st.get(), "password"));
    });
}
