/*
 * Rewrites article text as plain strings, without a parsed document: link prefixes go on and come
 * off, single characters are replaced, and the intro flag changes between its stored image, the
 * "<!--more-->" mark and the WYSIWYG element. Tags are found by regular expression, and
 * IntroFlagToMore has a tag's attributes checked through TagAttributes before it cuts the tag out.
 * The functions keep no state between calls.
 */
#include "JebEditorTextUtils.h"

#include "JebHTMLEditorIds.h"
#include "JebRegExpr.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString LocalLinkPrefix() {
    return QLatin1String(JebHTMLEditorIds::JebHttp) + QLatin1String(JebHTMLEditorIds::LinkHostId) +
           QLatin1Char('/');
}

QString RemoveFirst(const QString& text, const QString& what) {
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    return text.left(at) + text.mid(at + what.size());
}

// Attributes of one start tag, names in lower case, values unquoted.
QHash<QString, QString> TagAttributes(const QString& tag) {
    // Captures 3, 4 and 5 are the double-quoted, single-quoted and bare value; an attribute
    // without "=" matches by its name alone and gets an empty value.
    static const QRegularExpression attr(
        QStringLiteral("([^\\s=/>\"']+)(?:\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+)))?"));
    QHash<QString, QString> out;
    // The search starts behind the "<"; for "<img id=x>" the tag name ends at 4, and attributes
    // are read from there.
    const qsizetype nameEnd = tag.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")), 1);
    if (nameEnd < 0)
        return out;
    for (auto it = attr.globalMatch(tag, nameEnd); it.hasNext();) {
        const auto m = it.next();
        // A repeated attribute keeps its first value, as in an HTML parser.
        const QString name = m.captured(1).toLower();
        if (out.contains(name))
            continue;
        QString value = m.captured(3);
        if (value.isEmpty())
            value = m.captured(4);
        if (value.isEmpty())
            value = m.captured(5);
        out.insert(name, value);
    }
    return out;
}

bool IsStoredIntroMark(const QString& tag) {
    // An id such as "intro1" or "introFlag" is refused, and so is a tag without an id, because the
    // pattern wants at least one letter.
    static const QRegularExpression lowerId(QStringLiteral("^[a-z]+$"));
    const auto a = TagAttributes(tag);
    return lowerId.match(a.value(QStringLiteral("id"))).hasMatch() &&
           a.value(QStringLiteral("alt")) == QLatin1String(JovContentMarkers::IntroFlagAltText) &&
           a.value(QStringLiteral("src")) == QLatin1String(JovContentMarkers::IntroFlagAddress) &&
           a.value(QStringLiteral("unselectable")).compare(u"on", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TJebRegExprLimited::ReplaceLimited(const QString& text, const QString& pattern,
                                           const TReplaceCallback& callback, int limit,
                                           const QString& templ) {
    QString result;
    TJebRegExpr::ReplaceWithCallback(text, pattern, templ, callback, result, limit);
    return result;
}

QString MakeLocalLinkAddress(const QString& address) {
    return LocalLinkPrefix() + address;
}

QString CleanLinkAddress(const QString& address) {
    // "about:blank" has to go before "about:": the other way round "about:blankpage.htm" would end
    // as "blankpage.htm" instead of "page.htm".
    QString out = RemoveFirst(address, LocalLinkPrefix());
    out = RemoveFirst(out, QStringLiteral("about:blank"));
    return RemoveFirst(out, QStringLiteral("about:"));
}

QString ReplaceNulBySpace(const QString& text) {
    QString out = text;
    out.replace(QChar(u'\0'), QLatin1Char(' '));
    return out;
}

QString EscapeProcessingInstructions(const QString& text) {
    return TJebRegExprLimited::ReplaceLimited(text, QStringLiteral("<([ ]*)\\?"), nullptr, 0,
                                              QStringLiteral("&lt;?"));
}

QString IntroFlagToMore(const QString& text) {
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = img.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (IsStoredIntroMark(m.captured(0)))
            return text.left(m.capturedStart()) + QLatin1String(JovContentMarkers::MoreMark) +
                   text.mid(m.capturedEnd());
    }
    return text;
}

QString IntroElementHTML(const QString& introImageFile) {
    QString escaped = introImageFile;
    // The ampersand goes first; after the quotes it would turn "&quot;" into "&amp;quot;".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // The three values go in with one arg call, so a "%1" inside the file name is not taken for a
    // place to fill.
    return QStringLiteral("<img id=\"%1\" alt=\"%2\" src=\"%3\" unselectable=\"on\">")
        .arg(QLatin1String(JovContentMarkers::IntroFlagShownId),
             QLatin1String(JovContentMarkers::IntroFlagAltText), escaped);
}

QString MoreToIntroFlag(const QString& text, const QString& introImageFile) {
    // The file goes in as it stands: used as a template, "$1" in a path
    // would be filled in from the match.
    return TJebRegExprLimited::ReplaceLimited(
        text, QStringLiteral("<!--([ ]*)more([ ]*)-->"),
        [&](const QString&) { return IntroElementHTML(introImageFile); }, 1, QString());
}
