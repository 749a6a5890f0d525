// The tagging services and the blog-comment template.
#include "GistrelLog.h"
#include "GistrelTables.h"

#include <QDir>
#include <QFile>

namespace {

// The addresses are handed out with "%s" still in them; putting a tag in its place, with any
// encoding it needs, is left to the caller.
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

// The name is fixed, so each call for the same folder replaces the earlier page.
const char kTemplateFile[] = "BlogCommentTemplate.html";

// The page the comment browser fills. Its scripts keep one comment current
// and report it in "result"; the policy keeps the page from loading anything
// but pictures from the web, whatever a comment holds.
const char kTemplatePage[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "img-src http: https:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'unsafe-eval'\">\n"
    "<style>\n"
    "body { font-family: sans-serif; font-size: 9pt; margin: 0; padding: 4px; }\n"
    ".comment { border-bottom: 1px solid #d8d8d8; padding: 6px 4px; }\n"
    ".comment.current { background: #eef4ff; }\n"
    ".comment .head { color: #505050; margin-bottom: 4px; }\n"
    ".comment .title { font-weight: bold; color: #1a4f9c; text-decoration: none; }\n"
    ".comment .author { font-weight: bold; }\n"
    "</style>\n"
    "<script>\n"
    "var result = \"JEB_VEY_NO_SELECTED_COMMENT\";\n"
    "function jebComments() { return document.querySelectorAll(\"div.comment\"); }\n"
    "function jebCurrentIndex() {\n"
    "  var list = jebComments();\n"
    "  for (var i = 0; i < list.length; i++)\n"
    "    if (list[i].classList.contains(\"current\")) return i;\n"
    "  return -1;\n"
    "}\n"
    "function showThisElement(element) {\n"
    "  if (!element) return;\n"
    "  var list = jebComments();\n"
    "  for (var i = 0; i < list.length; i++) list[i].classList.remove(\"current\");\n"
    "  element.classList.add(\"current\");\n"
    "  element.scrollIntoView();\n"
    "  result = element.id;\n"
    "}\n"
    "function showNext() {\n"
    "  var list = jebComments();\n"
    "  var i = jebCurrentIndex();\n"
    "  if (i + 1 < list.length) showThisElement(list[i + 1]);\n"
    "}\n"
    "function showPrevious() {\n"
    "  var list = jebComments();\n"
    "  var i = jebCurrentIndex();\n"
    "  if (i > 0) showThisElement(list[i - 1]);\n"
    "}\n"
    "</script>\n"
    "</head>\n"
    "<body>\n"
    "$JEB_VEY_BC_BODY\n"
    "</body>\n"
    "</html>\n";

// Markup for one comment, returned as text with its markers unfilled, while the page itself goes
// to a file. The two depend on each other: the page's scripts find comments by "div.comment" and
// report the element's id in "result", so renaming the class or dropping the id here breaks
// selection there.
const char kCommentBlock[] =
    "<div class=\"comment\" id=\"$JEB_VEY_BC_ID\" data-index=\"$JEB_VEY_BC_INDEX\">"
    "<div class=\"head\"><a class=\"title\" href=\"$JEB_VEY_BC_PERMALINK\">$JEB_VEY_BC_TITLE</a>"
    " <span class=\"author\">$JEB_VEY_BC_AUTHOR</span> <span class=\"date\">$JEB_VEY_BC_DATE"
    "</span></div><div class=\"content\">$JEB_VEY_BC_CONTENT</div></div>\n";

}  // namespace

// Gives the services in array order and cannot fail.
bool TGistrel::GetTagProviders(TVeyTagProviderArray& Providers, QString& ErrorText) {
    Providers.clear();
    ErrorText.clear();
    for (const TVeyTagProviderRec& provider : kTagProviders)
        Providers.append(provider);
    return true;
}

// Template is set only after the page has been written, so a failed call leaves it as it was.
bool TGistrel::GetBlogCommentTemplate(const TVeyBlogCommentTemplateRequestRec& Request,
                                      TVeyBlogCommentTemplateRec& Template, QString& ErrorText) {
    ErrorText.clear();
    // An empty folder name is refused before anything is created. mkpath also creates missing
    // parents and succeeds when the folder already exists, so repeated calls work.
    if (Request.Folder.isEmpty() || !QDir().mkpath(Request.Folder)) {
        ErrorText = QStringLiteral("Unable to create the folder \"%1\".").arg(Request.Folder);
        return false;
    }
    const QString path = QDir(Request.Folder).filePath(QString::fromLatin1(kTemplateFile));
    QFile file(path);
    // These three bytes are the UTF-8 byte order mark, which must come before the first character
    // of the page to count as one.
    QByteArray content("\xEF\xBB\xBF");
    content.append(kTemplatePage);
    // Truncating keeps the tail of a longer, older file from surviving behind the new page. The
    // write is tried only once the file is open, and a partial write counts as failure just like
    // an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        ErrorText = QStringLiteral("Unable to write \"%1\".").arg(path);
        // The system's reason goes to the log only; the caller's text names just the path.
        qCWarning(lcGistrel) << "writing the comment template failed:" << file.errorString();
        return false;
    }
    // The file object closes on return and flushes its buffer, so the caller should open the path
    // only after this call has ended.
    Template.TemplatePath = path;
    Template.CommentBlock = QString::fromLatin1(kCommentBlock);
    return true;
}
