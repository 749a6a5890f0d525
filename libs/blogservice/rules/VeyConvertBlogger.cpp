// The Blogger 1.0 and Blogger 2.0 conversions.
#include "JebLibUtils.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

namespace {

const QString kAppKey = QStringLiteral("Tesmar Lumivo");

bool HasScheme(const QString& url) {
    return url.contains(QLatin1String("://"));
}

TVeyBlogger2LoginRec Login(const TVeyHostRec& host) {
    return {host.UserName, host.Password, kAppKey, {}, {}};
}

template <class Post>
TVeyBlogger2PostRec Blogger2Post(const Post& post) {
    TVeyBlogger2PostRec rec;
    rec.PostId = post.PostId;
    rec.BlogId = post.BlogId;
    rec.Body = post.Content;
    rec.DateCreated = post.DateCreated;
    rec.Options.Categories = post.Categories;
    rec.Options.Title = post.Title;
    rec.Options.PermalinkURL = post.Permalink;
    rec.Options.RelatedURL = post.Link;
    rec.Options.ConvertLineBreaks = post.TextFilter;
    return rec;
}

QString OrMain(const QString& type) {
    return type.isEmpty() ? QStringLiteral("main") : type;
}

}  // namespace

void TVeyConvertBlogApi::SetBloggerPlainContentKind(int32_t kind, bool plain) {
    std::lock_guard guard(lock_);
    if (plain)
        bloggerPlainContentKinds_.insert(kind);
    else
        bloggerPlainContentKinds_.remove(kind);
}

void TVeyConvertBlogApi::SetKind48UserPageHost(const QString& host) {
    std::lock_guard guard(lock_);
    kind48UserPageHost_ = host;
}

template <class Post>
QString TVeyConvertBlogApi::BloggerContent(const TVeyHostRec& host, const Post& post) const {
    {
        std::lock_guard guard(lock_);
        if (post.Title.isEmpty() || bloggerPlainContentKinds_.contains(host.HostKind))
            return post.Content;
    }
    // Blogger 1.0 has no title field; engines such as WordPress read it
    // (and the first category) from these tags in the body.
    if (post.Categories.isEmpty())
        return QStringLiteral("<title>%1</title><br />%2").arg(post.Title, post.Content);
    return QStringLiteral("<title>%1</title><br /><category>%2</category><br />%3")
        .arg(post.Title, post.Categories.first(), post.Content);
}

void TVeyConvertBlogApi::RepairBloggerBlog(const TVeyHostRec& host,
                                           TVeyBloggerGetUsersBlogsItemResultRec& blog) const {
    const TVeyHostRec current = CurrentHost();
    blog.BlogName.replace(QLatin1String("&#039;"), QLatin1String("'"));
    if (blog.BlogName.isEmpty())
        blog.BlogName = current.UserName;
    if (host.HostKind == 48) {
        QString pageHost;
        {
            std::lock_guard guard(lock_);
            pageHost = kind48UserPageHost_;
        }
        blog.URL = QLatin1String("http://") + pageHost + QLatin1String("/user/") +
                   TJebLibUtils::HTMLEncode(current.UserName);
    } else if (host.HostKind == 2008) {
        if (!blog.URL.isEmpty() && !HasScheme(blog.URL))
            blog.URL.prepend(QLatin1String("http://"));
    } else if (host.HostKind == 2009) {
        if (!HasScheme(blog.URL))
            blog.URL = QLatin1String("http://") + host.HostName + blog.URL;
    }
    if (blog.URL.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0 ||
        blog.URL.compare(QLatin1String("https://"), Qt::CaseInsensitive) == 0)
        blog.URL.clear();
    if (host.HostKind == 114) {
        const qsizetype at = blog.URL.indexOf(QLatin1String("/blog/"));
        if (at >= 0)
            blog.URL.replace(at, 6, QLatin1String("/"));
    }
    blog.TextList1.clear();
    blog.TextList2.clear();
    blog.Tags.clear();
    blog.PageTemplates.clear();
}

// ------------------------------------------------------------ Blogger 1.0

void TVeyConvertBlogApi::BloggerGetUsersBlogs(TVeyHostRec host,
                                              TVeyUIGetBlogListsResultRec& result) {
    TVeyBloggerGetUsersBlogsResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::BloggerGetUsersBlogs,
        {kAppKey, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (TVeyBloggerGetUsersBlogsItemResultRec blog : answer.Blogs) {
        RepairBloggerBlog(host, blog);
        result.Blogs.append(blog);
    }
}

void TVeyConvertBlogApi::BloggerGetRecentPosts(TVeyHostRec host,
                                               TVeyUIGetRecentPostsInfoRec request,
                                               TVeyUIGetRecentPostsResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::Blogger);
    TVeyBloggerGetRecentPostsRec call{kAppKey,       request.BlogId, host.UserName,
                                      host.Password, request.Count,  request.ContentMember};
    if (call.ContentMember.isEmpty())
        call.ContentMember = QStringLiteral("content");
    TVeyBloggerGetRecentPostsResultRec answer;
    client->BloggerGetRecentPosts(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyBloggerGetRecentPostItemResultRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.UserId = post.UserId;
        item.PostId = post.PostId;
        item.Title = post.Title;
        item.Description = post.Content;
        item.DateCreated = post.DateCreated;
        item.Categories = post.Categories;
        item.PostStatus = 0;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::BloggerNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                        TVeyUINewPostResultRec& result) {
    TVeyBloggerNewPostResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::BloggerNewPost,
        {kAppKey, request.BlogId, host.UserName, host.Password, BloggerContent(host, request),
         request.PostStatus == 0},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    result.Categories.clear();
    result.CategoryIds.clear();
}

void TVeyConvertBlogApi::BloggerEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                         TVeyUIEditPostResultRec& result) {
    CallForDone(host, VeyEndPointKind::Blogger, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.BloggerEditPost({kAppKey, request.PostId, host.UserName, host.Password,
                                            BloggerContent(host, request), request.PostStatus == 0},
                                           done);
                });
    if (!result.Status.Success)
        return;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories.clear();
    result.CategoryIds.clear();
}

