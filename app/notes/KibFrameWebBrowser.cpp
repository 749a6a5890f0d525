/*
 * Builds one message as an HTML page and shows it in a text browser. ShowMessage makes the picture
 * folder, has MessagePage wrap the style sheet around MessageFragment's result, and gives the page
 * to the view. The fragment comes from templates whose bracketed placeholders KibFillTemplate
 * replaces with finished HTML, so the small helpers must escape service values before they get
 * there. MessagePage and MessageFragment are static and need no widget, but given a folder they
 * can write picture files into it. SetFolder has to come before ShowMessage for stored pictures to
 * be used.
 */
#include "KibFrameWebBrowser.h"

#include "DateTime.h"
#include "KibDataNotes.h"
#include "KibFrameNoteCardView.h"
#include "KibShellPolicy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The templates as the page lays a message out. Every placeholder, the
// fragments too, is filled in one pass, so no service value is read again.
const QString kMessageTemplate = QStringLiteral(
    "<div id=\"[JebTweetId]\" class=\"JebStyleQuotedTweetContentBorder "
    "JebStyleQuotedTweetContentBorderControlledWidth\" [JebCallback]><div "
    "id=\"[JebTweetId].UserInfo\" "
    "class=\"JebStyleTweetAvatarSection\" [JebCallback]>[JebAvatar]<span "
    "class=\"JebStyleTweetUsername\">"
    "[JebUserLink]</span>: <span class=\"JebStyleTweetContent\">[JebTweetContent]</span></div>"
    "<div id=\"[JebTweetId].ContentSection\" class=\"JebStyleTweetContentSection\" "
    "[JebCallback]>[JebRetweet]"
    "<div id=\"[JebTweetId].Extra\" class=\"JebStyleTweetExtraContent\" [JebCallback]><br>"
    "[JebTweetExtraContent]</div></div></div>");
const QString kRetweetTemplate = QStringLiteral(
    "<div id=\"[JebTweetId].RetweetContent\" class=\"JebStyleQuotedTweetContentBorder "
    "JebStyleQuotedTweetContentBorderRelativeWidth JebStyleRetweetContent\" "
    "[JebCallback]>[JebAvatar]<span "
    "class=\"JebStyleTweetUsername\">[JebUserLink]</span>: [JebTweetContent]<div "
    "id=\"[JebTweetId].Extra\" class=\"JebStyleTweetExtraContent JebStyleTweetExtraContentLight\" "
    "[JebCallback]><br>[JebTweetExtraContent]</div></div></div>");
// The width rules of the other engine's expression() as max- and min-width.
const QString kStyle = QStringLiteral(
    "body{font-family: Segoe Print,Trebuchet MS;} img{border: 1px solid RGB(204, 204, 204);} "
    ".JebStyleQuotedTweetContentBorder{text-align: left; color: #131313; width: 500px; "
    "line-height: 150%; background-color:  #f8f8f8; background-position: left top; "
    "background-repeat: no-repeat; margin: 0px 0px 16px -11px; padding: 24px 24px 20px 46px; "
    "display: inline-block; position: relative; z-index: 10000;} "
    ".JebStyleQuotedTweetContentBorderControlledWidth{width: auto; max-width: 610px; "
    "min-width: 400px;} .JebStyleQuotedTweetContentBorderRelativeWidth{width: 100%;} "
    ".JebStyleTweetAvatarSection{width: 100%;} .JebStyleTweetAvatar{margin-top: 0px "
    "!important; margin-right: 10px; width: 50px !important; height: 50px !important;} "
    ".JebStyleTweetUsername{margin: 0px; padding: 0px 0px 6px; font-size: 15px; font-weight: "
    "bold; line-height: 22px;} .JebStyleTweetContent{margin: 0px; padding: 0px 0px 6px; "
    "font-size: 15px; line-height: 22px;} .JebStyleTweetContent img{margin-top: 10px; "
    "max-width: 440px;} .JebStyleRetweetContent{font-size: 14px; background-color: RGB(240, "
    "240, 240); margin: 0px; padding: 37px 17px 14px 17px;} .JebStyleRetweetContent "
    "img{margin-top: 10px;} .JebStyleTweetExtraContent{color: RGB(140, 140, 140); margin: 0px; "
    "padding: 0px 0px 6px; font-size: 13px; line-height: 22px;} "
    ".JebStyleTweetExtraContentLight{color: RGB(112, 112, 112);}");

