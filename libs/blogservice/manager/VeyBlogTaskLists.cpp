/*
 * Reads and creates the lists that belong to a blog account: its blogs, their categories and tags,
 * and the icons shown with them. GetBlogLists is the widest path: it asks for the account's blogs,
 * reads categories for each blog that names none, and downloads the icons last. ReadCategories
 * does the category work for it and for GetBlogCategories, and merges two different mapper calls
 * into one result. Keyword text is split here too, with a choice of separator that depends on the
 * engine kind. Steps that read categories per blog may change the task's host record, so the
 * mapper has to be given the host again before the next call.
 */
#include "JebLibUtils.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"
#include "VeyTypeApiMapper.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// The one error code that ReadCategories takes as "this blog has no categories" and not as a
// failed read.
constexpr int32_t kErrorNotSupported = 128;
constexpr int32_t kEngineKindWebDiary = 2030;
constexpr int32_t kBlogTypeWebDiary = 83;

// For these engine kinds a text without a comma is one keyword, so "red wine" stays whole and is
// not split at the space.
bool SplitsAtCommaOnly(int32_t engineKind) {
    switch (engineKind) {
        case 12:
        case 81:
        case 82:
        case 83:
        case 84:
        case 92:
        case 109:
        case 2001:
            return true;
        default:
            return false;
    }
}

QString CleanKeyword(QString keyword) {
    keyword = keyword.trimmed();
    // The length test keeps a lone quote character as it is, since it both starts and ends with a
    // quote. One pair is taken off at most, and the text inside is trimmed again.
    if (keyword.size() >= 2 && keyword.startsWith(QLatin1Char('"')) &&
        keyword.endsWith(QLatin1Char('"')))
        keyword = keyword.mid(1, keyword.size() - 2).trimmed();
    return keyword;
}

// One walk over the text: a quote that opens a keyword holds separators
// until the quote that closes it (followed by the separator or the end).
QStringList SplitOnce(const QString& text, QChar separator) {
    QStringList parts;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The walk goes one step past the last character, so that the final part is appended by the
    // same branch as the others.
    while (i <= n) {
        if (i < n && i == start && text[i] == QLatin1Char('"')) {
            qsizetype close = -1;
            for (qsizetype j = i + 1; j < n; ++j) {
                // A quote inside the keyword does not close it unless the separator or the end
                // follows at once.
                if (text[j] == QLatin1Char('"') && (j + 1 == n || text[j + 1] == separator)) {
                    close = j;
                    break;
                }
            }
            if (close >= 0) {
                parts.append(text.mid(start, close + 1 - start));
                // Steps over the closing quote and the separator. In "a,b",c with the first part
                // quoted, the quote closes at 4 and the next part starts at 6. A quote that closes
                // at the very end puts i past n, so no empty part is added.
                start = close + 2;
                i = start;
                continue;
            }
        }
        // An opening quote that is never closed also lands here and is treated as an ordinary
        // character.
        if (i == n || text[i] == separator) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    QStringList keywords;
    for (const QString& part : parts) {
        const QString keyword = CleanKeyword(part);
        // Empty parts are dropped, so "a,,b" gives two keywords and a blank text gives none.
        if (!keyword.isEmpty())
            keywords.append(keyword);
    }
    return keywords;
}

// Gives the path of the downloaded file, or an empty string when anything fails. An icon is
// optional, so a failure goes only to the debug log and never into the caller's status.
QString DownloadInto(IVeyBlogApiMapper& mapper, const QString& url, const QString& fileName) {
    if (QUrl(url).host().isEmpty())
        return {};
    const QString folder = TJebLibUtils::CreateTempName(QStringLiteral("KIB"), true);
    if (folder.isEmpty())
        return {};
    QString path = QDir(folder).filePath(fileName);
    TVeyExecutionStatusRec status;
    mapper.DownloadFileA(url, path, status);
    // A success status alone is not enough; the file has to be there before its path is given out.
    if (!status.Success || !QFile::exists(path)) {
        qCDebug(lcOskelle, "No icon from %s: %s", qPrintable(url), qPrintable(status.ErrorMessage));
        return {};
    }
    return path;
}

// The icon is looked for next to the XML-RPC script: an endpoint path of "/blog/xmlrpc.php" gives
// "/blog/SorvellAlert.png" on the same host and port.
QString AlertIconURL(const TVeyHostRec& host) {
    const TVeyEndPointRec& first = host.EndPoints[0];
    QString url = TJebLibUtils::BuildHostURL(host.HostName, first.Path, first.Port, first.SSL);
    return url.replace(QStringLiteral("xmlrpc.php"), QStringLiteral("SorvellAlert.png"),
                       Qt::CaseInsensitive);
}

}  // namespace

