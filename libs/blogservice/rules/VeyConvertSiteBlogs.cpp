// Site-provider conversions of blogs, categories, media and templates.
#include "VeyConvertBlogApi.h"

#include "VeyCustomBlogAPI.h"

// Categories with a blank name are left out; keepParent takes the
// provider's parent id, which is "0" otherwise (and when it is empty).
TJebWPCategoryInfoArray SiteServerCategories(const TVeyCBAGetCategoriesItemResultArray& categories,
                                             bool keepParent) {
    TJebWPCategoryInfoArray out;
    for (const TVeyCBAGetCategoriesItemResultRec& c : categories) {
        const QString name = c.Name.trimmed();
        if (name.isEmpty())
            continue;
        TJebWPCategoryInfoRec category;
        category.CategoryName = name;
        category.Description = c.Description;
        category.HtmlURL = c.URL;
        category.CategoryId = c.CategoryId;
        category.ParentId = keepParent && !c.ParentId.isEmpty() ? c.ParentId : QStringLiteral("0");
        out.append(category);
    }
    return out;
}

void TVeyConvertBlogApi::CBAGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBAGetUsersBlogsResultRec answer;
    front->GetUsersBlogs(answer);
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    const QString userName = CurrentHost().UserName;
    result.Text2 = answer.Text2;
    for (const TVeyCBAGetUsersBlogsItemResultRec& blog : answer.Blogs) {
        TVeyBloggerGetUsersBlogsItemResultRec item;
        item.BlogId = blog.BlogId;
        item.URL = blog.URL;
        item.Tags = blog.Tags;
        item.FurtherText = blog.ExtraText;
        item.BlogName = QString(blog.BlogName).replace(QLatin1String("&#39;"), QLatin1String("'"));
        if (item.BlogName.isEmpty())
            item.BlogName = userName;
        result.Blogs.append(item);
    }
}

void TVeyConvertBlogApi::CBAGetCategories(TVeyHostRec host,
                                          TVeyUIGetBlogListCategoriesInfoRec request,
                                          TVeyUIGetBlogListCategoriesResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBAGetCategoriesResultRec answer;
    front->GetCategories({request.BlogId, request.BlogURL}, answer);
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    result.Text = answer.Text;
    result.Categories = SiteServerCategories(answer.Categories, true);
    result.Tags.clear();
}

void TVeyConvertBlogApi::CBANewMediaObject(TVeyHostRec host, TVeyUIUploadMediaInfoRec request,
                                           TVeyUIUploadMediaResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBANewMediaObjectInfoRec site;
    site.BlogId = request.BlogId;
    site.Media = {request.Media.Name, request.Media.MimeType, request.Media.FilePath};
    TVeyCBANewMediaObjectResultRec answer;
    front->NewMediaObject(site, answer);
    CopyFeedStatus(*front, result.Status);
    if (result.Status.Success)
        result.URL = answer.URL;
}

void TVeyConvertBlogApi::CBAGetTemplate(TVeyHostRec host, TVeyUIGetTemplateInfoRec request,
                                        TVeyUIGetTemplateResultRec& result) {
    host.EndPoints[VeyEndPointKind::SiteProvider - 1].SSL =
        request.Text1.contains(QLatin1String("https://"), Qt::CaseInsensitive);
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBAGetTemplateInfoRec site;
    site.HostId = host.HostId;
    site.UserName = host.UserName;
    site.Password = host.Password;
    site.PageURL = request.Text1;
    site.Title = request.Text2;
    site.Content = request.Text3;
    site.Folder = request.Text4;
    site.Text4 = request.Text5;
    TVeyCBAGetTemplateResultRec answer;
    front->GetTemplate(site, answer);
    CopyFeedStatus(*front, result.Status);
    if (result.Status.Success)
        result.Text = answer.Template;
}

void TVeyConvertBlogApi::CBANewCategory(TVeyHostRec host, TVeyUINewCategoryInfoRec request,
                                        TVeyUINewCategoryResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBANewCategoryResultRec answer;
    front->NewCategory({request.BlogId, request.Category.ParentId, request.Category.Name}, answer);
    CopyFeedStatus(*front, result.Status);
    if (result.Status.Success)
        result.CategoryId = answer.Category.CategoryId;
}
