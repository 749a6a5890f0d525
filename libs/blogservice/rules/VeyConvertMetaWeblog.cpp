// The MetaWeblog and MovableType conversions with their per-host repairs.
// Dates pass through unchanged: the records above the client are local time
// and only the XML-RPC client turns them into instants on the wire.
#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

#include <QDate>

namespace {

// The fixed blog addresses of two hosted services whose answers carry no
// permalink; the paths that follow them are the services' own.
const QString kHost95BlogURL = QStringLiteral("http://blog.host95.invalid/");
const QString kHost34Domain = QStringLiteral(".spaces.host34.invalid");

bool HasScheme(const QString& url) {
    return url.contains(QLatin1String("://"));
}

void Trace(const TVeyHostRec& host, const char* text) {
    TKibTesterClass::Instance().AddTrace(host.TaskId, KibTraceKindBlog, QLatin1String(text));
}

// Host id 58 sends its line breaks as CR LF; they become <br />.
QString BreaksToHtml(QString text) {
    text.replace(QLatin1String("<br>\r\n"), QLatin1String("<br />"));
    text.replace(QLatin1String("<br />\r\n"), QLatin1String("<br />"));
    text.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    return text;
}

const QString kSeparator = QStringLiteral("[separator]");

void SplitAtSeparator(QString& description, QString& moreText) {
    const qsizetype at = description.indexOf(kSeparator);
    if (at < 0)
        return;
    moreText = description.mid(at + kSeparator.size());
    description.truncate(at);
}

QString Host95Permalink(const QString& blogId, const QString& postId) {
    return kHost95BlogURL + QStringLiteral("uid-%1-id-%2.html").arg(blogId, postId);
}

}  // namespace

template <class Post>
void TVeyConvertBlogApi::FillContent(const TVeyHostRec& host, const Post& post,
                                     TVeyMetaWeblogContentRec& content) const {
    const int32_t kind = host.HostKind;
    content.Title = post.Title;
    if (kind == 34 || kind == 106 || kind == 115 || kind == 2006)
        content.Title = TJebLibUtils::HTMLDecode(post.Title);
    content.Description = post.Description;
    content.DateCreated = post.DateCreated;
    const bool noFlags = kind == 10002;
    content.AllowPings = PingFlagToServer(noFlags ? uint8_t(255) : post.AllowPings);
    content.AllowComments = CommentFlagToServer(noFlags ? uint8_t(255) : post.AllowComments);
    content.ConvertBreaks = post.TextFilter;
    content.TextMore = post.MoreText;
    content.Excerpt = post.Excerpt;
    content.Basename = post.Slug;
    content.Slug = post.Slug;
    content.Link = post.Link;
    content.Permalink = post.Permalink;
    content.UserId = post.UserId;
    content.Keywords = post.Keywords;
    content.PostPassword = post.PostPassword;
    content.AuthorId = post.AuthorId;
    content.Sticky = post.Sticky == 1;
    content.CustomFields = post.CustomFields;
    content.Categories = post.Categories;
    content.TrackbackPingURLs = post.TrackbackURLs;
    content.PostStatus = post.PostStatus;
    if (content.Categories.isEmpty() && kind == 106) {
        content.Categories = {QStringLiteral("默认分类")};
        content.Description += post.MoreText;
    }
    if (kind == 101) {
        content.OBlog.OBlogForm = true;
        content.OBlog.Categories2 = content.Categories;
        content.OBlog.Tags = post.Keywords;
        content.OBlog.Abstract = post.Excerpt;
        if (!post.TrackbackURLs.isEmpty())
            content.OBlog.Trackback = post.TrackbackURLs.first();
    }
    if (kind == 2008 && !post.MoreText.isEmpty())
        content.Description += kSeparator + post.MoreText;
}

void TVeyConvertBlogApi::MetaWeblogNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                           TVeyUINewPostResultRec& result) {
    if (CheckCategoryRequired(host, request.Categories, result.Status))
        return;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MetaWeblog);
    TVeyMetaWeblogNewPostRec call;
    call.BlogId = request.BlogId;
    call.UserName = host.UserName;
    call.Password = host.Password;
    FillContent(host, request, call.Content);
    call.PostStatus = request.PostStatus;
    Trace(host, "BlogConvert 2167");
    TVeyMetaWeblogNewPostResultRec answer;
    client->MetaWeblogNewPost(call, answer);
    Trace(host, "BlogConvert 2169");
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
    if (host.HostId == 95)
        result.Permalink = Host95Permalink(request.BlogId, answer.PostId);
}