void TVeyConvertBlogApi::BloggerDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                           TVeyUIDeletePostResultRec& result) {
    CallForDone(host, VeyEndPointKind::Blogger, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.BloggerDeletePost(
                        {kAppKey, request.PostId, host.UserName, host.Password, request.Publish},
                        done);
                });
}

void TVeyConvertBlogApi::BloggerGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                        TVeyUIGetPostResultRec& result) {
    TVeyBloggerGetPostResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::BloggerGetPost,
        {kAppKey, request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.UserId = answer.UserId;
    result.Title = answer.Title;
    result.Description = answer.Content;
    result.DateCreated = answer.DateCreated;
    result.Permalink = answer.Permalink;
    result.PostStatus = request.PostStatus;
    result.Categories.clear();
}

void TVeyConvertBlogApi::BloggerGetUserInfo(TVeyHostRec host, TVeyUIGetUserInfoResultRec& result) {
    TVeyBloggerGetUserInfoResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::BloggerGetUserInfo,
        {kAppKey, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.UserId = answer.UserId;
    result.FirstName = answer.FirstName;
    result.LastName = answer.LastName;
    result.NickName = answer.NickName;
    result.Email = answer.Email;
    result.URL = answer.URL;
}

void TVeyConvertBlogApi::BloggerSetTemplate(TVeyHostRec host, TVeyUISetTemplateInfoRec request,
                                            TVeyUISetTemplateResultRec& result) {
    result.Done = false;
    if (request.Templates.isEmpty()) {
        result.Status = TVeyExecutionStatusRec{false, 1, QStringLiteral("EArgumentError"),
                                               QStringLiteral("There is no template to set.")};
        return;
    }
    const TVeyBlogger2TemplateRec& first = request.Templates.first();
    CallForDone(host, VeyEndPointKind::Blogger, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.BloggerSetTemplate({kAppKey, request.BlogId, host.UserName,
                                               host.Password, first.Body, OrMain(first.Type)},
                                              done);
                });
}

void TVeyConvertBlogApi::BloggerGetTemplate(TVeyHostRec host, TVeyUIGetTemplateInfoRec request,
                                            TVeyUIGetTemplateResultRec& result) {
    TVeyBloggerGetTemplateResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::BloggerGetTemplate,
        {kAppKey, request.BlogId, host.UserName, host.Password, OrMain(request.TemplateType)},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    TVeyBlogger2TemplateRec body;
    body.Body = answer.Template;
    result.Templates = {body};
}

// ------------------------------------------------------------ Blogger 2.0

void TVeyConvertBlogApi::Blogger2GetBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    TVeyBlogger2GetBlogsResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2GetBlogs, {Login(host)}, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyBlogger2BlogRec& blog : answer.Blogs) {
        TVeyBloggerGetUsersBlogsItemResultRec item;
        item.BlogId = blog.BlogId;
        item.BlogName = blog.BlogName;
        item.URL = blog.URL;
        result.Blogs.append(item);
    }
}

void TVeyConvertBlogApi::Blogger2GetPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                          TVeyUIGetRecentPostsResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::Blogger2);
    TVeyBlogger2GetPostsRec call{Login(host), request.BlogId, request.Filters};
    if (request.Count != 0)
        call.Filters.NumberOfPosts = request.Count;
    TVeyBlogger2GetPostsResultRec answer;
    client->Blogger2GetPosts(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyBlogger2PostRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = post.PostId;
        item.Description = post.Body;
        item.DateCreated = post.DateCreated;
        item.Title = post.Options.Title;
        item.Categories = post.Options.Categories;
        item.Link = post.Options.RelatedURL;
        item.Permalink = post.Options.PermalinkURL;
        item.TextFilter = post.Options.ConvertLineBreaks;
        item.PostStatus = 0;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::Blogger2NewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                         TVeyUINewPostResultRec& result) {
    TVeyBlogger2NewPostResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2NewPost,
        {Login(host), Blogger2Post(request), request.PostStatus == 0}, answer, result.Status);
    if (result.Status.Success)
        result.PostId = answer.PostId;
}

