// The Blogger 2.0 dialect: a login struct first, then structs for posts,
// filters, templates and users.

#include "JebXmlRpcCommon.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

using namespace VeyRpc;

namespace {

IPtr<IJebRpcStruct> LoginStruct(const TVeyBlogger2LoginRec& login) {
    // The client id and token are carried by the record, not sent.
    auto st = NewRpcStruct();
    st->AddString(S("username"), login.UserName);
    st->AddString(S("password"), login.Password);
    st->AddString(S("appkey"), login.AppKey);
    return st;
}

IPtr<IJebRpcArray> Texts(const TVeyStringArray& texts) {
    auto array = NewRpcArray();
    for (const QString& t : texts)
        array->AddString(t);
    return array;
}

void AddIfSet(IJebRpcStruct* st, const char* key, const QString& text) {
    if (!text.isEmpty())
        st->AddString(S(key), text);
}

IPtr<IJebRpcStruct> PostStruct(const TVeyBlogger2PostRec& post) {
    auto st = NewRpcStruct();
    AddIfSet(st.get(), "postID", post.PostId);
    AddIfSet(st.get(), "blogID", post.BlogId);
    AddIfSet(st.get(), "body", post.Body);
    if (!IsNoDateTime(post.DateCreated))
        st->AddDate(S("dateCreated"), TJebXmlRpcCommon::LocalToUtc(post.DateCreated));
    const auto& o = post.Options;
    if (o.Title.isEmpty())
        return st;
    st->AddString(S("title"), o.Title);
    auto options = NewRpcStruct();
    options->AddString(S("title"), o.Title);
    AddIfSet(options.get(), "permalinkUrl", o.PermalinkURL);
    AddIfSet(options.get(), "relatedUrl", o.RelatedURL);
    AddIfSet(options.get(), "convertLineBreaks", o.ConvertLineBreaks);
    if (!o.Categories.isEmpty())
        options->AddArray(S("categories"), Texts(o.Categories).get());
    st->AddStruct(S("postOptions"), options.get());
    return st;
}

IPtr<IJebRpcStruct> PublishStruct(bool publish) {
    auto st = NewRpcStruct();
    st->AddBoolean(S("doPublish"), publish);
    return st;
}

IPtr<IJebRpcFunction> LoginCall(const char* method, const TVeyBlogger2LoginRec& login) {
    auto call = NewRpcFunction(S(method));
    call->AddStruct(LoginStruct(login).get());
    return call;
}

// A string member's text or an int member's decimal text.
QString IdOf(IJebRpcStruct* st, const char* key) {
    const auto value = Member(st, key);
    return value->IsInteger() ? QString::number(value->AsInteger()) : value->AsString();
}

TVeyStringArray StringsOf(IJebRpcResult* answer) {
    TVeyStringArray texts;
    const auto list = answer->AsArray();
    for (int i = 0; i < list->Count(); ++i)
        texts.append(list->GetItem(i)->AsString());
    return texts;
}

TVeyBlogger2TemplateArray Templates(IJebRpcResult* answer) {
    const auto list = answer->AsArray();
    TVeyBlogger2TemplateArray templates(list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const auto st = list->GetItem(i)->AsStruct();
        auto& t = templates[i];
        t.Id = TextIfPresent(st.get(), "id", t.Id);
        t.Name = TextIfPresent(st.get(), "name", t.Name);
        t.Body = TextIfPresent(st.get(), "body", t.Body);
        t.Type = TextIfPresent(st.get(), "type", t.Type);
    }
    return templates;
}

}  // namespace

bool TVeyBlogApi::FlexibleAnswer(IJebRpcFunction* call) {
    IPtr<IJebRpcResult> answer;
    if (!Call(call, answer))
        return false;
    return answer->IsInteger() ? answer->AsInteger() != 0 : answer->AsBoolean();
}