void TVeyConvertBlogApi::MetaWeblogEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                            TVeyUIEditPostResultRec& result) {
    result.Done = false;
    if (CheckCategoryRequired(host, request.Categories, result.Status))
        return;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MetaWeblog);
    TVeyMetaWeblogEditPostRec call;
    call.PostId = request.PostId;
    call.UserName = host.UserName;
    call.Password = host.Password;
    FillContent(host, request, call.Content);
    call.PostStatus = request.PostStatus;
    // Only a post the user made sticky says so: blogs refuse the member from
    // users who may not edit others' posts, even when it is false.
    call.StickyChanged = false;
    Trace(host, "BlogConvert 1664");
    bool done = false;
    client->MetaWeblogEditPost(call, done);
    Trace(host, "BlogConvert 1666");
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = done;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::RebuildPermalink(const TVeyHostRec& host, const QString& blogId,
                                          const QString& postId, TDateTime date, QString& permalink,
                                          bool recent) const {
    const int32_t id = host.HostId;
    const int32_t kind = host.HostKind;
    if (id == 79) {
        permalink = host.BlogURL + QStringLiteral("A%1.html").arg(postId);
    } else if (kind == 34) {
        permalink = QLatin1String("http://") + TJebLibUtils::HTMLEncode(CurrentHost().UserName) +
                    kHost34Domain + QLatin1String("/blog/cns!") + postId + QLatin1String(".entry");
    } else if (id == 81) {
        permalink = host.BlogURL + QStringLiteral("/%1/%2").arg(blogId, postId);
    } else if (id == 82 && !recent) {
        const qsizetype at = permalink.indexOf(QLatin1String("/blog/blog/"));
        if (at >= 0)
            permalink.replace(at, 11, QLatin1String("/"));
    } else if (kind == 2024) {
        permalink = QStringLiteral("http://%1/space.php?uid=%2&do=blog&id=%3")
                        .arg(host.HostName, blogId, postId);
    } else if (recent && !HasScheme(permalink) && permalink.size() > 4) {
        permalink = QLatin1String("http://") + permalink;
    } else if (id == 1010) {
        QString base = host.BlogURL;
        const qsizetype at = base.indexOf(QLatin1String("index.html"));
        if (at >= 0)
            base.remove(at, 10);
        const int year = QDateTimeFromDateTime(date).date().year();
        permalink = base + QStringLiteral("archives/%1/%2.html").arg(year).arg(postId);
    } else if (id == 95) {
        permalink = Host95Permalink(blogId, postId);
    }
}

