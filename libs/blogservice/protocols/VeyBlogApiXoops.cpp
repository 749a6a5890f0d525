// The b2 category list and the XOOPS news calls, whose posts carry a home
// text and a more text.

#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

using namespace VeyRpc;

namespace {

IPtr<IJebRpcStruct> ContentStruct(const TVeyXoopsContentRec& c) {
    auto st = NewRpcStruct();
    st->AddString(S("categories"), c.Categories);
    st->AddString(S("title"), c.Title);
    st->AddString(S("hometext"), c.HomeText);
    st->AddString(S("moretext"), c.MoreText);
    return st;
}

}  // namespace

QString TVeyBlogApi::XoopsPart(const QString& description, const QString& name) {
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype start = description.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = description.indexOf(close, from);
    return end < 0 ? QString() : description.mid(from, end - from);
}

void TVeyBlogApi::ReadXoopsPost(IJebRpcStruct* st, TVeyXoopsGetPostResultRec& post) {
    post.DateCreated = NoDateTime;
    post.Link = TextIfPresent(st, "link", post.Link);
    post.Permalink = TextIfPresent(st, "permaLink", post.Permalink);
    post.UserId = TextIfPresent(st, "userid", post.UserId);
    if (Has(st, "description")) {
        const QString description = Required(st, "description");
        post.HomeText = XoopsPart(description, S("hometext"));
        post.MoreText = XoopsPart(description, S("moretext"));
    }
    post.PostId = TextIfPresent(st, "postid", post.PostId);
    post.Title = TextIfPresent(st, "title", post.Title);
    if (Has(st, "dateCreated"))
        post.DateCreated = Member(st, "dateCreated")->AsDate();
}

void TVeyBlogApi::B2GetCategories(TVeyB2GetCategoriesRec request,
                                  TVeyB2GetCategoriesResultRec& result) {
    Operation([&] {
        auto call =
            Request("b2.getCategories", {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadStructs(answer, result.Categories, [&](IJebRpcStruct* st, auto& item) {
            item.CategoryId = Required(st, "categoryID");
            item.CategoryName = Required(st, "categoryName");
        });
    });
}

void TVeyBlogApi::XoopsEditPost(TVeyXoopsEditPostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("xoops.editPost", {request.PostId, request.UserName, request.Password});
        call->AddStruct(ContentStruct(request.Content).get());
        call->AddBoolean(request.Publish);
        result = FlexibleAnswer(call.get());
    });
}

void TVeyBlogApi::XoopsGetPost(TVeyXoopsGetPostRec request, TVeyXoopsGetPostResultRec& result) {
    Operation([&] {
        auto call = Request("xoops.getPost", {request.PostId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadXoopsPost(answer->AsStruct().get(), result);
        if (result.PostId.isEmpty())
            SetServerError(S("No such post ID."));
    });
}

void TVeyBlogApi::XoopsGetRecentPosts(TVeyXoopsGetRecentPostsRec request,
                                      TVeyXoopsGetRecentPostsResultRec& result) {
    Operation([&] {
        auto call =
            Request("xoops.getRecentPosts", {request.BlogId, request.UserName, request.Password});
        call->AddInteger(request.NumberOfPosts);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadStructs(answer, result.Posts,
                    [&](IJebRpcStruct* st, auto& post) { ReadXoopsPost(st, post); });
    });
}

void TVeyBlogApi::XoopsDeletePost(TVeyXoopsDeletePostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = Request("xoops.deletePost",
                            {request.AppKey, request.PostId, request.UserName, request.Password});
        call->AddBoolean(request.Publish);
        result = FlexibleAnswer(call.get());
    });
}

void TVeyBlogApi::XoopsNewPost(TVeyXoopsNewPostRec request, TVeyXoopsNewPostResultRec& result) {
    Operation([&] {
        auto call = Request("xoops.newPost", {request.BlogId, request.UserName, request.Password});
        call->AddStruct(ContentStruct(request.Content).get());
        call->AddBoolean(request.Publish);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.PostId =
                answer->IsString() ? answer->AsString() : QString::number(answer->AsInteger());
    });
}

void TVeyBlogApi::XoopsGetCategories(TVeyXoopsGetCategoriesRec request,
                                     TVeyXoopsGetCategoriesResultRec& result) {
    Operation([&] {
        auto call =
            Request("xoops.getCategories", {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadStructs(answer, result.Categories, [&](IJebRpcStruct* st, auto& cat) {
            cat.CategoryId = Required(st, "categoryId");
            cat.CategoryName = Required(st, "categoryName");
            cat.ParentId = Required(st, "categoryPid");
        });
    });
}
