/*
 * Loads blog comments from the store into three in-memory tables and turns them into an HTML page
 * on disk. LoadRows fills the tree, LoadTree adds post counts, LoadNodePosts lists the posts of
 * the focused tree row, and LoadPostComments lists the comments of the focused post. The last two
 * read the current row of the table before them, so the order matters. FillBlock then puts one
 * comment into the template's block, with its markup rebuilt from a list of allowed elements and
 * its other texts escaped, and WritePage saves the result.
 */
#include "KibDataBlogCommentBrowser.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HtmlTokenizer.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogPostIntf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// Plain formatting; anything else is dropped with its tags (its text stays).
const QSet<QString>& AllowedElements() {
    // Names are in lower case and the lookup is case-sensitive, so it relies on TagName arriving
    // in lower case.
    static const QSet<QString> set = {
        "a",     "abbr",  "b",      "big",    "blockquote", "br",  "caption", "cite",
        "code",  "dd",    "del",    "div",    "dl",         "dt",  "em",      "h1",
        "h2",    "h3",    "h4",     "h5",     "h6",         "hr",  "i",       "img",
        "ins",   "kbd",   "li",     "ol",     "p",          "pre", "q",       "s",
        "small", "span",  "strike", "strong", "sub",        "sup", "table",   "tbody",
        "td",    "tfoot", "th",     "thead",  "tr",         "tt",  "u",       "ul"};
    return set;
}

// Elements whose content is not text for the reader, dropped whole.
const QSet<QString>& DroppedWithContent() {
    static const QSet<QString> set = {"script", "style",   "iframe",   "frame",    "frameset",
                                      "object", "embed",   "applet",   "noscript", "template",
                                      "svg",    "math",    "textarea", "select",   "title",
                                      "head",   "noembed", "noframes", "xmp",      "plaintext"};
    return set;
}

const QSet<QString>& VoidElements() {
    static const QSet<QString> set = {"br", "hr", "img"};
    return set;
}

// An empty result tells StartTag to leave the attribute out. That covers event handlers, style and
// every other name not listed here.
QString AllowedAttribute(const QString& tag, const THtmlAttribute& attribute) {
    const QString& name = attribute.Name;
    if (name == u"title" || name == u"alt")
        return attribute.Value;
    if (tag == u"a" && name == u"href") {
        const QString web = WebAddressOnly(attribute.Value);
        if (!web.isEmpty())
            return web;
        // WebAddressOnly gives nothing for mail addresses, as they have no host, so mailto is
        // tested apart. A relative link has no scheme and is dropped.
        const QUrl url(attribute.Value.trimmed());
        return url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0 ? url.toString()
                                                                         : QString();
    }
    if (tag == u"img" && name == u"src")
        return WebAddressOnly(attribute.Value);
    if (tag == u"img" && (name == u"width" || name == u"height")) {
        bool number = false;
        // The parsed number is written back, not the source text: " 120 " becomes 120, while 50%,
        // 0 and -5 are dropped.
        const int value = attribute.Value.trimmed().toInt(&number);
        return number && value > 0 ? QString::number(value) : QString();
    }
    if ((tag == u"td" || tag == u"th") && (name == u"colspan" || name == u"rowspan")) {
        bool number = false;
        const int value = attribute.Value.trimmed().toInt(&number);
        return number && value > 0 ? QString::number(value) : QString();
    }
    return {};
}

// The tag is built anew from checked parts. Attribute names go out unescaped, which holds because
// AllowedAttribute gives a value only for a few fixed names.
QString StartTag(const THtmlPiece& piece) {
    QString out = u'<' + piece.TagName;
    for (const THtmlAttribute& attribute : piece.Attributes) {
        const QString value = AllowedAttribute(piece.TagName, attribute);
        if (value.isEmpty())
            continue;
        out += u' ' + attribute.Name + QStringLiteral("=\"") + EscapeHtmlText(value) + u'"';
    }
    if (piece.TagName == u"a")
        out += QStringLiteral(" rel=\"nofollow noreferrer\"");
    return out + u'>';
}

}  // namespace

