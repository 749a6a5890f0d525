// The tagging services and the blog-comment template.
#include "GistrelLog.h"
#include "GistrelTables.h"

#include <QDir>
#include <QFile>

namespace {

const TVeyTagProviderRec kTagProviders[] = {
    {1, QStringLiteral("WordPress.com"), QStringLiteral("https://wordpress.com/tag/%s"),
     QStringLiteral("WordPress.com Tags")},
    {2, QStringLiteral("Tumblr"), QStringLiteral("https://www.tumblr.com/tagged/%s"),
     QStringLiteral("Tumblr Tags")},
    {3, QStringLiteral("Flickr"), QStringLiteral("https://www.flickr.com/photos/tags/%s"),
     QStringLiteral("Flickr Tags")},
    {4, QStringLiteral("Medium"), QStringLiteral("https://medium.com/tag/%s"),
     QStringLiteral("Medium Tags")},
    {5, QStringLiteral("Mastodon"), QStringLiteral("https://mastodon.social/tags/%s"),
     QStringLiteral("Mastodon Tags")},
    {6, QStringLiteral("Pinterest"), QStringLiteral("https://www.pinterest.com/search/pins/?q=%s"),
     QStringLiteral("Pinterest Tags")},
    {7, QStringLiteral("Instagram"), QStringLiteral("https://www.instagram.com/explore/tags/%s/"),
     QStringLiteral("Instagram Tags")},
};

const char kTemplateFile[] = "BlogCommentTemplate.html";

// The page the comment browser fills; its scripts come with the browser.
const char kTemplatePage[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<style>\n"
    "body { font-family: sans-serif; font-size: 9pt; margin: 0; padding: 4px; }\n"
    ".comment { border-bottom: 1px solid #d8d8d8; padding: 6px 2px; }\n"
    ".comment .head { color: #505050; margin-bottom: 4px; }\n"
    ".comment .author { font-weight: bold; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<div id=\"comments\"></div>\n"
    "</body>\n"
    "</html>\n";

const char kCommentBlock[] =
    "<div class=\"comment\"><div class=\"head\"><span class=\"author\">%AUTHOR%</span> "
    "<span class=\"date\">%DATE%</span></div><div class=\"content\">%CONTENT%</div></div>";

}  // namespace

bool TGistrel::GetTagProviders(TVeyTagProviderArray& Providers, QString& ErrorText) {
    Providers.clear();
    ErrorText.clear();
    for (const TVeyTagProviderRec& provider : kTagProviders)
        Providers.append(provider);
    return true;
}

bool TGistrel::GetBlogCommentTemplate(const TVeyBlogCommentTemplateRequestRec& Request,
                                      TVeyBlogCommentTemplateRec& Template, QString& ErrorText) {
    ErrorText.clear();
    if (Request.Folder.isEmpty() || !QDir().mkpath(Request.Folder)) {
        ErrorText = QStringLiteral("Unable to create the folder \"%1\".").arg(Request.Folder);
        return false;
    }
    const QString path = QDir(Request.Folder).filePath(QString::fromLatin1(kTemplateFile));
    QFile file(path);
    QByteArray content("\xEF\xBB\xBF");
    content.append(kTemplatePage);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        ErrorText = QStringLiteral("Unable to write \"%1\".").arg(path);
        qCWarning(lcGistrel) << "writing the comment template failed:" << file.errorString();
        return false;
    }
    Template.TemplatePath = path;
    Template.CommentBlock = QString::fromLatin1(kCommentBlock);
    return true;
}