void TVeyConvertBlogApi::MetaWeblogGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                           TVeyUIGetPostResultRec& result) {
    TVeyMetaWeblogGetPostResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MetaWeblogGetPost,
        {request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    const int32_t kind = host.HostKind;
    result.Title = kind == 2006 ? TJebLibUtils::XMLEscape(answer.Title) : answer.Title;
    result.Description = answer.Description;
    result.DateCreated = answer.DateCreated;
    result.AllowPings = PingFlagFromServer(answer.AllowPings);
    result.AllowComments = CommentFlagFromServer(answer.AllowComments);
    result.TextFilter = answer.ConvertBreaks;
    result.Excerpt = answer.Excerpt;
    result.Link = answer.Link;
    result.MoreText = answer.TextMore;
    if (host.HostId == 58) {
        result.Description = BreaksToHtml(result.Description);
        result.MoreText = BreaksToHtml(result.MoreText);
    } else if (kind == 2001 || host.HostId == 13) {
        result.PlainLineBreaks = 1;
    }
    result.Permalink = answer.Permalink;
    if (result.Permalink.isEmpty()) {
        result.Permalink = result.Link;
        RebuildPermalink(host, request.BlogId, request.PostId, result.DateCreated, result.Permalink,
                         false);
    }
    if (host.HostId == 36)
        result.Permalink = TJebLibUtils::HTMLDecode(result.Permalink);
    if (result.Permalink.isEmpty())
        result.Permalink = request.Permalink;
    result.UserId = answer.UserId;
    result.Keywords = answer.Keywords;
    result.Slug = answer.Slug;
    result.PostPassword = answer.PostPassword;
    result.AuthorId = answer.AuthorId;
    result.AuthorName = TJebLibUtils::HTMLDecode(answer.AuthorDisplayName);
    result.Sticky = answer.Sticky ? 1 : 0;
    result.CustomFields = answer.CustomFields;
    result.PostStatus = answer.PostStatus;
    TVeyStringArray categories = answer.Categories;
    if (kind == 2008) {
        if (!result.Permalink.isEmpty() && !HasScheme(result.Permalink))
            result.Permalink.prepend(QLatin1String("http://"));
        categories.clear();
        if (answer.TextMore.isEmpty())
            SplitAtSeparator(result.Description, result.MoreText);
    }
    if (kind == 2009 && !HasScheme(result.Permalink))
        result.Permalink = QLatin1String("http://") + host.HostName + result.Permalink;
    if (!categories.isEmpty())
        result.Categories = categories;
    else if (!answer.Category.isEmpty())
        result.Categories = {answer.Category};
    if (kind == 2001) {
        result.Title = TJebLibUtils::HTMLDecode(result.Title);
        for (QString& c : result.Categories)
            c = TJebLibUtils::HTMLDecode(c);
    }
}

void TVeyConvertBlogApi::MetaWeblogGetRecentPosts(TVeyHostRec host,
                                                  TVeyUIGetRecentPostsInfoRec request,
                                                  TVeyUIGetRecentPostsResultRec& result) {
    TVeyMetaWeblogGetRecentPostsResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MetaWeblogGetRecentPosts,
        {request.BlogId, host.UserName, host.Password, request.Count}, answer, result.Status);
    if (!result.Status.Success)
        return;
    const int32_t kind = host.HostKind;
    if (host.HostId != 58 && (kind == 2001 || host.HostId == 13))
        result.PlainLineBreaks = 1;
    for (const TVeyMetaWeblogContentRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = post.PostId;
        item.Title = kind == 34 || kind == 2006 ? TJebLibUtils::XMLEscape(post.Title) : post.Title;
        item.Description = post.Description;
        item.DateCreated = post.DateCreated;
        item.AllowPings = PingFlagFromServer(post.AllowPings);
        item.AllowComments = CommentFlagFromServer(post.AllowComments);
        item.TextFilter = post.ConvertBreaks;
        item.Excerpt = post.Excerpt;
        item.MoreText = post.TextMore;
        item.Link = post.Link;
        item.Permalink = post.Permalink;
        if (host.HostId == 58) {
            item.Description = BreaksToHtml(item.Description);
            item.MoreText = BreaksToHtml(item.MoreText);
        }
        if (item.Permalink.isEmpty()) {
            item.Permalink = item.Link;
            RebuildPermalink(host, request.BlogId, item.PostId, item.DateCreated, item.Permalink,
                             true);
        }
        if (host.HostId == 36)
            item.Permalink = TJebLibUtils::HTMLDecode(item.Permalink);
        item.Slug = post.Slug;
        item.PostPassword = post.PostPassword;
        item.AuthorId = post.AuthorId;
        item.AuthorName = TJebLibUtils::HTMLDecode(post.AuthorDisplayName);
        item.Sticky = post.Sticky ? 1 : 0;
        item.CustomFields = post.CustomFields;
        item.PostStatus = post.PostStatus;
        TVeyStringArray categories = post.Categories;
        if (kind == 2008) {
            if (!item.Permalink.isEmpty() && !HasScheme(item.Permalink))
                item.Permalink.prepend(QLatin1String("http://"));
            categories.clear();
            if (post.TextMore.isEmpty())
                SplitAtSeparator(item.Description, item.MoreText);
        }
        if (kind == 2009 && !HasScheme(item.Permalink))
            item.Permalink = QLatin1String("http://") + host.HostName + item.Permalink;
        item.UserId = post.UserId;
        item.Keywords = post.Keywords;
        if (!post.Category.isEmpty())
            item.Categories = {post.Category};
        else if (!categories.isEmpty())
            item.Categories = categories;
        if (kind == 2001) {
            item.Title = TJebLibUtils::HTMLDecode(item.Title);
            for (QString& c : item.Categories)
                c = TJebLibUtils::HTMLDecode(c);
        }
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::MetaWeblogNewMediaObject(TVeyHostRec host,
                                                  TVeyUIUploadMediaInfoRec request,
                                                  TVeyUIUploadMediaResultRec& result) {
    TVeyMetaWeblogNewMediaObjectResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MetaWeblogNewMediaObject,
        {request.BlogId, host.UserName, host.Password, request.Media}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.URL = answer.URL;
    result.MediaId = answer.Id;
    if (host.HostKind == 2009 && !HasScheme(result.URL))
        result.URL = QLatin1String("http://") + host.HostName + result.URL;
}

void TVeyConvertBlogApi::MetaWeblogGetCategories(TVeyHostRec host,
                                                 TVeyUIGetBlogListCategoriesInfoRec request,
                                                 TVeyUIGetBlogListCategoriesResultRec& result) {
    if (host.HostKind == 2008) {
        result.Status = TVeyExecutionStatusRec{};
        result.Categories.clear();
        return;
    }
    TVeyMetaWeblogGetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MetaWeblogGetCategories,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    static const QString kBroken = QStringLiteral("科技") + QChar(0) + QStringLiteral("望");
    for (const TVeyMetaWeblogGetCategoriesItemResultRec& c : answer.Categories) {
        TJebWPCategoryInfoRec category{c.CategoryId,   QStringLiteral("0"), c.Description,
                                       c.CategoryName, c.HTMLURL,           c.RSSURL};
        if (host.HostKind == 121) {
            if (category.CategoryName == kBroken)
                category.CategoryName = QStringLiteral("科技瞭望");
            category.Description = category.CategoryName;
        }
        if (host.HostKind == 2009 && !HasScheme(category.HtmlURL))
            category.HtmlURL = QLatin1String("http://") + host.HostName + category.HtmlURL;
        result.Categories.append(category);
    }
}

// -------------------------------------------------------------- MovableType

void TVeyConvertBlogApi::MTGetCategoryList(TVeyHostRec host,
                                           TVeyUIGetBlogListCategoriesInfoRec request,
                                           TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyMTGetCategoryListResultRec answer;
    Ask(host, VeyEndPointKind::MovableType, &TVeyBlogApi::MTGetCategoryList,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    for (const TVeyMTGetCategoryListItemResultRec& c : answer.Categories) {
        TJebWPCategoryInfoRec category;
        category.CategoryId = c.CategoryId;
        category.CategoryName = c.CategoryName;
        result.Categories.append(category);
    }
}

void TVeyConvertBlogApi::MTGetPostCategories(TVeyHostRec host,
                                             TVeyUIGetPostCategoriesInfoRec request,
                                             TVeyUIGetPostCategoriesResultRec& result) {
    TVeyMTGetPostCategoriesResultRes answer;
    Ask(host, VeyEndPointKind::MovableType, &TVeyBlogApi::MTGetPostCategories,
        {request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyMTGetPostCategoriesItemResultRec& c : answer.Categories)
        if (!c.CategoryName.trimmed().isEmpty())
            result.Categories.append(c);
}

void TVeyConvertBlogApi::MTGetRecentPostTitles(TVeyHostRec host,
                                               TVeyUIGetRecentPostTitlesInfoRec request,
                                               TVeyUIGetRecentPostTitlesResultRec& result) {
    TVeyMTGetRecentPostTitlesResultRec answer;
    Ask(host, VeyEndPointKind::MovableType, &TVeyBlogApi::MTGetRecentPostTitles,
        {request.BlogId, host.UserName, host.Password, request.Count}, answer, result.Status);
    if (result.Status.Success)
        result.Titles = answer.Posts;
}

void TVeyConvertBlogApi::MTGetTrackbackPings(TVeyHostRec host,
                                             TVeyUIGetTrackbackPingsInfoRec request,
                                             TVeyUIGetTrackbackPingsResultRec& result) {
    TVeyMTGetTrackBackPingsResultRec answer;
    Ask(host, VeyEndPointKind::MovableType, &TVeyBlogApi::MTGetTrackbackPings, {request.PostId},
        answer, result.Status);
    if (result.Status.Success)
        result.Pings = answer.Pings;
}

void TVeyConvertBlogApi::MTPublishPost(TVeyHostRec host, TVeyUIPublishPostInfoRec request,
                                       TVeyUIPublishPostResultRec& result) {
    CallForDone(host, VeyEndPointKind::MovableType, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.MTPublishPost({request.PostId, host.UserName, host.Password}, done);
                });
}

void TVeyConvertBlogApi::MTSetPostCategories(TVeyHostRec host,
                                             TVeyUISetPostCategoriesInfoRec request,
                                             TVeyUISetPostCategoriesResultRec& result) {
    CallForDone(host, VeyEndPointKind::MovableType, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.MTSetPostCategories(
                        {request.PostId, host.UserName, host.Password, request.Categories}, done);
                });
}

void TVeyConvertBlogApi::MTSupportedMethods(TVeyHostRec host,
                                            TVeyUICheckSupportedMethodResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MovableType);
    TVeyMTSupportMethodsResultRec answer;
    client->MTSupportedMethods(answer);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Methods = answer.Methods;
}

void TVeyConvertBlogApi::MTSupportedTextFilters(TVeyHostRec host,
                                                TVeyUICheckSupportedTextFiltersResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MovableType);
    TVeyMTSupportedTextFiltersResultRec answer;
    client->MTSupportedTextFilters(answer);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Filters = answer.Filters;
}