void TVeyBlogApi::Blogger2EditPost(TVeyBlogger2EditPostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = LoginCall("blogger2.editPost", request.Login);
        call->AddStruct(PostStruct(request.Post).get());
        call->AddStruct(PublishStruct(request.Publish).get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::Blogger2GetPost(TVeyBlogger2GetPostRec request,
                                  TVeyBlogger2GetPostResultRec& result) {
    Operation([&] {
        // The post is named by its ids alone.
        TVeyBlogger2PostRec which;
        which.PostId = request.Post.PostId;
        which.BlogId = request.Post.BlogId;
        which.Options = request.Post.Options;
        auto call = LoginCall("blogger2.getPost", request.Login);
        call->AddStruct(PostStruct(which).get());
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Post.Body = Required(st.get(), "body");
        result.Post.Options.Title = TextIfPresent(st.get(), "title", result.Post.Options.Title);
        if (Has(st.get(), "postParams")) {
            const auto params = Member(st.get(), "postParams")->AsStruct();
            if (Has(params.get(), "dateCreated"))
                result.Post.DateCreated = Member(params.get(), "dateCreated")->AsDate();
        }
    });
}

void TVeyBlogApi::Blogger2NewPost(TVeyBlogger2NewPostRec request,
                                  TVeyBlogger2NewPostResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.newPost", request.Login);
        call->AddStruct(PostStruct(request.Post).get());
        call->AddStruct(PublishStruct(request.Publish).get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.PostId =
                answer->IsInteger() ? QString::number(answer->AsInteger()) : answer->AsString();
    });
}

void TVeyBlogApi::Blogger2DeletePost(TVeyBlogger2DeletePostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = LoginCall("blogger2.deletePost", request.Login);
        call->AddStruct(PostStruct(request.Post).get());
        call->AddStruct(PublishStruct(request.Publish).get());
        result = FlexibleAnswer(call.get());
    });
}

void TVeyBlogApi::Blogger2GetPosts(TVeyBlogger2GetPostsRec request,
                                   TVeyBlogger2GetPostsResultRec& result) {
    Operation([&] {
        const auto& f = request.Filters;
        auto filter = NewRpcStruct();
        if (f.StartDate != 0)
            filter->AddDate(S("startDate"), TJebXmlRpcCommon::LocalToUtc(f.StartDate));
        if (f.EndDate != 0)
            filter->AddDate(S("endDate"), TJebXmlRpcCommon::LocalToUtc(f.EndDate));
        if (f.OnDate != 0)
            filter->AddDate(S("onDate"), TJebXmlRpcCommon::LocalToUtc(f.OnDate));
        AddIfSet(filter.get(), "postIDStart", f.FirstPostId);
        AddIfSet(filter.get(), "postIDEnd", f.LastPostId);
        if (f.RangeStart != 0)
            filter->AddInteger(S("rangeStart"), f.RangeStart);
        if (f.RangeEnd != 0)
            filter->AddInteger(S("rangeEnd"), f.RangeEnd);
        AddIfSet(filter.get(), "postID", f.PostId);
        if (!f.PostIds.isEmpty())
            filter->AddArray(S("multiplePostIDs"), Texts(f.PostIds).get());
        filter->AddBoolean(S("returnAllPosts"), f.ReturnAllPosts);
        filter->AddBoolean(S("includeDraftPosts"), f.IncludeDraftPosts);
        filter->AddBoolean(S("includeFuturePosts"), f.IncludeFuturePosts);
        if (f.NumberOfPosts != 0)
            filter->AddInteger(S("numOfPosts"), f.NumberOfPosts);
        filter->AddBoolean(S("returnOnlyPostIDs"), f.ReturnOnlyPostIds);

        auto call = LoginCall("blogger2.getPosts", request.Login);
        call->AddString(request.BlogId);
        call->AddStruct(filter.get());
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadStructs(answer, result.Posts, [&](IJebRpcStruct* st, auto& post) {
            if (Has(st, "postID"))
                post.PostId = IdOf(st, "postID");
            if (Has(st, "blogID"))
                post.BlogId = IdOf(st, "blogID");
            post.Body = TextIfPresent(st, "body", post.Body);
            if (Has(st, "dateCreated"))
                post.DateCreated = Member(st, "dateCreated")->AsDate();
            if (!Has(st, "postOptions"))
                return;
            const auto o = Member(st, "postOptions")->AsStruct();
            auto& options = post.Options;
            options.Categories.clear();
            if (Has(o.get(), "categories"))
                options.Categories = StringsOf(Member(o.get(), "categories").get());
            options.Title = TextIfPresent(o.get(), "title", options.Title);
            options.PermalinkURL = TextIfPresent(o.get(), "permalinkUrl", options.PermalinkURL);
            options.RelatedURL = TextIfPresent(o.get(), "relatedUrl", options.RelatedURL);
            options.ConvertLineBreaks =
                TextIfPresent(o.get(), "convertLineBreaks", options.ConvertLineBreaks);
        });
    });
}