// Escaping comes first and line breaks second; the other way round the added tags would be escaped
// too and appear as text. "a<b", a newline and "c" become "a&lt;b<br>c".
QString Escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// A name linked to the person's page when that is a web page, else text.
QString UserLink(const QString& name, const QString& hint, const QString& page) {
    if (!KibIsWebAddress(page))
        return Escaped(name);
    // The address and hint sit inside quoted attributes, so they are escaped without the <br>
    // step, which is meant for element content only. The three-argument arg() fills all markers in
    // one go, so a name containing "%1" is not expanded again.
    return QStringLiteral("<a href=\"%1\" title=\"%2\">%3</a>")
        .arg(page.toHtmlEscaped(), hint.toHtmlEscaped(), Escaped(name));
}

// Joins up to two parts with a space. A time of 0 or less counts as no date, and a blank source
// name drops the "via" part even if a link is there. With neither part the result is empty.
QString ExtraLine(const QString& sourceName, const QString& sourceLink, TDateTime published) {
    QStringList parts;
    if (published > 0)
        parts.append(QStringLiteral("Published on %1")
                         .arg(Escaped(QLocale().toString(QDateTimeFromDateTime(published),
                                                         QLocale::ShortFormat))));
    if (!sourceName.trimmed().isEmpty())
        parts.append(KibIsWebAddress(sourceLink)
                         ? QStringLiteral("via <a href=\"%1\">%2</a>")
                               .arg(sourceLink.toHtmlEscaped(), Escaped(sourceName))
                         : QStringLiteral("via %1").arg(Escaped(sourceName)));
    return parts.join(u' ');
}

// The picture of the sender: the stored picture as a file of the page's
// folder (this viewer loads nothing from the network), else a web address as
// it stands, else none.
QString Avatar(const TVeyMicroBlogPostUserRec& user, const QString& folder) {
    // An empty link means "no source found yet": each step below runs only if the one before left
    // it empty, and the image tag is dropped when none filled it.
    QString link;
    if (!user.Picture.isEmpty() && !folder.isEmpty()) {
        // The file is named by the user's Id, so 7 gives "7.png", and later messages of the same
        // user write to the same file instead of adding new ones.
        const QString file = QDir(folder).filePath(QStringLiteral("%1.png").arg(user.Id));
        // The file closes when this block ends, so the bytes are written out before the page that
        // refers to them reaches the view.
        QFile out(file);
        // A picture written for an earlier message serves when this one fails.
        if ((out.open(QIODevice::WriteOnly) && out.write(user.Picture) == user.Picture.size()) ||
            QFile::exists(file))
            link = QUrl::fromLocalFile(file).toString();
    }
    if (link.isEmpty() && KibIsWebAddress(user.PictureURL))
        link = user.PictureURL;
    if (link.isEmpty())
        return {};
    // Both arguments go in with one arg() call, since a picture address may itself hold percent
    // signs followed by digits, such as "%20", which a second call would take for a marker.
    return QStringLiteral(
               "<img class=\"JebStyleTweetAvatar\" alt=\"%1\" src=\"%2\" width=\"50\" "
               "height=\"50\" align=\"left\">")
        .arg(user.DisplayName.toHtmlEscaped(), link.toHtmlEscaped());
}

}  // namespace

// Copies the text between matches and puts the value in place of each match. For "Hi [JebName]!"
// with the value "Ann", the match spans 3 to 12: "Hi " is copied, "Ann" added, from becomes 12 and
// the closing line adds "!". Only the source text is searched, never the growing output.
QString KibFillTemplate(const QString& text, const QHash<QString, QString>& values) {
    // Letters alone may follow "Jeb", and the brackets belong to the match, so the keys of the
    // hash must be written with their brackets. Being static, the pattern is built once.
    static const QRegularExpression placeholder(QStringLiteral("\\[Jeb[A-Za-z]+\\]"));
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const auto value = values.constFind(m.captured());
        // A placeholder without a value stays in the output as written, so a forgotten key shows
        // up on the page.
        out += value != values.constEnd() ? *value : m.captured();
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

TframWebBrowser::TframWebBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framWebBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("wbBrowser"));
    // Links open in the user's browser, web pages only.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    layout->addWidget(view_);
    // With link opening switched off the view stays on its page and only emits anchorClicked,
    // which makes this handler the one way out for a click.
    connect(view_, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { (void)TframNoteCardView::OpenWebLink(url.toString()); });
    // The callback is looked up at each signal, so the owner may set or replace it after
    // construction.
    connect(view_, &QTextBrowser::copyAvailable, this, [this](bool yes) {
        if (OnCopyEnabled)
            OnCopyEnabled(yes);
    });
}