namespace VeyTaskOps {

// Tries comma, semicolon and space in turn and stops at the first that does not leave exactly one
// keyword. "red wine; beer" has no comma and gives two keywords at the semicolon, so the space
// inside "red wine" is never split. An empty text gives no keywords and returns at the first test.
QStringList SplitKeywords(const QString& text, int32_t engineKind) {
    QStringList keywords = SplitOnce(text, QLatin1Char(','));
    if (SplitsAtCommaOnly(engineKind) || keywords.size() != 1)
        return keywords;
    keywords = SplitOnce(text, QLatin1Char(';'));
    if (keywords.size() != 1)
        return keywords;
    return SplitOnce(text, QLatin1Char(' '));
}

QString JoinKeywords(const QStringList& keywords) {
    return keywords.join(QLatin1Char(','));
}

QString SiteIconURL(const TVeyHostRec& host) {
    QString name;
    QString path;
    int port = 0;
    bool ssl = false;
    // The blog's own address is preferred; only when it cannot be parsed do the host name and the
    // first endpoint stand in.
    if (!TJebLibUtils::ParseHostURL(host.BlogURL, name, path, port, ssl)) {
        const TVeyEndPointRec& first = host.EndPoints[0];
        name = host.HostName;
        port = first.Port;
        ssl = first.SSL;
    }
    // Port 0 means none was named, so the scheme's default is used.
    if (port == 0)
        port = ssl ? 443 : 80;
    return TJebLibUtils::GetFaviconURL(name, port, ssl);
}

// Two calls feed the result, and the status is that of the second; the first call's status is
// returned only when the task stops in between. Categories from the first call stay in the result
// even when the second one fails, so callers have to look at Status and Supported as well as the
// list.
TVeyCategoryRead ReadCategories(IVeyBlogApiMapper& mapper, const TVeyTaskContext& task,
                                const QString& blogID, const QString& blogURL) {
    TVeyCategoryRead read;
    const TVeyUIGetBlogListCategoriesInfoRec request{blogID, blogURL};
    TVeyUIGetBlogListCategoriesResultRec first;
    mapper.GetCategories(request, 0, first, 0);
    if (first.Status.Success)
        for (const TJebWPCategoryInfoRec& c : first.Categories)
            read.Categories.append({c.CategoryId, c.CategoryName, QStringLiteral("0"), 0});
    read.Status = first.Status;
    if (task.Terminated())
        return read;
    TVeyUIGetBlogListCategoriesResultRec second;
    mapper.GetBlogListCategories(request, 0, second, 0);
    read.Status = second.Status;
    read.Text = second.Text;
    if (!second.Status.Success) {
        // Any other error leaves Supported at 1, which lets the import tell a blog without
        // categories from a failed read.
        if (second.Status.ErrorCode == kErrorNotSupported)
            read.Supported = 0;
        return read;
    }
    // With nothing from the first call, the second one supplies the whole result, and only then
    // are the parent ids and the tags taken.
    if (!first.Status.Success || first.Categories.isEmpty()) {
        read.Categories.clear();
        for (const TJebWPCategoryInfoRec& c : second.Categories)
            read.Categories.append({c.CategoryId, c.CategoryName, c.ParentId, 0});
        read.Tags.clear();
        for (const TVeyLumivoTagItemRec& tag : second.Tags)
            read.Tags.append({tag.Text3, tag.Text1});
        return read;
    }
    // Both calls gave an answer: the second list is added behind the first, with parent id "0"
    // throughout.
    for (const TJebWPCategoryInfoRec& c : second.Categories)
        read.Categories.append({c.CategoryId, c.CategoryName, QStringLiteral("0"), 0});
    return read;
}

void GetBlogCategories(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                       const TVeyTaskGetBlogCategoriesRec&,
                       TVeyTaskGetBlogListCategoriesCompleteRec& record) {
    // The lists are handed on whatever the status says, so a failed read can still carry
    // categories from the first of the two calls.
    TVeyCategoryRead read = ReadCategories(mapper, task, task.Host.BlogText, {});
    record.Header.Status = read.Status;
    record.Supported = read.Supported;
    record.Categories = std::move(read.Categories);
    record.Tags = std::move(read.Tags);
}

void GetBlogLists(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  TVeyTaskGetBlogListCompleteRec& record) {
    TVeyUIGetBlogListsResultRec result;
    mapper.GetUsersBlogs(0, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    // The name the user logs in with goes before the one the server reports.
    record.UserName = task.Host.UserName.isEmpty() ? result.Text1 : task.Host.UserName;
    for (const TVeyBloggerGetUsersBlogsItemResultRec& item : result.Blogs) {
        TVeyBlogListInfoRec blog;
        blog.PageTemplates = item.PageTemplates;
        blog.BlogID = item.BlogId;
        // Every entry needs an id: the XML-RPC address is tried first, then the blog's address,
        // then a fixed word.
        if (blog.BlogID.isEmpty())
            blog.BlogID = !item.XmlRpcURL.isEmpty() ? item.XmlRpcURL
                          : !item.URL.isEmpty()     ? item.URL
                                                    : QStringLiteral("lumivo");
        blog.URL = item.URL;
        // Category names that came with the blog list save the two extra calls per blog.
        if (!item.TextList1.isEmpty()) {
            for (const QString& name : item.TextList1)
                blog.Categories.append({QString(), name, QString(), 0});
        } else if (!task.Terminated()) {
            if (!item.XmlRpcURL.isEmpty()) {
                // Each blog can have its own endpoint, so it must be set and given to the mapper
                // before the categories are read. Host is a reference to the task's record, so the
                // change outlasts this blog and also reaches the icon steps below.
                SetHostEndPoints(item.XmlRpcURL, task.Host.HostName, task.Host.EndPoints);
                mapper.SetHost(task.Host);
            }
            const TVeyCategoryRead read = ReadCategories(mapper, task, blog.BlogID, item.URL);
            // A blog whose categories cannot be read still goes into the list, just without them.
            if (read.Status.Success) {
                blog.Categories = read.Categories;
                blog.Tags = read.Tags;
                if (blog.URL.isEmpty())
                    blog.URL = read.Text;
            }
        }
        for (const QString& label : item.TextList2)
            blog.Labels.append({label});
        // Appended after the tags of the category read, which would otherwise overwrite these.
        for (const QString& tag : item.Tags)
            blog.Tags.append({tag, QString()});
        blog.Name = item.BlogName;
        blog.EndPointURL = item.XmlRpcURL;
        blog.FurtherText = item.FurtherText;
        blog.Flag = item.BlogType;
        record.Blogs.append(blog);
    }
    const QString iconURL = !result.Text2.isEmpty() ? result.Text2 : SiteIconURL(task.Host);
    record.SiteIcon = DownloadInto(mapper, iconURL, QStringLiteral("favicon.ico"));
    // Either mark is enough, the engine kind or the blog type; other hosts are not asked for this
    // icon.
    if (task.Host.HostKind == kEngineKindWebDiary || task.Host.HostId == kBlogTypeWebDiary)
        record.AlertIcon =
            DownloadInto(mapper, AlertIconURL(task.Host), QStringLiteral("SorvellAlert.png"));
    // The blog list itself has arrived by now, so failed category reads or icon downloads do not
    // make the task fail.
    if (!task.Terminated())
        record.Header.Status = {true, 0, {}, {}};
}

void AddBlogListCategory(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                         const TKibTaskAddBlogListCategoryInfoRec& request,
                         TKibTaskAddBlogListCategoryCompleteRec& record) {
    // Set before the call, so that a failed completion still says which category of which blog it
    // was about.
    record.BlogServerID = task.Host.BlogText;
    record.CategoryName = request.Name;
    TVeyUINewCategoryInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.Category.Name = request.Name;
    info.Category.ParentId = QStringLiteral("0");
    TVeyUINewCategoryResultRec result;
    mapper.NewCategory(info, 0, result, 0);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.CategoryID = result.CategoryId;
}

// Makes the same mapper call as AddBlogListCategory but sends a description too. The completion
// carries the blog id of the request, while the server is given the id from the host record.
void NewCategory(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TKibTaskNewCategoryInfoRec& request,
                 TKibTaskNewCategoryCompleteRec& record) {
    record.AccountID = request.Blog.BlogID;
    TVeyUINewCategoryInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.Category.Name = request.Name;
    info.Category.ParentId = QStringLiteral("0");
    info.Category.Description = request.Description;
    TVeyUINewCategoryResultRec result;
    mapper.NewCategory(info, 0, result, 0);
    record.Header.Status = result.Status;
    // The new id exists only when the server created the category; after a failure the field is
    // left alone.
    if (result.Status.Success)
        record.CategoryID = result.CategoryId;
}

}  // namespace VeyTaskOps