void TVeyConvertBlogApi::Blogger2EditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                          TVeyUIEditPostResultRec& result) {
    CallForDone(host, VeyEndPointKind::Blogger2, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.Blogger2EditPost(
                        {Login(host), Blogger2Post(request), request.PostStatus == 0}, done);
                });
    if (!result.Status.Success)
        return;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
}

void TVeyConvertBlogApi::Blogger2GetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                         TVeyUIGetPostResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::Blogger2);
    TVeyBlogger2PostRec post;
    post.PostId = request.PostId;
    post.BlogId = request.BlogId;
    TVeyBlogger2GetPostResultRec answer;
    client->Blogger2GetPost({Login(host), post}, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Description = answer.Post.Body;
    result.DateCreated = answer.Post.DateCreated;
    result.Title = answer.Post.Options.Title;
    result.Categories = answer.Post.Options.Categories;
    result.Link = answer.Post.Options.RelatedURL;
    result.Permalink = answer.Post.Options.PermalinkURL;
    result.TextFilter = answer.Post.Options.ConvertLineBreaks;
    result.PostStatus = request.PostStatus;
}

void TVeyConvertBlogApi::Blogger2DeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                            TVeyUIDeletePostResultRec& result) {
    TVeyBlogger2PostRec post;
    post.PostId = request.PostId;
    CallForDone(host, VeyEndPointKind::Blogger2, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.Blogger2DeletePost({Login(host), post, request.Publish}, done);
                });
}

void TVeyConvertBlogApi::Blogger2GetTemplate(TVeyHostRec host, TVeyUIGetTemplateInfoRec request,
                                             TVeyUIGetTemplateResultRec& result) {
    TVeyBlogger2GetTemplateResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2GetTemplate,
        {Login(host), request.BlogId, request.Blogger2TemplateType}, answer, result.Status);
    if (result.Status.Success)
        result.Templates = answer.Templates;
}

void TVeyConvertBlogApi::Blogger2SetTemplate(TVeyHostRec host, TVeyUISetTemplateInfoRec request,
                                             TVeyUISetTemplateResultRec& result) {
    CallForDone(
        host, VeyEndPointKind::Blogger2, result.Done, result.Status,
        [&](TVeyBlogApi& client, bool& done) {
            client.Blogger2SetTemplate({Login(host), request.BlogId, request.Templates}, done);
        });
}

void TVeyConvertBlogApi::Blogger2GetTemplates(TVeyHostRec host, TVeyUIGetTemplatesInfoRec request,
                                              TVeyUIGetTemplatesResultRec& result) {
    TVeyBlogger2GetTemplatesResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2GetTemplates,
        {Login(host), request.BlogId}, answer, result.Status);
    if (result.Status.Success)
        result.Templates = answer.Templates;
}

void TVeyConvertBlogApi::Blogger2GetUserInfo(TVeyHostRec host, TVeyUIGetUserInfoResultRec& result) {
    TVeyBlogger2GetUserInfoResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2GetUserInfo, {Login(host)}, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    result.UserId = answer.User.UserName;
    result.FirstName = answer.User.FirstName;
    result.LastName = answer.User.LastName;
    result.Email = answer.User.EMail;
    result.PersonId = answer.User.PersonId;
}

void TVeyConvertBlogApi::Blogger2SetUserInfo(TVeyHostRec host, TVeyUISetUserInfoInfoRec request,
                                             TVeyUISetUserInfoResultRec& result) {
    CallForDone(host, VeyEndPointKind::Blogger2, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.Blogger2SetUserInfo(
                        {Login(host),
                         {request.UserName, request.FirstName, request.LastName, request.Email,
                          request.PersonId}},
                        done);
                });
}

void TVeyConvertBlogApi::Blogger2GetBlogCategories(TVeyHostRec host,
                                                   TVeyUIGetBlogListCategoriesInfoRec request,
                                                   TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyBlogger2GetBlogCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::Blogger2, &TVeyBlogApi::Blogger2GetBlogCategories,
        {Login(host), request.BlogId}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    for (const QString& name : answer.Categories) {
        TJebWPCategoryInfoRec category;
        category.CategoryName = name;
        result.Categories.append(category);
    }
}

void TVeyConvertBlogApi::Blogger2SetBlogCategories(TVeyHostRec host,
                                                   TVeyUISetPostCategoriesInfoRec request,
                                                   TVeyUISetPostCategoriesResultRec& result) {
    result.Done = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::Blogger2);
    TVeyStringArray names;
    for (const TVeyMTSetPostCategoriesItemRec& c : request.Categories)
        names.append(c.CategoryName);
    TVeyBlogger2SetBlogCategoriesResultRec answer;
    client->Blogger2SetBlogCategories({Login(host), request.BlogId, names}, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = true;
    result.Categories = answer.Categories;
}

void TVeyConvertBlogApi::Blogger2Publish(TVeyHostRec host, TVeyUIPublishPostInfoRec request,
                                         TVeyUIPublishPostResultRec& result) {
    // blogger2.publish rebuilds a blog: its one text is the blog id.
    CallForDone(host, VeyEndPointKind::Blogger2, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.Blogger2Publish({Login(host), request.BlogId}, done);
                });
}