QString EscapeHtmlText(const QString& text) {
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the single quote alone. Replacing it first would not do, as the
    // ampersand of the new entity would then be escaped again.
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

// Accepts absolute http and https addresses and gives them back percent-encoded. A relative
// address fails the host test, an ftp one the scheme test.
QString WebAddressOnly(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" ? url.toString(QUrl::FullyEncoded) : QString();
}

// Either the whole hash comes back unchanged or nothing: 40 hexadecimal digits pass, 39 do not.
// GetShowCommentScript and FillBlock put the result into a script and a page without further
// escaping.
QString CommentHashOnly(const QString& hash) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{40}$"));
    return pattern.match(hash).hasMatch() ? hash : QString();
}

// Walks the tokenizer's pieces once and writes a new text from them. Outside a dropped element an
// unknown tag vanishes but its text stays, text is escaped, and every element put on the open list
// is closed again within the result.
QString SanitizeCommentHtml(const QString& html) {
    THtmlDocument document;
    document.LoadText(html);
    if (!document.Refusal().isEmpty()) {
        // The reader sees why the comment is missing instead of nothing.
        qCWarning(lcCore) << "a comment was not shown:" << document.Refusal();
        return QStringLiteral("<p><i>") + EscapeHtmlText(document.Refusal()) +
               QStringLiteral("</i></p>");
    }
    QString out;
    QStringList open;  // allowed elements written and not closed yet
    QString dropping;  // the element whose content is being dropped
    int dropDepth = 0;
    for (const THtmlPiece& piece : document.Pieces()) {
        // While an element is dropped, only start and end tags of the same name count. In svg,
        // svg, /svg, x, /svg, y the depth goes 1, 2, 1, 0, so x is lost and y is written. Without
        // an end tag the rest of the comment is dropped.
        if (!dropping.isEmpty()) {
            if (piece.Kind == THtmlPieceKind::StartTag && piece.TagName == dropping &&
                !piece.SelfClosed)
                ++dropDepth;
            if (piece.Kind == THtmlPieceKind::EndTag && piece.TagName == dropping &&
                --dropDepth == 0)
                dropping.clear();
            continue;
        }
        switch (piece.Kind) {
            case THtmlPieceKind::StartTag:
                if (DroppedWithContent().contains(piece.TagName)) {
                    // A self-closed element has no content and no end tag to come, so entering the
                    // drop state for it would lose all that follows.
                    if (!piece.SelfClosed) {
                        dropping = piece.TagName;
                        dropDepth = 1;
                    }
                } else if (AllowedElements().contains(piece.TagName)) {
                    out += StartTag(piece);
                    if (!VoidElements().contains(piece.TagName))
                        open.append(piece.TagName);
                }
                break;
            case THtmlPieceKind::EndTag: {
                // An end tag with no open partner, such as one for br, is ignored; writing it
                // could close an element of the surrounding page.
                const qsizetype at = open.lastIndexOf(piece.TagName);
                if (at < 0)
                    break;
                // Close what the page left open inside it, so that no
                // element reaches past this one.
                while (open.size() > at) {
                    // With b and i open, an end tag for b writes the ends of i and then b; a later
                    // end tag for i finds nothing.
                    out += QStringLiteral("</") + open.takeLast() + u'>';
                }
                break;
            }
            case THtmlPieceKind::Text:
                if (!DroppedWithContent().contains(piece.TagName))
                    out += EscapeHtmlText(piece.Text);
                break;
            case THtmlPieceKind::Title:
            case THtmlPieceKind::Comment:
                break;
        }
    }
    // What is still open is closed innermost first, so one comment cannot spread its formatting
    // over the blocks after it.
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}