void TVeyBlogApi::Blogger2GetBlogs(TVeyBlogger2GetBlogsRec request,
                                   TVeyBlogger2GetBlogsResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.getBlogs", request.Login);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadStructs(answer, result.Blogs, [&](IJebRpcStruct* st, auto& blog) {
            if (Has(st, "blogID"))
                blog.BlogId = IdOf(st, "blogID");
            blog.URL = TextIfPresent(st, "url", blog.URL);
            blog.BlogName = TextIfPresent(st, "blogName", blog.BlogName);
        });
    });
}

void TVeyBlogApi::Blogger2GetTemplate(TVeyBlogger2GetTemplateRec request,
                                      TVeyBlogger2GetTemplateResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.getTemplate", request.Login);
        call->AddString(request.BlogId);
        call->AddString(request.TemplateType);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.Templates = Templates(answer.get());
    });
}

void TVeyBlogApi::Blogger2SetTemplate(TVeyBlogger2SetTemplateRec request, bool& result) {
    result = false;
    Operation([&] {
        auto templates = NewRpcArray();
        for (const auto& t : request.Templates) {
            auto st = NewRpcStruct();
            st->AddString(S("id"), t.Id);
            st->AddString(S("name"), t.Name);
            st->AddString(S("body"), t.Body);
            st->AddString(S("type"), t.Type);
            templates->AddStruct(st.get());
        }
        auto call = LoginCall("blogger2.setTemplate", request.Login);
        call->AddString(request.BlogId);
        call->AddArray(templates.get());
        result = FlexibleAnswer(call.get());
    });
}

void TVeyBlogApi::Blogger2GetTemplates(TVeyBlogger2GetTemplatesRec request,
                                       TVeyBlogger2GetTemplatesResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.getTemplates", request.Login);
        call->AddString(request.BlogId);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.Templates = Templates(answer.get());
    });
}

void TVeyBlogApi::Blogger2GetUserInfo(TVeyBlogger2GetUserInfoRec request,
                                      TVeyBlogger2GetUserInfoResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.getUserInfo", request.Login);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        auto& user = result.User;
        user.UserName = TextIfPresent(st.get(), "username", user.UserName);
        user.FirstName = TextIfPresent(st.get(), "firstName", user.FirstName);
        user.LastName = TextIfPresent(st.get(), "lastName", user.LastName);
        user.EMail = TextIfPresent(st.get(), "email", user.EMail);
        if (Has(st.get(), "pid"))
            user.PersonId = Member(st.get(), "pid")->AsInteger();
    });
}

void TVeyBlogApi::Blogger2SetUserInfo(TVeyBlogger2SetUserInfoRec request, bool& result) {
    result = false;
    Operation([&] {
        const auto& u = request.User;
        auto st = NewRpcStruct();
        st->AddString(S("username"), u.UserName);
        st->AddString(S("firstName"), u.FirstName);
        st->AddString(S("lastName"), u.LastName);
        st->AddString(S("email"), u.EMail);
        st->AddInteger(S("pid"), u.PersonId);
        auto call = LoginCall("blogger2.setUserInfo", request.Login);
        call->AddStruct(st.get());
        result = FlexibleAnswer(call.get());
    });
}

void TVeyBlogApi::Blogger2GetBlogCategories(TVeyBlogger2GetBlogCategoriesRec request,
                                            TVeyBlogger2GetBlogCategoriesResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.getBlogCategories", request.Login);
        call->AddString(request.BlogId);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.Categories = StringsOf(answer.get());
    });
}

void TVeyBlogApi::Blogger2SetBlogCategories(TVeyBlogger2SetBlogCategoriesRec request,
                                            TVeyBlogger2SetBlogCategoriesResultRec& result) {
    Operation([&] {
        auto call = LoginCall("blogger2.setBlogCategories", request.Login);
        call->AddString(request.BlogId);
        call->AddArray(Texts(request.Categories).get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.Categories = StringsOf(answer.get());
    });
}

void TVeyBlogApi::Blogger2Publish(TVeyBlogger2PublishRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = LoginCall("blogger2.publish", request.Login);
        call->AddString(request.PostId);
        result = FlexibleAnswer(call.get());
    });
}