// Takes effect with the next ShowMessage; the page on display is not rebuilt.
void TframWebBrowser::SetFolder(const QString& folder) {
    folder_ = folder;
}

QString TframWebBrowser::MessageFragment(const TVeyMicroBlogPostRec& post,
                                         const QString& fallbackText, const QString& folder) {
    // Asks the notes module for a person's page, using the post's service for the retweeted author
    // as well. Without the module or its hook the answer is an empty string.
    const auto homepage = [&post](const TVeyMicroBlogPostUserRec& user) {
        TdmNotes* notes = dmNotes();
        return notes && notes->Hooks.UserHomepage
                   ? notes->Hooks.UserHomepage(post.ServiceProvider, user.UserId, user.UserName,
                                               user.DisplayName)
                   : QString();
    };
    QString retweet;
    // A retweet without a server id is treated as absent, and its placeholder is then filled with
    // nothing.
    if (post.HasRetweet && !post.Retweet.ServerId.isEmpty()) {
        const TVeyMicroBlogPostRetweetRec& r = post.Retweet;
        // Html stands in when the retweet's text is blank. It is escaped like plain text, so its
        // tags appear as characters and do not become markup.
        const QString text = !r.Text.trimmed().isEmpty() ? r.Text : r.Html;
        retweet =
            KibFillTemplate(kRetweetTemplate.arg(QString(), Avatar(r.User, folder)),
                            {{QStringLiteral("[JebTweetId]"), QString::number(post.PostId)},
                             {QStringLiteral("[JebUserLink]"),
                              UserLink(r.User.DisplayName, r.User.UserName, homepage(r.User))},
                             {QStringLiteral("[JebTweetContent]"), Escaped(text)},
                             {QStringLiteral("[JebTweetExtraContent]"),
                              ExtraLine(r.SourceName, r.SourceLink, r.PostTime)}});
    }
    // Only a truly empty text gives way to the fallback; one made of spaces is kept.
    const QString text = post.Text.isEmpty() ? fallbackText : post.Text;
    return KibFillTemplate(
        kMessageTemplate,
        {{QStringLiteral("[JebCallback]"), QString()},
         {QStringLiteral("[JebAvatar]"), Avatar(post.User, folder)},
         {QStringLiteral("[JebRetweet]"), retweet},
         {QStringLiteral("[JebTweetId]"), QString::number(post.PostId)},
         {QStringLiteral("[JebUserLink]"),
          UserLink(post.User.DisplayName, post.User.UserName, homepage(post.User))},
         {QStringLiteral("[JebTweetContent]"), Escaped(text)},
         {QStringLiteral("[JebTweetExtraContent]"),
          ExtraLine(post.SourceName, post.SourceLink, post.PostTime)}});
}

QString TframWebBrowser::MessagePage(const TVeyMicroBlogPostRec& post, const QString& fallbackText,
                                     const QString& folder) {
    // Style and fragment are placed by a single arg() call. With chained calls, a "%1" or "%2"
    // inside a message would be taken for a marker and replaced.
    return QStringLiteral(
               "<html><head><style type=\"text/css\">%1</style></head><body><div "
               "id=\"JebRootSection\">%2</div></body></html>")
        .arg(kStyle, MessageFragment(post, fallbackText, folder));
}

void TframWebBrowser::ShowMessage(const TVeyMicroBlogPostRec& post, const QString& fallbackText) {
    // Avatar opens its file but creates no folders, so this must precede MessagePage. The result
    // can be ignored: if the file cannot be written and none exists, Avatar turns to the web
    // address.
    if (!folder_.isEmpty())
        (void)QDir().mkpath(folder_);
    // The page is kept as built, because the view would hand back its own rewritten HTML.
    html_ = MessagePage(post, fallbackText, folder_);
    view_->setHtml(html_);
    hasContent_ = true;
}

// hasContent_ stays true, since it tells that a message has been shown at some time, not that one
// is visible now.
void TframWebBrowser::Clear() {
    html_.clear();
    view_->clear();
}

bool TframWebBrowser::CanCopy() const {
    return view_->textCursor().hasSelection();
}

// Asks the inner view, because a click into the text gives the focus to that child and not to this
// frame.
bool TframWebBrowser::HasFocus() const {
    return view_->hasFocus();
}

void TframWebBrowser::CopySelection() {
    view_->copy();
}

void TframWebBrowser::SelectAll() {
    view_->selectAll();
}