TdmBlogCommentBrowser::TdmBlogCommentBrowser() {
    DefineTables();
    // A missing template is only logged here, so the tables stay usable; WritePage throws once a
    // page is asked for with no TemplatePath.
    if (!dmResourceManager() || !dmResourceManager()->GetBlogCommentTemplate(template_))
        qCWarning(lcCore) << "the comment browser has no page template";
}

TdmBlogCommentBrowser::TdmBlogCommentBrowser(TKibBlogCommentTemplateRec Template)
    : template_(std::move(Template)) {
    DefineTables();
}

TdmBlogCommentBrowser::~TdmBlogCommentBrowser() = default;

void TdmBlogCommentBrowser::DefineTables() {
    TClientDataSet& tree = cdsAllComments;
    tree.AddField(QStringLiteral("ID"), TFieldType::Integer);
    tree.AddField(QStringLiteral("NAME"), TFieldType::String, 50);
    tree.AddField(QStringLiteral("PID"), TFieldType::Integer);
    tree.AddField(QStringLiteral("TABLETYPE"), TFieldType::Integer);
    tree.AddField(QStringLiteral("PostCount"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    tree.AddField(QStringLiteral("NameWithCount"), TFieldType::String, 100,
                  TFieldKind::InternalCalc);
    tree.CreateDataSet();
    // Types 2 and 4 are shown by name alone, the others with a count: News with PostCount 3
    // becomes News (3).
    tree.SetTableOnCalcFields([](TClientDataSet& ds) {
        const int type = ds.FieldByName(QStringLiteral("TABLETYPE")).AsInteger();
        const QString name = ds.FieldByName(QStringLiteral("NAME")).AsString();
        ds.FieldByName(QStringLiteral("NameWithCount"))
            .SetAsString(
                type == 2 || type == 4
                    ? name
                    : QStringLiteral("%1 (%2)").arg(
                          name, QString::number(
                                    ds.FieldByName(QStringLiteral("PostCount")).AsInteger())));
    });

    TClientDataSet& posts = cdsPostList;
    posts.AddField(QStringLiteral("DBPostId"), TFieldType::Integer);
    posts.AddField(QStringLiteral("ServerPostId"), TFieldType::String, 50);
    posts.AddField(QStringLiteral("DBBlogListId"), TFieldType::Integer);
    posts.AddField(QStringLiteral("PublishDate"), TFieldType::DateTime);
    posts.AddField(QStringLiteral("PostTitle"), TFieldType::String, 100);
    posts.AddField(QStringLiteral("CommentCount"), TFieldType::Integer);
    posts.AddField(QStringLiteral("TitleWithCount"), TFieldType::String, 150,
                   TFieldKind::InternalCalc);
    posts.CreateDataSet();
    posts.SetTableOnCalcFields([](TClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("TitleWithCount"))
            .SetAsString(QStringLiteral("%1 (%2)").arg(
                ds.FieldByName(QStringLiteral("PostTitle")).AsString(),
                QString::number(ds.FieldByName(QStringLiteral("CommentCount")).AsInteger())));
    });

    TClientDataSet& comments = cdsCommentList;
    comments.AddField(QStringLiteral("DBCommentId"), TFieldType::Integer);
    comments.AddField(QStringLiteral("ServerCommentId"), TFieldType::String, 100);
    comments.AddField(QStringLiteral("ServerCommentIdHash"), TFieldType::String, 40);
    comments.AddField(QStringLiteral("Title"), TFieldType::String, 100);
    comments.AddField(QStringLiteral("Author"), TFieldType::String, 100);
    comments.AddField(QStringLiteral("CommentDate"), TFieldType::DateTime);
    comments.AddField(QStringLiteral("CommentLink"), TFieldType::String);
    comments.AddField(QStringLiteral("Content"), TFieldType::String);
    comments.AddField(QStringLiteral("DBPostId"), TFieldType::Integer);
    comments.AddField(QStringLiteral("IsRead"), TFieldType::Boolean);
    comments.CreateDataSet();
}

namespace {

IPtr<ILannixBlogPost> Posts() {
    IPtr<ILannixBlogPost> posts;
    if (LannixRoot())
        LannixRoot()->GetBlogPost(posts.put());
    return posts;
}

// Keeps a cursor's views still while it is changed, on every path.
}  // namespace

// The store is read before the table is emptied. With no store, rows has nothing in it and the
// tree ends up empty.
void TdmBlogCommentBrowser::LoadRows() {
    TVeyCommentTreeArray rows;
    TJovExecResultRec result;
    if (IPtr<ILannixBlogPost> posts = Posts())
        posts->GetCommentTree(rows, result);
    if (result.Result != 0)
        qCWarning(lcCore) << "the comment tree could not be read:" << result.Error.ErrorMessage;
    TKibControlsOff off(cdsAllComments);
    cdsAllComments.EmptyDataSet();
    for (const TVeyCommentTreeRec& row : rows) {
        cdsAllComments.Append();
        cdsAllComments.FieldByName(QStringLiteral("ID")).SetAsInteger(row.Id);
        cdsAllComments.FieldByName(QStringLiteral("NAME")).SetAsString(row.Name.left(50));
        cdsAllComments.FieldByName(QStringLiteral("PID")).SetAsInteger(row.Pid);
        cdsAllComments.FieldByName(QStringLiteral("TABLETYPE")).SetAsInteger(row.TableType);
        cdsAllComments.FieldByName(QStringLiteral("PostCount")).SetAsInteger(0);
        cdsAllComments.Post();
    }
    cdsAllComments.First();
}

// Counts the posts again for the rows already in the tree; new or removed rows need LoadRows.
void TdmBlogCommentBrowser::Reload() {
    TKibControlsOff off(cdsAllComments);
    LoadTree();
}

void TdmBlogCommentBrowser::LoadTree() {
    TClientDataSet& t = cdsAllComments;
    if (t.IsEmpty())
        return;
    // The walk below moves the cursor, and the focused row decides which posts are listed, so it
    // is put back at the end.
    const TBookmark mark = t.GetBookmark();
    TKibControlsOff off(t);
    IPtr<ILannixBlogPost> posts = Posts();
    for (t.First(); !t.Eof(); t.Next()) {
        const int type = t.FieldByName(QStringLiteral("TABLETYPE")).AsInteger();
        if (type != 5 && type != 3)
            continue;
        // Starts at 0 for each row, so without a store every counted row is written as 0 instead
        // of keeping its old number.
        int32_t count = 0;
        TJovExecResultRec result;
        if (posts) {
            posts->GetCommentPostCount(static_cast<uint8_t>(filter_),
                                       t.FieldByName(QStringLiteral("ID")).AsInteger(), count,
                                       result);
        }
        t.Edit();
        t.FieldByName(QStringLiteral("PostCount")).SetAsInteger(count);
        t.Post();
    }
    if (t.BookmarkValid(mark))
        t.GotoBookmark(mark);
}

void TdmBlogCommentBrowser::FocusFirstOfType() {
    if (!cdsAllComments.Locate(QStringLiteral("TABLETYPE"), 5))
        (void)cdsAllComments.Locate(QStringLiteral("TABLETYPE"), 3);
}

void TdmBlogCommentBrowser::FocusNode(int32_t Id) {
    // The two kinds add up to 8, so 8 - type is the other one: Id 1 looks for 3 and then 5,
    // another Id for 5 and then 3.
    const int type = Id == 1 ? 3 : 5;
    // A group without a child of the expected kind goes to its other kind,
    // so that the focus never stays on a group.
    if (!cdsAllComments.Locate(QStringLiteral("PID;TABLETYPE"), QVariantList{Id, type}))
        (void)cdsAllComments.Locate(QStringLiteral("PID;TABLETYPE"), QVariantList{Id, 8 - type});
}

// The result is the ID of the focused tree row, given only for types 2 and 4; other rows and an
// empty tree give 0.
int32_t TdmBlogCommentBrowser::GetFocusedPostId() {
    TClientDataSet& t = cdsAllComments;
    if (t.IsEmpty())
        return 0;
    const int type = t.FieldByName(QStringLiteral("TABLETYPE")).AsInteger();
    return type == 2 || type == 4 ? t.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

void TdmBlogCommentBrowser::LoadNodePosts() {
    TVeySimpleCommentPostListArray found;
    TClientDataSet& t = cdsAllComments;
    if (!t.IsEmpty()) {
        const int type = t.FieldByName(QStringLiteral("TABLETYPE")).AsInteger();
        const int32_t id = t.FieldByName(QStringLiteral("ID")).AsInteger();
        TJovExecResultRec result;
        IPtr<ILannixBlogPost> posts = Posts();
        // Types 2 and 4 ask for a whole group, 3 and 5 for a single row. For another type found
        // stays empty, and the old posts are cleared all the same.
        if (posts && (type == 2 || type == 4))
            posts->GetGroupCommentPosts(id, static_cast<uint8_t>(filter_), found, result);
        else if (posts && (type == 3 || type == 5))
            posts->GetRowCommentPosts(id, static_cast<uint8_t>(filter_), found, result);
    }
    TKibControlsOff off(cdsPostList);
    cdsPostList.EmptyDataSet();
    for (const TVeySimpleCommentPostListRec& rec : found) {
        cdsPostList.Append();
        cdsPostList.FieldByName(QStringLiteral("DBPostId")).SetAsInteger(rec.Post.PostId);
        cdsPostList.FieldByName(QStringLiteral("ServerPostId")).SetAsString(rec.Post.ServerPostId);
        cdsPostList.FieldByName(QStringLiteral("DBBlogListId")).SetAsInteger(rec.Post.BlogId);
        cdsPostList.FieldByName(QStringLiteral("PublishDate"))
            .SetValue(IsNoDateTime(rec.Post.PublishDate) ? QVariant()
                                                         : QVariant(rec.Post.PublishDate));
        cdsPostList.FieldByName(QStringLiteral("PostTitle")).SetAsString(rec.Post.PostTitle);
        cdsPostList.FieldByName(QStringLiteral("CommentCount")).SetAsInteger(rec.CommentCount);
        cdsPostList.Post();
    }
    cdsPostList.First();
}

// Takes the focused row of cdsPostList, so LoadNodePosts must have run. Returns the number of
// comments; 0 also covers an empty post list and an absent store.
int TdmBlogCommentBrowser::LoadPostComments() {
    TVeyIncomingCommentArray found;
    if (!cdsPostList.IsEmpty()) {
        TJovExecResultRec result;
        if (IPtr<ILannixBlogPost> posts = Posts())
            posts->GetIncomingComments(
                cdsPostList.FieldByName(QStringLiteral("DBPostId")).AsInteger(), found, result);
    }
    TKibControlsOff off(cdsCommentList);
    TClientDataSet& c = cdsCommentList;
    c.EmptyDataSet();
    for (const TVeyIncomingCommentRec& rec : found) {
        c.Append();
        c.FieldByName(QStringLiteral("DBCommentId")).SetAsInteger(rec.CommentId);
        c.FieldByName(QStringLiteral("ServerCommentId")).SetAsString(rec.ServerCommentId);
        c.FieldByName(QStringLiteral("ServerCommentIdHash")).SetAsString(rec.ServerCommentIdHash);
        c.FieldByName(QStringLiteral("Title")).SetAsString(rec.Title);
        c.FieldByName(QStringLiteral("Author")).SetAsString(rec.Author);
        c.FieldByName(QStringLiteral("CommentDate"))
            .SetValue(IsNoDateTime(rec.CommentDate) ? QVariant() : QVariant(rec.CommentDate));
        c.FieldByName(QStringLiteral("CommentLink")).SetAsString(rec.CommentLink);
        c.FieldByName(QStringLiteral("Content")).SetAsString(rec.Content);
        c.FieldByName(QStringLiteral("DBPostId")).SetAsInteger(rec.PostId);
        c.FieldByName(QStringLiteral("IsRead")).SetAsBoolean(rec.IsRead);
        c.Post();
    }
    c.First();
    return static_cast<int>(found.size());
}

// The result tells whether the cursor stood at the edge before the step, not where it ended. With
// 3 rows and forward steps, row 2 moves to 3 and gives false; row 3 gives true and goes to 1 with
// Wrap or stays without. An empty table gives false.
bool TdmBlogCommentBrowser::Step(TClientDataSet& ds, bool Forward, bool Wrap) {
    if (ds.IsEmpty())
        return false;
    const bool atEdge = Forward ? ds.RecNo() == ds.RecordCount() : ds.RecNo() == 1;
    if (atEdge && Wrap) {
        if (Forward)
            ds.First();
        else
            ds.Last();
    } else if (!atEdge) {
        if (Forward)
            ds.Next();
        else
            ds.Prior();
    }
    return atEdge;
}

void TdmBlogCommentBrowser::FirstComment() {
    cdsCommentList.First();
}
void TdmBlogCommentBrowser::FirstPost() {
    cdsPostList.First();
}
void TdmBlogCommentBrowser::LastComment() {
    cdsCommentList.Last();
}
void TdmBlogCommentBrowser::LastPost() {
    cdsPostList.Last();
}
bool TdmBlogCommentBrowser::NextComment(bool Wrap) {
    return Step(cdsCommentList, true, Wrap);
}
bool TdmBlogCommentBrowser::NextPost(bool Wrap) {
    return Step(cdsPostList, true, Wrap);
}
bool TdmBlogCommentBrowser::PriorComment(bool Wrap) {
    return Step(cdsCommentList, false, Wrap);
}
bool TdmBlogCommentBrowser::PriorPost(bool Wrap) {
    return Step(cdsPostList, false, Wrap);
}

void TdmBlogCommentBrowser::FocusComment(const QString& Hash) {
    if (Hash == QLatin1StringView(kNoSelectedComment) || Hash.isEmpty()) {
        cdsCommentList.First();
        return;
    }
    TLocateOptions options;
    // CommentHashOnly accepts both letter cases, so the same hash may arrive written either way.
    options.CaseInsensitive = true;
    (void)cdsCommentList.Locate(QStringLiteral("ServerCommentIdHash"), Hash, options);
}

// An empty script means there is nothing to show: no comments, or a hash that CommentHashOnly
// turned down. The id matches the page because FillBlock writes the same value for ID, in the same
// letter case.
QString TdmBlogCommentBrowser::GetShowCommentScript() {
    if (cdsCommentList.IsEmpty())
        return {};
    // Only a hash of hexadecimal digits can stand inside the script's quotes.
    const QString hash = CommentHashOnly(
        cdsCommentList.FieldByName(QStringLiteral("ServerCommentIdHash")).AsString());
    if (hash.isEmpty())
        return {};
    return QStringLiteral("showThisElement(document.getElementById(\"%1\"));").arg(hash);
}

// Works on the current row of cdsCommentList and does not move it. Each value is made fit for HTML
// before it goes in, since the insertion below escapes nothing.
QString TdmBlogCommentBrowser::FillBlock(int Index) {
    TClientDataSet& c = cdsCommentList;
    const QVariant date = c.FieldByName(QStringLiteral("CommentDate")).Value();
    const QString dateText =
        date.isNull()
            ? QString()
            : QLocale().toString(QDateTimeFromDateTime(date.toDouble()), QLocale::ShortFormat);
    QString permalink = WebAddressOnly(c.FieldByName(QStringLiteral("CommentLink")).AsString());
    if (permalink.isEmpty())
        permalink = QStringLiteral("#");
    const QHash<QString, QString> values = {
        {QStringLiteral("ID"),
         CommentHashOnly(c.FieldByName(QStringLiteral("ServerCommentIdHash")).AsString())},
        {QStringLiteral("INDEX"), QString::number(Index)},
        {QStringLiteral("TITLE"),
         EscapeHtmlText(c.FieldByName(QStringLiteral("Title")).AsString())},
        {QStringLiteral("DATE"), EscapeHtmlText(dateText)},
        {QStringLiteral("AUTHOR"),
         EscapeHtmlText(c.FieldByName(QStringLiteral("Author")).AsString())},
        {QStringLiteral("CONTENT"),
         SanitizeCommentHtml(c.FieldByName(QStringLiteral("Content")).AsString())},
        {QStringLiteral("PERMALINK"), EscapeHtmlText(permalink)},
    };
    // One pass over the block, so that a value is never read for
    // placeholders of its own.
    static const QRegularExpression placeholder(
        QStringLiteral("\\$JEB_VEY_BC_(INDEX|ID|TITLE|DATE|AUTHOR|CONTENT|PERMALINK)"));
    const QString& block = template_.CommentBlock;
    QString out;
    qsizetype from = 0;
    // Copies the text up to each match, then the value, and goes on behind it. With Index 2, the
    // block a$JEB_VEY_BC_INDEX! becomes a2!, the last character coming from the copy after the
    // loop.
    for (auto it = placeholder.globalMatch(block); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += block.mid(from, m.capturedStart() - from);
        out += values.value(m.captured(1));
        from = m.capturedEnd();
    }
    out += block.mid(from);
    return out;
}

// Puts Body into the template and returns the path of the saved page. A missing template, an
// unreadable one and a failed write each throw.
QString TdmBlogCommentBrowser::WritePage(const QString& Body) {
    if (template_.TemplatePath.isEmpty())
        throw Exception(QStringLiteral("The comment page template is missing."));
    QFile source(template_.TemplatePath);
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Cannot open file \"%1\". %2")
                .arg(QDir::toNativeSeparators(template_.TemplatePath), source.errorString()));
    QByteArray bytes = source.readAll();
    // The mark is taken off because one is written in front of the output; otherwise a second
    // would end up inside the page.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Split and join put Body at every marker without searching Body itself, so marker text inside
    // a comment stays as it is. With no marker the page is the template unchanged.
    const QStringList parts = QString::fromUtf8(bytes).split(QStringLiteral("$JEB_VEY_BC_BODY"));
    const QString page = parts.join(Body);
    // Index.html lies beside the template, so relative paths in the page start from the same
    // folder. Both build methods write this one file, and the later call replaces the page.
    const QString path =
        QFileInfo(template_.TemplatePath).dir().filePath(QStringLiteral("Index.html"));
    QFile target(path);
    QByteArray out("\xEF\xBB\xBF");
    out += page.toUtf8();
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(out) != out.size())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), target.errorString()));
    return path;
}

QString TdmBlogCommentBrowser::BuildAllCommentsPage() {
    QString body;
    {
        // The block ends before WritePage, so the hold on the views is released even if that
        // throws.
        TKibControlsOff off(cdsCommentList);
        const TBookmark mark = cdsCommentList.GetBookmark();
        int index = 0;
        for (cdsCommentList.First(); !cdsCommentList.Eof(); cdsCommentList.Next())
            body += FillBlock(index++);
        // The loop ends behind the last row; going back keeps the comment that was focused, which
        // GetShowCommentScript reads.
        if (mark != 0 && cdsCommentList.BookmarkValid(mark))
            cdsCommentList.GotoBookmark(mark);
    }
    return WritePage(body);
}

QString TdmBlogCommentBrowser::BuildFocusedCommentPage() {
    QString body;
    {
        TKibControlsOff off(cdsCommentList);
        // An empty list still gives a page, with no comment in it. Index is 0 because this block
        // stands alone.
        if (!cdsCommentList.IsEmpty())
            body = FillBlock(0);
    }
    return WritePage(body);
}
